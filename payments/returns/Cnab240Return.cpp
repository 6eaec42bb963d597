#include "payments/returns/Cnab240Return.h"

namespace Cnab240 {
namespace {

// What a batch header leaves for the details that follow it.
struct Batch {
    std::optional<ReturnRecord> header; // none before the first batch header
    QString kind;                       // HSBC: "T" transfers, "D" payable items
};

const Segment *findSegment(const Profile &profile, QChar code)
{
    for (const Segment &segment : profile.segments)
        if (code == QLatin1Char(segment.code))
            return &segment;
    return nullptr;
}

bool isJ52(const Profile &profile, const ReturnRecord &record)
{
    if (record.at(SegmentPosition) != QLatin1Char('J') || record.raw({"", 18, 2}) != QLatin1String("52"))
        return false;
    switch (profile.j52) {
    case J52::NotRecognised: return false;
    case J52::BlankMovement: return record.at(15) == QLatin1Char(' ');
    case J52::Always: return true;
    }
    return false;
}

// The number looked up and the payment's number in the file.
struct ItemKey {
    std::optional<QString> lookup;
    QString numeroPagamento;
};

ItemKey itemKey(ItemNumber rule, const QString &field)
{
    switch (rule) {
    case ItemNumber::Digits: {
        const QString digits = ExtraiNumeros(field);
        if (digits.isEmpty())
            return {std::nullopt, digits};
        return {ConverteDigitosEmNumero(digits), digits};
    }
    case ItemNumber::DigitsAsNumber: {
        const QString number = ConverteDigitosEmNumero(field);
        return {number, number};
    }
    case ItemNumber::Plain: {
        const QString text = field.trimmed();
        return {IntegerText(text), text};
    }
    }
    return {};
}

void fillAccount(ReturnRow &row, const ReturnRecord &record, const Segment &segment)
{
    bool accountRead = true;
    if (segment.display == Display::BarCodeBank)
        accountRead = row.BANCO == segment.barCodeBank;
    if (accountRead) {
        row.AGENCIA = record.text(segment.agencia);
        row.DIGITO_AGENCIA = record.text(segment.digitoAgencia);
        row.CONTA_CORRENTE = record.number(segment.conta);
        row.DIGITO_CONTA_CORRENTE = record.text(segment.digitoConta);
    }
    row.CAMPO_TOTAL = accountRead && segment.display != Display::Name ? row.accountForm() : row.nameForm();
}

Currency segmentAmount(const ReturnRecord &record, const ReturnField &amount, const ReturnField &decimals)
{
    return decimals.present() ? record.amount(amount, decimals) : record.amount(amount);
}

} // namespace

void Read(ReturnContext &context, const Profile &profile, Confirmation &confirmation)
{
    confirmation.prepare(context);
    const QStringList lines = ReturnFrame::begin(context);
    const QString fileName = context.janela.arquivoRetorno();
    const qsizetype lineCount = lines.size();
    qsizetype next = 0;

    std::optional<ReturnRecord> header;
    if (profile.headerBeforeDetails && next < lineCount) {
        header.emplace(fileName, int(next + 1), lines[next]);
        ++next;
    }
    confirmation.start(context, header ? &*header : nullptr);

    Batch batch;
    qsizetype counter = 0;
    while (next < lineCount && counter < lineCount - 2) {
        const ReturnRecord record(fileName, int(next + 1), lines[next]);
        ++next;
        const QChar type = record.at(RecordTypePosition);
        if (type == QLatin1Char('1')) {
            batch.header = record;
            if (profile.transferBatches)
                batch.kind = record.text(ServiceType) == QLatin1String("50") ? QStringLiteral("T")
                                                                              : QStringLiteral("D");
        }
        if (type != QLatin1Char('3'))
            continue;
        const Segment *segment = findSegment(profile, record.at(SegmentPosition));
        if (!segment || isJ52(profile, record))
            continue;

        confirmation.detail(context, record);

        const bool transfer = batch.kind == QLatin1String("T");
        const ItemKey key = itemKey(profile.itemNumber, record.raw(segment->item));
        std::optional<ReturnMatch> match;
        if (transfer) {
            if (const auto number = IntegerText(record.text(segment->transferItem)))
                match = context.lookups.transfer(*number);
        } else if (key.lookup) {
            match = context.lookups.item(*key.lookup);
        }

        if (match) {
            ReturnRow row;
            row.ID = counter + 1;
            row.FORNECEDOR = record.text(segment->fornecedor);
            row.BANCO = record.number(segment->banco);
            fillAccount(row, record, *segment);
            row.NUMERO_PAGAMENTO = key.numeroPagamento;
            row.VALOR_DOCUMENTO = segmentAmount(record, segment->valorDocumento, segment->valorDecimais);
            row.VALOR_PAGAMENTO = segmentAmount(record, segment->valorPagamento, segment->valorDecimais);
            if (profile.transferBatches) {
                row.TIPO = batch.kind;
                if (batch.header)
                    row.TIPO_DOCUMENTO = batch.header->number(ServiceType);
            } else {
                row.TIPO = QStringLiteral("D");
                row.TIPO_DOCUMENTO = 0;
            }
            if (batch.header)
                row.FORMA_PAGAMENTO = batch.header->number(PaymentForm);
            row.DATA_VENCIMENTO = record.dueDate(segment->vencimento, DateOrder::DDMMYYYY);
            for (int i = 0; i < profile.occurrenceCount; ++i)
                row.IR[i] = record.text(Occurrences[i]);
            if (transfer) {
                row.NUMERO_TITULO = NumberText(match->idItemPagamentoTransf);
                row.ID_TITULO_PAGAR_MODALIDADE = 0;
            } else {
                row.NUMERO_TITULO = NumberText(match->sequencialTituloPagar);
                row.ID_TITULO_PAGAR_MODALIDADE = match->idTituloPagarModalidade;
            }
            if (record.hasDate(segment->pagamento))
                confirmation.classify(row, record, *segment);
            row.CODIGO_BANCO = record.number(BankCode);
            context.janela.gravaRetorno(row);
        }
        ++counter;
    }
    confirmation.finish(context);
}

void PaymentConfirmation::start(ReturnContext &context, const ReturnRecord *)
{
    context.janela.setTipoConfirmacao(0);
    context.janela.setLegenda(LegendaPagamentos);
}

void PaymentConfirmation::classify(ReturnRow &row, const ReturnRecord &record, const Segment &segment)
{
    const QString ir1 = row.IR[0].text();
    if (ir1 == QLatin1String("00") || ir1 == QLatin1String("BD")) {
        ReturnFrame::confirm(row, record.date(segment.pagamento, DateOrder::DDMMYYYY));
        if (setsAgendamento_)
            row.AGENDAMENTO = ir1 == QLatin1String("BD") ? 1 : 0;
    } else {
        ReturnFrame::reject(row);
        if (setsAgendamento_)
            row.AGENDAMENTO = 0;
    }
}

void PaymentConfirmation::finish(ReturnContext &context)
{
    ReturnFrame::finish(context, true);
}

} // namespace Cnab240
