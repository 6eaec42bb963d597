#include "platform/report/Code128.h"

#include <gtest/gtest.h>

namespace {

// The widths of the hand-worked symbol characters, one group per character.
QVector<int> Larguras(const QStringList &grupos)
{
    QVector<int> v;
    for (const QString &g : grupos)
        for (const QChar c : g)
            v << c.digitValue();
    return v;
}

// Worked by hand from the standard's table: the start character, the data,
// the check character (start value plus each value times its position,
// modulo 103) and the stop character.
TEST(Code128, PadroesCalculadosAMao)
{
    struct Caso {
        const char *texto;
        QStringList grupos;
    };
    const Caso casos[] = {
        // Start C 105; 12; 34; check (105 + 12 + 2*34) % 103 = 82; stop.
        {"1234", {u"211232"_qs, u"112232"_qs, u"131123"_qs, u"121241"_qs, u"2331112"_qs}},
        // Odd digits: 12, 34, CODE B 100, "5" 21; check (105 + 12 + 68 + 300 + 84) % 103 = 54.
        {"12345", {u"211232"_qs, u"112232"_qs, u"131123"_qs, u"114131"_qs, u"213212"_qs, u"311123"_qs, u"2331112"_qs}},
        // Start B 104; "A" 33; "1" 17; check (104 + 33 + 34) % 103 = 68.
        {"A1", {u"211214"_qs, u"111323"_qs, u"123221"_qs, u"141221"_qs, u"2331112"_qs}},
        // A leading zero is a digit pair: 00 and 07; check (105 + 0 + 14) % 103 = 16.
        {"0007", {u"211232"_qs, u"212222"_qs, u"122312"_qs, u"123122"_qs, u"2331112"_qs}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Code128(QString::fromLatin1(c.texto)), Larguras(c.grupos)) << c.texto;
}

// An access key of 44 digits: start, 22 pairs, check and stop, 11 modules
// each and 13 for the stop, always starting and ending with a bar; a text
// with a character outside printable ASCII gives none.
TEST(Code128, ChaveDeAcessoEmCodigoC)
{
    const QVector<int> e = Code128(u"35261211222333000181550010000085011000085013"_qs);
    int modulos = 0;
    for (int w : e)
        modulos += w;
    EXPECT_EQ(modulos, 11 * 24 + 13);
    EXPECT_EQ(e.size() % 2, 1);
    EXPECT_TRUE(Code128(u"Nota\u00e7"_qs).isEmpty());
}

} // namespace
