/*
 * Exercises the session functions of U_KAVRO against a live PostgreSQL database, and its SQL text
 * helpers without one. KavroTest logs in as ANA; the functions under test take no connection
 * argument, so a test changes what they see either in ANA's session through db or in stored tables
 * through testsupport::execAdmin. What execAdmin writes outlives the test, so shared settings are
 * put back or set anew. LogAuditoria extends the fixture with the conditions the audit log depends
 * on: the configuration value, FormularioListaCriado and the login.
 */
#include "foundation/U_KAVRO.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "testsupport/DatabaseParams.h"

#include <QBuffer>
#include <QThread>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class KavroTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The parameters must be in place before Open. ANA is also the user name that
        // ContextoVemDaSessao and the audit log row expect.
        db.SetParams(testsupport::databaseParams("ANA"));
        db.Open();
    }

    // Gives the first column of the first row as text. A result without rows comes back as
    // <nenhuma>, so a missing row cannot pass for an empty string.
    QString umValor(const QString &sql)
    {
        Query q(db);
        q.SQL->SetText(sql);
        q.Open();
        return q.IsEmpty() ? QStringLiteral("<nenhuma>") : q.Fields(0).AsString();
    }

    Database db{"Data_Base"};
};

// --- Context --------------------------------------------------------------------

TEST_F(KavroTest, ContextoVemDaSessao)
{
    EXPECT_EQ(RetornaEmpresa().toInt(), 1);
    // The company is changed on the server, behind the library's back, so RetornaEmpresa must not
    // answer from a value kept since the first call.
    db.ExecuteDirect("SELECT kavro.pkg_kavro__set_empresa(2)");
    EXPECT_EQ(RetornaEmpresa().toInt(), 2);
    EXPECT_EQ(RetornaUsuario(), u"ANA"_qs);
    EXPECT_GT(RetornaCodigoUsuario(), 0);
    EXPECT_TRUE(VerificaPapelUsuario(u"KAVRO_USER"_qs));
    EXPECT_FALSE(VerificaPapelUsuario(u"NAO_EXISTE"_qs));
    EXPECT_EQ(RetornaNomeInstalacao(), u"VALTRINO DEMO"_qs);
    EXPECT_TRUE(PermiteImpressao(u"TF_Qualquer"_qs));
}

TEST_F(KavroTest, RelogioDoServidorSegueODeslocamento)
{
    const DateTime antes = RetornaDataHoraServidor();
    // Subtracting two DateTime values gives days, so 5.0 / 86400 is a tolerance of five seconds.
    EXPECT_LT(std::abs(antes - DateTime::now()), 5.0 / 86400);
    testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = interval '3 hours'");
    const double diferenca = RetornaDataHoraServidor() - DateTime::now();
    // Put back before the result is judged: a leftover offset of 3 hours would make the next test
    // measure a lead of 10800 seconds where it allows 0. The difference saved above should be 3 /
    // 24 = 0.125 day.
    testsupport::execAdmin("UPDATE kavro.relogio_servidor SET deslocamento = interval '0'");
    EXPECT_NEAR(diferenca, 0.125, 5.0 / 86400);
}

TEST_F(KavroTest, RelogioDoServidorTruncaOSegundoNuncaArredonda)
{
    // Read across a whole second: the server's clock, whole seconds as
    // SYSDATE gives them, is never ahead of the same machine's clock read
    // after it (rounded up, 23:59:59.6 would already be the next day).
    double maiorAvanco = -1;
    // Twelve reads 90 ms apart span 1080 ms, just over a second, so some fall in the second half
    // of a second, where rounding up would show as a lead. The server is read before the local
    // clock, so the time between the two calls lowers the difference.
    for (int i = 0; i < 12; ++i) {
        const DateTime servidor = RetornaDataHoraServidor();
        maiorAvanco = std::max(maiorAvanco, servidor - DateTime::now());
        QThread::msleep(90);
    }
    EXPECT_LE(maiorAvanco * 86400, 0.0) << "segundos à frente";
}

struct CasoMaquina {
    const char *nome;
    const char *clientName; // nullptr: variable not set
    // True when the variable must be ignored in favour of the host name in capitals; esperado is
    // then not looked at, hence the empty strings in those cases.
    bool usaComputador;
    const char *esperado;
};

