#pragma once

// The statements of the document manager window. Binds are named; the
// IN-lists (KAVRO.CLAUSULA_IN) carry the selections: 1 the selected
// documents, 14 the shipping lists handed to the window.

namespace U_eDoc {

// One own note. The view's `visualizar` hides a note, except for a company of
// country 5860.
inline constexpr const char *SqlNFe = R"(
SELECT nf.*,
       v.cnpj_emitente,
       CASE WHEN nf.tipo_documento = 1 THEN 'Saída' ELSE 'Entrada' END AS tipo,
       substr(kavro_nfe.descricao_situacao(nf.situacao), 1, 100) AS situacao_nota,
       substr(kavro_nfe.descricao_forma_emissao(nf.forma_emissao), 1, 100) AS modo,
       nf.numero_protocolo || ' - ' || to_char(nf.data_autorizacao, 'DD/MM/YYYY HH24:MI:SS') AS protocolo,
       nf.numero_protocolo_cancelamento || ' - ' || to_char(nf.data_cancelamento, 'DD/MM/YYYY HH24:MI:SS')
           AS protocolo_cancelamento,
       ent.nome AS razao_social
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_nfe.vw_nfe2 v ON v.id_nota_fiscal = nf.id_nota_fiscal
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
 WHERE nf.id_nota_fiscal = :id_nota_fiscal
   AND (v.visualizar = 1 OR (SELECT codigo_pais_empresa FROM kavro.config_kavro LIMIT 1) = 5860)
)";

// One inbound note, imported from the tax authority's distribution or typed.
inline constexpr const char *SqlNotasDestinadas = R"(
SELECT ne.id_nota_fiscal,
       ne.sequencial_nota_entrada,
       ne.importada,
       ne.especie,
       ne.nota_entrada,
       ne.chave_acesso_nfe,
       coalesce(ne.codigo_fornecedor, ne.codigo_cliente) AS codigo_entidade,
       ent.nome AS razao_social,
       ne.data_emissao,
       ne.valor_total,
       CASE ne.situacao WHEN 'A' THEN 'Aberta' WHEN 'F' THEN 'Fechada' WHEN 'C' THEN 'Cancelada'
                        WHEN 'R' THEN 'Denegada' WHEN 'D' THEN 'Divergencias' WHEN 'V' THEN 'Advertencias'
                        WHEN 'O' THEN 'Ag. Análise' WHEN 'L' THEN 'Análisado' ELSE 'Desconhecida' END AS situacao_nota,
       'Importação DFe' AS modo,
       '-' AS protocolo,
       ne.usuario_criacao,
       ne.codigo_empresa
  FROM kavro_mat.nota_entrada ne
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = coalesce(ne.codigo_fornecedor, ne.codigo_cliente)
 WHERE ne.id_nota_fiscal = :id_nota_fiscal
   AND ne.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)
)";

// The columns every note list of the window shows.
#define VALTRINO_EDOC_COLUNAS_NOTA                                                                        \
    "nf.id_nota_fiscal, nf.modelo, nf.especie, nf.serie, nf.numero_documento, nf.situacao, "                \
    "kavro_nfe.descricao_situacao(nf.situacao) AS descricao_situacao, "                                    \
    "kavro_nfe.descricao_forma_emissao(nf.forma_emissao) AS modo, nf.id_entidade_dest, "                   \
    "ent.nome AS razao_social, nf.data_emissao, nf.data_saida_entrada, nf.valor_total, nf.usuario_criacao, " \
    "nf.data_criacao, nf.chave_acesso, nf.codigo_empresa, nf.tipo_documento, nf.forma_emissao, "            \
    "CASE WHEN nf.situacao IN ('P', 'D') THEN 1 ELSE 0 END AS sel "

// The inbound notes of a livestock purchase order's settlements: closed
// settlements, or notes authorised, cancelled or denied.
inline constexpr const char *SqlOrdemCompra =
    "SELECT 'E' AS tipo, " VALTRINO_EDOC_COLUNAS_NOTA R"(
  FROM kavro_pec.acerto a
  JOIN kavro_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto
  JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota = anf.sequencial_nota_entrada AND nf.origem = 'FE'
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
 WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado
   AND (a.situacao = 'F' OR nf.situacao IN ('A', 'C', 'G'))
 ORDER BY 1, nf.id_nota_fiscal
)";

