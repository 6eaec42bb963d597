#include "payments/returns/Cnab240Return.h"
#include "payments/returns/ReturnReaders.h"

// HSBC CNAB 240 payment returns: segments A and J. The file header's position
// 181 says whether the file confirms payments or only the file's consistency;
// a batch of service type "50" holds transfers between the company's accounts.
// HSBC writes amounts as an integer part followed by two decimals.
namespace {

constexpr ReturnField ConfirmationKind{"TIPO_CONFIRMACAO", 181, 1};

constexpr Cnab240::Segment HsbcA{
    'A', {"NUMERO_PAGAMENTO", 74, 16}, {"NUMERO_PAGAMENTO", 74, 16}, {"FORNECEDOR", 44, 30}, {"BANCO", 21, 3},
    {"AGENCIA", 24, 5}, {}, {"CONTA_CORRENTE", 30, 12}, {"DIGITO_CONTA_CORRENTE", 42, 1},
    {"VALOR_DOCUMENTO", 122, 11}, {"VALOR_PAGAMENTO", 122, 11}, {"VALOR_DECIMAIS", 133, 2},
    {"DATA_VENCIMENTO", 94, 8}, {"DATA_PAGAMENTO", 94, 8}, Cnab240::Display::Account, 0};

constexpr Cnab240::Segment HsbcJ{
    'J', {"NUMERO_PAGAMENTO", 183, 20}, {"NUMERO_PAGAMENTO", 74, 16}, {"FORNECEDOR", 62, 30}, {"BANCO", 18, 3},
    {}, {}, {}, {}, {"VALOR_DOCUMENTO", 155, 11}, {"VALOR_PAGAMENTO", 155, 11}, {"VALOR_DECIMAIS", 166, 2},
    {"DATA_VENCIMENTO", 92, 8}, {"DATA_PAGAMENTO", 145, 8}, Cnab240::Display::Name, 0};

constexpr Cnab240::Segment HsbcSegments[] = {HsbcA, HsbcJ};

constexpr Cnab240::Profile Hsbc{
    .headerBeforeDetails = true,
    .j52 = Cnab240::J52::NotRecognised,
    .itemNumber = Cnab240::ItemNumber::Plain,
    .occurrenceCount = 1,
    .transferBatches = true,
    .segments = HsbcSegments,
};

class HsbcConfirmation : public Cnab240::Confirmation
{
public:
    void start(ReturnContext &context, const ReturnRecord *header) override
    {
        const ReturnRecord none(context.janela.arquivoRetorno(), 1, QString());
        tipo_ = (header ? *header : none).integer(ConfirmationKind);
        context.janela.setTipoConfirmacao(tipo_);
        context.janela.setLegenda(tipo_ == 1 ? LegendaConsistencia : LegendaPagamentos);
    }

    void classify(ReturnRow &row, const ReturnRecord &record, const Cnab240::Segment &segment) override
    {
        if (row.IR[0].text() == (tipo_ == 1 ? QLatin1String("BD") : QLatin1String("00"))) {
            ReturnFrame::confirm(row, record.date(segment.pagamento, DateOrder::DDMMYYYY));
        } else {
            ReturnFrame::reject(row);
            rejected_ = rejected_ || tipo_ == 1;
        }
    }

    void finish(ReturnContext &context) override { ReturnFrame::finish(context, !(tipo_ == 1 && !rejected_)); }

private:
    int tipo_ = 0;
    bool rejected_ = false;
};

} // namespace

void ProcessarRetornoHSBC(ReturnContext &context)
{
    HsbcConfirmation confirmation;
    Cnab240::Read(context, Hsbc, confirmation);
}
