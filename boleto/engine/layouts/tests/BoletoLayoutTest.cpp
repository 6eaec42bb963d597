/*
 * Checks the boleto layouts from the outside: titles are built from short text descriptions and
 * filled into a layout, and the outcome is read back from label captions, prepared pages, page
 * pictures or the PDF itself. The PDF checks run pdfinfo, pdftotext, pdftoppm and zbarimg, which
 * have to be found on the PATH. Tests that write files share a fixture that points the temporary
 * folder at a fresh directory, so paths and file counts can be compared exactly. The table of bank
 * cases feeds both parameterized tests and the comparison between one core and several, so a row
 * added there runs in all three.
 */
#include "boleto/engine/layouts/bolBoleto5.h"
#include "boleto/engine/layouts/bolGravadorPDF.h"

#include "boleto/engine/tests/AmostrasCobranca.h"
#include "boleto/engine/tests/TituloDescrito.h"
#include "platform/report/ReportPreview.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ranges>

namespace
{

// QApplication keeps references to argc and argv for its whole life, hence the static storage. The
// instance is created once and stays until the process ends, because fonts, pictures and windows
// of later tests depend on it.
void garantirAplicacao()
{
    static int argc = 1;
    static char nome[] = "boleto_layouts_tests";
    static char *argv[] = {nome, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

QString executar(const QString &programa, const QStringList &argumentos)
{
    // Only standard output is returned. A program that cannot start, or that prints nothing within
    // the 60 seconds, gives an empty string, and the caller's check on the text then fails.
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(60000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// A bank case's title (see TituloDescrito.h) with a beneficiary, a payer and
// one instruction line every case shares.
void preencherBoleto(TbolTitulo &t, const QString &descricao)
{
    t.Cedente.Nome = QStringLiteral("Comércio Exemplo Ltda");
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    Amostras::Jose(t.Sacado);
    t.NumeroDocumento = QStringLiteral("NF4521-1");
    t.DataDocumento = DateTime::fromDate(2024, 4, 30);
    t.Instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento")};
    // The description is applied last, so a value it sets takes precedence over the shared ones
    // above.
    preencher(t, descricao);
}

class BoletoLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        garantirAplicacao();
        ASSERT_TRUE(pasta_.isValid());
        // The user's temporary folder of these tests.
        tmpdirAnterior_ = qgetenv("TMPDIR");
        // QDir::tempPath reads TMPDIR on Unix, and the PDF path is built from it at each call, so
        // the change takes effect at once. It has to be in place before a test generates its first
        // file.
        qputenv("TMPDIR", pasta_.path().toLocal8Bit());
        qunsetenv("VALTRINO_BOLETO_LOGOS");
    }
    void TearDown() override { qputenv("TMPDIR", tmpdirAnterior_); }

    QByteArray tmpdirAnterior_;

    // Names only, without their folder. Subfolders are not listed, so a file that landed in one
    // would not be counted.
    QStringList arquivos() const { return QDir(pasta_.path()).entryList(QDir::Files); }

    // The test framework builds a new fixture for each test, so the folder starts empty, and it is
    // deleted with its contents when the fixture is destroyed.
    QTemporaryDir pasta_;
};

// Layout of each case: the page's top margin plus the bands above the
// compensation part (the optional regions are off), in millimetres.
double topoCompensacao(double alturaR2)
{
    // The 5 is the top margin, already in millimetres. The band height comes in design pixels and
    // has to be converted before the two are added.
    return 5 + pxToMm(alturaR2);
}

// Text pdftotext finds inside a rectangle of page 1 given in millimetres.
QString textoNaArea(const QString &pdf, double x, double y, double w, double h)
{
    // pdftotext takes its rectangle in whole pixels at the resolution given by -r. At 72 per inch
    // one pixel is one PDF point, so 10 mm becomes 10 * 72 / 25.4 = 28.35, rounded to 28.
    const auto pt = [](double mm) { return QString::number(qRound(mm * 72 / 25.4)); };
    // The final "-" sends the text to standard output, where executar picks it up. Without it
    // pdftotext would write a .txt file beside the PDF.
    return executar(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                     QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-x"), pt(x),
                     QStringLiteral("-y"), pt(y), QStringLiteral("-W"), pt(w), QStringLiteral("-H"), pt(h),
                     QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

struct CasoPdf {
    // Also the suffix of the test's name and of the saved picture's file name: it has to be unique
    // in the table and made of ASCII letters, digits and underscores, as the test framework
    // demands.
    const char *nome;
    const char *layout;
    // Key=value pairs separated by semicolons. The value is in cents: valor=123456 is R$ 1.234,56
    // and appears in the bar code as 0000123456.
    const char *descricao;
    // In design pixels. It differs between layouts (367, 388 and 390 in this table), and a wrong
    // height moves all the areas searched in the compensation part.
    double alturaR2;
    const char *codigoBanco;
    // For itau_general the digits split as 341 (bank), 9 (currency), 5 (check digit), 9712 (due
    // date factor), 0000123456 (cents) and a free field of 25 digits in the bank's own format. The
    // factor counts days from 7 October 1997, which gives 9712 for 2024-05-10. It restarts at 1000
    // on 22 February 2025, so 2025-03-03 gives 1009.
    const char *codigo; // 44 digits
    // The same digits in another order, with a check digit closing each of the first three groups.
    // For itau_general, 3419 plus the first five free digits 10912 and check digit 3 print as
    // 34191.09123; the next two groups carry ten free digits each. The general check digit 5
    // follows, then the factor and the value.
    const char *linha;  // digitable line
};

// Bar codes and digitable lines worked out by hand from the banks' rules.
const CasoPdf CasosPdf[] = {
    {"itau_general", "TBoleto",
     "banco=341;ag=0057;conta=12345;cart=109;nn=12345678;venc=2024-05-10;valor=123456", 367, "341-7",
     "34195971200001234561091234567800057123457000",
     "34191.09123 34567.800056 71234.570001 5 97120000123456"},
    {"santander_general", "TBoleto",
     "banco=033;ag=4321;codced=1234567;cart=101;nn=1234567;venc=2025-01-20;valor=4599", 367, "033-7",
     "03391996700000045999123456700000123456790101",
     "03399.12347 56700.000120 34567.901011 1 99670000004599"},
    {"bradesco_general", "TBoleto",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=1234567;digced=8;cart=19;nn=00000000002;venc=2025-03-03;"
     "valor=10000",
     367, "237-2", "23791100900000100001234190000000000200123450",
     "23791.23413 90000.000001 02001.234505 1 10090000010000"},
    {"caixa_104", "TBoleto104",
     "banco=104;ag=1234;codced=005507;digced=7;cart=RG;nn=14000000000000019;esp=edFatura;venc=2025-05-05;"
     "valor=1000",
     390, "104-0", "10491107200000010000055077000100040000000190",
     "10490.05505 77000.100048 00000.001909 1 10720000001000"},
    {"banestes_021", "TBoleto021",
     "banco=021;ag=0123;codced=12345678901;digced=2;conta=1234567890;dc=1;cart=11;nn=12345678;venc=2025-04-"
     "15;"
     "valor=10050",
     367, "021-3", "02195105200000100501234567812345678901402131",
     "02191.23452 67812.345675 89014.021318 5 10520000010050"},
    {"hsbc_unregistered", "TBoletoSemRegistro",
     "banco=399;ag=0123;conta=12345;dc=67;codced=1234567;cart=CNR;nn=1234567890123456;reg=0;jul=1405;"
     "venc=2025-05-20;valor=8800",
     388, "399-9", "39994108700000088001234567123456789012314052",
     "39991.23452 67123.456781 90123.140528 4 10870000008800"},
};

// The fixture supplies the temporary folder and the application; the second base supplies
// GetParam. Each TEST_P of this class runs once per row of the table.
class BoletoPdf : public BoletoLayout, public ::testing::WithParamInterface<CasoPdf>
{
};

// One A4 page; its texts where the layout puts them; the bars read back by a
// bar-code reader give the title's 44 digits.
TEST_P(BoletoPdf, WritesOneA4PageWithTheBoxesAndAReadableBarCode)
{
    const CasoPdf &caso = GetParam();
    TbolTitulo t;
    preencherBoleto(t, QString::fromLatin1(caso.descricao));
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.DataProtesto = DateTime::fromDate(2025, 6, 30);
    t.ValorDesconto = Currency::fromCents(1000);
    // The list starts with a line from another boleto to show that GerarPDF replaces the caller's
    // list instead of appending to it.
    QStringList mensagem = {QStringLiteral("linha de outro boleto")};

    const QString pdf = t.GerarPDF(QStringLiteral("X"), QStringLiteral("A"), mensagem);

    EXPECT_EQ(QFileInfo(pdf).absolutePath(), QFileInfo(pasta_.path()).absoluteFilePath());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString info = executar(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << qPrintable(info);
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595[.0-9]* x 84[12][.0-9]* pts \\(A4\\)"))))
        << qPrintable(info);

    // Order matters here: the lines built from the protest date and the discount come before the
    // title's own line. The discount of 1000 cents is printed as R$ 10,00.
    const QStringList instrucoes = {QStringLiteral("Protestar em 30/06/2025"),
                                    QStringLiteral("Conceder desconto de R$ 10,00"),
                                    QStringLiteral("Não receber após 30 dias do vencimento")};
    EXPECT_EQ(mensagem, instrucoes);

    // The areas below are offsets from this corner of the compensation part: r4 down from the top
    // of the page and 10 mm in from the left. Adding pxToMm of a box's design position gives its
    // place on paper.
    const double r4 = topoCompensacao(caso.alturaR2);
    const double esquerda = 10;
    // Head of the compensation part: bank code box and digitable line.
    EXPECT_TRUE(textoNaArea(pdf, esquerda + pxToMm(136), r4 + pxToMm(2), pxToMm(84), pxToMm(28))
                    .contains(QString::fromLatin1(caso.codigoBanco)));
    EXPECT_TRUE(textoNaArea(pdf, esquerda + pxToMm(225), r4 + pxToMm(10), pxToMm(481), pxToMm(24))
                    .contains(QString::fromLatin1(caso.linha)));
    // Instruction box.
    const QString caixaInstrucoes =
        textoNaArea(pdf, esquerda + pxToMm(6), r4 + pxToMm(143), pxToMm(504), pxToMm(100));
    for (const QString &linha : instrucoes)
        EXPECT_TRUE(caixaInstrucoes.contains(linha)) << qPrintable(linha) << "\n"
                                                     << qPrintable(caixaInstrucoes);
    // Payer's box and the value column.
    EXPECT_TRUE(textoNaArea(pdf, esquerda, r4 + pxToMm(254), pxToMm(508), pxToMm(44))
                    .contains(QStringLiteral("JOSÉ DA SILVA ARAÚJO")));
    const QString valor = FormatCurr(QStringLiteral("#,##0.00"), t.ValorDocumento);
    EXPECT_TRUE(
        textoNaArea(pdf, esquerda + pxToMm(508), r4 + pxToMm(107), pxToMm(210), pxToMm(26)).contains(valor));
    // This search covers the whole document, so it proves the name is printed but not where. The
    // name was given in mixed case and is expected in capitals.
    const QString pagina = executar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(pagina.contains(QStringLiteral("COMÉRCIO EXEMPLO LTDA")));

    QTemporaryDir imagens;
    // A path without extension: pdftoppm appends ".png" itself, and -singlefile keeps it from
    // adding a page number. The reader below depends on that exact name.
    const QString png = imagens.filePath(QStringLiteral("pagina"));
    executar(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), pdf, png});
    // All symbologies are switched off and Interleaved 2 of 5 alone is switched back on, so a
    // chance match of another kind cannot be returned. --raw prints the digits without the
    // symbology's name, and the trailing line break is trimmed before comparing.
    const QString lido = executar(QStringLiteral("zbarimg"),
                                  {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                   QStringLiteral("-Si25.enable"), png + QStringLiteral(".png")});
    EXPECT_EQ(lido.trimmed(), QString::fromLatin1(caso.codigo));

    // Page 1 for review.
    QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
    // This picture goes to a folder outside the fixture's temporary one, so it is still there
    // after the test ends.
    executar(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), pdf,
              QStringLiteral(VALTRINO_TEST_OUT "/boleto_") + QString::fromLatin1(caso.nome)});
}

// The generator turns a row's name into the test's suffix, so a failure reads "itau_general"
// rather than a row number.
INSTANTIATE_TEST_SUITE_P(Bancos, BoletoPdf, ::testing::ValuesIn(CasosPdf),
                         [](const auto &info) { return std::string(info.param.nome); });

// The same data as the itau_general row. It is kept as a plain literal because the case tables
// below hold const char pointers; the QString after it serves the tests that pass it straight to
// preencherBoleto.
constexpr const char *DescricaoItau =
    "banco=341;ag=0057;conta=12345;cart=109;nn=12345678;venc=2024-05-10;valor=123456";
const QString Itau = QString::fromLatin1(DescricaoItau);

TEST_F(BoletoLayout, AFailureWhileFillingWritesNoFileAndReturnsNoPath)
{
    struct Caso {
        const char *nome;
        const char *nossoNumero;
        const char *mensagem; // nullptr: the platform's conversion error
    } casos[] = {
        {"empty", "", "Nosso Número em branco ou Inválido ()!"},
        {"zero", "000", "Nosso Número em branco ou Inválido (000)!"},
        {"not_a_number", "12A", nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TbolTitulo t;
        preencherBoleto(t, Itau);
        t.NossoNumero = QString::fromUtf8(caso.nossoNumero);
        QStringList mensagem = {QStringLiteral("anterior")};
        // A marker value: if GerarPDF throws, the assignment never happens and the marker is still
        // there afterwards.
        QString caminho = QStringLiteral("nada");
        try {
            caminho = t.GerarPDF(QStringLiteral("X"), QStringLiteral("A"), mensagem);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError &) {
            // The conversion error has a handler of its own, placed first, because its text
            // belongs to the platform and is not compared. Reaching it is right only for the case
            // without an expected message, "12A".
            EXPECT_EQ(caso.mensagem, nullptr);
        } catch (const Exception &e) {
            ASSERT_NE(caso.mensagem, nullptr) << qPrintable(e.message());
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensagem));
        }
        EXPECT_EQ(caminho, QStringLiteral("nada"));
        // The path is composed before the layout is filled, but the file is created only after
        // filling succeeds, so the folder has to stay empty after each of the three failures.
        EXPECT_TRUE(arquivos().isEmpty()) << qPrintable(arquivos().join(u' '));
    }
}

// Stored texts make up the file name; a path separator in them must not take
// the file out of the temporary folder.
TEST_F(BoletoLayout, PdfFileNameFromStoredTextsStaysInTheTemporaryFolder)
{
    TbolTitulo t;
    preencherBoleto(t, Itau);
    t.NumeroDocumento = QStringLiteral("../../x/NF:1*2?\"<>|\\3");
    EXPECT_EQ(NomeArquivoPDF(t, DateTime::fromDateTime(2024, 5, 10, 14, 3, 9)),
              QStringLiteral("Tit12345678.._.._x_NF_1_2______310052024140309.pdf"));

    QStringList mensagem;
    const QString pdf = t.GerarPDF({}, QStringLiteral("A"), mensagem);
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), QFileInfo(pasta_.path()).absoluteFilePath());
    // Exactly one file, with the returned name: the document number created no other entry in the
    // folder.
    EXPECT_EQ(arquivos(), QStringList{QFileInfo(pdf).fileName()});
}

