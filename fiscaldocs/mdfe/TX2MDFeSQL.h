/*
 * Supplies the SELECTs that are run one by one to build the text of an MDF-e, and the UPDATE that
 * stores the result. Aliases become field names and rows are written as they come, so changing an
 * alias or an ORDER BY changes the document itself. A field is left out by returning null, which
 * is why many CASE expressions have no ELSE. All statements are keyed by :id_mdfe except
 * TagsAverbacao. Two pairs work as outer and inner query: cMunDescarga_46 feeds
 * :codigo_municipio_ibge of the four document queries, and the id_mdfe_seguro of TagsSeguro feeds
 * TagsAverbacao.
 */
#pragma once

// The tag queries of the MDF-e text. Their column aliases are the TX2 names
// (quoted, so the server reports their case); the last column of each is
// the row's key, which the writer never writes. The binds :NT_2021_001,
// :NT_2021_002 and :NT_2022_001 are the technical-note switches (1 or 0).
namespace TX2MDFeSQL {

// The MDF-e's company, key and technical-responsible flag.
inline constexpr const char *DadosMDFe = R"(SELECT m.codigo_empresa,
       m.chave_acesso,
       COALESCE(p.envia_hash_resp_tecnico, 0) AS envia_hash_resp_tecnico
  FROM kavro_fis.mdfe m
  LEFT JOIN kavro_nfe.parametros p ON p.codigo_empresa = m.codigo_empresa
 WHERE m.id_mdfe = :id_mdfe)";

// The technical-note switches of one MDF-e: a note counts from a validity
// date after 01/01/2021 that is not after the server's date, read for the
// MDF-e's company, model (an MDF-e without one is model '58') and
// environment.
inline constexpr const char *NotasTecnicas = R"(WITH m AS (
    SELECT codigo_empresa, COALESCE(NULLIF(trim(modelo_codigo_documento), ''), '58') AS modelo, tipo_ambiente::text AS ambiente
      FROM kavro_fis.mdfe
     WHERE id_mdfe = :id_mdfe),
d AS (
    SELECT kavro_pdv.datavigencianotatecnica('2021.001', m.codigo_empresa, m.modelo, 1.01, m.ambiente) AS nt_2021_001,
           kavro_pdv.datavigencianotatecnica('2021.002', m.codigo_empresa, m.modelo, 1.02, m.ambiente) AS nt_2021_002,
           kavro_pdv.datavigencianotatecnica('2022.001', m.codigo_empresa, m.modelo, 1, m.ambiente) AS nt_2022_001
      FROM m)
SELECT COALESCE(d.nt_2021_001 > TIMESTAMP '2021-01-01 00:00:00' AND d.nt_2021_001 <= kavro.sysdate(), false)::int AS nt_2021_001,
       COALESCE(d.nt_2021_002 > TIMESTAMP '2021-01-01 00:00:00' AND d.nt_2021_002 <= kavro.sysdate(), false)::int AS nt_2021_002,
       COALESCE(d.nt_2022_001 > TIMESTAMP '2021-01-01 00:00:00' AND d.nt_2022_001 <= kavro.sysdate(), false)::int AS nt_2022_001
  FROM d)";

