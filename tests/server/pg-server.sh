#!/bin/sh
# A throwaway PostgreSQL server for the tests:
#   pg-server.sh start <folder> <port>   initdb and pg_ctl in <folder>
#   pg-server.sh stop <folder>           stops it and removes the folder
#   pg-server.sh halt <folder>           stops it at once, keeping its data
#   pg-server.sh resume <folder>         starts it again after a halt
# It listens on a socket in <folder> only (no TCP), trusts its one user
# "ravlen" and holds the database "ravlen". The server refuses to run as
# root, so as root it runs as the system user ravlentest, made if missing.
# Without PostgreSQL's programs it says so and exits with 77 (skipped).
set -eu

action="$1"
folder="$2"
port="${3:-5439}"

bindir=""
for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/pg_ctl" ] && bindir="$candidate"
done
if [ -z "$bindir" ]; then
    echo "SKIP: PostgreSQL is not installed (Debian package postgresql); the server tests are skipped"
    exit 77
fi

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u ravlentest -- "$@"
    else
        "$@"
    fi
}

case "$action" in
start)
    if [ "$(id -u)" -eq 0 ] && ! id ravlentest >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin ravlentest
    fi
    if [ -f "$folder/data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    rm -rf "$folder"
    mkdir -p "$folder"
    [ "$(id -u)" -eq 0 ] && chown ravlentest "$folder"
    as_owner "$bindir/initdb" -D "$folder/data" -U ravlen -A trust -E UTF8 --locale=C.UTF-8 --no-sync >"$folder/initdb.log"
    echo "$port" >"$folder/port"
    as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
        -o "-k $folder -p $port -c listen_addresses='' -c fsync=off -c full_page_writes=off -c max_connections=60" start
    as_owner "$bindir/createdb" -h "$folder" -p "$port" -U ravlen ravlen
    echo "server ready: host=$folder port=$port user=ravlen dbname=ravlen"
    ;;
stop)
    if [ -f "$folder/data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$folder/data" -m fast -w stop || true
    fi
    rm -rf "$folder"
    ;;
halt)
    as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop
    ;;
resume)
    port=$(cat "$folder/port")
    as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
        -o "-k $folder -p $port -c listen_addresses='' -c fsync=off -c full_page_writes=off -c max_connections=60" start
    ;;
*)
    echo "usage: pg-server.sh start|stop|halt|resume <folder> [port]" >&2
    exit 2
    ;;
esac
