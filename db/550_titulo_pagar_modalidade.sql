-- Payment modalities of payable titles: what the modality record and its
-- window read besides the modality table itself (300_pagamento_eletronico.sql)
-- and the lists of codes the banks whose forms of posting are data offer.

-- The supplier's account type ('1' current, '2' savings) and default PIX key.
ALTER TABLE kavro_mat.fornecedor
    ADD COLUMN IF NOT EXISTS tipo_conta  varchar(2),
    ADD COLUMN IF NOT EXISTS tipo_chave  varchar(3),
    ADD COLUMN IF NOT EXISTS chave_pix   varchar(100);

-- Forms of posting of the banks whose lists are data: Banrisul (41), Safra
-- (422), Sofisa (637) and Sicoob (756). tipo groups them (C credit, T slip,
-- B bill or tax by bar code, I tax slip, P PIX); eviar_observacao 1 when the
-- layout sends the row's note.
CREATE VIEW kavro_fin.v_descricao_modalidade_pagto AS
SELECT v.modalidade_pagamento::varchar(3) AS modalidade_pagamento,
       v.descricao_modalidade::varchar(60) AS descricao_modalidade,
       v.codigo_banco::numeric(4)          AS codigo_banco,
       v.tipo::varchar(1)                  AS tipo,
       v.eviar_observacao::numeric(1)      AS eviar_observacao
  FROM (VALUES
    ('01', 'Crédito em Conta Corrente', 41, 'C', 0),
    ('03', 'DOC/TED', 41, 'C', 0),
    ('05', 'Crédito em Conta Poupança', 41, 'C', 0),
    ('10', 'OP à Disposição', 41, 'C', 0),
    ('11', 'Pagamento de Contas e Tributos com Código de Barras', 41, 'B', 0),
    ('16', 'Tributo - DARF Normal', 41, 'I', 0),
    ('17', 'Tributo - GPS (Guia da Previdência Social)', 41, 'I', 0),
    ('18', 'Tributo - DARF Simples', 41, 'I', 0),
    ('20', 'Pagamento com Autenticação', 41, 'T', 0),
    ('30', 'Liquidação de Títulos do Próprio Banco', 41, 'T', 0),
    ('31', 'Pagamento de Títulos de Outros Bancos', 41, 'T', 0),
    ('41', 'TED - Outra Titularidade', 41, 'C', 0),
    ('43', 'TED - Mesma Titularidade', 41, 'C', 0),
    ('45', 'Transferências via PIX', 41, 'P', 0),
    ('CC', 'Crédito em Conta Corrente', 422, 'C', 1),
    ('DOC', 'DOC', 422, 'C', 1),
    ('TED', 'TED', 422, 'C', 1),
    ('CHQ', 'Cheque Administrativo', 422, 'C', 1),
    ('COB', 'Liquidação de Cobrança Safra', 422, 'T', 0),
    ('CAB', 'Liquidação de Cobrança de Outros Bancos', 422, 'T', 0),
    ('01', 'Crédito em Conta Corrente', 637, 'C', 0),
    ('03', 'DOC/TED', 637, 'C', 0),
    ('04', 'Cartão Salário', 637, 'C', 0),
    ('05', 'Crédito em Conta Poupança', 637, 'C', 0),
    ('11', 'Pagamento de Contas e Tributos com Código de Barras', 637, 'B', 0),
    ('16', 'Tributo - DARF Normal', 637, 'I', 0),
    ('17', 'Tributo - GPS (Guia da Previdência Social)', 637, 'I', 0),
    ('18', 'Tributo - DARF Simples', 637, 'I', 0),
    ('22', 'Tributo - GARE-SP ICMS', 637, 'I', 0),
    ('25', 'Tributo - IPVA', 637, 'I', 0),
    ('27', 'Tributo - DPVAT', 637, 'I', 0),
    ('30', 'Liquidação de Títulos do Próprio Banco', 637, 'T', 0),
    ('31', 'Pagamento de Títulos de Outros Bancos', 637, 'T', 0),
    ('41', 'TED - Outra Titularidade', 637, 'C', 0),
    ('43', 'TED - Mesma Titularidade', 637, 'C', 0),
    ('44', 'TED para Transferência de Conta Investimento', 637, 'C', 0),
    ('45', 'PIX Transferência', 637, 'P', 0),
    ('47', 'PIX QR-Code', 637, 'P', 0),
    ('50', 'Débito em Conta Corrente', 637, 'C', 0),
    ('70', 'Extrato para Gestão de Caixa', 637, 'C', 0),
    ('01', 'Crédito em Conta Corrente', 756, 'C', 0),
    ('03', 'DOC/TED', 756, 'C', 0),
    ('05', 'Crédito em Conta Poupança', 756, 'C', 0),
    ('11', 'Pagamento de Contas e Tributos com Código de Barras', 756, 'B', 0),
    ('16', 'Tributo - DARF Normal', 756, 'I', 0),
    ('17', 'Tributo - GPS (Guia da Previdência Social)', 756, 'I', 0),
    ('18', 'Tributo - DARF Simples', 756, 'I', 0),
    ('30', 'Liquidação de Títulos do Próprio Banco', 756, 'T', 0),
    ('31', 'Pagamento de Títulos de Outros Bancos', 756, 'T', 0),
    ('41', 'TED - Outra Titularidade', 756, 'C', 0),
    ('43', 'TED - Mesma Titularidade', 756, 'C', 0)
  ) AS v(modalidade_pagamento, descricao_modalidade, codigo_banco, tipo, eviar_observacao);

