#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/Json.h"
#include "platform/types/DateTime.h"

#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The integration console: the registry every outside-service client reads
// and writes (tables in db/780_integracao.sql).
//
//   kavro_mat.integracao_api      one row per outside API: url, account,
//                                 cached token and its validity
//   kavro_mat.integracao_recurso  one row per operation of an API: its path
//                                 (stored_procedure), the pointer to the last
//                                 exchange and its short result
//   kavro_mat.integracao_log      one row per exchange
//
// The libraries never create or change API and resource rows, except the
// token cache and the resource pointer. Names of APIs and resources compare
// in upper case; an API's url is read without a trailing "/"; an API with no
// url is not configured.

// --- Operation letters ------------------------------------------------------------
// "I" insert (POST), "U" update (PUT), "G" query (GET), "D" delete (DELETE);
// "P" and any other first character patch (PATCH). Only the first character
// counts.
enum class OperacaoIntegracao { Inclusao = 0, Alteracao = 1, Consulta = 2, Exclusao = 3, Patch = 4 };

OperacaoIntegracao RetornaTipoOperacao(const QString &AOperacao);
HttpMethod MetodoHttp(OperacaoIntegracao operacao);
// The log identifier: "INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH",
// after the prefix and a blank when a prefix is given.
QString IdentificadorLog(OperacaoIntegracao operacao, const QString &prefixo = {});
// The operation word of a webhook document: "insert", "delete", else "update".
QString RetornaOperacao(const QString &AOperacao);

// --- Status classification ------------------------------------------------------------
// The HTTP status of a reply, or a code standing for a failure without reply,
// as the log row's texts and its open flag.
inline constexpr int StatusConexaoRecusada = 10061; // nothing listened at the address
inline constexpr int StatusFalhaMonitoramento = 999; // the trip-monitoring window's failure without reply

// The connections' table knows 10061; the trip-monitoring window's knows 999
// instead.
enum class TabelaStatus { Conexoes, Monitoramento };

struct ClassificacaoStatus {
    QString situacao;       // integracao_log.situacao
    QString ultimaMensagem; // integracao_recurso.ultima_mensagem
    int resolveIntegracao;  // 1: an open pending item
};

ClassificacaoStatus ClassificaStatus(int status, TabelaStatus tabela = TabelaStatus::Conexoes);

// --- Objects of the REST connections ------------------------------------------------------
// {"errorCode":"404","status":"Erro","message":<mensagem>}: what a failed call
// returns, whatever the real cause.
Json RetornaJsonErro(const QString &mensagem);
// {"documento":..,"operacao":..,"id_integracao":<the id's text as a number>}
Json RetornaHeadJson(const QString &ADocumento, const QString &AOperacao, const QString &Aid_integracao);

// --- API rows ------------------------------------------------------------
struct DadosApi {
    double id = 0;
    QString nome;
    QString url; // without a trailing "/"
    QString usuario, senha, dominio, token; // trimmed
    std::optional<DateTime> validadeToken;
    bool configurada() const { return !url.isEmpty(); }
};

// The API named exactly so (compared in upper case), or its id; nothing when
// there is no row.
std::optional<DadosApi> LeApiPorNome(Database &sessao, const QString &nome);
std::optional<DadosApi> LeApiPorId(Database &sessao, double id);

// The texts of an API's credentials (user, password, token and the Basic
// header's value) that must never reach a log row or a message.
QStringList CredenciaisApi(const DadosApi &api);
// The text with every credential replaced by "***".
QString SemCredenciais(QString texto, const QStringList &credenciais);
// A reply as a log row keeps it: the whole text up to LimiteTextoLog
// characters; a longer one is cut there and ends with a line telling how long
// it was, so a reader knows the rest is missing.
inline constexpr qsizetype LimiteTextoLog = 64 * 1024;
QString TextoParaLog(const QString &texto);

// --- Resources, by an API whose name contains the given text ------------------------------
// Look-ups of the library's session (Data_Base).

// A resource of that name (any case) belongs to the API and the API has a url.
bool RecursoHabilitado(const QString &ANomeApi, const QString &ANomeRecurso);
// The resource's path; ANomeRecurso itself when there is no such resource; an
// empty text for a resource registered without a path.
QString RetornaNomeServico(const QString &ANomeApi, const QString &ANomeRecurso);
// The reverse: the name of the resource whose path is AServico (any case);
// AServico itself when none.
QString RetornaNomeRecurso(const QString &ANomeApi, const QString &AServico);

// --- Resources, by the API's id, on a given session ------------------------------
// The path of the resource ANomeRecurso (any case) of the API idApi when the
// API has a url: an empty text for a resource registered without a path;
// nothing when there is no such resource or the API has no url.
std::optional<QString> CaminhoRecursoDaApi(Database &sessao, double idApi, const QString &ANomeRecurso);
// The id of the resource ANomeRecurso (any case) of the API idApi, whatever
// the API's url; nothing when there is none.
std::optional<double> IdRecursoDaApi(Database &sessao, double idApi, const QString &ANomeRecurso);

// --- Token cache ------------------------------------------------------------
// A token stored with a validity is valid while `agora` is before it; no
// validity counts as expired.
bool TokenValido(const std::optional<DateTime> &validade, DateTime agora);
// A token kept by its login resource's pointer is valid for 120 minutes after
// the pointer (dd/mm/yyyy hh:nn:ss); an empty or unreadable pointer is expired.
bool TokenValidoPeloPonteiro(const QString &ponteiro, DateTime agora);
// Stores the API's token and, when given, its validity, in one statement.
void GravaTokenApi(Database &sessao, double idApi, const QString &token, const std::optional<DateTime> &validade);

// --- Log rows ------------------------------------------------------------
struct LinhaLogIntegracao {
    double idRecurso = 0;
    QString identificador;
    QString chave;
    int status = 0;
    QString jsonEnvio;
    QString jsonRetorno;
    std::optional<QString> mensagem; // the reply itself when none is given
    QStringList credenciais;         // removed from every text of the row
};

// Whether the new row resolves the older open rows of its history (same
// resource, identifier and key).
enum class ResolucaoLog { ResolveAnteriores, MantemAnteriores };
// When the resource's pointer and last message move; SomentePonteiro moves
// the pointer at every row and never the last message.
enum class PonteiroLog { Sempre, SeNadaResolvido, Nunca, SomentePonteiro };

struct ResultadoLog {
    double id = 0;
    int resolvidas = 0;
};

// Writes one log row on `sessao` as of `momento`: the status classified by
// `tabela`, older open rows resolved and the pointer moved as asked, all in
// one statement (kavro_mat.pkg_integracao_log__grava_linha, which the
// database's own writer pkg_integracao_log__inserir_log shares). The id is
// the next value of kavro_mat.sq_integracao_log on `sessaoSequencia`.
ResultadoLog GravaLinhaLog(Database &sessao, Database &sessaoSequencia, const LinhaLogIntegracao &linha,
                           ResolucaoLog resolucao, PonteiroLog ponteiro, DateTime momento,
                           TabelaStatus tabela = TabelaStatus::Conexoes);
