// The cheque window over the demo cheques of company 1's Itaú account
// (db/685): the list, the number range, the faces, verso and copies written
// by a printer into a folder and compared with the files laid out by hand
// (tests/data/golden_cheque.py), the movements written only with an accepted
// job, two windows at once, and the list and receipt reports read back.
#include "boleto/cheque/ListaCheques.h"
#include "boleto/cheque/U_Impressao_Cheque_Dialogos.h"
#include "boleto/cheque/U_Impressao_Cheque_Ostrile.h"
#include "boleto/cheque/U_Rel_Cheque_Emitido.h"
#include "boleto/cheque/U_Relatorio_Recibo.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/matrix/MatrixSetupDialog.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/CupsFileQueue.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/EscPNotation.h"
#include "testsupport/WindowPicture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <map>

namespace {

// The keys of the five unprinted demo cheques, written so that they can be placed directly inside
// an SQL IN list.
const QString Movimentos = QStringLiteral("68101, 68102, 68103, 68104, 68105");

// Gives each test the demo data, a temporary folder as printer and a hook that answers modal
// requests, so no test waits for a person. Tests set the answers beforehand and afterwards check
// the recorded questions, messages, input prompts and window classes.
class ChequeJanelaTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // Installed after the base set-up, so it covers the windows the test itself opens.
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) { return responde(r); });
    }
    void TearDown() override
    {
        // The windows go while the hook is still in place and the database still open, so a
        // request made on closing would still be answered.
        for (TF_Impressao_Cheque_Ostrile *j : janelas_)
            j->Free();
        hook_.reset();
        // Printing writes both number and payee to the movements, so both are put back here for
        // the next test. Cheques 68101 and 68102 share the payee of the ELSE branch. It must run
        // before the base tear-down, because executa needs the connection.
        executa(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET documento = '-', "
                               "nominal = CASE sequencial_movimento_bancario WHEN 68103 THEN 'Transportes Boa Viagem Ltda' "
                               "WHEN 68104 THEN 'Companhia de Energia Paulista' WHEN 68105 THEN 'Oficina Mecânica Central' "
                               "ELSE 'Distribuidora Aurora Ltda' END WHERE sequencial_movimento_bancario BETWEEN 68101 AND 68105"));
        DataBaseTest::TearDown();
    }

    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->Add(sql);
        q.ExecSQL();
    }

    // A window on the demo account (bank 341, agency 0912, account 45678),
    // listed, printing into `pasta`.
    TF_Impressao_Cheque_Ostrile *janelaNaContaDemo(const QString &pastaImpressora)
    {
        auto *j = Form::CreateForm<TF_Impressao_Cheque_Ostrile>(nullptr);
        janelas_ << j;
        j->RDprint1->setDestination(MatrixDestination::folder(pastaImpressora));
        j->AdrockSpinEdit1->SetValue(341);
        // Setting a value from code is not the same as leaving the field, so the exit handler that
        // reacts to the bank is called by hand.
        j->AdrockSpinEdit1Exit(j->AdrockSpinEdit1);
        // Choosing the bank has already proposed a number for its default account. Zeroing it
        // ensures that a number found later was put there by a later step.
        j->AdrockSpinEdit3->SetValue(0);
        j->Edit1->SetText(QStringLiteral("0912"));
        j->Edit1Exit(j->Edit1);
        // The account's exit handler is not called here, so the listing click has to work from the
        // typed text on its own.
        j->AdrockSpinEdit2->SetText(QStringLiteral("45678"));
        j->b_executa->Click();
        return j;
    }

    // The documents are joined in key order, not in printing order: the first belongs to 68101 and
    // the last to 68105. In "122,123,125,121,124" it is therefore 68104 that holds number 121. A
    // null document would be left out and shorten the text.
    QString documentos()
    {
        return valor(QStringLiteral("SELECT string_agg(documento, ',' ORDER BY sequencial_movimento_bancario) "
                                    "FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario IN (%1)")
                         .arg(Movimentos));
    }

    // Returns the bytes of the single job with this title. When there is none or more than one, it
    // returns a marker with the names found, so the comparison fails with a readable reason. The
    // dash in the pattern keeps "Cheque" from also matching the "Cheques" job.
    static QByteArray trabalho(const QString &pasta, const QString &titulo)
    {
        const QStringList arquivos = QDir(pasta).entryList({titulo + QStringLiteral("-*")}, QDir::Files);
        if (arquivos.size() != 1)
            return QByteArrayLiteral("<trabalhos: ") + arquivos.join(u' ').toUtf8() + '>';
        QFile f(QDir(pasta).filePath(arquivos[0]));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Stands in for the user. It records each message, prompt and window before answering, so a
    // test can check both what was asked and what was not.
    ModalResult responde(ModalRequest &r)
    {
        if (r.kind == ModalRequest::Kind::Message) {
            if (r.type == MsgDlgType::Confirmation) {
                perguntas << r.text;
                const auto resposta = respostasSimNao.find(r.text);
                // A question without an entry is answered yes; only an entry holding false gives
                // no. The key is the exact text, so rewording a question in the window silently
                // turns a prepared "no" into a yes.
                return resposta == respostasSimNao.end() || resposta->second ? ModalResult::Yes : ModalResult::No;
            }
            mensagens << r.text;
            return ModalResult::OK;
        }
        if (r.kind == ModalRequest::Kind::Input) {
            entradas << r.caption;
            // The prompt is counted before the comparison. With entradasAceitas at 1 the first
            // gives 1 > 1, false, and is accepted; the second gives 2 > 1 and is cancelled. With 0
            // the very first is cancelled.
            return entradas.size() > entradasAceitas ? ModalResult::Cancel : ModalResult::OK;
        }
        if (r.kind == ModalRequest::Kind::Window) {
            janelasModais << r.window->metaObject()->className();
            if (qobject_cast<TF_ConfiguraImpressoraMatricial *>(r.window))
                return configuracaoAceita ? ModalResult::OK : ModalResult::Cancel;
            if (auto *modifica = qobject_cast<TF_Impressao_Cheque_Modifica_Ostrile *>(r.window)) {
                EXPECT_TRUE(modifica->DBEdit1->ReadOnly() && modifica->DBEdit2->ReadOnly());
                EXPECT_EQ(QApplication::focusWidget(), modifica->DBEdit3) << "only the payee is edited";
                // Selecting the old payee first makes the typed keys replace it instead of adding
                // to it. Clicking B_OK here runs the window's own confirmation before the hook
                // returns.
                modifica->DBEdit3->selectAll();
                QTest::keyClicks(modifica->DBEdit3, novoNominal);
                modifica->B_OK->Click();
                return ModalResult::OK;
            }
            // Other windows, the report preview among them, are simply accepted. Their class name
            // was recorded above, which is how tests tell that one came up.
            return ModalResult::OK;
        }
        return ModalResult::Cancel;
    }

    std::map<QString, bool> respostasSimNao;
    QStringList perguntas, entradas, janelasModais;
    bool configuracaoAceita = true;
    // Far more prompts than a test raises, so input is accepted unless a test lowers the limit.
    int entradasAceitas = 100;
    QString novoNominal;
    // Belongs to one test's fixture object, so jobs of another test cannot be counted by trabalho.
    QTemporaryDir pasta;

private:
    std::unique_ptr<ScopedModalHook> hook_;
    QList<TF_Impressao_Cheque_Ostrile *> janelas_;
};

