/*
 * Holds the statements that read, issue and follow up freight letters, each run with its named
 * parameters bound. The main query reads IN-list 1 and the list named by :chave, so both must be
 * filled before it opens. Its inner joins drop a letter without trip order or trip, while the
 * LIMIT 1 subqueries for driver and cargo keep several of them from repeating a letter. Balance
 * example: total 5000, INSS 100, SEST/SENAT 50, advance 2000, toll 150, IRRF 75 and insurance 25
 * leave 2600. Tolerance 1.5 with type 'P' becomes "1.5000", then "1.5", and prints as "1,5 % do
 * peso".
 */
#pragma once

// The statements of the freight letters of the manager (U_eDocCartaFrete.cpp).

// Q_CartaFrete / Q_CartaFreteImpressa: one row per freight letter of the
// selected CT-e (IN-list 1) that are also in IN-list :chave (6 letters
// printed for the first time, 5 those issued before), of a CT-e with a trip
// order (either way it belongs to one) and trip, paid to a subcontractor
// that is not the company's own fleet. SALDO_RECEBER is the total less
// INSS, SEST/SENAT, the advance, the toll, IRRF and the insurance; the other
// discounts are not subtracted.
inline constexpr const char *SqlCartaFrete = R"(
SELECT cf.sequencial_carta_frete, c.id_cte, c.serie, c.numero_documento, c.chave_acesso,
       lpad((NULLIF(kavro.so_numero(COALESCE(c.serie, '') || c.numero_documento::text), '')::numeric)::text, 13, '0')
           AS numero_carta_frete,
       c.data_emissao, p.id_cte_viagem, p.registro_ciot,
       (SELECT f.nome FROM kavro_rh.funcionario f
         WHERE upper(f.username) = upper(current_user)
         ORDER BY f.codigo_funcionario LIMIT 1) AS funcinario,
       cf.total_subcontratacao,
       COALESCE(cf.outros_descontos, 0) AS outros_descontos,
       COALESCE(p.valor_seguro_carta_frete, 0) AS valor_seguro,
       COALESCE(p.valor_pedagio_carta_frete, 0) AS valor_pedagio,
       COALESCE(c.subcontratado_valor_inss, 0) AS valor_inss,
       COALESCE(c.subcontratado_valor_sest_senat, 0) AS valor_sistsenat,
       COALESCE(c.subcontratado_valor_irrf, 0) AS valor_irrf,
       c.subcontratado_adiantamento,
       cf.total_subcontratacao - COALESCE(c.subcontratado_valor_inss, 0) - COALESCE(c.subcontratado_valor_sest_senat, 0)
           - COALESCE(c.subcontratado_adiantamento, 0) - COALESCE(p.valor_pedagio_carta_frete, 0)
           - COALESCE(c.subcontratado_valor_irrf, 0) - COALESCE(p.valor_seguro_carta_frete, 0) AS saldo_receber,
       -- the issuer and the taker
       c.emitente_id_entidade,
       em.nome AS emitente_razao_social, em.fantasia AS emitente_nome_fantasia, em.cpf_cnpj AS emitente_cnpj,
       em.rg_inscricao AS emitente_inscricao_estadual, em.endereco AS emitente_logradouro, em.numero AS emitente_numero,
       concat_ws(' - ', concat_ws(', ', em.endereco, em.numero), em.bairro) AS emitente_logradouro_completo,
       em.cep AS emitente_cep, concat_ws(' - ', em.cep, concat_ws('/', em.cidade, em.uf)) AS emitente_cep_completo,
       em.cidade AS emitente_cidade, em.uf AS emitente_uf,
       tom.nome AS tomador_razao_social, tom.fantasia AS tomador_nome_fantasia, tom.cpf_cnpj AS tomador_cnpj,
       tom.rg_inscricao AS tomador_inscricao_estadual, tom.endereco AS tomador_logradouro, tom.numero AS tomador_numero,
       concat_ws(' - ', concat_ws(', ', tom.endereco, tom.numero), tom.bairro) AS tomador_logradouro_completo,
       tom.cep AS tomador_cep, tom.cidade AS tomador_cidade, tom.uf AS tomador_uf,
       -- the driver: the trip's first
       mot.nome AS motorista_nome, mot.cpf AS motorista_cpf, mot.rg AS motorista_rg, mot.fone AS motorista_fone,
       mot.cidade AS motorista_cidade, mot.uf AS motorista_uf, concat_ws('/', mot.cidade, mot.uf) AS motorista_cidade_uf,
       mot.cnh AS motorista_cnh, mot.data_validade_cnh AS motorista_validade_cnh, mot.numero_pis AS motorista_pis,
       -- the subcontractor
       c.subcontratado_id_entidade, sub.nome AS subcontratado_nome,
       concat_ws(' - ', concat_ws(', ', sub.endereco, sub.numero), sub.bairro) AS subcontratado_endereco,
       sub.cidade AS subcontratado_cidade, sub.uf AS subcontratado_uf,
       concat_ws('/', sub.cidade, sub.uf) AS subcontratado_cidade_uf, sub.fone AS subcontratado_fone,
       sub.cpf_cnpj AS subcontratado_cpf_cnpj, sub.rg_inscricao AS subcontratado_rg_inscricao,
       -- the cargo
       exp.nome AS expedidor_nome, rec.nome AS recebedor_nome, c.produto_predominante, c.valor_total_carga,
       carga.quantidade AS quantidade, carga.tipo_medida AS unidade_medida,
       concat_ws(' ', translate(rtrim(rtrim(to_char(carga.quantidade, 'FM999,999,990.0000'), '0'), '.'), ',.', '.,'),
                 carga.tipo_medida) AS quantidade_carga,
       (SELECT string_agg(COALESCE(NULLIF(d.numero_documento::text, ''), substr(d.chave_acesso_nfe, 26, 9)), ','
                          ORDER BY d.id_cte_documento)
          FROM kavro_fis.cte_documento d WHERE d.id_cte = c.id_cte) AS notas_fiscais,
       c.valor_prestacao_servico_total, cf.valor_combinado, cf.quantidade_entregue, cf.percentual_tolerancia,
       cf.tipo_tolerancia,
       concat_ws(' ', translate(rtrim(rtrim(to_char(cf.percentual_tolerancia, 'FM990.0000'), '0'), '.'), '.', ','),
                 CASE cf.tipo_tolerancia WHEN 'P' THEN '% do peso' WHEN 'V' THEN 'do valor' END) AS tolerancia,
       -- the trip's vehicles 1 to 4
       vi.codigo_veiculo AS veiculo1_codigo, v1.marca AS veiculo1_marca, v1.placa AS veiculo1_placa,
       v1.cidade_placa AS veiculo1_cidade, v1.uf_placa AS veiculo1_uf, v1.texto AS veiculo1,
       vi.codigo_veiculo2 AS veiculo2_codigo, v2.marca AS veiculo2_marca, v2.placa AS veiculo2_placa,
       v2.cidade_placa AS veiculo2_cidade, v2.uf_placa AS veiculo2_uf, v2.texto AS veiculo2,
       vi.codigo_veiculo3 AS veiculo3_codigo, v3.marca AS veiculo3_marca, v3.placa AS veiculo3_placa,
       v3.cidade_placa AS veiculo3_cidade, v3.uf_placa AS veiculo3_uf, v3.texto AS veiculo3,
       vi.codigo_veiculo4 AS veiculo4_codigo, v4.marca AS veiculo4_marca, v4.placa AS veiculo4_placa,
       v4.cidade_placa AS veiculo4_cidade, v4.uf_placa AS veiculo4_uf, v4.texto AS veiculo4
  FROM kavro_fis.cte_carta_frete cf
  JOIN kavro_fis.cte c ON c.id_cte = cf.id_cte
  JOIN LATERAL (SELECT v.id_cte_viagem_pedido FROM kavro_fis.v_pedido_viagem_cte v
                 WHERE v.id_cte = c.id_cte
                 ORDER BY v.id_cte_viagem_pedido LIMIT 1) pv ON true
  JOIN kavro_fis.cte_viagem_pedido p ON p.id_cte_viagem_pedido = pv.id_cte_viagem_pedido
  JOIN kavro_fis.cte_viagem vi ON vi.id_cte_viagem = p.id_cte_viagem
  LEFT JOIN kavro_ven.entidade em ON em.id_entidade = c.emitente_id_entidade
  LEFT JOIN kavro_ven.entidade tom ON tom.id_entidade = kavro_fis.id_entidade_papel_cte(c.id_cte, c.tomador_papel)
  LEFT JOIN kavro_ven.entidade sub ON sub.id_entidade = c.subcontratado_id_entidade
  LEFT JOIN kavro_ven.entidade exp ON exp.id_entidade = c.expedidor_id_entidade
  LEFT JOIN kavro_ven.entidade rec ON rec.id_entidade = c.recebedor_id_entidade
  LEFT JOIN LATERAL (SELECT f.nome, fe.cpf_cnpj AS cpf, fe.rg_inscricao AS rg, COALESCE(fe.fone, f.fone) AS fone,
                            fe.cidade, fe.uf, f.cnh, f.data_validade_cnh, f.numero_pis
                       FROM kavro_fis.cte_viagem_motorista m
                       JOIN kavro_rh.funcionario f ON f.codigo_funcionario = m.codigo_funcionario
                       LEFT JOIN kavro_ven.entidade fe ON fe.id_entidade = f.id_entidade
                      WHERE m.id_cte_viagem = vi.id_cte_viagem
                      ORDER BY m.id_cte_viagem_motorista LIMIT 1) mot ON true
  LEFT JOIN LATERAL (SELECT g.quantidade, g.tipo_medida FROM kavro_fis.cte_carga g
                      WHERE g.id_cte = c.id_cte ORDER BY g.id_cte_carga LIMIT 1) carga ON true
  LEFT JOIN kavro_fis.v_veiculo_carta_frete v1 ON v1.codigo_equipamento = vi.codigo_veiculo
  LEFT JOIN kavro_fis.v_veiculo_carta_frete v2 ON v2.codigo_equipamento = vi.codigo_veiculo2
  LEFT JOIN kavro_fis.v_veiculo_carta_frete v3 ON v3.codigo_equipamento = vi.codigo_veiculo3
  LEFT JOIN kavro_fis.v_veiculo_carta_frete v4 ON v4.codigo_equipamento = vi.codigo_veiculo4
 WHERE c.id_cte IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
   AND c.id_cte IN (SELECT numero FROM kavro.clausula_in WHERE chave = :chave)
   AND kavro_fis.subcontratado_frota_propria(c.subcontratado_id_entidade) = 0
 ORDER BY c.numero_documento, cf.sequencial_carta_frete
)";

