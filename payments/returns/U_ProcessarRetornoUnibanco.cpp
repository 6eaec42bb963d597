/*
 * Reads a Unibanco return by choosing a field table for each record of type "1" or "2" and posting
 * the matched ones as screen rows. Widths and the trailer count are checked first. The records are
 * then collected with their payment numbers, and ReturnFrame::matchAndPost calls back to fill the
 * rows. A Layout carries what differs between record kinds, namely the table, the movement codes
 * and the caption form, so that the callback can treat them alike.
 */
#include "payments/returns/ReturnReaders.h"
#include "payments/returns/ReturnRecord.h"

// Unibanco payment returns: records up to position 500 after the file header.
// Type "1" records are payments by credit; type "2" records come in kinds
// (position 65): 0-4, 7 and 8 payments to an account, 9 bar-coded titles, 6
// taxes (DARF or GPS). The movement code tells whether the bank processed it.
namespace {

constexpr qint64 Unibanco = 409;

// A first look at the line: these two positions are enough for layoutOf to choose the full table.
inline constexpr auto Registro = MakeReadRecord("Registro (retorno Unibanco)", 500,
                                                {
                                                    RecordField::textAsIs("TIPO_REGISTRO", 1, 1),
                                                    RecordField::textAsIs("TIPO_DETALHE", 65, 1),
                                                });

// Has no IR1-IR5 fields, unlike the tables for type "2". The two amounts are read from different
// places, 405-417 and 488-500, so they can differ.
inline constexpr auto Credito = MakeReadRecord("Registro 1 (retorno Unibanco)", 500,
                                               {
                                                   RecordField::text("FORNECEDOR", 165, 30),
                                                   RecordField::textAsIs("AGENCIA", 195, 4),
                                                   RecordField::num("CONTA_CORRENTE", 199, 6),
                                                   RecordField::textAsIs("DIGITO_CONTA_CORRENTE", 205, 1),
                                                   RecordField::num("BANCO", 215, 3),
                                                   RecordField::textAsIs("NUMERO_PAGAMENTO", 273, 10),
                                                   RecordField::textAsIs("CODIGO_MOVIMENTO", 376, 2),
                                                   RecordField::date("DATA_LIQUIDACAO", 378, DateForm::DDMMYY),
                                                   RecordField::date("DATA_VENCIMENTO", 399, DateForm::DDMMYY),
                                                   RecordField::amount("VALOR_DOCUMENTO", 405, 13),
                                                   RecordField::amount("VALOR_PAGAMENTO", 488, 13),
                                               });

// The bank takes four digits here, against three in type "1". The occurrence codes come in two
// groups, 384-389 and 400-403, with a gap between IR3 and IR4.
inline constexpr auto Conta = MakeReadRecord("Registro 2, pagamento em conta (retorno Unibanco)", 500,
                                             {
                                                 RecordField::num("BANCO", 44, 4),
                                                 RecordField::textAsIs("AGENCIA", 48, 4),
                                                 RecordField::num("CONTA_CORRENTE", 52, 10),
                                                 RecordField::amount("VALOR_DOCUMENTO", 66, 13),
                                                 RecordField::amount("VALOR_PAGAMENTO", 66, 13),
                                                 RecordField::textAsIs("NUMERO_PAGAMENTO", 79, 15),
                                                 RecordField::text("FORNECEDOR", 106, 30),
                                                 RecordField::date("DATA_VENCIMENTO", 253, DateForm::DDMMYY),
                                                 RecordField::textAsIs("DIGITO_AGENCIA", 324, 1),
                                                 RecordField::textAsIs("DIGITO_CONTA_CORRENTE", 325, 1),
                                                 RecordField::date("DATA_LIQUIDACAO", 351, DateForm::DDMMYY),
                                                 RecordField::textAsIs("CODIGO_MOVIMENTO", 376, 2),
                                                 RecordField::textAsIs("IR1", 384, 2),
                                                 RecordField::textAsIs("IR2", 386, 2),
                                                 RecordField::textAsIs("IR3", 388, 2),
                                                 RecordField::textAsIs("IR4", 400, 2),
                                                 RecordField::textAsIs("IR5", 402, 2),
                                             });

// Kind 9: position 382 lies between the second and the third code.
inline constexpr auto CodigoBarras = MakeReadRecord("Registro 2, título com código de barras (retorno Unibanco)", 500,
                                                    {
                                                        RecordField::num("BANCO", 44, 4),
                                                        RecordField::amount("VALOR_DOCUMENTO", 66, 13),
                                                        RecordField::amount("VALOR_PAGAMENTO", 66, 13),
                                                        RecordField::date("DATA_LIQUIDACAO", 100, DateForm::DDMMYY),
                                                        RecordField::text("FORNECEDOR", 106, 30),
                                                        RecordField::textAsIs("NUMERO_PAGAMENTO", 231, 15),
                                                        RecordField::date("DATA_VENCIMENTO", 253, DateForm::DDMMYY),
                                                        RecordField::textAsIs("CODIGO_MOVIMENTO", 376, 2),
                                                        RecordField::textAsIs("IR1", 378, 2),
                                                        RecordField::textAsIs("IR2", 380, 2),
                                                        RecordField::textAsIs("IR3", 383, 2),
                                                        RecordField::textAsIs("IR4", 385, 2),
                                                        RecordField::textAsIs("IR5", 387, 2),
                                                    });

// Kind 6: taxes; the branch and account are the paying company's, the bank is
// Unibanco itself (no bank field), the dates are written YYMMDD.
inline constexpr auto Tributo = MakeReadRecord("Registro 2, tributo (retorno Unibanco)", 500,
                                               {
                                                   RecordField::textAsIs("AGENCIA", 2, 4),
                                                   RecordField::num("CONTA_CORRENTE", 6, 6),
                                                   RecordField::textAsIs("DIGITO_CONTA_CORRENTE", 12, 1),
                                                   RecordField::text("FORNECEDOR", 13, 30),
                                                   RecordField::amount("VALOR_DOCUMENTO", 66, 13),
                                                   RecordField::amount("VALOR_PAGAMENTO", 66, 13),
                                                   RecordField::textAsIs("TIPO_TRIBUTO", 334, 1),
                                                   RecordField::date("DATA_VENCIMENTO", 351, DateForm::YYMMDD),
                                                   RecordField::date("DATA_LIQUIDACAO", 351, DateForm::YYMMDD),
                                                   RecordField::textAsIs("NUMERO_PAGAMENTO", 357, 11),
                                                   RecordField::textAsIs("CODIGO_MOVIMENTO", 376, 2),
                                                   RecordField::textAsIs("IR1", 384, 2),
                                                   RecordField::textAsIs("IR2", 386, 2),
                                                   RecordField::textAsIs("IR3", 388, 2),
                                                   RecordField::textAsIs("IR4", 400, 2),
                                                   RecordField::textAsIs("IR5", 402, 2),
                                               });

// Selects the form of CAMPO_TOTAL built by campoTotal.
enum class Display { Credit, Account, Name, Tax };

// One record kind as the callback sees it. Detail keeps a pointer to it, so instances must outlive
// the posting; the constants below do.
struct Layout {
    RecordLayout table;
    // The second code may be nullptr and must be tested before it is compared; the first is always
    // set.
    const char *processCodes[2]; // movement codes that mean "to be processed"
    Display display;
};

// Either of two codes marks a credit for processing. The codes belong to the layout: "22" counts
// here but not in an account record, where "52" is expected.
constexpr Layout CreditLayout{Credito, {"17", "22"}, Display::Credit};
constexpr Layout AccountLayout{Conta, {"52", nullptr}, Display::Account};
constexpr Layout BarCodeLayout{CodigoBarras, {"52", nullptr}, Display::Name};
constexpr Layout TaxLayout{Tributo, {"52", nullptr}, Display::Tax};

// Expects a record of type "1" or "2". Any type other than "1" is judged by position 65, so the
// caller must filter out the rest first.
const Layout *layoutOf(const ReturnRecord &record)
{
    // Tested first because position 65 has no say in a type "1" record.
    if (record.raw("TIPO_REGISTRO") == QLatin1String("1"))
        return &CreditLayout;
    const QString kind = record.raw("TIPO_DETALHE");
    // The size test is needed because contains() looks for a substring, and an empty string is
    // found in any text: a blank kind would otherwise pass as an account payment.
    if (kind.size() == 1 && QStringLiteral("0123478").contains(kind))
        return &AccountLayout;
    if (kind == QLatin1String("9"))
        return &BarCodeLayout;
    if (kind == QLatin1String("6"))
        return &TaxLayout;
    // A type "2" record of another kind, such as "5", has no table.
    return nullptr;
}

// Uses values already stored in the row, so bank, branch, account, digits and supplier must be set
// before the call.
QString campoTotal(const ReturnRow &row, const ReturnRecord &record, Display display)
{
    const QString banco = NumberText(row.BANCO);
    switch (display) {
    // Bank, branch, account with its digit, then the supplier, as in "409/0123/4567-8/NAME".
    case Display::Credit:
        return banco + u'/' + row.AGENCIA.text() + u'/' + NumberText(row.CONTA_CORRENTE) + u'-' +
               row.DIGITO_CONTA_CORRENTE.text() + u'/' + row.FORNECEDOR.text();
    case Display::Account: return row.accountForm();
    case Display::Name: return row.nameForm();
    // The tax form is read from the record, since the row does not hold it: "1" gives
    // "409/DARF/NAME" and "2" gives "409/GPS/NAME".
    case Display::Tax: {
        const QString kind = record.raw("TIPO_TRIBUTO");
        if (kind == QLatin1String("1"))
            return banco + QStringLiteral("/DARF/") + row.FORNECEDOR.text();
        if (kind == QLatin1String("2"))
            return banco + QStringLiteral("/GPS/") + row.FORNECEDOR.text();
        // Any other tax form leaves the caption empty.
        return {};
    }
    }
    return {};
}

// The order fixes the slots: entry 0 goes to IR[0], which decides a rejection.
constexpr std::string_view Occurrences[5] = {"IR1", "IR2", "IR3", "IR4", "IR5"};

// The trailer counts the records between the header and itself.
inline constexpr auto Trailer = MakeReadRecord("Trailer (retorno Unibanco)", 500,
                                               {
                                                   RecordField::num("QUANTIDADE_REGISTROS", 2, 6),
                                               });

// A record of type "1" or "2", read and checked, and the number it names.
struct Detail {
    // Null for a type "2" record of a kind without a table; record and key are then empty too.
    const Layout *layout;
    std::optional<ReturnRecord> record;
    // Set only after record has been filled, so a key implies both a record and a layout.
    std::optional<ReturnKey> key;
};

} // namespace

