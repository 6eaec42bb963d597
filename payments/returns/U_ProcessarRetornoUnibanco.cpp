#include "payments/returns/ReturnReaders.h"
#include "payments/returns/ReturnRecord.h"

// Unibanco payment returns: records up to position 500 after the file header.
// Type "1" records are payments by credit; type "2" records come in kinds
// (position 65): 0-4, 7 and 8 payments to an account, 9 bar-coded titles, 6
// taxes (DARF or GPS). The movement code tells whether the bank processed it.
namespace {

constexpr qint64 Unibanco = 409;
constexpr ReturnField MovementCode{"CODIGO_MOVIMENTO", 376, 2};
constexpr int KindPosition = 65;
constexpr int TaxKindPosition = 334; // "1" DARF, "2" GPS

enum class Display { Credit, Account, Name, Tax };

// One kind of record. Fields absent from a kind leave their columns empty.
struct Layout {
    ReturnField item;
    ReturnField fornecedor;
    ReturnField banco; // absent: Unibanco itself
    ReturnField agencia;
    ReturnField digitoAgencia;
    ReturnField conta;
    ReturnField digitoConta;
    ReturnField valorDocumento;
    ReturnField valorPagamento;
    ReturnField occurrences[5];
    ReturnField vencimento;
    DateOrder vencimentoOrder;
    ReturnField liquidacao;
    const char *processCodes[2]; // movement codes that mean "to be processed"
    Display display;
};

constexpr Layout Credit{{"NUMERO_PAGAMENTO", 273, 10},
                        {"FORNECEDOR", 165, 30},
                        {"BANCO", 215, 3},
                        {"AGENCIA", 195, 4},
                        {},
                        {"CONTA_CORRENTE", 199, 6},
                        {"DIGITO_CONTA_CORRENTE", 205, 1},
                        {"VALOR_DOCUMENTO", 405, 13},
                        {"VALOR_PAGAMENTO", 488, 13},
                        {},
                        {"DATA_VENCIMENTO", 399, 6},
                        DateOrder::DDMMYY,
                        {"DATA_LIQUIDACAO", 378, 6},
                        {"17", "22"},
                        Display::Credit};

constexpr Layout AccountPayment{
    {"NUMERO_PAGAMENTO", 79, 15},
    {"FORNECEDOR", 106, 30},
    {"BANCO", 44, 4},
    {"AGENCIA", 48, 4},
    {"DIGITO_AGENCIA", 324, 1},
    {"CONTA_CORRENTE", 52, 10},
    {"DIGITO_CONTA_CORRENTE", 325, 1},
    {"VALOR_DOCUMENTO", 66, 13},
    {"VALOR_PAGAMENTO", 66, 13},
    {{"IR1", 384, 2}, {"IR2", 386, 2}, {"IR3", 388, 2}, {"IR4", 400, 2}, {"IR5", 402, 2}},
    {"DATA_VENCIMENTO", 253, 6},
    DateOrder::DDMMYY,
    {"DATA_LIQUIDACAO", 351, 6},
    {"52", nullptr},
    Display::Account};

// Kind 9: position 382 lies between the second and the third code.
constexpr Layout BarCode = [] {
    Layout l = AccountPayment;
    l.item = {"NUMERO_PAGAMENTO", 231, 15};
    l.agencia = l.digitoAgencia = l.conta = l.digitoConta = {};
    l.occurrences[0] = {"IR1", 378, 2};
    l.occurrences[1] = {"IR2", 380, 2};
    l.occurrences[2] = {"IR3", 383, 2};
    l.occurrences[3] = {"IR4", 385, 2};
    l.occurrences[4] = {"IR5", 387, 2};
    l.liquidacao = {"DATA_LIQUIDACAO", 100, 6};
    l.display = Display::Name;
    return l;
}();

// Kind 6: taxes; the branch and account are the paying company's, the dates
// are written YYMMDD.
constexpr Layout Tax = [] {
    Layout l = AccountPayment;
    l.item = {"NUMERO_PAGAMENTO", 357, 11};
    l.fornecedor = {"FORNECEDOR", 13, 30};
    l.banco = {};
    l.agencia = {"AGENCIA", 2, 4};
    l.digitoAgencia = {};
    l.conta = {"CONTA_CORRENTE", 6, 6};
    l.digitoConta = {"DIGITO_CONTA_CORRENTE", 12, 1};
    l.vencimento = {"DATA_VENCIMENTO", 351, 6};
    l.vencimentoOrder = DateOrder::YYMMDD;
    l.display = Display::Tax;
    return l;
}();

const Layout *layoutOf(const ReturnRecord &record)
{
    const QChar type = record.at(1);
    if (type == QLatin1Char('1'))
        return &Credit;
    switch (record.at(KindPosition).toLatin1()) {
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '7':
    case '8': return &AccountPayment;
    case '9': return &BarCode;
    case '6': return &Tax;
    default: return nullptr;
    }
}

QString campoTotal(const ReturnRow &row, const ReturnRecord &record, Display display)
{
    switch (display) {
    case Display::Credit:
        return NumberText(row.BANCO) + QLatin1Char('/') + row.AGENCIA.text() + QLatin1Char('/') +
               NumberText(row.CONTA_CORRENTE) + QLatin1Char('-') + row.DIGITO_CONTA_CORRENTE.text() +
               QLatin1Char('/') + row.FORNECEDOR.text();
    case Display::Account: return row.accountForm();
    case Display::Name: return row.nameForm();
    case Display::Tax:
        switch (record.at(TaxKindPosition).toLatin1()) {
        case '1': return NumberText(row.BANCO) + QStringLiteral("/DARF/") + row.FORNECEDOR.text();
        case '2': return NumberText(row.BANCO) + QStringLiteral("/GPS/") + row.FORNECEDOR.text();
        default: return {};
        }
    }
    return {};
}

} // namespace

