// valtrino-host when its database session ends in the middle of a run: the
// session is ended from the server (the backend ends itself at a chosen
// statement, as when an administrator or a network failure ends it), and
// the host ends every time with the product's message, without crashing
// and without waiting on a box nobody closes.
#include "LoginDeTeste.h"

#include "host/HostLibrary.h"
#include "host/HostSession.h"
#include "platform/types/Exception.h"
#include "testsupport/HostProcess.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include <dlfcn.h>

namespace {

// The session of ANA ends at the statement that fires the trigger.
void terminaNo(const std::string &tabela, const std::string &quando)
{
    testsupport::execAdmin(R"(CREATE OR REPLACE FUNCTION public.termina_sessao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF session_user = 'ANA' THEN
        PERFORM pg_terminate_backend(pg_backend_pid());
        PERFORM pg_sleep(5);
    END IF;
    RETURN NULL;
END
$$)");
    testsupport::execAdmin("CREATE TRIGGER termina_sessao AFTER " + quando + " ON " + tabela
                           + " FOR EACH ROW EXECUTE FUNCTION public.termina_sessao()");
}

void semTermino(const std::string &tabela)
{
    testsupport::execAdmin("DROP TRIGGER IF EXISTS termina_sessao ON " + tabela);
}

testsupport::HostRun host(const QStringList &argumentos)
{
    return testsupport::runHost(QStringLiteral(VALTRINO_HOST_EXE),
                                QStringList{QStringLiteral("--lib"), QStringLiteral(VALTRINO_LIB), QStringLiteral("--server"),
                                            testsupport::hostServer(), QStringLiteral("--user"), QStringLiteral("ANA")}
                                    + argumentos);
}

// The file of the module (program or library) an address lies in.
std::string moduloDe(const void *endereco)
{
    Dl_info info{};
    return dladdr(endereco, &info) && info.dli_fname ? info.dli_fname : "";
}

// What the hand-over throws is the host's own exception, not the
// library's: it outlives the library's unloading (the library's code that
// destroys its exception objects goes with it).
TEST(ConexaoPerdidaNoHospedeiro, TheHandOversFailureIsTheHostsOwnException)
{
    terminaNo("kavro.kavro_session_rows", "DELETE");
    std::string modulo;
    QString mensagem;
    {
        HostSession sessao(LoginDeTeste(1, 1));
        HostLibrary biblioteca(QStringLiteral(VALTRINO_LIB));
        try {
            sessao.handOver(biblioteca);
            ADD_FAILURE() << "the hand-over went through";
        } catch (const Exception &e) {
            modulo = moduloDe(&typeid(e));
            mensagem = e.message();
        }
    }
    semTermino("kavro.kavro_session_rows");
    EXPECT_EQ(modulo.find("libvaltrino"), std::string::npos) << modulo;
    EXPECT_TRUE(mensagem.contains(QStringLiteral("terminating connection due to administrator command")))
        << mensagem.toStdString();
}

struct PerdaCaso {
    const char *nome;
    const char *tabela;    // where the session ends
    const char *quando;    // the trigger's event
    QStringList argumentos;
    int saida;             // the host's exit code
    const char *mensagem;  // what the host prints (output and errors)
};

class ConexaoPerdida : public ::testing::TestWithParam<PerdaCaso>
{
};

TEST_P(ConexaoPerdida, TheHostEndsWithTheMessageEveryTime)
{
    const PerdaCaso &c = GetParam();
    terminaNo(c.tabela, c.quando);
    for (int vez = 0; vez < 20; ++vez) {
        SCOPED_TRACE(vez);
        const testsupport::HostRun run = host(c.argumentos);
        ASSERT_NE(run.exitCode, -1) << "the host did not end";
        ASSERT_FALSE(run.crashed) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, c.saida) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE((run.out + run.err).contains(QString::fromUtf8(c.mensagem)))
            << run.out.toStdString() << run.err.toStdString();
    }
    semTermino(c.tabela);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConexaoPerdida,
    ::testing::Values(
        // DBSync reads the session rows and removes them: the session ends there.
        PerdaCaso{"NaEntregaDaConexao", "kavro.kavro_session_rows", "DELETE", {QStringLiteral("--list")}, 1,
                  "terminating connection due to administrator command"},
        // The document manager saves the clerk's print preferences as it
        // closes: the session ends there, and the error box its close raises
        // is closed and named.
        PerdaCaso{"AoFecharOGerenciador", "kavro.usuario_preferencias", "INSERT OR UPDATE",
                  {QStringLiteral("--edoc"), QStringLiteral("nfe"), QStringLiteral("--id"), QStringLiteral(NOTA_DEMO_EDOC),
                   QStringLiteral("--clica"), QStringLiteral("-")},
                  0, "Exibido: Mensagem\nExibido: Gerenciador e-Doc (encerrada sem fechar)"}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
