// Banco do Nordeste.
#include "boleto/engine/bolCobFamilias.h"

class TbolBanco004 final : public TbolBancoPlugin
{
public:
    TbolBanco004() : TbolBancoPlugin("004") {}
    QString GetNomeBanco() const override { return QStringLiteral("BANCO DO NORDESTE"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        // The digit is computed over the number formatted to 7 positions, the same form that the
        // bar code and the boleto carry, so all three agree.
        return DigitoTexto(M11(F(t.NossoNumero, 7), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // The widths add up to the 25 positions of the free field: 4 + 7 + 1 + 7, one check digit,
        // 2 and three closing zeros. Changing one width means adjusting another.
        return F(c.CodigoAgencia, 4) % F(c.NumeroConta, 7) % F(c.DigitoConta, 1) % F(t.NossoNumero, 7) %
               CalcularDigitoNossoNumero(t) % F(t.Carteira, 2) % u"000";
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'-' % c.DigitoAgencia % u'/' %
                                F(t.Cedente.CodigoCedente, 7) % u'-' % t.Cedente.DigitoCodigoCedente;
        // Calls the same digit method as the free field, so the printed digit matches the one in
        // the bar code.
        ANossoNumero = F(t.NossoNumero, 7) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 2);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(004)
