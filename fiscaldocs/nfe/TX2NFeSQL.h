/*
 * Supplies the SQL that turns a stored note into tag and value pairs, with formatting and most of
 * the layout rules done on the server, so a column alias is part of the output and renaming one
 * changes the text. A CASE without a match gives NULL for a tag that does not apply. The queries
 * depend on each other's results: the flags of DadosNota feed the header's parameters, the
 * header's indicator becomes :ENVIOU_B25C in the payment queries, and an item's or declaration's
 * id keys its detail queries. The two macros splice shared SQL between raw strings and are
 * undefined at the end.
 */
#pragma once

// The tag queries of the NF-e text. Their column aliases are the TX2 names
// (quoted, so the server reports their case); the last column of each is
// the row's id, which the writer never writes.
namespace TX2NFeSQL {

// Which ICMS codes the note's items carry (the header's ICMS totals), the
// note's company, key and CSRT flag, and whether its company issues as a
// natural person.
inline constexpr const char *DadosNota = R"(SELECT nf.codigo_empresa,
       nf.chave_acesso,
       COALESCE(p.envia_hash_resp_tecnico, 0) AS envia_hash_resp_tecnico,
       CASE WHEN EXISTS (SELECT 1 FROM kavro_nfe.item_nota i
                          WHERE i.id_nota_fiscal = nf.id_nota_fiscal AND i.cst_icms = '900') THEN 1 ELSE 0 END AS existe_cst900,
       CASE WHEN EXISTS (SELECT 1 FROM kavro_nfe.item_nota i
                          WHERE i.id_nota_fiscal = nf.id_nota_fiscal
                            AND i.cst_icms IN ('051', '151', '251')) THEN 1 ELSE 0 END AS existe_cst51,
       CASE WHEN EXISTS (SELECT 1 FROM kavro_nfe.item_nota i
                          WHERE i.id_nota_fiscal = nf.id_nota_fiscal
                            AND i.cst_icms IN ('002', '015', '053')) THEN 1 ELSE 0 END AS existe_cst_monofasica,
       CASE WHEN vp.tipo_pessoa = 'F' THEN 1 ELSE 0 END AS pessoa_fisica,
       COALESCE(vp.nao_enviar_transp_op_intermun, 0) AS nao_envia_transp
  FROM kavro_nfe.nota_fiscal nf
  LEFT JOIN kavro_nfe.parametros p ON p.codigo_empresa = nf.codigo_empresa
  LEFT JOIN kavro_ven.parametros vp ON vp.codigo_empresa = nf.codigo_empresa
 WHERE nf.id_nota_fiscal = :id_nota)";

// The company's CSRT (read only to form the hash; never logged).
inline constexpr const char *CsrtEmpresa = R"(SELECT kavro_nfe.csrt_resp_tecnico(:empresa) AS csrt)";

