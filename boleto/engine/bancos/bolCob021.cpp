// Banestes: two-digit nosso-número check, and the ASBACE key as free field.
#include "boleto/engine/bolCobFamilias.h"

namespace
{

// The two digits of the ASBACE key: a modulo-10 digit, then a modulo-11 digit
// (weights 2 to 7); when that remainder is 1 the first digit is raised by one
// (9 becoming 0) and the second computed again.
QString digitosChaveAsbace(const QString &chave)
{
    int a = M10(chave);
    int r = R11(chave % Dig(a), 7);
    while (r == 1) {
        a = (a + 1) % 10;
        r = R11(chave % Dig(a), 7);
    }
    return Dig(a) % Dig(r == 0 ? 0 : 11 - r);
}

} // namespace

class TbolBanco021 final : public TbolBancoPlugin
{
public:
    TbolBanco021() : TbolBancoPlugin("021") {}
    QString GetNomeBanco() const override { return QStringLiteral("BANESTES"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        const QString nn = F(t.NossoNumero, 8);
        const int d1 = M11(nn, 9);
        return Dig(d1) % Dig(M11(nn % Dig(d1), 10));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        const QString chave = F(t.NossoNumero, 8) % F((c.NumeroConta + c.DigitoConta).left(11), 11) % u"4021";
        return chave % digitosChaveAsbace(chave);
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' % F(t.Cedente.CodigoCedente, 11) % u'-' %
                                t.Cedente.DigitoCodigoCedente;
        ANossoNumero = F(t.NossoNumero, 8) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 2);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(021)
