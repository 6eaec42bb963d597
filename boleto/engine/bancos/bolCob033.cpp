// Santander: nosso número of 12 digits when given with more than 7, else 7.
#include "boleto/engine/bolCobFamilias.h"

namespace
{

// Judges the text as given, leading zeros included: "1234567" stays at 7 positions, while
// "00000001" counts as long and is formatted to 12.
bool nossoNumeroLongo(const TbolTitulo &t)
{
    return t.NossoNumero.size() > 7;
}

QString nossoNumero(const TbolTitulo &t)
{
    return F(t.NossoNumero, nossoNumeroLongo(t) ? 12 : 7);
}

} // namespace

class TbolBanco033 final : public TbolBancoPlugin
{
public:
    TbolBanco033() : TbolBancoPlugin("033") {}
    QString GetNomeBanco() const override { return QStringLiteral("Santander"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        return DigitoTexto(M11(nossoNumero(t), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        // Five zeros make up for the short number, so both forms fill 25 positions: 1 + 7 + 5 + 7
        // + 1 + 1 + 3, or 1 + 7 + 12 + 1 + 1 + 3.
        return u'9' % F(t.Cedente.CodigoCedente, 7) %
               (nossoNumeroLongo(t) ? QString() : QStringLiteral("00000")) % nossoNumero(t) %
               CalcularDigitoNossoNumero(t) % u'0' % F(t.Carteira, 3);
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        const QString &cedente = t.Cedente.CodigoCedente;
        // The printed assignor code widens from 7 to 9 positions when the stored code has more
        // than 7 characters.
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' % F(cedente, cedente.size() > 7 ? 9 : 7);
        ANossoNumero = nossoNumero(t) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(033)
