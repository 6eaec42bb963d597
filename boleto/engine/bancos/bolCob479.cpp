// BankBoston.
#include "boleto/engine/bolCobFamilias.h"

// Builds a modulo-11 digit, a free field led by the assignor code, and slip texts that show agency
// and assignor code as stored.
class TbolBanco479 final : public TbolBancoPlugin
{
public:
    TbolBanco479() : TbolBancoPlugin("479") {}
    QString GetNomeBanco() const override { return QStringLiteral("Bank Boston"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        // Only eight positions of the number enter the digit, although the free field carries 14.
        return DigitoTexto(M11(F(t.NossoNumero, 8), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        // 9 + 14 + 1 + 1 = 25 positions, closed by a fixed 8.
        return F(t.Cedente.CodigoCedente, 9) % F(t.NossoNumero, 14) % CalcularDigitoNossoNumero(t) % u'8';
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = c.CodigoAgencia % u'/' % t.Cedente.CodigoCedente;
        ANossoNumero = S(t.NossoNumero, 14) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = L(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(479)