// The outgoing notes of the shipping lists of IN-list 14. A re-delivery order
// is listed only once its delivery control for the list is closed.
inline constexpr const char *SqlRomaneio =
    "SELECT " VALTRINO_EDOC_COLUNAS_NOTA R"(,
       ns.sequencial_romaneio,
       ns.sequencial_nota_saida,
       ns.numero_pedido,
       ns.sequencial_pedido,
       ns.peso_bruto,
       ns.distribuicao,
       t.razao_social AS transportadora,
       CASE WHEN re.numero_pedido IS NULL THEN 'Não' ELSE 'Sim' END AS reentrega,
       (SELECT count(*) FROM kavro_ven.item_romaneio x
         WHERE x.sequencial_romaneio = ns.sequencial_romaneio AND x.reentrega = 1) AS qtde_reentrega,
       tr.esp_cob,
       tr.banco,
       tr.qtde_representantes
  FROM kavro_mat.nota_saida ns
  JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = ns.sequencial_nota_saida
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
  LEFT JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = nf.sequencial_transportadora
  LEFT JOIN LATERAL (SELECT ir.numero_pedido, ir.situacao_controle_entrega
                       FROM kavro_ven.item_romaneio ir
                      WHERE ir.sequencial_romaneio = ns.sequencial_romaneio
                        AND ir.numero_pedido = ns.numero_pedido
                        AND ir.reentrega = 1
                      LIMIT 1) re ON true
  -- The collection species and bank of the note's receivables, and how many
  -- commission agents they name.
  LEFT JOIN LATERAL (SELECT min(ec.descricao) AS esp_cob, min(r.codigo_banco) AS banco,
                            count(DISTINCT r.codigo_representante) AS qtde_representantes
                       FROM kavro_fin.titulo_receber r
                       LEFT JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = r.id_especie_cobranca
                      WHERE r.sequencial_nota_saida = ns.sequencial_nota_saida) tr ON true
 WHERE ns.sequencial_romaneio IN (SELECT numero FROM kavro.clausula_in WHERE chave = 14)
   AND (re.numero_pedido IS NULL OR re.situacao_controle_entrega = 'F')
 ORDER BY nf.numero_documento, nf.id_nota_fiscal
)";

// The documents of IN-list 1, on which every action of the note tabs works;
// the company's print choices (a cancelled note's band, printing through
// merged PDFs) with each.
inline constexpr const char *SqlNFeSelecionada = R"(
SELECT nf.id_nota_fiscal, nf.serie, nf.especie, nf.numero_documento, nf.situacao, nf.chave_acesso, nf.tipo_documento,
       kavro_nfe.descricao_situacao(nf.situacao) AS descricao_situacao,
       kavro_nfe.descricao_forma_emissao(nf.forma_emissao) AS modo,
       nf.id_entidade_dest, CASE WHEN nf.tipo_documento = 1 THEN 1 ELSE 0 END AS saida, nf.forma_emissao,
       e.razao_social AS nome_empresa, e.cidade, e.cidade || '-' || e.uf AS cidade_uf, nf.codigo_empresa,
       coalesce(pv.nfe_tarja_cancelada, 0) AS nfe_tarja_cancelada, coalesce(pv.imprime_documento_pdf, 0) AS imprime_documento_pdf,
       0 AS cte_importado_terceiro, 0 AS id_recepcao_produto,
       0 AS sequencial_pedido_destino, 0 AS finalizada_tranferencia_pedido, 0 AS botao_tranferencia_pedido,
       ns.numero_pedido,
       ns.sequencial_nota_saida AS sequencial_nota, ns.sequencial_pedido, ns.sequencial_romaneio AS seq_romaneio,
       ns.sequencial_pedido_faturado, ent.nome AS nome_dest,
       CASE WHEN EXISTS (SELECT 1 FROM kavro_ven.item_pedido ip
                          WHERE ip.sequencial_pedido = ns.sequencial_pedido AND ip.modo_embarque = 'L') THEN 1 ELSE 0 END
           AS qtd_itens_leitor
  FROM kavro_nfe.nota_fiscal nf
  LEFT JOIN kavro_fis.empresa e ON e.codigo_empresa = nf.codigo_empresa
  LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
  LEFT JOIN kavro_ven.parametros pv ON pv.codigo_empresa = nf.codigo_empresa
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
 ORDER BY nf.data_criacao, nf.serie, nf.especie, nf.numero_documento
)";

