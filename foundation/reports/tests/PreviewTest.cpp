/*
 * Drives the preview window through its page box and buttons while it is shown modally. Execute
 * opens the window, the hook receives it and does all the checking, and its return value ends the
 * display. The steps build on each other, since each one starts from the page and scroll position
 * the previous one left.
 */
#include "foundation/reports/U_Preview.h"
#include "platform/report/Report.h"
#include "platform/report/tests/ReportTestSupport.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three pages of one tall band each.
class TresPaginas : public Report
{
public:
    TresPaginas()
    {
        // Two bands of height 250 do not fit on one page, so each of the three rows gets its own.
        ReportBand *corpo = addBand(ReportBandType::Detail, 250);
        auto *numero = corpo->add<ReportSystemData>();
        numero->prefix = QStringLiteral("Página ");
        numero->setGeometry(0, 0, 50, 6);
        source = &linhas;
    }
    TableRows linhas{{QStringLiteral("N")}, {{1}, {2}, {3}}};
};

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiApplication(); }
};

TEST_F(PreviewTest, KeysInThePageBoxScrollAndCrossPages)
{
    TresPaginas relatorio;
    // The checks sit inside the hook and would be skipped silently if it never ran; this flag
    // exposes that at the end.
    bool mostrado = false;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        auto *janela = dynamic_cast<TF_Preview *>(pedido.window);
        // The ASSERT macros need a function returning void, so the lambda uses EXPECT and leaves
        // by hand.
        EXPECT_NE(janela, nullptr);
        if (!janela)
            return ModalResult::Cancel;
        mostrado = true;
        ReportViewer *viewer = janela->ppViewer1;
        QScrollBar *barra = viewer->verticalScrollBar();
        EXPECT_EQ(janela->Caption(), QStringLiteral("Visualização"));
        EXPECT_EQ(janela->AdrockComboBox1->Text(), QStringLiteral("Largura da Página"));
        EXPECT_TRUE(janela->Executed);

        // Choosing a zoom hands the focus to the page box.
        janela->AdrockComboBox1->SetItemIndex(7); // 100%
        janela->AdrockComboBox1Change(janela->AdrockComboBox1);
        EXPECT_EQ(viewer->zoomMode(), ReportViewer::ZoomMode::Percent);
        // The page must be taller than the view, or top and bottom would coincide and the scroll
        // checks would prove nothing.
        EXPECT_GT(barra->maximum(), 0);

        auto tecla = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QTest::keyClick(janela->NumEdit1, key, mods);
        };
        tecla(Qt::Key_PageDown);
        EXPECT_EQ(viewer->pageNumber(), 1);
        // Page Down moves ten single steps, capped at the end of the bar: with a step of 20 and a
        // maximum of 150 it stops at 150.
        EXPECT_EQ(barra->value(), std::min(barra->maximum(), 10 * barra->singleStep()));
        tecla(Qt::Key_End);
        EXPECT_EQ(barra->value(), barra->maximum());
        tecla(Qt::Key_PageDown); // at the bottom: next page, from its top
        EXPECT_EQ(viewer->pageNumber(), 2);
        EXPECT_EQ(barra->value(), 0);
        EXPECT_EQ(janela->NumEdit1->Text(), QStringLiteral("2"));
        tecla(Qt::Key_PageUp); // at the top: previous page, from its bottom
        EXPECT_EQ(viewer->pageNumber(), 1);
        EXPECT_EQ(barra->value(), barra->maximum());
        // Unlike Page Down, the Down key at the bottom does not move on to the top of the next
        // page.
        tecla(Qt::Key_Down);
        EXPECT_EQ(barra->value(), barra->maximum());
        tecla(Qt::Key_Home);
        EXPECT_EQ(barra->value(), 0);
        tecla(Qt::Key_Down);
        EXPECT_EQ(barra->value(), barra->singleStep());

        tecla(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); // not exactly Ctrl: bottom only
        EXPECT_EQ(viewer->pageNumber(), 1);
        EXPECT_EQ(barra->value(), barra->maximum());
        tecla(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(viewer->pageNumber(), 3);
        tecla(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(viewer->pageNumber(), 1);

        janela->NumEdit1->SetText(QStringLiteral("3"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(viewer->pageNumber(), 3);
        EXPECT_EQ(janela->L_Status->Caption(), QStringLiteral("Página 3 de 3"));
        // SpeedButton4 steps back from 3 to 2, and SpeedButton6 below jumps from 1 straight to 3.
        janela->SpeedButton4->Click();
        EXPECT_EQ(viewer->pageNumber(), 2);
        janela->SpeedButton3->Click();
        EXPECT_EQ(viewer->pageNumber(), 1);
        janela->SpeedButton6->Click();
        EXPECT_EQ(viewer->pageNumber(), 3);
        janela->B_Sair->Click();
        return ModalResult::Cancel;
    });
    F_Preview = Form::CreateForm<TF_Preview>(nullptr);
    F_Preview->Execute(&relatorio);
    EXPECT_TRUE(mostrado);
    // Execute hides the window but does not free it, so the test frees it and clears the global
    // pointer.
    EXPECT_FALSE(F_Preview->Visible());
    F_Preview->Free();
    F_Preview = nullptr;
}

} // namespace
