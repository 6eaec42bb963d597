/*
 * Runs the sample detail window against a test database, from typing in its controls to the rows
 * the server ends up with. A test opens the window in new, edit or view mode; the modal hook then
 * types and clicks as a user would, and the opening call returns when the hook is done. A save
 * moves the typed values into the query's cached row and from there to the server in a
 * transaction, so the tests compare three places: the window, the query and the table. The window
 * and the query are made anew for each test, and the demo rows are restored afterwards.
 */
#include "testsupport/TestDatabase.h"
#include "DbFixture.h"
#include "Exemplo.h"
#include "testsupport/WindowPicture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

namespace {

class DetailGridTest : public FormsDbTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since the query needs the database ready before it can open.
        FormsDbTest::SetUp();
        Q = std::make_unique<Q_Exemplo>();
        Q->Open();
        F = Form::CreateForm<TF_Exemplo_Detalhe>(nullptr);
    }
    void TearDown() override
    {
        // The window goes before the query its controls are bound to, and the base comes last
        // because it restores the demo rows.
        F->Free();
        Q.reset();
        FormsDbTest::TearDown();
    }

    // Types into a control and leaves it, as the user does.
    static void digita(QWidget *w, const QString &texto)
    {
        // Moving the focus here makes the previously focused control run its exit handling. The
        // last control typed into therefore keeps the focus until something else takes it.
        w->setFocus(Qt::TabFocusReason);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
        // Key by key, accents included (QTest knows only ASCII keys).
        for (const QChar ch : texto) {
            // The key code is 0 and the character travels as the event's text, which is what a
            // line edit inserts. sendEvent delivers synchronously, so events on the stack are
            // enough.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
    }

    std::unique_ptr<Q_Exemplo> Q;
    TF_Exemplo_Detalhe *F = nullptr;
};

TEST_F(DetailGridTest, NewRecordIsSavedInOneTransactionAndTheExitHandlerRunsOnce)
{
    ScopedModalHook hook([&](ModalRequest &r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::Window);
        // Focus is given only in an active window, so the check of the active control has to wait
        // for activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(F));
        EXPECT_EQ(F->ActiveControl(), F->E_Codigo);
        digita(F->E_Codigo, "10");
        digita(F->E_Nome, "Depósito Sul"); // focus stays here: the save runs its exit handler
        // Click() does not move the focus as a mouse click might, so the name's exit handler has
        // not run yet when the save begins.
        F->B_Grava->Click();
        return ModalResult::None;
    });
    F->NovoRegistro(Q.get());
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
    // Exactly one run: closing the window after the save must not trigger the handler a second
    // time.
    EXPECT_EQ(F->saidasNome, 1);
    EXPECT_FALSE(F->isVisible());
    EXPECT_EQ(Q->State(), DataSetState::Browse);
    EXPECT_FALSE(Q->UpdatesPending());
    EXPECT_FALSE(db->InTransaction());
    // The value 1.00 and the S were not typed; they are defaults of the new record.
    EXPECT_EQ(valor("SELECT nome || '/' || valor || '/' || ativo FROM kavro.demo_cadastro WHERE codigo = 10"),
              "Depósito Sul/1.00/S");
}

// The amount field of a numeric(15,2) column takes 13 digits before the
// comma: the 14th to 20th typed never reach the server's overflow.
TEST_F(DetailGridTest, AmountFieldTakesOnlyWhatItsColumnHolds)
{
    ScopedModalHook hook([&](ModalRequest &r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::Window);
        digita(F->E_Codigo, "11");
        digita(F->E_Nome, "Silo Leste");
        // Twenty digits before the comma and three after it. The field keeps 13 and 2 and drops
        // the rest without rounding: ,129 becomes ,12 and not ,13.
        digita(F->E_Valor, "12345678901234567890,129");
        EXPECT_EQ(F->E_Valor->Text(), "1234567890123,12");
        F->B_Grava->Click();
        return ModalResult::None;
    });
    F->NovoRegistro(Q.get());
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
    EXPECT_EQ(valor("SELECT valor FROM kavro.demo_cadastro WHERE codigo = 11"), "1234567890123,12");
    testsupport::execAdmin("DELETE FROM kavro.demo_cadastro WHERE codigo = 11");
}

