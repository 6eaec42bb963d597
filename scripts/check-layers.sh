#!/usr/bin/env bash
# The layers of docs/ARCHITECTURE.md ("Layers"), checked on the includes: a
# file of the product's code includes only headers of its own layer or of a
# layer below it. Every include "folder/..." of a .h or .cpp is read; one
# that reaches up is printed as "file:line: layer includes higher layer:
# header" and the check ends with status 1.
#
# The layers, from the bottom: platform/*, host_api, foundation (with
# foundation/DllInscE32), foundation/lookups, foundation/reports,
# foundation/forms, foundation/shell, the subsystems (every other folder),
# libs/*, host. Tests (tests/ folders), testsupport/ and bench/ drive the
# code from above and are not read.
#
# Usage: scripts/check-layers.sh [source root]   (default: this checkout)
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

# Known includes that reach up, one "file:header" a line, each with its
# reason in a comment above it. None today.
excecoes=""

find . -path ./build -prune -o -path ./.git -prune -o \
     \( -name '*.h' -o -name '*.cpp' \) -type f -print |
  sed 's|^\./||' | grep -Ev '(^|/)tests/|^testsupport/|^bench/' | sort |
  xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/[^"]+"' /dev/null |
  awk -v excecoes="$excecoes" '
    function camada(p) {
      if (p ~ /^platform\//) return 0
      if (p ~ /^host_api\//) return 1
      if (p ~ /^foundation\/shell\//) return 6
      if (p ~ /^foundation\/forms\//) return 5
      if (p ~ /^foundation\/reports\//) return 4
      if (p ~ /^foundation\/lookups\//) return 3
      if (p ~ /^foundation\//) return 2
      if (p ~ /^libs\//) return 8
      if (p ~ /^host\//) return 9
      if (p ~ /^(testsupport|bench)\//) return 10
      return 7
    }
    BEGIN {
      split("platform host_api foundation foundation/lookups foundation/reports foundation/forms foundation/shell subsystems libs host tests", nome, " ")
      n = split(excecoes, lista, "\n")
      for (i = 1; i <= n; i++) if (lista[i] != "") permitida[lista[i]] = 1
      falhas = 0
    }
    {
      # file:line:#include "header"
      arquivo = $0; sub(/:.*/, "", arquivo)
      resto = substr($0, length(arquivo) + 2)
      linha = resto; sub(/:.*/, "", linha)
      cabecalho = resto; sub(/^[^"]*"/, "", cabecalho); sub(/".*/, "", cabecalho)
      de = camada(arquivo); para = camada(cabecalho)
      if (para > de && !((arquivo ":" cabecalho) in permitida)) {
        printf "%s:%s: %s includes higher layer %s: %s\n", arquivo, linha, nome[de + 1], nome[para + 1], cabecalho
        falhas++
      }
    }
    END {
      if (falhas > 0) {
        printf "%d include(s) reach a higher layer (docs/ARCHITECTURE.md, \"Layers\")\n", falhas
        exit 1
      }
    }'
