/*
 * Drives the trip-monitoring window against scripted HTTP servers and a test database, and first
 * checks the plain rule functions that need no window. A fixture points the API rows at its
 * servers and scripts their replies; a test then adjusts rows or replies, opens the window with
 * janelaDo, calls a button handler directly and compares the recorded requests, the stored rows
 * and the coloured log. Replies and rows have to be in place before the click, because the handler
 * runs its whole exchange before it returns. The database rows are shared state, so TearDown
 * writes them back to their starting values. The later fixtures build on one another, each adding
 * replies and helpers for one more exchange of the third layout.
 */
#include "foundation/U_KAVRO.h"
#include "foundation/U_eDoc.h"
#include "integrations/LogProgressoEDoc.h"
#include "integrations/MonitoramentoViagensTroca.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/RichEdit.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/StandInTrafegus.h"
#include "testsupport/WindowPicture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <atomic>

namespace {

// The workstation's clock of every test: 17/12/2026 21:10:00 in São Paulo.
DateTime Agora()
{
    // A fixed instant lets expected timestamps be written as literals. The hour is useful too:
    // 21:10 at three hours behind UTC is 00:10 of the next day, so a value sent as UTC changes its
    // date as well as its hour, and a forgotten conversion shows up at once.
    return DateTime::fromDateTime(2026, 12, 17, 21, 10, 0);
}

// One line of the progress log: its text, colour and weight.
struct Linha {
    // The text of one document block, without its line break. An empty string is a real line: some
    // failures end in an empty red line, and the tests compare it.
    QString texto;
    QColor cor;
    bool negrito;
};

// Walks the text document instead of reading the widget's plain text, because plain text loses the
// colour and weight that set failures apart from progress. One text block is one line of the log.
QList<Linha> LinhasDoLog(const RichEdit *log)
{
    QList<Linha> linhas;
    for (QTextBlock b = log->document()->begin(); b.isValid(); b = b.next()) {
        // The format comes from the block's first fragment, so a line is judged by how its text
        // begins. An empty block has no fragment to read; its iterator is at the end straight
        // away, and the block's own character format is used instead. Without that branch the
        // colour of an empty red line could not be read.
        const QTextCharFormat f = b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
        linhas.append({b.text(), f.foreground().color(), f.fontWeight() == QFont::Bold});
    }
    return linhas;
}

// Keeps the order and drops colour and weight, so that a test can compare a whole log with a list
// of strings and check the colours separately, where they matter.
QStringList Textos(const QList<Linha> &linhas)
{
    QStringList t;
    for (const Linha &l : linhas)
        t << l.texto;
    return t;
}

// The manager's window as the trip-monitoring window sees it.
class EDocDeTeste : public TF_eDoc
{
public:
    // Returned by Showing(). While it is true, progress lines come here and the window's own memo
    // stays empty; set to false, they go to the memo.
    bool visivel = true;
    QStringList linhas;
    // Filled in step with linhas, one colour per line, so the same index in both lists belongs to
    // the same call. The values are the plain integers the window passes, such as 0 for black and
    // 0x008000 for green.
    QList<int> cores;
    bool Showing() const override { return visivel; }
    bool TabSheetNFeVisivel() const override { return true; }
    bool TabSheetNFSeVisivel() const override { return false; }
    void exibirLog(const QString &texto, int cor) override
    {
        linhas << texto;
        cores << cor;
    }
    int gerenciarNFe(double) override { return 0; }
};

// Common ground of the window tests. It owns the servers, the clock and the window, and its
// starting rows give company 1 layout 'T' and company 2 layout 'P'. A test can call TearDown and
// SetUp itself to get a fresh start halfway through, so both have to stay repeatable on the same
// object.
class MonitoramentoViagensTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since executa below needs its database connection.
        DataBaseTest::SetUp();
        // This value must reach the X-App-Trafegus header of the requests. It is set again on each
        // SetUp because TearDown removes the variable.
        qputenv(CONFIG_TRAFEGUS_APP, "123");
        // The servers are members and outlive a SetUp called by hand inside a test, so requests of
        // the earlier round are dropped here. The replies below are registered again for the same
        // reason: a later on() for the same method and path replaces the earlier reply, which is
        // how tests override these defaults and how SetUp restores them.
        trafegus.clearRequests();
        pathfind.clearRequests();
        // The address is taken from the running server on each SetUp, so the row must be written
        // before a window sends anything. Rows 800 and 801 are set here; row 802 is left to the
        // tests that use it.
        executa(QStringLiteral("UPDATE kavro_mat.integracao_api SET url = '%1' WHERE id_integracao_api = 800")
                    .arg(trafegus.url(QStringLiteral("/ws_rest/public/api"))));
        executa(QStringLiteral("UPDATE kavro_mat.integracao_api SET url = '%1' WHERE id_integracao_api = 801")
                    .arg(pathfind.url(QStringLiteral("/api"))));
        // Trafegus knows every record of shipment 8001.
        trafegus.on("GET", "/ws_rest/public/api/veiculo/QRT4E21", StandInReply::json(200, R"({"codigo":"V-55"})"));
        trafegus.on("GET", "/ws_rest/public/api/motorista/39053344705", StandInReply::json(200, R"({"codigo":"M-71"})"));
        // The assistant is looked up at the same address as the driver, by his own CPF. The
        // different code, A-12 against M-71, lets a test see which of the two employees received
        // which answer.
        trafegus.on("GET", "/ws_rest/public/api/motorista/52998224725", StandInReply::json(200, R"({"codigo":"A-12"})"));
        // The slash of the CNPJ has to arrive percent-encoded, as %2F. Sent raw, it would split
        // the number into two path segments and this reply would not match. Here the code sits one
        // level down in the reply, which also exercises the nested field search.
        trafegus.on("GET", "/ws_rest/public/api/transportador/22.333.444%2F0001-05",
                    StandInReply::json(200, R"({"transportador":{"codigo":"T-3"}})"));
        // The cod_viagem of this reply is stored on the shipment and then becomes the last segment
        // of the PUT below. Changing 9911 here means changing that address as well.
        trafegus.on("POST", "/ws_rest/public/api/viagem", StandInReply::json(200, R"({"cod_viagem":"9911","mensagem":[]})"));
        trafegus.on("PUT", "/ws_rest/public/api/viagem/9911", StandInReply::json(201, R"({"status":"ok"})"));
        pathfind.on("POST", "/api/auth/login", StandInReply::json(200, R"({"token":"tok-novo-481"})"));
        pathfind.on("POST", "/api/route/loading", StandInReply::json(200, R"({"ok":true})"));
        // The status matters as much as the body: 202 is the answer that moves the shipment to
        // state 2. The same body with 200 is treated as a failure, as PathfindRespostasDaLiberacao
        // checks.
        pathfind.on("POST", "/api/route/ROTA-7781/release", StandInReply::json(202, R"({"status":"PENDING"})"));
        pathfind.on("GET", "/api/route/ROTA-7781/release", StandInReply::json(200, R"({"status":"DONE"})"));
        pathfind.on("POST", "/api/route/ROTA-7781/revert", StandInReply::json(200, R"({"status":"REVERTED"})"));
    }

    void TearDown() override
    {
        // Order matters where rows refer to each other: imported orders are detached from their
        // shipment, the return's detail rows go, then the imported shipments, and last the
        // retorno_roteirizador rows those shipments carry the id of. The expression for
        // rota_monitoramento_poi rebuilds each order's own value: 8011 - 8010 = 1 gives POI-5501,
        // and 8012 gives POI-5502. A test that changes a column not listed here has to put it back
        // itself.
        for (const char *sql : {
                 "UPDATE kavro_ven.romaneio SET status_monitoramento = NULL, id_viagem_trafegus = NULL,"
                 " codigo_entregador = 8002 WHERE sequencial_romaneio IN (8001, 8002)",
                 "UPDATE kavro_fro.equipamento SET id_integracao_trafegus = NULL",
                 "UPDATE kavro_rh.funcionario SET id_motorista_trafegus = NULL",
                 "UPDATE kavro_mat.integracao_api SET token = NULL, validade_token = NULL"
                 " WHERE id_integracao_api BETWEEN 800 AND 802",
                 "UPDATE kavro_mat.integracao_recurso SET ponteiro_integracao = NULL WHERE id_integracao_api BETWEEN 800 AND 802",
                 "DELETE FROM kavro_mat.integracao_log WHERE id_integracao_recurso BETWEEN 800 AND 849",
                 "UPDATE kavro_ven.parametros SET layout_integracao = 'T', id_api_carga_trafegus = 800,"
                 " codigo_pgr_padrao = '4410' WHERE codigo_empresa = 1",
                 "UPDATE kavro_ven.parametros SET layout_integracao = 'P', id_api_carga_pathfind = 801 WHERE codigo_empresa = 2",
                 "DELETE FROM kavro_ven.parametros WHERE codigo_empresa = 3",
                 "UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = NULL, situacao = 'A' WHERE sequencial_romaneio = 8003",
                 "UPDATE kavro_ven.pedido SET id_entrega_monitoramento = NULL WHERE sequencial_romaneio = 8003",
                 "UPDATE kavro_nfe.nota_fiscal SET id_integracao_monitoramento = NULL WHERE id_nota_fiscal IN (8021, 8022)",
                 "UPDATE kavro_nfe.item_nota SET id_integracao_monitoramento = NULL WHERE id_nota_fiscal IN (8021, 8022)",
                 "UPDATE kavro_mat.integracao_api SET url = 'http://127.0.0.1:8802/api' WHERE id_integracao_api = 802",
                 "UPDATE kavro_ven.pedido SET sequencial_romaneio = NULL, codigo_empresa = 1 WHERE numero_pedido IN (8031, 8032, 8033)",
                 "DELETE FROM kavro_ven.retorno_roteirizador_pedido",
                 "DELETE FROM kavro_ven.retorno_roteirizador_inconsis",
                 "DELETE FROM kavro_ven.romaneio WHERE id_integracao_ravex IS NOT NULL",
                 "DELETE FROM kavro_ven.retorno_roteirizador",
                 "UPDATE kavro_fro.tipo_frota SET id_integracao_ravex = NULL WHERE codigo_tipo = 8001",
                 "UPDATE kavro_fro.proprietario SET id_integracao_ravex = NULL WHERE id_proprietario = 8002",
                 "UPDATE kavro_fro.equipamento SET id_integracao_ravex = NULL WHERE codigo_equipamento = 8001",
                 "UPDATE kavro_ven.pedido SET rota_monitoramento_id = 'ROTA-7781' WHERE numero_pedido IN (8011, 8012)",
                 "UPDATE kavro_ven.pedido SET rota_monitoramento_poi = 'POI-550' || (numero_pedido - 8010) WHERE numero_pedido IN (8011, 8012)",
             })
            executa(QString::fromUtf8(sql));
        // The window is freed while the rest of the fixture still exists, since its clock
        // functions point back into this object. Setting F to nullptr keeps a second TearDown, or
        // the next janelaDo, from freeing it twice.
        if (F)
            F->Free();
        F = nullptr;
        // A test may have set this global to a local object of its body, which no longer exists by
        // now. Left as it is, the next test's log would be sent to a dead object.
        F_eDoc = nullptr;
        sim.reset();
        qunsetenv(CONFIG_TRAFEGUS_APP);
        // Last, because the statements above still run through the connection of the base class.
        DataBaseTest::TearDown();
    }

    // Runs one statement through a query object of its own, so nothing is carried over from call
    // to call. Callers holding several statements split them first, as MensagensDaValidacao does.
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }

    // The window as the fiscal document manager creates and loads it.
    TF_IntegracaoMonitoramentoViagens *janelaDo(int empresa, double romaneio)
    {
        // Opening again replaces the previous window, so the log starts empty, and a pointer kept
        // from an earlier call must not be used any more.
        if (F)
            F->Free();
        F = Form::CreateForm<TF_IntegracaoMonitoramentoViagens>(nullptr);
        // Both clocks, the workstation's and the server's, read the fixture's field at the moment
        // of the call and not at creation. A test can therefore move relogio while the window is
        // open. They are replaced before FormShow so that loading already sees the test's time.
        F->Relogio = [this] { return relogio; };
        F->RelogioServidor = [this] { return relogio; };
        // Company and shipment are set before FormShow, which reads them to load the window. A
        // shipment of 0 means none was given. FormShow is called by hand here and the window is
        // not made visible; tests that need real focus, keys or a picture show it themselves.
        F->vCodigoEmpresa = empresa;
        F->vSequencialRomaneio = romaneio;
        F->FormShow(nullptr);
        return F;
    }

    // Returns '-' for a shipment without a state, so that it differs from any stored code. For
    // layout T, 1 is scheduled, 2 sent and 3 cancelled. For layout P, 1 is loading confirmed, 2
    // release requested, 3 released and 0 release reverted. The same digit therefore reads
    // differently for shipments 8001 and 8002.
    QString estado(int romaneio)
    {
        return valor(QStringLiteral("SELECT COALESCE(status_monitoramento, '-') FROM kavro_ven.romaneio"
                                    " WHERE sequencial_romaneio = %1")
                         .arg(romaneio));
    }

    // The log rows as "resource | identifier | key | situation", in order.
    QStringList linhasLog()
    {
        Query q(*db);
        // The resource name is put in upper case so that expected rows do not depend on how the
        // table spells it. Ordering by the row id gives the order of insertion, which the tests
        // compare as a sequence. Since || yields NULL when one part is NULL, a row without a key
        // or identifier would not come out in the expected form.
        q.SQL->SetText(QStringLiteral("SELECT upper(r.nome_recurso) || ' | ' || l.identificador || ' | ' || l.chave || ' | ' || l.situacao"
                                      "  FROM kavro_mat.integracao_log l"
                                      "  JOIN kavro_mat.integracao_recurso r ON r.id_integracao_recurso = l.id_integracao_recurso"
                                      " WHERE r.id_integracao_api BETWEEN 800 AND 802 ORDER BY l.id_integracao_log"));
        q.Open();
        QStringList linhas;
        for (; !q.Eof(); q.Next())
            linhas << q.Fields(0).AsString();
        return linhas;
    }

    // Gives method and path in order of arrival, which makes both a missing and a surplus request
    // fail the comparison. The query string is a separate member of the request and does not
    // appear here; a test that cares about it reads query.
    QStringList caminhos(const StandInServer &s)
    {
        QStringList c;
        for (const StandInRequest &r : s.requests())
            c << QString::fromLatin1(r.method + ' ' + r.path);
        return c;
    }

    // From here on, message boxes are recorded in mensagens and answered at once: Yes where a Yes
    // button is offered, otherwise OK. Cancelling needs it, because the handler asks for
    // confirmation first. TearDown removes the hook, so a test that calls TearDown itself must
    // call this again.
    void respondeSim()
    {
        sim = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            mensagens << r.text;
            return r.buttons & mbYes ? ModalResult::Yes : ModalResult::OK;
        });
    }

    // Plays the service behind API row 800.
    StandInServer trafegus;
    // Plays the service behind API row 801. RavexObtemTokenPelaSenha also borrows it for row 802,
    // under a path prefix of its own.
    StandInServer pathfind;
    // Read through the functions janelaDo installs, so assigning to it takes effect in a window
    // that is already open.
    DateTime relogio = Agora();
    // Owned by the fixture: janelaDo creates and replaces it, TearDown frees it. It is null until
    // a test opens a window, and the helpers processa and enviaPedidos rely on that to decide
    // whether to open one.
    TF_IntegracaoMonitoramentoViagens *F = nullptr;
    std::unique_ptr<ScopedModalHook> sim;
};

// --- Rules without a window ------------------------------------------------------------

