// Banco ABC do Brasil: rule A.
#include "boleto/engine/bolCobFamilias.h"

// Registers bank code 246 under rule A: the digit and the free field come from the base class, and
// the slip texts from its shared layout with a five-position agency.
class TbolBanco246 final : public TbolBancoRegraA
{
public:
    TbolBanco246() : TbolBancoRegraA("246") {}
    QString GetNomeBanco() const override { return QStringLiteral("ABC do Brasil"); }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        FormatarBoletoAgenciaCinco(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento,
                                   AUsoBanco);
    }
};

BOL_BANCO_REGISTRO(246)