TEST_F(DetailGridTest, OpeningBindsItsOwnControlsButNotThoseOfTheSmallWindowsItOwns)
{
    // Being owned by F, this window would be reached by a binding that simply walked everything F
    // owns.
    auto *pequena = Form::CreateForm<TF_Exemplo_Detalhe>(F); // a small window owned by the detail window
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message)
            return ModalResult::No;
        EXPECT_EQ(F->E_Nome->GetDataSet(), Q.get());   // inside the window's panels
        EXPECT_EQ(pequena->E_Nome->GetDataSet(), nullptr);
        EXPECT_EQ(pequena->C_Ativo->GetDataSet(), nullptr);
        F->B_Sair->Click();
        return ModalResult::None;
    });
    Q->First();
    F->AlteraRegistro(Q.get());
    EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
    // Checked again after closing, so neither opening nor closing touched the owned window.
    EXPECT_EQ(pequena->E_Nome->GetDataSet(), nullptr);
}

TEST_F(DetailGridTest, FailedSaveRollsBackAndReturnsToEditingWithTheCacheIntact)
{
    // Recorded inside the hook, because the window is closed again by the time NovoRegistro
    // returns.
    bool abertaAposFalha = false;
    ScopedModalHook hook([&](ModalRequest &) {
        digita(F->E_Codigo, "1"); // the key of an existing record
        digita(F->E_Nome, "Duplicado");
        digita(F->E_Valor, "7,50");
        F->B_Grava->Click();
        abertaAposFalha = F->isVisible();
        // Edit and not Insert: the row had already been posted to the cache when the server
        // refused it, so the window reopens that cached row for correction.
        EXPECT_EQ(Q->State(), DataSetState::Edit);
        EXPECT_EQ(Q->FieldByName("NOME").AsString(), "Duplicado");
        // The refused insert is still waiting in the cache, which is what lets the corrected save
        // send it again.
        EXPECT_TRUE(Q->UpdatesPending());
        EXPECT_FALSE(db->InTransaction());
        // Corrected, the same row saves.
        digita(F->E_Codigo, "11");
        F->B_Grava->Click();
        return ModalResult::None;
    });
    F->NovoRegistro(Q.get());
    EXPECT_TRUE(abertaAposFalha);
    ASSERT_EQ(erros.size(), 1) << erros.join("\n").toStdString();
    // One row: the retry stored the corrected record once and nothing remained of the first
    // attempt.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.demo_cadastro WHERE nome = 'Duplicado'"), "1");
    EXPECT_EQ(valor("SELECT nome FROM kavro.demo_cadastro WHERE codigo = 1"), "Armazém Central");
    EXPECT_FALSE(Q->UpdatesPending());
}

// A parent window stored its row under the save-first rule and has not yet
// committed it when a record window of its tab is refused: only the refused
// record goes back; the parent's row and transaction stay, and the corrected
// save commits both.
TEST_F(DetailGridTest, FailedSaveInsideTheCallersTransactionKeepsTheCallersWork)
{
    // The transaction belongs to the caller, and row 20 stands for the parent's uncommitted work.
    db->StartTransaction();
    db->ExecuteDirect("INSERT INTO kavro.demo_cadastro (codigo, nome, valor, ativo) VALUES (20, 'Pai', 1, 'S')");
    bool paiAposFalha = false;
    ScopedModalHook hook([&](ModalRequest &) {
        digita(F->E_Codigo, "1"); // the key of an existing record
        digita(F->E_Nome, "Duplicado");
        F->B_Grava->Click();
        EXPECT_TRUE(db->InTransaction());
        // Row 20 is not committed, so it has to be read inside the same transaction. The count
        // also proves that the transaction still accepts statements after the refused insert.
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText("SELECT count(*) AS n FROM kavro.demo_cadastro WHERE codigo = 20");
        q.Open();
        paiAposFalha = q.FieldByName("N").AsInteger() == 1;
        digita(F->E_Codigo, "21");
        F->B_Grava->Click();
        return ModalResult::None;
    });
    F->NovoRegistro(Q.get());
    ASSERT_EQ(erros.size(), 1) << erros.join("\n").toStdString();
    EXPECT_TRUE(paiAposFalha);
    // The corrected save ended the transaction the caller had started, committing rows 20 and 21
    // together.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(valor("SELECT string_agg(nome, ',' ORDER BY codigo) FROM kavro.demo_cadastro WHERE codigo IN (20, 21)"),
              "Pai,Duplicado");
}

