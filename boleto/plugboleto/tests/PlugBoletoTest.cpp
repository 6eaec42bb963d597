// The PlugBoleto client against a stand-in of the service on 127.0.0.1: the
// registration of titles, the fetching and storing of their boletos and the
// printed batch. The stand-in replies are written by hand in the service's
// reply structures.
#include "boleto/plugboleto/PlugBoleto.h"
#include "boleto/plugboleto/MapeamentoPlugBoleto.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/net/Json.h"
#include "platform/types/DateTime.h"
#include "platform/types/Format.h"
#include "platform/ui/RichEdit.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/SessoesParalelas.h"
#include "testsupport/StandInServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <vector>
#include <memory>

namespace {

// Kept as bytes because they are set in the environment through Define and later compared with the
// raw header bytes.
const QByteArray CnpjSH = "11222333000181";
const QByteArray TokenSH = "0123456789abcdef0123456789abcdef";
const QByteArray CnpjCedente = "44555666000172";

// Two titles of the demo Itaú account as the receivable boleto window's
// query gives them (the columns the map and the messages read).
const QString SqlTitulos = QStringLiteral(R"(SELECT V.SEQUENCIAL_TITULO_RECEBER,
       V.NUMERO_TITULO_BANCO,
       V.VALOR,
       V.ENDERECO,
       V.COMPLEMENTO_CEDENTE,
       6941 AS SEQ_CONTA_CORRENTE_DEFAULT,
       CAST(0 AS numeric(15,2)) AS DESCONTO_ABATIMENTO,
       CAST(1.5 AS numeric(15,2)) AS VALOR_MULTA,
       CAST(5 AS numeric(3)) AS DIAS_PROTESTO,
       'Pagável em qualquer banco' AS LOCAL_PAGAMENTO,
       '13579' AS CONTA_CORRENTE_DEFAULT,
       '2' AS DIGITO_CONTA_CORRENTE_DEFAULT,
       CAST(341 AS numeric(4)) AS CODIGO_BANCO,
       'Mercado Central Ltda' AS NOME_CLIENTE,
       DATE '2027-01-15' AS DATA_VENCIMENTO
  FROM (VALUES (69001, '00000000123', CAST(1500 AS numeric(15,2)), 'Rua São João', 'Sala € ç \u0041'),
               (69002, '00000000124', CAST(2300.5 AS numeric(15,2)), 'Av. Brasil', '')
       ) AS V(SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, VALOR, ENDERECO, COMPLEMENTO_CEDENTE)
 ORDER BY 1)");

// Unlike SqlTitulos, this reads the real table, so the ids written by Registrados are seen once
// the query is opened again. The ORDER BY fixes the order of the requests the tests compare.
const QString SqlSolicita = QStringLiteral(R"(SELECT SEQUENCIAL_TITULO_RECEBER,
       VALOR,
       ID_INTEGRACAO_PLUGBOLETO
  FROM KAVRO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER IN (69001, 69002)
 ORDER BY 1)");

// The bytes are chosen so that handling them as text would change them: some are above 0x7F, and
// there is a zero in the middle.
QByteArray Pdf()
{
    QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj<<>>endobj\n");
    // The zero is appended as a character of its own, because a constructor or append that takes a
    // C string stops at the first zero.
    pdf.append('\0');
    pdf.append("\xFF\x80 trailer\n%%EOF\n");
    return pdf;
}

// The reply for one registered title. The id is pasted in as it is, so it may hold neither a quote
// nor a backslash.
QByteArray Sucesso(const QByteArray &id)
{
    return R"({"_status":"sucesso","_mensagem":"","_dados":{"_sucesso":[{"idintegracao":")" + id +
           R"(","situacao":"SALVO","TituloNumeroDocumento":"7001-1"}],"_falha":[]}})";
}

// A refusal the service sends with HTTP 200: _sucesso is empty, and the reasons stand by field
// name inside _falha.
const QByteArray Falha =
    R"({"_status":"erro","_dados":{"_sucesso":[],"_falha":[{"_status":"erro","_mensagem":"Falha ao salvar",)"
    R"("_erro":{"erros":{"CedenteContaNumero":"Campo obrigatório","TituloValor":"Valor inválido"}}}]}})";

