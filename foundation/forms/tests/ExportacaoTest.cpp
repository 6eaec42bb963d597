/*
 * Runs the print window's export methods on a one-record table and checks the files they leave in
 * a temporary folder. The fixture builds the table and the window, and swaps the desktop launcher
 * for a recorder, so a test can see which program would have been started. Message boxes and
 * dialogs are answered by a ScopedModalHook set up before each export, since the exports wait for
 * those answers. Spreadsheets are then opened as zip files and their XML parts searched for exact
 * cells. The textual and the typed export get the same record, so their differences show in the
 * expected cells.
 */
#include "foundation/forms/C_Print_Form.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "foundation/forms/U_RelatorioExportar.h"
#include "platform/db/MemTable.h"
#include "platform/report/Report.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "platform/types/DateTime.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads one part of an xlsx file (a zip of XML parts).
QString parte(const QString &xlsx, const QString &nome)
{
    // With -p unzip writes the part to standard output, so nothing is unpacked to disk.
    return runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, nome});
}

// The record's values are picked so that a conversion shows: a code with leading zeros, a number
// with a decimal comma and a date.
class ExportacaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApplication();
        ASSERT_TRUE(dir.isValid());
        // The label differs from the field name by its accent, which lets a test see that the
        // header uses the label.
        dados.AddField(QStringLiteral("CODIGO"), FieldType::String, 10).SetDisplayLabel(QStringLiteral("Código"));
        dados.AddField(QStringLiteral("TAXA"), FieldType::Float);
        dados.AddField(QStringLiteral("PARCELAS"), FieldType::Integer);
        dados.AddField(QStringLiteral("VALOR"), FieldType::Numeric);
        dados.AddField(QStringLiteral("VENCIMENTO"), FieldType::Date);
        dados.AddField(QStringLiteral("OBS"), FieldType::String, 40);
        dados.CreateDataSet();
        dados.Append();
        // The leading zeros tell the exports apart: the textual one writes the number 123, the
        // typed one keeps the text 00123.
        dados.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("00123"));
        dados.FieldByName(QStringLiteral("TAXA")).SetAsFloat(1.5);
        dados.FieldByName(QStringLiteral("PARCELAS")).SetAsInteger(12);
        // The decimal comma is part of the text. The textual export turns it into the number
        // 1234.5, and the typed one writes 1234,5 as text.
        dados.FieldByName(QStringLiteral("VALOR")).SetAsString(QStringLiteral("1234,5"));
        // As a spreadsheet day number this is 46373: 1 January 2026 is 46023, and 17 December
        // comes 350 days later.
        dados.FieldByName(QStringLiteral("VENCIMENTO")).SetAsDateTime(DateTime::fromDate(2026, 12, 17));
        dados.FieldByName(QStringLiteral("OBS")).SetAsString(QStringLiteral("Pagar em dia"));
        dados.Post();
        janela = Form::CreateForm<TF_Print_Form>(nullptr, 5);
        // The recorder answers true, as if the program had started. The executor it replaces is
        // kept for TearDown.
        anterior = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            abertos << (QStringList{programa} + argumentos);
            return true;
        });
    }
    void TearDown() override
    {
        janela->Free();
        // The recorder captures this fixture, so it must be gone before the fixture is destroyed.
        DefineExecutorDesktop(anterior);
    }

    MemTable dados;
    TF_Print_Form *janela = nullptr;
    QTemporaryDir dir;
    ExecutorDesktop anterior;
    // One entry for each launch: the program first, then its arguments.
    QList<QStringList> abertos;
};