// Q_TagsMDFe: the header. The cargo weight is written as stored, with four
// decimals. Digits of an empty text are null (nothing written), as the
// product's database took an empty text.
inline constexpr const char *TagsMDFe = R"(SELECT '3.00'::varchar AS "versao_2",
       'MDFe' || v.chave_acesso AS "id_3",
       lpad(v.emitente_uf_codigo_ibge::text, 2, '0') AS "cUF_5",
       v.tipo_ambiente AS "tpAmb_6",
       v.tipo_emitente AS "tpEmit_7",
       CASE v.tipo_transportador WHEN 'ETC' THEN 1 WHEN 'TAC' THEN 2 WHEN 'CTC' THEN 3 END AS "tpTransp_20",
       lpad(v.modelo_codigo_documento, 2, '0') AS "mod_8",
       v.serie AS "serie_9",
       v.numero_mdfe AS "nMDF_10",
       lpad(v.id_mdfe::text, 8, '0') AS "cMDF_11",
       v.chave_acesso_digito AS "cDV_12",
       v.modalidade_transporte AS "modal_13",
       to_char(v.data_emissao, 'YYYY-MM-DD"T"HH24:MI:SS') || to_char(now(), 'TZH:TZM') AS "dhEmi_14",
       v.forma_emissao AS "tpEmis_15",
       v.processo_emissao AS "procEmi_16",
       v.processo_emissao_versao AS "verProc_17",
       v.uf_carregamento_inicial AS "UFIni_18",
       v.uf_descarregamento_final AS "UFFim_19",
       v.emitente_cnpj AS "CNPJ_26",
       v.emitente_inscricao_estadual AS "IE_27",
       v.emitente_razao_social AS "xNome_28",
       v.emitente_nome_fantasia AS "xFant_29",
       v.emitente_endereco AS "xLgr_31",
       v.emitente_endereco_numero AS "nro_32",
       v.emitente_complemento AS "xCpl_33",
       v.emitente_bairro AS "xBairro_34",
       lpad(v.emitente_municipio_codigo::text, 7, '0') AS "cMun_35",
       v.emitente_municipio_nome AS "xMun_36",
       NULLIF(kavro.so_numero(v.emitente_cep), '') AS "CEP_37",
       v.emitente_uf AS "UF_38",
       v.emitente_fone AS "fone_39",
       v.emitente_email AS "email_40",
       v.processo_emissao_versao AS "versaoModal_42",
       replace(NULLIF(v.total_quantidade_cte, 0)::text, ',', '.') AS "qCTe_69",
       replace(NULLIF(v.total_quantidade_ct, 0)::text, ',', '.') AS "qCT_70",
       replace(NULLIF(v.total_quantidade_nfe, 0)::text, ',', '.') AS "qNFe_71",
       replace(NULLIF(v.total_quantidade_nf, 0)::text, ',', '.') AS "qNF_72",
       trim(replace(to_char(v.total_valor_mercadoria_transp, 'fm999999990.00'), ',', '.')) AS "vCarga_73",
       v.total_unidade_medida_carga AS "cUnid_74",
       trim(replace(to_char(v.total_peso_bruto_carga, 'fm999999990.0000'), ',', '.')) AS "qCarga_75",
       v.informacao_fisco AS "infAdFisco_79",
       v.informacao_complementar AS "infCpl_80",
       lpad(v.tipo_carga::text, 2, '0') AS "tpCarga_200",
       v.produto_predominante AS "xProd_201",
       v.cean AS "cEAN_202",
       NULLIF(kavro.so_numero(c.codigo_ncm), '') AS "NCM_203",
       NULLIF(kavro.so_numero(v.cep_inicial), '') AS "CEP_204",
       NULLIF(kavro.so_numero(v.cep_final), '') AS "CEP_207",
       pnfe.resp_tecnico_cnpj AS "CNPJ_179",
       pnfe.resp_tecnico_contato AS "XCONTATO_180",
       pnfe.resp_tecnico_email AS "EMAIL_181",
       pnfe.resp_tecnico_fone AS "FONE_182",
       CASE WHEN COALESCE(pnfe.envia_hash_resp_tecnico, 0) = 1 THEN pnfe.id_csrt_resp_tecnico END AS "idCSRT_183",
       CASE WHEN COALESCE(pnfe.envia_hash_resp_tecnico, 0) = 1 THEN NULLIF(:hashCSRT, '') END AS "hashCSRT_184",
       v.id_mdfe AS "ID_MDFE"
  FROM kavro_fis.v_mdfe v
  LEFT JOIN kavro_fis.classificacao_fiscal c ON c.id_classificacao_fiscal = v.id_classificacao_fiscal
  JOIN kavro_nfe.parametros pnfe ON pnfe.codigo_empresa = v.codigo_empresa
 WHERE v.id_mdfe = :id_mdfe)";

// Q_TagsMDFeMunicipioCarregamento: one row per distinct town.
inline constexpr const char *TagsMunicipioCarregamento = R"(SELECT lpad(l.municipio_codigo::text, 7, '0') AS "cMunCarrega_21",
       substr(l.municipio_nome, 1, 60) AS "xMunCarrega_22",
       0 AS id
  FROM kavro_fis.mdfe_local_carregamento l
 WHERE l.id_mdfe = :id_mdfe
 GROUP BY l.municipio_codigo, l.municipio_nome
 ORDER BY 1, 2)";

