#pragma once

// The statements of the SAT coupon (CF-e). The text's queries quote their
// aliases in capitals (the text's keys) and end with the column "FIM", which
// the text writer never writes. Binds: P_ID_CUPOM, except the till's
// parameters (P_SEQUENCIAL_PDV).
namespace SATSQL {

// The coupon with its till's SAT, the sales parameters' SAT values and the
// recipient's address (the rural property's when the coupon has one).
// "informado_cliente": 0 for the consumer "00000000000", else 1.
inline constexpr const char *CupomPDV = R"(SELECT pdv.sequencial_pdv,
       c.numero_cupom,
       c.chave_acesso,
       c.situacao,
       c.criacao_user,
       c.tipo_emissao_nfce,
       c.data_autorizacao,
       pdv.nfce_impressora,
       pdv.sat_serie,
       pdv.sat_porta::text AS sat_porta,
       pdv.sat_ip,
       pdv.sat_versao,
       pdv.sat_sign_ac,
       pdv.forma_impressao,
       p.sat_delimitador,
       p.cnpj_software_house,
       p.sat_id_modelo_documento,
       CASE WHEN c.cpf = '00000000000' THEN 0 ELSE 1 END AS informado_cliente,
       trim(CASE WHEN c.id_propriedade_rural IS NOT NULL THEN pr.endereco ELSE cl.endereco END) AS cli_end,
       NULLIF(trim(CASE WHEN c.id_propriedade_rural IS NOT NULL THEN pr.bairro ELSE cl.bairro END), '') AS cli_bairro,
       initcap(trim(cid.nome)) AS cli_muni,
       cid.uf AS cli_uf
  FROM kavro_pdv.cupom c
  JOIN kavro_pdv.pdv pdv ON pdv.sequencial_pdv = c.sequencial_pdv
  LEFT JOIN kavro_pdv.parametros p ON p.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_pdv.cliente cl ON cl.codigo_cliente = c.codigo_cliente
  LEFT JOIN kavro_pdv.propriedade_rural pr ON pr.id_propriedade_rural = c.id_propriedade_rural
  LEFT JOIN kavro_pdv.cep ce ON ce.cep = CASE WHEN c.id_propriedade_rural IS NOT NULL THEN pr.cep ELSE cl.cep END
  LEFT JOIN kavro_pdv.cidade cid ON cid.id_cidade = ce.id_cidade
 WHERE c.id_cupom = :P_ID_CUPOM)";

// The till's SAT address, printer, series and print form.
inline constexpr const char *ParametrosPDV = R"(SELECT sat_porta::text AS sat_porta, sat_ip, sequencial_pdv, nfce_impressora,
       sat_serie, forma_impressao
  FROM kavro_pdv.pdv
 WHERE sequencial_pdv = :P_SEQUENCIAL_PDV)";