// Q_TagsNFe: the header. Layout versions beginning with "3" write the date
// fields of that layout and no intermediary indicator nor technical
// responsible; the others the date-time fields.
inline constexpr const char *TagsNFe = R"(SELECT v.versao_xml AS "versao_A02",
       v."ID_A03",
       v."cUF_B02",
       v."cNF_B03",
       v."natOp_B04",
       CASE WHEN d.v3 THEN CASE WHEN EXISTS (SELECT 1 FROM kavro_nfe.nota_fiscal_duplicata dup
                                              WHERE dup.id_nota_fiscal = v.id_nota_fiscal) THEN '1' ELSE '0' END
       END AS "indPag_B05",
       v."mod_B06",
       v."serie_B07",
       v."nNF_B08",
       CASE WHEN d.v3 THEN v."dEmi_B09" END AS "dEmi_B09",
       CASE WHEN NOT d.v3 THEN v."dhEmi_B09" END AS "dhEmi_B09",
       CASE WHEN d.v3 THEN v."dSaiEnt_B10" END AS "dSaiEnt_B10",
       CASE WHEN NOT d.v3 THEN v."dhSaiEnt_B10" END AS "dhSaiEnt_B10",
       CASE WHEN d.v3 THEN v."hSaiEnt_B10a" END AS "hSaiEnt_B10a",
       v."tpNF_B11",
       v."cMunFG_B12",
       v."tpImp_B21",
       v."tpEmis_B22",
       v."cDV_B23",
       v."tpAmb_B24",
       v."finNFe_B25",
       v."indFinal_B25a",
       v."indPres_B25b",
       CASE WHEN d.v3 THEN NULL
            WHEN kavro_pdv.nota_tecnica_vigente('2020.006', v.codigo_empresa, v."mod_B06", 1.10, :AMBIENTE)
                 THEN CASE WHEN v.cnpj_intermediador IS NOT NULL THEN '1' ELSE '0' END
            WHEN kavro_pdv.nota_tecnica_vigente('2020.006', v.codigo_empresa, v."mod_B06", 1.00, :AMBIENTE) THEN '0'
       END AS "indIntermed_b25c",
       v."procEmi_B26",
       v."verProc_B27",
       v."dhCont_B28",
       v."xJust_B29",
       v."CNPJ_C02",
       v."CPF_C02a",
       v."xNome_C03",
       v."xFant_C04",
       v."xLgr_C06",
       v."nro_C07",
       v."xCpl_C08",
       v."xBairro_C09",
       v."cMun_C10",
       v."xMun_C11",
       v."UF_C12",
       v."CEP_C13",
       v."cPais_C14",
       v."xPais_C15",
       v."fone_C16",
       v."IE_C17",
       v."IEST_C18",
       v."CRT_C21",
       v."CNPJ_E02",
       v."CPF_E03",
       v."idEstrangeiro_E03a",
       v."xNome_E04",
       v."indIEDest_E16a",
       v."xLgr_E06",
       v."nro_E07",
       v."xCpl_E08",
       v."xBairro_E09",
       v."cMun_E10",
       v."xMun_E11",
       v."UF_E12",
       v."CEP_E13",
       v."cPais_E14",
       v."xPais_E15",
       v."fone_E16",
       v."IE_E17",
       v."ISUF_E18",
       v."email_E19",
       CASE WHEN d.icms_zero THEN '0' ELSE v."vBC_W03" END AS "vBC_W03",
       CASE WHEN d.icms_zero THEN '0' ELSE v."vICMS_W04" END AS "vICMS_W04",
       v."vICMSDeson_W04a",
       v."vBCST_W05",
       v."vST_W06",
       v."vFCPST_W06A",
       v."vFCPSRRet_W06B",
       v."vICMSMono_W06c",
       v."vICMSMonoReten_W06d",
       v."vICMSMonoRet_W06e",
       v."vProd_W07",
       v."vFrete_W08",
       v."vSeg_W09",
       v."vDesc_W10",
       v."vII_W11",
       v."vIPI_W12",
       v."vIPIDevol_W12a",
       v."vPIS_W13",
       v."vCOFINS_W14",
       v."vOutro_W15",
       v."vNF_W16",
       v."vTotTrib_W16a",
       v."modFrete_X02",
       CASE WHEN d.transp THEN v."CNPJ_X04" END AS "CNPJ_X04",
       CASE WHEN d.transp THEN v."CPF_X05" END AS "CPF_X05",
       CASE WHEN d.transp THEN v."xNome_X06" END AS "xNome_X06",
       CASE WHEN d.transp THEN v."IE_X07" END AS "IE_X07",
       CASE WHEN d.transp THEN v."xEnder_X08" END AS "xEnder_X08",
       CASE WHEN d.transp THEN v."xMun_X09" END AS "xMun_X09",
       CASE WHEN d.transp THEN v."UF_X10" END AS "UF_X10",
       CASE WHEN d.transp THEN v."placa_X19" END AS "placa_X19",
       CASE WHEN d.transp THEN v."UF_X20" END AS "UF_X20",
       CASE WHEN d.transp THEN v."RNTC_X21" END AS "RNTC_X21",
       CASE WHEN d.transp THEN v."placa_X23" END AS "placa_X23",
       CASE WHEN d.transp THEN v."UF_X24" END AS "UF_X24",
       v."qVol_X27",
       v."esp_X28",
       v."marca_X29",
       v."pesoL_X31",
       v."pesoB_X32",
       v."nLacre_X34",
       v."infCpl_Z03",
       NULLIF(:impressora_edoc, '') AS "impressora",
       v."idDest_B11a",
       v."vFCPUFDest_W04c",
       v."vICMSUFDest_W04e",
       v."vICMSUFRemet_W04g",
       v."vFCP_W04H",
       v."vServ_X12",
       v."vBCRet_X13",
       v."pICMSRet_X14",
       v."vICMSRet_X15",
       v."CFOP_X16",
       v."cMunFG_X17",
       CASE WHEN NOT d.v3 THEN v."CNPJ_ZD02" END AS "CNPJ_ZD02",
       CASE WHEN NOT d.v3 THEN v."XCONTATO_ZD04" END AS "XCONTATO_ZD04",
       CASE WHEN NOT d.v3 THEN v."EMAIL_ZD05" END AS "EMAIL_ZD05",
       CASE WHEN NOT d.v3 THEN v."FONE_ZD06" END AS "FONE_ZD06",
       CASE WHEN d.csrt THEN v."idCSRT_ZD08" END AS "idCSRT_ZD08",
       CASE WHEN d.csrt THEN NULLIF(:hashCSRT, '') END AS "hashCSRT_ZD09",
       v.id_nota_fiscal AS id_nota
  FROM kavro_nfe.vw_nfe2 v
 CROSS JOIN LATERAL (
       SELECT v.versao_xml LIKE '3%' AS v3,
              COALESCE(v.base_icms_nota, 0) = 0 OR (v.crt = 1 AND :existeCST900 = 0) OR :existeCSTMonofasica = 1
                  AS icms_zero,
              :NAO_ENVIA_TRANSP = 0 AS transp,
              v.versao_xml NOT LIKE '3%' AND v.envia_hash_resp_tecnico = 1
                  AND kavro_pdv.nota_tecnica_vigente('2020.005', v.codigo_empresa, v."mod_B06", 1.20, :AMBIENTE) AS csrt
       ) d
 WHERE v.id_nota_fiscal = :id_nota
   AND v.visualizar = 1)";

