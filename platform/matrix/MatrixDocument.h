#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>

// A document for a dot-matrix printer: pages of fixed lines, texts placed by
// line and column, turned into ESC/P bytes.
//
// Lines count from 1 at the top of the form; columns count from 1 in
// characters of the page's standard pitch. A text in another style (bold,
// condensed) starts at its column measured in standard characters, so a
// condensed text never shifts what follows it: each text is placed with the
// absolute horizontal position command (ESC $, 1/60 inch).
//
// Bytes of a document:
//   ESC @                              initialise
//   ESC 2 | ESC 0                      6 or 8 lines per inch
//   ESC C n                            form length of n lines
//   standard pitch                     10: ESC P DC2   12: ESC M DC2
//                                      17: ESC P SI    20: ESC M SI
//   per page, for each line up to the last one holding text:
//     per text, by column:  ESC $ nL nH, style on, text, style off
//     CR LF
//   FF after every page.
// Style on: B12 = ESC M DC2 ESC E; C12 = ESC M DC2; C17 = ESC P SI;
// C20 = ESC M SI. Style off: ESC F after bold, then the standard pitch again.
// Texts are folded to plain letters (FoldAccents) when the page says so; any
// character left outside printable ASCII is printed as "?" and a control
// character as a blank, so no text can send a printer command.

enum class MatrixStyle { Normal, B12, C12, C17, C20 };

struct MatrixPageSetup {
    int columns = 80;      // characters of the standard pitch across the form
    int lines = 66;        // lines per form
    int pitch = 10;        // standard pitch: 10, 12, 17 or 20 characters per inch
    int linesPerInch = 6;  // 6 or 8
    bool foldAccents = true;
    bool operator==(const MatrixPageSetup &) const = default;
};

// Throws Exception when a value is not one the printer has.
void CheckPageSetup(const MatrixPageSetup &setup);

class MatrixDocument
{
public:
    explicit MatrixDocument(const MatrixPageSetup &setup = {});

    const MatrixPageSetup &setup() const { return setup_; }
    // The form may change while the document is open (a caller applies its
    // settings again after the set-up dialog); the bytes use the last one.
    void setSetup(const MatrixPageSetup &setup);

    // Places a text on the current page. A line outside the form is an
    // Exception naming it; a column below 1 too.
    void write(int line, int column, const QString &text, MatrixStyle style = MatrixStyle::Normal);
    void newPage();

    int pageCount() const { return int(pages_.size()); }
    // The text placed on a line of a page (1-based), pieces in column order,
    // as "column:text" joined by " | " (for checks without the bytes).
    QString lineText(int page, int line) const;
    // A page (1-based) as the form shows it: one string per line of the form,
    // each text at its column as the printer prints it (folded, control
    // characters blank); a later text over an earlier one covers it. Trailing
    // blanks are dropped. For the preview.
    QStringList pageLines(int page) const;

    QByteArray toEscP() const;

private:
    struct Piece {
        int line;
        int column;
        QString text;
        MatrixStyle style;
    };
    using Page = QList<Piece>;

    QByteArray printable(const QString &text) const;

    MatrixPageSetup setup_;
    QList<Page> pages_;
};
