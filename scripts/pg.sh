#!/usr/bin/env bash
# The project's private PostgreSQL 15 cluster.
#   pg.sh start      init (first time) and start the cluster, build the template database
#   pg.sh stop       stop the cluster
#   pg.sh status     say whether it runs, and where
#   pg.sh template   (re)build the template database from db/*.sql when db/ changed
#   pg.sh demo       (re)create the demo database "valtrino" from the template
#   pg.sh env        print the connection settings as shell exports
# The server refuses to run as root, so it runs as the postgres OS user; the
# data folder lives in the build tree unless postgres cannot reach it there.
set -euo pipefail
source "$(dirname "$0")/common.sh"

as_pg() { if [[ $(id -un) == postgres ]]; then "$@"; else runuser -u postgres -- "$@"; fi; }

resolve_dirs() {
  local base=$BUILD_DIR/pg
  mkdir -p "$BUILD_DIR"
  if ! as_pg test -x "$BUILD_DIR" 2>/dev/null || ((${#base} > 80)); then
    base=/var/tmp/valtrino-pg-$(printf '%s' "$BUILD_DIR" | md5sum | cut -c1-12)
  fi
  PG_BASE=$base
  PGDATA_DIR=$base/data
  PGSOCK_DIR=$base/run
  PGPORT_FILE=$base/port
  mkdir -p "$BUILD_DIR/pg"
  echo "$base" > "$BUILD_DIR/pg/location"
}

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

psql_admin() {
  PGOPTIONS="-c client_min_messages=warning" "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$PGSOCK_DIR" -p "$(cat "$PGPORT_FILE")" -U postgres "$@"
}

is_running() {
  [[ -f $PGDATA_DIR/postmaster.pid ]] && as_pg "$PGBIN/pg_ctl" -D "$PGDATA_DIR" status >/dev/null 2>&1
}

init_cluster() {
  [[ -f $PGDATA_DIR/PG_VERSION ]] && return 0
  mkdir -p "$PG_BASE"
  chown postgres: "$PG_BASE"
  as_pg mkdir -p "$PGDATA_DIR" "$PGSOCK_DIR"
  as_pg "$PGBIN/initdb" -D "$PGDATA_DIR" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth=trust >/dev/null
  # The administrator reaches the cluster only through the private socket
  # folder; every product login proves its password.
  as_pg tee "$PGDATA_DIR/pg_hba.conf" >/dev/null <<HBA
local   all   postgres                 trust
local   all   all                      scram-sha-256
host    all   all      127.0.0.1/32    scram-sha-256
host    all   all      ::1/128         scram-sha-256
HBA
  as_pg tee -a "$PGDATA_DIR/postgresql.conf" >/dev/null <<CONF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$PGSOCK_DIR'
unix_socket_permissions = 0777
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 256MB
timezone = 'America/Sao_Paulo'
log_min_messages = warning
CONF
}

# The server settings of the product's work, applied at every start (also to
# a cluster made before they were): no just-in-time compilation, whose
# compiling of the lists' large statements costs more than it saves.
server_settings() {
  psql_admin -d postgres -c "ALTER SYSTEM SET jit = off" -c "SELECT pg_reload_conf()" >/dev/null
}

start() {
  resolve_dirs
  init_cluster
  if ! is_running; then
    local port=${VALTRINO_PGPORT:-55432} attempt
    as_pg mkdir -p "$PGSOCK_DIR"
    # Another cluster may take the same free port between the probe and the
    # start: on a failed start, move on to the next port.
    for attempt in 1 2 3 4 5 6 7 8; do
      while port_in_use "$port"; do port=$((port + 1)); done
      echo "$port" > "$PGPORT_FILE"
      if as_pg "$PGBIN/pg_ctl" -D "$PGDATA_DIR" -l "$PG_BASE/server.log" -w -t 60 \
           -o "-p $port" start >/dev/null; then
        break
      fi
      ((attempt < 8)) || { echo "pg: the cluster did not start, see $PG_BASE/server.log" >&2; exit 1; }
      port=$((port + 1 + RANDOM % 16))
    done
  fi
  server_settings
  template
}

stop() {
  resolve_dirs
  if is_running; then as_pg "$PGBIN/pg_ctl" -D "$PGDATA_DIR" -m fast -w stop >/dev/null; fi
}

status() {
  resolve_dirs
  if is_running; then echo "running: socket $PGSOCK_DIR port $(cat "$PGPORT_FILE")"; else echo "stopped"; fi
}

template() {
  local files stamp current
  files=$(ls "$ROOT"/db/*.sql | sort)
  current=$( (cat $files; echo "$VALTRINO_DEMO_PASSWORD"; echo "$VALTRINO_ROLE_PASSWORD"
              echo "$VALTRINO_EDOC_GRUPO"; echo "$VALTRINO_EDOC_USUARIO"; echo "$VALTRINO_EDOC_SENHA") | md5sum | cut -c1-32)
  stamp=$PG_BASE/template.stamp
  if [[ -f $stamp && $(cat "$stamp") == "$current" ]]; then return 0; fi
  echo "pg: building template database from db/"
  # A template database cannot be dropped: clear the mark of the old one first.
  psql_admin -d postgres <<< "SELECT format('ALTER DATABASE %I WITH IS_TEMPLATE false', datname)
    FROM pg_database WHERE datname = '$TEMPLATE_DB' \gexec" >/dev/null
  psql_admin -d postgres -c "DROP DATABASE IF EXISTS $TEMPLATE_DB WITH (FORCE)" \
                         -c "CREATE DATABASE $TEMPLATE_DB"
  local f
  for f in $files; do
    psql_admin -d "$TEMPLATE_DB" -v demo_password="$VALTRINO_DEMO_PASSWORD" \
      -v role_password="$VALTRINO_ROLE_PASSWORD" -v edoc_grupo="$VALTRINO_EDOC_GRUPO" \
      -v edoc_usuario="$VALTRINO_EDOC_USUARIO" -v edoc_senha="$VALTRINO_EDOC_SENHA" -f "$f" >/dev/null \
      || { echo "pg: loading $(basename "$f") failed" >&2; exit 1; }
  done
  psql_admin -d postgres -c "ALTER DATABASE $TEMPLATE_DB WITH IS_TEMPLATE true"
  echo "$current" > "$stamp"
}

demo() {
  resolve_dirs
  psql_admin -d postgres -c "DROP DATABASE IF EXISTS $DEMO_DB WITH (FORCE)" \
                         -c "CREATE DATABASE $DEMO_DB TEMPLATE $TEMPLATE_DB"
  # The demo's output folders go with the demo database: a fresh database
  # starts without the remittance files and matrix print jobs of a former run
  # (the folders stay, the print queue of scripts/cups.sh writes into one).
  local d
  for d in "$BUILD_DIR/remessa" "$BUILD_DIR/matricial"; do
    mkdir -p "$d"
    find "$d" -mindepth 1 -maxdepth 1 -type f -delete
  done
  psql_admin -d "$DEMO_DB" -v dir="$BUILD_DIR/remessa/" \
    <<< "UPDATE kavro_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = :'dir';"
  # The other site of the demo, reached through the link MASTER: a copy of
  # the template with the rows of db/master/, on this cluster's port.
  psql_admin -d postgres -c "DROP DATABASE IF EXISTS $MASTER_DB WITH (FORCE)" \
                         -c "CREATE DATABASE $MASTER_DB TEMPLATE $TEMPLATE_DB"
  for f in "$ROOT"/db/master/*.sql; do psql_admin -d "$MASTER_DB" -f "$f" >/dev/null; done
  psql_admin -d "$DEMO_DB" -v porta="$(cat "$PGPORT_FILE")" -v banco="$MASTER_DB" \
    <<< "SELECT format('ALTER SERVER master OPTIONS (SET host %L, SET port %L, SET dbname %L)', '127.0.0.1', :'porta', :'banco') \\gexec"
}

env_exports() {
  resolve_dirs
  echo "export VALTRINO_PGHOST='$PGSOCK_DIR'"
  echo "export VALTRINO_PGPORT='$(cat "$PGPORT_FILE")'"
  echo "export VALTRINO_TEMPLATE_DB='$TEMPLATE_DB'"
  echo "export VALTRINO_DEMO_DB='$DEMO_DB'"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  template) resolve_dirs; template ;;
  demo) demo ;;
  env) env_exports ;;
  *) echo "usage: $0 start|stop|status|template|demo|env" >&2; exit 2 ;;
esac
