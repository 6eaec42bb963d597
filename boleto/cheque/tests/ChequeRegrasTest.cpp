// The parts of a printed cheque without windows or database: the amount in
// words split over two lines, the payee, and the faces on a form of two
// cheques to a sheet against a golden file laid out by hand
// (tests/data/golden_cheque.py).
#include "boleto/cheque/ChequeImpressao.h"
#include "platform/matrix/MatrixPrinter.h"
#include "testsupport/EscPNotation.h"

#include <gtest/gtest.h>

namespace {

// Builds the padding for the expected strings, so each expected length can be read as a sum:
// Asteriscos(53) plus a closing parenthesis is 54 characters.
QString Asteriscos(int n)
{
    return QString(n, u'*');
}

// Takes the amount as text with a decimal point, so the cents of a case are never written as a
// binary floating-point literal.
Currency Valor(const char *texto)
{
    return Currency::fromString(QString::fromLatin1(texto));
}

} // namespace

// Each case checks both lines, because the length of the words decides how the second one is
// built. If the words end on the first line with their parenthesis, the second is a filler with
// its own pair of parentheses. Otherwise the second carries what is left, padded to 53 characters,
// and then the closing one: "SEIS CENTAVOS" is 13 characters, so 40 asterisks follow.
TEST(ChequeRegras, AmountInWordsOnTwoLines)
{
    const struct {
        const char *caso;
        const char *valor;
        // When true, the figures in parentheses come before the words and use up room on the first
        // line: "(1.234,56)(" takes 11 characters, and 11 + 44 gives 55.
        bool imprimirValor;
        QString linha1, linha2;
    } casos[] = {
        // 53 characters: the first line closes itself; the second is only asterisks.
        {"53 caracteres", "126.43", false, QStringLiteral("(CENTO E VINTE E SEIS REAIS E QUARENTA E TRêS CENTAVOS)"),
         u'(' + Asteriscos(55) + u')'},
        // 54 and 55: the first line ends without ")", the second closes.
        {"54 caracteres", "125.69", false, QStringLiteral("(CENTO E VINTE E CINCO REAIS E SESSENTA E NOVE CENTAVOS"),
         Asteriscos(53) + u')'},
        {"55 caracteres", "124.95", false, QStringLiteral("(CENTO E VINTE E QUATRO REAIS E NOVENTA E CINCO CENTAVOS"),
         Asteriscos(53) + u')'},
        // Split at the fixed position 55, whatever falls there.
        {"duas linhas", "1234.56", false,
         QStringLiteral("(UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E "),
         QStringLiteral("SEIS CENTAVOS") + Asteriscos(40) + u')'},
        // With the figures: at most 44 characters of words after "(1.234,56)(".
        {"com valor, duas linhas", "1234.56", true,
         QStringLiteral("(1.234,56)(UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E C"),
         QStringLiteral("INQUENTA E SEIS CENTAVOS") + Asteriscos(29) + u')'},
        {"com valor, uma linha", "21", true,
         QStringLiteral("(21,00)(VINTE E UM REAIS") + Asteriscos(29) + u')', u'(' + Asteriscos(57) + u')'},
    };
    for (const auto &c : casos) {
        // Names the case in a failure message, as the two expectations below are shared by the
        // whole table.
        SCOPED_TRACE(c.caso);
        const ExtensoCheque e = LinhasExtensoCheque(Valor(c.valor), c.imprimirValor);
        EXPECT_EQ(e.linha1, c.linha1);
        EXPECT_EQ(e.linha2, c.linha2);
    }
}

TEST(ChequeRegras, PayeeFilledWithAsterisksUpTo55)
{
    // 40 characters plus 15 asterisks make 55. An empty name gives a line of asterisks only, and a
    // name of 60 comes back whole: 55 is the width to fill, not a limit to cut at.
    EXPECT_EQ(NominalCheque(QString(40, u'N')), QString(40, u'N') + Asteriscos(15));
    EXPECT_EQ(NominalCheque(QString()), Asteriscos(55));
    EXPECT_EQ(NominalCheque(QString(60, u'N')), QString(60, u'N'));
    // The text stops at the month, with a two-digit day. The layout has a separate position for
    // the year, linhaAno and colunaAno.
    EXPECT_EQ(CidadeDataCheque(QStringLiteral("São Paulo"), DateTime::fromDate(2026, 3, 5)),
              QStringLiteral("São Paulo, 05    Março"));
}

