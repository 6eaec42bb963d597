/*
 * Drives the employee window, its look-ups and its satellite forms against a live test database,
 * comparing what the window shows with what the tables hold. A test usually seeds rows through
 * execAdmin, opens a person with abre(), puts values into the row with digita() and saves with
 * grava(). Messages, questions, opened files and the chosen answer are fixture members, so a test
 * clears the lists before counting and sets resposta before the step that asks. Modal forms are
 * handled by the lambda stored in janela, which works on the form and returns its result. Settings
 * are changed before the window is opened, and desfaz() puts the shared ones back.
 */
#include "entities/roles/DireitosFuncionario.h"
#include "entities/roles/U_Entidade2_Detalhe_Funcionario_Empresa.h"
#include "entities/roles/U_Entidade2_Funcionario.h"
#include "entities/roles/U_Entidade2_Funcionario_Detalhes.h"
#include "entities/roles/tests/JanelaPapelTest.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBImage.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

namespace {

// Demo person with an active row in company 1 (code 7651, reference 101) and
// a dismissed row in company 2 (765101); digital file "contrato de trabalho.pdf".
constexpr int Joana = 7651;

// Adds to the shared window fixture what the employee tests need: seeding a person, writing to the
// row being edited, and reading a value either from that row or from the table. Keeping the last
// two apart matters, because most tests compare what is pending with what was stored.
class FuncionarioTest : public JanelaPapelTest<TF_Entidade2_Funcionario>
{
protected:
    // The look-up form is a global pointer that the window's search buttons use, so it must exist
    // before a test clicks one. It comes after the base set-up and is built anew for each test.
    void SetUp() override
    {
        JanelaPapelTest::SetUp();
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
    }
    // Undoes what a test leaves outside its own rows. The pointer is cleared after Free() so that
    // nothing can reach the released form between two tests.
    void desfaz() override
    {
        // The empty entry takes the place of the employee window in the role registry, so a later
        // test does not open this window through a leftover registration.
        RegistraJanelaPapel(PapelEntidade::Funcionario, {});
        TF_PesquisaGlobal2->Free();
        TF_PesquisaGlobal2 = nullptr;
        // Tests change how registration numbers are drawn and whether the payroll is in use. Left
        // as they were, the next test would number its rows by another rule or find the payroll
        // tab unexpectedly visible.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_re_funcionario = 'S', utiliza_folha_pagamento = 0");
        testsupport::execAdmin("UPDATE kavro_fis.empresa SET ramo_atividade = 'Agronegócio' WHERE codigo_empresa = 1");
    }
    // A person of its own for a test: an active entity without any role.
    static void pessoa(int id, const char *nome, int ativa = 1)
    {
        // The id fills the key, the code, the document number and the suffix of the RG, so a test
        // must pick one no other row uses. The address, RG and birth date are fixed because a new
        // employee row copies them: person 9701 gives "RUA UM", "RG-9701" and 1990-01-02.
        testsupport::execAdmin(QStringLiteral("INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, "
                                              "cpf_cnpj, nome, endereco, numero, cidade, uf, cep, id_pais, ativa, data_nascimento, "
                                              "numero_rg) VALUES (%1, %1, 'F', '%1', '%2', 'RUA UM', '1', 'CAMPINAS', 'SP', "
                                              "'13010-111', 1, %3, DATE '1990-01-02', 'RG-%1')")
                                   .arg(id)
                                   .arg(QString::fromUtf8(nome))
                                   .arg(ativa)
                                   .toStdString());
    }
    // Writes to the query's field, not to a visible edit, so leaving the field is not simulated: a
    // test that needs an exit rule calls the handler itself. On an empty query the first value
    // starts a new row, which is then in Insert state.
    void digita(const char *coluna, const QString &valor) { digitaEm(janela_->Q_Funcionario, coluna, valor); }
    // Reads the row as the window holds it, including values not saved yet. An empty field gives
    // an empty string, so NULL and "" look alike here; coluna() tells them apart.
    QString campo(const char *coluna) { return janela_->Q_Funcionario->FieldByName(QLatin1String(coluna)).AsString(); }
    // Reads the stored value of one employee row. A NULL comes back as "<nulo>" and a row that
    // does not exist as "<nenhuma linha>", so a refused insert and an empty column give different
    // texts.
    QString coluna(int codigo, const char *nome)
    {
        // The name goes into the statement as SQL, so an expression works as well as a column:
        // "ASSINATURA IS NOT NULL" yields "true" or "false".
        return valor(QStringLiteral("SELECT COALESCE(%1::text, '<nulo>') FROM kavro_rh.funcionario WHERE codigo_funcionario = %2")
                         .arg(QLatin1String(nome))
                         .arg(codigo));
    }
    // Writes a file with the given content into the test's folder and returns its path, ready to
    // be queued in arquivos as the answer to a file dialog.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = pasta() + u'/' + nome;
        QFile f(caminho);
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. The
        // file is flushed and closed when f leaves scope, before the caller can use the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
};

// Follows a person's first row from the first typed value to the stored record, checking the
// defaults twice: in the pending row and again in the table after the save.
TEST_F(FuncionarioTest, ANewRowTakesTheDefaultsOfEveryRight)
{
    pessoa(9701, "ANA NOVA");
    auto *w = abre(9701);
    ASSERT_TRUE(w->Q_Funcionario->IsEmpty());
    EXPECT_TRUE(w->DBEdit_Empresa->isEnabled());
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    ASSERT_EQ(w->Q_Funcionario->State(), DataSetState::Insert);
    // The table of rights is the reference for the defaults, so a right added there is checked
    // here without touching the test.
    for (const DireitoFuncionario &d : DireitosFuncionario())
        EXPECT_EQ(campo(d.Coluna), QString::fromUtf8(d.NovaLinha)) << d.Coluna;
    EXPECT_EQ(w->Caption(), "Funcionário: 9701 - ANA NOVA");
    // The situation and type are defaults of the row, while the address and RG are copied from the
    // entity seeded by pessoa().
    EXPECT_EQ(campo("SITUACAO"), "A");
    EXPECT_EQ(campo("TIPO"), "PR");
    EXPECT_EQ(campo("ENDERECO"), "RUA UM");
    EXPECT_EQ(campo("RG_INSCRICAO"), "RG-9701");
    // A reference is needed for the save to pass: an empty one counts as a clash with another
    // person whose reference is empty or 0. The tests therefore use the person's own id as a
    // number nobody else holds.
    digita("REFERENCIA_NUMERICA", QStringLiteral("9701"));
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();

    // Stored: the rights' new-row values, the allowed ones as the Part lists them.
    QStringList permitidos;
    for (const DireitoFuncionario &d : DireitosFuncionario())
        if (coluna(9701, d.Coluna) == QLatin1String("1"))
            permitidos << QLatin1String(d.Coluna);
    EXPECT_EQ(permitidos.join(u' '),
              "VISUALIZA_PEDIDOS_USUARIO PERMITE_INCLUIR_AGENTE PERMITE_REABRIR_PEDIDO PERMITE_GERAR_ROM_TELA_PEDIDO "
              "PERMITE_REABRIR_REQ_PRODUTO PERMITE_ALTERAR_DATA_IMPRESSA CTE_PERMITIR_FATURAR CANCELAR_ORDEM_COMPRA_GADO "
              "PERMITE_ALTERAR_KM_NEGOCIADO PERMITE_INF_QTDE_GANCHOS_ROMAN PERMITE_INF_QTDE_PALLET_ROMAN");
    // These are rights whose value is a letter or a digit instead of a tick, so the list of
    // allowed ones above does not cover them.
    EXPECT_EQ(coluna(9701, "MODO_EMISSAO_DOCUMENTO_EDOC"), "I");
    EXPECT_EQ(coluna(9701, "MODO_ALTERACAO_COMISSAO"), "2");
    // Several columns are joined into one string to compare them in one step: "NNN" means that
    // each of the three modes is stored as 'N'. The same shape returns in later tests.
    EXPECT_EQ(coluna(9701, "APROVACAO_MODO") + coluna(9701, "LIBERACAO_MODO") + coluna(9701, "APROVACAO_ORCAMENTO"), "NNN");
    EXPECT_EQ(coluna(9701, "ALTERAR_FINANCEIRO_MATRICULA"), "0");
    EXPECT_EQ(coluna(9701, "DATA_NASCIMENTO"), "1990-01-02");
    // The save is committed at once, with the role link.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 9701 AND id_tipo_entidade = 107"),
              "1");
    // valor() reads through the window's own connection and would also see uncommitted work. A
    // second connection under another login sees the row only if the save really committed it.
    Database outra(QStringLiteral("Outra"));
    outra.SetParams(testsupport::databaseParams("BRUNO"));
    outra.Open();
    Query q(outra);
    q.SQL.SetText(QStringLiteral("SELECT nome FROM kavro_rh.funcionario WHERE codigo_funcionario = 9701"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), "ANA NOVA");
}

// Runs the numbering rules as a table. With 'E' the registration number repeats the employee code,
// with 'R' it is the highest number plus one, and with 'S' it comes from its own sequence.
TEST_F(FuncionarioTest, EmployeeCodesAndRegistrationNumbers)
{
    // The first row of a person takes the entity's id; a later one the entity
    // sequence; the registration number follows the configuration.
    struct Caso {
        const char *config;
        int entidade;
        bool jaTemLinha;
    } casos[] = {{"E", 9711, false}, {"E", 9712, true}, {"R", 9713, false}, {"S", 9714, false}};
    // Each case has its own person, so a row inserted by one round cannot turn the next person's
    // first row into a later one.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.config);
        pessoa(c.entidade, "NUMERACAO");
        // Gives the person an earlier row whose code already equals the entity's id. It is of type
        // 'TR' in company 2, and typing after abre() still starts a new row, which must then draw
        // its code from the sequence.
        if (c.jaTemLinha)
            testsupport::execAdmin(QStringLiteral("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, "
                                                  "codigo_empresa, tipo, situacao, nome, referencia_numerica) VALUES "
                                                  "(%1, %1, 2, 'TR', 'A', 'NUMERACAO', %1)")
                                       .arg(c.entidade)
                                       .toStdString());
        testsupport::execAdmin(std::string("UPDATE kavro.config_kavro SET codigo_re_funcionario = '") + c.config + "'");
        // Both candidates are read before the window opens and the row begins, since starting the
        // row may use up a number. With a highest stored number of 40, for example, the 'R' case
        // expects 41.
        const QString maxRE = valor(QStringLiteral("SELECT COALESCE(max(codigo_re) + 1, 1) FROM kavro_rh.funcionario"));
        const QString seqRE = valor(QStringLiteral("SELECT last_value + 1 FROM kavro_rh.sq_codigo_re"));
        abre(c.entidade);
        digita("CODIGO_EMPRESA", QStringLiteral("1"));
        const QString codigo = campo("CODIGO_FUNCIONARIO");
        if (c.jaTemLinha) {
            // The entity sequence stands above 10000 while the test persons have four-digit ids,
            // so the size of the code alone shows where it came from.
            EXPECT_GT(codigo.toInt(), 10000);
            EXPECT_NE(codigo.toInt(), c.entidade);
        } else {
            EXPECT_EQ(codigo.toInt(), c.entidade);
        }
        // Chooses the expectation by rule: the employee code for 'E', the highest number plus one
        // for 'R', otherwise the sequence value read above.
        const QString esperado = QLatin1String(c.config) == QLatin1String("E")   ? codigo
                                 : QLatin1String(c.config) == QLatin1String("R") ? maxRE
                                                                                 : seqRE;
        EXPECT_EQ(campo("CODIGO_RE"), esperado);
    }

    // 'R': the company's next number once the company is chosen.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_re_funcionario = 'R'");
    pessoa(9715, "POR EMPRESA");
    auto *w = abre(9715);
    digita("CODIGO_EMPRESA", QStringLiteral("2"));
    // digita() does not leave the field, so the exit handler is called by hand. It replaces the
    // number drawn over all companies with the next one inside company 2 and fills in the
    // company's name.
    w->DBEdit_EmpresaExit(w->DBEdit_Empresa);
    EXPECT_EQ(campo("CODIGO_RE"), valor("SELECT COALESCE(max(codigo_re) + 1, 1) FROM kavro_rh.funcionario WHERE codigo_empresa = 2"));
    EXPECT_EQ(campo("RAZAO_SOCIAL_EMPRESA"), "Trino Transportes e Logística S.A.");
}

