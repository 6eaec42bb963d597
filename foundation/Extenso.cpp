/*
 * Turns an amount into words by formatting it to two decimals, cutting the digits into groups of
 * three and writing each group with its own suffix. GetExtensoFmt does this work and keeps no
 * state; GetExtenso calls it with the stored currency words. SetValue and SetCurrencyWords both
 * rebuild the stored text through GetExtenso, so the text follows whichever of the two changed
 * last.
 */
#include "foundation/Extenso.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"

namespace {

// In these four tables the digit is the index, and entry 0 is empty so that a zero digit adds no
// word.
const char *const Unidades[] = {"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
const char *const DezADezenove[] = {"", "onze", "doze", "treze", "quatorze", "quinze",
                                    "dezesseis", "dezessete", "dezoito", "dezenove"};
const char *const Dezenas[] = {"", "dez", "vinte", "trinta", "quarenta", "cinquenta",
                               "sessenta", "setenta", "oitenta", "noventa"};
const char *const Centenas[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
                                "seiscentos", "setecentos", "oitocentos", "novecentos"};

QString palavra(const char *const tabela[], int digito)
{
    return QString::fromUtf8(tabela[digito]);
}

// One group of three digits with its singular and plural suffix.
QString grupo(int g, const QString &singular, const QString &plural)
{
    if (g == 0)
        return {};
    const int c = g / 100, d = g / 10 % 10, u = g % 10;
    QStringList palavras;
    // Exactly 100 is "cem", while 101 to 199 start with "cento": 115 gives "cento" and "quinze",
    // joined as "cento e quinze".
    palavras << (g == 100 ? QStringLiteral("cem") : palavra(Centenas, c));
    if (d == 1 && u != 0) {
        palavras << palavra(DezADezenove, u);
    } else {
        palavras << palavra(Dezenas, d) << palavra(Unidades, u);
    }
    // Zero digits left empty words, which would otherwise produce stray " e " joins: 105 would
    // read "cento e  e cinco".
    palavras.removeAll(QString());
    return palavras.join(QStringLiteral(" e ")) + (g == 1 ? singular : plural);
}

// ", " between groups when the group has hundreds and more (a "e" would be
// ambiguous), " e " otherwise.
bool centenaComposta(int g)
{
    return g >= 100 && g % 100 != 0;
}

} // namespace

TExtenso::TExtenso(QObject *AOwner)
    : QObject(AOwner), FCurrency{QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                                 QStringLiteral("centavos")}
{
}

void TExtenso::SetValue(double AValue)
{
    if (AValue == FValue)
        return;
    FValue = AValue;
    FText = GetExtenso(AValue);
}

void TExtenso::SetCurrencyWords(const QStringList &Words)
{
    for (int i = 0; i < Words.size() && i < 4; ++i)
        FCurrency[i] = Words[i];
    FText = GetExtenso(FValue);
}

QString TExtenso::GetExtenso(double AValue) const
{
    return GetExtensoFmt(AValue, FCurrency[0], FCurrency[1], FCurrency[2], FCurrency[3]);
}

QString TExtenso::GetExtensoFmt(double AValue, const QString &AUnit, const QString &AUnits, const QString &AFrac,
                                const QString &AFracs)
{
    if (AValue < 0)
        throw EConvertError(QStringLiteral("'%1' não pode ser escrito por extenso: o valor é negativo.")
                                .arg(FormatFloat(QStringLiteral("0.00"), AValue)));
    if (AValue == 0 || AValue >= 1e12)
        return {};

    // bbbmmmtttuuu,cc
    const QString s = (QStringLiteral("000000000000") + FormatFloat(QStringLiteral("0.00"), AValue)).right(15);
    // The padded text always has 15 characters, so the positions are fixed; position 12 is the
    // decimal separator and is skipped. 1234.5 becomes "000000001234.50": B 0, M 0, T 1, U 234, C
    // 50.
    const int B = s.mid(0, 3).toInt(), M = s.mid(3, 3).toInt(), T = s.mid(6, 3).toInt(), U = s.mid(9, 3).toInt();
    const int C = s.mid(13, 2).toInt();

    const QString tB = grupo(B, QStringLiteral(" bilhão"), QStringLiteral(" bilhões"));
    const QString tM = grupo(M, QStringLiteral(" milhão"), QStringLiteral(" milhões"));
    const QString tT = grupo(T, QStringLiteral(" mil"), QStringLiteral(" mil"));
    const QString tU = grupo(U, QString(), QString());
    const QString tC = grupo(C, u' ' + AFrac, u' ' + AFracs);

    QString r = tB;
    if (!r.isEmpty() && !tM.isEmpty())
        r += centenaComposta(M) || !(tT + tU).isEmpty() ? QStringLiteral(", ") : QStringLiteral(" e ");
    r += tM;
    if (!r.isEmpty()) {
        // Round millions take "de": 2000000 is "dois milhões de reais". With only units left, as
        // in 1000005, nothing is added here, because the join before tU supplies the " e ".
        if (tT.isEmpty() && tU.isEmpty())
            r += QStringLiteral(" de");
        else if (T * U != 0)
            r += QStringLiteral(", ");
        else if (!tT.isEmpty())
            r += centenaComposta(T) ? QStringLiteral(", ") : QStringLiteral(" e ");
    }
    r += tT;
    // 1234 reads "um mil, duzentos e trinta e quatro", but 1100 reads "um mil e cem".
    if (!r.isEmpty() && !tU.isEmpty())
        r += centenaComposta(U) ? QStringLiteral(", ") : QStringLiteral(" e ");
    r += tU;
    // The unit word follows the amount as written, rounded to the cent.
    const double escrito = ((B * 1000.0 + M) * 1000.0 + T) * 1000.0 + U + C / 100.0;
    // Below 1 no unit word is written, so 0.50 is just "cinquenta centavos"; 1.999 was rounded to
    // 2.00 and takes the plural.
    if (escrito >= 2)
        r += u' ' + AUnits;
    else if (escrito >= 1)
        r += u' ' + AUnit;
    if (!r.isEmpty() && !tC.isEmpty())
        r += QStringLiteral(" e ");
    return r + tC;
}
