/*
 * Checks what leaves the report engine: PDF files, a rendered page image, the on-screen viewer,
 * the modal preview and the choice of printer. Reports are built in code and handed straight to
 * the output call, with no prepare() in between. PDFs go to a temporary folder and are read back
 * with pdfinfo, pdftotext and pdffonts, so these tools must be installed where the tests run. The
 * image is checked by sampling pixels, and a hook answers the preview in place of a user.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/types/Exception.h"
#include "ReportTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReportOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApplication();
        // A fatal failure in SetUp skips the test body, so no test goes on without its folder.
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Deleted with its contents when the fixture is destroyed, after each test.
    QTemporaryDir dir;
};

// Two pages of rows under a header, in the given orientation.
void buildRows(Report &report, TableRows &rows)
{
    report.source = &rows;
    report.addBand(ReportBandType::PageHeader, 15)->addLabel(QStringLiteral("Relação de Fornecedores"), 0, 0, 120, 8);
    // A4 less 10 mm margins and the 15 mm header leaves 262 mm, room for 6 rows of 40 mm. A
    // seventh row starts page 2.
    report.addBand(ReportBandType::Detail, 40)->addField(QStringLiteral("NOME"), 0, 0, 120, 6);
}

TEST_F(ReportOutputTest, PdfCarriesTheTextPagesAndEmbeddedFonts)
{
    TableRows rows({QStringLiteral("NOME")}, {{QStringLiteral("Açougue São João")},
                                              {QStringLiteral("Padaria Pão Quente")},
                                              {QStringLiteral("Ótica Visão")},
                                              {QStringLiteral("Última Loja")},
                                              {QStringLiteral("Mercado Central")},
                                              {QStringLiteral("Papelaria Lápis")},
                                              {QStringLiteral("Farmácia Saúde")}});
    Report report;
    report.title = QStringLiteral("Fornecedores");
    buildRows(report, rows);
    report.exportPdf(path(QStringLiteral("rows.pdf")));

    const QString info = runTool(QStringLiteral("pdfinfo"), {path(QStringLiteral("rows.pdf"))});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // A4, 210 x 297 mm, expressed in points.
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts"))) << info.toStdString();

    // -f and -l limit the text to page 1, and "-" sends it to standard output.
    const QString first = runTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                   path(QStringLiteral("rows.pdf")), QStringLiteral("-")});
    const qsizetype header = first.indexOf(QStringLiteral("Relação de Fornecedores"));
    const qsizetype a = first.indexOf(QStringLiteral("Açougue São João"));
    const qsizetype b = first.indexOf(QStringLiteral("Padaria Pão Quente"));
    // indexOf gives -1 for a missing text. Once the header is found, a > header also proves that
    // `a` was found, and b > a does the same for `b`.
    EXPECT_GE(header, 0) << first.toStdString();
    EXPECT_GT(a, header);
    EXPECT_GT(b, a);
    EXPECT_FALSE(first.contains(QStringLiteral("Farmácia Saúde")));
    // Without -l the range runs to the last page, here page 2.
    const QString second = runTool(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-f"), QStringLiteral("2"), path(QStringLiteral("rows.pdf")),
                                    QStringLiteral("-")});
    EXPECT_TRUE(second.contains(QStringLiteral("Relação de Fornecedores")));
    EXPECT_TRUE(second.contains(QStringLiteral("Farmácia Saúde")));

    const QString fonts = runTool(QStringLiteral("pdffonts"), {path(QStringLiteral("rows.pdf"))});
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
    // The first two lines of pdffonts are its column titles and their underline.
    for (const QString &line : fonts.split(QLatin1Char('\n')).mid(2)) {
        if (!line.trimmed().isEmpty()) {
            // The columns are embedded, subset and unicode, followed by the object number. Only
            // the first has to be "yes".
            EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))))
                << "font not embedded: " << line.toStdString();
        }
    }
}

TEST_F(ReportOutputTest, LandscapePagesAreWideAndPrintableWidthFollows)
{
    Report report;
    EXPECT_DOUBLE_EQ(report.printableWidth(), 190.0);
    report.orientation = QPageLayout::Landscape;
    EXPECT_DOUBLE_EQ(report.printableWidth(), 277.0);
    // The label spans 200 to 260 mm, inside the landscape width of 277 mm but beyond the 190 mm of
    // portrait.
    report.addBand(ReportBandType::Detail, 10)->addLabel(QStringLiteral("deitado"), 200, 0, 60, 6);
    report.exportPdf(path(QStringLiteral("wide.pdf")));
    const QString info = runTool(QStringLiteral("pdfinfo"), {path(QStringLiteral("wide.pdf"))});
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << info.toStdString();
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {path(QStringLiteral("wide.pdf")), QStringLiteral("-")})
                    .contains(QStringLiteral("deitado")));
}

// Shapes, frames and bar codes land where their millimetres say.
TEST_F(ReportOutputTest, PageImagePlacesDrawingsByMillimetres)
{
    Report report;
    // Without margins, a position in this band is also the position on the page.
    report.margins = QMarginsF(0, 0, 0, 0);
    ReportBand *band = report.addBand(ReportBandType::Detail, 100);
    auto *box = band->add<ReportShape>();
    box->kind = ReportShape::Kind::Rectangle;
    box->brush = Qt::black;
    box->setGeometry(20, 30, 10, 10);
    auto *bars = band->add<ReportBarcode>();
    bars->elements = {1, 1, 3, 1}; // 6 modules: black 0-1, white 1-2, black 2-5, white 5-6
    // 60 mm over 6 modules makes 10 mm each: bars at 60-70 and 80-110, spaces at 70-80 and
    // 110-120. The samples below hit the middle of each.
    bars->setGeometry(60, 10, 60, 20);
    auto *framed = band->addLabel(QString(), 100, 50, 50, 20);
    framed->frame.setAll(true);
    framed->frame.width = 1;
    auto *dotted = band->add<ReportShape>();
    dotted->kind = ReportShape::Kind::HorizontalLine;
    dotted->penStyle = Qt::DotLine;
    dotted->penWidth = 0.5;
    dotted->setGeometry(20, 80, 100, 1);

    const QImage page = report.pageImage(0, 254); // 10 pixels per millimetre
    EXPECT_EQ(page.size(), QSize(2100, 2970));
    // Takes millimetres. The limit of 64 out of 255 keeps the grey pixels of smoothed edges from
    // counting as black.
    auto black = [&](double xMm, double yMm) { return qGray(page.pixel(int(xMm * 10), int(yMm * 10))) < 64; };
    EXPECT_TRUE(black(25, 35));
    EXPECT_FALSE(black(35, 35));
    EXPECT_FALSE(black(25, 45));
    EXPECT_TRUE(black(65, 20));   // first bar
    EXPECT_FALSE(black(75, 20));  // space
    EXPECT_TRUE(black(95, 20));   // wide bar
    EXPECT_FALSE(black(115, 20)); // last space
    EXPECT_TRUE(black(100.2, 60)); // left frame line
    EXPECT_TRUE(black(125, 50.2)); // top frame line
    EXPECT_FALSE(black(125, 60));
    // The dotted line: about a third of its length inked.
    int inked = 0;
    // Reads 1000 pixels, the line's 100 mm, at 80.5 mm, halfway down its 1 mm high box. A solid
    // line would count 1000 and a missing one 0, so the bounds tell dots from both.
    for (int x = 200; x < 1200; ++x)
        inked += qGray(page.pixel(x, 805)) < 64;
    EXPECT_GT(inked, 200);
    EXPECT_LT(inked, 600);

    // save() does not create folders, so this one must exist first.
    QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
    EXPECT_TRUE(page.save(QStringLiteral(VALTRINO_TEST_OUT "/report-engine-drawings.png")));
}

TEST_F(ReportOutputTest, ViewerPagesAndZoom)
{
    TableRows rows({QStringLiteral("NOME")}, {{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")},
                                              {QStringLiteral("d")}, {QStringLiteral("e")}, {QStringLiteral("f")},
                                              {QStringLiteral("g")}, {QStringLiteral("h")}, {QStringLiteral("i")},
                                              {QStringLiteral("j")}, {QStringLiteral("k")}, {QStringLiteral("l")}});
    Report report;
    buildRows(report, rows);
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    // Twelve rows at 6 a page fill exactly two pages, and the viewer must know the count as soon
    // as the report is set.
    viewer.setReport(&report);
    ASSERT_EQ(viewer.pageCount(), 2);
    EXPECT_EQ(viewer.pageNumber(), 1);
    viewer.nextPage();
    EXPECT_EQ(viewer.pageNumber(), 2);
    // Already on the last page, so this must change nothing.
    viewer.nextPage();
    EXPECT_EQ(viewer.pageNumber(), 2);
    viewer.firstPage();
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de 2"));
    viewer.setZoomPercent(100);
    // At 100 % the page is taller than the 600-pixel window, which leaves something to scroll.
    EXPECT_GT(viewer.verticalScrollBar()->maximum(), 0);
}

TEST_F(ReportOutputTest, PreviewRunsModallyThroughTheDialogsHook)
{
    Report report;
    report.title = QStringLiteral("Inconsistências");
    report.addBand(ReportBandType::Detail, 10)->addLabel(QStringLiteral("x"), 0, 0, 10, 5);
    int shown = 0;
    // The hook receives the modal request and returns OK for it, so preview() comes back without
    // anyone closing a window.
    ScopedModalHook hook([&](ModalRequest &request) {
        ++shown;
        EXPECT_EQ(request.kind, ModalRequest::Kind::Window);
        EXPECT_EQ(request.caption, QStringLiteral("Inconsistências"));
        auto *preview = dynamic_cast<ReportPreview *>(request.window);
        EXPECT_NE(preview, nullptr);
        // EXPECT_NE does not stop the function, so the pointer is tested again before use.
        if (preview) {
            EXPECT_EQ(preview->viewer()->pageCount(), 1);
        }
        return ModalResult::OK;
    });
    report.preview();
    // Without this count the test would also pass if the hook were never called.
    EXPECT_EQ(shown, 1);
}

TEST_F(ReportOutputTest, UnknownPrinterIsRefused)
{
    Report report;
    report.addBand(ReportBandType::Detail, 10);
    try {
        report.print(QStringLiteral("impressora-que-nao-existe"));
        // FAIL() returns from the test and is reached only if print() did not throw.
        FAIL() << "printed on a printer that does not exist";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Impressora \"impressora-que-nao-existe\" não encontrada."));
    }
}

} // namespace
