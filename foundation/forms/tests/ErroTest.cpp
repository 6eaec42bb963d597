/*
 * Checks what the user reads when an operation fails, what is kept for support, and the window
 * that confirms a password. The fixture installs the error window; falhaEmHandler then throws
 * inside a button click and returns the lines that window showed. Server errors, plain exceptions,
 * silent aborts and accounting failures go through this same path and differ in the text or window
 * they produce. The login tests drive their own form and type into it from a modal hook.
 */
#include "DbFixture.h"

#include "foundation/forms/U_Erro.h"
#include "foundation/forms/U_Login_Confirmacao.h"

#include "platform/db/DatabaseError.h"
#include "platform/types/Format.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Translation.h"
#include "foundation/U_KAVRO.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// Shares one error window per test through the global TF_Erro, along with the connection used by
// executa() and the record of other windows that opened.
class ErroTest : public FormsDbTest
{
protected:
    // The base setup runs first because the insert below needs the database. The added message
    // contains a line feed, chr(10), to prove that one stored text can become two lines in the
    // window.
    void SetUp() override
    {
        FormsDbTest::SetUp();
        TF_Erro = Form::CreateForm<TF_Erro_Class>(nullptr);
        TF_Erro->Instala();
        testsupport::execAdmin("INSERT INTO kavro.mensagem_erro VALUES ('teste_duas_linhas', 'Primeira linha' || chr(10) || 'Segunda linha')");
    }
    // Undoes SetUp in reverse. The global pointer is cleared after the form is freed, so nothing
    // finds a dead window through it.
    void TearDown() override
    {
        testsupport::execAdmin("DELETE FROM kavro.mensagem_erro WHERE chave = 'teste_duas_linhas'");
        TF_Erro->Free();
        TF_Erro = nullptr;
        FormsDbTest::TearDown();
    }

    // Raises `sql`'s error inside a button handler, as a window would, and
    // returns what the error window showed (empty when it did not show).
    QStringList falhaEmHandler(const std::function<void()> &acao)
    {
        // Stays empty unless the error window itself opens. Other windows are recorded by caption
        // and handed to inspeciona while still open, as their content could not be read
        // afterwards.
        QStringList mostrado;
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.window == TF_Erro)
                mostrado = TF_Erro->Memo1->Lines();
            else if (r.window) {
                janelas << r.window->Caption();
                if (inspeciona)
                    inspeciona(r.window);
            }
            return ModalResult::OK;
        });
        SpeedButton b(nullptr, "B_Teste", "&Teste");
        b.OnClick = [&](QObject *) { acao(); };
        // Click has to handle the exception itself: if it let it out, the return below would not
        // be reached and the test would fail.
        b.Click();
        return mostrado;
    }

    // Runs on the application's own connection, unlike testsupport::execAdmin, so failures arrive
    // as they would for the logged-in user.
    void executa(const QString &sql)
    {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(sql);
        q.ExecSQL();
    }

    // Captions of windows other than the error window. It is not cleared between calls, so within
    // one test it adds up.
    QStringList janelas;
    // Optional look into such a window; when left empty, the window is only recorded.
    std::function<void(Form *)> inspeciona;
};

