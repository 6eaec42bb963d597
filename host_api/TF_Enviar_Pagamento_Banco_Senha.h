#pragma once

#include "host_api/MensagensHospedeiro.h"

#include <QString>
#include <QStringList>

// How a payment-file run ended. The library sets it before the export
// returns or throws; the host reads it instead of the run's messages.
struct ResultadoEnvio {
    enum Situacao {
        NaoExecutado, // the export did not run (or has not finished)
        Gerado,       // the file was written and checked, the batch marked as sent ('E')
        Cancelado,    // findings, no remittance folder or a cancelled file dialog (the export throws Abort)
        Falhou,       // the file could not be written or failed its check, or an error; the batch is unchanged
    };
    Situacao situacao = NaoExecutado;
    QString arquivo;    // Gerado: the file's full path
    QStringList falhas; // Falhou: what went wrong, as shown to the user
};

// The host's carrier window of a payment-file export: the file dialog, the
// CPF and CNPJ validators, the four counters the generators set and the file
// check compares, and the run's outcome.
class TF_Enviar_Pagamento_Banco_Senha : public MensagensHospedeiro
{
public:
    // OpenDialog1: another name for a file that exists; empty when cancelled.
    virtual QString OpenDialog1(const QString &proposto) = 0;
    // CheckCPF1 / CheckCGC1: whether the document is valid.
    virtual bool CheckCPF1(const QString &cpf) = 0;
    virtual bool CheckCGC1(const QString &cnpj) = 0;
    // The findings report, one line per finding: a host without a screen
    // takes it (and returns true); the default lets the library preview it.
    virtual bool Inconsistencias(const QStringList &) { return false; }

    double ValorTotalGerado = 0;
    double ValorTotalPagamento = 0;
    double QtdeRegistrosControle = 0;
    double QtdeRegistrosGerados = 0;
    ResultadoEnvio Resultado;
};
