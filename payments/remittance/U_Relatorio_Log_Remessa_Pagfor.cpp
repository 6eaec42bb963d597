/*
 * Lays out a printed report that lists a payment batch's findings, one row each, under a heading
 * with the company, payment date and batch number. The constructor does all the work: it moves the
 * findings into a row source, hands that source to the base report and builds the bands. The
 * column table drives both headings and detail fields, so the two stay aligned.
 */
#include "payments/remittance/U_Relatorio_Log_Remessa_Pagfor.h"

#include "platform/types/Format.h"

namespace {

// The findings as the report's rows.
class LinhasLog : public ReportRowSource
{
public:
    explicit LinhasLog(std::vector<RegistroDados> linhas) : linhas_(std::move(linhas)) {}
    void first() override { atual_ = 0; }
    void next() override { ++atual_; }
    bool eof() const override { return atual_ >= linhas_.size(); }
    QVariant value(const QString &campo) const override
    {
        // Checked access: reading past the last row throws, so eof() has to be tested before a
        // value is asked for.
        const RegistroDados &linha = linhas_.at(atual_);
        return linha.isNull(campo) ? QVariant() : QVariant(linha.texto(campo));
    }

private:
    std::vector<RegistroDados> linhas_;
    std::size_t atual_ = 0;
};

// Positions are absolute, so widening a column means moving those after it: the last starts at 107
// and is 83 wide, ending exactly at 190.
struct Coluna {
    const char *titulo;
    const char *campo;
    double esquerda, largura;
    bool quebra = false; // a long text breaks into lines within its column
};

// Columns in millimetres across the 190 mm of an A4 portrait page.
const Coluna Colunas[] = {
    {"Chave", "SEQUENCIAL_TITULO_PAGAR", 0, 18},
    {"Título", "NUMERO_TITULO", 19, 25},
    {"Fornecedor", "CODIGO_FORNECEDOR", 45, 15},
    {"", "RAZAO_SOCIAL", 61, 45, true},
    {"Observação", "OBSERVACAO", 107, 83, true},
};

} // namespace

TF_Relatorio_Log_Remessa_Pagfor::TF_Relatorio_Log_Remessa_Pagfor(std::vector<RegistroDados> linhas,
                                                                 const RegistroDados &pagamento)
    : linhas_(std::make_unique<LinhasLog>(std::move(linhas)))
{
    title = u"Inconsistências Arquivo Remessa Pag-For"_qs;
    QRLabel1->caption = title;
    // The base gets a plain pointer; linhas_ keeps ownership and must outlive any use of source.
    source = linhas_.get();

    ReportBand *cabecalho = addBand(ReportBandType::ColumnHeader, 22, u"Cabecalho"_qs);
    LabelEmpresa = cabecalho->addLabel(u"Empresa: "_qs + pagamento.texto(u"RAZAO_SOCIAL_EMPRESA"_qs), 0, 1, 190, 5);
    LabelDataPagamento = cabecalho->addLabel(
        u"Data Pagamento: "_qs + DateToStr(pagamento.data(u"DATA_PAGAMENTO"_qs)), 0, 6, 90, 5);
    LabelNumeroPagamento = cabecalho->addLabel(
        u"Número Pagamento: "_qs + pagamento.texto(u"SEQUENCIAL_PAGAMENTO"_qs), 95, 6, 95, 5);
    ReportBand *detalhe = addBand(ReportBandType::Detail, 5, u"Detalhe"_qs);
    for (const Coluna &c : Colunas) {
        // An empty title adds no heading, which leaves the supplier's name under no caption of its
        // own, beside the code headed "Fornecedor".
        if (*c.titulo)
            cabecalho->addLabel(QString::fromUtf8(c.titulo), c.esquerda, 15, c.largura, 5);
        ReportField *campo = detalhe->addField(QString::fromLatin1(c.campo), c.esquerda, 0, c.largura, 5);
        // The row grows to hold every line, so no text runs into the next
        // column or past the page.
        campo->wordWrap = campo->autoStretch = c.quebra;
    }
}

TF_Relatorio_Log_Remessa_Pagfor::~TF_Relatorio_Log_Remessa_Pagfor() = default;
