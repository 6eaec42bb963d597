#pragma once

// The statements of the manager's trip tab (U_eDocViagem.cpp). IN-list 14
// holds the trips handed to the window, 1 the selected CT-e, 5 the CT-e of
// the fuel-order report. A CT-e belongs to a trip order in the two ways of
// kavro_fis.v_pedido_viagem_cte.

// The columns both trip lists share (the CT-e `c` of `cv`, its issuer `em`,
// category `cat`, recipient `des` and first own-insurance row `seg`); the
// access key follows.
#define VALTRINO_COLUNAS_LISTA_VIAGEM \
    "SELECT CASE WHEN c.situacao IN ('P', 'D') AND COALESCE(cat.documento_manual, 0) = 0 THEN 1 ELSE 0 END AS sel,\n" \
    "       c.modelo_documento_fiscal, 'CTe'::varchar AS especie, c.serie, c.numero_documento,\n" \
    "       substr(kavro_fis.pkg_cte__descricao_situacao(c.situacao), 1, 100) AS situacao,\n" \
    "       c.id_categoria_cte, c.destinatario_id_entidade, des.nome AS destinatario_razao_social, c.data_emissao,\n" \
    "       c.valor_total_carga, COALESCE(c.valor_prestacao_servico_total, 0) AS valor_prestacao_servico_total,\n" \
    "       c.usuario_criacao, c.forma_emissao, kavro.so_numero(em.cpf_cnpj) AS cnpj, c.codigo_empresa,\n" \
    "       substr(kavro_fis.pkg_cte__descricao_forma_emissao(c.forma_emissao), 1, 100) AS modo,\n" \
    "       c.id_cte, cv.id_cte_viagem, COALESCE(cat.documento_manual, 0) AS documento_manual, seg.numero_averbacao,\n" \
    "       CASE seg.situacao_averbacao WHEN 'A' THEN 'Aut' WHEN 'P' THEN 'Proc' WHEN 'C' THEN 'Canc' END AS situacao_averbacao,\n" \
    "       c.id_cte AS id_nota_fiscal,\n"

// The CT-e's first own-insurance row (responsavel_seguro 4, lowest id).
#define VALTRINO_PRIMEIRO_SEGURO \
    "  LEFT JOIN LATERAL (SELECT s.numero_averbacao, s.situacao_averbacao FROM kavro_fis.cte_seguro s\n" \
    "                      WHERE s.id_cte = c.id_cte AND s.responsavel_seguro = 4\n" \
    "                      ORDER BY s.id_cte_seguro LIMIT 1) seg ON true\n"

// Q_Viagem by trip: the closed CT-e of the trips of IN-list 14 whose issuer
// has the CPF/CNPJ of the trip's issuer, with their category, the first
// own-insurance row (responsavel_seguro 4, lowest id) and the descriptions;
// ticked when in 'P' or 'D' and not typed by hand. One row per CT-e.
inline constexpr const char *SqlViagem = R"(
WITH cte_viagem AS (
    SELECT DISTINCT pv.id_cte, pv.id_cte_viagem
      FROM kavro_fis.v_pedido_viagem_cte pv
     WHERE pv.id_cte_viagem IN (SELECT numero FROM kavro.clausula_in WHERE chave = 14))
)" VALTRINO_COLUNAS_LISTA_VIAGEM R"(       c.chave_acesso
  FROM cte_viagem cv
  JOIN kavro_fis.cte c ON c.id_cte = cv.id_cte
  JOIN kavro_fis.cte_viagem v ON v.id_cte_viagem = cv.id_cte_viagem
  JOIN kavro_ven.entidade em ON em.id_entidade = c.emitente_id_entidade
  JOIN kavro_ven.entidade ve ON ve.id_entidade = v.id_emitente
  JOIN kavro_fis.categoria_cte cat ON cat.id_categoria_cte = c.id_categoria_cte
  LEFT JOIN kavro_ven.entidade des ON des.id_entidade = c.destinatario_id_entidade
)" VALTRINO_PRIMEIRO_SEGURO R"( WHERE c.fechado = 1
   AND kavro.so_numero(em.cpf_cnpj) = kavro.so_numero(ve.cpf_cnpj)
 ORDER BY especie, c.serie, c.numero_documento
)";

