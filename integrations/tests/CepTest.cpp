/*
 * Exercises the postal code look-up from the window down to the database, with a local server in
 * place of the SOAP service. The fixture points the service's settings at that server before it
 * creates the window, and deletes the rows a test leaves behind. A test then sets the answer,
 * calls Consulta or Pesquisa, and compares the result code, the request that was sent, the fields
 * of Dados and the row counts of the city and code tables. Two further tests cover the proxy
 * factory and the ownership of the shared window.
 */
#include "integrations/U_CEP.h"
#include "integrations/WS_CEP.h"
#include "integrations/tests/RespostasCep.h"

#include "testsupport/DataBaseTest.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QTest>

#include <initializer_list>
#include <optional>

namespace {

// Both values are unusual on purpose, so finding one in an error text can only mean that the
// credential leaked into it.
const QByteArray Hash = "hash-secreto-8f2c";
const QByteArray Info = "info-secreta-71aa";

// The fields are the municipality's code, the postal code without dash, street, state, city and
// district. Paulista and Augusta share a city that the test data already has with id 1.
const Item Paulista{"3550308", "01310100", "AVENIDA PAULISTA", "SP", "SÃO PAULO", "BELA VISTA"};
const Item Augusta{"3550308", "01305000", "RUA AUGUSTA", "SP", "SÃO PAULO", "CONSOLAÇÃO"};
// This city is not in the test data, so looking it up makes the window insert it.
const Item Maringa{"4115200", "87013000", "AVENIDA BRASIL", "PR", "MARINGÁ", "ZONA 01"};

// A fault that echoes the request's credential, as a careless service might.
QByteArray falha()
{
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
           "<faultstring>Chave " + Hash + "/" + Info + " expirada</faultstring>"
           "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The text of one element of a request.
QByteArray elemento(const QByteArray &corpo, const char *nome)
{
    // Compares names without their namespace prefix, so the prefix the client writes does not
    // matter. The first such element of the document is taken.
    pugi::xml_document d;
    XmlParse(d, corpo);
    const pugi::xml_node n = d.find_node([nome](pugi::xml_node x) { return XmlLocalName(x) == QLatin1String(nome); });
    return XmlText(n).toUtf8();
}

// Each test gets its own server and window. The window is not the shared instance F_CEP, which the
// last test checks by itself.
class CepTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the window works on the database; the settings come
        // before the window, so it cannot start with other values.
        DataBaseTest::SetUp();
        qputenv(CONFIG_CEP_SERVIDOR, servidor.url().toUtf8());
        qputenv(CONFIG_CEP_HASH_AUT, Hash);
        qputenv(CONFIG_CEP_INFO, Info);
        // The default answer is an empty list, so a test that sets none gets "not found".
        responde(resposta("ConsultaCep", {}));
        F = Form::CreateForm<TF_CEP>(nullptr);
    }
    void TearDown() override
    {
        // The window goes before the base fixture is taken down.
        F->Free();
        qunsetenv(CONFIG_CEP_SERVIDOR);
        qunsetenv(CONFIG_CEP_HASH_AUT);
        qunsetenv(CONFIG_CEP_INFO);
        // Ids up to 8 belong to the test data. The code 01305-000 is named apart because it hangs
        // on the known city 1, which the first condition does not reach. Codes are deleted before
        // the cities they point to.
        testsupport::execAdmin("DELETE FROM kavro_fin.cep WHERE codigo_cidade > 8 OR cep IN ('01305-000');"
                               "DELETE FROM kavro_fin.cidade WHERE id_cidade > 8");
        DataBaseTest::TearDown();
    }

    // What the service answers to every request from now on.
    void responde(StandInReply r) { servidor.on("POST", ISDMCepCaminho, std::move(r)); }
    void responde(const QByteArray &xml) { responde(StandInReply::xml(200, xml)); }

    // The name is pasted into the statement, so it has to be a table name written in the test.
    int linhas(const char *tabela) { return valor(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabela)).toInt(); }

    StandInServer servidor;
    TF_CEP *F = nullptr;
};

