#!/usr/bin/env bash
# ./run twice in a row, as a newcomer would: both scripted demo runs end well,
# the second one starting from the same clean demo state (one remittance file
# of its own, not the former run's refusal "... já existe no diretório!"), and
# the output ends with the run's summary, not with the build.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/common.sh"
unset DISPLAY WAYLAND_DISPLAY
cups_was_running=0
[[ -f $BUILD_DIR/cups/cupsd.pid ]] && kill -0 "$(cat "$BUILD_DIR/cups/cupsd.pid")" 2>/dev/null && cups_was_running=1
((cups_was_running)) || trap '"$ROOT/scripts/cups.sh" stop' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for n in 1 2; do
  out=$("$ROOT/run" 2>&1) || { echo "$out"; fail "run $n exited with $?"; }
  echo "--- run $n"
  echo "$out"
  grep -q 'já existe no diretório' <<< "$out" && fail "run $n met a former run's file"
  [[ $(grep -c '^  remittance file: .*\.REM$' <<< "$out") == 1 ]] || fail "run $n: not exactly one remittance file"
  grep -q '^  demonstration boleto: ' <<< "$out" || fail "run $n: no demonstration boleto in the summary"
  grep -q '^  document gateway (stand-in): http://127.0.0.1:' <<< "$out" || fail "run $n: no stand-in gateway in the summary"
  # The run stopped the stand-in gateway it started.
  pgrep -f "^$BUILD_DIR/testsupport/edoc-standin " >/dev/null && fail "run $n left edoc-standin running"
  summary=$(grep -n '^Summary of the demo run (exit code 0):' <<< "$out" | cut -d: -f1)
  [[ -n $summary ]] || fail "run $n: no summary"
  # Nothing of the build after the summary, and the build's lines not shown.
  grep -q '^\[[0-9]*/[0-9]*\]' <<< "$out" && fail "run $n shows the build's lines"
  tail -n +"$summary" <<< "$out" | grep -q '^run: building' && fail "run $n: build after the summary"
done
echo "PASS"
