-- Demo trips.
--
-- The trips of the trip-monitoring demos (db/805, db/816): trip 8001 carries
-- invoice 8001 of shipping list 8001 with CT-e 8001, trip 8021 invoice 8021
-- of shipping list 8003 with CT-e 8021 (each CT-e naming its order).
INSERT INTO kavro_fis.cte_viagem (id_cte_viagem, codigo_empresa, sequencial_romaneio) VALUES
    (8001, 1, 8001),
    (8021, 1, 8003)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_viagem_pedido (id_cte_viagem_pedido, id_cte_viagem, sequencial_nota_saida) VALUES
    (8001, 8001, 8001),
    (8021, 8021, 8021)
ON CONFLICT DO NOTHING;
-- Both CT-e are company 1's, issued by Valtrino Transportes (the shipping
-- list's trip tab lists them).
UPDATE kavro_fis.cte
   SET id_cte_viagem_pedido = id_cte, codigo_empresa = 1, emitente_id_entidade = 838001, id_categoria_cte = 8381,
       serie = '1', fechado = 1
 WHERE id_cte IN (8001, 8021) AND id_cte_viagem_pedido IS NULL;

-- Trip 1 of company 1, issued by Valtrino Transportes (entity 838001) on
-- 17/12/2026 with the traction unit 844001 and the trailer 844002, driver
-- José Carlos Pereira (employee 844001), and three orders:
--   844001  CT-e 844001 names it (situation D, not typed by hand: comes
--           ticked); subcontracted to Transportadora Parceira (entity
--           844001) with freight letter 844001: total 1000.00, other
--           discounts 20.00, INSS 11.00, SEST/SENAT 2.50, advance 300.00,
--           toll 50.00, IRRF 0, insurance 10.00 (balance 626.50); two own
--           insurance rows, the first registered;
--   844002  names CT-e 844002 (typed by hand, never ticked), subcontracted
--           to the companies' own fleet (entity 844002, a carrier with
--           the CNPJ of company 3), whose letter 844002 is never paid;
--   844003  CT-e 844003 of another issuer (Transportes Rota Sul, 838005):
--           not a CT-e of this trip's issuer, so not listed.
-- Fuel orders 5001 (full tank), 5002 (250 litres) and 5003 (cancelled) at
-- the station Auto Posto Rodovia (supplier 8441), manager Roberto Almeida.
INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, nome, fantasia,
    endereco, numero, bairro, cidade, uf, cep, fone, ativa) VALUES
    (844001, 8441, 'J', '21.456.789/0001-60', '244.118.390.117', 'Transportadora Parceira Ltda', 'Parceira',
     'Rodovia Anhanguera KM 98', 'S/N', 'Jardim Nova Europa', 'Campinas', 'SP', '13065-000', '(19) 3245-1100', 1),
    (844002, 8442, 'J', '33.444.555/0001-66', '110.998.765.112', 'Trino Armazéns Gerais Ltda (Frota)',
     'Frota Trino', 'Avenida Paulista', '900', 'Bela Vista', 'São Paulo', 'SP', '01310-100', '(11) 3256-7700', 1),
    (844003, 8443, 'F', '284.716.390-50', '32.118.447-5', 'José Carlos Pereira', NULL, 'Rua das Palmeiras', '45',
     'Vila Industrial', 'Jundiaí', 'SP', '13210-010', '(11) 98811-2233', 1),
    (844004, 8444, 'F', '517.283.946-19', '28.551.904-2', 'Roberto Almeida', NULL, 'Rua Barão de Jundiaí', '300',
     'Centro', 'Jundiaí', 'SP', '13201-010', '(11) 4521-0000', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, cidade, uf, cgc) VALUES
    (844001, 844001, 'Transportadora Parceira Ltda', 'Campinas', 'SP', '21.456.789/0001-60'),
    (844002, 844002, 'Trino Armazéns Gerais Ltda (Frota)', 'São Paulo', 'SP', '33.444.555/0001-66')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade, cnh, data_validade_cnh) VALUES
    (844001, 'José Carlos Pereira', 844003, '04512378890', DATE '2028-05-31')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_mat.material (codigo_material, descricao, nome, codigo_unidade_medida) VALUES
    (844001, 'Óleo diesel S10', 'OLEO DIESEL S10', 'LT')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fro.marca (codigo_marca, descricao) VALUES (844001, 'SCANIA') ON CONFLICT DO NOTHING;
