// The duplicata report of the batch boleto window on the test database: the
// invoices of db/699_duplicata_padrao_demo.sql, the report written as PDF and
// read back with poppler, word by word with its position.
#include "boleto/emissao/RelatorioDuplicata.h"
#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "foundation/Extenso.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_Preview.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace {

using testsupport::DataBaseTest;

// The amount in words of the database is the library's.
TEST_F(DataBaseTest, ExtensoDoBancoEOdaBiblioteca)
{
    // The values sit where the Portuguese wording changes: cents alone, singular and plural, 100
    // against 101, and round thousands and millions against those with a remainder.
    const double valores[] = {0.01,    0.5,        1,          1.01,         1.99,          2,
                              11,      15,         100,        101,          110,           115,
                              999.99,  1000,       1001,       1100,         1234.56,       2000.02,
                              100100,  1000000,    1000001,    1100000,      1234567.89,    2000000000,
                              1000000000.5, 2500300400.75, 999999999999.99};
    const TExtenso extenso;
    // Fixed notation with two decimals keeps large values such as 999999999999.99 out of exponent
    // form in the SQL text.
    for (double v : valores)
        EXPECT_EQ(valor(QStringLiteral("SELECT kavro.extenso(%1)").arg(v, 0, 'f', 2)), extenso.GetExtenso(v)) << v;
    EXPECT_EQ(valor("SELECT kavro.extenso(0)"), "");
    // Fourteen bare digits receive the CNPJ mask, while a text already formatted as a CPF comes
    // back unchanged.
    EXPECT_EQ(valor("SELECT kavro.formata_cnpj('45678901000123') || ' ' || kavro.formata_cnpj('123.456.789-01')"),
              "45.678.901/0001-23 123.456.789-01");
}

// One word of a PDF page, in mm from the page's top-left corner.
struct Palavra {
    QString texto;
    double x, y, largura;
    double centro() const { return x + largura / 2; }
};

// Runs pdftotext with -bbox, which writes one tag per page and one per word, and collects the
// words page by page in the order of that output. If the tool gives no output the result is an
// empty list, which the caller's page count then catches.
std::vector<std::vector<Palavra>> PalavrasPdf(const QString &caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), caminho, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<std::vector<Palavra>> paginas;
    // One pattern matches either a page tag or a word tag, so a single pass meets both in document
    // order. The captures are filled only for words; yMax is matched but not kept.
    static const QRegularExpression marca(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    // The boxes are in points, 72 to the inch: 18 points become 6.35 mm.
    const double mm = 25.4 / 72;
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(u"<page")) {
            // Each page tag opens a new list, so a page without words still counts, and the words
            // that follow go to the latest page.
            paginas.emplace_back();
            continue;
        }
        const double x = m.captured(1).toDouble() * mm;
        // Only the ampersand entity is turned back into its character; other entities stay as
        // written.
        paginas.back().push_back({m.captured(4).replace(QStringLiteral("&amp;"), QStringLiteral("&")), x,
                                  m.captured(2).toDouble() * mm, m.captured(3).toDouble() * mm - x});
    }
    return paginas;
}

// The first word with that text at or below Abaixo (mm).
const Palavra *Acha(const std::vector<Palavra> &pagina, const QString &texto, double Abaixo = 0)
{
    // The whole word must match, case included. The pointer returned refers into the page's vector
    // and is valid only as long as that vector lives unchanged.
    for (const Palavra &p : pagina)
        if (p.texto == texto && p.y >= Abaixo)
            return &p;
    return nullptr;
}

class Duplicata : public DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        janela_ = Form::CreateForm<TF_eDocImpressaoBoleto>(nullptr);
    }
    void TearDown() override
    {
        janela_->Free();
        // Undoes what the tests change outside the window: the companies ANA may see and the logo
        // of company 1. TearDown also runs after a failed ASSERT, so the next test starts from the
        // same state.
        testsupport::todasEmpresas("ANA");
        testsupport::execAdmin("UPDATE kavro_fis.empresa SET logotipo = NULL WHERE codigo_empresa = 1");
        DataBaseTest::TearDown();
    }
    // Previews the duplicatas of the invoices; the pages go to Pdf.
    bool Visualiza(std::initializer_list<int> notas, const QString &Pdf)
    {
        Query q(*db);
        // The invoices are passed as rows under key 8; rows left from an earlier call would add
        // their invoices to this one.
        q.SQL->Add(QStringLiteral("DELETE FROM kavro.clausula_in_linhas WHERE chave = 8"));
        q.ExecSQL();
        for (int n : notas)
            InsereClausulaIn(8, Variant(n));
        mostrou = false;
        // Takes the place of the user at the preview: it checks which form came up, exports the
        // report while the preview is open and answers OK. If no preview opens, mostrou stays
        // false and no PDF is written.
        janela = [&](Form *f) {
            EXPECT_EQ(f, F_Preview);
            mostrou = true;
            janela_->ppRpDuplicata->exportPdf(Pdf);
            return ModalResult::OK;
        };
        return janela_->VisualizaDuplicatas();
    }
    TF_eDocImpressaoBoleto *janela_ = nullptr;
    bool mostrou = false;
};