TEST(MonitoramentoViagensRegras, BuscaDeCampoEmProfundidade)
{
    // The search goes depth first, in the order in which members are written. An empty array, or
    // one whose first element is no object, ends it with an empty result. "id" sorts before
    // "lista", so the empty result of {"lista":[],"id":"topo"} also shows that members are not
    // visited alphabetically. With [{"a":1},{"id":"segundo"}] only the first element is entered;
    // it has no id, the second is passed over, and the search goes on to "topo".
    struct Caso {
        const char *nome, *json, *campo, *esperado;
    } casos[] = {
        {"aninhado antes do topo", R"({"a":{"id":"interno"},"id":"topo"})", "id", "interno"},
        {"array vazio encerra", R"({"lista":[],"id":"topo"})", "id", ""},
        {"primeiro elemento não objeto encerra", R"({"lista":[1,{"id":"x"}],"id":"topo"})", "id", ""},
        {"só o primeiro elemento", R"({"lista":[{"a":1},{"id":"segundo"}],"id":"topo"})", "id", "topo"},
        {"nome sem caixa e aparado", R"({" CODIGO ":"V-1"})", "codigo", "V-1"},
        {"número", R"({"codigo":12})", "codigo", "12"},
        {"verdadeiro", R"({"success":true})", "success", "true"},
        {"nulo", R"({"codigo":null})", "codigo", "null"},
        {"fora do ASCII", R"({"nome":"São"})", "nome", "S?o"},
        {"não é objeto", R"([{"codigo":"1"}])", "codigo", ""},
        {"não é JSON", "<html>erro</html>", "codigo", ""},
        {"ausente", R"({"outro":"1"})", "codigo", ""},
    };
    // Results are text whatever the JSON type was: 12 becomes "12", true becomes "true" and null
    // the word "null". Text that cannot be parsed gives an empty string, not an exception, so
    // callers see it exactly like an absent field. The case name is printed on failure, since the
    // loop hides which row failed.
    for (const Caso &c : casos)
        EXPECT_EQ(getCamposJsonString(QString::fromUtf8(c.json), QString::fromUtf8(c.campo)), QString::fromUtf8(c.esperado))
            << c.nome;
}

TEST(MonitoramentoViagensRegras, TesteDeSucesso)
{
    // The field name is matched without regard to case, the value exactly: "Success" with true
    // passes, "TRUE" does not. A boolean and the string "true" count the same because both are
    // compared as text, and the last line finds the field one level down.
    EXPECT_TRUE(RespostaContem(u"{\"Success\":true}"_qs, u"success"_qs, u"true"_qs));
    EXPECT_FALSE(RespostaContem(u"{\"success\":\"TRUE\"}"_qs, u"success"_qs, u"true"_qs));
    EXPECT_FALSE(RespostaContem(u"{\"success\":false}"_qs, u"success"_qs, u"true"_qs));
    EXPECT_TRUE(RespostaContem(u"{\"dados\":{\"success\":\"true\"}}"_qs, u"success"_qs, u"true"_qs));
}

TEST(MonitoramentoViagensRegras, TextosDosStatusDeCliente)
{
    // Two statuses, 400 and 404, share this text. The others in the table mark the edges: 402 and
    // 499 get the general text, while 399, 500 and 201 raise nothing, so the check speaks up only
    // for the client range from 400 to 499.
    const QString url = QStringLiteral("Falha de Comunicação, verifique a URL no Cadastro de API");
    const std::pair<int, QString> casos[] = {
        {400, url},
        {404, url},
        {403, QStringLiteral("Falha de Comunicação, verifique as regras de Acesso a Internet")},
        {401, QStringLiteral("Acesso não Autorizado, verifique as Credenciais no Cadastro de API")},
        {402, QStringLiteral("Falha de Comunicação")},
        {499, QStringLiteral("Falha de Comunicação")},
        {399, QString()},
        {500, QString()},
        {201, QString()},
    };
    for (const auto &[status, texto] : casos) {
        // Stays empty when nothing is raised, so one comparison covers both outcomes: the expected
        // QString() stands for "no exception".
        QString levantado;
        try {
            ValidaStatusResposta(status);
        } catch (const Exception &e) {
            levantado = e.message();
        }
        EXPECT_EQ(levantado, texto) << status;
    }
    // casos[3] is the 401 row, so the table's order matters here. A client status replaces the
    // text that was passed in, whereas 500 keeps it. With the third argument true nothing is said
    // at all, and with the fourth false even a 404 keeps the caller's own text.
    EXPECT_EQ(MensagemFalhaEnvio(401, u"x"_qs, false), casos[3].second);
    EXPECT_EQ(MensagemFalhaEnvio(500, u"Erro do servidor"_qs, false), u"Erro do servidor"_qs);
    EXPECT_EQ(MensagemFalhaEnvio(0, u"Operação cancelada"_qs, true), QString());
    EXPECT_EQ(MensagemFalhaEnvio(404, u"x"_qs, false, false), u"x"_qs);
}

TEST(MonitoramentoViagensRegras, ValidadeDoToken)
{
    const DateTime obtido = Agora();
    // The reply names no lifetime, so the default of 120 minutes applies: obtained at 21:10, the
    // token expires at 23:10.
    const DateTime expira = ExpiracaoTokenMonitoramento(Json::object(), obtido);
    // Dates are added up in days, so a second is 1/86400 and 120 minutes are 120/1440.
    const double segundo = 1.0 / 86400;
    EXPECT_TRUE(TokenMonitoramentoValido(u"t"_qs, expira, obtido + 120.0 / 1440)); // exactly 120 min: reused
    EXPECT_FALSE(TokenMonitoramentoValido(u"t"_qs, expira, obtido + 120.0 / 1440 + segundo));
    // An empty token is refused even inside its lifetime, and a token without a stored expiry is
    // refused too. Either case leads to a new login instead of a request with an unusable header.
    EXPECT_FALSE(TokenMonitoramentoValido(QString(), expira, obtido));
    EXPECT_FALSE(TokenMonitoramentoValido(u"t"_qs, std::nullopt, obtido));
    // A lifetime in the reply overrides the default and is read in seconds: with 300 the token is
    // still good at second 300 and refused at 301. The limit itself belongs to the valid side, as
    // with the default.
    const DateTime curto = ExpiracaoTokenMonitoramento(Json{{"expires_in", 300}}, obtido);
    EXPECT_TRUE(TokenMonitoramentoValido(u"t"_qs, curto, obtido + 300 * segundo));
    EXPECT_FALSE(TokenMonitoramentoValido(u"t"_qs, curto, obtido + 301 * segundo));
}

TEST(MonitoramentoViagensRegras, ValoresEnviados)
{
    // Pairs the vehicle's code with the code that is sent. The two do not run in step ("01"
    // becomes 3, "02" becomes 7), so a new entry cannot be worked out from its neighbours. An
    // unlisted or empty code gives an empty string.
    const std::pair<const char *, const char *> tipos[] = {{"00", "1"}, {"03", "2"}, {"01", "3"}, {"04", "5"},
                                                            {"05", "6"}, {"02", "7"}, {"06", ""},  {"", ""}};
    for (const auto &[rodado, tipo] : tipos)
        EXPECT_EQ(TipoVeiculoTrafegus(QString::fromLatin1(rodado)), QString::fromLatin1(tipo)) << rodado;
    // A decimal comma becomes a point, and a value without one is left unchanged.
    EXPECT_EQ(ValorComPonto(u"1234,56"_qs), u"1234.56"_qs);
    EXPECT_EQ(ValorComPonto(u"1234"_qs), u"1234"_qs);
    EXPECT_EQ(DataHoraIso8601(Agora()), u"2026-12-17T21:10:00.000-03:00"_qs);
    // Every occurrence of the placeholder is replaced, and the value is percent-encoded as a path
    // segment: the space of "a b/c" becomes %20 and its slash %2F. An unencoded slash would change
    // which resource is addressed.
    EXPECT_EQ(SubstituiNoEndereco(u"http://h/v/:id/x/:id"_qs, u":id"_qs, u"a b/c"_qs), u"http://h/v/a%20b%2Fc/x/a%20b%2Fc"_qs);
    // The body is compared as text, so the order of the members is fixed along with their names.
    EXPECT_EQ(CorpoLoginPathfind(u"OP"_qs, u"u"_qs, u"s"_qs), u"{\"operationCode\":\"OP\",\"userCode\":\"u\",\"uuid\":\"s\"}"_qs);
    // Form encoding differs from the path encoding above: here a space becomes + and not %20. The
    // & in the password must become %26, since a raw one would end the field and start another.
    EXPECT_EQ(CorpoLoginRavex(u"ana@x"_qs, u"p&s s"_qs), QByteArray("grant_type=password&username=ana%40x&password=p%26s+s"));
}

// Opened on no shipment, as the host opens it without a key: the clerk types
// the shipment's number (digits only), Enter loads it; "Envia" before that
// says so and sends nothing; Esc closes the window.
TEST_F(MonitoramentoViagensTest, RomaneioDigitadoEnviaSemRomaneioEEscFecha)
{
    // Shipment 0 opens the window empty, with nothing loaded.
    janelaDo(1, 0);
    F->Show();
    // Lets the show take effect before the button is clicked and the field is given focus and
    // keys.
    QCoreApplication::processEvents();
    F->btn_Envia->Click();
    EXPECT_EQ(F->memoRetorno->Lines().last(), u"Informe o romaneio!"_qs);
    EXPECT_TRUE(linhasLog().isEmpty());
    EXPECT_TRUE(F->dbPlaca->Text().isEmpty());

    F->dbRomaneio->setFocus();
    // The letter is typed on purpose: the field drops the "a" of "80a01" and keeps 8001. Real key
    // events are needed, because setting the text directly would bypass the filter.
    QTest::keyClicks(F->dbRomaneio, u"80a01"_qs);
    EXPECT_EQ(F->dbRomaneio->Text(), u"8001"_qs);
    QTest::keyClick(F->dbRomaneio, Qt::Key_Return);
    EXPECT_EQ(F->vSequencialRomaneio, 8001);
    // The expected plate is computed from the tables with its blank removed, so the check covers
    // both the loading and the form in which the window shows the plate.
    EXPECT_EQ(F->dbPlaca->Text(), valor(u"SELECT replace(e.numero_placa, ' ', '') FROM kavro_ven.romaneio r JOIN kavro_fro.equipamento e"
                                        " ON e.codigo_equipamento = r.codigo_veiculo WHERE r.sequencial_romaneio = 8001"_qs));
    EXPECT_FALSE(F->dbTransportador->Text().isEmpty());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    QTest::keyClick(F, Qt::Key_Escape);
    // Gives a close that goes through the event queue the chance to finish before visibility is
    // read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(F->isVisible());
}

// --- Trafegus ------------------------------------------------------------

// The demo deployment's application header (scripts/demo.env, loaded by
// ./run and ./test), read before any test sets its own.
const QByteArray AppDoDemo = qgetenv(CONFIG_TRAFEGUS_APP);

// The demo as ./run starts it: the window on demo shipment 8001 of company 1
// sends the trip to the stand-in service with the demo API's account and the
// demo deployment's header, and the trip ends made effective.
TEST_F(MonitoramentoViagensTest, DemoEnviaAViagemAoServicoSubstituto)
{
    // Stops the test here, because with an empty header the rest would say nothing about the
    // demo's settings.
    ASSERT_FALSE(AppDoDemo.isEmpty()) << "the demo deployment sets no " << CONFIG_TRAFEGUS_APP;
    // Replaces the "123" that SetUp has just put there. It has to happen before the window sends.
    qputenv(CONFIG_TRAFEGUS_APP, AppDoDemo);
    // The account of the demo's API 800 (db/805), which ./run hands the stand-in.
    StandInTrafegus servico({u"valtrino.demo"_qs, u"demo-trafegus-2026"_qs, QString::fromUtf8(AppDoDemo)});
    // Moves row 800 from the scripted server to this one, which checks account and header by
    // itself. The ids expected below, 9001 and V-QRT4E21, are its own; the scripted server would
    // have produced 9911 and V-55, so they also prove which server answered.
    executa(u"UPDATE kavro_mat.integracao_api SET url = '%1' WHERE id_integracao_api = 800"_qs.arg(servico.url()));

    janelaDo(1, 8001)->btn_EnviaClick(nullptr);

    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(estado(8001), u"2"_qs);
    EXPECT_EQ(valor(u"SELECT id_viagem_trafegus FROM kavro_ven.romaneio WHERE sequencial_romaneio = 8001"_qs), u"9001"_qs);
    EXPECT_EQ(valor(u"SELECT id_integracao_trafegus FROM kavro_fro.equipamento WHERE codigo_equipamento = 8001"_qs),
              u"V-QRT4E21"_qs);
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)).last(), u"Viagem Efetivada com sucesso!"_qs);
    EXPECT_TRUE(F->vViagemFaturada);

    // Another application's header is refused.
    qputenv(CONFIG_TRAFEGUS_APP, AppDoDemo + "-outro");
    // The first half left the shipment in state 2. Without this reset the window would refuse to
    // send again for that reason, and the header would not be tested.
    executa(u"UPDATE kavro_ven.romaneio SET status_monitoramento = NULL WHERE sequencial_romaneio = 8001"_qs);
    janelaDo(1, 8001)->btn_EnviaClick(nullptr);
    EXPECT_EQ(estado(8001), u"-"_qs);
    EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno)).join(u'\n').contains(u"Acesso não Autorizado"_qs))
        << Textos(LinhasDoLog(F->memoRetorno)).join(u'\n').toStdString();
}