// Q_TagsMDFePercurso.
inline constexpr const char *TagsPercurso = R"(SELECT p.uf AS "UFPer_24",
       0 AS id
  FROM kavro_fis.mdfe_uf_percurso p
 WHERE p.id_mdfe = :id_mdfe
 ORDER BY p.id_mdfe_uf_percurso)";

// Q_TagsMunicipioDescarga: the unloading towns of the documents carried.
inline constexpr const char *TagsMunicipioDescarga = R"(SELECT c.codigo_municipio_ibge AS "cMunDescarga_46",
       max(c.descricao) AS "xMunDescarga_47",
       0 AS id
  FROM kavro_fis.mdfe_documento d
  JOIN kavro_fin.cidade c ON c.id_cidade = d.municipio_descarregamento_id
 WHERE d.id_mdfe = :id_mdfe
 GROUP BY c.codigo_municipio_ibge
 ORDER BY c.codigo_municipio_ibge)";

// The documents of one unloading town, by kind (MODELO_TIPO 1 to 4): the
// rows of kind `tipo` (a text) of the town :codigo_municipio_ibge, with the
// `juncao` of the kind's own table.
#define DOCUMENTOS_DO_MUNICIPIO(juncao, tipo)                                                                               \
    "  FROM kavro_fis.mdfe_documento d\n"                                                                                    \
    "  JOIN kavro_fin.cidade c ON c.id_cidade = d.municipio_descarregamento_id\n" juncao                                    \
    " WHERE d.id_mdfe = :id_mdfe\n"                                                                                         \
    "   AND c.codigo_municipio_ibge = :codigo_municipio_ibge\n"                                                             \
    "   AND d.modelo_tipo = " tipo "\n"                                                                                     \
    " ORDER BY d.id_mdfe_documento"

// The key of the linked CT-e wins over the one kept on the document row. The join must stay a LEFT
// JOIN: a document with a null id_cte has no cte row, and COALESCE then falls back to
// d.chave_acesso, where an inner join would drop the document. Documents are matched to the town
// by IBGE code, as TagsMunicipioDescarga groups them, so two cidade rows sharing a code give one
// town holding the documents of both. A document without an unloading town matches no cidade row
// and appears in neither query.
inline constexpr const char *TagsCTe = R"(SELECT COALESCE(cte.chave_acesso, d.chave_acesso) AS "chCTe_49",
       0 AS id
 )" DOCUMENTOS_DO_MUNICIPIO("  LEFT JOIN kavro_fis.cte cte ON cte.id_cte = d.id_cte\n", "1");

// Needs no table besides those the macro joins, hence the empty first argument: the values come
// from the document row itself. The constant id has to stay last, because the writer skips the
// last column; without it vCarga_56 would take that place and vanish from the text. The date goes
// out without its time, so 5 March 2024 14:30 becomes 2024-03-05. The value is returned as the
// stored number, not as the to_char text used for amounts such as vCarga_73, so its written form
// is up to the field writer.
inline constexpr const char *TagsCT = R"(SELECT d.numero_documento AS "nCT_52",
       d.serie AS "serie_53",
       to_char(d.data_emissao, 'YYYY-MM-DD') AS "dEmi_55",
       d.valor_total_carga AS "vCarga_56",
       0 AS id
 )" DOCUMENTOS_DO_MUNICIPIO("", "2");

// As with the CT-e, the linked invoice's key comes first and the document's own key is the
// fallback, which again depends on the LEFT JOIN. The second key is given only for emission mode
// 5: an invoice with forma_emissao 5 returns chave_acesso_contingencia, one with 1 returns null. A
// document with no linked invoice has a null forma_emissao, the comparison is not true and the
// field is null too. The condition belongs in the CASE; moved to the WHERE it would remove the
// other invoices from the town.
inline constexpr const char *TagsNFe = R"(SELECT COALESCE(nf.chave_acesso, d.chave_acesso) AS "chNFe_58",
       CASE WHEN nf.forma_emissao = 5 THEN nf.chave_acesso_contingencia END AS "SegCodBarra_59",
       0 AS id
 )" DOCUMENTOS_DO_MUNICIPIO("  LEFT JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id_nota_fiscal\n", "3");