// The sales parameters: trip monitoring counts only with the integration
// layout "R".
inline constexpr const char *SqlParametrosVendas = R"(
SELECT codigo_empresa, coalesce(utiliza_nfe, 0) AS utiliza_nfe,
       CASE WHEN utiliza_monitoramento_viagem = 1 AND layout_integracao = 'R' THEN 1 ELSE 0 END
           AS utiliza_monitoramento_viagem,
       coalesce(integra_safe_trace, 0) AS integra_safe_trace,
       id_documento_termo_compromisso
  FROM kavro_ven.parametros
 WHERE codigo_empresa = :codigo_empresa
)";

// The shipping lists of the ticked notes (IN-list 1), each once.
inline constexpr const char *SqlRomaneiosSelecionados = R"(
SELECT DISTINCT ns.sequencial_romaneio
  FROM kavro_mat.nota_saida ns
  JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = ns.sequencial_nota_saida
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
   AND ns.sequencial_romaneio IS NOT NULL
 ORDER BY ns.sequencial_romaneio
)";

// The user's print preference (one row per database user, with the user's
// entity): gateway printing on or off and the chosen gateway printer.
inline constexpr const char *SqlUsuarioPreferencias = R"(
SELECT id_usuario_preferencias, utiliza_impressao_edoc, impressora_edoc, id_entidade
  FROM kavro.usuario_preferencias
 WHERE usuario = upper(trim(session_user))
)";

// The user's entity: the employee whose user name is the database user.
inline constexpr const char *SqlEntidadeDoUsuario = R"(
SELECT min(id_entidade) FROM kavro_rh.funcionario WHERE upper(username) = upper(trim(session_user))
)";

// The preference written at close: a new row (its id from the sequence) or
// the user's row, in one statement, so two windows of the same user never
// collide.
inline constexpr const char *SqlGravaUsuarioPreferencias = R"(
INSERT INTO kavro.usuario_preferencias (id_usuario_preferencias, usuario, utiliza_impressao_edoc, impressora_edoc, id_entidade)
VALUES (nextval('kavro.sq_usuario_preferencias'), upper(trim(session_user)), :utiliza_impressao_edoc, :impressora,
        :id_entidade)
ON CONFLICT (usuario) DO UPDATE
   SET utiliza_impressao_edoc = EXCLUDED.utiliza_impressao_edoc, impressora_edoc = EXCLUDED.impressora_edoc,
       id_entidade = EXCLUDED.id_entidade
RETURNING id_usuario_preferencias
)";

// No row: not allowed; a null column: allowed.
inline constexpr const char *SqlPermiteFSDA =
    "SELECT coalesce(permite_contigencia_fsda, 1) FROM kavro_ven.parametros WHERE codigo_empresa = :codigo_empresa";

inline constexpr const char *SqlRegistraLogRetorno = "SELECT kavro.grava_log_kavro(:form, :action, :obs)";

inline constexpr const char *SqlQtdEpecPendentes = "SELECT kavro_nfe.qtd_epec_pendentes(:codigo_empresa)";

// The days from the server's today to the certificate's expiry read as
// "DD/MM/YYYY HH24:MI:SS", both truncated to the day.
inline constexpr const char *SqlDiasVencimentoCertificado =
    "SELECT to_timestamp(:vencimento, 'DD/MM/YYYY HH24:MI:SS')::date - current_date";

// 1 when an item of the selected notes (IN-list 1) has a unit other than its
// taxable unit.
inline constexpr const char *SqlUnidadeTributadaDiferente = R"(
SELECT CASE WHEN EXISTS (
         SELECT 1 FROM kavro_nfe.item_nota i
          WHERE i.id_nota_fiscal IN (SELECT c.numero FROM kavro.clausula_in c WHERE c.chave = 1)
            AND i.unidade_medida <> i.unidade_tributavel) THEN 1 ELSE 0 END)";

// The order of a settlement's inbound note has ICMS collection guides that
// the company's livestock purchase parameters ask for.
inline constexpr const char *SqlGuiaRecolhimentoDaOrdem = R"(
SELECT 1
  FROM kavro_pec.acerto a
  JOIN kavro_pec.parametro_ordem_compra_gado p ON p.codigo_empresa = a.codigo_empresa
  JOIN kavro_pec.acerto_forma_pagamento f ON f.id_acerto = a.id_acerto
 WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado
   AND p.informar_guia_recolhimento = 1
   AND f.guia_recolhimento_icms = 1
 LIMIT 1
)";
// The livestock purchase order of a settlement's inbound note.
inline constexpr const char *SqlOrdemDaNota = R"(
SELECT a.id_ordem_compra_gado
  FROM kavro_pec.acerto_nota_fiscal anf
  JOIN kavro_pec.acerto a ON a.id_acerto = anf.id_acerto
 WHERE anf.sequencial_nota_entrada = :sequencial_nota
 LIMIT 1
)";