class NomeMaquina : public ::testing::TestWithParam<CasoMaquina> {};

TEST_P(NomeMaquina, ClientNameOuComputador)
{
    const auto &c = GetParam();
    // The environment belongs to the whole process, so both branches set a definite state, and the
    // variable is removed at the end lest a later test inherit it.
    if (c.clientName)
        setenv("ClientName", c.clientName, 1);
    else
        unsetenv("ClientName");
    const QString esperado =
        c.usaComputador ? QSysInfo::machineHostName().toUpper() : QString::fromUtf8(c.esperado);
    EXPECT_EQ(RetornaNomeMaquina(), esperado);
    unsetenv("ClientName");
}

// Ignored values are Console, a font name, and text that is blank, too short or holds ? or ÿ.
// Three letters are refused and five accepted; four letters have no case here. An accepted value
// keeps its outer blanks. The last argument makes nome part of the test name, so it must be unique
// and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kavro, NomeMaquina,
    ::testing::Values(CasoMaquina{"SemVariavel", nullptr, true, ""}, CasoMaquina{"Console", "Console", true, ""},
                      CasoMaquina{"FonteDoWindows", "MS Sans Serif", true, ""},
                      CasoMaquina{"TresLetras", "abc", true, ""}, CasoMaquina{"SoBrancos", "    ", true, ""},
                      CasoMaquina{"Interrogacao", "term?1", true, ""}, CasoMaquina{"YTrema", "termÿ1", true, ""},
                      CasoMaquina{"CincoLetras", "caixa", false, "CAIXA"},
                      CasoMaquina{"ComoFoiLido", " caixa2 ", false, " CAIXA2 "}),
    [](const auto &info) { return std::string(info.param.nome); });

// --- Look-ups -------------------------------------------------------------------

TEST_F(KavroTest, ConfiguracaoLeUmaColunaENuloSemLinha)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET ativa_log_auditoria = 1");
    EXPECT_EQ(RetornaConfiguracao(u"ATIVA_LOG_AUDITORIA"_qs).toInt(), 1);
    // An unknown column raises an error; null is kept for a table without its row. The second
    // text, pasted into a SELECT, would name another table and turn the rest into a comment.
    EXPECT_THROW(RetornaConfiguracao(u"coluna_que_nao_ha"_qs), EDatabaseError);
    EXPECT_THROW(RetornaConfiguracao(u"1 FROM pg_authid --"_qs), EDatabaseError);
    testsupport::execAdmin("DELETE FROM kavro.config_kavro");
    EXPECT_TRUE(RetornaConfiguracao(u"ativa_log_auditoria"_qs).isNull());
    // The row is put back with just its id: without it, the UPDATE statements on config_kavro here
    // and in LogAuditoria would match nothing and change no setting.
    testsupport::execAdmin("INSERT INTO kavro.config_kavro (id) VALUES (1)");
}

TEST_F(KavroTest, ValorCampoPorChaveComESemFiltro)
{
    const QString tabela = u"KAVRO_FIS.EMPRESA"_qs;
    // Arguments are table, wanted column, key column, extra condition and key value. The key may
    // come as an integer, text or floating-point number.
    EXPECT_EQ(RetornaValorCampo(tabela, u"RAZAO_SOCIAL"_qs, u"CODIGO_EMPRESA"_qs, QString(), 2).toString(),
              u"Trino Transportes e Logística S.A."_qs);
    EXPECT_EQ(RetornaValorCampo(tabela, u"RAMO_ATIVIDADE"_qs, u"codigo_empresa"_qs, QString(), u"1"_qs).toString(),
              u"Agronegócio"_qs);
    // The extra condition is added to the key test and does not replace it: company 1 is in
    // Agronegócio, so no row is left, while company 2 meets both conditions.
    EXPECT_TRUE(RetornaValorCampo(tabela, u"RAZAO_SOCIAL"_qs, u"CODIGO_EMPRESA"_qs,
                                  u"RAMO_ATIVIDADE = 'Transporte'"_qs, 1)
                    .isNull());
    EXPECT_FALSE(RetornaValorCampo(tabela, u"RAZAO_SOCIAL"_qs, u"CODIGO_EMPRESA"_qs,
                                   u"RAMO_ATIVIDADE = 'Transporte'"_qs, 2.0)
                     .isNull());
    EXPECT_TRUE(RetornaValorCampo(tabela, u"RAZAO_SOCIAL"_qs, u"CODIGO_EMPRESA"_qs, QString(), 99).isNull());
}

