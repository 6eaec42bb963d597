/*
 * Prints CT-es for checking, one block for each row of the main query. The constructor opens that
 * query once, wraps the four queries as row sources and builds the bands, while the three child
 * queries stay closed until printing. As a CT-e comes up, ppHeaderBand1BeforePrint takes its id
 * from the main dataset, reopens the child queries on it and numbers the block; the sub-detail
 * bands then walk the fresh rows. The main dataset must therefore stand on the CT-e being printed
 * when that hook runs.
 */
#include "fiscaldocs/manager/RelatorioConferenciaCTe.h"

#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/ConsultaRelatorio.h"
#include "platform/db/Query.h"

namespace {

// The columns shown with two decimals. The names must match the column aliases of
// SqlDacteConferencia, not the table's own names: icms_aliquota_reducao, for example, is read from
// icms_reducao_base. The list is used twice, by the constructor for the report fields and by
// Q_DacteConferenciaAfterOpen for the dataset fields, so a column added here gets the format in
// both places.
const char *const CamposDeValor[] = {"icms_base_calculo",     "icms_aliquota",          "icms_aliquota_reducao",
                                     "icms_valor",            "valor_total_carga",      "ctesub_valor_documento",
                                     "valor_prestacao_serv_receber", "valor_prest_servico_total"};

// One row per CT-e of IN-list 5 (manual 0) or 25 (manual 1): its first
// driver, toll voucher, insurance row and cargo row (a CT-e without them
// still has its row).
const char *const SqlDacteConferencia = R"(
SELECT c.id_cte, c.numero_documento, c.serie, c.data_emissao, c.chave_acesso, c.situacao,
       c.cfop, c.cfop || ' - ' || coalesce(c.natureza_operacao, '') AS cfop_natureza, c.icms_cst,
       c.municipio_inicio || ' - ' || c.uf_inicio AS inicio_prestacao, c.municipio_fim || ' - ' || c.uf_fim AS fim_prestacao,
       emp.razao_social AS nome_empresa,
       emi.nome AS emitente_nome, emi.cpf_cnpj AS emitente_cnpj,
       rem.nome AS remetente_nome, rem.cpf_cnpj AS remetente_cnpj,
       des.nome AS destinatario_nome, des.cpf_cnpj AS destinatario_cnpj,
       c.icms_base_calculo, c.icms_aliquota, c.icms_reducao_base AS icms_aliquota_reducao, c.icms_valor,
       c.valor_total_carga, c.ctesub_valor_documento, c.valor_prestacao_serv_receber,
       c.valor_prestacao_servico_total AS valor_prest_servico_total, c.produto_predominante,
       vp.cnpj_fornecedor AS pedagio_cnpj_fornecedor, vp.cnpj_pagador AS pedagio_cnpj_pagador,
       vp.numero_compra AS pedagio_numero_compra,
       mot.nome AS motorista_nome, mot.cpf AS motorista_cpf,
       seg.nome_seguradora,
       CASE seg.responsavel_seguro WHEN 0 THEN 'Remetente' WHEN 1 THEN 'Expedidor' WHEN 2 THEN 'Recebedor'
            WHEN 3 THEN 'Destinatário' WHEN 4 THEN 'Emitente do CT-e' WHEN 5 THEN 'Tomador de Serviço' END
           AS responsavel_seguro,
       seg.numero_apolice, seg.numero_averbacao,
       CASE WHEN c.tipo_cte IN (0, 3) THEN coalesce(tm.tipo_medida, car.tipo_medida) END AS carga_tipo_medida,
       CASE WHEN c.tipo_cte IN (0, 3) THEN replace(to_char(car.quantidade, 'FM9999999990.0000'), '.', ',') END
           AS carga_quantidade
  FROM kavro_fis.cte c
  LEFT JOIN kavro_fis.empresa emp ON emp.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_ven.entidade emi ON emi.id_entidade = c.emitente_id_entidade
  LEFT JOIN kavro_ven.entidade rem ON rem.id_entidade = c.remetente_id_entidade
  LEFT JOIN kavro_ven.entidade des ON des.id_entidade = c.destinatario_id_entidade
  LEFT JOIN LATERAL (SELECT * FROM kavro_fis.cte_vale_pedagio v WHERE v.id_cte = c.id_cte
                      ORDER BY v.id_cte_vale_pedagio LIMIT 1) vp ON true
  LEFT JOIN LATERAL (SELECT * FROM kavro_fis.cte_motorista m WHERE m.id_cte = c.id_cte
                      ORDER BY m.id_cte_motorista LIMIT 1) mot ON true
  LEFT JOIN LATERAL (SELECT * FROM kavro_fis.cte_seguro s WHERE s.id_cte = c.id_cte
                      ORDER BY s.id_cte_seguro LIMIT 1) seg ON true
  LEFT JOIN LATERAL (SELECT * FROM kavro_fis.cte_carga g WHERE g.id_cte = c.id_cte
                      ORDER BY g.id_cte_carga LIMIT 1) car ON true
  LEFT JOIN kavro_fis.v_cte_tipo_medida tm ON tm.codigo_unidade = car.codigo_unidade
 WHERE c.id_cte IN (SELECT numero FROM kavro.clausula_in WHERE chave = CASE WHEN :manual = 1 THEN 25 ELSE 5 END)
 ORDER BY c.numero_documento, c.id_cte
)";

