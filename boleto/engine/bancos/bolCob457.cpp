// UY3 Sociedade de Crédito Direto: rule B with an 11-digit nosso número.
#include "boleto/engine/bolCobFamilias.h"

// Leaves the digit, the free field and the agency box to rule B, with 11 positions of nosso
// número, and assembles the remaining slip texts.
class TbolBanco457 final : public TbolBancoRegraB
{
public:
    TbolBanco457() : TbolBancoRegraB("457", 11) {}
    QString GetNomeBanco() const override { return QStringLiteral("UY3"); }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = AgenciaCodigoCedente(t);
        // Portfolio and number are printed at the widths the digit was computed over, 2 and 11.
        ANossoNumero = F(t.Carteira, 2) % u'/' % F(t.NossoNumero, 11) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 2);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = c.UsoBanco;
    }
};

BOL_BANCO_REGISTRO(457)