// Reads from both d and c, so the aliases chosen inside the macro are part of what this statement
// relies on; renaming one there breaks it. It shares valor_total_carga with the CT query, where
// the same column is written as vCarga_56 and here as vNF_66. The four kinds are fixed numbers,
// and TagsMunicipioDescarga does not filter by kind: a document whose modelo_tipo is outside 1 to
// 4 still brings its town into the text, but none of the four queries returns it. This is the
// macro's last use before it is undefined.
inline constexpr const char *TagsNF = R"(SELECT d.emitente_cnpj AS "CNPJ_61",
       c.uf AS "UF_62",
       d.numero_documento AS "nNF_63",
       d.serie AS "serie_64",
       to_char(d.data_emissao, 'YYYY-MM-DD') AS "dEmi_65",
       d.valor_total_carga AS "vNF_66",
       d.emitente_pin_suframa AS "PIN_67",
       0 AS id
 )" DOCUMENTOS_DO_MUNICIPIO("", "4");

#undef DOCUMENTOS_DO_MUNICIPIO

// Q_TagsMDFeLacre.
inline constexpr const char *TagsLacre = R"(SELECT l.lacre AS "nLacre_77",
       0 AS id
  FROM kavro_fis.mdfe_lacre l
 WHERE l.id_mdfe = :id_mdfe
 ORDER BY l.id_mdfe_lacre)";

// Q_TagsMDFeModalRodoviario: the traction unit and its owner (none when the
// vehicle is the issuer's own).
inline constexpr const char *TagsModalRodoviario = R"(SELECT lpad(v.rntrc, 8, '0') AS "RNTRC_rodo_2",
       v.veiculo1_codigo AS "cInt_rodo_5",
       v.veiculo1_placa AS "placa_rodo_6",
       v.veiculo1_tara AS "tara_rodo_7",
       v.veiculo1_capacidadekg AS "capKG_rodo_8",
       v.veiculo1_capacidadem3 AS "capM3_rodo_9",
       CASE WHEN o.outro AND v.veiculo1_proprietario_tipo = 'F' THEN v.veiculo1_proprietario_cpf_cnpj END AS "CPF_rodo_28",
       CASE WHEN o.outro AND v.veiculo1_proprietario_tipo = 'J' THEN v.veiculo1_proprietario_cpf_cnpj END AS "CNPJ_rodo_29",
       CASE WHEN o.outro THEN lpad(v.veiculo1_proprietario_rntc, 8, '0') END AS "RNTRC_rodo_11",
       CASE WHEN o.outro THEN v.veiculo1_proprietario_nome END AS "xNome_rodo_30",
       CASE WHEN o.outro THEN v.veiculo1_proprietario_ie END AS "IE_rodo_31",
       CASE WHEN o.outro THEN v.veiculo1_proprietario_uf END AS "UF_rodo_32",
       CASE WHEN o.outro THEN '2' END AS "tpProp_33",
       v.veiculo1_tipo_rodado AS "tpRod_rodo_34",
       v.veiculo1_tipo_carroceria AS "tpCar_rodo_35",
       v.veiculo1_uf AS "UF_rodo_36",
       CASE WHEN COALESCE(:NT_2021_001, 0) <> 0 THEN
            (SELECT lpad(max(p.combinacao_veicular)::text, 2, '0')
               FROM kavro_fis.mdfe_vale_pedagio p
              WHERE p.id_mdfe = v.id_mdfe) END AS "CATEGCOMBVEIC_RODO_213",
       0 AS id
  FROM kavro_fis.v_mdfe v
 CROSS JOIN LATERAL (SELECT COALESCE(v.veiculo1_outro_proprietario, 0) <> 0 AS outro) o
 WHERE v.id_mdfe = :id_mdfe)";

// Q_TagsMDFeCiotRodoviario: only complete CIOT rows.
inline constexpr const char *TagsCiot = R"(SELECT lpad(c.registro_ciot, 12, '0') AS "CIOT_rodo_3",
       c.cnpj_responsavel_ciot AS "CNPJ_rodo_161",
       0 AS id
  FROM kavro_fis.mdfe_ciot c
 WHERE c.id_mdfe = :id_mdfe
   AND NULLIF(trim(c.registro_ciot), '') IS NOT NULL
   AND NULLIF(trim(c.cnpj_responsavel_ciot), '') IS NOT NULL
 ORDER BY c.id_mdfe_ciot)";

