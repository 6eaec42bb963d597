#pragma once

// The contract between the ERP host and the product's libraries
// (libvaltrino.so, libvaltrino_2.so).
//
// Sequence. The host:
//   1. creates its QApplication (before it loads any library; every window of a
//      library lives on that application's UI thread, and a modal window runs
//      its own event loop there);
//   2. loads the library with dlopen;
//   3. writes its connection parameters into KAVRO.KAVRO_SESSION, one row per
//      parameter named "*BDE*" + the parameter's name (SERVER NAME, USER NAME,
//      PASSWORD, DEFAULT COMPANY, LANGUAGE), in its own database session, and
//      calls DBSync with its open libpq connection;
//   4. calls exported operations by name, any number of times;
//   5. calls LibExit, then dlclose.
//
// DBSync adopts the host's PGconn: the library works in the host's database
// session (its role, settings and current company) and never closes the
// connection; the host keeps it open while the library is loaded. DBSync may be
// called again (also with another connection).
//
// Failures: an exception raised inside an export, the silent Abort included,
// reaches the host's call site as a C++ exception (Exception, Abort from
// platform/types/Exception.h; host and libraries are built by the same
// compiler and share the C++ runtime). Exceptions that escape an event handler
// of a library window are shown by the library's error window and do not reach
// the host.
//
// The host objects that the file exports read (payment window and carrier,
// return window, boleto dataset and matrix printer, invoicing window) are
// abstract interfaces declared below, implemented by the host.

struct pg_conn; // libpq's PGconn

extern "C" {

// DBSync: argument 1 and 3 are ignored; argument 2 is the host's open connection.
using DBSyncProc = void (*)(void *, pg_conn *, void *);
// LibExit: frees the shared windows and the data module before the unload.
using LibExitProc = void (*)();
// Window exports: argument 1 is ignored; argument 2 is the modal flag.
using WindowExportProc = void (*)(void *, bool);

} // extern "C"

// Names of the exports every library has.
inline constexpr const char *EXPORT_DBSYNC = "DBSync";
inline constexpr const char *EXPORT_LIBEXIT = "LibExit";

// --- Payment files --------------------------------------------------------------
//
// The payment-file exports (ex_gera_pagamento_eletronico_itau,
// ex_gera_pagamento_eletronico_cnab240 ...) send one electronic-payment batch
// to its bank as a remittance file. Their arguments are the address of the
// host's variable holding its payment window and the host's carrier window:
//
//     void ex_gera_pagamento_eletronico_itau(TF_Enviar_Pagamento_Banco **janela,
//                                            TF_Enviar_Pagamento_Banco_Senha *senha);
//
// The library reads the variable each time it needs the window. It opens the
// item, lote and remittance-number queries itself, in the host's session, from
// the statements the window gives. A run cancelled by validation findings, a
// missing remittance folder or a cancelled file dialog ends with Abort.

#include <QMap>
#include <QString>
#include <QStringList>

// One row of a host query: column name (upper case) -> value as the database's
// text (numbers with '.', dates as yyyy-mm-dd); null columns are absent.
using HostRow = QMap<QString, QString>;

// The host's payment window.
class TF_Enviar_Pagamento_Banco
{
public:
    virtual ~TF_Enviar_Pagamento_Banco() = default;
    // The batch being sent: the current row of Q_Pagamento
    // (KAVRO_FIN.V_PAGAMENTO_ELETRONICO).
    virtual HostRow Q_Pagamento() const = 0;
    // The electronic-payment parameters of the batch's account with its
    // company, bank and agency (Q_Parametro); empty when the account has none.
    virtual HostRow Q_Parametro() const = 0;
    // The base statement of the item query Q_Arquivo: every item of a batch
    // (parameters SEQUENCIAL_PAGAMENTO and DATA_PAGAMENTO) as the derived table V,
    // so that conditions on its columns can follow it.
    virtual QString SQLArquivo() const = 0;
};

// The host's carrier window: the file dialog, the CPF and CNPJ validators, and
// the four counters the generators set and the file check compares.
class TF_Enviar_Pagamento_Banco_Senha
{
public:
    virtual ~TF_Enviar_Pagamento_Banco_Senha() = default;
    // OpenDialog1: another name for a file that exists; empty when cancelled.
    virtual QString OpenDialog1(const QString &proposto) = 0;
    // CheckCPF1 / CheckCGC1: whether the document is valid.
    virtual bool CheckCPF1(const QString &cpf) = 0;
    virtual bool CheckCGC1(const QString &cnpj) = 0;
    // A host without a screen takes the run's messages and the findings
    // report itself (and returns true); the default lets the library show them.
    virtual bool Mensagem(const QString &) { return false; }
    virtual bool Inconsistencias(const QStringList &) { return false; }

    double ValorTotalGerado = 0;
    double ValorTotalPagamento = 0;
    double QtdeRegistrosControle = 0;
    double QtdeRegistrosGerados = 0;
};

extern "C" {
using PaymentFileExportProc = void (*)(TF_Enviar_Pagamento_Banco **, TF_Enviar_Pagamento_Banco_Senha *);
}

// --- Payment return window (the return exports) -----------------------------
// The ten return exports (ex_processar_retorno_bradesco, _bradescocnab240,
// _brasil, _cnab240, _hsbc, _itau, _real, _safra, _santander, _unibanco) take
// the address of the host's variable that holds its return window. The window
// is TF_Processar_Retorno, declared with its result row (ReturnRow) in
// payments/returns/ReturnWindow.h: the file name (Edit2), the result dataset
// (Q_Retorno: emptied, one row posted per payment found, first row at the
// end), the caption (Label8), TipoConfirmacao, the "Processa Retorno" button
// (b_processa) and the host's look-up of the item that paid a modality
// (Q_LocalizaPagamento). A refused file ends with the silent Abort.
#include "payments/returns/ReturnWindow.h"

extern "C" {
using ReturnExportProc = void (*)(TF_Processar_Retorno **);
}
