/*
 * Checks the integration console's rules: how an HTTP status and an operation letter are
 * classified, when a token still counts as valid, how APIs and resources are found by name, which
 * logins can read service passwords, and how a log row resolves earlier ones. The first tests call
 * plain functions; the others use a database fixture, where administrator SQL prepares rows and
 * the fixture's connection runs the code under test. The log tests replay one list of exchanges
 * through two writers, the C++ one and the database function, and compare what each left behind.
 * Row ids differ between the two, so the comparison works with row positions.
 */
#include "integrations/ConsoleIntegracao.h"
#include "integrations/DataSetConverter4D.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Adds one shortcut to the database fixture for the tests below. Statements run here use the
// fixture's own connection, db, whereas testsupport::execAdmin is used for rows that need
// administrator rights.
class Console : public testsupport::DataBaseTest
{
protected:
    // Uses ExecSQL, so it is for statements that return no rows; reads need a query that is
    // opened.
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
};

} // namespace

TEST(ConsoleStatus, ClassificacaoDoStatus)
{
    const QString concluida = u"Integração Concluida"_qs, cliente = u"Integração Pendente (Cliente)"_qs,
                  servidor = u"Integração Pendente (Servidor)"_qs, desconhecido = u"ERRO DESCONHECIDO"_qs,
                  recusada = u"Conexão Recusada (Servidor não está online)"_qs,
                  falha = u"Integração Pendente (Falha)"_qs, ok = u"Integração OK"_qs,
                  pendencias = u"Integração com pendências"_qs, semIntegracao = u"Não Houve Integração"_qs;
    // The cases sit on both sides of each limit: 299/300, 414/415, 499/500 and 511/512. So 200 to
    // 299 is concluded, 300 to 414 waits on the client, 500 to 511 on the server, and the gaps
    // around them are unknown. Two codes depend on the table: 999 is a failure only for
    // Monitoramento, and 10061 a refused connection only for Conexoes.
    const struct {
        int status;
        TabelaStatus tabela;
        QString situacao, ultima;
        // 1 leaves the exchange open, to be resolved later; 0 means there is nothing left to
        // resolve. The log tests below see the same value in the resolve_integracao column.
        int resolve;
    } casos[] = {
        {0, TabelaStatus::Conexoes, desconhecido, pendencias, 1},
        {199, TabelaStatus::Conexoes, desconhecido, pendencias, 1},
        {200, TabelaStatus::Conexoes, concluida, ok, 0},
        {299, TabelaStatus::Conexoes, concluida, ok, 0},
        {300, TabelaStatus::Conexoes, cliente, pendencias, 1},
        {414, TabelaStatus::Conexoes, cliente, pendencias, 1},
        {415, TabelaStatus::Conexoes, desconhecido, pendencias, 1},
        {499, TabelaStatus::Conexoes, desconhecido, pendencias, 1},
        {500, TabelaStatus::Conexoes, servidor, pendencias, 1},
        {511, TabelaStatus::Conexoes, servidor, pendencias, 1},
        {512, TabelaStatus::Conexoes, desconhecido, pendencias, 1},
        {999, TabelaStatus::Conexoes, desconhecido, pendencias, 1},
        {10061, TabelaStatus::Conexoes, recusada, semIntegracao, 1},
        {999, TabelaStatus::Monitoramento, falha, pendencias, 1},
        {10061, TabelaStatus::Monitoramento, desconhecido, pendencias, 1},
        {0, TabelaStatus::Monitoramento, desconhecido, pendencias, 1},
        {299, TabelaStatus::Monitoramento, concluida, ok, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.status);
        const ClassificacaoStatus r = ClassificaStatus(c.status, c.tabela);
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(r.ultimaMensagem, c.ultima);
        EXPECT_EQ(r.resolveIntegracao, c.resolve);
    }
}

