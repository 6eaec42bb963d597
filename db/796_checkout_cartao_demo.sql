-- Demo rows of the card payment links.
--
-- The acquirer's checkout API: its address is the demo's, tests point it at
-- their stand-in server. The account (client id and secret) is the demo's; a
-- real installation registers its own.
INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, url, usuario, senha) VALUES
    (795, 'Cielo Link de Pagamento', 'https://127.0.0.1:8444/api/public/', 'valtrino-demo-client', 'demo-checkout-2026');
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure,
    frequencia, resolve_automatico) VALUES
    (7951, 795, 'Token', 'v2/token', 0, 0),
    (7952, 795, 'CriarLinkPagamento', 'v1/products', 0, 0),
    (7953, 795, 'AtualizarLinkPagamento', 'v1/products', 0, 0),
    (7954, 795, 'ExcluirLinkPagamento', 'v1/products', 0, 0),
    (7955, 795, 'ConsultarLinkPagamento', 'v1/products', 0, 0),
    (7956, 795, 'ConsultarPagamentoIDLink', 'v1/products', 0, 0),
    (7957, 795, 'ConsultarPagamentoCheckoutOrderNumber', 'v2/orders', 0, 0),
    (7958, 795, 'CapturarTransacao', 'v2/orders', 0, 0),
    (7959, 795, 'CancelarTransacao', 'v2/orders', 0, 0);

-- The customer's notice of a new link, in a notification process of its own.
INSERT INTO kavro.processo_notificacao (id_processo_notificacao, descricao, remetente_default) VALUES
    (795, 'Vendas - Link de pagamento', 'vendas@quorvane.com.br');
INSERT INTO kavro.auto_texto (id_auto_texto, assunto, mensagem, id_processo_notificacao) VALUES
    (795, 'Pagamento do pedido <NUMERO_PEDIDO>', 'Prezado(a) cliente, pague o pedido <NUMERO_PEDIDO> em <URL_LINK>', 795);
INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, prec_acresc_pre_autorizado,
    tipo_integracao_api, id_integracao_api, id_auto_texto_integracao) VALUES
    (795, 'CARTÃO DE CRÉDITO - LINK DE PAGAMENTO', 'CC', 10, 1, 795, 795),
    (796, 'CARTÃO DE CRÉDITO - MAQUININHA', 'CC', 0, 0, NULL, NULL);

INSERT INTO kavro_mat.produto (codigo_produto, descricao, unidade, unidade_peso, peso_liquido, peso_medio_estoque) VALUES
    (7951, 'Picanha bovina resfriada', 'KG', 'KG', 1.000, NULL),
    (7952, 'Cx linguiça toscana 5 kg', 'CX', NULL, 5.000, 5.200);

-- 7951: a new card order, no link yet (seq. 79501).
-- 7952: its link was sent and is pending (seq. 79502).
-- 7953: paid, 1.500,00 authorised, invoiced 1.200,00 (seq. 79503).
-- 7954: paid, 1.200,00 authorised and invoiced (seq. 79504).
-- 7955: paid, 1.200,00 authorised, invoiced 1.300,00 (seq. 79505).
-- 7956: collection species without checkout (seq. 79506).
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_empresa, codigo_cliente, id_especie_cobranca,
    data_emissao, data_entrega, situacao, cartao_situacao, id_link, url_link, order_number_link) VALUES
    (7951, 79501, 1, 9001, 795, '2026-12-10 09:00:00', '2026-12-20 00:00:00', NULL, NULL, NULL, NULL, NULL),
    (7952, 79502, 1, 9001, 795, '2026-12-10 09:10:00', '2026-12-20 00:00:00', 'E', 'P',
        '9f2a1c3e-52b7-4c1d-8e0a-7d5b1e3f4a21', 'https://cielolink.com.br/3Kx9aQ', NULL),
    (7953, 79503, 1, 9001, 795, '2026-12-10 09:20:00', '2026-12-20 00:00:00', 'A', 'A',
        'b6e0d4a2-1f3c-4e8b-9a7d-2c5f8e1b3d60', 'https://cielolink.com.br/7Hm2pZ', '9c1e3a4b5d6f47a8b9c0d1e2f3a4b5c6'),
    (7954, 79504, 1, 9001, 795, '2026-12-10 09:30:00', '2026-12-20 00:00:00', 'A', 'A',
        'c7f1e5b3-2a4d-4f9c-8b6e-3d6a9f2c4e71', 'https://cielolink.com.br/8Jn3qY', 'a2b3c4d5e6f748a9b0c1d2e3f4a5b6c7'),
    (7955, 79505, 1, 9001, 795, '2026-12-10 09:40:00', '2026-12-20 00:00:00', 'A', 'A',
        'd8a2f6c4-3b5e-4a0d-9c7f-4e7b0a3d5f82', 'https://cielolink.com.br/9Kp4rX', 'b3c4d5e6f7a849b0c1d2e3f4a5b6c7d8'),
    (7956, 79506, 1, 9001, 796, '2026-12-10 09:50:00', '2026-12-20 00:00:00', NULL, NULL, NULL, NULL, NULL);

