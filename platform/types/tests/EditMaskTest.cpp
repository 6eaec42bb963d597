#include "platform/types/EditMask.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

const QString Cep = QStringLiteral("00000\\-000;1;_");

TEST(EditMaskTest, ReadsTheFieldsAndTranslatesToQtsSyntax)
{
    const EditMask cep(Cep);
    EXPECT_TRUE(cep.SaveLiterals());
    EXPECT_EQ(cep.Blank(), QLatin1Char('_'));
    EXPECT_EQ(cep.QtInputMask(), "99999-999;_");

    const EditMask semLiterais(QStringLiteral("000\\.000\\.000\\-00;0;*"));
    EXPECT_FALSE(semLiterais.SaveLiterals());
    EXPECT_EQ(semLiterais.Blank(), QLatin1Char('*'));
    EXPECT_EQ(semLiterais.QtInputMask(), "999.999.999-99;*");

    // Optional positions, case switches, a literal that is a Qt mask
    // character, an escaped separator and the defaults of a one-field mask.
    const EditMask misto(QStringLiteral(">LL<ll<>9aA\\;cC#"));
    EXPECT_TRUE(misto.SaveLiterals());
    EXPECT_EQ(misto.QtInputMask(), ">AA<aa!0nN\\;xX#;_");
    EXPECT_EQ(EditMask(QStringLiteral("\\N0")).QtInputMask(), "\\N9;_");
    EXPECT_TRUE(EditMask().IsEmpty());
    EXPECT_EQ(EditMask().QtInputMask(), "");
}

TEST(EditMaskTest, PlacesStoredValuesAndTakesTypedOnes)
{
    struct Caso {
        const char *mascara, *valor, *mostrado, *guardado;
    };
    const Caso casos[] = {
        // Postal code: with or without the hyphen, it is shown and kept with it.
        {"00000\\-000;1;_", "01310-100", "01310-100", "01310-100"},
        {"00000\\-000;1;_", "01310100", "01310-100", "01310-100"},
        {"00000\\-000;1;_", "", "_____-___", ""},
        // A hyphen typed too early leaves the missing position blank.
        {"00000\\-000;1;_", "1310-100", "1310_-100", nullptr},
        // A character no position takes is left out.
        {"00000\\-000;1;_", "0131x0100", "01310-100", "01310-100"},
        // Without the literals the value keeps only what was typed.
        {"000\\.000\\.000\\-00;0;_", "12345678909", "123.456.789-09", "12345678909"},
        {"000\\.000\\.000\\-00;0;_", "123.456.789-09", "123.456.789-09", "12345678909"},
        // Optional positions may stay blank; upper-casing applies to the value.
        {">LL\\-99;1;_", "sp-1", "sp-1_", "SP-1"},
        {"99/99;1;_", "1", "1_/__", "1 /"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " / " + c.valor);
        const EditMask m(QString::fromUtf8(c.mascara));
        const QString mostrado = m.EditText(QString::fromUtf8(c.valor));
        EXPECT_EQ(mostrado, QString::fromUtf8(c.mostrado));
        if (c.guardado) {
            EXPECT_EQ(m.Value(mostrado), QString::fromUtf8(c.guardado));
        } else {
            EXPECT_FALSE(m.Complete(mostrado));
            EXPECT_THROW(m.Value(mostrado), EditMaskError);
        }
    }
}

TEST(EditMaskTest, RequiredPositionLeftBlankIsRefusedWithThePortugueseMessage)
{
    const EditMask cep(Cep);
    try {
        cep.Value(QStringLiteral("0131_-___"));
        FAIL() << "an incomplete postal code was taken";
    } catch (const EditMaskError &e) {
        EXPECT_EQ(e.message(), "Valor inválido. Use a tecla Esc para abandonar as alterações.");
    }
}

TEST(EditMaskTest, FormatMaskTextShowsBlanksAsSpaces)
{
    EXPECT_EQ(FormatMaskText(Cep, QStringLiteral("01310100")), "01310-100");
    EXPECT_EQ(FormatMaskText(Cep, QStringLiteral("013")), "013  -   ");
    EXPECT_EQ(FormatMaskText(QString(), QStringLiteral("abc")), "abc");
}

} // namespace
