/*
 * Drives the shared library through its life against a PostgreSQL database: start-up, adoption of
 * a host's session, use, and release. The Shell fixture starts the library before a test and
 * releases it afterwards. Tests then either hand ExecutaDBSync a connection opened by ConexaoHost
 * or give the data module parameters for a connection of its own. SessaoBDE repeats the adoption
 * with different session rows, while Exibe adopts a session in its set-up and answers modal
 * windows through a hook. The global data module, the process environment and the server clock
 * offset are shared state, so tests that change them rely on being put back.
 */
#include "foundation/shell/U_Biblioteca.h"

#include "foundation/U_Datamodule_Library.h"
#include "foundation/U_KAVRO.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translation.h"
#include "testsupport/DatabaseParams.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <thread>

namespace {

// A connection of the host: a product login in its own session.
class ConexaoHost
{
public:
    // Opens a session for the given login, ANA unless told otherwise. A constructor cannot use
    // gtest's fatal ASSERT macros, so a failed login is recorded and the test runs on with a
    // broken connection.
    explicit ConexaoHost(const std::string &usuario = "ANA")
        : conn_(PQconnectdb(testsupport::connectionString(usuario).c_str()))
    {
        EXPECT_EQ(PQstatus(conn_), CONNECTION_OK) << PQerrorMessage(conn_);
    }
    // This object owns the connection and handle() merely lends it. PQfinish is also required
    // after a failed login, because libpq still allocates the connection object.
    ~ConexaoHost() { PQfinish(conn_); }
    pg_conn *handle() const { return conn_; }

    // Runs one statement and gives the first column of the first row as text. A command, a query
    // without rows, a failure and an SQL NULL all come back as an empty string, so use COALESCE or
    // count(*) where the difference matters.
    std::string valor(const std::string &sql)
    {
        PGresult *r = PQexec(conn_, sql.c_str());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK)
            << PQerrorMessage(conn_);
        // The text is copied before PQclear, because the pointer from PQgetvalue belongs to the
        // result.
        std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return v;
    }
    // Puts one row into the session table through bound parameters, so names and values with
    // quotes or asterisks need no escaping.
    void linha(const char *nome, int nValue, const char *cValue)
    {
        // Kept in a named string because the parameter array holds just its pointer, which must
        // stay valid until PQexecParams returns.
        const std::string n = std::to_string(nValue);
        const char *valores[] = {nome, n.c_str(), cValue};
        PGresult *r = PQexecParams(conn_, "INSERT INTO kavro.kavro_session (name, n_value, c_value) VALUES ($1, $2, $3)",
                                   3, nullptr, valores, nullptr, nullptr, 0);
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(conn_);
        PQclear(r);
    }

private:
    PGconn *conn_;
};

// Base fixture: each test begins with a started library that has not yet adopted any connection.
class Shell : public ::testing::Test
{
protected:
    void SetUp() override { IniciaBiblioteca(); }
    void TearDown() override
    {
        // Tests that call ExecutaLibExit themselves leave the pointer null, and this check keeps
        // the release from running twice.
        if (DataModule_Library)
            ExecutaLibExit();
        // The offset is stored in the database and outlives the test, so it goes back to zero for
        // whichever test reads the server clock next.
        testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = interval '0'");
    }
    // Reads the live module, so it may be called only between start-up and LibExit; the pointer is
    // null outside that span.
    QStringList parametros() const { return DataModule_Library->Database1.Params(); }
    int idioma() const { return DataModule_Library->siLangDispatcher_Main.ActiveLanguage(); }
};

// --- DBSync and the session rows ------------------------------------------------------

struct LinhaSessao {
    const char *nome;
    // Decides the position of the parameter in the resulting list.
    int nValue;
    const char *cValue;
};

// Session rows given to the library, with the parameter list and language it must derive from
// them. The name becomes the suffix of the gtest test name, so it may hold only letters and
// digits.
struct CasoSessao {
    const char *nome;
    std::vector<LinhaSessao> linhas;
    QStringList parametros;
    int idioma;
};

