/*
 * Drives a print form the way a user does, by clicking its buttons and exporting a report, and
 * checks the outcome. Exceptions that leave a click handler reach an application-wide hook, which
 * the fixture swaps for one that collects their texts for the length of a test. Message boxes are
 * answered by a scoped hook, so no test waits for a person.
 */
#include "foundation/forms/C_Print_Form.h"
#include "platform/report/Report.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A report-parameter window as descendants write it: its own handlers,
// named in its constructor.
class RelatorioTeste : public TF_Print_Form
{
public:
    explicit RelatorioTeste(QWidget *owner) : TF_Print_Form(owner, 5)
    {
        B_Visualiza->OnClick = [this](QObject *) {
            ++execucoes;
            // The flag stays set during the nested click, so without the guard this handler would
            // call itself without end; with it, execucoes stops at 1.
            if (cliqueDuplo)
                B_Visualiza->Click(); // a second click while the first runs
            if (falhar)
                throw Exception(QStringLiteral("falhou"));
        };
    }
    int execucoes = 0;
    bool cliqueDuplo = false;
    bool falhar = false;
};

class PrintFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApplication();
        anterior = Application::SetOnException([this](QObject *, const std::exception &e) { erros << e.what(); });
    }
    // The installed handler captures this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { Application::SetOnException(anterior); }
    Application::ExceptionHandler anterior;
    QStringList erros;
};

TEST_F(PrintFormTest, GuardRefusesASecondClickAndIsClearedAfterAFailure)
{
    auto *janela = Form::CreateForm<RelatorioTeste>(nullptr);
    janela->cliqueDuplo = true;
    janela->B_Visualiza->Click();
    EXPECT_EQ(janela->execucoes, 1);
    EXPECT_TRUE(erros.isEmpty()) << "the refused click must be silent";
    EXPECT_FALSE(janela->BotaoClicado);

    // The failing click is run number 2 and the one after it number 3. That last click would be
    // refused if the exception had left BotaoClicado set.
    janela->cliqueDuplo = false;
    janela->falhar = true;
    janela->B_Visualiza->Click();
    EXPECT_EQ(erros, QStringList{QStringLiteral("falhou")});
    EXPECT_FALSE(janela->BotaoClicado);
    janela->falhar = false;
    janela->B_Visualiza->Click();
    EXPECT_EQ(janela->execucoes, 3);
    EXPECT_FALSE(janela->B_Exportar->Visible());
    EXPECT_EQ(janela->Caption(), QStringLiteral("Relatorio"));
    LanguageDispatcher::Main().SetActiveLanguage(LanguageEnglish);
    EXPECT_EQ(janela->Caption(), QStringLiteral("Report"));
    EXPECT_EQ(janela->B_Sair->Caption(), QStringLiteral("E&xit"));
    EXPECT_EQ(janela->B_Imprime->Hint(), QStringLiteral("Print the report"));
    // The dispatcher is shared by the whole process. Going back to Portuguese matters to later
    // tests, which compare Portuguese messages.
    LanguageDispatcher::Main().SetActiveLanguage(LanguagePortuguese);
    EXPECT_EQ(janela->B_Visualiza->Caption(), QStringLiteral("&Visualiza"));
    janela->Free();
}

TEST_F(PrintFormTest, PdfExportAsksBeforeOverwriting)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("relatorio.pdf"));
    Report relatorio;
    relatorio.addBand(ReportBandType::Detail, 10)->addLabel(QStringLiteral("Conteúdo"), 0, 0, 40, 6);
    auto *janela = Form::CreateForm<TF_Print_Form>(nullptr, 5);

    QStringList mensagens;
    // The hook captures the answer by reference, so changing this variable later changes the reply
    // to the next question.
    ModalResult resposta = ModalResult::No;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        mensagens << pedido.text;
        return resposta;
    });
    janela->exportar_pdf(&relatorio, caminho);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Relatório exportado com sucesso")});
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {caminho, QStringLiteral("-")}).contains(QStringLiteral("Conteúdo")));

    mensagens.clear();
    // An emptied file still exists, so the question is asked, and its size then tells the outcome:
    // 0 after No, above 0 once Yes has let the export write again.
    QFile::resize(caminho, 0);
    janela->exportar_pdf(&relatorio, caminho);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?")});
    EXPECT_EQ(QFile(caminho).size(), 0);

    resposta = ModalResult::Yes;
    janela->exportar_pdf(&relatorio, caminho);
    EXPECT_GT(QFile(caminho).size(), 0);
    janela->Free();
}

} // namespace
