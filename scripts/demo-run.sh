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
# The stand-in document gateway of the demo company (edoc-standin), on
# 127.0.0.1:8099 or the next free port, which the demo database is told;
# stopped when the host ends.
EDOC=$BUILD_DIR/testsupport/edoc-standin
EDOC_PID=
stop_edoc() { [[ -z $EDOC_PID ]] || kill "$EDOC_PID" 2>/dev/null || true; }
trap stop_edoc EXIT
if [[ -x $EDOC ]]; then
  EDOC_PORT=8099
  while (exec 3<>"/dev/tcp/127.0.0.1/$EDOC_PORT") 2>/dev/null; do EDOC_PORT=$((EDOC_PORT + 1)); done
  "$PGBIN/psql" -X -q -h "$VALTRINO_PGHOST" -p "$VALTRINO_PGPORT" -U postgres -d "$DEMO_DB" \
    -c "UPDATE kavro_nfe.parametros SET edoc_porta = $EDOC_PORT, xml_porta = $EDOC_PORT WHERE codigo_empresa = 1" \
    -c "UPDATE kavro_pdv.parametros SET edoc_porta = $EDOC_PORT WHERE codigo_empresa = 1"
  # The tills' SAT (till 1 of the demo) on 8098 or the next free port.
  SAT_PORT=8098
  while [[ $SAT_PORT == "$EDOC_PORT" ]] || (exec 3<>"/dev/tcp/127.0.0.1/$SAT_PORT") 2>/dev/null; do SAT_PORT=$((SAT_PORT + 1)); done
  "$PGBIN/psql" -X -q -h "$VALTRINO_PGHOST" -p "$VALTRINO_PGPORT" -U postgres -d "$DEMO_DB" \
    -c "UPDATE kavro_pdv.pdv SET sat_porta = $SAT_PORT WHERE sat_ip = '127.0.0.1'"
  # The gateway holds the authorised NF-e of the demo's purchase invoices, as
  # the real one holds what it sent: their correction letters and events
  # find them.
  AUTORIZADAS=$BUILD_DIR/edoc-autorizadas.txt
  "$PGBIN/psql" -X -q -At -h "$VALTRINO_PGHOST" -p "$VALTRINO_PGPORT" -U postgres -d "$DEMO_DB" \
    -c "SELECT 'nfe ' || n.chave_acesso FROM kavro_nfe.nota_fiscal n
         WHERE n.situacao = 'A' AND n.chave_acesso IS NOT NULL
           AND EXISTS (SELECT 1 FROM kavro_mat.nota_entrada e WHERE e.id_nota_fiscal = n.id_nota_fiscal)" > "$AUTORIZADAS"
  # The trip-monitoring service of the demo company (Trafegus, API 800) on
  # 8800 or the next free port; the stand-in takes the account the demo's
  # API row holds.
  TRAFEGUS_PORT=8800
  while [[ $TRAFEGUS_PORT == "$EDOC_PORT" || $TRAFEGUS_PORT == "$SAT_PORT" ]] \
        || (exec 3<>"/dev/tcp/127.0.0.1/$TRAFEGUS_PORT") 2>/dev/null; do TRAFEGUS_PORT=$((TRAFEGUS_PORT + 1)); done
  "$PGBIN/psql" -X -q -h "$VALTRINO_PGHOST" -p "$VALTRINO_PGPORT" -U postgres -d "$DEMO_DB" \
    -c "UPDATE kavro_mat.integracao_api SET url = 'http://127.0.0.1:$TRAFEGUS_PORT/ws_rest/public/api' WHERE id_integracao_api = 800"
  conta_trafegus() {
    "$PGBIN/psql" -X -q -At -h "$VALTRINO_PGHOST" -p "$VALTRINO_PGPORT" -U postgres -d "$DEMO_DB" \
      -c "SELECT $1 FROM kavro_mat.integracao_api WHERE id_integracao_api = 800"
  }
  VALTRINO_TRAFEGUS_USUARIO=$(conta_trafegus usuario) VALTRINO_TRAFEGUS_SENHA=$(conta_trafegus senha) \
    "$EDOC" --port "$EDOC_PORT" --sat-port "$SAT_PORT" --trafegus-port "$TRAFEGUS_PORT" --autorizadas "$AUTORIZADAS" \
    > "$BUILD_DIR/edoc-standin.log" 2>&1 &
  EDOC_PID=$!
fi
# The gateway's NFS-e table that the NFS-e verification-key window writes
# over ODBC (data source EdocNFSe, Debian's odbc-postgresql driver): a
# database of its own in the demo cluster, the data source's files in the
# build tree (scripts/odbc-nfse.sh).
ODBC_ENV=$("$ROOT/scripts/odbc-nfse.sh" "${DEMO_DB}_edoc_nfse" "$BUILD_DIR/odbc")
eval "$ODBC_ENV"
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  "$HOST" --server "$SERVER" --user "$VALTRINO_DEMO_USER" "$@"
  exit
fi
export QT_QPA_PLATFORM=offscreen
# Without arguments the scripted demo sends the Itaú demo batch and prints the
# remittance file's path, then writes a demonstration boleto PDF and prints
# its path.
(($#)) || set -- --export ex_gera_pagamento_eletronico_itau --lote 1001 --boleto-pdf
OUTPUT=$(mktemp)
trap 'rm -f "$OUTPUT"; stop_edoc' EXIT
set +e
"$HOST" --server "$SERVER" --user "$VALTRINO_DEMO_USER" --demo "$@" | tee "$OUTPUT"
status=${PIPESTATUS[0]}
set -e
# What the run left behind, last, so it is what a newcomer reads.
echo
echo "Summary of the demo run (exit code $status):"
echo "  database: $DEMO_DB on socket $VALTRINO_PGHOST, port $VALTRINO_PGPORT (loaded afresh)"
[[ -z $EDOC_PID ]] || echo "  document gateway (stand-in): http://127.0.0.1:$EDOC_PORT/ManagerAPIWeb/ (log $BUILD_DIR/edoc-standin.log)"
[[ -z $EDOC_PID ]] || echo "  tills' SAT (stand-in): http://127.0.0.1:$SAT_PORT/ManagerAPIWeb/nfce/"
[[ -z $EDOC_PID ]] || echo "  trip monitoring (stand-in): http://127.0.0.1:$TRAFEGUS_PORT/ws_rest/public/api"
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