TEST_F(MonitoramentoViagensTest, TrafegusEnviaBuscaCadastrosInsereEEfetivaAViagem)
{
    // One click runs the whole chain: look up vehicle, driver, first assistant and carrier, store
    // the codes found for the first three, insert the trip, store its id and then make it
    // effective. The state ends at 2 only after that last PUT, and each later step uses what an
    // earlier one obtained.
    janelaDo(1, 8001)->btn_EnviaClick(nullptr);

    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(estado(8001), u"2"_qs);
    EXPECT_EQ(valor(u"SELECT id_viagem_trafegus FROM kavro_ven.romaneio WHERE sequencial_romaneio = 8001"_qs), u"9911"_qs);
    EXPECT_EQ(valor(u"SELECT id_integracao_trafegus FROM kavro_fro.equipamento WHERE codigo_equipamento = 8001"_qs), u"V-55"_qs);
    EXPECT_EQ(valor(u"SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 8001"_qs), u"M-71"_qs);
    // Only the first assistant is looked up.
    EXPECT_EQ(valor(u"SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 8002"_qs), u"A-12"_qs);
    EXPECT_TRUE(F->vViagemFaturada);
    EXPECT_EQ(F->vMsgRetorno, u"Sucesso"_qs);

    // The plate goes without its blank, the carrier's CNPJ percent-encoded.
    EXPECT_EQ(caminhos(trafegus), (QStringList{
                                      u"GET /ws_rest/public/api/veiculo/QRT4E21"_qs,
                                      u"GET /ws_rest/public/api/motorista/39053344705"_qs,
                                      u"GET /ws_rest/public/api/motorista/52998224725"_qs,
                                      u"GET /ws_rest/public/api/transportador/22.333.444%2F0001-05"_qs,
                                      u"POST /ws_rest/public/api/viagem"_qs,
                                      u"PUT /ws_rest/public/api/viagem/9911"_qs,
                                  }));
    // Each request carries both headers, the look-ups included; there is no login request to
    // obtain a token first.
    for (const StandInRequest &r : trafegus.requests()) {
        EXPECT_EQ(r.header("X-App-Trafegus"), QByteArray("123"));
        EXPECT_EQ(r.header("Authorization"), "Basic " + QByteArray("valtrino.demo:demo-trafegus-2026").toBase64());
    }
    // Index 5 is the closing PUT. The blank before the opening brace belongs to the expected body,
    // which is compared byte by byte. A value of 1 makes the trip effective; the cancellation
    // sends the same body with 2.
    EXPECT_EQ(trafegus.requests().at(5).body, QByteArray(R"( {"status_viagem": {"id_novo_status": 1}})"));

    // The trip as Trafegus takes it: the place abroad left out, the amount with a point.
    QFile golden(QStringLiteral(VALTRINO_TEST_DATA "/viagem_trafegus_8001.json"));
    // Without the file there is nothing to compare, so the test stops instead of reporting a
    // difference from an empty text.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Only the file's text is trimmed, so that a final line break in it does no harm. The body
    // sent has to match it exactly, member order and number format included. Index 4 is the POST
    // of the trip, after the four look-ups.
    EXPECT_EQ(QString::fromUtf8(trafegus.requests().at(4).body), QString::fromUtf8(golden.readAll()).trimmed());

    // Shared ending of the rows that carry the shipment as their key. Vehicle, driver and shipment
    // all have the number 8001 in the test data, so the key alone does not tell them apart; the
    // assistant's 8002 and the carrier's CNPJ do.
    const QString romaneio = u" | 8001 | Integração Concluida"_qs;
    EXPECT_EQ(linhasLog(), (QStringList{
                               u"BUSCARVEICULO | BuscarVeiculo Placa: QRT4E21 CONSULTA"_qs + romaneio,
                               u"BUSCARMOTORISTA | BuscarMotorista Romaneio: 8001 CONSULTA | 8001 | Integração Concluida"_qs,
                               u"BUSCARAJUDANTE | BuscarAjudante Romaneio:8001 CONSULTA | 8002 | Integração Concluida"_qs,
                               u"BUSCARTRANSPORTADOR | BuscarTransportador Romaneio: 8001 CONSULTA | 22.333.444/0001-05 | Integração Concluida"_qs,
                               u"INSERIRVIAGEM | InserirViagem Romaneio: 8001 INCLUSÃO"_qs + romaneio,
                               u"ATUALIZARVIAGEM | Efetivando viagem INCLUSÃO"_qs + romaneio,
                           }));
    // A Trafegus row's message is the window's short result, never the reply.
    EXPECT_EQ(valor(u"SELECT string_agg(DISTINCT mensagem_retorno, ',') FROM kavro_mat.integracao_log"_qs), u"Sucesso"_qs);
    // The password, the Basic value: nowhere in the log.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_mat.integracao_log WHERE concat(json_envio, json_retorno, mensagem_retorno, chave)"
                    " ~ 'demo-trafegus-2026|dmFsdHJpbm8'"_qs),
              u"0"_qs);
    // Only the pointer of a resource moves.
    EXPECT_EQ(valor(u"SELECT ponteiro_integracao || '/' || COALESCE(ultima_mensagem, '-') FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 809"_qs),
              u"17/12/2026 21:10:00/-"_qs);

    // Each step writes an opening line and a result line, so twelve lines stand for six requests.
    // The opening lines are plain black and the results bold dark green, which is checked on the
    // first pair.
    const QList<Linha> linhas = LinhasDoLog(F->memoRetorno);
    EXPECT_EQ(Textos(linhas), (QStringList{
                                  u"Buscando veículo"_qs,
                                  u"Veículo encontrado, iniciando atualização do veículo"_qs,
                                  u"Buscando motorista"_qs,
                                  u"Motorista encontrado, iniciando atualização do motorista"_qs,
                                  u"Buscando Ajudante"_qs,
                                  u"Ajudante encontrado, iniciando atualização do ajudante"_qs,
                                  u"Buscando Transportador"_qs,
                                  u"Transportador encontrado"_qs,
                                  u"Enviando Viagem"_qs,
                                  u"Viagem enviado com sucesso!"_qs,
                                  u"Efetivando Viagem"_qs,
                                  u"Viagem Efetivada com sucesso!"_qs,
                              }));
    EXPECT_EQ(linhas.at(0).cor, QColor(Qt::black));
    EXPECT_FALSE(linhas.at(0).negrito);
    EXPECT_EQ(linhas.at(1).cor, QColor(Qt::darkGreen));
    EXPECT_TRUE(linhas.at(1).negrito);
}

TEST_F(MonitoramentoViagensTest, TrafegusInsereOsCadastrosQueNaoConheceSemAjudante)
{
    // Clears both assistants, so that the second cannot step in for the first, and the assistant's
    // look-up is skipped altogether.
    executa(u"UPDATE kavro_ven.romaneio SET codigo_entregador = NULL, codigo_entregador2 = NULL WHERE sequencial_romaneio = 8001"_qs);
    // A 200 reply without a code means "not known". The empty array ends the field search with an
    // empty string, and that leads to the insertion. The driver's empty object further down has
    // the same effect.
    trafegus.on("GET", "/ws_rest/public/api/veiculo/QRT4E21", StandInReply::json(200, R"({"dados":[]})"));
    trafegus.on("POST", "/ws_rest/public/api/veiculo", StandInReply::json(200, R"({"codigo_veiculo":"V-90"})"));
    trafegus.on("GET", "/ws_rest/public/api/motorista/39053344705", StandInReply::json(200, R"({})"));
    trafegus.on("POST", "/ws_rest/public/api/motorista", StandInReply::json(200, R"({"codigo_motorista":"M-91"})"));

    janelaDo(1, 8001)->btn_EnviaClick(nullptr);
    // TearDown restores the first assistant of this shipment but not the second, so that one is
    // put back here, before any check.
    executa(u"UPDATE kavro_ven.romaneio SET codigo_entregador2 = 8003 WHERE sequencial_romaneio = 8001"_qs);

    EXPECT_EQ(estado(8001), u"2"_qs);
    EXPECT_EQ(valor(u"SELECT id_integracao_trafegus FROM kavro_fro.equipamento WHERE codigo_equipamento = 8001"_qs), u"V-90"_qs);
    EXPECT_EQ(valor(u"SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 8001"_qs), u"M-91"_qs);
    EXPECT_FALSE(caminhos(trafegus).contains(u"GET /ws_rest/public/api/motorista/52998224725"_qs));
    // Index 1 is the insertion that directly follows the vehicle's look-up, and index 3 the
    // driver's. An insertion wraps the record in a one-element array under its own name; the
    // update in TrafegusAtualizaVeiculoMotoristaEAjudante sends the same record bare.
    EXPECT_EQ(trafegus.requests().at(1).body, QByteArray(R"({"veiculo":[{"placa":"QRT4E21","tipo_veiculo":"2"}]})"));
    EXPECT_EQ(trafegus.requests().at(3).body,
              QByteArray(R"({"motorista":[{"cpf_motorista":"39053344705","nome":"Joaquim Pereira da Silva"}]})"));
    EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno)).contains(u"Veículo não encontrado, iniciando inclusão do veículo"_qs));
}

// One stop per delivery place: an order delivered to a depot of a customer
// goes to the depot's address and city, apart from the customer's own stop.
TEST_F(MonitoramentoViagensTest, TrafegusUmaParadaPorLocalDeEntrega)
{
    executa(u"INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_local, endereco, numero,"
            " bairro, cidade, uf, cep, codigo_cidade, latitude, longitude) VALUES (8011, 8001, 'CD CAMPINAS',"
            " 'Rodovia Anhanguera km 98', 'S/N', 'Jardim Aurélia', 'Campinas', 'SP', '13033-000', 2, '-22.8695', '-47.0874')"_qs);
    executa(u"INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_empresa, sequencial_romaneio, codigo_cliente,"
            " ordem_carregamento, sequencial_local_entrega) VALUES (8004, 80004, 1, 8001, 8001, 4, 8011)"_qs);
    janelaDo(1, 8001)->btn_EnviaClick(nullptr);
    // Removed before the first ASSERT, which could otherwise leave the test with both rows still
    // in the tables. The order goes first because it points at the delivery place.
    executa(u"DELETE FROM kavro_ven.pedido WHERE numero_pedido = 8004"_qs);
    executa(u"DELETE FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = 8011"_qs);
    // Guards the access to index 4 below, in case the exchange ended early.
    ASSERT_GE(trafegus.requests().size(), 5);
    const QJsonObject viagem =
        QJsonDocument::fromJson(trafegus.requests().at(4).body).object().value(u"viagem"_qs).toArray().at(0).toObject();
    QStringList paradas;
    // Joins four members of each stop into one string. Street, city code and postal code together
    // tell two stops of the same customer apart: the first and third lines carry the same name but
    // a different place. The postal code is sent as digits, so 13033-000 becomes 13033000.
    for (const QJsonValue &l : viagem.value(u"locais"_qs).toArray()) {
        const QJsonObject o = l.toObject();
        paradas << o.value(u"vloc_descricao"_qs).toString() + u'|' + o.value(u"logradouro"_qs).toString() + u'|' +
                       o.value(u"cida_descricao_ibge"_qs).toString() + u'|' + o.value(u"cep"_qs).toString();
    }
    EXPECT_EQ(paradas, (QStringList{u"SUPERMERCADO PAULISTAO|Avenida Interlagos,3200|3550308|04661200"_qs,
                                    u"COMERCIAL MINEIRA|Avenida do Contorno,8000|3106200|30110060"_qs,
                                    u"SUPERMERCADO PAULISTAO|Rodovia Anhanguera km 98,S/N|3509502|13033000"_qs}));
}

TEST_F(MonitoramentoViagensTest, TrafegusResolveECancela)
{
    respondeSim();
    // Builds the situation of a trip that was inserted but never made effective: state 1 with its
    // id stored. The id is needed because both the resolve and the cancel request address the trip
    // by it.
    executa(u"UPDATE kavro_ven.romaneio SET status_monitoramento = '1', id_viagem_trafegus = '9911' WHERE sequencial_romaneio = 8001"_qs);
    janelaDo(1, 8001)->btn_EnviaClick(nullptr);
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)), QStringList{u"Atenção Viagem Agendada, utilize a opção resolve!"_qs});
    EXPECT_TRUE(trafegus.requests().isEmpty());

    // Resolve takes up where the sending stopped. It repeats only the PUT that makes the trip
    // effective, which moves the shipment from 1 to 2.
    F->btnCorrigeClick(nullptr);
    EXPECT_EQ(estado(8001), u"2"_qs);

    // The log piles up within one window, so it is cleared before each check that compares the
    // whole log with a single line.
    F->memoRetorno->clear();
    F->btn_EnviaClick(nullptr);
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)), QStringList{u"Atenção Viagem Enviada!"_qs});

    // Asks for confirmation, which respondeSim answers with Yes, and then moves the shipment to
    // state 3. A second cancellation is turned away by that state and only writes a line.
    F->btnCancelaClick(nullptr);
    EXPECT_EQ(estado(8001), u"3"_qs);
    EXPECT_EQ(trafegus.lastRequest().body, QByteArray(R"( {"status_viagem": {"id_novo_status": 2}})"));
    EXPECT_TRUE(mensagens.contains(u"Atenção! Confirma o cancelamento?!"_qs));
    EXPECT_EQ(linhasLog().last(), u"CANCELARVIAGEM | Cancelamento viagem INCLUSÃO | 8001 | Integração Concluida"_qs);

    F->memoRetorno->clear();
    F->btnCancelaClick(nullptr);
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)), QStringList{u"Atenção, Viagem Cancelada"_qs});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(MonitoramentoViagensTest, TrafegusStatusDeClienteNaBuscaDoVeiculo)
{
    const std::pair<int, QString> casos[] = {
        {401, u"Acesso não Autorizado, verifique as Credenciais no Cadastro de API"_qs},
        {403, u"Falha de Comunicação, verifique as regras de Acesso a Internet"_qs},
        {404, u"Falha de Comunicação, verifique a URL no Cadastro de API"_qs},
    };
    for (const auto &[status, texto] : casos) {
        // Replaces the vehicle's look-up with a failing one. The chain ends at its first request,
        // so three rounds leave exactly three requests, as counted after the loop.
        trafegus.on("GET", "/ws_rest/public/api/veiculo/QRT4E21", StandInReply::json(status, R"({"erro":"x"})"));
        janelaDo(1, 8001)->btn_EnviaClick(nullptr);
        const QList<Linha> linhas = LinhasDoLog(F->memoRetorno);
        EXPECT_EQ(linhas.last().texto, texto) << status;
        EXPECT_EQ(linhas.last().cor, QColor(Qt::red));
        // Reads the newest row, the one this round has just written. It stores the window's
        // explanation in json_retorno instead of the body received, and the identifier ends in
        // INCLUSÃO, whereas a successful look-up ends in CONSULTA.
        EXPECT_EQ(valor(u"SELECT identificador || ' | ' || situacao || ' | ' || json_retorno FROM kavro_mat.integracao_log"
                        " ORDER BY id_integracao_log DESC LIMIT 1"_qs),
                  u"BuscarVeiculo Placa: QRT4E21 INCLUSÃO | Integração Pendente (Cliente) | "_qs + texto)
            << status;
        EXPECT_EQ(estado(8001), u"-"_qs);
    }
    EXPECT_EQ(trafegus.requests().size(), 3);
}

TEST_F(MonitoramentoViagensTest, TrafegusViagemRecusadaFicaPendenteComFalha999)
{
    // The status is 200, yet the trip was refused: cod_viagem is empty and mensagem holds the
    // reason. The status alone must not decide about success.
    trafegus.on("POST", "/ws_rest/public/api/viagem",
                StandInReply::json(200, R"({"mensagem":["PGR inválido"],"cod_viagem":""})"));
    janelaDo(1, 8001)->btn_EnviaClick(nullptr);

    EXPECT_EQ(estado(8001), u"-"_qs);
    EXPECT_FALSE(F->vViagemFaturada);
    EXPECT_TRUE(F->vErro);
    const QList<Linha> linhas = LinhasDoLog(F->memoRetorno);
    // The reason is shown as it stands in the reply, so the line keeps the brackets and quotes of
    // the JSON array.
    EXPECT_EQ(linhas.last().texto, u"[\"PGR inválido\"]"_qs);
    EXPECT_EQ(linhas.last().cor, QColor(Qt::red));
    EXPECT_EQ(linhasLog().last(), u"INSERIRVIAGEM | InserirViagem Romaneio: 8001 INCLUSÃO | 8001 | Integração Pendente (Falha)"_qs);
    // Two columns joined: a resolve_integracao of 1 and the short result "Falha" make "1Falha".
    EXPECT_EQ(valor(u"SELECT resolve_integracao || mensagem_retorno FROM kavro_mat.integracao_log ORDER BY id_integracao_log DESC LIMIT 1"_qs),
              u"1Falha"_qs);
    EXPECT_FALSE(caminhos(trafegus).contains(u"PUT /ws_rest/public/api/viagem/9911"_qs));
}

TEST_F(MonitoramentoViagensTest, TrafegusFalhaDeServidorLogaNoRecursoDaOperacao)
{
    // The trip insertion's failure is logged under its own resource, not
    // under a name the console does not know.
    trafegus.on("POST", "/ws_rest/public/api/viagem", StandInReply::json(503, R"({"mensagem":["fora do ar"]})"));
    janelaDo(1, 8001)->btn_EnviaClick(nullptr);
    // The text in brackets depends on the kind of failure: a 5xx status gives Servidor, a 4xx
    // gives Cliente, and a refusal inside a 200 reply gives Falha.
    EXPECT_EQ(linhasLog().last(), u"INSERIRVIAGEM | InserirViagem Romaneio: 8001 INCLUSÃO | 8001 | Integração Pendente (Servidor)"_qs);
    EXPECT_EQ(F->vRecurso, u"InserirViagem"_qs);
    EXPECT_EQ(estado(8001), u"-"_qs);
}