// The documents the CT-e carries.
const char *const SqlDocDacte = R"(
SELECT d.id_cte_documento,
       CASE WHEN d.chave_acesso_nfe IS NOT NULL
            THEN 'CHAVE: ' || d.chave_acesso_nfe || ' NF ' || substr(d.chave_acesso_nfe, 26, 9) END AS desc_doc_nfe,
       CASE WHEN d.chave_acesso_nfe IS NOT NULL THEN 'NFe' ELSE 'NF' END AS tp_doc,
       rem.cpf_cnpj AS retirada_cnpj,
       d.serie || '/' || d.numero_documento AS desc_nf,
       d.chave_acesso_nfe AS nfe_chave_acesso
  FROM kavro_fis.cte_documento d
  JOIN kavro_fis.cte c ON c.id_cte = d.id_cte
  LEFT JOIN kavro_ven.entidade rem ON rem.id_entidade = c.remetente_id_entidade
 WHERE d.id_cte = :id_cte
 ORDER BY d.id_cte_documento
)";

// The service components, then the tariff: over the cargo rows of unit
// "01" (kg, per ton) or "02" (ton), the components' sum by the quantity.
const char *const SqlServicoDacte = R"(
SELECT descricao, valor, unidade, tarifa FROM (
  SELECT 0 AS ordem, s.id_cte_servico_componente AS id, m.nome AS descricao, s.valor, '01' AS unidade, 0::numeric AS tarifa
    FROM kavro_fis.cte_servico_componente s
    JOIN kavro_mat.material m ON m.codigo_material = s.codigo_material
   WHERE s.id_cte = :id_cte
  UNION ALL
  SELECT 1, 0, 'TARIFA',
         coalesce((SELECT sum(CASE WHEN g.quantidade IS NULL OR g.quantidade = 0 THEN 0
                                   WHEN g.codigo_unidade = '01' THEN t.total / (g.quantidade / 1000)
                                   ELSE t.total / g.quantidade END)
                     FROM (SELECT codigo_unidade, sum(quantidade) AS quantidade FROM kavro_fis.cte_carga
                            WHERE id_cte = :id_cte AND codigo_unidade IN ('01', '02') GROUP BY codigo_unidade) g
                    CROSS JOIN (SELECT coalesce(sum(valor), 0) AS total FROM kavro_fis.cte_servico_componente
                                 WHERE id_cte = :id_cte) t), 0),
         '01', 0
) servicos
 ORDER BY ordem, id
)";

// Q_DacteTransportador: the CT-e's vehicles, one row per wheel type, plate,
// state and owner's RNTRC, the trailers ("Reboque", wheel type 00) after the
// traction units.
const char *const SqlDacteTransportador = R"(
SELECT v.id_cte,
       CASE WHEN v.tipo_rodado = '00' THEN 'Reboque' ELSE 'Tração' END AS tipo_veiculo,
       CASE v.tipo_rodado WHEN '00' THEN 'Não Aplicável' WHEN '01' THEN 'Truck' WHEN '02' THEN 'Toco'
                          WHEN '03' THEN 'Cavalo Mecânico' WHEN '04' THEN 'VAN' WHEN '05' THEN 'Utilitário'
                          WHEN '06' THEN 'Outros' END AS tipo_rodado,
       v.placa AS placa_veiculo, v.uf, v.proprietario_rntrc AS rntrc_proprietario
  FROM kavro_fis.cte_veiculo v
 WHERE v.id_cte = :id_cte
 GROUP BY v.id_cte, v.tipo_rodado, v.placa, v.uf, v.proprietario_rntrc
 ORDER BY v.id_cte, v.tipo_rodado DESC
)";

} // namespace

