-- Loaded last: the product role reaches every object of the product schemas.
DO $$
DECLARE s text;
BEGIN
    FOREACH s IN ARRAY ARRAY['kavro','kavro_fin','kavro_fis','kavro_mat','kavro_ven',
                             'kavro_rh','kavro_ger','kavro_nfe','kavro_pec','kavro_pcp','kavro_coop','kavro_acad','kavro_fro','kavro_pdv','kavro_agr',
                             'public']
    LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO "KAVRO_USER"', s);
        EXECUTE format('GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA %I TO "KAVRO_USER"', s);
    END LOOP;
END
$$;