namespace
{

// A PDF's bytes without the creation time the PDF writer stamps in every file
// ("/CreationDate (D:20261228001917-03'00')"), which differs between two
// files of the same page written in different seconds.
QByteArray SemCarimbos(QByteArray pdf)
{
    static const QRegularExpression carimbo(QStringLiteral(R"(/CreationDate \(D:[^)]*\))"));
    // Latin-1 maps each byte to one character and back, so the binary streams inside the PDF
    // survive the trip through QString. A UTF-8 conversion would alter them and could hide or
    // invent differences.
    return QString::fromLatin1(pdf).replace(carimbo, QStringLiteral("~")).toLatin1();
}

} // namespace

// The run written on the cores gives each title the file GerarPDF writes for
// it on one core, with its instruction lines, in the order given; a title
// that makes no boleto fails at its turn with GerarPDF's message, the titles
// before it written.
TEST_F(BoletoLayout, FilesWrittenOnTheCoresAreThoseOfOneCore)
{
    std::vector<std::unique_ptr<TbolTitulo>> titulos;
    // Three rounds of the six cases make 18 titles. The index goes into both the document number
    // and the payer's name, so the file names differ and two files delivered in the wrong order
    // would not compare equal.
    for (int volta = 0; volta < 3; ++volta)
        for (const CasoPdf &caso : CasosPdf) {
            auto t = std::make_unique<TbolTitulo>();
            preencherBoleto(*t, QString::fromLatin1(caso.descricao));
            t->NumeroDocumento = QStringLiteral("NF%1-%2").arg(volta).arg(titulos.size());
            t->Sacado.Nome = QStringLiteral("Cliente %1").arg(titulos.size());
            titulos.push_back(std::move(t));
        }
    // Index 7 is the second case of the second round, so titles are waiting before it and more
    // follow it. An empty number makes PreencherBoleto throw.
    const std::size_t ruim = 7;
    titulos[ruim]->NossoNumero.clear();

    // One core: each file read and removed (titles of one second would share a name).
    std::vector<QByteArray> umNucleo;
    std::vector<QStringList> mensagensUmNucleo;
    QString falhaUmNucleo;
    for (std::size_t i = 0; i < titulos.size(); ++i) {
        QStringList mensagens;
        try {
            const QString pdf = titulos[i]->GerarPDF(QStringLiteral("X"), QStringLiteral("A"), mensagens);
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            umNucleo.push_back(f.readAll());
            // Removing the files here also leaves the folder empty for the second half, so the
            // count at the end covers just the files written by the threads.
            f.remove();
        } catch (const Exception &e) {
            // A failure at another index ends the test at once, since the two runs could no longer
            // be compared position by position.
            ASSERT_EQ(i, ruim);
            falhaUmNucleo = e.message();
            // An empty entry holds the failed title's place and keeps the vectors aligned with the
            // titles. Its message list is empty as well, because GerarPDF assigns the list after
            // filling succeeds.
            umNucleo.push_back({});
        }
        mensagensUmNucleo.push_back(mensagens);
    }
    ASSERT_FALSE(falhaUmNucleo.isEmpty());

    // Four threads are asked for explicitly, so files are written concurrently even on a machine
    // with a single core.
    TbolGravadorPDF gravador(4);
    std::vector<QByteArray> nosNucleos;
    std::vector<QStringList> mensagensNosNucleos;
    // Takes the oldest file, waiting for it if needed, and appends its bytes and lines, so the
    // vectors grow in the order the titles were given. The ASSERT inside leaves just this lambda;
    // the size comparison further down catches an entry missed that way. The files stay on disk to
    // be counted at the end.
    const auto toma = [&] {
        const TbolGravadorPDF::Gravado g = gravador.Proximo();
        QFile f(g.caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        nosNucleos.push_back(f.readAll());
        mensagensNosNucleos.push_back(g.mensagens);
    };
    for (std::size_t i = 0; i < titulos.size(); ++i) {
        // Grava requires room below the limit, so with the queue full the oldest title is taken
        // first.
        if (gravador.Pendentes() == gravador.Limite())
            toma();
        if (i == ruim) {
            try {
                // The layout is filled on this thread, so the exception surfaces from this very
                // call and not from a later Proximo.
                gravador.Grava(*titulos[i], QStringLiteral("A"));
                ADD_FAILURE() << "no exception";
            } catch (const Exception &e) {
                EXPECT_EQ(e.message(), falhaUmNucleo);
            }
            // The earlier titles are drained before the empty entry is added; otherwise it would
            // land ahead of files still pending and shift them by one place. Grava is then called
            // again for the titles after it, which shows that the failure does not end the run.
            while (gravador.Pendentes() > 0)
                toma();
            nosNucleos.push_back({});
            mensagensNosNucleos.push_back({});
            continue;
        }
        gravador.Grava(*titulos[i], QStringLiteral("A"));
    }
    while (gravador.Pendentes() > 0)
        toma();

    // Fatal on purpose: the loop below indexes both vectors with one counter.
    ASSERT_EQ(nosNucleos.size(), umNucleo.size());
    for (std::size_t i = 0; i < umNucleo.size(); ++i) {
        SCOPED_TRACE(i);
        // Compared inside EXPECT_TRUE so that a mismatch does not dump the contents of two PDFs
        // into the test output.
        EXPECT_TRUE(SemCarimbos(nosNucleos[i]) == SemCarimbos(umNucleo[i]));
        EXPECT_EQ(mensagensNosNucleos[i], mensagensUmNucleo[i]);
    }
    // 18 titles less the failed one leave 17 files. A smaller count would mean that two titles
    // shared a name.
    EXPECT_EQ(arquivos().size(), titulos.size() - 1);
}

TEST(BoletoEscolha, LayoutByBankAndRegistration)
{
    struct Caso {
        const char *banco;
        int registrada;
        // A reference, because std::type_info cannot be copied; typeid results live until the
        // program ends.
        const std::type_info &layout;
    } casos[] = {
        {"399", 0, typeid(TBoletoSemRegistro)}, {"399", 1, typeid(TBoleto)},
        {"104", 1, typeid(TBoleto104)},         {"104", 0, typeid(TBoleto104)},
        {"021", 1, typeid(TBoleto021)},         {"341", 0, typeid(TBoleto)},
    };
    // These tests use no fixture, so the application that the layouts need is created here.
    garantirAplicacao();
    for (const Caso &caso : casos) {
        TbolTitulo t;
        t.Cedente.ContaBancaria.Banco.SetCodigo(QString::fromLatin1(caso.banco));
        t.CobrancaRegistrada = caso.registrada;
        const auto layout = CriarLayoutBoleto(t);
        // The pointer is dereferenced because typeid then reports the class of the object itself;
        // on the pointer it would report just the declared type. In this table registration
        // changes the choice for bank 399 alone: 0 gives TBoletoSemRegistro and 1 gives TBoleto,
        // while 104 gives TBoleto104 either way.
        EXPECT_EQ(typeid(*layout), caso.layout) << caso.banco << " " << caso.registrada;
    }
}

TEST(BoletoEscolha, FirstPrinterWhoseNameHoldsPdf)
{
    // The lower-case "cups-pdf" at index 1 has to win over "Outra PDF" at index 2, which covers
    // both the case-insensitive match and the choice of the first one.
    EXPECT_EQ(IndiceImpressoraPDF({QStringLiteral("Laser do escritório"), QStringLiteral("cups-pdf"),
                                   QStringLiteral("Outra PDF")}),
              1);
    EXPECT_EQ(IndiceImpressoraPDF({QStringLiteral("Laser"), QStringLiteral("Matricial")}), -1);
    EXPECT_EQ(IndiceImpressoraPDF({}), -1);
}

// Heads of the general layout: name label, logo box, caption, code label and
// payment-place text of the compensation part (and R1 where it differs).
TEST_F(BoletoLayout, BankHeadsOfTheGeneralLayout)
{
    struct Caso {
        const char *nome;
        const char *descricao;
        // Empty in the rows that show a logo: the bank's name then appears in the logo box and not
        // in the label as well.
        const char *rotuloNome;
        const char *logo; // the logo box shown in R4, nullptr: none
        const char *legenda;
        const char *codigo;
        // In points. Bank 001 is the one row that expects 7 instead of 8.
        double fonteLocal;
        const char *local;
    } casos[] = {
        {"santander_logo_no_label",
         "banco=033;ag=4321;codced=1234567;cart=101;nn=1234567;venc=2025-01-20;valor=4599", "",
         "imgNomeBancoSantander3", "Local de Pagamento (Pagável preferencialmente em qualquer Agência )",
         "033-7", 8, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"},
        {"bradesco_no_logo",
         "banco=237;ag=1234;dag=5;conta=0012345;codced=1234567;digced=8;cart=19;nn=00000000002;venc=2025-03-"
         "03;"
         "valor=10000",
         "BRADESCO S.A.", nullptr,
         "Local de Pagamento (Pagável preferencialmente em qualquer Agência BRADESCO S.A.)", "237-2", 8,
         "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"},
        {"bradesco_correspondent_229",
         "banco=237;ag=1234;dag=5;conta=0012345;codced=7654321;digced=8;corr=229;cart=9;nn=123456789;"
         "venc=2025-03-03;valor=10000",
         "BRADESCO S.A.", nullptr, "Local de Pagamento", "237-2", 8,
         "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"},
        {"brasil_small_place",
         "banco=001;ag=3064;dag=5;codced=12345678;digced=9;conv=1234567;cart=18;nn=1234567000000123;"
         "venc=2025-03-10;valor=150000",
         "Banco do Brasil SA", nullptr, "Local de Pagamento", "001-9", 7,
         "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"},
        {"itau_logo", DescricaoItau, "", "imgNomeBancoItau3",
         "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)", "341-7", 8,
         "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TbolTitulo t;
        preencherBoleto(t, QString::fromLatin1(caso.descricao));
        t.ImprimeComprovanteEntrega = aSim;
        // The general layout is created directly, not through CriarLayoutBoleto, since the test is
        // about this class whatever bank the title belongs to.
        TBoleto layout;
        layout.PreencherBoleto(t);
        EXPECT_EQ(layout.Rotulo(QStringLiteral("txtNomeBanco3"))->caption,
                  QString::fromUtf8(caso.rotuloNome));
        EXPECT_EQ(layout.Rotulo(QStringLiteral("lblLocalPagamento3"))->caption,
                  QString::fromUtf8(caso.legenda));
        EXPECT_EQ(layout.Rotulo(QStringLiteral("txtCodigoBanco3"))->caption,
                  QString::fromLatin1(caso.codigo));
        const ReportLabel *local = layout.Rotulo(QStringLiteral("txtLocalPagamento3"));
        EXPECT_EQ(local->font.pointSizeF(), caso.fonteLocal);
        EXPECT_EQ(local->caption, QString::fromUtf8(caso.local));
        // Only the bank's own logo box is on, holding its name in type.
        for (const ReportItem *item :
             layout.bandDetalhe->items() | std::views::transform([](auto &i) { return i.get(); })) {
            // The band holds items of several types; the cast gives null for those that are not
            // logo boxes, and they are skipped.
            const auto *logo = dynamic_cast<const TbolLogoBanco *>(item);
            if (!logo)
                continue;
            // In rows without a logo this is false for each box, so the check below demands that
            // all of them are off, not merely that none was named.
            const bool proprio = caso.logo && logo->name == QLatin1String(caso.logo);
            EXPECT_EQ(logo->enabled, proprio) << qPrintable(logo->name);
            if (proprio) {
                EXPECT_EQ(logo->nomeEmTipo, t.Cedente.ContaBancaria.Banco.Nome());
            }
        }
    }

    // Santander's delivery receipt: no logo, the name in size 15.
    TbolTitulo t;
    preencherBoleto(t, QString::fromLatin1(casos[0].descricao));
    // The receipt has to be requested before PreencherBoleto, which reads the title's options as
    // it fills the layout.
    t.ImprimeComprovanteEntrega = aSim;
    TBoleto layout;
    layout.PreencherBoleto(t);
    EXPECT_EQ(layout.Rotulo(QStringLiteral("txtNomeBancoEntrega"))->caption, QStringLiteral("Santander"));
    EXPECT_EQ(layout.Rotulo(QStringLiteral("txtNomeBancoEntrega"))->font.pointSizeF(), 15);
    EXPECT_FALSE(layout.Controle(QStringLiteral("imgNomeBancoEntregaSantander"))->enabled);
}

TEST_F(BoletoLayout, LogoPictureFromTheDeploymentFolder)
{
    QTemporaryDir logos;
    // Width and height differ, so a picture returned with its sides swapped would not pass the
    // size checks.
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    ASSERT_TRUE(imagem.save(logos.filePath(QStringLiteral("341.png"))));
    // Set after the fixture cleared it. The next test's SetUp clears it again, so the folder does
    // not carry over to other tests.
    qputenv("VALTRINO_BOLETO_LOGOS", logos.path().toLocal8Bit());
    EXPECT_EQ(LogoBancoDaPasta(QStringLiteral("341")).size(), QSize(40, 20));
    // A bank with no file and a code carrying a path part both give a null picture instead of an
    // error.
    EXPECT_TRUE(LogoBancoDaPasta(QStringLiteral("237")).isNull());
    EXPECT_TRUE(LogoBancoDaPasta(QStringLiteral("../341")).isNull());

    TbolTitulo t;
    preencherBoleto(t, Itau);
    TBoleto layout;
    layout.PreencherBoleto(t);
    // Controle returns a more general type, and the picture belongs to the logo class, hence the
    // cast.
    const auto *logo = dynamic_cast<TbolLogoBanco *>(layout.Controle(QStringLiteral("imgNomeBancoItau3")));
    EXPECT_TRUE(logo->enabled);
    EXPECT_EQ(logo->picture.size(), QSize(40, 20));
}

// Boxes of the general layout whose values follow a rule.
TEST_F(BoletoLayout, BoxRulesOfTheGeneralLayout)
{
    TbolTitulo t;
    preencherBoleto(t, Itau);
    t.CobrancaRegistrada = 0;
    // These amounts are deliberately not zero: the blank boxes expected below then show that the
    // rule suppressed them, not that there was nothing to print.
    t.ValorCobrado = Currency::fromCents(5000);
    t.ValorOutrosCreditos = Currency::fromCents(300);
    t.DescontoAbatimento = Currency::fromCents(-500);
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.NumeroCPFCGC = QStringLiteral("EX-991");
    t.SacadoAvalista.Nome = QStringLiteral("Avalista Souza");
    t.SacadoAvalista.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Cedente.EnderecoCedente = QStringLiteral("Av. Brasil, 1000 - Curitiba/PR");
    t.AceiteDocumento = adSim;
    TBoleto layout;
    layout.PreencherBoleto(t);
    const auto texto = [&](const char *nome) { return layout.Rotulo(QString::fromLatin1(nome))->caption; };
    // Itaú without registration: no portfolio and no value boxes, in R2 and R4.
    for (const char *nome : {"txtCarteira", "txtValorCobrado3", "txtValorMoraMultaB3", "lblOutrasDeducoes3",
                             "lblOutrosAcrescimos"})
        EXPECT_EQ(texto(nome), QString()) << nome;
    EXPECT_EQ(texto("txtValorDescontoAbatimento3"), QString());
    // With document type tiOutro the number is printed as it was stored, without the punctuation
    // of a CPF or CNPJ.
    EXPECT_EQ(texto("txtSacadoCPFCGC3"), QStringLiteral("EX-991"));
    EXPECT_EQ(texto("txtSacadoAvalistaNome3"), QStringLiteral("AVALISTA SOUZA"));
    EXPECT_EQ(texto("txtSacadoAvalistaCPFCGC"), QStringLiteral("CNPJ:   . 12.345/6789-01"));
    EXPECT_EQ(texto("txtAceite3"), QStringLiteral("S"));
    EXPECT_EQ(texto("txtEspecieMoeda3"), QStringLiteral("R$"));
    EXPECT_EQ(texto("txtSacadoCEPBairroCidadeEstado3"),
              QStringLiteral("01452-000    JARDIM PAULISTANO    SÃO PAULO    SP"));
    EXPECT_EQ(texto("txtEnderecoCedente3"), t.Cedente.EnderecoCedente);
    // With an address for the beneficiary the name starts at design pixel 48; the second title has
    // none, and its name starts at 8.
    EXPECT_DOUBLE_EQ(layout.Controle(QStringLiteral("txtNomeCedente3"))->left, pxToMm(48));
    // Portfolio, bank number and check digit: the same 109, 12345678 and 0 that open the free
    // field of this title's bar code. The portfolio still appears here although its own box is
    // blank.
    EXPECT_EQ(texto("txtCodigoBaixa3"), QStringLiteral("109/12345678-0"));

    // Registered: the value boxes are back.
    TbolTitulo registrado;
    preencherBoleto(registrado, Itau);
    registrado.ValorCobrado = Currency::fromCents(5000);
    registrado.ValorOutrosCreditos = Currency::fromCents(300);
    TBoleto outro;
    outro.PreencherBoleto(registrado);
    EXPECT_EQ(outro.Rotulo(QStringLiteral("txtValorCobrado3"))->caption, QStringLiteral("50,00"));
    EXPECT_EQ(outro.Rotulo(QStringLiteral("txtValorMoraMultaB"))->caption, QStringLiteral("3,00"));
    EXPECT_EQ(outro.Rotulo(QStringLiteral("lblOutrasDeducoes3"))->caption,
              QStringLiteral("(-) Outras Deduções"));
    // This title has no guarantor, so the box's heading is cleared too and no empty caption is
    // printed.
    EXPECT_EQ(outro.Rotulo(QStringLiteral("lblSacadoAvalista3"))->caption, QString());
    EXPECT_DOUBLE_EQ(outro.Controle(QStringLiteral("txtNomeCedente3"))->left, pxToMm(8));
}

// A reused title may still carry the ASBACE key of the title before it; the
// boxes show the key of this title's bar code.
TEST_F(BoletoLayout, AsbaceKeyIsTheTitlesOwn)
{
    TbolTitulo t;
    preencherBoleto(
        t, QStringLiteral("banco=021;ag=0123;codced=12345678901;digced=2;conta=1234567890;dc=1;cart=11;"
                          "nn=12345678;venc=2025-04-15;valor=10050"));
    // A stale key, different from the title's own. The expected text ends in the last 25 digits of
    // the banestes_021 bar code, 1234567812345678901402131, so a layout that trusted the stored
    // value would fail.
    t.ChaveASBACE = QStringLiteral("0000001012345678901402168");
    TBoleto021 layout;
    layout.PreencherBoleto(t);
    for (const char *nome : {"txtChaveASBACE1", "txtChaveASBACE3"})
        EXPECT_EQ(layout.Rotulo(QString::fromLatin1(nome))->caption,
                  QStringLiteral("CHAVE ASBACE: 1234567812345678901402131"));
}

TEST_F(BoletoLayout, OptionalRegionsMoveTheCompensationPartToASecondPage)
{
    TbolTitulo t;
    preencherBoleto(t, Itau);
    TBoleto padrao;
    padrao.PreencherBoleto(t);
    padrao.prepare();
    EXPECT_EQ(padrao.pageCount(), 1);

    // Both regions are switched on in the same title, and a new layout is filled from it; the
    // first layout keeps the single page it was prepared with.
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    TBoleto completo;
    completo.PreencherBoleto(t);
    completo.prepare();
    // Fatal, because the checks below access the second page.
    ASSERT_EQ(completo.pageCount(), 2);
    EXPECT_TRUE(completo.page(0).texts().contains(QStringLiteral("Comprovante de Entrega")));
    EXPECT_TRUE(completo.page(0).texts().contains(QStringLiteral("Ficha de Registro")));
    EXPECT_TRUE(
        completo.page(1).texts().contains(QStringLiteral("Autenticação mecânica - Ficha de Compensação")));
    QStringList mensagem;
    // GerarPDF builds a layout of its own from the title, so two pages here show that the regions
    // follow the title's options and not something set on the layout above.
    const QString pdf = t.GerarPDF(QStringLiteral("X"), QStringLiteral("A"), mensagem);
    EXPECT_TRUE(executar(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
    completo.pageImage(0, 110).save(QStringLiteral(VALTRINO_TEST_OUT "/boleto_itau_optional_regions.png"));
}

TEST_F(BoletoLayout, PagePicturesAreMonochrome)
{
    TbolTitulo t;
    preencherBoleto(t, Itau);
    const QImage pagina = t.ImagemBoleto();
    // A4 at 96 dots per inch: 210 mm is 793.7 pixels and 297 mm is 1122.5, rounded up to 794 and
    // 1123.
    EXPECT_EQ(pagina.size(), QSize(794, 1123));
    EXPECT_EQ(pagina.format(), QImage::Format_Mono);
    const QImage ficha = t.ImagemFichaCompensacao();
    // The cut is 403 rows high and is scaled to 404, which is 1123 - 719, at the full width of the
    // page.
    EXPECT_EQ(ficha.size(), QSize(794, 1123 - 719));
}

} // namespace

namespace
{

// "V" shows the preview after the file is written, titled with the report
// title; any other first character ("i" in lower case too) writes the file only.
TEST_F(BoletoLayout, OperationPreviewsAfterThePdfOnlyWithV)
{
    int previas = 0;
    // The hook answers modal windows in place of a user; without it the preview would wait for
    // someone to close it. It stays active until the test ends, so it counts the later calls as
    // well.
    ScopedModalHook hook([&](ModalRequest &request) {
        ++previas;
        EXPECT_NE(dynamic_cast<ReportPreview *>(request.window), nullptr);
        // Caption and file count are checked for the first preview only, since by the second one
        // more files have been written. Finding one file at this moment proves that the PDF is
        // complete before the preview opens.
        if (previas == 1) {
            EXPECT_EQ(request.caption,
                      QStringLiteral(" Cobrança - NF4521-1  Banco Itaú S.A. - Sacado: José da Silva Araújo"));
            EXPECT_EQ(QDir(pasta_.path()).entryList(QDir::Files).size(), 1);
        }
        return ModalResult::OK;
    });
    TbolTitulo t;
    preencherBoleto(t, Itau);
    QStringList mensagem;
    t.GerarPDF(QStringLiteral("V"), QStringLiteral("A"), mensagem);
    EXPECT_EQ(previas, 1);
    // A new document number gives the next file a name of its own, even within the same second.
    t.NumeroDocumento = QStringLiteral("NF4522-1");
    t.GerarPDF(QStringLiteral("i"), QStringLiteral("A"), mensagem);
    t.GerarPDF({}, QStringLiteral("A"), mensagem);
    EXPECT_EQ(previas, 1);
    // Visualizar fills its own layout and previews it without going through GerarPDF, so the count
    // rises by one.
    t.Visualizar();
    EXPECT_EQ(previas, 2);
}

} // namespace

namespace
{

// Instruction lines: the standard ones built from the title's values, the
// title's own (first for bank 329), and those of correspondent 320 by layout.
TEST_F(BoletoLayout, InstructionLinesByBankAndLayout)
{
    // The standard lines in their printed order, joined by "|" so that each case can split them.
    // %1 is the limit for the rebate, which is the title's due date and so differs between cases.
    const QString padrao =
        QStringLiteral("Protestar em 30/06/2025|Conceder abatimento de R$ 5,00 para pagamento até "
                       "%1|Cobrar juros de R$ 0,50 por dia de atraso para pagamento a partir de "
                       "21/05/2025");
    const QString proprias = QStringLiteral("Não receber após 30 dias do vencimento");
    // Printed for correspondent 320 by the general layout. The unregistered one prints just the
    // company and address lines, and TBoleto021 prints none of the three.
    const QString fiduciario =
        QStringLiteral("Titulo cedido fiduciariamente, não pagar diretamente a Exemplo "
                       "Comércio de Grãos S.A.");
    const QString cnpj = QStringLiteral("Exemplo Comércio de Grãos S.A. CNPJ: 12345678000199");
    const QString endereco = QStringLiteral("Rua XV, 12 - 80020000 Centro Curitiba PR");
    struct Caso {
        const char *nome;
        const char *descricao;
        const char *correspondente;
        // 1 asks for the standard lines and 0 leaves just the title's own. Within the table below,
        // the bare name still means the string above, not this field.
        int padrao;
        QStringList esperado;
    } casos[] = {
        {"qi_own_lines_first",
         "banco=329;ag=0001;codced=123456789;digced=0;conta=1234567;cart=1;nn=123456789012;venc=2025-09-09;"
         "valor=1",
         "", 1, QStringList{proprias} + padrao.arg(QStringLiteral("09/09/2025")).split(u'|')},
        {"itau_320_three_lines", DescricaoItau, "320", 1,
         padrao.arg(QStringLiteral("10/05/2024")).split(u'|') +
             QStringList{proprias, fiduciario, cnpj, endereco}},
        {"itau_no_standard_lines", DescricaoItau, "", 0, QStringList{proprias}},
        {"banestes_no_320_lines",
         "banco=021;ag=0123;codced=12345678901;digced=2;conta=1234567890;dc=1;cart=11;nn=12345678;venc=2025-"
         "04-15;"
         "valor=10050",
         "320", 1, padrao.arg(QStringLiteral("15/04/2025")).split(u'|') + QStringList{proprias}},
        {"hsbc_unregistered_320_two_lines",
         "banco=399;ag=0123;conta=12345;dc=67;codced=1234567;cart=CNR;nn=1234567890123456;reg=0;jul=1405;"
         "venc=2025-05-20;valor=8800",
         "320", 1,
         padrao.arg(QStringLiteral("20/05/2025")).split(u'|') + QStringList{proprias, cnpj, endereco}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TbolTitulo t;
        preencherBoleto(t, QString::fromLatin1(caso.descricao));
        t.Cedente.RazaoSocial = QStringLiteral("Exemplo Comércio de Grãos S.A.");
        t.Cedente.Endereco.Rua = QStringLiteral("Rua XV");
        t.Cedente.Endereco.Numero = QStringLiteral("12");
        t.Cedente.Endereco.CEP = QStringLiteral("80020000");
        t.Cedente.Endereco.Bairro = QStringLiteral("Centro");
        t.Cedente.Endereco.Cidade = QStringLiteral("Curitiba");
        t.Cedente.Endereco.Estado = QStringLiteral("PR");
        t.Cedente.ContaBancaria.BancoCorrespondente = QString::fromLatin1(caso.correspondente);
        t.GeraObsevacaoPadraoVariaveis = caso.padrao;
        // These values reappear in the expected text: 500 cents as R$ 5,00, 50 cents a day as R$
        // 0,50, and the two dates as 30/06/2025 and 21/05/2025. No discount is set, so no discount
        // line is expected.
        t.DataProtesto = DateTime::fromDate(2025, 6, 30);
        t.ValorAbatimento = Currency::fromCents(500);
        t.ValorMoraJuros = Currency::fromCents(50);
        t.DataMoraJuros = DateTime::fromDate(2025, 5, 21);
        // The layout is chosen from the title here, because the lines of correspondent 320 depend
        // on the layout class and not just on the bank.
        const auto layout = CriarLayoutBoleto(t);
        layout->PreencherBoleto(t);
        EXPECT_EQ(layout->LinhasInstrucoes(), caso.esperado)
            << qPrintable(layout->LinhasInstrucoes().join(u'\n'));
    }
}

} // namespace

namespace
{

// What a bank's reader needs of the printed bars (FEBRABAN): narrow bars of
// 0.254 to 0.33 mm, wide ones 2.25 to 3 times as wide, about 13 mm high, and a
// quiet zone on both sides that nothing else is drawn into.
TEST_P(BoletoPdf, BarCodeHasTheSizeBankReadersAccept)
{
    TbolTitulo t;
    preencherBoleto(t, QString::fromLatin1(GetParam().descricao));
    const auto layout = CriarLayoutBoleto(t);
    layout->PreencherBoleto(t);
    layout->prepare();
    // The compensation part, which carries the bar code, is on the last page however many pages
    // come before it.
    const ReportPreparedPage &pagina = layout->page(layout->pageCount() - 1);
    QRectF barras;
    // The starting values lie beyond any real bar. If no black rectangle were found, the narrow
    // width would stay at 1e9 and fail its upper limit.
    double estreita = 1e9, larga = 0;
    for (const ReportPreparedElement &e : pagina.elements)
        if (e.kind == ReportPreparedElement::Kind::Rectangle && e.brush == QColor(Qt::black)) {
            // Bars are recognized as black filled rectangles, and their union gives the extent of
            // the whole code. Another black filled box on this page would be measured as a bar and
            // spoil the widths and the height.
            barras = barras.isNull() ? e.rect : barras.united(e.rect);
            estreita = std::min(estreita, e.rect.width());
            larga = std::max(larga, e.rect.width());
        }
    // The small tolerance absorbs floating-point error when a width sits exactly on the limit.
    EXPECT_GE(estreita, 0.254 - 1e-6);
    EXPECT_LE(estreita, 0.33);
    EXPECT_GE(larga / estreita, 2.25);
    EXPECT_LE(larga / estreita, 3.0 + 1e-6);
    EXPECT_NEAR(barras.height(), 13, 0.3);
    const double silencio = 6.35;
    EXPECT_GE(barras.left(), silencio);
    // The zone grows sideways only; text just above or below the bars is allowed.
    const QRectF zona = barras.adjusted(-silencio, 0, silencio, 0);
    for (const ReportPreparedElement &e : pagina.elements) {
        if (e.kind == ReportPreparedElement::Kind::Rectangle && e.brush == QColor(Qt::black))
            continue;
        // A line is described by its two end points, which may run right to left or upwards;
        // normalizing avoids a rectangle with negative sides.
        const QRectF area = e.kind == ReportPreparedElement::Kind::Line
                                ? QRectF(e.line.p1(), e.line.p2()).normalized()
                                : e.rect;
        // Blank text puts no ink on the paper, so its box may overlap the quiet zone.
        if (e.kind == ReportPreparedElement::Kind::Text && e.text.trimmed().isEmpty())
            continue;
        // A horizontal or vertical line has a rectangle with no height or no width, and QRectF
        // reports no intersection for such a rectangle. Growing each area by 0.01 mm lets these
        // lines be detected.
        EXPECT_FALSE(zona.intersects(area.adjusted(-0.01, -0.01, 0.01, 0.01)))
            << qPrintable(e.text) << " at " << area.x() << "," << area.y();
    }
}

} // namespace
