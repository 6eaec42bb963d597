#include "payments/returns/ReturnRecord.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QFile>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

// Windows-1252 differs from Latin-1 only in 0x80-0x9F.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    QString text(to - from, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = from; i < to; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// The digits rearranged into the short date form and converted as the
// product converts typed dates; none when they do not make a date. A
// two-digit year takes the century of the platform's date conversion.
std::optional<DateTime> civilDate(const QString &digits, DateOrder order)
{
    if (!allDigits(digits))
        return std::nullopt;
    QString text;
    switch (order) {
    case DateOrder::DDMMYYYY:
        if (digits.size() == 8)
            text = digits.mid(0, 2) + u'/' + digits.mid(2, 2) + u'/' + digits.mid(4, 4);
        break;
    case DateOrder::YYYYMMDD:
        if (digits.size() == 8)
            text = digits.mid(6, 2) + u'/' + digits.mid(4, 2) + u'/' + digits.mid(0, 4);
        break;
    case DateOrder::DDMMYY:
        if (digits.size() == 6)
            text = digits.mid(0, 2) + u'/' + digits.mid(2, 2) + u'/' + digits.mid(4, 2);
        break;
    case DateOrder::DDMM20YY:
        if (digits.size() == 6)
            text = digits.mid(0, 2) + u'/' + digits.mid(2, 2) + QStringLiteral("/20") + digits.mid(4, 2);
        break;
    case DateOrder::YYMMDD:
        if (digits.size() == 6)
            text = digits.mid(4, 2) + u'/' + digits.mid(2, 2) + u'/' + digits.mid(0, 2);
        break;
    }
    static const FormatSettings bankDates;
    DateTime date;
    if (text.isEmpty() || !TryStrToDate(text, date, bankDates))
        return std::nullopt;
    return date;
}

} // namespace

QString ReturnRecord::raw(const ReturnField &field) const
{
    if (!field.present())
        return {};
    return line_.mid(field.first - 1, field.length);
}

QString ReturnRecord::text(const ReturnField &field) const
{
    return raw(field).trimmed();
}

QChar ReturnRecord::at(int position) const
{
    return position >= 1 && position <= line_.size() ? line_[position - 1] : QLatin1Char(' ');
}

void ReturnRecord::conversionError(const ReturnField &field, const QString &value, const QString &what) const
{
    throw EConvertError(QStringLiteral("Arquivo de retorno \"%1\", linha %2, posições %3 a %4 (%5): "
                                       "\"%6\" não é %7.")
                            .arg(fileName_)
                            .arg(lineNumber_)
                            .arg(field.first)
                            .arg(field.first + field.length - 1)
                            .arg(QString::fromUtf8(field.name ? field.name : ""), value, what));
}

std::optional<qint64> ReturnRecord::number(const ReturnField &field) const
{
    return number(text(field), field);
}

std::optional<qint64> ReturnRecord::number(const QString &value, const ReturnField &field) const
{
    if (value.isEmpty())
        return std::nullopt;
    const auto integer = IntegerText(value);
    bool ok = false;
    const qint64 n = integer ? integer->toLongLong(&ok) : 0;
    if (!ok)
        conversionError(field, value, QStringLiteral("um número válido"));
    return n;
}

int ReturnRecord::integer(const ReturnField &field) const
{
    const QString value = text(field);
    const auto integer = IntegerText(value);
    bool ok = false;
    const int n = integer ? integer->toInt(&ok) : 0;
    if (!ok)
        conversionError(field, value, QStringLiteral("um número inteiro válido"));
    return n;
}

Currency ReturnRecord::amount(const ReturnField &field) const
{
    const QString value = text(field);
    bool ok = allDigits(value) && value.size() <= 17;
    const qint64 cents = ok ? value.toLongLong(&ok) : 0;
    if (!ok)
        conversionError(field, value, QStringLiteral("um valor válido"));
    return Currency::fromCents(cents);
}

Currency ReturnRecord::amount(const ReturnField &integerPart, const ReturnField &decimals) const
{
    const QString whole = text(integerPart);
    const QString part = text(decimals);
    bool ok = allDigits(whole) && whole.size() <= 15;
    const qint64 units = ok ? whole.toLongLong(&ok) : 0;
    if (!ok)
        conversionError(integerPart, whole + QLatin1Char(',') + part, QStringLiteral("um valor válido"));
    if (!allDigits(part) || part.size() > 2)
        conversionError(decimals, whole + QLatin1Char(',') + part, QStringLiteral("um valor válido"));
    const qint64 cents = part.size() == 1 ? part.toLongLong() * 10 : part.toLongLong();
    return Currency::fromCents(units * 100 + cents);
}

bool ReturnRecord::hasDate(const ReturnField &field) const
{
    const QString value = text(field);
    for (QChar c : value)
        if (c != QLatin1Char('0'))
            return true;
    return false;
}

std::optional<DateTime> ReturnRecord::dueDate(const ReturnField &field, DateOrder order) const
{
    if (!hasDate(field))
        return std::nullopt;
    return civilDate(text(field), order);
}

std::optional<DateTime> ReturnRecord::date(const ReturnField &field, DateOrder order) const
{
    if (!hasDate(field))
        return std::nullopt;
    const QString value = text(field);
    const auto date = civilDate(value, order);
    if (!date)
        conversionError(field, value, QStringLiteral("uma data válida"));
    return date;
}

QStringList ReadReturnFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo de retorno \"%1\": %2")
                            .arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Não foi possível ler o arquivo de retorno \"%1\": %2")
                            .arg(fileName, file.errorString()));
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(decodeCp1252(bytes, start, i));
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(decodeCp1252(bytes, start, size));
    return lines;
}

QString ConverteDigitosEmNumero(const QString &text)
{
    const QString digits = ExtraiNumeros(text);
    return digits.isEmpty() ? QStringLiteral("0") : withoutLeadingZeros(digits);
}

std::optional<QString> IntegerText(const QString &text)
{
    QString digits = text;
    QString sign;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        if (digits[0] == QLatin1Char('-'))
            sign = QStringLiteral("-");
        digits = digits.mid(1);
    }
    if (!allDigits(digits))
        return std::nullopt;
    digits = withoutLeadingZeros(digits);
    return digits == QLatin1String("0") ? digits : sign + digits;
}

bool AnyOccurrence(const ReturnRow &row, const QString &code)
{
    for (const auto &ir : row.IR)
        if (ir.text() == code)
            return true;
    return false;
}

namespace ReturnFrame {

QStringList begin(ReturnContext &context)
{
    context.janela.esvaziaRetorno();
    return ReadReturnFile(context.janela.arquivoRetorno());
}

void refuseRemittance()
{
    Dialogs::MessageDlg(MensagemArquivoRemessa, MsgDlgType::Warning, mbOK);
    throw Abort();
}

void finish(ReturnContext &context, bool processEnabled)
{
    context.janela.primeiroRetorno();
    context.janela.setProcessaHabilitado(processEnabled);
}

void confirm(ReturnRow &row, std::optional<DateTime> paymentDate)
{
    row.SITUACAO = SituacaoOk;
    row.DATA_PAGAMENTO = paymentDate;
}

void reject(ReturnRow &row)
{
    row.SITUACAO = SituacaoRejeitado;
    row.DATA_PAGAMENTO.reset();
}

} // namespace ReturnFrame
