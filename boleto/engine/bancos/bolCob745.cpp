// Citibank.
#include "boleto/engine/bolCobFamilias.h"

// Identifies the assignor by its agreement code, CodigoConvenio, in both bar code and slip.
class TbolBanco745 final : public TbolBancoPlugin
{
public:
    TbolBanco745() : TbolBancoPlugin("745") {}
    QString GetNomeBanco() const override { return QStringLiteral("CITIBANK"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        return DigitoTexto(M11(F(t.NossoNumero, 11), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        // 1 + 3 + 9 + 11 + 1 = 25 positions. The agreement code is trimmed before fitting, so that
        // blanks around it do not take up any of the nine.
        return u'3' % F(t.Carteira, 3) % F(t.Cedente.CodigoConvenio.trimmed(), 9) % F(t.NossoNumero, 11) %
               CalcularDigitoNossoNumero(t);
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero, QString &,
                        QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' % F(t.Cedente.CodigoConvenio.trimmed(), 9);
        ANossoNumero = F(t.NossoNumero, 10) % u'-' % CalcularDigitoNossoNumero(t);
        // Other kinds leave AEspecieDocumento as the caller passed it, and the unnamed portfolio
        // parameter is not written at all.
        if (t.EspecieDocumento == edDuplicataMercantil)
            AEspecieDocumento = QStringLiteral("DM");
        else if (t.EspecieDocumento == edDuplicataMercantialIndicacao)
            AEspecieDocumento = QStringLiteral("DMI");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(745)