INSERT INTO kavro_fro.equipamento (codigo_equipamento, descricao, numero_placa, uf_placa, cidade_placa, tipo_rodado,
    renavam, codigo_marca, codigo_material_combustivel) VALUES
    (844001, 'Cavalo mecânico R450 6x2', 'VTR1A44', 'SP', 'São Paulo', '03', '01234567890', 844001, 844001),
    (844002, 'Semirreboque baú frigorífico três eixos', 'VTR2B44', 'SP', 'São Paulo', '00', '01234567891', NULL,
     NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, endereco, numero, bairro, cidade,
    cep, uf) VALUES
    (8441, 'Auto Posto Rodovia Ltda', 'J', '04.088.208/0001-65', 'Rodovia Anhanguera KM 62', 'S/N',
     'Distrito Industrial', 'Jundiaí', '13213-000', 'SP')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.cte_viagem (id_cte_viagem, codigo_empresa, id_emitente, subcontratacao, codigo_veiculo,
    codigo_veiculo2, data_viagem, usuario_criacao) VALUES
    (1, 1, 838001, 1, 844001, 844002, TIMESTAMP '2026-12-17 13:30:00', 'ANA')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_viagem_pedido (id_cte_viagem_pedido, id_cte_viagem, numero_pedido, registro_ciot,
    valor_seguro_carta_frete, valor_pedagio_carta_frete) VALUES
    (844001, 1, NULL, NULL, 10.00, 50.00),
    (844002, 1, NULL, NULL, NULL, NULL),
    (844003, 1, NULL, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_viagem_motorista (id_cte_viagem_motorista, id_cte_viagem, codigo_funcionario) VALUES
    (844001, 1, 844001)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.cte (id_cte, codigo_empresa, id_categoria_cte, situacao, fechado, forma_emissao, serie,
    numero_documento, cct, cfop, natureza_operacao, data_emissao, tipo_ambiente, tipo_cte, tipo_servico, versao_modal,
    processo_emissao_cte_versao, municipio_inicio_ibge, municipio_inicio, uf_inicio, municipio_fim_ibge, municipio_fim,
    uf_fim, retira, tomador_papel, emitente_id_entidade, remetente_id_entidade, destinatario_id_entidade,
    valor_prestacao_servico_total, valor_prestacao_serv_receber, valor_total_carga, produto_predominante, icms_cst,
    icms_base_calculo, icms_aliquota, icms_valor, mrodo_rntrc, usuario_criacao, id_cte_viagem_pedido,
    subcontratado_id_entidade, subcontratado_adiantamento, subcontratado_valor_inss, subcontratado_valor_sest_senat,
    subcontratado_valor_irrf) VALUES
    (844001, 1, 8381, 'D', 1, 1, '1', 3841, '00003841', '6353', 'PRESTACAO DE SERVICO DE TRANSPORTE',
     TIMESTAMP '2026-12-17 14:00:00', 2, 0, 0, '4.00', 'Valtrino 1.0', 3525904, 'Jundiaí', 'SP', 3106200,
     'Belo Horizonte', 'MG', 1, 0, 838001, 838002, 838003, 1420.00, 1420.00, 35600.00, 'CARNE BOVINA RESFRIADA', '00',
     1420.00, 12.00, 170.40, '44556677', 'ANA', 844001, 844001, 300.00, 11.00, 2.50, 0),
    (844002, 1, 8382, 'D', 1, 1, '1', 3842, '00003842', '6353', 'PRESTACAO DE SERVICO DE TRANSPORTE',
     TIMESTAMP '2026-12-17 14:10:00', 2, 0, 0, '3.00', 'Valtrino 1.0', 3525904, 'Jundiaí', 'SP', 3550308,
     'São Paulo', 'SP', 1, 0, 838001, 838002, 838004, 610.00, 610.00, 12800.00, 'EMBUTIDOS', '00', 610.00, 12.00,
     73.20, '44556677', 'ANA', NULL, 844002, NULL, NULL, NULL, NULL),
    (844003, 1, 8381, 'D', 1, 1, '1', 3843, '00003843', '6353', 'PRESTACAO DE SERVICO DE TRANSPORTE',
     TIMESTAMP '2026-12-17 14:20:00', 2, 0, 0, '4.00', 'Valtrino 1.0', 3525904, 'Jundiaí', 'SP', 3106200,
     'Belo Horizonte', 'MG', 1, 0, 838005, 838002, 838003, 990.00, 990.00, 22000.00, 'CORTES SUINOS CONGELADOS', '00',
     990.00, 12.00, 118.80, '44556677', 'ANA', 844003, NULL, NULL, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;
UPDATE kavro_fis.cte c
   SET chave_acesso = kavro_nfe.gera_chave_acesso(35, c.data_emissao::date, kavro.so_numero(e.cpf_cnpj), 57,
                                                  c.serie::numeric, c.numero_documento, c.forma_emissao, c.cct::numeric)
  FROM kavro_ven.entidade e
 WHERE e.id_entidade = c.emitente_id_entidade AND c.id_cte IN (844001, 844002, 844003) AND c.chave_acesso IS NULL;
UPDATE kavro_fis.cte_viagem_pedido SET id_cte = 844002 WHERE id_cte_viagem_pedido = 844002 AND id_cte IS NULL;

INSERT INTO kavro_fis.cte_seguro (id_cte_seguro, id_cte, responsavel_seguro, id_seguradora, nome_seguradora,
    numero_apolice, numero_averbacao, situacao_averbacao, valor_carga) VALUES
    (844011, 844001, 4, 7401, 'Carga Segura Seguros S.A.', 'AP-2026-0001', '06513102000000000170', 'A', 35600.00),
    (844012, 844001, 4, 7402, 'Rodovia Seguros Ltda', 'AP-2026-0107', NULL, 'P', 35600.00)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.cte_viagem_pedido_seguro (id_cte_viagem_pedido_seguro, id_cte_viagem_pedido, id_seguradora,
    numero_apolice, numero_averbacao) VALUES
    (844001, 844001, 7401, 'AP-2026-0001', '06513102000000000170')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.cte_carta_frete (sequencial_carta_frete, id_cte, total_subcontratacao, outros_descontos,
    valor_combinado, quantidade_entregue, percentual_tolerancia, tipo_tolerancia, usuario_criacao) VALUES
    (844001, 844001, 1000.00, 20.00, 1000.00, 12000, 0.5, 'P', 'ANA'),
    (844002, 844002, 500.00, NULL, 500.00, NULL, NULL, NULL, 'ANA')
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.cte_viagem_abastecimento (id_cte_viagem_abastecimento, id_cte_viagem,
    codigo_ordem_abastecimento, codigo_fornecedor, completar_tanque, quantidade, id_entidade_gerente,
    data_cancelamento, usuario_cancelamento, usuario_criacao) VALUES
    (844001, 1, 5001, 8441, 1, NULL, 844004, NULL, NULL, 'ANA'),
    (844002, 1, 5002, 8441, 0, 250, 844004, NULL, NULL, 'ANA'),
    (844003, 1, 5003, 8441, 0, 100, 844004, TIMESTAMP '2026-12-17 15:00:00', 'ANA', 'ANA')
ON CONFLICT DO NOTHING;
