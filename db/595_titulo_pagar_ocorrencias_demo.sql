-- Demo rows of the occurrences and attachments of payable titles.

-- Demo: occurrence types with each kind of complement, one barred to BRUNO;
-- ANA may delete occurrences.
INSERT INTO kavro_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento,
    campo_modificacao, atualiza_titulo) VALUES
    (6, 'Prorrogação de vencimento', 1, 'D', NULL, 1),
    (7, 'Troca do número do título', 1, 'C', 'U', 1),
    (8, 'Número do banco informado', 1, 'C', 'R', 0),
    (9, 'Cobrança em cartório', 1, 'C', 'G', 0),
    (10, 'Título conferido', 1, 'V', NULL, 0),
    (11, 'Contato com o fornecedor', 0, NULL, NULL, 0)
ON CONFLICT DO NOTHING;
UPDATE kavro_fin.ocorrencia_pagar SET complemento = 1 WHERE id_ocorrencia_pagar IN (2, 3, 4) AND complemento = 0;
INSERT INTO kavro_fin.ocorrencia_pagar_usuario (id_ocorrencia_pagar, usuario, permissao) VALUES (9, 'BRUNO', 0)
ON CONFLICT DO NOTHING;
UPDATE kavro_rh.funcionario SET permite_excluir_ocorrencia = 1 WHERE username IN ('ANA', 'CARLA');

-- An occurrence of title 5901 with an observation, and an attachment of the
-- title and one of invoice 9402.
INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,
    data, usuario, complemento, observacao, data_criacao, situacao_aprovacao) VALUES
    (5951, 11, 5901, '2026-12-02', 'ANA', '.', 'Fornecedor confirmou a entrega das embalagens.', '2026-12-02 11:00:00', 'N')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo,
    arquivo) VALUES
    (5961, 5901, 'Pedido de compra', 'pedido-2001.txt', convert_to('Pedido 2001: 1.800,00 em embalagens.', 'UTF8'))
ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.nota_entrada_anexos (id_nota_entrada_anexos, sequencial_nota_entrada, descricao, nome_arquivo,
    arquivo) VALUES
    (5971, 9402, 'DANFE', 'danfe-9402.txt', convert_to('DANFE da nota 9402', 'UTF8'))
ON CONFLICT DO NOTHING;
