#pragma once

// The tag queries of the CT-e text. Their column aliases are the TX2 names
// (quoted, so the server reports their case); the last column of each is
// the row's id, which the writer never writes. The layout a CT-e is written
// in is V_CTE's versao_layout ("2.00", "3.00", "4.00"); a key that a layout
// does not carry is null there, and a null is never written.
//
// The invoice of the freight (nfat_637, vOrig_638, vLiq_640) is written in
// the main block, from the CT-e's own number and value; the text has no
// block of instalments, so there is no Q_TagsCTeDuplicatas here.
namespace TX2CTeSQL {

// The CT-e's company, key, layout and technical-responsible flag.
inline constexpr const char *DadosCTe = R"(SELECT v.codigo_empresa,
       v.chave_acesso,
       v.versao_layout,
       v.tipo_cte,
       v.tipo_servico,
       COALESCE(p.envia_hash_resp_tecnico, 0) AS envia_hash_resp_tecnico
  FROM kavro_fis.v_cte v
  LEFT JOIN kavro_nfe.parametros p ON p.codigo_empresa = v.codigo_empresa
 WHERE v.id_cte = :id_cte)";

// Q_TagsCTe: the main block. A party's name in homologation is a fixed text
// in 2.00 and 3.00 and the sender's name in 4.00.
inline constexpr const char *TagsCTe = R"(WITH c AS (
    SELECT v.*,
           v.versao_layout AS l,
           v.versao_layout IN ('3.00', '4.00') AS v34,
           v.tipo_cte IN (0, 3) AS normal,
           CASE WHEN v.tipo_ambiente = 1 THEN NULL
                WHEN v.versao_layout = '4.00' THEN v.remetente_razao_social
                ELSE 'CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' END AS nome_homologacao,
           COALESCE(v.icms_simples_nacional, 0) <> 1 AS tributado
      FROM kavro_fis.v_cte v
     WHERE v.id_cte = :id_cte)