// The header record. Environment 2 (homologation) sends the SAT's test CNPJs
// and state registration.
inline constexpr const char *Cabecalho = R"(SELECT trim(pdv.sat_versao) AS "VERSAODADOSENT_A03",
       CASE WHEN p.identificacao_ambiente_nfce = 2 THEN '22222222222222' ELSE p.cnpj_software_house END AS "CNPJ_B11",
       trim(pdv.sat_sign_ac) AS "SIGNAC_B12",
       lpad(pdv.numero_pdv::text, 3, '0') AS "NUMEROCAIXA_B14",
       CASE WHEN p.identificacao_ambiente_nfce = 2 THEN '11111111111111'
            ELSE lpad(kavro_pdv.so_numero(e.cnpj), 14, '0') END AS "CNPJ_C02",
       CASE WHEN p.identificacao_ambiente_nfce = 2 THEN '111111111111'
            ELSE COALESCE(NULLIF(kavro_pdv.so_numero(e.inscricao_estadual), ''), ' ') END AS "IE_C12",
       ' ' AS "IM_C13",
       ' ' AS "CREGTRIBISSQN_C15",
       'N' AS "INDRATISSQN_C16",
       CASE WHEN pr.cnpj IS NULL THEN
                CASE WHEN length(c.cpf) = 14 AND c.cpf <> '00000000000' AND COALESCE(cid_c.uf, '') <> 'EX' THEN c.cpf
                     ELSE ' ' END
            WHEN c.cpf IS NOT NULL THEN kavro_pdv.so_numero(pr.cnpj)
       END AS "CNPJ_E02",
       CASE WHEN pr.cnpj IS NULL AND length(c.cpf) < 14 AND c.cpf <> '00000000000' AND COALESCE(cid_c.uf, '') <> 'EX'
            THEN c.cpf END AS "CPF_E03",
       cl.razao_social AS "XNOME_E04",
       CASE WHEN cl.codigo_cliente IS NOT NULL THEN trim(a.endereco) END AS "XLGR_G02",
       CASE WHEN cl.codigo_cliente IS NOT NULL THEN COALESCE(NULLIF(trim(a.numero), ''), 'S/N') END AS "NRO_G03",
       NULL::varchar AS "XCPL_G04",
       CASE WHEN cl.codigo_cliente IS NOT NULL THEN trim(a.bairro) END AS "XBAIRRO_G05",
       CASE WHEN cl.codigo_cliente IS NOT NULL THEN initcap(trim(cid_a.nome)) END AS "XMUN_G06",
       CASE WHEN cl.codigo_cliente IS NOT NULL THEN cid_a.uf END AS "UF_G07",
       kavro_pdv.format_valor_nfce(COALESCE((SELECT sum(CASE WHEN i.valor_aproximado_tributos > 0
                                                              THEN i.valor_aproximado_tributos
                                                              ELSE COALESCE(i.valor_total_tributos, 0) END)
                                               FROM kavro_pdv.cupom_item i WHERE i.id_cupom = c.id_cupom), 0), 2)
           AS "VCFELEI12741_W22",
       c.id_cupom AS "FIM"
  FROM kavro_pdv.cupom c
  JOIN kavro_pdv.pdv pdv ON pdv.sequencial_pdv = c.sequencial_pdv
  LEFT JOIN kavro_pdv.parametros p ON p.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_pdv.empresa e ON e.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_pdv.cliente cl ON cl.codigo_cliente = c.codigo_cliente
  LEFT JOIN kavro_pdv.cep cep_c ON cep_c.cep = cl.cep
  LEFT JOIN kavro_pdv.cidade cid_c ON cid_c.id_cidade = cep_c.id_cidade
  LEFT JOIN kavro_pdv.propriedade_rural pr ON pr.id_propriedade_rural = c.id_propriedade_rural
 CROSS JOIN LATERAL (
       SELECT CASE WHEN pr.id_propriedade_rural IS NOT NULL THEN pr.endereco ELSE cl.endereco END AS endereco,
              CASE WHEN pr.id_propriedade_rural IS NOT NULL THEN pr.numero ELSE cl.numero END AS numero,
              CASE WHEN pr.id_propriedade_rural IS NOT NULL THEN pr.bairro ELSE cl.bairro END AS bairro,
              CASE WHEN pr.id_propriedade_rural IS NOT NULL THEN pr.cep ELSE cl.cep END AS cep) a
  LEFT JOIN kavro_pdv.cep cep_a ON cep_a.cep = a.cep
  LEFT JOIN kavro_pdv.cidade cid_a ON cid_a.id_cidade = cep_a.id_cidade
 WHERE c.id_cupom = :P_ID_CUPOM)";

