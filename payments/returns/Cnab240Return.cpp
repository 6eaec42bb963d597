#include "payments/returns/Cnab240Return.h"

#include "foundation/Rotinas.h"

namespace Cnab240Retorno {
namespace {

// What a batch header leaves for the details that follow it.
struct Batch {
    std::optional<ReturnRecord> header; // none before the first batch header
    QString kind;                       // HSBC: "T" transfers, "D" payable items
};

const Segment *findSegment(const Profile &profile, const QString &code)
{
    for (const Segment &segment : profile.segments)
        if (code == QLatin1Char(segment.code))
            return &segment;
    return nullptr;
}

bool isJ52(const Profile &profile, const ReturnRecord &record)
{
    if (record.raw("SEGMENTO") != QLatin1String("J") || record.raw("COMPLEMENTO_J") != QLatin1String("52"))
        return false;
    switch (profile.j52) {
    case J52::NotRecognised: return false;
    case J52::BlankMovement: return record.raw("MOVIMENTO") == QLatin1String(" ");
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

void fillAccount(ReturnRow &row, const ReturnRecord &segment, const Segment &layout)
{
    const bool accountRead = layout.display == Display::Account ||
                             (layout.display == Display::BarCodeBank && row.BANCO == layout.barCodeBank);
    if (accountRead) {
        row.AGENCIA = segment.text("AGENCIA");
        row.DIGITO_AGENCIA = segment.text("DIGITO_AGENCIA");
        row.CONTA_CORRENTE = segment.number("CONTA_CORRENTE");
        row.DIGITO_CONTA_CORRENTE = segment.text("DIGITO_CONTA_CORRENTE");
    }
    row.CAMPO_TOTAL = accountRead ? row.accountForm() : row.nameForm();
}

Currency segmentAmount(const ReturnRecord &segment, std::string_view field)
{
    return segment.has("VALOR_DECIMAIS") ? segment.amount(field, "VALOR_DECIMAIS") : segment.amount(field);
}

} // namespace

bool RecordCarries(const ReturnRecord &record, const QString &code)
{
    for (std::string_view field : Occurrences)
        if (record.text(field) == code)
            return true;
    return false;
}

void Read(ReturnContext &context, const Profile &profile, Confirmation &confirmation)
{
    confirmation.prepare(context);
    const QStringList lines = ReturnFrame::begin(context);
    const QString fileName = context.janela.arquivoRetorno();
    const qsizetype lineCount = lines.size();
    qsizetype next = 0;

    if (profile.headerBeforeDetails)
        confirmation.start(context, next < lineCount ? lines[next++] : QString(), {fileName, 1});
    else
        confirmation.start(context, QString(), {fileName, 0});

    Batch batch;
    qsizetype counter = 0;
    while (next < lineCount && counter < lineCount - 2) {
        const LinePlace place{fileName, int(next + 1)};
        const QString &line = lines[next++];
        const ReturnRecord record(Registro, line, place);
        const QString type = record.raw("TIPO_REGISTRO");
        if (type == QLatin1String("1")) {
            batch.header = record;
            if (profile.transferBatches)
                batch.kind = record.text("TIPO_SERVICO") == QLatin1String("50") ? QStringLiteral("T")
                                                                                : QStringLiteral("D");
        }
        if (type != QLatin1String("3"))
            continue;
        const Segment *layout = findSegment(profile, record.raw("SEGMENTO"));
        if (!layout || isJ52(profile, record))
            continue;

        confirmation.detail(context, record);

        const ReturnRecord segment(layout->table, line, place);
        const bool transfer = batch.kind == QLatin1String("T");
        const ItemKey key = itemKey(profile.itemNumber, segment.raw("NUMERO_PAGAMENTO"));
        std::optional<ReturnMatch> match;
        if (transfer) {
            if (const auto number = IntegerText(segment.text("NUMERO_TRANSFERENCIA")))
                match = context.lookups.transfer(*number);
        } else if (key.lookup) {
            match = context.lookups.item(*key.lookup);
        }

        if (match) {
            ReturnRow row;
            row.ID = counter + 1;
            row.FORNECEDOR = segment.text("FORNECEDOR");
            row.BANCO = segment.number("BANCO");
            fillAccount(row, segment, *layout);
            row.NUMERO_PAGAMENTO = key.numeroPagamento;
            row.VALOR_DOCUMENTO = segmentAmount(segment, "VALOR_DOCUMENTO");
            row.VALOR_PAGAMENTO = segmentAmount(segment, "VALOR_PAGAMENTO");
            if (profile.transferBatches) {
                row.TIPO = batch.kind;
                if (batch.header)
                    row.TIPO_DOCUMENTO = batch.header->number("TIPO_SERVICO");
            } else {
                row.TIPO = QStringLiteral("D");
                row.TIPO_DOCUMENTO = 0;
            }
            if (batch.header)
                row.FORMA_PAGAMENTO = batch.header->number("FORMA_PAGAMENTO");
            row.DATA_VENCIMENTO = segment.dueDate("DATA_VENCIMENTO");
            for (int i = 0; i < profile.occurrenceCount; ++i)
                row.IR[i] = record.text(Occurrences[i]);
            if (transfer) {
                row.NUMERO_TITULO = NumberText(match->idItemPagamentoTransf);
                row.ID_TITULO_PAGAR_MODALIDADE = 0;
            } else {
                row.NUMERO_TITULO = NumberText(match->sequencialTituloPagar);
                row.ID_TITULO_PAGAR_MODALIDADE = match->idTituloPagarModalidade;
            }
            if (segment.hasDate("DATA_PAGAMENTO"))
                confirmation.classify(row, segment);
            row.CODIGO_BANCO = record.number("CODIGO_BANCO");
            context.janela.gravaRetorno(row);
        }
        ++counter;
    }
    confirmation.finish(context);
}

void PaymentConfirmation::start(ReturnContext &context, const QString &, const LinePlace &)
{
    context.janela.setTipoConfirmacao(0);
    context.janela.setLegenda(LegendaPagamentos);
}

void PaymentConfirmation::classify(ReturnRow &row, const ReturnRecord &segment)
{
    const QString ir1 = row.IR[0].text();
    if (ir1 == QLatin1String("00") || ir1 == QLatin1String("BD")) {
        ReturnFrame::confirm(row, segment.date("DATA_PAGAMENTO"));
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

} // namespace Cnab240Retorno
