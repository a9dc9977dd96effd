-- The roles of a team catalogue on a PostgreSQL server. A DBA (a superuser)
-- runs it in the catalogue's database once the catalogue is made, and again
-- after every upgrade; it may run any number of times:
--   psql -h db.plant -d ravlen -f data/roles-postgresql.sql
--   ravlen_owner         owns the catalogue's schema, tables and functions;
--                        nobody works as it (NOLOGIN)
--   <database>_engineer  the engineers of this catalogue, named after its
--                        database (ravlen_engineer for the database ravlen):
--                        they read, add, change and delete reels and
--                        cables, and see when the history last grew; each
--                        engineer logs in as a login of their own granted it:
--                        CREATE ROLE alice LOGIN IN ROLE ravlen_engineer;
-- Only the engineers of this catalogue may connect to its database, so the
-- engineers of one catalogue cannot read another's. An engineer may not drop
-- or alter the tables, nor write their history, change a reel's or a cable's
-- key or give a new one a key of their own (the server gives it), delete
-- reels or cables other than one by one (t_ravlen_delete_reel,
-- t_ravlen_delete_cable), lock a table whole, or make tables, temporary ones
-- neither.

DO $$
BEGIN
    CREATE ROLE ravlen_owner NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL; -- there already, perhaps made at the same moment for another database
END
$$;

DO $$
BEGIN
    EXECUTE format('CREATE ROLE %I NOLOGIN', current_database() || '_engineer');
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL;
END
$$;

ALTER TABLE t_ravlen OWNER TO ravlen_owner;
ALTER TABLE t_ravlen_version OWNER TO ravlen_owner;
ALTER TABLE t_ravlen_history OWNER TO ravlen_owner;
ALTER TABLE t_ravlen_cable OWNER TO ravlen_owner;
ALTER FUNCTION t_ravlen_keep_history() OWNER TO ravlen_owner;
ALTER FUNCTION t_ravlen_prune_history(integer) OWNER TO ravlen_owner;
ALTER FUNCTION t_ravlen_delete_reel(bigint) OWNER TO ravlen_owner;
ALTER FUNCTION t_ravlen_delete_cable(bigint) OWNER TO ravlen_owner;

-- What the engineers of this database may do in it, and nobody else: the
-- database and the schema the catalogue is in (the first of the search path)
-- keep none of PostgreSQL's rights for everybody (PUBLIC: to connect, to make
-- temporary tables, to make tables in the schema public).
DO $$
DECLARE
    engineers text := current_database() || '_engineer';
    sequence text := pg_get_serial_sequence('t_ravlen', 'fitemid');
    cables text := pg_get_serial_sequence('t_ravlen_cable', 'fitemid');
BEGIN
    -- the database's rights are one row for all its catalogues: a run of
    -- this script for another of them at the same moment waits its turn
    PERFORM pg_advisory_xact_lock(hashtext('ravlen roles'));
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), engineers);
    EXECUTE format('ALTER SCHEMA %I OWNER TO ravlen_owner', current_schema());
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', current_schema());
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', current_schema(), engineers);
    EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM PUBLIC', sequence);
    EXECUTE format('GRANT USAGE ON SEQUENCE %s TO %I', sequence, engineers);
    EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM PUBLIC', cables);
    EXECUTE format('GRANT USAGE ON SEQUENCE %s TO %I', cables, engineers);

    -- rights an earlier roles script gave, taken back before they are given anew
    EXECUTE format('REVOKE ALL ON t_ravlen, t_ravlen_version, t_ravlen_history, t_ravlen_cable FROM PUBLIC, %I',
                   engineers);
    -- reading every reel; adding one whose key the server gives; changing
    -- the values the editor writes and the figures a run writes, never a key
    EXECUTE format('GRANT SELECT ON t_ravlen TO %I', engineers);
    EXECUTE format('GRANT INSERT (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ, FKC) ON t_ravlen TO %I',
                   engineers);
    EXECUTE format('GRANT UPDATE (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FCS, FQS, FQtyBS, FQtyQR, FPZ, FZZ, FKC) '
                   'ON t_ravlen TO %I', engineers);
    -- the program checks the schema's version at start-up
    EXECUTE format('GRANT SELECT ON t_ravlen_version TO %I', engineers);
    -- reading every cable; adding one whose key the server gives; changing
    -- its values, never its key
    EXECUTE format('GRANT SELECT ON t_ravlen_cable TO %I', engineers);
    EXECUTE format('GRANT INSERT (FName, FWJ, FDZ, FLX, FBZ) ON t_ravlen_cable TO %I', engineers);
    EXECUTE format('GRANT UPDATE (FName, FWJ, FDZ, FLX, FBZ) ON t_ravlen_cable TO %I', engineers);
    -- when the history last grew, and nothing else of it: the program finds
    -- there that reels or cables were changed, by anyone, where it cannot be told
    EXECUTE format('GRANT SELECT (FWhen) ON t_ravlen_history TO %I', engineers);

    REVOKE ALL ON FUNCTION t_ravlen_keep_history(), t_ravlen_prune_history(integer), t_ravlen_delete_reel(bigint),
        t_ravlen_delete_cable(bigint) FROM PUBLIC;
    EXECUTE format('GRANT EXECUTE ON FUNCTION t_ravlen_delete_reel(bigint) TO %I', engineers);
    EXECUTE format('GRANT EXECUTE ON FUNCTION t_ravlen_delete_cable(bigint) TO %I', engineers);

    -- A catalogue set up before its engineers were named after its database
    -- gave its rights to ravlen_engineer, whose members may be the engineers
    -- of every catalogue on the server: those rights go.
    IF engineers <> 'ravlen_engineer' AND EXISTS (SELECT FROM pg_roles WHERE rolname = 'ravlen_engineer') THEN
        EXECUTE format('REVOKE ALL ON DATABASE %I FROM ravlen_engineer', current_database());
        EXECUTE format('REVOKE ALL ON SCHEMA %I FROM ravlen_engineer', current_schema());
        EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM ravlen_engineer', sequence);
        EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM ravlen_engineer', cables);
        REVOKE ALL ON t_ravlen, t_ravlen_version, t_ravlen_history, t_ravlen_cable FROM ravlen_engineer;
        RAISE NOTICE 'the engineers of this catalogue are now the members of %: GRANT % TO each of their logins',
            engineers, engineers;
    END IF;
END
$$;