// The referenced documents, one query per kind in the order of the text;
// each row is one "Nref" part.
inline constexpr const char *RefChave = R"(SELECT r.chave_acesso AS "refNFe_BA02",
       r.id_nota_fiscal_referenciada AS id
  FROM kavro_nfe.nota_fiscal_referenciada r
 WHERE r.id_nota_fiscal = :id_nota
   AND r.tipo_referencia = :tipo
   AND r.chave_acesso IS NOT NULL
 ORDER BY r.id_nota_fiscal_referenciada)";

// Paper notes of inbound and outbound notes: by key when they have one,
// else the model-1 group.
inline constexpr const char *RefDocumentos = R"(SELECT r.chave_acesso AS "refNFe_BA02",
       CASE WHEN r.chave_acesso IS NULL THEN r.codigo_uf::text END AS "cUF_BA04",
       CASE WHEN r.chave_acesso IS NULL THEN r.ano_mes END AS "AAMM_BA05",
       CASE WHEN r.chave_acesso IS NULL THEN r.cnpj END AS "CNPJ_BA06",
       CASE WHEN r.chave_acesso IS NULL THEN COALESCE(r.modelo, '01') END AS "mod_BA07",
       CASE WHEN r.chave_acesso IS NULL THEN COALESCE(r.serie, '0') END AS "serie_BA08",
       CASE WHEN r.chave_acesso IS NULL THEN r.numero::text END AS "nNF_BA09",
       r.id_nota_fiscal_referenciada AS id
  FROM kavro_nfe.nota_fiscal_referenciada r
 WHERE r.id_nota_fiscal = :id_nota
   AND r.tipo_referencia = :tipo
 ORDER BY r.id_nota_fiscal_referenciada)";

// Fiscal-printer coupons ("2D").
inline constexpr const char *RefECF = R"(SELECT '2D' AS "mod_BA21",
       lpad(r.numero_ecf::text, 3, '0') AS "nECF_BA22",
       lpad(r.numero_coo::text, 6, '0') AS "nCOO_BA23",
       r.id_nota_fiscal_referenciada AS id
  FROM kavro_nfe.nota_fiscal_referenciada r
 WHERE r.id_nota_fiscal = :id_nota
   AND r.tipo_referencia = 'ECF'
 ORDER BY r.id_nota_fiscal_referenciada)";

// Producers' notes.
inline constexpr const char *RefProdutor = R"(SELECT r.codigo_uf::text AS "cUF_BA11",
       r.ano_mes AS "AAMM_BA12",
       r.cnpj AS "CNPJ_BA13",
       r.cpf AS "CPF_BA14",
       COALESCE(NULLIF(r.inscricao_estadual, ''), 'ISENTO') AS "IE_BA15",
       COALESCE(r.modelo, '04') AS "mod_BA16",
       COALESCE(r.serie, '0') AS "serie_BA17",
       r.numero::text AS "nNF_BA18",
       r.id_nota_fiscal_referenciada AS id
  FROM kavro_nfe.nota_fiscal_referenciada r
 WHERE r.id_nota_fiscal = :id_nota
   AND r.tipo_referencia = 'PRODUTOR'
 ORDER BY r.id_nota_fiscal_referenciada)";

// Q_TagsNFeFatura: the invoice, once, when an instalment is above zero.
// The discount is written in homologation, from 03/09/2018 on, or when it
// is not zero.
inline constexpr const char *TagsNFeFatura = R"(SELECT f."nFat_Y03",
       f."vOrig_Y04",
       CASE WHEN f.identificacao_ambiente_nfe = 2 OR f.data_emissao >= DATE '2018-09-03'
                 OR f."vDesc_Y05" <> '0.00' THEN f."vDesc_Y05" END AS "vDesc_Y05",
       f."vLiq_Y06",
       f.id_nota_fiscal AS id_nota
  FROM kavro_nfe.vw_fatura2 f
 WHERE f.id_nota_fiscal = :id_nota
   AND f.valor_parcela > 0
 LIMIT 1)";

// Q_TagsNFeDuplicatas: the instalments numbered "001", "002" ...
inline constexpr const char *TagsNFeDuplicatas = R"(SELECT lpad((row_number() OVER (ORDER BY f.numero, f.data_vencimento, f.valor_parcela))::text, 3, '0')
           AS "nDup_Y08",
       f."dVenc_Y09",
       f."vDup_Y10",
       f.id_nota_fiscal AS id_nota
  FROM kavro_nfe.vw_fatura2 f
 WHERE f.id_nota_fiscal = :id_nota
   AND f.valor_parcela > 0
 ORDER BY f.numero, f.data_vencimento, f.valor_parcela)";

