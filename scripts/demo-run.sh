#!/usr/bin/env bash
# Starts the host against the demo database: its window when a display is
# there, otherwise a scripted run (--demo) that loads libvaltrino.so, hands it
# the connection, calls the export given on the command line if any, and
# unloads it, printing what it did.
set -euo pipefail
source "$(dirname "$0")/common.sh"
HOST=$BUILD_DIR/host/valtrino-host
if [[ ! -x $HOST ]]; then
  echo "The demo database is loaded (socket $VALTRINO_PGHOST, port $VALTRINO_PGPORT, database $DEMO_DB)."
  echo "valtrino-host is not built yet: there is no host to start."
  exit 0
fi
export VALTRINO_PASSWORD=$VALTRINO_DEMO_PASSWORD
# The demo matrix printer writes each job to a folder of the build tree,
# unless a CUPS queue is named in VALTRINO_IMPRESSORA_MATRICIAL.
export VALTRINO_IMPRESSORA_MATRICIAL_PASTA=${VALTRINO_IMPRESSORA_MATRICIAL_PASTA:-$BUILD_DIR/matricial}
mkdir -p "$VALTRINO_IMPRESSORA_MATRICIAL_PASTA"
SERVER="$VALTRINO_PGHOST:$VALTRINO_PGPORT/$DEMO_DB"
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  exec "$HOST" --server "$SERVER" --user "$VALTRINO_DEMO_USER" "$@"
fi
export QT_QPA_PLATFORM=offscreen
# Without arguments the scripted demo sends the Itaú demo batch and prints the
# remittance file's path, then writes a demonstration boleto PDF and prints
# its path.
(($#)) || set -- --export ex_gera_pagamento_eletronico_itau --lote 1001 --boleto-pdf
OUTPUT=$(mktemp)
trap 'rm -f "$OUTPUT"' EXIT
set +e
"$HOST" --server "$SERVER" --user "$VALTRINO_DEMO_USER" --demo "$@" | tee "$OUTPUT"
status=${PIPESTATUS[0]}
set -e
# What the run left behind, last, so it is what a newcomer reads.
echo
echo "Summary of the demo run (exit code $status):"
echo "  database: $DEMO_DB on socket $VALTRINO_PGHOST, port $VALTRINO_PGPORT (loaded afresh)"
produced() {
  local label=$1 dir=$2 f found=0
  for f in "$dir"/*; do
    [[ -f $f ]] || continue
    echo "  $label: $f"
    found=1
  done
  ((found)) || echo "  $label: none"
}
produced "remittance file" "$BUILD_DIR/remessa"
produced "matrix print job" "$VALTRINO_IMPRESSORA_MATRICIAL_PASTA"
sed -n 's/^Boleto de demonstração: /  demonstration boleto: /p' "$OUTPUT"
exit "$status"