TEST_F(CepTest, OnlyAFullCodeLosesItsDashAndTheRequestCarriesTheCredential)
{
    // The dash is dropped from the nine characters of 01310-100. The third entry has eight
    // characters with its dash and seven digits, so it is no full code and is sent as typed.
    const struct {
        const char *digitado, *enviado;
    } casos[] = {{"01310-100", "01310100"}, {"01310100", "01310100"}, {"1310-100", "1310-100"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        // An old value is put in first, so the empty field afterwards shows that a look-up without
        // result clears Dados.
        F->Dados.CEP = QStringLiteral("antigo");
        EXPECT_EQ(F->Consulta(QString::fromUtf8(c.digitado)), CEP_NAO_ENCONTRADO);
        EXPECT_EQ(F->Dados.CEP, "");
        const StandInRequest r = servidor.lastRequest();
        EXPECT_EQ(elemento(r.body, "cep"), c.enviado);
        EXPECT_EQ(elemento(r.body, "pHashAut"), Hash);
        EXPECT_EQ(elemento(r.body, "pInfo"), Info);
        EXPECT_EQ(r.header("SOAPAction"), "\"urn:U_SDM-ISDMCep#ConsultaCep\"");
        EXPECT_TRUE(r.body.contains("<ns1:ConsultaCep xmlns:ns1=\"urn:U_SDM-ISDMCep\"")) << r.body.toStdString();
    }
}

TEST_F(CepTest, TwoEntriesFillDadosFromTheFirstAndAKnownCityAndCodeInsertNothing)
{
    // Counted before the look-up, so the test does not depend on how many rows the test data
    // holds.
    const int cidades = linhas("kavro_fin.cidade"), ceps = linhas("kavro_fin.cep");
    responde(resposta("ConsultaCep", {Paulista, Augusta}));
    ASSERT_EQ(F->Consulta(QStringLiteral("01310-100")), CEP_ENCONTRADO);
    // The service sent 01310100; the dash is put back for Dados.
    EXPECT_EQ(F->Dados.CEP, "01310-100");
    EXPECT_EQ(F->Dados.CodigoMunicipio, "3550308");
    EXPECT_EQ(F->Dados.Endereco, "AVENIDA PAULISTA");
    EXPECT_EQ(F->Dados.UF, "SP");
    EXPECT_EQ(F->Dados.Municipio, "SÃO PAULO");
    EXPECT_EQ(F->Dados.Bairro, "BELA VISTA");
    // The id of the city already stored, which is why the two counts below stay as they were.
    EXPECT_EQ(F->Dados.IDCidade, 1);
    EXPECT_EQ(linhas("kavro_fin.cidade"), cidades);
    EXPECT_EQ(linhas("kavro_fin.cep"), ceps);
}

TEST_F(CepTest, ANewCityInsertsOneCityAndOneCodeInsideTheCallersTransactionWithoutCommitting)
{
    const int cidades = linhas("kavro_fin.cidade"), ceps = linhas("kavro_fin.cep");
    responde(resposta("ConsultaCep", {Maringa}, true));
    // The caller opens the transaction here, so the rows inserted by Consulta have to belong to
    // it.
    db->StartTransaction();
    ASSERT_EQ(F->Consulta(QStringLiteral("87013-000")), CEP_ENCONTRADO);
    const QString id = QString::number(F->Dados.IDCidade);
    // An id above 8 proves a new city, not one of the test data.
    EXPECT_GT(F->Dados.IDCidade, 8);
    // The columns are joined into one text so that a single comparison covers the row. The city's
    // codigo has to equal its own id.
    EXPECT_EQ(valor("SELECT codigo || '/' || descricao || '/' || uf || '/' || codigo_municipio_ibge "
                    "FROM kavro_fin.cidade WHERE id_cidade = " + id),
              id + "/MARINGÁ/PR/4115200");
    EXPECT_EQ(valor("SELECT logradouro || '/' || codigo_cidade || '/' || bairro FROM kavro_fin.cep WHERE cep = '87013-000'"),
              "AVENIDA BRASIL/" + id + "/ZONA 01");
    EXPECT_EQ(linhas("kavro_fin.cidade"), cidades + 1);
    EXPECT_EQ(linhas("kavro_fin.cep"), ceps + 1);
    // Nothing was committed: another session does not see the rows yet.
    Database outra(QStringLiteral("Outra"));
    // A second session sees committed rows alone, so a count of 0 shows that Consulta left the
    // commit to its caller.
    outra.SetParams(testsupport::databaseParams("BRUNO"));
    outra.Open();
    Query q(outra);
    q.SQL.SetText(QStringLiteral("SELECT count(*) FROM kavro_fin.cep WHERE cep = '87013-000'"));
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 0);
    db->Rollback();
    // The rollback takes the city away again, which a commit inside Consulta would have prevented.
    EXPECT_EQ(linhas("kavro_fin.cidade"), cidades);

    // Outside a transaction the same look-up finds the city it made only once.
    ASSERT_EQ(F->Consulta(QStringLiteral("87013000")), CEP_ENCONTRADO);
    // The first look-up inserts the city anew, after the rollback; the second has to find it, so
    // the count grows by one and not by two.
    ASSERT_EQ(F->Consulta(QStringLiteral("87013000")), CEP_ENCONTRADO);
    EXPECT_EQ(linhas("kavro_fin.cidade"), cidades + 1);
    // With n cities before, n + 1 rows must have codigo equal to id_cidade, so the cities of the
    // test data count as well as the new one.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.cidade WHERE codigo = id_cidade"), QString::number(cidades + 1));
}

