/*
 * Works in two passes. The first reads header, trailer and payment lines, adds up the amounts paid
 * and keeps one Payment per line with the key to look it up by. The second, the function given to
 * matchAndPost, fills a row for a matched payment and confirms or rejects it. The trailer's count
 * and sum are compared before the second pass starts. The header's confirmation type picks the
 * legend, the occurrence codes that confirm, and the flag handed to finish.
 */
#include "payments/returns/ReturnReaders.h"
#include "payments/returns/ReturnRecord.h"

// Bradesco PagFor payment returns: 500-position records, the file header, one
// payment per line, the trailer. A payment is a payable item ("D" at 120), a
// transfer between accounts ("T"), a payable item numbered without a mark, or,
// with payment form "30", a payment found by the bank's tracking code.
namespace {

inline constexpr auto HeaderArquivo = MakeReadRecord("Header de arquivo (retorno PagFor)", 500,
                                                     {
                                                         RecordField::num("TIPO_CONFIRMACAO", 68, 1),
                                                         RecordField::textAsIs("TIPO_ARQUIVO", 106, 1),
                                                     });

// MARCA is also the first character of NUMERO_SEM_MARCA, so MARCA must be looked at before
// choosing between the two numbers. Amounts hold whole units and their decimals stand in a
// separate field: 0000000000150 at 205 with 75 at 218 is 150.75.
inline constexpr auto Pagamento = MakeReadRecord("Registro de pagamento (retorno PagFor)", 500,
                                                 {
                                                     RecordField::textAsIs("CGC", 3, 15),
                                                     RecordField::text("FORNECEDOR", 18, 30),
                                                     RecordField::num("BANCO", 96, 3),
                                                     RecordField::textAsIs("AGENCIA", 99, 5),
                                                     RecordField::textAsIs("DIGITO_AGENCIA", 104, 1),
                                                     RecordField::num("CONTA_CORRENTE", 105, 13),
                                                     RecordField::textAsIs("DIGITO_CONTA_CORRENTE", 118, 2),
                                                     RecordField::textAsIs("MARCA", 120, 1),
                                                     RecordField::textAsIs("NUMERO_SEM_MARCA", 120, 16),
                                                     RecordField::textAsIs("NUMERO", 121, 15),
                                                     RecordField::date("DATA_VENCIMENTO", 166, DateForm::YYYYMMDD),
                                                     RecordField::amount("VALOR_DOCUMENTO", 195, 8, 0),
                                                     RecordField::num("DECIMAIS_DOCUMENTO", 203, 2),
                                                     RecordField::amount("VALOR_PAGAMENTO", 205, 13, 0),
                                                     RecordField::num("DECIMAIS_PAGAMENTO", 218, 2),
                                                     RecordField::num("TIPO_DOCUMENTO", 250, 2),
                                                     RecordField::num("FORMA_PAGAMENTO", 264, 2),
                                                     RecordField::date("DATA_PAGAMENTO", 266, DateForm::YYYYMMDD),
                                                     RecordField::textAsIs("IR1", 279, 2),
                                                     RecordField::textAsIs("IR2", 281, 2),
                                                     RecordField::textAsIs("IR3", 283, 2),
                                                     RecordField::textAsIs("IR4", 285, 2),
                                                     RecordField::textAsIs("IR5", 287, 2),
                                                     RecordField::textAsIs("NUMERO_TITULO", 416, 35),
                                                 });

// The trailer: the number of records of the file and the sum of the payments.
inline constexpr auto Trailer = MakeReadRecord("Trailer (retorno PagFor)", 500,
                                               {
                                                   RecordField::num("QUANTIDADE_REGISTROS", 2, 6),
                                                   RecordField::amount("VALOR_TOTAL", 8, 17),
                                               });

// The order gives the index in row.IR: IR1 goes to IR[0], IR5 to IR[4].
constexpr std::string_view Occurrences[5] = {"IR1", "IR2", "IR3", "IR4", "IR5"};
const QString TrackedPayment = QStringLiteral("30");

// A payment record, read and checked, and the number it names.
struct Payment {
    ReturnRecord record;
    // In a record without a mark this is just the first character of its number.
    QString mark;
    QString number;
    QString forma;
    // Stays empty when IntegerText gets no integer from the number, or when a tracking code is
    // empty.
    std::optional<ReturnKey> key;
};

} // namespace

