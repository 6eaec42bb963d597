#pragma once

// The contract between the ERP host and the product's libraries
// (libvaltrino.so, libvaltrino_2.so): the C entry points and the export table.
// The host objects an export reads are declared one per header beside this
// one (TF_Enviar_Pagamento_Banco.h, TF_Processar_Retorno.h ...); nothing in
// this folder includes a subsystem, so the subsystems, the libraries (libs/)
// and the host (host/) all use it from above.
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

#include <array>

struct pg_conn; // libpq's PGconn
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;
class TF_Processar_Retorno;
class TDataSetBoleto;
class TF_Faturamento;
class MatrixPrinter;
struct ResultadoGerenciadorEdoc;
class OperacoesNFCe;

extern "C" {

// DBSync: argument 1 and 3 are ignored; argument 2 is the host's open connection.
using DBSyncProc = void (*)(void *, pg_conn *, void *);
// LibExit: frees the shared windows and the data module before the unload.
using LibExitProc = void (*)();

} // extern "C"

// Names of the entry points every library has.
inline constexpr const char *EXPORT_DBSYNC = "DBSync";
inline constexpr const char *EXPORT_LIBEXIT = "LibExit";

// --- Kinds of export ------------------------------------------------------------
//
// Every export of a library is of one kind, which fixes its C signature, the
// host objects it reads and the host's options that feed them.
enum class TipoExportacao : int {
    // A window of the library: argument 1 is ignored, argument 2 the modal flag.
    Janela = 1,
    // Sends one electronic-payment batch to its bank as a remittance file
    // (ex_gera_pagamento_eletronico_itau ...): the address of the host's
    // variable holding its payment window, and the host's carrier window. The
    // library reads the variable each time it needs the window and opens the
    // item, lote and remittance-number queries itself, in the host's session,
    // from the statements the window gives. It sets the carrier's Resultado;
    // a run cancelled by findings, a missing remittance folder or a cancelled
    // file dialog ends with Abort.
    ArquivoPagamento = 2,
    // Reads a bank's payment return file (ex_processar_retorno_itau ...) into
    // the host's return window: the address of the host's variable holding
    // it. A refused file ends with the silent Abort.
    RetornoPagamento = 3,
    // Prints boletos on pre-printed forms in the host's matrix printer
    // (ex_imprime_boletos_nota_saida_bradesco ...): the addresses of the host's
    // boleto dataset variable (TDataSetBoleto.h) and of its matrix-printer
    // variable (ImpressoraMatricial.h). The titles are numbered once the
    // printer accepted the job; a cancelled set-up dialog ends with Abort.
    BoletoMatricial = 4,
    // Prints the duplicatas of the host's invoicing window
    // (ex_impressao_duplicata_gallowmark, _dorlevita): the address of the
    // host's variable holding the window (TF_Faturamento.h). Titles are marked
    // issued once the printer accepted their job.
    DuplicataMatricial = 5,
    // Opens the fiscal document manager on documents (ex_edoc_nfe,
    // ex_edoc_ordem_compra, ex_edoc_romaneio, ex_edoc_cte, ex_edoc_nfse,
    // ex_edoc_viagem; GerenciadorEdoc.h): the ids
    // given, their number, and the result the export fills.
    GerenciadorEdoc = 6,
    // Opens a window of the library as the ERP's other modules open it
    // (ex_janela_titulo_pagar ...; libs/valtrino/JanelasDoHospedeiro.h): the
    // company, the key of a record as text (empty: none, the window's own
    // start), the mode ("consulta": the record only shown; "altera", or
    // empty: the record to change) and the modal flag. A key or mode the
    // window does not take, or a record it does not find, is told.
    JanelaRegistro = 7,
    // The point-of-sale operations of a coupon's NFC-e (ex_pdv_nfce; its
    // SAT CF-e through the same operations: ex_pdv_sat;
    // PontoVendaNFCe.h): the front end's own point-of-sale connection, and
    // where the export puts the operations it creates over it.
    PontoVenda = 8,
};

extern "C" {
using WindowExportProc = void (*)(void *, bool);
using PaymentFileExportProc = void (*)(TF_Enviar_Pagamento_Banco **, TF_Enviar_Pagamento_Banco_Senha *);
using ReturnExportProc = void (*)(TF_Processar_Retorno **);
using BoletoMatricialExportProc = void (*)(TDataSetBoleto **, MatrixPrinter **);
using DuplicataMatricialExportProc = void (*)(TF_Faturamento **);
using GerenciadorEdocExportProc = void (*)(const double *, int, ResultadoGerenciadorEdoc *);
using JanelaRegistroExportProc = void (*)(int empresa, const char *chave, const char *modo, bool modal);
using PontoVendaExportProc = void (*)(pg_conn *conexaoPDV, OperacoesNFCe **operacoes);
}

