/*
 * Checks listing reports from the choice of columns to the finished pages. Helpers supply sample
 * columns and rows, and the tests either inspect the report's bands directly or export a PDF and
 * read it back with pdftotext and pdfinfo. Preview tests answer the modal window through
 * ScopedModalHook, so they run without a user. The logo source is shared by the whole process, so
 * the test that replaces it must leave one behind that is still valid after it ends.
 */
#include "foundation/reports/U_Listagem.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "platform/db/MemTable.h"
#include "foundation/reports/U_Preview.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A supplier list as a list window shows it: code, name, city, and a hidden key.
QList<TListagemColuna> colunasFornecedores()
{
    // Only Código states its alignments and a numeric type; the other columns rely on the defaults
    // of TListagemColuna. Chave is the one hidden column, placed third so that skipping it leaves
    // a visible column after it.
    return {
        {QStringLiteral("Código"), 60, true, QStringLiteral("CODIGO"), ReportAlignment::Left, ReportAlignment::Right,
         TipoCampoListagem::Numero},
        {QStringLiteral("Razão Social"), 260, true, QStringLiteral("RAZAO_SOCIAL")},
        {QStringLiteral("Chave"), 40, false, QStringLiteral("ID")},
        {QStringLiteral("Cidade"), 150, true, QStringLiteral("CIDADE")},
    };
}

// Row i holds i, a name with i padded to three digits, the key 1000 + i and a city that
// alternates. For i = 1 that is 1, Fornecedor 001 Ltda, 1001 and Uberaba. The keys differ from the
// codes, so a hidden column that got printed can be recognised in the text.
TableRows fornecedores(int quantidade)
{
    std::vector<std::vector<QVariant>> linhas;
    for (int i = 1; i <= quantidade; ++i)
        linhas.push_back({i, QStringLiteral("Fornecedor %1 Ltda").arg(i, 3, 10, QLatin1Char('0')), 1000 + i,
                          i % 2 ? QStringLiteral("Uberaba") : QStringLiteral("São Paulo")});
    return TableRows({QStringLiteral("CODIGO"), QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("ID"),
                      QStringLiteral("CIDADE")},
                     std::move(linhas));
}

// Equal -f and -l values restrict the output to one page, counted from 1. The -layout option keeps
// the columns of a row on one text line, which the row pattern below needs, and the final dash
// sends the text to standard output.
QString paginaPdf(const QString &pdf, int pagina)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina),
                                                 QStringLiteral("-l"), QString::number(pagina), pdf, QStringLiteral("-")});
}

// Returns the captions in the order of the band's items; the dynamic_cast skips items that are not
// labels, such as shapes or pictures.
QStringList legendas(const ReportBand *band)
{
    QStringList textos;
    for (const auto &item : band->items())
        if (auto *rotulo = dynamic_cast<ReportLabel *>(item.get()))
            textos << rotulo->caption;
    return textos;
}

class ListagemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApplication();
        // A fatal failure in SetUp keeps the test body from running, so no test writes into a
        // directory that could not be created.
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(ListagemTest, ListingOfAGridPrintsTitleCaptionsAndRowsInOrderOverPages)
{
    TableRows linhas = fornecedores(70);
    TF_Listagem listagem(1);
    // Fixes the moment of issue, so the footer text can be compared literally as 17/12/2026 10:30.
    listagem.setPrintDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 30)));
    listagem.CriaRelatorio(colunasFornecedores(), &linhas);
    listagem.QRLabel1->caption = QStringLiteral("Listagem Fornecedores");
    const QString pdf = dir.filePath(QStringLiteral("listagem.pdf"));
    listagem.exportPdf(pdf);

    EXPECT_EQ(listagem.orientation, QPageLayout::Portrait);
    EXPECT_EQ(legendas(listagem.ColumnHeaderBand1),
              QStringList({QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Cidade")}));
    // The checks that row 70 is absent from the first page and present on the last contradict each
    // other on a single page, so the test stops here if there is only one.
    ASSERT_GE(listagem.pageCount(), 2);

    const QString primeira = paginaPdf(pdf, 1);
    QStringList esperados = {QStringLiteral("Listagem Fornecedores"), QStringLiteral("Código"),
                             QStringLiteral("Razão Social"), QStringLiteral("Cidade"),
                             QStringLiteral("Fornecedor 001 Ltda"), QStringLiteral("Fornecedor 002 Ltda"),
                             QStringLiteral("Fornecedor 010 Ltda"), QStringLiteral("Emissão:"),
                             QStringLiteral("17/12/2026 10:30"), QStringLiteral("Página:")};
    // Starting at -1 makes the first search begin at position 0; each later one begins just after
    // the start of the previous hit, which enforces the order. On a miss indexOf returns -1, and
    // std::max keeps the last good position, so the remaining texts are still checked from there.
    qsizetype anterior = -1;
    for (const QString &texto : esperados) {
        const qsizetype onde = primeira.indexOf(texto, anterior + 1);
        EXPECT_GT(onde, anterior) << texto.toStdString() << " missing or out of order in\n" << primeira.toStdString();
        anterior = std::max(anterior, onde);
    }
    EXPECT_FALSE(primeira.contains(QStringLiteral("Fornecedor 070 Ltda")));
    // 1001 is the hidden key of the first supplier.
    EXPECT_FALSE(primeira.contains(QStringLiteral("1001"))) << "the hidden column was printed";
    // The blanks required before the 1 fit a right-aligned code, and only blanks may separate the
    // name from the city, so a key printed between them would fail the match.
    EXPECT_TRUE(primeira.contains(QRegularExpression(QStringLiteral("\\n\\s+1\\s+Fornecedor 001 Ltda\\s+Uberaba"))))
        << primeira.toStdString();

    const QString ultima = paginaPdf(pdf, listagem.pageCount());
    EXPECT_TRUE(ultima.contains(QStringLiteral("Razão Social"))) << "the column header repeats on every page";
    EXPECT_TRUE(ultima.contains(QStringLiteral("Fornecedor 070 Ltda")));
    // A4 portrait in points of 1/72 inch: 210 x 297 mm rounds to 595 x 842.
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("595 x 842 pts")));

    QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
    EXPECT_TRUE(listagem.pageImage(0, 96).save(QStringLiteral(VALTRINO_TEST_OUT "/listagem-pagina1.png")));
}

TEST_F(ListagemTest, WideColumnsTurnThePageToLandscapeOnceAndDropWhatStillDoesNotFit)
{
    TableRows linhas = fornecedores(3);
    // Columns start at 1 and are 10 apart: Código covers 1 to 301, Razão Social 311 to 691 and
    // Cidade 701 to 901, which passes the portrait width of about 718 but fits the landscape width
    // of about 1047. Observação would cover 911 to 1311 and is left out; Chave then starts at 911
    // and ends at 1011.
    QList<TListagemColuna> colunas = {
        {QStringLiteral("Código"), 300, true, QStringLiteral("CODIGO")},
        {QStringLiteral("Razão Social"), 380, true, QStringLiteral("RAZAO_SOCIAL")}, // ends at 691: fits portrait
        {QStringLiteral("Cidade"), 200, true, QStringLiteral("CIDADE")},             // ends at 901: landscape
        {QStringLiteral("Observação"), 400, true, QStringLiteral("ID")},             // ends past 1047: dropped
        {QStringLiteral("Chave"), 100, true, QStringLiteral("ID")},                  // follows Cidade
    };
    TF_Listagem listagem(1);
    // Read before CriaRelatorio, which moves these footer items when it turns the page. The
    // expected shift of 328 pixels is close to the width gained, 277 less 190 mm, or about 329
    // pixels.
    const double emissao = listagem.QRLabel5->left;
    const double pagina = listagem.QRSysData2->left;
    listagem.CriaRelatorio(colunas, &linhas);

    EXPECT_EQ(listagem.orientation, QPageLayout::Landscape);
    EXPECT_NEAR(listagem.QRLabel5->left - emissao, pxToMm(328), 1e-9);
    EXPECT_NEAR(listagem.QRSysData2->left - pagina, pxToMm(328), 1e-9);
    EXPECT_EQ(legendas(listagem.ColumnHeaderBand1),
              QStringList({QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Cidade"),
                           QStringLiteral("Chave")}));
    // One detail cell for each of the four captions, so the column left out of the header leaves
    // no cell behind either.
    EXPECT_EQ(listagem.DetailBand1->items().size(), 4u);
    // The last caption must start at 911, where the dropped column would have been, which shows
    // that a dropped column uses up no width.
    const auto &chave = listagem.ColumnHeaderBand1->items().back();
    EXPECT_NEAR(mmToPx(chave->left), 1 + 300 + 10 + 380 + 10 + 200 + 10, 1e-6);

    const QString pdf = dir.filePath(QStringLiteral("paisagem.pdf"));
    listagem.exportPdf(pdf);
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("842 x 595 pts")));
    EXPECT_TRUE(paginaPdf(pdf, 1).contains(QStringLiteral("Página:")));
}

