/*
 * Turns free text, due dates and digit strings into the fixed-width fields, bar-code factor and
 * check digits that the bank rules are made of. Text is trimmed, cut or filled by FormatarTextoEm,
 * with normalizar folding the characters outside the bank set; FormatarTexto is the same rule with
 * a string of its own. For check digits, a CheckDigit parameter set yields a remainder, the int
 * functions map it to a digit, and the Digito functions turn that into text. The parameter sets
 * are built on first use and only read afterwards. A missing or too early due date and a modulo-11
 * base outside 2 to 10 end in an Exception.
 */
#include "boleto/engine/bolRegras.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <array>
#include <cmath>

namespace
{

// ASCII only, unlike QChar::isDigit, which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// One character as the bank files accept it: upper-cased; blank, digits, ASCII
// letters and printable ASCII signs except '?' kept; accented capitals folded;
// anything else a blank.
QChar normalizar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        if (u >= u'a' && u <= u'z')
            return QChar(char16_t(u - 32));
        if (u < 32 || u == 127 || u == u'?')
            return QChar(u' ');
        return c;
    }
    // QChar::toUpper gives one character for one, so the field width worked out beforehand still
    // holds. It also lets the capitals below cover the small letters: 'ç' becomes 'Ç' and then
    // 'C', while 'º' falls to the default and becomes a blank.
    switch (c.toUpper().unicode()) {
    case u'À':
    case u'Á':
    case u'Â':
    case u'Ã':
    case u'Ä':
        return QChar(u'A');
    case u'Ç':
        return QChar(u'C');
    case u'È':
    case u'É':
    case u'Ê':
    case u'Ë':
        return QChar(u'E');
    case u'Ì':
    case u'Í':
    case u'Î':
    case u'Ï':
        return QChar(u'I');
    case u'Ñ':
        return QChar(u'N');
    case u'Ò':
    case u'Ó':
    case u'Ô':
    case u'Õ':
    case u'Ö':
        return QChar(u'O');
    case u'Ù':
    case u'Ú':
    case u'Û':
    case u'Ü':
        return QChar(u'U');
    default:
        return QChar(u' ');
    }
}

// The check-digit parameter sets of the engine.
const CheckDigit &Modulo10()
{
    static const CheckDigit c = CheckDigit::modulo10();
    return c;
}

const CheckDigit &Modulo11(int base)
{
    // Entry i must hold base i + 2, because the lookup below subtracts 2: base 9 is read from
    // index 7.
    static const std::array<CheckDigit, 9> bases = {
        CheckDigit::modulo11(2), CheckDigit::modulo11(3), CheckDigit::modulo11(4),
        CheckDigit::modulo11(5), CheckDigit::modulo11(6), CheckDigit::modulo11(7),
        CheckDigit::modulo11(8), CheckDigit::modulo11(9), CheckDigit::modulo11(10),
    };
    // Tested before the lookup, as the array index itself is unchecked.
    if (base < 2 || base > 10)
        throw Exception(QStringLiteral("Base %1 inválida para o dígito módulo 11.").arg(base));
    return bases[size_t(base - 2)];
}

// Bank 453 (Banco Rural): weights by position from the left, the first always 0.
const CheckDigit &Rural()
{
    static const CheckDigit c =
        CheckDigit({0, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3}, 10).fromLeft();
    return c;
}

// Bank 756 (Sicoob): weights 3, 1, 9, 7 repeated from the left.
const CheckDigit &Sicoob()
{
    static const CheckDigit c = CheckDigit({3, 1, 9, 7}, 11).fromLeft();
    return c;
}

// 07/10/1997, day 0 of the due-date factor (days from 30/12/1899).
const double InicioFator = double(DaysFromCivil(1997, 10, 7));

QString dataTexto(const DateTime &d)
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), d);
}

} // namespace