// Q_TagsMDFeCondutor.
inline constexpr const char *TagsCondutor = R"(SELECT m.nome AS "xNome_rodo_13",
       m.cpf AS "CPF_rodo_14",
       0 AS id
  FROM kavro_fis.mdfe_motorista m
 WHERE m.id_mdfe = :id_mdfe
 ORDER BY m.id_mdfe_motorista)";

// Q_TagsMDFeReboque: the vehicles 2, 3 and 4 whose code is filled, in that
// order, each with its owner when it belongs to another party.
inline constexpr const char *TagsReboque = R"(SELECT t.codigo AS "cInt_rodo_16",
       t.placa AS "placa_rodo_17",
       t.tara AS "tara_rodo_18",
       t.kg AS "capKG_rodo_19",
       t.m3 AS "capM3_rodo_20",
       CASE WHEN t.outro AND t.tipo = 'F' THEN t.cpf_cnpj END AS "CPF_rodo_37",
       CASE WHEN t.outro AND t.tipo = 'J' THEN t.cpf_cnpj END AS "CNPJ_rodo_38",
       CASE WHEN t.outro THEN lpad(t.rntc, 8, '0') END AS "RNTRC_rodo_22",
       CASE WHEN t.outro THEN t.nome END AS "xNome_rodo_39",
       CASE WHEN t.outro THEN t.ie END AS "IE_rodo_40",
       CASE WHEN t.outro THEN t.uf_proprietario END AS "UF_rodo_41",
       CASE WHEN t.outro THEN '2' END AS "tpProp_42",
       t.carroceria AS "tpCar_rodo_43",
       t.uf AS "UF_rodo_44",
       0 AS id
  FROM kavro_fis.v_mdfe v
 CROSS JOIN LATERAL (VALUES
        (2, v.veiculo2_codigo, v.veiculo2_placa, v.veiculo2_tara, v.veiculo2_capacidadekg, v.veiculo2_capacidadem3,
         COALESCE(v.veiculo2_outro_proprietario, 0) <> 0, v.veiculo2_proprietario_tipo, v.veiculo2_proprietario_cpf_cnpj,
         v.veiculo2_proprietario_rntc, v.veiculo2_proprietario_nome, v.veiculo2_proprietario_ie,
         v.veiculo2_proprietario_uf, v.veiculo2_tipo_carroceria, v.veiculo2_uf),
        (3, v.veiculo3_codigo, v.veiculo3_placa, v.veiculo3_tara, v.veiculo3_capacidadekg, v.veiculo3_capacidadem3,
         COALESCE(v.veiculo3_outro_proprietario, 0) <> 0, v.veiculo3_proprietario_tipo, v.veiculo3_proprietario_cpf_cnpj,
         v.veiculo3_proprietario_rntc, v.veiculo3_proprietario_nome, v.veiculo3_proprietario_ie,
         v.veiculo3_proprietario_uf, v.veiculo3_tipo_carroceria, v.veiculo3_uf),
        (4, v.veiculo4_codigo, v.veiculo4_placa, v.veiculo4_tara, v.veiculo4_capacidadekg, v.veiculo4_capacidadem3,
         COALESCE(v.veiculo4_outro_proprietario, 0) <> 0, v.veiculo4_proprietario_tipo, v.veiculo4_proprietario_cpf_cnpj,
         v.veiculo4_proprietario_rntc, v.veiculo4_proprietario_nome, v.veiculo4_proprietario_ie,
         v.veiculo4_proprietario_uf, v.veiculo4_tipo_carroceria, v.veiculo4_uf))
    AS t(n, codigo, placa, tara, kg, m3, outro, tipo, cpf_cnpj, rntc, nome, ie, uf_proprietario, carroceria, uf)
 WHERE v.id_mdfe = :id_mdfe
   AND NULLIF(trim(t.codigo), '') IS NOT NULL
 ORDER BY t.n)";

// Q_TagsMDFeValePedagio.
inline constexpr const char *TagsValePedagio = R"(SELECT p.vale_pedagio_fornecedor_cnpj AS "CNPJForn_rodo_25",
       p.vale_pedagio_responsavel_cnpj AS "CNPJPg_rodo_26",
       p.vale_pedagio_num_comprovante AS "nCompra_rodo_27",
       trim(replace(to_char(p.valor, 'fm999999990.00'), ',', '.')) AS "vValePed_rodo_71",
       CASE WHEN COALESCE(:NT_2021_001, 0) <> 0 THEN p.tipo END AS "tpValePed_rodo_212",
       0 AS id
  FROM kavro_fis.mdfe_vale_pedagio p
 WHERE p.id_mdfe = :id_mdfe
 ORDER BY p.id_mdfe_vale_pedagio)";