// Types a registration number that is already used in the company and answers the question both
// ways. A No must leave the table untouched and the row open; a Yes must store the proposed number
// in place of the typed one.
TEST_F(FuncionarioTest, ARegistrationNumberTakenInTheCompanyAsksForTheNextOne)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_re_funcionario = 'R'");
    pessoa(9721, "CONFLITO RE");
    auto *w = abre(9721);
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    w->DBEdit_EmpresaExit(w->DBEdit_Empresa);
    digita("REFERENCIA_NUMERICA", QStringLiteral("9721"));
    digita("CODIGO_RE", QStringLiteral("1")); // Joana's number in company 1
    // Read before saving, because the question quotes this number and the accepted save stores it,
    // after which the maximum would be one higher.
    const QString proximo = valor("SELECT COALESCE(max(codigo_re) + 1, 1) FROM kavro_rh.funcionario WHERE codigo_empresa = 1");
    resposta = ModalResult::No;
    EXPECT_FALSE(grava());
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Número de Registro 1 já cadastrado para o funcionário \"JOANA RIBEIRO DA "
                                                    "SILVA\", na empresa 1 - Valtrino Alimentos São Paulo Ltda, será gravado o "
                                                    "número %1, confirma o novo número?")
                                         .arg(proximo)});
    // The refused row stays in Insert with its values, which is why the second grava() below needs
    // nothing typed again.
    EXPECT_EQ(w->Q_Funcionario->State(), DataSetState::Insert);
    EXPECT_EQ(coluna(9721, "CODIGO_RE"), "<nenhuma linha>");
    resposta = ModalResult::Yes;
    EXPECT_TRUE(grava());
    EXPECT_EQ(coluna(9721, "CODIGO_RE"), proximo);
}

// Covers two uniqueness rules of the save: one row per person, company and type, and a numeric
// reference that no other person holds.
TEST_F(FuncionarioTest, OneRowPerCompanyAndTypeAndOneReferencePerPerson)
{
    // A second row of Joana in company 2, where she was dismissed.
    auto *w = abre(Joana);
    EXPECT_EQ(campo("CODIGO_FUNCIONARIO"), "7651"); // the current row first
    EXPECT_EQ(w->Q_Funcionario->State(), DataSetState::Edit);
    EXPECT_FALSE(w->DBEdit_Empresa->isEnabled());
    // The window opened on the current row in Edit state, so that edit is dropped before a new row
    // is started; otherwise the values below would change the existing employee.
    w->Q_Funcionario->Cancel();
    w->Q_Funcionario->Insert();
    digita("CODIGO_EMPRESA", QStringLiteral("2"));
    w->DBEdit_EmpresaExit(w->DBEdit_Empresa);
    digita("REFERENCIA_NUMERICA", QStringLiteral("103"));
    // The refusal names the new row's code and not the code of the row it clashes with, so the
    // code is read before the save.
    const QString codigo = campo("CODIGO_FUNCIONARIO");
    EXPECT_FALSE(grava());
    EXPECT_EQ(mensagens.join(u'|'), QStringLiteral("O Funcionário: %1 - JOANA RIBEIRO DA SILVA já cadastrado para empresa 2 - "
                                                   "Trino Transportes e Logística S.A.!")
                                        .arg(codigo));
    // The refusal also brings forward the tab that holds the company field, so the user lands
    // where the value must be changed.
    EXPECT_EQ(w->PageControl1->ActivePage(), w->TabGeral);

    // References: another person's number, and an empty one against another person's 0.
    struct Caso {
        const char *referencia;
        const char *outra; // the other person's reference
        const char *mensagem;
    } casos[] = {{"101", "NULL", "A Referência Numérica 101 ,  já está cadastrada para o funcionário: 7651 - JOANA RIBEIRO DA SILVA!"},
                 {"", "0", "A Referência Numérica  ,  já está cadastrada para o funcionário: 9732 - OUTRA PESSOA!"},
                 {"", "NULL", "A Referência Numérica  ,  já está cadastrada para o funcionário: 9732 - OUTRA PESSOA!"},
                 {"555", "0", ""}};
    // The person being saved and the person clashed with are separate, since the rule compares
    // references between persons.
    pessoa(9731, "REFERENCIA");
    pessoa(9732, "OUTRA PESSOA");
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, situacao, "
                           "nome) VALUES (9732, 9732, 3, 'PR', 'A', 'OUTRA PESSOA')");
    // The successful case stands last: once 555 is saved, person 9731 has a row and abre() would
    // no longer start from an empty one.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.referencia);
        // The other person's reference is written as an SQL literal, so "NULL" makes it empty and
        // "0" makes it zero. Both must clash with an empty typed reference, while 555 against 0
        // must not.
        testsupport::execAdmin(std::string("UPDATE kavro_rh.funcionario SET referencia_numerica = ") + c.outra +
                               " WHERE codigo_funcionario = 9732");
        // Every other person's empty reference would clash too: give them one.
        testsupport::execAdmin("UPDATE kavro_rh.funcionario SET referencia_numerica = 100000 + codigo_funcionario "
                               "WHERE referencia_numerica IS NULL AND id_entidade IS NOT NULL AND codigo_funcionario <> 9732");
        mensagens.clear();
        abre(9731);
        digita("CODIGO_EMPRESA", QStringLiteral("3"));
        digita("REFERENCIA_NUMERICA", QLatin1String(c.referencia));
        // An empty expected message starts with the terminating zero, so the negation is true
        // exactly for the cases that must save. The same idiom is used in the table of account and
        // insurer refusals.
        EXPECT_EQ(grava(), !*c.mensagem);
        EXPECT_EQ(mensagens.join(u'|'), QString::fromUtf8(c.mensagem));
    }
}

// Traces one login through its rules: it is trimmed on saving, held by the active rows of one
// person, shared between that person's companies, and removed from a row that is dismissed.
TEST_F(FuncionarioTest, TheLoginIsTrimmedOwnedByOnePersonAndClearedOnDismissal)
{
    // ANA administers rights: she sees "Permissões" and may link a login.
    pessoa(9741, "LOGIN");
    auto *w = abre(9741);
    EXPECT_TRUE(w->Administrador());
    EXPECT_TRUE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TabPermissoes)));
    EXPECT_FALSE(w->DBEdit_UserName->isReadOnly());
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    digita("REFERENCIA_NUMERICA", QStringLiteral("9741"));
    // The blanks on both sides must be gone from the stored value; otherwise the comparison with
    // another person's "ELIAS" further down would not find a match.
    digita("USERNAME", QStringLiteral("  ELIAS  "));
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(coluna(9741, "USERNAME"), "ELIAS");

    // Another person's active row may not take the same login; a dismissed one may.
    pessoa(9742, "OUTRO LOGIN");
    w = abre(9742);
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    digita("REFERENCIA_NUMERICA", QStringLiteral("9742"));
    digita("USERNAME", QStringLiteral("ELIAS"));
    mensagens.clear();
    EXPECT_FALSE(grava());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("O usuário \"ELIAS\" já está vinculado ao funcionário 9741 - LOGIN!")});
    EXPECT_EQ(coluna(9742, "USERNAME"), "<nenhuma linha>");
    // The refused row is still open, so changing its situation is enough for the same save to
    // pass. The typed login is dropped on the way and the column ends up NULL.
    digita("SITUACAO", QStringLiteral("D"));
    EXPECT_TRUE(grava());
    EXPECT_EQ(coluna(9742, "USERNAME"), "<nulo>"); // dismissed: lends its rights to nobody

    // The same person's row in a second company may share it.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_re_funcionario = 'S'");
    w = abre(9741);
    // The person's row in company 1 is left unchanged and a new one is started, so that two active
    // rows of the same person hold the login at the same time.
    w->Q_Funcionario->Cancel();
    w->Q_Funcionario->Insert();
    digita("CODIGO_EMPRESA", QStringLiteral("2"));
    digita("REFERENCIA_NUMERICA", QStringLiteral("9743"));
    digita("USERNAME", QStringLiteral("ELIAS"));
    mensagens.clear();
    EXPECT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_rh.funcionario WHERE username = 'ELIAS'"), "2");

    // Dismissing a row clears its login; a dismissed row never asks to save.
    w = abre(9741);
    // The person now has two current rows. This guard makes sure the dismissal below falls on the
    // row of company 1, whose login is then read back.
    ASSERT_EQ(campo("CODIGO_FUNCIONARIO"), "9741");
    digita("SITUACAO", QStringLiteral("D"));
    digita("DATA_DEMISSAO", QStringLiteral("17/12/2026"));
    EXPECT_TRUE(grava());
    EXPECT_EQ(coluna(9741, "USERNAME"), "<nulo>");
    w = abre(9741);
    // With 9741 dismissed, the row of company 2 is the current one and comes first, so the
    // dismissed row has to be looked up by its code.
    ASSERT_TRUE(w->Q_Funcionario->Locate(QStringLiteral("CODIGO_FUNCIONARIO"), Variant(9741)));
    perguntas.clear();
    digita("CNH", QStringLiteral("123"));
    // Typing into a dismissed row leaves the save button off, and closing succeeds without a
    // question, so the typed CNH is simply dropped.
    EXPECT_FALSE(w->B_Grava->Enabled());
    EXPECT_TRUE(w->Close());
    EXPECT_TRUE(perguntas.isEmpty());
}

// Checks that the lock on a login closes the gap between looking for another owner and storing the
// login. Without it both saves could find the login free and both could succeed.
TEST_F(FuncionarioTest, TwoClerksLinkingOneLoginToTwoPersonsAtOnce)
{
    // Another workstation links ZELIA to its person and commits a moment later,
    // inside its own save of that login (the same lock the window takes).
    pessoa(9791, "PRIMEIRA");
    pessoa(9792, "SEGUNDA");
    std::thread outra([] {
        // The lock is keyed by a fixed number and the hash of the login, so saves of different
        // logins do not wait for each other. It is a session lock and is not released by the
        // commit, so whoever waits for it finds the new row already visible.
        testsupport::execAdmin("SELECT pg_advisory_lock(4375, hashtext('ZELIA'));"
                               "INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, "
                               "situacao, nome, username, referencia_numerica) VALUES (9791, 9791, 1, 'PR', 'A', 'PRIMEIRA', "
                               "'ZELIA', 9791);"
                               "SELECT pg_sleep(0.6)");
    });
    // Gives the thread time to take the lock and insert its row before the window saves. The
    // thread then sleeps 0.6 seconds, so about 0.4 seconds of waiting remain for the save to run
    // into.
    QThread::msleep(200);
    abre(9792);
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    digita("REFERENCIA_NUMERICA", QStringLiteral("9792"));
    digita("USERNAME", QStringLiteral("ZELIA"));
    // The save waits for the other one and then sees its login.
    EXPECT_FALSE(grava());
    // The thread must be joined before the test can end, because destroying a joinable std::thread
    // terminates the program.
    outra.join();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("O usuário \"ZELIA\" já está vinculado ao funcionário 9791 - PRIMEIRA!")});
    // Refused or saved, the window keeps no lock.
    digita("USERNAME", QStringLiteral("YARA"));
    EXPECT_TRUE(grava());
    // For a lock taken with two numbers, pg_locks shows the first in classid. The count covers the
    // whole server, so it also proves that the other workstation's lock is gone.
    EXPECT_EQ(valor("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 4375"), "0");
}

// Checks the limit in two layers: the controls hide or lock what the user may not change, and the
// save refuses the same change when it reaches the row by another path.
TEST_F(FuncionarioTest, OnlyAnAdministratorSeesTheRightsAndLinksALogin)
{
    // BRUNO holds no KAVRO_ADMIN: no tab "Permissões", the login read-only.
    db->Close();
    // The login is swapped before abre(), so the window is built on BRUNO's connection and works
    // out its rights from that user.
    db->SetParams(testsupport::databaseParams("BRUNO"));
    db->Open();
    pessoa(9751, "SEM ADMIN");
    auto *w = abre(9751);
    EXPECT_FALSE(w->Administrador());
    EXPECT_FALSE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TabPermissoes)));
    EXPECT_TRUE(w->DBEdit_UserName->isReadOnly());
    EXPECT_FALSE(w->B_UserName->isEnabled());
    // Not even by code: the save refuses a login set by someone who may not grant it.
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    digita("REFERENCIA_NUMERICA", QStringLiteral("9751"));
    // digita() writes past the read-only edit, which is how this reaches the check inside the
    // save.
    digita("USERNAME", QStringLiteral("BRUNO"));
    EXPECT_FALSE(grava());
    EXPECT_EQ(mensagens.last(), "Somente um administrador de permissões pode vincular um usuário ao funcionário.");
    // With the login emptied the same row saves, so a user without the right can still register
    // employees as long as no login is linked.
    digita("USERNAME", QString());
    EXPECT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    // Other tabs change nothing of it.
    w = abre(9751);
    // Changing tabs runs the window's enabling rules again; the login must not become editable as
    // a side effect.
    w->PageControl1->SetActivePage(w->TabDocumentos);
    EXPECT_TRUE(w->DBEdit_UserName->isReadOnly());
}

