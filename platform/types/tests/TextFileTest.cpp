/*
 * Checks writing and reading of text files byte by byte: encodings, line ends, line counts and the
 * messages of failures. Tests on the writer compare the raw bytes left on disk, and tests on the
 * reader start from raw bytes, so an error in one cannot cancel out an error in the other. Files
 * live in a temporary folder made anew for each test, apart from the /dev/full device, which
 * stands for a full disk.
 */
#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

class TextFileTest : public ::testing::Test
{
protected:
    // Deletes the folder and its files when the fixture is destroyed after each test.
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QByteArray bytesOf(const QString &file) const
    {
        QFile f(file);
        // A failed open is only recorded and an empty array comes back; the ASSERT macros return
        // without a value, so they fit only void functions such as writeBytes.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void writeBytes(const QString &file, const QByteArray &bytes) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(TextFileTest, WritesWindows1252WithCrLfAfterEveryLine)
{
    TextFileWriter w(path("PG0101.REM"));
    w.writeLine(QStringLiteral("AÇÃO €1"));
    w.writeLine(QString());
    w.writeLine(QStringLiteral("Œ–”"));
    // Closing comes before the bytes are read back, since buffered text may not be on disk until
    // then.
    w.close();
    EXPECT_EQ(w.lineCount(), 3);
    // The literal is split after \x80 because the digit 1 would otherwise be taken as part of the
    // hexadecimal escape. The empty line still gets its own CR LF.
    EXPECT_EQ(bytesOf(path("PG0101.REM")), QByteArray("A\xC7\xC3O \x80" "1\r\n\r\n\x8C\x96\x94\r\n"));
}

TEST_F(TextFileTest, UnrepresentableCharacterIsAnErrorWithLineAndPosition)
{
    TextFileWriter w(path("x.rem"));
    w.writeLine(QStringLiteral("ok"));
    try {
        w.writeLine(QStringLiteral("ZAłOGA"));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("linha 2, posição 3"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("'ł'"))) << e.what();
        EXPECT_TRUE(e.message().contains(path("x.rem"))) << e.what();
    }
    // A line break inside the text would turn one record into two, so it is refused; the count
    // stays at 1 because rejected lines are not counted.
    EXPECT_THROW(w.writeLine(QStringLiteral("a\r\nb")), Exception);
    EXPECT_THROW(w.writeLine(QStringLiteral("a\nb")), Exception);
    EXPECT_EQ(w.lineCount(), 1);

    // ISO-8859-1 has no euro sign, though Windows-1252 does; UTF-8 takes both characters.
    TextFileWriter latin(path("l.txt"), QStringLiteral("ISO-8859-1"));
    EXPECT_THROW(latin.writeLine(QStringLiteral("€")), Exception);
    TextFileWriter utf8(path("u.txt"), QStringLiteral("UTF-8"));
    EXPECT_NO_THROW(utf8.writeLine(QStringLiteral("€ł")));
}

TEST_F(TextFileTest, FileErrorsNameThePath)
{
    const QString missing = path("no/such/folder/PG.REM");
    try {
        TextFileWriter w(missing);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.what();
    }
    EXPECT_THROW(TextFileReader(path("absent.ret")), Exception);
    EXPECT_THROW(TextFileWriter(path("a.txt"), QStringLiteral("EBCDIC")), Exception);
}

TEST_F(TextFileTest, FullDiskIsReportedNotSwallowed)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TextFileWriter w(QStringLiteral("/dev/full"));
    const QString record(240, u'0');
    // The writer may buffer, so the error can surface in any writeLine or only in close; both are
    // inside the checked statement. 1000 lines of 242 bytes make 242,000 bytes.
    EXPECT_THROW(
        {
            for (int i = 0; i < 1000; ++i)
                w.writeLine(record);
            w.close();
        },
        Exception);
}

