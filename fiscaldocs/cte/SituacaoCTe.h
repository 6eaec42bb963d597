#pragma once

#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"

#include <QString>

// The database steps of a CT-e (KAVRO_FIS.CTE): each statement in a block
// of its own, committed (inside the caller's transaction when one is open),
// a failure raised as the step's first line, a line break and the database
// message. The steps of a denial and of a cancellation run in replication
// mode, which is switched off again whatever happens.

// 'D' and emission mode 1. "Problemas ao setar a CTe em digitação".
void setarSituacaoCTeDigitacao(int idCte);
// 'P' with the sending user. "Problemas ao setar a CTe em processamento".
void setarSituacaoCTeProcessamento(int idCte);
// 'P' only from 'D': a CT-e another clerk sent meanwhile is refused with the
// send's own refusal and never goes out twice.
void reservarCTeParaEnvio(int idCte);
// The table whose rows TravaDocumentosEdoc holds for CT-e, and a CT-e's
// situation as the database holds it now (empty: none).
inline constexpr const char *TabelaCTe = "kavro_fis.cte";
QString situacaoCTe(int idCte);
// A CT-e a send set to P and never posted, back to 'D' (only while still
// 'P'). "Problemas ao setar a CTe em digitação".
void devolverCTeNaoEnviado(int idCte);
// How a send takes a CT-e and gives it back (LoteEdocReservado).
inline constexpr ReservaEnvioEdoc ReservaEnvioCTe{TabelaCTe, reservarCTeParaEnvio, devolverCTeNaoEnviado};
// 'A' with the authorisation date ("dd/MM/yyyy hh:mm:ss") and protocol.
void setarSituacaoCTeAutorizada(int idCte, const QString &dataAutorizacao, const QString &protocolo);
// 'G' in replication mode, then the ERP-side cancellation with 'G'.
void setarSituacaoCTeDenegado(int idCte);
// 'C' with the cancellation event XML and date in replication mode; with
// `tipo` 'R' (found cancelled by a consult) the ERP-side cancellation runs
// with 'C'. "Problemas ao setar a CTe Cancelado".
void gravarSituacaoCTeCancelado(int idCte, const QString &xmlCancelamento, const QString &dataCancelamento,
                                const QString &tipo);
// The authorised XML. "Problemas ao setar o XML no CTe!".
void gravarXmlCTe(int idCte, const QString &xml);
// The emission mode (1, 5, 7, 8); the contingency date (the server's day)
// and reason only for 5, cleared for any other.
// "Problemas ao setar a forma de Emissão do CTe! " + message.
void setarFormaEmissaoCTe(int idCte, int formaEmissao, const QString &justificativa);