// The code under test finds the service through environment variables, so the fixture points them
// at two local servers, one for the API and one for the downloads. Queries, log and recorded
// desktop calls are members the tests pass in and inspect. Database changes stay in one open
// transaction that TearDown rolls back.
class PlugBoletoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The servers start before the variables are set, because their addresses are known only
        // then. Two of them make it visible which address each request went to.
        api = std::make_unique<StandInServer>();
        download = std::make_unique<StandInServer>();
        Define(CONFIG_PLUGBOLETO_URL_API, api->url().toUtf8());
        Define(CONFIG_PLUGBOLETO_URL_DOWNLOAD, download->url().toUtf8());
        Define(CONFIG_PLUGBOLETO_CNPJ_SH, CnpjSH);
        Define(CONFIG_PLUGBOLETO_TOKEN_SH, TokenSH);
        Define(CONFIG_PLUGBOLETO_CNPJ_CEDENTE, CnpjCedente);
        // Both waits are zero, so the tests do not pause for a rendering that is not happening.
        Define(CONFIG_PLUGBOLETO_ESPERA_CONSULTA, "0");
        Define(CONFIG_PLUGBOLETO_ESPERA_IMPRESSAO, "0");

        // The handler records the command line instead of starting a program, and true reports
        // success. It refers to this fixture, so the previous handler is kept and put back in
        // TearDown.
        anterior_ = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            desktop.append(programa + u' ' + argumentos.join(u' '));
            return true;
        });
        // Every change of a test is undone with its transaction.
        db->StartTransaction();
        // 6941 is the account every row of SqlTitulos names. Its PM is what a registered title
        // must receive as remittance type.
        Executa("UPDATE KAVRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE = 6941");

        titulos = std::make_unique<Query>(QStringLiteral("Data_Base"));
        titulos->SQL->SetText(SqlTitulos);
        titulos->Open();
        observacao = std::make_unique<Query>(QStringLiteral("Data_Base"));
        // The text comes in through a parameter, so a test chooses an observation for each title
        // without changing any table.
        observacao->SQL->SetText(QStringLiteral("SELECT CAST(:OBS AS varchar(4000)) AS OBSERVACAO_BOLETO"));
        // Runs at each opening and reads the title on which titulos stands at that moment.
        // Reopening the query after moving to the next title therefore gives that title's
        // observation.
        observacao->BeforeOpen += [this](DataSet &q) {
            const int titulo = titulos->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsInteger();
            // A title with no entry in the map gets an empty text, which is how a test says it has
            // no observation. The cast holds because the handler is attached to this one Query.
            static_cast<Query &>(q).ParamByName(QStringLiteral("OBS")).SetAsString(observacoes[titulo]);
        };
        solicita = std::make_unique<Query>(QStringLiteral("Data_Base"));
        // Left closed here: a test writes the integration ids first, and an earlier opening would
        // not show them.
        solicita->SQL->SetText(SqlSolicita);
        log = std::make_unique<RichEdit>(nullptr, QStringLiteral("RichEditLog"));
    }

    void TearDown() override
    {
        log.reset();
        solicita.reset();
        // Released before titulos, which its BeforeOpen handler reads.
        observacao.reset();
        titulos.reset();
        // Relies on a transaction still being open. A test that ends the fixture's transaction has
        // to start another before it returns.
        db->Rollback();
        DefineExecutorDesktop(anterior_);
        // The environment belongs to the whole process; variables left set would point later tests
        // at servers that have stopped.
        for (const QByteArray &nome : definidas_)
            qunsetenv(nome.constData());
        download.reset();
        api.reset();
        DataBaseTest::TearDown();
    }

    // The name is noted so that TearDown can unset it. Setting variables only through here keeps a
    // test from leaking configuration into the next one.
    void Define(const char *nome, const QByteArray &valor)
    {
        qputenv(nome, valor);
        definidas_.append(nome);
    }

    // For statements that return no rows. They run under the database name the queries use.
    void Executa(const QString &sql)
    {
        Query q(QStringLiteral("Data_Base"));
        q.SQL->SetText(sql);
        q.ExecSQL();
    }

    // The service has registered both titles under these ids.
    void Registrados(const QString &id1, const QString &id2)
    {
        // The id is pasted between single quotes, so a test must not use one inside an id.
        Executa(QStringLiteral("UPDATE KAVRO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = '%1' "
                               "WHERE SEQUENCIAL_TITULO_RECEBER = 69001").arg(id1));
        // An empty second id is written as an SQL NULL without quotes, which leaves title 69002
        // unregistered. An empty text in quotes would be a value instead.
        Executa(QStringLiteral("UPDATE KAVRO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = %1 "
                               "WHERE SEQUENCIAL_TITULO_RECEBER = 69002")
                    .arg(id2.isEmpty() ? QStringLiteral("NULL") : u'\'' + id2 + u'\''));
    }

    // The situation query answers each id with its situation; the print
    // request gives a protocol whose download is the PDF.
    void ServicoDeImpressao(std::map<QString, QString> situacoes)
    {
        // The map is captured by copy, because the server calls the handler after this method has
        // returned.
        api->on("GET", "/api/v1/boletos", [situacoes](const StandInRequest &r) {
            // The query is decoded before the ids are compared. For IdIntegracao=Ab1,Cd2
            // everything after the first equals sign is split at the comma, and only the ids asked
            // for are answered.
            const QString query = QUrl::fromPercentEncoding(r.query);
            // The comparison with SALVO below is exact, so a situation written salvo is answered
            // with a reason as well. A caller has to judge by the situation, not by whether a
            // reason is present.
            Json dados = Json::array();
            for (const auto &[id, situacao] : situacoes)
                if (query.section(u'=', 1).split(u',').contains(id))
                    dados.push_back({{"idintegracao", id.toStdString()},
                                     {"situacao", situacao.toStdString()},
                                     {"motivo", situacao == "SALVO" ? "" : "Conta do cedente inválida"}});
            return StandInReply::json(200, JsonTexto(Json{{"_status", "sucesso"}, {"_dados", dados}}).toUtf8());
        });
        // The protocol holds a space and a slash on purpose. The download is registered under
        // PRT%2077%2Fa, so it is found only when the protocol was encoded as a single piece of the
        // path.
        api->on("POST", "/api/v1/boletos/impressao/lote",
                StandInReply::json(200, R"({"_status":"sucesso","_dados":{"protocolo":"PRT 77/a"}})"));
        download->on("GET", "/api/v1/boletos/impressao/lote/PRT%2077%2Fa",
                     StandInReply::text(200, Pdf(), "application/pdf"));
    }

    // Counts requests to the API server only, in order of arrival. The path is compared without
    // the query string, which a test reads separately.
    QList<StandInRequest> Pedidos(const QByteArray &metodo, const QByteArray &caminho) const
    {
        QList<StandInRequest> r;
        for (const StandInRequest &p : api->requests())
            if (p.method == metodo && p.path == caminho)
                r.append(p);
        return r;
    }

    QString LinhasDoLog() const { return log->toPlainText(); }

    std::unique_ptr<StandInServer> api, download;
    std::unique_ptr<Query> titulos, observacao, solicita;
    std::unique_ptr<RichEdit> log;
    // Observation text by title number, read by the BeforeOpen handler.
    std::map<int, QString> observacoes;
    // One line for each program the code asked to start: its name and arguments joined by spaces.
    QStringList desktop;

private:
    ExecutorDesktop anterior_;
    QList<QByteArray> definidas_;
};

} // namespace

