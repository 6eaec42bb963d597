/*
 * Checks the bytes a matrix document produces and the preview built from the same document. The
 * byte tests compare against a readable ESC/P notation through ExpectBytes, covering placement,
 * the prologue for each pitch, cleaning of text and refused settings. The last test reads the page
 * lines first and then drives the preview window through its buttons.
 */
#include "platform/matrix/MatrixDocument.h"
#include "platform/matrix/MatrixPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/tests/UiTestApp.h"
#include "platform/types/Exception.h"
#include "testsupport/EscPNotation.h"

#include <gtest/gtest.h>

namespace {

// The expected notation is decoded and encoded again, so both sides come from the same encoder and
// differences in spelling do not matter. A failure shows readable codes instead of raw bytes.
void ExpectBytes(const QByteArray &actual, const QString &notation)
{
    EXPECT_EQ(EncodeEscP(actual).toStdString(), EncodeEscP(DecodeEscP(notation)).toStdString());
}

TEST(MatrixDocument, PlacesTextsByLineAndColumnWithStylesAndPages)
{
    MatrixDocument doc({82, 24, 12, 6});
    // Column 67 is written before column 1 on purpose: the output must run from left to right
    // whatever the order of the calls.
    doc.write(2, 67, QStringLiteral("20/12/2026"), MatrixStyle::B12);
    doc.write(2, 1, QStringLiteral("São Paulo"));
    doc.write(4, 44, QStringLiteral("x"), MatrixStyle::C17);
    doc.newPage();
    // Column 3 gives 2 * 5 = 10: positions follow the page's 12 cpi even where the text itself has
    // another pitch.
    doc.write(1, 3, QStringLiteral("b"), MatrixStyle::C20);

    // Column 67 at 12 cpi: 66 * 5 = 330 = 74 + 256. Column 44 at 12 cpi: 215.
    ExpectBytes(doc.toEscP(), QStringLiteral("{ESC}@{ESC}2{ESC}C{24}{ESC}M{DC2}\n"
                                             "{CR}{LF}\n"
                                             "{ESC}${0}{0}Sao Paulo"
                                             "{ESC}${74}{1}{ESC}M{DC2}{ESC}E20/12/2026{ESC}F{ESC}M{DC2}{CR}{LF}\n"
                                             "{CR}{LF}\n"
                                             "{ESC}${215}{0}{ESC}P{SI}x{ESC}M{DC2}{CR}{LF}\n"
                                             "{FF}\n"
                                             "{ESC}${10}{0}{ESC}M{SI}b{ESC}M{DC2}{CR}{LF}\n"
                                             "{FF}"));
    EXPECT_EQ(doc.pageCount(), 2);
    // The stored text keeps its accent; only the printed bytes are folded to "Sao".
    EXPECT_EQ(doc.lineText(1, 2), QStringLiteral("1:São Paulo | 67:20/12/2026"));
}

TEST(MatrixDocument, PrologueFollowsPitchAndLineAdvance)
{
    struct Case {
        int pitch, lpi;
        const char *prologue;
    };
    // Line advance 6 selects ESC 2 and 8 selects ESC 0. Pitches 17 and 20 are the codes of 10 and
    // 12 with SI in place of DC2.
    const Case cases[] = {
        {10, 6, "{ESC}@{ESC}2{ESC}C{66}{ESC}P{DC2}"},
        {12, 8, "{ESC}@{ESC}0{ESC}C{66}{ESC}M{DC2}"},
        {17, 6, "{ESC}@{ESC}2{ESC}C{66}{ESC}P{SI}"},
        {20, 8, "{ESC}@{ESC}0{ESC}C{66}{ESC}M{SI}"},
    };
    for (const Case &c : cases) {
        MatrixDocument doc({80, 66, c.pitch, c.lpi});
        // An empty page is a form feed.
        ExpectBytes(doc.toEscP(), QString::fromLatin1(c.prologue) + QStringLiteral("{FF}"));
    }
    // Column 44 at 17 cpi: 43 * 60 / 17 = 151.8, rounded to 152.
    MatrixDocument doc({80, 66, 17, 6});
    doc.write(1, 44, QStringLiteral("y"));
    // 152 is 0x98, sent low byte first. The explicit length keeps the NUL in the pattern, whose
    // six bytes end at the CR.
    EXPECT_TRUE(doc.toEscP().contains(QByteArray("\x1b$\x98\x00y\r\n", 6)));
}

TEST(MatrixDocument, TextCannotCarryPrinterCommands)
{
    MatrixDocument doc({80, 66, 10, 6});
    // ESC, tab and 0x7f become blanks, ç is folded to c, and Ü comes out as '?'. The '@' after the
    // ESC therefore prints as a plain character instead of resetting the printer.
    doc.write(1, 1, QStringLiteral("a\x1b" "@b\tçÜ\x7f"));
    ExpectBytes(doc.toEscP(), QStringLiteral("{ESC}@{ESC}2{ESC}C{66}{ESC}P{DC2}{ESC}${0}{0}a @b c? {CR}{LF}{FF}"));

    // With the last field false, é is not folded to e and leaves as '?'.
    MatrixPageSetup raw{80, 66, 10, 6, false};
    MatrixDocument keep(raw);
    keep.write(1, 1, QStringLiteral("é"));
    EXPECT_TRUE(keep.toEscP().contains("?\r\n"));
}

TEST(MatrixDocument, RefusesPlacesAndSettingsThePrinterHasNot)
{
    MatrixDocument doc({82, 24, 12, 6});
    EXPECT_THROW(doc.write(0, 1, QStringLiteral("x")), Exception);
    EXPECT_THROW(doc.write(25, 1, QStringLiteral("x")), Exception);
    EXPECT_THROW(doc.write(1, 0, QStringLiteral("x")), Exception);
    EXPECT_NO_THROW(doc.write(24, 90, QStringLiteral("x")));
    EXPECT_THROW(MatrixDocument({80, 66, 15, 6}), Exception);
    EXPECT_THROW(MatrixDocument({80, 66, 10, 7}), Exception);
    EXPECT_THROW(MatrixDocument({80, 0, 10, 6}), Exception);
}

} // namespace

