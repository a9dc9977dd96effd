#!/bin/sh
# A throwaway PostgreSQL server for the tests:
#   pg-server.sh start <folder> <port>       initdb and pg_ctl in <folder>
#   pg-server.sh start-tls <folder> <port>   the same, also listening on
#                                            localhost:<port> with TLS: a
#                                            certificate for "localhost"
#                                            signed by <folder>/tls/root.crt;
#                                            there the user ravlen_pw must
#                                            give a password, and
#                                            <folder>/tls/client.crt is a
#                                            client certificate whose key
#                                            (client.key) is encrypted with
#                                            the passphrase "reel-key-passphrase"
#   pg-server.sh stop <folder>               stops it and removes the folder
#   pg-server.sh halt <folder>               stops it at once, keeping its data
#   pg-server.sh resume <folder>             starts it again after a halt
#   pg-server.sh restart <folder>            a fast restart: sessions end
# It listens on a socket in <folder> (only there, but for start-tls), trusts
# every user and holds the database "ravlen" of its user "ravlen". The server
# refuses to run as root, so as root it runs as the system user ravlentest,
# made if missing. Without PostgreSQL's programs it says so and exits with 77
# (skipped).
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

# A certificate authority of its own and the server's certificate for the
# name localhost, signed by it.
make_certificates() {
    tls="$folder/tls"
    as_owner mkdir -p "$tls"
    as_owner openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
        -subj "/CN=Ravlen test root" -keyout "$tls/root.key" -out "$tls/root.crt" 2>/dev/null
    as_owner openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -subj "/CN=localhost" -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
    printf 'subjectAltName=DNS:localhost\n' | as_owner tee "$tls/server.ext" >/dev/null
    as_owner openssl x509 -req -in "$tls/server.csr" -CA "$tls/root.crt" -CAkey "$tls/root.key" \
        -CAcreateserial -days 2 -extfile "$tls/server.ext" -out "$tls/server.crt" 2>/dev/null
    as_owner chmod 600 "$tls/server.key"
    as_owner openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -passout pass:reel-key-passphrase \
        -subj "/CN=ravlen" -keyout "$tls/client.key" -out "$tls/client.csr" 2>/dev/null
    as_owner openssl x509 -req -in "$tls/client.csr" -CA "$tls/root.crt" -CAkey "$tls/root.key" \
        -CAcreateserial -days 2 -out "$tls/client.crt" 2>/dev/null
    as_owner chmod 600 "$tls/client.key"
}

start_server() {
    as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 -o "$(cat "$folder/options")" start
}

case "$action" in
start | start-tls)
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
    options="-k $folder -p $port -c fsync=off -c full_page_writes=off -c max_connections=60"
    if [ "$action" = start-tls ]; then
        make_certificates
        options="$options -c listen_addresses=localhost -c ssl=on -c ssl_cert_file=$folder/tls/server.crt"
        options="$options -c ssl_key_file=$folder/tls/server.key"
        # the first line that matches decides: ravlen_pw gives its password
        as_owner sh -c "{ echo 'hostssl all ravlen_pw all scram-sha-256'; cat '$folder/data/pg_hba.conf'; } \
            >'$folder/data/pg_hba.new' && mv '$folder/data/pg_hba.new' '$folder/data/pg_hba.conf'"
    else
        options="$options -c listen_addresses=''"
    fi
    echo "$options" | as_owner tee "$folder/options" >/dev/null
    start_server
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
    start_server
    ;;
restart)
    as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -m fast -w -t 60 restart
    ;;
*)
    echo "usage: pg-server.sh start|start-tls|stop|halt|resume|restart <folder> [port]" >&2
    exit 2
    ;;
esac