SELECT CASE WHEN c.l = '2.00' THEN '2.00' ELSE c.versao_modal END AS "versao_2",
       'CTe' || c.chave_acesso AS "id_3",
       c.emitente_uf_codigo_ibge AS "cUF_5",
       c.cct AS "cCT_6",
       c.cfop AS "CFOP_7",
       c.cfop_descricao AS "natOp_8",
       CASE WHEN c.l = '2.00' THEN c.forma_pagamento END AS "forpag_9",
       c.modelo_documento_fiscal AS "mod_10",
       c.serie AS "serie_11",
       c.numero_documento AS "nCT_12",
       c.data_emissao_formatada || CASE WHEN c.v34 THEN c.fuso_horario ELSE '' END AS "dhEmi_13",
       c.tipo_impressao AS "tpImp_14",
       c.forma_emissao AS "tpEmis_15",
       c.chave_acesso_dv AS "cDV_16",
       c.tipo_ambiente AS "tpAmb_17",
       c.tipo_cte AS "tpCTE_18",
       CASE WHEN c.l = '3.00' AND c.tipo_cte = 1 THEN c.chave_acesso_complemento END AS "chCTE_1414",
       c.processo_emissao_cte AS "procEmi_19",
       c.processo_emissao_cte_versao AS "verProc_20",
       CASE WHEN c.l = '2.00' THEN c.chave_acesso_referenciado END AS "RefCTE_21",
       c.emitente_cidade_ibge AS "cMunEnv_672",
       c.emitente_cidade AS "xMunEnv_673",
       c.emitente_uf AS "UFEnv_674",
       c.modal AS "modal_25",
       c.tipo_servico AS "tpServ_26",
       c.municipio_inicio_ibge AS "cMunIni_27",
       c.municipio_inicio AS "xMunIni_28",
       c.uf_inicio AS "UFini_29",
       c.municipio_fim_ibge AS "cMunFim_30",
       c.municipio_fim AS "xMunFim_31",
       c.uf_fim AS "UFFim_32",
       c.retira AS "retira_33",
       CASE WHEN c.v34 AND tk.id_entidade IS NOT NULL THEN
            CASE WHEN tk.nao_contribuinte_icms = 1 THEN 9
                 WHEN upper(trim(tk.rg_inscricao)) = 'ISENTO' THEN 2 ELSE 1 END END AS "indIEToma_1406",
       CASE WHEN c.tomador_papel BETWEEN 0 AND 3 THEN c.tomador_papel END AS "toma_36",
       CASE WHEN c.tomador_papel = 4 THEN 4 END AS "toma_38",
       CASE WHEN c.tomador_papel = 4 THEN tom.cnpj END AS "cnpj_39",
       CASE WHEN c.tomador_papel = 4 THEN tom.cpf END AS "cpf_40",
       CASE WHEN c.tomador_papel = 4 THEN tom.ie END AS "IE_41",
       CASE WHEN c.tomador_papel = 4 THEN tom.razao_social END AS "xNome_42",
       CASE WHEN c.tomador_papel = 4 THEN tom.fantasia END AS "xFant_43",
       CASE WHEN c.tomador_papel = 4 THEN tom.fone END AS "fone_44",
       CASE WHEN c.tomador_papel = 4 THEN tom.endereco END AS "xlgr_46",
       CASE WHEN c.tomador_papel = 4 THEN tom.numero END AS "nro_47",
       CASE WHEN c.tomador_papel = 4 THEN tom.complemento END AS "xcpl_48",
       CASE WHEN c.tomador_papel = 4 THEN tom.bairro END AS "xBairro_49",
       CASE WHEN c.tomador_papel = 4 THEN tom.codigo_municipio_ibge END AS "cMun_50",
       CASE WHEN c.tomador_papel = 4 THEN tom.cidade END AS "xMun_51",
       CASE WHEN c.tomador_papel = 4 THEN tom.cep END AS "cep_52",
       CASE WHEN c.tomador_papel = 4 THEN tom.uf END AS "uf_53",
       CASE WHEN c.tomador_papel = 4 THEN tom.codigo_pais END AS "cPais_54",
       CASE WHEN c.tomador_papel = 4 THEN tom.pais END AS "xPais_55",
       CASE WHEN c.tomador_papel = 4 THEN tom.email END AS "Email_601",
       c.contingencia_data AS "dhCont_602",
       c.contingencia_justificativa AS "xJust_603",
       c.observacoes_gerais AS "xObs_87",
       em.cnpj AS "cnpj_95",
       em.ie AS "ie_96",
       CASE WHEN em.id_entidade IS NOT NULL THEN COALESCE(c.nome_homologacao, em.razao_social) END AS "xNome_97",
       em.fantasia AS "xFant_98",
       em.endereco AS "xLgr_100",
       em.numero AS "nro_101",
       em.complemento AS "xCpl_102",
       em.bairro AS "xBairro_103",
       em.codigo_municipio_ibge AS "cMun_104",
       em.cidade AS "xMun_105",
       em.cep AS "cep_106",
       em.uf AS "uf_107",
       em.fone AS "fone_110",
       CASE WHEN c.l = '4.00' THEN c.regime_tributario END AS "CRT_1573",
       rem.cnpj AS "cnpj_112",
       rem.cpf AS "cpf_113",
       rem.ie AS "ie_114",
       CASE WHEN rem.id_entidade IS NOT NULL THEN COALESCE(c.nome_homologacao, rem.razao_social) END AS "xNome_115",
       rem.fantasia AS "xFant_116",
       rem.fone AS "fone_117",
       rem.endereco AS "xLgr_119",
       rem.numero AS "nro_120",
       rem.complemento AS "xCpl_121",
       rem.bairro AS "xBairro_122",
       rem.codigo_municipio_ibge AS "cMun_123",
       rem.cidade AS "xMun_124",
       rem.cep AS "cep_125",
       rem.uf AS "uf_126",
       rem.codigo_pais AS "cPais_127",
       rem.pais AS "xPais_128",
       rem.email AS "email_604",
       exp.cnpj AS "cnpj_165",
       exp.cpf AS "cpf_166",
       exp.ie AS "ie_167",
       CASE WHEN COALESCE(exp.cnpj, exp.cpf) IS NOT NULL THEN COALESCE(c.nome_homologacao, exp.razao_social) END AS "xNome_168",
       exp.fone AS "fone_169",
       exp.endereco AS "xLgr_171",
       exp.numero AS "nro_172",
       exp.complemento AS "xCpl_173",
       exp.bairro AS "xBairro_174",
       exp.codigo_municipio_ibge AS "cMun_175",
       exp.cidade AS "xMun_176",
       exp.cep AS "CEP_177",
       exp.uf AS "UF_178",
       exp.codigo_pais AS "cpais_179",
       exp.pais AS "xPais_180",
       rec.cnpj AS "cnpj_182",
       rec.cpf AS "cpf_183",
       rec.ie AS "ie_184",
       CASE WHEN COALESCE(rec.cnpj, rec.cpf) IS NOT NULL THEN COALESCE(c.nome_homologacao, rec.razao_social) END AS "xNome_185",
       rec.fone AS "fone_186",
       rec.endereco AS "xLgr_188",
       rec.numero AS "nro_189",
       rec.complemento AS "xCpl_190",
       rec.bairro AS "xBairro_191",
       rec.codigo_municipio_ibge AS "cMun_192",
       rec.cidade AS "xMun_193",
       rec.cep AS "CEP_194",
       rec.uf AS "UF_195",
       rec.codigo_pais AS "cpais_196",
       rec.pais AS "xPais_197",
       des.cnpj AS "cnpj_199",
       des.cpf AS "cpf_200",
       des.ie AS "ie_201",
       CASE WHEN des.id_entidade IS NOT NULL THEN COALESCE(c.nome_homologacao, des.razao_social) END AS "xNome_202",
       des.fone AS "fone_203",
       c.destinatario_isuf AS "isuf_204",
       des.endereco AS "xLgr_206",
       des.numero AS "nro_207",
       des.complemento AS "xCpl_208",
       des.bairro AS "xBairro_209",
       des.codigo_municipio_ibge AS "cMun_210",
       des.cidade AS "xMun_211",
       des.cep AS "cep_212",
       des.uf AS "uf_213",
       des.codigo_pais AS "cPais_214",
       des.pais AS "xPais_215",
       des.email AS "email_608",
       CASE WHEN c.l = '2.00' AND c.retirada_diferente = 1 THEN c.retirada_cnpj END AS "cnpj_217",
       CASE WHEN c.l = '2.00' AND c.retirada_diferente = 1 THEN c.retirada_razao_social END AS "xNome_219",
       CASE WHEN c.l = '2.00' AND c.retirada_diferente = 1 THEN c.retirada_endereco END AS "xLgr_220",
       CASE WHEN c.l = '2.00' AND c.retirada_diferente = 1 THEN c.retirada_numero END AS "nro_221",
       CASE WHEN c.l = '2.00' AND c.retirada_diferente = 1 THEN c.retirada_bairro END AS "xBairro_223",
       CASE WHEN c.l = '2.00' AND c.retirada_diferente = 1 THEN c.retirada_codigo_municipio_ibge END AS "cMun_224",
       CASE WHEN c.l = '2.00' AND c.retirada_diferente = 1 THEN c.retirada_cidade END AS "xMun_225",
       CASE WHEN c.l = '2.00' AND c.retirada_diferente = 1 THEN c.retirada_uf END AS "uf_226",
       to_char(c.valor_prestacao_servico_total, 'FM9999999999990.00') AS "vTPrest_228",
       to_char(c.valor_prestacao_serv_receber, 'FM9999999999990.00') AS "vRec_229",
       CASE WHEN c.tributado AND c.icms_cst = '00' THEN c.icms_cst END AS "cst_609",
       CASE WHEN c.tributado AND c.icms_cst = '00' THEN to_char(c.icms_base_calculo, 'FM9999999999990.00') END AS "vBC_610",
       CASE WHEN c.tributado AND c.icms_cst = '00' THEN to_char(c.icms_aliquota, 'FM990.00') END AS "pICMS_611",
       CASE WHEN c.tributado AND c.icms_cst = '00' THEN to_char(c.icms_valor, 'FM9999999999990.00') END AS "vICMS_612",
       CASE WHEN c.tributado AND c.icms_cst = '20' THEN c.icms_cst END AS "cst_613",
       CASE WHEN c.tributado AND c.icms_cst = '20' THEN to_char(COALESCE(c.icms_reducao_base, 0), 'FM990.00') END AS "pRedBC_614",
       CASE WHEN c.tributado AND c.icms_cst = '20' THEN to_char(c.icms_base_calculo, 'FM9999999999990.00') END AS "vBC_615",
       CASE WHEN c.tributado AND c.icms_cst = '20' THEN to_char(c.icms_aliquota, 'FM990.00') END AS "pICMS_616",
       CASE WHEN c.tributado AND c.icms_cst = '20' THEN to_char(c.icms_valor, 'FM9999999999990.00') END AS "vICMS_617",
       CASE WHEN c.tributado AND c.icms_cst = '20' AND c.v34 THEN to_char(c.valor_desoneracao_icms, 'FM9999999999990.00') END AS "vICMSDeson_522",
       CASE WHEN c.tributado AND c.icms_cst = '20' AND c.v34 THEN c.codigo_beneficio_icms END AS "cBenef_523",
       CASE WHEN c.tributado AND c.icms_cst IN ('40', '41', '45', '51') THEN c.icms_cst END AS "cst_618",
       CASE WHEN c.tributado AND c.icms_cst IN ('40', '41', '45', '51') AND c.v34 THEN to_char(c.valor_desoneracao_icms, 'FM9999999999990.00') END AS "vICMSDeson_524",
       CASE WHEN c.tributado AND c.icms_cst IN ('40', '41', '45', '51') AND c.v34 THEN c.codigo_beneficio_icms END AS "cBenef_525",
       CASE WHEN c.tributado AND c.icms_cst = '60' THEN c.icms_cst END AS "cst_619",
       CASE WHEN c.tributado AND c.icms_cst = '60' THEN to_char(c.icms_base_calculo, 'FM9999999999990.00') END AS "vBCSTRet_620",
       CASE WHEN c.tributado AND c.icms_cst = '60' THEN to_char(c.icms_valor, 'FM9999999999990.00') END AS "vICMSSTRet_621",
       CASE WHEN c.tributado AND c.icms_cst = '60' THEN to_char(c.icms_aliquota, 'FM990.00') END AS "pICMSSTRet_622",
       CASE WHEN c.tributado AND c.icms_cst = '60' AND c.v34 THEN to_char(c.valor_desoneracao_icms, 'FM9999999999990.00') END AS "vICMSDeson_526",
       CASE WHEN c.tributado AND c.icms_cst = '60' AND c.v34 THEN c.codigo_beneficio_icms END AS "cBenef_527",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio = c.emitente_uf THEN c.icms_cst END AS "cst_624",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio = c.emitente_uf THEN to_char(c.icms_reducao_base, 'FM990.00') END AS "pRedBC_625",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio = c.emitente_uf THEN to_char(c.icms_base_calculo, 'FM9999999999990.00') END AS "vBC_626",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio = c.emitente_uf THEN to_char(c.icms_aliquota, 'FM990.00') END AS "pICMS_627",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio = c.emitente_uf THEN to_char(c.icms_valor, 'FM9999999999990.00') END AS "vICMS_628",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio = c.emitente_uf AND c.v34 THEN to_char(c.valor_desoneracao_icms, 'FM9999999999990.00') END AS "vICMSDeson_528",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio = c.emitente_uf AND c.v34 THEN c.codigo_beneficio_icms END AS "cBenef_529",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio <> c.emitente_uf THEN c.icms_cst END AS "cst_630",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio <> c.emitente_uf THEN to_char(c.icms_reducao_base, 'FM990.00') END AS "pRedBCOutraUF_631",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio <> c.emitente_uf THEN to_char(c.icms_base_calculo, 'FM9999999999990.00') END AS "vBCOutraUF_632",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio <> c.emitente_uf THEN to_char(c.icms_aliquota, 'FM990.00') END AS "pICMSOutraUF_633",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio <> c.emitente_uf THEN to_char(c.icms_valor, 'FM9999999999990.00') END AS "vICMSOutraUF_634",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio <> c.emitente_uf AND c.v34 THEN to_char(c.valor_desoneracao_icms, 'FM9999999999990.00') END AS "vICMSDeson_530",
       CASE WHEN c.tributado AND c.icms_cst = '90' AND c.uf_inicio <> c.emitente_uf AND c.v34 THEN c.codigo_beneficio_icms END AS "cBenef_531",
       CASE WHEN NOT c.tributado THEN 1 END AS "indSN_635",
       c.observacoes_fisco AS "infAdFisco_267",
       CASE WHEN c.normal THEN to_char(c.valor_total_carga, 'FM9999999999990.00') END AS "vCarga_671",
       CASE WHEN c.normal THEN c.produto_predominante END AS "proPred_271",
       CASE WHEN c.normal THEN c.versao_modal END AS "versaoModal_636",
       CASE WHEN c.normal THEN c.numero_documento END AS "nfat_637",
       CASE WHEN c.normal THEN to_char(c.valor_prestacao_servico_total, 'FM9999999999990.00') END AS "vOrig_638",
       CASE WHEN c.normal THEN to_char(c.valor_prestacao_servico_total, 'FM9999999999990.00') END AS "vLiq_640",
       CASE WHEN c.tipo_cte = 3 THEN s.ctesub_ch_acesso_cte_original END AS "chcte_452",
       CASE WHEN c.l = '4.00' AND c.tipo_cte = 3 THEN
            CASE WHEN o.tomador_papel IS DISTINCT FROM c.tomador_papel
                   OR o.tomador_id_entidade IS DISTINCT FROM c.tomador_id_entidade THEN 1 END END AS "indAlteraToma_1412",
       CASE WHEN c.tipo_cte = 3 AND s.ctesub_tomador_icms = 1 AND s.ctesub_chv_nfe_emitido_tomador = 1
            THEN s.ctesub_ch_acesso_nfe END AS "refNFe_454",
       CASE WHEN c.l IN ('2.00', '3.00') AND c.tipo_cte = 3 AND s.ctesub_tomador_icms = 1
                 AND s.ctesub_chv_cte_emitido_tomador = 1 THEN s.ctesub_ch_acesso_cte END AS "refCTe_463",
       CASE WHEN c.tipo_cte = 3 AND s.ctesub_tomador_icms = 1 AND s.ctesub_inf_nfe_cte_tomador = 1 THEN s.ctesub_cnpj END AS "cnpj_456",
       CASE WHEN c.tipo_cte = 3 AND s.ctesub_tomador_icms = 1 AND s.ctesub_inf_nfe_cte_tomador = 1 THEN s.ctesub_modelo_documento END AS "mod_457",
       CASE WHEN c.tipo_cte = 3 AND s.ctesub_tomador_icms = 1 AND s.ctesub_inf_nfe_cte_tomador = 1 THEN s.ctesub_serie END AS "serie_458",
       CASE WHEN c.tipo_cte = 3 AND s.ctesub_tomador_icms = 1 AND s.ctesub_inf_nfe_cte_tomador = 1 THEN s.ctesub_numero_documento END AS "nro_460",
       CASE WHEN c.tipo_cte = 3 AND s.ctesub_tomador_icms = 1 AND s.ctesub_inf_nfe_cte_tomador = 1
            THEN to_char(s.ctesub_valor_documento, 'FM9999999999990.00') END AS "valor_461",
       CASE WHEN c.tipo_cte = 3 AND s.ctesub_tomador_icms = 1 AND s.ctesub_inf_nfe_cte_tomador = 1
            THEN to_char(s.ctesub_data_emissao, 'YYYY-MM-DD') END AS "dEmi_462",
       CASE WHEN c.l = '2.00' AND c.tipo_cte = 3 AND s.ctesub_tomador_icms = 0 THEN s.ctesub_ch_acesso_anulacao END AS "refCTeAnu_465",
       CASE WHEN c.l IN ('2.00', '3.00') AND c.tipo_cte = 2 THEN s.cteanu_ch_acesso_anulada END AS "chCTe_509",
       CASE WHEN c.l IN ('2.00', '3.00') AND c.tipo_cte = 2 THEN to_char(s.cteanu_data_declara_nao_icms, 'YYYY-MM-DD') END AS "dEmi_510",
       CASE WHEN c.normal THEN c.mrodo_rntrc END AS "rntrc_305",
       CASE WHEN c.l = '2.00' AND c.normal THEN to_char(c.mrodo_data_previsao_entrega, 'YYYY-MM-DD') END AS "dPrev_306",
       CASE WHEN c.l = '2.00' AND c.normal THEN c.mrodo_lotacao END AS "lota_307",
       CASE WHEN c.l = '2.00' THEN c.registro_ciot END AS "CIOT_1001",
       c.mrodo_motorista_nome AS "xNome_354",
       c.mrodo_cpf AS "cpf_355",
       CASE WHEN c.l = '2.00' THEN c.chave_acesso_complemento END AS "chave_467",
       CASE WHEN s.difa_aliquota_uf_destino > 0 THEN to_char(s.difa_base_calc_uf_destino, 'FM9999999999990.00') END AS "vBCUFFim_676",
       CASE WHEN s.difa_aliquota_uf_destino > 0 THEN to_char(s.difa_aliquota_uf_destino, 'FM990.00') END AS "pICMSUFFim_677",
       CASE WHEN s.difa_aliquota_uf_destino > 0 THEN to_char(s.difa_aliquota_interestadual, 'FM990.00') END AS "pICMSInter_678",
       CASE WHEN s.difa_aliquota_uf_destino > 0 THEN to_char(s.difa_percentual_partilha, 'FM990.00') END AS "pICMSInterPart_679",
       CASE WHEN s.difa_aliquota_uf_destino > 0 THEN to_char(s.difa_valor_icms_uf_destino, 'FM9999999999990.00') END AS "vICMSUFFim_680",
       CASE WHEN s.difa_aliquota_uf_destino > 0 THEN to_char(s.difa_valor_icms_uf_inicio, 'FM9999999999990.00') END AS "vICMSUFIni_681",
       CASE WHEN s.difa_aliquota_uf_destino > 0 THEN to_char(s.difa_percentual_combate_pobre, 'FM990.00') END AS "pFCPUFFim_682",
       CASE WHEN s.difa_aliquota_uf_destino > 0 THEN to_char(s.difa_valor_combate_pobreza, 'FM9999999999990.00') END AS "vFCPUFFim_683",
       p.resp_tecnico_cnpj AS "CNPJ_471",
       p.resp_tecnico_contato AS "xContato_472",
       p.resp_tecnico_email AS "email_473",
       p.resp_tecnico_fone AS "fone_474",
       CASE WHEN p.envia_hash_resp_tecnico = 1 THEN p.id_csrt_resp_tecnico END AS "idCSRT_475",
       CASE WHEN p.envia_hash_resp_tecnico = 1 THEN CAST(:hashCSRT AS varchar) END AS "hashCSRT_476",
       c.id_cte
  FROM c
  JOIN kavro_fis.cte s ON s.id_cte = c.id_cte
  LEFT JOIN kavro_fis.cte o ON o.id_cte = s.id_cte_substituido
  LEFT JOIN kavro_nfe.parametros p ON p.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_fis.v_cte_parte em ON em.id_entidade = c.emitente_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte rem ON rem.id_entidade = c.remetente_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte exp ON exp.id_entidade = c.expedidor_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte rec ON rec.id_entidade = c.recebedor_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte des ON des.id_entidade = c.destinatario_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte tom ON tom.id_entidade = c.tomador_id_entidade
  LEFT JOIN kavro_fis.v_cte_parte tk ON tk.id_entidade = kavro_fis.id_entidade_papel_cte(c.id_cte, c.tomador_papel))";