// The updates no flow runs: each a PUT of the record to the resource's
// address with its key, the code of a 200 reply stored, one ALTERAÇÃO row.
TEST_F(MonitoramentoViagensTest, TrafegusAtualizaVeiculoMotoristaEAjudante)
{
    // The driver's update is addressed by the code stored here, so it has to exist beforehand. The
    // vehicle goes by its plate and the assistant by his CPF, neither of which depends on an
    // earlier answer.
    executa(u"UPDATE kavro_rh.funcionario SET id_motorista_trafegus = 'M-71' WHERE codigo_funcionario = 8001"_qs);
    trafegus.on("PUT", "/ws_rest/public/api/veiculo/QRT4E21", StandInReply::json(200, R"({"codigo":"V-77"})"));
    trafegus.on("PUT", "/ws_rest/public/api/motorista/M-71", StandInReply::json(200, R"({"dados":{"codigo":"M-72"}})"));
    trafegus.on("PUT", "/ws_rest/public/api/ajudante/52998224725", StandInReply::json(200, R"({"codigo_embarcador":"A-13"})"));
    // As a dispatcher would: the credentials first.
    ASSERT_TRUE(janelaDo(1, 8001)->Autenticacao(800, u"Authenticate"_qs));
    // The three replies carry the code in different ways: as codigo, as codigo inside dados, and
    // as codigo_embarcador. The stored values checked below show that each form is understood, and
    // that the assistant's code lands in the same column as a driver's.
    EXPECT_TRUE(F->AtualizarVeiculo(800, u"AtualizarVeiculo"_qs));
    EXPECT_TRUE(F->AtualizarMotorista(800, u"AtualizarMotorista"_qs));
    EXPECT_TRUE(F->AtualizarAjudante(800, u"AtualizarAjudante"_qs));

    EXPECT_EQ(caminhos(trafegus), (QStringList{u"PUT /ws_rest/public/api/veiculo/QRT4E21"_qs,
                                               u"PUT /ws_rest/public/api/motorista/M-71"_qs,
                                               u"PUT /ws_rest/public/api/ajudante/52998224725"_qs}));
    // The assistant goes with his own name.
    const QList<QByteArray> corpos{R"({"placa":"QRT4E21","tipo_veiculo":"2"})",
                                   R"({"cpf_motorista":"39053344705","nome":"Joaquim Pereira da Silva"})",
                                   R"({"cpf_ajudante":"52998224725","nome":"Antônio Carlos Souza"})"};
    // Compares bodies and headers in the order of the three calls, so corpos has to be kept in
    // that order.
    for (int i = 0; i < 3; ++i) {
        const StandInRequest &r = trafegus.requests().at(i);
        EXPECT_EQ(r.body, corpos.at(i));
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        EXPECT_EQ(r.header("X-App-Trafegus"), QByteArray("123"));
        EXPECT_EQ(r.header("Authorization"), "Basic " + QByteArray("valtrino.demo:demo-trafegus-2026").toBase64());
    }
    EXPECT_EQ(valor(u"SELECT id_integracao_trafegus FROM kavro_fro.equipamento WHERE codigo_equipamento = 8001"_qs), u"V-77"_qs);
    EXPECT_EQ(valor(u"SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 8001"_qs), u"M-72"_qs);
    EXPECT_EQ(valor(u"SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 8002"_qs), u"A-13"_qs);
    EXPECT_EQ(linhasLog(), (QStringList{
                               u"ATUALIZARVEICULO | AtualizarVeiculo Placa: QRT4E21 ALTERAÇÃO | 8001 | Integração Concluida"_qs,
                               u"ATUALIZARMOTORISTA | AtualizarMotorista Romaneio: 8001 ALTERAÇÃO | 8001 | Integração Concluida"_qs,
                               u"ATUALIZARAJUDANTE | AtualizarAjudante Romaneio: 8001 ALTERAÇÃO | 8002 | Integração Concluida"_qs,
                           }));
    EXPECT_EQ(valor(u"SELECT string_agg(DISTINCT mensagem_retorno, ',') FROM kavro_mat.integracao_log"_qs), u"Sucesso"_qs);
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)),
              (QStringList{u"Atualizando veículo"_qs, u"Atualizando motorista"_qs, u"Atualizando judante"_qs}));

    // Refused: nothing stored, the red line, a row with the status, a silent abort.
    trafegus.on("PUT", "/ws_rest/public/api/veiculo/QRT4E21", StandInReply::json(404, R"({"erro":"placa desconhecida"})"));
    // Abort ends the action without a message box. The log line, the row and the window's result
    // fields are written before it is thrown, which is why they can be checked afterwards.
    EXPECT_THROW(F->AtualizarVeiculo(800, u"AtualizarVeiculo"_qs), Abort);
    EXPECT_EQ(valor(u"SELECT id_integracao_trafegus FROM kavro_fro.equipamento WHERE codigo_equipamento = 8001"_qs), u"V-77"_qs);
    const QList<Linha> linhas = LinhasDoLog(F->memoRetorno);
    EXPECT_EQ(linhas.last().texto, uR"(Atenção! Falha na Busca de Veículo - {"erro":"placa desconhecida"})"_qs);
    EXPECT_EQ(linhas.last().cor, QColor(Qt::red));
    EXPECT_EQ(linhasLog().last(),
              u"ATUALIZARVEICULO | AtualizarVeiculo Placa: QRT4E21 ALTERAÇÃO | 8001 | Integração Pendente (Cliente)"_qs);
    EXPECT_EQ(F->vMsgRetorno, u"Falha"_qs);
    EXPECT_EQ(F->vIdentificador, u"AtualizarVeiculo Placa: QRT4E21"_qs);

    // A driver Trafegus gave no code is not sent.
    executa(u"UPDATE kavro_rh.funcionario SET id_motorista_trafegus = NULL WHERE codigo_funcionario = 8001"_qs);
    ASSERT_TRUE(janelaDo(1, 8001)->Autenticacao(800, u"Authenticate"_qs));
    // Cleared after the credentials step, so that the empty list further down speaks for the
    // update alone.
    trafegus.clearRequests();
    EXPECT_THROW(F->AtualizarMotorista(800, u"AtualizarMotorista"_qs), Abort);
    EXPECT_TRUE(trafegus.requests().isEmpty());
    // Nothing was sent and there is no reply to quote, so the text ends right after the dash.
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)).last(), u"Atenção! Falha na Atualização do Motorista - "_qs);
}

// --- Validation ------------------------------------------------------------

TEST_F(MonitoramentoViagensTest, MensagensDaValidacao)
{
    // One row is one click on a window prepared by SQL. empresa chooses the layout (1 for T, 2 for
    // P), acao names the button, and mensagens is the complete log expected, so one line too many
    // fails as well.
    struct Caso {
        const char *nome;
        int empresa, romaneio;
        const char *preparo; // SQL before the window opens, or null
        const char *acao;
        QStringList mensagens;
    };
    const QString api = u"Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
                        u"Parâmetros Comerciais, aba Sistema Monitoramento"_qs;
    // The first case breaks two rules at once and expects two lines, which shows that the check
    // goes on after its first finding. The case without a POI expects two blanks in "pedido  não",
    // because the message concerns no single order and the number between them is empty.
    const Caso casos[] = {
        {"T sem PGR e agendada", 1, 8001,
         "UPDATE kavro_ven.parametros SET codigo_pgr_padrao = NULL WHERE codigo_empresa = 1;"
         "UPDATE kavro_ven.romaneio SET status_monitoramento = '1' WHERE sequencial_romaneio = 8001",
         "Envia",
         {u"Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
          u"Parâmetros Comerciais, aba Sistema Monitoramento"_qs,
          u"Atenção Viagem Agendada, utilize a opção resolve!"_qs}},
        {"T sem API", 1, 8001, "UPDATE kavro_ven.parametros SET id_api_carga_trafegus = NULL WHERE codigo_empresa = 1",
         "Envia", {api}},
        {"T resolve não enviada", 1, 8001, nullptr, "Resolve", {u"Atenção, viagem não enviada, utilize o botão Envia"_qs}},
        {"T envia cancelada", 1, 8001, "UPDATE kavro_ven.romaneio SET status_monitoramento = '3' WHERE sequencial_romaneio = 8001",
         "Envia", {u"Atenção Viagem Cancelada"_qs}},
        {"P cancela não liberada", 2, 8002, nullptr, "Cancela", {u"Atenção viagem não liberada!"_qs}},
        {"P envia liberada", 2, 8002, "UPDATE kavro_ven.romaneio SET status_monitoramento = '3' WHERE sequencial_romaneio = 8002",
         "Envia", {u"Viagem Liberada"_qs}},
        {"P envia em liberação", 2, 8002,
         "UPDATE kavro_ven.romaneio SET status_monitoramento = '2' WHERE sequencial_romaneio = 8002", "Envia",
         {u"Viagem em Liberação, utilize a opção Resolve"_qs}},
        {"P pedido sem rota", 2, 8002, "UPDATE kavro_ven.pedido SET rota_monitoramento_id = NULL WHERE numero_pedido = 8012",
         "Envia", {u"Atenção, pedido 80012 não possui id de monitoramento informado "_qs}},
        {"P sem POI", 2, 8002, "UPDATE kavro_ven.pedido SET rota_monitoramento_poi = NULL WHERE numero_pedido IN (8011, 8012)",
         "Envia", {u"Atenção, pedido  não possui poi de monitoramento informado "_qs}},
        {"P sem API", 2, 8002, "UPDATE kavro_ven.parametros SET id_api_carga_pathfind = NULL WHERE codigo_empresa = 2",
         "Envia", {api}},
    };
    respondeSim();
    for (const Caso &c : casos) {
        // A preparation may hold several statements separated by semicolons, while executa takes
        // one at a time. None of these texts has a semicolon inside a value, so a plain split is
        // enough.
        if (c.preparo)
            for (const QString &sql : QString::fromUtf8(c.preparo).split(u';'))
                executa(sql);
        janelaDo(c.empresa, c.romaneio);
        const QString acao = QString::fromLatin1(c.acao);
        if (acao == u"Envia")
            F->btn_EnviaClick(nullptr);
        else if (acao == u"Resolve")
            F->btnCorrigeClick(nullptr);
        else
            F->btnCancelaClick(nullptr);
        const QList<Linha> linhas = LinhasDoLog(F->memoRetorno);
        EXPECT_EQ(Textos(linhas), c.mensagens) << c.nome;
        for (const Linha &l : linhas)
            EXPECT_EQ(l.cor, QColor(Qt::red)) << c.nome;
        EXPECT_EQ(F->vStatusCode, 999) << c.nome;
        // Starting afresh by hand gives the next case the original rows, no window and an empty
        // log. The message hook goes with TearDown and is installed again after SetUp.
        TearDown();
        SetUp();
        respondeSim();
    }
    EXPECT_TRUE(trafegus.requests().isEmpty());
    EXPECT_TRUE(pathfind.requests().isEmpty());
}

// --- Pathfind ------------------------------------------------------------

TEST_F(MonitoramentoViagensTest, PathfindEnviaResolveECancela)
{
    respondeSim();
    // Sending takes three steps: login, confirmation of the loading, request for the release. The
    // shipment passes through state 1 after the second and reaches 2 with the third, where it
    // waits until a query reports that the release is done.
    janelaDo(2, 8002)->btn_EnviaClick(nullptr);
    EXPECT_EQ(estado(8002), u"2"_qs);
    EXPECT_EQ(caminhos(pathfind), (QStringList{u"POST /api/auth/login"_qs, u"POST /api/route/loading"_qs,
                                               u"POST /api/route/ROTA-7781/release"_qs}));
    EXPECT_EQ(pathfind.requests().at(0).body,
              QByteArray(R"({"operationCode":"OP-VALTRINO","userCode":"valtrino.demo","uuid":"6f1d2c3b-demo-pathfind-2026"})"));
    // Both orders of the shipment share one route, so they become a single entry with two points,
    // not two entries.
    EXPECT_EQ(pathfind.requests().at(1).body, QByteArray(R"([{"idRoute":"ROTA-7781","pois":["POI-5501","POI-5502"]}])"));
    EXPECT_EQ(pathfind.requests().at(1).header("Authorization"), QByteArray("Bearer tok-novo-481"));
    // The reply gives no lifetime, so the token is stored with 120 minutes: 21:10 becomes 23:10.
    EXPECT_EQ(valorAdmin(u"SELECT token || ' ' || to_char(validade_token, 'DD/MM/YYYY HH24:MI:SS') FROM kavro_mat.integracao_api"
                    " WHERE id_integracao_api = 801"_qs),
              u"tok-novo-481 17/12/2026 23:10:00"_qs);
    // The login's row keeps neither the uuid nor the token.
    EXPECT_EQ(valor(u"SELECT json_envio || ' ' || json_retorno FROM kavro_mat.integracao_log l"
                    " WHERE l.id_integracao_recurso = 820"_qs),
              u"{\"operationCode\":\"OP-VALTRINO\",\"userCode\":\"***\",\"uuid\":\"***\"} {\"token\":\"***\"}"_qs);

    // Resolve in state 2 queries the release; the token of the login is reused.
    F->btnCorrigeClick(nullptr);
    EXPECT_EQ(estado(8002), u"3"_qs);
    // Three requests came from sending, so the fourth is the query alone and no second login took
    // place.
    EXPECT_EQ(pathfind.requests().size(), 4);
    EXPECT_EQ(pathfind.lastRequest().method, QByteArray("GET"));

    // The reverted shipment gets the state '0'; it does not return to the empty one it started
    // with.
    F->btnCancelaClick(nullptr);
    EXPECT_EQ(estado(8002), u"0"_qs);
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)).last(), u"Liberação de Viagem Cancelada"_qs);
    EXPECT_EQ(linhasLog(), (QStringList{
                               u"AUTHENTICATE | Atualização Token INCLUSÃO | 8002 | Integração Concluida"_qs,
                               u"CONFIRMARCARREGAMENTO | Confirmação de Careregamento Concluído INCLUSÃO | 8002 | Integração Concluida"_qs,
                               u"CONSULTARLIBERACAOVIAGEM | Liberação de Viagem Concluído INCLUSÃO | 8002 | Integração Concluida"_qs,
                               u"CONSULTALIBERACAOVIAGEM | Processo de Liberação de Viagem Concluído INCLUSÃO | 8002 | Integração Concluida"_qs,
                               u"REVERTERLIBERACAOVIAGEM | Processo de Cancelamento da Liberação de Viagem Concluído INCLUSÃO | 8002 | Integração Concluida"_qs,
                           }));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(MonitoramentoViagensTest, PathfindRespostasDaLiberacao)
{
    // A release answered 200 instead of 202 is a failure; the shipment stays at 1.
    pathfind.on("POST", "/api/route/ROTA-7781/release", StandInReply::json(200, R"({"status":"PENDING"})"));
    janelaDo(2, 8002)->btn_EnviaClick(nullptr);
    EXPECT_EQ(estado(8002), u"1"_qs);
    // Skips the four lines of login and loading. What is left has to be the failure line with the
    // raw reply, followed by an empty line.
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)).mid(4),
              (QStringList{u"Atenção! Falha na Liberação da Viagem - {\"status\":\"PENDING\"}"_qs, QString()}));
    EXPECT_EQ(valor(u"SELECT json_envio FROM kavro_mat.integracao_log ORDER BY id_integracao_log DESC LIMIT 1"_qs),
              u"Apenas url: "_qs + pathfind.url(u"/api/route/ROTA-7781/release"_qs));

    // Resolve in state 1 requests the release and does not query it yet.
    pathfind.on("POST", "/api/route/ROTA-7781/release", StandInReply::json(202, R"({})"));
    // What Resolve does depends on the state. From 1 it repeats the release request and stops
    // there; only from 2 does it query. Two clicks are therefore needed to get from 1 to 3.
    F->btnCorrigeClick(nullptr);
    EXPECT_EQ(estado(8002), u"2"_qs);
    EXPECT_EQ(pathfind.lastRequest().method, QByteArray("POST"));

    // DONE on a 404 still releases.
    pathfind.on("GET", "/api/route/ROTA-7781/release", StandInReply::json(404, R"({"status":"DONE"})"));
    F->btnCorrigeClick(nullptr);
    EXPECT_EQ(estado(8002), u"3"_qs);

    // A query without "status" fails; the state stays.
    executa(u"UPDATE kavro_ven.romaneio SET status_monitoramento = '2' WHERE sequencial_romaneio = 8002"_qs);
    // The word DONE is present, but under another member. The query looks for "status" by name, so
    // this counts as a failure and not as a release.
    pathfind.on("GET", "/api/route/ROTA-7781/release", StandInReply::json(200, R"({"situacao":"DONE"})"));
    F->memoRetorno->clear();
    F->btnCorrigeClick(nullptr);
    EXPECT_EQ(estado(8002), u"2"_qs);
    EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno)).contains(u"Atenção! Falha na Liberação da Viagem - {\"situacao\":\"DONE\"}"_qs));

    // A query still pending informs and changes nothing.
    pathfind.on("GET", "/api/route/ROTA-7781/release", StandInReply::json(200, R"({"status":"RUNNING"})"));
    F->memoRetorno->clear();
    F->btnCorrigeClick(nullptr);
    EXPECT_EQ(estado(8002), u"2"_qs);
    const QList<Linha> linhas = LinhasDoLog(F->memoRetorno);
    EXPECT_EQ(linhas.last().texto, u"Processo de Liberação Viagem pendente no Pathfind"_qs);
    // The highlight colour and not red: a release still under way is information, and the state
    // stays at 2 so that Resolve can be used again.
    EXPECT_EQ(linhas.last().cor, TF_IntegracaoMonitoramentoViagens::CorDestaque());
}

