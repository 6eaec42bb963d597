#include "platform/types/CheckDigit.h"
#include "platform/types/Exception.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    CheckDigit scheme;
    const char *digits;
    int remainder;
    const char *digit;
};

CheckDigit barCode()
{
    return CheckDigit::modulo11(9).mapping({{0, "1"}, {1, "1"}, {10, "1"}});
}

TEST(CheckDigit, ParameterSetsOfBanksAndDocuments)
{
    const Case cases[] = {
        // Bar code general digit: remainders 0, 1 and 10 give 1.
        {"bar_code_remainder_0", barCode(), "7756190208794395556479588202439212690184134", 0, "1"},
        {"bar_code_remainder_1", barCode(), "0681241586834497869073662585178128657070499", 1, "1"},
        {"bar_code_remainder_10", barCode(), "5729731698614436803879009343242834494728576", 10, "1"},
        {"bar_code_remainder_5", barCode(), "6942080939729806351396937164870596402359256", 5, "6"},
        // Modulo 11 base 9: remainders 0 and 1 give 0.
        {"mod11_remainder_0", CheckDigit::modulo11(9), "8861368294", 0, "0"},
        {"mod11_remainder_1", CheckDigit::modulo11(9), "9574339736", 1, "0"},
        {"mod11_remainder_10", CheckDigit::modulo11(9), "1981132860", 10, "1"},
        // The alternative mapping of small remainders.
        {"mod11_alternative_0", CheckDigit::modulo11(9).mapping({{0, "1"}, {1, "0"}}), "8861368294", 0, "1"},
        // Bradesco nosso-numero, carteira 19 (the bank manual's examples).
        {"bradesco_digit", CheckDigit::modulo11(7).mapping({{0, "0"}, {1, "P"}}), "1900000000002", 3, "8"},
        {"bradesco_P", CheckDigit::modulo11(7).mapping({{0, "0"}, {1, "P"}}), "1900000000001", 1, "P"},
        // Itau DAC of agency 0057, account 12345, carteira 110, nosso-numero 12345678.
        {"itau_dac", CheckDigit::modulo10(), "00571234511012345678", 2, "8"},
        // First field of a Banco do Brasil digitable line, 00190.0000x.
        {"digitable_field", CheckDigit::modulo10(), "001900000", 1, "9"},
        {"mod10_multiple_of_10", CheckDigit::modulo10(), "0", 0, "0"},
        // CPF 111.444.777-35: weights 2..10 then 2..11 from the right.
        {"cpf_first", CheckDigit({2, 3, 4, 5, 6, 7, 8, 9, 10}, 11), "111444777", 8, "3"},
        {"cpf_second", CheckDigit({2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11), "1114447773", 6, "5"},
        // Agency and account: 2,7,6,5,4,3,2 from the left.
        {"agency_from_left", CheckDigit({2, 7, 6, 5, 4, 3, 2}, 11).fromLeft(), "0001234", 8, "3"},
        {"agency_zero", CheckDigit({2, 7, 6, 5, 4, 3, 2}, 11).fromLeft(), "0000000", 0, "0"},
        // Position weights from the left, modulo 10 (bank 453).
        {"rural_weights",
         CheckDigit({0, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3}, 10).fromLeft(),
         "123456789012345678902", 3, "7"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        QString digits = QString::fromLatin1(k.digits).remove(u' ');
        EXPECT_EQ(k.scheme.remainder(digits), k.remainder);
        EXPECT_EQ(k.scheme.digit(digits), QString::fromLatin1(k.digit));
    }
}

TEST(CheckDigit, CharactersThatAreNotDigits)
{
    CheckDigit failing = CheckDigit::modulo10();
    EXPECT_THROW(failing.digit(u"1-2"), EConvertError);
    EXPECT_THROW(failing.digit(u"12 "), EConvertError);

    // Skipped characters take no weight: 1-2 reads as 12; as zero it reads as 102.
    CheckDigit skipping = CheckDigit::modulo10();
    skipping.nonDigits(CheckDigit::NonDigits::Skip);
    EXPECT_EQ(skipping.digitValue(u"1-2"), 5);
    EXPECT_EQ(skipping.digitValue(u""), 0);
    CheckDigit zero = CheckDigit::modulo10();
    zero.nonDigits(CheckDigit::NonDigits::AsZero);
    EXPECT_EQ(zero.digitValue(u"1-2"), 4);
}

TEST(CheckDigit, SumAndRemainderForCallersThatMapThemselves)
{
    const CheckDigit m11 = CheckDigit::modulo11(9);
    EXPECT_EQ(m11.sum(u"1981132860"), 186);
    EXPECT_EQ(m11.digitForRemainder(10), QStringLiteral("1"));
    EXPECT_THROW(CheckDigit::modulo11(7).mapping({{1, "P"}}).digitValue(u"1900000000001"), EConvertError);
}

} // namespace