TEST_F(CepTest, EveryFailureGives9AndNoTextHoldsTheCredential)
{
    // A server is started just to obtain a free port. It is gone at the end of the block, so a
    // connection to that port is refused.
    quint16 portaFechada;
    {
        StandInServer outro;
        portaFechada = outro.port();
    }
    Item letras = Maringa;
    // The answer itself is well formed; the failure comes later, when the municipality's code has
    // to serve as a number.
    letras.cod_munic = "41152AB";
    Item nomeLongo = Maringa;
    // Eighty characters are more than the city's name may have in the table, so here the failure
    // comes from the database.
    const QByteArray longo(80, 'X');
    nomeLongo.nome_munic = longo.constData();
    const struct {
        const char *nome;
        std::optional<StandInReply> resposta; // none: nothing listens at the address
        // True for the two cases where the service answered properly: Dados is filled before the
        // city is stored, and keeps its values when that fails.
        bool dadosPreenchidos;
    } casos[] = {
        {"falha SOAP", StandInReply::xml(500, falha()), false},
        {"conexão fechada", StandInReply::close(), false},
        {"porta fechada", std::nullopt, false},
        {"resposta que não é XML", StandInReply::text(200, "<html>manutenção</html"), false},
        {"código de município com letras", StandInReply::xml(200, resposta("ConsultaCep", {letras})), true},
        {"município longo demais para a tabela", StandInReply::xml(200, resposta("ConsultaCep", {nomeLongo})), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.resposta)
            responde(*c.resposta);
        // Set again in each round, because the case of the closed port points the setting away
        // from the server and the next case needs it back.
        qputenv(CONFIG_CEP_SERVIDOR, c.resposta ? servidor.url().toUtf8()
                                                : "http://127.0.0.1:" + QByteArray::number(portaFechada));
        const int cidades = linhas("kavro_fin.cidade");
        // Inside the caller's transaction, which stays usable.
        db->StartTransaction();
        EXPECT_EQ(F->Consulta(QStringLiteral("87013-000")), CEP_FALHA);
        EXPECT_EQ(linhas("kavro_fin.cidade"), cidades);
        EXPECT_TRUE(db->InTransaction());
        // PostgreSQL refuses further statements in a transaction after one has failed, unless it
        // is rolled back to a savepoint. This query would fail if Consulta left the caller's
        // transaction in that state.
        EXPECT_EQ(valor(QStringLiteral("SELECT 1")), "1"); // not aborted by the failed sync
        db->Rollback();
        EXPECT_EQ(F->Dados.CEP, c.dadosPreenchidos ? "87013-000" : "");

        // The texts a failure produces: the client's exception and the
        // search window's error.
        QStringList textos;
        try {
            // Calls the client directly, past the window, to see the text before the window adds
            // its own words. If the answer is readable nothing is raised and no text is added
            // here.
            const CredencialCep credencial = CredencialServicoCep();
            GetISDMCep()->ConsultaCep(credencial.HashAut, QStringLiteral("87013000"), credencial.Info);
        } catch (const std::exception &e) {
            textos << QString::fromUtf8(e.what());
        }
        // Emptied so that the errors taken over are those of this click alone.
        erros.clear();
        F->B_Localiza->Click();
        textos << erros;
        for (const QString &t : textos) {
            EXPECT_FALSE(t.contains(QString::fromUtf8(Hash))) << t.toStdString();
            EXPECT_FALSE(t.contains(QString::fromUtf8(Info))) << t.toStdString();
        }
        // When the service itself fails there must be two texts, the client's first and the
        // window's second. The other cases fail while storing the city, so their number of texts
        // is left open.
        if (!c.dadosPreenchidos) {
            ASSERT_EQ(textos.size(), 2);
            EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Falha na consulta ao serviço de CEP: "))) << textos[1].toStdString();
        }
    }
}

