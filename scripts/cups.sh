#!/usr/bin/env bash
# A private CUPS scheduler for the demo: one raw queue, "matricial", whose
# device (scripts/cups-backend-arquivo) writes each job whole to
# build/matricial/matricial-<job>.prn. It listens only on a socket in the
# build tree; lp and the host reach it through CUPS_SERVER.
#   cups.sh start    start it (nothing happens without cupsd or root rights:
#                    the demo printer then writes to the folder directly)
#   cups.sh stop     stop it
#   cups.sh env      the exports that point lp and the demo host at it
set -euo pipefail
source "$(dirname "$0")/common.sh"
CUPS_DIR=$BUILD_DIR/cups
SOCKET=$CUPS_DIR/run/cups.sock
PIDFILE=$CUPS_DIR/cupsd.pid
QUEUE=matricial
OUT_DIR=$BUILD_DIR/matricial

running() {
  [[ -f $PIDFILE ]] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null && [[ -S $SOCKET ]]
}

start() {
  if running; then return 0; fi
  if [[ ! -x /usr/sbin/cupsd || $(id -u) -ne 0 ]]; then
    echo "cups: no private scheduler (cupsd missing or not root); the demo printer writes to $OUT_DIR"
    return 0
  fi
  mkdir -p "$CUPS_DIR"/{conf,spool,cache,state,run,serverbin/backend} "$OUT_DIR"
  chmod 700 "$CUPS_DIR"
  install -m 700 "$ROOT/scripts/cups-backend-arquivo" "$CUPS_DIR/serverbin/backend/arquivo"
  ln -sfn /usr/lib/cups/daemon "$CUPS_DIR/serverbin/daemon"
  cat > "$CUPS_DIR/conf/cupsd.conf" <<CONF
Listen $SOCKET
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
  cat > "$CUPS_DIR/conf/cups-files.conf" <<CONF
FileDevice No
ServerRoot $CUPS_DIR/conf
ServerBin $CUPS_DIR/serverbin
RequestRoot $CUPS_DIR/spool
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
TempDir $CUPS_DIR/spool
ErrorLog $CUPS_DIR/error_log
AccessLog /dev/null
PageLog /dev/null
User lp
Group lp
SystemGroup root
CONF
  rm -f "$SOCKET"
  /usr/sbin/cupsd -f -c "$CUPS_DIR/conf/cupsd.conf" -s "$CUPS_DIR/conf/cups-files.conf" </dev/null >/dev/null 2>&1 &
  echo $! > "$PIDFILE"
  for _ in $(seq 100); do [[ -S $SOCKET ]] && break; sleep 0.1; done
  if ! running; then
    echo "cups: the private scheduler did not start (see $CUPS_DIR/error_log)" >&2
    return 0
  fi
  CUPS_SERVER=$SOCKET lpadmin -p "$QUEUE" -E -v "arquivo:$OUT_DIR"
  echo "cups: queue $QUEUE -> $OUT_DIR"
}

stop() {
  if [[ -f $PIDFILE ]]; then
    kill "$(cat "$PIDFILE")" 2>/dev/null || true
    rm -f "$PIDFILE"
  fi
}

env_exports() {
  if running; then
    echo "export CUPS_SERVER='$SOCKET'"
    echo "export VALTRINO_IMPRESSORA_MATRICIAL='$QUEUE'"
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  env) env_exports ;;
  *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