// --- Registration --------------------------------------------------------------------

TEST_F(PlugBoletoTest, RegistrationSendsOneTitlePerRequestWithTheServicesHeaders)
{
    // Each placeholder takes its value from the title: 5 protest days give a whole sentence, the
    // fine 1.5 becomes 1,50, and an abatement of 0 gives nothing. The result is then split at its
    // periods into three messages. Obs, after the last period, is not sent.
    observacoes[69001] = QStringLiteral("Não receber após <dias protesto>. Juros de <valor_multa> ao dia. "
                                        "Cliente <codigo cliente>, agente <codigo agente>.<valor abatimento> Obs");
    int n = 0;
    // The counter makes the two replies differ, so an id stored on the wrong title shows in the
    // final query.
    api->on("POST", "/api/v1/boletos/lote",
            [&n](const StandInRequest &) { return StandInReply::json(200, Sucesso(++n == 1 ? "Ab1" : "Cd2")); });

    IncluirBoletosPlugBoleto(*titulos, *observacao, log.get());

    const auto pedidos = Pedidos("POST", "/api/v1/boletos/lote");
    // The test stops when the count is wrong, since both requests are read by index below.
    ASSERT_EQ(pedidos.size(), 2);
    const StandInRequest &p = pedidos.at(0);
    // The three identifying lines exactly as the service documents them.
    const QList<QByteArray> esperadas = {"cnpj-sh:  " + CnpjSH, "token-sh: " + TokenSH, "cnpj-cedente: " + CnpjCedente};
    // The raw lines are collected because a look-up by name would show neither their order nor the
    // two spaces after cnpj-sh.
    QList<QByteArray> recebidas;
    for (const QByteArray &linha : p.headerLines)
        if (linha.startsWith("cnpj-") || linha.startsWith("token-"))
            recebidas.append(linha);
    EXPECT_EQ(recebidas, esperadas);
    EXPECT_EQ(p.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_FALSE(p.hasHeader("Authorization"));

    // UTF-8 JSON: the accents, the euro sign and a literal backslash-u as typed.
    EXPECT_TRUE(p.body.contains("\"Rua S\xC3\xA3o Jo\xC3\xA3o\""));
    const Json corpo = JsonDoTexto(QString::fromUtf8(p.body));
    ASSERT_TRUE(corpo.is_array());
    // The body is a list even for one title, and it holds exactly one.
    ASSERT_EQ(corpo.size(), 1u);
    const Json &boleto = corpo.at(0);
    // The 58 fields of the map plus the three messages cut from the observation.
    EXPECT_EQ(boleto.size(), 58u + 3u);
    // Read back from the JSON, the typed backslash-u text is still six characters and not an A.
    EXPECT_EQ(boleto.at("SacadoEnderecoComplemento"), "Sala € ç \\u0041");
    EXPECT_EQ(boleto.at("TituloValor"), "1.500,00");
    EXPECT_EQ(boleto.at("TituloDataVencimento"), "15/01/2027");
    EXPECT_EQ(boleto.at("TituloLocalPagamento"), "Pagável em qualquer banco");
    // The messages lose their accents, as in Nao and apos, while the payment place above keeps its
    // own. The text of <dias protesto> has no period of its own here; the one typed after the
    // placeholder ends the message.
    EXPECT_EQ(boleto.at("TituloMensagem01"), "Nao receber apos Sujeito a Protesto apos 5 dias do Vencimento.");
    EXPECT_EQ(boleto.at("TituloMensagem02"), "Juros de 1,50 ao dia.");
    EXPECT_EQ(boleto.at("TituloMensagem03"), "Cliente 9101, agente 77.");
    std::vector<std::string> chaves;
    for (const auto &item : boleto.items())
        chaves.push_back(item.key());
    // Index 58 is the first position after the map's fields, so the messages follow them and do
    // not mix in.
    EXPECT_EQ(chaves.at(58), "TituloMensagem01");
    // The second title's observation is blank: no message keys.
    const Json segundo = JsonDoTexto(QString::fromUtf8(pedidos.at(1).body)).at(0);
    EXPECT_EQ(segundo.size(), 58u);
    EXPECT_EQ(segundo.at("TituloValor"), "2.300,50");

    // Both titles registered with the id and their account's remittance type.
    EXPECT_EQ(valor("SELECT string_agg(sequencial_titulo_receber || '=' || id_integracao_plugboleto || '/' || tipo_remessa, ' ' "
                    "ORDER BY sequencial_titulo_receber) FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber IN (69001, 69002)"),
              QStringLiteral("69001=Ab1/PM 69002=Cd2/PM"));
    EXPECT_EQ(LinhasDoLog(), QStringLiteral("Boleto com título nosso número 00000000123 foi incluído.\n"
                                            "Boleto com título nosso número 00000000124 foi incluído."));
    // The colour and weight are read from the first piece of text in the first line, which belongs
    // to the first title.
    const QTextCharFormat formato = log->document()->firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(formato.foreground().color(), QColor(Qt::darkGreen));
    EXPECT_EQ(formato.fontWeight(), QFont::Bold);
    // With a log, a successful run opens no message box.
    EXPECT_TRUE(mensagens.isEmpty());
}

// Every refusal runs twice, with a log and without, because the two ways of reporting use
// different texts. The same title serves all the passes, which works only as long as a refusal
// leaves it without id and without mark.
TEST_F(PlugBoletoTest, EveryRefusedTitleIsReported)
{
    struct Caso {
        const char *nome;
        StandInReply resposta;
        QString log;          // lines for the first title, with a log
        QStringList mensagens; // boxes for the first title, without one
    };
    // The space and the line break at the end belong to the message and are compared.
    const QString naoIncluido = QStringLiteral("Boleto com título nosso número 00000000123 não foi incluído. \n");
    // The %1 is filled with the status in the cases for which the product has no wording of its
    // own.
    const QString recusou = QStringLiteral("O serviço PlugBoleto recusou o pedido (HTTP %1).");
    const QString aviso400 = QStringLiteral(" Boleto 00000000123 não Gerado, Verifique os campos Cedente Conta Número, "
                                            "Cedente Código Banco e/ou Cedente Convenio Número. Campos Obrigatórios.");
    // 400 and 403 have fixed explanations, other error statuses share the general one, and a
    // failure inside a 200 lists the service's own reasons. Without a log a 400 opens two boxes,
    // the raw reply and then the notice.
    const Caso casos[] = {
        {"400", StandInReply::json(400, R"({"_mensagem":"campos"})"),
         QStringLiteral("Boleto com o título nosso número 00000000123 não foi incluído. \nVerifique os campos Cedente "
                        "Conta Número, Cedente Código Banco e/ou Cedente Convenio Número. Campos Obrigatórios. "),
         {QStringLiteral(R"({"_mensagem":"campos"})"), aviso400}},
        {"403", StandInReply::json(403, "{}"),
         naoIncluido + QStringLiteral("Número do Banco, Conta e/ou Dígito Verificador Inválidos. "),
         {QStringLiteral(" Boleto 00000000123 não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. ")}},
        {"401", StandInReply::json(401, "{}"), naoIncluido + recusou.arg(401),
         {QStringLiteral(" Boleto 00000000123 não Gerado, ") + recusou.arg(401)}},
        {"404", StandInReply::text(404, "Not Found"), naoIncluido + recusou.arg(404),
         {QStringLiteral(" Boleto 00000000123 não Gerado, ") + recusou.arg(404)}},
        {"200 with a failure", StandInReply::json(200, Falha),
         QStringLiteral(R"(Ocorreu um erro:"CedenteContaNumero":"Campo obrigatório","TituloValor":"Valor inválido")"),
         {QStringLiteral(R"(Ocorreu um erro:"CedenteContaNumero":"Campo obrigatório","TituloValor":"Valor inválido")")}},
    };
    // Added after the ORDER BY, this leaves title 69001 alone, so each pass gives the report of a
    // single title.
    titulos->SQL->Add(QStringLiteral(" LIMIT 1"));
    titulos->Open();
    for (const Caso &c : casos) {
        for (const bool comLog : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (comLog ? " with a log" : " without a log"));
            api->on("POST", "/api/v1/boletos/lote", c.resposta);
            // Both places are emptied for each pass, because the comparisons below expect nothing
            // from the one before.
            log->clear();
            mensagens.clear();
            IncluirBoletosPlugBoleto(*titulos, *observacao, comLog ? log.get() : nullptr);
            if (comLog) {
                EXPECT_EQ(LinhasDoLog(), c.log);
                const QTextCharFormat formato = log->document()->firstBlock().begin().fragment().charFormat();
                EXPECT_EQ(formato.foreground().color(), QColor(Qt::red));
                // A 400 opens the notice even when there is a log; the other refusals then stay in
                // the log alone.
                EXPECT_EQ(mensagens, c.resposta.status == 400 ? QStringList{aviso400} : QStringList{});
            } else {
                EXPECT_EQ(mensagens, c.mensagens);
            }
            // A refusal leaves the title free to be sent again.
            EXPECT_EQ(valor("SELECT COALESCE(id_integracao_plugboleto, '<nulo>') || '/' || "
                            "(inclusao_plugboleto_incerta_em IS NULL) FROM kavro_fin.titulo_receber "
                            "WHERE sequencial_titulo_receber = 69001"),
                      QStringLiteral("<nulo>/true"));
        }
    }
}