// Q_TagsNFeExportacao: the foreign-trade fields.
inline constexpr const char *TagsNFeExportacao = R"(SELECT nf.uf_embarque AS "UFSaidaPais_ZA02",
       nf.local_embarque AS "xLocExporta_ZA03",
       nf.local_despacho AS "xLocDespacho_ZA04",
       nf.id_nota_fiscal AS id_nota
  FROM kavro_nfe.nota_fiscal nf
 WHERE nf.id_nota_fiscal = :id_nota
   AND nf.uf_embarque IS NOT NULL)";

// Q_ObsCont: the contributor remark.
inline constexpr const char *ObsCont = R"(SELECT nf.obs_cont_campo AS "xCampo_Z05",
       nf.obs_cont_texto AS "xTexto_Z06",
       nf.id_nota_fiscal AS id_nota
  FROM kavro_nfe.nota_fiscal nf
 WHERE nf.id_nota_fiscal = :id_nota
   AND nf.obs_cont_campo IS NOT NULL)";

// Q_TagsNFeAutorizaXML: the parties allowed to fetch the XML; 14
// characters are a CNPJ, fewer a CPF.
inline constexpr const char *TagsNFeAutorizaXML = R"(SELECT CASE WHEN length(kavro.so_numero(e.cpf_cnpj)) = 14 THEN kavro.so_numero(e.cpf_cnpj) END AS "CNPJ_GA02",
       CASE WHEN length(kavro.so_numero(e.cpf_cnpj)) < 14 THEN kavro.so_numero(e.cpf_cnpj) END AS "CPF_GA03",
       0 AS chave
  FROM kavro_nfe.nota_fiscal_autoriza_xml a
  JOIN kavro_ven.entidade e ON e.id_entidade = a.id_entidade
 WHERE a.id_nota_fiscal = :id_nota
 ORDER BY a.id_nota_fiscal_autoriza_xml)";

// Q_TagsNFeItem: the items in order. Per box (the QXRMOLT installation's
// tallied items whose package holds more than one unit): "CX", the
// quantity in boxes, the box's value and the product's EAN-14.
inline constexpr const char *TagsNFeItem = R"(SELECT v."nItem_H02",
       v."cProd_I02",
       CASE WHEN d.caixa THEN COALESCE(CASE WHEN kavro_nfe.gtin_valido(v.ean_produto_14) THEN v.ean_produto_14 END,
                                       v.ean, 'SEM GTIN')
            ELSE COALESCE(v.dun14, v.ean, 'SEM GTIN') END AS "cEAN_I03",
       CASE WHEN d.barras THEN v."cBarra_I03a" END AS "cBarra_I03a",
       v."xProd_I04",
       v."NCM_I05",
       v."CEST_I05c",
       v."indEscala_I05d",
       v."CNPJFab_I05e",
       v."cBenef_I05f",
       v."EXTIPI_I06",
       v."CFOP_I08",
       CASE WHEN d.caixa THEN 'CX' ELSE v."uCom_I09" END AS "uCom_I09",
       CASE WHEN v.tipo_devolucao = 'V' THEN '0'
            WHEN d.caixa THEN to_char(v.quantidade / v.quantidade_embalagem, 'FM99999999990.0000')
            ELSE v."qCom_I10" END AS "qCom_I10",
       CASE WHEN d.caixa THEN to_char(v.valor_unitario * v.quantidade_embalagem, 'FM99999999990.0000000000')
            ELSE v."vUnCom_I10a" END AS "vUnCom_I10a",
       v."vProd_I11",
       v."cEANTrib_I12",
       CASE WHEN d.barras THEN v."cBarraTrib_I71" END AS "cBarraTrib_I71",
       v."uTrib_I13",
       CASE WHEN v.tipo_devolucao = 'V' THEN '0' ELSE v."qTrib_I14" END AS "qTrib_I14",
       v."vUnTrib_I14a",
       v."vFrete_I15",
       v."vSeg_I16",
       v."vDesc_I17",
       v."vOutro_I17a",
       v."indTot_I17b",
       v."infAdProd_V01",
       v."orig_N11",
       v."CST_N12",
       v."modBC_N13",
       v."pRedBC_N14",
       v."vBC_N15",
       v."pICMS_N16",
       v."vICMS_N17",
       v."vBCFCP_N17a",
       v."pFCP_N17b",
       v."vFCP_N17c",
       v."modBCST_N18",
       v."pMVAST_N19",
       v."vBCST_N21",
       v."pICMSST_N22",
       v."vICMSST_N23",
       v."vICMSDeson_N28a",
       v."motDesICMS_N28",
       v."qBCMono_N37a",
       v."adRemICMS_N37b",
       v."vICMSMono_N37c",
       v."qBCMonoRet_N43a",
       v."adRemICMSRet_N44",
       v."vICMSMonoRet_N45",
       v."CSOSN_N12a",
       v."pCredSN_N29",
       v."vCredICMSSN_N30",
       v."cEnq_O06",
       v."CST_O09",
       v."vBC_O10",
       v."pIPI_O13",
       v."vIPI_O14",
       v."vBC_P02",
       v."vDespAdu_P03",
       v."vII_P04",
       v."vIOF_P05",
       v."CST_Q06",
       v."vBC_Q07",
       v."pPIS_Q08",
       v."vPIS_Q09",
       v."CST_S06",
       v."vBC_S07",
       v."pCOFINS_S08",
       v."vCOFINS_S11",
       v."cProdANP_L102",
       v."UFCons_L120",
       v."UFCons_LA06",
       v."cProdANP_LA02",
       v."descANP_LA03",
       v."pBio_LA17",
       v."vTotTrib_M02",
       v."nRECOPI_LB01",
       v."vBCUFDest_NA03",
       v."pFCPUFDest_NA05",
       v."pICMSUFDest_NA07",
       v."pICMSInter_NA09",
       v."vICMSUFDest_NA15",
       v."vICMSUFRemet_NA17",
       v."xPED_I30",
       v."nItemPed_I31",
       v."xPED_I60",
       v."nItemPed_I61",
       v.id_item_nota
  FROM kavro_nfe.vw_item_nfe2 v
 CROSS JOIN LATERAL (
       SELECT :NOME_BANCO = 'QXRMOLT' AND COALESCE(v.apuracao_quantidade_expedida, 0) > 0
                  AND COALESCE(v.quantidade_embalagem, 0) > 1 AS caixa,
              kavro_pdv.nota_tecnica_vigente('2020.005', :EMPRESA, :MODELO_DOC, 1.00, :AMBIENTE) AS barras
       ) d
 WHERE v.id_nota_fiscal = :id_nota_fiscal
 ORDER BY v.numero_item)";

