// Banco Pine: rule A; the nosso-número box shows the digit without "-".
#include "boleto/engine/bolCobFamilias.h"

// Keeps rule A's digit and free field and replaces only the slip texts, which show no agency
// digit.
class TbolBanco643 final : public TbolBancoRegraA
{
public:
    TbolBanco643() : TbolBancoRegraA("643") {}
    QString GetNomeBanco() const override { return QStringLiteral("Banco Pine S/A"); }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' % F(t.Cedente.CodigoCedente, 7);
        // With no agency digit passed, agency 12, portfolio 110 and number 45 print as
        // 0012/110/0000000045, directly followed by the check digit.
        ANossoNumero = NossoNumeroComAgencia(t, QString()) % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = c.UsoBanco;
    }
};

BOL_BANCO_REGISTRO(643)
