// HSBC: registered collection (nosso número of 10 with a base-7 digit, agency and
// account) and unregistered collection (assignor code and the Julian due date).
#include "boleto/engine/bolCobFamilias.h"

namespace
{

// Account and its digit as HSBC lays them out; accounts held through the
// correspondent 637 carry six account digits when the account digit is one,
// and otherwise the digit as stored in the bar code (fitted to two when
// printed with a separator).
QString conta(const TbolTitulo &t, QStringView separador)
{
    const TbolContaBancaria &c = Conta(t);
    if (c.BancoCorrespondente.trimmed() != u"637")
        return F(c.NumeroConta, 5) % separador % F(c.DigitoConta, 2);
    if (c.DigitoConta.size() == 1)
        return F(c.NumeroConta, 6) % separador % c.DigitoConta;
    return F(c.NumeroConta, 5) % separador %
           (separador.isEmpty() ? c.DigitoConta : QString(F(c.DigitoConta, 2)));
}

} // namespace

class TbolBanco399 final : public TbolBancoPlugin
{
public:
    TbolBanco399() : TbolBancoPlugin("399") {}
    QString GetNomeBanco() const override { return QStringLiteral("HSBC"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        if (t.CobrancaRegistrada != 0)
            return DigitoTexto(M11(F(t.NossoNumero, 10), 7));
        return DigitoTexto(M11(t.NossoNumero, 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        if (t.CobrancaRegistrada != 0)
            return F(t.NossoNumero, 10) % CalcularDigitoNossoNumero(t) % F(Conta(t).CodigoAgencia, 4) %
                   conta(t, QStringView()) % u"001";
        return F(t.Cedente.CodigoCedente, 7) %
               F(t.NossoNumero.chopped(qMin<qsizetype>(3, t.NossoNumero.size())), 13) % F(t.DataJuliana, 4) %
               u'2';
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero, QString &,
                        QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        AEspecieDocumento = QString();
        if (t.CobrancaRegistrada != 1)
            return;
        AAgenciaCodigoCedente = F(Conta(t).CodigoAgencia, 4) % u'/' % conta(t, u"-");
        ANossoNumero = F(t.NossoNumero, 10) % u'-' % CalcularDigitoNossoNumero(t);
        AUsoBanco = Aparado(Conta(t).UsoBanco);
    }
};

BOL_BANCO_REGISTRO(399)
