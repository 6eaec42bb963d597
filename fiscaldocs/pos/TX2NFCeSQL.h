/*
 * These PostgreSQL statements feed one another through binds: DadosCupom runs first and supplies
 * the company, model, layouts and code-900 flag that the others need. The header, items and
 * payments work out their conditions once per row in a lateral subquery named f, and a column that
 * does not apply gives NULL. The header's INDINTERMED_B25C later returns as ENVIOU_B25C, where "1"
 * makes the payments and the YB part take the category's CNPJ. Renaming an alias changes a key of
 * the text and also breaks code that reads it by name, such as ID_A03 or TPAG_YA02.
 */
#pragma once

// The queries of a coupon's text (NFC-e, or the NF-e of the same coupon).
// Their aliases are the text's keys, quoted in capitals as the point-of-sale
// database reports them; the last column of each is the coupon's id, which
// the writer never writes. They run on the point-of-sale connection, except
// the intermediary part, which the library's main database answers.
//
// Binds: P_ID_CUPOM; PTIPO_ENVIO "NFCE" or "NFE"; PVERSAO_XML (the NFC-e
// layout) and PVERSAO_XML_NFE (the NF-e layout) of the till's parameters;
// EMPRESA; MODELO_DOC (the coupon's model, "65" when it has none); AMBIENTE
// (the environment's letter). "In force" is the server's day on or after the
// date of kavro_pdv.datavigencianotatecnica.
namespace TX2NFCeSQL {

// The coupon's company, its model code, whether an item carries ICMS code
// 900, the till's print form and printer, and its e-mail and change.
inline constexpr const char *DadosCupom = R"(SELECT c.codigo_empresa,
       COALESCE(m.codigo, '65') AS modelo,
       CASE WHEN EXISTS (SELECT 1 FROM kavro_pdv.cupom_item i
                          WHERE i.id_cupom = c.id_cupom AND i.icms_cst = '900') THEN 1 ELSE 0 END AS existe_cst900,
       c.email,
       c.sequencial_categoria_pedido,
       pdv.forma_impressao,
       pdv.nfce_impressora,
       p.versao_xml,
       p.versao_xml_nfce
  FROM kavro_pdv.cupom c
  LEFT JOIN kavro_pdv.modelo_documento_efd m ON m.id_modelo_documento_efd = c.id_modelo_documento_efd
  LEFT JOIN kavro_pdv.pdv pdv ON pdv.sequencial_pdv = c.sequencial_pdv
  LEFT JOIN kavro_pdv.parametros p ON p.codigo_empresa = c.codigo_empresa
 WHERE c.id_cupom = :P_ID_CUPOM)";

