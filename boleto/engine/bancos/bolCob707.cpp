// Banco Daycoval: rule A.
#include "boleto/engine/bolCobFamilias.h"

// Inherits rule A's digit and free field and writes slip texts that keep the stored digits of
// agency and assignor.
class TbolBanco707 final : public TbolBancoRegraA
{
public:
    TbolBanco707() : TbolBancoRegraA("707") {}
    QString GetNomeBanco() const override { return QStringLiteral("DAYCOVAL"); }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // Both hyphens are written whatever the digits hold, so an empty digit leaves its hyphen
        // standing, and a longer one widens the box.
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'-' % c.DigitoAgencia % u'/' %
                                F(t.Cedente.CodigoCedente, 7) % u'-' % t.Cedente.DigitoCodigoCedente;
        // Daycoval prints the agency digit as stored, not fitted.
        ANossoNumero = NossoNumeroComAgencia(t, c.DigitoAgencia) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = c.UsoBanco;
    }
};

BOL_BANCO_REGISTRO(707)