TEST_F(ErroTest, ServerTranslationIsShownAndTheRawTextKeptForSupport)
{
    // 'X' breaks the check constraint on ATIVO. The user sees a sentence about the field, while
    // the constraint's name survives only in the technical text.
    const QStringList mostrado = falhaEmHandler(
        [&] { executa("UPDATE kavro.demo_cadastro SET ativo = 'X' WHERE codigo = 1"); });
    EXPECT_EQ(mostrado, QStringList{"O campo Ativo aceita somente S ou N."});
    EXPECT_TRUE(TF_Erro->sMensagemTecnica.contains("demo_cadastro_ativo_check"));
    const QString copia = TF_Erro->TextoTecnico();
    EXPECT_TRUE(copia.startsWith("****** Mensagem Exibida ******\r\nO campo Ativo aceita somente S ou N.\r\n\r\n"
                                 "****** Mensagem Técnica ******\r\n"));
    EXPECT_TRUE(copia.endsWith("\r\n"));

    // A second error replaces both texts; an answer of two lines shows two lines.
    EXPECT_EQ(falhaEmHandler([] { throw Exception("teste_duas_linhas"); }),
              (QStringList{"Primeira linha", "Segunda linha"}));
    // Copies both sections. The two-line message must reach the clipboard with CR LF breaks,
    // although it was stored with a single line feed.
    TF_Erro->Copiarinformaestcnicas1->Click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\r\nPrimeira linha\r\nSegunda linha\r\n\r\n"
              "****** Mensagem Técnica ******\r\nteste_duas_linhas\r\n");

    // Unknown messages come back as they are; a silent abort shows nothing.
    EXPECT_EQ(falhaEmHandler([] { throw Exception("Falha qualquer"); }), QStringList{"Falha qualquer"});
    EXPECT_TRUE(falhaEmHandler([] { throw Abort(); }).isEmpty());
}

TEST_F(ErroTest, ServerErrorWithoutWordingShowsAGenericTextInTheSessionLanguage)
{
    // One failing statement, the session language it runs under, and the two texts expected from
    // it: one for the user, one for support.
    struct Caso {
        const char *sql;
        int idioma;
        const char *mostrado;
        const char *tecnico; // what the technical text keeps of the server's own message
    };
    // The same overflow runs in three languages to show that only the displayed text changes. Code
    // 1 already exists, hence the duplicate; 61 characters are refused by the NOME column. The
    // raised exception keeps its Portuguese text even under Spanish, since its wording is meant
    // for the user as it stands.
    const Caso casos[] = {
        {"UPDATE kavro.demo_cadastro SET valor = 12345678901234567 WHERE codigo = 1", LanguagePortuguese,
         "O valor informado é maior do que o campo permite.", "numeric field overflow"},
        {"UPDATE kavro.demo_cadastro SET valor = 12345678901234567 WHERE codigo = 1", LanguageSpanish,
         "El valor informado es mayor de lo que el campo permite.", "numeric field overflow"},
        {"UPDATE kavro.demo_cadastro SET valor = 12345678901234567 WHERE codigo = 1", LanguageEnglish,
         "The value entered is larger than the field allows.", "SQLSTATE: 22003"},
        {"INSERT INTO kavro.demo_cadastro (codigo, nome) VALUES (1, 'Repetido')", LanguagePortuguese,
         "Já existe um registro com estes dados.", "duplicate key"},
        {"INSERT INTO kavro.demo_cadastro (codigo) VALUES (99)", LanguagePortuguese,
         "O campo \"NOME\" é obrigatório e não foi informado.", "null value"},
        {"UPDATE kavro.demo_cadastro SET nome = repeat('x', 61) WHERE codigo = 1", LanguageEnglish,
         "The text entered is longer than the field allows.", "SQLSTATE: 22001"},
        // The product's own packages raise the text the user should read.
        {"DO $$ BEGIN RAISE EXCEPTION 'Título já liquidado!'; END $$", LanguageSpanish, "Título já liquidado!",
         "SQLSTATE: P0001"},
    };
    for (const Caso &c : casos) {
        // The language is global to the process, so it is switched only around the failing
        // statement and put back before the checks.
        LanguageDispatcher::Main().SetActiveLanguage(c.idioma);
        const QStringList mostrado = falhaEmHandler([&] { executa(QString::fromUtf8(c.sql)); });
        LanguageDispatcher::Main().SetActiveLanguage(LanguagePortuguese);
        EXPECT_EQ(mostrado, QStringList{QString::fromUtf8(c.mostrado)}) << c.sql << " " << c.idioma;
        EXPECT_TRUE(TF_Erro->sMensagemTecnica.contains(QString::fromUtf8(c.tecnico))) << c.sql;
    }
    // Each update on row 1 failed, so its value must be what it was before the loop.
    EXPECT_EQ(valor("SELECT valor FROM kavro.demo_cadastro WHERE codigo = 1"), "1500,25");
}

