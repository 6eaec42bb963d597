// Unibanco: the free field carries the due date; the nosso número has a
// second digit over "1" + nosso número + digit.
#include "boleto/engine/bolCobFamilias.h"

namespace
{

QString nossoNumeroComDigitos(const TbolTitulo &t, const QString &dv, QStringView separador)
{
    // Number and first digit are joined once, because the second digit is taken over these same 11
    // characters with a "1" in front.
    const QString nn = F(t.NossoNumero, 10) % dv;
    return nn % separador % Dig(M11(u'1' % nn, 9));
}

} // namespace

// Chains two modulo-11 digits, the second depending on the first, and shares their assembly
// between bar code and slip, which differ only in the separator.
class TbolBanco409 final : public TbolBancoPlugin
{
public:
    TbolBanco409() : TbolBancoPlugin("409") {}
    QString GetNomeBanco() const override { return QStringLiteral("UNIBANCO"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        return DigitoTexto(M11(F(t.NossoNumero, 10), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        int ano, mes, dia;
        t.DataVencimento.decodeDate(ano, mes, dia);
        // Year, month and day as two digits each: 5 July 2031 gives 310705. The array has no
        // terminator, so the view below needs its explicit length.
        const QChar vencimento[6] = {Dig(ano / 10 % 10), Dig(ano % 10), Dig(mes / 10),
                                     Dig(mes % 10),      Dig(dia / 10), Dig(dia % 10)};
        // 2 + 6 + 4 + 1 + 12 = 25 positions; the empty separator keeps the number and its two
        // digits together as 12.
        return u"04" % QStringView(vencimento, 6) % F(c.CodigoAgencia, 4) % F(c.DigitoAgencia, 1) %
               nossoNumeroComDigitos(t, CalcularDigitoNossoNumero(t), QStringView());
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = S(c.CodigoAgencia, 4) % u'-' % F(c.DigitoAgencia, 1) % u'/' %
                                F(t.Cedente.CodigoCedente, 6) % u'-' % F(t.Cedente.DigitoCodigoCedente, 1);
        // The printed "1/" matches the "1" that the second digit includes.
        ANossoNumero = u"1/" % nossoNumeroComDigitos(t, CalcularDigitoNossoNumero(t), u"/");
        ACarteira = L(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(409)