class SessaoBDE : public Shell, public ::testing::WithParamInterface<CasoSessao> {};

TEST_P(SessaoBDE, ParametrosIdiomaELinhasApagadas)
{
    ConexaoHost host;
    // A row without the prefix, there to prove that the synchronisation deletes its own rows and
    // leaves others.
    host.linha("OUTRA_COISA", 0, "fica");
    for (const LinhaSessao &l : GetParam().linhas)
        host.linha(l.nome, l.nValue, l.cValue);

    ExecutaDBSync(nullptr, host.handle(), nullptr);

    // Order counts here: the lists are compared element by element.
    EXPECT_EQ(parametros(), GetParam().parametros);
    EXPECT_EQ(idioma(), GetParam().idioma);
    // The asterisks are literal characters in LIKE; the percent sign is the only wildcard.
    EXPECT_EQ(host.valor("SELECT count(*) FROM kavro.kavro_session WHERE name LIKE '*BDE*%'"), "0");
    // The aggregate runs over the whole table, so equality with a single name also proves that no
    // unexpected row is left.
    EXPECT_EQ(host.valor("SELECT string_agg(name, ',') FROM kavro.kavro_session"), "OUTRA_COISA");
    // The library works in the host's session.
    EXPECT_EQ(RetornaUsuario(), u"ANA"_qs);
}

// The ordering case inserts ZETA, ALFA, MEIO with n_value 1, 3, 2 and expects ZETA, MEIO, ALFA,
// which is neither insertion nor name order. In "*BDE*A*BDE*B" both occurrences of the prefix go,
// leaving "AB". LANGUAGE 2 selects Spanish and 3 English; a missing or non-numeric value falls
// back to Portuguese. An empty value still yields an entry, "PASSWORD=".
INSTANTIATE_TEST_SUITE_P(
    Shell, SessaoBDE,
    ::testing::Values(
        CasoSessao{"PrefixoTiradoEEspanhol",
                   {{"*BDE*SERVER NAME", 1, "ORCL"}, {"*BDE*LANGUAGE", 2, "2"}},
                   {u"SERVER NAME=ORCL"_qs, u"LANGUAGE=2"_qs},
                   LanguageSpanish},
        CasoSessao{"OrdemDoNValueNaoDoNome",
                   {{"*BDE*ZETA", 1, "z"}, {"*BDE*ALFA", 3, "a"}, {"*BDE*MEIO", 2, "m"}},
                   {u"ZETA=z"_qs, u"MEIO=m"_qs, u"ALFA=a"_qs},
                   LanguagePortuguese},
        CasoSessao{"SemLinhasListaVaziaEPortugues", {}, {}, LanguagePortuguese},
        CasoSessao{"CadaOcorrenciaDoPrefixo", {{"*BDE*A*BDE*B", 1, "v"}, {"*BDE*LANGUAGE", 2, "3"}},
                   {u"AB=v"_qs, u"LANGUAGE=3"_qs}, LanguageEnglish},
        CasoSessao{"IdiomaQueNaoENumero", {{"*BDE*LANGUAGE", 1, "es"}}, {u"LANGUAGE=es"_qs}, LanguagePortuguese},
        CasoSessao{"ValorVazioENulo", {{"*BDE*PASSWORD", 1, ""}}, {u"PASSWORD="_qs}, LanguagePortuguese}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(Shell, SegundoDBSyncRepeteTudoComOutraConexao)
{
    ConexaoHost ana;
    ana.linha("*BDE*LANGUAGE", 1, "2");
    ana.linha("*BDE*USER NAME", 2, "ANA");
    ExecutaDBSync(nullptr, ana.handle(), nullptr);
    // Fatal on purpose: the later return to Portuguese proves nothing unless Spanish was active
    // first.
    ASSERT_EQ(idioma(), LanguageSpanish);
    // A query left open on the first session, to show that changing connection closes it.
    Query aberta(u"Data_Base"_qs);
    aberta.SQL->Add("SELECT 1");
    aberta.Open();

    ConexaoHost bruno("BRUNO");
    ExecutaDBSync(nullptr, bruno.handle(), nullptr);
    EXPECT_FALSE(aberta.Active());
    // BRUNO's session has no rows, so ANA's two parameters must be replaced by an empty list
    // rather than kept or merged.
    EXPECT_TRUE(parametros().isEmpty());
    EXPECT_EQ(idioma(), LanguagePortuguese);
    EXPECT_EQ(RetornaUsuario(), u"BRUNO"_qs);
}

TEST_F(Shell, ConexaoAdotadaNaoPassaPeloPreparoDaSessao)
{
    ConexaoHost host;
    // The host chooses company 2 while the row below asks for 1. A result of 2 shows that DEFAULT
    // COMPANY is not applied to an adopted session.
    host.valor("SELECT kavro.pkg_kavro__set_empresa(2)");
    host.linha("*BDE*DEFAULT COMPANY", 1, "1");
    ExecutaDBSync(nullptr, host.handle(), nullptr);
    EXPECT_EQ(RetornaEmpresa().toInt(), 2);
    // With true as second argument, current_setting gives NULL for an unknown setting instead of
    // an error. Empty means that no role was enabled, in contrast to the library's own connection,
    // where it reads KAVRO_USER.
    EXPECT_EQ(host.valor("SELECT COALESCE(current_setting('kavro.papel_habilitado', true), '')"), "");
}

// --- The library's own connection -----------------------------------------------------

TEST_F(Shell, ConexaoPropriaHabilitaPapelEEmpresaDoParametro)
{
    // No ExecutaDBSync here: the first query opens the connection from these parameters, and the
    // session preparation runs as part of that.
    Database &db = DataModule_Library->Database1;
    db.SetParams(testsupport::databaseParams("ANA"));
    EXPECT_EQ(RetornaEmpresa().toInt(), 1); // no DEFAULT COMPANY: company 1
    EXPECT_EQ(RetornaValorCampo(u"pg_catalog.pg_settings"_qs, u"setting"_qs, u"name"_qs, QString(), u"DateStyle"_qs)
                  .toString(),
              u"ISO, DMY"_qs);
    // Closed first so that the next call connects again and the preparation sees the new company.
    db.Close();
    db.SetParams(testsupport::databaseParams("ANA") << u"DEFAULT COMPANY=2"_qs);
    EXPECT_EQ(RetornaEmpresa().toInt(), 2);
    Query q(db);
    q.SQL->Add("SELECT current_setting('kavro.papel_habilitado', true)");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), u"KAVRO_USER"_qs);
}

