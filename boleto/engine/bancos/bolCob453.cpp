// Banco Rural: the contract (type, number, digit) with the nosso número, and a
// position-weighted modulo-10 digit.
#include "boleto/engine/bolCobFamilias.h"

namespace
{

QString contrato(const TbolContaBancaria &c)
{
    // Always 2 + 7 + 1 = 10 positions, a length that the digit and the free field both count on.
    return F(c.TipoContrato, 2) % F(c.NumeroContrato, 7) % F(c.DigitoContrato, 1);
}

} // namespace

// Derives the digit from agency, contract and nosso número, then places contract, number and digit
// in the free field; the slip shows the account instead of the contract.
class TbolBanco453 final : public TbolBancoPlugin
{
public:
    TbolBanco453() : TbolBancoPlugin("453") {}
    QString GetNomeBanco() const override { return QStringLiteral("BANCO RURAL"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        const int r = Rural10(F(c.CodigoAgencia, 4) % contrato(c) % F(t.NossoNumero, 7));
        // Rural10 returns a remainder, which is turned into its complement to 10: 3 gives 7. Zero
        // stays 0, since 10 would not fit one digit.
        return DigitoTexto(r == 0 ? 0 : 10 - r);
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // 1 + 3 + 10 + 7 + 1 + 3 = 25 positions; the agency has three here and four in the digit.
        return u'0' % F(c.CodigoAgencia, 3) % contrato(c) % F(t.NossoNumero, 7) %
               CalcularDigitoNossoNumero(t) % u"000";
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u' ' % F(c.TipoConta, 2) % u'.' %
                                F(c.NumeroConta, 7) % u'-' % c.DigitoConta;
        ANossoNumero = F(t.NossoNumero, 7) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = QStringLiteral("CV");
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = F(c.UsoBanco, 10);
    }
};

BOL_BANCO_REGISTRO(453)
