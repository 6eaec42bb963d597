#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one reading of what the gateway answered, for every document kind and
// every operation: each reply, and each way a request may end without one,
// falls in exactly one class, and the state rules (CicloEdoc.h) move a
// document by that class alone. No window, no database, no network here.

// What one request to the gateway gave, as the transport saw it.
struct TrocaEdoc {
    // A status line was read (false: refused connection, time-out, a cut
    // after the request went out, a reply too large ...).
    bool respondeu = false;
    int status = 0;
    QString tipoConteudo; // the reply's Content-Type, as sent
    QString texto;        // the body as text
    QString falha;        // the transport's failure, without secrets
    QByteArray corpo;     // the body as received (a file's bytes)
};

enum class ClasseResposta {
    // The gateway holds the document in a final state and the reply proves
    // it: the document's own line (same key, same company) with its fields
    // storable, or an event reply with an accepted code and its protocol.
    Aceito,
    // The gateway's own refusal: its error reply ("EXCEPTION|Name|text", as
    // plain text, not a page), a line of the document in a refused state
    // (REJEITADA, INUTILIZADA ...), an event reply with a refusing code.
    Recusado,
    // The gateway's explicit answer that it holds no such document (its
    // "...HandleNotFoundException", "NENHUM REGISTRO ENCONTRADO").
    NaoMantido,
    // The document is still being worked on: RECEBIDA, REGISTRADA,
    // PENDENTE, EM PROCESSAMENTO, a batch in processing, a duplicate ...
    Pendente,
    // Nothing can be told of the document: no reply, a cut, a 5xx page, an
    // empty or HTML body, a line of another key or company, a field that
    // cannot be stored, a text the gateway does not write.
    Desconhecido,
};

// "aceito", "recusado", "não mantido", "pendente", "desconhecido".
QString NomeDaClasse(ClasseResposta classe);

// The document a reply must be about. A line is applied only to it: the same
// access key (NF-e, NFC-e, CT-e, MDF-e), or the same integration id and RPS
// number and series (NFS-e); and, where the line tells it, the same company.
struct DocumentoPedido {
    QString chave;
    QString idIntegracao;
    QString numeroRps;
    QString serieRps;
    QString cnpj; // digits; empty: not checked
};

// The widths of the document's columns a reply fills: a value that does not
// fit cannot be stored, so the reply proves nothing.
struct LimitesEdoc {
    int protocolo = 20;
    int codigoRetorno = 10;
    int numero = 20;
};

// The outcome of one request read once.
struct LeituraEdoc {
    ClasseResposta classe = ClasseResposta::Desconhecido;
    // The fields read: a consult's line (situation as a letter), or an event
    // reply's protocol (protocolo), code (codigoRetorno) and text
    // (descricaoRetorno).
    TRetornoManager retorno;
    // What is known, for the clerk's red line: the gateway's text, the
    // transport's failure, why the line was not taken. No secret in it.
    QString motivo;
    // The class came from the gateway's own error reply (LeErroDoGateway).
    bool respostaDeErro = false;
    bool eh(ClasseResposta c) const { return classe == c; }
};

// The gateway's own error reply: a plain-text body (never a page) whose first
// line is "EXCEPTION", the delimiter, the exception's name (one word), the
// delimiter and the message. A proxy's page or text that merely holds the
// word ("java.net.SocketTimeoutException") is not one.
struct ErroDoGateway {
    bool eh = false;
    QString nome;
    QString mensagem;
};
ErroDoGateway LeErroDoGateway(const TrocaEdoc &troca, const QString &delimitador);
// The error names the document as unknown to the gateway ("...HandleNotFoundException").
bool ErroDeNaoEncontrado(const ErroDoGateway &erro);

// The reply is not one the gateway would write: no reply, an HTTP status other
// than 200 (the gateway's own error reply aside, with a status below 500), an
// empty body, an HTML page. Empty when the reply can be read; else why not.
QString RespostaIlegivel(const TrocaEdoc &troca, const QString &delimitador);

// The situation texts of a document still being worked on, in upper case
// (RECEBIDA, REGISTRADA, PENDENTE, EM PROCESSAMENTO, PROCESSANDO, ENVIADA,
// AGUARDANDO ...).
bool SituacaoPendente(const QString &situacao);

// A result line (consult) already read by LeLinhaRetorno, with its letter:
// the class of what it says of the document asked for. `textoSituacao` is
// the situation as the gateway wrote it.
LeituraEdoc ClassificaLinha(const TRetornoManager &lido, const QString &textoSituacao, const DocumentoPedido &pedido,
                            const LimitesEdoc &limites);

// A consult's reply for one document: its line found among the lines (by
// key, or integration id and RPS), read by the names of `campos`
// (CamposDaConsulta) and classified. No line of the document in a reply
// that has lines: Desconhecido; "NENHUM REGISTRO ENCONTRADO" or the
// gateway's not-found error: NaoMantido; an empty body: Desconhecido.
LeituraEdoc LeConsulta(const TrocaEdoc &troca, const QString &delimitador, const QStringList &campos, AbaEdoc aba,
                       const DocumentoPedido &pedido, const LimitesEdoc &limites = {});

// An event reply (cancellation, closing, driver inclusion, disabling of a
// range): "protocol|code|text". Accepted with one of the codes `aceitos` and a
// storable protocol; pending when the text tells a batch in processing or a
// duplicate event (the event may stand); refused with any other code or by
// the gateway's error reply (not found: NaoMantido); anything else Desconhecido.
// An event the gateway answers by its situation (a correction letter):
// "AUTORIZADA|protocol|text" is accepted with a storable protocol, whatever
// `aceitos` holds; "REJEITADA|key|code|text" is refused (the authority's
// code in codigoRetorno: 573, a sequence already taken).
LeituraEdoc LeEvento(const TrocaEdoc &troca, const QString &delimitador, const QStringList &aceitos,
                     const LimitesEdoc &limites = {});

// The reply to the disabling of a range of numbers: an event reply accepted
// with the code 102 and its protocol, but refused when its text also holds
// "EXCEPTION" or a rejection word ("REJEICAO", "Rejeição", any case or
// accent). The whole reply in retorno.retorno_completo.
LeituraEdoc LeInutilizacao(const TrocaEdoc &troca, const QString &delimitador, const LimitesEdoc &limites = {});

// The reply of a request whose only answer is "done" (a send's post, resolve,
// discard): NaoMantido or Recusado by the gateway's error reply; Aceito for a
// readable reply that is not an error, or, with `exigeOk` (a discard, which
// reopens the document), only for one whose first field is "OK" (another
// text: Pendente when it tells so, else Desconhecido); Desconhecido for a
// reply that cannot be read.
LeituraEdoc LeConfirmacao(const TrocaEdoc &troca, const QString &delimitador, bool exigeOk = false);

// A date and time the gateway wrote ("dd/MM/yyyy HH:mm:ss", or the date
// alone), as the database stores it: true when empty or a real date.
bool DataArmazenavel(const QString &data);