// Q_TagsNFeItemDI and Q_TagsNFeItemDIAdicoes: the item's import
// declarations and their additions.
inline constexpr const char *TagsNFeItemDI = R"(SELECT di.numero_di AS "nDI_I19",
       to_char(di.data_di, 'YYYY-MM-DD') AS "dDI_I20",
       di.local_desembaraco AS "xLocDesemb_I21",
       di.uf_desembaraco AS "UFDesemb_I22",
       to_char(di.data_desembaraco, 'YYYY-MM-DD') AS "dDesemb_I23",
       di.via_transporte::text AS "tpViaTransp_I23a",
       to_char(di.valor_afrmm, 'FM999999999999990.00') AS "vAFRMM_I23b",
       di.intermedio::text AS "tpIntermedio_I23c",
       di.codigo_exportador AS "cExportador_I24",
       di.id_item_nota_di
  FROM kavro_nfe.item_nota_di di
 WHERE di.id_item_nota = :id_item_nota
 ORDER BY di.id_item_nota_di)";

// Keyed by the id that TagsNFeItemDI returns as its last column, so it runs once per declaration,
// after that row is read. A zero discount becomes NULL through NULLIF, and to_char keeps it NULL,
// so 0 yields no value while 12.5 yields "12.50" and 0.5 yields "0.50"; the digit 0 before the
// point in the mask keeps the leading zero, and FM drops the padding. The sort uses the stored
// addition and sequence columns through the table alias, not their text casts, so it follows the
// columns' own type rather than text order.
inline constexpr const char *TagsNFeItemDIAdicoes = R"(SELECT a.numero_adicao::text AS "nAdicao_I26",
       a.sequencial_adicao::text AS "nSeqAdic_I27",
       a.codigo_fabricante AS "cFabricante_I28",
       to_char(NULLIF(a.valor_desconto, 0), 'FM999999999999990.00') AS "vDescDI_I29",
       a.id_item_nota_di_adicao
  FROM kavro_nfe.item_nota_di_adicao a
 WHERE a.id_item_nota_di = :id_item_nota_di
 ORDER BY a.numero_adicao, a.sequencial_adicao)";

// The order item of a note's item: of the note's outgoing invoice, whose
// product (the billing product when set) is the item's product.
#define VALTRINO_ITEM_PEDIDO_DA_NOTA                                                                               \
    "\n  FROM kavro_nfe.item_nota i"                                                                                  \
    "\n  JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = i.id_nota_fiscal"                                       \
    "\n  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida"                         \
    "\n  JOIN kavro_ven.item_pedido ip ON ip.numero_pedido = ns.numero_pedido"                                        \
    "\n                               AND COALESCE(ip.codigo_produto_faturamento, ip.codigo_produto) = i.codigo_produto"

// Q_TagsNFeItemExportacao: the item's export fields from its order item's
// containers (first row).
inline constexpr const char *TagsNFeItemExportacao = R"(SELECT c.drawback AS "nDraw_I51",
       c.numero_re AS "nRE_I53",
       NULL::varchar AS "chNFe_I54",
       NULL::varchar AS "qExport_I55",
       i.id_item_nota)" VALTRINO_ITEM_PEDIDO_DA_NOTA R"(
  JOIN kavro_ven.container_produto c ON c.numero_pedido = ip.numero_pedido AND c.codigo_produto = ip.codigo_produto
 WHERE i.id_item_nota = :id_item_nota
 ORDER BY c.id_container_produto
 LIMIT 1)";