// Writes nothing for a width of zero or less. Otherwise the text is trimmed first and then
// measured, so outer blanks never take up places: " 7 " in width 3, right-aligned with '0', gives
// "007".
void FormatarTextoEm(QStringView ATexto, int ALargura, bool AAlinharEsquerda, QChar APreenchimento,
                     QChar *AOut)
{
    if (ALargura <= 0)
        return;
    QChar fill = APreenchimento;
    // The filler keeps to the same character set as the text: a sign becomes a blank and a small
    // letter its capital. In the second test only digits and letters are left, so comparing with
    // 'a' is enough to find the small ones.
    if (!isAsciiDigit(fill) && !isAsciiLetter(fill))
        fill = QChar(u' ');
    else if (fill >= u'a')
        fill = QChar(char16_t(fill.unicode() - 32));

    // Trimmed of blanks and control characters (upper-casing changes none of
    // them, so trimming first is the same).
    const QChar *b = ATexto.data();
    const QChar *e = b + ATexto.size();
    while (b < e && b->unicode() <= u' ')
        ++b;
    while (e > b && (e - 1)->unicode() <= u' ')
        --e;
    const qsizetype len = e - b;
    // Either n or the number of characters cut is zero, so n + keep is exactly the width.
    const qsizetype n = len < ALargura ? ALargura - len : 0;
    const qsizetype keep = ALargura - n;
    // Right alignment counts back from the end and so drops leading characters: "12345" in width 3
    // keeps "345", and left-aligned it keeps "123".
    const QChar *from = AAlinharEsquerda ? b : e - keep;

    if (!AAlinharEsquerda)
        for (qsizetype i = 0; i < n; ++i)
            *AOut++ = fill;
    for (qsizetype i = 0; i < keep; ++i) {
        const char16_t u = from[i].unicode();
        // Digits and capitals, the usual content, stand as they are.
        *AOut++ = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ? from[i] : normalizar(from[i]);
    }
    if (AAlinharEsquerda)
        for (qsizetype i = 0; i < n; ++i)
            *AOut++ = fill;
}

QString FormatarTexto(QStringView ATexto, int AWidth, bool AAlinharEsquerda, QChar APreenchimento)
{
    if (AWidth <= 0)
        return QString();
    // The string may start uninitialised only because FormatarTextoEm writes each of its AWidth
    // characters.
    QString s(AWidth, Qt::Uninitialized);
    FormatarTextoEm(ATexto, AWidth, AAlinharEsquerda, APreenchimento, s.data());
    return s;
}

QString AplicarMascara(const QString &ATexto, const QString &AMascara)
{
    // Sections: mask ; literals kept in the text (1) or not (0) ; blank character.
    QString mascara = AMascara;
    bool literaisNoTexto = true;
    QChar branco = u'_';
    const qsizetype p1 = AMascara.lastIndexOf(u';');
    // The sections count only when exactly one character follows the last semicolon. "999;0;_"
    // sets all three, "999;0" sets the mask and the literal flag and keeps '_' as the blank; in
    // other forms the whole string is the mask, semicolons included.
    if (p1 > 0) {
        const qsizetype p0 = AMascara.lastIndexOf(u';', p1 - 1);
        if (p0 > 0 && p1 == AMascara.size() - 2) {
            mascara = AMascara.left(p0);
            literaisNoTexto = AMascara.mid(p0 + 1, p1 - p0 - 1) != u"0";
            branco = AMascara[p1 + 1];
        } else if (p1 == AMascara.size() - 2) {
            mascara = AMascara.left(p1);
            literaisNoTexto = AMascara[p1 + 1] != u'0';
        }
    }

    static const QString lugares = QStringLiteral("09#LlAaCc");

    // "!" aligns a text of digits only to the right: the places it does not
    // fill come first, as blanks; zeros that fill a longer text on the left
    // (a CNPJ kept with 15 digits) fall before the first place.
    QString texto = ATexto;
    qsizetype vazios = 0;
    // Example: "12" under "!999;0; " has three places and two characters, so vazios is 1 and the
    // result is " 12".
    if (mascara.contains(u'!') && !literaisNoTexto) {
        qsizetype n = 0;
        for (qsizetype i = 0; i < mascara.size(); ++i) {
            // An escaped character is a literal even if it looks like a place, so it must not be
            // counted.
            if (mascara[i] == u'\\')
                ++i;
            else if (lugares.contains(mascara[i]))
                ++n;
        }
        while (texto.size() > n && texto.startsWith(u'0'))
            texto.remove(0, 1);
        vazios = std::max<qsizetype>(0, n - texto.size());
    }

    QString out;
    qsizetype t = 0;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        QChar m = mascara[i];
        // These markers print nothing and use up no character of the text.
        if (m == u'>' || m == u'<' || m == u'!')
            continue;
        if (m == u'\\' && i + 1 < mascara.size()) {
            m = mascara[++i];
            out += m;
            // A literal skips one character of the text without comparing it, so the flag must
            // match how the text is stored: "12/34" under "99/99" stays as it is, but "1234" gives
            // "12/4_".
            if (literaisNoTexto && t < texto.size())
                ++t;
            continue;
        }
        if (lugares.contains(m)) {
            if (vazios > 0) {
                --vazios;
                out += branco;
            } else {
                // The kind of place is not checked against the character. Places beyond the text
                // get the blank character, and text beyond the last place is dropped.
                out += t < texto.size() ? texto[t++] : branco;
            }
        } else {
            out += m;
            if (literaisNoTexto && t < texto.size())
                ++t;
        }
    }
    return out;
}