TEST_F(KavroTest, NomesForaDoCatalogoNuncaChegamAoComando)
{
    const QString tabela = u"KAVRO_FIS.EMPRESA"_qs;
    // SQL can bind values but not table or column names, so these have to be checked as names. The
    // table and the wanted column are each tried with a name that does not exist and with one that
    // carries SQL text.
    EXPECT_THROW(RetornaValorCampo(u"KAVRO_FIS.NAO_HA"_qs, u"X"_qs, u"Y"_qs, QString(), 1), EDatabaseError);
    EXPECT_THROW(RetornaValorCampo(tabela, u"NAO_HA"_qs, u"CODIGO_EMPRESA"_qs, QString(), 1), EDatabaseError);
    EXPECT_THROW(RetornaValorCampo(tabela, u"RAZAO_SOCIAL FROM pg_authid --"_qs, u"CODIGO_EMPRESA"_qs, QString(), 1),
                 EDatabaseError);
    EXPECT_THROW(RetornaValorCampo(u"kavro_fis.empresa; DROP TABLE kavro.log_kavro"_qs, u"RAZAO_SOCIAL"_qs,
                                   u"CODIGO_EMPRESA"_qs, QString(), 1),
                 EDatabaseError);
    // The key value is a bound parameter, whatever it holds.
    EXPECT_TRUE(RetornaValorCampo(tabela, u"RAZAO_SOCIAL"_qs, u"RAMO_ATIVIDADE"_qs, QString(), u"x' OR '1'='1"_qs)
                    .isNull());
}

TEST_F(KavroTest, ValoresCamposDaoParametrosComTexto)
{
    auto lista = RetornaValoresCampos(u"KAVRO_FIS.EMPRESA"_qs, u"RAZAO_SOCIAL, RAMO_ATIVIDADE,LOGOTIPO"_qs,
                                      u"CODIGO_EMPRESA"_qs, QString(), 2);
    // A key without a row gives a null result, as the last line checks with 77. ASSERT ends the
    // test here, before lista is dereferenced.
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->Count(), 3);
    EXPECT_EQ(lista->ParamByName(u"razao_social"_qs).AsString(), u"Trino Transportes e Logística S.A."_qs);
    EXPECT_EQ(lista->ParamByName(u"RAMO_ATIVIDADE"_qs).AsString(), u"Transporte"_qs);
    // Company 2 has no logo: the value reads as empty text, but the parameter still has the Blob
    // type.
    EXPECT_EQ(lista->ParamByName(u"LOGOTIPO"_qs).AsString(), QString());
    EXPECT_EQ(lista->ParamByName(u"LOGOTIPO"_qs).DataType(), ParamType::Blob);
    EXPECT_FALSE(RetornaValoresCampos(u"KAVRO_FIS.EMPRESA"_qs, u"RAZAO_SOCIAL"_qs, u"CODIGO_EMPRESA"_qs, QString(), 77));
}

TEST_F(KavroTest, SequenciaProximoValorEMensagemDoNomeErrado)
{
    // The sequence stays in the database between runs, so its next value is unknown: the first
    // number serves as the base and the second must be one higher. The grant lets ANA use what
    // execAdmin created.
    testsupport::execAdmin("CREATE SEQUENCE IF NOT EXISTS kavro.sq_teste_shell;"
                           "GRANT USAGE, SELECT, UPDATE ON kavro.sq_teste_shell TO \"KAVRO_USER\"");
    const double primeiro = RetornaProximoSequencial(u" kavro.sq_teste_shell "_qs);
    EXPECT_EQ(RetornaProximoSequencial(u"KAVRO.SQ_TESTE_SHELL"_qs), primeiro + 1);
    try {
        // The name lacks its last letter. The message must quote it without the outer blanks,
        // which EXPECT_THROW could not check, hence the try block.
        RetornaProximoSequencial(u"  kavro.sq_teste_shel "_qs);
        FAIL() << "sem exceção";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"Sequence kavro.sq_teste_shel não existe!"_qs);
    }
}