// Q_DetExportIndireta: the indirect-export rows of an item of an outgoing
// export note (category sub-operation 'EXP', layout not "2..."):
//   1, 2  notes of origin 'A': the service item's export rows, by inbound
//         note (indirect) or by outgoing remittance (batch);
//   3, 4  notes of origin 'F': the order item's export rows, the same way;
//   5     any origin: the indirect-export rows of the order's containers,
//         for the item or for the item of a note it returns; the item's
//         quantity is shared out over the rows (4 decimals cut, the
//         remainder on the first row).
inline constexpr const char *DetExportIndireta = R"(WITH item AS (
    SELECT i.id_item_nota, i.codigo_produto, i.quantidade, i.id_item_nota_servico, nf.id_nota_fiscal, nf.origem,
           nf.sequencial_nota_saida, nf.finalidade_emissao, cat.venda_exportacao_indireta, cat.venda_exportacao_lote
      FROM kavro_nfe.item_nota i
      JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = i.id_nota_fiscal
      JOIN kavro_ven.categoria_pedido cat ON cat.sequencial_categoria_pedido = nf.categoria
      LEFT JOIN kavro_nfe.parametros p ON p.codigo_empresa = nf.codigo_empresa
     WHERE i.id_item_nota = :id_item_nota
       AND nf.tipo_documento = 1
       AND cat.sub_operacao = 'EXP'
       AND trim(COALESCE(p.versao_xml, '4.00')) NOT LIKE '2%'
),
-- the export rows of the service item (origin 'A') and of the order item (origin 'F')
exportacao AS (
    SELECT 'A'::varchar AS origem, e.numero_re, e.quantidade, e.sequencial_nota_entrada, e.id_nota_fiscal_remessa,
           e.id_item_nota_exportacao AS ordem
      FROM item it
      JOIN kavro_mat.item_nota_exportacao e ON e.id_item_nota_servico = it.id_item_nota_servico
    UNION ALL
    SELECT 'F', e.numero_re, e.quantidade, e.sequencial_nota_entrada, e.id_nota_fiscal_remessa,
           e.id_item_pedido_exportacao
      FROM item it
      JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = it.sequencial_nota_saida
      JOIN kavro_ven.item_pedido ip ON ip.numero_pedido = ns.numero_pedido
                                   AND COALESCE(ip.codigo_produto_faturamento, ip.codigo_produto) = it.codigo_produto
      JOIN kavro_ven.item_pedido_exportacao e ON e.numero_pedido = ip.numero_pedido
                                             AND e.sequencial_item = ip.sequencial_item
),
container AS (
    SELECT lpad(COALESCE(ci.numero_re, '0'), 12, '0') AS numero_re, ne.chave_acesso_nfe AS chave,
           it.quantidade, ci.id_container_export_indireta AS ordem
      FROM item it
      JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = it.sequencial_nota_saida
      JOIN kavro_ven.container_produto c ON c.numero_pedido = ns.numero_pedido AND c.exportacao_indireta = 1
      JOIN kavro_ven.container_export_indireta ci ON ci.id_container_produto = c.id_container_produto
      LEFT JOIN kavro_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ci.sequencial_nota_entrada
     WHERE it.venda_exportacao_indireta = 1
       AND (c.codigo_produto = it.codigo_produto
            OR (it.finalidade_emissao = 4
                AND EXISTS (SELECT 1
                              FROM kavro_nfe.nota_fiscal_referenciada r
                              JOIN kavro_nfe.nota_fiscal orig ON orig.chave_acesso = r.chave_acesso
                              JOIN kavro_nfe.item_nota oi ON oi.id_nota_fiscal = orig.id_nota_fiscal
                             WHERE r.id_nota_fiscal = it.id_nota_fiscal
                               AND orig.situacao NOT IN ('C', 'R')
                               AND COALESCE(orig.modelo, '55') <> '2D'
                               AND oi.codigo_produto = it.codigo_produto
                               AND c.codigo_produto = oi.codigo_produto)))
),
rateio AS (
    SELECT numero_re, chave, ordem,
           trunc(quantidade / count(*) OVER (), 4) AS parte,
           quantidade - trunc(quantidade / count(*) OVER (), 4) * count(*) OVER () AS resto,
           row_number() OVER (ORDER BY ordem) AS n
      FROM container
)
SELECT "nRE_I53", "chNFe_I54", "qExport_I55", chave_linha
  FROM (SELECT substr(x.numero_re, 1, 12) AS "nRE_I53", k.chave AS "chNFe_I54",
               to_char(x.quantidade, 'FM99999999990.0000') AS "qExport_I55", it.id_item_nota AS chave_linha,
               k.ramo + CASE WHEN it.origem = 'F' THEN 2 ELSE 0 END AS ramo, x.ordem
          FROM item it
          JOIN exportacao x ON x.origem = it.origem
         CROSS JOIN LATERAL (
               SELECT ne.chave_acesso_nfe AS chave, 1 AS ramo
                 FROM kavro_mat.nota_entrada ne
                WHERE it.venda_exportacao_indireta = 1 AND ne.sequencial_nota_entrada = x.sequencial_nota_entrada
               UNION ALL
               SELECT rem.chave_acesso, 2
                 FROM kavro_nfe.nota_fiscal rem
                WHERE it.venda_exportacao_lote = 1 AND rem.id_nota_fiscal = x.id_nota_fiscal_remessa) k
        UNION ALL
        SELECT r.numero_re, r.chave, to_char(r.parte + CASE WHEN r.n = 1 THEN r.resto ELSE 0 END, 'FM99999999990.0000'),
               (SELECT id_item_nota FROM item), 5, r.ordem
          FROM rateio r) linhas
 ORDER BY ramo, ordem)";