TEST_F(PlugBoletoTest, AServiceOutOfReachLeavesEveryTitleToBeChecked)
{
    // The configured address stays in the environment, so the connection itself fails. That is
    // handled like a missing answer, not like a refusal.
    api.reset(); // nothing listens at the configured address any more
    IncluirBoletosPlugBoleto(*titulos, *observacao, log.get());
    const QStringList linhas = LinhasDoLog().split(u'\n');
    // Two lines for each of the two titles: the failure of the first does not end the run.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_TRUE(linhas.at(0).startsWith(
        QStringLiteral("Boleto com título nosso número 00000000123: o PlugBoleto não respondeu se incluiu o boleto. ")))
        << linhas.at(0).toStdString();
    EXPECT_EQ(linhas.at(1), QStringLiteral("O serviço pode ter registrado o boleto: verifique no PlugBoleto antes de "
                                           "enviá-lo novamente."));
    EXPECT_TRUE(linhas.at(2).startsWith(QStringLiteral("Boleto com título nosso número 00000000124: ")));
    // The cause of the connection error goes into the log, so this checks that the token is not
    // written along with it.
    EXPECT_FALSE(LinhasDoLog().contains(QString::fromUtf8(TokenSH)));
    // Both titles carry the time of the uncertain inclusion and the database user who sent it.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber IN (69001, 69002) "
                    "AND inclusao_plugboleto_incerta_em IS NOT NULL AND inclusao_plugboleto_incerta_usuario = current_user"),
              QStringLiteral("2"));
}

