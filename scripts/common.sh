# Shared settings of the scripts; sourced, not run.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${VALTRINO_BUILD_DIR:-$ROOT/build}
BUILD_TYPE=${VALTRINO_BUILD_TYPE:-Release}
PGBIN=${VALTRINO_PGBIN:-/usr/lib/postgresql/15/bin}
PGDATA_DIR=$BUILD_DIR/pg/data
PGSOCK_DIR=$BUILD_DIR/pg/run
PGPORT_FILE=$BUILD_DIR/pg/port
TEMPLATE_DB=valtrino_template
DEMO_DB=valtrino
# The other site of the demo (the link MASTER of the demo database).
MASTER_DB=valtrino_master
# Demo logins of the stand-in database; the password is a deployment setting.
set -a
# shellcheck source=/dev/null
source "$ROOT/scripts/demo.env"
set +a
