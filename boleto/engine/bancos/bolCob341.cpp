// Itaú: the DAC of agency, account, portfolio and nosso número.
#include "boleto/engine/bolCobFamilias.h"

// Joins agency, account, portfolio and nosso número into one modulo-10 digit; bar code and slip
// both get it from CalcularDigitoNossoNumero, so they agree for the same title.
class TbolBanco341 final : public TbolBancoPlugin
{
public:
    TbolBanco341() : TbolBancoPlugin("341") {}
    QString GetNomeBanco() const override { return QStringLiteral("Banco Itaú S.A."); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        return DigitoTexto(
            M10(F(c.CodigoAgencia, 4) % F(c.NumeroConta, 5) % F(t.Carteira, 3) % F(t.NossoNumero, 8)));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        const QString agenciaConta = F(c.CodigoAgencia, 4) % F(c.NumeroConta, 5);
        // 3 + 8 + 1 + 9 + 1 + 3 = 25 positions. Agency and account carry a second modulo-10 digit,
        // taken over the same nine characters that are written here.
        return F(t.Carteira, 3) % F(t.NossoNumero, 8) % CalcularDigitoNossoNumero(t) % agenciaConta %
               Dig(M10(agenciaConta)) % u"000";
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // The box shows the assignor code with its digit as stored, while the free field reads
        // NumeroConta; changing one does not change the other.
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' % F(t.Cedente.CodigoCedente, 5) % u'-' %
                                t.Cedente.DigitoCodigoCedente;
        ANossoNumero = F(t.Carteira, 3) % u'/' % F(t.NossoNumero, 8) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(341)
