#pragma once

#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "platform/db/Variant.h"

#include <QString>

// The database steps of an MDF-e (KAVRO_FIS.MDFE): each a committed block of
// its own (inside the caller's transaction when one is open), a failure
// raised as the step's first line, a line break and the database message.
// The denial and the cancellation found by a consult run in replication
// mode, which is switched off again whatever happens.

// 'P' with the sending user. "Problemas ao setar a MDFe em processamento".
void setarSituacaoMDFeProcessamento(int idMdfe);
// 'P' only from 'D': an MDF-e another clerk sent meanwhile is refused with
// the send's own refusal and never goes out twice.
void reservarMDFeParaEnvio(int idMdfe);
// The table whose rows TravaDocumentosEdoc holds for MDF-e, and an MDF-e's
// situation as the database holds it now (empty: none).
inline constexpr const char *TabelaMDFe = "kavro_fis.mdfe";
QString situacaoMDFe(int idMdfe);
// An MDF-e a send set to P and never posted, back to 'D' (only while still
// 'P'). "Problemas ao setar a MDFe em digitação".
void devolverMDFeNaoEnviado(int idMdfe);
// How a send takes an MDF-e and gives it back (LoteEdocReservado).
inline constexpr ReservaEnvioEdoc ReservaEnvioMDFe{TabelaMDFe, reservarMDFeParaEnvio, devolverMDFeNaoEnviado};
// 'P' only from 'A', before a cancellation: false (nothing written) when the
// MDF-e is no longer authorised.
bool reservarMDFeParaCancelamento(int idMdfe);
// A refused or failed cancellation: the MDF-e back from 'P' to 'A'.
void restaurarMDFeAutorizado(int idMdfe);
// 'A' with the authorisation date ("dd/MM/yyyy hh:mm:ss") and protocol.
void setarSituacaoMDFeAutorizado(int idMdfe, const QString &dataAutorizacao, const QString &protocolo);
// 'E' with the closing date, its protocol and the user.
void setarSituacaoMDFeEncerrado(int idMdfe, const QString &dataEncerramento, const QString &protocolo);
// 'G' in replication mode.
void setarSituacaoMDFeDenegado(int idMdfe);
// 'D' and emission mode 1. "Problemas ao setar a MDFe em digitação".
void setarSituacaoMDFeDigitacao(int idMdfe);
// 'C' found by a consult: the user, the event XML and the date, in
// replication mode. "Problemas ao setar a MDFe Cancelado".
void gravarSituacaoMDFeCancelado(int idMdfe, const QString &xmlCancelamento, const QString &dataCancelamento);
// The authorised XML. "Problemas ao setar o XML no MDFe!".
void gravarXMLMDFe(int idMdfe, const QString &xml);
// The emission mode: 1 (normal) clears the contingency date and reason, 2
// (contingency) stores the server's date and `motivo`.
// "Problemas ao setar a forma de Emissão do MDFe! " + message.
void gravarFormaEmissaoMDFe(int idMdfe, int formaEmissao, const QString &motivo);

// Driver inclusion, inside the caller's transaction: the MDF-e held until
// it ends (two clerks including drivers of one MDF-e take their turns), and
// the event sequence the next inclusion sends (one more than the inclusions
// registered).
int proximaSequenciaCondutorMDFe(int idMdfe);
// The included driver, with the sequence its event was sent with.
void gravarCondutorMDFe(int idMdfe, const Variant &idEntidade, const QString &nome, const QString &cpf, int sequencia);
