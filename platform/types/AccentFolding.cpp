/*
 * Folds text one character at a time by searching a small table of replacement letters, each with
 * the characters it stands in for.
 */
#include "platform/types/AccentFolding.h"

namespace {

struct Fold {
    char16_t to;
    const char16_t *from;
};

// The product's table, character for character.
constexpr Fold Table[] = {
    {u' ', u"\"'£¤©¬±¶¼½¾¿Þ÷þ”†‡"},
    {u'A', u"ÀÁÂÃÄÅÆ"},
    {u'a', u"¦ªàáâãäåæ"},
    {u'C', u"Ç"},
    {u'c', u"¢ç"},
    {u'D', u"Ð"},
    {u'E', u"ÈÉÊË"},
    {u'e', u"èéêë"},
    {u'I', u"¡ÌÍÎÏ"},
    {u'i', u"ìíîï"},
    {u'N', u"Ñ"},
    {u'n', u"ñ"},
    {u'O', u"ÒÓÔÕÖØ"},
    {u'o', u"§°ºòóôõöø"},
    {u'U', u"ÙÚÛ"},
    {u'u', u"µùúû"},
    {u'Y', u"ÝŸ"},
    {u'y', u"¥ýÿ"},
    {u'b', u"ß"},
    {u'R', u"Œ"},
    {u'S', u"œŠ"},
    {u'Z', u"Ž"},
    {u'z', u"ž"},
    {u'f', u"ƒ"},
    {u'2', u"²"},
    {u'3', u"³"},
};

} // namespace

QChar FoldAccent(QChar c)
{
    // The two quotes are the only ASCII characters in the table, so other ASCII skips the search.
    // An ASCII character added to the table must be excepted here too.
    if (c.unicode() < 0x80 && c != u'"' && c != u'\'')
        return c;
    for (const Fold &f : Table)
        for (const char16_t *p = f.from; *p; ++p)
            if (*p == c.unicode())
                return QChar(f.to);
    return c;
}

QString FoldAccents(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = FoldAccent(c);
    return out;
}