// A required field the server names is told by the caption its window shows
// for the column; the same words reach a window that tells the failure in a
// box of its own.
TEST_F(ErroTest, ARequiredFieldIsNamedByTheCaptionOfItsWindow)
{
    Form janela;
    Query dados(QStringLiteral("Data_Base"));
    // The condition matches nothing; the query only gives the edit a NOME column to be bound to.
    dados.SQL.SetText(QStringLiteral("SELECT * FROM kavro.demo_cadastro WHERE 1 = 0"));
    janela.Client()->AddRow(QStringLiteral("Nome do Cadastro"), new DBEdit(janela.Client(), "E_Nome", &dados, "NOME"));
    // The button sits inside the window, so an error raised in its handler can be related to that
    // window's captions.
    auto *botao = new SpeedButton(janela.Client(), "B_Grava", "&Grava");
    janela.Client()->AddRow(botao);
    QStringList mostrado;
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.window == TF_Erro)
            mostrado = TF_Erro->Memo1->Lines();
        return ModalResult::OK;
    });
    botao->OnClick = [&](QObject *) { executa("INSERT INTO kavro.demo_cadastro (codigo) VALUES (99)"); };
    botao->Click();
    EXPECT_EQ(mostrado, QStringList{"O campo \"Nome do Cadastro\" é obrigatório e não foi informado."});
    try {
        // Outside a handler the exception arrives here, and the translation is called directly.
        // Given the window, it uses the caption "Nome do Cadastro"; without it, the column name
        // NOME is all there is.
        executa("INSERT INTO kavro.demo_cadastro (codigo) VALUES (99)");
        ADD_FAILURE() << "inserted";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(TraduzErro(e, &janela).Texto, "O campo \"Nome do Cadastro\" é obrigatório e não foi informado.");
        EXPECT_EQ(TraduzErro(e).Texto, "O campo \"NOME\" é obrigatório e não foi informado.");
    }
}

TEST_F(ErroTest, WithoutTheServerWordingTheMessageItselfIsShown)
{
    const std::string funcao = "FUNCTION kavro.pkg_erro__mensagem_erro(text)";
    // Takes away the function that supplies the wording. It is revoked from PUBLIC as well as the
    // role, because a grant to either one would still let the user call it.
    testsupport::execAdmin("REVOKE EXECUTE ON " + funcao + " FROM PUBLIC, \"KAVRO_USER\"");
    const QStringList mostrado = falhaEmHandler([] { throw Exception("Falha sem tradução"); });
    // Granted again before any check, so that later tests find the wording in place.
    testsupport::execAdmin("GRANT EXECUTE ON " + funcao + " TO PUBLIC, \"KAVRO_USER\"");
    EXPECT_EQ(mostrado, QStringList{"Falha sem tradução"});
    // The original message comes first and is followed by further text, so the length must exceed
    // that of the message with its line break.
    EXPECT_TRUE(TF_Erro->sMensagemTecnica.startsWith("Falha sem tradução\r\n"));
    EXPECT_GT(TF_Erro->sMensagemTecnica.size(), QString("Falha sem tradução\r\n").size()); // why the wording failed
}

