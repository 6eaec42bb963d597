-- How an account sends its boletos to the bank: "PM" PlugBoleto (manual),
-- "PA" PlugBoleto (automatic), other values the remittance files.
ALTER TABLE kavro_fin.conta_corrente
    ADD COLUMN IF NOT EXISTS tipo_remessa  varchar(2);