// Q_buscaDrawBack: the drawback number of the item's service item, else of
// the order items of its outgoing invoice's order.
inline constexpr const char *BuscaDrawBack = R"(SELECT s.numero_drawnback, 1 AS ordem
  FROM kavro_nfe.item_nota i
  JOIN kavro_mat.item_nota_servico s ON s.id_item_nota_servico = i.id_item_nota_servico
 WHERE i.id_item_nota = :id_item_nota
   AND s.numero_drawnback IS NOT NULL
UNION ALL
SELECT ip.numero_drawnback, 2)" VALTRINO_ITEM_PEDIDO_DA_NOTA R"(
 WHERE i.id_item_nota = :id_item_nota
   AND ip.numero_drawnback IS NOT NULL
 ORDER BY 2
 LIMIT 1)";

// Q_TagsNFeItemIndicadorOrigemCombustivel: the fuel-origin rows of the
// item's product.
inline constexpr const char *TagsNFeItemOrigemCombustivel = R"(SELECT COALESCE(o.indicador_exportacao, 0)::text AS "indImport_LA19",
       est.codigo_orgao_sefaz::text AS "cUFOrig_LA20",
       to_char(o.percentual_origem_uf, 'FM9990.0000') AS "pOrig_LA21",
       i.id_item_nota
  FROM kavro_nfe.item_nota i
  JOIN kavro_ven.produto_origem_combustivel o ON o.codigo_produto = i.codigo_produto
  LEFT JOIN kavro_mat.estado est ON est.uf = o.uf_origem_produtor
 WHERE i.id_item_nota = :id_item_nota
 ORDER BY o.id_produto_origem_combustivel)";

// The note's category look-ups (intermediary CNPJ and profile).
inline constexpr const char *IntermediadorNota = R"(SELECT COALESCE(c.cnpj_intermediador, '') AS cnpj_intermediador,
       COALESCE(c.identificacao_perfil, '') AS identificacao_perfil
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_ven.categoria_pedido c ON c.sequencial_categoria_pedido = nf.categoria
 WHERE nf.id_nota_fiscal = :id_nota)";

// "In force" for the payment queries: today on or after the date of NT
// 2020.006 of the given version.
#define VALTRINO_NT2020006(versao) \
    "kavro_pdv.nota_tecnica_vigente('2020.006', :EMPRESA, COALESCE(NULLIF(:MODELO_DOC, ''), '55'), " versao ", :AMBIENTE)"

// Q_TagsNFePagamentoCartao: card payment of the note's order (the latest
// transaction).
inline constexpr const char *TagsNFePagamentoCartao = R"(SELECT COALESCE(nf.forma_pgto_sefaz, '03') AS "TPAG_YA02",
       CASE WHEN )" VALTRINO_NT2020006("1.20") R"( AND nf.forma_pgto_sefaz = '99' THEN nf.desc_meio_pagamento_sefaz END
           AS "xPag_YA02a",
       to_char(nf.valor_total, 'FM999999999999990.00') AS "VPAG_YA03",
       CASE WHEN nf.tipo_documento = 0 THEN NULL ELSE '1' END AS "TPINTEGRA_YA04A",
       CASE WHEN )" VALTRINO_NT2020006("1.10") R"( THEN
                 CASE WHEN nf.tipo_documento = 1 THEN
                           CASE WHEN :ENVIOU_B25C = '1' THEN NULLIF(:CNPJ_INTERMED, '') ELSE cc.cnpj END
                 END
            ELSE cc.cnpj END AS "CNPJ_YA05",
       CASE upper(trim(h.bandeira))
            WHEN 'VISA' THEN '01' WHEN 'MASTERCARD' THEN '02' WHEN 'AMERICAN EXPRESS' THEN '03' WHEN 'SOROCRED' THEN '04'
            WHEN 'DINERS CLUB' THEN '05' WHEN 'ELO' THEN '06' WHEN 'HIPERCARD' THEN '07' WHEN 'AURA' THEN '08'
            WHEN 'CABAL' THEN '09' WHEN 'ALELO' THEN '10' WHEN 'BANES CARD' THEN '11' WHEN 'CALCARD' THEN '12'
            WHEN 'CREDZ' THEN '13' WHEN 'DISCOVER' THEN '14' WHEN 'GOODCARD' THEN '15' WHEN 'GREENCARD' THEN '16'
            WHEN 'HIPER' THEN '17' WHEN 'JCB' THEN '18' WHEN 'MAIS' THEN '19' WHEN 'MAXVAN' THEN '20'
            WHEN 'POLICARD' THEN '21' WHEN 'REDECOMPRAS' THEN '22' WHEN 'SODEXO' THEN '23' WHEN 'VALECARD' THEN '24'
            WHEN 'VEROCHEQUE' THEN '25' WHEN 'VR' THEN '26' WHEN 'TICKET' THEN '27' ELSE '99' END AS "TBAND_YA06",
       h.codigo_autorizacao AS "CAUT_YA07",
       '0.00' AS "VTROCO_YA09",
       CASE WHEN :ENVIOU_B25C = '1' THEN NULLIF(:CNPJ_INTERMED, '') END AS "CNPJ_YB02",
       CASE WHEN :ENVIOU_B25C = '1' THEN NULLIF(:ID_PERFIL, '') END AS "idCadIntTran_YB03",
       nf.id_nota_fiscal AS chave
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_ven.pedido pe ON pe.numero_pedido = ns.numero_pedido
  JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = pe.id_especie_cobranca AND ec.tipo = 'CT'
  JOIN kavro_fin.credenciadora_cartao cc ON cc.tipo_integracao_api = ec.tipo_integracao_api
  JOIN LATERAL (SELECT h.bandeira, h.codigo_autorizacao
                  FROM kavro_ven.historico_transacao_cartao h
                 WHERE h.sequencial_pedido = pe.sequencial_pedido
                 ORDER BY h.id_historico_transacao_cartao DESC
                 LIMIT 1) h ON true
 WHERE nf.id_nota_fiscal = :id_nota_fiscal)";

