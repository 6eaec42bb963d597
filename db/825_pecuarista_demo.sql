-- Demo rows of the livestock producer window: the indicators, document
-- types and results, REINF lawsuits, and a producer with a card in force,
-- a document of the service and a lawsuit.
INSERT INTO kavro_pec.indicador_aquisicao_pec (codigo, descricao) VALUES
    ('1', 'Aquisição de produção de produtor rural pessoa física ou segurado especial em geral'),
    ('2', 'Aquisição de produção de produtor rural pessoa física ou segurado especial por entidade do PAA'),
    ('3', 'Aquisição de produção de produtor rural pessoa jurídica por entidade do PAA')
ON CONFLICT (codigo) DO NOTHING;
INSERT INTO kavro_pec.tipo_doc_pecuarista_smgeo (codigo, descricao) VALUES
    (1, 'CERTIDÃO NEGATIVA DE DÉBITOS AMBIENTAIS'),
    (2, 'LICENÇA AMBIENTAL'),
    (3, 'DOCUMENTO DE IDENTIFICAÇÃO'),
    (4, 'CERTIFICADO DE REGULARIDADE')
ON CONFLICT (codigo) DO NOTHING;
INSERT INTO kavro_pec.result_doc_pecuarista_smgeo (codigo, descricao) VALUES
    ('N', 'NEGATIVA'),
    ('P', 'POSITIVA'),
    ('PN', 'POSITIVA COM EFEITO DE NEGATIVA')
ON CONFLICT (codigo) DO NOTHING;
INSERT INTO kavro_fis.reinf_tipo_processo (codigo, descricao) VALUES
    ('1', 'Administrativo'),
    ('2', 'Judicial')
ON CONFLICT (codigo) DO NOTHING;
INSERT INTO kavro_fis.reinf_processo (id_reinf_processo, numero_processo, codigo_tipo_processo, codigo_empresa,
    inicio_validade, fim_validade) VALUES
    (8241, '1002345-67.2023.4.01.3400', '2', 1, '2023-01-01', '2025-12-31'),
    (8242, '1009876-10.2024.4.01.3400', '2', 1, '2023-01-01', '2025-12-31'),
    (8243, '10880.721045/2024-11', '1', 1, '2024-06-01', NULL)
ON CONFLICT (id_reinf_processo) DO NOTHING;

-- The producer of the demo customer 7201 (its row is the rural properties'):
-- tax data, the card in force, a certificate sent by the service and a lawsuit.
UPDATE kavro_pec.pecuarista
   SET cpf_cnpj = e.cpf_cnpj, cnpj = '11.222.333/0001-81', tipo_pessoa = 'J', destaca_funrural = 1,
       incidencia_funrural = 'F',
       aliquota_funrural = 1.50, previdencia_contribuicao = '1'
  FROM kavro_ven.entidade e
 WHERE pecuarista.id_pecuarista = 7761 AND e.id_entidade = pecuarista.id_entidade;
INSERT INTO kavro_pec.pecuarista_assinatura (id_pecuarista_assinatura, id_pecuarista, usuario, data_inclusao,
    data_vigencia, cartao_assinatura_nome, cartao_assinatura_arquivo)
SELECT 8241, 7761, 'ANA', '2025-02-10 09:30:00', NULL, 'cartao-assinatura.pdf', convert_to('%PDF-1.4 cartao', 'UTF8')
 WHERE EXISTS (SELECT 1 FROM kavro_pec.pecuarista WHERE id_pecuarista = 7761)
ON CONFLICT (id_pecuarista_assinatura) DO NOTHING;
INSERT INTO kavro_pec.pecuarista_documentos (id_pecuarista_documentos, id_pecuarista, descricao, tipo, data_validade,
    resultado, data_emissao_certidao, nome_arquivo, arquivo, url_retorno_niceplanet, id_integracao, excluido)
SELECT 8241, 7761, 'CND AMBIENTAL IBAMA', 1, '2026-12-31', 'N', '2026-01-15 10:00:00', 'cnd-ibama.pdf',
       convert_to('%PDF-1.4 cnd', 'UTF8'), 'https://127.0.0.1:8443/niceplanet/arquivos/cnd-ibama.pdf', 9101, 0
 WHERE EXISTS (SELECT 1 FROM kavro_pec.pecuarista WHERE id_pecuarista = 7761)
ON CONFLICT (id_pecuarista_documentos) DO NOTHING;
INSERT INTO kavro_pec.pecuarista_processo_judicial (id_pecuarista_proc_judicial, id_pecuarista, id_reinf_processo)
SELECT 8241, 7761, 8241
 WHERE EXISTS (SELECT 1 FROM kavro_pec.pecuarista WHERE id_pecuarista = 7761)
ON CONFLICT (id_pecuarista_proc_judicial) DO NOTHING;