// Q_TagsCTeInfNFe: the documents of models 1, 4 and 55 (InfNF, or InfNFe
// for model 55, whose mod_605 is null); in the 2.00 layout a document of
// model 1 or 4 picked up at another place carries that place.
inline constexpr const char *TagsCTeInfNFe = R"(SELECT
       CASE WHEN d.modelo <> '55' THEN lpad(d.modelo, 2, '0') END AS "mod_605",
       CASE WHEN d.modelo <> '55' THEN d.serie END AS "serie_132",
       CASE WHEN d.modelo <> '55' THEN d.numero_documento END AS "nDoc_133",
       CASE WHEN d.modelo <> '55' THEN to_char(d.data_emissao, 'YYYY-MM-DD') END AS "dEmi_134",
       CASE WHEN d.modelo <> '55' THEN to_char(COALESCE(d.valor_base_icms, 0), 'FM9999999999990.00') END AS "vBC_135",
       CASE WHEN d.modelo <> '55' THEN to_char(COALESCE(d.valor_icms, 0), 'FM9999999999990.00') END AS "vICMS_136",
       CASE WHEN d.modelo <> '55' THEN to_char(COALESCE(d.valor_base_st, 0), 'FM9999999999990.00') END AS "vBCST_137",
       CASE WHEN d.modelo <> '55' THEN to_char(COALESCE(d.valor_st, 0), 'FM9999999999990.00') END AS "vST_138",
       CASE WHEN d.modelo <> '55' THEN to_char(COALESCE(d.valor_produtos, 0), 'FM9999999999990.00') END AS "vProd_139",
       CASE WHEN d.modelo <> '55' THEN to_char(COALESCE(d.valor_documento, 0), 'FM9999999999990.00') END AS "vNF_140",
       CASE WHEN d.modelo <> '55' THEN d.cfop END AS "nCFOP_141",
       CASE WHEN ret.local THEN r.cnpj END AS "cnpj_145",
       CASE WHEN ret.local THEN r.razao_social END AS "xNome_147",
       CASE WHEN ret.local THEN r.endereco END AS "xLgr_148",
       CASE WHEN ret.local THEN r.numero END AS "nro_149",
       CASE WHEN ret.local THEN r.bairro END AS "xBairro_151",
       CASE WHEN ret.local THEN r.codigo_municipio_ibge END AS "cMun_152",
       CASE WHEN ret.local THEN r.cidade END AS "xMun_153",
       CASE WHEN ret.local THEN r.uf END AS "uf_154",
       CASE WHEN d.modelo = '55' THEN d.chave_acesso_nfe END AS "chave_156",
       CASE WHEN d.modelo = '55' THEN d.pin_suframa END AS "pin_157",
       0 AS id
  FROM kavro_fis.cte_documento d
  JOIN kavro_fis.v_cte v ON v.id_cte = d.id_cte
  LEFT JOIN kavro_fis.v_cte_parte r ON r.id_entidade = d.retirada_id_entidade
 CROSS JOIN LATERAL (SELECT v.versao_layout = '2.00' AND d.modelo <> '55' AND COALESCE(d.retirada_diferente, 0) = 1
                            AS local) ret
 WHERE d.id_cte = :id_cte
   AND lpad(d.modelo, 2, '0') IN ('01', '04', '55')
 ORDER BY d.id_cte_documento)";