// Q_ViagemCteNfe: the CT-e of the trip orders whose outgoing notes belong to
// the shipping list, whatever their closing or issuer; no access key (the
// column stays empty) and no order. Its text replaces Q_Viagem's.
inline constexpr const char *SqlViagemCteNfe = R"(
WITH cte_viagem AS (
    SELECT DISTINCT pv.id_cte, pv.id_cte_viagem
      FROM kavro_mat.nota_saida n
      JOIN kavro_fis.v_pedido_viagem_cte pv ON pv.sequencial_nota_saida = n.sequencial_nota_saida
     WHERE n.sequencial_romaneio = :sequencial_romaneio)
)" VALTRINO_COLUNAS_LISTA_VIAGEM R"(       NULL::varchar AS chave_acesso
  FROM cte_viagem cv
  JOIN kavro_fis.cte c ON c.id_cte = cv.id_cte
  LEFT JOIN kavro_ven.entidade em ON em.id_entidade = c.emitente_id_entidade
  LEFT JOIN kavro_fis.categoria_cte cat ON cat.id_categoria_cte = c.id_categoria_cte
  LEFT JOIN kavro_ven.entidade des ON des.id_entidade = c.destinatario_id_entidade
)" VALTRINO_PRIMEIRO_SEGURO R"()";

// Q_VerificaFat_NFe_CTe: the trips of the shipping list's outgoing notes
// whose order a CT-e names.
inline constexpr const char *SqlVerificaFatNFeCTe = R"(
SELECT p.id_cte_viagem
  FROM kavro_fis.cte_viagem_pedido p
  JOIN kavro_mat.nota_saida n ON n.sequencial_nota_saida = p.sequencial_nota_saida
 WHERE n.sequencial_romaneio = :sequencial_romaneio
   AND EXISTS (SELECT 1 FROM kavro_fis.cte c WHERE c.id_cte_viagem_pedido = p.id_cte_viagem_pedido)
)";

// The undo of one CT-e's invoicing: by its shipping lists (trip 0) or by its trip.
inline constexpr const char *SqlDesfaturarCTeRomaneio =
    "SELECT kavro_fis.pkg_cte__desfaturar_cte_romaneio(:p_sequencial_romaneio, :p_id_cte)";
inline constexpr const char *SqlDesfaturarCTeViagem = "SELECT kavro_fis.pkg_cte__desfaturar_cte(:p_id_viagem, :p_id_cte)";

// Q_CTE_Viagem_Abastecimento: the fuel orders, once each, of the trips of
// the CT-e of IN-list 5 (CT-e not typed by hand), neither cancelled nor
// invoiced, in the order of their codes, with every text the report prints.
inline constexpr const char *SqlViagemAbastecimento = R"(
WITH ordens AS (
    SELECT DISTINCT a.id_cte_viagem_abastecimento
      FROM kavro_fis.cte_viagem_abastecimento a
      JOIN kavro_fis.v_pedido_viagem_cte pv ON pv.id_cte_viagem = a.id_cte_viagem
      JOIN kavro_fis.cte c ON c.id_cte = pv.id_cte
      JOIN kavro_fis.categoria_cte cat ON cat.id_categoria_cte = c.id_categoria_cte
     WHERE pv.id_cte IN (SELECT numero FROM kavro.clausula_in WHERE chave = 5)
       AND cat.documento_manual = 0
       AND a.data_cancelamento IS NULL
       AND a.usuario_cancelamento IS NULL
       AND a.sequencial_nota_entrada IS NULL)
