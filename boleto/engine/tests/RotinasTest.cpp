/*
 * Checks the text, mask, check-digit and due-date routines behind a boleto's barcode and printed
 * fields. The routines are called directly with literal inputs, and their results are compared as
 * text, so padding, blanks and leading zeros are part of what is pinned. Larger groups are tables
 * of named rows walked by one loop, so a new case is one more row. The failing inputs are checked
 * too, in places down to the wording of the message. No test depends on another or leaves state
 * behind.
 */
#include "boleto/engine/bolCobranca.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

namespace
{

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// The rows fix the order of the work: the text is trimmed before its length is measured, so "  42
// \t" in width 4 gives "0042". Alignment decides both the side that is filled and the side that is
// cut: "12345" in width 3 keeps "345" when right-aligned and "123" when left-aligned. The fill
// character has its own rule: a dash survives inside the text but turns into a blank when it is
// the fill.
TEST(FormatarTexto, FitsFoldsAndFills)
{
    struct Caso {
        const char *nome;
        const char *texto;
        int largura;
        bool esquerda;
        char16_t preenchimento;
        const char *esperado;
    } casos[] = {
        {"accents_folded_zero_filled", "ação", 6, false, u'0', "00ACAO"},
        {"right_keeps_rightmost", "12345", 3, false, u'0', "345"},
        {"left_keeps_first", "12345", 3, true, u'0', "123"},
        {"left_blank_filled", "ab", 4, true, u' ', "AB  "},
        {"fill_dash_becomes_blank", "7", 3, false, u'-', "  7"},
        {"fill_letter_upper_cased", "7", 3, false, u'x', "XX7"},
        {"trimmed_first", "  42 \t", 4, false, u'0', "0042"},
        {"question_mark_blanked", "A?B", 3, false, u'0', "A B"},
        {"signs_kept", "a/b-c.d", 7, false, u'0', "A/B-C.D"},
        {"capital_accents", "ÉÑÇÜÕ", 5, false, u'0', "ENCUO"},
        {"other_letters_blanked", "€ß", 2, false, u'0', "  "},
        {"empty_is_all_fill", "", 3, false, u'0', "000"},
        {"zero_width", "123", 0, false, u'0', ""},
    };
    for (const Caso &c : casos) {
        // Adds the row's name to a failure message; without it, a failure in the loop would not
        // tell which row was running.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(FormatarTexto(u8(c.texto), c.largura, c.esquerda, QChar(c.preenchimento)), u8(c.esperado));
    }
}

// A minus sign counts as a start, so "00-5" keeps "-5", but a letter does not: "0A0" gives an
// empty string. Zeros after the start stay, as in "1230".
TEST(SemZerosEsquerda, StartsAtTheFirstSignificantCharacter)
{
    EXPECT_EQ(SemZerosEsquerda(u"000123"), QStringLiteral("123"));
    EXPECT_EQ(SemZerosEsquerda(u"1230"), QStringLiteral("1230"));
    EXPECT_EQ(SemZerosEsquerda(u"00-5"), QStringLiteral("-5"));
    EXPECT_EQ(SemZerosEsquerda(u"000"), QString());
    EXPECT_EQ(SemZerosEsquerda(u"0A0"), QString());
}

// The text is given without separators and the mask puts them in. With "0131" the unfilled places
// show the mask's last part, "_", and the literal dash still appears, hence "0131_-___".
TEST(AplicarMascara, CpfCnpjAndCep)
{
    EXPECT_EQ(AplicarMascara(QStringLiteral("12345678909"), QStringLiteral("999.999.999-99;0;_")),
              QStringLiteral("123.456.789-09"));
    EXPECT_EQ(AplicarMascara(QStringLiteral("11222333000181"), QStringLiteral("99.999.999/9999-99;0;_")),
              QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(AplicarMascara(QStringLiteral("01310100"), QStringLiteral("99999-999;0;_")),
              QStringLiteral("01310-100"));
    EXPECT_EQ(AplicarMascara(QStringLiteral("0131"), QStringLiteral("99999-999;0;_")),
              QStringLiteral("0131_-___"));
    // "!" right-aligns: the places the text does not fill come first, blank.
    EXPECT_EQ(AplicarMascara(QStringLiteral("12345678909"), QStringLiteral("!###\\.###\\.###\\.###\\-##;0; ")),
              QStringLiteral("   .123.456.789-09"));
    // A CNPJ kept with 15 digits shows its 14: the padding zero goes.
    EXPECT_EQ(AplicarMascara(QStringLiteral("045678901000123"), QStringLiteral("!00\\.000\\.000\\/0000\\-00;0; ")),
              QStringLiteral("45.678.901/0001-23"));
}

// Modulo 10 on "19", from the right: 9 x 2 = 18 counts as 1 + 8 = 9, plus 1 x 1 gives 10, so the
// digit is 0. Modulo 11 on "1981132860" with weights 2 to 9 from the right sums 186, which leaves
// 10: the digit is 11 - 10 = 1, or the bare remainder "10" when the last argument is true. The
// alternative routine differs at remainder 0, where it gives 1 instead of 0.
TEST(DigitRoutines, RemaindersAndTheirMappings)
{
    struct Caso {
        const char *nome;
        // Holds a finished result: the routines run while the table is being built, so an
        // exception from one of them ends the test before the loop starts.
        QString resultado;
        const char *esperado;
    } casos[] = {
        {"mod10_itau_dac", DigitoModulo10(u"00571234511012345678"), "8"},
        {"mod10_sum_multiple_of_ten", DigitoModulo10(u"19"), "0"},
        {"mod10_products_digits_added", DigitoModulo10(u"0019050095"), "9"},
        {"mod11_remainder_10_gives_1", DigitoModulo11(u"1981132860", 9, false), "1"},
        {"mod11_remainder_wanted_10", DigitoModulo11(u"1981132860", 9, true), "10"},
        {"mod11_remainder_1_gives_0", DigitoModulo11(u"9574339736", 9, false), "0"},
        {"mod11_remainder_0_gives_0", DigitoModulo11(u"8861368294", 9, false), "0"},
        {"mod11_base7_bradesco", DigitoModulo11(u"1900000000002", 7, false), "8"},
        {"alt_remainder_0_gives_1", DigitoModulo11Alternativo(u"8861368294", 9, false), "1"},
        {"alt_remainder_1_gives_0", DigitoModulo11Alternativo(u"9574339736", 9, false), "0"},
        {"alt_remainder_10_gives_1", DigitoModulo11Alternativo(u"5", 9, false), "1"},
        {"rural_first_weight_zero", DigitoModulo10Rural(u"900000000000000000001"), "3"},
        {"rural_weights", DigitoModulo10Rural(u"123456789012345678901"), "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.resultado, u8(c.esperado));
    }
}

TEST(DigitRoutines, NonDigitFailsWithTheConversionError)
{
    EXPECT_THROW(DigitoModulo10(u"12A4"), EConvertError);
    EXPECT_THROW(DigitoModulo11(u"12 4"), EConvertError);
    EXPECT_THROW(DigitoModulo10Rural(u"-1"), EConvertError);
    try {
        DigitoModulo11(u"1X");
    } catch (const EConvertError &e) {
        // The message quotes the offending character alone, not the whole input "1X".
        EXPECT_EQ(e.message(), QStringLiteral("'X' não é um valor inteiro válido"));
    }
}

// The factor is the number of days since 7 October 1997 until it reaches 9999, then it goes back
// to 1000, not to 0. A cycle from 1000 to 9999 lasts 9000 days, which puts the second restart on
// 14 October 2049. 1 January 2026 is 313 days after the first restart, so 1313. Each turn is
// pinned on both of its sides.
TEST(FatorVencimento, CountsDaysAndRestartsAt1000From22February2025)
{
    struct Caso {
        const char *nome;
        int ano, mes, dia;
        const char *fator;
    } casos[] = {
        {"base_date", 1997, 10, 7, "0"},
        {"day_after_base", 1997, 10, 8, "1"},
        {"first_four_digit", 2000, 7, 3, "1000"},
        {"manual_example", 2024, 5, 10, "9712"},
        {"last_of_first_cycle", 2025, 2, 21, "9999"},
        {"restart", 2025, 2, 22, "1000"},
        {"new_year_2026", 2026, 1, 1, "1313"},
        {"last_of_second_cycle", 2049, 10, 13, "9999"},
        {"second_restart", 2049, 10, 14, "1000"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(FatorVencimento(DateTime::fromDate(c.ano, c.mes, c.dia)), u8(c.fator));
    }
    // The time of day does not move the factor.
    EXPECT_EQ(FatorVencimento(DateTime::fromDateTime(2025, 2, 21, 23, 59, 0)), QStringLiteral("9999"));
}

// The base date itself is accepted and gives "0" in the test above; the day before it is the first
// one refused.
TEST(FatorVencimento, RefusesAnUnsetDateOrOneBeforeTheBase)
{
    try {
        FatorVencimento(DateTime());
        // Reached when the call returns normally; without this line a missing exception would let
        // the test pass.
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("O título não tem data de vencimento: o código de barras não pode ser gerado."));
    }
    try {
        FatorVencimento(DateTime::fromDate(1997, 10, 6));
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("A data de vencimento 06/10/1997 é anterior a 07/10/1997, início do "
                                 "fator de vencimento: o código de barras não pode ser gerado."));
    }
}

} // namespace
