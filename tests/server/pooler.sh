#!/bin/sh
# A throwaway connection pooler for the tests: Debian's pgbouncer in
# transaction mode in front of a test server, one server session per
# database and user, so that every client of the pool shares it:
#   pooler.sh start <folder> <port> <server host> <server port> <user>...
#                           listens on a socket in <folder> only; lets the
#                           users named in (trusted, as the test server
#                           trusts them)
#   pooler.sh stop <folder>  stops it and removes the folder
# pgbouncer refuses to run as root, so as root it runs as the system user
# ravlentest, made if missing (as for the test server). Without pgbouncer it
# says so and exits with 77 (skipped).
set -eu

action="$1"
folder="$2"

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u ravlentest -- "$@"
    else
        "$@"
    fi
}

case "$action" in
start)
    port="$3"
    server_host="$4"
    server_port="$5"
    shift 5
    if ! command -v pgbouncer >/dev/null 2>&1 && [ ! -x /usr/sbin/pgbouncer ]; then
        echo "SKIP: pgbouncer is not installed (Debian package pgbouncer); the pooler tests are skipped"
        exit 77
    fi
    if [ "$(id -u)" -eq 0 ] && ! id ravlentest >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin ravlentest
    fi
    rm -rf "$folder"
    mkdir -p "$folder"
    [ "$(id -u)" -eq 0 ] && chown ravlentest "$folder"
    for user in "$@"; do
        printf '"%s" ""\n' "$user"
    done | as_owner tee "$folder/users.txt" >/dev/null
    as_owner tee "$folder/pgbouncer.ini" >/dev/null <<CONFIG
[databases]
* = host=$server_host port=$server_port

[pgbouncer]
unix_socket_dir = $folder
listen_port = $port
auth_type = trust
auth_file = $folder/users.txt
pool_mode = transaction
default_pool_size = 1
max_client_conn = 50
logfile = $folder/pgbouncer.log
pidfile = $folder/pgbouncer.pid
CONFIG
    pgbouncer=$(command -v pgbouncer || echo /usr/sbin/pgbouncer)
    as_owner "$pgbouncer" -d "$folder/pgbouncer.ini"
    for wait in $(seq 1 100); do
        [ -S "$folder/.s.PGSQL.$port" ] && break
        sleep 0.1
    done
    if [ ! -S "$folder/.s.PGSQL.$port" ]; then
        cat "$folder/pgbouncer.log" >&2 || true
        exit 1
    fi
    echo "pooler ready: host=$folder port=$port"
    ;;
stop)
    if [ -f "$folder/pgbouncer.pid" ]; then
        kill "$(cat "$folder/pgbouncer.pid")" 2>/dev/null || true
        for wait in $(seq 1 50); do
            [ -f "$folder/pgbouncer.pid" ] || break
            sleep 0.1
        done
    fi
    rm -rf "$folder"
    ;;
*)
    echo "usage: pooler.sh start <folder> <port> <server host> <server port> <user>... | stop <folder>" >&2
    exit 2
    ;;
esac
