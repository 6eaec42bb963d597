/*
 * Takes report templates from JSON to the finished page: readReportTemplate fills a Report from a
 * template and two in-memory row tables, and the result is judged by the words pdftotext finds in
 * the exported PDF. Other tests write a report back to JSON and compare the two, or feed in broken
 * templates and expect an exception and an emptied report. The PDF check needs the pdftotext tool,
 * because runTool returns whatever was printed, even nothing.
 */
#include "platform/report/ReportTemplate.h"
#include "platform/types/Exception.h"
#include "ReportTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that does not open fails the test without stopping it, because the ASSERT macros cannot
// be used in a function that returns a value; the caller then gets an empty array.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VALTRINO_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

struct Word
{
    double xMm, yMm;
};

// The words of a PDF page with their top-left corners in millimetres
// (pdftotext -bbox gives points).
std::multimap<QString, Word> wordsOf(const QString &pdf, int page)
{
    // The same number for -f and -l limits the output to one page, and "-" sends it to standard
    // output.
    const QString html = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    std::multimap<QString, Word> words;
    // A point is 1/72 inch, so an xMin of 283.5 becomes 283.5 * 25.4 / 72, about 100 mm. The
    // multimap keeps words that occur more than once.
    for (const auto &m : word.globalMatch(html))
        words.insert({m.captured(3), {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72}});
    return words;
}

class ReportTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiApplication(); }

    TableRows nota{{QStringLiteral("numero_documento"), QStringLiteral("desc_categoria"), QStringLiteral("valor_total")},
                   {{123, QStringLiteral("VENDA"), 1500.5}}};
    TableRows itens{{QStringLiteral("descricao"), QStringLiteral("quantidade")},
                    {{QStringLiteral("ARROZ"), 10.0}, {QStringLiteral("FEIJAO"), 2.5}}};
    // Holds pointers to the two tables above, so a report may read through it only while the
    // fixture lives.
    ReportDatasets datasets{{QStringLiteral("RBpp_NotaFiscal"), &nota}, {QStringLiteral("RBpp_ItemNota"), &itens}};
};

// A template written by hand puts each text where it says, on a page of its size.
TEST_F(ReportTemplateTest, HandWrittenTemplateRendersTextsAtItsPositions)
{
    Report report;
    readReportTemplate(report, fixture("nota_modelo.json"), datasets);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("nota.pdf"));
    report.exportPdf(pdf);
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_NEAR(report.page(0).sizeMm().width(), 180, 0.5);
    EXPECT_NEAR(report.page(0).sizeMm().height(), 180, 0.5);

    const auto words = wordsOf(pdf, 1);
    // A failed ASSERT_NE leaves only this lambda, so the words after it are still checked. With
    // rightEdge the x argument is ignored: wordsOf knows only left edges, and the left edge of
    // right-aligned text moves with its width.
    auto at = [&](const char *text, double x, double y, bool rightEdge = false) {
        const auto found = words.find(QString::fromUtf8(text));
        ASSERT_NE(found, words.end()) << text;
        if (!rightEdge)
            EXPECT_NEAR(found->second.xMm, x, 1.0) << text;
        EXPECT_NEAR(found->second.yMm, y, 2.0) << text;
    };
    at("NUMERO", 10, 5);
    at("123", 120, 5);
    at("VENDA", 10, 20);
    at("ARROZ", 15, 40); // first detail row right under the 40 mm header
    at("FEIJAO", 15, 48);
    // Right-aligned quantities end at the item's right edge (140 mm).
    const auto dez = words.find(QStringLiteral("10,00"));
    ASSERT_NE(dez, words.end());
    EXPECT_GT(dez->second.xMm, 120);
    EXPECT_LT(dez->second.xMm, 140);
    // Two detail rows of 8 mm starting at 40 mm end at 56 mm; the total is expected 2 mm below
    // that.
    at("1.500,50", 0, 56 + 2, true);
}

// What the writer gives back reads into the same report.
TEST_F(ReportTemplateTest, WrittenTemplateReadsBackToTheSameText)
{
    Report first;
    readReportTemplate(first, fixture("nota_modelo.json"), datasets);
    const QByteArray text = writeReportTemplate(first, datasets);
    Report second;
    readReportTemplate(second, text, datasets);
    EXPECT_EQ(writeReportTemplate(second, datasets), text);
    first.prepare();
    second.prepare();
    // Both reports walk the same TableRows and share their cursor, so equal texts also depend on
    // the rows being rewound with first() for the second walk.
    EXPECT_EQ(first.page(0).texts(), second.page(0).texts());
    EXPECT_TRUE(text.contains("\"dataset\": \"RBpp_NotaFiscal\""));

    // A dotted line stays dotted.
    Report linha;
    auto *pontilhada = linha.addBand(ReportBandType::Detail, 5)->add<ReportShape>();
    pontilhada->kind = ReportShape::Kind::HorizontalLine;
    pontilhada->penStyle = Qt::DotLine;
    Report lida;
    readReportTemplate(lida, writeReportTemplate(linha, {}), {});
    // The cast gives null if the item came back as another kind, hence the ASSERT before it is
    // used.
    const auto *shape = dynamic_cast<const ReportShape *>(lida.bands().front()->items().front().get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->penStyle, Qt::DotLine);
}

TEST_F(ReportTemplateTest, UnreadableTemplatesAreRefusedWithTheirReason)
{
    const struct
    {
        const char *text;
        const char *reason;
    } cases[] = {
        {"{ not json", "o texto não é um modelo"},
        {R"({"bands": [{"type": "Footer"}]})", "faixa \"Footer\""},
        {R"({"bands": [{"type": "Detail", "items": [{"kind": "chart"}]}]})", "item \"chart\""},
        {R"({"bands": [{"type": "Detail", "items": [{"kind": "field", "dataset": "RBpp_Outro"}]}]})",
         "conjunto de dados \"RBpp_Outro\""},
    };
    for (const auto &c : cases) {
        Report report;
        // A band already present shows that a refused template also clears what the report held
        // before, not just the bands read so far.
        report.addBand(ReportBandType::Title, 5);
        try {
            readReportTemplate(report, c.text, datasets);
            ADD_FAILURE() << c.text;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
        EXPECT_TRUE(report.bands().empty()) << c.text;
    }
}

} // namespace
