#include "payments/returns/ReturnRecord.h"

#include "foundation/Rotinas.h"
#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"
#include "platform/ui/Dialogs.h"

namespace {

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

} // namespace

std::optional<qint64> ReturnRecord::number(std::string_view field) const
{
    const QString value = text(field);
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = IntegerText(value).value_or(QString()).toLongLong(&ok);
    if (!ok)
        return record_.number(field); // the engine tells what is wrong, and where
    return n;
}

Currency ReturnRecord::amount(std::string_view field) const
{
    const QString digits = text(field);
    const RecordField *f = record_.layout().find(field);
    if (!f || !allDigits(digits))
        return record_.amount(field); // the engine tells what is wrong, and where
    const int decimals = f->kind == FieldKind::Amount ? f->decimals : 2;
    const QString padded = digits.rightJustified(decimals + 1, u'0');
    try {
        return Currency::fromString(decimals > 0 ? padded.left(padded.size() - decimals) + u'.' + padded.right(decimals)
                                                 : padded);
    } catch (const EConvertError &) {
        return record_.amount(field);
    }
}

Currency ReturnRecord::amount(std::string_view integerPart, std::string_view decimals) const
{
    return amount(integerPart) + Currency::fromCents(record_.number(decimals));
}

bool ReturnRecord::hasDate(std::string_view field) const
{
    for (QChar c : text(field))
        if (c != u'0')
            return true;
    return false;
}

std::optional<DateTime> ReturnRecord::dueDate(std::string_view field) const
{
    if (!hasDate(field))
        return std::nullopt;
    try {
        return record_.date(field);
    } catch (const FixedRecordError &) {
        return std::nullopt;
    }
}

std::optional<DateTime> ReturnRecord::date(std::string_view field) const
{
    if (!hasDate(field))
        return std::nullopt;
    return record_.date(field);
}

QStringList ReadReturnFile(const QString &fileName)
{
    return TextFileReader(fileName).lines();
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
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        if (digits[0] == u'-')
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