// Contrasts two kinds of check: an unknown login aborts leaving its field, while a wrong PIS gives
// a message and does not prevent the save.
TEST_F(FuncionarioTest, UnknownLoginAndInvalidPis)
{
    auto *w = abre(Joana);
    w->DBEdit_UserName->setText(QStringLiteral("NINGUEM"));
    // Abort stops the exit without a further error dialog; the single message recorded below is
    // what the user sees.
    EXPECT_THROW(w->DBEdit_UserNameExit(w->DBEdit_UserName), Abort);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Este usuário não está criado no banco de dados, verifique!")});
    w->DBEdit_UserName->setText(QStringLiteral("CARLA"));
    EXPECT_NO_THROW(w->DBEdit_UserNameExit(w->DBEdit_UserName));

    // An invalid PIS is told on leaving the field; the save still goes through.
    mensagens.clear();
    digita("NUMERO_PIS", QStringLiteral("120.45678.90-6"));
    // The value went to the query's field, so the edit is reloaded first; the exit handler then
    // sees the new number and not the text it showed before.
    w->DBEdit_Pis->Reload();
    w->DBEdit_PisExit(w->DBEdit_Pis);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Número do PIS/PASEP Inválido!")});
    mensagens.clear();
    digita("NUMERO_PIS", QStringLiteral("120.45678.90-5"));
    w->DBEdit_Pis->Reload();
    w->DBEdit_PisExit(w->DBEdit_Pis);
    EXPECT_TRUE(mensagens.isEmpty());
    digita("NUMERO_PIS", QStringLiteral("12045678906"));
    EXPECT_TRUE(grava());
    EXPECT_EQ(coluna(Joana, "NUMERO_PIS"), "12045678906");
    // The last digit is a check digit: the first ten are multiplied by 3, 2, 9, 8, 7, 6, 5, 4, 3,
    // 2 and summed, and the remainder by 11 is taken from 11. For 1204567890 the sum is 204, the
    // remainder 6 and the digit 5, so ending in 6 fails. Eleven ones sum to 49 and would need a 6.
    // Ten digits or an empty text are not valid either.
    for (const auto &[pis, valido] : std::initializer_list<std::pair<const char *, const char *>>{
             {"120.45678.90-5", "1"}, {"17000000005", "1"}, {"12045678906", "0"}, {"11111111111", "0"}, {"1204567890", "0"}, {"", "0"}})
        EXPECT_EQ(valor(QStringLiteral("SELECT kavro.valida_pis('%1')").arg(QLatin1String(pis))), valido) << pis;
}

// Queues file paths as answers to the file dialog and double-clicks the two pictures. The photo is
// limited by the length of its file name, the signature by its extension.
TEST_F(FuncionarioTest, PhotoAndSignatureFiles)
{
    auto *w = abre(Joana);
    // 30 characters are accepted, 31 refused.
    const QString trinta = figura(QStringLiteral("foto_da_funcionaria_joana.BMP"), "BMP");
    // These sizes guard the test itself: the limit is probed at exactly 30 and 31 characters, so a
    // changed name would otherwise test nothing.
    ASSERT_EQ(QFileInfo(trinta).fileName().size(), 29);
    const QString ok = figura(QStringLiteral("foto_da_funcionaria_joana_.bmp"), "BMP");
    const QString longo = figura(QStringLiteral("foto_da_funcionaria_joana_1.bmp"), "BMP");
    ASSERT_EQ(QFileInfo(ok).fileName().size(), 30);
    arquivos << longo;
    // The refusal comes before anything is stored, so the column checked below is still NULL.
    EXPECT_THROW(w->Image_FotoDblClick(nullptr), Abort);
    EXPECT_EQ(mensagens.last(), "O nome do arquivo não pode ter mais que trinta caracteres!");
    EXPECT_EQ(coluna(Joana, "NOME_ARQUIVO_FOTO"), "<nulo>");
    arquivos << ok;
    w->Image_FotoDblClick(nullptr);
    EXPECT_EQ(coluna(Joana, "NOME_ARQUIVO_FOTO"), "foto_da_funcionaria_joana_.bmp");
    EXPECT_FALSE(w->Image_Foto->Picture().isNull());
    EXPECT_EQ(w->Image_Foto->Picture().width(), 40);

    // The signature: a bitmap whose extension is .bmp or .BMP, stored as JPEG.
    const QString misto = figura(QStringLiteral("assinatura.Bmp"), "BMP");
    arquivos << misto;
    mensagens.clear();
    w->DBImage_AssinaturaDblClick(nullptr);
    // The extension is compared in all lower or all upper case, so the mixed "Bmp" is refused
    // although the content is a proper bitmap.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(" Arquivo Bitmap(bmp) inválido! ")});
    EXPECT_EQ(coluna(Joana, "ASSINATURA IS NOT NULL"), "false");
    arquivos << figura(QStringLiteral("assinatura.bmp"), "BMP");
    w->DBImage_AssinaturaDblClick(nullptr);
    // Four hexadecimal digits are the first two bytes, and ff d8 opens a JPEG stream. This shows
    // that the bitmap was converted and not merely copied into the column.
    EXPECT_EQ(valor("SELECT substr(encode(assinatura, 'hex'), 1, 4) FROM kavro_rh.funcionario WHERE codigo_funcionario = 7651"),
              "ffd8"); // JPEG
    EXPECT_FALSE(w->DBImage_Assinatura->Picture().isNull());
}

// Takes the files of a person through listing, adding, opening and deleting. Two rows of the same
// person are used, to show that the files hang on the person and not on one employment.
TEST_F(FuncionarioTest, DigitalFilesBelongToThePersonAndOpenSafely)
{
    // The files sit on the payroll tab, which is visible when the payroll is in use, so this is
    // set before the window opens.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1");
    auto *w = abre(Joana);
    ASSERT_TRUE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TabFolhaPagamento)));
    w->PageControl1->SetActivePage(w->TabFolhaPagamento);
    w->PageControlFolha->SetActivePage(w->TabArquivos);
    ASSERT_EQ(w->Q_Arquivos->RecordCount(), 1);
    // The size pattern has no leading zero: 17 bytes read ".02 KB".
    EXPECT_EQ(w->Q_Arquivos->FieldByName(QStringLiteral("TAMANHO")).AsString(), ".02 KB");

    // Added from the row of company 1 ...
    arquivos << arquivo(QStringLiteral("holerite.pdf"), QByteArray(2 * 1048576 + 1024 * 1024 / 2, 'x'));
    // The queued file holds 2621440 bytes, and divided by 1048576 that is 2.5, hence "2.50 MB".
    // The small demo file shows the other unit: 17 divided by 1024 rounds to .02 KB.
    w->B_AdicionaArquivoClick(nullptr);
    ASSERT_EQ(w->Q_Arquivos->RecordCount(), 2);
    w->Q_Arquivos->Last();
    EXPECT_EQ(w->Q_Arquivos->FieldByName(QStringLiteral("DESCRICAO")).AsString(), "holerite.pdf");
    EXPECT_EQ(w->Q_Arquivos->FieldByName(QStringLiteral("TAMANHO")).AsString(), "2.50 MB");
    // ... seen from the dismissed row of company 2: the files are the person's.
    w->AbreQuery(Joana, 0, 2);
    // Leaving the payroll tab and returning makes the window build the list for the row it now
    // shows, so the count is not left over from the row of company 1.
    w->PageControl1->SetActivePage(w->TabGeral);
    w->PageControl1->SetActivePage(w->TabFolhaPagamento);
    EXPECT_EQ(campo("CODIGO_FUNCIONARIO"), "765101");
    EXPECT_EQ(w->Q_Arquivos->RecordCount(), 2);

    // Opening writes the base name of the stored name in the private folder;
    // a launcher or a program is never handed to the desktop.
    struct Caso {
        // Stored names may carry a path in either style, with slashes or with backslashes, and
        // just the last part is used. The extension then decides whether the file is opened at
        // all.
        const char *nome;
        const char *aberto; // file handed to the desktop, empty: none
    } casos[] = {{"../../../tmp/recibo.pdf", "recibo.pdf"},
                 {"C:\\Users\\rh\\ferias.pdf", "ferias.pdf"},
                 {"atalho.desktop", ""},
                 {"instala.sh", ""}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_rh.funcionario_arquivo SET descricao = '%1' WHERE id_funcionario_arquivo = 765101")
                                   .arg(QLatin1String(c.nome))
                                   .toStdString());
        abertos.clear();
        mensagens.clear();
        // The name was changed directly in the table, so the tab is left and entered again for the
        // list to pick it up.
        w->PageControl1->SetActivePage(w->TabGeral);
        w->PageControl1->SetActivePage(w->TabFolhaPagamento);
        w->Q_Arquivos->First();
        w->AbreArquivoDigital();
        if (*c.aberto) {
            ASSERT_EQ(abertos.size(), 1);
            // The command joins the private folder and the base name with nothing in between, so
            // the folder's text must end with its separator.
            EXPECT_EQ(abertos[0], QStringLiteral("xdg-open ") + RetornaDiretorioPrivado() + QLatin1String(c.aberto));
            EXPECT_TRUE(mensagens.isEmpty());
        } else {
            EXPECT_TRUE(abertos.isEmpty());
            EXPECT_EQ(mensagens.size(), 1);
        }
    }
    // The row belongs to the demo data, and desfaz() does not reset this table, so the original
    // name is put back here.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario_arquivo SET descricao = 'contrato de trabalho.pdf' "
                           "WHERE id_funcionario_arquivo = 765101");

    // Delete asks first.
    w->Q_Arquivos->Last();
    resposta = ModalResult::No;
    w->B_ExcluiArquivoClick(nullptr);
    EXPECT_EQ(w->Q_Arquivos->RecordCount(), 2);
    resposta = ModalResult::Yes;
    w->B_ExcluiArquivoClick(nullptr);
    EXPECT_EQ(perguntas.last(), "Deseja excluir o arquivo?");
    EXPECT_EQ(w->Q_Arquivos->RecordCount(), 1);
}

// Exercises single toggles and the three bulk buttons, reading the stored links after each step.
// The lines are 100, 101, 7651 and 102 in display order, and 101 is allowed at the start.
TEST_F(FuncionarioTest, CostObjectsAllowedOneByOneOrAllAtOnce)
{
    auto *w = abre(Joana);
    // Only active objects, the allowed ones ticked, indented by level.
    QStringList linhas;
    for (w->Q_ObjetoCusto->First(); !w->Q_ObjetoCusto->Eof(); w->Q_ObjetoCusto->Next())
        linhas << w->Q_ObjetoCusto->FieldByName(QStringLiteral("PERMITIDO")).AsString() + u'|' +
                      w->Q_ObjetoCusto->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    EXPECT_EQ(linhas.join(u';'), "0|    Orçamento administrativo;1|        Manutenção;0|            Manutenção da frota;"
                                 "0|        Comercial");
    auto permitidos = [&] {
        return valor("SELECT string_agg(codigo_objeto_custo::text, ',' ORDER BY codigo_objeto_custo) FROM "
                     "kavro_ger.objeto_custo_funcionario WHERE codigo_funcionario = 7651");
    };
    w->MarcaObjetoCusto(0);
    EXPECT_EQ(permitidos(), "100,101");
    w->MarcaObjetoCusto(1);
    EXPECT_EQ(permitidos(), "100");
    // Inverting works on the four listed objects. With just 100 allowed it removes that one and
    // adds the other three.
    w->B_InverterSelecaoClick(nullptr);
    EXPECT_EQ(permitidos(), "101,102,7651");
    w->B_SelecionarTodosClick(nullptr);
    EXPECT_EQ(permitidos(), "100,101,102,7651");
    w->B_DesmarcarTodosClick(nullptr);
    // With no links left string_agg returns NULL, which valor() delivers as an empty string.
    EXPECT_EQ(permitidos(), "");
    w->MarcaObjetoCusto(1);
    EXPECT_EQ(permitidos(), "101");
}

