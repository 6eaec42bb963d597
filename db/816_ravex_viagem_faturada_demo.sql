-- Demo rows of the Ravex invoiced trip: shipment 8003 of company 1 (whose
-- tests switch it to layout 'X') with two orders (one to a delivery place), two electronic invoices
-- (the first covered by a transport document), three items, and the
-- resources of API 802.
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure,
    frequencia, resolve_automatico) VALUES
    (841, 802, 'localizarViagemFaturadaIdentificador', '/viagens-faturadas/identificador/', 0, 0),
    (842, 802, 'enviarViagemFaturada', '/viagens-faturadas', 0, 0),
    (843, 802, 'localizarEntrega', '/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_integracao_ravex_pedido', 0, 0),
    (844, 802, 'enviarEntregas', '/viagens-faturadas/:id_viagem_monitoramento/entregas', 0, 0),
    (845, 802, 'enviarNotasFiscais',
     '/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas-fiscais', 0, 0),
    (846, 802, 'enviarItensNotasFiscais',
     '/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas-fiscais/:id_integracao_monitoramento_nota/itens', 0, 0),
    (847, 802, 'cancelarViagemFaturada', '/viagens-faturadas/:id_viagem_monitoramento/cancelar', 0, 0);

UPDATE kavro_ven.parametros SET id_api_ravex = 802, id_empresa_ravex = 31, id_embarcador_ravex = 77 WHERE codigo_empresa = 1;

INSERT INTO kavro_ven.tipo_cliente (sequencial_tipo_cliente, descricao) VALUES (8001, 'SUPERMERCADO');
UPDATE kavro_fin.cliente SET sequencial_tipo_cliente = 8001, id_integracao_ravex = 'PR-' || codigo_cliente
 WHERE codigo_cliente IN (8001, 8002);
INSERT INTO kavro_fro.proprietario (id_proprietario, cnpj_cpf, id_integracao_ravex) VALUES (8001, '22333444000105', '512')
    ON CONFLICT DO NOTHING;
UPDATE kavro_fro.equipamento SET id_proprietario = 8001, id_integracao_ravex = '9040' WHERE codigo_equipamento = 8002;

INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, situacao, codigo_veiculo, codigo_motorista,
    sequencial_transportadora, data_saida, km_final) VALUES
    (8003, 1, 'A', 8002, 8005, 8001, TIMESTAMP '2026-12-18 06:30:00', 480);
-- Order 8023 is cancelled ('C') and goes nowhere.
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_empresa, sequencial_romaneio, codigo_cliente,
    ordem_carregamento, situacao) VALUES
    (8021, 80021, 1, 8003, 8001, 1, 'A'),
    (8022, 80022, 1, 8003, 8002, 2, 'A'),
    (8023, 80023, 1, 8003, 8002, 3, 'C');
-- Order 8022 goes to Comercial Mineira's depot in Uberlândia, 8021 to the
-- customer's own address.
INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_local, endereco, numero, bairro,
    cidade, uf, cep, latitude, longitude) VALUES
    (8022, 8002, 'CD UBERLÂNDIA', 'Avenida Afonso Pena', '4000', 'Distrito Industrial', 'Uberlândia', 'MG',
     '38402-100', '-18.9186', '-48.2772');
UPDATE kavro_ven.pedido SET sequencial_local_entrega = 8022 WHERE numero_pedido = 8022;
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    sequencial_romaneio, numero_pedido, uf, uf_dest, valor_total, peso_bruto, peso_liquido, quantidade_volumes) VALUES
    (8021, 70021, 1, 8001, DATE '2026-12-17', 8003, 8021, 'SP', 'SP', 1250.50, 820.5, 800, 40),
    (8022, 70022, 1, 8002, DATE '2026-12-17', 8003, 8022, 'SP', 'MG', 300.00, 120, 110, 6);
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota_saida, numero_documento, valor_total, situacao, serie,
    peso_bruto, peso_liquido, quantidade_volumes) VALUES
    (8021, 8021, 70021, 1250.50, 'A', '1', 820.5, 800, 40),
    (8022, 8022, 70022, 300.00, 'A', '1', 120, 110, 6);