// The header. "atual": an NFC-e, or an NF-e of layout 3.10 or 4.00;
// "sem_cliente": the coupon's CPF is "00000000000".
inline constexpr const char *Cabecalho = R"(SELECT :PTIPO_ENVIO || c.chave_acesso AS "ID_A03",
       CASE WHEN f.nfe THEN p.versao_xml ELSE p.versao_xml_nfce END AS "VERSAO_A02",
       substr(cid_e.codigo_ibge::text, 1, 2) AS "CUF_B02",
       COALESCE(c.senha_chave_acesso, c.id_cupom)::text AS "CNF_B03",
       (SELECT substr(x.codigo_natureza_operacao || ' ' || COALESCE(n.descricao, ''), 1, 60)
          FROM (SELECT i.codigo_natureza_operacao, sum(i.valor_total) AS total
                  FROM kavro_pdv.cupom_item i
                 WHERE i.id_cupom = c.id_cupom
                 GROUP BY i.codigo_natureza_operacao
                 ORDER BY total DESC, i.codigo_natureza_operacao
                 LIMIT 1) x
          LEFT JOIN kavro_pdv.natureza_operacao n ON n.codigo_natureza_operacao = x.codigo_natureza_operacao) AS "NATOP_B04",
       CASE WHEN :PVERSAO_XML_NFE = '3.10' THEN kavro_pdv.retorna_forma_pgto_nfce(c.id_cupom) END AS "INDPAG_B05",
       c.codigo_modelo_documento AS "MOD_B06",
       CASE WHEN f.nfe THEN pv.serie_nfe ELSE c.serie END AS "SERIE_B07",
       CASE WHEN f.nfe THEN c.numero_documento ELSE c.numero_cupom END::text AS "NNF_B08",
       CASE WHEN f.atual THEN kavro_pdv.format_date_nfce(c.data_emissao) END AS "DHEMI_B09",
       CASE WHEN NOT f.atual THEN to_char(c.data_emissao, 'YYYY-MM-DD"T"HH24:MI:SS') END AS "DEMI_B09",
       '1' AS "TPNF_B11",
       CASE WHEN f.atual THEN '1' END AS "IDDEST_B11A",
       cid_e.codigo_ibge::text AS "CMUNFG_B12",
       CASE WHEN f.nfe THEN '1' ELSE '4' END AS "TPIMP_B21",
       c.tipo_emissao_nfce::text AS "TPEMIS_B22",
       substr(c.chave_acesso, 44, 1) AS "CDV_B23",
       p.identificacao_ambiente_nfce::text AS "TPAMB_B24",
       '1' AS "FINNFE_B25",
       CASE WHEN f.atual THEN '1' END AS "INDFINAL_B25A",
       f.indpres AS "INDPRES_B25B",
       CASE WHEN f.vigente_110 AND f.indpres IN ('1', '2', '3', '4', '9') THEN COALESCE(cp.utiliza_intermediador, 0)::text
            WHEN NOT f.vigente_110 AND f.vigente_100 AND f.indpres IN ('2', '3', '4', '9')
            THEN COALESCE(cp.utiliza_intermediador, 0)::text
       END AS "INDINTERMED_B25C",
       '0' AS "PROCEMI_B26",
       '0' AS "VERPROC_B27",
       lpad(kavro_pdv.so_numero(e.cnpj), 14, '0') AS "CNPJ_C02",
       e.razao_social AS "XNOME_C03",
       e.nome_fantasia AS "XFANT_C04",
       trim(e.endereco) AS "XLGR_C06",
       COALESCE(NULLIF(trim(e.numero), ''), 'SN') AS "NRO_C07",
       trim(e.bairro) AS "XBAIRRO_C09",
       cid_e.codigo_ibge::text AS "CMUN_C10",
       trim(e.cidade) AS "XMUN_C11",
       e.uf AS "UF_C12",
       replace(e.cep, '-', '') AS "CEP_C13",
       '1058' AS "CPAIS_C14",
       'BRASIL' AS "XPAIS_C15",
       substr(lpad(kavro_pdv.so_numero(e.fone), 12, '0'), 2) AS "FONE_C16",
       kavro_pdv.so_numero(e.inscricao_estadual) AS "IE_C17",
       e.regime_tributario::text AS "CRT_C21",
       CASE WHEN pr.cnpj IS NULL THEN
                CASE WHEN length(c.cpf) = 14 AND c.cpf <> '00000000000' AND COALESCE(cid_c.uf, '') <> 'EX' THEN c.cpf END
            WHEN c.cpf IS NOT NULL THEN kavro_pdv.so_numero(pr.cnpj)
       END AS "CNPJ_E02",
       CASE WHEN pr.cnpj IS NULL AND length(c.cpf) < 14 AND c.cpf <> '00000000000' AND COALESCE(cid_c.uf, '') <> 'EX'
            THEN c.cpf END AS "CPF_E03",
       CASE WHEN f.sem_cliente THEN NULL
            WHEN p.identificacao_ambiente_nfce = 2 THEN 'NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL'
            ELSE cl.razao_social END AS "XNOME_E04",
       CASE WHEN f.sem_cliente THEN NULL
            WHEN f.propriedade THEN trim(pr.endereco) ELSE trim(cl.endereco) END AS "XLGR_E06",
       CASE WHEN f.sem_cliente THEN NULL
            ELSE COALESCE(NULLIF(trim(CASE WHEN f.propriedade THEN pr.numero ELSE cl.numero END), ''), 'S/N') END AS "NRO_E07",
       CASE WHEN f.sem_cliente THEN NULL
            WHEN f.propriedade THEN pr.bairro ELSE trim(cl.bairro) END AS "XBAIRRO_E09",
       CASE WHEN f.sem_cliente THEN NULL
            WHEN f.propriedade THEN cid_p.codigo_ibge::text ELSE cid_c.codigo_ibge::text END AS "CMUN_E10",
       CASE WHEN f.sem_cliente THEN NULL
            WHEN f.propriedade THEN cid_p.nome ELSE initcap(trim(cl.cidade)) END AS "XMUN_E11",
       CASE WHEN f.sem_cliente THEN NULL
            WHEN f.propriedade THEN cid_p.uf ELSE cid_c.uf END AS "UF_E12",
       CASE WHEN f.sem_cliente THEN NULL
            ELSE replace(CASE WHEN f.propriedade THEN pr.cep ELSE cl.cep END, '-', '') END AS "CEP_E13",
       CASE WHEN NOT f.sem_cliente THEN '1058' END AS "CPAIS_E14",
       CASE WHEN NOT f.sem_cliente THEN 'BRASIL' END AS "XPAIS_E15",
       CASE WHEN f.sem_cliente THEN NULL
            ELSE substr(lpad(kavro_pdv.so_numero(CASE WHEN f.propriedade THEN pr.telefone ELSE cl.fone END), 12, '0'), 2)
       END AS "FONE_E16",
       CASE WHEN NOT f.nfe THEN NULL
            WHEN :PVERSAO_XML_NFE IN ('3.10', '4.00') AND f.ie_vazia THEN NULL
            ELSE kavro_pdv.so_numero(f.ie) END AS "IE_E17",
       CASE WHEN NOT f.nfe THEN CASE WHEN :PVERSAO_XML = '3.00' THEN NULL ELSE '9' END
            WHEN :PVERSAO_XML_NFE IN ('3.10', '4.00') THEN
                CASE WHEN cl.tipo_pessoa IN ('E', 'F') OR en.nao_contribuinte_icms = 1 THEN '9'
                     WHEN f.ie_vazia THEN '2' ELSE '1' END
       END AS "INDIEDEST_E16A",
       CASE WHEN NOT f.sem_cliente THEN NULLIF(cl.suframa, '') END AS "ISUF_E18",
       c.observacoes AS "INFCPL_Z03",
       CASE WHEN NOT f.nfe AND :PVERSAO_XML <> '3.10' THEN
                kavro_pdv.format_valor_nfce(COALESCE((SELECT sum(i.valor_desoneracao_beneficio) FROM kavro_pdv.cupom_item i
                                                       WHERE i.id_cupom = c.id_cupom), 0), 2)
       END AS "VICMSDESON_W04A",
       CASE WHEN :PVERSAO_XML = '3.10' THEN NULL ELSE '0.00' END AS "VFCP_W04H",
       p.cnpj_resp_tecnico AS "CNPJ_ZD02",
       p.nome_resp_tecnico AS "XCONTATO_ZD04",
       p.email_resp_tecnico AS "EMAIL_ZD05",
       p.fone_resp_tecnico AS "FONE_ZD06",
       c.id_cupom
  FROM kavro_pdv.cupom c
  LEFT JOIN kavro_pdv.categoria_pedido cp ON cp.sequencial_categoria_pedido = c.sequencial_categoria_pedido
  LEFT JOIN kavro_pdv.parametros p ON p.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_pdv.parametros_venda pv ON pv.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_pdv.empresa e ON e.codigo_empresa = c.codigo_empresa
  LEFT JOIN kavro_pdv.cep cep_e ON cep_e.cep = e.cep
  LEFT JOIN kavro_pdv.cidade cid_e ON cid_e.id_cidade = cep_e.id_cidade
  LEFT JOIN kavro_pdv.cliente cl ON cl.codigo_cliente = c.codigo_cliente
  LEFT JOIN kavro_pdv.entidade en ON en.id_entidade = cl.id_entidade
  LEFT JOIN kavro_pdv.cep cep_c ON cep_c.cep = cl.cep
  LEFT JOIN kavro_pdv.cidade cid_c ON cid_c.id_cidade = cep_c.id_cidade
  LEFT JOIN kavro_pdv.propriedade_rural pr ON pr.id_propriedade_rural = c.id_propriedade_rural
  LEFT JOIN kavro_pdv.cep cep_p ON cep_p.cep = pr.cep
  LEFT JOIN kavro_pdv.cidade cid_p ON cid_p.id_cidade = cep_p.id_cidade
 CROSS JOIN LATERAL (
       SELECT t.*,
              CASE WHEN t.atual THEN '1' END AS indpres,
              upper(trim(COALESCE(t.ie, ''))) IN ('', 'ISENTO', 'ISENTA') OR kavro_pdv.so_numero(t.ie) = '' AS ie_vazia
         FROM (SELECT :PTIPO_ENVIO = 'NFE' AS nfe,
                      (:PTIPO_ENVIO <> 'NFE' OR :PVERSAO_XML_NFE IN ('3.10', '4.00')) AS atual,
                      c.cpf = '00000000000' AS sem_cliente,
                      c.id_propriedade_rural IS NOT NULL AS propriedade,
                      COALESCE(NULLIF(trim(c.inscricao_estadual), ''), trim(cl.inscricao_estadual)) AS ie,
                      COALESCE(date_trunc('day', kavro.sysdate())
                                   >= kavro_pdv.datavigencianotatecnica('2020.006', :EMPRESA, :MODELO_DOC, 1.10, :AMBIENTE),
                               false) AS vigente_110,
                      COALESCE(date_trunc('day', kavro.sysdate())
                                   >= kavro_pdv.datavigencianotatecnica('2020.006', :EMPRESA, :MODELO_DOC, 1.00, :AMBIENTE),
                               false) AS vigente_100) t) f
 WHERE c.id_cupom = :P_ID_CUPOM)";

