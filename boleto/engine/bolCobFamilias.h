#pragma once

// Private to the engine: the two families of banks that share their rules, and
// the hook every bank unit uses to hand its one instance to the registry.

#include "boleto/engine/bolRegras.h"

// Rule A (Daycoval and the banks that issue through the same platform: 707,
// 246, 212, 643, 224, 604): modulo-10 digit over agency, portfolio and nosso
// número; free field agency, portfolio, agreement, nosso número and digit.
class TbolBancoRegraA : public TbolBancoPlugin
{
public:
    using TbolBancoPlugin::TbolBancoPlugin;
    QString GetCampoLivreCodigoBarra(const TbolTitulo &ATitulo) const override;
    QString CalcularDigitoNossoNumero(const TbolTitulo &ATitulo) const override;

protected:
    // "AAAAd/CCC/NNNNNNNNNN": agency (4) with the agency digit as the bank shows
    // it (or none), portfolio and nosso número, as these banks print the box.
    static QString NossoNumeroComAgencia(const TbolTitulo &ATitulo, const QString &ADigitoAgencia);
    // The texts of banks 212 and 246 (agency in five positions).
    void FormatarBoletoAgenciaCinco(const TbolTitulo &ATitulo, QString &AAgenciaCodigoCedente,
                                    QString &ANossoNumero, QString &ACarteira, QString &AEspecieDocumento,
                                    QString &AUsoBanco) const;
};

// Rule B (Bradesco's portfolio digit, also used by 329, 457 and 094): modulo 11
// with weights 2 to 7 over portfolio and nosso número; remainder 1 gives "P".
// Free field agency, portfolio, nosso número (11) and account.
class TbolBancoRegraB : public TbolBancoPlugin
{
public:
    constexpr TbolBancoRegraB(const char *ACodigo, int ALarguraNossoNumero)
        : TbolBancoPlugin(ACodigo), larguraNossoNumero_(ALarguraNossoNumero)
    {
    }
    QString GetCampoLivreCodigoBarra(const TbolTitulo &ATitulo) const override;
    QString CalcularDigitoNossoNumero(const TbolTitulo &ATitulo) const override;

protected:
    // "AAAA-d/CCCCCCC-d": agency with its digit, and the assignor code in at
    // least 7 positions (never cut) with its digit.
    static QString AgenciaCodigoCedente(const TbolTitulo &ATitulo);

private:
    int larguraNossoNumero_;
};

// Defines the accessor the registry lists for bank NNN (one instance, made on
// first use; plug-ins hold no state).
#define BOL_BANCO_REGISTRO(Codigo)                                                                           \
    const TbolBancoPlugin &bolBanco##Codigo()                                                                \
    {                                                                                                        \
        static const TbolBanco##Codigo instancia;                                                            \
        return instancia;                                                                                    \
    }