-- Service types of a payment (FINALIDADE_DOC) per bank.
CREATE VIEW kavro_fin.v_finalidade_doc_pagto AS
SELECT b.codigo_banco::numeric(4) AS codigo_banco,
       v.finalidade_doc::varchar(5) AS finalidade_doc,
       v.descricao::varchar(60)     AS descricao
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES
    ('3',  'Bloqueto Eletrônico'),
    ('20', 'Pagamento a Fornecedores'),
    ('22', 'Pagamento de Contas, Tributos e Impostos'),
    ('30', 'Pagamento de Salários'),
    ('98', 'Pagamentos Diversos')
  ) AS v(finalidade_doc, descricao);

-- Complements of the service type of a DOC or TED (COMP_TIPO_SERVICO) per bank.
CREATE VIEW kavro_fin.v_comp_tipo_servico_pagto AS
SELECT b.codigo_banco::numeric(4)       AS codigo_banco,
       v.comp_tipo_servico::varchar(2)  AS comp_tipo_servico,
       v.descricao::varchar(60)         AS descricao
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES
    ('01', 'Crédito em Conta Corrente'),
    ('02', 'Pagamento de Aluguel/Condomínio'),
    ('03', 'Pagamento de Duplicata/Títulos'),
    ('04', 'Pagamento de Dividendos'),
    ('05', 'Pagamento de Mensalidade Escolar'),
    ('06', 'Pagamento de Salários'),
    ('07', 'Pagamento a Fornecedores/Honorários'),
    ('09', 'Repasse de Arrecadação/Pagamento de Tributos'),
    ('99', 'Outros')
  ) AS v(comp_tipo_servico, descricao);

-- Purposes of a TED (FINALIDADE_TED) per bank.
CREATE VIEW kavro_fin.v_finalidade_ted_pagto AS
SELECT b.codigo_banco::numeric(4)    AS codigo_banco,
       v.finalidade_ted::varchar(5)  AS finalidade_ted,
       v.descricao::varchar(60)      AS descricao
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES
    ('1',  'Pagamento de Impostos, Tributos e Taxas'),
    ('3',  'Pagamento de Dividendos'),
    ('4',  'Pagamento de Salários'),
    ('5',  'Pagamento de Fornecedores'),
    ('7',  'Pagamento de Aluguéis e Taxas de Condomínio'),
    ('8',  'Pagamento de Duplicatas e Títulos'),
    ('10', 'Crédito em Conta'),
    ('99', 'Outros')
  ) AS v(finalidade_ted, descricao);

-- Demo: each modality of the remittance demo batches carries its whole title.
UPDATE kavro_fin.titulo_pagar_modalidade m
   SET valor = t.valor
  FROM kavro_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = m.sequencial_titulo_pagar
   AND m.valor IS NULL;

-- Demo: the banks the company pays through have a remittance folder, which
-- offers them to payment modalities; Caixa (104) has none. Banrisul and
-- Sofisa join them.
INSERT INTO kavro_fin.banco (codigo_banco, nome, leiaute_pagfor) VALUES
    (41, 'Banco do Estado do Rio Grande do Sul S.A.', 'CNAB 240'),
    (637, 'Banco Sofisa S.A.', 'CNAB 240')
ON CONFLICT (codigo_banco) DO NOTHING;
UPDATE kavro_fin.banco
   SET remessa_pagamento_eletronico = 'remessa/' || codigo_banco
 WHERE codigo_banco IN (1, 33, 41, 237, 341, 356, 399, 409, 422, 637, 745, 756)
   AND remessa_pagamento_eletronico IS NULL;