// Finishes the checks and the reading of the details before any row is filled. The refusal of a
// remittance comes first, ahead of the width check.
void ProcessarRetornoUnibanco(ReturnContext &context)
{
    const TextLines lines = ReturnFrame::begin(context);
    const QString fileName = context.janela.arquivoRetorno();
    if (lines.value(0).startsWith(QLatin1String("01")))
        ReturnFrame::refuseRemittance(); // the remittance's header: "0", operation "1", "REMESSA"
    ReturnFrame::checkWidths(context, lines, 500);
    const int lineCount = int(lines.size());
    const ReturnRecord trailer = ReturnFrame::fileTrailer(context, lines, Trailer);
    // Header and trailer are left out of the count: a file of 12 lines must state 10.
    ReturnFrame::checkTrailer(context, trailer, "QUANTIDADE_REGISTROS", lineCount - 2, lineCount,
                              QStringLiteral("registros de detalhe"));

    std::vector<Detail> details;
    // Index 0 is the header and the last index the trailer; next + 1 gives the line number shown
    // to the user.
    for (int next = 1; next < lineCount - 1; ++next) {
        const LinePlace place{fileName, next + 1};
        const ReturnRecord registro(Registro, lines[next], place);
        const QString type = registro.raw("TIPO_REGISTRO");
        // Other record types are passed over, yet they remain in lineCount and so count towards
        // the trailer's total.
        if (type != QLatin1String("1") && type != QLatin1String("2"))
            continue;
        Detail detail{layoutOf(registro), std::nullopt, std::nullopt};
        if (detail.layout) {
            // Reads the whole line again with the table of its kind. The value check therefore
            // covers only fields that this kind really has.
            detail.record.emplace(detail.layout->table, lines[next], place);
            ReturnFrame::checkValues(context, *detail.record);
            // A number that IntegerText cannot read leaves the detail without a key, but the
            // detail still goes on to the posting.
            if (const auto key = IntegerText(detail.record->text("NUMERO_PAGAMENTO")))
                detail.key = ReturnKey{ReturnKey::Kind::Item, *key};
        }
        // Details without a layout are kept as well, so that matchAndPost receives them along with
        // the others.
        details.push_back(std::move(detail));
    }

    ReturnFrame::matchAndPost(context, details, [&](ReturnRow &row, qint64 id, const Detail &detail,
                                                    const std::optional<ReturnMatch> &match) {
        // Without a match the row is left untouched and the callback answers false.
        if (!match)
            return false;
        // Relies on a match existing only for a detail with a key, since a key is made only where
        // the record was filled.
        const ReturnRecord &record = *detail.record;
        const Layout *layout = detail.layout;
        row.ID = id;
        row.NUMERO_PAGAMENTO = record.text("NUMERO_PAGAMENTO");
        row.FORNECEDOR = record.text("FORNECEDOR");
        // The payee's bank from the record; a tax record has none and gets 409. CODIGO_BANCO
        // further down is 409 for all rows.
        row.BANCO = record.has("BANCO") ? record.number("BANCO") : Unibanco;
        row.AGENCIA = record.text("AGENCIA");
        row.DIGITO_AGENCIA = record.text("DIGITO_AGENCIA");
        row.CONTA_CORRENTE = record.number("CONTA_CORRENTE");
        row.DIGITO_CONTA_CORRENTE = record.text("DIGITO_CONTA_CORRENTE");
        row.CAMPO_TOTAL = campoTotal(row, record, layout->display);
        row.VALOR_DOCUMENTO = record.amount("VALOR_DOCUMENTO");
        row.VALOR_PAGAMENTO = record.amount("VALOR_PAGAMENTO");
        const QString movement = record.text("CODIGO_MOVIMENTO");
        // The null test guards layouts with a single code. An account record with "52" is
        // processed; a credit record with "52" is not.
        const bool process = movement == QLatin1String(layout->processCodes[0]) ||
                             (layout->processCodes[1] && movement == QLatin1String(layout->processCodes[1]));
        row.PROCESSAR = process ? 1 : 0;
        for (int i = 0; i < 5; ++i)
            row.IR[i] = record.text(Occurrences[i]);
        row.DATA_VENCIMENTO = record.date("DATA_VENCIMENTO");
        row.TIPO = QStringLiteral("D");
        row.TIPO_DOCUMENTO = 0;
        // Comes from the matched title, not from the file, as none of these tables has a title
        // number.
        row.NUMERO_TITULO = NumberText(match->sequencialTituloPagar);
        row.ID_TITULO_PAGAR_MODALIDADE = match->idTituloPagarModalidade;
        row.CODIGO_BANCO = Unibanco;

        // Unibanco's return carries no payment date: a processed payment
        // is confirmed on its due date, and one without a due date is left
        // unclassified like any record without a payment date.
        if (record.hasDate("DATA_LIQUIDACAO")) {
            // The first slot alone decides a rejection, and it is tested before the movement code,
            // so a record marked for processing is still rejected when IR1 is filled. With IR1
            // null and another movement code, the row stays unclassified.
            if (!row.IR[0].isNull())
                ReturnFrame::reject(row);
            else if (process)
                if (const auto paid = record.date("DATA_VENCIMENTO"))
                    ReturnFrame::confirm(row, paid);
        }
        return true;
    });
    // Passes true whatever the rows turned out to be, whereas the Safra reader derives this
    // argument from the confirmation type.
    ReturnFrame::finish(context, true);
}
