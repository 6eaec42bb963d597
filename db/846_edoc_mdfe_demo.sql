-- Demo MDF-e of company 1, issued by its transport firm Valtrino Transportes
-- (entity 838001), model 58, series 1, in homologation, all closed for
-- issue on 17/12/2026 (the key is made by kavro_nfe.gera_chave_acesso with
-- the MDF-e's id as its numeric code):
--   1       in editing, every group: traction unit of its own, trailers 2
--           (owned by a company) and 4 (owned by a person), no vehicle 3;
--           CT-e 1 and an NF-e on security paper (form 5) unloaded in Belo
--           Horizonte, a CT and an NF in São Paulo; two loading places in
--           one town, two route states, two seals, a complete CIOT, a toll
--           voucher (so its contracting party is left out), a driver, two
--           insurance rows (issuer 4 with a registration and a blank one,
--           contractor 5), a freight payment by instalments with a PIX
--           key, two components and two instalments; 12.5 kg of cargo;
--   846002  in editing, the least an MDF-e holds: its traction unit and one
--           NF-e, no seal, CIOT, contracting party, voucher, insurance or
--           payment;
--   846003  in editing: an incomplete CIOT and no voucher, so its
--           contracting party is written; a payment in cash to a bank
--           account; insurance of responsible 1;
--   846004  authorised, carrying the NF-e 846002: its recipient has a
--           billing address;
--   846005  closed (encerrada).
-- The technical notes 2021.001 (1.01), 2021.002 (1.02) and 2022.001 (1.00)
-- are in force for model 58 of company 1.

INSERT INTO kavro_fis.classificacao_fiscal (codigo_ncm) VALUES ('0201.30.00') ON CONFLICT DO NOTHING;
UPDATE kavro_fis.classificacao_fiscal SET id_classificacao_fiscal = 846001 WHERE codigo_ncm = '0201.30.00';

INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, nome, endereco, numero, bairro,
    cidade, uf, cep, ativa) VALUES
    (846001, 8461, 'F', '846.001.123-26', 'CARLOS ALBERTO MOTTA', 'Rua Tuiuti', '45', 'Tatuapé', 'São Paulo', 'SP',
     '03081-000', 1),
    (846002, 8462, 'F', '846.002.456-36', 'ROBERTO DIAS FONTES', 'Rua Barão de Jaguara', '88', 'Centro', 'Campinas', 'SP',
     '13015-000', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, nome, codigo_funcao) VALUES
    (846001, 846001, 'CARLOS ALBERTO MOTTA', 2),
    (846002, 846002, 'ROBERTO DIAS FONTES', 2)
ON CONFLICT DO NOTHING;

-- The NF-e carried: 846001 issued on security paper with its contingency
-- key, 846002 normal, to the Bom Preço market.
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, modelo, especie, serie, numero_documento,
    data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, chave_acesso, chave_acesso_contingencia,
    numero_protocolo, data_autorizacao, usuario_criacao, data_criacao) VALUES
    (846001, 1, '55', 'NFE', '1', 84601, TIMESTAMP '2026-12-17 08:00:00', 838003, 12400.00, 'A', 5,
     NULL, '355459876540001100000000124000012170', NULL, NULL, 'ANA',
     TIMESTAMP '2026-12-17 08:00:00'),
    (846002, 1, '55', 'NFE', '1', 84602, TIMESTAMP '2026-12-17 08:10:00', 838003, 3500.00, 'A', 1,
     NULL, NULL, '135260000846002', TIMESTAMP '2026-12-17 08:12:00', 'ANA',
     TIMESTAMP '2026-12-17 08:10:00')
ON CONFLICT DO NOTHING;
UPDATE kavro_nfe.nota_fiscal
   SET chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '45987654000110', 55, 1, numero_documento,
                                                  forma_emissao, numero_documento)
 WHERE id_nota_fiscal IN (846001, 846002) AND chave_acesso IS NULL;

INSERT INTO kavro_fis.mdfe (id_mdfe, codigo_empresa, numero_mdfe, serie, modelo_codigo_documento, situacao_mdfe,
    situacao_fechamento, forma_emissao, emitente_uf_codigo_ibge, tipo_ambiente, tipo_emitente, tipo_transportador,
    data_emissao, data_saida, modalidade_transporte, processo_emissao, processo_emissao_versao,
    uf_carregamento_inicial, uf_carregamento_inicial_codigo, uf_descarregamento_final, uf_descarregamento_final_cod,
    emitente_id_entidade, emitente_cnpj, emitente_inscricao_estadual, emitente_razao_social, emitente_nome_fantasia,
    emitente_endereco, emitente_endereco_numero, emitente_complemento, emitente_bairro, emitente_municipio_id,
    emitente_municipio_codigo, emitente_municipio_nome, emitente_cep, emitente_uf, emitente_fone, emitente_email,
    total_quantidade_cte, total_quantidade_ct, total_quantidade_nfe, total_quantidade_nf,
    total_valor_mercadoria_transp, total_unidade_medida_carga, total_peso_bruto_carga, informacao_fisco,
    informacao_complementar, emitente_rntrc, tipo_carga, produto_predominante, cean, id_classificacao_fiscal,
    cep_inicial, cep_final, data_criacao, usuario_criacao)
