-- The approval package's movement procedures (see 510 for the package) and
-- the demo movements: history 13 asks for approval, 14 does not.
--   6701 ANA's debit, pending        6704 ANA's debit, redirected to DIEGO
--   6702 a credit: never             6705 ANA's debit, endorsed by BRUNO
--   6703 history without approval: never

CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__vistar_movimento(p_chave numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('VISTAR_MOVIMENTO', 'M', p_chave, 'V', NULL) $$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__aprovar_movimento(p_chave numeric, p_argumento numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('APROVAR_MOVIMENTO', 'M', p_chave, 'A', p_argumento) $$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__nao_aprovar_movimento(p_chave numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('NAO_APROVAR_MOVIMENTO', 'M', p_chave, 'R', NULL) $$;

INSERT INTO kavro_fin.historico_bancario (codigo_historico_bancario, descricao, solicita_aprovacao) VALUES
    (13, 'Pagamento a fornecedor', 1),
    (14, 'Tarifa bancária', 0)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente,
    documento, data, valor, codigo_especie_movimento, nominal, complemento, codigo_empenho, codigo_historico,
    usuario_criacao, situacao_aprovacao, usuario_redirecionamento, data_redirecionamento) VALUES
    (6701, 1, 1, 'TED-6701', '2026-12-14', 980.00, 'DB', 'Oficina Mecânica Ipê', 'Revisão do caminhão', '500', 13, 'ANA', 'N', NULL, NULL),
    (6702, 1, 1, 'DEP-6702', '2026-12-14', 300.00, 'CR', 'Depósito', NULL, '500', 13, 'ANA', 'N', NULL, NULL),
    (6703, 1, 1, 'TAR-6703', '2026-12-14', 12.50, 'DB', 'Banco Itaú', 'Tarifa', '500', 14, 'ANA', 'N', NULL, NULL),
    (6704, 1, 1, 'TED-6704', '2026-12-15', 1500.00, 'DB', 'Posto Rota Sul', 'Combustível', '500', 13, 'ANA', 'N', 'DIEGO', '2026-12-15 10:00:00'),
    (6705, 1, 1, 'TED-6705', '2026-12-16', 450.00, 'DB', 'Gráfica Central', 'Impressos', '4.1.01', 13, 'ANA', 'V', NULL, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_movimento_bancario, tipo, usuario, data) VALUES
    (6705, 6705, 'V', 'BRUNO', '2026-12-16 11:00:00')
ON CONFLICT DO NOTHING;
