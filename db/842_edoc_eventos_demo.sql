-- Demo rows of the satellite windows (company 1, gateway on the stand-in):
-- NF-e 842001 authorised without correction letters, NF-e 842002 authorised
-- with one letter and two events, two accepted disabling requests (one of
-- the NFS-e series).

INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, especie, serie, numero_documento,
    data_emissao, id_entidade_dest, valor_total, situacao, forma_emissao, chave_acesso, numero_protocolo, data_autorizacao,
    usuario_criacao, data_criacao, data_saida_entrada, uf) VALUES
    (842001, 1, 1, '55', 'NFe', '1', 4721, TIMESTAMP '2026-12-17 10:10:00', 7051, 980.00, 'A', 1,
     '35261211222333000181550010000047211000047218', '135260000047211', TIMESTAMP '2026-12-17 10:11:02', 'ANA',
     TIMESTAMP '2026-12-17 10:09:00', DATE '2026-12-17', 35),
    (842002, 1, 1, '55', 'NFe', '1', 4722, TIMESTAMP '2026-12-17 10:20:00', 7051, 1520.40, 'A', 1,
     '35261211222333000181550010000047221000047223', '135260000047222', TIMESTAMP '2026-12-17 10:21:15', 'ANA',
     TIMESTAMP '2026-12-17 10:19:00', DATE '2026-12-17', 35)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_nfe.nota_fiscal_cce (id_nota_fiscal_cce, id_nota_fiscal, texto_correcao, sequencial_evento,
    data_registro_evento, xml, numero_protocolo, data_criacao, usuario_criacao) VALUES
    (842001, 842002, 'Peso bruto correto: 1.250,000 kg.', 1, TIMESTAMP '2026-12-17 11:02:40', '', '135260000099001',
     TIMESTAMP '2026-12-17 11:02:40', 'ANA')
ON CONFLICT DO NOTHING;
SELECT setval('kavro_nfe.sq_nota_fiscal_cce', GREATEST(842001, (SELECT last_value FROM kavro_nfe.sq_nota_fiscal_cce)));

INSERT INTO kavro_nfe.nota_fiscal_eventos (id_nota_fiscal_eventos, id_nota_fiscal, handle_edoc, data_hora, tipo, protocolo,
    situacao, motivo, xml) VALUES
    (842001, 842002, 90001, DATE '2026-12-17', 'Autorizacao', '135260000047222', 'AUTORIZADA',
     'Autorizado o uso da NF-e', '<procEventoNFe versao="1.00"><evento><infEvento><tpEvento>110100</tpEvento></infEvento></evento></procEventoNFe>'),
    (842002, 842002, 90002, DATE '2026-12-17', 'Carta de Correcao', '135260000099001', 'REGISTRADO',
     'Evento registrado e vinculado a NF-e', '<procEventoNFe versao="1.00"><evento><infEvento><tpEvento>110110</tpEvento></infEvento></evento></procEventoNFe>')
ON CONFLICT DO NOTHING;
SELECT setval('kavro_nfe.sq_nota_fiscal_eventos', GREATEST(842002, (SELECT last_value FROM kavro_nfe.sq_nota_fiscal_eventos)));

UPDATE kavro_ven.parametros SET serie_nfse = '900' WHERE codigo_empresa = 1 AND serie_nfse IS NULL;
INSERT INTO kavro_mat.inutilizacao_nfe (id_inutilizacao_nfe, serie, numero_inicial, numero_final, data_criacao,
    usuario_criacao, motivo, codigo_empresa, numero_protocolo, indicador_operacao) VALUES
    (842001, '1', 4701, 4705, TIMESTAMP '2026-12-10 16:40:00', 'ANA', 'Numeracao pulada por falha do sistema de faturamento', 1,
     '135260000088001', 1),
    (842002, '900', 120, 120, TIMESTAMP '2026-12-11 08:15:00', 'ANA', 'Nota de servico emitida em duplicidade no faturamento', 1,
     '135260000088002', 1)
ON CONFLICT DO NOTHING;
SELECT setval('kavro_mat.sq_inutilizacao_nfe', GREATEST(842002, (SELECT last_value FROM kavro_mat.sq_inutilizacao_nfe)));
