-- A PlugBoleto inclusion whose outcome the service did not tell (no reply,
-- a cut connection, a 5xx page, a 200 that is not the service's answer):
-- the moment and the login of that sending. While it is set the service
-- may hold the boleto, so no automatic inclusion sends the title again; the
-- clerk clears it by re-sending after checking at the service, and an
-- explicit answer of the service clears it. The client also sets it just
-- before each post, under the title's row lock, so two sessions never post
-- the same title at once.
ALTER TABLE kavro_fin.titulo_receber
    ADD COLUMN IF NOT EXISTS inclusao_plugboleto_incerta_em       timestamp,
    ADD COLUMN IF NOT EXISTS inclusao_plugboleto_incerta_usuario  varchar(60);