// What each reply does to a title, by what the title already is: a title
// that has an id or that the service may hold is never posted again; a reply
// that does not tell whether the service took the boleto leaves the title
// marked; an explicit answer settles it.
TEST_F(PlugBoletoTest, ATitleTheServiceMayHoldIsNeverPostedAgain)
{
    // Registrado stores the new id, Recusado leaves the title as it was, and Incerto sets the
    // mark.
    enum Efeito { Registrado, Recusado, Incerto };
    struct Resposta {
        const char *nome;
        StandInReply resposta;
        Efeito efeito;
    };
    // The status alone does not decide: 200 appears with all three effects, depending on whether
    // the body can be read as a result. In the last case the connection closes after the request
    // has arrived, so the service may have acted on it.
    const Resposta respostas[] = {
        {"200 success", StandInReply::json(200, Sucesso("Nv7")), Registrado},
        {"200 failure", StandInReply::json(200, Falha), Recusado},
        {"400", StandInReply::json(400, R"({"_mensagem":"campos"})"), Recusado},
        {"403", StandInReply::json(403, "{}"), Recusado},
        {"504 page", StandInReply::text(504, "<html><body>504 Gateway Time-out</body></html>", "text/html"), Incerto},
        {"empty 200", StandInReply::json(200, ""), Incerto},
        {"HTML 200", StandInReply::text(200, "<html><body>Manutenção</body></html>", "text/html"), Incerto},
        {"200 out of form", StandInReply::json(200, R"({"_status":"ok"})"), Incerto},
        {"cut after the request", StandInReply::close(), Incerto},
    };
    // The order has to match nomesEstado, which is indexed by these values.
    enum Estado { SemId, ComId, Marcado };
    const char *nomesEstado[] = {"without id", "with id", "marked uncertain"};
    // Gives the state as one text, id before the slash and mark after it: Nv7/- is registered, -/-
    // is free, and -/2026-12-01 OUTRA is marked.
    const QString estadoSql = QStringLiteral(
        "SELECT COALESCE(id_integracao_plugboleto, '-') || '/' || "
        "COALESCE(to_char(inclusao_plugboleto_incerta_em, 'YYYY-MM-DD') || ' ' || inclusao_plugboleto_incerta_usuario, '-') "
        "FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 69001");
    // Date and user come from the database, the same source the stored mark is compared with. Only
    // the day is used, so the time of the run does not matter.
    const QString marcaAgora = QStringLiteral("%1 ").arg(valor("SELECT to_char(kavro.sysdate(), 'YYYY-MM-DD')")) +
                               valor("SELECT current_user");
    titulos->SQL->Add(QStringLiteral(" LIMIT 1"));
    titulos->Open();
    for (const Resposta &r : respostas) {
        // Nine replies by three states make 27 passes over one title, so the row is set anew at
        // the start of each.
        for (const Estado estado : {SemId, ComId, Marcado}) {
            SCOPED_TRACE(std::string(r.nome) + ", title " + nomesEstado[estado]);
            // A marked title gets a past date and a different user. If a run renewed the mark,
            // today's date and the current user would appear in their place.
            Executa(QStringLiteral("UPDATE kavro_fin.titulo_receber SET id_integracao_plugboleto = %1, "
                                   "inclusao_plugboleto_incerta_em = %2, inclusao_plugboleto_incerta_usuario = %3 "
                                   "WHERE sequencial_titulo_receber = 69001")
                        .arg(estado == ComId ? QStringLiteral("'Old9'") : QStringLiteral("NULL"),
                             estado == Marcado ? QStringLiteral("TIMESTAMP '2026-12-01 10:30'") : QStringLiteral("NULL"),
                             estado == Marcado ? QStringLiteral("'OUTRA'") : QStringLiteral("NULL")));
            api->on("POST", "/api/v1/boletos/lote", r.resposta);
            // The number of posts is checked per pass, so earlier requests must not be counted.
            api->clearRequests();
            log->clear();
            mensagens.clear();

            IncluirBoletosPlugBoleto(*titulos, *observacao, log.get());

            const int posts = Pedidos("POST", "/api/v1/boletos/lote").size();
            const QString avisoVerificar = QStringLiteral("verifique no PlugBoleto antes de enviá-lo novamente.");
            switch (estado) {
            // Whatever the service would have answered, nothing is sent and the old id stays.
            case ComId:
                EXPECT_EQ(posts, 0);
                EXPECT_EQ(valor(estadoSql), QStringLiteral("Old9/-"));
                EXPECT_EQ(LinhasDoLog(), QStringLiteral("Boleto com título nosso número 00000000123 já está registrado no PlugBoleto."));
                break;
            // The mark alone blocks the sending, and its original date and user are kept for
            // whoever checks the title.
            case Marcado:
                EXPECT_EQ(posts, 0);
                EXPECT_EQ(valor(estadoSql), QStringLiteral("-/2026-12-01 OUTRA"));
                EXPECT_TRUE(LinhasDoLog().startsWith(QStringLiteral("Boleto com título nosso número 00000000123 não foi enviado: ")));
                EXPECT_TRUE(LinhasDoLog().endsWith(avisoVerificar));
                break;
            case SemId:
                EXPECT_EQ(posts, 1);
                // Only a title with neither id nor mark reaches the service, so only here does the
                // reply decide the state.
                EXPECT_EQ(valor(estadoSql), r.efeito == Registrado ? QStringLiteral("Nv7/-")
                                            : r.efeito == Recusado ? QStringLiteral("-/-")
                                                                   : QStringLiteral("-/") + marcaAgora);
                // The advice to check at the service has to appear for uncertain replies and for
                // no others; comparing the two booleans covers both directions.
                EXPECT_EQ(LinhasDoLog().endsWith(avisoVerificar), r.efeito == Incerto) << LinhasDoLog().toStdString();
                break;
            }
        }
    }
}