// Q_TagsMDFeContratante: none when the MDF-e has a complete CIOT row or any
// toll voucher.
inline constexpr const char *TagsContratante = R"(SELECT c.cpf_contratante AS "CPF_rodo_172",
       c.cnpj_contratante AS "CNPJ_rodo_173",
       c.nome_contratante AS "xNome_210",
       c.id_estrangeiro AS "idEstrangeiro_211",
       CASE WHEN COALESCE(:NT_2022_001, 0) = 1 THEN c.numero_contrato END AS "NroContrato_219",
       CASE WHEN COALESCE(:NT_2022_001, 0) = 1 THEN
            trim(replace(to_char(c.valor_global_contrato, 'FM99999999990.00'), ',', '.')) END AS "vContratoGlobal_220",
       0 AS id
  FROM kavro_fis.mdfe_contratante c
 WHERE c.id_mdfe = :id_mdfe
   AND NOT EXISTS (SELECT 1
                     FROM kavro_fis.mdfe_ciot ci
                    WHERE ci.id_mdfe = c.id_mdfe
                      AND NULLIF(trim(ci.registro_ciot), '') IS NOT NULL
                      AND NULLIF(trim(ci.cnpj_responsavel_ciot), '') IS NOT NULL)
   AND NOT EXISTS (SELECT 1 FROM kavro_fis.mdfe_vale_pedagio p WHERE p.id_mdfe = c.id_mdfe)
 ORDER BY c.id_mdfe_contratante)";

// Q_TagsMDFeSeguro: the responsible 4 is written as 1 and 5 as 2.
inline constexpr const char *TagsSeguro = R"(SELECT CASE s.responsavel_seguro WHEN 4 THEN 1 WHEN 5 THEN 2
                                    ELSE s.responsavel_seguro END AS "respSeg_153",
       s.cnpj_responsavel AS "CNPJ_154",
       s.nome_seguradora AS "xSeg_156",
       s.cnpj_seguradora AS "CNPJ_157",
       s.numero_apolice AS "nApol_158",
       s.id_mdfe_seguro
  FROM kavro_fis.mdfe_seguro s
 WHERE s.id_mdfe = :id_mdfe
 ORDER BY s.id_mdfe_seguro)";

// Q_TagsMDFeAverbacao: the registrations of one insurance row, blank ones
// left out.
inline constexpr const char *TagsAverbacao = R"(SELECT a.numero_averbacao AS "nAver_159",
       a.id_mdfe_seguro
  FROM kavro_fis.mdfe_seguro_averbacao a
 WHERE a.id_mdfe_seguro = :id_mdfe_seguro
   AND NULLIF(trim(a.numero_averbacao), '') IS NOT NULL
 ORDER BY a.id_mdfe_seguro_averbacao)";