void ProcessarRetornoBradesco(ReturnContext &context)
{
    const TextLines lines = ReturnFrame::begin(context);
    const QString fileName = context.janela.arquivoRetorno();
    const ReturnRecord header(HeaderArquivo, lines.value(0), {fileName, 1});
    // Tested before the widths, so that a remittance is refused as such and not for the length of
    // its lines.
    if (header.raw("TIPO_ARQUIVO") == QLatin1String("0"))
        ReturnFrame::refuseRemittance();
    ReturnFrame::checkWidths(context, lines, 500);
    const int lineCount = int(lines.size());
    const ReturnRecord trailer = ReturnFrame::fileTrailer(context, lines, Trailer);
    // The count includes header and trailer, so it equals the trailer's 1-based line: with three
    // payments both are 5.
    ReturnFrame::checkTrailer(context, trailer, "QUANTIDADE_REGISTROS", lineCount, lineCount,
                              QStringLiteral("registros no arquivo"));

    std::vector<Payment> payments;
    Currency total;
    for (int next = 1; next < lineCount - 1; ++next) {
        const ReturnRecord record(Pagamento, lines[next], {fileName, next + 1});
        if (!lines[next].startsWith(u'1'))
            ReturnFrame::damaged(context, next + 1, QStringLiteral("o registro não é de pagamento (\"1\" na posição 1)."));
        ReturnFrame::checkValues(context, record);
        // Payments that later find no match count too, since the trailer's sum covers the file and
        // not what the look-ups know.
        total += record.amount("VALOR_PAGAMENTO", "DECIMAIS_PAGAMENTO");
        const QString mark = record.raw("MARCA");
        const bool marked = mark == QLatin1String("T") || mark == QLatin1String("D");
        // "D000000000000123" gives the 15 positions after the mark; "0000000000000123" has no mark
        // and gives all 16.
        Payment payment{record, mark, record.text(marked ? "NUMERO" : "NUMERO_SEM_MARCA"),
                        record.text("FORMA_PAGAMENTO"), std::nullopt};
        // The mark "T" goes before the payment form: a "T" record with form "30" is still looked
        // up as a transfer, while a "D" record with form "30" goes by tracking code.
        if (mark == QLatin1String("T")) {
            if (const auto key = IntegerText(payment.number))
                payment.key = ReturnKey{ReturnKey::Kind::Transfer, *key};
        } else if (payment.forma != TrackedPayment) {
            if (const auto key = IntegerText(payment.number))
                payment.key = ReturnKey{ReturnKey::Kind::Item, *key};
        } else if (!payment.number.isEmpty()) {
            // The code is kept as text and not passed through IntegerText, so it need not be a
            // number.
            payment.key = ReturnKey{ReturnKey::Kind::TrackingCode, payment.number};
        }
        payments.push_back(std::move(payment));
    }
    ReturnFrame::checkTrailerSum(context, trailer, "VALOR_TOTAL", total, lineCount,
                                 QStringLiteral("como valor total dos pagamentos"));

    const int tipo = header.integer("TIPO_CONFIRMACAO");
    context.janela.setTipoConfirmacao(tipo);
    context.janela.setLegenda(tipo == 1 ? LegendaAgendamento : LegendaPagamentos);
    bool schedulingRejected = false;

    // Runs after the whole file has been read. Returning false, before any field is set, leaves
    // out a payment without a match.
    ReturnFrame::matchAndPost(context, payments, [&](ReturnRow &row, qint64 id, const Payment &payment,
                                                     const std::optional<ReturnMatch> &match) {
        if (!match)
            return false;
        const ReturnRecord &record = payment.record;
        const bool marked = payment.mark == QLatin1String("T") || payment.mark == QLatin1String("D");
        // A transfer match carries no modality, and an item's may be null; both become 0.
        const qint64 modalidade =
            payment.mark == QLatin1String("T") ? 0 : match->idTituloPagarModalidade.value_or(0);

        row.ID = id;
        row.CGC = record.text("CGC");
        row.FORNECEDOR = record.text("FORNECEDOR");
        row.BANCO = record.number("BANCO");
        row.AGENCIA = record.text("AGENCIA");
        row.DIGITO_AGENCIA = record.text("DIGITO_AGENCIA");
        row.CONTA_CORRENTE = record.number("CONTA_CORRENTE");
        row.DIGITO_CONTA_CORRENTE = record.text("DIGITO_CONTA_CORRENTE");
        // Must follow the bank, agency and account fields, because accountForm takes no arguments
        // and can draw only on what the row already holds.
        row.CAMPO_TOTAL = row.accountForm();
        row.DATA_VENCIMENTO = record.date("DATA_VENCIMENTO");
        row.VALOR_DOCUMENTO = record.amount("VALOR_DOCUMENTO", "DECIMAIS_DOCUMENTO");
        row.VALOR_PAGAMENTO = record.amount("VALOR_PAGAMENTO", "DECIMAIS_PAGAMENTO");
        row.TIPO_DOCUMENTO = record.number("TIPO_DOCUMENTO");
        row.FORMA_PAGAMENTO = record.number("FORMA_PAGAMENTO");
        for (int i = 0; i < 5; ++i)
            row.IR[i] = record.text(Occurrences[i]);
        row.NUMERO_TITULO = record.text("NUMERO_TITULO");
        // For form "30" the file's number is not shown; the number found through the modality is,
        // or 0 when there is none.
        if (payment.forma == TrackedPayment)
            row.NUMERO_PAGAMENTO = QString::number(context.janela.localizaPagamento(modalidade).value_or(0));
        else
            row.NUMERO_PAGAMENTO = payment.number;
        row.TIPO = marked ? payment.mark : QStringLiteral("X");
        row.ID_TITULO_PAGAR_MODALIDADE = modalidade;

        // Without a payment date the row is neither confirmed nor rejected, and schedulingRejected
        // stays as it was.
        if (record.hasDate("DATA_PAGAMENTO")) {
            // One matching code is enough. "HF" confirms for any type, "BW" only when the type is
            // not 1, "BD" and "HA" only when it is 1. So a lone "BD" confirms in a type 1 file and
            // rejects in a type 2 file.
            bool confirmed = AnyOccurrence(row, QStringLiteral("HF"));
            if (!confirmed && tipo != 1)
                confirmed = AnyOccurrence(row, QStringLiteral("BW"));
            if (!confirmed && tipo == 1)
                confirmed = AnyOccurrence(row, QStringLiteral("BD")) || AnyOccurrence(row, QStringLiteral("HA"));
            if (confirmed) {
                ReturnFrame::confirm(row, record.date("DATA_PAGAMENTO"));
            } else {
                ReturnFrame::reject(row);
                schedulingRejected = schedulingRejected || tipo == 1;
            }
        }
        return true;
    });
    // False only for type 1 with no rejected row, which includes a file where nothing matched. One
    // rejection in type 1, or any other type, gives true.
    ReturnFrame::finish(context, !(tipo == 1 && !schedulingRejected));
}