TEST_F(ListagemTest, NarrowColumnsKeepPortraitAndTheFooterInPlace)
{
    // The visible columns end at 1 + 60 + 10 + 260 + 10 + 150 = 491, well within the portrait
    // width, so there is no turn and no footer shift.
    TableRows linhas = fornecedores(1);
    TF_Listagem listagem(1);
    const double emissao = listagem.QRLabel5->left;
    listagem.CriaRelatorio(colunasFornecedores(), &linhas);
    EXPECT_EQ(listagem.orientation, QPageLayout::Portrait);
    EXPECT_DOUBLE_EQ(listagem.QRLabel5->left, emissao);
}

TEST_F(ListagemTest, ColumnChoiceAndAlignmentByGenerationAndGridKind)
{
    TableRows linhas = fornecedores(1);
    struct Caso {
        const char *nome;
        int geracao;
        OrigemListagem origem;
        QStringList legendas;
        ReportAlignment razaoSocial;
        ReportAlignment codigo;
    };
    const QStringList todas = {QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Chave"),
                               QStringLiteral("Cidade")};
    const QStringList visiveis = {QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Cidade")};
    // Chave is the only hidden column, so its caption tells whether hidden columns are printed.
    // Razão Social shows how the alignment of text varies with generation and grid kind, while the
    // numeric Código stays right-aligned in all four cases.
    const Caso casos[] = {
        {"generation 1, plain grid: visible columns, the grid's alignment", 1, OrigemListagem::Grade, visiveis,
         ReportAlignment::Left, ReportAlignment::Right},
        {"generation 5, plain grid: every column, text left", 5, OrigemListagem::Grade, todas, ReportAlignment::Left,
         ReportAlignment::Right},
        {"generation 5, table view: every column, text right", 5, OrigemListagem::TabelaCx, todas,
         ReportAlignment::Right, ReportAlignment::Right},
        {"generation 5, banded view: visible columns", 5, OrigemListagem::TabelaBandasCx, visiveis,
         ReportAlignment::Right, ReportAlignment::Right},
    };
    for (const Caso &caso : casos) {
        TF_Listagem listagem(caso.geracao);
        listagem.CriaRelatorio(colunasFornecedores(), &linhas, caso.origem);
        EXPECT_EQ(legendas(listagem.ColumnHeaderBand1), caso.legendas) << caso.nome;
        // Indices 0 and 1 are Código and Razão Social whether or not Chave is printed, since it
        // comes third. The static_cast relies on the detail items being text items.
        auto alinhamento = [&](int indice) {
            return static_cast<ReportTextItem *>(listagem.DetailBand1->items()[indice].get())->alignment;
        };
        EXPECT_EQ(alinhamento(1), caso.razaoSocial) << caso.nome;
        EXPECT_EQ(alinhamento(0), caso.codigo) << caso.nome;
    }
}

// The column list is full here; the null row source alone is enough to leave the header band
// without items.
TEST_F(ListagemTest, GridWithoutDatasetGivesAnEmptyReport)
{
    TF_Listagem listagem(1);
    listagem.CriaRelatorio(colunasFornecedores(), nullptr);
    EXPECT_TRUE(listagem.ColumnHeaderBand1->items().empty());
}

TEST_F(ListagemTest, LogoIsLoadedOnceAndItsFailuresKeepThePlaceholder)
{
    int leituras = 0;
    QImage logotipo(20, 10, QImage::Format_RGB32);
    logotipo.fill(Qt::red);
    // The lambda captures locals by reference, so it must be replaced before the test returns. The
    // counter shows how often a report really asks for the picture.
    TF_Relatorio_Default::LogotipoEmpresa() = [&] {
        ++leituras;
        return logotipo;
    };
    // Generation 5 calls the loader from both the report hook and the header band hook, and
    // preparing twice repeats that; a single reading is still expected.
    TF_Relatorio_Default relatorio(5);
    relatorio.prepare();
    relatorio.prepare();
    EXPECT_EQ(leituras, 1);
    EXPECT_EQ(relatorio.QRImage1->picture, logotipo);

    TF_Relatorio_Default semLogo(1);
    // A disabled picture item ends the load before the source is asked, so the count stays at 1.
    semLogo.QRImage1->enabled = false;
    semLogo.prepare();
    EXPECT_EQ(leituras, 1);

    // The exception must stay inside the loader: preparing goes on, and the picture does not
    // become the red one used above.
    TF_Relatorio_Default::LogotipoEmpresa() = []() -> QImage { throw std::runtime_error("sem conexão"); };
    TF_Relatorio_Default comFalha(1);
    EXPECT_NO_THROW(comFalha.prepare());
    EXPECT_NE(comFalha.QRImage1->picture, logotipo);
    // Leaves a source that captures nothing and gives no logo, so later tests in the same process
    // neither reach the throwing one nor need a session.
    TF_Relatorio_Default::LogotipoEmpresa() = [] { return QImage(); };
}

TEST_F(ListagemTest, PrintedListingOfAListWindowIsPreviewedModally)
{
    TableRows linhas = fornecedores(3);
    QString titulo;
    QStringList botoes;
    bool fechouComEsc = false;
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("listagem.pdf"));
    // The hook is entered again while it runs: clicking the save button inside the preview branch
    // leads to a SaveFile request, which gets the path of pdf as its answer before the outer call
    // continues.
    ScopedModalHook hook([&](ModalRequest &pedido) {
        if (pedido.kind == ModalRequest::Kind::SaveFile) {
            pedido.value = pdf;
            return ModalResult::OK;
        }
        auto *janela = qobject_cast<TF_Preview *>(pedido.window);
        // Modal windows of another kind are simply accepted, so they cannot hold up the test.
        if (!janela)
            return ModalResult::OK;
        // The product's preview: its buttons, and Esc closes it; a listing also saves as PDF.
        titulo = pedido.caption;
        botoes << janela->B_Sair->text() << janela->B_Imprime->text();
        // Looked up by object name because TF_Preview declares no member for this button.
        if (auto *salva = janela->findChild<SpeedButton *>(QStringLiteral("B_SalvaPDF")))
            salva->Click();
        // The window has to be active before the key is sent. The key goes to the page-number box,
        // so this checks that Esc closes the preview from there.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        QTest::keyClick(janela->NumEdit1, Qt::Key_Escape);
        // Read before the hook returns, so it records the effect of the key and not of the Cancel
        // result.
        fechouComEsc = !janela->isVisible();
        return ModalResult::Cancel;
    });
    ImprimeListagem(5, QStringLiteral("Listagem Bancos"), colunasFornecedores(), &linhas, OrigemListagem::TabelaCx);
    EXPECT_EQ(titulo, QStringLiteral("Visualização"));
    EXPECT_EQ(botoes, (QStringList{QStringLiteral("&Sair"), QStringLiteral("&Imprime")}));
    EXPECT_TRUE(fechouComEsc);
    QFile arquivo(pdf);
    // An ASSERT, because the signature check below is meaningless if the save button produced no
    // file.
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.read(5) == "%PDF-");
}

