#pragma once

#include "platform/types/Exception.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Text files of the banks: one record per line, each line ended by CR LF, in a
// single-byte code page (Windows-1252 unless the layout says otherwise).
//
// Writing never loses a character silently: a character the encoding cannot
// hold, or a CR or LF inside a line, is an Exception naming the file, the line
// and the position, and so is any failure to create, write or close the file.
// Call close() to learn about the last buffered writes; the destructor closes
// without reporting.
//
// Reading returns the lines without their ends (CR LF, LF or a lone CR), with
// the number of the line just read for error messages. A byte-order mark at
// the start chooses UTF-8 or UTF-16; otherwise the given encoding is used.
//
// Encodings by name: "Windows-1252" (also "cp1252"), "ISO-8859-1" ("Latin1"),
// "UTF-8"; any other name is an Exception.

// Where a line came from, for messages about its contents.
struct LinePlace {
    QString file;
    int line = 0;
};

// Writes a text file line by line. The bytes go to the system in blocks as
// they fill, so a failed write is reported with the system's own reason (a
// full disk says so). `shownAs` is the name messages give the file: the name
// a temporary file will take, for instance (the path itself when empty).
class TextFileWriter
{
public:
    explicit TextFileWriter(const QString &path, const QString &encoding = QStringLiteral("Windows-1252"),
                            const QString &shownAs = QString());
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter &) = delete;
    TextFileWriter &operator=(const TextFileWriter &) = delete;

    // Writes the line and CR LF.
    void writeLine(const QString &line);
    void close();

    const QString &path() const { return path_; }
    const QString &encoding() const { return encoding_; }
    int lineCount() const { return lines_; }

private:
    void writePending();

    QString path_;
    QString shownAs_;
    QString encoding_;
    QFile file_;
    QByteArray pending_;
    int lines_ = 0;
};

class TextFileReader
{
public:
    // Reads the whole file at once (bank files are small); a file that cannot
    // be opened or read is an Exception with the path.
    explicit TextFileReader(const QString &path, const QString &encoding = QStringLiteral("Windows-1252"));

    // The next line, without its end; false after the last one.
    bool readLine(QString &line);
    // Number (from 1) of the line last returned by readLine.
    int lineNumber() const { return next_; }
    LinePlace place() const { return {path_, next_}; }
    const QString &path() const { return path_; }
    const QStringList &lines() const { return lines_; }

private:
    QString path_;
    QStringList lines_;
    int next_ = 0;
};

// The bytes of a file that must be a regular file (a file given by a user or a
// bank, say): a folder, a FIFO, a device or a socket is refused with an
// Exception naming the file and what it is, without blocking (a FIFO opened
// for reading waits for a writer). At most `limit` bytes when it is not
// negative. A file larger than `largest` (when it is not negative) is refused
// before anything is read (EFileTooLarge), so the reading never holds more
// than that. A file that cannot be opened or read is an Exception with the
// system's reason.
QByteArray ReadRegularFile(const QString &path, qint64 limit = -1, qint64 largest = -1);

// A file past the size a reading takes: its size in bytes.
class EFileTooLarge : public Exception
{
public:
    EFileTooLarge(const QString &path, qint64 size, qint64 largest);
    qint64 size() const { return size_; }

private:
    qint64 size_;
};

// Text to bytes in the named encoding; a character the encoding cannot hold is
// an Exception giving its position (from 1) and the place.
QByteArray EncodeText(const QString &text, const QString &encoding, const LinePlace &place = {});
// Index (from 0) of the first character the encoding cannot hold, or -1.
qsizetype FirstUnencodable(const QString &text, const QString &encoding);
QString DecodeText(const QByteArray &bytes, const QString &encoding);
// The lines of a file's bytes as TextFileReader reads them: a byte-order mark
// chooses UTF-8 or UTF-16, otherwise the encoding given; CR LF, LF or CR end
// a line; a last lone end-of-file mark (Ctrl+Z) is no line. The bytes are cut
// into lines before they are decoded, so the reading holds little more than
// the bytes and the lines.
QStringList DecodeLines(const QByteArray &bytes, const QString &encoding = QStringLiteral("Windows-1252"));

// The same lines, each decoded when it is asked for: a reading of a large
// file holds its bytes and where each line lies, never the whole file as
// text (a UTF-16 file, rare, is decoded whole).
class TextLines
{
public:
    TextLines() = default;
    explicit TextLines(QByteArray bytes, const QString &encoding = QStringLiteral("Windows-1252"));

    qsizetype size() const { return decoded_ ? decoded_->size() : qsizetype(lines_.size()); }
    bool isEmpty() const { return size() == 0; }
    // The line (from 0), decoded; value() gives an empty text past the last.
    QString operator[](qsizetype i) const;
    QString value(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : QString(); }
    // The same into a text kept from line to line: its room is used again
    // when nothing else shares it (a pass over many lines makes no text
    // per line).
    void read(qsizetype i, QString &into) const;
    QString last() const { return (*this)[size() - 1]; }
    // How many characters the line has, without decoding it where its
    // encoding writes one byte per character.
    qsizetype length(qsizetype i) const { return byteWide_ ? lines_.at(std::size_t(i)).size : (*this)[i].size(); }
    // The character at `position` (from 0) of the line, decoded alone where
    // the encoding writes one byte per character (a pass that reads a few
    // marks of every line decodes no line); a null character past its end.
    // An ASCII byte, as every mark of a bank record is, is read here, with no
    // call: such a pass touches one byte of each line, and reads it at the
    // speed the memory can bring the lines in.
    QChar at(qsizetype i, qsizetype position) const
    {
        if (byteWide_) {
            const Line &line = lines_.at(std::size_t(i));
            if (position < 0 || position >= line.size)
                return QChar();
            if (const auto b = static_cast<unsigned char>(bytes_.constData()[line.start + position]); b < 0x80)
                return QChar(b);
        }
        return decodedAt(i, position);
    }
    QStringList toStringList() const;

private:
    QChar decodedAt(qsizetype i, qsizetype position) const;

    struct Line {
        qsizetype start = 0;
        qsizetype size = 0;
    };
    QByteArray bytes_;
    int encoding_ = 0;
    bool byteWide_ = false; // the lines cut from the bytes, one byte per character
    std::vector<Line> lines_;
    std::optional<QStringList> decoded_; // a UTF-16 file
};