// Skips everything before the first minus sign or digit 1 to 9, not just zeros: "00-5" gives "-5"
// and "A012" gives "12". A text of zeros gives an empty string.
QString SemZerosEsquerda(QStringView ATexto)
{
    for (qsizetype i = 0; i < ATexto.size(); ++i) {
        const QChar c = ATexto[i];
        if (c == u'-' || (c >= u'1' && c <= u'9'))
            return ATexto.sliced(i).toString();
    }
    return QString();
}

int FatorVencimentoNumero(const DateTime &ADataVencimento)
{
    if (ADataVencimento.isZero())
        throw Exception(
            QStringLiteral("O título não tem data de vencimento: o código de barras não pode ser gerado."));
    // The floor drops the fraction of a day, so a due date carrying a time counts as that same
    // day.
    const double dias = std::floor(ADataVencimento.value()) - InicioFator;
    if (dias < 0)
        throw Exception(QStringLiteral("A data de vencimento %1 é anterior a 07/10/1997, início do fator de "
                                       "vencimento: o código de barras não pode ser gerado.")
                            .arg(dataTexto(ADataVencimento)));
    // FEBRABAN: the factor reached 9999 on 21/02/2025 and restarts at 1000 on
    // 22/02/2025, and again every 9000 days after that.
    const long long d = (long long)dias;
    // Day 9999 stays 9999; day 10000 gives 9000 % 9000 + 1000 = 1000.
    return int(d <= 9999 ? d : (d - 1000) % 9000 + 1000);
}

// Not zero-filled: day 5 gives "5", so a fixed-width field still has to be fitted.
QString FatorVencimento(const DateTime &ADataVencimento)
{
    return QString::number(FatorVencimentoNumero(ADataVencimento));
}

int M10(QStringView x)
{
    const int r = Modulo10().remainder(x);
    return r == 0 ? 0 : 10 - r;
}

int R11(QStringView x, int base)
{
    return Modulo11(base).remainder(x);
}

// Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0; remainder
// 2 gives 9.
int M11(QStringView x, int base)
{
    const int d = 11 - R11(x, base);
    return d > 9 ? 0 : d;
}

// Differs from M11 only at remainder 0, which gives 1 here instead of 0.
int A11(QStringView x, int base)
{
    const int r = R11(x, base);
    return r == 0 ? 1 : r == 1 ? 0 : 11 - r;
}

// The remainder is itself the digit, not subtracted from 10 as in M10.
int Rural10(QStringView x)
{
    return Rural().remainder(x);
}

int Sicoob11(QStringView x)
{
    const int r = Sicoob().remainder(x);
    return r <= 1 ? 0 : 11 - r;
}

QString DigitoTexto(int d)
{
    switch (d) {
    case 0:
        return QStringLiteral("0");
    case 1:
        return QStringLiteral("1");
    case 2:
        return QStringLiteral("2");
    case 3:
        return QStringLiteral("3");
    case 4:
        return QStringLiteral("4");
    case 5:
        return QStringLiteral("5");
    case 6:
        return QStringLiteral("6");
    case 7:
        return QStringLiteral("7");
    case 8:
        return QStringLiteral("8");
    case 9:
        return QStringLiteral("9");
    // Values outside 0 to 9 are written in full, so 10 takes two characters.
    default:
        return QString::number(d);
    }
}

// Remainder 1 would give 10, two characters, hence the letter; remainder 4 gives "7".
QString DigitoRestoP(int r)
{
    return r == 1 ? QStringLiteral("P") : DigitoTexto(r == 0 ? 0 : 11 - r);
}

QString DigitoModulo10(QStringView AValor)
{
    return QString::number(M10(AValor));
}

// With AResto the raw remainder is returned, which can be "10" and so two characters long.
QString DigitoModulo11(QStringView AValor, int ABase, bool AResto)
{
    return QString::number(AResto ? R11(AValor, ABase) : M11(AValor, ABase));
}

QString DigitoModulo11Alternativo(QStringView AValor, int ABase, bool AResto)
{
    return QString::number(AResto ? R11(AValor, ABase) : A11(AValor, ABase));
}

QString DigitoModulo10Rural(QStringView AValor)
{
    return QString::number(Rural10(AValor));
}

// The default is whatever AUsoBanco holds on entry, so it has to be set before the call. "123"
// becomes "0000123".
void UsoBancoSeInformado(const QString &AUso, QString &AUsoBanco)
{
    if (!AUso.trimmed().isEmpty())
        AUsoBanco = F(AUso, 7);
}

int LarguraCedente(const QString &ACodigoCedente)
{
    return ACodigoCedente.size() < 8 ? 7 : int(ACodigoCedente.size());
}