TEST(ConsoleStatus, LetrasDeOperacao)
{
    // Letters are case-sensitive: "I" is an insertion, but "i" falls through to Patch, as does an
    // empty text. The webhook word has only three values here, so consultation and patch both give
    // "update".
    const struct {
        const char *letra;
        OperacaoIntegracao tipo;
        HttpMethod metodo;
        QString identificador;
        const char *palavraWebhook;
    } casos[] = {
        {"I", OperacaoIntegracao::Inclusao, HttpMethod::Post, u"INCLUSÃO"_qs, "insert"},
        {"Inserir", OperacaoIntegracao::Inclusao, HttpMethod::Post, u"INCLUSÃO"_qs, "insert"},
        {"U", OperacaoIntegracao::Alteracao, HttpMethod::Put, u"ALTERAÇÃO"_qs, "update"},
        {"G", OperacaoIntegracao::Consulta, HttpMethod::Get, u"CONSULTA"_qs, "update"},
        {"D", OperacaoIntegracao::Exclusao, HttpMethod::Delete, u"EXCLUSÃO"_qs, "delete"},
        {"P", OperacaoIntegracao::Patch, HttpMethod::Patch, u"PATCH"_qs, "update"},
        {"i", OperacaoIntegracao::Patch, HttpMethod::Patch, u"PATCH"_qs, "update"},
        {"", OperacaoIntegracao::Patch, HttpMethod::Patch, u"PATCH"_qs, "update"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.letra);
        const QString letra = QString::fromLatin1(c.letra);
        // The letter is turned into a type first, and the HTTP method and log identifier follow
        // from that type: "D" gives Exclusao, then Delete and "EXCLUSÃO". The webhook word is
        // taken straight from the letter.
        EXPECT_EQ(RetornaTipoOperacao(letra), c.tipo);
        EXPECT_EQ(MetodoHttp(c.tipo), c.metodo);
        EXPECT_EQ(IdentificadorLog(c.tipo), c.identificador);
        EXPECT_EQ(RetornaOperacao(letra), QString::fromLatin1(c.palavraWebhook));
    }
    // An optional name goes in front of the identifier, separated by a space.
    EXPECT_EQ(IdentificadorLog(OperacaoIntegracao::Exclusao, u"Rota"_qs), u"Rota EXCLUSÃO"_qs);
}

TEST(ConsoleStatus, ObjetosDeErroEDeCabecalho)
{
    // The errorCode does not follow the message: a text starting with 403 still gives "404". Both
    // comparisons are on text, so key order matters too.
    EXPECT_EQ(JsonTexto(RetornaJsonErro(u"403 : Permissão negada"_qs)),
              uR"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})"_qs);
    // The id arrives as text and leaves as a JSON number, without quotes.
    EXPECT_EQ(JsonTexto(RetornaHeadJson(u"Reclassificacao"_qs, u"insert"_qs, u"4501"_qs)),
              uR"({"documento":"Reclassificacao","operacao":"insert","id_integracao":4501})"_qs);
}

TEST(ConsoleStatus, CacheDeToken)
{
    // A fixed "now" is passed in, so the limits can be tested to the second without depending on
    // the clock.
    const DateTime agora = DateTime::fromDateTime(2026, 12, 17, 10, 0, 0);
    EXPECT_FALSE(TokenValido(std::nullopt, agora));
    EXPECT_FALSE(TokenValido(agora, agora)); // equal to the validity: renewed
    // DateTime arithmetic counts in days, so 1/86400 is one second: valid until 10:00:01, still
    // good at 10:00:00.
    EXPECT_TRUE(TokenValido(agora + 1.0 / 86400, agora));
    // The pointer holds when the token was obtained, and the token lasts two hours from then. From
    // 08:00:01 it runs to 10:00:01 and is valid at 10:00:00; from 08:00:00 it ends exactly now and
    // is not.
    EXPECT_TRUE(TokenValidoPeloPonteiro(u"17/12/2026 08:00:01"_qs, agora));
    EXPECT_FALSE(TokenValidoPeloPonteiro(u"17/12/2026 08:00:00"_qs, agora));
    EXPECT_FALSE(TokenValidoPeloPonteiro(QString(), agora));
}

