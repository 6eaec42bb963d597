// Banco Fibra: rule A.
#include "boleto/engine/bolCobFamilias.h"

// Only the name and the boleto texts are defined here; the check digit and the free field come
// from the rule A base.
class TbolBanco224 final : public TbolBancoRegraA
{
public:
    TbolBanco224() : TbolBancoRegraA("224") {}
    QString GetNomeBanco() const override { return QStringLiteral("BANCO FIBRA"); }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // The assignor's check digit follows the 9-position code directly, with no hyphen between
        // them.
        AAgenciaCodigoCedente =
            F(c.CodigoAgencia, 4) % u'/' % F(t.Cedente.CodigoCedente, 9) % t.Cedente.DigitoCodigoCedente;
        ANossoNumero = NossoNumeroComAgencia(t, QString()) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        // Copied as stored, without passing through Aparado.
        AUsoBanco = c.UsoBanco;
    }
};

BOL_BANCO_REGISTRO(224)
