#include "platform/types/TextFile.h"

#include "platform/types/Chunks.h"
#include "platform/types/Exception.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Encoding { Windows1252, Latin1, Utf8 };

Encoding encodingOf(const QString &name)
{
    const QString n = name.toUpper().remove(u'-').remove(u'_');
    if (n == u"WINDOWS1252" || n == u"CP1252")
        return Encoding::Windows1252;
    if (n == u"ISO88591" || n == u"LATIN1")
        return Encoding::Latin1;
    if (n == u"UTF8")
        return Encoding::Utf8;
    throw Exception(QStringLiteral("Codificação de arquivo desconhecida: %1").arg(name));
}

// Windows-1252 bytes 0x80-0x9F; 0 marks the five bytes the code page leaves
// undefined (read back as the control characters of the same number, as
// Windows does).
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == c && c != 0)
            return 0x80 + i;
    return -1;
}

QString where(const LinePlace &place)
{
    QString s;
    if (!place.file.isEmpty())
        s = QStringLiteral("Arquivo %1, ").arg(place.file);
    if (place.line > 0)
        s += QStringLiteral("linha %1, ").arg(place.line);
    return s;
}

} // namespace

qsizetype FirstUnencodable(const QString &text, const QString &encoding)
{
    const Encoding e = encodingOf(encoding);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (e == Encoding::Utf8) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                return i;
        } else if ((e == Encoding::Latin1 ? (c <= 0xFF ? int(c) : -1) : cp1252Byte(c)) < 0) {
            return i;
        }
    }
    return -1;
}

QByteArray EncodeText(const QString &text, const QString &encoding, const LinePlace &place)
{
    const qsizetype bad = FirstUnencodable(text, encoding);
    if (bad >= 0)
        throw Exception(QStringLiteral("%1posição %2: o caractere '%3' não pode ser gravado na codificação %4.")
                            .arg(where(place))
                            .arg(bad + 1)
                            .arg(text[bad])
                            .arg(encoding));
    if (encodingOf(encoding) == Encoding::Utf8)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    const bool latin1 = encodingOf(encoding) == Encoding::Latin1;
    for (QChar c : text)
        out.append(char(latin1 ? c.unicode() : cp1252Byte(c.unicode())));
    return out;
}

namespace {

// A Windows-1252 byte's character: Latin-1's, but where the two differ
// (0x80-0x9F, the five bytes the code page leaves undefined kept as they are).
QChar cp1252Char(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0 && Cp1252High[b - 0x80] != 0)
        return QChar(Cp1252High[b - 0x80]);
    return QChar(b);
}

// Windows-1252 text read as Latin-1, the code page's first 256 characters,
// mended where the two differ: 0x80-0x9F, which bank files seldom hold, so a
// text of plain ASCII (told eight bytes at a time) needs nothing.
void mendCp1252(QByteArrayView bytes, QChar *to)
{
    std::uint64_t high = 0;
    qsizetype i = 0;
    for (std::uint64_t word; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&word, bytes.data() + i, 8);
        high |= word;
    }
    for (; i < bytes.size(); ++i)
        high |= static_cast<unsigned char>(bytes[i]);
    if (!(high & 0x8080808080808080ULL))
        return;
    for (i = 0; i < bytes.size(); ++i)
        to[i] = cp1252Char(static_cast<unsigned char>(bytes[i]));
}

// How many lines a file of `size` bytes holds when all are as long as its
// first (`firstLine` bytes, its end included): bank files are of fixed width,
// so the room for the lines is made once, with no pass over the bytes to
// count them. Never more than one line for every 16 bytes, so a short first
// line reserves no more than the file's own size; lines past the guess grow
// the room as they come.
std::size_t likelyLines(qsizetype firstLine, qsizetype size)
{
    return std::size_t(size / std::max<qsizetype>(firstLine, 16)) + 1;
}

QString decodeBytes(QByteArrayView bytes, Encoding e)
{
    if (e == Encoding::Utf8)
        return QString::fromUtf8(bytes);
    QString out = QString::fromLatin1(bytes);
    if (e == Encoding::Windows1252)
        mendCp1252(bytes, out.data());
    return out;
}

} // namespace

QString DecodeText(const QByteArray &bytes, const QString &encoding)
{
    return decodeBytes(bytes, encodingOf(encoding));
}

TextFileWriter::TextFileWriter(const QString &path, const QString &encoding, const QString &shownAs)
    : path_(path), shownAs_(shownAs.isEmpty() ? path : shownAs), encoding_(encoding), file_(path)
{
    encodingOf(encoding);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(shownAs_, file_.errorString()));
}