TEST(ChequeRegras, FacesTwoToASheetWithAndWithoutTheFigures)
{
    LeiauteCheque bradesco;
    bradesco.oitavos = true;
    bradesco.largura = 85;
    // With three faces below, two to a sheet fills the first and leaves one cheque for the second.
    bradesco.quantidadeCheques = 2;
    bradesco.quantidadeLinhas = 30;
    bradesco.linhaValor = 3, bradesco.colunaValor = 62;
    bradesco.linhaExtenso1 = 7, bradesco.colunaExtenso1 = 14;
    bradesco.linhaExtenso2 = 9, bradesco.colunaExtenso2 = 4;
    bradesco.linhaNominal = 12, bradesco.colunaNominal = 8;
    bradesco.linhaData = 15, bradesco.colunaData = 40;
    bradesco.linhaAno = 15, bradesco.colunaAno = 74;
    const QString cidade = QStringLiteral("São Paulo");
    // The last member switches the figures before the words, so the sheet mixes one face without
    // them and two with them.
    const QList<FaceCheque> faces = {
        {Valor("126.43"), QStringLiteral("Distribuidora Aurora Ltda"), DateTime::fromDate(2026, 12, 15), cidade, false},
        {Valor("1234.56"), QStringLiteral("Transportes Boa Viagem Ltda"), DateTime::fromDate(2026, 12, 16), cidade, true},
        {Valor("21"), QStringLiteral("Oficina Mecânica Central"), DateTime::fromDate(2026, 3, 17), cidade, true},
    };
    EscpMatrixPrinter impressora;
    // The form is set from the layout before open() starts the document; the verso test keeps the
    // same order.
    FormularioCheque(impressora, bradesco, true);
    impressora.open(QStringLiteral("Cheques"));
    EscreveFaces(impressora, bradesco, faces);
    EXPECT_EQ(impressora.document()->pageCount(), 2) << "the third cheque starts a new sheet at slot 0";
    // Both sides pass through EncodeEscP, so the printer stream and the golden file are compared
    // in the same notation.
    EXPECT_EQ(EncodeEscP(impressora.document()->toEscP()).toStdString(),
              EncodeEscP(ReadEscPGolden(QStringLiteral(VALTRINO_TEST_DATA "/faces_bradesco.escp"))).toStdString());
}

TEST(ChequeRegras, VersoTextNamesTheBankNumberOrTheTitle)
{
    // A third member of "." or "-" counts as no bank number, and the title's own number is
    // printed: NF1 and 7. With "10902" present, that replaces NF2.
    EXPECT_EQ(TextoVerso({{QStringLiteral("DUP"), QStringLiteral("NF1"), QStringLiteral(".")},
                          {QStringLiteral("DUP"), QStringLiteral("NF2"), QStringLiteral("10902")},
                          {QStringLiteral("NP"), QStringLiteral("7"), QStringLiteral("-")}}),
              QStringLiteral("DUP-NF1, DUP-10902, NP-7"));
    // 25 characters: 20 after the fixed text, 5 on the next line; two to a
    // sheet, the second at largura + 5.
    LeiauteCheque l;
    l.largura = 70;
    l.quantidadeCheques = 2;
    l.quantidadeLinhas = 12;
    l.linhaExtenso1 = 4;
    EscpMatrixPrinter impressora;
    FormularioCheque(impressora, l, false);
    impressora.open(QStringLiteral("Verso"));
    // The empty text in the middle is there to show that it is skipped: Z must land in the second
    // slot of the same sheet.
    EscreveVersos(impressora, l, {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), QString(), QStringLiteral("Z")});
    const MatrixDocument &d = *impressora.document();
    // The fixed text starts at column 5 and is 41 characters long with its two trailing spaces, so
    // the titles start at 46. The second slot adds the width of 70 to both: 75 and 116.
    EXPECT_EQ(d.lineText(1, 4), QStringLiteral("5:Este cheque destina-se ao pagamento de:  | 46:ABCDEFGHIJKLMNOPQRST | "
                                               "75:Este cheque destina-se ao pagamento de:  | 116:Z"));
    // The remainder goes back to column 5, under the fixed text and not under the titles.
    EXPECT_EQ(d.lineText(1, 5), QStringLiteral("5:UVWXY"));
    EXPECT_EQ(d.pageCount(), 1) << "a cheque without titles takes no slot";
}
