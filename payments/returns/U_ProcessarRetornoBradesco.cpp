#include "payments/returns/ReturnReaders.h"
#include "payments/returns/ReturnRecord.h"

// Bradesco PagFor payment returns: 500-position records, the file header, one
// payment per line, the trailer. A payment is a payable item ("D" at 120), a
// transfer between accounts ("T"), a payable item numbered without a mark, or,
// with payment form "30", a payment found by the bank's tracking code.
namespace {

// File header.
constexpr ReturnField ConfirmationKind{"TIPO_CONFIRMACAO", 68, 1};
constexpr int RemittanceMarkPosition = 106; // "0": a remittance file

// Payment record.
constexpr int KindMarkPosition = 120;
constexpr ReturnField MarkedNumber{"NUMERO_PAGAMENTO", 121, 15};
constexpr ReturnField UnmarkedNumber{"NUMERO_PAGAMENTO", 120, 16};
constexpr ReturnField Cgc{"CGC", 3, 15};
constexpr ReturnField Fornecedor{"FORNECEDOR", 18, 30};
constexpr ReturnField Banco{"BANCO", 96, 3};
constexpr ReturnField Agencia{"AGENCIA", 99, 5};
constexpr ReturnField DigitoAgencia{"DIGITO_AGENCIA", 104, 1};
constexpr ReturnField Conta{"CONTA_CORRENTE", 105, 13};
constexpr ReturnField DigitoConta{"DIGITO_CONTA_CORRENTE", 118, 2};
constexpr ReturnField Vencimento{"DATA_VENCIMENTO", 166, 8};
constexpr ReturnField ValorDocumento{"VALOR_DOCUMENTO", 195, 8};
constexpr ReturnField ValorDocumentoDecimais{"VALOR_DOCUMENTO", 203, 2};
constexpr ReturnField ValorPagamento{"VALOR_PAGAMENTO", 205, 13};
constexpr ReturnField ValorPagamentoDecimais{"VALOR_PAGAMENTO", 218, 2};
constexpr ReturnField TipoDocumento{"TIPO_DOCUMENTO", 250, 2};
constexpr ReturnField FormaPagamento{"FORMA_PAGAMENTO", 264, 2};
constexpr ReturnField Pagamento{"DATA_PAGAMENTO", 266, 8};
constexpr ReturnField Occurrences[5] = {
    {"IR1", 279, 2}, {"IR2", 281, 2}, {"IR3", 283, 2}, {"IR4", 285, 2}, {"IR5", 287, 2}};
constexpr ReturnField NumeroTitulo{"NUMERO_TITULO", 416, 35};

const QString TrackedPayment = QStringLiteral("30");

} // namespace

void ProcessarRetornoBradesco(ReturnContext &context)
{
    const QStringList lines = ReturnFrame::begin(context);
    const QString fileName = context.janela.arquivoRetorno();
    const qsizetype lineCount = lines.size();
    const ReturnRecord header(fileName, 1, lines.value(0));
    if (header.at(RemittanceMarkPosition) == QLatin1Char('0'))
        ReturnFrame::refuseRemittance();
    const int tipo = header.integer(ConfirmationKind);
    context.janela.setTipoConfirmacao(tipo);
    context.janela.setLegenda(tipo == 1 ? LegendaAgendamento : LegendaPagamentos);
    bool schedulingRejected = false;

    qsizetype next = 1;
    qsizetype counter = 0;
    while (next < lineCount && counter < lineCount - 2) {
        const ReturnRecord record(fileName, int(next + 1), lines[next]);
        ++next;
        const QChar mark = record.at(KindMarkPosition);
        const bool marked = mark == QLatin1Char('T') || mark == QLatin1Char('D');
        const QString number = record.text(marked ? MarkedNumber : UnmarkedNumber);
        const QString forma = record.text(FormaPagamento);

        std::optional<ReturnMatch> match;
        qint64 modalidade = 0;
        if (mark == QLatin1Char('T')) {
            if (const auto key = IntegerText(number))
                match = context.lookups.transfer(*key);
        } else if (forma != TrackedPayment) {
            if (const auto key = IntegerText(number))
                match = context.lookups.item(*key);
        } else if (!number.isEmpty()) {
            match = context.lookups.trackingCode(number);
        }
        if (match && mark != QLatin1Char('T'))
            modalidade = match->idTituloPagarModalidade.value_or(0);

        if (match) {
            ReturnRow row;
            row.ID = counter + 1;
            row.CGC = record.text(Cgc);
            row.FORNECEDOR = record.text(Fornecedor);
            row.BANCO = record.number(Banco);
            row.AGENCIA = record.text(Agencia);
            row.DIGITO_AGENCIA = record.text(DigitoAgencia);
            row.CONTA_CORRENTE = record.number(Conta);
            row.DIGITO_CONTA_CORRENTE = record.text(DigitoConta);
            row.CAMPO_TOTAL = row.accountForm();
            row.DATA_VENCIMENTO = record.dueDate(Vencimento, DateOrder::YYYYMMDD);
            row.VALOR_DOCUMENTO = record.amount(ValorDocumento, ValorDocumentoDecimais);
            row.VALOR_PAGAMENTO = record.amount(ValorPagamento, ValorPagamentoDecimais);
            row.TIPO_DOCUMENTO = record.number(TipoDocumento);
            row.FORMA_PAGAMENTO = record.number(FormaPagamento);
            for (int i = 0; i < 5; ++i)
                row.IR[i] = record.text(Occurrences[i]);
            row.NUMERO_TITULO = record.text(NumeroTitulo);
            if (forma == TrackedPayment)
                row.NUMERO_PAGAMENTO =
                    QString::number(context.janela.localizaPagamento(modalidade).value_or(0));
            else
                row.NUMERO_PAGAMENTO = number;
            row.TIPO = marked ? QString(mark) : QStringLiteral("X");
            row.ID_TITULO_PAGAR_MODALIDADE = modalidade;

            if (record.hasDate(Pagamento)) {
                bool confirmed = AnyOccurrence(row, QStringLiteral("HF"));
                if (!confirmed && tipo != 1)
                    confirmed = AnyOccurrence(row, QStringLiteral("BW"));
                if (!confirmed && tipo == 1)
                    confirmed = AnyOccurrence(row, QStringLiteral("BD")) || AnyOccurrence(row, QStringLiteral("HA"));
                if (confirmed) {
                    ReturnFrame::confirm(row, record.date(Pagamento, DateOrder::YYYYMMDD));
                } else {
                    ReturnFrame::reject(row);
                    schedulingRejected = schedulingRejected || tipo == 1;
                }
            }
            context.janela.gravaRetorno(row);
        }
        ++counter;
    }
    ReturnFrame::finish(context, !(tipo == 1 && !schedulingRejected));
}