TEST_F(MonitoramentoViagensTest, PathfindTokenDoCacheAte120Minutos)
{
    // Template that stores a token with the expiry given as %1. It is compared with the test clock
    // at 21:10:00, so one second decides between the two halves of this test.
    const QString guarda = u"UPDATE kavro_mat.integracao_api SET token = 'tok-cache', validade_token = '%1'"
                           u" WHERE id_integracao_api = 801"_qs;
    executa(guarda.arg(u"2026-12-17 21:10:00"_qs)); // expires exactly now: still valid
    janelaDo(2, 8002)->btn_EnviaClick(nullptr);
    EXPECT_EQ(caminhos(pathfind).first(), u"POST /api/route/loading"_qs);
    EXPECT_EQ(pathfind.requests().first().header("Authorization"), QByteArray("Bearer tok-cache"));

    // Clears the stored token, the state, the recorded requests and the window of the first half.
    // Otherwise the shipment would already be in state 2 and would not be sent again.
    TearDown();
    SetUp();
    executa(guarda.arg(u"2026-12-17 21:09:59"_qs)); // one second ago: a new token
    janelaDo(2, 8002)->btn_EnviaClick(nullptr);
    EXPECT_EQ(caminhos(pathfind).first(), u"POST /api/auth/login"_qs);
    // Index 0 is the login, so index 1 is the first request that uses the token just obtained.
    EXPECT_EQ(pathfind.requests().at(1).header("Authorization"), QByteArray("Bearer tok-novo-481"));
}

TEST_F(MonitoramentoViagensTest, PathfindTokenRecusadoRenovaUmaVez)
{
    // By the clock this token is good until 22:00, so only the server can tell that it is no
    // longer accepted.
    executa(u"UPDATE kavro_mat.integracao_api SET token = 'tok-revogado', validade_token = '2026-12-17 22:00:00'"
            u" WHERE id_integracao_api = 801"_qs);
    // Answers by the token received: the stored one gets 401, another one succeeds. A fixed 401
    // would refuse the renewed token too, and the repetition could never work.
    pathfind.on("POST", "/api/route/loading", [](const StandInRequest &r) {
        return r.header("Authorization") == "Bearer tok-revogado" ? StandInReply::json(401, R"({"erro":"token"})")
                                                                  : StandInReply::json(200, R"({})");
    });
    janelaDo(2, 8002)->btn_EnviaClick(nullptr);
    // The refused request appears twice with the login between the two. The user sees none of
    // this: sending goes on to the release and the shipment reaches state 2.
    EXPECT_EQ(caminhos(pathfind), (QStringList{u"POST /api/route/loading"_qs, u"POST /api/auth/login"_qs,
                                               u"POST /api/route/loading"_qs, u"POST /api/route/ROTA-7781/release"_qs}));
    EXPECT_EQ(estado(8002), u"2"_qs);
}

TEST_F(MonitoramentoViagensTest, PathfindLoginQueFalhaNaoRenovaOTokenVelho)
{
    // Expired more than two hours before the test clock, so a login is due before anything else.
    executa(u"UPDATE kavro_mat.integracao_api SET token = 'tok-velho', validade_token = '2026-12-17 19:00:00'"
            u" WHERE id_integracao_api = 801"_qs);
    // The status is 200 but the reply has no token. That has to count as a failed login, or the
    // old token would be given a new lifetime.
    pathfind.on("POST", "/api/auth/login", StandInReply::json(200, R"({"erro":"uuid inválido"})"));
    janelaDo(2, 8002)->btn_EnviaClick(nullptr);

    // The login is the only request: without a token neither the loading nor the release is
    // attempted.
    EXPECT_EQ(caminhos(pathfind), QStringList{u"POST /api/auth/login"_qs});
    const QList<Linha> linhas = LinhasDoLog(F->memoRetorno);
    EXPECT_EQ(linhas.at(0).texto, u"Erro ao executar {\"erro\":\"uuid inválido\"}"_qs);
    EXPECT_EQ(linhas.at(0).cor, QColor(Qt::red));
    EXPECT_EQ(linhasLog(), QStringList{u"AUTHENTICATE | Atualização Token Falha INCLUSÃO | 8002 | Integração Pendente (Falha)"_qs});
    // Neither the token nor the login's pointer moved: the next operation asks again.
    EXPECT_EQ(valorAdmin(u"SELECT token || ' ' || COALESCE(r.ponteiro_integracao, '-') FROM kavro_mat.integracao_api a"
                    " JOIN kavro_mat.integracao_recurso r ON r.id_integracao_api = a.id_integracao_api"
                    " WHERE r.id_integracao_recurso = 820"_qs),
              u"tok-velho -"_qs);
    EXPECT_EQ(estado(8002), u"-"_qs);
}

// --- Ravex over REST: the password grant ------------------------------------------------------------

TEST_F(MonitoramentoViagensTest, RavexObtemTokenPelaSenha)
{
    executa(u"UPDATE kavro_mat.integracao_api SET url = '%1' WHERE id_integracao_api = 802"_qs.arg(pathfind.url(u"/ravex"_qs)));
    // Company 3 exists for this test alone, with layout 'X' and API row 802. TearDown deletes the
    // row.
    executa(u"INSERT INTO kavro_ven.parametros (codigo_empresa, layout_integracao, id_api_ravex) VALUES (3, 'X', 802)"_qs);
    pathfind.on("POST", "/ravex/oauth/token",
                StandInReply::json(200, R"({"access_token":"rvx-77","token_type":"bearer","expires_in":3600})"));
    janelaDo(3, 8001)->btn_EnviaClick(nullptr);

    EXPECT_FALSE(F->Q_Romaneio->Active()); // the Ravex layout loads no shipment unless invoicing
    // Shipment 8001 is not company 3's: the trip look-up goes without an identifier.
    ASSERT_EQ(caminhos(pathfind),
              (QStringList{u"POST /ravex/oauth/token"_qs, u"GET /ravex/viagens-faturadas/identificador/"_qs}));
    // Copied, so that the checks below work on this one request whatever happens to the server's
    // list.
    const StandInRequest login = pathfind.requests().first();
    EXPECT_EQ(login.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(login.body, QByteArray("grant_type=password&username=valtrino.demo&password=demo-ravex-2026"));
    // The account travels in the form body, and there is no token yet to put into an Authorization
    // header.
    EXPECT_FALSE(login.hasHeader("Authorization"));
    EXPECT_EQ(F->accessToken, u"rvx-77"_qs);
    // The reply's expires_in of 3600 seconds overrides the default: 21:10 plus one hour is 22:10.
    EXPECT_EQ(valorAdmin(u"SELECT token || ' ' || to_char(validade_token, 'HH24:MI:SS') FROM kavro_mat.integracao_api"
                    " WHERE id_integracao_api = 802"_qs),
              u"rvx-77 22:10:00"_qs);
    EXPECT_EQ(valor(u"SELECT json_envio || ' ' || json_retorno FROM kavro_mat.integracao_log WHERE id_integracao_recurso = 840"_qs),
              u"{} {\"access_token\":\"***\",\"token_type\":\"bearer\",\"expires_in\":3600}"_qs);
}

// --- Ravex over REST: the invoiced trip ------------------------------------------------------------

// Ravex as its invoiced-trip registrations answer: nothing is found by the
// look-ups, every registration succeeds and answers an id made of what was
// registered (delivery "E-" + reference point, invoice "N-" + number, item
// "I-" + product reference).
class RavexViagemFaturadaTest : public MonitoramentoViagensTest
{
protected:
    void SetUp() override
    {
        // The base fixture first: the lines below change rows it has just set, and executa needs
        // its connection.
        MonitoramentoViagensTest::SetUp();
        ravex.clearRequests();
        executa(u"UPDATE kavro_mat.integracao_api SET url = '%1' WHERE id_integracao_api = 802"_qs.arg(ravex.url(u"/api"_qs)));
        // Turns company 1, normally layout T, into a company of this layout for the length of the
        // test. The TearDown of the base fixture sets it back to 'T'.
        executa(u"UPDATE kavro_ven.parametros SET layout_integracao = 'X' WHERE codigo_empresa = 1"_qs);
        ravex.on("POST", "/api/oauth/token", StandInReply::json(200, R"({"access_token":"rvx-1","expires_in":3600})"));
        // "Not found" comes as a 200 with success false and no data, so it is the body that has to
        // be read here.
        const QByteArray naoEncontrado = R"({"success":false,"data":null})";
        ravex.on("GET", "/api/viagens-faturadas/identificador/8003", StandInReply::json(200, naoEncontrado));
        ravex.on("POST", "/api/viagens-faturadas", StandInReply::json(200, R"({"success":true,"data":"V-900"})"));
        for (const char *pr : {"PR-8001", "PR-8002"})
            ravex.on("GET", QByteArray("/api/viagens-faturadas/V-900/entregas/") + pr, StandInReply::json(200, naoEncontrado));
        ravex.on("POST", "/api/viagens-faturadas/V-900/entregas", [](const StandInRequest &r) {
            return dados("E-", r, "pontoReferenciaId");
        });
        // Both invoices are registered under both deliveries, including the pairs that do not
        // belong together. An item sent to the wrong place would still get an answer and then
        // appear in the list of paths, where the comparison shows exactly what went wrong.
        for (const char *e : {"E-PR-8001", "E-PR-8002"}) {
            const QByteArray entrega = QByteArray("/api/viagens-faturadas/V-900/entregas/") + e + "/notas-fiscais";
            ravex.on("POST", entrega, [](const StandInRequest &r) { return dados("N-", r, "numero"); });
            for (const char *n : {"/N-70021/itens", "/N-70022/itens"})
                ravex.on("POST", entrega + n, [](const StandInRequest &r) { return dados("I-", r, "referenciaItem"); });
        }
        ravex.on("PUT", "/api/viagens-faturadas/V-900/cancelar", StandInReply::json(200, R"({"success":true,"data":null})"));
    }

    // Builds a success reply whose id is the prefix plus one member of the request body. For a
    // delivery with pontoReferenciaId "PR-8002" and the prefix "E-" the id is "E-PR-8002". An id
    // stored in the tables thus tells which record was sent for it. The value goes into the JSON
    // text as it is, so the member chosen must not contain quotes.
    static StandInReply dados(const char *prefixo, const StandInRequest &r, const char *campo)
    {
        const Json corpo = JsonDoTexto(QString::fromUtf8(r.body));
        const QString id = QString::fromLatin1(prefixo) + JsonValorTexto(corpo[campo]);
        return StandInReply::json(200, R"({"success":true,"data":")" + id.toUtf8() + "\"}");
    }

    // Clears the requests first, so that indexes count from this click. Each call opens a new
    // window; the token and the ids therefore reach a second call only through the database.
    TF_IntegracaoMonitoramentoViagens *envia()
    {
        ravex.clearRequests();
        janelaDo(1, 8003)->btn_EnviaClick(nullptr);
        return F;
    }

    QString ids()
    {
        // Four groups separated by blanks: trip, deliveries by order, invoices, items. Only a
        // delivery without an id is shown as '-'. A NULL in another whole group makes the entire
        // result NULL, so this helper suits a trip that was sent, and the tests of a cancelled or
        // unsent one count the columns directly.
        return valor(u"SELECT (SELECT id_viagem_monitoramento FROM kavro_ven.romaneio WHERE sequencial_romaneio = 8003)"
                     " || ' ' || (SELECT string_agg(COALESCE(id_entrega_monitoramento, '-'), ',' ORDER BY numero_pedido)"
                     "              FROM kavro_ven.pedido WHERE sequencial_romaneio = 8003)"
                     " || ' ' || (SELECT string_agg(id_integracao_monitoramento, ',' ORDER BY id_nota_fiscal)"
                     "              FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal IN (8021, 8022))"
                     " || ' ' || (SELECT string_agg(id_integracao_monitoramento, ',' ORDER BY id_item_nota)"
                     "              FROM kavro_nfe.item_nota WHERE id_nota_fiscal IN (8021, 8022))"_qs);
    }

    // Returns the first request that matches. Deliveries are posted twice to the same path, so for
    // those a test has to walk the list itself. The text for a missing request makes the
    // comparison fail with a readable reason.
    QString corpo(const QByteArray &metodo, const QByteArray &caminho)
    {
        for (const StandInRequest &r : ravex.requests())
            if (r.method == metodo && r.path == caminho)
                return QString::fromUtf8(r.body);
        return u"(não enviado)"_qs;
    }

    // A separate server for API row 802, so that requests of this layout never mix with those of
    // the other two.
    StandInServer ravex;
};

