-- Brings a catalogue on a server from version 2 of its schema to version 3:
-- each reel's own weight (FPZ, the tare) and the load it is rated to carry
-- (FZZ), both in kg and unknown (null) until someone types them in; the
-- history keeps changes to them as to the reel's other values. Run it in one
-- transaction as the catalogue's owner:
--   mkcatalogue --server "<connection string>" data/upgrade-postgresql-3.sql
-- or psql -1 -f data/upgrade-postgresql-3.sql. On a catalogue of any other
-- version it fails and changes nothing.

DO $$
BEGIN
    IF (SELECT FVersion FROM t_ravlen_version) IS DISTINCT FROM 2 THEN
        RAISE EXCEPTION 'upgrade-postgresql-3.sql upgrades a catalogue of version 2 only';
    END IF;
END
$$;

ALTER TABLE t_ravlen ADD COLUMN FPZ double precision, ADD COLUMN FZZ double precision;

DROP TRIGGER t_ravlen_history_kept ON t_ravlen;
CREATE TRIGGER t_ravlen_history_kept
    AFTER INSERT OR DELETE OR UPDATE OF FItemID, FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ ON t_ravlen
    FOR EACH ROW EXECUTE FUNCTION t_ravlen_keep_history();

UPDATE t_ravlen_version SET FVersion = 3;