// Clicks the boxes in three passes: tick and save, read back, then untick and save. It separates
// what the click does at once from what the save cleans up afterwards.
TEST_F(FuncionarioTest, TheRulesBetweenRightsAndWhatTheSaveClears)
{
    // Each rule: a click on the box, what it shows or enables, and the stored values.
    pessoa(9761, "REGRAS");
    auto *w = abre(9761);
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    digita("REFERENCIA_NUMERICA", QStringLiteral("9761"));
    ASSERT_TRUE(grava());
    // The row is saved and reopened so that the clicks work on a stored record in Edit, not on the
    // defaults of a pending insert.
    w = abre(9761);
    w->PageControl1->SetActivePage(w->TabPermissoes);
    // Both lambdas capture w by reference, so after the window is opened again they reach the new
    // window's boxes without being redefined.
    auto marca = [&](const char *c) { return w->Marcas[QLatin1String(c)]; };
    auto clica = [&](const char *c) { marca(c)->click(); };

    // 1. Approving payables shows "Modo" with "Visto".
    EXPECT_TRUE(w->rgAprovacaoModo->isHidden());
    clica("APROVACAO_PAGAMENTO");
    EXPECT_FALSE(w->rgAprovacaoModo->isHidden());
    EXPECT_EQ(campo("APROVACAO_MODO"), "V");
    // Choosing a line writes its letter to the column: the second line turns the default 'V' into
    // 'A'.
    w->rgAprovacaoModo->SetItemIndex(1);
    EXPECT_EQ(campo("APROVACAO_MODO"), "A");
    // 2. Releasing blocks shows its "Modo" with "Contábil".
    clica("LIBERAR_BLOQUEIOS");
    EXPECT_FALSE(w->rgLiberacaoModo->isHidden());
    EXPECT_EQ(campo("LIBERACAO_MODO"), "C");
    // 3. "Pagamento Orçamento" (no column of its own) shows the budget mode.
    w->cbPagamentoOrcamento->click();
    EXPECT_FALSE(w->rgAprovacaoOrcamento->isHidden());
    w->rgAprovacaoOrcamento->SetItemIndex(1);
    // 4. Seeing commissions shows "Alterar Comissão".
    clica("PERMITE_VISUALIZAR_COMISSAO");
    EXPECT_FALSE(w->rgModoAlteracaoComissao->isHidden());
    w->rgModoAlteracaoComissao->SetItemIndex(0);
    // 5, 6, 7, 10: the dependent box is enabled (and cleared) with its master.
    const std::pair<const char *, const char *> dependentes[] = {
        {"PERMITE_EXCLUIR_DISTRIB_FIN", "ALTERAR_DISTRIBUICAO"},
        {"PESO_MANUAL", "OBRIGA_NUMERO_CAIXA_RECEPCAO"},
        {"PERMITE_ALTERAR_LOTE_IMP_EQTA", "SOLICITA_SENHA_ALTERA_LOTE"},
        {"AJUSTAR_LIMITE_CLIENTE", "PERM_AJUSTAR_LIMITE_CONGELADO"},
        {"PERMITE_LIBERAR_PRECO_VENDA", "PERMITE_PREC_FORA_FX_LIBERACAO"}};
    for (const auto &[mestre, dependente] : dependentes) {
        SCOPED_TRACE(mestre);
        // Ticking the master enables the dependent box but does not tick it, so a second click is
        // needed before the dependant reads "1".
        clica(mestre);
        EXPECT_TRUE(marca(dependente)->isEnabled());
        clica(dependente);
        EXPECT_EQ(campo(dependente), "1");
    }
    // 8. Manual deboning weighing shows the input box.
    EXPECT_TRUE(w->gbFormaEntrada->isHidden());
    clica("PERMITE_PESAGEM_DESOSSA_MANUAL");
    EXPECT_FALSE(w->gbFormaEntrada->isHidden());
    // 11. Seeing every region's orders is written at once.
    clica("VISUALIZAR_PEDIDOS");
    EXPECT_EQ(campo("VISUALIZAR_PEDIDOS"), "1");
    ASSERT_TRUE(grava());
    // Read in order, "ACA0" is the payable mode 'A', the release mode 'C', the budget mode 'A' and
    // the commission mode '0', which is the first line chosen above.
    EXPECT_EQ(coluna(9761, "APROVACAO_MODO") + coluna(9761, "LIBERACAO_MODO") + coluna(9761, "APROVACAO_ORCAMENTO") +
                  coluna(9761, "MODO_ALTERACAO_COMISSAO"),
              "ACA0");
    for (const auto &[mestre, dependente] : dependentes)
        EXPECT_EQ(coluna(9761, mestre) + coluna(9761, dependente), "11") << mestre;

    // Unticking: hidden modes, cleared dependants, and the save's clearing.
    w = abre(9761);
    w->PageControl1->SetActivePage(w->TabPermissoes);
    EXPECT_TRUE(w->cbPagamentoOrcamento->Checked()); // 'A' read back
    clica("APROVACAO_PAGAMENTO");
    EXPECT_TRUE(w->rgAprovacaoModo->isHidden());
    clica("LIBERAR_BLOQUEIOS");
    EXPECT_TRUE(w->rgLiberacaoModo->isHidden());
    w->cbPagamentoOrcamento->click();
    EXPECT_TRUE(w->rgAprovacaoOrcamento->isHidden());
    clica("PERMITE_VISUALIZAR_COMISSAO");
    EXPECT_TRUE(w->rgModoAlteracaoComissao->isHidden());
    EXPECT_EQ(campo("MODO_ALTERACAO_COMISSAO"), "2"); // "Ambos"
    for (const auto &[mestre, dependente] : dependentes) {
        SCOPED_TRACE(mestre);
        // Unticking the master both disables the dependent box and sets it to 0 at once, before
        // any save, so a disabled box does not keep a hidden tick.
        clica(mestre);
        EXPECT_FALSE(marca(dependente)->isEnabled());
        EXPECT_EQ(campo(dependente), "0");
    }
    clica("PERMITE_PESAGEM_DESOSSA_MANUAL");
    EXPECT_TRUE(w->gbFormaEntrada->isHidden());
    // Rights hidden on the window are cleared by the save too.
    digita("ESTORNAR_PRODUCAO_LEITOR", QStringLiteral("1"));
    // Emptied rights are filled again by the save, each in its own way: this one returns to 1, the
    // value it already had in the table, while the empty release mode becomes 'N'.
    digita("CANCELAR_ORDEM_COMPRA_GADO", QString());
    digita("LIBERACAO_MODO", QString());
    ASSERT_TRUE(grava());
    EXPECT_EQ(coluna(9761, "APROVACAO_MODO") + coluna(9761, "LIBERACAO_MODO") + coluna(9761, "APROVACAO_ORCAMENTO") +
                  coluna(9761, "MODO_ALTERACAO_COMISSAO"),
              "NNN2");
    for (const auto &[mestre, dependente] : dependentes)
        EXPECT_EQ(coluna(9761, mestre) + coluna(9761, dependente), "00") << mestre;
    EXPECT_EQ(coluna(9761, "ESTORNAR_PRODUCAO_LEITOR"), "0");
    EXPECT_EQ(coluna(9761, "CANCELAR_ORDEM_COMPRA_GADO"), "1"); // its stored value
}

// Calls the clearing function directly on the row, without clicks, so the outcome comes from that
// function and not from the rules of the boxes.
TEST_F(FuncionarioTest, ClearingOrderWithoutAWindow)
{
    // The save's clearing as a table: right, its value, the dependant and what it keeps.
    struct Caso {
        const char *mestre;
        const char *valor;
        const char *dependente;
        const char *antes;
        const char *depois;
    } casos[] = {{"PERMITE_ESTORNAR_PRODUCAO", "0", "ESTORNAR_PRODUCAO_MANUAL", "1", "0"},
                 {"PERMITE_ESTORNAR_PRODUCAO", "1", "ESTORNAR_PRODUCAO_MANUAL", "1", "1"},
                 {"PERMITE_EXCLUIR_DISTRIB_FIN", "0", "ALTERAR_DISTRIBUICAO", "1", "0"},
                 {"PESO_MANUAL", "0", "OBRIGA_NUMERO_CAIXA_RECEPCAO", "1", "0"},
                 {"APROVACAO_PAGAMENTO", "0", "APROVACAO_MODO", "A", "N"},
                 {"APROVACAO_PAGAMENTO", "1", "APROVACAO_MODO", "A", "A"},
                 {"PERMITE_ALTERAR_LOTE_IMP_EQTA", "0", "SOLICITA_SENHA_ALTERA_LOTE", "1", "0"},
                 {"LIBERAR_BLOQUEIOS", "0", "LIBERACAO_MODO", "F", "F"}};
    auto *w = abre(Joana);
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.mestre) + "=" + c.valor);
        // The master is set before the dependant, so the dependent value tested is the one present
        // when the clearing starts.
        digita(c.mestre, QLatin1String(c.valor));
        digita(c.dependente, QLatin1String(c.antes));
        // The second argument says whether the budget payment box is ticked. It is true here so
        // that this rule stays out of the way. The last case shows a limit: the release mode 'F'
        // survives even though its master is 0.
        LimpaDireitosDependentes(*w->Q_Funcionario, true);
        EXPECT_EQ(campo(c.dependente), QLatin1String(c.depois));
    }
    digita("APROVACAO_ORCAMENTO", QStringLiteral("V"));
    // With the box unticked the budget mode is reset to 'N' whatever it held, here from 'V'. The
    // helper checked next works the other way round and treats both 'N' and NULL as unticked.
    LimpaDireitosDependentes(*w->Q_Funcionario, false);
    EXPECT_EQ(campo("APROVACAO_ORCAMENTO"), "N");
    EXPECT_TRUE(PagamentoOrcamentoMarcado(Variant("A")));
    EXPECT_FALSE(PagamentoOrcamentoMarcado(Variant("N")));
    EXPECT_FALSE(PagamentoOrcamentoMarcado(Variant()));
}

// Tests the caption helpers on their own first, then the window with a company whose business and
// export layout differ from the defaults.
TEST_F(FuncionarioTest, CaptionsFollowTheCompanysBusinessAndLayout)
{
    EXPECT_EQ(ItensAprovacaoPedido(QStringLiteral("AGRI")).join(u','), "Não,1º Aprovação,2º Aprovação,3º Aprovação");
    EXPECT_EQ(ItensAprovacaoPedido(QStringLiteral("Agronegócio")).join(u','), "Não,Financeiro,Comercial,Ambas");
    // An empty layout and a number outside 1 to 3 both fall back to the plain caption, so an
    // unknown value cannot produce a wrong product name.
    const std::pair<Variant, const char *> layouts[] = {
        {Variant(), "Permite alterar Romaneio já Integrado"},
        {Variant(1), "Permite alterar Romaneio já Integrado no Roteirizador"},
        {Variant(2), "Permite alterar Romaneio já Integrado no Roteirizador Visilog"},
        {Variant(3), "Permite alterar Romaneio já Integrado no Pathfind"},
        {Variant(4), "Permite alterar Romaneio já Integrado"}};
    for (const auto &[layout, legenda] : layouts)
        EXPECT_EQ(LegendaRomaneioIntegrado(layout), QString::fromUtf8(legenda));

    testsupport::execAdmin("UPDATE kavro_fis.empresa SET ramo_atividade = 'AGRI' WHERE codigo_empresa = 1");
    testsupport::execAdmin("INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados) VALUES (1, 3) "
                           "ON CONFLICT (codigo_empresa) DO UPDATE SET layout_exportacao_dados = 3");
    // The company's business and its layout are set before the window opens, because they decide
    // which of the two approval groups is shown and how the box is labelled.
    auto *w = abre(Joana);
    EXPECT_FALSE(w->rgAprovacaoPedidoAgri->isHidden());
    EXPECT_TRUE(w->rgAprovacaoPedido->isHidden());
    EXPECT_EQ(w->Marcas[QStringLiteral("PERMITE_ALTERAR_ROM_INTEGRADO")]->text(),
              "Permite alterar Romaneio já Integrado no Pathfind");
    // Both groups write the same values.
    w->rgAprovacaoPedidoAgri->SetItemIndex(2);
    EXPECT_EQ(campo("APROVACAO_PEDIDO"), "2");
    EXPECT_EQ(w->rgAprovacaoPedido->ItemIndex(), 2);
    testsupport::execAdmin("UPDATE kavro_ven.parametros SET layout_exportacao_dados = NULL WHERE codigo_empresa = 1");

    // The picture of the rights tab, for a person to look at.
    w->PageControl1->SetActivePage(w->TabPermissoes);
    QApplication::processEvents(); // the lines the rules hid leave the layout
    const QImage figura =
        testsupport::windowPicture(w, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("funcionario-permissoes"));
    // A result that is not empty means that something was drawn in the area of this control, which
    // catches a caption that is present in memory but missing from the picture.
    EXPECT_FALSE(testsupport::inkInField(figura, w, w->Marcas[QStringLiteral("VISUALIZAR_REGIOES")]).isEmpty());
    w->PageControl1->SetActivePage(w->TabGeral);
    QApplication::processEvents();
    const QImage geral = testsupport::windowPicture(w, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("funcionario-geral"));
    EXPECT_FALSE(testsupport::inkInField(geral, w, w->DBEdit_Empresa).isEmpty());
}