// The ICMS code lists of the totals and items.
#define TX2NFCE_LISTA_B "'000','010','020','051','070','090','100','110','120','151','170','190','200','210','220','251','270','290','900'"
// Selects the items whose icms_st_base_calculo counts in VBCST_W05: with 100.00 on code '010' and
// 50.00 on '000', the total is 100.00. VST_W06 sums without this filter. The raw string before the
// macro ends right after "IN (", and the one after it begins with the closing parenthesis, so the
// joined literals read IN ('010',...,'900'). The macro must therefore stay a plain quoted literal
// without parentheses of its own. Itens writes out its own lista_s, so an edit here does not reach
// the item lines, whereas TX2NFCE_LISTA_B is shared by both statements.
#define TX2NFCE_LISTA_S_TOTAIS "'010','030','070','090','110','130','170','190','201','202','210','230','270','290','900'"

// The totals over the coupon's items. A coupon imports nothing: its import
// tax is zero (the IPI is in VIPI_W12 and in the note's total).
inline constexpr const char *Totais = R"(SELECT CASE WHEN COALESCE(sum(i.icms_base_calculo), 0) = 0
                 OR (e.regime_tributario = 1 AND :PEXISTECST900 = 0) THEN '0.00'
            ELSE kavro_pdv.format_valor_nfce(COALESCE(sum(i.icms_base_calculo)
                                                      FILTER (WHERE i.icms_cst IN ()" TX2NFCE_LISTA_B R"()), 0), 2)
       END AS "VBC_W03",
       kavro_pdv.format_valor_nfce(COALESCE(sum(i.icms_valor) FILTER (WHERE i.icms_cst IN ()" TX2NFCE_LISTA_B R"()), 0), 2) AS "VICMS_W04",
       kavro_pdv.format_valor_nfce(COALESCE(sum(i.icms_st_base_calculo)
                                            FILTER (WHERE i.icms_cst IN ()" TX2NFCE_LISTA_S_TOTAIS R"()), 0), 2) AS "VBCST_W05",
       kavro_pdv.format_valor_nfce(COALESCE(sum(i.icms_st_valor), 0), 2) AS "VST_W06",
       CASE WHEN :PVERSAO_XML_NFE = '3.10' THEN NULL ELSE '0.00' END AS "VFCPST_W06A",
       CASE WHEN :PVERSAO_XML_NFE = '3.10' THEN NULL ELSE '0.00' END AS "VFCPSTRET_W06B",
       kavro_pdv.format_valor_nfce(COALESCE(sum(i.valor_bruto), 0), 2) AS "VPROD_W07",
       '0.00' AS "VII_W11",
       kavro_pdv.format_valor_nfce(COALESCE(sum(i.ipi_valor), 0), 2) AS "VIPI_W12",
       CASE WHEN :PVERSAO_XML_NFE = '3.10' THEN NULL ELSE '0.00' END AS "VIPIDEVOL_W12A",
       kavro_pdv.format_valor_nfce(COALESCE(sum(i.pis_valor), 0), 2) AS "VPIS_W13",
       kavro_pdv.format_valor_nfce(COALESCE(sum(i.cofins_valor), 0), 2) AS "VCOFINS_W14",
       kavro_pdv.format_valor_nfce(COALESCE(sum(COALESCE(i.valor_acrescimo, 0) + COALESCE(i.valor_acrescimo_venda, 0)), 0), 2) AS "VOUTRO_W15",
       kavro_pdv.format_valor_nfce(COALESCE(sum(COALESCE(i.valor_desconto, 0) + COALESCE(i.valor_desconto_venda, 0)), 0), 2) AS "VDESC_W10",
       kavro_pdv.format_valor_nfce(COALESCE(sum(COALESCE(i.valor_bruto, 0) - COALESCE(i.valor_desconto, 0)
                                                - COALESCE(i.valor_desconto_venda, 0) + COALESCE(i.icms_st_valor, 0)
                                                + COALESCE(i.valor_acrescimo, 0) + COALESCE(i.valor_acrescimo_venda, 0)
                                                + COALESCE(i.ipi_valor, 0)), 0), 2) AS "VNF_W16",
       kavro_pdv.format_valor_nfce(COALESCE(sum(CASE WHEN i.valor_aproximado_tributos > 0 THEN i.valor_aproximado_tributos
                                                     ELSE COALESCE(i.valor_total_tributos, 0) END), 0), 2) AS "VTOTTRIB_W16A",
       kavro_pdv.format_valor_nfce(COALESCE(sum(i.valor_desoneracao_beneficio), 0), 2) AS "VICMSDESON_W04A",
       CASE WHEN :PVERSAO_XML_NFE = '3.10' THEN NULL ELSE '0.00' END AS "VFCP_W04H",
       '0.00' AS "VFRETE_W08",
       '0.00' AS "VSEG_W09",
       '9' AS "MODFRETE_X02",
       c.id_cupom
  FROM kavro_pdv.cupom c
  JOIN kavro_pdv.cupom_item i ON i.id_cupom = c.id_cupom
  LEFT JOIN kavro_pdv.empresa e ON e.codigo_empresa = c.codigo_empresa
 WHERE c.id_cupom = :P_ID_CUPOM
 GROUP BY c.id_cupom, e.regime_tributario)";

