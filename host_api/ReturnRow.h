#pragma once

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

// A text column of the host's return dataset: a text longer than the column is
// cut to its width, and an empty text leaves the column empty (null), as the
// host's dataset stores them. The characters are kept in the column itself,
// so a row is made and posted with no text allocated for its columns.
template <int Width>
class TextColumn
{
    static_assert(Width > 0 && Width < 128);

public:
    static constexpr int width = Width;

    TextColumn() = default;
    TextColumn(QStringView text) { *this = text; }
    TextColumn(const QString &text) { *this = QStringView(text); }
    TextColumn(const TextColumn &) = default;
    // A copy takes the characters the text has, not the column's whole room
    // (a row made apart is copied into the window's).
    TextColumn &operator=(const TextColumn &other)
    {
        size_ = other.size_;
        std::copy_n(other.chars_.begin(), std::max<int>(size_, 0), chars_.begin());
        return *this;
    }
    TextColumn &operator=(QStringView text)
    {
        size_ = text.isEmpty() ? Null : qint8(std::min<qsizetype>(text.size(), Width));
        std::copy_n(text.utf16(), std::max<int>(size_, 0), chars_.begin());
        return *this;
    }
    TextColumn &operator=(const QString &text) { return *this = QStringView(text); }
    void clear() { size_ = Null; }
    bool isNull() const { return size_ == Null; }
    // The text, or an empty text when null; view() without a copy.
    QString text() const { return view().toString(); }
    QStringView view() const { return isNull() ? QStringView() : QStringView(chars_.data(), size_); }
    bool operator==(const TextColumn &other) const { return size_ == other.size_ && view() == other.view(); }

private:
    static constexpr qint8 Null = -1;
    std::array<char16_t, Width> chars_{};
    qint8 size_ = Null;
};

// A short text put together from a row's columns without allocating it (the
// display forms of a row, a number written into a text column).
class ShortText
{
public:
    void append(QStringView text);
    void append(char16_t c) { append(QStringView(&c, 1)); }
    // A number's decimal digits; nothing for none.
    void appendNumber(const std::optional<qint64> &value);
    QStringView view() const { return QStringView(chars_.data(), size_); }

private:
    std::array<char16_t, 192> chars_;
    qsizetype size_ = 0;
};

// One row of the host's return dataset (Q_Retorno): one payment or scheduling
// found in a bank's payment return file. A column left null is one the reader
// did not set; the host gives a new row no other default.
struct ReturnRow {
    std::optional<qint64> ID;
    TextColumn<26> SITUACAO;
    TextColumn<26> CGC;
    TextColumn<26> FORNECEDOR;
    std::optional<qint64> BANCO;
    TextColumn<26> AGENCIA;
    TextColumn<26> DIGITO_AGENCIA;
    std::optional<qint64> CONTA_CORRENTE;
    TextColumn<26> DIGITO_CONTA_CORRENTE;
    TextColumn<51> CAMPO_TOTAL;
    TextColumn<26> NUMERO_PAGAMENTO;
    std::optional<Currency> VALOR_DOCUMENTO;
    std::optional<Currency> VALOR_PAGAMENTO;
    std::optional<qint64> TIPO_DOCUMENTO;
    std::optional<qint64> FORMA_PAGAMENTO;
    std::optional<DateTime> DATA_VENCIMENTO;
    std::optional<DateTime> DATA_PAGAMENTO;
    std::array<TextColumn<26>, 5> IR; // IR1 ... IR5
    TextColumn<26> NUMERO_TITULO;
    TextColumn<1> TIPO;
    std::optional<qint64> CODIGO_BANCO;
    std::optional<qint64> ID_TITULO_PAGAR_MODALIDADE;
    std::optional<qint64> PROCESSAR;
    std::optional<qint64> AGENDAMENTO;

    // Calls `f` on every column of `row` (a ReturnRow, const or not) in the
    // host's order, that of columnNames(): the one list of the columns that
    // emptying a row and posting it walk.
    template <class Row, class F>
    static void forEachColumn(Row &row, F &&f)
    {
        f(row.ID);
        f(row.SITUACAO);
        f(row.CGC);
        f(row.FORNECEDOR);
        f(row.BANCO);
        f(row.AGENCIA);
        f(row.DIGITO_AGENCIA);
        f(row.CONTA_CORRENTE);
        f(row.DIGITO_CONTA_CORRENTE);
        f(row.CAMPO_TOTAL);
        f(row.NUMERO_PAGAMENTO);
        f(row.VALOR_DOCUMENTO);
        f(row.VALOR_PAGAMENTO);
        f(row.TIPO_DOCUMENTO);
        f(row.FORMA_PAGAMENTO);
        f(row.DATA_VENCIMENTO);
        f(row.DATA_PAGAMENTO);
        for (auto &ir : row.IR)
            f(ir);
        f(row.NUMERO_TITULO);
        f(row.TIPO);
        f(row.CODIGO_BANCO);
        f(row.ID_TITULO_PAGAR_MODALIDADE);
        f(row.PROCESSAR);
        f(row.AGENDAMENTO);
    }
    // Every column null, as in a new row, for the next row made in the same
    // place: only the columns are marked null (a reading empties one row for
    // each of its thousands of details; a null text column's characters are
    // never read).
    void clear();

    // The display compositions of CAMPO_TOTAL, from the columns as they stand:
    // BANCO/AGENCIA-DIGITO_AGENCIA/CONTA_CORRENTE-DIGITO_CONTA_CORRENTE and
    // BANCO/FORNECEDOR. An empty column adds nothing; numbers lose their zeros.
    QString accountForm() const;
    QString nameForm() const;
    // The same into CAMPO_TOTAL, no text made.
    void setAccountForm();
    void setNameForm();

    // The columns in the host's order, and one column's value as display text
    // (amounts with '.' and two decimals, dates dd/mm/yyyy, null as "").
    static const QStringList &columnNames();
    QString displayText(int column) const;
    // The row as one line of display texts separated by "|", in column order;
    // tableHeader() is the line of column names.
    QString tableLine() const;
    static QString tableHeader();
};

// Display text of the optional values, shared by the row and the host.
QString NumberText(const std::optional<qint64> &value);
QString AmountText(const std::optional<Currency> &value);
QString DateText(const std::optional<DateTime> &value);
// A number's decimal text into a text column (null for none), no text made.
template <int Width>
void SetNumberText(TextColumn<Width> &column, const std::optional<qint64> &value)
{
    ShortText text;
    text.appendNumber(value);
    column = text.view();
}