// Q_TagsMDFeInfPag: the freight payments; the payer's CPF or CNPJ in digits.
inline constexpr const char *TagsInfPag = R"(SELECT e.nome AS "xnome_185",
       CASE WHEN e.tipo_entidade = 'F' THEN NULLIF(kavro.so_numero(e.cpf_cnpj), '') END AS "CPF_186",
       CASE WHEN e.tipo_entidade = 'J' THEN NULLIF(kavro.so_numero(e.cpf_cnpj), '') END AS "CNPJ_187",
       CASE WHEN e.tipo_entidade = 'E' THEN e.cpf_cnpj END AS "idEstrangeiro_188",
       trim(replace(to_char(COALESCE(pf.valor_contrato, 0), 'FM99999999990.00'), ',', '.')) AS "vContrato_189",
       CASE WHEN n.nt1 AND pf.transporte_alto_desempenho = 1 THEN pf.transporte_alto_desempenho END AS "indAltoDesemp_214",
       pf.tipo_pagamento AS "indPag_190",
       CASE WHEN n.nt1 THEN pf.chave_pix END AS "PIX_215",
       CASE WHEN NOT n.pix THEN lpad(pf.codigo_banco, 3, '0') END AS "codBanco_191",
       CASE WHEN NOT n.pix THEN pf.agencia || COALESCE(pf.digito_agencia, '') END AS "codAgencia_192",
       CASE WHEN NOT n.pix THEN pf.cnpj_epef END AS "CNPJIPEF_193",
       CASE WHEN n.nt2 AND pf.tipo_pagamento = 1 THEN
            trim(replace(to_char(COALESCE(pf.valor_adiantamento, 0), 'FM99999999990.00'), ',', '.')) END AS "vAdiant_216",
       CASE WHEN n.nt2022 AND pf.permite_antecipar_adiantamento > 0 THEN pf.permite_antecipar_adiantamento END
           AS "indAntecipaAdiant_217",
       CASE WHEN n.nt2022 THEN COALESCE(pf.antecipacao_parcela, 0) END AS "tpAntecip_218",
       0 AS id
  FROM kavro_fis.mdfe_pagamento_frete pf
  JOIN kavro_fis.mdfe m ON m.id_mdfe = pf.id_mdfe
  LEFT JOIN kavro_ven.entidade e ON e.id_entidade = pf.id_responsavel_pagamento
 CROSS JOIN LATERAL (SELECT COALESCE(:NT_2021_001, 0) = 1 AS nt1,
                            COALESCE(:NT_2021_002, 0) = 1 AS nt2,
                            COALESCE(:NT_2022_001, 0) = 1 AS nt2022,
                            COALESCE(:NT_2021_001, 0) = 1 AND NULLIF(trim(pf.chave_pix), '') IS NOT NULL AS pix) n
 WHERE pf.id_mdfe = :id_mdfe
 ORDER BY pf.id_mdfe_pagamento_frete)";

// Q_TagsMDFeComp: the components of all the MDF-e's freight payments.
inline constexpr const char *TagsComp = R"(SELECT lpad(c.tipo_componente::text, 2, '0') AS "tpComp_194",
       trim(replace(to_char(c.valor_componente, 'FM99999999990.00'), ',', '.')) AS "vComp_195",
       substr(t.descricao, 1, 60) AS "xComp_196",
       0 AS id
  FROM kavro_fis.mdfe_componentes_pag_frete c
  JOIN kavro_fis.mdfe_pagamento_frete pf ON pf.id_mdfe_pagamento_frete = c.id_mdfe_pagamento_frete
  JOIN kavro_fis.v_tipo_componente_frete t ON t.tipo_componente = c.tipo_componente
 WHERE pf.id_mdfe = :id_mdfe
 ORDER BY pf.id_mdfe_pagamento_frete, c.id_mdfe_componentes_pag_frete)";

// Q_TagsMDFeInfPrazo: the instalments of the payments by instalments, by
// due date.
inline constexpr const char *TagsInfPrazo = R"(SELECT lpad((row_number() OVER (ORDER BY p.data_vencimento, p.id_mdfe_pagamento_prazo))::text, 3, '0')
           AS "nParcela_197",
       to_char(p.data_vencimento, 'YYYY-MM-DD') AS "dVenc_198",
       trim(replace(to_char(p.valor_contrato, 'FM99999999990.00'), ',', '.')) AS "vParcela_199",
       0 AS id
  FROM kavro_fis.mdfe_pagamento_prazo p
  JOIN kavro_fis.mdfe_pagamento_frete pf ON pf.id_mdfe_pagamento_frete = p.id_mdfe_pagamento_frete
 WHERE pf.id_mdfe = :id_mdfe
   AND COALESCE(pf.tipo_pagamento, 0) = 1
 ORDER BY p.data_vencimento, p.id_mdfe_pagamento_prazo)";

// The one statement here that writes. It replaces the whole stored text, so building the MDF-e
// again leaves only the latest version. There is no condition on situacao_mdfe and the situation
// is not changed: the text is stored whatever state the MDF-e is in, and moving it between states
// is left to the statements of SituacaoMDFeSQL. An id that does not exist updates no row and is no
// error to the database. Both parameter names matter to the caller, which passes the key's name as
// a text beside this statement.
inline constexpr const char *GravaTX2 = "UPDATE kavro_fis.mdfe SET arquivo_tx2 = :tx2 WHERE id_mdfe = :id_mdfe";

} // namespace TX2MDFeSQL