// The preview shows each page as the form prints it: texts at their columns
// (folded, control characters blank), a later text covering an earlier one,
// every line of the form; the buttons walk the pages.
TEST(MatrixPreview, ShowsEachPageAsTheFormPrintsIt)
{
    uiTestApp();
    MatrixDocument doc({20, 4, 10, 6});
    doc.write(1, 3, QStringLiteral("Guia Trânsito"));
    // The text starts at column 3, so its "Tr" stands at columns 8 and 9, where "XY" replaces it.
    // The condensed style does not shift the preview's columns.
    doc.write(1, 8, QStringLiteral("XY"), MatrixStyle::C17);
    // CR and LF turn into one blank each, so the text stays on its line.
    doc.write(3, 1, QStringLiteral("a\r\nb"));
    doc.newPage();
    // Starts at column 18 of 20 and runs past the edge; the preview does not cut it.
    doc.write(2, 18, QStringLiteral("longo demais"));

    EXPECT_EQ(doc.pageLines(1), (QStringList{QStringLiteral("  Guia XYansito"), QString(), QStringLiteral("a  b"), QString()}));

    auto *janela = Form::CreateForm<TF_VisualizaMatricial>(nullptr, doc, QStringLiteral("Teste"));
    EXPECT_EQ(janela->Paginas(), 2);
    // Four lines joined give three line breaks; the final one stands before the empty fourth line.
    EXPECT_EQ(janela->M_Pagina->Text(), QStringLiteral("  Guia XYansito\n\na  b\n"));
    EXPECT_FALSE(janela->B_Anterior->isEnabled());
    janela->B_Proxima->Click();
    EXPECT_EQ(janela->PaginaAtual(), 2);
    EXPECT_EQ(janela->M_Pagina->Text(), QStringLiteral("\n                 longo demais\n\n"));
    EXPECT_EQ(janela->L_Pagina->text(), QStringLiteral("Página 2 de 2"));
    EXPECT_FALSE(janela->B_Proxima->isEnabled());
    janela->Free();
}
