// Banco Real: the "dígitão", a modulo-10 digit over nosso número, agency and
// account.
#include "boleto/engine/bolCobFamilias.h"

// Builds the check digit, the bar code free field and the slip texts directly from the title and
// its account, keeping no state between calls.
class TbolBanco275 final : public TbolBancoPlugin
{
public:
    TbolBanco275() : TbolBancoPlugin("275") {}
    QString GetNomeBanco() const override { return QStringLiteral("Banco Real S.A."); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // The three pieces are joined before the modulo 10 runs, 15 + 4 + 7 = 26 positions, so
        // another agency or account also changes the digit.
        return DigitoTexto(M10(F(t.NossoNumero, 15) % F(c.CodigoAgencia, 4) % F(c.NumeroConta, 7)));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // 4 + 7 + 1 + 13 fills the 25 positions of the free field; the number takes 13 here
        // against 15 in the digit.
        return F(c.CodigoAgencia, 4) % F(c.NumeroConta, 7) % F(c.DigitoConta, 1) % F(t.NossoNumero, 13);
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' % F(c.NumeroConta, 7) % u'-' % c.DigitoConta;
        ANossoNumero = F(t.NossoNumero, 15) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 1);
        AEspecieDocumento = QString();
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(275)
