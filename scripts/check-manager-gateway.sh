#!/usr/bin/env bash
# The document manager window's units talk to no gateway and move no
# document: every request to the document gateway and the reading of its
# replies go through the lifecycle (fiscaldocs/gateway/CicloEdoc.h) or the
# plain requests (fiscaldocs/gateway/ServicosEdoc.h), and a document's
# situation is written only by its kind's steps (TipoEdoc). Every
# fiscaldocs/manager/U_eDoc*.cpp and its statements (U_eDoc*SQL.h) are read;
# each of these is printed as "file:line: <what>: <text>" and the check ends
# with status 1:
#   - a request of the gateway client (cliente.Get, PostCampos, ...) or one
#     of its per-kind readers (validaException, processarRetornoManager ...);
#   - a reply read by hand (EhRespostaDeErro, MensagemDaExcecao ...);
#   - an HTTP client of the unit's own;
#   - an UPDATE that sets a situation column;
#   - a call of a situation step (setarSituacao..., gravarSituacao...,
#     marcaCancelado, or a kind's gravaAutorizado ... called directly).
#
# Usage: scripts/check-manager-gateway.sh [source root]   (default: this checkout)
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

# What still stands, one "file text" a line (the text as the check prints
# it), each with its reason in a comment above it. An entry goes with the
# code it names.
excecoes="
# The NF-e's text builder puts a note whose payment code is not yet in force
# back into editing before anything is posted; the window hands it the
# NF-e's own step (U_eDocNFe.cpp, montarTX2NFe).
fiscaldocs/manager/U_eDocNFe.cpp setarSituacaoNFeDigitacao
"

shopt -s nullglob
arquivos=(fiscaldocs/manager/U_eDoc*.cpp fiscaldocs/manager/U_eDoc*SQL.h)
[ ${#arquivos[@]} -gt 0 ] || { echo "no manager units under $root" >&2; exit 1; }

EXCECOES="$excecoes" perl -0ne '
  BEGIN {
    for (split /\n/, $ENV{EXCECOES}) {
      next if /^\s*(#|$)/;
      my ($arquivo, $texto) = /^(\S+)\s+(.*\S)\s*$/ or next;
      $excecao{"$arquivo\t$texto"} = 1;
    }
  }
  my $fonte = $_;
  # Comments and includes are not code: they are blanked, keeping the lines.
  $fonte =~ s{^[ \t]*#[ \t]*include[^\n]*}{}mg;
  $fonte =~ s{//[^\n]*}{}g;
  $fonte =~ s{/\*(.*?)\*/}{ my $c = $1; $c =~ s/[^\n]//g; $c }gse;
  my @regras = (
    ["gateway request", qr/\bcliente_?\s*(?:\.|->)\s*(?:Get|PostCampos|PostArquivo|PostTexto|TrocaGet|TrocaPost|TrocaArquivo|TrocaTexto|TrocaEndereco|validaException|validaExceptionSemRetornarExcecao|lerRetornoManager|processarRetornoManager|consultarNFePorChave|consultarPorChave|pedeCancelamento)\s*\(/],
    ["reply read by hand", qr/\b(?:EhRespostaDeErro|MensagemDaExcecao|LeLinhaRetorno|LeCamposRetorno|LeRetornoCancelamento)\s*\(/],
    ["HTTP client of its own", qr/\b(?:HttpClient|NovoClienteHttp)\b/],
    ["situation written", qr/\bUPDATE\s+[\w.]+\s+SET\b[^;"]*?\bsituacao\w*\s*=/is],
    ["situation step", qr/\b(?:setarSituacao\w*|gravarSituacao\w*|reservar\w+Para\w+|devolver\w+(?:Autorizad[oa]|NaoEnviad[oa])|restaurar\w+Autorizado|marcaCancelado)\s*\(|(?:\.|->)\s*(?:gravaAutorizado|gravaCancelado|gravaEncerrado|gravaDenegado|gravaDigitacao|devolveAutorizado|paraProcessamento|reservaCancelamento|reservaEvento)\s*\(/],
  );
  for my $regra (@regras) {
    my ($nome, $padrao) = @$regra;
    while ($fonte =~ /$padrao/g) {
      my ($texto, $inicio) = ($&, $-[0]);
      my $linha = 1 + (substr($fonte, 0, $inicio) =~ tr/\n//);
      $texto =~ s/\s+/ /g;
      $texto =~ s/\s*\($//;
      next if $excecao{"$ARGV\t$texto"};
      print "$ARGV:$linha: $nome: $texto\n";
      $falhas++;
    }
  }
  END { exit($falhas ? 1 : 0) }' "${arquivos[@]}" || exit 1
