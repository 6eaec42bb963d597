-- Demo rows of trip monitoring: company 1 monitors its trips with Trafegus
-- (shipment 8001), company 2 with Pathfind (shipment 8002).
--
-- The services' addresses are the demo's; tests point them at their stand-in
-- servers. The accounts are the demo's; a real installation registers its own.
INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, dominio) VALUES
    (800, 'Trafegus', 'http://127.0.0.1:8800/ws_rest/public/api', 'valtrino.demo', 'demo-trafegus-2026', NULL),
    (801, 'Pathfind', 'http://127.0.0.1:8801/api', 'valtrino.demo', '6f1d2c3b-demo-pathfind-2026', 'OP-VALTRINO'),
    (802, 'Ravex', 'http://127.0.0.1:8802/api', 'valtrino.demo', 'demo-ravex-2026', NULL);

-- Resource names as the window asks for them (compared without case); a
-- path with ":id_viagem" or ":idRoute" gets the trip or route put in.
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure,
    frequencia, resolve_automatico) VALUES
    (800, 800, 'Authenticate', '/', 0, 0),
    (801, 800, 'BuscarVeiculo', '/veiculo/', 0, 0),
    (802, 800, 'EnviarVeiculo', '/veiculo', 0, 0),
    (803, 800, 'BuscarMotorista', '/motorista/', 0, 0),
    (804, 800, 'EnviarMotorista', '/motorista', 0, 0),
    (805, 800, 'BuscarAjudante', '/motorista/', 0, 0),
    (806, 800, 'EnviarAjudante', '/ajudante', 0, 0),
    (807, 800, 'BuscarTransportador', '/transportador/', 0, 0),
    (808, 800, 'EnviarTransportador', '/transportador', 0, 0),
    (809, 800, 'InserirViagem', '/viagem', 0, 0),
    (810, 800, 'AtualizarViagem', '/viagem/:id_viagem', 0, 0),
    (811, 800, 'cancelarViagem', '/viagem/:id_viagem', 0, 0),
    (812, 800, 'AtualizarVeiculo', '/veiculo/', 0, 0),
    (813, 800, 'AtualizarMotorista', '/motorista/', 0, 0),
    (814, 800, 'AtualizarAjudante', '/ajudante/', 0, 0),
    (820, 801, 'Authenticate', '/auth/login', 0, 0),
    (821, 801, 'confirmarCarregamento', '/route/loading', 0, 0),
    -- Three names of one release step: "Envia" requests it under the first,
    -- "Resolve" under the second, and queries it under the third.
    (822, 801, 'consultarliberacaoViagem', '/route/:idRoute/release', 0, 0),
    (823, 801, 'liberarViagem', '/route/:idRoute/release', 0, 0),
    (824, 801, 'consultaliberacaoViagem', '/route/:idRoute/release', 0, 0),
    (825, 801, 'reverterliberacaoViagem', '/route/:idRoute/revert', 0, 0),
    (840, 802, 'Authenticate', '/oauth/token', 0, 0);

INSERT INTO kavro_ven.parametros (codigo_empresa) VALUES (2) ON CONFLICT DO NOTHING;
UPDATE kavro_ven.parametros SET layout_integracao = 'T', id_api_carga_trafegus = 800, codigo_pgr_padrao = '4410'
 WHERE codigo_empresa = 1;
UPDATE kavro_ven.parametros SET layout_integracao = 'P', id_api_carga_pathfind = 801 WHERE codigo_empresa = 2;

UPDATE kavro_fis.empresa SET nome_fantasia = 'Valtrino Alimentos', bairro = 'Consolação' WHERE codigo_empresa = 1;

-- Cities are those of 700_cep.sql (1 São Paulo, 4 Belo Horizonte).

-- Drivers, assistants and the carrier's entity.
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, ativa, cpf_cnpj) VALUES
    (8001, 8001, 'Joaquim Pereira da Silva', 1, '39053344705'),
    (8002, 8002, 'Antônio Carlos Souza', 1, '52998224725'),
    (8003, 8003, 'Marcos Vinícius Lima', 1, '11144477735'),
    (8004, 8004, 'Trino Transportes e Logística S.A.', 1, '22.333.444/0001-05'),
    (8005, 8005, 'Renato Augusto Dias', 1, '86288366757');
INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES
    (8001, 'Joaquim Pereira da Silva', 8001),
    (8002, 'Antônio Carlos Souza', 8002),
    (8003, 'Marcos Vinícius Lima', 8003),
    (8005, 'Renato Augusto Dias', 8005);
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, razao_social, cgc, id_entidade) VALUES
    (8001, 'Trino Transportes e Logística S.A.', '22.333.444/0001-05', 8004);
INSERT INTO kavro_fro.equipamento (codigo_equipamento, descricao, numero_placa, uf_placa, tipo_rodado) VALUES
    (8001, 'Scania R450 cavalo mecânico', 'QRT 4E21', 'SP', '03'),
    (8002, 'VW Delivery 11.180', 'PXA 7B90', 'MG', '01');

-- The company's own customer row carries the origin's coordinates.
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantasia, cgc, endereco, numero, bairro, cidade,
    cep, uf, id_cidade, latitude, longitude) VALUES
    (8000, 'Valtrino Alimentos São Paulo Ltda', 'Valtrino Alimentos', '11.222.333/0001-81', 'Rua da Consolação',
     '1500', 'Consolação', 'São Paulo', '01301-100', 'SP', 1, '-23.5489', '-46.6388'),
    (8001, 'Supermercados Paulistão Ltda', 'SUPERMERCADO PAULISTÃO', '33.444.555/0001-10', 'Avenida Interlagos',
     '3200', 'Interlagos', 'São Paulo', '04661-200', 'SP', 1, '-23.6821', '-46.6840'),
    (8002, 'Comercial Mineira de Alimentos Ltda', 'COMERCIAL MINEIRA', '44.555.666/0001-20', 'Avenida do Contorno',
     '8000', 'Santo Agostinho', 'Belo Horizonte', '30110-060', 'MG', 4, '-19.9320', '-43.9500'),
    (8003, 'Importadora Rioplatense S.A.', 'RIOPLATENSE', NULL, 'Avenida Corrientes', '1200', 'Centro',
     'Buenos Aires', NULL, 'EX', NULL, NULL, NULL);

-- Shipment 8001 (Trafegus): three orders, the last to a customer abroad;
-- one invoice stays in the state, the other leaves it; one transport document.
INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, situacao, codigo_veiculo, codigo_motorista,
    codigo_entregador, codigo_entregador2, sequencial_transportadora, status_monitoramento, polyline_roteirizador) VALUES
    (8001, 1, 'A', 8001, 8001, 8002, 8003, 8001, NULL, 'n~lnCl|`zG_@aB'),
    (8002, 2, 'A', 8002, 8005, NULL, NULL, 8001, NULL, NULL);
INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, codigo_empresa, sequencial_romaneio, codigo_cliente, ordem_carregamento,
    rota_monitoramento_id, rota_monitoramento_poi) VALUES
    (8001, 80001, 1, 8001, 8001, 1, NULL, NULL),
    (8002, 80002, 1, 8001, 8002, 2, NULL, NULL),
    (8003, 80003, 1, 8001, 8003, 3, NULL, NULL),
    (8011, 80011, 2, 8002, 8001, 1, 'ROTA-7781', 'POI-5501'),
    (8012, 80012, 2, 8002, 8002, 2, 'ROTA-7781', 'POI-5502');
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    sequencial_romaneio, numero_pedido, uf, uf_dest, valor_total) VALUES
    (8001, 70001, 1, 8001, DATE '2026-12-17', 8001, 8001, 'SP', 'SP', 1500.25),
    (8002, 70002, 1, 8002, DATE '2026-12-17', 8001, 8002, 'SP', 'MG', 2300.00),
    (8011, 70011, 2, 8001, DATE '2026-12-17', 8002, 8011, 'SP', 'SP', 980.00);
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota_saida, numero_documento, valor_total) VALUES
    (8001, 8001, 70001, 1500.25),
    (8002, 8002, 70002, 2300.00);
INSERT INTO kavro_fis.cte (id_cte, numero_documento, valor_prestacao_servico_total, situacao) VALUES
    (8001, 501, 350.00, 'A');
-- The trip that ties CT-e 8001 to invoice 8001: db/844_edoc_viagem_demo.sql.
