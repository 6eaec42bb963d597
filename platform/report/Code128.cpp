/*
 * Turns a text into the bar and space widths of a Code 128 symbol. The text first becomes a list
 * of symbol values with a start value in front; a weighted checksum and the stop value are added,
 * and each value is then looked up in the table of widths.
 */
#include "platform/report/Code128.h"

namespace {

// The symbol characters of the standard's table by value: the widths of
// their three bars and three spaces (the stop character has a fourth bar).
const char *const Padroes[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", // 0-9
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", // 10-19
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", // 20-29
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", // 30-39
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", // 40-49
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", // 50-59
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", // 60-69
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", // 70-79
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141", // 80-89
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141", // 90-99
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",                             // 100-106
};

// These values are also indexes into Padroes, so the table and the constants must stay in step.
constexpr int CodigoB = 100;
constexpr int InicioB = 104;
constexpr int InicioC = 105;
constexpr int Parada = 106;

// Accepts 0 to 9 only, not the digits of other scripts. An empty text gives false and so goes to
// set B, where it yields start, check and stop characters alone.
bool soDigitos(const QString &texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return !texto.isEmpty();
}

} // namespace

QVector<int> Code128(const QString &texto)
{
    QVector<int> valores;
    if (soDigitos(texto)) {
        valores << InicioC;
        // Rounds down to an even length: "12345" gives 4, so 12 and 34 go as pairs and the 5
        // follows CODE B as 53 - 32 = 21.
        const qsizetype pares = texto.size() / 2 * 2;
        for (qsizetype i = 0; i < pares; i += 2)
            valores << texto.mid(i, 2).toInt();
        if (pares < texto.size())
            valores << CodigoB << texto.at(pares).unicode() - 32;
    } else {
        valores << InicioB;
        for (const QChar c : texto) {
            if (c.unicode() < 32 || c.unicode() > 126)
                return {};
            valores << c.unicode() - 32;
        }
    }
    // The start value counts once and the value at position i counts i times. For "12345": 105 +
    // 12 + 2*34 + 3*100 + 4*21 = 569, and 569 % 103 = 54 is the check value.
    int soma = valores.first();
    for (qsizetype i = 1; i < valores.size(); ++i)
        soma += int(i) * valores.at(i);
    valores << soma % 103 << Parada;

    QVector<int> elementos;
    // Six widths for each value and seven for the stop, so the list begins and ends with a bar.
    // "12345" gives 6*6 + 7 = 43 widths.
    for (const int v : valores)
        for (const char *p = Padroes[v]; *p; ++p)
            elementos << *p - '0';
    return elementos;
}