TEST_F(ExportacaoTest, TextualExportReadsNumbersAndDatesFromTheCellTexts)
{
    const QString caminho = dir.filePath(QStringLiteral("textual.xlsx"));
    QStringList mensagens;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        mensagens << pedido.text;
        return ModalResult::Yes;
    });
    // A last argument of 0 exports without a column limit; the call with 2 further down stops
    // after the second column.
    janela->exportar_excel(&dados, caminho, 0);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Relatório exportado com sucesso")});
    const QString planilha = parte(caminho, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString textos = parte(caminho, QStringLiteral("xl/sharedStrings.xml"));
    // Row 1 is the header, so the record is in row 2 and its columns follow the order of the
    // AddField calls.
    EXPECT_TRUE(planilha.contains(QStringLiteral("<c r=\"A2\"><v>123</v></c>"))) << planilha.toStdString();
    EXPECT_TRUE(planilha.contains(QStringLiteral("<c r=\"B2\"><v>1.5</v></c>")));
    EXPECT_TRUE(planilha.contains(QStringLiteral("<c r=\"D2\"><v>1234.5</v></c>")));
    // A date is a plain number with a cell style. The style's index doesn't matter here, so the
    // pattern takes any digits.
    EXPECT_TRUE(planilha.contains(QRegularExpression(QStringLiteral("<c r=\"E2\" s=\"\\d+\"><v>46373</v></c>"))));
    // The sheet holds only indexes for shared texts; the words themselves are in the shared
    // strings part.
    EXPECT_TRUE(textos.contains(QStringLiteral("Código")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Pagar em dia")));

    // Only the first columns; and no header row for an empty dataset.
    const QString duas = dir.filePath(QStringLiteral("duas.xlsx"));
    janela->exportar_excel(&dados, duas, 2);
    // C1 would be the header of the third column, so its absence shows that the limit holds for
    // the header row too.
    EXPECT_FALSE(parte(duas, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("r=\"C1\"")));
    // The fields stay defined after this, so a header could still be written; the check below
    // expects no row at all.
    dados.EmptyTable();
    const QString vazia = dir.filePath(QStringLiteral("vazia.xlsx"));
    janela->exportar_excel(&dados, vazia, 0);
    EXPECT_FALSE(parte(vazia, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<row")));
}

TEST_F(ExportacaoTest, TypedExportWritesByFieldTypeAndOffersToOpenTheFile)
{
    const QString caminho = dir.filePath(QStringLiteral("tipada.xlsx"));
    QList<ModalRequest> pedidos;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        pedidos << pedido;
        // Yes accepts the offer to open the spreadsheet, which is what leads to the launch checked
        // below.
        return ModalResult::Yes;
    });
    janela->exportar_excel2(&dados, caminho);
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].caption, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(pedidos[0].text, QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"));
    EXPECT_EQ(abertos, (QList<QStringList>{{QStringLiteral("xdg-open"), caminho}}));

    const QString livro = parte(caminho, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(livro.contains(QStringLiteral("name=\"Relatório\""))) << livro.toStdString();
    EXPECT_TRUE(livro.contains(QStringLiteral("name=\"Sheet2\"")));
    const QString planilha = parte(caminho, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString textos = parte(caminho, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(planilha.contains(QStringLiteral("<c r=\"B2\"><v>1.5</v></c>"))) << planilha.toStdString();
    EXPECT_TRUE(planilha.contains(QStringLiteral("<c r=\"C2\"><v>12</v></c>")));
    EXPECT_TRUE(planilha.contains(QRegularExpression(QStringLiteral("<c r=\"E2\" s=\"\\d+\"><v>46373</v></c>"))));
    // A cell with t="s" holds an index into the shared strings, so its text is looked up there
    // below.
    EXPECT_TRUE(planilha.contains(QStringLiteral("<c r=\"A2\" t=\"s\">")));
    EXPECT_TRUE(planilha.contains(QStringLiteral("<c r=\"D2\" t=\"s\">"))) << "a decimal field goes as its text";
    EXPECT_TRUE(textos.contains(QStringLiteral("<t>00123</t>")));
    EXPECT_TRUE(textos.contains(QStringLiteral("<t>1234,5</t>")));

    pedidos.clear();
    // The folder sem-pasta doesn't exist, so the file can't be created. The error must be the one
    // message, without the offer to open the file.
    janela->exportar_excel2(&dados, dir.filePath(QStringLiteral("sem-pasta/x.xlsx")));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].text, QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                              "programa: Office ou OpenOffice."));
}

// A spreadsheet the clerk already has is replaced only when he says so.
TEST_F(ExportacaoTest, TypedExportAsksBeforeReplacingAnExistingFile)
{
    const QString caminho = dir.filePath(QStringLiteral("existente.xlsx"));
    {
        // The inner block closes this file, so its bytes are on disk before the export looks at
        // the path.
        QFile existente(caminho);
        ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
        existente.write("planilha do balconista");
    }
    const QString pergunta = QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
    QStringList perguntas;
    // The hook reads this by reference, so changing it later changes the answer without a second
    // hook.
    ModalResult resposta = ModalResult::No;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        perguntas << pedido.text;
        // Only the overwrite question gets the variable answer. The offer to open the result is
        // declined, so nothing is launched.
        return pedido.text == pergunta ? resposta : ModalResult::No;
    });
    janela->exportar_excel2(&dados, caminho);
    // After No there must be no further message, neither of success nor of failure.
    EXPECT_EQ(perguntas, QStringList{pergunta});
    QFile lido(caminho);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArray("planilha do balconista"));
    lido.close();

    perguntas.clear();
    resposta = ModalResult::Yes;
    janela->exportar_excel2(&dados, caminho);
    EXPECT_EQ(perguntas, (QStringList{pergunta, QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?")}));
    // The old content was no zip file, so finding the sheet name proves that the file was
    // replaced.
    EXPECT_TRUE(parte(caminho, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Relatório\"")));
}

TEST_F(ExportacaoTest, ExportDialogSavesPdfWithItsExtensionAndSpreadsheetsAsTyped)
{
    Report relatorio;
    relatorio.addBand(ReportBandType::Detail, 10)->addLabel(QStringLiteral("Exportado"), 0, 0, 40, 6);
    const QString base = dir.filePath(QStringLiteral("saida"));
    int passo = 0;
    QStringList mensagens;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        // The dialog's buttons raise message boxes while the hook is still busy with the dialog,
        // so the hook is entered again for them. They are told apart by kind and answered here.
        if (pedido.kind != ModalRequest::Kind::Window) {
            mensagens << pedido.text;
            return ModalResult::No;
        }
        auto *dialogo = dynamic_cast<TF_RelatorioExportar *>(pedido.window);
        EXPECT_NE(dialogo, nullptr);
        // Without this return a wrong window would crash the test instead of failing it.
        if (!dialogo)
            return ModalResult::Cancel;
        EXPECT_EQ(dialogo->cxComboFormaExportar->Text(), QStringLiteral("Excel"));
        dialogo->B_Localiza->Click(); // empty path
        // The same path serves both formats: item 1 writes saida.pdf, and item 0 then writes saida
        // with no extension added.
        dialogo->caminho->SetText(base);
        dialogo->cxComboFormaExportar->SetItemIndex(1);
        dialogo->B_Localiza->Click();
        dialogo->cxComboFormaExportar->SetItemIndex(0);
        dialogo->B_Localiza->Click();
        ++passo;
        return ModalResult::Cancel;
    });
    janela->exportar_relatorio(&dados, &relatorio, 3);
    // The dialog was shown once and the script in the hook ran to its end.
    EXPECT_EQ(passo, 1);
    // In click order: the empty path is refused, the PDF is reported, and the spreadsheet ends
    // with the offer to open it.
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                                      QStringLiteral("Relatório exportado com sucesso"),
                                      QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?")}));
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".pdf")));
    EXPECT_TRUE(QFile::exists(base));
    // Both global window pointers must be null again once the export returns.
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    EXPECT_EQ(F_Print_Form5, nullptr);
}

} // namespace
