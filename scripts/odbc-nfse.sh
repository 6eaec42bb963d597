#!/usr/bin/env bash
# The gateway's NFS-e table and the ODBC data source the NFS-e
# verification-key window writes it through, on the private cluster:
#   odbc-nfse.sh DATABASE FOLDER
# (re)creates DATABASE with the table "TspdNFSe" (the demo RPS 101-103 of
# company 1 and 201-203 of company 8 rejected, as the gateway leaves an RPS
# whose key the town did not return), writes into FOLDER the data source
# (odbc.ini, named by VALTRINO_EDOC_NFSE_DSN, "EdocNFSe" when not set), the
# driver's entry (odbcinst.ini, Debian's odbc-postgresql) and the login's
# password in a pgpass file only its owner reads (never in odbc.ini), and
# prints the shell exports that make unixODBC and the driver's libpq read
# them: the user's ~/.odbc.ini and /etc/odbc*.ini are neither read nor
# touched. The cluster is the one of VALTRINO_PGHOST/VALTRINO_PGPORT
# (scripts/pg.sh env); the login is the demo's.
set -euo pipefail
source "$(dirname "$0")/common.sh"
(($# == 2)) || { echo "usage: $0 DATABASE FOLDER" >&2; exit 2; }
DATABASE=$1
FOLDER=$2
: "${VALTRINO_PGHOST:?run eval \"\$(scripts/pg.sh env)\" first}" "${VALTRINO_PGPORT:?}"
psql_admin() {
  PGOPTIONS="-c client_min_messages=warning" "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 \
    -h "$VALTRINO_PGHOST" -p "$VALTRINO_PGPORT" -U postgres "$@" >/dev/null
}
psql_admin -d postgres -c "DROP DATABASE IF EXISTS \"$DATABASE\" WITH (FORCE)" -c "CREATE DATABASE \"$DATABASE\""
psql_admin -d "$DATABASE" <<'SQL'
CREATE TABLE "TspdNFSe" (handle serial, nrps varchar(20), situacao varchar(30), nprotocolo varchar(100),
                         dtautorizacao timestamp, nnota varchar(20), codverificacao varchar(20));
GRANT SELECT, UPDATE ON "TspdNFSe" TO PUBLIC;
INSERT INTO "TspdNFSe" (nrps, situacao) SELECT n::text, 'REJEITADA' FROM unnest(ARRAY[101, 102, 103, 201, 202, 203]) n;
SQL

DRIVER=$(dpkg-query -L odbc-postgresql 2>/dev/null | grep '/psqlodbcw\.so$' | head -n 1 || true)
[[ -n $DRIVER ]] || { echo "odbc-nfse: the PostgreSQL ODBC driver is not installed (scripts/deps.sh)" >&2; exit 1; }
mkdir -p "$FOLDER"
FOLDER=$(cd "$FOLDER" && pwd)
printf '[PostgreSQL Unicode]\nDriver=%s\n' "$DRIVER" > "$FOLDER/odbcinst.ini"
printf '[%s]\nDriver=PostgreSQL Unicode\nServername=%s\nPort=%s\nDatabase=%s\nUsername=%s\n' \
  "${VALTRINO_EDOC_NFSE_DSN:-EdocNFSe}" "$VALTRINO_PGHOST" "$VALTRINO_PGPORT" "$DATABASE" "$VALTRINO_DEMO_USER" > "$FOLDER/odbc.ini"
# A pgpass field escapes its ":" and "\".
pgpass_field() { printf '%s' "$1" | sed 's/[\\:]/\\&/g'; }
(umask 077 && printf '*:%s:%s:%s:%s\n' "$VALTRINO_PGPORT" "$(pgpass_field "$DATABASE")" \
  "$(pgpass_field "$VALTRINO_DEMO_USER")" "$(pgpass_field "$VALTRINO_DEMO_PASSWORD")" > "$FOLDER/pgpass")
chmod 600 "$FOLDER/pgpass"
echo "export ODBCSYSINI='$FOLDER'"
echo "export ODBCINI='$FOLDER/odbc.ini'"
echo "export PGPASSFILE='$FOLDER/pgpass'"