// Two clerks at once: the title is read when it is sent, under its row
// lock. Another session registering it while this run waits is seen, and
// the run does not post it.
TEST_F(PlugBoletoTest, ATitleRegisteredByAnotherClerkMeanwhileIsNotPosted)
{
    // The service is ready to accept, so a title posted by mistake would be registered and counted
    // instead of failing unnoticed.
    api->on("POST", "/api/v1/boletos/lote", StandInReply::json(200, Sucesso("Nv7")));
    titulos->SQL->Add(QStringLiteral(" LIMIT 1"));
    titulos->Open();
    // Each session on its own commits, as the clerks' windows do.
    db->Rollback();
    // A second database session, because a transaction never waits for a row lock it holds itself.
    testsupport::SessaoParalela outro;
    // The transaction is left open: its update holds the row lock, and the new id is not yet
    // visible to the run below.
    outro.exec(QStringLiteral("BEGIN; UPDATE kavro_fin.titulo_receber SET id_integracao_plugboleto = 'Out1' "
                              "WHERE sequencial_titulo_receber = 69001"));
    // The commit has to come from another thread, since this one is about to wait for the lock
    // inside IncluirBoletosPlugBoleto. The 300 milliseconds give the run time to get that far.
    std::thread confirma([&outro] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        outro.exec(QStringLiteral("COMMIT"));
    });
    IncluirBoletosPlugBoleto(*titulos, *observacao, log.get());
    // Joined before the session is used again, so only one thread works with it at a time.
    confirma.join();
    EXPECT_EQ(Pedidos("POST", "/api/v1/boletos/lote").size(), 0);
    EXPECT_EQ(LinhasDoLog(), QStringLiteral("Boleto com título nosso número 00000000123 já está registrado no PlugBoleto."));
    // This session committed its change, so the fixture's rollback cannot undo it and the id is
    // removed by hand.
    outro.exec(QStringLiteral("UPDATE kavro_fin.titulo_receber SET id_integracao_plugboleto = NULL "
                              "WHERE sequencial_titulo_receber = 69001"));
    // The fixture's transaction was ended above; TearDown expects one to roll back.
    db->StartTransaction();
}

// Without a log (the boleto windows) an unanswered inclusion is a warning
// in the product's words; the title registered before it stays registered.
TEST_F(PlugBoletoTest, AnUnansweredInclusionIsAWarningAndTheRunGoesOn)
{
    int n = 0;
    // The first title is accepted and the second gets a 502, which leaves open whether the service
    // took it.
    api->on("POST", "/api/v1/boletos/lote", [&n](const StandInRequest &) {
        return ++n == 1 ? StandInReply::json(200, Sucesso("Ab1")) : StandInReply::text(502, "Bad Gateway");
    });
    IncluirBoletosPlugBoleto(*titulos, *observacao, nullptr);
    // One box only: without a log, the successful first title is not announced.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(
                             "Boleto com título nosso número 00000000124: o PlugBoleto não respondeu se incluiu o boleto. "
                             "Resposta HTTP 502.\nO serviço pode ter registrado o boleto: verifique no PlugBoleto antes "
                             "de enviá-lo novamente.")});
    EXPECT_EQ(valor("SELECT string_agg(sequencial_titulo_receber || '=' || COALESCE(id_integracao_plugboleto, '-') || '/' || "
                    "(inclusao_plugboleto_incerta_em IS NOT NULL), ' ' ORDER BY sequencial_titulo_receber) "
                    "FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber IN (69001, 69002)"),
              QStringLiteral("69001=Ab1/false 69002=-/true"));

    // The clerk checked at the service: the title may be sent again.
    EXPECT_EQ(InclusaoIncertaPlugBoleto(69002).endsWith(QStringLiteral(" por ") + valor("SELECT current_user")), true);
    // Clears the mark, so the title counts as free again and a later run may post it.
    LiberaReenvioPlugBoleto(69002);
    // An empty text means there is no uncertain inclusion. Until the release above, the text ended
    // in the name of the user who sent the title.
    EXPECT_EQ(InclusaoIncertaPlugBoleto(69002), QString());
    EXPECT_EQ(InclusaoIncertaPlugBoleto(69001), QString());
}

TEST_F(PlugBoletoTest, ObservationLinesAreCutAtPeriodsAndSeventyCharacters)
{
    // The text covers the edges in turn: a line break between sentences, a sentence longer than
    // the limit, a piece that is only blanks, more sentences than there are messages, and an
    // ending without a period.
    observacoes[69001] = QStringLiteral(
        "Primeira frase.\r\nSegunda frase com acentuação e mais de setenta caracteres para ser cortada no limite "
        "certo. Terceira.   . Quarta. Quinta. Sexta. Sétima. Oitava. Nona. Resto sem ponto");
    // Builds the body for all titles at once, with no request sent, so the splitting can be
    // checked by itself.
    const Json boletos = JsonDoTexto(MontaJSONBoletos(titulos.get(), ListaMapeamentoBoleto, *observacao));
    const Json &b = boletos.at(0);
    EXPECT_EQ(b.at("TituloMensagem01"), "Primeira frase.");
    // Exactly 70 characters. The rest of the sentence, up to its period, is dropped and does not
    // move into the next message.
    EXPECT_EQ(b.at("TituloMensagem02"), "Segunda frase com acentuacao e mais de setenta caracteres para ser cor");
    EXPECT_EQ(b.at("TituloMensagem03"), "Terceira.");
    // The blanks between two periods are trimmed away, but the period remains and takes up a
    // message of its own.
    EXPECT_EQ(b.at("TituloMensagem04"), ".");
    EXPECT_EQ(b.at("TituloMensagem07"), "Sexta.");
    EXPECT_EQ(b.at("TituloMensagem08"), "Setima.");
    // Setima fills the eighth message, the last one there is, so Oitava and Nona are left out.
    EXPECT_FALSE(b.contains("TituloMensagem09"));
    EXPECT_EQ(boletos.at(1).size(), 58u);
    // Without a query the result is an empty text, not an empty list.
    EXPECT_EQ(MontaJSONBoletos(nullptr, ListaMapeamentoBoleto, *observacao), QString());
}

// --- Fetching, storing and printing ------------------------------------------------