TEST_F(DetailGridTest, NovoSavesAndStartsTheNextRowButNotWhenSavingFails)
{
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind != ModalRequest::Kind::Window)
            return ModalResult::No; // the close question: discard
        digita(F->E_Codigo, "20");
        digita(F->E_Nome, "Primeiro");
        F->B_Novo->Click();
        EXPECT_EQ(Q->State(), DataSetState::Insert) << erros.join("\n").toStdString();
        EXPECT_EQ(Q->FieldByName("ATIVO").AsString(), "S"); // the show handler ran again
        // Key 2 belongs to a demo row, so this second save is refused.
        digita(F->E_Codigo, "2");
        digita(F->E_Nome, "Repetido");
        F->B_Novo->Click();
        EXPECT_EQ(Q->FieldByName("NOME").AsString(), "Repetido"); // no new row after the failure
        // The refused row still holds changes, so leaving raises the close question, which the
        // hook answers with No.
        F->B_Sair->Click();
        return ModalResult::None;
    });
    F->NovoRegistro(Q.get());
    EXPECT_EQ(valor("SELECT nome FROM kavro.demo_cadastro WHERE codigo = 20"), "Primeiro") << erros.join("\n").toStdString();
    EXPECT_EQ(valor("SELECT nome FROM kavro.demo_cadastro WHERE codigo = 2"), "Banco de Sementes");
    EXPECT_EQ(Q->State(), DataSetState::Browse);
}

TEST_F(DetailGridTest, FailedDeleteRestoresTheRow)
{
    Q->Locate("CODIGO", Variant(2));
    // Fails the deletion from the commit handler, after the row has left the query, so both the
    // query and the table have to be put back.
    F->OnCommit = [](int operacao) {
        if (operacao == 1)
            throw Exception("Registro em uso");
    };
    // The last argument supplies the answer in advance, so no question appears and no hook is
    // needed.
    EXPECT_THROW(F->ExcluiRegistro(Q.get(), false, ModalResult::Yes), Exception);
    EXPECT_EQ(Q->RecordCount(), 3);
    EXPECT_TRUE(Q->Locate("CODIGO", Variant(2)));
    EXPECT_FALSE(Q->UpdatesPending());
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.demo_cadastro WHERE codigo = 2"), "1");

    F->OnCommit = [](int) {};
    F->ExcluiRegistro(Q.get(), false, ModalResult::No);
    EXPECT_EQ(Q->RecordCount(), 3);
    {
        QStringList perguntas;
        ScopedModalHook hook([&](ModalRequest &r) {
            perguntas << r.text;
            return ModalResult::Yes;
        });
        // Without the extra arguments the deletion asks first, and the hook's Yes lets it through.
        F->ExcluiRegistro(Q.get());
        EXPECT_EQ(perguntas, QStringList{"Deseja excluir registro?"});
    }
    EXPECT_EQ(Q->RecordCount(), 2);
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.demo_cadastro WHERE codigo = 2"), "0");
}

