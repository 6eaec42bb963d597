/*
 * Reads a Safra return in two passes. The first checks header, widths and trailer, then turns the
 * lines between them into a list of payments, with the fields of the payment kind and the number
 * used for matching. The second hands that list to ReturnFrame::matchAndPost, whose callback fills
 * a screen row for a matched payment and classifies it by its occurrence codes. The code at
 * position 108 links the passes: it picks the field table while reading and is looked up again for
 * the caption while posting.
 */
#include "payments/returns/ReturnReaders.h"
#include "payments/returns/ReturnRecord.h"

// Safra payment returns: 400-position lines between the file header (the
// bank's code at 77-79) and the trailer. Position 38 marks a transfer ("T") or a payable item ("D") whose
// number follows at 39-62; the payment kind at 108 decides where the bank
// data and the amounts lie; a rejection occurrence brings up to four reasons.
namespace {

// TIPO_ARQUIVO decides before the bank code is looked at: "1" there marks a remittance, which is
// refused.
inline constexpr auto HeaderArquivo = MakeReadRecord("Header de arquivo (retorno Safra)", 400,
                                                     {
                                                         RecordField::textAsIs("TIPO_ARQUIVO", 2, 1),
                                                         RecordField::num("CODIGO_BANCO", 77, 3),
                                                     });

// Dates are DDMMYY of this century.
inline constexpr auto Pagamento = MakeReadRecord(
    "Registro de pagamento (retorno Safra)", 400,
    {
        RecordField::textAsIs("MARCA", 38, 1),
        RecordField::textAsIs("NUMERO_PAGAMENTO", 39, 24),
        RecordField::textAsIs("CGC", 63, 14),
        RecordField::textAsIs("NUMERO_TITULO", 80, 10),
        RecordField::textAsIs("TIPO_PAGAMENTO", 108, 1),
        RecordField::textAsIs("OCORRENCIA", 109, 2),
        RecordField::textAsIs("NUMERO_TRANSFERENCIA", 121, 15),
        RecordField::date("DATA_VENCIMENTO", 147, DateForm::DDMMYY).inCentury(2000),
        RecordField::textAsIs("SEGUNDO_MOTIVO", 166, 3),
        RecordField::textAsIs("OUTROS_MOTIVOS", 169, 105),
        RecordField::text("FORNECEDOR", 296, 30),
    });

// Where each payment kind carries its bank data, amounts and settlement date.
inline constexpr auto TipoC = MakeReadRecord("Pagamento tipo C (retorno Safra)", 400,
                                             {
                                                 RecordField::num("BANCO", 127, 3),
                                                 RecordField::textAsIs("VALOR_DOCUMENTO", 153, 13),
                                                 RecordField::textAsIs("VALOR_PAGAMENTO", 153, 13),
                                                 RecordField::textAsIs("AGENCIA", 346, 7),
                                                 RecordField::num("CONTA_CORRENTE", 353, 10),
                                             });
// Here the two amounts lie apart, at 153-165 and 218-230, whereas C and K read both from one
// place. Amounts are declared as text in these tables because safraAmount does the conversion. L
// and K carry DATA_LIQUIDACAO, which a row needs before it is confirmed or rejected.
inline constexpr auto TipoL = MakeReadRecord(
    "Pagamento tipo L (retorno Safra)", 400,
    {
        RecordField::textAsIs("VALOR_DOCUMENTO", 153, 13),
        RecordField::textAsIs("VALOR_PAGAMENTO", 218, 13),
        RecordField::num("BANCO", 247, 3),
        RecordField::textAsIs("AGENCIA", 250, 7),
        RecordField::num("CONTA_CORRENTE", 260, 10),
        RecordField::date("DATA_LIQUIDACAO", 385, DateForm::DDMMYY).inCentury(2000),
    });
// A bar-coded title: shown by name, without bank or account.
inline constexpr auto TipoK = MakeReadRecord(
    "Pagamento tipo K (retorno Safra)", 400,
    {
        RecordField::textAsIs("VALOR_DOCUMENTO", 358, 13),
        RecordField::textAsIs("VALOR_PAGAMENTO", 358, 13),
        RecordField::date("DATA_LIQUIDACAO", 371, DateForm::DDMMYY).inCentury(2000),
    });

// Ties a code at position 108 to the table that reads the rest of the line; byName selects the
// caption by supplier name instead of bank/branch/account.
struct Kind {
    char code;
    RecordLayout table;
    bool byName;
};

// A new payment kind needs its own table and an entry here; the reading loop and the row callback
// both go through kindOf.
constexpr Kind Kinds[] = {{'C', TipoC, false}, {'L', TipoL, false}, {'K', TipoK, true}};

// Returns a pointer into the constant table, so callers may keep it and must not delete it.
const Kind *kindOf(const QString &code)
{
    for (const Kind &kind : Kinds)
        if (code == QLatin1Char(kind.code))
            return &kind;
    // An unlisted kind is no error: the payment goes on without detail fields, and its row keeps
    // zero amounts.
    return nullptr;
}

// Membership decides the outcome of a row: a code outside this list is written as "00" in the five
// slots, so a payment with a settlement date is then confirmed.
const QStringList RejectionCodes = {"11", "12", "13", "14", "15", "16", "19", "20", "21"};

// Safra amounts: 13 digits with two implied decimals; an empty field, or one
// that is not a number, is 0.
Currency safraAmount(const ReturnRecord &record, std::string_view field)
{
    // The flag separates a real zero from unreadable text: when IntegerText yields nothing, the
    // conversion runs on an empty string, fails and clears it. "0000000012345" gives 12345 cents,
    // that is 123.45.
    bool ok = false;
    const qint64 cents = IntegerText(record.text(field)).value_or(QString()).toLongLong(&ok);
    return ok ? Currency::fromCents(cents) : Currency();
}

// The occurrence codes: "00" in every slot; a rejection code fills IR1 with
// itself and IR2-IR5 with its reasons. A slot the reasons leave free is
// empty (a blank reason is none), so that a rejection without four reasons
// is never read as "00".
void fillOccurrences(ReturnRow &row, const ReturnRecord &record, const QString &occurrence)
{
    if (!RejectionCodes.contains(occurrence)) {
        for (auto &ir : row.IR)
            ir = QStringLiteral("00");
        return;
    }
    // Slots count from 0 while the codes count from 1, so IR[0] is IR1.
    row.IR[0] = occurrence;
    row.IR[1] = record.text("SEGUNDO_MOTIVO");
    // Reasons are packed in threes and three of them are used. "012045" gives IR3 "012", IR4 "045"
    // and an empty IR5. The length tests drop a cut reason: "01204" leaves IR4 empty instead of
    // "04".
    const QString reasons = record.text("OUTROS_MOTIVOS");
    row.IR[2] = reasons.mid(0, 3).trimmed();
    row.IR[3] = reasons.size() >= 6 ? reasons.mid(3, 3).trimmed() : QString();
    row.IR[4] = reasons.size() >= 9 ? reasons.mid(6, 3).trimmed() : QString();
}

// The trailer's sequence number is the number of records of the file.
inline constexpr auto Trailer = MakeReadRecord("Trailer (retorno Safra)", 400,
                                               {
                                                   RecordField::num("SEQUENCIAL", 395, 6),
                                               });

// A payment line, read and checked, and the number it names.
struct Payment {
    ReturnRecord record;
    std::optional<ReturnRecord> detail; // the fields of its payment kind
    QString mark;
    // Holds "0" when the field is not a number, so the later test for a positive number fails and
    // no item key is made.
    QString itemNumber;
    // Stays empty when the line names no usable number, or when its kind and occurrence rule out
    // an item key.
    std::optional<ReturnKey> key;
};

} // namespace

