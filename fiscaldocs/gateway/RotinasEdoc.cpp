/*
 * Supports the sending of fiscal documents on the database side: it stores the TX2 copy, refreshes
 * numbering in open data sets, runs a step inside a transaction and keeps two sessions off one
 * document. The connection is looked up by the name Data_Base, except in ExecutaEdoc, which is
 * handed one. In a batch, LoteEdocReservado first locks a document through TravaDocumentosEdoc,
 * then reserves it, and later gives back those still listed as unsent. Small text helpers for
 * messages and printer lists complete it.
 */
#include "fiscaldocs/gateway/RotinasEdoc.h"

#include "fiscaldocs/gateway/TX2.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "foundation/U_KAVRO.h"

namespace {

// A statement passed to gravarTX2Documento must name its text parameter :tx2; the id parameter's
// name travels beside it as `campoId`.
const char *const SqlGravaTX2 = "UPDATE kavro_nfe.nota_fiscal SET arquivo_tx2 = :tx2 WHERE id_nota_fiscal = :id_nota";

const char *const SqlNumeracaoNota = R"(SELECT numero_documento,
       serie,
       chave_acesso
  FROM kavro_nfe.nota_fiscal
 WHERE id_nota_fiscal = :id_nota_fiscal)";

void EscreveNumeracao(DataSet &lista, const Query &nota)
{
    lista.Edit();
    lista.FieldByName(QStringLiteral("numero_documento")).SetAsInteger(nota.FieldByName(QStringLiteral("numero_documento")).AsInteger());
    lista.FieldByName(QStringLiteral("serie")).SetAsInteger(nota.FieldByName(QStringLiteral("serie")).AsInteger());
    lista.FieldByName(QStringLiteral("chave_acesso")).SetAsString(nota.FieldByName(QStringLiteral("chave_acesso")).AsString());
    lista.Post();
}

} // namespace

TextoFalhaComunicacao FormataFalhaComunicacao(const QString &texto)
{
    // A text of 99 characters still takes the second form, with two line breaks before it; one of
    // 100 takes the first.
    if (texto.size() > 99)
        return {texto, 8, false, false};
    return {QStringLiteral("\r\n\r\n") + texto, 12, true, true};
}

QString AvisoCertificadoVencido(const QString &resposta)
{
    const qsizetype p = resposta.toUpper().indexOf(QLatin1String("CERTIFICADO VENCIDO EM"));
    if (p < 0)
        return {};
    // The phrase searched for has 22 characters, so up to 21 more are shown after it, in the
    // reply's own case.
    return QStringLiteral("Atenção! ") + resposta.mid(p, 43);
}

void gravarTX2Documento(const char *sql, const char *campoId, int id, const QStringList &linhas)
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    // No connection is passed over in silence, unlike in BaseEdoc, because this copy must not stop
    // the sending.
    if (!base)
        return;
    try {
        // A failed statement would abort the whole transaction of a caller
        // that has one open: the savepoint keeps the caller's work.
        ScopedSavepoint protecao(*base, QStringLiteral("gravar_tx2"));
        Query q(*base);
        q.SQL->SetText(QString::fromLatin1(sql));
        q.ParamByName(QStringLiteral("tx2")).SetAsString(TextoTX2(linhas));
        q.ParamByName(QString::fromLatin1(campoId)).SetAsInteger(id);
        q.ExecSQL();
        // Reached only when the update succeeded; a throw skips it, and the savepoint ends
        // unreleased.
        protecao.Release();
    } catch (const std::exception &) {
        // The copy is a convenience for support; the document goes out without it.
    }
}

void gravarTX2NFe(const TNFe &nota)
{
    gravarTX2Documento(SqlGravaTX2, "id_nota", nota.id_nota, nota.NFe);
}

void atualizarNumeracaoNFe(DataSet &selecao, DataSet *documentos)
{
    const Variant id = selecao.FieldByName(QStringLiteral("id_nota_fiscal")).Value();
    Query nota(QStringLiteral("Data_Base"));
    nota.SQL->SetText(QString::fromLatin1(SqlNumeracaoNota));
    nota.ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(id);
    nota.Open();
    // When the note is not found, both data sets keep the values they had.
    if (!nota.IsEmpty()) {
        // The second data set is optional and is written only if it holds this note; Locate also
        // moves its cursor there. `selecao` must already stand on the note.
        if (documentos && documentos->Locate(QStringLiteral("id_nota_fiscal"), id))
            EscreveNumeracao(*documentos, nota);
        EscreveNumeracao(selecao, nota);
    }
    Application::ProcessMessages();
}

Database &BaseEdoc()
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!base)
        throw Exception(QStringLiteral("Banco de dados não conectado."));
    return *base;
}