// Needs the pdftotext program on the machine. The -layout option keeps words of one line together
// and "-" sends the text to standard output. If the program cannot start, the result is empty and
// the text checks that follow fail.
QString TextoDoPdf(const QString &caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The full run with every question answered yes: faces, verso, copies and list. It ties together
// the order of the questions, the numbers written, the emptied list and the bytes of the three
// jobs.
TEST_F(ChequeJanelaTest, DemoChequesPrintedNumberedWithVersoCopiesAndList)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    EXPECT_EQ(j->Edit2->Text(), QStringLiteral("Banco Itaú S.A."));
    EXPECT_EQ(j->Edit1->Text(), QStringLiteral("0912"));
    EXPECT_EQ(j->AdrockSpinEdit2->Text(), QStringLiteral("45678"));
    EXPECT_EQ(j->AdrockSpinEdit3->Value(), 121) << "printed cheque 120 of the account";
    ASSERT_EQ(j->Q_Work_Cheque->RecordCount(), 5);
    EXPECT_EQ(j->DBEdit1->Text(), QStringLiteral("7.753,72"));
    EXPECT_TRUE(j->B_Print->isEnabled());

    j->B_Print->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(perguntas, QStringList({QStringLiteral("Deseja imprimir o(s) cheque(s) ?"),
                                      QStringLiteral("Deseja imprimir o(s) verso(s) do(s) cheque(s) ?"),
                                      QStringLiteral("Deseja imprimir a(s) cópia(s) de cheque(s) ?"),
                                      QStringLiteral("Deseja imprimir a relação de cheques emitidos ?")}));
    // The list is ordered by payee, so 121 to 125 go to 68104, 68101, 68102, 68105 and 68103. Read
    // back in key order that is 122, 123, 125, 121, 124, while clausula_in_movimento below keeps
    // the printing order.
    EXPECT_EQ(documentos(), QStringLiteral("122,123,125,121,124"));
    EXPECT_EQ(j->clausula_in_movimento, QStringLiteral("68104,68101,68102,68105,68103"));
    EXPECT_EQ(j->Q_Work_Cheque->RecordCount(), 0) << "printed rows leave the list";
    EXPECT_FALSE(j->B_Print->isEnabled());
    EXPECT_TRUE(janelasModais.contains(QStringLiteral("ReportPreview"))) << janelasModais.join(u',').toStdString();

    // Both sides pass through EncodeEscP, so a mismatch is reported as readable notation and not
    // as raw control bytes. The copies further down are compared byte for byte without it.
    EXPECT_EQ(EncodeEscP(trabalho(pasta.path(), QStringLiteral("Cheques"))).toStdString(),
              EncodeEscP(ReadEscPGolden(QStringLiteral(VALTRINO_TEST_DATA "/faces_demo_itau.escp"))).toStdString());
    EXPECT_EQ(EncodeEscP(trabalho(pasta.path(), QStringLiteral("Verso"))).toStdString(),
              EncodeEscP(ReadEscPGolden(QStringLiteral(VALTRINO_TEST_DATA "/verso_demo_itau.escp"))).toStdString());
    QFile copias(QStringLiteral(VALTRINO_TEST_DATA "/copias_demo.txt"));
    ASSERT_TRUE(copias.open(QIODevice::ReadOnly));
    EXPECT_EQ(trabalho(pasta.path(), QStringLiteral("Cheque")).toStdString(), copias.readAll().toStdString());
}

