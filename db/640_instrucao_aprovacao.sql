-- The approval package's instruction procedures (see 510 for the package)
-- and the demo instructions: instruction 6 needs approval, 1 does not.
--   6411 ANA's, pending     6412 protest (no approval): never
--   6413 ANA's, redirected to BRUNO

CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__vistar_instrucao(p_chave numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('VISTAR_INSTRUCAO', 'I', p_chave, 'V', NULL) $$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__aprovar_instrucao(p_chave numeric, p_argumento numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('APROVAR_INSTRUCAO', 'I', p_chave, 'A', p_argumento) $$;
CREATE OR REPLACE FUNCTION kavro_fin.pkg_titulo_pagar_aprovacao__nao_aprovar_instrucao(p_chave numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kavro_fin.pkg_titulo_pagar_aprovacao__registra('NAO_APROVAR_INSTRUCAO', 'I', p_chave, 'R', NULL) $$;

INSERT INTO kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, necessita_aprovacao) VALUES
    (6, 'Concessão de desconto', 1)
ON CONFLICT DO NOTHING;
UPDATE kavro_fin.instrucao_cobranca SET necessita_aprovacao = 1 WHERE codigo_instrucao_cobranca = 6;

INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (6401, 'Laticínios Serra Azul Ltda')
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo,
    data_emissao, data_vencimento, valor, sequencial_especie_titulo) VALUES
    (6401, 1, 6401, 'DM-6401', '2026-12-01', '2027-01-02', 4200.00, 1)
ON CONFLICT DO NOTHING;
INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca,
    data, complemento, observacao, usuario_criacao, situacao_aprovacao, usuario_redirecionamento, data_redirecionamento) VALUES
    (6411, 6401, 6, '2026-12-12 09:00:00', '10%', 'Cliente antecipa o pagamento', 'ANA', 'N', NULL, NULL),
    (6412, 6401, 1, '2026-12-12 09:05:00', NULL, NULL, 'ANA', 'N', NULL, NULL),
    (6413, 6401, 6, '2026-12-13 11:00:00', '5%', NULL, 'ANA', 'N', 'BRUNO', '2026-12-13 12:00:00')
ON CONFLICT DO NOTHING;
