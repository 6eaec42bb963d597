/*
 * Turns the fixed-width lines of a return file into numbers, amounts and dates, and supplies the
 * checks that refuse a wrong or damaged file before rows are shown. A field is first tried by a
 * quick reading on the line itself; what that cannot take goes to a slower conversion or to the
 * engine, which raises the error with its place. ReturnFrame holds the common steps: begin()
 * empties the result and loads the file, the width, bank and trailer checks compare it with its
 * layout, and finish() sets the button. Most refusals disable that button before they throw, so a
 * stopped reading cannot be processed.
 */
#include "payments/returns/ReturnRecord.h"

#include "foundation/Rotinas.h"
#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>


namespace {

// A text of decimal digits read in one pass: its value and how many digits
// it has past its leading zeros (the value is exact up to 19 of them).
struct Digits {
    quint64 value = 0;
    // For "0012" this is 2 and for "000" it is 0. Callers must test it before they trust the
    // value, which wraps around without notice when there are too many digits.
    int significant = 0;
};

// None for an empty text or one holding anything but digits.
std::optional<Digits> readDigits(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    quint64 value = 0;
    // An odd length gives up its first digit here, so that the rest divides into pairs: "123"
    // starts with 1, and the loop makes 1 * 100 + 2 * 10 + 3 = 123.
    if (text.size() % 2) {
        // The subtraction is unsigned, so a character below '0' wraps to a huge number and the
        // single test against 9 refuses characters on both sides of the digits.
        const unsigned d = unsigned(*p++) - u'0';
        if (d > 9)
            return std::nullopt;
        value = d;
    }
    // Two digits a step: half as many multiplications waiting on each other.
    for (; p != end; p += 2) {
        const unsigned high = unsigned(p[0]) - u'0', low = unsigned(p[1]) - u'0';
        if (high > 9 || low > 9)
            return std::nullopt;
        value = value * 100 + high * 10 + low;
    }
    qsizetype zeros = 0;
    while (zeros < text.size() && text[zeros] == u'0')
        ++zeros;
    return Digits{value, int(text.size() - zeros)};
}

// Currency keeps four decimals: what a value of 0 to 4 decimals is scaled by.
constexpr qint64 ScaleToFourDecimals[] = {10000, 1000, 100, 10, 1};

} // namespace

// The fast paths below read a field where it lies and take the engine's
// routine only for what they do not read themselves: its errors (which tell
// file, line, position, field and value) and the rare forms.

bool ReturnRecord::isDigits(QStringView text)
{
    // Only the characters 0 to 9 count. The digits of other scripts, which QChar::isDigit accepts,
    // are refused, because the conversions here could not read them.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<qint64> ReturnRecord::quickNumber(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    // One sign is taken off at most: in "+-5" the minus is left in the text and readDigits refuses
    // it.
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    const std::optional<Digits> digits = readDigits(text);
    // Eighteen digits fit in a qint64 with either sign. Leading zeros are not counted, so a long
    // field filled with zeros is still read here.
    if (!digits || digits->significant > 18)
        return std::nullopt;
    return negative ? -qint64(digits->value) : qint64(digits->value);
}

std::optional<qint64> ReturnRecord::number(const RecordField &f) const
{
    const QStringView value = trimmedView(slice(f));
    if (value.isEmpty())
        return std::nullopt;
    if (const std::optional<qint64> n = quickNumber(value))
        return n;
    bool ok = false;
    // Takes the integers the quick reading leaves, such as 1000000000000000000 with its 19 digits,
    // which still fits in a qint64. A text that is no integer becomes an empty string, which
    // toLongLong refuses just as it refuses a number too large.
    const qint64 n = IntegerText(value.toString()).value_or(QString()).toLongLong(&ok);
    if (!ok)
        return engine().number(f.name); // the engine tells what is wrong, and where
    return n;
}

Currency ReturnRecord::amount(std::string_view field) const
{
    // A field missing from the table is not read as empty here, unlike in number() and date(): an
    // amount has no null to return, so the engine is asked.
    const RecordField *f = layout_.find(field);
    if (!f)
        return engine().amount(field); // the engine tells what is wrong, and where
    return amount(*f);
}

std::optional<Currency> ReturnRecord::quickAmount(const RecordField &f, QStringView text)
{
    // A field that is not declared as an amount is read with two decimals, here and in the slower
    // reading below; the two must agree, or the length of a value would change its meaning.
    const int decimals = f.kind == FieldKind::Amount ? f.decimals : 2;
    const std::optional<Digits> digits = readDigits(text);
    // Fourteen digits times the largest scale, 10000, stay below 10 to the 18th, so the product
    // fits in a qint64. The range of decimals also guards the index into the scale table.
    if (!digits || decimals < 0 || decimals > 4 || digits->significant > 14)
        return std::nullopt;
    // The raw unit is a ten-thousandth: "1234" with two decimals becomes 1234 * 100 = 123400,
    // which is 12.34.
    return Currency::fromRaw(qint64(digits->value) * ScaleToFourDecimals[decimals]);
}