// Sends the same faces through a real queue when one can be started and otherwise falls back to
// the folder. The expected bytes and numbers are the same either way, so the test still checks
// something on a machine without CUPS.
TEST_F(ChequeJanelaTest, DemoFacesGoThroughARealCupsFileQueue)
{
    QString motivo;
    auto cups = CupsFileQueue::start(QStringLiteral("cheques"), &motivo);
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    // The verso, copies and list are declined so that the faces are the only job to be waited for.
    for (const char *p : {"Deseja imprimir o(s) verso(s) do(s) cheque(s) ?", "Deseja imprimir a(s) cópia(s) de cheque(s) ?",
                          "Deseja imprimir a relação de cheques emitidos ?"})
        respostasSimNao[QString::fromUtf8(p)] = false;
    if (cups) {
        std::cout << "[ impressão ] cheques por lp numa fila CUPS em arquivo" << std::endl;
        j->RDprint1->setDestination(MatrixDestination::queue(QStringLiteral("cheques")));
    } else {
        std::cout << "[ impressão ] sem fila CUPS (" << motivo.toStdString() << "): saída em pasta" << std::endl;
    }
    j->B_Print->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The queue hands the bytes over by job number, taken from the printer's last job; the folder
    // route finds them by title.
    const QByteArray faces = cups ? cups->waitForJob(j->RDprint1->lastJob()->jobId) : trabalho(pasta.path(), QStringLiteral("Cheques"));
    EXPECT_EQ(EncodeEscP(faces).toStdString(),
              EncodeEscP(ReadEscPGolden(QStringLiteral(VALTRINO_TEST_DATA "/faces_demo_itau.escp"))).toStdString());
    EXPECT_EQ(documentos(), QStringLiteral("122,123,125,121,124"));
}

// The proposal must compare documents as numbers. As text "9" would beat "10" and propose 10,
// where the numeric maximum gives 11; "000120" counts as 120 and gives 121. An account without
// cheques starts at 1.
TEST_F(ChequeJanelaTest, FirstNumberIsTheGreatestNumericDocumentPlusOne)
{
    const struct {
        const char *caso;
        QStringList documentos;
        std::int64_t proposta;
    } casos[] = {
        {"nenhum", {}, 1},
        {"8, 9, 10", {"8", "9", "10"}, 11},
        {"zeros à esquerda", {"000120", "99"}, 121},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the rows of the previous case, so each case sees only its own documents. The
        // test's keys start at 69001, above the demo cheques.
        executa(QStringLiteral("DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario > 69000"));
        int chave = 69001;
        for (const QString &d : c.documentos)
            executa(QStringLiteral("INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, "
                                   "sequencial_conta_corrente, documento, data, valor, codigo_especie_movimento, codigo_historico) "
                                   "VALUES (%1, 1, 4, '%2', DATE '2026-12-01', 10, 'CHE', 16)")
                        .arg(chave++)
                        .arg(d));
        EXPECT_EQ(ListaCheques::PropostaPrimeiroNumero(*db, 4), c.proposta);
    }
    // Removed here because TearDown only restores the movements 68101 to 68105.
    executa(QStringLiteral("DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario > 69000"));
}

