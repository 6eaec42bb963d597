-- The SAT fiscal equipment of a till (db/852): the till reaches its SAT
-- through the gateway's offline service at its own address and port, with
-- the SAT's series, layout version, the software signature the SAT requires
-- and the till's print form (already in kavro_pdv.pdv). The sales
-- parameters name the field delimiter of the SAT's replies, the CNPJ of the
-- software house and the document model of the SAT coupons.

ALTER TABLE kavro_pdv.pdv ADD COLUMN IF NOT EXISTS sat_ip varchar(100);
ALTER TABLE kavro_pdv.pdv ADD COLUMN IF NOT EXISTS sat_porta numeric(5);
ALTER TABLE kavro_pdv.pdv ADD COLUMN IF NOT EXISTS sat_serie varchar(9);
ALTER TABLE kavro_pdv.pdv ADD COLUMN IF NOT EXISTS sat_versao varchar(6);
ALTER TABLE kavro_pdv.pdv ADD COLUMN IF NOT EXISTS sat_sign_ac varchar(400);

ALTER TABLE kavro_pdv.parametros ADD COLUMN IF NOT EXISTS sat_delimitador varchar(5);
ALTER TABLE kavro_pdv.parametros ADD COLUMN IF NOT EXISTS cnpj_software_house varchar(14);
ALTER TABLE kavro_pdv.parametros ADD COLUMN IF NOT EXISTS sat_id_modelo_documento varchar(2);
ALTER TABLE kavro_pdv.cupom ADD COLUMN IF NOT EXISTS serie_nfe varchar(9);