TEST_F(DetailGridTest, WithoutTheUpdateRightTheWindowIsReadOnlyUntilTheNextNewRecord)
{
    // While this row exists the window opens read-only; deleting it further down lifts the
    // restriction.
    testsupport::execAdmin("INSERT INTO kavro.direito_usuario VALUES ('ANA', 0, 1, 0)");
    QStringList perguntas;
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind != ModalRequest::Kind::Window) {
            perguntas << r.text;
            return ModalResult::Yes;
        }
        EXPECT_FALSE(F->B_Novo->Enabled());
        EXPECT_FALSE(F->B_Grava->Enabled());
        EXPECT_TRUE(F->B_Sair->Enabled());
        EXPECT_FALSE(F->Novo1->Enabled());
        EXPECT_FALSE(F->Grava1->Enabled());
        EXPECT_TRUE(F->Sair1->Enabled());
        // The keys must have no effect: with nothing changed, Escape closes the window without the
        // save question.
        digita(F->E_Nome, "Alterado sem direito");
        QTest::keyClick(F->E_Nome, Qt::Key_Escape);
        EXPECT_FALSE(F->isVisible());
        return ModalResult::None;
    });
    F->AlteraRegistro(Q.get());
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(Q->State(), DataSetState::Browse);
    EXPECT_EQ(valor("SELECT nome FROM kavro.demo_cadastro WHERE codigo = 1"), "Armazém Central");
    // Opening read-only twice must not record the already disabled buttons as their normal state,
    // or the next new record would leave them off.
    F->AlteraRegistro(Q.get()); // a second read-only opening

    testsupport::execAdmin("DELETE FROM kavro.direito_usuario");
    F->B_Novo->SetEnabled(true);
    bool restaurado = false;
    // Takes over from the first hook, which is still in scope but expects a read-only window.
    ScopedModalHook hook2([&](ModalRequest &) {
        restaurado = F->B_Novo->Enabled() && F->B_Grava->Enabled() && F->Grava1->Enabled() && F->Novo1->Enabled();
        F->B_Sair->Click();
        return ModalResult::No;
    });
    F->NovoRegistro(Q.get());
    EXPECT_TRUE(restaurado);
    // Once the states are given back, no saved entry may stay behind to be applied at a later
    // opening.
    EXPECT_EQ(F->SavedObjectsCount(), 0);
}

// One answer to the close question, whether the window is still visible right after it, and the
// name the table must hold at the end.
struct CloseCase {
    const char *name;
    ModalResult answer;
    bool staysOpen;
    const char *nameInDatabase;
};

TEST_F(DetailGridTest, CloseQuestionAnswers)
{
    const CloseCase cases[] = {
        {"Yes saves and closes", ModalResult::Yes, false, "Mudado"},
        {"No discards and closes", ModalResult::No, false, "Armazém Central"},
        {"Cancel keeps the window open", ModalResult::Cancel, true, "Armazém Central"},
    };
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The Yes case leaves "Mudado" in the table, so each case first puts the name back.
        testsupport::execAdmin("UPDATE kavro.demo_cadastro SET nome = 'Armazém Central' WHERE codigo = 1");
        // The query holds rows it read earlier; reopening makes it fetch the restored name and
        // start again at the first record.
        Q->Close();
        Q->Open();
        QStringList perguntas;
        bool aberta = false;
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind != ModalRequest::Kind::Window) {
                perguntas << r.text;
                return c.answer;
            }
            digita(F->E_Nome, "Mudado");
            QTest::keyClick(F->E_Nome, Qt::Key_Escape);
            aberta = F->isVisible();
            return ModalResult::None; // an open window ends here; the opening cancels the row

        });
        F->AlteraRegistro(Q.get());
        EXPECT_EQ(perguntas, QStringList{"Dados alterados. Deseja gravar o registro?"});
        EXPECT_EQ(aberta, c.staysOpen);
        // In the Cancel case the window stayed open with the change unsaved, so the table still
        // has the old name.
        EXPECT_EQ(valor("SELECT nome FROM kavro.demo_cadastro WHERE codigo = 1"), c.nameInDatabase);
        EXPECT_EQ(Q->State(), DataSetState::Browse);
    }
}

