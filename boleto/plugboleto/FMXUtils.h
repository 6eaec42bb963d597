#pragma once

#include <QString>

// Text helpers of the boleto-registration client.
class TFMXUtils
{
public:
    // Each character's code in upper-case hexadecimal, at least two digits
    // ("AB" gives "4142").
    static QString StringToHex(const QString &S);
    // Pairs of hexadecimal digits as characters, without the first one and
    // cut to 100 characters (a lone last digit is ignored); EConvertError on a
    // pair that is not hexadecimal.
    static QString HexToString(const QString &H);
    // Every "\u" escape replaced by the character of its last two digits (the
    // high byte is dropped). Kept for texts written by the older JSON writer;
    // the client's own JSON is plain UTF-8 and needs no such step.
    static QString ReplaceHexToString(const QString &H);
    // The text without double quotes.
    static QString ReplaceCommaText(const QString &ALista);
    // Plain ASCII: accented Latin letters lose their accent, any other
    // character outside ASCII becomes "?".
    static QString RemoveAcento(const QString &AInputString);
};