// Q_ParteNFe: the payment of a note without card payment (layouts not
// beginning with "3").
inline constexpr const char *ParteNFe = R"(SELECT f.tpag AS "TPAG_YA02",
       CASE WHEN )" VALTRINO_NT2020006("1.20") R"( THEN nf.desc_meio_pagamento_sefaz END AS "XPAG_YA02A",
       CASE WHEN f.tpag = '90' THEN '0.00'
            WHEN nf.finalidade_emissao = 1 THEN to_char(nf.valor_total, 'FM999999999999990.00')
            ELSE '0.00' END AS "VPAG_YA03",
       CASE WHEN nf.tipo_documento = 0 THEN NULL
            WHEN nf.forma_pgto_sefaz IN ('03', '04') OR :ENVIOU_B25C = '1' THEN '1' END AS "TPINTEGRA_YA04a",
       CASE WHEN )" VALTRINO_NT2020006("1.10") R"( AND nf.tipo_documento = 1 AND :ENVIOU_B25C = '1'
            THEN NULLIF(:CNPJ_INTERMED, '') END AS "CNPJ_YA05",
       nf.id_nota_fiscal AS "ID_NOTA_FISCAL"
  FROM kavro_nfe.nota_fiscal nf
  LEFT JOIN kavro_nfe.parametros p ON p.codigo_empresa = nf.codigo_empresa
 CROSS JOIN LATERAL (
       SELECT CASE WHEN nf.finalidade_emissao = 1 THEN
                   CASE WHEN nf.tipo_documento = 0 THEN COALESCE(nf.forma_pgto_sefaz, '99')
                        ELSE COALESCE(nf.forma_pgto_sefaz,
                                      (SELECT CASE ec.tipo WHEN 'AV' THEN '01' WHEN 'CH' THEN '02' WHEN 'CA' THEN '05'
                                                           WHEN 'CO' THEN '15' ELSE '99' END
                                         FROM kavro_mat.nota_saida ns
                                         JOIN kavro_ven.pedido pe ON pe.numero_pedido = ns.numero_pedido
                                         JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = pe.id_especie_cobranca
                                        WHERE ns.sequencial_nota_saida = nf.sequencial_nota_saida),
                                      '99') END
              ELSE COALESCE(nf.forma_pgto_sefaz, '90') END AS tpag
       ) f
 WHERE nf.id_nota_fiscal = :ID_NOTA_FISCAL
   AND trim(COALESCE(p.versao_xml, '4.00')) NOT LIKE '3%')";

// Q_Parte_YB: the intermediary part.
inline constexpr const char *ParteYB = R"(SELECT CASE WHEN :ENVIOU_B25C = '1' THEN NULLIF(:CNPJ_INTERMED, '') END AS "CNPJ_YB02",
       CASE WHEN :ENVIOU_B25C = '1' THEN NULLIF(:ID_PERFIL, '') END AS "idCadIntTran_YB03",
       'FIXO' AS chave)";

// The note back to editing (the payment-code gate, when the window gives
// no routine of its own).
inline constexpr const char *NotaEmDigitacao = R"(UPDATE kavro_nfe.nota_fiscal
   SET situacao = 'D'
 WHERE id_nota_fiscal = :id_nota)";

} // namespace TX2NFeSQL

#undef VALTRINO_ITEM_PEDIDO_DA_NOTA
#undef VALTRINO_NT2020006