// Clicks the search buttons and plays the user inside the look-up form: the list offered is
// recorded, one line is chosen and the result is checked in the row.
TEST_F(FuncionarioTest, LookUpsOfferTheProductsLoginsAndTheCostObjectsNotYetAllowed)
{
    auto *w = abre(Joana);
    QStringList linhas;
    Variant escolha;
    // Runs each time a look-up is opened. linhas is emptied first, so it holds the latest list,
    // and escolha is captured by reference, so setting it before the click decides which line is
    // taken.
    janela = [&](Form *f) {
        EXPECT_EQ(f, TF_PesquisaGlobal2);
        linhas.clear();
        Query *q = TF_PesquisaGlobal2->Query;
        for (q->First(); !q->Eof(); q->Next())
            linhas << q->Fields(0).AsString();
        // Sorting makes the comparison independent of the order in which the look-up delivers its
        // lines.
        linhas.sort();
        EXPECT_TRUE(q->Locate(q->Fields(0).FieldName(), escolha));
        TF_PesquisaGlobal2->B_OK->Click();
        return ModalResult::OK;
    };
    // Logins holding the product's role, the schema owner left out.
    escolha = Variant("DIEGO");
    w->B_UserName->click();
    EXPECT_TRUE(linhas.contains(QStringLiteral("ANA")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("ELIAS")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("KAVRO")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("KAVRO_USER")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("postgres")));
    EXPECT_EQ(campo("USERNAME"), "DIEGO");
    // Active cost objects the employee is not allowed yet (101 is, 103 is inactive).
    escolha = Variant("Comercial");
    // One click fills both the code and the description. The list leaves out 101 because the
    // employee already has it, and 103 because it is inactive.
    w->B_ObjetoCusto->click();
    EXPECT_EQ(linhas.join(u','), "Comercial,Manutenção da frota,Orçamento administrativo");
    EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO"), "102");
    EXPECT_EQ(campo("DESCRICAO_OBJETO_CUSTO"), "Comercial");
    // An inactive object typed by hand is refused on leaving the field.
    digita("CODIGO_OBJETO_CUSTO", QStringLiteral("103"));
    EXPECT_THROW(w->DBEdit_ObjetoCustoExit(w->DBEdit_ObjetoCusto), Abort);
    EXPECT_EQ(mensagens.last(), "Objeto de Custo não esta Ativo!!");
}

// Deletes one line from each of the two lists after a question that names the line, and then shows
// that the deletion depends on a later commit.
TEST_F(FuncionarioTest, AllowedCompaniesAndSubordinatesAreDeletedAfterAQuestion)
{
    auto *w = abre(Joana);
    ASSERT_EQ(w->Q_Empresas->RecordCount(), 2);
    EXPECT_TRUE(w->B_ExcluiEmpresa->isEnabled());
    EXPECT_TRUE(w->B_ExcluiSubordinado->isEnabled());
    // Moves to the second allowed company, so the question must quote the name on that line and
    // not the first one.
    w->Q_Empresas->Last();
    resposta = ModalResult::No;
    w->B_ExcluiEmpresaClick(nullptr);
    EXPECT_EQ(w->Q_Empresas->RecordCount(), 2);
    resposta = ModalResult::Yes;
    w->B_ExcluiEmpresaClick(nullptr);
    EXPECT_EQ(perguntas.last(), "Deseja excluir esta linha (Trino Armazéns Gerais Ltda)?");
    EXPECT_EQ(w->Q_Empresas->RecordCount(), 1);
    w->B_ExcluiSubordinadoClick(nullptr);
    EXPECT_EQ(perguntas.last(), "Deseja excluir esta linha (Ana)?");
    EXPECT_TRUE(w->Q_Subordinados->IsEmpty());
    EXPECT_FALSE(w->B_ExcluiSubordinado->isEnabled());
    // Written into the open transaction, permanent with the next commit.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_rh.funcionario_empresa WHERE codigo_funcionario = 7651"), "1");
    // valor() shares the window's connection and therefore saw the deletion. Closing without
    // saving rolls it back, and the count returns to 2.
    fecha();
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_rh.funcionario_empresa WHERE codigo_funcionario = 7651"), "2");
}

// Reaches the employee window by the route a user takes, from the role button of the entity
// window, and checks that a missing company stops the save.
TEST_F(FuncionarioTest, TheEntityWindowOpensItAndARowNeedsItsCompany)
{
    // "&Detalhe" on the employee role opens this window from the registry.
    pessoa(9781, "PELA ENTIDADE");
    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
    F_Entidade2_Detalhe->PreparaDetalhe(9781, false);
    F_Entidade2_Detalhe->situacao = QStringLiteral("A");
    F_Entidade2_Detalhe->Show();
    // Set inside the lambda. Without this flag a button that opened nothing would skip the checks
    // in there and the test would still look successful.
    bool aberta = false;
    janela = [&](Form *f) {
        auto *w = dynamic_cast<TF_Entidade2_Funcionario *>(f);
        EXPECT_NE(w, nullptr);
        // EXPECT_NE does not stop the lambda, so a form of another type is left here before the
        // null pointer is used.
        if (!w)
            return ModalResult::Cancel;
        aberta = true;
        EXPECT_EQ(w->Caption(), "Funcionário");
        // The query is empty, so Edit() begins a new row instead of changing one; the company is
        // therefore still missing at this point.
        w->Q_Funcionario->Edit();
        w->Q_Funcionario->FieldByName(QStringLiteral("CNH")).SetAsString(QStringLiteral("0099"));
        // No company: refused, nothing stored.
        EXPECT_THROW(w->GravaDados(), Abort);
        EXPECT_EQ(mensagens.last(), "Preencha o campo código da empresa.");
        w->Q_Funcionario->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
        w->Q_Funcionario->FieldByName(QStringLiteral("REFERENCIA_NUMERICA")).SetAsInteger(9781);
        // The button saves and closes in one step, unlike GravaDados() above, which left the
        // window open after refusing.
        w->B_Grava->Click();
        EXPECT_FALSE(w->isVisible());
        return ModalResult::OK;
    };
    F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Funcionario);
    F_Entidade2_Detalhe->bbEditTipoEntidadeClick(nullptr);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(coluna(9781, "CNH"), "0099");
    EXPECT_TRUE(F_Entidade2_Detalhe->PossuiPapel(PapelEntidade::Funcionario));
}

// The first half checks that a typed account or insurer is resolved on saving; the second half
// checks the driver data, which become mandatory through the company's settings.
TEST_F(FuncionarioTest, TheSavesRefusalsForAccountInsurerAndDriverData)
{
    // The account exists to be inactive. ON CONFLICT lets the test run again on a database that
    // still has it.
    testsupport::execAdmin("INSERT INTO kavro_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, ativa) "
                           "VALUES (76591, 1, '9.9.99', 'Conta encerrada', 0) ON CONFLICT DO NOTHING");
    // One window serves the whole table: a refused save leaves the row open, and the next round
    // simply replaces the rejected value.
    abre(Joana);
    // The account typed becomes its key; the insurer must exist.
    struct Caso {
        const char *coluna;
        const char *valor;
        const char *mensagem; // empty: saved
    } casos[] = {{"NUMERO_CONTA", "3.1", "A conta contábil não é do último nível !"},
                 {"NUMERO_CONTA", "9.9.99", "A conta contábil não está ativa !"},
                 {"NUMERO_CONTA", "3.1.01", ""},
                 {"ID_SEGURADORA", "99", "ATENÇÃO! Seguradora não localizada. Por favor verifique."},
                 {"ID_SEGURADORA", "2", ""}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + "=" + c.valor);
        mensagens.clear();
        digita(c.coluna, QLatin1String(c.valor));
        EXPECT_EQ(grava(), !*c.mensagem);
        EXPECT_EQ(mensagens.join(u'|'), QString::fromUtf8(c.mensagem));
    }
    // The typed text "3.1.01" has been replaced by the account's key, which is what the employee
    // row stores.
    EXPECT_EQ(coluna(Joana, "CONTA_CONTABIL"), "1001");
    EXPECT_EQ(coluna(Joana, "ID_SEGURADORA"), "2");

    // A driver's address, CNH and PIS, when the company's parameters ask for them
    // and the payroll is in use.
    testsupport::execAdmin("INSERT INTO kavro_ven.parametros (codigo_empresa, obrigatorio_motorista_cte) VALUES (1, 1) "
                           "ON CONFLICT (codigo_empresa) DO UPDATE SET obrigatorio_motorista_cte = 1");
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1");
    // Opened again after the two settings above have changed, so that the save works with the new
    // ones.
    abre(Joana);
    digita("CODIGO_FUNCAO", QStringLiteral("2"));
    const std::pair<const char *, const char *> motorista[] = {
        {"ENDERECO", "É obrigatório informar Endereço quando parâmetro Comercial obriga validar os dados do motorista!"},
        {"CNH", "É obrigatório informar CNH quando parâmetro Comercial obriga validar os dados do motorista!"},
        {"NUMERO_PIS", "É obrigatório informar O número do PIS quando parâmetro Comercial obriga validar os dados do motorista!"}};
    digita("ENDERECO", QString());
    digita("CNH", QString());
    digita("NUMERO_PIS", QString());
    // The save reports one missing value at a time in a fixed order. Each round reads one message
    // and fills that column, so the next save moves on to the following one.
    for (const auto &[coluna, mensagem] : motorista) {
        mensagens.clear();
        EXPECT_FALSE(grava());
        EXPECT_EQ(mensagens.join(u'|'), QString::fromUtf8(mensagem));
        // Any text satisfies this rule, even "X1" for the PIS: it asks for a value to be present,
        // not for a valid one.
        digita(coluna, QStringLiteral("X1"));
    }
    EXPECT_TRUE(grava());
    // Without the payroll the window does not ask for them.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 0");
    abre(Joana);
    digita("CNH", QString());
    EXPECT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    testsupport::execAdmin("UPDATE kavro_ven.parametros SET obrigatorio_motorista_cte = 0 WHERE codigo_empresa = 1");
}

// Opens the window as the owner of the schema. The test grants that login just the product's
// ordinary role, so its administrator rights come from being the owner.
TEST_F(FuncionarioTest, TheSchemaOwnerSeesTheRightsToo)
{
    // Roles belong to the whole server and outlive a test database, and CREATE ROLE has no IF NOT
    // EXISTS, hence the check in the block.
    testsupport::execAdmin("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'KAVRO') THEN "
                           "CREATE ROLE \"KAVRO\" LOGIN; END IF; END $$;"
                           "GRANT \"KAVRO_USER\" TO \"KAVRO\";"
                           "ALTER ROLE \"KAVRO\" PASSWORD '" + testsupport::demoPassword() + "'");
    db->Close();
    db->SetParams(testsupport::databaseParams("KAVRO"));
    db->Open();
    auto *w = abre(Joana);
    EXPECT_TRUE(w->Administrador());
    EXPECT_TRUE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TabPermissoes)));
    EXPECT_FALSE(w->DBEdit_UserName->isReadOnly());
}

// Checks that the inactive state of the entity wins over the other enabling rules, on each of five
// tabs.
TEST_F(FuncionarioTest, AnInactiveEntityIsReadOnlyOnEveryTab)
{
    pessoa(9771, "INATIVA", 0);
    // The three master rights are stored as ticked on purpose. Their dependent boxes would
    // normally be enabled, so finding them disabled shows that the read-only state is applied
    // last.
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, situacao, "
                           "nome, ajustar_limite_cliente, permite_liberar_preco_venda, peso_manual) "
                           "VALUES (9771, 9771, 1, 'PR', 'A', 'INATIVA', 1, 1, 1)");
    auto *w = abre(9771);
    // Changing the tab triggers enabling rules of its own, so the state is checked after each
    // change and not once.
    for (TabSheet *aba : {w->TabGeral, w->TabDocumentos, w->TabPermissoes, w->TabObjetosCusto, w->TabManutencao}) {
        w->PageControl1->SetActivePage(aba);
        SCOPED_TRACE(aba->objectName().toStdString());
        EXPECT_TRUE(w->DBEdit_RE->isReadOnly());
        // Also the boxes that only count with a ticked one.
        for (const char *c : {"LIBERAR_VENDA", "PERM_AJUSTAR_LIMITE_CONGELADO", "PERMITE_PREC_FORA_FX_LIBERACAO",
                              "OBRIGA_NUMERO_CAIXA_RECEPCAO"})
            EXPECT_FALSE(w->Marcas[QLatin1String(c)]->isEnabled()) << c;
        EXPECT_FALSE(w->DBGrid_ObjetoCusto->isEnabled());
        EXPECT_FALSE(w->DBEdit_CustoHoraNormal->isEnabled());
        EXPECT_FALSE(w->B_Grava->Enabled());
        EXPECT_TRUE(w->B_Sair->Enabled());
    }
    EXPECT_TRUE(w->Close());
    EXPECT_TRUE(perguntas.isEmpty());
}

} // namespace