// Two APIs with a common first word show that lookups do not mix them up: 9001 is complete, with
// spaces around its credentials to show the trimming, while 9002 has no url or credentials.
TEST_F(Console, ApiERecursosPeloNome)
{
    // The installation registers its APIs and the companies they serve.
    testsupport::execAdmin(R"(INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, token) VALUES
                  (9001, 'Cielo Checkout', 'https://127.0.0.1:9/api/', '  loja  ', ' segredo ', ' tk '),
                  (9002, 'Cielo Outra', NULL, NULL, NULL, NULL);
                  INSERT INTO kavro_mat.integracao_api_empresa VALUES (9001, 1), (9002, 1))");
    // The resource names are stored in differing case, and Token has no route, so the lookups
    // below can tell "known but without a route" from "not known".
    executa(uR"(INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,
                  stored_procedure) VALUES
                  (9001, 9001, 'criarlinkpagamento', 'v1/Links'),
                  (9002, 9001, 'Token', NULL),
                  (9003, 9002, 'Consulta', 'v1/consulta'))"_qs);

    // Case is ignored, but the whole name has to match.
    const std::optional<DadosApi> api = LeApiPorNome(*db, u"cielo checkout"_qs);
    ASSERT_TRUE(api);
    EXPECT_EQ(api->url, u"https://127.0.0.1:9/api"_qs); // the trailing "/" is cut
    EXPECT_EQ(api->usuario, u"loja"_qs);
    EXPECT_EQ(api->senha, u"segredo"_qs);
    EXPECT_EQ(LeApiPorId(*db, 9002)->configurada(), false);
    EXPECT_FALSE(LeApiPorNome(*db, u"Cielo"_qs)); // the exact name only

    // These functions take the short name, without the first word of the stored one, and no
    // connection argument. Both the API and the resource are matched regardless of case.
    EXPECT_TRUE(RecursoHabilitado(u"checkout"_qs, u"CriarLinkPagamento"_qs));
    EXPECT_FALSE(RecursoHabilitado(u"outra"_qs, u"Consulta"_qs)); // API without url
    // Consulta exists, but under API 9002; a resource counts only within the API that was asked
    // for.
    EXPECT_FALSE(RecursoHabilitado(u"checkout"_qs, u"Consulta"_qs));
    EXPECT_EQ(RetornaNomeServico(u"CHECKOUT"_qs, u"CRIARLINKPAGAMENTO"_qs), u"v1/Links"_qs);
    // A known resource without a route gives an empty text, whereas an unknown one, as in the next
    // line, comes back as it was passed.
    EXPECT_EQ(RetornaNomeServico(u"checkout"_qs, u"token"_qs), QString());
    EXPECT_EQ(RetornaNomeServico(u"checkout"_qs, u"Inexistente"_qs), u"Inexistente"_qs);
    // The reverse lookup goes from route to resource name and returns the name as stored, not as
    // typed. A route that is not found is also returned unchanged.
    EXPECT_EQ(RetornaNomeRecurso(u"checkout"_qs, u"V1/LINKS"_qs), u"criarlinkpagamento"_qs);
    EXPECT_EQ(RetornaNomeRecurso(u"checkout"_qs, u"v2/outro"_qs), u"v2/outro"_qs);

    // Each check reads the API again from the database, so it proves what was stored.
    GravaTokenApi(*db, 9001, u"novo-token"_qs, DateTime::fromDateTime(2026, 12, 17, 11, 0, 0));
    EXPECT_EQ(LeApiPorId(*db, 9001)->token, u"novo-token"_qs);
    EXPECT_EQ(*LeApiPorId(*db, 9001)->validadeToken, DateTime::fromDateTime(2026, 12, 17, 11, 0, 0));
    GravaTokenApi(*db, 9001, u"outro"_qs, std::nullopt); // the validity stays
    EXPECT_EQ(*LeApiPorId(*db, 9001)->validadeToken, DateTime::fromDateTime(2026, 12, 17, 11, 0, 0));
}