// Opens the main query and builds the whole layout, so the object is ready to print once
// constructed. contadorPagina is kept as a reference, not copied: the caller's integer must
// outlive the report.
TRelatorioConferenciaCTe::TRelatorioConferenciaCTe(bool manual, int &contadorPagina)
    : Q_DacteConferencia(ConsultaRelatorio(SqlDacteConferencia)), Q_DocDacte(ConsultaRelatorio(SqlDocDacte)), Q_ServicoDacte(ConsultaRelatorio(SqlServicoDacte)),
      Q_DacteTransportador(ConsultaRelatorio(SqlDacteTransportador)), contador_(contadorPagina)
{
    title = manual ? QStringLiteral("CT-e Digitado") : QStringLiteral("DACTE - Conferência");
    QRLabel1->caption = title;
    // The inherited image is switched off because each CT-e block draws the logo itself, in
    // ppImageDacte.
    QRImage1->enabled = false;
    margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    // Must be set before Open, as the query picks its IN-list from it: 1 reads the ids stored
    // under key 25, 0 those under key 5. The caller fills that list beforehand; an empty list
    // gives a report without blocks.
    Q_DacteConferencia->ParamByName(QStringLiteral("manual")).SetAsInteger(manual ? 1 : 0);
    Q_DacteConferencia->Open();
    // Called by hand, and after Open, because it looks up the fields of the opened dataset.
    Q_DacteConferenciaAfterOpen();
    // The row sources refer to the queries without owning them. The header declares the queries
    // first, so on destruction the sources go before the datasets they point to.
    ctes_ = std::make_unique<DataSetRowSource>(*Q_DacteConferencia);
    documentos_ = std::make_unique<DataSetRowSource>(*Q_DocDacte);
    servicos_ = std::make_unique<DataSetRowSource>(*Q_ServicoDacte);
    transportadores_ = std::make_unique<DataSetRowSource>(*Q_DacteTransportador);
    // The main source drives the Detail band; the three sub-detail bands below get sources of
    // their own.
    source = ctes_.get();

    font.setPointSize(7);
    // A Detail band in spite of its name, so it repeats for each CT-e instead of once per page.
    // The height of 78 holds the last line of the table below: top 70, field from 72 to 76. A
    // further line needs a taller band.
    ppHeaderBand1 = addBand(ReportBandType::Detail, 78, QStringLiteral("ppHeaderBand1"));
    ppImageDacte = ppHeaderBand1->add<ReportImage>();
    ppImageDacte->setGeometry(0, 0, 30, 15);
    ppLabelPagina = ppHeaderBand1->addLabel(QString(), 170, 0, 25, 5);
    ppLabelPagina->alignment = ReportAlignment::Right;
    struct Linha {
        const char *rotulo, *campo;
        double esquerda, topo, largura;
    };
    // One entry per caption and value pair: caption, column, left, top and width of the value.
    // Lines are 6 apart, which is just what a pair takes: with top 40 the caption starts at 40,
    // the value covers 42 to 46, and the next line starts at 46. The column must be an alias
    // selected by SqlDacteConferencia.
    const Linha linhas[] = {
        {"CT-e", "numero_documento", 32, 0, 30},     {"Série", "serie", 80, 0, 10},
        {"Emissão", "data_emissao", 108, 0, 40},     {"Chave", "chave_acesso", 32, 6, 100},
        {"Empresa", "nome_empresa", 0, 16, 90},      {"Emitente", "emitente_nome", 100, 16, 95},
        {"Remetente", "remetente_nome", 0, 22, 90},  {"Destinatário", "destinatario_nome", 100, 22, 95},
        {"Início", "inicio_prestacao", 0, 28, 90},   {"Término", "fim_prestacao", 100, 28, 95},
        {"CFOP", "cfop_natureza", 0, 34, 120},       {"CST", "icms_cst", 130, 34, 20},
        {"Base ICMS", "icms_base_calculo", 0, 40, 45}, {"Alíquota", "icms_aliquota", 50, 40, 30},
        {"Redução", "icms_aliquota_reducao", 85, 40, 30}, {"ICMS", "icms_valor", 120, 40, 35},
        {"Carga", "valor_total_carga", 0, 46, 45},   {"A receber", "valor_prestacao_serv_receber", 50, 46, 45},
        {"Total", "valor_prest_servico_total", 100, 46, 45}, {"Substituído", "ctesub_valor_documento", 150, 46, 45},
        {"Pedágio", "pedagio_numero_compra", 0, 52, 45}, {"Fornecedor", "pedagio_cnpj_fornecedor", 50, 52, 45},
        {"Pagador", "pedagio_cnpj_pagador", 100, 52, 45}, {"Motorista", "motorista_nome", 0, 58, 90},
        {"CPF", "motorista_cpf", 100, 58, 45},       {"Seguradora", "nome_seguradora", 0, 64, 60},
        {"Responsável", "responsavel_seguro", 65, 64, 40}, {"Apólice", "numero_apolice", 110, 64, 40},
        {"Averbação", "numero_averbacao", 155, 64, 40}, {"Medida", "carga_tipo_medida", 0, 70, 40},
        {"Quantidade", "carga_quantidade", 50, 70, 40}, {"Produto", "produto_predominante", 100, 70, 95},
    };
    for (const Linha &l : linhas) {
        // Captions carry accents and so are decoded as UTF-8; the column names are plain ASCII,
        // for which Latin-1 is enough.
        ReportLabel *rotulo = ppHeaderBand1->addLabel(QString::fromUtf8(l.rotulo), l.esquerda, l.topo, 18, 4);
        rotulo->font.setPointSize(6);
        ReportField *campo = ppHeaderBand1->addField(QString::fromLatin1(l.campo), l.esquerda, l.topo + 2, l.largura, 4);
        // Gives the two-decimal format to the columns in CamposDeValor; the others, such as
        // numero_documento or carga_quantidade, keep their default. The names are compared by
        // content, since equal literals need not share an address.
        for (const char *valor : CamposDeValor)
            if (qstrcmp(valor, l.campo) == 0)
                campo->displayFormat = QStringLiteral("#,0.00");
    }
    // This hook loads the data of the three sub-detail bands, so it has to run before they print.
    // It leaves the band's bool argument untouched.
    ppHeaderBand1->beforePrint = [this](ReportBand &, bool &) { ppHeaderBand1BeforePrint(); };

    // The vehicles: traction or trailer, wheel type, plate, state, owner's RNTRC.
    ppDetailBand4 = addBand(ReportBandType::SubDetail, 5, QStringLiteral("ppDetailBand4"));
    // The query behind this source is still closed here; ppDetailBand4BeforePrint opens it for
    // each CT-e. The band has no hook of its own.
    ppDetailBand4->source = transportadores_.get();
    ppDetailBand4->addField(QStringLiteral("tipo_veiculo"), 0, 0, 20, 5);
    ppDetailBand4->addField(QStringLiteral("tipo_rodado"), 22, 0, 35, 5);
    ppDetailBand4->addField(QStringLiteral("placa_veiculo"), 60, 0, 25, 5);
    ppDetailBand4->addField(QStringLiteral("uf"), 88, 0, 10, 5);
    ppDetailBand4->addLabel(QStringLiteral("RNTRC"), 100, 0, 15, 5);
    ppDetailBand4->addField(QStringLiteral("rntrc_proprietario"), 116, 0, 30, 5);

    ppDetailBand6 = addBand(ReportBandType::SubDetail, 5, QStringLiteral("ppDetailBand6"));
    ppDetailBand6->source = documentos_.get();
    ppDetailBand6->addField(QStringLiteral("tp_doc"), 0, 0, 12, 5);
    // This field and the next lie over the same space as ppDBChave (14 to 96 against 14 to 194).
    // ppDetailBand6BeforePrint must leave just one of the two sets enabled, or the texts print on
    // top of each other.
    ppDBDocumentoDescricao = ppDetailBand6->addField(QStringLiteral("desc_nf"), 14, 0, 40, 5);
    ppDBcpfEmitente = ppDetailBand6->addField(QStringLiteral("retirada_cnpj"), 56, 0, 40, 5);
    // Holds the key and the note number, which the query cuts from the key itself: nine digits
    // from position 26, where the 44-digit access key carries the document number.
    ppDBChave = ppDetailBand6->addField(QStringLiteral("desc_doc_nfe"), 14, 0, 180, 5);
    ppDetailBand6->beforePrint = [this](ReportBand &, bool &) { ppDetailBand6BeforePrint(); };

    ppDetailBand7 = addBand(ReportBandType::SubDetail, 5, QStringLiteral("ppDetailBand7"));
    // The components come first and the TARIFA row last, through the query's ordem column. With
    // components adding up to 500 and 2500 of unit 01, the tariff is 500 / (2500 / 1000) = 200;
    // with 2.5 of unit 02 it is 500 / 2.5 = 200 as well. A missing or zero quantity gives 0
    // instead of a division error, and so does a CT-e without cargo in either unit.
    ppDetailBand7->source = servicos_.get();
    ppDetailBand7->addField(QStringLiteral("descricao"), 0, 0, 80, 5);
    ReportField *valor = ppDetailBand7->addField(QStringLiteral("valor"), 82, 0, 35, 5);
    valor->displayFormat = QStringLiteral("#,0.00");
    valor->alignment = ReportAlignment::Right;
}