TEST_F(KavroTest, ConsultaCriadaEEscolheValor)
{
    Query *q = nullptr;
    // Sets the caller's pointer to a query that is already open; the caller owns it and has to
    // delete it.
    CriaConsulta(q, u"SELECT 7 AS SETE"_qs);
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->FieldByName(u"SETE"_qs).AsInteger(), 7);
    delete q;
    EXPECT_EQ(EscolheValor(true, 1, 2).toInt(), 1);
    EXPECT_EQ(EscolheValor(false, 1, 2).toInt(), 2);
}

TEST_F(KavroTest, MensagemTraduzidaPeloServidor)
{
    // The row may be left from an earlier run, so a conflict is ignored. The constraint name is
    // found inside the longer error text; a text without a registered name comes back unchanged.
    testsupport::execAdmin("INSERT INTO kavro.mensagem_erro VALUES ('fk_teste_shell', 'Registro em uso.') "
                           "ON CONFLICT DO NOTHING");
    EXPECT_EQ(TraduzMensagemErro(u"violates constraint fk_teste_shell"_qs), u"Registro em uso."_qs);
    EXPECT_EQ(TraduzMensagemErro(u"outra coisa"_qs), u"outra coisa"_qs);
}

TEST_F(KavroTest, EmpresaNomeRamoELogotipo)
{
    // Zero and negative codes stand for all companies, while an unknown positive code gives empty
    // text.
    EXPECT_EQ(RetornaNomeEmpresa(0), u"<Todas>"_qs);
    EXPECT_EQ(RetornaNomeEmpresa(-1), u"<Todas>"_qs);
    EXPECT_EQ(RetornaNomeEmpresa(1), u"VALTRINO ALIMENTOS SÃO PAULO LTDA"_qs);
    EXPECT_EQ(RetornaNomeEmpresa(99), QString());
    EXPECT_EQ(RetornaRamoAtividade(2), u"Transporte"_qs);
    EXPECT_EQ(RetornaRamoAtividade(99), QString());

    // No company is passed: the logo is that of the session's company, 1 after login.
    EXPECT_TRUE(RetornaLogotipoEmpresa().isNull());
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    Query q(db);
    q.SQL->Add("UPDATE kavro_fis.empresa SET logotipo = :logo WHERE codigo_empresa = 1");
    q.ParamByName("logo").SetAsBlob(png);
    q.ExecSQL();
    const QImage lido = RetornaLogotipoEmpresa();
    EXPECT_EQ(lido.size(), QSize(4, 3));
    // Company 2 has no logo, so the answer must follow the change of company and not repeat the
    // image just read.
    db.ExecuteDirect("SELECT kavro.pkg_kavro__set_empresa(2)");
    EXPECT_TRUE(RetornaLogotipoEmpresa().isNull());
}

// --- SQL text helpers ---------------------------------------------------------------

TEST(TextoSQL, SubstituiJuntaESepara)
{
    // Matches are taken from the left in one pass: the first two letters of aaa become b and the
    // last a stays. An empty search text changes nothing.
    EXPECT_EQ(SubstituiTexto(u"aaa"_qs, u"aa"_qs, u"b"_qs), u"ba"_qs);
    EXPECT_EQ(SubstituiTexto(u"abc"_qs, QString(), u"x"_qs), u"abc"_qs);
    // The lines are a, an empty one and b; joined by one blank each, they leave two blanks in the
    // middle.
    EXPECT_EQ(JuntaLinhas(u"a\r\n\r\n  b  "_qs), u"a  b"_qs);
    // Every break (CR LF, LF, CR, LF CR as two) ends a line; each line trimmed.
    const std::pair<const char16_t *, const char16_t *> casos[] = {
        {u"  só uma linha\t ", u"só uma linha"}, {u"", u""},          {u"\n", u""},
        {u" a \n b ", u"a b"},                    {u"a\rb", u"a b"},   {u"a\n\rb", u"a  b"},
        {u"a\r\nb\r", u"a b"},                   {u"\r\n x\n\n", u"x"}, {u"a\t\r\n\tb", u"a b"},
    };
    // An empty line counts between two texts, as in a\n\rb, but at either end it leaves no blank:
    // \r\n x\n\n gives just x.
    for (const auto &[texto, esperado] : casos)
        EXPECT_EQ(JuntaLinhas(QString::fromUtf16(texto)), QString::fromUtf16(esperado)) << QString::fromUtf16(texto).toStdString();
    // Each character of the second argument is a separator, and two in a row give an empty item.
    // The line break is dropped and does not separate, so c and d become cd.
    EXPECT_EQ(SeparaTexto(u"a;b,,c\r\nd"_qs, u";,"_qs), (QStringList{u"a"_qs, u"b"_qs, QString(), u"cd"_qs}));
    EXPECT_TRUE(SeparaTexto(QString(), u";"_qs).isEmpty());

    // No database is needed, as these helpers work on the text alone. Text() ends each line with
    // \n, the last one included.
    Query q;
    q.SQL->Add("SELECT 1 FROM X WHERE A = :a");
    q.SQL->Add("AND B = :a");
    SubstituiTextoSQL(q, u":a"_qs, u":b"_qs);
    EXPECT_EQ(q.SQL->Text(), u"SELECT 1 FROM X WHERE A = :b\nAND B = :b\n"_qs);
}

