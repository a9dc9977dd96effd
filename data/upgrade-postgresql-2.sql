-- Brings a catalogue on a server from version 1 of its schema (made before
-- the schema carried a version) to version 2: keys of 64 bits, the schema's
-- version, and the history of changes. Run it in one transaction as the
-- catalogue's owner:
--   mkcatalogue --server "<connection string>" data/upgrade-postgresql-2.sql
-- or psql -1 -f data/upgrade-postgresql-2.sql; then data/roles-postgresql.sql
-- again. On a catalogue of any other version it fails and changes nothing
-- (its version table is there already).

CREATE TABLE t_ravlen_version (
    FOne     boolean PRIMARY KEY DEFAULT true CHECK (FOne),
    FVersion integer NOT NULL
);
INSERT INTO t_ravlen_version (FVersion) VALUES (2);

-- the key's sequence becomes bigint with it
ALTER TABLE t_ravlen ALTER COLUMN FItemID TYPE bigint;

CREATE TABLE t_ravlen_history (
    FWhen   timestamptz NOT NULL DEFAULT clock_timestamp(),
    FLogin  text NOT NULL,
    FAction text NOT NULL CHECK (FAction IN ('insert', 'update', 'delete')),
    FBefore jsonb,
    FAfter  jsonb
);

CREATE FUNCTION t_ravlen_keep_history() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    EXECUTE format('INSERT INTO %I.t_ravlen_history (FLogin, FAction, FBefore, FAfter) VALUES ($1, $2, $3, $4)',
                   TG_TABLE_SCHEMA)
        USING session_user::text, lower(TG_OP), to_jsonb(OLD), to_jsonb(NEW);
    RETURN NULL;
END
$$;

CREATE TRIGGER t_ravlen_history_kept
    AFTER INSERT OR DELETE OR UPDATE OF FItemID, FName, FWJ, FNJ, FKD, FYL, FXS, FModelID ON t_ravlen
    FOR EACH ROW EXECUTE FUNCTION t_ravlen_keep_history();
