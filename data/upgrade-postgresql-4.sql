-- Brings a catalogue on a server from version 3 of its schema to version 4:
-- the history keeps an update only when it changes a value the user keeps,
-- and is indexed by its time, with t_ravlen_prune_history(months) for its
-- owner to delete what is older; and engineers delete reels through
-- t_ravlen_delete_reel, as they may no longer delete from the table. Run it
-- in one transaction as the catalogue's owner, while nobody works on it:
--   mkcatalogue --server "<connection string>" data/upgrade-postgresql-4.sql
-- or psql -1 -f data/upgrade-postgresql-4.sql; then data/roles-postgresql.sql
-- again. On a catalogue of any other version it fails and changes nothing.

DO $$
BEGIN
    IF (SELECT FVersion FROM t_ravlen_version) IS DISTINCT FROM 3 THEN
        RAISE EXCEPTION 'upgrade-postgresql-4.sql upgrades a catalogue of version 3 only';
    END IF;
END
$$;

CREATE INDEX t_ravlen_history_when ON t_ravlen_history (FWhen);

DROP TRIGGER t_ravlen_history_kept ON t_ravlen;
CREATE TRIGGER t_ravlen_history_kept
    AFTER INSERT OR DELETE ON t_ravlen
    FOR EACH ROW EXECUTE FUNCTION t_ravlen_keep_history();
CREATE TRIGGER t_ravlen_history_changed
    AFTER UPDATE OF FItemID, FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ ON t_ravlen
    FOR EACH ROW
    WHEN ((OLD.FItemID, OLD.FName, OLD.FWJ, OLD.FNJ, OLD.FKD, OLD.FYL, OLD.FXS, OLD.FModelID, OLD.FPZ, OLD.FZZ)
          IS DISTINCT FROM
          (NEW.FItemID, NEW.FName, NEW.FWJ, NEW.FNJ, NEW.FKD, NEW.FYL, NEW.FXS, NEW.FModelID, NEW.FPZ, NEW.FZZ))
    EXECUTE FUNCTION t_ravlen_keep_history();

CREATE FUNCTION t_ravlen_prune_history(months integer) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    pruned bigint;
BEGIN
    IF months IS NULL OR months < 1 THEN
        RAISE EXCEPTION 't_ravlen_prune_history keeps at least one month of history, not %', months;
    END IF;
    DELETE FROM t_ravlen_history WHERE FWhen < now() - make_interval(months => months);
    GET DIAGNOSTICS pruned = ROW_COUNT;
    RETURN pruned;
END
$$;

DO $$
BEGIN
    EXECUTE format($f$
        CREATE FUNCTION t_ravlen_delete_reel(reel bigint) RETURNS integer
        LANGUAGE sql SECURITY DEFINER SET search_path = %I, pg_temp AS
        'WITH deleted AS (DELETE FROM t_ravlen WHERE FItemID = reel RETURNING 1) SELECT count(*)::integer FROM deleted'
        $f$, current_schema());
END
$$;

UPDATE t_ravlen_version SET FVersion = 4;