TEST_F(ChequeJanelaTest, RangeShorterThanTheListPrintsNumbersAndWritesTheSameFirstRows)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    // With 121 proposed as the first number, a last number of 122 leaves room for two of the five
    // rows. The printed faces, the written numbers and the rows leaving the list must all concern
    // the same two.
    j->AdrockSpinEdit4->SetValue(122);
    for (const char *p : {"Deseja imprimir o(s) verso(s) do(s) cheque(s) ?", "Deseja imprimir a(s) cópia(s) de cheque(s) ?",
                          "Deseja imprimir a relação de cheques emitidos ?"})
        respostasSimNao[QString::fromUtf8(p)] = false;
    j->B_Print->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The first two in the list's order: Companhia (68104), then Distribuidora (68101).
    EXPECT_EQ(documentos(), QStringLiteral("122,-,-,121,-"));
    EXPECT_EQ(j->Q_Work_Cheque->RecordCount(), 3) << "the others stay listed";
    const QByteArray faces = trabalho(pasta.path(), QStringLiteral("Cheques"));
    // The year is counted as a stand-alone mark of a face, so two occurrences mean that two
    // cheques were printed.
    EXPECT_EQ(faces.count("2026"), 2) << "two faces";
    EXPECT_TRUE(faces.contains("Companhia de Energia Paulista")) << faces.toStdString();
    EXPECT_FALSE(faces.contains("Transportes")) << faces.toStdString();
}

// Covers two ways a print can end without paper: a folder that does not exist, which raises an
// error, and a cancelled printer set-up, which gives a plain message. In both the movements must
// keep "-" and the five rows must stay listed.
TEST_F(ChequeJanelaTest, RefusedJobOrCancelledSetupLeavesMovementsAndListAsTheyWere)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.filePath(QStringLiteral("nao-existe")));
    j->B_Print->Click();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].endsWith(QStringLiteral("Nenhum cheque foi numerado."))) << erros[0].toStdString();
    EXPECT_EQ(documentos(), QStringLiteral("-,-,-,-,-"));
    EXPECT_EQ(j->Q_Work_Cheque->RecordCount(), 5);
    // The list has its own copy of the number, so it is checked apart from the movement: a failed
    // job must not leave a number in it either.
    EXPECT_EQ(j->Q_Work_Cheque->FieldByName(QStringLiteral("DOCUMENTO")).AsString(), QStringLiteral("-"));

    // The same window is used again with a valid folder, so the only obstacle left is the
    // cancelled set-up.
    erros.clear();
    configuracaoAceita = false;
    j->RDprint1->setDestination(MatrixDestination::folder(pasta.path()));
    j->B_Print->Click();
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Impressão cancelada. Nenhum cheque foi numerado.")));
    EXPECT_EQ(documentos(), QStringLiteral("-,-,-,-,-"));
    EXPECT_EQ(j->Q_Work_Cheque->RecordCount(), 5);
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

// Declining the faces does not stop the run: the rows still leave the list, but no number reaches
// the movements and no job is written. The other three questions are declined too, so an empty
// folder is the expected result.
TEST_F(ChequeJanelaTest, AnsweringNoNumbersTheListButLeavesTheMovements)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    respostasSimNao[QStringLiteral("Deseja imprimir o(s) cheque(s) ?")] = false;
    respostasSimNao[QStringLiteral("Deseja imprimir o(s) verso(s) do(s) cheque(s) ?")] = false;
    respostasSimNao[QStringLiteral("Deseja imprimir a(s) cópia(s) de cheque(s) ?")] = false;
    respostasSimNao[QStringLiteral("Deseja imprimir a relação de cheques emitidos ?")] = false;
    j->B_Print->Click();
    EXPECT_EQ(documentos(), QStringLiteral("-,-,-,-,-"));
    EXPECT_EQ(j->Q_Work_Cheque->RecordCount(), 0);
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

// Two ranges that must be rejected, one starting at zero and one running backwards from 130 to
// 129. Each gives its message before any question is asked, which the empty perguntas confirms.
TEST_F(ChequeJanelaTest, RangeChecks)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    j->AdrockSpinEdit3->SetValue(0);
    j->B_Print->Click();
    j->AdrockSpinEdit3->SetValue(130);
    j->AdrockSpinEdit4->SetValue(129);
    j->B_Print->Click();
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Número inicial e/ou final não pode ser ZERO !"),
                                      QStringLiteral("Número inicial não pode ser maior que o final !")}));
    EXPECT_TRUE(perguntas.isEmpty());
}