TEST_F(Shell, SenhaDoPapelErradaChegaAQuemAbriuEAConexaoFica)
{
    // The environment belongs to the whole process, so the value is saved here and put back at the
    // end for later tests.
    const QByteArray certa = qgetenv("VALTRINO_ROLE_PASSWORD");
    qputenv("VALTRINO_ROLE_PASSWORD", "nao-e-esta");
    Database &db = DataModule_Library->Database1;
    db.SetParams(testsupport::databaseParams("ANA"));
    EXPECT_THROW(RetornaEmpresa(), Exception);
    // The failure comes from enabling the role, after the login itself succeeded, so the
    // connection stays open although the caller got an exception.
    EXPECT_TRUE(db.Connected());
    qputenv("VALTRINO_ROLE_PASSWORD", certa);
}

// --- Start-up and LibExit -----------------------------------------------------------

TEST_F(Shell, InicioFixaODataCurtoELibExitLiberaOModuloDeDados)
{
    // SetUp has already started the library; it is released so that the start below runs again
    // over a foreign date format.
    ExecutaLibExit();
    DefaultFormatSettings().ShortDateFormat = u"mm/dd/yy"_qs;
    IniciaBiblioteca();
    EXPECT_EQ(DefaultFormatSettings().ShortDateFormat, u"dd/mm/yyyy"_qs);
    // The fifth of March tells the orders apart: day first gives 05/03, month first would give
    // 03/05.
    EXPECT_EQ(DateToStr(DateTime::fromDate(2026, 3, 5)), u"05/03/2026"_qs);
    ASSERT_NE(DataModule_Library, nullptr);
    // Spelled in capitals on purpose: the lookup by name ignores case.
    EXPECT_NE(Database::FindDatabase(u"DATA_BASE"_qs), nullptr);

    // A QPointer turns null when its object is destroyed, which tells a real deletion from a
    // global that was merely reset.
    QPointer<QObject> modulo = DataModule_Library;
    ExecutaLibExit();
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_TRUE(modulo.isNull());
    EXPECT_EQ(Database::FindDatabase(u"Data_Base"_qs), nullptr);
    // The application object's owner is still there after LibExit; windows that survive the
    // release depend on it.
    EXPECT_NE(TAplicacaoBiblioteca::Instancia().Dono(), nullptr);
}

