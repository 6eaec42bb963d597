// Banco do Brasil: agreements of 7 digits carry a 17-digit nosso número in a
// free field of their own; shorter agreements an 11-digit one with agency and
// assignor code.
#include "boleto/engine/bolCobFamilias.h"

namespace
{

// Counts the characters as stored, so blanks or punctuation in the agreement would change the
// answer. The number's width and the shape of the free field both depend on it.
bool convenio7(const TbolTitulo &t)
{
    return t.Cedente.CodigoConvenio.size() == 7;
}

// Shared by the check digit and the printed number, so both work on the same width.
QString nossoNumero(const TbolTitulo &t)
{
    return F(t.NossoNumero, convenio7(t) ? 17 : 11);
}

} // namespace

class TbolBanco001 final : public TbolBancoPlugin
{
public:
    TbolBanco001() : TbolBancoPlugin("001") {}
    QString GetNomeBanco() const override { return QStringLiteral("Banco do Brasil SA"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        return DigitoTexto(M11(nossoNumero(t), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        // Both shapes fill the 25 positions of the free field: 6 + 17 + 2 here, and 11 + 4 + 8 + 2
        // for the shorter agreements.
        if (convenio7(t))
            return u"000000" % F(t.NossoNumero, 17) % F(t.Carteira, 2);
        return F(t.NossoNumero, 11) % F(Conta(t).CodigoAgencia, 4) % F(t.Cedente.CodigoCedente, 8) %
               F(t.Carteira, 2);
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'-' % c.DigitoAgencia % u'/' %
                                F(t.Cedente.CodigoCedente, 8) % u'-' % t.Cedente.DigitoCodigoCedente;
        ANossoNumero = nossoNumero(t);
        // The check digit is printed only when the account asks for it with the value 1; the
        // number itself is printed either way.
        if (c.ImprimirDigitoBoleto == 1)
            ANossoNumero += u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 2);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(001)