SELECT d.id, 1, d.numero, '1', '58', d.situacao, 'F', 1, 35, 2, 1, d.transportador,
       TIMESTAMP '2026-12-17 10:00:00', TIMESTAMP '2026-12-17 11:00:00', 1, 0, '3.00',
       'SP', 35, d.uf_fim, d.uf_fim_codigo,
       838001, '45987654000110', '110042490114', 'Valtrino Transportes Ltda', 'Valtrino Transportes',
       'Rua da Consolação', '1500', 'Conjunto 12', 'Consolação', 1,
       3550308, 'São Paulo', '01301-100', 'SP', '1132567788', d.email,
       d.q_cte, d.q_ct, d.q_nfe, d.q_nf,
       d.valor, '01', d.peso, d.fisco,
       d.complementar, '44556677', 1, d.produto, d.cean, d.ncm,
       d.cep_inicial, d.cep_final, TIMESTAMP '2026-12-17 09:45:00', 'ANA'
  FROM (VALUES
        (1, 101, 'D', 'ETC', 'MG', 31, 'mdfe@valtrino.com.br', 1, 1, 1, 1, 64150.75, 12.5000,
         'Carga sob regime especial', E'Entrega agendada.\nDescarga pela manhã.', 'CARNE BOVINA RESFRIADA',
         '7891234567895', 846001, '01301-100', '30180-100'),
        (846002, 102, 'D', NULL, 'MG', 31, NULL, 0, 0, 1, 0, 3500.00, 820.0000,
         NULL, NULL, 'CARNE BOVINA RESFRIADA', NULL, NULL, NULL, NULL),
        (846003, 103, 'D', 'TAC', 'SP', 35, NULL, 0, 0, 1, 0, 3500.00, 1250.7500,
         NULL, NULL, 'CARNE BOVINA RESFRIADA', NULL, 846001, '01301-100', '13015-000'),
        (846004, 104, 'A', 'ETC', 'MG', 31, NULL, 0, 0, 1, 0, 3500.00, 820.0000,
         NULL, NULL, 'CARNE BOVINA RESFRIADA', NULL, NULL, NULL, NULL),
        (846005, 105, 'E', 'ETC', 'MG', 31, NULL, 0, 0, 1, 0, 3500.00, 820.0000,
         NULL, NULL, 'CARNE BOVINA RESFRIADA', NULL, NULL, NULL, NULL))
    AS d(id, numero, situacao, transportador, uf_fim, uf_fim_codigo, email, q_cte, q_ct, q_nfe, q_nf, valor, peso,
         fisco, complementar, produto, cean, ncm, cep_inicial, cep_final)
ON CONFLICT DO NOTHING;

UPDATE kavro_fis.mdfe m
   SET chave_acesso = k.chave, chave_acesso_digito = right(k.chave, 1)
  FROM (SELECT id_mdfe, kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '45987654000110', 58, serie::numeric,
                                                   numero_mdfe, forma_emissao, id_mdfe) AS chave
          FROM kavro_fis.mdfe WHERE id_mdfe IN (1, 846002, 846003, 846004, 846005)) k
 WHERE m.id_mdfe = k.id_mdfe AND m.chave_acesso IS NULL;
UPDATE kavro_fis.mdfe
   SET numero_protocolo = '958260000846004', data_autorizacao = TIMESTAMP '2026-12-17 11:05:00', usuario_transmissao = 'ANA'
 WHERE id_mdfe IN (846004, 846005) AND numero_protocolo IS NULL;
UPDATE kavro_fis.mdfe
   SET numero_protocolo_encerramento = '958260000846015', data_encerramento = TIMESTAMP '2026-12-17 18:00:00',
       usuario_encerramento = 'ANA'
 WHERE id_mdfe = 846005 AND numero_protocolo_encerramento IS NULL;

-- The vehicles: every MDF-e has its traction unit of its own; MDF-e 1 also
-- trailers 2 and 4 of other owners.
UPDATE kavro_fis.mdfe
   SET veiculo1_codigo = 'CAV01', veiculo1_placa = 'ABC1D23', veiculo1_tara = 8500, veiculo1_capacidadekg = 30000,
       veiculo1_capacidadem3 = 90, veiculo1_uf = 'SP', veiculo1_tipo_rodado = '03', veiculo1_tipo_carroceria = '02',
       veiculo1_outro_proprietario = 0
 WHERE id_mdfe IN (1, 846002, 846003, 846004, 846005) AND veiculo1_codigo IS NULL;