TEST_F(PlugBoletoTest, FetchedBoletoIsStoredWithTheServedPdf)
{
    // One id holds characters with a meaning in an address, the other is all digits and can be
    // sent as a number.
    Registrados(QStringLiteral("Ab1&/x"), QStringLiteral("12345"));
    // The second situation is in small letters and is answered with a reason, yet the boleto must
    // be stored: upper and lower case do not matter, nor does the reason of a saved boleto.
    ServicoDeImpressao({{QStringLiteral("Ab1&/x"), QStringLiteral("SALVO")}, {QStringLiteral("12345"), QStringLiteral("salvo")}});
    solicita->Open();

    ConsultarBoletosPlugBoleto(*solicita, QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"),
                               QStringLiteral("Pedido do cliente"));

    const auto consultas = Pedidos("GET", "/api/v1/boletos");
    // Fetching asks for each title separately, while printing asks for all ids in one query.
    ASSERT_EQ(consultas.size(), 2);
    EXPECT_EQ(consultas.at(0).query, "IdIntegracao=Ab1%26%2Fx"); // the id cannot change the address
    const auto lotes = Pedidos("POST", "/api/v1/boletos/impressao/lote");
    ASSERT_EQ(lotes.size(), 2);
    // In the body the id stands unencoded and in quotes; the numeric id in the next request has
    // none. The print type is 0 because this query has no column for it.
    EXPECT_EQ(lotes.at(0).body, R"({"TipoImpressao":0,"Boletos":["Ab1&/x"]})");
    EXPECT_EQ(lotes.at(1).body, R"({"TipoImpressao":0,"Boletos":[12345]})");
    EXPECT_EQ(lotes.at(0).header("token-sh"), TokenSH);
    EXPECT_EQ(download->requests().size(), 2);

    Query guardado(QStringLiteral("Data_Base"));
    guardado.SQL->SetText(QStringLiteral(
        "SELECT sequencial_titulo_receber, nome_arquivo, boleto_impresso, origem, valor_boleto, justificativa "
        "FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber IN (69001, 69002) ORDER BY 1"));
    guardado.Open();
    ASSERT_EQ(guardado.RecordCount(), 2);
    // The file name carries the day of the fetch, so the expected name is built from the current
    // date.
    const QString hoje = FormatDateTime(QStringLiteral("dd-mm-yyyy"), DateTime::now());
    EXPECT_EQ(guardado.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString(), QStringLiteral("pb_%1_Ab1&/x.pdf").arg(hoje));
    // Compared byte for byte, including the zero in the middle of the PDF.
    EXPECT_EQ(guardado.FieldByName(QStringLiteral("BOLETO_IMPRESSO")).AsBytes(), Pdf());
    EXPECT_EQ(guardado.FieldByName(QStringLiteral("ORIGEM")).AsString(), QStringLiteral("M"));
    EXPECT_EQ(guardado.FieldByName(QStringLiteral("VALOR_BOLETO")).AsString(), QStringLiteral("1500"));
    EXPECT_EQ(guardado.FieldByName(QStringLiteral("JUSTIFICATIVA")).AsString(), QStringLiteral("Pedido do cliente"));

    // Each fetch in the receivables stores a new row; the fiscal documents
    // store one per title; another origin stores no origin nor justification.
    ConsultarBoletosPlugBoleto(*solicita, QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"), QString());
    // Prepares the next call: 69002 has no stored boleto now, while 69001 still has two.
    Executa(QStringLiteral("DELETE FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = 69002"));
    // E-DOC stores only what is missing, so 69001 is passed over and 69002 gets a row. OUTRA is no
    // known origin, which leaves both origin and justification null.
    ConsultarBoletosPlugBoleto(*solicita, QStringLiteral("OUTRA"), QStringLiteral("E-DOC"), QStringLiteral("x"));
    // Both titles have a row by now, so this call adds none even though its origin differs.
    ConsultarBoletosPlugBoleto(*solicita, QStringLiteral("GESTAO_VENDAS"), QStringLiteral("E-DOC"), QStringLiteral("x"));
    // Ordered by row id: the two fetches of 69001 in the receivables, the second without a
    // justification, and then the single row of 69002.
    EXPECT_EQ(valor("SELECT string_agg(sequencial_titulo_receber || ':' || COALESCE(origem, '-') || ':' || "
                    "COALESCE(justificativa, '-'), ' ' ORDER BY id_titulo_receber_boleto) "
                    "FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber IN (69001, 69002)"),
              QStringLiteral("69001:M:Pedido do cliente 69001:M:- 69002:-:-"));
    EXPECT_TRUE(mensagens.isEmpty());
}

// The print batch names each boleto by its id as the service gave it: a
// number only when it reads back as the same id (00123 as a number would
// name the boleto 123).
TEST_F(PlugBoletoTest, PrintBatchKeepsEveryIdAsGiven)
{
    // The print map is handed over directly here, so it is built first.
    CriaListasMapeamento();
    // 12345 and 0 read back unchanged and go as numbers. 00123 would lose its zeros, and
    // 98765432109 is above the 32-bit limit of 2147483647, so both go as texts.
    EXPECT_EQ(MontaJSONImpressaoLote(titulos.get(), ListaMapeamentoImpressao,
                                     {QStringLiteral("12345"), QStringLiteral("00123"), QStringLiteral("0"),
                                      QStringLiteral("98765432109"), QStringLiteral("Ab\"1")}),
              QStringLiteral(R"({"TipoImpressao":0,"Boletos":[12345,"00123",0,"98765432109","Ab1"]})"));
}

TEST_F(PlugBoletoTest, AFailedOrRejectedBoletoIsNeitherFetchedNorStored)
{
    // Two situations in different spelling, to show that the comparison ignores case.
    for (const QString &situacao : {QStringLiteral("FALHA"), QStringLiteral("Rejeitado")}) {
        SCOPED_TRACE(situacao.toStdString());
        api->clearRequests();
        mensagens.clear();
        // Only the first title has an id, so exactly one reason is reported.
        Registrados(QStringLiteral("Ab1"), QString());
        ServicoDeImpressao({{QStringLiteral("Ab1"), situacao}});
        // Closed and opened again so that the query reads the id just written.
        solicita->Close();
        solicita->Open();
        // The user has been told through the boxes by then; Abort ends the run without a message
        // of its own.
        EXPECT_THROW(ConsultarBoletosPlugBoleto(*solicita, QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"),
                                                QString()),
                     Abort);
        EXPECT_TRUE(Pedidos("POST", "/api/v1/boletos/impressao/lote").isEmpty());
        EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = 69001"),
                  QStringLiteral("0"));
        // The general warning comes first, then one line with the title's number and the reason
        // the service gave.
        EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Atenção! Boleto em situação de Falha, por favor, verifique os "
                                                         "dados do título."),
                                          QStringLiteral("Título 69001: Conta do cedente inválida")}));
    }
    // A reply that merely mentions a failure elsewhere does not stop a saved boleto.
    Registrados(QStringLiteral("FALHA-1"), QString());
    // The word FALHA stands in the id and not in the situation, so a search through the whole
    // reply would stop this boleto wrongly.
    ServicoDeImpressao({{QStringLiteral("FALHA-1"), QStringLiteral("SALVO")}});
    solicita->Close();
    solicita->Open();
    ConsultarBoletosPlugBoleto(*solicita, QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"), QString());
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = 69001"),
              QStringLiteral("1"));
}