// Defined here because the header only forward-declares Query, and the unique_ptr members need the
// complete type to delete it.
TRelatorioConferenciaCTe::~TRelatorioConferenciaCTe() = default;

// Sets the format on the dataset's fields, apart from the one the constructor puts on the report's
// fields. Field objects are looked up by name, so the dataset must already be open.
void TRelatorioConferenciaCTe::Q_DacteConferenciaAfterOpen()
{
    for (const char *campo : CamposDeValor)
        Q_DacteConferencia->FieldByName(QString::fromLatin1(campo)).SetDisplayFormat(QStringLiteral("#,0.00"));
}

void TRelatorioConferenciaCTe::ppHeaderBand1BeforePrint()
{
    // tagImagem_ lives in the report and starts at 0, so it carries the logo's state from one
    // block to the next and the image is not read again for each CT-e.
    U_eDoc::TF_eDoc::carregarLogotipoUmaVez(tagImagem_, ppImageDacte->enabled, ppImageDacte->picture);
    const Variant id = Q_DacteConferencia->FieldByName(QStringLiteral("id_cte")).Value();
    // A child query would otherwise keep the rows of the previous CT-e. Each is closed, given the
    // new id and reopened; a CT-e without documents simply yields no rows for that band.
    for (Query *q : {Q_DocDacte.get(), Q_ServicoDacte.get()}) {
        q->Close();
        q->ParamByName(QStringLiteral("id_cte")).SetValue(id);
        q->Open();
    }
    // Called directly because nothing else opens the vehicle query; without it ppDetailBand4 would
    // have no rows for this CT-e.
    ppDetailBand4BeforePrint();
    // Counts CT-e blocks, not sheets of paper, in the caller's variable. Starting from 0, a report
    // with three CT-es prints 1/1, 1/2 and 1/3, and a second report given the same counter goes on
    // with 1/4.
    ++contador_;
    ppLabelPagina->caption = QStringLiteral("1/") + QString::number(contador_);
}

void TRelatorioConferenciaCTe::ppDetailBand6BeforePrint()
{
    // Tests the raw key column, the same test the query uses for tp_doc and desc_doc_nfe, so the
    // "NFe" or "NF" label agrees with the fields shown beside it.
    const bool semChave = Q_DocDacte->FieldByName(QStringLiteral("nfe_chave_acesso")).IsNull();
    // All three flags are set on each row, because enabled keeps its value from the previous
    // document: a note without a key may follow one that has it.
    ppDBDocumentoDescricao->enabled = semChave;
    ppDBcpfEmitente->enabled = semChave;
    ppDBChave->enabled = !semChave;
}

// Reopens the vehicle query on the main dataset's current row. The query groups its rows, so a
// vehicle recorded twice with the same wheel type, plate, state and RNTRC prints once.
void TRelatorioConferenciaCTe::ppDetailBand4BeforePrint()
{
    Q_DacteTransportador->Close();
    Q_DacteTransportador->ParamByName(QStringLiteral("id_cte")).SetValue(Q_DacteConferencia->FieldByName(QStringLiteral("id_cte")).Value());
    Q_DacteTransportador->Open();
}