TEST_F(TextFileTest, ReadsLinesWithAnyEndAndCountsThem)
{
    // Mixes CR LF, LF and CR ends, an empty line and a last line without an end. The byte 0x1A
    // stays when it follows text on its line.
    writeBytes(path("r.ret"), QByteArray("L1\r\nL\xC7" "2\nL3\rL4\r\n\r\nL6\x1A"));
    TextFileReader r(path("r.ret"));
    QStringList got;
    QString line;
    while (r.readLine(line))
        got << line;
    EXPECT_EQ(got, (QStringList{"L1", "LÇ2", "L3", "L4", "", QStringLiteral("L6\x1A")}));
    EXPECT_EQ(r.lineNumber(), 6);
    EXPECT_EQ(r.place().file, path("r.ret"));

    // Alone after the last line end, 0x1A is the old DOS end-of-file mark and yields no line.
    writeBytes(path("dos.ret"), QByteArray("A\r\nB\r\n\x1A"));
    EXPECT_EQ(TextFileReader(path("dos.ret")).lines(), (QStringList{"A", "B"}));
    writeBytes(path("empty.ret"), QByteArray());
    EXPECT_TRUE(TextFileReader(path("empty.ret")).lines().isEmpty());
}

TEST_F(TextFileTest, ByteOrderMarkChoosesTheEncoding)
{
    writeBytes(path("bom.ret"), QByteArray("\xEF\xBB\xBF" "Ação\r\n"));
    EXPECT_EQ(TextFileReader(path("bom.ret")).lines(), QStringList{QStringLiteral("Ação")});
    // The length is given because the text holds zero bytes, at which the array would otherwise
    // end. FF FE marks little-endian UTF-16.
    writeBytes(path("bom16.ret"), QByteArray("\xFF\xFE" "A\0\xE7\0\r\0\n\0", 10));
    EXPECT_EQ(TextFileReader(path("bom16.ret")).lines(), QStringList{QStringLiteral("Aç")});
}

TEST_F(TextFileTest, WindowsCodePageRoundTrip)
{
    QByteArray all;
    // Leaves out the delete character and the five bytes to which Windows-1252 assigns no
    // character.
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all.append(char(b));
    const QString text = DecodeText(all, QStringLiteral("Windows-1252"));
    EXPECT_EQ(EncodeText(text, QStringLiteral("Windows-1252")), all);
    // The 95 bytes 0x20 to 0x7E come first and 0x7F is skipped, so the euro sign is at index 95.
    EXPECT_EQ(text.indexOf(QChar(0x20AC)), 0x7F - 0x20); // byte 0x80, right after the ASCII range
}

// A write the system refuses (a full disk) is reported with the system's own
// reason, under the name the file is shown as.
TEST_F(TextFileTest, FailedWriteGivesTheSystemsReasonUnderTheShownName)
{
    try {
        // Writes to the device but passes another name to show; the message must carry that name,
        // not /dev/full.
        TextFileWriter w(QStringLiteral("/dev/full"), QStringLiteral("Windows-1252"), path("PG171200.REM"));
        for (int i = 0; i < 10; ++i)
            w.writeLine(QString(240, u'X'));
        w.close();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                   .arg(path("PG171200.REM"), QString::fromLocal8Bit(std::strerror(ENOSPC))));
    }
}

// A large file is read in runs at once: what comes back is the file's bytes
// in order, whole or up to the limit, whatever the runs' bounds.
TEST_F(TextFileTest, ReadsARegularFileWholeOrUpToALimit)
{
    QByteArray large;
    // The numbers keep changing, so a run put in the wrong place or read twice alters the content.
    // The size passes 9 MiB by at least 7 bytes, off any round boundary.
    for (int i = 0; large.size() < 9 * 1024 * 1024 + 7; ++i)
        large += QByteArray::number(i * 7919) + (i % 13 ? ' ' : '\n');
    writeBytes(path("large.ret"), large);
    writeBytes(path("empty.ret"), {});
    // A limit of -1 means the whole file, and a limit past the end gives just what is there.
    const struct {
        const char *file;
        qint64 limit;
        QByteArray expected;
    } cases[] = {
        {"large.ret", -1, large},
        {"large.ret", 5 * 1024 * 1024 + 1, large.left(5 * 1024 * 1024 + 1)},
        {"large.ret", 64 * 1024, large.left(64 * 1024)},
        {"large.ret", large.size() + 100, large},
        {"empty.ret", -1, {}},
    };
    for (const auto &c : cases) {
        const QByteArray read = ReadRegularFile(path(c.file), c.limit);
        EXPECT_EQ(read.size(), c.expected.size()) << c.file << " limit " << c.limit;
        // Compared as a plain condition, so a mismatch does not print megabytes of content; the
        // size check above tells whether bytes are missing.
        EXPECT_TRUE(read == c.expected) << c.file << " limit " << c.limit;
    }
}

} // namespace
