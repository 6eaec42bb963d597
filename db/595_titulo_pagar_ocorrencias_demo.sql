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