UPDATE kavro_fis.mdfe
   SET veiculo2_codigo = 'CAR02', veiculo2_placa = 'DEF4G56', veiculo2_tara = 6200, veiculo2_capacidadekg = 25000,
       veiculo2_capacidadem3 = 80, veiculo2_uf = 'SP', veiculo2_tipo_rodado = '00', veiculo2_tipo_carroceria = '02',
       veiculo2_outro_proprietario = 1, veiculo2_proprietario_id_ent = 838005, veiculo2_proprietario_rntc = '1234567',
       veiculo2_proprietario_tipo = 'J', veiculo2_proprietario_uf = 'SP', veiculo2_proprietario_cpf_cnpj = '08765432000198',
       veiculo2_proprietario_nome = 'Transportes Rota Sul Ltda', veiculo2_proprietario_ie = '407118552113',
       veiculo4_codigo = 'CAR04', veiculo4_placa = 'HIJ7K89', veiculo4_tara = 5900, veiculo4_capacidadekg = 22000,
       veiculo4_capacidadem3 = 75, veiculo4_uf = 'MG', veiculo4_tipo_rodado = '00', veiculo4_tipo_carroceria = '03',
       veiculo4_outro_proprietario = 1, veiculo4_proprietario_id_ent = 846002, veiculo4_proprietario_rntc = '7654321',
       veiculo4_proprietario_tipo = 'F', veiculo4_proprietario_uf = 'SP', veiculo4_proprietario_cpf_cnpj = '84600245636',
       veiculo4_proprietario_nome = 'ROBERTO DIAS FONTES', veiculo4_proprietario_ie = 'ISENTO'
 WHERE id_mdfe = 1 AND veiculo2_codigo IS NULL;

