#!/usr/bin/env bash
# No exception's own text in a message box of a window: a box that tells a
# failure shows TraduzErro(e).Texto (foundation/forms/U_Erro.h), the
# product's wording, so no database text reaches the clerk. Every
# MessageDlg/ShowMessage statement of the product's code is read; one that
# takes an exception's what() or message() is printed as "file:line: raw
# exception text in a message box" and the check ends with status 1.
#
# Usage: scripts/check-error-boxes.sh [source root]   (default: this checkout)
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

# Boxes that show an exception's text on purpose, one "file" a line, each
# with its reason in a comment above it.
excecoes="
# The clerk's own filter condition was refused: the server's reason is what
# lets the clerk mend it.
foundation/lookups/C_FiltroGlobal.cpp
# The product's own refusal (a quantity beyond the order's balance).
purchases/returns/U_DevolucaoMercadoriaAssistente.cpp
# The language file of the start-up could not be read, before the error
# window and the database are there.
foundation/U_Datamodule_Library.cpp
"

find . -path ./build -prune -o -path ./.git -prune -o -name '*.cpp' -type f -print |
  sed 's|^\./||' | grep -Ev '(^|/)tests/|^testsupport/|^bench/' | sort |
  grep -vxF -f <(grep -v '^#' <<< "$excecoes" | sed '/^$/d') |
  xargs perl -0ne '
    while (/\b(?:MessageDlg|ShowMessage)\s*\(([^;]*);/g) {
      my ($texto, $fim) = ($1, pos());
      next unless $texto =~ /\.what\(\)|\b(?:e|E|ex|erro)(?:\.|->)message\(\)/;
      my $linha = 1 + (substr($_, 0, $fim - length($texto)) =~ tr/\n//);
      print "$ARGV:$linha: raw exception text in a message box\n";
      $falhas++;
    }
    END { exit($falhas ? 1 : 0) }' || exit 1
