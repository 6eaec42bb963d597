-- NFS-e issuing in the document manager: the service items of an outgoing
-- invoice, the columns the RPS reads, the RPS tag queries of the standard
-- layout and of the TORVELA layout (each tag a quoted alias, so the server
-- reports the name as the TX2 text carries it), the print data, and demo
-- service invoices of a standard company (1) and of a TORVELA company (8)
-- with zero, one and two titles.

-- The issuing company's municipal registration.
ALTER TABLE kavro_fis.empresa
    ADD COLUMN IF NOT EXISTS inscricao_municipal  varchar(20);

-- The service activity code of an outgoing note.
ALTER TABLE kavro_mat.nota_saida
    ADD COLUMN IF NOT EXISTS codigo_atividade  varchar(20);

-- The service items of an outgoing note (the table holds the service items
-- of notes of other origins too).
CREATE TABLE IF NOT EXISTS kavro_mat.item_nota_servico (
    id_item_nota_servico  numeric(12) PRIMARY KEY
);
ALTER TABLE kavro_mat.item_nota_servico
    ADD COLUMN IF NOT EXISTS sequencial_item_nota_servico  numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_nota_saida         numeric(10),
    ADD COLUMN IF NOT EXISTS descricao                     varchar(2000),
    ADD COLUMN IF NOT EXISTS quantidade                    numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_unitario                numeric(15,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_total                   numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_natureza_operacao      varchar(10),
    ADD COLUMN IF NOT EXISTS base_pis                      numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_pis                  numeric(7,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS base_cofins                   numeric(15,2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_cofins               numeric(7,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_csll                 numeric(7,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_irrf                 numeric(7,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_inss                 numeric(7,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_issqn                numeric(7,4) DEFAULT 0;
CREATE INDEX IF NOT EXISTS item_nota_servico_nota ON kavro_mat.item_nota_servico (sequencial_nota_saida);

-- A value as the RPS writes it: two decimals, a point.
CREATE OR REPLACE FUNCTION kavro_nfe.valor_rps(p_valor numeric) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(COALESCE(p_valor, 0), 'FM999999999990.00') $$;

-- A quantity or rate as the RPS writes it: no trailing zeros.
CREATE OR REPLACE FUNCTION kavro_nfe.numero_rps(p_valor numeric) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$ SELECT trim(trailing '.' FROM trim(trailing '0' FROM to_char(COALESCE(p_valor, 0), 'FM999999999990.0000'))) $$;

-- The print data of an invoice (Q_DadosImpressaoNFSe): its titles' highest
-- number, their sum, the due date of a single title or "Parcelado", the sum
-- in words and the customer's billing address (its address when it has
-- none). An invoice without titles gives no row.
CREATE OR REPLACE VIEW kavro_nfe.vw_dados_impressao_nfse AS
    SELECT nf.id_nota_fiscal,
           'NumeroFatura=' || max(t.numero_titulo)
           || '|ValorTotalLiquido=' || kavro_nfe.valor_rps(sum(t.valor))
           || '|DataVencimentoFatura=' || CASE WHEN count(*) = 1 THEN to_char(min(t.data_vencimento), 'DD/MM/YYYY') ELSE 'Parcelado' END
           || '|PrestacaoServ=xxxxx'
           || '|ValorExtenso=' || trim(kavro.extenso(sum(t.valor)))
           || '|EndCobranca=' || COALESCE(max(COALESCE(NULLIF(trim(cli.endereco_cobranca), ''), cli.endereco)), '') AS dadosimpressao
      FROM kavro_nfe.nota_fiscal nf
      JOIN kavro_fin.relacionamento_titulo_receber r ON r.sequencial_nota_saida = nf.sequencial_nota_saida
      JOIN kavro_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
      LEFT JOIN kavro_fin.cliente cli ON cli.codigo_cliente = t.codigo_cliente
     GROUP BY nf.id_nota_fiscal;

-- The totals of an invoice's service items.
CREATE OR REPLACE VIEW kavro_nfe.vw_servicos_nfse AS
    SELECT i.sequencial_nota_saida,
           round(sum(i.base_pis * i.aliquota_pis / 100), 2) AS pis,
           round(sum(i.base_cofins * i.aliquota_cofins / 100), 2) AS cofins,
           round(sum(i.valor_total * i.aliquota_csll / 100), 2) AS csll,
           round(sum(i.valor_total * i.aliquota_irrf / 100), 2) AS irrf,
           round(sum(i.valor_total * i.aliquota_inss / 100), 2) AS inss,
           sum(i.quantidade) AS quantidade,
           max(i.descricao) AS descricao,
           max(i.valor_unitario) AS valor_unitario,
           max(i.aliquota_issqn) AS aliquota_issqn,
           max(i.codigo_natureza_operacao) AS natureza_operacao
      FROM kavro_mat.item_nota_servico i
     GROUP BY i.sequencial_nota_saida;

-- What both layouts read of an invoice: the provider's municipal
-- registration is 555555 in homologation (identificacao_ambiente_nfe 2).
CREATE OR REPLACE VIEW kavro_nfe.vw_nota_nfse AS
    SELECT nf.id_nota_fiscal, nf.numero_documento, nf.serie, nf.data_emissao,
           e.razao_social AS empresa_razao_social, upper(e.cidade) AS cidade_empresa, e.email_financeiro,
           CASE WHEN p.identificacao_ambiente_nfe = 2 THEN '555555' ELSE e.inscricao_municipal END AS inscricao_municipal_prestador,
           COALESCE(cid.codigo_municipio_ibge, e.codigo_municipio)::text AS codigo_cidade_prestacao,
           d.nome AS nome_dest, d.endereco AS endereco_dest, d.numero AS numero_dest, d.cidade AS cidade_dest,
           cli.codigo_municipio_ibge::text AS codigo_cidade_dest, d.uf AS uf_dest,
           COALESCE(cli.nome_pais, 'BRASIL') AS pais_dest, NULLIF(kavro.so_numero(d.fone), '') AS fone_dest,
           NULLIF(kavro.so_numero(d.cep), '') AS cep_dest, d.bairro AS bairro_dest,
           NULLIF(kavro.so_numero(d.cpf_cnpj), '') AS cpf_cnpj_dest,
           CASE WHEN length(kavro.so_numero(d.cpf_cnpj)) = 11 THEN 'F' ELSE 'J' END AS tipo_pessoa_dest,
           NULLIF(kavro.so_numero(cli.inscricao_estadual), '') AS ie_dest,
           NULLIF(trim(d.inscricao_municipal), '') AS im_dest,
           ns.codigo_atividade, ns.observacoes_corpo,
           s.pis, s.cofins, s.csll, s.irrf, s.inss, s.quantidade, s.descricao, s.valor_unitario, s.aliquota_issqn,
           s.natureza_operacao
      FROM kavro_nfe.nota_fiscal nf
      JOIN kavro_fis.empresa e ON e.codigo_empresa = nf.codigo_empresa
      LEFT JOIN kavro_nfe.parametros p ON p.codigo_empresa = nf.codigo_empresa
      LEFT JOIN kavro_fin.cep cep ON cep.cep = e.cep
      LEFT JOIN kavro_fin.cidade cid ON cid.codigo = cep.codigo_cidade
      LEFT JOIN kavro_ven.entidade d ON d.id_entidade = nf.id_entidade_dest
      LEFT JOIN kavro_fin.cliente cli ON cli.id_entidade = nf.id_entidade_dest
      LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
      LEFT JOIN kavro_nfe.vw_servicos_nfse s ON s.sequencial_nota_saida = nf.sequencial_nota_saida;

-- The RPS tags of the standard layout (Q_TagsNFSe), for companies whose city
-- is not TORVELA; the last column, the invoice's id, is never written.
CREATE OR REPLACE FUNCTION kavro_nfe.tags_nfse(p_id_nota_fiscal numeric, p_dados_impressao text)
RETURNS TABLE ("NumeroRps" text, "SerieRps" text, "DataEmissao" text, "TipoTributacao" text,
               "CodigoCidadePrestacao" text, "RazaoSocialTomador" text, "EnderecoTomador" text, "NumeroTomador" text,
               "DescricaoCidadeTomador" text, "CodigoCidadeTomador" text, "UfTomador" text, "PaisTomador" text,
               "TelefoneTomador" text, "CepTomador" text, "BairroTomador" text, "CpfCnpjTomador" text,
               "InscricaoEstadualTomador" text, "InscricaoMunicipalPrestador" text, "razaoSocialPrestador" text,
               "CodigoTributacaoMunicipio" text, "InscricaoMunicipalTomador" text, "ValorPis" text, "ValorCofins" text,
               "ValorCsll" text, "ValorIr" text, "ValorInss" text, "QuantidadeServicos" text,
               "DiscriminacaoServico" text, "ValorUnitarioServico" text, "AliquotaISS" text, "IssRetido" text,
               "idIntegracao" text, "dadosimpressao" text, id_nota_fiscal numeric)
LANGUAGE sql STABLE AS $$
    SELECT v.numero_documento::text, v.serie, to_char(v.data_emissao, 'DD/MM/YYYY'), '6',
           v.codigo_cidade_prestacao, v.nome_dest, v.endereco_dest, v.numero_dest,
           v.cidade_dest, v.codigo_cidade_dest, v.uf_dest, v.pais_dest,
           v.fone_dest, v.cep_dest, v.bairro_dest, v.cpf_cnpj_dest,
           v.ie_dest, v.inscricao_municipal_prestador, v.empresa_razao_social,
           v.codigo_atividade, v.im_dest, kavro_nfe.valor_rps(v.pis), kavro_nfe.valor_rps(v.cofins),
           kavro_nfe.valor_rps(v.csll), kavro_nfe.valor_rps(v.irrf), kavro_nfe.valor_rps(v.inss), kavro_nfe.numero_rps(v.quantidade),
           v.descricao, kavro_nfe.valor_rps(v.valor_unitario), kavro_nfe.numero_rps(v.aliquota_issqn), '2',
           v.id_nota_fiscal::text, p_dados_impressao || '|Observacao=' || COALESCE(v.observacoes_corpo, ''), v.id_nota_fiscal
      FROM kavro_nfe.vw_nota_nfse v
     WHERE v.id_nota_fiscal = p_id_nota_fiscal
       AND v.cidade_empresa IS DISTINCT FROM 'TORVELA'
$$;

-- The RPS tags of the TORVELA layout (Q_TagsNFSeTorvela), in upper case as
-- the town's layout names them; the carrier's and the construction
-- deduction's columns are always null, so never written; the last column,
-- the invoice's id, is never written.
CREATE OR REPLACE FUNCTION kavro_nfe.tags_nfse_torvela(p_id_nota_fiscal numeric, p_dados_impressao text)
RETURNS TABLE ("NUMERORT" text, "CODIGOSERIERT" text, "DATAEMISSAORT" text, "NUMERONFD" text, "CODSERIEDOCUMENTO" text,
               "CODNATUREZAOPERACAO" text, "CODIGOCIDADE" text, "INSCRICAOMUNICIPALEMISSOR" text, "DATAEMISSAO" text,
               "RAZAOTOMADOR" text, "NOMEFANTASIATOMADOR" text, "ENDERECOTOMADOR" text, "NUMEROENDERECOTOMADOR" text,
               "CIDADETOMADOR" text, "ESTADOTOMADOR" text, "PAISTOMADOR" text, "FONETOMADOR" text, "FAXTOMADOR" text,
               "CEPTOMADOR" text, "BAIRROTOMADOR" text, "EMAILTOMADOR" text, "TPPESSOA" text, "CPFCNPJTOMADOR" text,
               "INSCRICAOESTADUALTOMADOR" text, "INSCRICAOMUNICIPALTOMADOR" text, "RAZAOTRANSPORTADORA" text,
               "CPFCNPJTRANSPORTADORA" text, "ENDERECOTRANSPORTADORA" text, "OBSERVACAO" text, "PIS" text,
               "COFINS" text, "CSLL" text, "IRRF" text, "INSS" text, "DESCDEDUCOESCONSTRUCAO" text,
               "TOTALDEDUCOESCONSTRUCAO" text, "TRIBUTADONOMUNICIPIO" text, "DADOSIMPRESSAO" text, "IDINTEGRACAO" text,
               id_nota_fiscal numeric)
LANGUAGE sql STABLE AS $$
    SELECT v.numero_documento::text, v.serie, to_char(v.data_emissao, 'DD/MM/YYYY'), '0', v.serie,
           v.natureza_operacao, v.codigo_cidade_prestacao, v.inscricao_municipal_prestador, to_char(v.data_emissao, 'DD/MM/YYYY'),
           v.nome_dest, v.nome_dest, v.endereco_dest, v.numero_dest,
           v.cidade_dest, v.uf_dest, v.pais_dest, v.fone_dest, v.fone_dest,
           v.cep_dest, v.bairro_dest, v.email_financeiro, v.tipo_pessoa_dest, v.cpf_cnpj_dest,
           v.ie_dest, v.im_dest, NULL, NULL, NULL, v.observacoes_corpo, kavro_nfe.valor_rps(v.pis),
           kavro_nfe.valor_rps(v.cofins), kavro_nfe.valor_rps(v.csll), kavro_nfe.valor_rps(v.irrf), kavro_nfe.valor_rps(v.inss), NULL,
           '0', 'True', NULLIF(p_dados_impressao, ''), v.id_nota_fiscal::text, v.id_nota_fiscal
      FROM kavro_nfe.vw_nota_nfse v
     WHERE v.id_nota_fiscal = p_id_nota_fiscal
       AND v.cidade_empresa = 'TORVELA'
$$;

-- The service items of a TORVELA RPS (Q_ItensNFSeTorvela) in their order;
-- the last column is never written.
CREATE OR REPLACE FUNCTION kavro_nfe.itens_nfse_torvela(p_id_nota_fiscal numeric)
RETURNS TABLE ("QUANTIDADE" text, "DESCRICAO" text, "CODATIVIDADE" text, "VALORUNITARIO" text, "ALIQUOTA" text,
               "IMPOSTORETIDO" text)
LANGUAGE sql STABLE AS $$
    SELECT kavro_nfe.numero_rps(i.quantidade), i.descricao, ns.codigo_atividade, kavro_nfe.valor_rps(i.valor_unitario),
           kavro_nfe.numero_rps(i.aliquota_issqn), 'False'
      FROM kavro_nfe.nota_fiscal nf
      JOIN kavro_mat.item_nota_servico i ON i.sequencial_nota_saida = nf.sequencial_nota_saida
      LEFT JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
     WHERE nf.id_nota_fiscal = p_id_nota_fiscal
     ORDER BY i.sequencial_item_nota_servico, i.id_item_nota_servico
$$;

-- Demo: company 1 (São Paulo) issues in the standard layout; company 8 is
-- in TORVELA, with the same gateway account.
UPDATE kavro_fis.empresa SET inscricao_municipal = '12345678' WHERE codigo_empresa = 1 AND inscricao_municipal IS NULL;
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, ativa, tipo_pessoa, cnpj, endereco, numero, bairro, cidade, cep, uf,
                               email_financeiro, inscricao_municipal, codigo_municipio)
VALUES (8, 'Valtrino Serviços Torvela Ltda', 1, 'J', '11.222.333/0002-62', 'Rua das Palmeiras', '48', 'Centro', 'TORVELA',
        '13480-000', 'SP', 'financeiro.torvela@valtrino.com.br', '848848', 3526902)
ON CONFLICT (codigo_empresa) DO NOTHING;
-- The TORVELA company's gateway and sales parameters are company 1's.
CREATE TEMP TABLE parametros_torvela AS SELECT * FROM kavro_nfe.parametros WHERE codigo_empresa = 1;
UPDATE parametros_torvela SET codigo_empresa = 8;
INSERT INTO kavro_nfe.parametros SELECT * FROM parametros_torvela ON CONFLICT (codigo_empresa) DO NOTHING;
DROP TABLE parametros_torvela;
CREATE TEMP TABLE parametros_vendas_torvela AS SELECT * FROM kavro_ven.parametros WHERE codigo_empresa = 1;
UPDATE parametros_vendas_torvela SET codigo_empresa = 8;
INSERT INTO kavro_ven.parametros SELECT * FROM parametros_vendas_torvela ON CONFLICT (codigo_empresa) DO NOTHING;
DROP TABLE parametros_vendas_torvela;

-- Six service invoices to customer 7051 (an "FA" e-mail address), in
-- editing: 848001..848003 of company 1, 848011..848013 of company 8, with
-- zero, one and two titles.
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao, data_saida,
                                  especie, serie, observacoes_corpo, codigo_atividade)
SELECT n.seq, n.numero, n.empresa, 7051, DATE '2026-03-05', DATE '2026-03-05', 'NFSE', '1',
       'Servico prestado conforme contrato ' || n.numero, '0107'
  FROM (VALUES (848001, 101, 1), (848002, 102, 1), (848003, 103, 1),
               (848011, 201, 8), (848012, 202, 8), (848013, 203, 8)) AS n(seq, numero, empresa)
ON CONFLICT (sequencial_nota_saida) DO NOTHING;

INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota_saida, numero_documento, serie, situacao, valor_total,
                                   codigo_empresa, tipo_documento, modelo, especie, data_emissao, id_entidade_dest,
                                   forma_emissao, data_saida_entrada, origem)
SELECT n.seq, n.seq, n.numero, '1', 'D', n.total, n.empresa, 1, '99', 'NFSE', DATE '2026-03-05', 7051, 1,
       DATE '2026-03-05', 'S'
  FROM (VALUES (848001, 101, 1, 1500.00), (848002, 102, 1, 1500.00), (848003, 103, 1, 1500.00),
               (848011, 201, 8, 1500.00), (848012, 202, 8, 1500.00), (848013, 203, 8, 1500.00))
       AS n(seq, numero, empresa, total)
ON CONFLICT (id_nota_fiscal) DO NOTHING;

-- Two items each: analysis and a visit.
INSERT INTO kavro_mat.item_nota_servico (id_item_nota_servico, sequencial_item_nota_servico, sequencial_nota_saida, descricao, quantidade,
                                         valor_unitario, valor_total, codigo_natureza_operacao, base_pis, aliquota_pis,
                                         base_cofins, aliquota_cofins, aliquota_csll, aliquota_irrf, aliquota_inss,
                                         aliquota_issqn)
SELECT n.seq * 10 + i.item, i.item, n.seq, i.descricao, i.quantidade, i.unitario, i.quantidade * i.unitario, '1',
       i.quantidade * i.unitario, 0.65, i.quantidade * i.unitario, 3, 1, 1.5, 0, 5
  FROM (VALUES (848001), (848002), (848003), (848011), (848012), (848013)) AS n(seq)
 CROSS JOIN (VALUES (1, 'Analise laboratorial de graos', 2, 500.00),
                    (2, 'Visita tecnica'
                        || chr(10) || '  na propriedade', 1, 500.00)) AS i(item, descricao, quantidade, unitario)
ON CONFLICT (id_item_nota_servico) DO NOTHING;

-- The titles are all company 8's, so company 1's receivables stay as they were.
INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo, data_emissao,
                                      data_vencimento, valor, situacao, sequencial_nota_saida)
SELECT t.seq, t.empresa, 7051, t.numero, DATE '2026-03-05', t.vencimento, t.valor, 'A', t.nota
  FROM (VALUES (84821, 8, 848002, '102-1', DATE '2026-04-05', 1500.00),
               (84831, 8, 848003, '103-1', DATE '2026-04-05', 750.00),
               (84832, 8, 848003, '103-2', DATE '2026-05-05', 750.00),
               (84841, 8, 848012, '202-1', DATE '2026-04-05', 1500.00),
               (84851, 8, 848013, '203-1', DATE '2026-04-05', 750.00),
               (84852, 8, 848013, '203-2', DATE '2026-05-05', 750.00))
       AS t(seq, empresa, nota, numero, vencimento, valor)
ON CONFLICT (sequencial_titulo_receber) DO NOTHING;
INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,
                                                     sequencial_nota_saida)
SELECT t.sequencial_titulo_receber, t.sequencial_titulo_receber, t.sequencial_nota_saida
  FROM kavro_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber IN (84821, 84831, 84832, 84841, 84851, 84852)
ON CONFLICT (id_relacionamento_titulo_receber) DO NOTHING;