// Q_TagsCTeInfOutros: the documents of models 0, 10 and 99.
inline constexpr const char *TagsCTeInfOutros = R"(SELECT lpad(d.modelo, 2, '0') AS "tpDoc_159",
       CASE WHEN lpad(d.modelo, 2, '0') = '99' THEN 'Outros' END AS "descOutros_160",
       d.numero_documento AS "nDoc_161",
       to_char(d.data_emissao, 'YYYY-MM-DD') AS "dEmi_162",
       to_char(d.valor_documento, 'FM9999999999990.00') AS "vDocFisc_163",
       to_char(d.data_prevista_entrega, 'YYYY-MM-DD') AS "dPrev_801",
       0 AS id
  FROM kavro_fis.cte_documento d
 WHERE d.id_cte = :id_cte
   AND lpad(d.modelo, 2, '0') IN ('00', '10', '99')
 ORDER BY d.id_cte_documento)";

// Q_TagsCTeCompPrest: the components of the service value.
inline constexpr const char *TagsCTeCompPrest = R"(SELECT substr(m.nome, 1, 15) AS "xNome_231",
       to_char(s.valor, 'FM9999999999990.00') AS "vComp_232",
       0 AS id
  FROM kavro_fis.cte_servico_componente s
  JOIN kavro_mat.material m ON m.codigo_material = s.codigo_material
 WHERE s.id_cte = :id_cte
 ORDER BY s.id_cte_servico_componente)";

