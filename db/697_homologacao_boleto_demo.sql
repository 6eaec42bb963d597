-- Demo of the boleto homologation: three Itaú collection accounts of company
-- 1 with their own boleto observation, one pair (account, species 69) in each
-- state, and a title on each.
--
-- 6971: no homologation row (the receivables windows refuse its boletos).
-- 6972: under homologation (homologado null): each boleto issued captures the
--       key again and adds a history row.
-- 6973: approved, with the key of the demo configuration scrambled with the
--       demo scrambler key (scripts/demo.env); a boleto issued after any of
--       the 58 values changed is refused and the change is reported.
-- Title 69704 is on account 6971 with 6973 as its correspondent account, so
-- it is checked against the row of 6973.

INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
    numero_conta, digito, nome, descricao, codigo_cedente, digito_cedente, numero_boleto, nosso_numero_ini,
    nosso_numero_fim, flag_mensagem, quantidade_resta_msg, aceite_cobranca, imprime_digito_verificador,
    utiliza_observacao_boleto, observacao_boleto, gerar_obs_padrao_variaveis) VALUES
    (6971, 1, 341, '0912', '24680', '1', 'Itaú cobrança sem homologação', 'Cobrança Itaú sem homologação',
     '24680', '1', 0, 1, 99999, 0, 0, 'N', 0, 1, 'Não receber após 30 dias do vencimento.', 0),
    (6972, 1, 341, '0912', '35791', '3', 'Itaú cobrança em homologação', 'Cobrança Itaú em homologação',
     '35791', '3', 0, 1, 99999, 0, 0, 'N', 0, 1, 'Não receber após 30 dias do vencimento.', 0),
    (6973, 1, 341, '0912', '46802', '5', 'Itaú cobrança homologada', 'Cobrança Itaú homologada',
     '46802', '5', 0, 1, 99999, 0, 0, 'N', 0, 1, 'Não receber após 30 dias do vencimento.', 0);

INSERT INTO kavro_fin.homologacao_boleto (sequencial_conta_corrente, id_especie_cobranca, homologado, chave_boleto,
    data_chave_boleto, usuario_chave_boleto, versao_chave_boleto) VALUES
    (6972, 69, NULL, NULL, NULL, NULL, NULL),
    (6973, 69, 1,
     '5486778DF133212C6EDF4109031132380B1F68C66D69FD56C415AC52A5F30B61D212A576D567DE480D0D7FE7012232FF67E32A85B84AAB1AD67B88D0D146FD7DF440E023AA32DBA1B60067E32372E87FAEDA1EFF4688B36C6477B3558E6ACB1EEE0AA5A892A7E558DF2461B69E94A5166FA555E90576CF308AF548B6CCB457BD11D97FCE3EFD56E22CFD4B2435E075858D29D41DF41B111B335CF95F819EFA53EFA42C69939ACE123FC0050F3ACCF14E3A1E7BA64CCC1EAE9B658BCA1023E57EC443E43E80AF8F74C9679399B1D62DE76CD068AC4BF400370CBEDD5DF01B7FAF5FBA0A7D',
     TIMESTAMP '2026-12-01 09:30:00', 'ANA', 1);

INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
    codigo_cliente, numero_titulo, data_emissao, data_vencimento, data_vencimento_original, valor, desconto,
    data_desconto, mora_diaria, multa, id_especie_cobranca, codigo_representante, codigo_banco,
    sequencial_conta_corrente, seq_conta_correspondente, banco_correspondente, situacao_aprovacao) VALUES
    (69701, 1, 1, 9101, '7701-1', DATE '2026-12-10', DATE '2027-01-15', DATE '2027-01-15', 800.00, 0, NULL, 0.27, 2, 69, 77, 341, 6971, NULL, NULL, 'A'),
    (69702, 1, 1, 9101, '7702-1', DATE '2026-12-10', DATE '2027-01-15', DATE '2027-01-15', 900.00, 0, NULL, 0.30, 2, 69, 77, 341, 6972, NULL, NULL, 'A'),
    (69703, 1, 1, 9101, '7703-1', DATE '2026-12-10', DATE '2027-01-15', DATE '2027-01-15', 1000.00, 0, NULL, 0.33, 2, 69, 77, 341, 6973, NULL, NULL, 'A'),
    (69704, 1, 1, 9102, '7704-1', DATE '2026-12-10', DATE '2027-01-20', DATE '2027-01-20', 450.00, 0, NULL, 0.15, 2, 69, 77, 341, 6971, 6973, 341, 'A');