Currency ReturnRecord::amount(const RecordField &f) const
{
    const QStringView text = trimmedView(slice(f));
    if (const std::optional<Currency> quick = quickAmount(f, text))
        return *quick;
    // Blank text comes here too, since it has no digits, so the engine decides what a blank amount
    // means.
    if (!ReturnRecord::isDigits(text))
        return engine().amount(f.name); // the engine tells what is wrong, and where
    const int decimals = f.kind == FieldKind::Amount ? f.decimals : 2;
    // Padding to one digit more than the decimals leaves at least one before the point: "5" with
    // two decimals becomes "005" and then "0.05".
    const QString padded = text.toString().rightJustified(decimals + 1, u'0');
    try {
        return Currency::fromString(decimals > 0 ? padded.left(padded.size() - decimals) + u'.' + padded.right(decimals)
                                                 : padded);
    } catch (const EConvertError &) {
        // Digits that Currency cannot hold end as an error of the engine, which names the field
        // and its place, instead of a bare conversion error.
        return engine().amount(f.name);
    }
}

Currency ReturnRecord::amount(std::string_view integerPart, std::string_view decimals) const
{
    // The first field goes through amount() and keeps its own decimals, so its table entry must be
    // an amount with none for it to count whole units. Then "150" and "25" give 150.00 + 0.25 =
    // 150.25.
    return amount(integerPart) + Currency::fromCents(engine().number(decimals));
}

bool ReturnRecord::hasDate(const RecordField *f) const
{
    try {
        return date(f).has_value();
    } catch (const FixedRecordError &) {
        // Answering true sends the caller on to date(), which raises the error with its place;
        // answering false would pass a bad date off as a missing one.
        return true;
    }
}

std::optional<DateTime> ReturnRecord::date(const RecordField &f) const
{
    // The slice is not trimmed, so a date with a blank among its eight characters fails the quick
    // reading and is left to the engine.
    const QStringView value = slice(f);
    const bool dmy = f.form == DateForm::DDMMYYYY;
    // The forms of eight digits, read as one number: DDMMYYYY or YYYYMMDD.
    const std::optional<Digits> digits = f.kind == FieldKind::Date && value.size() == 8 &&
                                                 (dmy || f.form == DateForm::YYYYMMDD)
                                             ? readDigits(value)
                                             : std::nullopt;
    if (digits) {
        if (digits->value == 0)
            return std::nullopt; // all zeros
        // Splits the number in the middle. 25122024 as DDMMYYYY gives high 2512 and low 2024: year
        // 2024, month 2512 % 100 = 12, day 2512 / 100 = 25. 20241225 as YYYYMMDD gives high 2024
        // and low 1225: month 12, day 25.
        const int high = int(digits->value / 10000), low = int(digits->value % 10000);
        try {
            const DateTime d = dmy ? DateTime::fromDate(low, high % 100, high / 100)
                                   : DateTime::fromDate(high, low / 100, low % 100);
            if (d < PrimeiraDataRetorno)
                return std::nullopt;
            return d;
        } catch (const EConvertError &) {
            // a date that does not exist: the engine tells where
        }
    } else {
        const QStringView trimmed = trimmedView(value);
        // all_of is true for an empty range, so this one test covers the blank field as well as
        // the zeros.
        if (std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c == u'0'; }))
            return std::nullopt; // blank or all zeros
    }
    // Reached by the other date forms, by text that is not all digits and by eight digits that
    // make no real date. The earliest date is tested again below, so both ways treat a placeholder
    // alike.
    const DateTime d = engine().date(f.name);
    if (d < PrimeiraDataRetorno)
        return std::nullopt;
    return d;
}

std::optional<TextPlace> Utf8Sign(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return std::nullopt; // marked as UTF-8: read as such
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // The loop stops one byte before the end because a sign takes two bytes and p[1] is read
    // below.
    for (const char *p = begin; p + 1 < end; ++p) {
        // Text without accents is skipped eight bytes at a time: a sign
        // starts with a byte over 0x7F.
        std::uint64_t word;
        // The mask tests the top bit of each of the eight bytes, so the byte order of the machine
        // does not matter, and memcpy allows a word at any address. Ten bytes must remain, not
        // eight, so that after the jump both *p and p[1] are still inside the data.
        while (end - p >= 10 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0))
            p += 8;
        const auto c = static_cast<unsigned char>(*p);
        const auto next = static_cast<unsigned char>(p[1]);
        // The lead bytes C2 and C3 with a following byte from 80 to BF write the characters U+0080
        // to U+00FF, where the accented letters of Portuguese lie. Longer UTF-8 sequences do not
        // count as a sign by themselves.
        if ((c != 0xC2 && c != 0xC3) || next < 0x80 || next > 0xBF)
            continue;
        // Line and position of the sign in the text as it would be read.
        TextPlace place{1, 0};
        const char *lineStart = begin;
        // Lines are counted only once a sign is found, so a good file does not pay for it. A CR
        // followed by LF is passed over and its LF counted, so the pair makes one line.
        for (const char *q = begin; q < p; ++q)
            if (*q == '\n' || (*q == '\r' && q[1] != '\n')) {
                ++place.line;
                lineStart = q + 1;
            }
        place.position = int(p - lineStart + 1);
        return place;
    }
    return std::nullopt;
}

