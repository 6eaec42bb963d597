-- The demo invoice of the matrix printouts: outgoing invoice 4711 of company
-- 1 to customer 9001, three receivable titles (68001-68003) that every
-- boleto and duplicata form prints. Title 68001 is due on its issue date
-- ("C/Apresen."), 68002 has a discount, 68003 a rebate from a commercial
-- agreement and a point-of-sale sale on a rural property.

INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, tipo_pessoa, cgc, inscricao_estadual, endereco, numero,
    bairro, cidade, cep, uf, endereco_cobranca, numero_cobranca, bairro_cobranca, cidade_cobranca, cep_cobranca,
    uf_cobranca) VALUES
    (9001, 'Agropecuária Boa Vista Ltda', 'J', '12345678000195', '582.113.447.110', 'Avenida Brasil', '1200',
     'Jardim América', 'Ribeirão Preto', '14020-260', 'SP', 'Rua Tibiriçá', '455', 'Centro', 'Ribeirão Preto',
     '14010-090', 'SP');

INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao, observacao) VALUES
    (3, 'DUPLICATA MERCANTIL', 'Pagável em qualquer agência até o vencimento');

INSERT INTO kavro_ven.representante (codigo_representante, nome) VALUES (77, 'Carlos Mendes');

INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, sequencial_romaneio) VALUES
    (6801, 4711, 1, 9001, DATE '2026-12-01', DATE '2026-12-02', 880);

INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo,
    data_emissao, data_vencimento, data_vencimento_original, valor, desconto, data_desconto, abatimento,
    mora_diaria, id_especie_cobranca, codigo_representante, codigo_banco, situacao, situacao_duplicata) VALUES
    (68001, 1, 9001, '4711-1', DATE '2026-12-01', DATE '2026-12-01', DATE '2026-12-01', 1234.56, 0, NULL, 0,
     0.41, 3, 77, 237, 'A', 'G'),
    (68002, 1, 9001, '4711-2', DATE '2026-12-01', DATE '2027-01-31', DATE '2027-01-31', 987.65, 50.00,
     DATE '2027-01-20', 0, 0.33, 3, 77, 237, 'A', 'G'),
    (68003, 1, 9001, '4711-3', DATE '2026-12-01', DATE '2027-02-28', DATE '2027-02-28', 15000.00, 30.00,
     DATE '2027-02-20', 100.00, 5.00, 3, 77, 237, 'A', 'G');

INSERT INTO kavro_fin.titulo_receber_observacao (id_titulo_receber_observacao, sequencial_titulo_receber,
    observacao1, observacao2, observacao3, observacao4) VALUES
    (68101, 68001, 'NF', '4711', 'Parcela 1/3', 1234.56),
    (68102, 68002, 'NF', '4711', 'Parcela 2/3', 987.65),
    (68103, 68003, 'NF', '4711', 'Parcela 3/3', 15000.00),
    (68104, 68003, 'NF', '4712', 'Complemento', 0);

INSERT INTO kavro_ven.pedido (numero_pedido, codigo_cliente) VALUES (5501, 9001);
INSERT INTO kavro_ven.item_pedido (numero_pedido, sequencial_item, desconto_contratual) VALUES
    (5501, 1, 10.00), (5501, 2, 0);

INSERT INTO kavro_coop.propriedade_rural (id_propriedade_rural, inscricao_produtor, endereco, cidade, cep, uf) VALUES
    (31, 'P-0457.221', 'Fazenda Santa Rita, Km 12', 'Sertãozinho', '14160-000', 'SP');
INSERT INTO kavro_fin.venda_pdv (id_venda_pdv, id_propriedade_rural) VALUES (901, 31);

INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
    sequencial_nota_saida, numero_pedido, id_venda_pdv) VALUES
    (68201, 68001, 6801, 5501, NULL),
    (68202, 68002, 6801, 5501, NULL),
    (68203, 68003, 6801, 5501, 901);

-- An instruction that changes the amount (a rebate agreed with the customer).
INSERT INTO kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, atualiza_titulo, campo_modificacao,
    tipo_modificacao, visivel_titulo_receber) VALUES
    (60, 'Abatimento por acordo comercial', 1, 'A', 'U', 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca)
VALUES (68301, 68003, 60);

-- The host's numbering of matrix boletos: the last number handed out. A
-- print reserves the numbers of all its titles at once on this row, so two
-- hosts printing at the same moment never hand out one number twice.
CREATE TABLE IF NOT EXISTS kavro_fin.numeracao_boleto_matricial (
    id             numeric(1) PRIMARY KEY CHECK (id = 1),
    ultimo_numero  numeric(15) NOT NULL DEFAULT 0
);
INSERT INTO kavro_fin.numeracao_boleto_matricial (id, ultimo_numero) VALUES (1, 0) ON CONFLICT (id) DO NOTHING;