TEST_F(RavexViagemFaturadaTest, EnviaTudoUmaVezEDepoisNadaMais)
{
    envia();
    // The cancelled order 8023 has no delivery; each invoice goes to its own
    // order's delivery (70021 is order 8021's although the first delivery is
    // order 8022's) and each item to its own invoice.
    EXPECT_EQ(caminhos(ravex), (QStringList{
                                   u"POST /api/oauth/token"_qs,
                                   u"GET /api/viagens-faturadas/identificador/8003"_qs,
                                   u"POST /api/viagens-faturadas"_qs,
                                   u"GET /api/viagens-faturadas/V-900/entregas/PR-8002"_qs,
                                   u"POST /api/viagens-faturadas/V-900/entregas"_qs,
                                   u"GET /api/viagens-faturadas/V-900/entregas/PR-8001"_qs,
                                   u"POST /api/viagens-faturadas/V-900/entregas"_qs,
                                   u"POST /api/viagens-faturadas/V-900/entregas/E-PR-8001/notas-fiscais"_qs,
                                   u"POST /api/viagens-faturadas/V-900/entregas/E-PR-8001/notas-fiscais/N-70021/itens"_qs,
                                   u"POST /api/viagens-faturadas/V-900/entregas/E-PR-8001/notas-fiscais/N-70021/itens"_qs,
                                   u"POST /api/viagens-faturadas/V-900/entregas/E-PR-8002/notas-fiscais"_qs,
                                   u"POST /api/viagens-faturadas/V-900/entregas/E-PR-8002/notas-fiscais/N-70022/itens"_qs,
                               }));
    // Read against the paths above: the two invoices hold three items, and product 8002 appears in
    // both, hence I-8002 twice. The '-' is the cancelled order, which stays in the shipment
    // without a delivery.
    EXPECT_EQ(ids(), u"V-900 E-PR-8001,E-PR-8002,- N-70021,N-70022 I-8001,I-8002,I-8002"_qs);
    EXPECT_EQ(ravex.requests().at(2).header("Authorization"), QByteArray("Bearer rvx-1"));

    // The trip's forecast is the workstation's 21:10 in São Paulo, sent as UTC.
    EXPECT_EQ(corpo("POST", "/api/viagens-faturadas"),
              uR"({"identificador":"8003","estimativaInicio":"2026-12-18T00:10:00.000Z","estimativaFim":"2026-12-19T00:10:00.000Z",)"
              uR"("temperaturaMinima":0,"temperaturaMaxima":0,"produto":"","observacoes":"","tipo":"DIS","pesoBrutoTotal":"940.5",)"
              uR"("pesoLiquidoTotal":"910","valor":"1550.5","numeroOrdemCarregamento":"","kmEstimado":"480","quantidadeCaixas":"46",)"
              uR"("possuiOrdemEspecial":false,"divisaoEmpresarial":0,"computarIndicador":true,"origemId":0,"destinoId":0,)"
              uR"("tabelaFreteId":0,"motoristaId":0,"embarcadorId":"77","unidadeId":"31","cooperativaId":"512",)"
              uR"("transportadoraId":"512","veiculoId":"9040","viagemPlanejadaId":0,"projetoId":0})"_qs);
    // Order 8022 is delivered at its delivery place in Uberlândia, 8021 at
    // its customer's address.
    const StandInRequest primeiraEntrega = ravex.requests().at(4);
    // The first delivery sent is that of order 8022, so the sequence number 1 belongs to it
    // although 8021 has the lower order number.
    EXPECT_EQ(QString::fromUtf8(primeiraEntrega.body),
              uR"({"sequencia":"1","quantidadeEstimadaNotasFiscais":"1","latitude":"-18.9186","longitude":"-48.2772",)"
              uR"("dataEstimadaInicioEntrega":null,"dataEstimadaFimEntrega":null,"pesoBruto":"120","pesoLiquido":"110",)"
              uR"("cubagem":0,"tipoCliente":"SUPERMERCADO","cidade":"Uberlândia/MG","bairro":"Distrito Industrial",)"
              uR"("pontoReferenciaId":"PR-8002","agendamentoDataHora":null})"_qs);
    // corpo would return the first of the two deliveries only, so the bodies are collected here,
    // in the order sent.
    QStringList entregas;
    for (const StandInRequest &r : ravex.requests())
        if (r.method == "POST" && r.path == "/api/viagens-faturadas/V-900/entregas")
            entregas << QString::fromUtf8(r.body);
    ASSERT_EQ(entregas.size(), 2);
    EXPECT_TRUE(entregas.at(1).contains(uR"("latitude":"-23.6821","longitude":"-46.6840")"_qs)) << entregas.at(1).toStdString();
    EXPECT_TRUE(entregas.at(1).contains(uR"("cidade":"São Paulo/SP","bairro":"Interlagos")"_qs)) << entregas.at(1).toStdString();
    // The first invoice carries its transport document (issued 18:45 local),
    // the second none.
    EXPECT_EQ(corpo("POST", "/api/viagens-faturadas/V-900/entregas/E-PR-8001/notas-fiscais"),
              uR"({"sequencia":"1","numero":"70021","serie":"1","tipoOperacao":"E","estimativaInicio":null,"estimativaFim":null,)"
              uR"("pesoBruto":"820.5","pesoLiquido":"800","cubagem":0,"valor":"1250.5","quantidadeCaixas":"40",)"
              uR"("observacoes":null,"numeroOrdem":null,"ordemEspecial":false,"numeroCte":"521",)"
              uR"("dataEmissaoCte":"2026-12-17T21:45:00.000Z","valorCte":"1250.5","remetenteId":"77",)"
              uR"("quantidadeEstimadaItens":"40","gerenteId":0,"supervisorId":0,"vendedorId":0,"numeroPedido":"E-PR-8001"})"_qs);
    // Without a transport document the members are left out altogether; they are not sent as null.
    EXPECT_FALSE(corpo("POST", "/api/viagens-faturadas/V-900/entregas/E-PR-8002/notas-fiscais").contains(u"Cte"_qs));
    // Weight: the quantity itself in KG, else the quantity times the product's weight.
    const QStringList itens = {QString::fromUtf8(ravex.requests().at(8).body), QString::fromUtf8(ravex.requests().at(9).body)};
    EXPECT_EQ(itens.at(0), uR"({"sequencia":"1","referenciaItem":"8001","descricaoItem":"Arroz tipo 1 5 kg","unidade":"FD",)"
                           uR"("valorUnitario":"7.5","quantidade":"30","pesoBruto":"780","pesoLiquido":"780","prioridade":"1",)"
                           uR"("validoAte":null,"dataFabricacao":null,"produtoId":"P-1"})"_qs);
    EXPECT_TRUE(itens.at(1).contains(uR"("unidade":"KG","valorUnitario":"4.9","quantidade":"10","pesoBruto":"25.5")"_qs));
    const QStringList log = Textos(LinhasDoLog(F->memoRetorno));
    EXPECT_TRUE(log.contains(u"Viagem Faturada não encontrada"_qs));
    EXPECT_EQ(log.last(), u"Notas Fiscal Concluída"_qs);
    // The sum is nine, one row for each POST. The three look-ups by GET leave no row.
    EXPECT_EQ(linhasLog().size(), 1 + 1 + 2 + 2 + 3); // token, trip, deliveries, invoices, items
    EXPECT_TRUE(linhasLog().contains(u"ENVIARENTREGAS | Confirmação de Envio de Entrega Concluído INCLUSÃO | 80022 | Integração Concluida"_qs))
        << linhasLog().join(u'\n').toStdString();

    // A second "Envia" looks the trip and deliveries up and sends nothing more.
    envia();
    // No login, because the stored token is still valid for the new window. The look-ups still
    // answer "not found", since the replies are unchanged, and yet nothing is registered twice:
    // the ids stored by the first run decide that, not the server's answer.
    EXPECT_EQ(caminhos(ravex), (QStringList{
                                   u"GET /api/viagens-faturadas/identificador/8003"_qs,
                                   u"GET /api/viagens-faturadas/V-900/entregas/PR-8002"_qs,
                                   u"GET /api/viagens-faturadas/V-900/entregas/PR-8001"_qs,
                               }));
    const QStringList segundo = Textos(LinhasDoLog(F->memoRetorno));
    for (const QString &linha : {u"Viagem já está integrado com Ravex"_qs,
                                 u"Entrega do pedido: 80021 já está integrado com Ravex"_qs,
                                 u"Entrega do pedido: 80022 já está integrado com Ravex"_qs,
                                 u"Nota Fiscal Documento: 70021 Série: 1 já está integrado com Ravex"_qs,
                                 u"Item Nota Fiscal: 80212 já está integrado com Ravex"_qs,
                                 u"Nota Fiscal Documento: 70022 Série: 1 já está integrado com Ravex"_qs})
        EXPECT_TRUE(segundo.contains(linha)) << linha.toStdString();
}

TEST_F(RavexViagemFaturadaTest, RomaneioCanceladoNaoEEnviado)
{
    // A cancelled shipment is not loaded by the window.
    executa(u"UPDATE kavro_ven.romaneio SET situacao = 'C' WHERE sequencial_romaneio = 8003"_qs);
    // With nothing loaded the identifier is empty, so the look-up goes to the address that ends in
    // the slash. This reply makes it "not found", and the test then shows that no registration
    // follows.
    ravex.on("GET", "/api/viagens-faturadas/identificador/", StandInReply::json(200, R"({"success":false})"));
    envia();
    EXPECT_EQ(caminhos(ravex), (QStringList{u"POST /api/oauth/token"_qs, u"GET /api/viagens-faturadas/identificador/"_qs}));
    EXPECT_EQ(valor(u"SELECT COALESCE(id_viagem_monitoramento, '-') FROM kavro_ven.romaneio WHERE sequencial_romaneio = 8003"_qs),
              u"-"_qs);
}

TEST_F(RavexViagemFaturadaTest, CancelaLimpaOsIdsOuOsMantemQuandoRavexFalha)
{
    respondeSim();
    envia();
    // The cancellation can only be judged if the ids were there before, so the test stops here if
    // sending failed.
    ASSERT_EQ(ids(), u"V-900 E-PR-8001,E-PR-8002,- N-70021,N-70022 I-8001,I-8002,I-8002"_qs);

    // A server failure leaves every id and says so in red.
    ravex.on("PUT", "/api/viagens-faturadas/V-900/cancelar", StandInReply::json(500, R"({"message":"indisponível"})"));
    // Uses the window envia left open. The ids have to survive a failed cancellation, because the
    // next attempt addresses the trip by its stored id.
    F->btnCancelaClick(nullptr);
    EXPECT_EQ(ids(), u"V-900 E-PR-8001,E-PR-8002,- N-70021,N-70022 I-8001,I-8002,I-8002"_qs);
    const QList<Linha> falha = LinhasDoLog(F->memoRetorno);
    EXPECT_EQ(falha.last().texto, u"Atenção! Falha no Cancelamento da Viagem Faturada - {\"message\":\"indisponível\"}, "
                                  "verique no console de integração"_qs);
    EXPECT_EQ(falha.last().cor, QColor(Qt::red));

    ravex.on("PUT", "/api/viagens-faturadas/V-900/cancelar", StandInReply::json(200, R"({"success":true,"data":null})"));
    ravex.clearRequests();
    F->btnCancelaClick(nullptr);
    ASSERT_EQ(caminhos(ravex), QStringList{u"PUT /api/viagens-faturadas/V-900/cancelar"_qs});
    EXPECT_EQ(ravex.lastRequest().body, QByteArray(R"({"motivoId":20020})"));
    // Four results joined into one text: '-' for the trip and a zero each for orders, invoices and
    // items, together "-000". ids() does not serve here, since it becomes NULL once the trip has
    // no id.
    EXPECT_EQ(valor(u"SELECT COALESCE(id_viagem_monitoramento, '-') FROM kavro_ven.romaneio WHERE sequencial_romaneio = 8003"_qs)
                  + valor(u"SELECT count(*) FROM kavro_ven.pedido WHERE id_entrega_monitoramento IS NOT NULL"_qs)
                  + valor(u"SELECT count(*) FROM kavro_nfe.nota_fiscal WHERE id_integracao_monitoramento IS NOT NULL"_qs)
                  + valor(u"SELECT count(*) FROM kavro_nfe.item_nota WHERE id_integracao_monitoramento IS NOT NULL"_qs),
              u"-000"_qs);
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)).last(), u"Viagem Faturada cancelada com sucesso"_qs);

    // Cancelled, the trip is registered again from the start.
    envia();
    EXPECT_EQ(ids(), u"V-900 E-PR-8001,E-PR-8002,- N-70021,N-70022 I-8001,I-8002,I-8002"_qs);
}

// --- Ravex over REST: the route import ------------------------------------------------------------

class RavexRotasTest : public RavexViagemFaturadaTest
{
protected:
    void SetUp() override
    {
        RavexViagemFaturadaTest::SetUp();
        // The pointer is the moment up to which routes have been fetched, kept as text. Midnight
        // of 17/12 makes the next import ask for exactly that day.
        executa(u"UPDATE kavro_mat.integracao_recurso SET ponteiro_integracao = '17/12/2026 00:00:00'"
                " WHERE id_integracao_recurso = 848"_qs);
        // The two routes vary what the import has to cope with: the distance once as text with a
        // decimal point and once as a number, and the plate once in upper case with a dash and
        // once in lower case without. Both plates mean the same vehicle.
        rotas(R"([{"id":"R-1","distanciaAjustadaemMetros":"12345.6","veiculo":{"Placa":"PXA-7B90"}},
                  {"id":"R-2","distanciaAjustadaemMetros":8000,"veiculo":{"Placa":"pxa7b90"}}])");
        // The order number comes once as a number and once as text. The second order has no
        // loading order of its own and takes over the 2 of the one before it.
        itens("R-1", R"([{"pedido":{"numero":80031,"ordemCarregamento":2}},{"pedido":{"numero":"80032","ordemCarregamento":null}}])");
        itens("R-2", "[]");
    }

    void rotas(const QByteArray &data)
    {
        ravex.on("GET", "/api/roteirizacoes/rotas", StandInReply::json(200, R"({"success":true,"id":"L-1","data":)" + data + "}"));
    }
    // The reply's id is built from the route, so the log row of this request has the key I-R-1 for
    // route R-1.
    void itens(const QByteArray &rota, const QByteArray &data)
    {
        ravex.on("GET", "/api/roteirizacoes/rotas/" + rota + "/itens",
                 StandInReply::json(200, R"({"success":true,"id":"I-)" + rota + R"(","data":)" + data + "}"));
    }

    // Keeps an open window, unlike envia, so the log of several runs piles up. Checks after a
    // second run therefore look for a line that the first run could not have written.
    void processa()
    {
        ravex.clearRequests();
        if (!F)
            janelaDo(1, 0);
        F->btnProcessaRetornoClick(nullptr);
    }

    QString ponteiro()
    {
        return valor(u"SELECT COALESCE(ponteiro_integracao, '-') FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 848"_qs);
    }

    // The imported shipments as "route vehicle km: orders (loading order)".
    QString importados()
    {
        // For route R-1 the result reads "R-1 8002 12 10:80031(2),80032(2)": route, vehicle,
        // kilometres, then liberado 1 and expedido 0 written together, then the orders with their
        // loading order. The orders are joined through both the shipment and the return, so one
        // linked in only one of the two places is missing from the list. The '-' means that
        // nothing was imported.
        return valor(u"SELECT COALESCE(string_agg(r.id_integracao_ravex || ' ' || r.codigo_veiculo || ' ' || r.km_final || ' '"
                     " || r.liberado || r.expedido || ':' || COALESCE((SELECT string_agg(p.sequencial_pedido || '(' || rp.ordem_carregamento || ')', ','"
                     "   ORDER BY p.sequencial_pedido) FROM kavro_ven.pedido p JOIN kavro_ven.retorno_roteirizador_pedido rp"
                     "   ON rp.sequencial_pedido = p.sequencial_pedido AND rp.id_retorno_roteirizador = r.id_retorno_roteirizador"
                     "   WHERE p.sequencial_romaneio = r.sequencial_romaneio), ''), '; ' ORDER BY r.id_integracao_ravex), '-')"
                     " FROM kavro_ven.romaneio r WHERE r.id_integracao_ravex IS NOT NULL"_qs);
    }
};

TEST_F(RavexRotasTest, ImportaCadaRotaUmaVezEMoveOPonteiro)
{
    // A comma locale must not change how "12345.6" reads.
    relogio = DateTime::fromDateTime(2026, 12, 19, 8, 0, 0);
    // A default-constructed QLocale takes on the current default, so this keeps it for restoring.
    // The default holds for the whole process and is put back right after the run, before a check
    // can fail.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    processa();
    QLocale::setDefault(antes);

    // Index 0 is the login; the list of routes comes next.
    const StandInRequest lista = ravex.requests().at(1);
    EXPECT_EQ(lista.path, QByteArray("/api/roteirizacoes/rotas"));
    // The day from the pointer (local midnight) sent as UTC.
    EXPECT_EQ(lista.query, QByteArray("pDataInicial=2026-12-17T03:00:00.000Z&pDataFinal=2026-12-18T03:00:00.000Z"));
    // Dash plates and lower case match "PXA 7B90"; a route without items is
    // still imported; a null loading order keeps the previous one.
    EXPECT_EQ(importados(), u"R-1 8002 12 10:80031(2),80032(2); R-2 8002 8 10:"_qs);
    // 12345.6 metres are 12.3456 kilometres, kept as the whole number 12. Had the comma locale
    // misread the point, the figure would be far off.
    EXPECT_EQ(valor(u"SELECT km_final::text FROM kavro_ven.romaneio WHERE id_integracao_ravex = 'R-1'"_qs), u"12"_qs);
    // The shipment row's other columns as an imported route starts them.
    EXPECT_EQ(valor(u"SELECT concat_ws('|', exportacao, tipo_transporte, expedido, liberado, valor_frete, local_expedicao,"
                    " possui_romaneio_transbordo, codigo_modalidade_frete, frete, data = data_saida, km_inicial, vale, sobra,"
                    " em_expedicao, impresso_faturamento, impresso_estoque, nao_possui_bo, nao_possui_cheque, pagar_descarga,"
                    " pagar_entrega, despesa_adicional_frete, expedicao_palm, usuario_visto IS NOT NULL, valor_pedagio)"
                    " FROM kavro_ven.romaneio WHERE id_integracao_ravex = 'R-1'"_qs),
              u"0|PR|0|1|0.00|L|0|0|E|t|0|0.00|0.00|0|0|0|0|0|0|0|0.00|0|t|0.00"_qs);
    // The day is done: the pointer moves to its end.
    EXPECT_EQ(ponteiro(), u"18/12/2026 00:00:00"_qs);
    EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno)).contains(u"Roteirização id: R-2 concluída..."_qs));

    // The same day again: both routes are skipped, the pointer moves on
    // only up to the present.
    executa(u"UPDATE kavro_mat.integracao_recurso SET ponteiro_integracao = '17/12/2026 00:00:00' WHERE id_integracao_recurso = 848"_qs);
    // The clock goes back to the evening of the 17th, so the end of the requested day is still to
    // come. The earlier run was on the 19th and could move the pointer to the full midnight of the
    // 18th.
    relogio = DateTime::fromDateTime(2026, 12, 17, 21, 10, 0);
    processa();
    // Only the list is requested: the items of a route already imported are not asked for, and the
    // token is still valid.
    EXPECT_EQ(caminhos(ravex), QStringList{u"GET /api/roteirizacoes/rotas"_qs});
    EXPECT_EQ(importados(), u"R-1 8002 12 10:80031(2),80032(2); R-2 8002 8 10:"_qs);
    EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno)).contains(u"Roteirização id: R-1 já importada"_qs));
    executa(u"UPDATE kavro_mat.integracao_recurso SET ponteiro_integracao = '17/12/2026 12:00:00' WHERE id_integracao_recurso = 848"_qs);
    // Even an empty list moves the pointer, here from 12:00 to the clock's 21:10 and not to the
    // end of the day. Routes created later the same evening are thus still found by the next
    // import.
    rotas("[]");
    processa();
    EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno)).contains(u"Nenhuma Roteirização Disponível..."_qs));
    EXPECT_EQ(ponteiro(), u"17/12/2026 21:10:00"_qs);
}