// The start-up list as the library's will be once the look-up dialogs and the
// error window are in it: created in list order, the error window installed
// at DBSync, freed by LibExit in list order except the report look-up dialog.
TEST(ListaDeInicio, CriaNaOrdemInstalaNoDBSyncELiberaNaOrdemMenosORelatorio)
{
    QStringList passos;
    std::vector<TObjetoCompartilhado> lista;
    // The array order is the expected creation order, and with one exception the release order
    // too.
    for (const char *nome : {"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5",
                             "TF_PesquisaGlobal5Report", "TF_Erro", "TDataModule_Library"}) {
        const QString n = QString::fromLatin1(nome);
        // The callbacks hold passos by reference, so it must outlive the list, and n by value,
        // since each turn of the loop has its own.
        TObjetoCompartilhado o{nome, [&passos, n](QObject *dono) {
                                   passos << u"cria "_qs + n;
                                   // Only this entry builds a real object, because the
                                   // synchronisation needs a data module to work on; the others
                                   // just log.
                                   if (n == u"TDataModule_Library"_qs)
                                       DataModule_Library = new TDataModule_Library(dono);
                               },
                               [&passos, n] {
                                   passos << u"libera "_qs + n;
                                   if (n == u"TDataModule_Library"_qs) {
                                       delete DataModule_Library;
                                       DataModule_Library = nullptr;
                                   }
                               }};
        // An empty release callback makes LibExit pass over the entry, hence six creations but
        // five releases in the expected log.
        if (n == u"TF_PesquisaGlobal5Report"_qs)
            o.Libera = nullptr;
        if (n == u"TF_Erro"_qs)
            o.AoSincronizar = [&passos] { passos << u"instala TF_Erro"_qs; };
        lista.push_back(o);
    }
    IniciaBiblioteca(lista);
    ConexaoHost host;
    ExecutaDBSync(lista, host.handle());
    ExecutaLibExit(lista);
    EXPECT_EQ(passos, (QStringList{u"cria TF_PesquisaGlobal"_qs, u"cria TF_PesquisaGlobal2"_qs,
                                   u"cria TF_PesquisaGlobal5"_qs, u"cria TF_PesquisaGlobal5Report"_qs,
                                   u"cria TF_Erro"_qs, u"cria TDataModule_Library"_qs, u"instala TF_Erro"_qs,
                                   u"libera TF_PesquisaGlobal"_qs, u"libera TF_PesquisaGlobal2"_qs,
                                   u"libera TF_PesquisaGlobal5"_qs, u"libera TF_Erro"_qs,
                                   u"libera TDataModule_Library"_qs}));
}

// --- ExibeFormulario --------------------------------------------------------------------

class JanelaTeste : public Form
{
    Q_OBJECT // findChildren tells it apart from the shared windows (TF_Erro)
public:
    using Form::Form;
};

