-- The roles of a team catalogue on a PostgreSQL server. A DBA (a superuser)
-- runs it in the catalogue's database once the catalogue is made, and again
-- after every upgrade; it may run any number of times:
--   psql -h db.plant -d ravlen -f data/roles-postgresql.sql
--   ravlen_owner     owns the catalogue's schema and tables; nobody works
--                    as it (NOLOGIN)
--   ravlen_engineer  reads, adds, changes and deletes reels; each engineer
--                    logs in as a login of their own that is granted it:
--                    CREATE ROLE alice LOGIN IN ROLE ravlen_engineer;
-- An engineer may not drop or alter the tables, nor write their history.

DO $$
BEGIN
    CREATE ROLE ravlen_owner NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL; -- there already, perhaps made at the same moment for another database
END
$$;

DO $$
BEGIN
    CREATE ROLE ravlen_engineer NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL;
END
$$;

ALTER TABLE t_ravlen OWNER TO ravlen_owner;
ALTER TABLE t_ravlen_version OWNER TO ravlen_owner;
ALTER TABLE t_ravlen_history OWNER TO ravlen_owner;
ALTER FUNCTION t_ravlen_keep_history() OWNER TO ravlen_owner;

-- the schema the catalogue is in: the first of the search path
DO $$
BEGIN
    EXECUTE format('ALTER SCHEMA %I OWNER TO ravlen_owner', current_schema());
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO ravlen_engineer', current_schema());
    EXECUTE format('GRANT USAGE ON SEQUENCE %s TO ravlen_engineer', pg_get_serial_sequence('t_ravlen', 'fitemid'));
END
$$;

REVOKE ALL ON t_ravlen, t_ravlen_version, t_ravlen_history FROM PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON t_ravlen TO ravlen_engineer;
-- the program checks the schema's version at start-up
GRANT SELECT ON t_ravlen_version TO ravlen_engineer;
