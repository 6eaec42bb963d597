/*
 * Rewrites a statement in a single left-to-right pass. At each position one branch claims a
 * stretch of text: quoted text, comments and casts are copied unchanged, a parameter becomes a
 * number, and anything else is copied one character at a time. Every branch moves the position
 * forward, so the loop ends. Unclosed quotes or comments raise no error here; the rest of the text
 * is copied as it stands.
 */
#include "platform/db/SqlParser.h"

namespace {

// Characters of a parameter name. '#' is accepted here but not in isIdentifierChar, which is used
// to test whether a neighbouring character belongs to the same word.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Length of a dollar-quote tag ("$$", "$body$") starting at i, or 0.
qsizetype dollarTag(const QString &s, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < s.size() && (s[j].isDigit()))
        return 0; // $1 is a placeholder, not a quote
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
        ++j;
    // For "$body$" at 0, j stops on the closing '$' at 5 and the length is 6; for "$$" it is 2. A
    // '$' with no second '$' after the tag letters gives 0.
    return (j < s.size() && s[j] == u'$') ? j - i + 1 : 0;
}

} // namespace

ParsedSql ParseSqlParameters(const QString &s)
{
    ParsedSql out;
    out.text.reserve(s.size());
    bool sawCode = false;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Copies from the current position up to end, exclusive, and moves there, so text and position
    // stay in step.
    auto copyUntil = [&](qsizetype end) {
        out.text += QStringView(s).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c == u'\'') {
            // E'...' strings take backslash escapes.
            const bool escapes = i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e') &&
                                 (i < 2 || !isIdentifierChar(s[i - 2]));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && s[j] == u'\\') {
                    // Skips the escaped character, so the quote in E'\'' does not close the
                    // string. This may step beyond n when the backslash comes last, hence the
                    // std::min below.
                    j += 2;
                } else if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'')
                        j += 2;
                    else
                        break;
                } else {
                    ++j;
                }
            }
            sawCode = true;
            copyUntil(std::min(j + 1, n));
        } else if (c == u'"') {
            const qsizetype j = s.indexOf(u'"', i + 1);
            sawCode = true;
            copyUntil(j < 0 ? n : j + 1);
        } else if (c == u'-' && next == u'-') {
            const qsizetype j = s.indexOf(u'\n', i);
            // The newline is left for the last branch. Comments leave sawCode untouched, unlike
            // quoted text.
            copyUntil(j < 0 ? n : j);
        } else if (c == u'/' && next == u'*') {
            int depth = 0;
            qsizetype j = i;
            while (j < n) {
                if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                    j += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++j;
                }
            }
            copyUntil(j);
        } else if (c == u'$' && (i == 0 || !isIdentifierChar(s[i - 1])) && dollarTag(s, i) > 0) {
            const qsizetype tagLen = dollarTag(s, i);
            const QStringView tag = QStringView(s).mid(i, tagLen);
            const qsizetype close = s.indexOf(tag, i + tagLen);
            sawCode = true;
            copyUntil(close < 0 ? n : close + tagLen);
        } else if (c == u':' && next == u':') {
            // A cast, or the doubled colon of an inactive block: skip the name too.
            qsizetype j = i + 2;
            while (j < n && isNameChar(s[j]))
                ++j;
            // Both colons go together; if only the first were copied, the second would start a
            // parameter.
            sawCode = true;
            copyUntil(j);
        } else if (c == u':' && isNameChar(next)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(s[j]))
                ++j;
            const QString name = s.mid(i + 1, j - i - 1);
            qsizetype index = -1;
            // With ":Nome = 1 OR :nome = 2" the second lookup finds index 0, so both places become
            // $1 and the first spelling is kept.
            for (qsizetype k = 0; k < out.names.size(); ++k) {
                if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) {
                    index = k;
                    break;
                }
            }
            if (index < 0) {
                out.names << name;
                out.beforeIs << false;
                index = out.names.size() - 1;
            }
            // Looks ahead with k only; the blanks themselves are copied later. The word must end
            // after IS, so ":x ISNULL" does not count. Once set, the flag stays set for later uses
            // of the name.
            qsizetype k = j;
            while (k < n && s[k].isSpace())
                ++k;
            if (k + 2 <= n && QStringView(s).mid(k, 2).compare(QLatin1String("IS"), Qt::CaseInsensitive) == 0 &&
                (k + 2 == n || !isIdentifierChar(s[k + 2])))
                out.beforeIs[index] = true;
            out.text += u'$';
            out.text += QString::number(index + 1);
            sawCode = true;
            i = j;
        } else {
            if (!c.isSpace())
                sawCode = true;
            out.text += c;
            ++i;
        }
    }
    out.onlyComments = !sawCode;
    return out;
}