// Q_TagsCTeCarga: the cargo quantities.
inline constexpr const char *TagsCTeCarga = R"(SELECT c.codigo_unidade AS "cUnid_274",
       COALESCE(t.tipo_medida, c.tipo_medida) AS "tpMed_275",
       to_char(c.quantidade, 'FM999999999990.0000') AS "qCarga_276",
       0 AS id
  FROM kavro_fis.cte_carga c
  LEFT JOIN kavro_fis.v_cte_tipo_medida t ON t.codigo_unidade = c.codigo_unidade
 WHERE c.id_cte = :id_cte
 ORDER BY c.id_cte_carga)";

// Q_TagsCTeSeguro: the insurance rows (2.00 only; the caller decides).
inline constexpr const char *TagsCTeSeguro = R"(SELECT s.responsavel_seguro AS "respSeg_299",
       s.nome_seguradora AS "xSeg_300",
       s.numero_apolice AS "nApol_301",
       CASE WHEN c.tipo_cte = 0 THEN s.numero_averbacao END AS "nAver_302",
       to_char(NULLIF(s.valor_carga, 0), 'FM9999999999990.00') AS "vCarga_675",
       0 AS id
  FROM kavro_fis.cte_seguro s
  JOIN kavro_fis.cte c ON c.id_cte = s.id_cte
 WHERE s.id_cte = :id_cte
 ORDER BY s.id_cte_seguro)";

