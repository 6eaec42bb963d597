/*
 * Builds the printed page once, in the constructor: three data sets are wrapped as row sources,
 * the payment rows drive the detail band, and header and summary fields are pointed at the payable
 * or at the totals. Tables of captions, columns and positions generate most labels and fields. The
 * open amount is a plain label that a hook fills just before printing. AjustaResumo can then
 * rename, hide and shift summary lines through the pointers the constructor kept.
 */
#include "payables/HistoricoPagamentoRelatorio.h"

#include "platform/db/DataSet.h"
#include "platform/types/Format.h"

namespace {

const char *const FormatoValor = "#,0.00;-#,0.00";

QString S(const char *t) { return QString::fromUtf8(t); }

} // namespace

// The data sets stay the caller's. The beforePrint hook keeps a reference to Baixa, so that data
// set must outlive the report.
TR_Historico_Pagamento::TR_Historico_Pagamento(DataSet &Baixa, DataSet &Titulo, DataSet &Resumo)
    : baixa_(std::make_unique<DataSetRowSource>(Baixa)), titulo_(std::make_unique<DataSetRowSource>(Titulo)),
      resumo_(std::make_unique<DataSetRowSource>(Resumo))
{
    source = baixa_.get();
    margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    title = S("Histórico Pagamento");
    QRLabel1->caption = title;
    QRLabel5->caption = S("Emissão :");
    font.setPointSize(7);

    // Header: the title, then the column titles.
    ColumnHeaderBand1 = addBand(ReportBandType::ColumnHeader, 21, QStringLiteral("ColumnHeaderBand1"));
    // A value starts 18 to the right of its caption: Vencimento has its caption at 110 and its
    // date from 128 to 168.
    const struct {
        const char *rotulo, *campo;
        double esquerda, topo, largura;
        const char *formato;
    } cabecalho[] = {{"Empresa:", "RAZAO_SOCIAL_EMPRESA", 0, 0, 95, ""},
                     {"Fornecedor:", "RAZAO_SOCIAL_FORNECEDOR", 0, 4.5, 95, ""},
                     {"N° Título:", "NUMERO_TITULO", 110, 0, 40, ""},
                     {"Vencimento:", "DATA_VENCIMENTO", 110, 4.5, 40, "dd/mm/yyyy"},
                     {"Valor:", "VALOR", 110, 9, 40, FormatoValor}};
    for (const auto &c : cabecalho) {
        ColumnHeaderBand1->addLabel(S(c.rotulo), c.esquerda, c.topo, 18, 4)->font.setBold(true);
        ReportField *f = ColumnHeaderBand1->addField(QString::fromLatin1(c.campo), c.esquerda + 18, c.topo, c.largura, 4);
        f->source = titulo_.get();
        f->displayFormat = QString::fromLatin1(c.formato);
    }
    // Left edge plus width gives the next free position: Bruto at 39 with width 17 ends at 56,
    // where Acréscimos begins. The last column ends at 171 + 26 = 197, and an A4 width of 210 mm
    // less two margins of 6.35 leaves 197.3, so widening one column means narrowing another.
    const struct {
        const char *titulo, *campo;
        double esquerda, largura;
        bool valor;
    } colunas[] = {{"Conc.", "CONCILIADO", 0, 7, false},         {"Data", "DATA", 7, 15, false},
                   {"Tipo", "CODIGO_TIPO_BAIXA", 22, 8, false},  {"Moeda", "CIFRA", 30, 9, false},
                   {"Bruto", "VALOR_BRUTO", 39, 17, true},       {"Acréscimos", "ACRESCIMOS", 56, 15, true},
                   {"Descontos", "DESCONTOS", 71, 15, true},     {"Líquido", "VALOR_LIQUIDO", 86, 17, true},
                   {"Banco", "CODIGO_BANCO", 104, 9, false},     {"Agência", "CODIGO_AGENCIA", 113, 11, false},
                   {"Conta", "NUMERO_CONTA", 124, 15, false},    {"Documento", "DOCUMENTO", 139, 32, false},
                   {"Usuário", "USUARIO", 171, 26, false}};
    DetailBand1 = addBand(ReportBandType::Detail, 4, QStringLiteral("DetailBand1"));
    for (const auto &c : colunas) {
        ReportLabel *l = ColumnHeaderBand1->addLabel(S(c.titulo), c.esquerda, 16, c.largura, 4);
        l->font.setBold(true);
        ReportField *f = DetailBand1->addField(QString::fromLatin1(c.campo), c.esquerda, 0, c.largura, 4);
        // Amount captions are aligned with their figures. The date test goes through QByteArray
        // because comparing two char pointers would compare addresses, not text.
        if (c.valor) {
            l->alignment = f->alignment = ReportAlignment::Right;
            f->displayFormat = QString::fromLatin1(FormatoValor);
        } else if (QByteArray(c.campo) == "DATA") {
            f->displayFormat = QStringLiteral("dd/mm/yyyy");
        }
    }

    // Summary: 4.23 mm apart from 9.26 mm below the band's top.
    SummaryBand1 = addBand(ReportBandType::Summary, 32, QStringLiteral("SummaryBand1"));
    // Returns caption and value together, so that a line AjustaResumo changes later can be kept in
    // members. Values end at 160 + 37 = 197, the right edge of the detail columns.
    const auto linha = [this](const char *legenda, double topo, const char *campo, ReportRowSource *origem) {
        ReportLabel *l = SummaryBand1->addLabel(S(legenda), 120, topo, 40, 4);
        l->font.setBold(true);
        ReportField *v = SummaryBand1->addField(QString::fromLatin1(campo), 160, topo, 37, 4);
        v->source = origem;
        v->alignment = ReportAlignment::Right;
        v->displayFormat = QString::fromLatin1(FormatoValor);
        return std::make_pair(l, v);
    };
    linha("Original", 9.26, "VALOR", titulo_.get());
    linha("Atualizado", 13.49, "VALOR_LIQUIDO", titulo_.get());
    std::tie(LbNacional, VlNacional) = linha("Liquidado", 17.73, "VALOR_LIQUIDADO_N", resumo_.get());
    std::tie(LbEstrangeira1, VlEstrangeira1) = linha("Liquidado", 21.96, "VALOR_LIQUIDADO1_E", resumo_.get());
    // "Em Aberto" is the history's, the same on every row: taken from the
    // first before the pages are laid out.
    LbEmAberto = SummaryBand1->addLabel(S("Em Aberto"), 120, 26.19, 40, 4);
    LbEmAberto->font.setBold(true);
    auto *aberto = SummaryBand1->addLabel(QString(), 160, 26.19, 37, 4);
    aberto->alignment = ReportAlignment::Right;
    VlEmAberto = aberto;
    beforePrint = [&Baixa, aberto](Report &) {
        // This moves the data set's cursor to its first row. With no rows the caption is blank
        // rather than a zero amount.
        Baixa.First();
        aberto->caption = Baixa.IsEmpty() ? QString()
                                          : FormatFloat(QString::fromLatin1(FormatoValor),
                                                        Baixa.FieldByName(QStringLiteral("VALOR_ABERTO")).AsFloat());
    };
}

// Caption and value are switched and moved as a pair. Lines are moved up and not put back down
// here, so it suits one call per report, before printing. With one of the two liquidated lines
// hidden, Em Aberto goes from 26.19 to 21.96.
void TR_Historico_Pagamento::AjustaResumo(bool Nacional, const QString &LegendaNacional, bool Estrangeira1,
                                          const QString &LegendaEstrangeira1)
{
    LbNacional->caption = LegendaNacional;
    LbEstrangeira1->caption = LegendaEstrangeira1;
    LbNacional->enabled = VlNacional->enabled = Nacional;
    LbEstrangeira1->enabled = VlEstrangeira1->enabled = Estrangeira1;
    // The foreign line takes the slot of the hidden national one, going from 21.96 to 17.73.
    if (!Nacional) {
        LbEstrangeira1->top = VlEstrangeira1->top = 17.73;
    }
    if (!Nacional || !Estrangeira1)
        LbEmAberto->top = VlEmAberto->top = 21.96;
}
