-- Demo rows of the receivable boleto windows: one title for each road a
-- boleto of one title takes, and the rows the complementary window looks up.
--
-- 69301: Itaú account 6941, the engine road (boleto generated and stored).
-- 69302: Itaú account 6935, registered with the PlugBoleto service ("PM"),
--        its nosso número still "." (numbered before registration).
-- 69303: Bradesco account 6937 with Itaú 6941 as correspondent bank.
-- 69304: numbered "7304-1"; 69305 ("7304-002") is its next instalment, so a
--        complementary title of 69304 is proposed as "7304-003".
-- Species 6931 ("CO", bank 341) locks the bank of a complementary title;
-- 6932 is a portfolio species without a bank. Commitment 6931 is a revenue
-- commitment of group 6931.

INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, nome, descricao, codigo_cedente, digito_cedente, numero_boleto, nosso_numero_ini,
    nosso_numero_fim, flag_mensagem, quantidade_resta_msg, aceite_cobranca, imprime_digito_verificador,
    tipo_remessa) VALUES
    (6935, 1, 341, '0912', '57913', '4', 'Itaú PlugBoleto', 'Cobrança Itaú registrada (PlugBoleto)',
     '57913', '4', 0, 1, 99999, 0, 0, 'N', 0, 'PM');

INSERT INTO kavro_fin.especie_cobranca (id_especie_cobranca, descricao, observacao, tipo, codigo_carteira,
    nao_emite_boleto_faturamento, multa, percentual_mora_diaria, cobranca_registrada, codigo_banco) VALUES
    (6931, 'COBRANÇA ITAÚ', NULL, 'CO', '1', 0, 2, 0.033, 1, 341),
    (6932, 'CARTEIRA', NULL, 'CA', NULL, 0, 0, 0, 0, NULL);

INSERT INTO kavro_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES (6931, 'Receitas de vendas', 'R')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho) VALUES
    ('6931', 'Venda de mercadorias', 1, 1, 6931),
    ('6932', 'Receita desativada', 0, 1, 6931)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
    codigo_cliente, numero_titulo, data_emissao, data_vencimento, data_vencimento_original, valor, desconto,
    data_desconto, mora_diaria, multa, id_especie_cobranca, codigo_representante, codigo_banco,
    sequencial_conta_corrente, seq_conta_correspondente, banco_correspondente, situacao_aprovacao,
    numero_titulo_banco, sequencial_especie_titulo, codigo_empenho) VALUES
    (69301, 1, 1, 9101, '7301-1', DATE '2026-12-10', DATE '2027-01-15', DATE '2027-01-15', 1250.00, 0, NULL, 0.42, 2, 69, 77, 341, 6941, NULL, NULL, 'A', NULL, 1, '6931'),
    (69302, 1, 1, 9101, '7302-1', DATE '2026-12-10', DATE '2027-01-20', DATE '2027-01-20', 2100.00, 0, NULL, 0.70, 2, 69, 77, 341, 6935, NULL, NULL, 'A', '.',  1, '6931'),
    (69303, 1, 1, 9102, '7303-1', DATE '2026-12-10', DATE '2027-01-25', DATE '2027-01-25',  640.00, 0, NULL, 0.21, 2, 69, 77, 237, 6937, 6941, 341, 'A', NULL, 1, '6931'),
    (69304, 1, 1, 9101, '7304-1', DATE '2026-12-10', DATE '2026-12-01', DATE '2026-12-01',  900.00, 0, NULL, 0.30, 2, 69, 77, 341, 6941, NULL, NULL, 'A', NULL, 1, '6931'),
    (69305, 1, 1, 9101, '7304-002', DATE '2026-12-10', DATE '2027-02-01', DATE '2027-02-01', 900.00, 0, NULL, 0.30, 2, 69, 77, 341, 6941, NULL, NULL, 'A', NULL, 1, '6931');
