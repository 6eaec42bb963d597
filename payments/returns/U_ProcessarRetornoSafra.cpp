#include "payments/returns/ReturnReaders.h"
#include "payments/returns/ReturnRecord.h"

// Safra payment returns: 400-position lines between the file header and the
// trailer. Position 38 marks a transfer ("T") or a payable item ("D") whose
// number follows at 39-62; the payment kind at 108 decides where the bank
// data and the amounts lie; a rejection occurrence brings up to four reasons.
namespace {

constexpr int RemittanceMarkPosition = 2; // "1": a remittance file
constexpr int TransferMarkPosition = 38;
constexpr int PaymentKindPosition = 108;
constexpr ReturnField ItemNumber{"NUMERO_PAGAMENTO", 39, 24};
constexpr ReturnField Cgc{"CGC", 63, 14};
constexpr ReturnField NumeroTitulo{"NUMERO_TITULO", 80, 10};
constexpr ReturnField Occurrence{"OCORRENCIA", 109, 2};
constexpr ReturnField TransferNumber{"NUMERO_TRANSFERENCIA", 121, 15};
constexpr ReturnField Vencimento{"DATA_VENCIMENTO", 147, 6};
constexpr ReturnField SecondReason{"IR2", 166, 3};
constexpr ReturnField FurtherReasons{"IR3", 169, 105};
constexpr ReturnField Fornecedor{"FORNECEDOR", 296, 30};

const QStringList RejectionCodes = {"11", "12", "13", "14", "15", "16", "19", "20", "21"};

// Where a payment kind carries its bank data, amounts and settlement date.
struct Kind {
    char code;
    ReturnField banco;
    ReturnField agencia;
    ReturnField conta;
    ReturnField valorDocumento;
    ReturnField valorPagamento;
    ReturnField liquidacao;
    bool byName; // K: a bar-coded title, shown by name, without account
};

constexpr Kind Kinds[] = {
    {'C', {"BANCO", 127, 3}, {"AGENCIA", 346, 7}, {"CONTA_CORRENTE", 353, 10}, {"VALOR_DOCUMENTO", 153, 13},
     {"VALOR_PAGAMENTO", 153, 13}, {}, false},
    {'L', {"BANCO", 247, 3}, {"AGENCIA", 250, 7}, {"CONTA_CORRENTE", 260, 10}, {"VALOR_DOCUMENTO", 153, 13},
     {"VALOR_PAGAMENTO", 218, 13}, {"DATA_LIQUIDACAO", 385, 6}, false},
    {'K', {}, {}, {}, {"VALOR_DOCUMENTO", 358, 13}, {"VALOR_PAGAMENTO", 358, 13}, {"DATA_LIQUIDACAO", 371, 6},
     true},
};

const Kind *kindOf(QChar code)
{
    for (const Kind &kind : Kinds)
        if (code == QLatin1Char(kind.code))
            return &kind;
    return nullptr;
}

// Safra amounts: an empty field, or one that is not a number, is 0.
Currency safraAmount(const ReturnRecord &record, const ReturnField &field)
{
    const QString text = record.text(field);
    bool ok = false;
    const qint64 cents = text.toLongLong(&ok);
    return ok && !text.startsWith(QLatin1Char('+')) && !text.startsWith(QLatin1Char('-'))
               ? Currency::fromCents(cents)
               : Currency();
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
    row.IR[0] = occurrence;
    row.IR[1] = record.text(SecondReason);
    const QString reasons = record.text(FurtherReasons);
    row.IR[2] = reasons.mid(0, 3).trimmed();
    row.IR[3] = reasons.size() >= 6 ? reasons.mid(3, 3).trimmed() : QString();
    row.IR[4] = reasons.size() >= 9 ? reasons.mid(6, 3).trimmed() : QString();
}

} // namespace

void ProcessarRetornoSafra(ReturnContext &context)
{
    const QStringList lines = ReturnFrame::begin(context);
    const QString fileName = context.janela.arquivoRetorno();
    const qsizetype lineCount = lines.size();
    const ReturnRecord header(fileName, 1, lines.value(0));
    if (header.at(RemittanceMarkPosition) == QLatin1Char('1'))
        ReturnFrame::refuseRemittance();

    qsizetype next = 1;
    qsizetype counter = 0;
    while (next < lineCount && counter < lineCount - 2) {
        const ReturnRecord record(fileName, int(next + 1), lines[next]);
        ++next;
        const QChar paymentKind = record.at(PaymentKindPosition);
        const QChar mark = record.at(TransferMarkPosition);
        const QString occurrence = record.raw(Occurrence);
        const QString itemNumber = IntegerText(record.text(ItemNumber)).value_or(QStringLiteral("0"));
        const bool k11 = paymentKind == QLatin1Char('K') && occurrence == QLatin1String("11");

        std::optional<ReturnMatch> match;
        qint64 modalidade = 0;
        if (mark == QLatin1Char('T')) {
            if (const auto key = IntegerText(record.text(TransferNumber)))
                match = context.lookups.transfer(*key);
        } else if (itemNumber.toLongLong() > 0 && !k11 && paymentKind != QLatin1Char('A')) {
            match = context.lookups.item(itemNumber);
            if (match)
                modalidade = match->idTituloPagarModalidade.value_or(0);
        }

        if (match) {
            const Kind *kind = kindOf(paymentKind);
            ReturnRow row;
            row.ID = counter + 1;
            row.CGC = record.text(Cgc);
            row.FORNECEDOR = record.text(Fornecedor);
            if (kind) {
                row.BANCO = record.number(kind->banco);
                row.AGENCIA = record.text(kind->agencia);
                row.CONTA_CORRENTE = record.number(kind->conta);
                row.CAMPO_TOTAL = kind->byName ? row.nameForm()
                                               : NumberText(row.BANCO) + QLatin1Char('/') + row.AGENCIA.text() +
                                                     QLatin1Char('/') + NumberText(row.CONTA_CORRENTE);
            }
            row.NUMERO_PAGAMENTO = itemNumber;
            row.VALOR_DOCUMENTO = kind ? safraAmount(record, kind->valorDocumento) : Currency();
            row.VALOR_PAGAMENTO = kind ? safraAmount(record, kind->valorPagamento) : Currency();
            row.TIPO_DOCUMENTO = 0;
            row.FORMA_PAGAMENTO = 0;
            row.NUMERO_TITULO = record.text(NumeroTitulo);
            row.ID_TITULO_PAGAR_MODALIDADE = modalidade;
            row.DATA_VENCIMENTO = record.dueDate(Vencimento, DateOrder::DDMM20YY);
            row.TIPO = modalidade <= 0 ? QStringLiteral("X") : QString(mark);
            fillOccurrences(row, record, occurrence);

            if (kind && kind->liquidacao.present() && record.hasDate(kind->liquidacao)) {
                if (AnyOccurrence(row, QStringLiteral("00")))
                    ReturnFrame::confirm(row, record.date(kind->liquidacao, DateOrder::DDMM20YY));
                else
                    ReturnFrame::reject(row);
            }
            context.janela.gravaRetorno(row);
        }
        ++counter;
    }
    ReturnFrame::finish(context, context.janela.tipoConfirmacao() != 1);
}
