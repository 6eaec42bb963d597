/*
 * Translates between raw printer bytes and a readable notation, so that expected output can be
 * kept as text and a mismatch shown as text. Both directions share the Names table: decoding
 * searches it by name, encoding by byte. An unclosed brace, an unknown token or a file that cannot
 * be opened throws std::runtime_error.
 */
#include "testsupport/EscPNotation.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace {

struct Named {
    const char *name;
    char byte;
};
constexpr Named Names[] = {{"ESC", 27}, {"SI", 15}, {"DC2", 18}, {"FF", 12}, {"CR", 13}, {"LF", 10}};

} // namespace

QByteArray DecodeEscP(const QString &notation)
{
    QByteArray out;
    for (const QString &line : notation.split(u'\n')) {
        if (line.startsWith(u'#'))
            continue;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'\r')
                continue;
            if (c != u'{') {
                out += line.mid(i, 1).toLatin1();
                continue;
            }
            const qsizetype end = line.indexOf(u'}', i);
            if (end < 0)
                throw std::runtime_error("golden: { without }");
            const QString token = line.mid(i + 1, end - i - 1);
            bool number = false;
            // Numbers are tried first: {74} gives the byte 74, while {256} is out of range,
            // matches no name either and ends in the exception below.
            const int value = token.toInt(&number);
            if (number && value >= 0 && value <= 255) {
                out += char(value);
            } else if (token.startsWith(QLatin1String("SP*"))) {
                out += QByteArray(token.mid(3).toInt(), ' ');
            } else {
                bool found = false;
                for (const Named &n : Names)
                    if (token == QLatin1String(n.name)) {
                        out += n.byte;
                        found = true;
                    }
                if (!found)
                    throw std::runtime_error("golden: unknown token {" + token.toStdString() + "}");
            }
            // The loop's own increment then steps past the closing brace.
            i = end;
        }
    }
    return out;
}

QString EncodeEscP(const QByteArray &bytes)
{
    QString out;
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        bool named = false;
        for (const Named &n : Names)
            if (b == n.byte) {
                out += u'{' + QLatin1String(n.name) + u'}';
                named = true;
            }
        if (named) {
            // A break after LF (10) or FF (12) starts a new line of text; the decoder drops it
            // again, so it adds no byte.
            if (b == 10 || b == 12)
                out += u'\n';
        } else if (u < 0x20 || u > 0x7E || b == '{') {
            // An opening brace is written as {123}, since a bare one would start a token when
            // decoded.
            out += QStringLiteral("{%1}").arg(u);
        } else {
            out += QChar(u);
        }
    }
    return out;
}

QByteArray ReadEscPGolden(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("golden file missing: " + path.toStdString());
    return DecodeEscP(QString::fromUtf8(f.readAll()));
}