// Adds an adopted session and control over the clock and modal windows, as needed to open a form
// through the library.
class Exibe : public Shell
{
protected:
    void SetUp() override
    {
        // The library has to be started before it can adopt a session.
        Shell::SetUp();
        ExecutaDBSync(nullptr, host.handle(), nullptr);
    }
    // The server clock ahead of the local one by `segundos`; the call starts
    // early in a second, so the server's whole-second clock does not tick
    // between the two readings.
    void adianta(int segundos)
    {
        testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = interval '" +
                               std::to_string(segundos) + " seconds'");
        // Proceeds in the first 300 ms of a second and otherwise polls until the next: from 301 ms
        // it waits about 700 ms.
        while (QTime::currentTime().msec() > 300)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // What a test's user would have seen: a count of modal windows and the texts of message boxes.
    struct Vistos {
        int janelas = 0;
        QStringList mensagens;
    };
    // Answers each modal request with OK so nothing blocks. The hook keeps a reference to vistos
    // and must not outlive it, so tests declare vistos first.
    ScopedModalHook gancho(Vistos &vistos)
    {
        return ScopedModalHook([&vistos](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window)
                ++vistos.janelas;
            else
                vistos.mensagens << r.text;
            return ModalResult::OK;
        });
    }

    // A member rather than a local, so the adopted session stays open through TearDown and its
    // LibExit.
    ConexaoHost host;
};

TEST_F(Exibe, ModalComServidorExatamenteTresHorasAdianteMostraELibera)
{
    Vistos vistos;
    auto g = gancho(vistos);
    // 10800 seconds is the largest difference still accepted; the next test uses 10801.
    adianta(3 * 3600);
    JanelaTeste *instancia = nullptr;
    ExecutaExportacaoJanela(instancia, true);
    // No event loop runs in the test, so objects released through deleteLater would linger unless
    // their deletion events are delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(vistos.janelas, 1);
    EXPECT_TRUE(vistos.mensagens.isEmpty());
    EXPECT_EQ(instancia, nullptr);
    EXPECT_TRUE(TAplicacaoBiblioteca::Instancia().Dono()->findChildren<JanelaTeste *>().isEmpty());
}

TEST_F(Exibe, ModalComServidorTresHorasEUmSegundoAvisaELiberaSemMostrar)
{
    // The limit applies both ways: a server 10801 seconds behind is refused just like one 10801
    // seconds ahead.
    for (int sinal : {1, -1}) {
        Vistos vistos;
        auto g = gancho(vistos);
        adianta(sinal * (3 * 3600 + 1));
        JanelaTeste *instancia = nullptr;
        ExecutaExportacaoJanela(instancia, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(vistos.janelas, 0);
        EXPECT_EQ(vistos.mensagens, QStringList{u"Data/hora do servidor é muito diferente do computador local."_qs});
        EXPECT_EQ(instancia, nullptr);
        EXPECT_TRUE(TAplicacaoBiblioteca::Instancia().Dono()->findChildren<JanelaTeste *>().isEmpty());
    }
}

TEST_F(Exibe, SemModoVoltaNaHoraEFecharSoEsconde)
{
    Vistos vistos;
    auto g = gancho(vistos);
    adianta(5 * 3600); // no clock check for a modeless window
    JanelaTeste *instancia = nullptr;
    ExecutaExportacaoJanela(instancia, false);
    ASSERT_NE(instancia, nullptr);
    // Watches the window itself, since instancia is a plain pointer and cannot show whether the
    // object still exists.
    QPointer<JanelaTeste> janela = instancia;
    EXPECT_TRUE(janela->Visible());
    EXPECT_EQ(vistos.janelas, 0);
    // Closing the window must not end the host application, so it either lacks the quit-on-close
    // attribute or has a parent.
    EXPECT_FALSE(janela->testAttribute(Qt::WA_QuitOnClose) && !janela->parentWidget());
    EXPECT_TRUE(janela->Close());
    // Delivers any pending deletion, so that the next check proves the close hid the window and
    // did not schedule its release.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(janela.isNull());
    EXPECT_FALSE(janela->Visible());
    // The application object frees it (at unload); LibExit leaves it.
    ExecutaLibExit();
    EXPECT_FALSE(janela.isNull());
    // Freed by hand so it cannot turn up in the findChildren checks of the modal tests.
    delete janela.data();
}

} // namespace

#include "ShellTest.moc"
