// Banco Indusval (Voiter).
#include "boleto/engine/bolCobFamilias.h"

// Identifies the title in the bar code by nosso número and CodigoEmpresaBanco; the digit is
// available to callers but is part of neither the free field nor the slip.
class TbolBanco653 final : public TbolBancoPlugin
{
public:
    TbolBanco653() : TbolBancoPlugin("653") {}
    QString GetNomeBanco() const override { return QStringLiteral("Banco Indusval S. A. - Voiter"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        return DigitoTexto(M10(F(t.NossoNumero, 8)));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        // 5 + 8 + 8 + 4 = 25 positions; the constants at both ends are part of the length.
        return u"30000" % F(t.NossoNumero, 8) % F(t.Cedente.CodigoEmpresaBanco, 8) % u"0000";
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // The slip shows the assignor code in nine positions, not the company code used in the bar
        // code.
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' % F(t.Cedente.CodigoCedente, 9) % u'-' %
                                t.Cedente.DigitoCodigoCedente;
        ANossoNumero = F(t.NossoNumero, 8);
        ACarteira = F(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(653)