// In a Spanish or English session the detail window's translated captions and
// its save question follow the language; "Grava" has no translation.
TEST_F(DetailGridTest, CaptionsAndSaveQuestionInTheSessionLanguage)
{
    struct Caso {
        int idioma;
        const char *novo, *sair, *pergunta, *legenda;
    };
    const Caso casos[] = {
        {LanguageSpanish, "&Nuevo", "&Salir", "Desea gravar el registro?", "Confirmación"},
        {LanguageEnglish, "&New", "E&xit", "Do you save record?", "Confirmation"},
        {LanguagePortuguese, "&Novo", "&Sair", "Dados alterados. Deseja gravar o registro?", "Confirmação"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.idioma);
        // The window was created in SetUp, before this change, so its captions must be translated
        // when it opens and not just when it is built.
        LanguageDispatcher::Main().SetActiveLanguage(c.idioma);
        QStringList perguntas;
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind != ModalRequest::Kind::Window) {
                // Caption first, then text, the order the comparison below expects.
                perguntas << r.caption << r.text;
                return ModalResult::No;
            }
            EXPECT_EQ(F->B_Novo->text(), c.novo);
            EXPECT_EQ(F->B_Sair->text(), c.sair);
            EXPECT_EQ(F->B_Grava->text(), "&Grava");
            digita(F->E_Nome, "Mudado");
            QTest::keyClick(F->E_Nome, Qt::Key_Escape);
            return ModalResult::None;
        });
        F->AlteraRegistro(Q.get());
        // The dispatcher is shared by the whole program, so Portuguese is put back before the
        // check; otherwise the last language would carry over.
        LanguageDispatcher::Main().SetActiveLanguage(LanguagePortuguese);
        EXPECT_EQ(perguntas, (QStringList{c.legenda, c.pergunta}));
    }
    EXPECT_EQ(valor("SELECT nome FROM kavro.demo_cadastro WHERE codigo = 1"), "Armazém Central");
}

TEST_F(DetailGridTest, ViewingGivesEachSaveButtonItsOwnStateBack)
{
    // One button starts disabled on purpose: a window that simply enabled them all after viewing
    // would fail the check on B_Novo.
    F->B_Novo->SetEnabled(false);
    bool desligados = false;
    ScopedModalHook hook([&](ModalRequest &) {
        desligados = !F->B_Grava->Enabled() && !F->Grava1->Enabled() && !F->Novo1->Enabled();
        EXPECT_EQ(Q->State(), DataSetState::Browse);
        return ModalResult::Cancel;
    });
    F->ConsultaRegistro(Q.get());
    EXPECT_TRUE(desligados);
    EXPECT_FALSE(F->B_Novo->Enabled());
    EXPECT_TRUE(F->B_Grava->Enabled());
    EXPECT_TRUE(F->Grava1->Enabled());
}

TEST_F(DetailGridTest, SampleWindowPicture)
{
    QImage imagem;
    // Here valor is a rectangle and hides the query helper of the same name that the other tests
    // call.
    QRect nome, valor, data;
    QString titulo, nomeLido;
    ScopedModalHook hook([&](ModalRequest &) {
        // The picture is taken while the window is shown, so this happens in the hook and the
        // results are kept outside it. A fixed size makes the image dimensions predictable.
        F->resize(460, 300);
        imagem = testsupport::windowPicture(F, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("TF_Exemplo_Detalhe"));
        nome = testsupport::inkInField(imagem, F, F->E_Nome);
        valor = testsupport::inkInField(imagem, F, F->E_Valor);
        data = testsupport::inkInField(imagem, F, F->E_Data_Cadastro);
        titulo = F->Caption();
        nomeLido = F->E_Nome->text();
        return ModalResult::Cancel;
    });
    F->AlteraRegistro(Q.get());
    EXPECT_EQ(imagem.size(), QSize(460, 300));
    EXPECT_EQ(titulo, "Cadastro de Exemplo");
    EXPECT_EQ(nomeLido, "Armazém Central");
    // The first record's name, value and date are drawn in their fields.
    EXPECT_GT(nome.width(), 40) << "nome";
    // The widths are lower limits and not exact figures, since drawn text varies with the fonts
    // installed.
    EXPECT_GT(valor.width(), 20) << "valor";
    EXPECT_GT(data.width(), 30) << "data";
}

} // namespace
