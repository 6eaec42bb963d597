/*
 * Builds reports in code, lays them out with prepare() and reads the pages back as an ordered list
 * of texts and as rectangles in millimetres. Rows come from small in-memory tables, and the hooks
 * read the current row from the same table the engine is walking. Two reports serve as shared
 * examples: FramedReport, with bands around a row listing, and Boleto, a payment slip whose
 * regions can be switched off. Changes to bands and items are made before prepare(). Two
 * table-driven tests call the value formatter and the font lookup directly, without a report.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportFormat.h"
#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"
#include "ReportTestSupport.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

// Row i holds the text "Linha NN" and the number i, counting from 1. The text is padded to two
// digits, so i = 3 gives "Linha 03", and expected texts must be padded the same way.
std::vector<std::vector<QVariant>> numberedRows(int count)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("Linha %1").arg(i, 2, 10, QLatin1Char('0')), i});
    return rows;
}

// Returns the first text element, in the page's element order, that equals `text` exactly, or null
// when there is none. The pointer leads into the page's own elements and must not be kept beyond
// the page.
const ReportPreparedElement *findText(const ReportPreparedPage &page, const QString &text)
{
    for (const auto &element : page.elements)
        if (element.kind == ReportPreparedElement::Kind::Text && element.text == text)
            return &element;
    return nullptr;
}

// A4 portrait, 10 mm margins: header 20, title 10, column header 8, detail 10,
// summary 10, footer 10 (mm). Page 1 holds 22 rows, later pages 23.
class FramedReport : public Report
{
public:
    // The report only points to `rows`, so the table must outlive it. Null is allowed and gives a
    // report without rows.
    explicit FramedReport(ReportRowSource *rows)
    {
        source = rows;
        // A fixed print time makes the footer's date text predictable: 09/03/2026 14:05:07.
        setPrintDateTime(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
        header = addBand(ReportBandType::PageHeader, 20);
        header->addLabel(QStringLiteral("Cabeçalho"), 0, 0, 60, 6);
        title = addBand(ReportBandType::Title, 10);
        title->addLabel(QStringLiteral("Título"), 0, 0, 60, 6);
        columns = addBand(ReportBandType::ColumnHeader, 8);
        columns->addLabel(QStringLiteral("Nome"), 0, 0, 60, 6);
        detail = addBand(ReportBandType::Detail, 10);
        detail->addField(QStringLiteral("NOME"), 0, 0, 60, 6);
        summary = addBand(ReportBandType::Summary, 10);
        summary->addLabel(QStringLiteral("Fim da listagem"), 0, 0, 60, 6);
        footer = addBand(ReportBandType::PageFooter, 10);
        // The footer's texts come out in the order the items are added, not from left to right:
        // page number at 100 mm, page count at 130 mm, then the time at 0 mm.
        auto *number = footer->add<ReportSystemData>();
        number->kind = ReportSystemData::Kind::PageNumber;
        number->prefix = QStringLiteral("Página ");
        number->setGeometry(100, 0, 30, 6);
        auto *count = footer->add<ReportSystemData>();
        count->kind = ReportSystemData::Kind::PageCount;
        count->prefix = QStringLiteral("de ");
        count->setGeometry(130, 0, 30, 6);
        auto *issued = footer->add<ReportSystemData>();
        issued->kind = ReportSystemData::Kind::DateTime;
        issued->setGeometry(0, 0, 60, 6);
    }
    // Kept so that a test can still change a band after construction, for instance disable `title`
    // or add a label to `detail`.
    ReportBand *header, *title, *columns, *detail, *summary, *footer;
};

class ReportEngineTest : public ::testing::Test
{
protected:
    // Qt needs a QGuiApplication before fonts can be used, so it must exist before a test builds
    // its report.
    void SetUp() override { ensureGuiApplication(); }
};

// A4 is 297 mm high; margins and footer leave 267 mm. Page 1 spends 20 + 10 + 8 = 38 mm on its top
// bands, and the remaining 229 mm take 22 rows of 10 mm. Page 2 has no title and could take 23,
// but only 8 of the 30 rows are left for it.
TEST_F(ReportEngineTest, BandsFollowThePageOrderAndRowsBreakToTheNextPage)
{
    TableRows rows({QStringLiteral("NOME"), QStringLiteral("N")}, numberedRows(30));
    FramedReport report(&rows);
    report.prepare();
    ASSERT_EQ(report.pageCount(), 2);

    QStringList first = {QStringLiteral("Cabeçalho"), QStringLiteral("Título"), QStringLiteral("Nome")};
    for (int i = 1; i <= 22; ++i)
        first << QStringLiteral("Linha %1").arg(i, 2, 10, QLatin1Char('0'));
    // Page 1 already shows the total of 2 pages, although that total depends on rows laid out
    // after it.
    first << QStringLiteral("Página 1") << QStringLiteral("de 2") << QStringLiteral("09/03/2026 14:05:07");
    EXPECT_EQ(report.page(0).texts(), first);

    // The page header and the column header repeat on the second page, the title does not. Row
    // numbers from 23 on have two digits, so they need no padding here.
    QStringList second = {QStringLiteral("Cabeçalho"), QStringLiteral("Nome")};
    for (int i = 23; i <= 30; ++i)
        second << QStringLiteral("Linha %1").arg(i);
    // The summary comes once, straight after the last row, while the footer closes both pages.
    second << QStringLiteral("Fim da listagem") << QStringLiteral("Página 2") << QStringLiteral("de 2")
           << QStringLiteral("09/03/2026 14:05:07");
    EXPECT_EQ(report.page(1).texts(), second);

    // Positions: the first row sits under the three top bands, the footer at
    // the bottom margin, the second page starts again under its headers.
    EXPECT_DOUBLE_EQ(findText(report.page(0), QStringLiteral("Linha 01"))->rect.top(), 48.0);
    // Row 22 starts at 48 + 21 * 10 = 258 and ends at 268. The footer starts at 297 - 10 - 10 =
    // 277, which leaves 9 mm, too little for another row.
    EXPECT_DOUBLE_EQ(findText(report.page(0), QStringLiteral("Linha 22"))->rect.top(), 258.0);
    EXPECT_DOUBLE_EQ(findText(report.page(0), QStringLiteral("Página 1"))->rect.top(), 277.0);
    // Without the title the rows start 10 mm higher than on page 1: 10 + 20 + 8 = 38.
    EXPECT_DOUBLE_EQ(findText(report.page(1), QStringLiteral("Linha 23"))->rect.top(), 38.0);
    EXPECT_DOUBLE_EQ(findText(report.page(1), QStringLiteral("Linha 23"))->rect.left(), 10.0);
}

// With no rows, printIfEmpty decides between no page at all and one page that still carries the
// summary. The second prepare() on the same report must lay it out afresh with the changed
// setting.
TEST_F(ReportEngineTest, EmptySourceFollowsPrintIfEmpty)
{
    TableRows rows({QStringLiteral("NOME")}, {});
    FramedReport report(&rows);
    report.printIfEmpty = false;
    report.prepare();
    EXPECT_EQ(report.pageCount(), 0);

    report.printIfEmpty = true;
    report.prepare();
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_TRUE(report.page(0).texts().contains(QStringLiteral("Fim da listagem")));
}

// With a null source there are no rows to count, and the detail band prints exactly once. Its NOME
// field then has no source to read, which must not stop the layout.
TEST_F(ReportEngineTest, WithoutSourceTheDetailPrintsOnce)
{
    FramedReport report(nullptr);
    report.detail->addLabel(QStringLiteral("Corpo"), 0, 0, 40, 6);
    report.prepare();
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.page(0).texts().count(QStringLiteral("Corpo")), 1);
}

// One row makes a single page that is first and last at once, so firstPageHeader = false drops its
// header and lastPageFooter = false its footer.
TEST_F(ReportEngineTest, DisabledBandTakesNoRoomAndPageHeaderOptions)
{
    TableRows rows({QStringLiteral("NOME")}, numberedRows(1));
    FramedReport report(&rows);
    report.title->enabled = false;
    report.firstPageHeader = false;
    report.lastPageFooter = false;
    report.prepare();
    EXPECT_EQ(report.page(0).texts(), QStringList({QStringLiteral("Nome"), QStringLiteral("Linha 01"),
                                                   QStringLiteral("Fim da listagem")}));
    // The disabled title and the dropped header leave no gap: the column header moves up to the 10
    // mm top margin.
    EXPECT_DOUBLE_EQ(findText(report.page(0), QStringLiteral("Nome"))->rect.top(), 10.0);
}

// A row can be skipped in two ways: printWhen refuses row 2, and beforePrint clears `print` for
// row 5. Both hooks read the table's current row, so the engine must have moved to that row before
// it calls them.
TEST_F(ReportEngineTest, PrintWhenAndBeforePrintDecidePerRow)
{
    TableRows rows({QStringLiteral("NOME"), QStringLiteral("N")}, numberedRows(6));
    FramedReport report(&rows);
    // Starts without a caption. beforePrint sets it for the current row before the band's items
    // are laid out, so row 1 already shows its own value.
    auto *mark = report.detail->addLabel(QString(), 80, 0, 40, 6);
    report.detail->printWhen = [&rows] { return rows.value(QStringLiteral("N")).toInt() != 2; };
    report.detail->beforePrint = [&rows, mark](ReportBand &, bool &print) {
        const int n = rows.value(QStringLiteral("N")).toInt();
        print = n != 5;
        mark->caption = n % 2 ? QStringLiteral("ímpar") : QStringLiteral("par");
    };
    report.prepare();
    QStringList texts = report.page(0).texts();
    // Skips the header, title and column header texts. The four printed rows of two texts each
    // follow, hence 8.
    texts = texts.mid(3, 8);
    EXPECT_EQ(texts, QStringList({QStringLiteral("Linha 01"), QStringLiteral("ímpar"), QStringLiteral("Linha 03"),
                                  QStringLiteral("ímpar"), QStringLiteral("Linha 04"), QStringLiteral("par"),
                                  QStringLiteral("Linha 06"), QStringLiteral("par")}));
}

TEST_F(ReportEngineTest, GroupsPrintHeaderAndFooterAroundTheirRows)
{
    TableRows rows({QStringLiteral("UF"), QStringLiteral("CIDADE")},
                   {{QStringLiteral("MG"), QStringLiteral("Uberaba")},
                    {QStringLiteral("MG"), QStringLiteral("Araxá")},
                    {QStringLiteral("SP"), QStringLiteral("Franca")}});
    Report report;
    report.source = &rows;
    // The function returns the group's key for the current row. When it changes from MG to SP, one
    // group ends with its footer and the next begins with its header; the end of the rows closes
    // the last group.
    ReportGroup &state = report.addGroup([&rows] { return rows.value(QStringLiteral("UF")); }, 6, 6);
    state.header->addField(QStringLiteral("UF"), 0, 0, 20, 5);
    state.footer->addLabel(QStringLiteral("--"), 0, 0, 20, 5);
    report.addBand(ReportBandType::Detail, 6)->addField(QStringLiteral("CIDADE"), 5, 0, 40, 5);
    report.prepare();
    EXPECT_EQ(report.page(0).texts(),
              QStringList({QStringLiteral("MG"), QStringLiteral("Uberaba"), QStringLiteral("Araxá"), QStringLiteral("--"),
                           QStringLiteral("SP"), QStringLiteral("Franca"), QStringLiteral("--")}));
}

// For each master row the sub-detail walks `items` from the start again, otherwise B would print
// without x and y. The child band follows each sub-detail row, which puts a dot behind every item.
TEST_F(ReportEngineTest, SubDetailWalksItsOwnRowsForEveryMasterRow)
{
    TableRows masters({QStringLiteral("NOME")}, {{QStringLiteral("A")}, {QStringLiteral("B")}});
    TableRows items({QStringLiteral("ITEM")}, {{QStringLiteral("x")}, {QStringLiteral("y")}});
    Report report;
    report.source = &masters;
    report.addBand(ReportBandType::Detail, 6)->addField(QStringLiteral("NOME"), 0, 0, 20, 5);
    ReportBand *sub = report.addBand(ReportBandType::SubDetail, 6);
    sub->source = &items;
    sub->addField(QStringLiteral("ITEM"), 10, 0, 20, 5);
    sub->child()->addLabel(QStringLiteral("."), 10, 0, 5, 5);
    sub->child()->height = 2;
    report.prepare();
    EXPECT_EQ(report.page(0).texts().join(QString()), QStringLiteral("Ax.y.Bx.y."));
}

TEST_F(ReportEngineTest, StretchingMemoWrapsWordsAndGrowsItsBand)
{
    Report report;
    ReportBand *detail = report.addBand(ReportBandType::Detail, 6);
    auto *memo = detail->add<ReportMemo>();
    memo->setGeometry(0, 0, 30, 5);
    memo->autoStretch = true;
    memo->lines = {QStringLiteral("Pagável em qualquer banco até o vencimento, depois somente no banco emissor")};
    report.addBand(ReportBandType::Summary, 5)->addLabel(QStringLiteral("depois"), 0, 0, 30, 5);
    report.prepare();

    const QStringList texts = report.page(0).texts();
    // Four texts mean at least three memo lines besides the summary, so the sentence has really
    // been wrapped at 30 mm.
    ASSERT_GE(texts.size(), 4);
    // The memo becomes one text per wrapped line. Joining them with spaces must give back the
    // sentence, which shows that no word was split or lost. The last text belongs to the summary
    // and is left out.
    EXPECT_EQ(texts.mid(0, texts.size() - 1).join(QLatin1Char(' ')), memo->lines.first());
    // texts.size() - 1 is the number of memo lines. The stretched band ends where the memo ends,
    // so with 4 lines the summary would start at 10 + 4 * lineHeight().
    const double memoBottom = 10 + (texts.size() - 1) * memo->lineHeight();
    EXPECT_NEAR(findText(report.page(0), QStringLiteral("depois"))->rect.top(), memoBottom, 1e-6);
}

TEST_F(ReportEngineTest, ItemsAddedAndRemovedAtRunTime)
{
    Report report;
    ReportBand *detail = report.addBand(ReportBandType::Detail, 6);
    ReportLabel *kept = detail->addLabel(QStringLiteral("fica"), 0, 0, 20, 5);
    ReportLabel *dropped = detail->addLabel(QStringLiteral("sai"), 30, 0, 20, 5);
    dropped->name = QStringLiteral("lblSai");
    EXPECT_EQ(report.findItem(QStringLiteral("lblSai")), dropped);
    // From here on the item is gone from the layout and from findItem(), and `dropped` is not used
    // again.
    detail->remove(dropped);
    kept->alignment = ReportAlignment::Right;
    ReportLabel *over = detail->addLabel(QStringLiteral("por cima"), 0, 0, 20, 5);
    detail->addLabel(QStringLiteral("depois"), 0, 0, 20, 5);
    // Items are drawn in list order, and this moves `over` behind the label added after it: "por
    // cima" comes out last, on top of "depois".
    detail->bringToFront(over);
    report.prepare();
    EXPECT_EQ(report.page(0).texts(),
              QStringList({QStringLiteral("fica"), QStringLiteral("depois"), QStringLiteral("por cima")}));
    EXPECT_EQ(report.findItem(QStringLiteral("lblSai")), nullptr);
}

// Masks use a comma for thousands and a point for decimals, while the output has them the other
// way round: 1234567.891 with "#,##0.00" gives 1.234.567,89. A 0 in the mask forces a digit, as in
// 000042; a # leaves an unneeded one out, as in 12,5 for "0.##". An empty mask falls back on the
// default of the value's type.
TEST_F(ReportEngineTest, FieldValuesFollowTheirDisplayFormat)
{
    struct Case {
        const char *name;
        QVariant value;
        const char *mask;
        const char *expected;
    };
    // In date masks "nn" is the minutes, as "mm" is the month. Currency and DateTime are not Qt
    // types and need fromValue to travel in a QVariant.
    const Case cases[] = {
        {"null prints nothing", QVariant(), "#,##0.00", ""},
        {"money with thousands", 1234567.891, "#,##0.00", "1.234.567,89"},
        {"negative money", -1234.5, "#,##0.00", "-1.234,50"},
        {"small amount keeps the zero", 0.5, "#,##0.00", "0,50"},
        {"optional decimals", 12.5, "0.##", "12,5"},
        {"zero-filled integer", 42, "000000", "000042"},
        {"plain integer", 42, "", "42"},
        {"plain float", 2.25, "", "2,25"},
        {"date", QDate(2026, 1, 5), "dd/mm/yyyy", "05/01/2026"},
        {"date default", QDate(2026, 1, 5), "", "05/01/2026"},
        {"date and time", QDateTime(QDate(2026, 1, 5), QTime(8, 3)), "dd/mm/yyyy hh:nn", "05/01/2026 08:03"},
        {"text as is", QStringLiteral("Açúcar"), "", "Açúcar"},
        {"flag", true, "", "True"},
        {"currency amount", QVariant::fromValue(Currency::fromCents(-123456)), "#,##0.00", "-1.234,56"},
        {"product date", QVariant::fromValue(DateTime::fromDate(2026, 2, 28)), "dd/mm/yyyy", "28/02/2026"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatReportValue(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected)) << c.name;
}

TEST_F(ReportEngineTest, WindowsFontsAreServedByInstalledFamilies)
{
    struct Case {
        const char *windows;
        const char *installed;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},      {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Verdana", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},
    };
    for (const Case &c : cases) {
        // QFont::family() only repeats the name that was asked for. QFontInfo tells which family
        // Qt really found, so the second check fails on a machine without that font.
        const QFont font = reportFont(QString::fromUtf8(c.windows), 10);
        EXPECT_EQ(font.family(), QString::fromUtf8(c.installed)) << c.windows;
        EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(c.installed)) << c.windows << " is not installed";
    }
}

// A collection slip as the boleto layouts draw it, in design units: an
// optional delivery receipt (title band), the payer's receipt (sub-detail of
// a report without rows), an optional registration record (its child) and
// the compensation part (summary) with its bar code drawn before it prints.
class Boleto : public Report
{
public:
    // Sizes are given in design units and converted by pxToMm. Only the margins are in
    // millimetres: 5 at the top and 0 at the bottom, which leaves 292 mm of an A4 page.
    Boleto()
    {
        margins = QMarginsF(10, 5, 10, 0);
        r1 = addBand(ReportBandType::Title, pxToMm(187), QStringLiteral("QRBandComprovanteEntrega"));
        r1->addLabel(QStringLiteral("Comprovante de Entrega"), pxToMm(226), pxToMm(15), pxToMm(481), pxToMm(14));
        r2 = addBand(ReportBandType::SubDetail, pxToMm(367), QStringLiteral("QRSubDetail1"));
        r2->addLabel(QStringLiteral("Recibo do Pagador"), pxToMm(224), 0, pxToMm(200), pxToMm(14));
        // As the child of r2, this band comes directly after it, yet it can be disabled on its
        // own.
        r3 = r2->child();
        r3->height = pxToMm(339);
        r3->addLabel(QStringLiteral("Ficha de Registro"), pxToMm(224), pxToMm(13), pxToMm(200), pxToMm(16));
        r4 = addBand(ReportBandType::Summary, pxToMm(378), QStringLiteral("bandDetalhe"));
        auto *codigo = r4->addLabel(QStringLiteral("341-7"), pxToMm(136), pxToMm(6), pxToMm(84), pxToMm(24));
        codigo->font = reportFont(QStringLiteral("Arial"), 18, true);
        codigo->alignment = ReportAlignment::Center;
        codigo->frame.left = codigo->frame.right = true;
        auto *logoBanco = r4->add<ReportImage>();
        logoBanco->setGeometry(0, 0, pxToMm(136), pxToMm(30));
        r4->addLabel(QStringLiteral("Banco Itaú"), pxToMm(-1), pxToMm(6), pxToMm(136), pxToMm(16));
        // The image was added before the label that shares its corner, so it has to be moved to
        // the front to be drawn over that text.
        r4->bringToFront(logoBanco);
        barras = r4->add<ReportBarcode>();
        barras->setGeometry(0, pxToMm(316), pxToMm(415), pxToMm(49));
        // The bars are filled in only when the band is about to print. The hook captures `this`,
        // so the object must stay where it was built. It leaves the print flag alone, and the band
        // prints.
        r4->beforePrint = [this](ReportBand &, bool &) { barras->elements = {1, 1, 1, 1, 3, 1, 3}; };
    }
    ReportBand *r1, *r2, *r3, *r4;
    ReportBarcode *barras;
};

// The first three regions take 187 + 367 + 339 = 893 units and share page 1. The summary's 378
// units no longer fit, and the band moves to page 2 as a whole.
TEST_F(ReportEngineTest, SlipRegionsStackAndTheCompensationPartMovesToASecondPage)
{
    Boleto completo;
    completo.prepare();
    ASSERT_EQ(completo.pageCount(), 2);
    // 187 and 367 are the heights of the regions above, and 13 is the label's offset in its own
    // band. The 5 is the top margin, already in millimetres, and stays outside pxToMm.
    EXPECT_NEAR(findText(completo.page(0), QStringLiteral("Ficha de Registro"))->rect.top(),
                5 + pxToMm(187 + 367 + 13), 1e-9);
    EXPECT_EQ(completo.page(1).texts(), QStringList({QStringLiteral("341-7"), QStringLiteral("Banco Itaú")}));

    // With the delivery receipt and the registration record switched off, 367 + 378 = 745 units
    // fit on one page, and the payer's receipt moves up to the top margin.
    Boleto curto;
    curto.r1->enabled = false;
    curto.r3->enabled = false;
    curto.prepare();
    ASSERT_EQ(curto.pageCount(), 1);
    EXPECT_NEAR(findText(curto.page(0), QStringLiteral("Recibo do Pagador"))->rect.top(), 5.0, 1e-9);
    EXPECT_NEAR(findText(curto.page(0), QStringLiteral("341-7"))->rect.top(), 5 + pxToMm(367 + 6), 1e-9);
    int barrasDesenhadas = 0;
    // Element widths alternate between bar and space, beginning with a bar. Of the seven widths 1,
    // 1, 1, 1, 3, 1, 3 the first, third, fifth and seventh are bars, hence 4 rectangles; a wide
    // bar counts as one.
    for (const auto &e : curto.page(0).elements)
        if (e.kind == ReportPreparedElement::Kind::Rectangle && e.brush == QColor(Qt::black))
            ++barrasDesenhadas;
    EXPECT_EQ(barrasDesenhadas, 4);
}

} // namespace