INSERT INTO kavro_ven.produto (codigo_produto, descricao, peso_bruto, id_integracao_ravex) VALUES
    (8001, 'Arroz tipo 1 5 kg', 5.2, 'P-1'),
    (8002, 'Feijão carioca 1 kg', 1.05, 'P-2');
INSERT INTO kavro_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade,
    valor_unitario, quantidade_volumes) VALUES
    (80211, 8021, 8001, 'FD', 150, 7.5, 30),
    (80212, 8021, 8002, 'KG', 25.5, 4.9, 10),
    (80221, 8022, 8002, 'FD', 100, 3, 6);
INSERT INTO kavro_fis.cte (id_cte, numero_documento, valor_prestacao_servico_total, situacao, data_emissao,
    valor_total_carga) VALUES
    (8021, 521, 180.00, 'A', TIMESTAMP '2026-12-17 18:45:00', 1250.50);
-- The trip that ties CT-e 8021 to invoice 8021: db/844_edoc_viagem_demo.sql.

-- Route import: the routes of one day from the pointer; orders 8031 and 8032
-- of company 1 are free for a route, 8033 is cancelled.
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure,
    frequencia, resolve_automatico, ponteiro_integracao) VALUES
    (848, 802, 'obterRotas', '/roteirizacoes/rotas?', 0, 0, '17/12/2026 00:00:00'),
    (849, 802, 'obterItensRota', '/roteirizacoes/rotas/:id_rota/itens', 0, 0, NULL),
    (850, 802, 'cancelarRota', '/roteirizacoes/:roteiro_integracao_ravex/cancelar', 0, 0, NULL),
    (851, 802, 'cancelarPedido', '/roteirizacoes/:roteiro_integracao_ravex/pedidos/cancelar', 0, 0, NULL);
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_empresa, codigo_cliente, situacao) VALUES
    (8031, 80031, 1, 8001, 'A'),
    (8032, 80032, 1, 8002, 'A'),
    (8033, 80033, 1, 8002, 'C');

-- Cargo: equipment 8001 of fleet type 8001 (28 m³, 14,500 kg), owner 8002
-- with a CNPJ Ravex may or may not know.
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure,
    frequencia, resolve_automatico) VALUES
    (852, 802, 'enviarTipoVeiculo', '/tipos-veiculo', 0, 0),
    (853, 802, 'localizarTransportadora', '/transportadoras/cnpj/', 0, 0),
    (854, 802, 'enviarVeiculo', '/veiculos', 0, 0);
INSERT INTO kavro_fro.tipo_frota (codigo_tipo, descricao, capacidade_m3, capacidade_kg) VALUES (8001, 'Cavalo + baú', 28, 14500);
INSERT INTO kavro_fro.proprietario (id_proprietario, cnpj_cpf, descricao) VALUES
    (8002, '22.333.444/0001-05', 'Trino Transportes e Logística S.A.') ON CONFLICT DO NOTHING;
UPDATE kavro_fro.equipamento SET codigo_tipo = 8001, tara_kg = 8200.5, numero_patrimonio = 'F-12', id_proprietario = 8002
 WHERE codigo_equipamento = 8001;

-- Order registration ("Envia Pedidos"): order 80041 of a new customer (a
-- person, CPF) going to a delivery place in Minas Gerais whose state and city
-- Ravex has not given yet, with one new product ordered twice and one known
-- product; order 80042 of customer 8001, whose type, state, city and products
-- Ravex already knows.
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure,
    frequencia, resolve_automatico) VALUES
    (855, 802, 'enviarGrupoReferencia', '/grupos-referencia', 0, 0),
    (856, 802, 'obterEstado', '/estados/:pais/:sigla', 0, 0),
    (857, 802, 'obterCidade', '/estados/:estadoId/cidades/:nome', 0, 0),
    (858, 802, 'enviarPontoReferencia', '/pontos-referencia', 0, 0),
    (859, 802, 'enviarProdutos', '/produtos', 0, 0),
    (860, 802, 'enviarPedido', '/pedidos', 0, 0),
    (861, 802, 'enviarItensPedido', '/pedidos/:id_pedido/itens', 0, 0),
    (862, 802, 'alterarPontoReferencia', '/pontos-referencia/', 0, 0),
    (863, 802, 'alterarVeiculo', '/veiculos/', 0, 0);