// Saves a row with just a company and a reference, then reads the payroll columns from the table.
// The test does not switch the payroll on, so these defaults must be stored even by a company that
// does not use it.
TEST_F(FuncionarioTest, ANewRowTakesThePayrollDefaultsAndStoresThem)
{
    pessoa(9763, "LIA FOLHA");
    abre(9763);
    digita("CODIGO_EMPRESA", QStringLiteral("1"));
    digita("REFERENCIA_NUMERICA", QStringLiteral("9763"));
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    const std::pair<const char *, const char *> padroes[] = {
        {"ESTAGIARIO", "0"}, {"APRENDIZ", "0"}, {"CONTRIBUICAO_SINDICAL_ADMISSAO", "0"}, {"DIAS_PRIMEIRO_PERIODO", "30"},
        {"PERIODICIDADE_EXAME", "6"}, {"TIPO_CONTA", "S"}, {"POSSUI_ADICIONAL_PERICULOSIDAD", "0"},
        {"POSSUI_ADICIONAL_INSALUBRIDADE", "0"}, {"CONTRIBUI_PREVIDENCIA", "0"}, {"CONTRIBUI_MENSALIDADE", "0"},
        {"UTILIZA_VALE_TRANSPORTE", "0"}, {"RECEBE_CESTA_BASICA", "0"}, {"RECEBE_ADIANTAMENTO_SALARIAL", "1"},
        {"RECEBE_HORA_EXTRA", "1"}, {"CARTAO_PONTO_AUTOMATICO", "0"}, {"CONTRIBUI_CONFEDERATIVA", "1"},
        {"UTILIZA_VALE_REFEICAO", "0"}, {"RECEBE_GRATIFICACAO_FUNCAO", "0"}, {"CONTRIBUI_SINDICAL", "1"}};
    for (const auto &[col, esperado] : padroes)
        EXPECT_EQ(coluna(9763, col), esperado) << col;
    // No admission date yet: no trial contract, no exam date.
    EXPECT_EQ(coluna(9763, "DATA_FINAL_EXPERIENCIA") + coluna(9763, "DATA_ULTIMO_EXAME"), "<nulo><nulo>");
}

// The first period and its extension may reach 90 days together. An empty extension is filled up
// to that limit, a longer one is cut, and a negative one counts as zero.
TEST_F(FuncionarioTest, TheTrialContractAndItsExtensionStayWithinNinetyDays)
{
    struct Caso {
        // The typed day counts come first; the dates and days expected after leaving the admission
        // date follow.
        const char *primeiro, *prorrogacao;  // typed ("" = none)
        const char *fimExperiencia, *dias, *inicio, *fim;
    };
    // Admission on 2026-03-02.
    const Caso casos[] = {
        {"30", "", "31/03/2026", "60", "01/04/2026", "30/05/2026"},
        {"45", "60", "15/04/2026", "45", "16/04/2026", "30/05/2026"},
        {"60", "10", "30/04/2026", "10", "01/05/2026", "10/05/2026"},
        {"90", "", "30/05/2026", "0", "", ""},
        {"30", "-5", "31/03/2026", "0", "", ""},
    };
    auto *w = abre(Joana);
    // The end days are inclusive: 30 days from 02/03 end on 31/03. With 45 and 60 the first period
    // ends on 15/04, the extension is cut to 90 - 45 = 45 and runs from 16/04 to 30/05. With 90
    // nothing is left, so the extension has no dates.
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.primeiro) + "/" + c.prorrogacao);
        digita("DIAS_PRIMEIRO_PERIODO", QLatin1String(c.primeiro));
        digita("DIAS_PRORROGACAO", QLatin1String(c.prorrogacao));
        digita("DATA_ADMISSAO", QStringLiteral("02/03/2026"));
        w->DBEdit_DataAdmissaoExit(nullptr);
        EXPECT_EQ(campo("DATA_INICIO_EXPERIENCIA"), "02/03/2026");
        EXPECT_EQ(campo("DATA_FINAL_EXPERIENCIA"), c.fimExperiencia);
        EXPECT_EQ(campo("DIAS_PRORROGACAO"), c.dias);
        EXPECT_EQ(campo("DATA_INICIO_PRORROGACAO"), c.inicio);
        EXPECT_EQ(campo("DATA_FINAL_PRORROGACAO"), c.fim);
    }
    // Leaving the extension days recomputes the extension alone.
    digita("DIAS_PRIMEIRO_PERIODO", QStringLiteral("45"));
    digita("DIAS_PRORROGACAO", QStringLiteral("20"));
    w->DBEdit_DiasProrrogacaoExit(nullptr);
    EXPECT_EQ(campo("DATA_FINAL_EXPERIENCIA"), "31/03/2026");  // not recomputed
    EXPECT_EQ(campo("DATA_INICIO_PRORROGACAO"), "01/04/2026");
    EXPECT_EQ(campo("DATA_FINAL_PRORROGACAO"), "20/04/2026");
    // Leaving the first period recomputes both parts: 45 days end on 15/04, and the 20 days of
    // extension move to 16/04 through 05/05.
    w->DBComboBox_PrimeiroPeriodoExit(nullptr);
    EXPECT_EQ(campo("DATA_FINAL_EXPERIENCIA"), "15/04/2026");
    EXPECT_EQ(campo("DATA_INICIO_PRORROGACAO"), "16/04/2026");
    EXPECT_EQ(campo("DATA_FINAL_PRORROGACAO"), "05/05/2026");
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(coluna(Joana, "DATA_FINAL_PRORROGACAO"), "2026-05-05");

    // An empty admission date leaves the trial dates and the exam date alone.
    digita("DATA_ULTIMO_EXAME", QString());
    // There is nothing to calculate from, so the handler keeps the earlier trial dates instead of
    // emptying them.
    digita("DATA_ADMISSAO", QString());
    w->DBEdit_DataAdmissaoExit(nullptr);
    EXPECT_EQ(campo("DATA_FINAL_EXPERIENCIA"), "15/04/2026");
    EXPECT_EQ(campo("DATA_ULTIMO_EXAME"), "");
}

// The exam date is filled under two conditions together: the admission date has changed and the
// exam date is empty. The steps below break each condition in turn.
TEST_F(FuncionarioTest, ANewAdmissionDateFillsAnEmptyExamDate)
{
    auto *w = abre(Joana);
    // A new date with an empty exam date: filled on leaving the field.
    w->DBEdit_DataAdmissao->OnEnter(nullptr);
    digita("DATA_ADMISSAO", QStringLiteral("02/03/2026"));
    w->DBEdit_DataAdmissaoExit(nullptr);
    EXPECT_EQ(campo("DATA_ULTIMO_EXAME"), "02/03/2026");
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(coluna(Joana, "DATA_ULTIMO_EXAME"), "2026-03-02");

    // A filled exam date stays.
    w->DBEdit_DataAdmissao->OnEnter(nullptr);
    digita("DATA_ADMISSAO", QStringLiteral("05/03/2026"));
    w->DBEdit_DataAdmissaoExit(nullptr);
    EXPECT_EQ(campo("DATA_ULTIMO_EXAME"), "02/03/2026");

    // The same date as before does not fill it, neither on leaving nor on saving.
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    // The row is opened again so that its stored admission date is the starting point. What
    // follows goes through janela_, because w belongs to the window opened before.
    abre(Joana);
    digita("DATA_ULTIMO_EXAME", QString());
    janela_->DBEdit_DataAdmissao->OnEnter(nullptr);
    janela_->DBEdit_DataAdmissaoExit(nullptr);
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(coluna(Joana, "DATA_ULTIMO_EXAME"), "<nulo>");

    // A date typed without leaving the field is caught by the save.
    digita("DATA_ADMISSAO", QStringLiteral("09/03/2026"));
    // No handler has run, so the save itself must notice that 09/03 differs from the stored 05/03
    // and fill the empty exam date.
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(coluna(Joana, "DATA_ULTIMO_EXAME"), "2026-03-09");
}

// The percentage field depends on a tick in the same tab and must appear as soon as the box is
// clicked.
TEST_F(FuncionarioTest, ThePercentageShowsOnlyWithTheUnhealthinessAllowance)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1");
    auto *w = abre(Joana);
    w->PageControl1->SetActivePage(w->TabFolhaPagamento);
    w->PageControlFolha->SetActivePage(w->TabCalculo);
    EXPECT_EQ(w->Q_Funcionario->State(), DataSetState::Edit);
    // isVisibleTo() asks whether the field would be visible once the tab is shown, so the answer
    // depends on the field's own state and not on the window around it.
    EXPECT_FALSE(w->DBEdit_PercentualInsalubridade->isVisibleTo(w->TabCalculo));
    digita("POSSUI_ADICIONAL_INSALUBRIDADE", QStringLiteral("1"));
    // The tick was written to the row and not clicked, so the handler that shows the field is
    // called directly.
    w->DBCheckBox_InsalubridadeClick(nullptr);
    EXPECT_TRUE(w->DBEdit_PercentualInsalubridade->isVisibleTo(w->TabCalculo));
    EXPECT_TRUE(w->lbPercentualInsalubridade->isVisibleTo(w->TabCalculo));
}

// Types a code into each identification field, leaves the field and checks the description that
// appears. The same window is used throughout, so later cases build on earlier ones.
TEST_F(FuncionarioTest, TheIdentificationLookUpsFillTheirDescriptions)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1");
    pessoa(9511, "RUI CODIGOS");
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, situacao, "
                           "nome, referencia_numerica) VALUES (9511, 9511, 1, 'PR', 'A', 'RUI CODIGOS', 9511)");
    auto *w = abre(9511);
    struct Caso {
        const char *coluna, *codigo, *descricao, *esperado;
    };
    // The order matters for the last two lines: both empty a code that an earlier line filled, so
    // there is a description that can be cleared or kept.
    const Caso casos[] = {
        {"ID_TIPO_FOLHA", "2", "DESCRICAO_TIPO_FOLHA", "Horista"},
        {"ID_SINDICATO", "2", "NOME_SINDICATO", "Sindicato dos Empregados no Comércio de São Paulo"},
        {"ID_CARGO", "2", "DESCRICAO_CARGO", "Motorista de Caminhão"},
        {"CODIGO_GRAU_INSTRUCAO", "7", "DESCRICAO_GRAU_INSTRUCAO", "Ensino médio completo"},
        {"CODIGO_VINCULO_EMPREGATICIO", "50", "DESCRICAO_VINCULO_EMPREGATICIO", "Trabalhador temporário"},
        {"CODIGO_FPAS", "787", "DESCRICAO_FPAS", "Agroindústria"},
        {"CODIGO_OCORRENCIA_SEFIP", "05", "DESCRICAO_OCORRENCIA_SEFIP", "Exposição a agente nocivo (aposentadoria aos 15 anos)"},
        {"ID_CATEGORIA_TRABALHADOR", "52", "DESCRICAO_CATEGORIA", "Empregado - Aprendiz"},
        {"ID_CAGED_ADMISSAO", "62", "DESCRICAO_CAGEDA", "Reemprego"},
        // FPAS: an empty code empties its description; the others keep theirs.
        {"CODIGO_FPAS", "", "DESCRICAO_FPAS", ""},
        {"ID_CARGO", "", "DESCRICAO_CARGO", "Motorista de Caminhão"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna);
        digita(c.coluna, QLatin1String(c.codigo));
        // The edit is found by an object name built from the column, so one loop serves all the
        // fields. The assertion stops the test if a control was renamed, before its handler is
        // called.
        auto *edit = w->findChild<DBEdit *>(QStringLiteral("DBEdit_") + QLatin1String(c.coluna));
        ASSERT_TRUE(edit);
        edit->OnExit(edit);
        EXPECT_EQ(campo(c.descricao), QString::fromUtf8(c.esperado));
    }
    // Comes with the job of code 2. It is still there at the end because emptying the job's code
    // leaves its data in place.
    EXPECT_EQ(campo("NUMERO_CBO"), "7825-10");
}

// The FPAS code comes from the company at two moments: on entering the payroll tab when the row
// has none, and on leaving the company field of a new row.
TEST_F(FuncionarioTest, ARowTakesItsCompanysFpasWhichOnlySomeCompaniesLetChange)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1");
    pessoa(9521, "ELI FPAS");
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, situacao, "
                           "nome, referencia_numerica) VALUES (9521, 9521, 1, 'PR', 'A', 'ELI FPAS', 9521)");
    auto *w = abre(9521);
    // Guards the starting point: the row has no FPAS yet, so the 507 found later must come from
    // opening the tab.
    ASSERT_EQ(campo("CODIGO_FPAS"), "");
    // Company 1: FPAS 507, not to be personalised.
    w->PageControl1->SetActivePage(w->TabFolhaPagamento);
    EXPECT_EQ(w->PageControlFolha->ActivePage(), w->TabIdentificacao);
    EXPECT_EQ(campo("CODIGO_FPAS"), "507");
    EXPECT_EQ(campo("DESCRICAO_FPAS"), "Indústria em geral");
    EXPECT_FALSE(w->DBEdit_Fpas->isEnabled());
    EXPECT_FALSE(w->B_Fpas->isEnabled());
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    // The window shows the code 507 while the table stores the key of its register row, 31.
    EXPECT_EQ(coluna(9521, "ID_FPAS"), "31");

    // A new row: leaving the company copies its FPAS (company 2 lets it be
    // personalised); a company without payroll parameters leaves none.
    pessoa(9531, "EVA FPAS");
    w = abre(9531);
    digita("CODIGO_EMPRESA", QStringLiteral("2"));
    w->DBEdit_EmpresaExit(nullptr);
    EXPECT_EQ(campo("CODIGO_FPAS"), "515");
    w->PageControl1->SetActivePage(w->TabFolhaPagamento);
    EXPECT_TRUE(w->DBEdit_Fpas->isEnabled());
    digita("CODIGO_EMPRESA", QStringLiteral("3"));
    w->DBEdit_EmpresaExit(nullptr);
    // Company 3 supplies no FPAS, so the code and description taken from company 2 must be removed
    // rather than kept.
    EXPECT_EQ(campo("CODIGO_FPAS") + campo("DESCRICAO_FPAS"), "");
}

