-- Demo rows of the Ravex SOAP trip route and of the SafeTrace report:
-- company 3 sends its trips over SOAP (layout 'R') and reports its boxes to
-- SafeTrace, both at stand-in services on this machine. Shipment 8161 has
-- one order to a delivery place and one without, with issued invoices and
-- items, and two boxes on the first order.

INSERT INTO kavro_ven.parametros (codigo_empresa) VALUES (3) ON CONFLICT DO NOTHING;
UPDATE kavro_ven.parametros SET utiliza_monitoramento_viagem = 1, layout_integracao = 'R',
    web_service_url = 'http://127.0.0.1:18080/sivirafull/Service.asmx', web_service_usuario = 'demo',
    web_service_senha = 'demo-ravex', codigo_cancelamento = 'CANCELAMENTO', temperatura_minima = -18,
    temperatura_maxima = -12, tipo_monitoramento = 'CONGELADO',
    integra_safe_trace = 1, url_safe_trace = 'http://127.0.0.1:18081/LeitorCarnesWS',
    usuario_safe_trace = 'demo', senha_safe_trace = 'demo-safetrace',
    destinatario_safe_trace = 'qualidade@valtrino.test'
 WHERE codigo_empresa = 3;
UPDATE kavro_fis.empresa SET cgc = '33444555000166', sif = '4321', cep = '01310-100' WHERE codigo_empresa = 3;

INSERT INTO kavro_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (8161, 'BAIXADA SANTISTA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_pec.pesagem (id_pesagem, peso_bruto) VALUES (8161, 12480.5) ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (8161, 'Supermercado Maré Alta Ltda')
ON CONFLICT DO NOTHING;
UPDATE kavro_fin.cliente SET cgc = '55.666.777/0001-88', endereco = 'Rua do Porto', numero = '120',
    bairro = 'Centro', cidade = 'Santos', latitude = '-23.9608', longitude = '-46.3336', ativo_safe_trace = 1
 WHERE codigo_cliente = 8161;
INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_local, endereco, numero,
    bairro, cidade, latitude, longitude) VALUES
    (8161, 8161, 'CD-SANTOS', 'Avenida Portuária', '900', 'Macuco', 'Santos', '-23.9520', '-46.3090')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (8161, 3) ON CONFLICT DO NOTHING;
UPDATE kavro_ven.romaneio SET placa_veiculo = 'DEM0A16', sequencial_regiao_venda = 8161, id_pesagem = 8161,
    possui_romaneio_transbordo = 0, status_monitoramento = 'P'
 WHERE sequencial_romaneio = 8161;

INSERT INTO kavro_ven.pedido (numero_pedido) VALUES (8161), (8162) ON CONFLICT DO NOTHING;
UPDATE kavro_ven.pedido SET sequencial_pedido = numero_pedido * 10, codigo_empresa = 3, codigo_cliente = 8161,
    sequencial_romaneio = 8161, data_entrega = TIMESTAMP '2026-12-18 08:00:00',
    sequencial_local_entrega = CASE numero_pedido WHEN 8161 THEN 8161 END,
    ordem_carregamento = numero_pedido - 8160
 WHERE numero_pedido IN (8161, 8162);

INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_saida,
    sequencial_romaneio) VALUES
    (8161, 81601, 3, 8161, DATE '2026-12-17', 8161),
    (8162, 81602, 3, 8161, DATE '2026-12-17', 8161)
ON CONFLICT DO NOTHING;
UPDATE kavro_mat.nota_saida SET situacao = 'I', serie = '1', sequencial_pedido = sequencial_nota_saida * 10,
    valor_total = CASE sequencial_nota_saida WHEN 8161 THEN 4890.75 ELSE 1210.40 END,
    peso_bruto = CASE sequencial_nota_saida WHEN 8161 THEN 160.5 ELSE 40.25 END
 WHERE sequencial_nota_saida IN (8161, 8162);

INSERT INTO kavro_ven.produto (codigo_produto, descricao, codigo_barras) VALUES
    (8161, 'Picanha bovina resfriada', '7890000081614')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_saida_produto (sequencial_nota_saida, sequencial_item, codigo_produto, quantidade,
    valor_unitario, peso) VALUES
    (8161, 1, 8161, 2, 2445.375, 160.5),
    (8162, 1, 8161, 1, 1210.40, 40.25)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada) VALUES (8161), (8162) ON CONFLICT DO NOTHING;
UPDATE kavro_pcp.lote_entrada SET numero_caixa = 'DEMO' || id_lote_entrada, data_producao = TIMESTAMP '2026-12-10 14:30:00',
    data_abate = TIMESTAMP '2026-12-08 00:00:00', codigo_sif = '4321', id_pallet_expedicao = 8161
 WHERE id_lote_entrada IN (8161, 8162);
INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, numero_pedido, codigo_produto, peso, id_lote_entrada)
VALUES (8161, 8161, 8161, 80.25, 8161), (8162, 8161, 8161, 80.25, 8162)
ON CONFLICT DO NOTHING;