TEST_F(PlugBoletoTest, PrintedBatchIsWrittenUnderItsFixedNameAndOpened)
{
    Registrados(QStringLiteral("Ab1"), QStringLiteral("Cd2"));
    // One good and one rejected boleto: a batch goes on with those that can be printed, whereas a
    // fetch stops.
    ServicoDeImpressao({{QStringLiteral("Ab1"), QStringLiteral("SALVO")}, {QStringLiteral("Cd2"), QStringLiteral("REJEITADO")}});
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());

    // The folder is passed with its final slash. The query is still closed at this point.
    ImprimirBoletosPlugBoleto(*solicita, QStringLiteral("Open"), log.get(), pasta.path() + u'/');

    const auto consultas = Pedidos("GET", "/api/v1/boletos");
    ASSERT_EQ(consultas.size(), 1);
    // All ids travel in one query, and the commas between them are not encoded.
    EXPECT_EQ(consultas.at(0).query, "IdIntegracao=Ab1,Cd2");
    const auto lotes = Pedidos("POST", "/api/v1/boletos/impressao/lote");
    ASSERT_EQ(lotes.size(), 1);
    // The rejected id is taken out before the print request, so the service is not asked to render
    // it.
    EXPECT_EQ(lotes.at(0).body, R"({"TipoImpressao":0,"Boletos":["Ab1"]})");
    EXPECT_EQ(LinhasDoLog(),
              QStringLiteral("Boleto Cd2 em situação REJEITADO não será impresso: Conta do cedente inválida"));
    const QString arquivo = pasta.path() + QStringLiteral("/QUORVANEPlugBoleto.pdf");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Pdf());
    // Open becomes xdg-open with the absolute path. The replaced handler only records the call.
    EXPECT_EQ(desktop, QStringList{QStringLiteral("xdg-open ") + QFileInfo(arquivo).absoluteFilePath()});

    // Without a folder: the library's private folder, nothing beside the program.
    desktop.clear();
    // Without a log the note about the rejected boleto becomes a message box. Print sends the file
    // to lp, where the -- ends the options, so a path can never be taken for one.
    ImprimirBoletosPlugBoleto(*solicita, QStringLiteral("Print"), nullptr, QString());
    const QString privado = RetornaDiretorioPrivado() + QStringLiteral("QUORVANEPlugBoleto.pdf");
    QFile p(privado);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_EQ(p.readAll(), Pdf());
    EXPECT_EQ(desktop, QStringList{QStringLiteral("lp -- ") + QFileInfo(privado).absoluteFilePath()});
    // Neither the program's folder nor the current directory may receive a copy when no folder is
    // given.
    EXPECT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/QUORVANEPlugBoleto.pdf")));
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/QUORVANEPlugBoleto.pdf")));
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Boleto Cd2 em situação REJEITADO não será impresso: Conta do cedente inválida")});
}

TEST_F(PlugBoletoTest, PrintingStopsWithAWarningWhenTheServiceRefuses)
{
    // No registered title: the query goes out with no id and nothing is printed.
    ServicoDeImpressao({});
    // Neither title has an id here, so there is nothing to ask for. The run ends with a line in
    // the log and does not throw, unlike the refusals below.
    ImprimirBoletosPlugBoleto(*solicita, QStringLiteral("Open"), log.get(), QString());
    EXPECT_EQ(Pedidos("GET", "/api/v1/boletos").at(0).query, "IdIntegracao=");
    EXPECT_EQ(LinhasDoLog(), QStringLiteral("Não foi possível solicitar os Boletos"));
    EXPECT_TRUE(Pedidos("POST", "/api/v1/boletos/impressao/lote").isEmpty());
    // Nothing was downloaded, so no program may be started on a file left from an earlier run.
    EXPECT_TRUE(desktop.isEmpty());

    Registrados(QStringLiteral("Ab1"), QString());
    ServicoDeImpressao({{QStringLiteral("Ab1"), QStringLiteral("SALVO")}});
    for (const int status : {400, 401, 403, 404, 500, 503}) {
        SCOPED_TRACE(status);
        mensagens.clear();
        // Replaces the successful answer set up by ServicoDeImpressao for this address; the
        // situation query keeps answering SALVO, so the run gets as far as the print request.
        api->on("POST", "/api/v1/boletos/impressao/lote", StandInReply::json(status, "{}"));
        EXPECT_THROW(ImprimirBoletosPlugBoleto(*solicita, QStringLiteral("Open"), nullptr, QString()), Abort);
        // One text for every status: the code is not shown to the user.
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Ocorreu algum Erro ao Solicitar o Processo de Geração de Boletos. ")});
    }
    // Checked once after the loop, because the list would keep an entry from any of the six
    // passes.
    EXPECT_TRUE(desktop.isEmpty());
}
