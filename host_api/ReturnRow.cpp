/*
 * Turns the columns of a return row into text and empties the row for reuse. Composed forms are
 * built in a ShortText on the stack, then either copied out as a QString or assigned to
 * CAMPO_TOTAL. The table functions walk the columns by index, so columnNames(), displayText() and
 * forEachColumn() must keep one order.
 */
#include "host_api/ReturnRow.h"

QString NumberText(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

QString AmountText(const std::optional<Currency> &value)
{
    if (!value)
        return {};
    const qint64 cents = value->toCents();
    const qint64 whole = cents / 100;
    const qint64 part = cents % 100;
    // The sign is taken from the cents because the whole part can lose it: -5 cents has whole 0
    // and part -5, and gives "-0.05".
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(qAbs(whole)) + QLatin1Char('.') +
           QString::number(qAbs(part)).rightJustified(2, QLatin1Char('0'));
}

QString DateText(const std::optional<DateTime> &value)
{
    if (!value)
        return {};
    int y = 0, m = 0, d = 0;
    value->decodeDate(y, m, d);
    return QStringLiteral("%1/%2/%3")
        .arg(d, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(y, 4, 10, QLatin1Char('0'));
}

void ShortText::append(QStringView text)
{
    // Whatever exceeds the 192 characters of room is dropped silently.
    const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(chars_.size()) - size_);
    std::copy_n(text.utf16(), n, chars_.data() + size_);
    size_ += n;
}

void ShortText::appendNumber(const std::optional<qint64> &value)
{
    if (!value)
        return;
    char16_t digits[24];
    char16_t *end = digits + std::size(digits), *p = end;
    const bool negative = *value < 0;
    // Negating as unsigned keeps the lowest qint64 in range, which has no positive counterpart.
    quint64 n = negative ? 0 - quint64(*value) : quint64(*value);
    // Digits are written backwards from the end of the buffer; the body runs once even for 0,
    // which gives "0".
    do {
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n);
    if (negative)
        *--p = u'-';
    append(QStringView(p, end - p));
}

namespace {

// Bank 1, agency 1234 digit 5 and account 6789 digit 0 give "1/1234-5/6789-0". The separators are
// written even when the columns are null, so an empty row gives "/-/-".
ShortText accountText(const ReturnRow &row)
{
    ShortText form;
    form.appendNumber(row.BANCO);
    form.append(u'/');
    form.append(row.AGENCIA.view());
    form.append(u'-');
    form.append(row.DIGITO_AGENCIA.view());
    form.append(u'/');
    form.appendNumber(row.CONTA_CORRENTE);
    form.append(u'-');
    form.append(row.DIGITO_CONTA_CORRENTE.view());
    return form;
}

ShortText nameText(const ReturnRow &row)
{
    ShortText form;
    form.appendNumber(row.BANCO);
    form.append(u'/');
    form.append(row.FORNECEDOR.view());
    return form;
}

} // namespace

QString ReturnRow::accountForm() const
{
    return accountText(*this).view().toString();
}

QString ReturnRow::nameForm() const
{
    return nameText(*this).view().toString();
}

void ReturnRow::setAccountForm()
{
    // The temporary ShortText lives until the end of this statement, long enough for the column to
    // copy its characters, cut to 51.
    CAMPO_TOTAL = accountText(*this).view();
}

void ReturnRow::setNameForm()
{
    CAMPO_TOTAL = nameText(*this).view();
}

void ReturnRow::clear()
{
    forEachColumn(*this, [](auto &column) {
        // Only the optionals have reset(), so its presence tells them from the text columns at
        // compile time.
        if constexpr (requires { column.reset(); })
            column.reset(); // a number, an amount or a date
        else
            column.clear(); // a text
    });
}

const QStringList &ReturnRow::columnNames()
{
    // A name's position is the index displayText() takes; a column added here needs its case there
    // and its place in forEachColumn().
    static const QStringList names = {
        "ID",          "SITUACAO",      "CGC",           "FORNECEDOR",     "BANCO",
        "AGENCIA",     "DIGITO_AGENCIA", "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE",
        "CAMPO_TOTAL", "NUMERO_PAGAMENTO", "VALOR_DOCUMENTO", "VALOR_PAGAMENTO", "TIPO_DOCUMENTO",
        "FORMA_PAGAMENTO", "DATA_VENCIMENTO", "DATA_PAGAMENTO", "IR1", "IR2", "IR3", "IR4", "IR5",
        "NUMERO_TITULO", "TIPO", "CODIGO_BANCO", "ID_TITULO_PAGAR_MODALIDADE", "PROCESSAR", "AGENDAMENTO"};
    return names;
}

QString ReturnRow::displayText(int column) const
{
    switch (column) {
    case 0: return NumberText(ID);
    case 1: return SITUACAO.text();
    case 2: return CGC.text();
    case 3: return FORNECEDOR.text();
    case 4: return NumberText(BANCO);
    case 5: return AGENCIA.text();
    case 6: return DIGITO_AGENCIA.text();
    case 7: return NumberText(CONTA_CORRENTE);
    case 8: return DIGITO_CONTA_CORRENTE.text();
    case 9: return CAMPO_TOTAL.text();
    case 10: return NUMERO_PAGAMENTO.text();
    case 11: return AmountText(VALOR_DOCUMENTO);
    case 12: return AmountText(VALOR_PAGAMENTO);
    case 13: return NumberText(TIPO_DOCUMENTO);
    case 14: return NumberText(FORMA_PAGAMENTO);
    case 15: return DateText(DATA_VENCIMENTO);
    case 16: return DateText(DATA_PAGAMENTO);
    case 17:
    case 18:
    case 19:
    case 20:
    // The five IR columns share one array: column 19, named IR3, reads IR[2].
    case 21: return IR[column - 17].text();
    case 22: return NUMERO_TITULO.text();
    case 23: return TIPO.text();
    case 24: return NumberText(CODIGO_BANCO);
    case 25: return NumberText(ID_TITULO_PAGAR_MODALIDADE);
    case 26: return NumberText(PROCESSAR);
    case 27: return NumberText(AGENDAMENTO);
    default: return {};
    }
}

QString ReturnRow::tableLine() const
{
    QStringList values;
    // A null column still adds an empty piece, so the values stay aligned with tableHeader().
    for (int i = 0; i < columnNames().size(); ++i)
        values.append(displayText(i));
    return values.join(QLatin1Char('|'));
}

QString ReturnRow::tableHeader()
{
    return columnNames().join(QLatin1Char('|'));
}
