-- Demo of what follows a shipping list's send (company 1): shipping list
-- 8561 of carrier 8561, which wants its e-mail, with two authorised notes of
-- customer 7051 (COMERCIAL PAULISTA DE GRÃOS, invoicing address
-- faturamento@paulistagraos.com.br) whose orders have boxes read at the
-- expedition; one expedition layout of each type, the customer on the ";"
-- layout, and the templates of both messages.

-- The expedition-file process and its template.
INSERT INTO kavro.processo_notificacao (id_processo_notificacao, descricao, remetente_default) VALUES
    (7, 'Arquivo Expedição', 'expedicao@quorvane.com.br')
ON CONFLICT DO NOTHING;
INSERT INTO kavro.auto_texto (id_auto_texto, assunto, mensagem, id_processo_notificacao) VALUES
    (8561, 'Romaneio <sequencial_romaneio> - <razao_social_empresa>',
     'Prezada <razao_social_transportadora>,' || chr(13) || chr(10) ||
     'seguem as notas do romaneio <sequencial_romaneio>, veículo <placa_veiculo>:' || chr(13) || chr(10) ||
     '<lista_dados_notas>', 3),
    (8562, 'Arquivo de expedição do pedido <NUMERO_PEDIDO>',
     'Segue em anexo o arquivo de expedição do pedido <NUMERO_PEDIDO>.', 7)
ON CONFLICT DO NOTHING;
UPDATE kavro_ven.parametros SET id_auto_texto_exped_fat_email = 8562 WHERE codigo_empresa = 1;
UPDATE kavro_fis.empresa SET mail_faturamento_saida = 'faturamento@valtrino.com.br' WHERE codigo_empresa = 1;

-- The layouts: one per type, and the same fields in each.
INSERT INTO kavro_ven.layout_arquivo_exp_rec (id_layout_arquivo_exp_rec, descricao, expedicao, ativo, formato) VALUES
    (8561, 'EXPEDIÇÃO POSIÇÕES FIXAS', 1, 1, 'F'),
    (8562, 'EXPEDIÇÃO PONTO E VÍRGULA', 1, 1, 'P'),
    (8563, 'EXPEDIÇÃO BARRA VERTICAL', 1, 1, 'I'),
    (8564, 'EXPEDIÇÃO VÍRGULA', 1, 1, 'T'),
    (8565, 'EXPEDIÇÃO JSON', 1, 1, 'J'),
    (8566, 'EXPEDIÇÃO PLANILHA CSV', 1, 1, 'E'),
    (8567, 'EXPEDIÇÃO SEM ARQUIVO', 1, 1, 'X')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.layout_exp_rec_campos (id_layout_exp_rec_campos, id_layout_arquivo_exp_rec, campo, formato, ordem)
SELECT (l * 10 + c.ordem)::numeric, l, c.campo, c.formato, c.ordem
  FROM generate_series(8561, 8567) l,
       (VALUES (1, 'TEXTO_FIXO', 'EXP'),
               (2, 'NUMERO_NOTA', '0000000000'),
               (3, 'DATA_EMISSAO', 'DD/MM/YYYY'),
               (4, 'NUMERO_CAIXA', 'XXXXXXXXXXXX'),
               (5, 'DESCRICAO_PRODUTO', 'XXXXXXXXXXXXXXXXXXXX'),
               (6, 'PESO_LIQUIDO', '999999,00')) AS c (ordem, campo, formato)
ON CONFLICT DO NOTHING;
UPDATE kavro_fin.cliente SET enviar_arquivo_expedicao_email = 1, id_layout_arquivo_exp_rec = 8562
 WHERE codigo_cliente = 7051;

-- The carrier and its address.
INSERT INTO kavro_ven.entidade (id_entidade, nome) VALUES (8561, 'RODOVIÁRIO TRINO EXPRESSO LTDA') ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email) VALUES
    (8561, 8561, 'FA', 'cargas@trinoexpresso.com.br')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, enviar_email_transportadora,
    id_auto_texto) VALUES
    (8561, 8561, 'RODOVIÁRIO TRINO EXPRESSO LTDA', 1, 8561)
ON CONFLICT DO NOTHING;

-- The shipping list, its orders, their boxes and the two notes.
INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (8561, 1) ON CONFLICT DO NOTHING;
UPDATE kavro_ven.romaneio SET sequencial_transportadora = 8561, placa_veiculo = 'TRI8G56' WHERE sequencial_romaneio = 8561;
INSERT INTO kavro_ven.produto (codigo_produto, descricao) VALUES (8561, 'CORTE BOVINO RESFRIADO') ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.pedido (numero_pedido, codigo_empresa, sequencial_romaneio) VALUES
    (85611, 1, 8561), (85612, 1, 8561)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, numero_pedido, sequencial_item, codigo_produto, peso,
    peso_embalagem, quantidade, numero_caixa) VALUES
    (856101, 85611, 1, 8561, 18.5, 0.4, 1, '0085610001'),
    (856102, 85611, 1, 8561, 21.25, 0.4, 1, '0085610002'),
    (856103, 85612, 1, 8561, 19, 0.4, 1, '0085610003')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,
    data_saida, sequencial_romaneio, valor_total, peso_bruto, numero_pedido, situacao) VALUES
    (856101, 8561, 1, 7051, DATE '2026-12-17', DATE '2026-12-17', 8561, 1520.40, 40.55, 85611, 'I'),
    (856102, 8562, 1, 7051, DATE '2026-12-17', DATE '2026-12-17', 8561, 760.00, 19.40, 85612, 'I')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, sequencial_nota_saida, tipo_documento, modelo, especie, serie,
    numero_documento, data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, chave_acesso,
    sequencial_transportadora, usuario_criacao, data_criacao, data_saida_entrada) VALUES
    (856101, 1, 856101, 1, '55', 'NFe', '1', 8561, TIMESTAMP '2026-12-17 10:15:00', 7051, 1520.40, 'A', 1,
     '35261211222333000181550010000085611000085610', 8561, 'ANA', TIMESTAMP '2026-12-17 10:00:00', DATE '2026-12-17'),
    (856102, 1, 856102, 1, '55', 'NFe', '1', 8562, TIMESTAMP '2026-12-17 10:16:00', 7051, 760.00, 'A', 1,
     '35261211222333000181550010000085621000085625', 8561, 'ANA', TIMESTAMP '2026-12-17 10:00:00', DATE '2026-12-17')
ON CONFLICT DO NOTHING;
