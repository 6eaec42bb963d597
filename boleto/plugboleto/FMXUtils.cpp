/*
 * Converts text for the boleto client: to and from hexadecimal codes, and down to plain ASCII. The
 * functions keep no state, and the escape decoder relies on the pair decoder dropping its first
 * character.
 */
#include "boleto/plugboleto/FMXUtils.h"

#include "boleto/plugboleto/uJSON.h"
#include "platform/types/AccentFolding.h"
#include "platform/types/Exception.h"

QString TFMXUtils::StringToHex(const QString &S)
{
    QString r;
    // Two digits is a minimum: é gives E9, but a code above FF takes three or four.
    for (QChar c : S)
        r += QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
    return r;
}

QString TFMXUtils::HexToString(const QString &H)
{
    QString r;
    for (int i = 0; i + 1 < H.size(); i += 2) {
        const int a = JSONTokener::dehexchar(H.at(i)), b = JSONTokener::dehexchar(H.at(i + 1));
        if (a < 0 || b < 0)
            throw EConvertError(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(H.mid(i, 2)));
        r += QChar(char16_t(a * 16 + b));
    }
    return r.mid(1, 100);
}

QString TFMXUtils::ReplaceHexToString(const QString &H)
{
    QString texto = H;
    for (;;) {
        const int i = texto.indexOf(QStringLiteral("\\u"));
        if (i < 0)
            return texto;
        const QString escape = texto.mid(i, 6);
        texto.replace(escape, HexToString(texto.mid(i + 2, 4)));
    }
}

QString TFMXUtils::ReplaceCommaText(const QString &ALista)
{
    QString r = ALista;
    return r.remove(u'"');
}

QString TFMXUtils::RemoveAcento(const QString &AInputString)
{
    QString r;
    r.reserve(AInputString.size());
    for (QChar c : AInputString) {
        if (c.unicode() >= 128) {
            const QChar f = FoldAccent(c);
            // One character in, one out, so lengths cut beforehand still hold.
            c = f.unicode() < 128 && f.isLetter() ? f : QChar(u'?');
        }
        r += c;
    }
    return r;
}
