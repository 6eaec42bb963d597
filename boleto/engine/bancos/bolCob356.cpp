// Banco Real ABN AMRO: the Real digit, with the dígitão inside the free field.
#include "boleto/engine/bolCobFamilias.h"

namespace
{

// Modulo 10 over nosso número (n positions), agency and account.
int digitao(const TbolTitulo &t, int n)
{
    const TbolContaBancaria &c = Conta(t);
    // The width n decides which digits of the number enter the sum, so each caller passes the
    // width it needs: 15 + 4 + 7 = 26 positions for the nosso número digit, 24 for the bar code,
    // 18 for the slip.
    return M10(F(t.NossoNumero, n) % F(c.CodigoAgencia, 4) % F(c.NumeroConta, 7));
}

} // namespace

// Applies one modulo-10 sum at three widths of the nosso número, for the digit, the bar code and
// the slip.
class TbolBanco356 final : public TbolBancoPlugin
{
public:
    TbolBanco356() : TbolBancoPlugin("356") {}
    QString GetNomeBanco() const override { return QStringLiteral("Banco Real ABN AMRO"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        return DigitoTexto(digitao(t, 15));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // The digit must cover the same 13 positions written after it; 4 + 7 + 1 + 13 = 25.
        return F(c.CodigoAgencia, 4) % F(c.NumeroConta, 7) % Dig(digitao(t, 13)) % F(t.NossoNumero, 13);
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // Width 7 matches the seven positions of the number printed in the next box.
        AAgenciaCodigoCedente =
            F(c.CodigoAgencia, 4) % u'/' % F(c.NumeroConta, 7) % u'-' % Dig(digitao(t, 7));
        ANossoNumero = F(t.NossoNumero, 7);
        ACarteira = F(t.Carteira, 2);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(356)