inline constexpr const char *SqlControleDataFaturamento = R"(
SELECT coalesce(situacao, 'P')
  FROM kavro_fis.controle_data_faturamento
 WHERE data_faturamento = :data_faturamento AND codigo_empresa = :codigo_empresa
)";

// Orders of the shipping list with an item the reclassification webhook
// reports.
inline constexpr const char *SqlRomaneioReclassificacao = R"(
SELECT 1
  FROM kavro_ven.pedido p
 WHERE p.sequencial_romaneio = :sequencial_romaneio
   AND EXISTS (SELECT 1
                 FROM kavro_ven.item_pedido ip
                 JOIN kavro_ven.conta_corrente_produto cc ON cc.sequencial_conta_corrente = ip.seq_conta_corrente_entrada
                 JOIN kavro_ven.produto pr ON pr.sequencial_produto = cc.sequencial_produto
                 JOIN kavro_mat.material m ON m.codigo_material = pr.codigo_material
                 JOIN kavro_fis.tipo_item_efd t ON t.id_tipo_item_efd = m.id_tipo_item_efd
                 JOIN kavro_ven.item_pedido_lote l ON l.sequencial_item_pedido = ip.sequencial_item_pedido
                 JOIN kavro_ven.produto pl ON pl.sequencial_produto = l.sequencial_produto
                WHERE ip.sequencial_pedido = p.sequencial_pedido)
 LIMIT 1
)";

} // namespace U_eDoc

// The EPEC documents window: the NF-e in EPEC (form 4) still waiting, and
// those handled while the window is open (IN-list 2), with the counts over
// the whole list.
inline constexpr const char *SqlNotasContingenciaEPEC = R"(
SELECT CASE WHEN nf.situacao IN ('P', 'D', 'R') THEN 1 ELSE 0 END AS sel,
       coalesce(m.codigo, '55') AS modelo,
       nf.especie,
       nf.serie,
       nf.numero_documento,
       substr(kavro_nfe.descricao_situacao(nf.situacao), 1, 100) AS situacao_nota,
       substr(kavro_nfe.descricao_forma_emissao(nf.forma_emissao), 1, 100) AS modo,
       cat.descricao AS categoria,
       nf.id_entidade_dest,
       ent.codigo_entidade AS codigo_entidade_dest,
       ent.nome AS nome_dest,
       nf.data_emissao,
       nf.data_saida_entrada,
       nf.valor_total,
       nf.usuario_criacao || ' ' || to_char(nf.data_criacao, 'DD/MM/YYYY HH24:MI:SS') AS criacao,
       nf.id_nota_fiscal,
       nf.chave_acesso,
       nf.situacao,
       nf.codigo_empresa,
       nf.tipo_documento,
       nf.forma_emissao,
       ns.peso_bruto,
       ent.nome AS razao,
       count(*) FILTER (WHERE nf.situacao IN ('R', 'P')) OVER () AS qtd_erros,
       count(*) FILTER (WHERE nf.situacao = 'A') OVER () AS qtd_autorizados,
       count(*) OVER () AS qtd_total
  FROM kavro_nfe.nota_fiscal nf
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
  LEFT JOIN kavro_fis.modelo_documento_efd m ON m.id_modelo_documento_efd = nf.id_modelo_documento_efd
  LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  LEFT JOIN kavro_mat.nota_entrada ne ON nf.origem = 'ES' AND ne.sequencial_nota_entrada = nf.sequencial_nota
  LEFT JOIN kavro_mat.categoria_nota_entrada cat ON cat.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
 WHERE (nf.forma_emissao = 4 AND nf.situacao IN ('P', 'R'))
    OR nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 2)
 ORDER BY nf.numero_documento
)";

// The rebuild of one EPEC note and its items from their origin, before it
// is resolved again.
inline constexpr const char *SqlRegeraNFeContingencia = R"(
SELECT kavro_nfe.regera_nfe_contingencia(:p_id_nota_fiscal)
)";