INSERT INTO kavro_fis.mdfe_documento (id_mdfe_documento, id_mdfe, modelo_tipo, id_cte, id_nota_fiscal, chave_acesso,
    municipio_descarregamento_id, numero_documento, serie, data_emissao, valor_total_carga, emitente_cnpj,
    emitente_pin_suframa, destinatario_id_entidade) VALUES
    (846001, 1, 1, 1, NULL, NULL, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (846002, 1, 3, NULL, 846001, NULL, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (846003, 1, 2, NULL, NULL, NULL, 1, 4410, '2', TIMESTAMP '2026-12-16 15:00:00', 1500.00, NULL, NULL, 838002),
    (846004, 1, 4, NULL, NULL, NULL, 1, 7720, '1', TIMESTAMP '2026-12-16 16:00:00', 2000.00, '61585865000151',
     '123456789', 838002),
    (846005, 846002, 3, NULL, 846002, NULL, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (846006, 846003, 3, NULL, NULL, '35261217469701000177550010000012341000012345', 2, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL),
    (846007, 846004, 3, NULL, 846002, NULL, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (846008, 846005, 3, NULL, 846002, NULL, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fis.mdfe_local_carregamento (id_mdfe_local_carregamento, id_mdfe, municipio_codigo, municipio_nome) VALUES
    (846001, 1, 3550308, 'São Paulo'), (846002, 1, 3550308, 'São Paulo'), (846003, 1, 3525904, 'Jundiaí'),
    (846004, 846002, 3550308, 'São Paulo'), (846005, 846003, 3550308, 'São Paulo'), (846006, 846004, 3550308, 'São Paulo'),
    (846007, 846005, 3550308, 'São Paulo')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_uf_percurso (id_mdfe_uf_percurso, id_mdfe, uf) VALUES
    (846002, 1, 'RJ'), (846001, 1, 'SP')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_lacre (id_mdfe_lacre, id_mdfe, lacre) VALUES (846001, 1, 'LC-0001'), (846002, 1, 'LC-0002')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_ciot (id_mdfe_ciot, id_mdfe, registro_ciot, cnpj_responsavel_ciot) VALUES
    (846001, 1, '1234567890', '45987654000110'),
    (846002, 846003, '998877665544', NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_vale_pedagio (id_mdfe_vale_pedagio, id_mdfe, vale_pedagio_fornecedor_cnpj,
    vale_pedagio_responsavel_cnpj, vale_pedagio_num_comprovante, valor, tipo, combinacao_veicular) VALUES
    (846001, 1, '04088208000165', '45987654000110', '000123456', 187.4, '01', 5),
    (846002, 1, '04088208000165', '45987654000110', '000123457', 12.6, '02', 7)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_contratante (id_mdfe_contratante, id_mdfe, cpf_contratante, cnpj_contratante,
    nome_contratante, id_estrangeiro, numero_contrato, valor_global_contrato) VALUES
    (846001, 1, NULL, '61585865000151', 'Frigorífico Serra Azul Ltda', NULL, 'CT-2026-77', 15000.00),
    (846002, 846003, NULL, '61585865000151', 'Frigorífico Serra Azul Ltda', NULL, 'CT-2026-78', 9800.5)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_motorista (id_mdfe_motorista, id_mdfe, id_entidade, nome, cpf) VALUES
    (846001, 1, 846001, 'CARLOS ALBERTO MOTTA', '84600112326'),
    (846002, 846002, 846001, 'CARLOS ALBERTO MOTTA', '84600112326'),
    (846003, 846003, 846002, 'ROBERTO DIAS FONTES', '84600245636'),
    (846004, 846004, 846001, 'CARLOS ALBERTO MOTTA', '84600112326'),
    (846005, 846005, 846001, 'CARLOS ALBERTO MOTTA', '84600112326')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_seguro (id_mdfe_seguro, id_mdfe, responsavel_seguro, cnpj_responsavel, nome_seguradora,
    cnpj_seguradora, numero_apolice) VALUES
    (846001, 1, 4, '45987654000110', 'Seguradora Trino Vida S.A.', '33164021000100', 'AP-558877'),
    (846002, 1, 5, '61585865000151', 'Proteção Rural Seguros Ltda', '29980158000157', 'AP-990011'),
    (846003, 846003, 1, '45987654000110', 'Seguradora Trino Vida S.A.', '33164021000100', 'AP-558878')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_seguro_averbacao (id_mdfe_seguro_averbacao, id_mdfe_seguro, numero_averbacao) VALUES
    (846001, 846001, '06186211000000000777'), (846002, 846001, '   ')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_pagamento_frete (id_mdfe_pagamento_frete, id_mdfe, id_responsavel_pagamento, valor_contrato,
    transporte_alto_desempenho, tipo_pagamento, chave_pix, codigo_banco, agencia, digito_agencia, cnpj_epef,
    valor_adiantamento, permite_antecipar_adiantamento, antecipacao_parcela) VALUES
    (846001, 1, 838002, 1850.00, 1, 1, 'frete@serraazul.com.br', '1', '1234', '5', NULL, 500.00, 1, 0),
    (846002, 846003, 846002, 980.5, 0, 0, NULL, '237', '0456', '7', '04088208000165', NULL, 0, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_componentes_pag_frete (id_mdfe_componentes_pag_frete, id_mdfe_pagamento_frete,
    tipo_componente, valor_componente) VALUES
    (846001, 846001, 4, 1662.60), (846002, 846001, 1, 187.40), (846003, 846002, 99, 980.5)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fis.mdfe_pagamento_prazo (id_mdfe_pagamento_prazo, id_mdfe_pagamento_frete, data_vencimento,
    valor_contrato) VALUES
    (846002, 846001, DATE '2027-02-15', 675.00), (846001, 846001, DATE '2027-01-15', 675.00),
    (846003, 846002, DATE '2027-01-10', 980.50)
ON CONFLICT DO NOTHING;

SELECT setval('kavro_fis.sq_mdfe', GREATEST((SELECT max(id_mdfe) FROM kavro_fis.mdfe), 1)::bigint);
SELECT setval('kavro_fis.sq_mdfe_documento', GREATEST((SELECT max(id_mdfe_documento) FROM kavro_fis.mdfe_documento), 1)::bigint);
SELECT setval('kavro_fis.sq_mdfe_motorista', GREATEST((SELECT max(id_mdfe_motorista) FROM kavro_fis.mdfe_motorista), 1)::bigint);
SELECT setval('kavro_fis.sq_mdfe_seguro', GREATEST((SELECT max(id_mdfe_seguro) FROM kavro_fis.mdfe_seguro), 1)::bigint);
SELECT setval('kavro_fis.sq_mdfe_seguro_averbacao',
              GREATEST((SELECT max(id_mdfe_seguro_averbacao) FROM kavro_fis.mdfe_seguro_averbacao), 1)::bigint);

INSERT INTO kavro_pdv.datavigencianotatecnica (codigo_nota_tecnica, codigo_empresa, modelo_documento, versao, ambiente,
    data_vigencia)
SELECT n.codigo, 1, '58', n.versao, a.ambiente, n.vigencia
  FROM (VALUES ('2021.001', 1.01, TIMESTAMP '2021-08-30 00:00:00'),
               ('2021.002', 1.02, TIMESTAMP '2022-03-14 00:00:00'),
               ('2022.001', 1.00, TIMESTAMP '2022-09-05 00:00:00')) AS n(codigo, versao, vigencia)
 CROSS JOIN (VALUES ('P'), ('H')) AS a(ambiente)
ON CONFLICT DO NOTHING;