QString ConverteDigitosEmNumero(const QString &text)
{
    const QString digits = ExtraiNumeros(text);
    return digits.isEmpty() ? QStringLiteral("0") : ReturnRecord::withoutLeadingZeros(digits).toString();
}

std::optional<QString> IntegerText(const QString &text)
{
    QString digits = text;
    QString sign;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        // A plus is dropped and a minus kept, so "+007" becomes "7" and "-007" becomes "-7". A
        // sign alone leaves no digits and gives none below.
        if (digits[0] == u'-')
            sign = QStringLiteral("-");
        digits = digits.mid(1);
    }
    if (!ReturnRecord::isDigits(digits))
        return std::nullopt;
    digits = ReturnRecord::withoutLeadingZeros(digits).toString();
    // Zero loses its sign, so "-000" and "0" give the same text. Key numbers are compared with
    // this result to see whether they are written plainly, so its form matters beyond this file.
    return digits == QLatin1String("0") ? digits : sign + digits;
}

bool AnyOccurrence(const ReturnRow &row, const QString &code)
{
    for (const auto &ir : row.IR)
        if (ir.view() == code)
            return true;
    return false;
}

namespace ReturnFrame {

TextLines begin(ReturnContext &context)
{
    // Emptied before anything can fail, so a refused file does not leave the rows of the previous
    // one in the window.
    context.janela.esvaziaRetorno();
    const QString fileName = context.janela.arquivoRetorno();
    // Only a regular file: a FIFO or a device given as the file would hold the
    // reading (and the window) until it ended, if it ever did.
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(fileName, -1, LargestFile);
    } catch (const EFileTooLarge &e) {
        context.janela.setProcessaHabilitado(false);
        // The shift by 20 rounds down to whole megabytes: a file one byte over the limit also
        // shows as 256 MB, and the size in bytes tells them apart.
        throw Exception(QStringLiteral("O arquivo de retorno %1 tem %2 bytes (%3 MB), mais que os %4 MB que um "
                                       "arquivo de retorno pode ter.\nNenhum pagamento foi lido. Confira se este é "
                                       "o arquivo que o banco enviou.")
                            .arg(fileName)
                            .arg(e.size())
                            .arg(e.size() >> 20)
                            .arg(LargestFile >> 20));
    } catch (const std::bad_alloc &) {
        context.janela.setProcessaHabilitado(false);
        throw Exception(QStringLiteral("Não há memória para ler o arquivo de retorno %1.\nNenhum pagamento foi lido.")
                            .arg(fileName));
    }
    // Must come before the lines are used: a letter that UTF-8 writes in two bytes would take two
    // positions and shift each field after it on that line.
    if (const auto sign = Utf8Sign(bytes)) {
        context.janela.setProcessaHabilitado(false);
        throw Exception(QStringLiteral("O arquivo de retorno %1 não está gravado em Windows-1252, o código de "
                                       "página dos arquivos do banco: a linha %2 traz na posição %3 uma letra "
                                       "acentuada gravada em UTF-8, que deslocaria os campos.\nNenhum pagamento "
                                       "foi lido. Use o arquivo como o banco o enviou.")
                            .arg(fileName)
                            .arg(sign->line)
                            .arg(sign->position));
    }
    return TextLines(bytes);
}

void refuseRemittance()
{
    Dialogs::MessageDlg(MensagemArquivoRemessa, MsgDlgType::Warning, mbOK);
    throw Abort();
}

void damaged(ReturnContext &context, int line, const QString &what)
{
    context.janela.setProcessaHabilitado(false);
    throw Exception(QStringLiteral("O arquivo de retorno %1 está danificado.\nLinha %2: %3\nNenhum pagamento foi "
                                   "lido. Peça ao banco o arquivo completo.")
                        .arg(context.janela.arquivoRetorno())
                        .arg(line)
                        .arg(what));
}