// No product login reads a password or token of an outside service, nor one
// a window writes; a session reads the services' ones through the functions
// only once its product role was enabled with the role's password (a
// session setting written by hand does not count). The values stay as stored.
TEST_F(Console, SenhasDosServicosForaDoAlcanceDosLogins)
{
    // Pairs of table and column, each holding a password or token.
    const char *colunas[][2] = {
        {"kavro_mat.integracao_api", "senha"},         {"kavro_mat.integracao_api", "token"},
        {"kavro_ven.parametros", "senha_safe_trace"},  {"kavro_ven.parametros", "web_service_senha"},
        {"kavro_fin.parametros", "senha_webservice_fluxo_caixa"}, {"kavro_fin.representante", "senha_pocket"},
        {"kavro_ven.entidade", "senha_email_remetente"},
    };
    // Five logins by seven columns make 35 pairs, and the trace names the one that failed.
    for (const char *login : {"ANA", "BRUNO", "CARLA", "DIEGO", "ELIAS"})
        for (const auto &[tabela, coluna] : colunas) {
            SCOPED_TRACE(std::string(login) + " " + tabela + "." + coluna);
            // has_column_privilege is also true when SELECT was granted on the whole table, so
            // this catches a table-wide grant as well as one on the column. The server's boolean
            // is compared as the text "f" or "t".
            EXPECT_EQ(valorAdmin(u"SELECT has_column_privilege('%1', '%2', '%3', 'SELECT')"_qs.arg(
                          QString::fromLatin1(login), QString::fromLatin1(tabela), QString::fromLatin1(coluna))),
                      u"f"_qs);
            // the other columns stay readable
            EXPECT_EQ(valorAdmin(u"SELECT has_any_column_privilege('%1', '%2', 'SELECT')"_qs.arg(
                          QString::fromLatin1(login), QString::fromLatin1(tabela))),
                      u"t"_qs);
        }

    // A second connection under a product login is needed because the privileges being tested
    // belong to the login, and the role is enabled for one session only.
    Database curioso;
    curioso.SetParams(testsupport::databaseParams("BRUNO"));
    curioso.Open();
    // Returns the first field of the first row. A refused read surfaces as an Exception from here,
    // which is what the checks below expect.
    const auto le = [&curioso](const QString &sql) {
        Query q(curioso);
        q.SQL.SetText(sql);
        q.Open();
        return q.Fields(0).AsString();
    };
    // The same statement is tried before the role is enabled, after the setting is forged and
    // after the role is enabled, so only the session's state differs. Row 780 is not inserted here
    // and must already be in the test database.
    const QString senhaApi = u"SELECT senha FROM kavro_mat.credenciais_api(780)"_qs;
    EXPECT_THROW(le(u"SELECT senha FROM kavro_mat.integracao_api WHERE id_integracao_api = 780"_qs), Exception);
    EXPECT_THROW(le(senhaApi), Exception);
    // The statement itself must succeed, since an exception here would fail the test; the point is
    // that the function still refuses afterwards. The last argument, false, makes the setting last
    // for the session rather than the transaction.
    le(u"SELECT set_config('kavro.papel_habilitado', 'KAVRO_USER', false)"_qs);
    EXPECT_THROW(le(senhaApi), Exception);
    EXPECT_THROW(le(u"SELECT senha_safe_trace FROM kavro_ven.senhas_servicos(3)"_qs), Exception);

    // The role password comes from the environment and travels as a parameter, so it is neither in
    // the source nor in the SQL text. Without the right value there the reads below cannot
    // succeed.
    Query papel(curioso);
    papel.SQL.SetText(u"SELECT kavro.habilita_papel('KAVRO_USER', :senha)"_qs);
    papel.ParamByName(u"senha"_qs).SetAsString(qEnvironmentVariable("VALTRINO_ROLE_PASSWORD"));
    papel.Open();
    // The function must return exactly what the administrator sees in the table. The next line
    // rules out both sides being empty, which would also compare equal.
    EXPECT_EQ(le(senhaApi), valorAdmin(u"SELECT senha FROM kavro_mat.integracao_api WHERE id_integracao_api = 780"_qs));
    EXPECT_FALSE(le(senhaApi).isEmpty());
    EXPECT_EQ(le(u"SELECT web_service_senha || ' ' || senha_safe_trace FROM kavro_ven.senhas_servicos(3)"_qs),
              u"demo-ravex demo-safetrace"_qs);
}