// The window works with codes while the table stores keys, and the save translates one into the
// other. Unknown codes are not treated alike, which the two halves of the test show.
TEST_F(FuncionarioTest, TheSaveStoresTheKeysOfTheCodesAndChecksTheDisability)
{
    pessoa(9541, "IVO CHAVES");
    // The row starts with a disability type although it is marked as not disabled; the first save
    // has to remove that type.
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, situacao, "
                           "nome, id_nacionalidade, id_cor_raca, tipo_deficiencia, deficiente_fisico, referencia_numerica) "
                           "VALUES (9541, 9541, 1, 'PR', 'A', 'IVO CHAVES', 71, 91, 3, 0, 9541)");
    abre(9541);
    EXPECT_EQ(campo("CODIGO_NACIONALIDADE"), "10");
    const std::pair<const char *, const char *> codigos[] = {
        {"CODIGO_FPAS", "515"}, {"CODIGO_ESTADO_CIVIL", "3"}, {"CODIGO_NACIONALIDADE_MAE", "45"},
        {"CODIGO_NACIONALIDADE_PAI", "99"}, {"CODIGO_COR_RACA", ""}, {"CODIGO_VINCULO_EMPREGATICIO", "10"},
        {"CODIGO_GRAU_INSTRUCAO", "9"}, {"CODIGO_OCORRENCIA_SEFIP", "05"}};
    for (const auto &[c, v] : codigos)
        digita(c, QLatin1String(v));
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    // The nationality was not typed and keeps key 71. The father's code 99 has no register row and
    // becomes NULL without a message, as does the emptied colour; compare the SEFIP code below,
    // where an unknown value stops the save.
    const std::pair<const char *, const char *> chaves[] = {
        {"ID_FPAS", "32"},          {"ID_ESTADO_CIVIL", "83"},         {"ID_NACIONALIDADE", "71"},
        {"ID_NACIONALIDADE_MAE", "73"}, {"ID_NACIONALIDADE_PAI", "<nulo>"}, {"ID_COR_RACA", "<nulo>"},
        {"ID_VINCULO_EMPREGATICIO", "21"}, {"ID_GRAU_INSTRUCAO", "12"},    {"ID_OCORRENCIA_SEFIP", "42"},
        {"TIPO_DEFICIENCIA", "<nulo>"}};  // not disabled: no disability type
    for (const auto &[c, v] : chaves)
        EXPECT_EQ(coluna(9541, c), v) << c;

    // A SEFIP code without a register row stops the save; so does a
    // disability without its type.
    digita("CODIGO_OCORRENCIA_SEFIP", QStringLiteral("77"));
    mensagens.clear();
    EXPECT_FALSE(grava());
    ASSERT_EQ(mensagens.size(), 1);
    // Just the beginning is compared, because the text of the actual error follows it.
    EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("Erro durante a gravação dos dados.\r"))) << mensagens[0].toStdString();
    EXPECT_EQ(coluna(9541, "ID_OCORRENCIA_SEFIP"), "42");
    digita("CODIGO_OCORRENCIA_SEFIP", QString());
    digita("DEFICIENTE_FISICO", QStringLiteral("1"));
    mensagens.clear();
    EXPECT_FALSE(grava());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Informar o Tipo da Deficiência !")});
    digita("TIPO_DEFICIENCIA", QStringLiteral("2"));
    // Adding the type is enough for the open row to save. The emptied SEFIP code is stored as NULL
    // in the same step, which gives "<nulo>2".
    ASSERT_TRUE(grava()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(coluna(9541, "ID_OCORRENCIA_SEFIP") + coluna(9541, "TIPO_DEFICIENCIA"), "<nulo>2");
}

// Lists a person's earlier employments and moves between the current row and one of them, which is
// shown without being editable.
TEST_F(FuncionarioTest, EveryDismissalOfThePersonIsListedAndViewedReadOnly)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1");
    pessoa(9551, "ANA DEMISSOES");
    // One current row and two dismissed ones, in different companies and of different types, so a
    // list limited to the same company or type would come out short.
    testsupport::execAdmin(
        "INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, codigo_re, tipo, situacao, nome, "
        "data_admissao, data_demissao, referencia_numerica) VALUES "
        "(9551, 9551, 1, 95511, 'PR', 'A', 'ANA DEMISSOES', DATE '2025-01-02', NULL, 9551),"
        "(955101, 9551, 2, 95512, 'PR', 'D', 'ANA DEMISSOES', DATE '2020-01-02', DATE '2021-06-30', 9551),"
        "(955102, 9551, 1, NULL, 'TR', 'D', 'ANA DEMISSOES', DATE '2018-01-02', DATE '2019-03-31', 9551)");
    auto *w = abre(9551);
    ASSERT_EQ(campo("CODIGO_FUNCIONARIO"), "9551");
    // The current row lists every dismissal, of any type.
    QStringList datas;
    // The newest dismissal comes first, and the current row is absent because it has no dismissal
    // date.
    for (w->Q_Demissoes->First(); !w->Q_Demissoes->Eof(); w->Q_Demissoes->Next())
        datas << w->Q_Demissoes->FieldByName(QStringLiteral("DATA_DEMISSAO")).AsString();
    EXPECT_EQ(datas, (QStringList{"30/06/2021", "31/03/2019"}));
    EXPECT_TRUE(w->B_ExibirDetalhes->isEnabled());

    // A change typed before viewing another record is saved first.
    digita("CNH", QStringLiteral("CNH-9551"));
    w->Q_Demissoes->First();
    w->B_ExibirDetalhesClick(nullptr);
    // Viewing another record replaces the row in the window, so the pending CNH has to be stored
    // first or it would be lost.
    EXPECT_EQ(coluna(9551, "CNH"), "CNH-9551");
    EXPECT_EQ(campo("CODIGO_FUNCIONARIO"), "955101");
    EXPECT_TRUE(w->ExibindoDemissao());
    EXPECT_TRUE(w->B_RetornarPrincipal->isEnabled());
    EXPECT_FALSE(w->DBEdit_CNH->isEnabled());
    // That row's own dismissal is not listed, the current row has none.
    EXPECT_EQ(w->Q_Demissoes->RecordCount(), 1);
    // Returning restores the current row together with its editing rights; the change was stored
    // earlier, so closing asks nothing.
    w->B_RetornarPrincipalClick(nullptr);
    EXPECT_FALSE(w->ExibindoDemissao());
    EXPECT_EQ(campo("CODIGO_FUNCIONARIO"), "9551");
    EXPECT_TRUE(w->DBEdit_CNH->isEnabled());
    EXPECT_TRUE(w->Close());
    EXPECT_TRUE(perguntas.isEmpty());
}

// Readmits a dismissed person, once successfully and once with a failure provoked in the database,
// and checks which row the window shows afterwards.
TEST_F(FuncionarioTest, AReadmissionAddsTheNewCurrentRowOfThePerson)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1, codigo_re_funcionario = 'E'");
    pessoa(9561, "BIA READMITIDA");
    testsupport::execAdmin(
        "INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, codigo_re, tipo, situacao, nome, "
        "sexo, data_admissao, data_demissao) VALUES "
        "(9561, 9561, 2, 5, 'PR', 'D', 'BIA READMITIDA', 'F', DATE '2020-01-02', DATE '2021-06-30')");
    auto *w = abre(9561);
    ASSERT_EQ(campo("CODIGO_FUNCIONARIO"), "9561");
    EXPECT_TRUE(w->B_Readmitir->isEnabled());
    w->B_ReadmitirClick(nullptr);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    // The new row comes first: its code is its registration number, the
    // dismissed row is now a dismissal record.
    const QString novo = campo("CODIGO_FUNCIONARIO");
    EXPECT_NE(novo, "9561");
    EXPECT_EQ(campo("CODIGO_RE"), novo);
    // Company, type, sex and name are carried over from the dismissed row, while the dismissal
    // date below is left empty.
    EXPECT_EQ(campo("CODIGO_EMPRESA") + campo("TIPO") + campo("SEXO") + campo("NOME"), "2PRFBIA READMITIDA");
    EXPECT_EQ(campo("DATA_DEMISSAO"), "");
    EXPECT_EQ(w->Q_Demissoes->RecordCount(), 1);
    // The person has a current row again, so a second readmission is not offered, and the new row
    // is already stored, so there is nothing to save.
    EXPECT_FALSE(w->B_Readmitir->isEnabled());
    EXPECT_FALSE(w->B_Grava->Enabled());
    EXPECT_TRUE(w->DBEdit_Empresa->isEnabled());

    // A readmission the database refuses says so and still shows the person's rows.
    abre(9561);
    w = janela_;
    // The readmitted row would come first, so the dismissed one is chosen by its registration
    // number 5 and company 2, and the window's settings are refreshed for it.
    w->AbreQuery(9561, 5, 2);
    w->AtualizaParametros();
    // The next code is one the table already has.
    const QString sequencia = valor(QStringLiteral("SELECT last_value FROM kavro_ven.sq_entidade"));
    // Sets the sequence so that it delivers 9561 next, a code the table already has, and the
    // insert fails on the duplicate key.
    testsupport::execAdmin("SELECT setval('kavro_ven.sq_entidade', 9560)");
    mensagens.clear();
    w->B_ReadmitirClick(nullptr);
    // Changes to a sequence are not undone by a rollback, so the earlier value is put back by
    // hand; later rows would otherwise draw codes already in use.
    testsupport::execAdmin(QStringLiteral("SELECT setval('kavro_ven.sq_entidade', %1)").arg(sequencia).toStdString());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Não foi possível readimitir o funcionário!")});
    EXPECT_EQ(campo("CODIGO_FUNCIONARIO"), "9561");
    EXPECT_FALSE(w->DBEdit_Empresa->isEnabled());
}

// Copies payroll data from Joana to another employee and checks the order of the two writes: first
// the user's own pending change, then the copy.
TEST_F(FuncionarioTest, AnotherEmployeesPayrollDataIsCopiedOntoTheRow)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1");
    pessoa(9571, "CAIO COPIA");
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, situacao, "
                           "nome, referencia_numerica) VALUES (9571, 9571, 1, 'PR', 'A', 'CAIO COPIA', 9571)");
    auto *w = abre(9571);
    w->Edit_FuncionarioOrigem->setText(QStringLiteral("7651"));
    // Leaving the field looks up the code and shows the employee's name, so the user can confirm
    // the source before copying.
    w->Edit_FuncionarioOrigemExit(nullptr);
    EXPECT_EQ(w->lbNomeFuncionarioOrigem->text(), "JOANA RIBEIRO DA SILVA");
    // What was typed is stored first, then the copy lands and is committed.
    digita("CNH", QStringLiteral("CNH-9571"));
    w->B_CopiarDadosClick(nullptr);
    EXPECT_EQ(coluna(9571, "CNH"), "CNH-9571");
    EXPECT_EQ(campo("DESCRICAO_CARGO") + u'|' + campo("CODIGO_FPAS"), "Analista Financeiro|507");
    EXPECT_EQ(coluna(9571, "SALARIO_CONTRATUAL"), "6500.00");
    // coluna() reads through this same connection and would also see uncommitted work. The
    // rollback discards such work, so the value that remains must have been committed.
    db->Rollback();
    EXPECT_EQ(coluna(9571, "ID_CARGO"), "1");
}

