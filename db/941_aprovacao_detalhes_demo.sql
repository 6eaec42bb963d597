-- Demo: cancelled endorsements and approvals of one item of each kind (a
-- payable, an instruction, a bank movement and a payable occurrence).
INSERT INTO kavro_fin.ocorrencia_aprovacao_pagamento (id_ocorrencia_aprovacao, sequencial_titulo_pagar,
    sequencial_instrucao_receber, sequencial_movimento_bancario, id_historico_ocorrencia, data, usuario_liberacao,
    usuario_solicitante, motivo) VALUES
    (9411, 5920, NULL, NULL, NULL, '2026-12-10 09:15:00', 'CARLA', 'ANA', 'Valor corrigido pelo fornecedor'),
    (9412, NULL, 6411, NULL, NULL, '2026-12-12 10:00:00', 'DIEGO', 'ANA', 'Desconto refeito'),
    (9413, NULL, NULL, 6701, NULL, '2026-12-14 16:20:00', 'DIEGO', 'ANA', 'Conta de débito trocada'),
    (9414, NULL, NULL, NULL, 5941, '2026-12-15 08:40:00', 'CARLA', 'ANA', 'Ocorrência lançada em duplicidade')
ON CONFLICT DO NOTHING;

-- The receivable of the demo instructions gets its commitment, so the
-- receivables list (and the instruction's details) shows it.
UPDATE kavro_fin.titulo_receber SET codigo_empenho = '3.5.01'
 WHERE sequencial_titulo_receber = 6401 AND codigo_empenho IS NULL;