namespace {

// One exchange of a history: identifier, key and HTTP status.
struct Troca {
    // Both texts are UTF-8 and must be decoded with fromUtf8, as the identifiers carry accents.
    const char *identificador;
    const char *chave;
    int status;
};

// What a writer left: per row, identifier, key, situation, open flag and
// which row (by position, from 1) resolved it; per exchange, whether the
// pointer moved.
struct Historico {
    QStringList linhas;
    // One entry per exchange, in the order they were replayed.
    QList<bool> ponteiroMoveu;
    // Compares both lists member by member, which lets a test match two writers in a single check.
    bool operator==(const Historico &) const = default;
};

} // namespace

// Gives each writer a resource of its own under one API: 9101 for the C++ writer and 9102 for the
// database function. Their histories therefore cannot resolve each other's rows.
class ConsoleLog : public Console
{
protected:
    void SetUp() override
    {
        Console::SetUp();
        testsupport::execAdmin(R"(INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, url) VALUES (9100, 'Resolucao', 'https://127.0.0.1:9');
                                  INSERT INTO kavro_mat.integracao_api_empresa VALUES (9100, 1);
                                  INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
                                  VALUES (9101, 9100, 'Cliente', 'c'), (9102, 9100, 'Banco', 'b'))");
    }
    void TearDown() override
    {
        // Goes from log rows to resources to the API, so that rows depending on others leave
        // first. Log rows left behind would also be counted in the next test's history.
        testsupport::execAdmin("DELETE FROM kavro_mat.integracao_log WHERE id_integracao_recurso IN (9101, 9102);"
                               "DELETE FROM kavro_mat.integracao_recurso WHERE id_integracao_api = 9100;"
                               "DELETE FROM kavro_mat.integracao_api WHERE id_integracao_api = 9100");
    }

    // Replays the exchanges through any writer and collects the result. The writer is the only
    // part that varies, so a difference between two histories comes from it. The resource must be
    // the one the writer writes to.
    template <typename Escreve>
    Historico percorre(int recurso, const std::vector<Troca> &trocas, Escreve escreve)
    {
        Historico h;
        for (const Troca &t : trocas) {
            // Puts a marker in the pointer before every exchange. The tests may write the same
            // moment each time, so without the marker a second write could not be told from no
            // write.
            executa(u"UPDATE kavro_mat.integracao_recurso SET ponteiro_integracao = 'antes', ultima_mensagem = NULL"
                    " WHERE id_integracao_recurso = %1"_qs.arg(recurso));
            escreve(t);
            h.ponteiroMoveu << (valor(u"SELECT ponteiro_integracao FROM kavro_mat.integracao_recurso"
                                      " WHERE id_integracao_recurso = %1"_qs.arg(recurso)) != u"antes"_qs);
        }
        Query q(*db);
        // Replaces the resolving row's id with its position: it counts the resource's rows up to
        // and including that id. A first row resolved by the second gives 2; an unresolved row has
        // a null id, nothing compares true, and the count is 0.
        q.SQL->SetText(uR"(SELECT l.identificador, l.chave, l.situacao, l.resolve_integracao,
                                 (SELECT count(*) FROM kavro_mat.integracao_log r
                                   WHERE r.id_integracao_recurso = l.id_integracao_recurso
                                     AND r.id_integracao_log <= l.id_resolve_integracao) AS resolvida_por
                            FROM kavro_mat.integracao_log l
                           WHERE l.id_integracao_recurso = :recurso
                           ORDER BY l.id_integracao_log)"_qs);
        q.ParamByName(u"recurso"_qs).SetAsInteger(recurso);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList campos;
            for (int i = 0; i < q.FieldCount(); ++i)
                campos << q.Fields(i).AsString();
            // One text per row, for example "INCLUSÃO | 4501 | Integração Concluida | 0 | 0", so a
            // failed comparison shows the whole row.
            h.linhas << campos.join(u" | "_qs);
        }
        return h;
    }
};

