-- Demo SAT: till 1 also holds a SAT (the stand-in's offline service of
-- ./run on 127.0.0.1:8098), company 1's SAT parameters. Coupon 2 (card
-- through the terminal, consumer without identification) is the demo SAT
-- coupon.

UPDATE kavro_pdv.pdv
   SET sat_ip = '127.0.0.1', sat_porta = 8098, sat_serie = '900004019', sat_versao = '0.08',
       sat_sign_ac = 'SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT'
 WHERE sequencial_pdv = 1 AND sat_ip IS NULL;

UPDATE kavro_pdv.parametros
   SET sat_delimitador = '|', cnpj_software_house = '16716114000172', sat_id_modelo_documento = '59'
 WHERE codigo_empresa = 1 AND sat_delimitador IS NULL;
