/*
 * Keeps the texts of a form as pieces, in the order they were written, and lays them out only when
 * asked. write adds to the last page, and newPage starts the next one, so earlier pages can no
 * longer be changed. lineText, pageLines and toEscP each read the same stored pieces and leave
 * them as they are, so they can be called repeatedly and in any order. Positions and pitch are
 * worked out from the setup in force at that moment.
 */
#include "platform/matrix/MatrixDocument.h"

#include "platform/types/AccentFolding.h"
#include "platform/types/Exception.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char ESC = 27;
constexpr char SI = 15;
constexpr char DC2 = 18;
constexpr char CR = 13;
constexpr char LF = 10;
constexpr char FF = 12;

QByteArray B(std::initializer_list<char> bytes)
{
    // The length is passed explicitly because a command may hold a zero byte, such as the high
    // byte of a small position, which must not end the array.
    return QByteArray(bytes.begin(), qsizetype(bytes.size()));
}

QByteArray pitchCodes(int pitch)
{
    switch (pitch) {
    case 10: return B({ESC, 'P', DC2});
    case 12: return B({ESC, 'M', DC2});
    case 17: return B({ESC, 'P', SI});
    case 20: return B({ESC, 'M', SI});
    }
    return {};
}

QByteArray styleOn(MatrixStyle style)
{
    switch (style) {
    case MatrixStyle::Normal: return {};
    case MatrixStyle::B12: return pitchCodes(12) + B({ESC, 'E'});
    case MatrixStyle::C12: return pitchCodes(12);
    case MatrixStyle::C17: return pitchCodes(17);
    case MatrixStyle::C20: return pitchCodes(20);
    }
    return {};
}

QByteArray styleOff(MatrixStyle style, int standardPitch)
{
    // Normal text sends no codes at either end. It relies on the standard pitch being active
    // already, which is why the other styles must restore it here.
    if (style == MatrixStyle::Normal)
        return {};
    QByteArray b;
    if (style == MatrixStyle::B12)
        b += B({ESC, 'F'});
    return b + pitchCodes(standardPitch);
}

} // namespace

void CheckPageSetup(const MatrixPageSetup &s)
{
    if (s.pitch != 10 && s.pitch != 12 && s.pitch != 17 && s.pitch != 20)
        throw Exception(QStringLiteral("Passo de impressão inválido: %1 caracteres por polegada (use 10, 12, 17 ou 20).")
                            .arg(s.pitch));
    if (s.linesPerInch != 6 && s.linesPerInch != 8)
        throw Exception(QStringLiteral("Espaçamento inválido: %1 linhas por polegada (use 6 ou 8).").arg(s.linesPerInch));
    // The form length travels as the single byte after ESC C, where the command takes 1 to 127.
    if (s.lines < 1 || s.lines > 127)
        throw Exception(QStringLiteral("Tamanho de página inválido: %1 linhas (de 1 a 127).").arg(s.lines));
    if (s.columns < 1)
        throw Exception(QStringLiteral("Largura de página inválida: %1 colunas.").arg(s.columns));
}

MatrixDocument::MatrixDocument(const MatrixPageSetup &setup)
{
    setSetup(setup);
    // There is at least one page from the start, so write can use the last page without checking.
    pages_.append(Page{});
}

void MatrixDocument::setSetup(const MatrixPageSetup &setup)
{
    // The check comes before the assignment, so a rejected setup throws and leaves the old one in
    // force.
    CheckPageSetup(setup);
    setup_ = setup;
}

void MatrixDocument::write(int line, int column, const QString &text, MatrixStyle style)
{
    if (line < 1 || line > setup_.lines)
        throw Exception(QStringLiteral("Linha %1 fora da página de %2 linhas (texto \"%3\").")
                            .arg(line)
                            .arg(setup_.lines)
                            .arg(text));
    if (column < 1)
        throw Exception(QStringLiteral("Coluna %1 inválida (texto \"%2\").").arg(column).arg(text));
    pages_.last().append(Piece{line, column, text, style});
}

void MatrixDocument::newPage()
{
    pages_.append(Page{});
}

QString MatrixDocument::lineText(int page, int line) const
{
    if (page < 1 || page > pages_.size())
        return {};
    QList<Piece> pieces;
    for (const Piece &p : pages_[page - 1])
        if (p.line == line)
            pieces.append(p);
    // The sort is stable, so pieces at the same column stay in the order they were written. The
    // text is shown as given, without the folding that pageLines applies.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.column < b.column; });
    QStringList parts;
    for (const Piece &p : pieces)
        parts << QStringLiteral("%1:%2").arg(p.column).arg(p.text);
    return parts.join(QStringLiteral(" | "));
}

QStringList MatrixDocument::pageLines(int page) const
{
    // A page number out of range still gives a full form of blank lines, not an empty list.
    QStringList lines(setup_.lines);
    if (page < 1 || page > pages_.size())
        return lines;
    for (const Piece &p : pages_[page - 1]) {
        QString &line = lines[p.line - 1];
        const QString text = QString::fromLatin1(printable(p.text));
        // The line is padded with blanks up to the end of the text, so that replace always has
        // enough characters to overwrite. Text "AB" at column 5 needs 4 + 2 = 6 characters.
        if (line.size() < p.column - 1 + text.size())
            line = line.leftJustified(p.column - 1 + int(text.size()));
        line.replace(p.column - 1, text.size(), text);
    }
    for (QString &line : lines)
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    return lines;
}

QByteArray MatrixDocument::printable(const QString &text) const
{
    const QString folded = setup_.foldAccents ? FoldAccents(text) : text;
    QByteArray out;
    out.reserve(folded.size());
    for (QChar c : folded) {
        const char16_t u = c.unicode();
        // DEL (0x7F) has to be caught here, or the next test would turn it into "?" instead of a
        // blank.
        if (u < 0x20 || u == 0x7F)
            out += ' ';
        else if (u > 0x7E)
            out += '?';
        else
            out += char(u);
    }
    return out;
}

QByteArray MatrixDocument::toEscP() const
{
    QByteArray b;
    // The initialise command goes first because it resets the printer, which would undo the
    // spacing, form length and pitch set below.
    b += B({ESC, '@'});
    b += setup_.linesPerInch == 8 ? B({ESC, '0'}) : B({ESC, '2'});
    b += B({ESC, 'C', char(setup_.lines)});
    b += pitchCodes(setup_.pitch);

    for (const Page &page : pages_) {
        int lastLine = 0;
        for (const Piece &p : page)
            lastLine = std::max(lastLine, p.line);
        // Lines without text still send CR LF, since that is what moves the paper down to the next
        // text. A page with no text sends just its form feed.
        for (int line = 1; line <= lastLine; ++line) {
            QList<Piece> pieces;
            for (const Piece &p : page)
                if (p.line == line)
                    pieces.append(p);
            std::stable_sort(pieces.begin(), pieces.end(),
                             [](const Piece &a, const Piece &b) { return a.column < b.column; });
            for (const Piece &p : pieces) {
                // Each position is worked out from the column itself, so rounding does not add up
                // along the line. At pitch 10, column 81 is 80 * 60 / 10 = 480 units, sent as the
                // low byte 0xE0 and then the high byte 0x01.
                const int position = int(std::lround((p.column - 1) * 60.0 / setup_.pitch));
                b += B({ESC, '$', char(position & 0xFF), char((position >> 8) & 0xFF)});
                b += styleOn(p.style);
                b += printable(p.text);
                b += styleOff(p.style, setup_.pitch);
            }
            b += B({CR, LF});
        }
        b += FF;
    }
    return b;
}