TEST_F(ErroTest, AccountingFailureListsTheInconsistenciesAndClearsThem)
{
    // A text containing CTB_ONLINE is treated as an accounting failure and does not go to the
    // error window. With no pending record there is nothing to list either.
    EXPECT_TRUE(falhaEmHandler([] { throw Exception("ORA-20001: CTB_ONLINE falhou"); }).isEmpty());
    EXPECT_TRUE(janelas.isEmpty()); // nothing recorded: no window at all
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao"), "0");

    executa("INSERT INTO kavro_fis.contabilizacao_pendencia (codigo_empresa, data, chave, especie, documento, descricao_erro) "
            "VALUES (1, DATE '2026-12-01', 'NF 10', 'NFE', '10', 'Conta contábil não informada')");
    // Kept for comparison: an accounting failure must leave the technical text of the last
    // ordinary error alone.
    const QString tecnicaAntes = TF_Erro->sMensagemTecnica;
    // The date comes from the server, as the workstation's clock may be on another day. The
    // expected period starts and ends on it.
    const QString hoje = DateToStr(RetornaDataHoraServidor());
    const QString periodo = hoje + " a " + hoje;
    QStringList relatorio;
    // Runs while the list of inconsistencies is open. The footer counts one record, and the report
    // has to be prepared before its first page can be read.
    inspeciona = [&](Form *janela) {
        if (auto *f = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia *>(janela)) {
            EXPECT_EQ(f->cxGrid1->FooterText(f->cxGrid1->ColumnByField("CODIGO_EMPRESA")), "Total:1");
            std::unique_ptr<Report> r = f->Relatorio();
            r->prepare();
            relatorio = r->page(0).texts();
        }
    };
    EXPECT_TRUE(falhaEmHandler([] { throw Exception("CTB_ONLINE: lançamento recusado"); }).isEmpty());
    EXPECT_EQ(janelas, QStringList{"Inconsistências Contábeis"});
    EXPECT_EQ(relatorio.mid(0, 6), (QStringList{"Relação Inconsistências Contabilização", "Empresa:",
                                                "VALTRINO ALIMENTOS SÃO PAULO LTDA", "Período:", periodo, "Empresa"}));
    EXPECT_TRUE(relatorio.contains("Conta contábil não informada"));
    // The date inserted as 2026-12-01 is printed with the day first.
    EXPECT_TRUE(relatorio.contains("01/12/2026"));
    EXPECT_TRUE(relatorio.contains("Pag.: 1"));
    EXPECT_EQ(TF_Erro->sMensagemTecnica, tecnicaAntes);
    // Closing the list leaves neither the recorded inconsistencies nor the pending entries behind.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao"), "0");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fis.contabilizacao_pendencia"), "0");
}

// Two clerks whose postings fail at once: each lists and clears only the
// inconsistencies of his own posting.
TEST_F(ErroTest, AnotherClerksAccountingInconsistenciesAreNeitherListedNorCleared)
{
    // A second connection with the settings of the first, giving the other clerk a session of his
    // own.
    Database outro(QStringLiteral("OutroBalconista"));
    outro.OpenLike(*db);
    auto naOutraSessao = [](const QString &sql) {
        Query q(QStringLiteral("OutroBalconista"));
        q.SQL.SetText(sql);
        q.ExecSQL();
    };
    // The other clerk's posting failed and his list is on his screen.
    naOutraSessao("INSERT INTO kavro_fis.contabilizacao_pendencia (codigo_empresa, data, chave, especie, documento, "
                  "descricao_erro) VALUES (1, DATE '2026-12-02', 'NF 20', 'NFE', '20', 'Histórico não informado')");
    // Records the other clerk's pending entry as an inconsistency in his session, before the first
    // clerk's posting fails.
    naOutraSessao("SELECT kavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");

    executa("INSERT INTO kavro_fis.contabilizacao_pendencia (codigo_empresa, data, chave, especie, documento, descricao_erro) "
            "VALUES (1, DATE '2026-12-01', 'NF 10', 'NFE', '10', 'Conta contábil não informada')");
    QString total;
    QStringList relatorio;
    inspeciona = [&](Form *janela) {
        if (auto *f = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia *>(janela)) {
            total = f->cxGrid1->FooterText(f->cxGrid1->ColumnByField("CODIGO_EMPRESA"));
            std::unique_ptr<Report> r = f->Relatorio();
            r->prepare();
            relatorio = r->page(0).texts();
        }
    };
    EXPECT_TRUE(falhaEmHandler([] { throw Exception("CTB_ONLINE: lançamento recusado"); }).isEmpty());
    // Two failures exist by now, but the footer may count only the one from this session.
    EXPECT_EQ(total, "Total:1");
    EXPECT_TRUE(relatorio.contains("Conta contábil não informada"));
    EXPECT_FALSE(relatorio.contains("Histórico não informado"));

    // Read through the other clerk's connection: his entry must have survived the clearing done
    // for the first one, and no other key may be joined to it.
    Query lista(QStringLiteral("OutroBalconista"));
    lista.SQL.SetText(QStringLiteral("SELECT string_agg(chave, ',') CHAVES FROM kavro_fis.inconsistencia_contabilizacao"));
    lista.Open();
    EXPECT_EQ(lista.FieldByName(QStringLiteral("CHAVES")).AsString(), "NF 20");
}