TextFileWriter::~TextFileWriter()
{
    if (file_.isOpen() && !pending_.isEmpty()) {
        try {
            writePending();
        } catch (const Exception &) {
            // a writer given up without close() reports nothing
        }
    }
    file_.close();
}

void TextFileWriter::writeLine(const QString &line)
{
    const LinePlace place{shownAs_, lines_ + 1};
    if (!file_.isOpen())
        throw Exception(QStringLiteral("O arquivo %1 já foi fechado.").arg(shownAs_));
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == u'\r' || line[i] == u'\n')
            throw Exception(QStringLiteral("%1posição %2: quebra de linha dentro do registro.").arg(where(place)).arg(i + 1));
    pending_ += EncodeText(line, encoding_, place);
    pending_.append("\r\n", 2);
    ++lines_;
    if (pending_.size() >= 64 * 1024)
        writePending();
}

// One system write per block: the reason of a failure is the failed write's own.
void TextFileWriter::writePending()
{
    errno = 0;
    const qint64 written = file_.write(pending_);
    if (written != pending_.size()) {
        const int error = errno;
        const QString reason = file_.error() != QFileDevice::NoError ? file_.errorString()
                               : error ? QString::fromLocal8Bit(std::strerror(error))
                                       : QStringLiteral("gravação incompleta (%1 de %2 bytes)").arg(written).arg(pending_.size());
        pending_.clear();
        throw Exception(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(shownAs_, reason));
    }
    pending_.clear();
}

void TextFileWriter::close()
{
    if (!file_.isOpen())
        return;
    try {
        writePending();
    } catch (...) {
        file_.close();
        throw;
    }
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(shownAs_, file_.errorString()));
}

EFileTooLarge::EFileTooLarge(const QString &path, qint64 size, qint64 largest)
    : Exception(QStringLiteral("O arquivo %1 tem %2 bytes, mais que os %3 que podem ser lidos.")
                    .arg(path)
                    .arg(size)
                    .arg(largest)),
      size_(size)
{
}