// Layout 3.10: the change, written after "SALVAR".
inline constexpr const char *Troco = R"(SELECT kavro_pdv.format_valor_nfce(COALESCE(c.valor_troco, 0), 2) AS "ValorTroco",
       c.id_cupom
  FROM kavro_pdv.cupom c
 WHERE c.id_cupom = :P_ID_CUPOM)";

// One row per item, numbered by its order of entry. "v3": the coupon's layout
// (NF-e's for a coupon of type NFE, else the NFC-e's) begins with "3".
inline constexpr const char *Itens = R"(SELECT row_number() OVER (ORDER BY i.sequencial_ins, i.id_cupom_item)::text AS "NITEM_H02",
       CASE WHEN f.v3 THEN ' ' ELSE i.codigo_barra END AS "CEAN_I03",
       pr.codigo_produto::text AS "CPROD_I02",
       CASE WHEN p.identificacao_ambiente_nfce = 2
                 AND i.sequencial_ins = (SELECT min(i2.sequencial_ins) FROM kavro_pdv.cupom_item i2 WHERE i2.id_cupom = c.id_cupom)
            THEN 'NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL'
            ELSE pr.descricao END AS "XPROD_I04",
       CASE WHEN trim(cf.ncm) = '99' THEN '99' ELSE lpad(trim(replace(cf.ncm, '.', '')), 8, '0') END AS "NCM_I05",
       lpad(trim(replace(cf.cest, '.', '')), 7, '0') AS "CEST_I05C",
       NULL::varchar AS "INDESCALA_I05D",
       NULL::varchar AS "CNPJFAB_I05E",
       CASE WHEN f.v3 THEN NULL ELSE i.codigo_beneficio_icms END AS "CBENEF_I05F",
       NULL::varchar AS "EXTIPI_I06",
       i.codigo_natureza_operacao::text AS "CFOP_I08",
       pr.codigo_unidade_medida AS "UCOM_I09",
       kavro_pdv.format_valor_nfce(i.quantidade, 4) AS "QCOM_I10",
       kavro_pdv.format_valor_nfce(i.valor_unitario, 4) AS "VUNCOM_I10A",
       kavro_pdv.format_valor_nfce(i.valor_bruto, 2) AS "VPROD_I11",
       CASE WHEN f.v3 THEN NULL ELSE i.codigo_barra END AS "CEANTRIB_I12",
       pr.codigo_unidade_medida AS "UTRIB_I13",
       kavro_pdv.format_valor_nfce(i.quantidade, 4) AS "QTRIB_I14",
       kavro_pdv.format_valor_nfce(i.valor_unitario, 4) AS "VUNTRIB_I14A",
       CASE WHEN i.icms_cst IN ('000','010','020','030','040','041','050','051','060','070','090','100','101','102','110',
                                '120','130','140','141','150','151','160','170','190','200','201','202','210','220','230',
                                '240','241','250','251','260','270','290','500','900')
            THEN (CASE WHEN i.origem = 9 THEN 0 ELSE i.origem END)::text END AS "ORIG_N11",
       CASE WHEN i.icms_cst IN ('000','010','020','030','040','041','050','051','060','070','090','100','110','120','130',
                                '140','141','150','151','160','170','190','200','210','220','230','240','241','250','251',
                                '260','270','290')
            THEN right(i.icms_cst, 2) END AS "CST_N12",
       CASE WHEN f.lista_b THEN i.origem::text END AS "MODBC_N13",
       CASE WHEN f.lista_b THEN kavro_pdv.format_valor_nfce(i.icms_base_calculo, 2) END AS "VBC_N15",
       CASE WHEN f.lista_b THEN kavro_pdv.format_valor_nfce(i.icms_aliquota, 2) END AS "PICMS_N16",
       CASE WHEN f.lista_b THEN kavro_pdv.format_valor_nfce(i.icms_valor, 2) END AS "VICMS_N17",
       CASE WHEN NOT f.v3 AND i.valor_desoneracao_beneficio > 0
                 AND i.icms_cst IN ('020','030','040','041','050','070','090','120','130','140','141','150','170','190',
                                    '220','230','240','241','250','270','290')
            THEN kavro_pdv.format_valor_nfce(i.valor_desoneracao_beneficio, 2) END AS "VICMSDESON_N28A",
       CASE WHEN NOT f.v3
                 AND ((i.icms_cst IN ('030','130','230','330','430','530','630','730','830','040','140','240','340','440',
                                      '540','640','740','840','041','141','241','341','441','541','641','741','841','051',
                                      '151','251','351','451','551','651','751','851')
                       AND i.valor_desoneracao_beneficio IS NOT NULL)
                      OR (i.codigo_beneficio_icms IS NOT NULL AND i.valor_desoneracao_beneficio IS NOT NULL
                          AND i.icms_modalidade IS NOT NULL))
            THEN i.icms_modalidade::text END AS "MOTDESICMS_N28",
       CASE WHEN f.lista_s THEN i.icms_modalidade::text END AS "MODBCST_N18",
       CASE WHEN i.icms_cst IN ('201', '202') THEN kavro_pdv.format_valor_nfce(i.icms_st_margem_lucro, 2) END AS "PMVAST_N19",
       CASE WHEN f.lista_s THEN kavro_pdv.format_valor_nfce(i.icms_st_base_calculo, 2) END AS "VBCST_N21",
       CASE WHEN f.lista_s THEN kavro_pdv.format_valor_nfce(i.icms_aliquota, 2) END AS "PICMSST_N22",
       CASE WHEN f.lista_s THEN kavro_pdv.format_valor_nfce(i.icms_st_valor, 2) END AS "VICMSST_N23",
       CASE WHEN i.icms_cst IN ('020','051','070','090','120','151','170','190','220','251','270','290','900')
                 AND i.icms_aliquota_reducao <> 0
            THEN kavro_pdv.format_valor_nfce(i.icms_aliquota_reducao, 2) END AS "PREDBC_N14",
       CASE WHEN i.icms_cst IN ('101','102','201','202','500','900') THEN i.icms_cst END AS "CSOSN_N12A",
       CASE WHEN i.icms_cst IN ('101','201','900') AND i.icms_aliquota <> 0 THEN i.icms_aliquota::text END AS "PCREDSN_N29",
       CASE WHEN i.icms_cst IN ('101','201','900') AND i.icms_valor <> 0 THEN i.icms_valor::text END AS "VCREDICMSSN_N30",
       CASE WHEN c.tipo_nota = 'NFCE' THEN NULL ELSE '999' END AS "CENQ_O06",
       CASE WHEN c.tipo_nota <> 'NFCE' AND i.ipi_valor > 0 THEN right(i.ipi_cst, 2) END AS "CST_O09",
       CASE WHEN c.tipo_nota <> 'NFCE' THEN kavro_pdv.format_valor_nfce(i.ipi_base_calculo, 2) END AS "VBC_O10",
       CASE WHEN c.tipo_nota <> 'NFCE' THEN i.ipi_aliquota::text END AS "PIPI_O13",
       CASE WHEN c.tipo_nota <> 'NFCE' THEN kavro_pdv.format_valor_nfce(i.ipi_valor, 2) END AS "VIPI_O14",
       i.pis_cst AS "CST_Q06",
       CASE WHEN f.pis_tributado THEN kavro_pdv.format_valor_nfce(i.pis_base_calculo, 2) END AS "VBC_Q07",
       CASE WHEN f.pis_tributado THEN kavro_pdv.format_valor_nfce(i.pis_aliquota, 2) END AS "PPIS_Q08",
       CASE WHEN f.pis_tributado OR i.pis_cst = '03' THEN kavro_pdv.format_valor_nfce(i.pis_valor, 2) END AS "VPIS_Q09",
       CASE WHEN i.pis_cst = '03' THEN i.quantidade::text END AS "QBCPROD_Q10",
       CASE WHEN i.pis_cst = '03' THEN kavro_pdv.format_valor_nfce(i.pis_valor, 2) END AS "VALIQPROD_Q11",
       i.cofins_cst AS "CST_S06",
       CASE WHEN f.cofins_tributado THEN kavro_pdv.format_valor_nfce(i.cofins_base_calculo, 2) END AS "VBC_S07",
       CASE WHEN f.cofins_tributado THEN kavro_pdv.format_valor_nfce(i.cofins_aliquota, 2) END AS "PCOFINS_S08",
       CASE WHEN f.cofins_tributado OR i.cofins_cst = '03' THEN kavro_pdv.format_valor_nfce(i.cofins_valor, 2) END AS "VCOFINS_S11",
       CASE WHEN i.cofins_cst = '03' THEN kavro_pdv.format_valor_nfce(i.quantidade, 2) END AS "QBCPROD_S09",
       CASE WHEN i.cofins_cst = '03' THEN kavro_pdv.format_valor_nfce(i.cofins_valor, 2) END AS "VALIQPROD_S10",
       CASE WHEN COALESCE(i.valor_desconto, 0) = 0 AND COALESCE(i.valor_desconto_venda, 0) = 0 THEN NULL
            ELSE kavro_pdv.format_valor_nfce(COALESCE(i.valor_desconto, 0) + COALESCE(i.valor_desconto_venda, 0), 2)
       END AS "VDESC_I17",
       CASE WHEN COALESCE(i.valor_acrescimo, 0) = 0 AND COALESCE(i.valor_acrescimo_venda, 0) = 0 THEN NULL
            ELSE kavro_pdv.format_valor_nfce(COALESCE(i.valor_acrescimo, 0) + COALESCE(i.valor_acrescimo_venda, 0), 2)
       END AS "VOUTRO_I17A",
       '1' AS "INDTOT_I17B",
       kavro_pdv.format_valor_nfce(CASE WHEN i.valor_aproximado_tributos > 0 THEN i.valor_aproximado_tributos
                                        ELSE COALESCE(i.valor_total_tributos, 0) END, 2) AS "VTOTTRIB_M02",
       c.id_cupom
  FROM kavro_pdv.cupom c
  JOIN kavro_pdv.cupom_item i ON i.id_cupom = c.id_cupom
  JOIN kavro_pdv.produto pr ON pr.codigo_produto = i.codigo_produto
  LEFT JOIN kavro_pdv.classificacao_fiscal cf ON cf.id_classificacao_fiscal = pr.id_classificacao_fiscal
  LEFT JOIN kavro_pdv.parametros p ON p.codigo_empresa = c.codigo_empresa
 CROSS JOIN LATERAL (
       SELECT (CASE WHEN c.tipo_nota = 'NFE' THEN p.versao_xml ELSE p.versao_xml_nfce END) LIKE '3%' AS v3,
              i.icms_cst IN ()" TX2NFCE_LISTA_B R"() AS lista_b,
              i.icms_cst IN ('010','030','070','110','130','170','190','201','202','210','230','270','290','900') AS lista_s,
              COALESCE(i.pis_cst IN ('01', '02') OR i.pis_cst NOT IN ('01','02','03','04','06','07','08','09'), false)
                  AS pis_tributado,
              COALESCE(i.cofins_cst IN ('01', '02') OR i.cofins_cst NOT IN ('01','02','03','04','06','07','08','09'), false)
                  AS cofins_tributado) f
 WHERE c.id_cupom = :P_ID_CUPOM
 ORDER BY i.sequencial_ins, i.id_cupom_item)";

