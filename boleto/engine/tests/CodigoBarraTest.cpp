/*
 * Checks the bar code of a payment title from its fields down to its pixels. A helper fills a
 * title, CodigoBarra turns it into 44 digits or throws, and the TbolCobCodBar it returns gives the
 * digitable line, the bar pattern and the picture. Expected values are mostly literals, so a
 * change in field order, due-date factor or check digits shows up as a different string. The last
 * test has an external program read the picture.
 */
#include "boleto/engine/bolCobranca.h"

#include "platform/types/Exception.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Itaú, agency 0057, account 12345, portfolio 109, nosso número 12345678: the
// bank manual's title.
void titulo341(TbolTitulo &t, DateTime vencimento, std::int64_t centavos)
{
    // The last 25 digits of the code are built from these texts: 109, 12345678, a digit 0, 0057,
    // 12345, a digit 7 and 000. A change here breaks the literals in the tests below.
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0057");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("12345");
    t.Carteira = QStringLiteral("109");
    t.NossoNumero = QStringLiteral("12345678");
    t.DataVencimento = vencimento;
    t.ValorDocumento = Currency::fromCents(centavos);
}

// Turns the exception into its text so that a table row can compare messages. A call that succeeds
// gives "(no error)", which equals none of the expected messages and so fails the row.
QString mensagemDe(TbolTitulo &t)
{
    try {
        t.CodigoBarra();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

TEST(CodigoBarra, ItauWorkedExample)
{
    TbolTitulo t;
    titulo341(t, DateTime::fromDate(2024, 5, 10), 123456);
    const TbolCobCodBar cb = t.CodigoBarra();
    // Reads as bank 341, currency digit 9, general digit 5, factor 9712 (days from 07/10/1997 to
    // 10/05/2024), the amount in cents as 0000123456, then the bank's own 25 digits.
    EXPECT_EQ(cb.Codigo, QStringLiteral("34195971200001234561091234567800057123457000"));
    // The line reorders the same digits: 3419 with the first five of the bank's 25, then the other
    // twenty in two groups of ten. Each of these three fields ends in its own check digit (3, 6
    // and 1). The general digit and the factor with the amount follow.
    EXPECT_EQ(cb.LinhaDigitavel(), QStringLiteral("34191.09123 34567.800056 71234.570001 5 97120000123456"));
    EXPECT_TRUE(t.ChaveASBACE.isEmpty());
}

// Just the amount differs between rows. With weights 2 to 9 from the right the other digits add up
// to 700, and the last three amount digits weigh 5, 4 and 3. So 1,07 gives 700 + 5 + 21 = 726,
// remainder 0; 1,00 gives 705, remainder 1; 1,03 gives 714, remainder 10; 1,04 gives 717,
// remainder 2 and digit 9.
TEST(CodigoBarra, GeneralDigitMapsRemainders0_1And10To1)
{
    struct Caso {
        const char *nome;
        std::int64_t centavos;
        const char *codigo;
    } casos[] = {
        {"remainder_0", 107, "34191971200000001071091234567800057123457000"},
        {"remainder_1", 100, "34191971200000001001091234567800057123457000"},
        {"remainder_10", 103, "34191971200000001031091234567800057123457000"},
        {"remainder_2", 104, "34199971200000001041091234567800057123457000"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TbolTitulo t;
        titulo341(t, DateTime::fromDate(2024, 5, 10), c.centavos);
        EXPECT_EQ(t.CodigoBarra().Codigo, QString::fromLatin1(c.codigo));
    }
}

TEST(CodigoBarra, FactorAfterThe2025RestartAndTheLargestAmount)
{
    TbolTitulo t;
    // The factor has four digits and reaches 9999 on 21/02/2025, so the next day starts again at
    // 1000.
    titulo341(t, DateTime::fromDate(2025, 2, 22), 123456);
    TbolCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo, QStringLiteral("34192100000001234561091234567800057123457000"));
    EXPECT_EQ(cb.LinhaDigitavel(), QStringLiteral("34191.09123 34567.800056 71234.570001 2 10000000123456"));

    // Refilling the same title must leave nothing of the first result behind. The date is 313 days
    // after the restart, hence 1313, and the amount fills all ten positions.
    titulo341(t, DateTime::fromDate(2026, 1, 1), 9999999999);
    cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo, QStringLiteral("34196131399999999991091234567800057123457000"));
}

TEST(CodigoBarra, HalfCentRoundsAwayFromZero)
{
    TbolTitulo t;
    titulo341(t, DateTime::fromDate(2024, 5, 10), 0);
    // Given as text because fromCents cannot express half a cent. 1234.555 must become 123456
    // cents, not 123455.
    t.ValorDocumento = Currency::fromString(QStringLiteral("1234.555"));
    EXPECT_EQ(t.CodigoBarra().Codigo.mid(9, 10), QStringLiteral("0000123456"));
}

TEST(CodigoBarra, RefusesTitlesItCannotEncode)
{
    // Each row breaks one rule and keeps the other inputs valid, so the message can come from that
    // rule alone. The third amount is one cent above the largest that fits.
    struct Caso {
        const char *nome;
        DateTime vencimento;
        Currency valor;
        const char *mensagem;
    } casos[] = {
        {"no_due_date", DateTime(), Currency::fromCents(100),
         "O título não tem data de vencimento: o código de barras não pode ser gerado."},
        {"due_before_base", DateTime::fromDate(1997, 1, 31), Currency::fromCents(100),
         "A data de vencimento 31/01/1997 é anterior a 07/10/1997, início do fator de vencimento: o código "
         "de "
         "barras não pode ser gerado."},
        {"amount_over_ten_positions", DateTime::fromDate(2024, 5, 10), Currency::fromCents(10000000000),
         "O valor do documento 100.000.000,00 não cabe no código de barras (de 0,00 a 99.999.999,99): o "
         "código de "
         "barras não pode ser gerado."},
        {"negative_amount", DateTime::fromDate(2024, 5, 10), Currency::fromCents(-1),
         "O valor do documento -0,01 não cabe no código de barras (de 0,00 a 99.999.999,99): o código de "
         "barras "
         "não pode ser gerado."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TbolTitulo t;
        titulo341(t, c.vencimento, 0);
        t.ValorDocumento = c.valor;
        EXPECT_EQ(mensagemDe(t), QString::fromUtf8(c.mensagem));
    }
}

TEST(CodigoBarra, BankLookupMessagesNameTheFittedCode)
{
    struct Caso {
        const char *nome;
        const char *codigo;
        const char *mensagem;
    } casos[] = {
        {"unknown_bank", "999", "Os boletos para o banco 999 não estão disponíveis"},
        {"code_41_is_041", "41", "Os boletos para o banco 041 não estão disponíveis"},
        {"empty_code", "", "Os boletos para o banco 000 não estão disponíveis"},
        {"no_plugin_229", "229", "Os boletos para o banco 229 não estão disponíveis"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TbolTitulo t;
        titulo341(t, DateTime::fromDate(2024, 5, 10), 100);
        // Replaces the 341 set by the helper. Date and amount stay valid, so the bank lookup is
        // what fails.
        t.Cedente.ContaBancaria.Banco.SetCodigo(QString::fromUtf8(c.codigo));
        EXPECT_EQ(mensagemDe(t), QString::fromUtf8(c.mensagem));
        // The digit calculation needs the bank's plugin too and must fail with the same text.
        // Without ADD_FAILURE a call that throws nothing would pass unseen.
        try {
            t.CalcularDigitoNossoNumero();
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST(CodigoBarra, NonDigitInAnInputFailsWithTheConversionError)
{
    TbolTitulo t;
    titulo341(t, DateTime::fromDate(2024, 5, 10), 100);
    t.NossoNumero = QStringLiteral("1234A678");
    EXPECT_THROW(t.CodigoBarra(), EConvertError);
}

TEST(TbolCobCodBar, InterleavedTwoOfFivePattern)
{
    TbolCobCodBar cb;
    cb.Codigo = QStringLiteral("12");
    // Start 0000, the pair, stop 100. Digit 1 (10001) gives the bars and digit 2 (01001) the
    // spaces, taken alternately: 10 01 00 00 11.
    EXPECT_EQ(cb.PadraoBarras(), QStringLiteral("00001001000011100"));
    // Digits are coded in pairs, so an odd count gets a leading zero: "5" is drawn as "05".
    cb.Codigo = QStringLiteral("5");
    EXPECT_EQ(cb.PadraoBarras(), QStringLiteral("00000100111000100"));
    cb.Codigo = QStringLiteral("1A");
    EXPECT_EQ(cb.PadraoBarras(), QStringLiteral("Erro"));
}

TEST(TbolCobCodBar, PictureDrawsBarsOfOneAndThreePixels)
{
    TbolCobCodBar cb;
    cb.Codigo = QStringLiteral("12");
    // 0000 1001000011 100: narrow 1 px, wide 3 px, bars on even elements.
    const QImage img = cb.Imagem();
    ASSERT_EQ(img.height(), 50);
    // Row 25, halfway down, becomes text with one character per pixel, so a failure shows the bars
    // themselves.
    QString linha;
    for (int x = 0; x < img.width(); ++x)
        linha += qGray(img.pixel(x, 25)) < 128 ? u'#' : u'.';
    EXPECT_EQ(linha, QStringLiteral("#.#.###.#...#.#.###...###.#"));
    // Column 4 is the first pixel of the first wide bar; it must be black in the top and bottom
    // rows, so the bars run the full height.
    EXPECT_EQ(qGray(img.pixel(4, 0)), 0);
    EXPECT_EQ(qGray(img.pixel(4, 49)), 0);

    // Start 4 px, each digit 2 wide and 3 narrow elements (9 px), stop 5 px.
    cb.Codigo = QStringLiteral("34195971200001234561091234567800057123457000");
    EXPECT_EQ(cb.Imagem().width(), 4 + 44 * (3 + 2 * 3) + (2 + 3));

    // PadraoBarras answers "Erro" for such a code, yet the picture must still be a usable image,
    // not a null one.
    cb.Codigo = QStringLiteral("34X");
    EXPECT_FALSE(cb.Imagem().isNull());
}

} // namespace

namespace {

// The picture, read back by an independent decoder (zbar): the bars must carry
// the same 44 digits. A white margin is added, as printed boletos have.
TEST(TbolCobCodBar, PictureIsReadBackByABarCodeReader)
{
    TbolCobCodBar cb;
    cb.Codigo = QStringLiteral("34195971200001234561091234567800057123457000");
    const QImage barras = cb.Imagem();
    QImage pagina(barras.width() + 40, barras.height() + 40, QImage::Format_Grayscale8);
    pagina.fill(255);
    // One byte is copied per pixel, so Imagem has to return an 8-bit format. The offset of 20 in
    // both directions centres the bars in the page.
    for (int y = 0; y < barras.height(); ++y)
        memcpy(pagina.scanLine(y + 20) + 20, barras.constScanLine(y), size_t(barras.width()));
    // The directory is deleted with this object, so it must live until the reader has finished.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("codigo.png"));
    // Doubling with the default fast scaling keeps edges sharp: bars become 2 and 6 pixels wide.
    ASSERT_TRUE(pagina.scaled(pagina.width() * 2, pagina.height() * 2).save(arquivo));

    QProcess zbar;
    // All symbologies are turned off first and then interleaved 2 of 5 alone is turned on, so the
    // digits cannot come from a reading as another code.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                           QStringLiteral("-Sdisable"), QStringLiteral("-Si25.enable"), arquivo});
    // Also false when the program cannot be started, so zbarimg must be installed for this test to
    // pass.
    ASSERT_TRUE(zbar.waitForFinished(30000));
    EXPECT_EQ(QString::fromLatin1(zbar.readAllStandardOutput()).trimmed(), cb.Codigo);
}

} // namespace
