-- Demo: cancelled endorsements and approvals of one item of each kind (a
-- payable, an instruction, a bank movement and a payable occurrence).
INSERT INTO kavro_fin.ocorrencia_aprovacao_pagamento (id_ocorrencia_aprovacao, sequencial_titulo_pagar,
    sequencial_instrucao_receber, sequencial_movimento_bancario, id_historico_ocorrencia, data, usuario_liberacao,
    usuario_solicitante, motivo) VALUES
    (9411, 5920, NULL, NULL, NULL, '2026-12-10 09:15:00', 'CARLA', 'ANA', 'Valor corrigido pelo fornecedor'),
    (9412, NULL, 6411, NULL, NULL, '2026-12-12 10:00:00', 'DIEGO', 'ANA', 'Desconto refeito'),
    (9413, NULL, NULL, 6701, NULL, '2026-12-14 16:20:00', 'DIEGO', 'ANA', 'Conta de débito trocada'),
    (9414, NULL, NULL, NULL, 5941, '2026-12-15 08:40:00', 'CARLA', 'ANA', 'Ocorrência lançada em duplicidade')
ON CONFLICT DO NOTHING;

-- The receivable of the demo instructions gets its commitment, so the
-- receivables list (and the instruction's details) shows it.
UPDATE kavro_fin.titulo_receber SET codigo_empenho = '3.5.01'
 WHERE sequencial_titulo_receber = 6401 AND codigo_empenho IS NULL;

-- The return behind the demo instructions: receivable 6401 comes from sales
-- order 9410; two items came back with a discount, and the agent's
-- commission was credited and partly taken back.
INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
    sequencial_pedido) VALUES (9410, 6401, 9410) ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.motivo_devolucao_venda (codigo_motivo_devolucao_venda, descricao) VALUES
    (941, 'Avaria no transporte'), (942, 'Diferença de peso')
ON CONFLICT DO NOTHING;
-- The order's header (customer 9160 of agent 9160, as their order 9160 of
-- db/916), so the approval's "Pedido" opens it.
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_cliente, codigo_empresa, data_emissao, situacao,
    codigo_representante, sequencial_categoria_pedido, sequencial_tabela_preco, sequencial_condicao_pagamento,
    id_especie_cobranca, sequencial_regiao_venda, mercado, usuario_digitacao) VALUES
    (9410, 9410, 9160, 1, '2026-11-28 10:00:00', 'F', 9160, 7261, 9160, 7722, 9160, 9160, 'I', 'ANA')
ON CONFLICT DO NOTHING;
-- Its items are the products of db/796 and come to the order's 4.200,00.
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, codigo_produto, quantidade, tipo_unidade, preco_unitario,
    quantidade_devolvida, desconto, id_motivo_devolucao, tipo_devolucao) VALUES
    (9410, 1, 7951, 30.000, 'K', 90.00, 12, 180.00, 941, 'D'),
    (9410, 2, 7952, 10, 'U', 120.00, 3.5, 42.00, 942, 'Q'),
    (9410, 3, 7951, 3.000, 'K', 100.00, 0, 0, NULL, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.conta_corrente_agente (id_conta_corrente_agente, sequencial_pedido, sequencial_item, tipo_liberacao,
    data_criacao, usuario, data, documento, valor, valor_base, aliquota_comissao) VALUES
    (9411, 9410, NULL, 'L', '2026-11-30 10:00:00', 'ANA', '2026-11-30', 'NF-94101', 210.00, 4200.00, 5),
    (9412, 9410, 1, 'D', '2026-12-12 09:10:00', 'ANA', '2026-12-12', 'DEV-1', 9.00, 180.00, 5)
ON CONFLICT DO NOTHING;

-- The conversion of 5907 into 5934 (company 1).
INSERT INTO kavro_fin.conversao_titulo_pagar (id_conversao_pagar, codigo_empresa, data, usuario)
VALUES (1, 1, '2026-12-11', 'ANA') ON CONFLICT DO NOTHING;
UPDATE kavro_fin.item_conversao_pagar SET valor = 3600.00 WHERE id_item_conversao_pagar = 1 AND valor IS NULL;
