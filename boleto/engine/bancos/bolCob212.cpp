// Banco Original: rule A, boleto texts as bank 246.
#include "boleto/engine/bolCobFamilias.h"

class TbolBanco212 final : public TbolBancoRegraA
{
public:
    TbolBanco212() : TbolBancoRegraA("212") {}
    // The leading blank is the bank's registered text; kept as printed before.
    QString GetNomeBanco() const override { return QStringLiteral(" Banco Original S/A"); }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        FormatarBoletoAgenciaCinco(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento,
                                   AUsoBanco);
    }
};

BOL_BANCO_REGISTRO(212)