// One row per item in its order of entry.
inline constexpr const char *Itens = R"(SELECT row_number() OVER (ORDER BY i.sequencial_ins, i.id_cupom_item)::text AS "NITEM_H02",
       pr.codigo_produto::text AS "CPROD_I02",
       pr.descricao AS "XPROD_I04",
       NULL::varchar AS "CEAN_I03",
       CASE WHEN trim(cf.ncm) = '99' THEN '99' ELSE lpad(trim(replace(cf.ncm, '.', '')), 8, '0') END AS "NCM_I05",
       lpad(trim(replace(cf.cest, '.', '')), 7, '0') AS "CEST_I05C",
       i.codigo_natureza_operacao::text AS "CFOP_I06",
       pr.codigo_unidade_medida AS "UCOM_I07",
       kavro_pdv.format_valor_nfce(i.quantidade, 4) AS "QCOM_I08",
       kavro_pdv.format_valor_nfce(i.valor_unitario, 2) AS "VUNCOM_I09",
       'A' AS "INDREGRA_I11",
       CASE WHEN COALESCE(i.valor_desconto, 0) = 0 AND COALESCE(i.valor_desconto_venda, 0) = 0 THEN NULL
            ELSE kavro_pdv.format_valor_nfce(COALESCE(i.valor_desconto, 0) + COALESCE(i.valor_desconto_venda, 0), 2)
       END AS "VDESC_I12",
       CASE WHEN COALESCE(i.valor_acrescimo, 0) = 0 AND COALESCE(i.valor_acrescimo_venda, 0) = 0 THEN NULL
            ELSE kavro_pdv.format_valor_nfce(COALESCE(i.valor_acrescimo, 0) + COALESCE(i.valor_acrescimo_venda, 0), 2)
       END AS "VOUTRO_I13",
       kavro_pdv.format_valor_nfce(CASE WHEN i.valor_aproximado_tributos > 0 THEN i.valor_aproximado_tributos
                                        ELSE COALESCE(i.valor_total_tributos, 0) END, 2) AS "VITEM12741_M02",
       CASE WHEN i.icms_cst IN ('000','010','020','030','040','041','050','051','060','070','090','100','101','102','110',
                                '120','130','140','141','150','151','160','170','190','200','201','202','210','220','230',
                                '240','241','250','251','260','270','290','500','900')
            THEN (CASE WHEN i.origem = 9 THEN 0 ELSE i.origem END)::text END AS "ORIG_N06",
       CASE WHEN i.icms_cst IN ('000','010','020','030','040','041','050','051','060','070','090','100','110','120','130',
                                '140','141','150','151','160','170','190','200','210','220','230','240','241','250','251',
                                '260','270','290')
            THEN right(i.icms_cst, 2) END AS "CST_N07",
       CASE WHEN i.icms_cst IN ('000','010','020','051','070','090','100','110','120','151','170','190','200','210','220',
                                '251','270','290','900')
            THEN kavro_pdv.format_valor_nfce(i.icms_aliquota, 2) END AS "PICMS_N08",
       CASE WHEN i.icms_cst IN ('101','102','201','202','500','900') THEN right(i.icms_cst, 2) END AS "CSOSN_N10",
       i.pis_cst AS "CST_Q07",
       CASE WHEN f.pis_tributado THEN kavro_pdv.format_valor_nfce(i.pis_base_calculo, 2) END AS "VBC_Q08",
       CASE WHEN f.pis_tributado THEN kavro_pdv.format_valor_nfce(i.pis_aliquota / 100, 4) END AS "PPIS_Q09",
       CASE WHEN i.pis_cst = '03' THEN kavro_pdv.format_valor_nfce(i.quantidade, 4) END AS "QBCPROD_Q11",
       CASE WHEN i.pis_cst = '03' THEN kavro_pdv.format_valor_nfce(i.pis_valor, 2) END AS "VALIQPROD_Q12",
       i.cofins_cst AS "CST_S07",
       CASE WHEN f.cofins_tributado THEN kavro_pdv.format_valor_nfce(i.cofins_base_calculo, 2) END AS "VBC_S08",
       CASE WHEN f.cofins_tributado THEN kavro_pdv.format_valor_nfce(i.cofins_aliquota / 100, 4) END AS "PCOFINS_S09",
       CASE WHEN i.cofins_cst = '03' THEN kavro_pdv.format_valor_nfce(i.quantidade, 2) END AS "QBCPROD_S11",
       CASE WHEN i.cofins_cst = '03' THEN kavro_pdv.format_valor_nfce(i.cofins_valor, 2) END AS "VALIQPROD_S12",
       NULL::varchar AS "VDEDUCISSQN_U02",
       NULL::varchar AS "VALIQ_U04",
       NULL::varchar AS "CMUNFG_U06",
       NULL::varchar AS "CLISTSERV_U07",
       NULL::varchar AS "CSERVTRIBMUN_U08",
       NULL::varchar AS "CNATOP_U09",
       NULL::varchar AS "INDINCFISC_U10",
       NULL::varchar AS "INFADPROD_V01",
       i.id_cupom_item AS "FIM"
  FROM kavro_pdv.cupom c
  JOIN kavro_pdv.cupom_item i ON i.id_cupom = c.id_cupom
  JOIN kavro_pdv.produto pr ON pr.codigo_produto = i.codigo_produto
  LEFT JOIN kavro_pdv.classificacao_fiscal cf ON cf.id_classificacao_fiscal = pr.id_classificacao_fiscal
 CROSS JOIN LATERAL (
       SELECT COALESCE(i.pis_cst IN ('01', '02') OR i.pis_cst NOT IN ('01','02','03','04','06','07','08','09'), false)
                  AS pis_tributado,
              COALESCE(i.cofins_cst IN ('01', '02') OR i.cofins_cst NOT IN ('01','02','03','04','06','07','08','09'), false)
                  AS cofins_tributado) f
 WHERE c.id_cupom = :P_ID_CUPOM
 ORDER BY i.sequencial_ins, i.id_cupom_item)";