void ProcessarRetornoUnibanco(ReturnContext &context)
{
    const QStringList lines = ReturnFrame::begin(context);
    const QString fileName = context.janela.arquivoRetorno();
    qsizetype counter = 0;
    for (qsizetype next = 1; next < lines.size(); ++next) {
        const ReturnRecord record(fileName, int(next + 1), lines[next]);
        const QChar type = record.at(1);
        if (type != QLatin1Char('1') && type != QLatin1Char('2'))
            continue;
        const Layout *layout = layoutOf(record);
        std::optional<ReturnMatch> match;
        if (layout)
            if (const auto key = IntegerText(record.text(layout->item)))
                match = context.lookups.item(*key);

        if (match) {
            ReturnRow row;
            row.ID = counter + 1;
            row.NUMERO_PAGAMENTO = record.text(layout->item);
            row.FORNECEDOR = record.text(layout->fornecedor);
            row.BANCO = layout->banco.present() ? record.number(layout->banco) : Unibanco;
            row.AGENCIA = record.text(layout->agencia);
            row.DIGITO_AGENCIA = record.text(layout->digitoAgencia);
            row.CONTA_CORRENTE = record.number(layout->conta);
            row.DIGITO_CONTA_CORRENTE = record.text(layout->digitoConta);
            row.CAMPO_TOTAL = campoTotal(row, record, layout->display);
            row.VALOR_DOCUMENTO = record.amount(layout->valorDocumento);
            row.VALOR_PAGAMENTO = record.amount(layout->valorPagamento);
            const QString movement = record.text(MovementCode);
            const bool process = movement == QLatin1String(layout->processCodes[0]) ||
                                 (layout->processCodes[1] && movement == QLatin1String(layout->processCodes[1]));
            row.PROCESSAR = process ? 1 : 0;
            for (int i = 0; i < 5; ++i)
                row.IR[i] = record.text(layout->occurrences[i]);
            row.DATA_VENCIMENTO = record.dueDate(layout->vencimento, layout->vencimentoOrder);
            row.TIPO = QStringLiteral("D");
            row.TIPO_DOCUMENTO = 0;
            row.NUMERO_TITULO = NumberText(match->sequencialTituloPagar);
            row.ID_TITULO_PAGAR_MODALIDADE = match->idTituloPagarModalidade;
            row.CODIGO_BANCO = Unibanco;

            // Unibanco's return carries no payment date: a processed payment
            // is confirmed on its due date, and one without a due date is left
            // unclassified like any record without a payment date.
            if (record.hasDate(layout->liquidacao)) {
                if (!row.IR[0].isNull())
                    ReturnFrame::reject(row);
                else if (process)
                    if (const auto paid = record.date(layout->vencimento, layout->vencimentoOrder))
                        ReturnFrame::confirm(row, paid);
            }
            context.janela.gravaRetorno(row);
        }
        ++counter;
    }
    ReturnFrame::finish(context, true);
}