TEST_F(ConsoleLog, NovaLinhaResolveAsAbertasDaMesmaHistoria)
{
    // A history is an identifier plus a key within one resource. The first four exchanges form one
    // chain, the next two another, and the last two change one part of the pair each.
    const std::vector<Troca> trocas = {
        // Each failure resolves the one before it (only the last one of a
        // history stays open), the success the last failure; a row that
        // resolved another leaves the pointer as it was.
        {"INCLUSÃO", "4501", 500}, {"INCLUSÃO", "4501", 404}, {"INCLUSÃO", "4501", 10061},
        {"INCLUSÃO", "4501", 200},
        {"INCLUSÃO", "4502", 200}, {"INCLUSÃO", "4502", 500}, // a failure after a success resolves nothing
        {"ALTERAÇÃO", "4502", 200}, // another identifier
        {"INCLUSÃO", "4503", 200},  // another key
    };
    const DateTime momento = DateTime::fromDateTime(2026, 12, 17, 9, 30, 15);
    const Historico cliente = percorre(9101, trocas, [&](const Troca &t) {
        LinhaLogIntegracao linha;
        linha.idRecurso = 9101;
        linha.identificador = QString::fromUtf8(t.identificador);
        linha.chave = QString::fromUtf8(t.chave);
        linha.status = t.status;
        // Only the numeric status is given; the situation text in the expected rows comes from
        // classifying it. SeNadaResolvido moves the pointer only when the new row resolved
        // nothing.
        GravaLinhaLog(*db, *db, linha, ResolucaoLog::ResolveAnteriores, PonteiroLog::SeNadaResolvido, momento);
    });

    // The last two numbers are the open flag and the position of the resolver. Row 1 ends in "0 |
    // 2": closed by row 2. Row 6 ends in "1 | 0": a failure nobody resolved. Exchanges 2 to 4 each
    // resolved the row before, hence their three false entries.
    const Historico esperado{
        {u"INCLUSÃO | 4501 | Integração Pendente (Servidor) | 0 | 2"_qs,
         u"INCLUSÃO | 4501 | Integração Pendente (Cliente) | 0 | 3"_qs,
         u"INCLUSÃO | 4501 | Conexão Recusada (Servidor não está online) | 0 | 4"_qs,
         u"INCLUSÃO | 4501 | Integração Concluida | 0 | 0"_qs,
         u"INCLUSÃO | 4502 | Integração Concluida | 0 | 0"_qs,
         u"INCLUSÃO | 4502 | Integração Pendente (Servidor) | 1 | 0"_qs,
         u"ALTERAÇÃO | 4502 | Integração Concluida | 0 | 0"_qs,
         u"INCLUSÃO | 4503 | Integração Concluida | 0 | 0"_qs},
        {true, false, false, false, true, true, true, true}};
    EXPECT_EQ(cliente.linhas, esperado.linhas);
    EXPECT_EQ(cliente.ponteiroMoveu, esperado.ponteiroMoveu);
    // Both columns were reset before the last exchange, and joining with a null message would give
    // null, so this proves that the last exchange wrote the pointer and the message.
    EXPECT_EQ(valor(u"SELECT ponteiro_integracao || ' ' || ultima_mensagem FROM kavro_mat.integracao_recurso"
                    " WHERE id_integracao_recurso = 9101"_qs),
              u"17/12/2026 09:30:15 Integração OK"_qs);

    // The database's writer leaves the same rows and moves the pointer alike.
    const Historico banco = percorre(9102, trocas, [&](const Troca &t) {
        Query q(*db);
        // This writer takes the situation as text, so the status is classified beforehand. Being a
        // SELECT, the call is opened rather than executed.
        q.SQL->SetText(u"SELECT kavro_mat.pkg_integracao_log__inserir_log(:recurso, :identificador, :chave,"
                       " :situacao, '{}', '{}', 'mensagem', 0, 0)"_qs);
        q.ParamByName(u"recurso"_qs).SetAsInteger(9102);
        q.ParamByName(u"identificador"_qs).SetAsString(QString::fromUtf8(t.identificador));
        q.ParamByName(u"chave"_qs).SetAsString(QString::fromUtf8(t.chave));
        q.ParamByName(u"situacao"_qs).SetAsString(ClassificaStatus(t.status).situacao);
        q.Open();
    });
    EXPECT_EQ(banco, cliente);
}

