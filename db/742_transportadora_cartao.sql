-- Carrier freight card: the lists of its three look-up boxes, and a demo
-- carrier paid by "CIOT Automático" with its card.
CREATE OR REPLACE VIEW kavro_fis.v_tipo_cartao AS
SELECT v."Código", v.descricao
  FROM (VALUES (1::numeric(4), 'CARTÃO FRETE'::varchar(60)), (2, 'CARTÃO PEDÁGIO'), (3, 'CARTÃO COMBUSTÍVEL'))
       AS v ("Código", descricao);
CREATE OR REPLACE VIEW kavro_ven.v_operadora_celular AS
SELECT v."ID", v.descricao
  FROM (VALUES (1::numeric(4), 'VIVO'::varchar(60)), (2, 'CLARO'), (3, 'TIM'), (4, 'OI')) AS v ("ID", descricao);
CREATE OR REPLACE VIEW kavro_fis.v_tipo_propriedade AS
SELECT v."ID", v.descricao
  FROM (VALUES (1::numeric(4), 'PRÓPRIA'::varchar(60)), (2, 'ALUGADA'), (3, 'CEDIDA')) AS v ("ID", descricao);

INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, cpf_cnpj, rg_inscricao, numero_rg,
    nome, endereco, numero, complemento_endereco, bairro, cidade, uf, cep, id_pais, fone, celular, data_nascimento,
    data_cadastro, usuario, aprovacao, ativa, simples_nacional, nao_contribuinte_icms, parte_relacionada,
    regime_especial, documento_temporario) VALUES
    (7404, 7404, 'F', '390.533.447-05', 'ISENTO', '21.987.654-3', 'ANTÔNIO PEREIRA LIMA', 'RUA DAS CARRETAS', '120-A',
     'CASA 2', 'VILA INDUSTRIAL', 'CAMPINAS', 'SP', '13035-500', 1, '(19) 3233-9090', NULL, DATE '1980-02-14',
     DATE '2025-09-01', 'ANA', 'S', 1, 0, 0, 0, 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) VALUES
    (740401, 7404, 104)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, endereco, numero, bairro,
    cidade, cep, uf, cgc, inscricao_estadual, telefone, capacidade_carga, capacidade_m3, gera_ctrc,
    aceita_obs_subcontrato, descontar_taxa_monitoramento, taxa_monitoramento, forma_desconto, tipo_comestivel,
    tipo_nao_comestivel, gerar_conhecimento_transporte, utiliza_serie_tran_fora_estado, rntrc, subcontratado,
    tipo_subcontratacao, empresa_local_pagar, especie_titulo_pagar, codigo_empenho_pagar, codigo_banco, numero_cartao,
    tipo_cartao, numero_controle, portador_nome, portador_cpf, portador_rg, portador_data_nascimento,
    operadora_celular, tipo_propriedade, reside_desde, mdfe_gerar, tipo_transportador, gera_mdfe_automatico,
    enviar_email_transportadora, utiliza_sistema_monitoramento) VALUES
    (7404, 7404, 'ANTÔNIO PEREIRA LIMA', 'RUA DAS CARRETAS', '120-A', 'VILA INDUSTRIAL', 'CAMPINAS', '13035-500', 'SP',
     '390.533.447-05', 'ISENTO', '(19) 3233-9090', 12000, 40, 0, 1, 0, 0, 'R', 0, 0, 0, 0, '1234567', 1, 'CA', 1, 7402,
     '4.2.02', 237, '4111 2222 3333 4444', 1, '0042', 'ANTÔNIO PEREIRA LIMA', '390.533.447-05', '21.987.654-3',
     DATE '1980-02-14', 2, 1, DATE '2019-03-15', 0, 'NS', 0, 0, 0)
ON CONFLICT DO NOTHING;
