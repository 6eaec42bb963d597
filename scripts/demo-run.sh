#!/usr/bin/env bash
# Starts the host against the demo database (GUI with a display, scripted otherwise).
set -euo pipefail
source "$(dirname "$0")/common.sh"
HOST=$BUILD_DIR/host/valtrino-host
if [[ ! -x $HOST ]]; then
  echo "The demo database is loaded (socket $VALTRINO_PGHOST, port $VALTRINO_PGPORT, database $DEMO_DB)."
  echo "valtrino-host is not built yet: there is no host to start."
  exit 0
fi
export VALTRINO_PASSWORD=$VALTRINO_DEMO_PASSWORD
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  exec "$HOST" --user "$VALTRINO_DEMO_USER" "$@"
fi
exec "$BUILD_DIR/host/valtrino-host" --user "$VALTRINO_DEMO_USER" --demo "$@"