TEST_F(CepTest, PesquisaCancelKeepsDadosAndOkLooksTheChosenRowUp)
{
    // The window uses two operations at one address. The SOAPAction header tells them apart: the
    // search by address gives two rows, the look-up by code gives the chosen one.
    servidor.on("POST", ISDMCepCaminho, [](const StandInRequest &r) {
        if (r.header("SOAPAction").contains("ConsultaEndereco"))
            return StandInReply::xml(200, resposta("ConsultaEndereco", {Paulista, Augusta}));
        return StandInReply::xml(200, resposta("ConsultaCep", {Augusta}));
    });
    F->Dados.CEP = QStringLiteral("11111-111");
    F->Dados.IDCidade = 42;
    // Runs while the window is shown. It returns None so that the button clicked inside, and not
    // this function, decides how the window closes.
    janela = [&](Form *w) {
        EXPECT_EQ(w, F);
        F->B_Cancela->Click();
        return ModalResult::None;
    };
    EXPECT_EQ(F->Pesquisa(), CEP_PESQUISA_CANCELADA);
    EXPECT_EQ(F->Dados.CEP, "11111-111");
    EXPECT_EQ(F->Dados.IDCidade, 42);
    // Opening the window and cancelling it must not contact the service.
    EXPECT_TRUE(servidor.requests().isEmpty());

    QByteArray pedidoEndereco;
    QImage figura;
    janela = [&](Form *w) {
        EXPECT_EQ(w->Caption(), "Pesquisa CEP");
        // Typed in small letters; the request checked below has to carry capitals, with no accents
        // added to "sao paulo".
        QTest::keyClicks(F->E_UF, "sp");
        QTest::keyClicks(F->E_Municipio, "sao paulo");
        QTest::keyClicks(F->E_Endereco, "rua");
        F->B_Localiza->Click();
        // Kept now, because confirming the row sends another request and replaces the last one.
        pedidoEndereco = servidor.lastRequest().body;
        EXPECT_EQ(F->M_Resultado->RecordCount(), 2);
        // Moves from the first row to Augusta, so the checks below can tell the chosen row from
        // the first.
        F->M_Resultado->Next();
        figura = testsupport::windowPicture(F, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("pesquisa-cep"));
        // Enter in the grid confirms, as "&OK" does.
        QTest::keyClick(F->DBGrid1->View(), Qt::Key_Return);
        return ModalResult::None;
    };
    EXPECT_EQ(F->Pesquisa(), CEP_ENCONTRADO);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(elemento(pedidoEndereco, "uf"), "SP");
    EXPECT_EQ(elemento(pedidoEndereco, "nome_munic"), "SAO PAULO");
    EXPECT_EQ(elemento(pedidoEndereco, "endereco"), "RUA");
    EXPECT_EQ(elemento(pedidoEndereco, "bairro"), "");
    EXPECT_EQ(elemento(pedidoEndereco, "limit"), "30");
    // The chosen row is not copied into Dados: its code is looked up again with ConsultaCep, and
    // that answer fills the fields.
    EXPECT_EQ(elemento(servidor.lastRequest().body, "cep"), "01305000");
    EXPECT_EQ(F->Dados.CEP, "01305-000");
    EXPECT_EQ(F->Dados.Endereco, "RUA AUGUSTA");
    EXPECT_EQ(F->Dados.IDCidade, 1);
    // The picture shows the window with its two rows.
    EXPECT_EQ(figura.size(), F->size());
    // Ink inside the city's field shows that the typed text was really painted.
    EXPECT_FALSE(testsupport::inkInField(figura, F, F->E_Municipio).isEmpty());

    // Confirmed with no row, the empty code is looked up.
    servidor.on("POST", ISDMCepCaminho, StandInReply::xml(200, resposta("ConsultaCep", {})));
    // Removes the rows of the earlier search, so confirming has no row to take a code from.
    F->M_Resultado->EmptyTable();
    janela = [&](Form *) {
        F->B_OK->Click();
        return ModalResult::None;
    };
    EXPECT_EQ(F->Pesquisa(), CEP_NAO_ENCONTRADO);
    EXPECT_EQ(elemento(servidor.lastRequest().body, "cep"), "");
}