TEST_F(RavexRotasTest, RotaComPedidoRecusadoOuPlacaDesconhecidaEDesfeitaInteira)
{
    struct Caso {
        const char *sql;
        QString mensagem;
    };
    // Each statement spoils order 8032, the second of route R-1. By then the first order has
    // already been accepted, so the case shows that accepted work is undone as well. R-2 is not
    // imported either, as the run ends at the refused route.
    for (const Caso &c : {Caso{"UPDATE kavro_ven.pedido SET codigo_empresa = 2 WHERE numero_pedido = 8032",
                               u"Pedido não é da empresa corrente"_qs},
                          Caso{"UPDATE kavro_ven.pedido SET situacao = 'C' WHERE numero_pedido = 8032", u"Pedido cancelado"_qs},
                          Caso{"UPDATE kavro_ven.pedido SET sequencial_romaneio = 8001 WHERE numero_pedido = 8032",
                               u"Pedido já está vinculado a um romaneio"_qs}}) {
        executa(QString::fromUtf8(c.sql));
        processa();
        // Nothing of the route stays, no transaction stays open, the pointer stays.
        EXPECT_EQ(importados(), u"-"_qs) << c.mensagem.toStdString();
        EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_ven.retorno_roteirizador"_qs), u"0"_qs);
        EXPECT_EQ(valor(u"SELECT COALESCE(sequencial_romaneio::text, '-') FROM kavro_ven.pedido WHERE numero_pedido = 8031"_qs), u"-"_qs);
        // A transaction left open would carry the half-finished route into whatever the window
        // does next.
        EXPECT_FALSE(Database::FindDatabase(u"Data_Base"_qs)->InTransaction());
        EXPECT_EQ(ponteiro(), u"17/12/2026 00:00:00"_qs);
        EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno)).contains(c.mensagem));
        // The log row for the route's items survives, although the route itself was undone.
        EXPECT_TRUE(linhasLog().contains(u"OBTERITENSROTA | Atualização de Ítens Rotas Pendente INCLUSÃO | I-R-1 | Integração Concluida"_qs))
            << linhasLog().join(u'\n').toStdString();
        // Makes the order acceptable again, so that the next case fails for its own reason only.
        // The column situacao is not reset by TearDown, so this line is needed after the last case
        // too.
        executa(u"UPDATE kavro_ven.pedido SET sequencial_romaneio = NULL, codigo_empresa = 1, situacao = 'A' WHERE numero_pedido = 8032"_qs);
    }

    rotas(R"([{"id":"R-9","distanciaAjustadaemMetros":1000,"veiculo":{"Placa":"ZZZ-0000"}}])");
    processa();
    EXPECT_EQ(importados(), u"-"_qs);
    // The inconsistency stays in its table although the route was undone, so the plate that has to
    // be registered can be found there.
    EXPECT_EQ(valor(u"SELECT placa || ' ' || descricao_inconsistencia FROM kavro_ven.retorno_roteirizador_inconsis"_qs),
              u"ZZZ-0000 Veículo não cadastrado."_qs);
    EXPECT_FALSE(Database::FindDatabase(u"Data_Base"_qs)->InTransaction());
    EXPECT_EQ(ponteiro(), u"17/12/2026 00:00:00"_qs);
    EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno)).contains(u"Atenção! Falha na Atualização de Rotas"_qs));
}

TEST_F(RavexRotasTest, CancelarRotasEnviaOsDoisPuts)
{
    ravex.on("PUT", "/api/roteirizacoes/4410/cancelar", StandInReply::json(200, R"({"success":true,"data":"cancelada"})"));
    ravex.on("PUT", "/api/roteirizacoes/4410/pedidos/cancelar", StandInReply::json(200, R"({"success":true,"data":"pedidos"})"));
    // This number fills the address of both requests. It is set after the window has opened and
    // before the click.
    janelaDo(1, 0)->vidRetornoRoteirizador = 4410;
    F->btnCancelaRotaClick(nullptr);
    // The route is cancelled first, its orders second, each by a request of its own. The success
    // line closes the log only after both have succeeded.
    EXPECT_EQ(caminhos(ravex), (QStringList{u"POST /api/oauth/token"_qs, u"PUT /api/roteirizacoes/4410/cancelar"_qs,
                                            u"PUT /api/roteirizacoes/4410/pedidos/cancelar"_qs}));
    const QStringList log = Textos(LinhasDoLog(F->memoRetorno));
    EXPECT_TRUE(log.contains(u"Cancelando Rota..."_qs) && log.contains(u"Cancelando Pedidos..."_qs));
    EXPECT_EQ(log.last(), u"Roteirização Cancelada com sucesso..."_qs);

    // Refused orders: the routing's failure line and the button's row.
    ravex.on("PUT", "/api/roteirizacoes/4410/pedidos/cancelar", StandInReply::json(200, R"({"success":false})"));
    // Now the first PUT still succeeds and the second is refused inside a 200 reply, which is
    // enough for the whole action to be reported as failed.
    F->btnCancelaRotaClick(nullptr);
    EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno))
                    .contains(u"Atenção! Falha no Cancelamento da Roteirização - {\"success\":false}, verifique no console de integração"_qs));
    EXPECT_EQ(F->vRecurso, u"cancelarRota"_qs);
}

// --- Ravex over REST: the cargo ------------------------------------------------------------

TEST_F(RavexViagemFaturadaTest, EnviaCargaSoEnviaOVeiculoDeProprietarioDesconhecido)
{
    ravex.on("POST", "/api/tipos-veiculo", StandInReply::json(200, R"({"success":true,"data":"TV-3"})"));
    // For this look-up a 404 means "owner not known" and not a failure, so the action goes on to
    // the vehicle.
    ravex.on("GET", "/api/transportadoras/cnpj/22.333.444%2F0001-05", StandInReply::json(404, R"({"success":false})"));
    ravex.on("POST", "/api/veiculos", StandInReply::json(200, R"({"success":true,"data":"VE-8"})"));
    // The cargo button works on a vehicle, not on a shipment, hence the shipment number 0 and the
    // vehicle's number set directly.
    janelaDo(1, 0)->vCodigoEquipamento = 8001;
    F->btnEnviaCargaClick(nullptr);
    // Unknown owner: the vehicle goes, weight from the kg capacity, volume from the m³ one.
    EXPECT_EQ(caminhos(ravex), (QStringList{u"POST /api/oauth/token"_qs, u"POST /api/tipos-veiculo"_qs,
                                            u"GET /api/transportadoras/cnpj/22.333.444%2F0001-05"_qs, u"POST /api/veiculos"_qs}));
    EXPECT_EQ(QString::fromUtf8(ravex.requests().at(1).body),
              uR"({"nome":"Cavalo + baú","peso":"14500","cubagem":"28","tara":"8200.5","descricao":"","ehCavalo":false})"_qs);
    // The owner's id goes as null because the look-up found none, while the type uses the id its
    // own registration has just returned. The plate keeps its blank here, unlike in the look-up
    // address of layout T.
    EXPECT_EQ(QString::fromUtf8(ravex.lastRequest().body),
              uR"({"transportadoraId":null,"tipoVeiculoId":"TV-3","frota":"F-12","placa":"QRT 4E21","peso":"14500",)"
              uR"("cubagem":"28","tara":"8200.5","eixos":"3","spot":false,"estrangeiro":false})"_qs);
    EXPECT_TRUE(Textos(LinhasDoLog(F->memoRetorno)).contains(u"Transportadora não localizada"_qs));
    EXPECT_EQ(valor(u"SELECT id_integracao_ravex FROM kavro_fro.equipamento WHERE codigo_equipamento = 8001"_qs), u"VE-8"_qs);

    // Known owner: its id is kept and the vehicle is not sent.
    executa(u"UPDATE kavro_fro.equipamento SET id_integracao_ravex = NULL WHERE codigo_equipamento = 8001"_qs);
    // This look-up delivers the owner's id as "id" and not as "data", the member the registrations
    // use.
    ravex.on("GET", "/api/transportadoras/cnpj/22.333.444%2F0001-05", StandInReply::json(200, R"({"success":true,"id":"T-44"})"));
    ravex.clearRequests();
    F->btnEnviaCargaClick(nullptr);
    // The vehicle type is not sent again, because its id was stored by the first click, and the
    // token is still valid.
    EXPECT_EQ(caminhos(ravex), QStringList{u"GET /api/transportadoras/cnpj/22.333.444%2F0001-05"_qs});
    EXPECT_EQ(valor(u"SELECT id_integracao_ravex FROM kavro_fro.proprietario WHERE id_proprietario = 8002"_qs), u"T-44"_qs);

    // A vehicle type refused with 404: the member's red line, then the
    // button's empty one (no "verifique a URL" text for this button); 400 has it.
    for (const auto &[status, linha] : {std::pair{404, QString()},
                                        std::pair{400, u"Falha de Comunicação, verifique a URL no Cadastro de API"_qs}}) {
        // Forgetting the stored id makes the window register the type again, which is the request
        // meant to fail here.
        executa(u"UPDATE kavro_fro.tipo_frota SET id_integracao_ravex = NULL WHERE codigo_tipo = 8001"_qs);
        ravex.on("POST", "/api/tipos-veiculo", StandInReply::json(status, R"({"success":false})"));
        F->btnEnviaCargaClick(nullptr);
        const QList<Linha> log = LinhasDoLog(F->memoRetorno);
        // Two lines are written on failure, so the detailed one is second from the end and the
        // button's own text is the last. With 404 that last line is empty but still red.
        EXPECT_EQ(log.at(log.size() - 2).texto,
                  uR"(Atenção! Falha no Envio do Tipo Veículo - {"success":false}, verifique no console de integração)"_qs);
        EXPECT_EQ(log.last().texto, linha) << status;
        EXPECT_EQ(log.last().cor, QColor(Qt::red));
    }
}

TEST_F(RavexViagemFaturadaTest, AlterarVeiculoEnviaOVeiculoPeloSeuProprioId)
{
    ravex.on("POST", "/api/tipos-veiculo", StandInReply::json(200, R"({"success":true,"data":"TV-3"})"));
    ravex.on("GET", "/api/transportadoras/cnpj/22.333.444%2F0001-05", StandInReply::json(404, R"({"success":false})"));
    ravex.on("POST", "/api/veiculos", StandInReply::json(200, R"({"success":true,"data":"VE-8"})"));
    ravex.on("PUT", "/api/veiculos/VE-8", StandInReply::json(200, R"({"success":true,"data":"VE-8"})"));
    janelaDo(1, 0)->vCodigoEquipamento = 8001;
    // Prepares the update: this click stores the ids TV-3 and VE-8, which the request below needs
    // for its body and its address.
    F->btnEnviaCargaClick(nullptr);
    ravex.clearRequests();
    EXPECT_TRUE(F->alterarVeiculoRavex(802, u"alterarVeiculo"_qs));
    // Addressed by the vehicle's own id, with its own type (not its owner's).
    ASSERT_EQ(caminhos(ravex), QStringList{u"PUT /api/veiculos/VE-8"_qs});
    // The update sends fewer members than the registration: plate, owner and axles are missing,
    // and spot is true here but false there.
    EXPECT_EQ(QString::fromUtf8(ravex.lastRequest().body),
              uR"({"tipoVeiculoId":"TV-3","frota":"F-12","peso":"14500","cubagem":"28","tara":"8200.5","spot":true})"_qs);
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)).last(), u"Veículo enviado com sucesso..."_qs);

    // Refused: the red line and a silent abort for the caller.
    ravex.on("PUT", "/api/veiculos/VE-8", StandInReply::json(200, R"({"success":false,"message":"placa duplicada"})"));
    // The refusal comes with status 200, so it is the success member that counts. The line in the
    // log and the identifier are written before Abort leaves the method.
    EXPECT_THROW(F->alterarVeiculoRavex(802, u"alterarVeiculo"_qs), Abort);
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)).last(),
              uR"(Atenção! Falha na Atualização do Veículo - {"success":false,"message":"placa duplicada"}, verifique no console de integração)"_qs);
    EXPECT_EQ(F->vIdentificador, u"Atualização de Veículo Pendente"_qs);
}

// --- Ravex over REST: the orders ------------------------------------------------------------

class RavexPedidosTest : public RavexViagemFaturadaTest
{
protected:
    void SetUp() override
    {
        RavexViagemFaturadaTest::SetUp();
        ravex.on("POST", "/api/grupos-referencia", StandInReply::json(200, R"({"success":true,"data":"GR-41"})"));
        // The state's id from this reply becomes part of the next address, so the city cannot be
        // looked up before the state.
        ravex.on("GET", "/api/estados/Brasil/MG", StandInReply::json(200, R"({"success":true,"data":{"id":"UF-31","sigla":"MG"}})"));
        // The city's name is part of the path, percent-encoded from UTF-8: each "ã" becomes %C3%A3
        // and each blank %20, while the hyphen stays. The reply is a list, and the id is taken
        // from its entry.
        ravex.on("GET", "/api/estados/UF-31/cidades/S%C3%A3o%20Jo%C3%A3o%20del-Rei",
                 StandInReply::json(200, R"({"success":true,"data":[{"id":"CID-3162500"}]})"));
        ravex.on("POST", "/api/pontos-referencia", StandInReply::json(200, R"({"success":true,"data":"PR-8041"})"));
        ravex.on("POST", "/api/produtos", [](const StandInRequest &r) { return dados("P-", r, "codigo"); });
        ravex.on("POST", "/api/pedidos", [](const StandInRequest &r) { return dados("PED-", r, "numero"); });
        // The item's id is made from its unit price, since several items of one order share a
        // product. The price 32.9 thus gives IT-32.9, which tells the three items of order 80041
        // apart.
        for (const char *pedido : {"PED-80041", "PED-80042"})
            ravex.on("POST", QByteArray("/api/pedidos/") + pedido + "/itens",
                     [](const StandInRequest &r) { return dados("IT-", r, "valorUnitario"); });
        // The button takes its orders from list number 1, so the list is emptied first and then
        // holds exactly these two. They go in by their sequence numbers, 80041 and 80042; the
        // tables are addressed by the order numbers 8041 and 8042.
        ExcluiClausulaIn(1);
        InsereClausulaIn(1, 80041);
        InsereClausulaIn(1, 80042);
    }

    void TearDown() override
    {
        // The list outlives the window, so it is emptied here to keep the next test from finding
        // these orders.
        ExcluiClausulaIn(1);
        for (const char *sql : {
                 "UPDATE kavro_ven.tipo_cliente SET id_integracao_ravex = NULL WHERE sequencial_tipo_cliente = 8041",
                 "UPDATE kavro_fin.local_entrega SET id_uf_ravex = NULL, id_cidade_ravex = NULL WHERE sequencial_local_entrega = 8041",
                 "UPDATE kavro_fin.cliente SET id_integracao_ravex = NULL, cgc = '274.839.160-87' WHERE codigo_cliente = 8041",
                 "UPDATE kavro_ven.produto SET id_integracao_ravex = NULL WHERE codigo_produto = 8041",
                 "UPDATE kavro_ven.pedido SET id_integracao_ravex = NULL WHERE numero_pedido IN (8041, 8042)",
                 "UPDATE kavro_ven.item_pedido SET id_integracao_ravex = NULL WHERE numero_pedido IN (8041, 8042)",
                 "DELETE FROM kavro_ven.pedido_integracao",
             })
            executa(QString::fromUtf8(sql));
        // After the statements above, since the base TearDown gives up the connection they use.
        RavexViagemFaturadaTest::TearDown();
    }

