// Banco Finaxis: rule B digit over a 10-digit nosso número; the free field
// carries the assignor code.
#include "boleto/engine/bolCobFamilias.h"

class TbolBanco094 final : public TbolBancoRegraB
{
public:
    // Hands the rule B base the number's width of 10, which must stay equal to the width used in
    // the free field and in the printed text.
    TbolBanco094() : TbolBancoRegraB("094", 10) {}
    QString GetNomeBanco() const override { return QStringLiteral("Banco FINAXIS"); }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        // Fills the 25 positions as 12 + 10 + 2 and a closing 3.
        return F(t.Cedente.CodigoCedente, 12) % F(t.NossoNumero, 10) % F(t.Carteira, 2) % u'3';
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = AgenciaCodigoCedente(t);
        // A longer number is cut to its first ten characters before formatting, so "12345678901"
        // prints as "1234567890".
        ANossoNumero = F(t.NossoNumero.left(10), 10) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 2);
        AEspecieDocumento = QStringLiteral("DM");
        UsoBancoSeInformado(c.UsoBanco, AUsoBanco);
    }
};

BOL_BANCO_REGISTRO(094)
