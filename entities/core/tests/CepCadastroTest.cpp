/*
 * Drives the CEP register through its windows against a test database: the list F, its record
 * window, the city look-up and the printed listing. Each test assigns janela, a callback handed
 * the modal window that a click has opened, then clicks the button. The callback types, reads and
 * saves while that window is open; the checks after the click look at the list and at the table
 * itself. Rows added under the test codes go in TearDown, while a changed row of the list is put
 * back by its test.
 */
#include "entities/core/U_CepCadastro.h"
#include "entities/core/U_Relatorio_Cep.h"

#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/report/ReportPreview.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QTest>

namespace {

class CepCadastroTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The look-up is a global form. The callback tells it from the record window by comparing
        // pointers, so it must exist before F3 asks for it.
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
        F = Form::CreateForm<TF_CepCadastro>(nullptr);
        F->Show();
    }
    void TearDown() override
    {
        F->Close();
        F->Free();
        TF_PesquisaGlobal2->Free();
        // The global outlives the fixture, so it must not keep pointing to a freed form.
        TF_PesquisaGlobal2 = nullptr;
        testsupport::execAdmin("DELETE FROM kavro_fin.cep WHERE cep IN ('87013-000', '99999-999')");
        DataBaseTest::TearDown();
    }

    // Types into a field of the record window and leaves it, as a user does.
    static void digita(DBEdit *e, const char *texto, QWidget *proximo)
    {
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        e->setCursorPosition(0);
        QTest::keyClicks(e, QString::fromUtf8(texto));
        // Moving the focus on makes the field lose it. The city's name is read right after this
        // call, so the work done on leaving the code must have run by then.
        proximo->setFocus(Qt::TabFocusReason);
    }

    TF_CepCadastro *F = nullptr;
};

TEST_F(CepCadastroTest, EightDigitsAreStoredWithTheHyphenAndF3PicksTheCity)
{
    TF_CepCadastroDetalhe *D = F->F_CepCadastroDetalhe;
    QString cidadeMostrada;
    QImage figura;
    janela = [&](Form *w) {
        // F3 enters this callback a second time, nested inside the call for the record window.
        if (w == TF_PesquisaGlobal2) {
            // The city look-up: Curitiba picked.
            EXPECT_TRUE(TF_PesquisaGlobal2->Query->Locate(QStringLiteral("Código"), Variant(5)));
            TF_PesquisaGlobal2->B_OK->Click();
            return ModalResult::None;
        }
        EXPECT_EQ(w, D);
        EXPECT_EQ(D->Caption(), "Detalhes Cep");
        digita(D->E_Cep, "87013000", D->E_Logradouro);
        digita(D->E_Logradouro, "AVENIDA BRASIL", D->E_Codigo_Cidade);
        D->E_Codigo_Cidade->setFocus(Qt::TabFocusReason);
        QTest::keyClick(D->E_Codigo_Cidade, Qt::Key_F3);
        cidadeMostrada = D->E_Cidade->Text();
        figura = testsupport::windowPicture(D, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("detalhes-cep"));
        D->B_Grava->Click();
        return ModalResult::None;
    };
    F->B_Novo->Click();
    // The picture shows the city's name drawn in its field.
    EXPECT_EQ(figura.size(), D->size());
    // Text() holds the name even when nothing is painted; the width of the drawn ink shows that it
    // is.
    EXPECT_GT(testsupport::inkInField(figura, D, D->E_Cidade).width(), 20);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(cidadeMostrada, "CURITIBA");
    EXPECT_EQ(valor("SELECT logradouro || '/' || codigo_cidade FROM kavro_fin.cep WHERE cep = '87013-000'"),
              "AVENIDA BRASIL/5");
    // The next line reads the current row, so a missing row has to stop the test here.
    ASSERT_TRUE(F->Q_Cep->Locate(QStringLiteral("CEP"), Variant(QStringLiteral("87013-000"))));
    EXPECT_EQ(F->Q_Cep->FieldByName(QStringLiteral("CIDADE")).AsString(), "CURITIBA");
}

TEST_F(CepCadastroTest, UnknownCityCodeLeavesTheNameEmptyAndIsSaved)
{
    TF_CepCadastroDetalhe *D = F->F_CepCadastroDetalhe;
    // A row of the list being changed: its city becomes one that is not registered.
    ASSERT_TRUE(F->Q_Cep->Locate(QStringLiteral("CEP"), Variant(QStringLiteral("86010-190"))));
    // A start value that is not empty: if the callback never runs, the comparison with "" fails.
    QString cidadeMostrada = QStringLiteral("<não saiu>");
    janela = [&](Form *) {
        EXPECT_EQ(D->E_Cidade->Text(), "LONDRINA");
        digita(D->E_Codigo_Cidade, "999", D->E_Logradouro);
        cidadeMostrada = D->E_Cidade->Text();
        D->B_Grava->Click();
        return ModalResult::None;
    };
    F->B_Altera->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(cidadeMostrada, "");
    EXPECT_EQ(valor("SELECT codigo_cidade FROM kavro_fin.cep WHERE cep = '86010-190'"), "999");
    // TearDown does not touch this row, so its city goes back to 6 here.
    testsupport::execAdmin("UPDATE kavro_fin.cep SET codigo_cidade = 6 WHERE cep = '86010-190'");
}

TEST_F(CepCadastroTest, ListingShowsTheRowsOfTheList)
{
    // Sorted by city through the title, as a clerk would before printing.
    F->OnCliqueTitulo(F->DBGrid1->Columns().at(2));
    QStringList linhasDaLista;
    // Two texts a row, code then city, as the report prints them; nine rows give the 18 asked for
    // below.
    for (F->Q_Cep->First(); !F->Q_Cep->Eof(); F->Q_Cep->Next())
        linhasDaLista << F->Q_Cep->FieldByName(QStringLiteral("CEP")).AsString()
                      << F->Q_Cep->FieldByName(QStringLiteral("CIDADE")).AsString();
    ASSERT_GE(linhasDaLista.size(), 18);
    // The second row is made current, so a print that walks the list and stays at either end is
    // noticed.
    F->Q_Cep->First();
    F->Q_Cep->Next();
    const QString atual = F->Q_Cep->FieldByName(QStringLiteral("CEP")).AsString();

    QStringList textos;
    QString titulo;
    janela = [&](Form *w) {
        auto *viewer = w->findChild<ReportViewer *>();
        EXPECT_NE(viewer, nullptr);
        if (viewer) {
            titulo = viewer->report()->title;
            for (const ReportPreparedPage &p : viewer->report()->pages())
                textos << p.texts();
        }
        return ModalResult::Cancel;
    };
    F->B_Print->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(titulo, "Cep");
    // Title, column titles, then each row's code and city in the list's order.
    const qsizetype inicio = textos.indexOf(QStringLiteral("Cidade"));
    ASSERT_GE(inicio, 0) << textos.join(u'|').toStdString();
    EXPECT_EQ(textos.mid(inicio + 1, linhasDaLista.size()), linhasDaLista);
    // The list keeps its current row.
    EXPECT_EQ(F->Q_Cep->FieldByName(QStringLiteral("CEP")).AsString(), atual);
}

} // namespace