    void enviaPedidos()
    {
        ravex.clearRequests();
        // Keeps an open window, so a second run writes below the log of the first and counts of a
        // line cover both runs.
        if (!F)
            janelaDo(1, 0);
        F->btnEnviaPedidosClick(nullptr);
    }

    // The ids of order 80041's chain, then the sent state of both orders.
    QString ids()
    {
        // Hides the function of the same name in the base fixture. concat_ws skips a NULL part and
        // string_agg a NULL row, so a missing id would simply vanish; COALESCE writes '-' for the
        // customer's state, the items and the sent orders, where the gap itself is of interest.
        // The order ids have no such mark: if only the first order was sent, the list reads
        // PED-80041 alone.
        return valor(u"SELECT concat_ws(' ', (SELECT id_integracao_ravex FROM kavro_ven.tipo_cliente WHERE sequencial_tipo_cliente = 8041),"
                     " (SELECT id_uf_ravex || '/' || id_cidade_ravex FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = 8041),"
                     " (SELECT COALESCE(id_uf_ravex, '-') FROM kavro_fin.cliente WHERE codigo_cliente = 8041),"
                     " (SELECT id_integracao_ravex FROM kavro_fin.cliente WHERE codigo_cliente = 8041),"
                     " (SELECT id_integracao_ravex FROM kavro_ven.produto WHERE codigo_produto = 8041),"
                     " (SELECT string_agg(id_integracao_ravex, ',' ORDER BY numero_pedido) FROM kavro_ven.pedido WHERE numero_pedido IN (8041, 8042)),"
                     " (SELECT string_agg(COALESCE(id_integracao_ravex, '-'), ',' ORDER BY sequencial_item_pedido) FROM kavro_ven.item_pedido"
                     "   WHERE numero_pedido IN (8041, 8042)),"
                     " (SELECT COALESCE(string_agg(sequencial_pedido || situacao_pedido || situacao_integracao || nome_arquivo, ','"
                     "   ORDER BY sequencial_pedido), '-') FROM kavro_ven.pedido_integracao))"_qs);
    }
};

TEST_F(RavexPedidosTest, EnviaSoOQueRavexNaoConheceEMarcaOPedido)
{
    enviaPedidos();
    // 80041: type, state then city (with the state's id), customer, the
    // cheese once although two items order it, the order, its three items;
    // 80042, whose customer, type, city and product Ravex knows: the order
    // and its item only.
    EXPECT_EQ(caminhos(ravex), (QStringList{
                                   u"POST /api/oauth/token"_qs,
                                   u"POST /api/grupos-referencia"_qs,
                                   u"GET /api/estados/Brasil/MG"_qs,
                                   u"GET /api/estados/UF-31/cidades/S%C3%A3o%20Jo%C3%A3o%20del-Rei"_qs,
                                   u"POST /api/pontos-referencia"_qs,
                                   u"POST /api/produtos"_qs,
                                   u"POST /api/pedidos"_qs,
                                   u"POST /api/pedidos/PED-80041/itens"_qs,
                                   u"POST /api/pedidos/PED-80041/itens"_qs,
                                   u"POST /api/pedidos/PED-80041/itens"_qs,
                                   u"POST /api/pedidos"_qs,
                                   u"POST /api/pedidos/PED-80042/itens"_qs,
                               }));
    // The state and city go to the delivery place, not to the customer.
    EXPECT_EQ(ids(), u"GR-41 UF-31/CID-3162500 - PR-8041 P-8041 PED-80041,PED-80042 IT-32.9,IT-10.5,IT-7.5,IT-7.5 "
                     "80041FEAPI,80042FEAPI"_qs);
    EXPECT_EQ(QString::fromUtf8(ravex.requests().at(1).body), uR"({"nome":"ATACADO"})"_qs);
    // A CPF makes a person ("F"); the delivery place's address; the contact
    // is the customer's contact.
    EXPECT_EQ(QString::fromUtf8(ravex.requests().at(4).body),
              uR"({"codigo":"8041","tipoPessoa":"F","cnPjCpf":"274.839.160-87","numeroIdentificacao":"ISENTO",)"
              uR"("nome":"Márcia Quintão Alves","telefone":"31987654321","email":"marcia@quintao.com.br","contato":"Márcia",)"
              uR"("endereco":"Estrada do Sítio Boa Vista","complemento":"","bairro":" ","cep":"36300000",)"
              uR"("latitude":"-21.1356","longitude":"-44.2614","grupoReferenciaId":"GR-41","cidadeId":"CID-3162500"})"_qs);
    // The product's weights go as the workstation writes them (not marked
    // for a decimal point, unlike the order's amounts).
    EXPECT_EQ(QString::fromUtf8(ravex.requests().at(5).body),
              uR"({"codigo":"8041","descricao":"Queijo minas frescal","unidade":"KG","pesoLiquido":"0,5","pesoBruto":"0,55"})"_qs);
    // The weight of every product (10.4 kg weighed, 20 units of 0.52 kg, 50
    // kg of rice); dates of São Paulo sent as UTC.
    EXPECT_EQ(QString::fromUtf8(ravex.requests().at(6).body),
              uR"({"numero":"80041","estimativaEntrega":"2026-12-21T11:00:00.000Z","dataPedido":"2026-12-17T12:30:00.000Z",)"
              uR"("pesoBruto":"70.80","pesoLiquido":"70.80","valorPedido":"1024.7","observacoes":"Entregar pela manhã",)"
              uR"("unidadeId":"31","pontoReferenciaId":"PR-8041"})"_qs);
    EXPECT_EQ(QString::fromUtf8(ravex.requests().at(7).body), uR"({"quantidade":"20","valorUnitario":"32.9","produtoId":"P-8041"})"_qs);
    const QStringList log = Textos(LinhasDoLog(F->memoRetorno));
    for (const QString &linha : {u"Integrando Pedido 80041..."_qs, u"Pedido 80041 integrado com sucesso..."_qs,
                                 u"Cidade e Estado já parametrizados..."_qs, u"Pedido 80042 integrado com sucesso..."_qs})
        EXPECT_TRUE(log.contains(linha)) << linha.toStdString();
    // Each run closes with a line of 36 dots, so its presence at the end shows that the run was
    // not broken off.
    EXPECT_EQ(log.last(), QString(36, u'.'));

    // Everything is registered: a second run sends nothing and still reports
    // both orders.
    enviaPedidos();
    // Not even a login is made when nothing has to be sent.
    EXPECT_TRUE(caminhos(ravex).isEmpty()) << caminhos(ravex).join(u'\n').toStdString();
    // Two, because the same window holds the lines of both runs. The table keeps one row per order
    // all the same, as the next check shows.
    EXPECT_EQ(Textos(LinhasDoLog(F->memoRetorno)).count(u"Pedido 80041 integrado com sucesso..."_qs), 2);
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_ven.pedido_integracao"_qs), u"2"_qs);
}

TEST_F(RavexPedidosTest, TipoDePessoaPeloDocumento)
{
    // The documents are SQL literals with their quotes, so that NULL can stand in the same list.
    // Fourteen digits make a company ("J"), with or without punctuation; eleven digits or no
    // document at all make a person ("F").
    const std::pair<const char *, const char *> casos[] = {
        {"'274.839.160-87'", "F"}, {"'33.444.555/0001-10'", "J"}, {"'33444555000110'", "J"}, {"NULL", "F"}};
    for (const auto &[documento, tipo] : casos) {
        // Only the customer's own id is cleared. From the second round on the customer is thus the
        // one thing left to register, and its body can be read without going through the whole
        // chain again.
        executa(u"UPDATE kavro_fin.cliente SET id_integracao_ravex = NULL, cgc = %1 WHERE codigo_cliente = 8041"_qs
                    .arg(QString::fromLatin1(documento)));
        enviaPedidos();
        const Json ponto = JsonDoTexto(corpo("POST", "/api/pontos-referencia"));
        EXPECT_EQ(JsonValorTexto(ponto["tipoPessoa"]), QString::fromLatin1(tipo)) << documento;
    }
}

TEST_F(RavexPedidosTest, EstadoDesconhecidoSegueSemCidade)
{
    ravex.on("GET", "/api/estados/Brasil/MG", StandInReply::json(200, R"({"success":false,"data":null})"));
    // With no state id the address has an empty segment, hence the two slashes. The city is still
    // asked for, and its "not found" is scripted here.
    ravex.on("GET", "/api/estados//cidades/S%C3%A3o%20Jo%C3%A3o%20del-Rei", StandInReply::json(200, R"({"success":false})"));
    enviaPedidos();
    const QList<Linha> log = LinhasDoLog(F->memoRetorno);
    QStringList destaques;
    for (const Linha &l : log)
        if (l.cor == TF_IntegracaoMonitoramentoViagens::CorDestaque())
            destaques << l.texto;
    // Both gaps are reported in the highlight colour and not in red, since neither stops the
    // order: the customer is registered with a cidadeId that reads as null.
    EXPECT_EQ(destaques, (QStringList{u"Estado não encontrada"_qs, u"Cidade não encontrada"_qs}));
    EXPECT_EQ(JsonValorTexto(JsonDoTexto(corpo("POST", "/api/pontos-referencia"))["cidadeId"]), u"null"_qs);
    EXPECT_TRUE(Textos(log).contains(u"Pedido 80041 integrado com sucesso..."_qs));
}

TEST_F(RavexPedidosTest, ItemRecusadoEncerraTudoEOProximoEnvioRetoma)
{
    // The order itself is accepted and its first item refused, so the run breaks off in the middle
    // of an order.
    ravex.on("POST", "/api/pedidos/PED-80041/itens", StandInReply::json(200, R"({"success":false,"message":"produto inativo"})"));
    enviaPedidos();
    // Only the refused item's opening line; the second order is not touched.
    const QStringList log = Textos(LinhasDoLog(F->memoRetorno));
    EXPECT_EQ(log.last(), u"Enviando Item: 80411"_qs);
    EXPECT_FALSE(log.contains(u"Integrando Pedido 80042..."_qs));
    // What was registered before the refusal keeps its id, up to the order PED-80041. The four
    // items show '-', the second order has no id and the closing '-' says that no order was marked
    // as sent.
    EXPECT_EQ(ids(), u"GR-41 UF-31/CID-3162500 - PR-8041 P-8041 PED-80041 -,-,-,- -"_qs);

    ravex.on("POST", "/api/pedidos/PED-80041/itens", [](const StandInRequest &r) { return dados("IT-", r, "valorUnitario"); });
    enviaPedidos();
    // The second run continues at the first record without an id: the three items of 80041, then
    // the whole of 80042. Type, customer, product and the first order are not sent again, because
    // each id was stored as soon as it was received.
    EXPECT_EQ(caminhos(ravex), (QStringList{
                                   u"POST /api/pedidos/PED-80041/itens"_qs,
                                   u"POST /api/pedidos/PED-80041/itens"_qs,
                                   u"POST /api/pedidos/PED-80041/itens"_qs,
                                   u"POST /api/pedidos"_qs,
                                   u"POST /api/pedidos/PED-80042/itens"_qs,
                               }));
    EXPECT_EQ(ids(), u"GR-41 UF-31/CID-3162500 - PR-8041 P-8041 PED-80041,PED-80042 IT-32.9,IT-10.5,IT-7.5,IT-7.5 "
                     "80041FEAPI,80042FEAPI"_qs);
}

// --- The progress log ------------------------------------------------------------

TEST_F(MonitoramentoViagensTest, LogVaiAoGerenciadorVisivel)
{
    EDocDeTeste edoc;
    // The window sends its lines to this global when it is set and visible. It points at a local
    // object, and TearDown clears it after the test.
    F_eDoc = &edoc;
    janelaDo(1, 8001)->btn_EnviaClick(nullptr);
    EXPECT_TRUE(F->memoRetorno->toPlainText().isEmpty());
    // The same twelve lines the memo receives in the full run of layout T, so the whole log is
    // diverted and not just a part of it.
    EXPECT_EQ(edoc.linhas.size(), 12);
    EXPECT_EQ(edoc.linhas.last(), u"Viagem Efetivada com sucesso!"_qs);
    EXPECT_EQ(edoc.cores.first(), 0);         // black
    EXPECT_EQ(edoc.cores.last(), 0x008000);   // green

    // Hidden, the manager's log is left alone.
    edoc.visivel = false;
    edoc.linhas.clear();
    // State 2 makes the click end with a single line, which is easy to find in the memo.
    executa(u"UPDATE kavro_ven.romaneio SET status_monitoramento = '2' WHERE sequencial_romaneio = 8001"_qs);
    janelaDo(1, 8001)->btn_EnviaClick(nullptr);
    EXPECT_TRUE(edoc.linhas.isEmpty());
    EXPECT_EQ(F->memoRetorno->toPlainText(), u"Atenção Viagem Enviada!"_qs);
}

TEST_F(MonitoramentoViagensTest, AvisoDoGerenciadorSoParaFalhas)
{
    RichEdit progresso(nullptr, QStringLiteral("RichProgresso"));
    // The notice needs two things at once: a red line and this country code. A black and a green
    // line with the code stay silent, and so does a red line with another code.
    ExibeLinhaProgressoEDoc(progresso, u"Enviando Viagem"_qs, 0, CodigoPaisAvisoFalha);
    ExibeLinhaProgressoEDoc(progresso, u"Viagem enviado com sucesso!"_qs, 0x008000, CodigoPaisAvisoFalha);
    EXPECT_TRUE(mensagens.isEmpty());
    ExibeLinhaProgressoEDoc(progresso, u"Atenção! Falha"_qs, clRed, 1058);
    EXPECT_TRUE(mensagens.isEmpty());
    ExibeLinhaProgressoEDoc(progresso, u"Atenção! Falha"_qs, clRed, CodigoPaisAvisoFalha);
    // The box shows an introduction and then the line itself, parted by a carriage return alone,
    // so the comparison has to use \r.
    EXPECT_EQ(mensagens, QStringList{u"Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro "
                                     u"retornado.\rAtenção! Falha"_qs});
    // Four lines for four calls: with or without a notice, the line is written to the log.
    EXPECT_EQ(progresso.Lines().size(), 4);
}

TEST_F(MonitoramentoViagensTest, FiguraDaJanelaComLogColorido)
{
    // A refused trip puts both colours into one log: green for the records found before it and red
    // for the refusal.
    trafegus.on("POST", "/ws_rest/public/api/viagem", StandInReply::json(200, R"({"mensagem":["PGR inválido"]})"));
    janelaDo(1, 8001);
    // The picture is taken from the window on screen, so it is shown before the click fills the
    // log.
    F->show();
    F->btn_EnviaClick(nullptr);
    const QImage figura =
        testsupport::windowPicture(F, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("TF_IntegracaoMonitoramentoViagens"));
    const QRect tinta = testsupport::inkInField(figura, F, F->dbPlaca);
    EXPECT_GT(tinta.width(), 20); // the plate is shown
    bool vermelho = false, verde = false;
    // Looks for at least one pixel of each colour anywhere in the picture. The limits leave room
    // for smoothed edges of letters: pure red is 255, 0, 0 and the log's dark green 0, 128, 0, so
    // both lie well inside, while black and white text or background match neither.
    for (int y = 0; y < figura.height(); ++y)
        for (int x = 0; x < figura.width(); ++x) {
            const QColor c = figura.pixelColor(x, y);
            vermelho |= c.red() > 200 && c.green() < 60 && c.blue() < 60;
            verde |= c.green() > 90 && c.red() < 40 && c.blue() < 40;
        }
    EXPECT_TRUE(vermelho);
    EXPECT_TRUE(verde);
}

} // namespace