void checkBank(ReturnContext &context, const ReturnRecord &header, std::string_view field, int bank)
{
    const RecordField *f = header.field(field);
    const QString code = header.raw(field);
    // The code is compared as text of the field's full length: bank 33 in a field of three
    // positions is expected as "033", and " 33" is refused. The field must be in the header's
    // table, since its length and positions are read from there.
    const QString expected = QString::number(bank).rightJustified(f->length, u'0');
    if (code == expected)
        return;
    context.janela.setProcessaHabilitado(false);
    throw Exception(QStringLiteral("O arquivo de retorno %1 é do banco %2 (posições %3 a %4 do header), não do "
                                   "banco %5 desta exportação.\nNenhum pagamento foi lido. Processe-o na "
                                   "exportação de retorno do banco %2.")
                        .arg(context.janela.arquivoRetorno(), code.trimmed().isEmpty() ? QStringLiteral("(vazio)") : code)
                        .arg(f->first)
                        .arg(f->last())
                        .arg(expected));
}

void checkWidths(ReturnContext &context, const TextLines &lines, int width)
{
    if (lines.isEmpty())
        damaged(context, 1, QStringLiteral("o arquivo não tem registros."));
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.length(i) != width)
            damaged(context, int(i + 1),
                    QStringLiteral("o registro tem %1 posições; os registros deste leiaute têm %2.")
                        .arg(lines.length(i))
                        .arg(width));
}

ReturnRecord fileTrailer(ReturnContext &context, const TextLines &lines, const RecordLayout &table)
{
    const int count = int(lines.size());
    // The count is tested first, so last() is not called on an empty file. A single line is
    // refused even if it starts with 9, as it cannot be both header and trailer.
    if (count < 2 || !lines.last().startsWith(u'9'))
        damaged(context, count,
                QStringLiteral("falta o trailer (\"9\" na posição 1 do último registro); o arquivo está incompleto."));
    return ReturnRecord(table, lines.last(), {context.janela.arquivoRetorno(), count});
}

namespace {

// The field must be in the record's table, because its first and last positions go into the
// message.
QString positions(const ReturnRecord &record, std::string_view field)
{
    const RecordField *f = record.field(field);
    return QStringLiteral("posições %1 a %2 (%3)").arg(f->first).arg(f->last()).arg(QString::fromLatin1(field));
}

} // namespace

void checkTrailer(ReturnContext &context, const ReturnRecord &trailer, std::string_view field, qint64 found,
                  int line, const QString &what)
{
    // Reads all the trailer's values first, so one that is unreadable disables the button before
    // its error leaves; the conversion on the next line would not do that.
    checkValues(context, trailer);
    const std::optional<qint64> written = trailer.number(field);
    // A blank count is null and differs from every number, 0 included: a trailer that leaves it
    // blank is refused even when the file holds nothing to count, and the message shows "(vazio)".
    if (written != found)
        damaged(context, line,
                QStringLiteral("%1 informa %2 %3, mas o arquivo tem %4.")
                    .arg(positions(trailer, field), written ? QString::number(*written) : QStringLiteral("(vazio)"),
                         what)
                    .arg(found));
}

void checkTrailerSum(ReturnContext &context, const ReturnRecord &trailer, std::string_view field, Currency found,
                     int line, const QString &what)
{
    checkValues(context, trailer);
    const Currency written = trailer.amount(field);
    // Both sides are exact decimal values, so they are compared without a tolerance: a difference
    // of one cent refuses the file.
    if (written != found)
        damaged(context, line,
                QStringLiteral("%1 informa %2 %3, mas a soma dos registros é %4.")
                    .arg(positions(trailer, field), written.toString(), what, found.toString()));
}

void finish(ReturnContext &context, bool processEnabled)
{
    context.janela.primeiroRetorno();
    context.janela.setProcessaHabilitado(processEnabled);
}

void confirm(ReturnRow &row, std::optional<DateTime> paymentDate)
{
    row.SITUACAO = SituacaoOk;
    // A confirmed row may come without a date, and the column is then emptied.
    row.DATA_PAGAMENTO = paymentDate;
}

void reject(ReturnRow &row)
{
    row.SITUACAO = SituacaoRejeitado;
    row.DATA_PAGAMENTO.reset();
}

} // namespace ReturnFrame

std::vector<std::optional<ReturnMatch>> ReturnLookupsByKey::find(const std::vector<ReturnKey> &keys)
{
    std::vector<std::optional<ReturnMatch>> matches;
    matches.reserve(keys.size());
    for (const ReturnKey &key : keys) {
        // Each kind adds exactly one answer, which keeps answers and keys at the same index. A new
        // kind needs its own case here: without one it would add nothing and shift all the answers
        // after it.
        switch (key.kind) {
        case ReturnKey::Kind::Item: matches.push_back(item(key.value)); break;
        case ReturnKey::Kind::Transfer: matches.push_back(transfer(key.value)); break;
        case ReturnKey::Kind::TrackingCode: matches.push_back(trackingCode(key.value)); break;
        }
    }
    return matches;
}
