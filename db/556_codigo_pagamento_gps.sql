-- The GPS payment codes (social-security contribution slip) the Unibanco tax
-- page offers in its revenue-code and document-type look-ups. TIPO_DOCUMENTO
-- is the kind of identifier the code is paid with (1 DEBCAD, 2 reference,
-- 3 CNPJ, 6 CEI, 7 NIT/PIS/PASEP, 8 NB, 9 collection title number); these are
-- the bank's document types, not the contributor-type codes of the tax pages.
-- Eighteen rows carry the description of the INSS list of GPS payment codes
-- as published; the other 58 say which code and identifier they are until an
-- administrator puts the published text into DESCRICAO. A row already present
-- keeps its text, unless it still carries that placeholder and a published
-- text is known now.

CREATE TABLE IF NOT EXISTS kavro_fin.codigo_pagamento_gps (
    codigo         numeric(4) PRIMARY KEY,
    descricao      varchar(250) NOT NULL,
    tipo_documento char(1) NOT NULL CHECK (tipo_documento IN ('1', '2', '3', '6', '7', '8', '9'))
);

INSERT INTO kavro_fin.codigo_pagamento_gps (codigo, descricao, tipo_documento) VALUES
    (1201, 'GRC Contribuinte Individual - DEBCAD (Preenchimento exclusivo pelo INSS)', '1'),
    (3204, 'Código GPS 3204 - DEBCAD', '1'),
    (4006, 'Pagamento de Débito DEBCAD (Preenchimento exclusivo pelo INSS)', '1'),
    (6440, 'Código GPS 6440 - DEBCAD', '1'),
    (6009, 'Pagamento de Dívida Ativa Débito - Referência (Preenchimento exclusivo pelo INSS)', '2'),
    (6106, 'Código GPS 6106 - Referência', '2'),
    (6203, 'Código GPS 6203 - Referência', '2'),
    (6300, 'Código GPS 6300 - Referência', '2'),
    (8001, 'Código GPS 8001 - Referência', '2'),
    (8109, 'Código GPS 8109 - Referência', '2'),
    (8133, 'Código GPS 8133 - Referência', '2'),
    (8141, 'Código GPS 8141 - Referência', '2'),
    (8150, 'Código GPS 8150 - Referência', '2'),
    (8168, 'Código GPS 8168 - Referência', '2'),
    (8176, 'Código GPS 8176 - Referência', '2'),
    (8206, 'Código GPS 8206 - Referência', '2'),
    (8257, 'Código GPS 8257 - Referência', '2'),
    (2003, 'Código GPS 2003 - CNPJ', '3'),
    (2011, 'Código GPS 2011 - CNPJ', '3'),
    (2020, 'Código GPS 2020 - CNPJ', '3'),
    (2100, 'Empresas em Geral CNPJ', '3'),
    (2119, 'Código GPS 2119 - CNPJ', '3'),
    (2305, 'Código GPS 2305 - CNPJ', '3'),
    (2402, 'Código GPS 2402 - CNPJ', '3'),
    (2437, 'Código GPS 2437 - CNPJ', '3'),
    (2445, 'Código GPS 2445 - CNPJ', '3'),
    (2500, 'Código GPS 2500 - CNPJ', '3'),
    (2607, 'Código GPS 2607 - CNPJ', '3'),
    (2615, 'Código GPS 2615 - CNPJ', '3'),
    (2631, 'Contribuição retida sobre a NF/Fatura da Empresa Prestadora de Serviço CNPJ', '3'),
    (2640, 'Código GPS 2640 - CNPJ', '3'),
    (2909, 'Código GPS 2909 - CNPJ', '3'),
    (2917, 'Código GPS 2917 - CNPJ', '3'),
    (3000, 'Código GPS 3000 - CNPJ', '3'),
    (4103, 'Código GPS 4103 - CNPJ', '3'),
    (4316, 'Código GPS 4316 - CNPJ', '3'),
    (5037, 'Código GPS 5037 - CNPJ', '3'),
    (5045, 'Código GPS 5045 - CNPJ', '3'),
    (5053, 'Código GPS 5053 - CNPJ', '3'),
    (5061, 'Código GPS 5061 - CNPJ', '3'),
    (5088, 'Código GPS 5088 - CNPJ', '3'),
    (5096, 'Código GPS 5096 - CNPJ', '3'),
    (5100, 'Código GPS 5100 - CNPJ', '3'),
    (5118, 'Código GPS 5118 - CNPJ', '3'),
    (5126, 'Código GPS 5126 - CNPJ', '3'),
    (5134, 'Código GPS 5134 - CNPJ', '3'),
    (6408, 'Código GPS 6408 - CNPJ', '3'),
    (2208, 'Empresas em Geral CEI', '6'),
    (2216, 'Código GPS 2216 - CEI', '6'),
    (2321, 'Código GPS 2321 - CEI', '6'),
    (2429, 'Código GPS 2429 - CEI', '6'),
    (2658, 'Código GPS 2658 - CEI', '6'),
    (2682, 'Código GPS 2682 - CEI', '6'),
    (2704, 'Código GPS 2704 - CEI', '6'),
    (2712, 'Código GPS 2712 - CEI', '6'),
    (2801, 'Código GPS 2801 - CEI', '6'),
    (2810, 'Código GPS 2810 - CEI', '6'),
    (3107, 'Código GPS 3107 - CEI', '6'),
    (6432, 'Código GPS 6432 - CEI', '6'),
    (1007, 'Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP', '7'),
    (1104, 'Contribuinte Individual - Recolhimento Trimestral NIT/PIS/PASEP', '7'),
    (1120, 'Contribuinte Individual - Recolhimento Mensal - Com dedução de 45 % (Lei nº 9.876/99) - NIT/PIS/PASEP', '7'),
    (1147, 'Contribuinte Individual - Recolhimento Trimestral - Com dedução de 45 % (Lei nº 9.876/99) - NIT/PIS/PASEP', '7'),
    (1406, 'Segurado Facultativo - Recolhimento Mensal - NIT/PIS/PASEP', '7'),
    (1457, 'Segurado Facultativo - Recolhimento Trimestral - NIT/PIS/PASEP', '7'),
    (1503, 'Segurado Especial Recolhimento Mensal NIT/PIS/PASEP', '7'),
    (1554, 'Segurado Especial Recolhimento Trimestral - NIT/PIS/PASEP', '7'),
    (1600, 'Empregado Doméstico - Recolhimento Mensal - NIT/PIS/PASEP', '7'),
    (1651, 'Empregado Doméstico - Recolhimento Trimestral - NIT/PIS/PASEP', '7'),
    (1708, 'Ação Trabalhista - NIT/PIS/PASEP', '7'),
    (6467, 'Código GPS 6467 - NIT/PIS/PASEP', '7'),
    (6459, 'Código GPS 6459 - NB', '8'),
    (9008, 'Devolução de Benefício NB (Preenchimento exclusivo pelo INSS)', '8'),
    (9016, 'Código GPS 9016 - NB', '8'),
    (4200, 'Código GPS 4200 - Número do Título de Cobrança', '9'),
    (4308, 'Código GPS 4308 - Número do Título de Cobrança', '9')
ON CONFLICT (codigo) DO UPDATE SET descricao = EXCLUDED.descricao
 WHERE kavro_fin.codigo_pagamento_gps.descricao LIKE 'Código GPS %'
   AND EXCLUDED.descricao NOT LIKE 'Código GPS %';
