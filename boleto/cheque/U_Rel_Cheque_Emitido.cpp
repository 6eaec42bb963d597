/*
 * Builds the list of issued cheques from one query that is opened while the report is constructed,
 * so an object is ready to preview or export at once. The constructor binds the cheque keys, wraps
 * the query in a row source and lays out the bands. The two totals are shared state: the detail
 * band adds to them row by row, the group header and the start of the report clear them, and the
 * footer labels read them only when they are printed. Visualiza wraps these steps for callers that
 * just want the preview.
 */
#include "boleto/cheque/U_Rel_Cheque_Emitido.h"

#include "platform/db/Query.h"
#include "platform/types/Format.h"

namespace {

// Per payment of the cheques, and a line for a cheque that paid no title.
constexpr const char *SqlRelacao = R"(
SELECT m.documento,
       CASE WHEN t.codigo_cliente IS NOT NULL THEN c.codigo_conta_contabil ELSE f.codigo_conta_contabil END
           AS codigo_conta_contabil,
       CASE WHEN t.codigo_fornecedor IS NULL THEN c.razao_social ELSE f.razao_social END AS razao_social_fornecedor,
       CASE WHEN t.codigo_fornecedor IS NULL THEN t.codigo_cliente ELSE t.codigo_fornecedor END AS codigo_fornecedor,
       m.nominal, p.valor_liquido AS valor, t.sequencial_titulo_pagar, t.numero_titulo, t.numero_titulo_banco,
       t.data_vencimento, m.data
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.pagamento_titulo p ON p.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
  LEFT JOIN kavro_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
  LEFT JOIN kavro_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
 WHERE m.sequencial_movimento_bancario = ANY (string_to_array(:movimentos, ',')::numeric[])
UNION ALL
SELECT m.documento, 0, m.nominal, 0, m.nominal, m.valor, 0, '', '', NULL::date, m.data
  FROM kavro_fin.movimento_bancario m
 WHERE m.sequencial_movimento_bancario = ANY (string_to_array(:movimentos2, ',')::numeric[])
   AND NOT EXISTS (SELECT 1 FROM kavro_fin.pagamento_titulo p
                    WHERE p.sequencial_movimento_bancario = m.sequencial_movimento_bancario
                      AND p.sequencial_titulo_pagar > 0)
 ORDER BY 11, 4, 1)";

// One mask for the row values and both totals, so the figures in the right-hand column read alike.
constexpr const char *Mascara = "###,###,##0.00";

} // namespace

