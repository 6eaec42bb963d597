-- Receivable titles registered with the PlugBoleto service: the service's
-- integration id of the title's boleto (null until registered) and the
-- remittance type of the account it was registered through.
ALTER TABLE kavro_fin.titulo_receber
    ADD COLUMN IF NOT EXISTS id_integracao_plugboleto  varchar(60),
    ADD COLUMN IF NOT EXISTS tipo_remessa              varchar(2);