// The payments: card receipts of the till's terminal (a sale "CRT" and no
// cancellation "CNC") other than cash, then those typed by hand other than
// cash, then the cash typed by hand with the coupon's change.
inline constexpr const char *Pagamentos = R"(SELECT fp.codigo_forma_pgto_sefaz AS "CMP_WA03",
       kavro_pdv.format_valor_nfce(CASE WHEN f.grupo = 3 THEN r.valor + COALESCE(c.valor_troco, 0) ELSE r.valor END, 2)
           AS "VMP_WA04",
       NULL::varchar AS "CADMC_WA05",
       r.id_cupom_recebimento AS "FIM"
  FROM kavro_pdv.cupom c
  JOIN kavro_pdv.cupom_recebimento r ON r.id_cupom = c.id_cupom
  JOIN kavro_pdv.forma_pagamento fp ON fp.id_forma_pagamento = r.id_forma_pagamento
 CROSS JOIN LATERAL (
       SELECT CASE WHEN r.origem = 'T'
                        AND EXISTS (SELECT 1 FROM kavro_pdv.cupom_recebimento_tef t
                                     WHERE t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tipo_operacao = 'CRT')
                        AND NOT EXISTS (SELECT 1 FROM kavro_pdv.cupom_recebimento_tef t
                                         WHERE t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tipo_operacao = 'CNC')
                        AND fp.codigo_forma_pgto_sefaz <> '01' THEN 1
                   WHEN COALESCE(r.origem, 'M') = 'M' AND fp.codigo_forma_pgto_sefaz <> '01' THEN 2
                   WHEN COALESCE(r.origem, 'M') = 'M' THEN 3
              END AS grupo) f
 WHERE c.id_cupom = :P_ID_CUPOM
   AND f.grupo IS NOT NULL
 ORDER BY f.grupo, r.id_cupom_recebimento)";

// The text sent, kept on the coupon.
inline constexpr const char *GravaTexto = R"(UPDATE kavro_pdv.cupom SET txt2 = :TXT2 WHERE id_cupom = :P_ID_CUPOM)";

// The SAT's situation of the coupon, stored only when it differs; an
// authorisation keeps a date the coupon already has, and a CF-e once
// authorised (A, C, or an authorisation date stored) keeps its key and the
// number it has. C itself is left to the cancellation's marking
// (SATSQL::Cancelamento, run after this); back at A a cancellation that was
// in doubt is cleared.
inline constexpr const char *AtualizaCupom = R"(UPDATE kavro_pdv.cupom
   SET situacao = CASE WHEN :SITUACAO = 'C' THEN situacao ELSE :SITUACAO END,
       cancelamento_data = CASE WHEN :SITUACAO = 'A' THEN NULL ELSE cancelamento_data END,
       cancelamento_motivo = CASE WHEN :SITUACAO = 'A' THEN NULL ELSE cancelamento_motivo END,
       cancelamento_user = CASE WHEN :SITUACAO = 'A' THEN NULL ELSE cancelamento_user END,
       chave_acesso = CASE WHEN situacao IN ('A', 'C') OR data_autorizacao IS NOT NULL THEN chave_acesso
                           ELSE :CHAVE END,
       numero_documento = CASE WHEN situacao IN ('A', 'C') OR data_autorizacao IS NOT NULL
                               THEN COALESCE(numero_documento, CAST(NULLIF(:NUMERO, '') AS numeric))
                               ELSE CAST(NULLIF(:NUMERO, '') AS numeric) END,
       serie_nfe = COALESCE(NULLIF(:SERIE, ''), serie_nfe),
       data_autorizacao = CASE WHEN :SITUACAO = 'A' AND data_autorizacao IS NULL
                               THEN to_timestamp(:DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS')::timestamp(0)
                               ELSE data_autorizacao END
 WHERE id_cupom = :P_ID_CUPOM
   AND situacao IS DISTINCT FROM :SITUACAO)";

// A CF-e the SAT tells cancelled: the coupon's cancellation as every route
// writes it (db/855_edoc_pdv_cancelamento.sql), a cancellation in doubt
// keeping the clerk's date, reason and user.
inline constexpr const char *Cancelamento =
    R"(SELECT kavro_pdv.marca_cupom_cancelado(:P_ID_CUPOM, '', 'Cancelamento da CFe.', :USUARIO, 0))";

} // namespace SATSQL