TEST_F(ChequeJanelaTest, TwoWindowsKeepTheirOwnListsAndNeverPrintOneChequeTwice)
{
    TF_Impressao_Cheque_Ostrile *a = janelaNaContaDemo(pasta.path());
    TF_Impressao_Cheque_Ostrile *b = janelaNaContaDemo(pasta.path());
    // The list number is what separates the rows of two windows, so two windows open together must
    // not share it.
    EXPECT_NE(a->Lista().Numero(), b->Lista().Numero());
    respostasSimNao[QStringLiteral("Deseja excluir o registro ?")] = true;
    // Drops one row from the first window's list only. That cheque stays unprinted, so four are
    // numbered below and a single "-" remains.
    a->b_exclui->Click();
    EXPECT_EQ(a->Q_Work_Cheque->RecordCount(), 4);
    b->b_executa->Click();
    EXPECT_EQ(b->Q_Work_Cheque->RecordCount(), 5) << "the other window's list is its own";

    for (const char *p : {"Deseja imprimir o(s) verso(s) do(s) cheque(s) ?", "Deseja imprimir a(s) cópia(s) de cheque(s) ?",
                          "Deseja imprimir a relação de cheques emitidos ?"})
        respostasSimNao[QString::fromUtf8(p)] = false;
    a->B_Print->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    const QString depoisDeA = documentos();
    EXPECT_EQ(depoisDeA.count(u'-'), 1);

    // The second window still lists the cheques as unprinted: its print is
    // refused as a whole and changes nothing (its first cheque would take a
    // number the first window gave, which the database refuses).
    b->B_Print->Click();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].endsWith(QStringLiteral("Nenhum cheque foi impresso nem numerado."))) << erros[0].toStdString();
    // The refusal covers the whole print. Even the cheque the first window never numbered stays at
    // "-", and the second window keeps its five rows.
    EXPECT_EQ(documentos(), depoisDeA);
    EXPECT_EQ(b->Q_Work_Cheque->RecordCount(), 5);

    // Closing the first window leaves the second one's list.
    janelasModais.clear();
    a->Free();
    b->b_executa->Click();
    EXPECT_EQ(b->Q_Work_Cheque->RecordCount(), 5);
    a = nullptr;
}

