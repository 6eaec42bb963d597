#!/usr/bin/env bash
# Installs every Debian package that building, testing and running need.
# Idempotent: when everything is present it only runs dpkg-query.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev qt6-translations-l10n
  libpq-dev postgresql-15 postgresql-client-15 unixodbc-dev odbc-postgresql
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  libxlsxwriter-dev libqpdf-dev zlib1g-dev libzip-dev libreoffice-writer-nogui libreoffice-calc-nogui
  poppler-utils zbar-tools unzip socat
  fonts-liberation2 fonts-dejavu-core fontconfig
  cups-client cups-daemon xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "deps: missing packages and not root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