TEST_F(ConsoleLog, ConfiguracoesDoPonteiroEDaResolucao)
{
    // One row is reused for all the calls; only its status changes, so they all belong to the same
    // history.
    LinhaLogIntegracao linha;
    linha.idRecurso = 9101;
    linha.identificador = u"CONSULTA"_qs;
    linha.chave = u"1"_qs;
    linha.status = 500;
    const DateTime momento = DateTime::fromDateTime(2026, 12, 17, 9, 0, 0);
    // Shows a null pointer as "-", so "never written" can be compared as text.
    const auto ponteiro = [&] {
        return valor(u"SELECT coalesce(ponteiro_integracao, '-') FROM kavro_mat.integracao_recurso"
                     " WHERE id_integracao_recurso = 9101"_qs);
    };
    executa(u"UPDATE kavro_mat.integracao_recurso SET ponteiro_integracao = NULL WHERE id_integracao_recurso = 9101"_qs);
    GravaLinhaLog(*db, *db, linha, ResolucaoLog::MantemAnteriores, PonteiroLog::Nunca, momento);
    EXPECT_EQ(ponteiro(), u"-"_qs);
    // An open row of the same history already exists, yet 0 are resolved because the earlier rows
    // are to be kept.
    const ResultadoLog r = GravaLinhaLog(*db, *db, linha, ResolucaoLog::MantemAnteriores, PonteiroLog::Sempre, momento);
    EXPECT_EQ(r.resolvidas, 0);
    EXPECT_EQ(ponteiro(), u"17/12/2026 09:00:00"_qs);
    linha.status = 201;
    // The success now resolves both open rows, which also proves that the call with Nunca wrote
    // its row. Sempre moves the pointer even though rows were resolved. Adding 1 to the moment is
    // one day, so the pointer reads the 18th.
    EXPECT_EQ(GravaLinhaLog(*db, *db, linha, ResolucaoLog::ResolveAnteriores, PonteiroLog::Sempre, momento + 1)
                  .resolvidas,
              2);
    EXPECT_EQ(ponteiro(), u"18/12/2026 09:00:00"_qs);
}

// The converter over a query of the database: the column types as the server
// gives them, keys in lower case whatever the alias.
TEST_F(Console, ConversorSobreUmaConsulta)
{
    Query q(*db);
    // With no FROM, count(*) sees one row and the query returns one record. The four nulls differ
    // by type: numeric and timestamp become null, varchar an empty text and integer 0.
    q.SQL->SetText(uR"(SELECT 1::numeric(4) AS "CODIGO_EMPRESA",
                             '2023-05-05 08:07:06'::timestamp AS "Momento",
                             '2023-05-05'::date AS dia,
                             '08:07:06'::time AS hora,
                             1234.50::numeric(15,2) AS valor,
                             NULL::numeric AS nulo,
                             NULL::varchar AS texto,
                             NULL::integer AS inteiro,
                             NULL::timestamp AS sem_data,
                             count(*) AS quantidade)"_qs);
    q.Open();
    const std::optional<Json> registro = TConverter::New()->ForDataSet(&q)->ToJsonObject();
    ASSERT_TRUE(registro);
    // A numeric(15,2) column leaves as a JSON number without its trailing zero, 1234.5, and keys
    // follow the column order.
    EXPECT_EQ(JsonTexto(*registro),
              uR"({"codigo_empresa":1,"momento":"2023-05-05 08:07:06","dia":"2023-05-05","hora":"08:07:06",)"
              uR"("valor":1234.5,"nulo":null,"texto":"","inteiro":0,"sem_data":null,"quantidade":1})"_qs);
}