// The exports of kind JanelaRegistro are named this prefix and the window's
// name (--window titulo_pagar calls ex_janela_titulo_pagar).
inline constexpr const char *PREFIXO_EXPORTACAO_JANELA = "ex_janela_";

// What a host lets the user give for the host objects of a kind of export
// (the batch its payment window shows, the file its return window reads).
struct OpcaoExportacao {
    const char *nome;      // "lote": on the host's command line --lote N
    const char *valor;     // "N", shown in the usage text
    const char *ajuda;
    TipoExportacao tipo;   // the kind of export that reads it
};
// An option given more than once (--id 1 --id 2) reaches the export as its
// values joined by ",".
inline constexpr std::array<OpcaoExportacao, 13> OpcoesExportacao = {{
    {"lote", "N", "número (SEQUENCIAL_PAGAMENTO) do pagamento eletrônico a enviar (ainda não enviado)", TipoExportacao::ArquivoPagamento},
    {"reenvio", "NOME", "com --lote: envia de novo o pagamento já enviado no arquivo NOME (NOME_ARQUIVO, sem pasta nem extensão)",
     TipoExportacao::ArquivoPagamento},
    {"arquivo", "FILE", "arquivo de retorno lido pelas exportações ex_processar_retorno_*", TipoExportacao::RetornoPagamento},
    {"nota", "N", "nota de saída (NOTA_SAIDA) cujos boletos ou duplicatas matriciais se imprimem", TipoExportacao::BoletoMatricial},
    {"edoc", "ENTRADA", "entrada do gerenciador e-Doc: nfe, ordem_compra, romaneio, cte, nfse ou viagem (chama ex_edoc_<ENTRADA>)", TipoExportacao::GerenciadorEdoc},
    {"id", "N", "documento do gerenciador e-Doc: a nota, a ordem de compra, um romaneio, CT-e, NFS-e ou viagem (repetível)", TipoExportacao::GerenciadorEdoc},
    {"clica", "BOTOES", "botões do gerenciador e-Doc pressionados em ordem quando ele abre (padrão btnAtualizaStatus; "
                        "\"-\": nenhum), ex.: btnAtualizaStatus,btnEnvia", TipoExportacao::GerenciadorEdoc},
    {"responde", "PASSOS", "respostas às perguntas e janelas que os botões do gerenciador e-Doc abrem, em ordem (repetível): "
                           "Sim ou Não para a próxima pergunta, JANELA.CAMPO=TEXTO digita num campo, JANELA.BOTAO pressiona um botão",
     TipoExportacao::GerenciadorEdoc},
    {"window", "NAME", "janela a abrir como os outros módulos do ERP a abrem (chama ex_janela_<NAME>; empresa de --company)", TipoExportacao::JanelaRegistro},
    {"key", "K", "chave do registro que a janela mostra (o título, a entidade, o romaneio ...)", TipoExportacao::JanelaRegistro},
    {"mode", "MODO", "com --key: consulta (só mostra) ou altera (padrão)", TipoExportacao::JanelaRegistro},
    {"pos", "DOC", "documento do ponto de venda: nfce (chama ex_pdv_<DOC> sobre uma conexão de ponto de venda própria)",
     TipoExportacao::PontoVenda},
    {"cupom", "N", "cupom (KAVRO_PDV.CUPOM.ID_CUPOM) que o ponto de venda envia", TipoExportacao::PontoVenda},
}};

// --- The export table ---------------------------------------------------------------
//
// Each library carries one table of its exports (libs/<library>/<library>.cpp,
// through VALTRINO_TABELA_EXPORTACOES of libs/valtrino/ExportacoesComuns.h),
// which makes its extern "C" entry points and the table the host reads here:
// the host lists and calls what the library says it exports.
struct ExportacaoBiblioteca {
    const char *nome;      // the exported symbol
    TipoExportacao tipo;
    const char *descricao; // UTF-8, as the host's menu shows it
};

extern "C" {
// TabelaExportacoes: the library's rows and their number.
using TabelaExportacoesProc = const ExportacaoBiblioteca *(*)(int *quantidade);
}
inline constexpr const char *EXPORT_TABELA = "TabelaExportacoes";