TEST_F(ListagemTest, ListingOfADataGridTakesItsColumnsAndKeepsTheCurrentRecord)
{
    MemTable bancos;
    bancos.AddField(QStringLiteral("CODIGO_BANCO"), FieldType::Integer);
    bancos.AddField(QStringLiteral("NOME"), FieldType::String, 40);
    bancos.AddField(QStringLiteral("ID"), FieldType::Integer);
    bancos.CreateDataSet();
    // The codes are deliberately out of order, 341, 1, 237, so a listing that sorted its rows
    // would differ from the expected texts.
    for (auto [codigo, nome] : {std::pair{341, "Itaú Unibanco"}, std::pair{1, "Banco do Brasil"}, std::pair{237, "Bradesco"}}) {
        bancos.Append();
        bancos.FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsInteger(codigo);
        bancos.FieldByName(QStringLiteral("NOME")).SetAsString(QString::fromUtf8(nome));
        bancos.FieldByName(QStringLiteral("ID")).SetAsInteger(codigo * 10);
        bancos.Post();
    }
    // The middle of three records: a listing that left the cursor at the first or last row would
    // be noticed by the final check.
    bancos.SetRecNo(2);
    DBGrid grade(nullptr, QStringLiteral("Grid"), &bancos);
    grade.AddColumn(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Banco"), 50);
    grade.AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    grade.AddColumn(QStringLiteral("ID"), QStringLiteral("Chave"), 40)->Visible = false;

    // The hidden column is still returned, with Visivel false; leaving it out is up to the report.
    // The integer field gives a numeric type and right alignment, although the grid column set
    // neither.
    const QList<TListagemColuna> colunas = ColunasDaGrade(grade);
    ASSERT_EQ(colunas.size(), 3);
    EXPECT_EQ(colunas[0].Titulo, QStringLiteral("Banco"));
    EXPECT_EQ(colunas[0].Largura, 50);
    EXPECT_EQ(colunas[0].Tipo, TipoCampoListagem::Numero);
    EXPECT_EQ(colunas[0].Alinhamento, ReportAlignment::Right);
    EXPECT_EQ(colunas[1].Alinhamento, ReportAlignment::Left);
    EXPECT_FALSE(colunas[2].Visivel);

    QStringList textos;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        if (auto *preview = qobject_cast<TF_Preview *>(pedido.window))
            textos = preview->ppViewer1->report()->page(0).texts();
        return ModalResult::OK;
    });
    ImprimeListagemGrade(1, QStringLiteral("Listagem Bancos"), grade);
    // Nine texts are the title, two captions and three rows of two cells; mid leaves out whatever
    // follows on the page, such as the footer. Neither the caption nor the values of the hidden
    // key may appear among them.
    EXPECT_EQ(textos.mid(0, 9), QStringList({QStringLiteral("Listagem Bancos"), QStringLiteral("Banco"),
                                             QStringLiteral("Nome"), QStringLiteral("341"),
                                             QStringLiteral("Itaú Unibanco"), QStringLiteral("1"),
                                             QStringLiteral("Banco do Brasil"), QStringLiteral("237"),
                                             QStringLiteral("Bradesco")}));
    EXPECT_EQ(bancos.RecNo(), 2);
}

} // namespace