// One run of the password window: what is typed, whether it ends connected, and how many refusals
// are shown on the way.
struct LoginCase {
    const char *name;
    QStringList senhas; // typed one after the other; empty string = cancel
    int conectou;
    int avisos;
};

TEST_F(ErroTest, PasswordConfirmationAgainstRealLogins)
{
    const QString certa = QString::fromStdString(testsupport::demoPassword());
    // The lower-cased case below proves nothing if the password has no capitals, as it would then
    // equal the right one. The test therefore stops here.
    ASSERT_NE(certa, certa.toLower()) << "the demo password should mix cases";
    const LoginCase cases[] = {
        {"right password as typed", {certa}, 1, 0},
        {"lower-cased password is refused", {certa.toLower()}, 0, 1},
        {"wrong, then right", {"errada", certa}, 1, 1},
        {"cancel", {""}, 0, 0},
    };
    for (const LoginCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto *f = Form::CreateForm<TF_Login_Confirmacao>(nullptr);
        QStringList avisos;
        // This hook serves the login window and the refusals it raises. Return on a wrong password
        // opens a message, which re-enters the hook and is answered in the first branch before the
        // next password is typed.
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message) {
                avisos << r.text;
                EXPECT_EQ(r.caption, "Erro");
                return ModalResult::OK;
            }
            EXPECT_EQ(f->Usuario->Text(), "ANA");
            for (const QString &senha : c.senhas) {
                if (senha.isEmpty()) {
                    QTest::keyClick(f->Senha, Qt::Key_Escape);
                    break;
                }
                f->Senha->clear();
                f->Senha->setFocus();
                // Sends each character as the text of a key event, so its case arrives exactly as
                // in the password.
                for (const QChar ch : senha) {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                    QApplication::sendEvent(f->Senha, &press);
                }
                EXPECT_EQ(f->Senha->Text(), senha); // kept as typed
                QTest::keyClick(f->Senha, Qt::Key_Return);
            }
            return ModalResult::None;
        });
        f->ShowModal();
        EXPECT_EQ(f->conectou, c.conectou);
        EXPECT_EQ(avisos.size(), c.avisos);
        for (const QString &a : avisos)
            EXPECT_EQ(a, "Senha e usuário não combinam !");
        if (c.conectou) {
            EXPECT_EQ(f->current_user, "ANA");
        }
        // The window's own connection serves only to test the password and must be closed again,
        // whatever the outcome.
        EXPECT_FALSE(f->Database_Login.Connected());
        f->Free();
    }
}

TEST_F(ErroTest, DisabledUserFieldConfirmsTheCurrentLoginAndReadsItsEmployeeFlag)
{
    // Sets the flag on the employee record of ANA, which the form is asked about after the login.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_cliente_dev_romaneio = 1 WHERE username = 'ANA'");
    auto *f = Form::CreateForm<TF_Login_Confirmacao>(nullptr);
    f->Usuario->setEnabled(false);
    f->Usuario->SetText("BRUNO"); // replaced by the current login when the window activates
    const QString certa = QString::fromStdString(testsupport::demoPassword());
    ScopedModalHook hook([&](ModalRequest &) {
        f->Senha->SetText(certa);
        f->B_OK->Click();
        return ModalResult::None;
    });
    f->ShowModal();
    EXPECT_EQ(f->conectou, 1);
    EXPECT_EQ(f->current_user, "ANA");
    EXPECT_TRUE(f->permiteClienteDevRomaneio());
    // The flag is looked up for the name now in the field, not for the login confirmed before, so
    // the answer changes with it.
    f->Usuario->SetText("BRUNO");
    EXPECT_FALSE(f->permiteClienteDevRomaneio());
    f->Free();
    // Puts the employee record back to null, because the change was made in the database and would
    // outlast the form.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_cliente_dev_romaneio = NULL WHERE username = 'ANA'");
}

} // namespace