// The issuer of the previous documents of a CT-e without trip order: the
// party of the recorded role; a role outside 0-4 only the CNPJ of the key;
// no role: the entity with the CNPJ of the key. Distinct rows, the first
// is written.
inline constexpr const char *TagsCTeEmissorDocAnterior = R"(SELECT DISTINCT
       CASE WHEN c.emissor_doc_anterior_papel BETWEEN 0 AND 4 THEN p.cnpj ELSE substr(d.chave_acesso, 7, 14) END AS "CNPJ_284",
       CASE WHEN c.emissor_doc_anterior_papel BETWEEN 0 AND 4 THEN p.ie
            WHEN c.emissor_doc_anterior_papel IS NULL THEN k.ie END AS "IE_286",
       CASE WHEN c.emissor_doc_anterior_papel BETWEEN 0 AND 4 THEN p.uf
            WHEN c.emissor_doc_anterior_papel IS NULL THEN k.uf END AS "UF_287",
       CASE WHEN c.emissor_doc_anterior_papel BETWEEN 0 AND 4 THEN p.razao_social
            WHEN c.emissor_doc_anterior_papel IS NULL THEN k.razao_social END AS "xNome_288",
       0 AS id
  FROM kavro_fis.cte_docanterior d
  JOIN kavro_fis.cte c ON c.id_cte = d.id_cte
  LEFT JOIN kavro_fis.v_cte_parte p ON p.id_entidade = kavro_fis.id_entidade_papel_cte(c.id_cte, c.emissor_doc_anterior_papel)
  LEFT JOIN LATERAL (SELECT e.* FROM kavro_fis.v_cte_parte e
                      WHERE e.cnpj = substr(d.chave_acesso, 7, 14)
                      ORDER BY e.id_entidade LIMIT 1) k ON true
 WHERE d.id_cte = :id_cte)";

