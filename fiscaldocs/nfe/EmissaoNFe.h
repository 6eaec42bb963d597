#pragma once

#include <QString>
#include <QStringList>

// The rules of an NF-e send and resolve that need no window, database or
// network: the refusals of a selection, the batch's first lines, the key of
// a result line and which resolve failures keep the note in the gateway.

// At most this many notes go in one send (resolving has no limit).
inline constexpr int LimiteNotasPorLote = 50;

// The consult of a batch's results: the fields in the order the client
// reads them (CamposDaConsulta).
inline constexpr const char *CamposConsultaLoteNFe =
    "nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario";

// What a send ("E") or a resolve ("R") is refused with, in the order shown
// (each a warning; none: the selection passes). `foraDaSituacao`: the numbers
// of the selected notes that are not in editing (send) or in processing
// (resolve). `formaEmissao`/`motivo`: the chosen emission form and the
// contingency reason (a send outside Normal needs a reason).
QStringList RecusasSelecaoNFe(const QString &operacao, int selecionadas, const QStringList &foraDaSituacao,
                              int formaEmissao, const QString &motivo);

// The text a send is refused with while the gateway numbers NF-e itself.
QString TextoNumeracaoAutomatica();

// The first lines of a batch: "NumLote=" + number and "Formato=tx2".
QStringList CabecalhoLoteNFe(const QString &numeroLote);

// A failed resolve whose message is the gateway's answer that it holds no
// such document ("EspdManNFeHandleNotFoundException", the CT-e's and
// MDF-e's alike): only then may the document go back to editing. Any other
// failure (a time-out, an HTTP error, an expired certificate, another
// error reply) tells nothing of the document, which stays in processing.
bool GatewayNaoTemODocumento(const QString &mensagem);

// Why an authorisation reply cannot be stored (empty when it can): no
// protocol, no authorisation date, a protocol longer than the note's column
// (20 characters), or a date that is no date ("31/02/2026 25:61"). The note
// then stays in processing.
QString RecusaAutorizacao(const QString &protocolo, const QString &dataAutorizacao);
// A protocol longer than the note's columns hold (20 characters): why,
// naming the field (`campo`, "número do protocolo de cancelamento" ...);
// empty when it fits.
QString RecusaTamanhoProtocolo(const QString &campo, const QString &protocolo);
