#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QString>
#include <QStringList>

// How the gateway's replies are read, without the database or the network:
// the error replies, the delimited result lines of a consult, the situation
// letters, the contingency rules and the progress-log line of one result.
// The client (ClienteEdoc.h) adds the requests and the descriptions read
// from the database.

// Colours of the progress log (TColor, 0x00BBGGRR).
inline constexpr int CorLogPasso = 0x000000;   // black: steps
inline constexpr int CorLogSucesso = 0x008000; // green: success
inline constexpr int CorLogFalha = 0x0000FF;   // red: failures

// True when the reply is an error reply: its upper-case text holds "EXCEPTION".
bool EhRespostaDeErro(const QString &resposta);

// The error of an error reply as the client raises it: the reply without
// its first field, then the exception's name, one blank and the message
// (the rest, delimiters and all).
QString MensagemDaExcecao(const QString &resposta, const QString &delimitador);

// The names of a consult's `Campos` ("nprotenvio,chave,cstat,...") in order,
// trimmed and in lower case.
QStringList CamposDaConsulta(const QString &campos);
// The `Campos` value of a consult's address (its query), as above.
QStringList CamposDoEndereco(const QString &endereco);

// One result line read by the names the request asked for: nprotenvio or
// nprotocolo, chave, cstat, motivo or xmotivo, situacao, envemail, email or
// emailtomador, dtcancelamento, dtautorizacao, nnf / numero / nct / nmdf /
// nrps, serie, nprotcanc, dtencerramento, nprotenc, and xmldestinatario or
// xmlcteautorizado (the rest of the line: the XML inside its CDATA, up to its
// closing tag). A field that was not asked for stays empty; names the record
// has no place for (handle, idintegracao, nlote ...) are passed over. The
// situation is a letter (SituacaoDoRetorno); descricaoSituacao is left to
// the caller except on the NFS-e tab, where it is the situation itself.
// A line that ends before the situation it asked for raises an Exception.
TRetornoManager LeLinhaRetorno(const QString &linha, const QStringList &campos, const QString &delimitador, AbaEdoc aba);
// The same fields, key digit, form, model and EPEC mark, with the situation
// left as the gateway wrote it (a kind with rules of its own maps it).
TRetornoManager LeCamposRetorno(const QString &linha, const QStringList &campos, const QString &delimitador, AbaEdoc aba);

// The situation letter of a result: ENCERRADA E, AUTORIZADA A, CANCELADA C,
// DENEGADA G; REJEITADA P when the reason tells the document authorised or
// it is in EPEC, else D; INUTILIZADA D unless so; RECEBIDA P when so; any
// other text as received. Then P whenever the reason tells a duplicate, an
// undue request, a batch in processing, a CT-e already authorised, or (on
// the MDF-e tab) a date after the authority's.
QString SituacaoDoRetorno(const QString &situacao, const QString &descricaoRetorno, bool epec, AbaEdoc aba);

// Whether a result line shows the document registered in the contingency of
// the mode ("FS-DA", "CONTINGENCIA", "DPEC", "EPEC"; any other: never).
bool RegistradoEmContingencia(const QString &modo, const QString &linha);

// processarRetornoManager's rules over a result already read: the EPEC
// notice on code 468, and, when registered in contingency, code "999" or
// "124", situation P and the contingency texts.
void AplicaRegrasContingencia(TRetornoManager &retorno, const QString &modo, bool registrado);

// The progress-log line of one result ("NFe: 123 : ..."), with its colour.
struct LinhaLogEdoc {
    QString texto;
    int cor = CorLogPasso;
};
LinhaLogEdoc LinhaDoRetorno(const TRetornoManager &retorno, const QString &tipo);
// The result line of a CT-e or MDF-e send, resolve or event (`tipo` "CTe",
// "MDFe"): "<tipo>: n : Resultado: " + the reason, in green, for a document
// cancelled or registered in the kind's contingency (`emContingencia` with
// situation P); else with the code and two blanks before the reason, in red
// for P, D and G, green for A and E, black for any other.
LinhaLogEdoc LinhaDoResultado(const TRetornoManager &retorno, const QString &tipo, bool emContingencia);

// The value of a name in a reply of Name=Value lines (names without case);
// empty when absent.
QString ValorDaConfiguracao(const QString &resposta, const QString &nome);

// An event reply (cancellation, closing) read by the delimiter: the protocol
// before the first delimiter, the status (return code) up to the second, the
// message after it. A reply without delimiter is all message.
struct RetornoCancelamento {
    QString protocolo;
    QString status;
    QString mensagem;
};
RetornoCancelamento LeRetornoCancelamento(const QString &retorno, const QString &delimitador);