-- 7951: 12,5 kg of picanha at 89,90 and two boxes of linguiça at 120,00
-- (counted in units: 10,4 kg by the boxes' average weight).
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, codigo_produto, quantidade, tipo_unidade,
    preco_unitario, expedido) VALUES
    (7951, 1, 7951, 12.500, 'K', 89.90, 0),
    (7951, 2, 7952, 2, 'U', 120.00, 0),
    (7952, 1, 7951, 15.000, 'K', 90.00, 0),
    (7953, 1, 7951, 15.000, 'K', 100.00, 0),
    (7954, 1, 7951, 12.000, 'K', 100.00, 0),
    (7955, 1, 7951, 12.000, 'K', 100.00, 0),
    (7956, 1, 7951, 1.000, 'K', 90.00, 0);

INSERT INTO kavro_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, data,
    data_evento, vigencia_autorizacao, valor, status, link_preautorizacao) VALUES
    (79521, 79502, 'A', '2026-12-10 09:10:00', '2026-12-10 09:10:00', '2027-01-09 09:10:00', 1485.00, 1,
        'https://cielolink.com.br/3Kx9aQ'),
    (79531, 79503, 'A', '2026-12-10 09:20:00', '2026-12-10 09:20:00', '2027-01-09 09:20:00', 1500.00, 1,
        'https://cielolink.com.br/7Hm2pZ'),
    (79532, 79503, 'P', '2026-12-10 11:00:00', '2026-12-10 10:58:00', '2027-01-09 11:00:00', 1500.00, 2, NULL),
    (79541, 79504, 'P', '2026-12-10 11:10:00', '2026-12-10 11:08:00', '2027-01-09 11:10:00', 1200.00, 2, NULL),
    (79551, 79505, 'P', '2026-12-10 11:20:00', '2026-12-10 11:18:00', '2027-01-09 11:20:00', 1200.00, 2, NULL);
SELECT setval('kavro_ven.sq_historico_transacao_cartao', 79600);

-- The invoiced amounts: the receivable titles of orders 7953 to 7955.
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo,
    data_emissao, data_vencimento, valor) VALUES
    (79531, 1, 9001, 'CC-7953', '2026-12-11', '2027-01-11', 1200.00),
    (79541, 1, 9001, 'CC-7954', '2026-12-11', '2027-01-11', 1200.00),
    (79551, 1, 9001, 'CC-7955/1', '2026-12-11', '2027-01-11', 650.00),
    (79552, 1, 9001, 'CC-7955/2', '2026-12-11', '2027-02-11', 650.00);
INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
    numero_pedido) VALUES
    (79531, 79531, 7953),
    (79541, 79541, 7954),
    (79551, 79551, 7955),
    (79552, 79552, 7955);