// The previous CT-e keys (idDocAntEle; infCTeMultimodal takes the same keys).
inline constexpr const char *TagsCTeDocAnterior = R"(SELECT d.chave_acesso AS "chCTe_1410",
       0 AS id
  FROM kavro_fis.cte_docanterior d
 WHERE d.id_cte = :id_cte
 ORDER BY d.id_cte_docanterior)";

// Q_TagsCTeDocMultimodal.
inline constexpr const char *TagsCTeDocMultimodal = R"(SELECT d.chave_acesso AS "ChCTeMultimodal_1415",
       0 AS id
  FROM kavro_fis.cte_docanterior d
 WHERE d.id_cte = :id_cte
 ORDER BY d.id_cte_docanterior)";

// Q_TagsCTeComplemento: each complemented CT-e, and for layouts from 4 on a
// row of its own with the view's key; duplicates dropped.
inline constexpr const char *TagsCTeComplemento = R"(SELECT DISTINCT "chave_467", "chCTE_1414", id_cte_complemento
  FROM (SELECT cc.chave_acesso AS "chave_467", NULL::varchar AS "chCTE_1414", cc.id_cte_complemento
          FROM kavro_fis.cte_complemento cc
         WHERE cc.id_cte = :id_cte
        UNION
        SELECT NULL::varchar, v.chave_acesso_complemento, 0
          FROM kavro_fis.v_cte v
         WHERE v.id_cte = :id_cte
           AND v.chave_acesso_complemento IS NOT NULL
           AND substr(trim(v.versao_modal), 1, 1) ~ '^[4-9]$') r
 ORDER BY id_cte_complemento DESC)";

// Q_TagsCTeComplementoCompPrest: the components of one complement.
inline constexpr const char *TagsCTeComplementoCompPrest = R"(SELECT m.nome AS "xNome_471",
       to_char(cc.valor, 'FM9999999999990.00') AS "vComp_472",
       0 AS id
  FROM kavro_fis.cte_complemento_componente cc
  JOIN kavro_mat.material m ON m.codigo_material = cc.codigo_material
 WHERE cc.id_cte_complemento = :id_cte_complemento
 ORDER BY cc.id_cte_complemento_componente)";

// Q_TagsCTeValePedagio (2.00 only; the caller decides).
inline constexpr const char *TagsCTeValePedagio = R"(SELECT lpad(kavro.so_numero(v.cnpj_fornecedor), 14, ' ') AS "CNPJForn_1002",
       v.numero_compra AS "nCompra_1003",
       lpad(kavro.so_numero(v.cnpj_pagador), 14, ' ') AS "CNPJPg_1004",
       0 AS id
  FROM kavro_fis.cte_vale_pedagio v
 WHERE v.id_cte = :id_cte
 ORDER BY v.id_cte_vale_pedagio)";

// Q_TagsCTeVeiculos: at most four vehicles, the traction unit first; in
// 3.00 and 4.00 each one is only its plate, written as ObsCont.
inline constexpr const char *TagsCTeVeiculos = R"(WITH l AS (SELECT v.versao_layout FROM kavro_fis.v_cte v WHERE v.id_cte = :id_cte),
     q AS (SELECT * FROM kavro_fis.cte_veiculo WHERE id_cte = :id_cte ORDER BY id_cte_veiculo LIMIT 4),
     r AS (SELECT q.*, CASE WHEN COALESCE(NULLIF(q.tipo_rodado, ''), '00') = '00' THEN 1 ELSE 0 END AS tp_veic
             FROM q)
