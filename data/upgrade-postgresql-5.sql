-- Brings a catalogue on a server from version 4 of its schema to version 5:
-- each reel's stock (FKC, how many reels of this type the plant has on hand,
-- a whole number), unknown (null) until someone counts them; the history
-- keeps changes to it as to the reel's other values. Run it in one
-- transaction as the catalogue's owner:
--   mkcatalogue --server "<connection string>" data/upgrade-postgresql-5.sql
-- or psql -1 -f data/upgrade-postgresql-5.sql; then data/roles-postgresql.sql
-- again, which lets the engineers write the new column. On a catalogue of any
-- other version it fails and changes nothing.

DO $$
BEGIN
    IF (SELECT FVersion FROM t_ravlen_version) IS DISTINCT FROM 4 THEN
        RAISE EXCEPTION 'upgrade-postgresql-5.sql upgrades a catalogue of version 4 only';
    END IF;
END
$$;

ALTER TABLE t_ravlen ADD COLUMN FKC double precision;

DROP TRIGGER t_ravlen_history_changed ON t_ravlen;
CREATE TRIGGER t_ravlen_history_changed
    AFTER UPDATE OF FItemID, FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ, FKC ON t_ravlen
    FOR EACH ROW
    WHEN ((OLD.FItemID, OLD.FName, OLD.FWJ, OLD.FNJ, OLD.FKD, OLD.FYL, OLD.FXS, OLD.FModelID, OLD.FPZ, OLD.FZZ, OLD.FKC)
          IS DISTINCT FROM
          (NEW.FItemID, NEW.FName, NEW.FWJ, NEW.FNJ, NEW.FKD, NEW.FYL, NEW.FXS, NEW.FModelID, NEW.FPZ, NEW.FZZ, NEW.FKC))
    EXECUTE FUNCTION t_ravlen_keep_history();

UPDATE t_ravlen_version SET FVersion = 5;