// The order matters: file-level checks come first, then the reading of the payments, then the
// posting, so no row is filled while lines are still being parsed.
void ProcessarRetornoSafra(ReturnContext &context)
{
    const TextLines lines = ReturnFrame::begin(context);
    const QString fileName = context.janela.arquivoRetorno();
    const ReturnRecord header(HeaderArquivo, lines.value(0), {fileName, 1});
    if (header.raw("TIPO_ARQUIVO") == QLatin1String("1"))
        ReturnFrame::refuseRemittance();
    ReturnFrame::checkBank(context, header, "CODIGO_BANCO", 422);
    ReturnFrame::checkWidths(context, lines, 400);
    const int lineCount = int(lines.size());
    const ReturnRecord trailer = ReturnFrame::fileTrailer(context, lines, Trailer);
    // Header and trailer are included in the count: a file of 12 lines must carry 12 here.
    ReturnFrame::checkTrailer(context, trailer, "SEQUENCIAL", lineCount, lineCount,
                              QStringLiteral("como número do último registro"));

    std::vector<Payment> payments;
    for (int next = 1; next < lineCount - 1; ++next) {
        const LinePlace place{fileName, next + 1};
        const QString &line = lines[next];
        if (!line.startsWith(u'1'))
            ReturnFrame::damaged(context, next + 1, QStringLiteral("o registro não é de pagamento (\"1\" na posição 1)."));
        Payment payment{ReturnRecord(Pagamento, line, place), std::nullopt, QString(), QString(), std::nullopt};
        const ReturnRecord &record = payment.record;
        ReturnFrame::checkValues(context, record);
        const QString paymentKind = record.raw("TIPO_PAGAMENTO");
        // The same line is read a second time through the table of its kind, and those fields get
        // their own value check.
        if (const Kind *kind = kindOf(paymentKind)) {
            payment.detail.emplace(kind->table, line, place);
            ReturnFrame::checkValues(context, *payment.detail);
        }
        payment.mark = record.raw("MARCA");
        payment.itemNumber = IntegerText(record.text("NUMERO_PAGAMENTO")).value_or(QStringLiteral("0"));
        // A kind K line with occurrence "11" gets no item key; the same occurrence in kinds C or L
        // does not prevent one.
        const bool k11 = paymentKind == QLatin1String("K") && record.raw("OCORRENCIA") == QLatin1String("11");
        // A transfer is matched by the number at 121-135, not by the one at 39-62, and a transfer
        // without a readable number does not fall back to an item key.
        if (payment.mark == QLatin1String("T")) {
            if (const auto key = IntegerText(record.text("NUMERO_TRANSFERENCIA")))
                payment.key = ReturnKey{ReturnKey::Kind::Transfer, *key};
        } else if (payment.itemNumber.toLongLong() > 0 && !k11 && paymentKind != QLatin1String("A")) {
            payment.key = ReturnKey{ReturnKey::Kind::Item, payment.itemNumber};
        }
        payments.push_back(std::move(payment));
    }

    ReturnFrame::matchAndPost(context, payments, [&](ReturnRow &row, qint64 id, const Payment &payment,
                                                     const std::optional<ReturnMatch> &match) {
        if (!match)
            return false;
        const ReturnRecord &record = payment.record;
        // Transfers get 0 here even when matched, which later gives them TIPO "X". Reading the key
        // relies on a matched payment having one.
        const qint64 modalidade =
            payment.key->kind == ReturnKey::Kind::Item ? match->idTituloPagarModalidade.value_or(0) : 0;

        row.ID = id;
        row.CGC = record.text("CGC");
        row.FORNECEDOR = record.text("FORNECEDOR");
        row.VALOR_DOCUMENTO = Currency();
        row.VALOR_PAGAMENTO = Currency();
        if (const auto &detail = payment.detail) {
            // Cannot be null: detail was filled only when the same lookup on the same field
            // succeeded.
            const Kind *kind = kindOf(record.raw("TIPO_PAGAMENTO"));
            row.BANCO = detail->number("BANCO");
            row.AGENCIA = detail->text("AGENCIA");
            row.CONTA_CORRENTE = detail->number("CONTA_CORRENTE");
            // Built from the row itself, so supplier, bank, branch and account must be assigned
            // first.
            row.CAMPO_TOTAL = kind->byName ? row.nameForm()
                                           : NumberText(row.BANCO) + u'/' + row.AGENCIA.text() + u'/' +
                                                 NumberText(row.CONTA_CORRENTE);
            row.VALOR_DOCUMENTO = safraAmount(*detail, "VALOR_DOCUMENTO");
            row.VALOR_PAGAMENTO = safraAmount(*detail, "VALOR_PAGAMENTO");
        }
        row.NUMERO_PAGAMENTO = payment.itemNumber;
        row.TIPO_DOCUMENTO = 0;
        row.FORMA_PAGAMENTO = 0;
        row.NUMERO_TITULO = record.text("NUMERO_TITULO");
        row.ID_TITULO_PAGAR_MODALIDADE = modalidade;
        row.DATA_VENCIMENTO = record.date("DATA_VENCIMENTO");
        row.TIPO = modalidade <= 0 ? QStringLiteral("X") : payment.mark;
        // Must come before the classification below, which looks for "00" in the slots filled
        // here.
        fillOccurrences(row, record, record.raw("OCORRENCIA"));

        // Without a settlement date the row is neither confirmed nor rejected, whatever its
        // occurrence.
        if (payment.detail && payment.detail->hasDate("DATA_LIQUIDACAO")) {
            if (AnyOccurrence(row, QStringLiteral("00")))
                ReturnFrame::confirm(row, payment.detail->date("DATA_LIQUIDACAO"));
            else
                ReturnFrame::reject(row);
        }
        return true;
    });
    ReturnFrame::finish(context, context.janela.tipoConfirmacao() != 1);
}
