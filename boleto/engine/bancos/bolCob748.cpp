// Sicredi: agency, post and assignor code (the account when the assignor code
// is zero) in the digit and in the free field, which has its own digit.
#include "boleto/engine/bolCobFamilias.h"

namespace
{

QString cedente(const TbolTitulo &t)
{
    const QString codigo = F(t.Cedente.CodigoCedente, 5);
    // The test comes after fitting, so a code stored as "0" also counts as zero and gives way to
    // the account number.
    return codigo == u"00000" ? QString(F(Conta(t).NumeroConta, 5)) : codigo;
}

} // namespace

// Computes the nosso número digit first, embeds it in the free field, then closes that field with
// a second modulo 11 over everything before it.
class TbolBanco748 final : public TbolBancoPlugin
{
public:
    TbolBanco748() : TbolBancoPlugin("748") {}
    QString GetNomeBanco() const override { return QStringLiteral("SICREDI"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        return DigitoTexto(
            M11(F(c.CodigoAgencia, 4) % F(c.PostoAgencia, 2) % cedente(t) % F(t.NossoNumero, 8), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // Collection type: 1 registered, 3 unregistered.
        const QChar tipo = t.CobrancaRegistrada == 1 ? u'1' : u'3';
        // 1 + 1 + 9 + 4 + 2 + 5 + 2 = 24 positions. The digit is appended before fitting, so it
        // stays last: 1234567 with digit 5 becomes 012345675.
        const QString k = tipo % F(t.Carteira, 1) % F(t.NossoNumero + CalcularDigitoNossoNumero(t), 9) %
                          F(c.CodigoAgencia, 4) % F(c.PostoAgencia, 2) % cedente(t) % u"10";
        // The 25th position covers the other 24, so any change to k must come before this line.
        return k % Dig(M11(k, 9));
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente =
            F(c.CodigoAgencia, 4) % u'.' % c.PostoAgencia % u'.' % F(t.Cedente.CodigoCedente, 5);
        // The split counts from the left and expects all eight digits: 23200001 prints as
        // 23/200001, then its digit.
        ANossoNumero = F(t.NossoNumero.left(2), 2) % u'/' % F(t.NossoNumero.mid(2, 6), 6) % u'-' %
                       CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        UsoBancoSeInformado(c.UsoBanco, AUsoBanco);
    }
};

BOL_BANCO_REGISTRO(748)