// The payment parts: first the card receipts of the till's terminal (a sale
// "CRT" and no cancellation "CNC"), then those typed by hand. ENVIOU_B25C
// ("1"/"0") and CNPJ_INTERMED come from the header and the order category.
inline constexpr const char *Pagamentos = R"(SELECT fp.codigo_forma_pgto_sefaz AS "TPAG_YA02",
       CASE WHEN fp.codigo_forma_pgto_sefaz = '99'
                 AND COALESCE(date_trunc('day', kavro.sysdate())
                                  >= kavro_pdv.datavigencianotatecnica('2020.006', :EMPRESA, :MODELO_DOC, 1.20, :AMBIENTE),
                              false)
            THEN COALESCE(c.desc_meio_pagamento_sefaz, fp.desc_meio_pagamento_sefaz) END AS "XPAG_YA02A",
       kavro_pdv.format_valor_nfce(CASE WHEN :PVERSAO_XML LIKE '3%' THEN r.valor
                                        WHEN fp.codigo_forma_pgto_sefaz = '01' THEN r.valor + COALESCE(c.valor_troco, 0)
                                        ELSE r.valor END, 2) AS "VPAG_YA03",
       CASE WHEN f.cartao THEN '1' WHEN fp.codigo_forma_pgto_sefaz IN ('03', '04') THEN '2' END AS "TPINTEGRA_YA04A",
       CASE WHEN NOT f.vigente_110 THEN NULL
            WHEN :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED
            WHEN f.cartao THEN kavro_pdv.so_numero(
                (SELECT en.cpf_cnpj FROM kavro_pdv.entidade en
                  WHERE en.id_entidade = COALESCE(
                            op.id_entidade,
                            (SELECT max(o2.id_entidade) FROM kavro_pdv.cartao_operadora o2
                              WHERE o2.id_rede_cartao = r.id_rede_cartao
                                AND upper(o2.descricao) LIKE '%' || upper(r.nome_adm_cartao) || '%'),
                            (SELECT o3.id_entidade FROM kavro_pdv.cartao_operadora o3
                              WHERE o3.id_rede_cartao = r.id_rede_cartao
                              ORDER BY o3.id_cartao_operadora DESC LIMIT 1))))
       END AS "CNPJ_YA05",
       CASE WHEN f.cartao THEN kavro_pdv.bandeira_cartao(COALESCE(op.descricao, r.nome_adm_cartao)) END AS "TBAND_YA06",
       CASE WHEN f.cartao THEN r.protocolo_autorizacao END AS "CAUT_YA07",
       CASE WHEN :PVERSAO_XML LIKE '3%' THEN NULL
            WHEN fp.codigo_forma_pgto_sefaz = '01' THEN kavro_pdv.format_valor_nfce(COALESCE(c.valor_troco, 0), 2)
       END AS "VTROCO_YA09",
       c.id_cupom
  FROM kavro_pdv.cupom c
  JOIN kavro_pdv.cupom_recebimento r ON r.id_cupom = c.id_cupom
  JOIN kavro_pdv.forma_pagamento fp ON fp.id_forma_pagamento = r.id_forma_pagamento
  LEFT JOIN kavro_pdv.cartao_operadora op ON op.id_cartao_operadora = r.id_cartao_operadora
 CROSS JOIN LATERAL (
       SELECT r.origem = 'T'
                  AND EXISTS (SELECT 1 FROM kavro_pdv.cupom_recebimento_tef t
                               WHERE t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tipo_operacao = 'CRT')
                  AND NOT EXISTS (SELECT 1 FROM kavro_pdv.cupom_recebimento_tef t
                                   WHERE t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tipo_operacao = 'CNC')
                  AS cartao,
              COALESCE(date_trunc('day', kavro.sysdate())
                           >= kavro_pdv.datavigencianotatecnica('2020.006', :EMPRESA, :MODELO_DOC, 1.10, :AMBIENTE),
                       false) AS vigente_110) f
 WHERE c.id_cupom = :P_ID_CUPOM
   AND (f.cartao OR COALESCE(r.origem, 'M') = 'M')
 ORDER BY f.cartao DESC, r.id_cupom_recebimento)";

// The order category's intermediary (read on the library's main database).
inline constexpr const char *IntermediadorCategoria = R"(SELECT cp.cnpj_intermediador,
       cp.identificacao_perfil
  FROM kavro_pdv.categoria_pedido cp
 WHERE cp.sequencial_categoria_pedido = :categoria)";

// The intermediary part, one row (on the library's main database).
inline constexpr const char *ParteYB = R"(SELECT CASE WHEN :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED END AS "CNPJ_YB02",
       CASE WHEN :ENVIOU_B25C = '1' THEN :ID_PERFIL END AS "idCadIntTran_YB03",
       0 AS id
  FROM kavro.dual)";

#undef TX2NFCE_LISTA_B
#undef TX2NFCE_LISTA_S_TOTAIS

} // namespace TX2NFCeSQL
