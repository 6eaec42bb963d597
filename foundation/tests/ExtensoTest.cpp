/*
 * Checks how amounts are written out in Portuguese words, with the currency names replaceable.
 * GetExtenso converts directly, while SetValue and SetCurrencyWords keep the stored Text in step
 * with the value and words last set.
 */
#include "foundation/Extenso.h"
#include "platform/types/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(TExtenso, WritesAmountsInWords)
{
    struct Case {
        double amount;
        const char *text;
    };
    // The last group takes "e" when it is below 100 or a round hundred, else a comma: 1050 gives
    // "um mil e cinquenta" but 1150 "um mil, cento e cinquenta". "de" precedes the currency when
    // nothing follows the millions, as in 1000000 but not 1000001. Zero and amounts from 1e12 up
    // give an empty text.
    const Case cases[] = {
        {0, ""},
        {0.01, "um centavo"},
        {0.50, "cinquenta centavos"},
        {1, "um real"},
        {1.50, "um real e cinquenta centavos"},
        {1.99, "um real e noventa e nove centavos"},
        {21, "vinte e um reais"},
        {100, "cem reais"},
        {101, "cento e um reais"},
        {110, "cento e dez reais"},
        {111, "cento e onze reais"},
        {115, "cento e quinze reais"},
        {1000, "um mil reais"},
        {1050, "um mil e cinquenta reais"},
        {1150, "um mil, cento e cinquenta reais"},
        {1000000, "um milhão de reais"},
        {1000001, "um milhão e um reais"},
        {1200000, "um milhão e duzentos mil reais"},
        {1250000, "um milhão, duzentos e cinquenta mil reais"},
        {2000000.05, "dois milhões de reais e cinco centavos"},
        {1001001000, "um bilhão, um milhão e um mil reais"},
        {1234567.89, "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e oitenta e "
                     "nove centavos"},
        {999999999999.99, "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e "
                          "noventa e nove mil, novecentos e noventa e nove reais e noventa e nove centavos"},
        // The third decimal carries over: written as the amount rounded to the cent.
        {1.999, "dois reais"},
        {1e12, ""},
        {2e12, ""},
    };
    TExtenso extenso;
    for (const Case &c : cases)
        EXPECT_EQ(extenso.GetExtenso(c.amount).toStdString(), c.text) << c.amount;
    // A negative amount raises an error, unlike one that is too large.
    EXPECT_THROW(extenso.GetExtenso(-5), EConvertError);
}

TEST(TExtenso, BlankWordsGiveBareNumbers)
{
    TExtenso extenso;
    extenso.SetCurrencyWords({" ", " ", " ", " "});
    // Two spaces at the end: the separator, then the blank currency word itself.
    EXPECT_EQ(extenso.GetExtenso(15), QStringLiteral("quinze  "));
    EXPECT_EQ(extenso.GetExtenso(2024), QStringLiteral("dois mil e vinte e quatro  "));
    // The words go singular before plural, currency before cents; 2.5 uses both plurals.
    EXPECT_EQ(TExtenso::GetExtensoFmt(2.5, "dólar", "dólares", "cent", "cents"), QStringLiteral("dois dólares e cinquenta cents"));
}

TEST(TExtenso, ValueAndWordsKeepTextInStep)
{
    TExtenso extenso;
    EXPECT_EQ(extenso.CurrencyWords(), QStringList({"real", "reais", "centavo", "centavos"}));
    extenso.SetValue(0);
    EXPECT_TRUE(extenso.Text().isEmpty());
    extenso.SetValue(2);
    EXPECT_EQ(extenso.Text(), QStringLiteral("dois reais"));
    // A shorter list replaces only the first words; Text follows at once.
    extenso.SetCurrencyWords({"dólar", "dólares"});
    EXPECT_EQ(extenso.Text(), QStringLiteral("dois dólares"));
    // Positions 0 and 1 were replaced; the cent words from position 2 on keep their defaults.
    EXPECT_EQ(extenso.CurrencyWords()[2], QStringLiteral("centavo"));
    extenso.SetValue(2);
    EXPECT_EQ(extenso.Text(), QStringLiteral("dois dólares"));
}

} // namespace
