// The text helpers of the boleto-registration client.
#include "boleto/plugboleto/FMXUtils.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

TEST(TextosTest, HexadecimalTexts)
{
    // Each UTF-16 unit becomes uppercase hex: A is 41, while the euro sign needs four digits,
    // 20AC.
    EXPECT_EQ(TFMXUtils::StringToHex(QStringLiteral("AB")), QStringLiteral("4142"));
    EXPECT_EQ(TFMXUtils::StringToHex(QStringLiteral("€")), QStringLiteral("20AC"));
    EXPECT_EQ(TFMXUtils::HexToString(QStringLiteral("4142")), QStringLiteral("B")); // the first is dropped
    // The odd digit at the end has no partner and adds nothing to the result.
    EXPECT_EQ(TFMXUtils::HexToString(QStringLiteral("41424")), QStringLiteral("B"));
    // 204 digits make 102 pairs, yet 100 characters come back, which pins the length limit.
    EXPECT_EQ(TFMXUtils::HexToString(QString(204, u'4')).size(), 100);
    // G is not a hex digit, so the conversion raises instead of skipping the pair.
    EXPECT_THROW(TFMXUtils::HexToString(QStringLiteral("4G")), EConvertError);
}

TEST(TextosTest, ReplaceHexToStringUndoesTheOldWritersEscapes)
{
    EXPECT_EQ(TFMXUtils::ReplaceHexToString(QStringLiteral(R"({"a":"S\u00E3o\u0020Paulo"})")),
              QStringLiteral(R"({"a":"São Paulo"})"));
    EXPECT_EQ(TFMXUtils::ReplaceHexToString(QStringLiteral(R"(\u0041\u0041)")), QStringLiteral("AA"));
    // Only the low byte survives: the reason the client no longer uses it.
    EXPECT_EQ(TFMXUtils::ReplaceHexToString(QStringLiteral(R"(\u20AC)")), QString(QChar(0xAC)));
    // The raw string holds two backslashes, so the second one and the u look like an escape, and
    // "sers" is not hex.
    EXPECT_THROW(TFMXUtils::ReplaceHexToString(QStringLiteral(R"(C:\\users)")), EConvertError);
}

TEST(TextosTest, RemoveAcentoAndQuotes)
{
    EXPECT_EQ(TFMXUtils::RemoveAcento(QStringLiteral("Não Receber após o vencimento.")),
              QStringLiteral("Nao Receber apos o vencimento."));
    // The euro sign has no plain letter and turns into a question mark, while quotes and the
    // percent sign pass through.
    EXPECT_EQ(TFMXUtils::RemoveAcento(QStringLiteral("AÇÃO ação \"x\" 10% €")), QStringLiteral("ACAO acao \"x\" 10% ?"));
    EXPECT_EQ(TFMXUtils::ReplaceCommaText(QStringLiteral(R"("a","b c","d")")), QStringLiteral("a,b c,d"));
}