QByteArray ReadRegularFile(const QString &path, qint64 limit, qint64 largest)
{
    const auto failed = [&path](int error) {
        return Exception(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw failed(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw failed(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        const QString kind = S_ISDIR(info.st_mode)    ? QStringLiteral("uma pasta")
                             : S_ISFIFO(info.st_mode) ? QStringLiteral("um FIFO (pipe)")
                             : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? QStringLiteral("um dispositivo")
                                                                               : QStringLiteral("um soquete");
        throw Exception(QStringLiteral("%1 é %2, não um arquivo comum: não pode ser lido.").arg(path, kind));
    }
    if (largest >= 0 && qint64(info.st_size) > largest) {
        ::close(fd);
        throw EFileTooLarge(path, qint64(info.st_size), largest);
    }
    // The size as it was when opened: a file growing meanwhile is read up to it.
    const qint64 size = limit < 0 ? qint64(info.st_size) : std::min<qint64>(limit, info.st_size);
    QByteArray bytes(size, Qt::Uninitialized);
    // Cut in runs read at once (see ForEachChunk): a large file's pages are
    // brought in on the cores together. A run that comes short (the file got
    // shorter meanwhile) ends what was read.
    constexpr qint64 SmallestRun = 2 << 20;
    const std::size_t runs = ChunkCount(std::size_t(size), std::size_t(SmallestRun));
    // What each run read: its bytes, whether it read its whole run, the
    // system's error.
    struct Run {
        qint64 got = 0;
        bool whole = false;
        int error = 0;
    };
    std::vector<Run> done(runs);
    char *const into = bytes.data(); // taken once: the runs' threads share no call on the array
    ForEachChunk(std::size_t(size), runs, [&](std::size_t run, std::size_t begin, std::size_t end) {
        qint64 at = qint64(begin);
        while (at < qint64(end)) {
            const ssize_t n = ::pread(fd, into + at, size_t(qint64(end) - at), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                done[run].error = errno;
                return;
            }
            if (n == 0)
                break;
            at += n;
        }
        done[run].got = at - qint64(begin);
        done[run].whole = at == qint64(end);
    });
    qint64 read = 0;
    for (const Run &run : done) {
        if (run.error) {
            ::close(fd);
            throw failed(run.error);
        }
        read += run.got;
        if (!run.whole)
            break;
    }
    ::close(fd);
    bytes.truncate(read);
    return bytes;
}

TextFileReader::TextFileReader(const QString &path, const QString &encoding) : path_(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(path, file.errorString()));

    lines_ = DecodeLines(bytes, encoding);
}

QStringList DecodeLines(const QByteArray &bytes, const QString &encoding)
{
    return TextLines(bytes, encoding).toStringList();
}

TextLines::TextLines(QByteArray bytes, const QString &encoding) : bytes_(std::move(bytes))
{
    if (bytes_.startsWith("\xFF\xFE") || bytes_.startsWith("\xFE\xFF")) {
        // UTF-16: its line ends are two bytes wide; decoded whole.
        QStringDecoder decoder(bytes_.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decoder(QByteArrayView(bytes_).sliced(2));
        QStringList lines;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                lines.append(text.mid(start, i - start));
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                start = i + 1;
            }
        }
        if (start < text.size() && text.mid(start) != QStringLiteral("\x1A"))
            lines.append(text.mid(start));
        decoded_ = std::move(lines);
        bytes_.clear();
        return;
    }
    // A single-byte code page or UTF-8: CR and LF are those bytes alone, never
    // part of another character, so the bytes are cut into lines first.
    const bool utf8Mark = bytes_.startsWith("\xEF\xBB\xBF");
    encoding_ = int(encodingOf(utf8Mark ? QStringLiteral("UTF-8") : encoding));
    byteWide_ = Encoding(encoding_) != Encoding::Utf8;
    const qsizetype first = utf8Mark ? 3 : 0;
    const qsizetype end = bytes_.size();
    const char *all = bytes_.constData();
    // Each line ends at the first CR or LF after its start; each of the two
    // is searched for over whole blocks, and where it was found is kept
    // until the lines pass it.
    qsizetype start = first;
    qsizetype nextLf = -1, nextCr = -1; // at or after start; end when there is none
    const auto next = [&](char c, qsizetype &found) {
        if (found < start) {
            const auto *at = static_cast<const char *>(std::memchr(all + start, c, std::size_t(end - start)));
            found = at ? at - all : end;
        }
        return found;
    };
    while (start < end) {
        const qsizetype at = std::min(next('\n', nextLf), next('\r', nextCr));
        if (at == end)
            break;
        lines_.push_back({start, at - start});
        start = at + 1 + (all[at] == '\r' && at + 1 < end && all[at + 1] == '\n');
        if (lines_.size() == 1)
            lines_.reserve(likelyLines(start - first, end - first));
    }
    // A last line without an end; a lone end-of-file mark (Ctrl+Z) of old DOS
    // tools is not a line.
    if (start < end && !(end - start == 1 && all[start] == '\x1A'))
        lines_.push_back({start, end - start});
}

QString TextLines::operator[](qsizetype i) const
{
    if (decoded_)
        return decoded_->at(i);
    const Line &line = lines_.at(std::size_t(i));
    return decodeBytes(QByteArrayView(bytes_).sliced(line.start, line.size), Encoding(encoding_));
}

void TextLines::read(qsizetype i, QString &into) const
{
    if (!byteWide_) {
        into = (*this)[i];
        return;
    }
    const Line &line = lines_.at(std::size_t(i));
    const QByteArrayView bytes = QByteArrayView(bytes_).sliced(line.start, line.size);
    into.resize(0); // its room is kept
    into.append(QLatin1StringView(bytes.data(), bytes.size()));
    if (Encoding(encoding_) == Encoding::Windows1252)
        mendCp1252(bytes, into.data());
}

// A character of a line in UTF-8 or UTF-16, or a byte over 0x7F of a line in a
// single-byte code page (at() reads the ASCII bytes itself).
QChar TextLines::decodedAt(qsizetype i, qsizetype position) const
{
    if (!byteWide_) {
        const QString line = (*this)[i];
        return position >= 0 && position < line.size() ? line[position] : QChar();
    }
    const auto b = static_cast<unsigned char>(bytes_[lines_.at(std::size_t(i)).start + position]);
    return Encoding(encoding_) == Encoding::Windows1252 ? cp1252Char(b) : QChar(b);
}

QStringList TextLines::toStringList() const
{
    if (decoded_)
        return *decoded_;
    QStringList lines;
    lines.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        lines.append((*this)[i]);
    return lines;
}

bool TextFileReader::readLine(QString &line)
{
    if (next_ >= lines_.size())
        return false;
    line = lines_[next_++];
    return true;
}