// One issue of a letter (:primeira 1: only while it has none); 1 recorded,
// 0 issued meanwhile.
inline constexpr const char *SqlRegistraEmissaoCartaFrete = R"(
SELECT kavro_fis.registrar_emissao_carta_frete(:sequencial_carta_frete, :primeira)
)";

// Whether the user may choose how a letter already issued prints again.
inline constexpr const char *SqlUsuarioSegundaVia = R"(
SELECT 1 FROM kavro_fis.parametros_usuario_2via WHERE upper(trim(usuario)) = upper(trim(current_user))
)";

// The carrier's letters print without their header.
inline constexpr const char *SqlRetirarCabecalhoCartaFrete = R"(
SELECT p.retirar_cabecalho_carta_frete FROM kavro_ven.parametros p
 WHERE p.sequencial_transportadora = :sequencial_transportadora
   AND p.retirar_cabecalho_carta_frete = 1
 LIMIT 1
)";

// The inbound note of a letter already made.
inline constexpr const char *SqlNotaEntradaCartaFrete = R"(
SELECT 1 FROM kavro_mat.nota_entrada WHERE sequencial_carta_frete = :sequencial_carta_frete LIMIT 1
)";

// Takes the CT-e, while SqlNotaEntradaCartaFrete looks for the note by the letter's sequence. Both
// keys come from the same row of SqlCartaFrete, as id_cte and sequencial_carta_frete, and must not
// be swapped: each is a plain number, so a wrong one would raise no type error. The statement
// itself does not test whether a note already exists; that answer comes from
// SqlNotaEntradaCartaFrete, which returns a row when there is one and no row otherwise. The work
// is done by the database function, so it happens when this SELECT is run, not when its result is
// read.
inline constexpr const char *SqlGeraNotaEntradaCartaFrete = R"(
SELECT kavro_fis.pkg_cte__gerar_nota_entrada_carta_frete(:id_cte)
)";