SELECT e.nome AS razao_social_emitente, e.cpf_cnpj AS cnpj_emitente, e.rg_inscricao AS inscricao_emitente,
       e.endereco AS endereco_emitente, e.numero AS numero_emitente, e.bairro AS bairro_emitente,
       e.cidade AS cidade_emitente, e.uf AS uf_emitente, e.fone AS fone_emitente, e.tipo_entidade AS tipo_entidade_emitente,
       f.razao_social AS razao_social_fornecedor, f.cidade AS cidade_fornecedor, f.uf AS uf_fornecedor,
       veic.numero_placa, comb.nome AS descricao_combustivel,
       mot.nome AS nome_motorista, kavro.formata_cpf(mot.cpf_cnpj) AS cpf_motorista,
       a.codigo_ordem_abastecimento,
       CASE WHEN a.completar_tanque = 1 THEN 'COMPLETAR O TANQUE'
            ELSE replace(rtrim(rtrim(to_char(a.quantidade, 'FM999999999990.999'), '0'), '.'), '.', ',') || ' LITROS'
       END AS quantidade,
       ger.nome AS nome_gerente,
       'CNPJ: ' || COALESCE(kavro.formata_cnpj(e.cpf_cnpj), '') || ' ' || 'Insc. Estadual: '
           || COALESCE(kavro.formata_rg_inscricao(e.rg_inscricao, e.tipo_entidade, e.uf), '') AS p_cnpj_inscricao_emitente,
       COALESCE(e.endereco, '') || CASE WHEN COALESCE(trim(e.numero), '') <> '' THEN ', ' || e.numero ELSE '' END
           || ', ' || COALESCE(e.bairro, '') || ', ' || COALESCE(e.cidade, '') || ' - ' || COALESCE(e.uf, '') || '.'
           AS p_endereco_emitente,
       'Fone: ' || COALESCE(e.fone, '') AS p_fone_emitente,
       COALESCE(f.cidade, '') || ' - ' || COALESCE(f.uf, '') AS cidade_uf_fornecedor,
       mod(row_number() OVER (ORDER BY a.codigo_ordem_abastecimento), 2) AS pag_par_impar,
       'CPF: ' || COALESCE(kavro.formata_cpf(mot.cpf_cnpj), '') AS desc_cpf_motorista,
       'Motorista: ' || COALESCE(mot.nome, '') AS desc_nome_motorista,
       kavro.sysdate() AS data
  FROM ordens o
  JOIN kavro_fis.cte_viagem_abastecimento a ON a.id_cte_viagem_abastecimento = o.id_cte_viagem_abastecimento
  JOIN kavro_fis.cte_viagem v ON v.id_cte_viagem = a.id_cte_viagem
  LEFT JOIN kavro_ven.entidade e ON e.id_entidade = v.id_emitente
  LEFT JOIN kavro_mat.fornecedor f ON f.codigo_fornecedor = a.codigo_fornecedor
  LEFT JOIN kavro_fro.equipamento veic ON veic.codigo_equipamento = v.codigo_veiculo
  LEFT JOIN kavro_mat.material comb ON comb.codigo_material = veic.codigo_material_combustivel
  LEFT JOIN kavro_ven.entidade ger ON ger.id_entidade = a.id_entidade_gerente
  LEFT JOIN LATERAL (SELECT COALESCE(me.nome, fu.nome) AS nome, me.cpf_cnpj
                       FROM kavro_fis.cte_viagem_motorista m
                       JOIN kavro_rh.funcionario fu ON fu.codigo_funcionario = m.codigo_funcionario
                       LEFT JOIN kavro_ven.entidade me ON me.id_entidade = fu.id_entidade
                      WHERE m.id_cte_viagem = v.id_cte_viagem
                      ORDER BY m.id_cte_viagem_motorista
                      LIMIT 1) mot ON true
 ORDER BY a.codigo_ordem_abastecimento
)";