TF_Rel_Cheque_Emitido::TF_Rel_Cheque_Emitido(Database &base, const QStringList &movimentos, const QString &nomeBanco)
{
    Q_Relatorio = new Query(base);
    Q_Relatorio->SQL->Add(QString::fromUtf8(SqlRelacao));
    // The query is a union whose halves name their key list separately. Both must get the same
    // text, for example "68101,68102", or cheques with titles and cheques without would come from
    // different selections. The SQL splits it at the commas and casts to numeric, so each key has
    // to be a plain number.
    Q_Relatorio->ParamByName(QStringLiteral("movimentos")).SetAsString(movimentos.join(u','));
    Q_Relatorio->ParamByName(QStringLiteral("movimentos2")).SetAsString(movimentos.join(u','));
    Q_Relatorio->Open();
    linhas_ = std::make_unique<DataSetRowSource>(*Q_Relatorio);
    source = linhas_.get();

    title = QStringLiteral("Relação Cheques Emitidos");
    QRLabel1->caption = title;
    pageSize = QPageSize(QPageSize::Letter);
    QRBand4->enabled = false;
    font.setPointSize(8);

    ColumnHeaderBand1 = addBand(ReportBandType::ColumnHeader, 11, QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->addLabel(QStringLiteral("Banco: ") + nomeBanco, 0, 0, 150, 4);
    // Each entry yields a header label and a detail field with the same left edge and width, which
    // keeps titles over their values. Columns are two units apart: "No. Título" starts at 24, is
    // 24 wide and ends at 48, before the next at 50.
    const struct {
        const char *titulo, *campo;
        double esquerda, largura;
    } colunas[] = {
        {"Cta. Contabil", "CODIGO_CONTA_CONTABIL", 0, 22}, {"No. Título", "NUMERO_TITULO", 24, 24},
        {"No. Tit. Banco", "NUMERO_TITULO_BANCO", 50, 26},  {"Data", "DATA", 78, 18},
        {"Cheque", "DOCUMENTO", 98, 16},                    {"Favorecido", "NOMINAL", 116, 56},
    };
    DetailBand1 = addBand(ReportBandType::Detail, 4, QStringLiteral("DetailBand1"));
    for (const auto &c : colunas) {
        ColumnHeaderBand1->addLabel(QString::fromUtf8(c.titulo), c.esquerda, 6, c.largura, 4);
        ReportField *campo = DetailBand1->addField(QString::fromLatin1(c.campo), c.esquerda, 0, c.largura, 4);
        if (QLatin1String(c.campo) == QLatin1String("DATA"))
            campo->displayFormat = QStringLiteral("dd/mm/yyyy");
    }
    // Kept out of the table because it is right-aligned and masked. It ends at 174 + 22 = 196, the
    // same right edge as the totals (150 + 46), so the figures line up.
    ColumnHeaderBand1->addLabel(QStringLiteral("Valor"), 174, 6, 22, 4)->alignment = ReportAlignment::Right;
    ReportField *valor = DetailBand1->addField(QStringLiteral("VALOR"), 174, 0, 22, 4);
    valor->displayFormat = QString::fromLatin1(Mascara);
    valor->alignment = ReportAlignment::Right;
    // Reads the query's current row, so it relies on running once per detail row. With supplier
    // groups of 2.713,22 and 350,00 the final total reaches 3.063,22.
    DetailBand1->beforePrint = [this](ReportBand &, bool &) {
        const Currency v = Q_Relatorio->FieldByName(QStringLiteral("VALOR")).AsCurrency();
        totalGrupo_ += v;
        totalGeral_ += v;
    };

    ReportGroup &grupo = addGroup([this] { return Q_Relatorio->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsString(); },
                                  5, 6);
    GroupHeaderBand1 = grupo.header;
    GroupHeaderBand1->addLabel(QStringLiteral("Fornecedor"), 0, 0.5, 20, 4);
    GroupHeaderBand1->addField(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), 22, 0.5, 150, 4);
    // Clearing at the header makes the next footer start from zero; without it a group would also
    // carry the sums of the groups before it.
    GroupHeaderBand1->beforePrint = [this](ReportBand &, bool &) { totalGrupo_ = Currency(); };
    GroupFooterBand1 = grupo.footer;
    ReportLabel *somaGrupo = GroupFooterBand1->addLabel(QString(), 150, 1, 46, 4);
    somaGrupo->alignment = ReportAlignment::Right;
    // The label is created before any row is read, so its text has to be worked out at print time,
    // when the group's sum is complete.
    somaGrupo->onPrint = [this](QString &texto) { texto = FormatCurr(QString::fromLatin1(Mascara), totalGrupo_); };

    SummaryBand1 = addBand(ReportBandType::Summary, 7, QStringLiteral("SummaryBand1"));
    SummaryBand1->addLabel(QStringLiteral("Total"), 130, 1, 20, 4);
    ReportLabel *soma = SummaryBand1->addLabel(QString(), 150, 1, 46, 4);
    soma->alignment = ReportAlignment::Right;
    soma->onPrint = [this](QString &texto) { texto = FormatCurr(QString::fromLatin1(Mascara), totalGeral_); };
    // Without this, running the same report object again would add to the totals of the previous
    // run.
    beforePrint = [this](Report &) {
        totalGrupo_ = Currency();
        totalGeral_ = Currency();
    };
}

TF_Rel_Cheque_Emitido::~TF_Rel_Cheque_Emitido()
{
    delete Q_Relatorio;
}

void TF_Rel_Cheque_Emitido::Visualiza(Database &base, const QStringList &movimentos, const QString &nomeBanco)
{
    // The report lives on the stack and the preview window reads it, so preview() must not return
    // before that window is closed.
    TF_Rel_Cheque_Emitido relatorio(base, movimentos, nomeBanco);
    relatorio.preview();
}