// Follows cheque 68104 through a first print as 121, its return to the list by way of the add
// window, and a second print under a new number and payee.
TEST_F(ChequeJanelaTest, AddWindowRelistsAPrintedChequeForAReprint)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    for (const char *p : {"Deseja imprimir o(s) verso(s) do(s) cheque(s) ?", "Deseja imprimir a(s) cópia(s) de cheque(s) ?",
                          "Deseja imprimir a relação de cheques emitidos ?"})
        respostasSimNao[QString::fromUtf8(p)] = false;
    // A range of one number, 121 to 121, prints only the first row of the list.
    j->AdrockSpinEdit4->SetValue(121);
    j->B_Print->Click(); // 68104 becomes cheque 121
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    auto *add = Form::CreateForm<TF_Impressao_Cheque_Adiciona_Ostrile>(j, j->Lista(), j->seq_conta);
    // The handlers are called directly, without showing the window. Its first search looks for
    // unprinted cheques, and those left are already in the list, so nothing is found.
    add->b_executaClick(nullptr);
    EXPECT_EQ(add->Q_Cheques->RecordCount(), 0) << "the unprinted ones are all listed";
    // Confirming an empty result has to be harmless: no row is added and nothing is thrown.
    add->B_OKClick(nullptr); // nothing to add
    // The second option searches by period, so both dates become compulsory. A blank or reversed
    // period shows its message and then throws Abort, which is why the calls are wrapped in
    // EXPECT_THROW.
    add->RadioGroup1->SetItemIndex(1);
    add->RadioGroup1Click(nullptr);
    EXPECT_THROW(add->b_executaClick(nullptr), Abort);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Período inicial e/ou final não pode ficar em branco !"));
    add->Edit1->SetText(QStringLiteral("16/12/2026"));
    add->Edit2->SetText(QStringLiteral("01/12/2026"));
    EXPECT_THROW(add->b_executaClick(nullptr), Abort);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Período inicial não pode ser maior que o final !"));
    add->Edit1->SetText(QStringLiteral("01/12/2026"));
    add->Edit2->SetText(QStringLiteral("16/12/2026"));
    add->b_executaClick(nullptr);
    // Cheque 120 was already printed in the demo data and 121 has just been printed.
    ASSERT_EQ(add->Q_Cheques->RecordCount(), 2) << "cheques 120 and 121";
    ASSERT_TRUE(add->Q_Cheques->Locate(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO"), {Variant(68104)}));
    // Adds the row the cursor stands on, hence the Locate before it. The added cheque drops out of
    // the search result, taking it from two rows to one.
    add->B_OKClick(nullptr);
    EXPECT_EQ(add->Q_Cheques->RecordCount(), 1);
    add->Free();
    j->b_executa->Click();
    // Four cheques are still unprinted and the one added again makes five. It comes back with its
    // number 121, not with "-".
    ASSERT_EQ(j->Q_Work_Cheque->RecordCount(), 5);
    ASSERT_TRUE(j->Q_Work_Cheque->Locate(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO"), {Variant(68104)}));
    EXPECT_EQ(j->Q_Work_Cheque->FieldByName(QStringLiteral("DOCUMENTO")).AsString(), QStringLiteral("121"));
    // Duplicates are judged within one list: a fresh ListaCheques accepts the cheque, while the
    // window's own list, which already holds it, reports JaExiste.
    EXPECT_EQ(ListaCheques(*db).Adiciona(68104), ListaCheques::Adicao::Adicionado) << "another list's row";
    EXPECT_EQ(j->Lista().Adiciona(68104), ListaCheques::Adicao::JaExiste);

    // Printed again, with a renamed payee: the new number replaces 121.
    j->Q_Work_Cheque->Edit();
    j->Q_Work_Cheque->FieldByName(QStringLiteral("NOMINAL")).SetAsString(QStringLiteral("Cia. de Energia Paulista"));
    j->Q_Work_Cheque->Post();
    j->AdrockSpinEdit3->SetValue(130);
    j->AdrockSpinEdit4->SetValue(999999);
    j->B_Print->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(documentos().split(u',').size(), 5);
    EXPECT_FALSE(documentos().contains(u'-'));
    const QString reimpresso = valor(QStringLiteral("SELECT documento || '/' || nominal FROM kavro_fin.movimento_bancario "
                                                    "WHERE sequencial_movimento_bancario = 68104"));
    // Five rows numbered from 130 take 130 to 134, so the prefix "13" holds wherever the renamed
    // payee falls in the order.
    EXPECT_TRUE(reimpresso.startsWith(QStringLiteral("13"))) << reimpresso.toStdString();
    EXPECT_TRUE(reimpresso.endsWith(QStringLiteral("/Cia. de Energia Paulista"))) << reimpresso.toStdString();
}

TEST_F(ChequeJanelaTest, ListOfIssuedChequesReadBack)
{
    const QString pdf = pasta.filePath(QStringLiteral("relacao.pdf"));
    {
        TF_Rel_Cheque_Emitido relacao(*db, {QStringLiteral("68101"), QStringLiteral("68102"), QStringLiteral("68105")},
                                      QStringLiteral("Banco Itaú S.A."));
        // Exported to a file so the finished page can be checked as text. The figures include the
        // supplier total 2.713,22, which with 350,00 makes the final 3.063,22.
        relacao.exportPdf(pdf);
    }
    const QString texto = TextoDoPdf(pdf);
    for (const char *esperado : {"Relação Cheques Emitidos", "Banco: Banco Itaú S.A.", "Cta. Contabil", "Favorecido",
                                 "Fornecedor", "Distribuidora Aurora Ltda", "NF68111", "109068122", "1.222,22",
                                 "2.713,22", "Oficina Mecânica Central", "350,00", "3.063,22"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// Reads two receipts back from one page and then checks the rule on titles without a bank. For the
// first cheque, 1.234,56 plus 12,35 less 24,69 gives the net 1.222,22. "SãO" is expected with a
// small ã, since MaiusculasAscii raises only unaccented letters.
TEST_F(ChequeJanelaTest, ReceiptsTwoToAPageReadBack)
{
    const QString pdf = pasta.filePath(QStringLiteral("recibo.pdf"));
    {
        TF_Recibo_Cheque recibo(*db, {QStringLiteral("68101"), QStringLiteral("68105")}, 1, 1);
        recibo.exportPdf(pdf);
        EXPECT_EQ(recibo.pageCount(), 1);
    }
    const QString texto = TextoDoPdf(pdf);
    for (const char *esperado :
         {"RECIBO", "NUMERO DO CHEQUE:", "Banco: 341 - Banco Itaú S.A.", "1.234,56", "12,35", "24,69", "1.222,22",
          "Recebemos de VALTRINO ALIMENTOS SãO PAULO LTDA", "A Importância de :UM MIL, DUZENTOS E VINTE E DOIS REAIS",
          "Referente a:DUP NF68111", "SãO PAULO, 15 de DEZEMBRO de 2026", "Avenida Brasil, 250", "CNPJ/CPF 44.555.666/0001-81",
          "Oficina Mecânica Central", "TREZENTOS E CINQUENTA REAIS", "SãO PAULO, 17 de DEZEMBRO de 2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // With a bank required on payable titles, a title without one does not count.
    executa(QStringLiteral("UPDATE kavro.config_kavro SET obrigatorio_banco_pagar = 1"));
    // Takes the bank from one title only. The query then leaves that title's payment out of the
    // sum, and 1391 is what remains for cheque 68102.
    executa(QStringLiteral("UPDATE kavro_fin.titulo_pagar SET codigo_banco = NULL WHERE sequencial_titulo_pagar = 68121"));
    TF_Recibo_Cheque recibo(*db, {QStringLiteral("68102")}, 1, 1);
    // Opens the query as the start of a print would, so the amount can be read without producing a
    // page.
    recibo.F_Recibo_ChequeBeforePrint();
    EXPECT_EQ(recibo.Q_Recibo->FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsCurrency(), Currency::fromString("1391"));
    // The setting and the title are restored by hand, since TearDown resets only the cheque
    // movements.
    executa(QStringLiteral("UPDATE kavro.config_kavro SET obrigatorio_banco_pagar = 0"));
    executa(QStringLiteral("UPDATE kavro_fin.titulo_pagar SET codigo_banco = 341 WHERE sequencial_titulo_pagar = 68121"));
}

// Without selected rows the button must stop at its message and open no window. The second part
// selects the whole list and drives the receipts form directly, with the cheque window as both its
// owner and its source of rows.
TEST_F(ChequeJanelaTest, ReceiptButtonAsksForSelectedRowsAndThePrintDialog)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    j->SpeedButton2->Click();
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !")}));
    EXPECT_TRUE(janelasModais.isEmpty());

    j->B_selecionar->Click();
    auto *recibos = Form::CreateForm<TF_Relatorio_Recibo>(j, j);
    EXPECT_EQ(recibos->MovimentosSelecionados().size(), 5);
    recibos->B_Visualiza->Click();
    EXPECT_EQ(entradas.size(), 1) << "Visualiza shows the print dialog once";
    EXPECT_TRUE(janelasModais.contains(QStringLiteral("ReportPreview")));
    recibos->Free();
}

// The new payee belongs to the list until the cheque is printed. The test reads both places: the
// row under this window's list number has the new name and the movement still has the old one.
TEST_F(ChequeJanelaTest, ModifyWindowRenamesOnlyTheListedPayee)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    ASSERT_TRUE(j->Q_Work_Cheque->Locate(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO"), {Variant(68105)}));
    novoNominal = QStringLiteral("Oficina Central Ltda");
    j->b_modifica->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(janelasModais.contains(QStringLiteral("TF_Impressao_Cheque_Modifica_Ostrile")));
    EXPECT_EQ(valor(QStringLiteral("SELECT nominal FROM work_cheque WHERE sequencial_movimento_bancario = 68105 "
                                   "AND id_lista = %1").arg(j->Lista().Numero())),
              QStringLiteral("Oficina Central Ltda"));
    EXPECT_EQ(valor(QStringLiteral("SELECT nominal FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 68105")),
              QStringLiteral("Oficina Mecânica Central"))
        << "the movement gets the payee with its printed face";
    // Renaming lists the rows again, and the total must come out unchanged.
    EXPECT_EQ(j->DBEdit1->Text(), QStringLiteral("7.753,72"));

    // Measures the drawn text in a picture of the window, so a field that holds its value but does
    // not show it would fail here.
    const QImage figura = testsupport::windowPicture(j, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("TF_Impressao_Cheque_Ostrile"));
    EXPECT_GT(testsupport::inkInField(figura, j, j->Edit2).width(), 40) << "the bank's name is shown";
    EXPECT_GT(testsupport::inkInField(figura, j, j->DBEdit1).width(), 20) << "the total is shown";
}

TEST_F(ChequeJanelaTest, PrintingReceiptsAsksForThePrinterTwice)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    j->B_selecionar->Click();
    auto *recibos = Form::CreateForm<TF_Relatorio_Recibo>(j, j);
    // The first prompt is accepted and the second cancelled, which ends the click between choosing
    // the printer and printing.
    entradasAceitas = 1; // the second print dialog is cancelled: nothing printed
    recibos->B_Imprime->Click();
    EXPECT_EQ(entradas.size(), 2);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    entradas.clear();
    // Now even the first prompt is cancelled. Previewing has just one, so a single entry and no
    // preview window are expected.
    entradasAceitas = 0;
    recibos->B_Visualiza->Click();
    EXPECT_EQ(entradas.size(), 1);
    EXPECT_FALSE(janelasModais.contains(QStringLiteral("ReportPreview"))) << "a cancelled print dialog shows nothing";
    recibos->Free();
}

// Each account has its own numbers: the next free one is proposed whenever
// the account changes (the bank's default account first, then the one the
// clerk picks), and a number typed for an account stays while the clerk
// moves through its fields.
TEST_F(ChequeJanelaTest, TheChosenAccountProposesItsOwnNextNumberWheneverItChanges)
{
    // Created directly because janelaNaContaDemo would already have moved on to the demo account,
    // and the bank's default account has to be observed first. It is not in janelas_, so the test
    // frees it itself.
    auto *j = Form::CreateForm<TF_Impressao_Cheque_Ostrile>(nullptr);
    j->AdrockSpinEdit1->SetValue(341);
    j->AdrockSpinEdit1Exit(j->AdrockSpinEdit1);
    EXPECT_EQ(j->AdrockSpinEdit2->Text(), QStringLiteral("13579")) << "the bank's default account";
    EXPECT_EQ(j->AdrockSpinEdit3->Value(), 1) << "an account without cheques";
    // Does what a clerk does, typing an account and leaving the field, and returns the first
    // number then proposed.
    const auto conta = [&](const char *numero) {
        j->AdrockSpinEdit2->SetText(QString::fromLatin1(numero));
        j->AdrockSpinEdit2Exit(j->AdrockSpinEdit2);
        return j->AdrockSpinEdit3->Value();
    };
    EXPECT_EQ(conta("45678"), 121);
    EXPECT_EQ(conta("67200"), 505);
    // Coming back to an account after visiting another proposes its number afresh.
    EXPECT_EQ(conta("45678"), 121);
    j->AdrockSpinEdit3->SetValue(130);
    // The account is the same as before, so leaving the field must not replace the typed 130 with
    // 121.
    EXPECT_EQ(conta("45678"), 130);
    EXPECT_EQ(j->AdrockSpinEdit4->Value(), 999999);
    j->Free();
}

// After a print the next free number is proposed; a number another cheque
// of the account holds is refused before anything is asked or printed; and
// the list of issued cheques shown right after a print lists the cheques
// that print numbered (not the rows still waiting, whose "-" sorts first).
TEST_F(ChequeJanelaTest, AfterAPrintTheNextFreeNumberIsProposedAndATakenNumberIsRefused)
{
    TF_Impressao_Cheque_Ostrile *j = janelaNaContaDemo(pasta.path());
    for (const char *p : {"Deseja imprimir o(s) verso(s) do(s) cheque(s) ?", "Deseja imprimir a(s) cópia(s) de cheque(s) ?"})
        respostasSimNao[QString::fromUtf8(p)] = false;
    QStringList naRelacao;
    // Takes over while the test runs, to look inside the previewed list of issued cheques.
    // Requests it does not handle go on to responde, so the prepared answers still apply.
    ScopedModalHook relacao([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Window)
            if (auto *previa = qobject_cast<ReportPreview *>(r.window))
                if (auto *rel = dynamic_cast<TF_Rel_Cheque_Emitido *>(previa->viewer()->report())) {
                    // Walks the previewed report's own query, so what is checked is the set of
                    // cheques the clerk would see.
                    for (rel->Q_Relatorio->First(); !rel->Q_Relatorio->Eof(); rel->Q_Relatorio->Next())
                        naRelacao << rel->Q_Relatorio->FieldByName(QStringLiteral("DOCUMENTO")).AsString();
                    return ModalResult::OK;
                }
        return responde(r);
    });
    ASSERT_EQ(j->AdrockSpinEdit3->Value(), 121);
    j->AdrockSpinEdit4->SetValue(122);
    j->B_Print->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The list's order: the payee "Companhia ..." (68104) first.
    EXPECT_EQ(documentos(), QStringLiteral("122,-,-,121,-"));
    naRelacao.removeDuplicates(); // a line per title the cheque paid
    naRelacao.sort();
    EXPECT_EQ(naRelacao, QStringList({QStringLiteral("121"), QStringLiteral("122")}));
    // The last number given was 122, so 123 is proposed, and the end of the range opens again to
    // 999999 from the 122 typed before.
    EXPECT_EQ(j->AdrockSpinEdit3->Value(), 123);
    EXPECT_EQ(j->AdrockSpinEdit4->Value(), 999999);
    EXPECT_EQ(j->Q_Work_Cheque->RecordCount(), 3);

    // The clerk types the numbers just printed again.
    perguntas.clear();
    mensagens.clear();
    // Number 122 is held by 68101 and 123 is free. One taken number is enough to refuse the whole
    // range, and the message names only that one.
    j->AdrockSpinEdit3->SetValue(122);
    j->AdrockSpinEdit4->SetValue(123);
    j->B_Print->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList{MensagemNumeroOcupado({QStringLiteral("122")})});
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(documentos(), QStringLiteral("122,-,-,121,-"));
    EXPECT_EQ(j->AdrockSpinEdit3->Value(), 123) << "the next free number again";
    EXPECT_EQ(j->Q_Work_Cheque->RecordCount(), 3);
}