TEST(TextoSQL, BlocosAtivadosEDesativadosVoltamAoTexto)
{
    // A disabled block is one whole comment, with (R) at both ends and parameters written with two
    // colons. Enabling it closes the comment after (I), reopens it before (F) and leaves one
    // colon, so the text between becomes live SQL. Both FILTRO blocks must change, OUTRO must not,
    // and disabling has to restore the text exactly.
    const QString inativo = u"SELECT * FROM T\n"
                            "WHERE 1 = 1\n"
                            "/*FILTRO(R) AND A = ::valor FILTRO(R)*/\n"
                            "/*OUTRO(R) AND C = ::c OUTRO(R)*/\n"
                            "/*FILTRO(R) AND B = ::valor FILTRO(R)*/\n"_qs;
    const QString ativo = u"SELECT * FROM T\n"
                          "WHERE 1 = 1\n"
                          "/*FILTRO(I)*/ AND A = :valor /*FILTRO(F)*/\n"
                          "/*OUTRO(R) AND C = ::c OUTRO(R)*/\n"
                          "/*FILTRO(I)*/ AND B = :valor /*FILTRO(F)*/\n"_qs;
    Query q;
    q.SQL->SetText(inativo);
    AtivaBlocosSQL(q, {u"FILTRO"_qs}, true);
    EXPECT_EQ(q.SQL->Text(), ativo);
    AtivaBlocosSQL(q, {u"FILTRO"_qs}, false);
    EXPECT_EQ(q.SQL->Text(), inativo);
    AtivaBlocosSQL(q, {u"NAO_HA"_qs}, true);
    EXPECT_EQ(q.SQL->Text(), inativo);
}

// --- IN-lists -------------------------------------------------------------------------

TEST_F(KavroTest, ClausulaInPorTipoDoValor)
{
    ExcluiClausulaIn(7);
    InsereClausulaIn(7, 12);
    InsereClausulaIn(7, 2.5);
    InsereClausulaIn(7, DateTime::fromDate(2026, 12, 17));
    InsereClausulaIn(7, u"ABC"_qs);
    InsereClausulaIn(8, 1);
    // The type of the value decides which column is filled, and COALESCE picks that one.
    // PostgreSQL sorts nulls last, so the numbers come first, 2.5 before 12, then the date, then
    // the text.
    EXPECT_EQ(umValor("SELECT string_agg(COALESCE(numero::text, to_char(data, 'DD/MM/YYYY'), caracter), '|' "
                      "ORDER BY numero, data, caracter) FROM kavro.clausula_in WHERE chave = 7"),
              u"2.5|12|17/12/2026|ABC"_qs);
    for (const Variant &invalido : {Variant(), Variant(true), Variant(QByteArray("x"))}) {
        try {
            InsereClausulaIn(7, invalido);
            ADD_FAILURE() << "sem exceção";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), u"Tipo de dado inválido!"_qs);
        }
    }
    ExcluiClausulaIn(7);
    // The one row left is that of key 8: removing key 7 must not touch other lists.
    EXPECT_EQ(umValor("SELECT count(*) FROM kavro.clausula_in"), u"1"_qs);
}