// A dependant with missing optional data must not drop out of the list or of the form that opens
// it, as would happen if the related tables were required to match.
TEST_F(FuncionarioTest, DependantsWithoutNationalityAreListedAndOpened)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1");
    auto *w = abre(Joana);
    QStringList nomes;
    for (w->Q_Dependentes->First(); !w->Q_Dependentes->Eof(); w->Q_Dependentes->Next())
        nomes << w->Q_Dependentes->FieldByName(QStringLiteral("NOME")).AsString();
    EXPECT_EQ(nomes, (QStringList{"PEDRO RIBEIRO DA SILVA", "MARIA RIBEIRO"}));
    // "&Modifica" on the one without nationality, civil state or state opens it.
    w->Q_Dependentes->Last();
    QString aberto;
    janela = [&](Form *f) {
        auto *d = dynamic_cast<TF_Entidade2_Funcionario_Dependente *>(f);
        EXPECT_TRUE(d);
        if (!d)
            return ModalResult::Cancel;
        aberto = d->Q_Detalhe->FieldByName(QStringLiteral("NOME")).AsString();
        EXPECT_EQ(d->Q_Detalhe->State(), DataSetState::Edit);
        d->Q_Detalhe->FieldByName(QStringLiteral("CARTORIO")).SetAsString(QStringLiteral("1º OFÍCIO"));
        d->B_GravaClick(nullptr);
        return ModalResult::OK;
    };
    w->B_ModificaDependenteClick(nullptr);
    EXPECT_EQ(aberto, "MARIA RIBEIRO");
    EXPECT_EQ(valor(QStringLiteral("SELECT cartorio FROM kavro_rh.dependente WHERE id_dependente = 765102")), "1º OFÍCIO");
    // The list is read again after the form closes and has to return to the edited dependant
    // instead of jumping to the top.
    EXPECT_EQ(w->Q_Dependentes->FieldByName(QStringLiteral("ID_DEPENDENTE")).AsString(), "765102");
}

// Enters three dependants in a single opening of the form, so the defaults and the saving done by
// the new button are checked more than once.
TEST_F(FuncionarioTest, ANewDependantIsAChildAndNovoStartsTheNextOne)
{
    pessoa(9581, "LUIS PAI");
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, situacao, "
                           "nome, referencia_numerica) VALUES (9581, 9581, 1, 'PR', 'A', 'LUIS PAI', 9581)");
    auto *w = abre(9581);
    int vezes = 0;
    // Plays the user for the whole visit: the defaults, the kinship rule in both directions, then
    // the next two dependants and the final save.
    janela = [&](Form *f) {
        auto *d = dynamic_cast<TF_Entidade2_Funcionario_Dependente *>(f);
        if (!d)
            return ModalResult::Cancel;
        Query *q = d->Q_Detalhe;
        // A new dependant: a daughter by default, no dependency flags.
        EXPECT_EQ(q->State(), DataSetState::Insert);
        EXPECT_EQ(q->FieldByName(QStringLiteral("GRAU_PARENTESCO")).AsString() + q->FieldByName(QStringLiteral("SEXO")).AsString(), "1F");
        for (const char *c : {"DEPENDE_SALARIO_FAMILIA", "DEPENDE_IMPOSTO_RENDA", "DEPENDE_PLANO_SAUDE"})
            EXPECT_EQ(q->FieldByName(QLatin1String(c)).AsString(), "0") << c;
        // A child keeps the school and vaccination dates; another kinship loses them.
        q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("FILHA UM"));
        q->FieldByName(QStringLiteral("DATA_FREQUENCIA_ESCOLAR")).SetAsString(QStringLiteral("01/02/2026"));
        q->FieldByName(QStringLiteral("DATA_ULTIMA_VACINACAO")).SetAsString(QStringLiteral("01/03/2026"));
        q->FieldByName(QStringLiteral("GRAU_PARENTESCO")).SetAsString(QStringLiteral("2"));
        // The kinship was set by code, so the rule is run explicitly. It clears both dates and
        // disables the field; returning to "1" enables the field again but does not bring the
        // dates back.
        d->RegraParentesco();
        EXPECT_EQ(q->FieldByName(QStringLiteral("DATA_FREQUENCIA_ESCOLAR")).AsString(), "");
        EXPECT_EQ(q->FieldByName(QStringLiteral("DATA_ULTIMA_VACINACAO")).AsString(), "");
        EXPECT_FALSE(d->DBEdit_FrequenciaEscolar->isEnabled());
        q->FieldByName(QStringLiteral("GRAU_PARENTESCO")).SetAsString(QStringLiteral("1"));
        d->RegraParentesco();
        EXPECT_TRUE(d->DBEdit_FrequenciaEscolar->isEnabled());
        // "&Novo" twice: three dependants of the same employee, the window still open.
        d->B_NovoClick(nullptr);
        EXPECT_EQ(q->State(), DataSetState::Insert);
        q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("FILHO DOIS"));
        d->B_NovoClick(nullptr);
        q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("FILHO TRES"));
        d->B_GravaClick(nullptr);
        ++vezes;
        return ModalResult::OK;
    };
    w->PageControl1->SetActivePage(w->TabFolhaPagamento);
    w->B_AdicionaDependenteClick(nullptr);
    // Guards against a form that never opened or opened again for each new dependant; both would
    // go unnoticed inside the lambda.
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(nome || grau_parentesco || sexo, ',' ORDER BY id_dependente) "
                                   "FROM kavro_rh.dependente WHERE codigo_funcionario = 9581")),
              "FILHA UM1F,FILHO DOIS1F,FILHO TRES1F");
    // The list follows, on the last one saved.
    EXPECT_EQ(w->Q_Dependentes->RecordCount(), 3);
    EXPECT_EQ(w->Q_Dependentes->FieldByName(QStringLiteral("NOME")).AsString(), "FILHO TRES");

    // "&Exclui" asks with the name and deletes that dependant only.
    w->B_ExcluiDependenteClick(nullptr);
    EXPECT_EQ(perguntas.last(), "Deseja excluir esta linha (FILHO TRES)?");
    EXPECT_EQ(w->Q_Dependentes->RecordCount(), 2);
}

// Both satellite forms refuse a line the employee already has. The company form is then corrected
// and saved, while the subordinate form is cancelled.
TEST_F(FuncionarioTest, AnAllowedCompanyOnceAndSubordinatesOfTheSessionsCompany)
{
    auto *w = abre(Joana);
    // Joana already may work in companies 1 and 3.
    QString titulo;
    janela = [&](Form *f) {
        auto *e = dynamic_cast<TF_Entidade2_Funcionario_Empresa *>(f);
        if (!e)
            return ModalResult::Cancel;
        e->Q_Detalhe->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(3);
        EXPECT_EQ(e->lbRazaoSocial->text(), valor(QStringLiteral("SELECT razao_social FROM kavro_fis.empresa WHERE codigo_empresa = 3")));
        // Company 3 is already allowed, so this save is refused but the form stays open. The same
        // row then takes company 2 and is saved by the second click.
        e->B_Grava->Click();
        EXPECT_EQ(mensagens.last(), "Esta empresa já está cadastrada.");
        EXPECT_EQ(e->Q_Detalhe->State(), DataSetState::Edit);
        e->Q_Detalhe->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(2);
        e->B_Grava->Click();
        return ModalResult::OK;
    };
    w->B_AdicionaEmpresaClick(nullptr);
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(codigo_empresa::text, ',' ORDER BY codigo_empresa) "
                                   "FROM kavro_rh.funcionario_empresa WHERE codigo_funcionario = 7651")),
              "1,2,3");
    EXPECT_EQ(w->Q_Empresas->RecordCount(), 3);
    // The reloaded list stands on the company just added, not on its first line.
    EXPECT_EQ(w->Q_Empresas->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsString(), "2");

    // A subordinate: its name only when it is an employee of the session's company.
    pessoa(9582, "SUB OUTRA EMPRESA");
    pessoa(9585, "SUB DA EMPRESA");
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, tipo, situacao, "
                           "nome) VALUES (9582, 9582, 2, 'PR', 'A', 'SUB OUTRA EMPRESA'), "
                           "(9585, 9585, 1, 'PR', 'A', 'SUB DA EMPRESA');"
                           "INSERT INTO kavro_rh.funcionario_subordinado (codigo_funcionario, codigo_subordinado) VALUES (7651, 9585)");
    janela = [&](Form *f) {
        auto *s = dynamic_cast<TF_Entidade2_Funcionario_Subordinado *>(f);
        if (!s)
            return ModalResult::Cancel;
        // The label is the user's check on the typed code: it stays blank for 9582, who works in
        // company 2, and shows the name for 9585, who is in company 1.
        s->Show();
        EXPECT_EQ(s->Q_Detalhe->FieldByName(QStringLiteral("APROVACAO_TITULO")).AsString(), "0");
        s->Q_Detalhe->FieldByName(QStringLiteral("CODIGO_SUBORDINADO")).SetAsInteger(9582);
        s->DBEdit_SubordinadoExit(nullptr);
        EXPECT_EQ(s->lbNomeSubordinado->text(), "");
        s->Q_Detalhe->FieldByName(QStringLiteral("CODIGO_SUBORDINADO")).SetAsInteger(9585);
        s->DBEdit_SubordinadoExit(nullptr);
        EXPECT_EQ(s->lbNomeSubordinado->text(), "SUB DA EMPRESA");
        // Joana already has 9585.
        s->B_Grava->Click();
        EXPECT_EQ(mensagens.last(), "Este subordinado já está cadastrado.");
        return ModalResult::Cancel;
    };
    // A question asked while the form is being cancelled gets No, so the refused line is not
    // stored after all.
    resposta = ModalResult::No;
    w->B_AdicionaSubordinadoClick(nullptr);
    // Two lines remain: the subordinate from the demo data and 9585, inserted above.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_rh.funcionario_subordinado WHERE codigo_funcionario = 7651")), "2");
}

// Tests the list that stands between the entity window and the employee window: one line per
// company, each standing for the newest employee row there.
TEST_F(FuncionarioTest, TheCompanyListOpensTheRowsAndDeletesTheNewestOfACompany)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_folha_pagamento = 1");
    pessoa(9583, "RAUL EMPRESAS");
    // Company 1 has a dismissed row and a newer active one, company 2 has a single row, so three
    // employee rows must give two lines.
    testsupport::execAdmin(
        "INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, codigo_empresa, codigo_re, tipo, situacao, nome, "
        "data_demissao, referencia_numerica) VALUES "
        "(9583, 9583, 1, 10, 'PR', 'D', 'RAUL EMPRESAS', DATE '2020-01-31', 9583),"
        "(958301, 9583, 1, 11, 'PR', 'A', 'RAUL EMPRESAS', NULL, 9583),"
        "(958302, 9583, 2, 12, 'PR', 'A', 'RAUL EMPRESAS', NULL, 9583)");
    fecha();
    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
    F_Entidade2_Detalhe->PreparaDetalhe(9583, false);
    Form *f = CriaListaFuncionariosEmpresa(nullptr, 9583);
    ASSERT_TRUE(f);
    auto *lista = static_cast<TF_Entidade2_Detalhe_Funcionario_Empresa *>(f);
    lista->Show();
    EXPECT_EQ(lista->Caption(), "Funcionário: 9583 - RAUL EMPRESAS");
    EXPECT_EQ(lista->Q_Empresas->RecordCount(), 2);
    EXPECT_FALSE(lista->B_Filtro->isVisible());
    // The line of company 1 carries 958301 and not 9583, so opening or deleting from this line
    // reaches the newest row.
    EXPECT_EQ(lista->Q_Empresas->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsString(), "958301");

    // "&Altera": the line's row; "&Novo": no row, the first change inserts one.
    QString visto;
    // Records which row the employee window was opened on and cancels at once. An empty query is
    // noted as "vazia", which tells a new entry from an existing row.
    janela = [&](Form *j) {
        auto *w = dynamic_cast<TF_Entidade2_Funcionario *>(j);
        if (!w)
            return ModalResult::Cancel;
        visto = w->Q_Funcionario->IsEmpty() ? QStringLiteral("vazia") : w->Q_Funcionario->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsString();
        return ModalResult::Cancel;
    };
    lista->Q_Empresas->Last();
    lista->B_AlteraClick(nullptr);
    EXPECT_EQ(visto, "958302");
    lista->B_NovoClick(nullptr);
    EXPECT_EQ(visto, "vazia");
    // The list must be open again after the employee window returns, since the steps below move
    // and delete in it.
    EXPECT_TRUE(lista->Q_Empresas->Active());

    // "&Exclui" on company 1 deletes only its newest row.
    lista->Q_Empresas->First();
    // Removes 958301. Company 1 still has 9583, which takes over its line, so the number of lines
    // stays at 2 although one row is gone.
    lista->B_ExcluiClick(nullptr);
    EXPECT_EQ(perguntas.last(), "Deseja excluir registro?");
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(codigo_funcionario::text, ',' ORDER BY codigo_funcionario) "
                                   "FROM kavro_rh.funcionario WHERE id_entidade = 9583")),
              "9583,958302");
    EXPECT_EQ(lista->Q_Empresas->RecordCount(), 2);
    lista->Free();
    // A person without employee rows gets no list.
    pessoa(9584, "SEM LINHAS");
    // The caller gets a null pointer instead of an empty list, so it has to test the result before
    // showing it.
    EXPECT_EQ(CriaListaFuncionariosEmpresa(nullptr, 9584), nullptr);
}