TEST_F(CepTest, TheProxyFactoryReadsThePortFromTheWsdlAndTakesAnExistingTransport)
{
    // The WSDL names another path than the usual one, so the path of the last request tells where
    // the proxy took its address from.
    const QByteArray wsdl =
        "<?xml version=\"1.0\"?><definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
        "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" name=\"ISDMCepservice\">"
        "<service name=\"ISDMCepservice\"><port name=\"ISDMCepPort\" binding=\"ISDMCepbinding\">"
        "<soap:address location=\"" + servidor.url(QStringLiteral("/outro/ISDMCep")).toUtf8() +
        "\"/></port></service></definitions>";
    servidor.on("GET", ISDMCepCaminhoWsdl, StandInReply::xml(200, wsdl));
    servidor.on("POST", "/outro/ISDMCep", StandInReply::xml(200, resposta("ConsultaCep", {Paulista})));
    // The argument true makes the factory read the WSDL first; the call then goes to the port
    // found in it.
    const CepStructArray r = GetISDMCep(true)->ConsultaCep(QString::fromUtf8(Hash), QStringLiteral("01310100"),
                                                           QString::fromUtf8(Info));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].endereco, "AVENIDA PAULISTA");
    EXPECT_EQ(servidor.lastRequest().path, "/outro/ISDMCep");

    // A WSDL without the port is refused with a message that says so.
    servidor.on("GET", "/sem-porta", StandInReply::xml(200, "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"/>"));
    try {
        // Building the proxy must already fail, before an operation is called. ADD_FAILURE reports
        // the case where it does not.
        GetISDMCep(true, servidor.url(QStringLiteral("/sem-porta")));
        ADD_FAILURE() << "a WSDL without the port was taken";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "O WSDL do serviço de CEP não traz a porta ISDMCepPort do serviço ISDMCepservice.");
    }

    // An existing transport brings its settings: its short time-out ends a slow reply.
    servidor.on("POST", "/lento", StandInReply::xml(200, resposta("ConsultaCep", {})).after(1500));
    HttpClient apressado;
    // The answer is held back 1500 ms and this client waits 200 ms, so the call can end in time
    // only if the proxy uses the client it was given.
    apressado.setTimeoutMs(200);
    EXPECT_THROW(GetISDMCep(false, servidor.url(QStringLiteral("/lento")), &apressado)
                     ->ConsultaCep(QString::fromUtf8(Hash), QStringLiteral("01310100"), QString::fromUtf8(Info)),
                 Exception);
}

TEST_F(CepTest, ACallerNeverFreesTheWindowAnotherCreated)
{
    Form *dono = Form::CreateForm<Form>(nullptr);
    {
        // The first user finds no shared window and creates it under its own owner, which makes it
        // the one that frees it.
        UsoJanelaCEP entidade(dono);
        TF_CEP *janela = entidade.Janela();
        EXPECT_EQ(F_CEP, janela);
        EXPECT_EQ(janela->parent(), dono);
        {
            // The second user gets the existing window, although it passes no owner. The end of
            // this block must not free it.
            UsoJanelaCEP outro(nullptr);
            EXPECT_EQ(outro.Janela(), janela);
        }
        EXPECT_EQ(F_CEP, janela); // the second user left it alone
    }
    EXPECT_EQ(F_CEP, nullptr);    // its creator freed it

    // A window freed by its owner leaves no dangling instance behind.
    UsoJanelaCEP uso(dono);
    // Creates the window again, now to be destroyed by its owner while uso still exists; the end
    // of uso must then cope with a window already gone.
    uso.Janela();
    dono->Free();
    // Deletion is deferred to the event loop, which does not run in this test, so the pending
    // deletions are carried out by hand before F_CEP is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(F_CEP, nullptr);
}

} // namespace
