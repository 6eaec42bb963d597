#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"
#include "platform/db/Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

class DataSet;
class Database;

// Small services the document kinds share in the manager: the text of the
// panel that replaces the progress area when the gateway cannot be reached,
// the expired-certificate notice, the stored TX2 text of a note and the
// refresh of a note's number, series and key in the manager's lists.

// How the failure panel shows a text: up to 99 characters centred in bold
// size 12 after two empty lines; longer, as it is, left-aligned in size 8.
struct TextoFalhaComunicacao {
    QString texto;
    int tamanhoFonte = 8;
    bool negrito = false;
    bool centralizado = false;
};
TextoFalhaComunicacao FormataFalhaComunicacao(const QString &texto);

// verificarCertificadoVencido's notice: "Atenção! " + the 43 characters of
// the reply (its own letters) from "CERTIFICADO VENCIDO EM" on, found in any
// case; empty when the reply does not hold the phrase.
QString AvisoCertificadoVencido(const QString &resposta);

// Stores the note's TX2 text (lines joined by CR LF) in
// KAVRO_NFE.NOTA_FISCAL.ARQUIVO_TX2 on Data_Base. No transaction is opened
// here, and a failure is swallowed: the send goes on without the copy.
void gravarTX2NFe(const TNFe &nota);
// The same for any kind: `sql` binds :tx2 and the id `campoId`.
void gravarTX2Documento(const char *sql, const char *campoId, int id, const QStringList &linhas);

// Reads numero_documento, serie and chave_acesso of the note of the
// selection's current row (id_nota_fiscal) and writes them into that row and
// into the same note's row of `documentos` (the manager's current list, may
// be null); a note no longer in the database changes neither. Errors of the
// read or of a post reach the caller.
void atualizarNumeracaoNFe(DataSet &selecao, DataSet *documentos);

// --- A document's database steps (the CT-e's, the MDF-e's) -----------------

// The product's database (Data_Base); "Banco de dados não conectado." when
// it is not there.
Database &BaseEdoc();

// Runs one statement with its binds on `base`; the rows it changed.
using BindsEdoc = std::initializer_list<std::pair<const char *, Variant>>;
int ExecutaEdoc(Database &base, const char *sql, BindsEdoc binds = {});

// One committed block on Data_Base (inside the caller's transaction when one
// is open): `corpo` inside, a failure raised as `prefixo`, `separador` and
// the database's message. With `replicacao` the block runs in replication
// mode (kavro.pkg_rpl__enable/disable_replication_mode), off again after
// the commit and after any failure.
void PassoEdoc(const QString &prefixo, bool replicacao, const std::function<void(Database &)> &corpo,
               const QString &separador = QStringLiteral("\r\n"));

// A session's hold on documents of one table ("kavro_nfe.nota_fiscal" ...)
// while it sends, resolves or cancels them: a session lock of the database
// (pg_try_advisory_lock on the table's name and the id), so no other
// session acts on a document while the gateway may be working on it. The
// locks go when the object does, or with the session if it dies.
class TravaDocumentosEdoc
{
public:
    explicit TravaDocumentosEdoc(const char *tabela);
    ~TravaDocumentosEdoc();
    TravaDocumentosEdoc(const TravaDocumentosEdoc &) = delete;
    TravaDocumentosEdoc &operator=(const TravaDocumentosEdoc &) = delete;
    // Takes the document; false when another session holds it (this object
    // holding it already: true).
    bool tenta(int id);

private:
    const char *tabela_;
    QList<int> ids_;
};

// What a clerk reads when another session holds the document
// ("NFe 8402", "CTe 3801" ...).
QString TextoDocumentoEmUso(const QString &documento);

// How a send takes a document of one kind and gives it back: the table of
// its holds, the step that sets P only from D (raising the send's own
// refusal when the document is no longer in D), and the step that puts a P
// it set and never posted back to D.
struct ReservaEnvioEdoc {
    const char *tabela;
    void (*reservar)(int id);
    void (*devolver)(int id);
};

// The documents a send takes before it posts them: each held for this
// session (no other session sends, resolves or cancels it meanwhile;
// refused with TextoDocumentoEmUso) and then set to P only from D. A send
// that stops before it posts (a refusal, a text that cannot be built, any
// failure) gives back what it took when the object goes: back to D, so no
// document stays in processing with nothing sent. Once posted (enviados),
// the gateway may hold them: they stay P whatever happens. The holds last
// until the object goes, through the reading of the replies.
class LoteEdocReservado
{
public:
    explicit LoteEdocReservado(const ReservaEnvioEdoc &tipo) : tipo_(tipo), trava_(tipo.tabela) {}
    ~LoteEdocReservado() { devolverNaoEnviados(); }
    LoteEdocReservado(const LoteEdocReservado &) = delete;
    LoteEdocReservado &operator=(const LoteEdocReservado &) = delete;
    void reservar(int id, const QString &documento);
    // The documents taken so far are about to be posted: never given back.
    // A send that posts one document at a time calls it before each post.
    void enviados() { naoEnviados_.clear(); }

private:
    // The documents taken since the last enviados() back to D (each only
    // while still in P), committed. Failures are not raised: the send's own
    // failure is the one told.
    void devolverNaoEnviados();

private:
    ReservaEnvioEdoc tipo_;
    TravaDocumentosEdoc trava_;
    QList<int> naoEnviados_;
};

// The gateway printers of the company's `impressoras_edoc`: cut at each ";",
// each name trimmed, empty names left out; the first stands for the
// gateway's default printer.
QStringList ImpressorasEdoc(const QString &lista);