TEST_F(KavroTest, LinhasDeSessaoSaoDeCadaSessao)
{
    InsereClausulaIn(9, 1);
    db.ExecuteDirect("INSERT INTO kavro.kavro_session (name, n_value, c_value) VALUES ('*BDE*PASSWORD', 1, 'x')");
    Database outra;
    outra.SetParams(testsupport::databaseParams("BRUNO"));
    outra.Open();
    Query q(outra);
    q.SQL->Add("SELECT (SELECT count(*) FROM kavro.clausula_in_linhas) + (SELECT count(*) FROM kavro.kavro_session_rows)");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 0);
    // A DELETE without a condition, run by BRUNO, must not reach ANA's row, which the last check
    // still counts through her own connection.
    q.SQL->SetText("DELETE FROM kavro.kavro_session_rows");
    q.ExecSQL();
    EXPECT_EQ(umValor("SELECT count(*) FROM kavro.kavro_session"), u"1"_qs);
}

// --- Audit log ----------------------------------------------------------------------------

class LogAuditoria : public KavroTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it opens db. A value of 0 in ativa_log_auditoria is
        // the one that lets entries be written; 1 and null stop them.
        KavroTest::SetUp();
        testsupport::execAdmin("DELETE FROM kavro.log_kavro; UPDATE kavro.config_kavro SET ativa_log_auditoria = 0");
        FormularioListaCriado = true;
    }
    // FormularioListaCriado is global, so it is reset for the tests that follow.
    void TearDown() override { FormularioListaCriado = false; }
    QString linhas() { return umValor("SELECT count(*) FROM kavro.log_kavro"); }
};

TEST_F(LogAuditoria, GravaComOsValoresLigados)
{
    // The arguments are observation, action and form, in another order than the query below lists
    // them; user and time are filled in by the function.
    GravaLogAuditoria(u"titulo 12 alterado"_qs, u"ALTERAR"_qs, u"TF_Titulo_Pagar"_qs);
    EXPECT_EQ(umValor("SELECT usuario || '|' || form || '|' || action || '|' || observacao || '|' || "
                      "(abs(extract(epoch FROM data - kavro.sysdate())) < 5) FROM kavro.log_kavro"),
              u"ANA|TF_Titulo_Pagar|ALTERAR|titulo 12 alterado|true"_qs);
}

TEST_F(LogAuditoria, NadaQuandoDesligadoOuAntesDeUmaListaOuParaODono)
{
    for (const char *valor : {"1", "NULL"}) {
        testsupport::execAdmin(std::string("UPDATE kavro.config_kavro SET ativa_log_auditoria = ") + valor);
        GravaLogAuditoria(u"x"_qs, u"A"_qs, u"F"_qs);
        EXPECT_EQ(linhas(), u"0"_qs) << valor;
    }
    testsupport::execAdmin("UPDATE kavro.config_kavro SET ativa_log_auditoria = 0");
    // The setting now allows logging, so the flag alone has to stop the entry.
    FormularioListaCriado = false;
    GravaLogAuditoria(u"x"_qs, u"A"_qs, u"F"_qs);
    EXPECT_EQ(linhas(), u"0"_qs);

    FormularioListaCriado = true;
    // The schema owner's login.
    testsupport::execAdmin("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'KAVRO') THEN "
                           "CREATE ROLE \"KAVRO\" LOGIN; END IF; END $$;"
                           "GRANT \"KAVRO_USER\" TO \"KAVRO\";"
                           "ALTER ROLE \"KAVRO\" PASSWORD '" + testsupport::demoPassword() + "'");
    // Flag and setting both allow logging from here on, so the count of zero can come just from
    // the KAVRO login.
    db.Close();
    db.SetParams(testsupport::databaseParams("KAVRO"));
    db.Open();
    GravaLogAuditoria(u"x"_qs, u"A"_qs, u"F"_qs);
    EXPECT_EQ(linhas(), u"0"_qs);
}

TEST_F(LogAuditoria, NaoConfirmaOTrabalhoPendenteDoChamador)
{
    // If GravaLogAuditoria committed, the row of key 11 would survive the rollback. The log entry
    // is lost with it, since it is written in the caller's transaction.
    db.StartTransaction();
    InsereClausulaIn(11, 1);
    GravaLogAuditoria(u"x"_qs, u"A"_qs, u"F"_qs);
    db.Rollback();
    EXPECT_EQ(linhas(), u"0"_qs);
    EXPECT_EQ(umValor("SELECT count(*) FROM kavro.clausula_in WHERE chave = 11"), u"0"_qs);
}

} // namespace