int ExecutaEdoc(Database &base, const char *sql, BindsEdoc binds)
{
    Query q(base);
    q.SQL->SetText(QString::fromUtf8(sql));
    for (const auto &[nome, valor] : binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
    q.ExecSQL();
    // The count lets a caller see that a conditional update matched no row.
    return q.RowsAffected();
}

void PassoEdoc(const QString &prefixo, bool replicacao, const std::function<void(Database &)> &corpo, const QString &separador)
{
    static const char *const Liga = "SELECT kavro.pkg_rpl__enable_replication_mode()";
    static const char *const Desliga = "SELECT kavro.pkg_rpl__disable_replication_mode()";
    // Taken outside the try, so a missing connection is reported without the step's prefix.
    Database &base = BaseEdoc();
    try {
        try {
            OwnTransaction bloco(base);
            if (replicacao)
                ExecutaEdoc(base, Liga);
            corpo(base);
            // Replication mode is switched back before the commit, within the same block that
            // switched it on.
            if (replicacao)
                ExecutaEdoc(base, Desliga);
            bloco.Commit();
        } catch (...) {
            // `bloco` has already been destroyed when this handler runs, so the call is made
            // outside that block. It is needed because the normal switch-off was skipped by the
            // exception.
            if (replicacao) {
                try {
                    ExecutaEdoc(base, Desliga);
                } catch (const std::exception &) {
                    // The block's own failure is the one told.
                }
            }
            // Rethrown for the outer handler, which adds the prefix and the translated message to
            // standard exceptions; any other type passes on unchanged.
            throw;
        }
    } catch (const std::exception &e) {
        throw Exception(prefixo + separador + TraduzMensagemErro(QString::fromUtf8(e.what())));
    }
}

QString TextoDocumentoEmUso(const QString &documento)
{
    return QStringLiteral("Atenção! Outro usuário está enviando, resolvendo ou cancelando o documento ") + documento
           + QStringLiteral(". Aguarde o retorno do Manager e-Doc e consulte o documento novamente.");
}

TravaDocumentosEdoc::TravaDocumentosEdoc(const char *tabela) : tabela_(tabela) {}

TravaDocumentosEdoc::~TravaDocumentosEdoc()
{
    // Advisory locks belong to the database session, so they must be released on the connection
    // that took them. Each id has its own try, so one failure does not keep the others locked.
    for (int id : ids_) {
        try {
            Query q(BaseEdoc());
            q.SQL->SetText(QStringLiteral("SELECT pg_advisory_unlock(hashtext(:tabela), :id)"));
            q.ParamByName(QStringLiteral("tabela")).SetAsString(QString::fromLatin1(tabela_));
            q.ParamByName(QStringLiteral("id")).SetAsInteger(id);
            q.Open();
        } catch (...) {
            // A destructor must not throw; a lost session has let the lock go.
        }
    }
}

bool TravaDocumentosEdoc::tenta(int id)
{
    // PostgreSQL counts repeated locks of one session and wants an unlock for each. The destructor
    // unlocks an id once, so it must be locked once.
    if (ids_.contains(id))
        return true;
    Query q(BaseEdoc());
    // The "try" form answers at once instead of waiting for the other session. hashtext makes the
    // table name a number, so equal ids of different tables normally do not collide.
    q.SQL->SetText(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(:tabela), :id)"));
    q.ParamByName(QStringLiteral("tabela")).SetAsString(QString::fromLatin1(tabela_));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    q.Open();
    if (!q.Fields(0).AsBoolean())
        return false;
    // Recorded only after success, so the destructor does not try to release a lock another
    // session holds.
    ids_ << id;
    return true;
}

void LoteEdocReservado::reservar(int id, const QString &documento)
{
    // The lock comes before the reservation, so a document in use elsewhere is left untouched. If
    // the reservation itself throws, the id is not listed as unsent.
    if (!trava_.tenta(id))
        throw Exception(TextoDocumentoEmUso(documento));
    tipo_.reservar(id);
    naoEnviados_ << id;
}

void LoteEdocReservado::devolverNaoEnviados()
{
    for (int id : std::as_const(naoEnviados_)) {
        try {
            tipo_.devolver(id);
        } catch (...) {
            // Left in P: the resolve finds the gateway never had it.
        }
    }
    // Cleared even when a return failed, so a second call does not try the same documents again.
    naoEnviados_.clear();
}

QStringList ImpressorasEdoc(const QString &lista)
{
    QStringList nomes;
    for (const QString &pedaco : lista.split(u';')) {
        const QString nome = pedaco.trimmed();
        // Blank pieces are dropped, while order and repeated names are kept: "A; ;B;" gives A and
        // B.
        if (!nome.isEmpty())
            nomes << nome;
    }
    return nomes;
}
