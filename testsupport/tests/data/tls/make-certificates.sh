#!/usr/bin/env bash
# Writes the certificates of the HTTPS stand-in server (testsupport/StandInServer):
#   test-ca.pem          the test CA that clients under test trust
#   server.pem/.key      127.0.0.1 and localhost, signed by the test CA
#   wrong-host.pem/.key  another host name only, signed by the test CA
#   other-ca.pem         a CA that signed nothing here (a client trusting only it
#                        must refuse the stand-in)
# Valid from 2000 to 2100, so the checked-in files work whatever a machine's
# clock says; run again only to change them. The CA keys are thrown away.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/ca.cnf" <<CNF
[ca]
default_ca = test
[test]
dir = $work
database = $work/index.txt
new_certs_dir = $work
serial = $work/serial
default_md = sha256
policy = anything
copy_extensions = none
unique_subject = no
[anything]
O = optional
CN = supplied
[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[server_ext]
basicConstraints = CA:FALSE
keyUsage = digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
authorityKeyIdentifier = keyid
subjectAltName = \${ENV::ALT_NAMES}
CNF
: >"$work/index.txt"
echo 1000 >"$work/serial"
export ALT_NAMES=DNS:localhost

sign() { # csr out extensions [issuer cert, issuer key | -selfsign key]
  openssl ca -batch -notext -config "$work/ca.cnf" -startdate 20000101000000Z -enddate 21000101000000Z \
    -extensions "$3" -in "$1" -out "$2" "${@:4}" 2>/dev/null
}

ca() { # name subject
  openssl req -new -newkey rsa:2048 -nodes -subj "$2" -keyout "$work/$1.key" -out "$work/$1.csr" 2>/dev/null
  sign "$work/$1.csr" "$1.pem" ca_ext -selfsign -keyfile "$work/$1.key"
}

server() { # name subject alt-names
  openssl req -new -newkey rsa:2048 -nodes -subj "$2" -keyout "$1.key" -out "$work/$1.csr" 2>/dev/null
  ALT_NAMES=$3 sign "$work/$1.csr" "$1.pem" server_ext -cert test-ca.pem -keyfile "$work/test-ca.key"
}

ca test-ca "/O=Valtrino/CN=Valtrino Test CA"
ca other-ca "/O=Valtrino/CN=Valtrino Unknown CA"
server server "/O=Valtrino/CN=localhost" "DNS:localhost,IP:127.0.0.1"
server wrong-host "/O=Valtrino/CN=wrong-host.invalid" "DNS:wrong-host.invalid"