UPDATE kavro_ven.tipo_cliente SET id_integracao_ravex = 'GR-1' WHERE sequencial_tipo_cliente = 8001;
INSERT INTO kavro_ven.tipo_cliente (sequencial_tipo_cliente, descricao) VALUES (8041, 'ATACADO');
UPDATE kavro_fin.cliente SET id_uf_ravex = 'UF-35', id_cidade_ravex = 'CID-3550308', inscricao_estadual = '110042490114',
    e_mail = 'compras@paulistao.com.br', contato = 'Rogério'
 WHERE codigo_cliente = 8001;
INSERT INTO kavro_ven.entidade (id_entidade, nome, tipo_entidade, cpf_cnpj) VALUES
    (8041, 'Márcia Quintão Alves', 'F', '274.839.160-87');
INSERT INTO kavro_ven.telefone_entidade (id_telefone_entidade, id_entidade, tipo_telefone, ddi, ddd, numero_telefone)
    VALUES (8041, 8041, 'CE', 55, 31, 987654321);
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, cgc, inscricao_estadual, endereco, numero, bairro, cidade,
    cep, uf, latitude, longitude, sequencial_tipo_cliente, id_entidade, e_mail, contato) VALUES
    (8041, 'Márcia Quintão Alves', '274.839.160-87', 'ISENTO', 'Rua Sergipe', '120', 'Funcionários', 'Belo Horizonte',
     '30130-170', 'MG', NULL, NULL, 8041, 8041, 'marcia@quintao.com.br', 'Márcia');
INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_local, endereco, numero, bairro,
    cidade, uf, cep, latitude, longitude) VALUES
    (8041, 8041, 'SÍTIO', 'Estrada do Sítio Boa Vista', NULL, NULL, 'São João del-Rei', 'MG', '36300-000',
     '-21.1356', '-44.2614');
INSERT INTO kavro_ven.produto (codigo_produto, sequencial_produto, descricao, peso_bruto, peso_liquido,
    unidade_medida_indea, preco_venda, peso_medio_estoque) VALUES
    (8041, 8041, 'Queijo minas frescal', 0.55, 0.5, 'KG', 32.9, 0.52);
UPDATE kavro_ven.produto SET sequencial_produto = codigo_produto, peso_liquido = 5, unidade_medida_indea = 'FD'
 WHERE codigo_produto IN (8001, 8002);
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_local_entrega,
    situacao, data_emissao, data_entrega, valor, observacao) VALUES
    (8041, 80041, 1, 8041, 8041, 'A', TIMESTAMP '2026-12-17 09:30:00', TIMESTAMP '2026-12-21 08:00:00', 1024.70,
     'Entregar pela manhã'),
    (8042, 80042, 1, 8001, NULL, 'A', TIMESTAMP '2026-12-17 10:00:00', TIMESTAMP '2026-12-22 00:00:00', 75.00, NULL);
-- Items of 80041: the cheese weighed when shipped (10.4 kg) and counted (20
-- units of 0.52 kg), then 50 bales of rice; 80042: 10 bales of rice.
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, sequencial_item_pedido, codigo_produto, quantidade,
    tipo_unidade, preco_unitario, expedido, quantidade_peso, modo_embarque) VALUES
    (8041, 1, 80411, 8041, 20, 'K', 32.9, 1, 10.4, 'a'),
    (8041, 2, 80412, 8041, 20, 'U', 10.5, 0, NULL, NULL),
    (8041, 3, 80413, 8001, 50, 'K', 7.5, 0, NULL, NULL),
    (8042, 1, 80421, 8001, 10, 'K', 7.5, 0, NULL, NULL);