TEST_F(Duplicata, DuasViasPorPaginaNasPosicoesDoFormulario)
{
    // Company 1 only: invoice 5203 of company 2 gives no page.
    testsupport::soEmpresas("ANA", "1");
    // A plain image made in memory serves as the logo; its PNG bytes travel as hex text, which
    // decode() turns back into binary in the update.
    QImage logotipo(200, 100, QImage::Format_RGB32);
    logotipo.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logotipo.save(&buffer, "PNG");
    testsupport::execAdmin(QStringLiteral("UPDATE kavro_fis.empresa SET logotipo = decode('%1', 'hex') "
                                          "WHERE codigo_empresa = 1").arg(QString::fromLatin1(png.toHex())).toStdString());

    QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
    const QString pdf = QStringLiteral(VALTRINO_TEST_OUT "/duplicata_padrao.pdf");
    // Removes the PDF of an earlier run, so the checks below cannot pass on an old file.
    QFile::remove(pdf);
    ASSERT_TRUE(Visualiza({6991, 6992, 6993}, pdf));
    // The preview must have been released by the time VisualizaDuplicatas returns.
    EXPECT_EQ(F_Preview, nullptr);
    const auto paginas = PalavrasPdf(pdf);
    ASSERT_EQ(paginas.size(), 4u);

    // One page per duplicata, by payer, invoice and due date.
    const char *duplicatas[] = {"5201-1", "5201-2", "5202-1", "5202-2"};
    for (std::size_t i = 0; i < 4; ++i) {
        // The first search takes the number anywhere on the page; the second starts at 140 mm, in
        // the lower half, and so requires it in the second copy.
        ASSERT_NE(Acha(paginas[i], QString::fromLatin1(duplicatas[i])), nullptr) << i;
        ASSERT_NE(Acha(paginas[i], QString::fromLatin1(duplicatas[i]), 140), nullptr) << i;
    }

    // Both copies, at the form's positions (band origin: the 6.35 mm margins).
    const double m = 6.35;
    const std::vector<Palavra> &p = paginas[0];
    // x and y are in mm from the band origin, so the margin m is added when comparing. The
    // optional fourth value is measured from the page top and skips earlier occurrences: "Insc."
    // is searched from 70 mm down.
    const struct {
        const char *texto;
        double x, y;
        double abaixo = 0;
    } posicoes[] = {
        {"DATA", 61.4, 27.0},   {"Para", 136.3, 34.1}, {"VENCIMENTO", 98.7, 35.5},
        {"Desconto", 1.9, 53.7}, {"até", 78.3, 53.7},       {"Nome", 1.6, 59.8},   {"Endereço:", 9.0, 64.6},
        {"Município:", 9.0, 69.3}, {"Estado:", 112.4, 69.3}, {"Cep:", 149.8, 69.3}, {"Praça", 3.7, 74.1},
        {"Insc.", 1.3, 78.8, 70},   {"Inscr.", 103.2, 78.8},    {"VALOR", 6.6, 85.2},  {"EXTENSO", 6.6, 90.0},
        {"Reconheço", 1.6, 97.1}, {"Em", 4.0, 109.3},       {"Data", 4.0, 113.5},  {"Assinatura", 110.1, 113.5},
        {"1ª", 190.2, 130.4},
    };
    for (const auto &c : posicoes) {
        const Palavra *w = Acha(p, QString::fromUtf8(c.texto), c.abaixo);
        ASSERT_NE(w, nullptr) << c.texto;
        // For "Nome" this expects x near 1.6 + 6.35 = 7.95 mm and y near 59.8 + 6.35 = 66.15 mm.
        EXPECT_NEAR(w->x, m + c.x, 1.6) << c.texto;
        EXPECT_NEAR(w->y, m + c.y, 1.5) << c.texto;
        // The copy mark is the one text that differs between the copies: "1ª" above, "2ª" below.
        const QString segunda = QString::fromUtf8(c.texto) == u"1ª" ? QStringLiteral("2ª") : QString::fromUtf8(c.texto);
        // Starting 100 mm below the first match passes over other occurrences of the same word in
        // the upper copy.
        const Palavra *w2 = Acha(p, segunda, w->y + 100);
        ASSERT_NE(w2, nullptr) << c.texto;
        // The copies lie 140.2 mm apart. The tolerance is tighter than for the absolute positions
        // because the same text is compared with itself, so font offsets cancel out.
        EXPECT_NEAR(w2->y - w->y, 140.2, 0.2) << c.texto;
        EXPECT_NEAR(w2->x, w->x, 0.3) << c.texto;
    }
    EXPECT_EQ(Acha(p, QStringLiteral("1ª"), 140), nullptr);

    // Figures centred in their columns; the invoice total and the duplicata's own value.
    const Palavra *fatura = Acha(p, QStringLiteral("1.234,56"));
    ASSERT_NE(fatura, nullptr);
    // The centre is compared because the left edge moves with the number of digits. The column
    // starts at 1.6 and is 22.2 wide, so the centre is expected at 6.35 + 1.6 + 11.1 = 19.05 mm.
    EXPECT_NEAR(fatura->centro(), m + 1.6 + 22.2 / 2, 0.8);
    const Palavra *duplicata = Acha(p, QStringLiteral("734,56"));
    ASSERT_NE(duplicata, nullptr);
    EXPECT_NEAR(duplicata->centro(), m + 46.8 + 21.7 / 2, 0.8);
    EXPECT_NEAR(duplicata->y, m + 45.8, 1.5);
    // The discount and its date.
    ASSERT_NE(Acha(p, QStringLiteral("12,50")), nullptr);
    EXPECT_NEAR(Acha(p, QStringLiteral("12,50"))->x, m + 23.5, 1.0);
    EXPECT_NE(Acha(p, QStringLiteral("05/01/2027")), nullptr);
    // The asterisks are joined to the first word of the amount, so this shows that the duplicata's
    // 734,56 is written out, not the invoice's 1.234,56.
    EXPECT_NE(Acha(p, QStringLiteral("**setecentos")), nullptr);
    EXPECT_NE(Acha(p, QStringLiteral("45.678.901/0001-23")), nullptr);

    // A zero discount leaves the field blank; "Desconto de" and "até" stay.
    const std::vector<Palavra> &semDesconto = paginas[1];
    EXPECT_NE(Acha(semDesconto, QStringLiteral("Desconto")), nullptr);
    EXPECT_NE(Acha(semDesconto, QStringLiteral("até")), nullptr);
    // Looks for any word on the upper copy's discount line, between x 29.35 and 84.35 mm.
    // "Desconto" starts left of that span and "até" just right of it, at about 84.65, so neither
    // trips the check.
    for (const Palavra &w : semDesconto)
        EXPECT_FALSE(std::abs(w.y - (m + 53.7)) < 1.5 && w.x > m + 23 && w.x < m + 78) << w.texto.toStdString();

    // Titles tied only to the invoice's order: each with its own value, in
    // figures and words; the invoice total beside it.
    const std::vector<Palavra> &pedido = paginas[2];
    EXPECT_NE(Acha(pedido, QStringLiteral("1.000,00")), nullptr);
    EXPECT_NE(Acha(pedido, QStringLiteral("400,00")), nullptr);
    EXPECT_NE(Acha(pedido, QStringLiteral("**quatrocentos")), nullptr);
    // A text starting with "um" would mean that the invoice total of 1.000,00 had been written out
    // in place of the title's 400,00.
    EXPECT_EQ(Acha(pedido, QStringLiteral("**um")), nullptr);
    EXPECT_NE(Acha(paginas[3], QStringLiteral("600,00")), nullptr);
    EXPECT_NE(Acha(paginas[3], QStringLiteral("**seiscentos")), nullptr);

    // The company's logo from the database, in both copies.
    QProcess imagens;
    // -f 1 and -l 1 limit the listing to the first page.
    imagens.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("1"), pdf});
    imagens.waitForFinished(30000);
    // pdfimages prints two heading lines before its one line per image, hence the minus 2; the two
    // left are the logo in each copy.
    EXPECT_EQ(QString::fromUtf8(imagens.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size() - 2, 2);
}

TEST_F(Duplicata, EmpresaNaoPermitidaNaoDaPagina)
{
    // Invoice 6993 belongs to company 2, so with only company 1 allowed the query finds nothing:
    // the call returns false, no preview opens and the query is left closed.
    testsupport::soEmpresas("ANA", "1");
    const QString pdf = QDir::temp().filePath(QStringLiteral("duplicata_nenhuma.pdf"));
    EXPECT_FALSE(Visualiza({6993}, pdf));
    EXPECT_FALSE(mostrou);
    EXPECT_FALSE(janela_->Q_Duplicata->Active());
}

} // namespace
