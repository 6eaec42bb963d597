#pragma once

#include "fiscaldocs/gateway/RotinasEdoc.h"

#include <QList>
#include <QString>

// The database steps of an NF-e's issuing. Each one is a block of its own
// that commits when it ends (it joins the caller's transaction when one is
// open); a failure is raised again as the step's Portuguese prefix, a line
// break and the database's message, so the calling action can log it.

// "P" and the database user that sent it.
void setarSituacaoNFeProcessamento(int idNota);
// The same for a note joining a batch, only from "D": a note another clerk
// has sent meanwhile is refused with the send's own refusal ("Atenção!
// Somente é permitido enviar NFe em Digitação! ..."), so no note goes out
// twice.
void reservarNFeParaEnvio(int idNota);
// The table whose rows TravaDocumentosEdoc holds for NF-e and NFS-e.
inline constexpr const char *TabelaNotaFiscal = "kavro_nfe.nota_fiscal";
// The note's situation as the database holds it now (empty: no such note).
QString situacaoNFe(int idNota);

// A note a batch set to P and never posted, back to D (only while still P).
void devolverNFeNaoEnviada(int idNota);
// How a batch takes a note and gives it back (LoteEdocReservado); NFS-e the same.
inline constexpr ReservaEnvioEdoc ReservaEnvioNFe{TabelaNotaFiscal, reservarNFeParaEnvio, devolverNFeNaoEnviada};

// "A" with the authorisation date ("dd/MM/yyyy HH:mm:ss" as the gateway
// writes it) and the protocol; a reply without either, or with one the
// note cannot hold (RecusaAutorizacao), is refused with the step's prefix
// and the note keeps its situation.
void setarSituacaoNFeAutorizada(int idNota, const QString &dataAutorizacao, const QString &protocolo);
// "D": the note can be corrected and sent again.
void setarSituacaoNFeDigitacao(int idNota);
// The denial through kavro_nfe.pkg_nota_fiscal__denegar_nfe_facade.
void setarSituacaoNFeDenegada(int idNota);
// A note printed on the printed form: from "D" to "A" in the caller's
// transaction; a note no longer in "D" (another clerk printed it) raises
// "A nota já não está em digitação: outro usuário a imprimiu.".
void marcarNFeImpressa(int idNota);
// The emission form and contingency reason through
// kavro_nfe.pkg_nota_fiscal__setarformaemissao.
void setarFormaEmissaoNFe(int idNota, int formaEmissao, const QString &justificativa);
// The carrier rule of the note (kavro_nfe.pkg_nota_fiscal__validaregratransportadora).
void validarRegraTransportadora(int idNota);
// The authorised XML in arquivo_nfe.
void gravarArquivoNFe(int idNota, const QString &xml);
// The next batch number (KAVRO_NFE.SQ_NUMERO_LOTE): one per batch, never reused.
QString gerarNumeroLote();