SELECT CASE WHEN l.versao_layout = '2.00' THEN r.codigo_interno END AS "cInt_332",
       CASE WHEN l.versao_layout = '2.00' THEN lpad(r.renavam, 9, '0') END AS "renavam_333",
       CASE WHEN l.versao_layout = '2.00' THEN r.placa END AS "placa_334",
       CASE WHEN l.versao_layout = '2.00' THEN r.tara END AS "tara_335",
       CASE WHEN l.versao_layout = '2.00' THEN COALESCE(r.capacidade_kg, 0) END AS "capKG_336",
       CASE WHEN l.versao_layout = '2.00' THEN COALESCE(r.capacidade_m3, 0) END AS "capM3_337",
       CASE WHEN l.versao_layout = '2.00' THEN r.tipo_proprietario END AS "tpProp_338",
       CASE WHEN l.versao_layout = '2.00' THEN r.tp_veic END AS "tpVeic_339",
       CASE WHEN l.versao_layout = '2.00' THEN COALESCE(NULLIF(r.tipo_rodado, ''), '00') END AS "tpRod_340",
       CASE WHEN l.versao_layout = '2.00' THEN COALESCE(NULLIF(r.tipo_carroceria, ''), '00') END AS "tpCar_341",
       CASE WHEN l.versao_layout = '2.00' THEN r.uf END AS "uf_342",
       CASE WHEN l.versao_layout = '2.00' AND r.tipo_proprietario = 'T' AND length(kavro.so_numero(r.proprietario_cpf_cnpj)) <= 11
            THEN lpad(kavro.so_numero(r.proprietario_cpf_cnpj), 11, '0') END AS "CPF_344",
       CASE WHEN l.versao_layout = '2.00' AND r.tipo_proprietario = 'T' AND length(kavro.so_numero(r.proprietario_cpf_cnpj)) > 11
            THEN lpad(kavro.so_numero(r.proprietario_cpf_cnpj), 14, '0') END AS "CNPJ_345",
       CASE WHEN l.versao_layout = '2.00' AND r.tipo_proprietario = 'T' THEN lpad(r.proprietario_rntrc, 8, '0') END AS "RNTRC_346",
       CASE WHEN l.versao_layout = '2.00' AND r.tipo_proprietario = 'T' THEN r.proprietario_nome END AS "xNome_347",
       CASE WHEN l.versao_layout = '2.00' AND r.tipo_proprietario = 'T' THEN
            CASE WHEN upper(trim(r.proprietario_ie)) = 'ISENTO' THEN 'ISENTO' ELSE kavro.so_numero(r.proprietario_ie) END END AS "IE_348",
       CASE WHEN l.versao_layout = '2.00' AND r.tipo_proprietario = 'T' THEN r.proprietario_uf END AS "UF_349",
       CASE WHEN l.versao_layout = '2.00' AND r.tipo_proprietario = 'T' THEN 2 END AS "tpProp_350",
       CASE WHEN l.versao_layout <> '2.00' THEN 'PLACA' END AS "xCampo_89",
       CASE WHEN l.versao_layout <> '2.00' THEN r.placa END AS "xTexto_90",
       r.id_cte_veiculo
  FROM r CROSS JOIN l
 ORDER BY r.tp_veic DESC, r.id_cte_veiculo)";

// Q_TagsCTeMotoristas: in 3.00 and 4.00 each driver is only its name,
// written as ObsCont.
inline constexpr const char *TagsCTeMotoristas = R"(SELECT
       CASE WHEN v.versao_layout = '2.00' THEN m.nome END AS "xNome_354",
       CASE WHEN v.versao_layout = '2.00' THEN lpad(kavro.so_numero(m.cpf), 11, '0') END AS "CPF_355",
       CASE WHEN v.versao_layout <> '2.00' THEN 'MOTORISTA' END AS "xCampo_89",
       CASE WHEN v.versao_layout <> '2.00' THEN m.nome END AS "xTexto_90",
       m.id_cte_motorista
  FROM kavro_fis.cte_motorista m
  JOIN kavro_fis.v_cte v ON v.id_cte = m.id_cte
 WHERE m.id_cte = :id_cte
 ORDER BY m.id_cte_motorista)";

// The billing e-mails ("FA") of the CT-e's taker, one row per address; a
// taker without one gives a row with a blank address.
inline constexpr const char *EmailsTomadorCTe = R"(SELECT CASE c.tomador_papel WHEN 4 THEN 'Tomador' WHEN 0 THEN 'Remetente'
                            WHEN 3 THEN 'Destinatario' WHEN 2 THEN 'Recebedor' WHEN 1 THEN 'Expedidor' END AS papel,
       e.id_entidade,
       e.nome,
       COALESCE(trim(m.email), '') AS email
  FROM kavro_fis.cte c
  JOIN kavro_ven.entidade e ON e.id_entidade = kavro_fis.id_entidade_papel_cte(c.id_cte, c.tomador_papel)
  LEFT JOIN kavro_ven.entidade_email m ON m.id_entidade = e.id_entidade AND m.tipo_mail = 'FA'
 WHERE c.id_cte = :id_cte
 ORDER BY m.id_entidade_email)";

// gravarTX2CTe.
inline constexpr const char *GravaTX2 = R"(UPDATE kavro_fis.cte SET arquivo_tx2 = :tx2 WHERE id_cte = :id_cte)";

// The layout of the company's sends.
inline constexpr const char *VersaoCTeModal = R"(SELECT p.versao_cte_modal FROM kavro_nfe.parametros p WHERE p.codigo_empresa = :empresa)";

} // namespace TX2CTeSQL
