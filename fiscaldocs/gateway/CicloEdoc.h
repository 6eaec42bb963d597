#pragma once

#include "fiscaldocs/gateway/RespostaEdoc.h"
#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ClienteEdoc;

// The one lifecycle of an electronic fiscal document with the gateway, for
// every kind: the requests (send, consult, resolve, discard, the events), the
// one reading of their replies (RespostaEdoc.h) and the one set of state
// rules. A kind gives only what differs (TipoEdoc); a window reads the
// clerk's choices, calls the lifecycle and shows the outcome: it never posts
// to the gateway nor moves a document's situation itself.

// What was done to the document.
enum class OperacaoEdoc {
    Envio,           // the send's post and the batch's consult
    Consulta,        // a consult of the document's situation
    Resolve,         // the gateway asked to work the document again
    Descarte,        // the gateway asked to forget the document
    Cancelamento,    // the cancellation event
    Encerramento,    // the MDF-e's closing event
    Evento,          // an event that leaves the situation as it is (driver inclusion, correction letter)
};

// The state rules: the situation a document takes after the operation, by
// the class of the reply alone. `aceita` is the letter an accepted reply
// proves (a consult's A, C, E or G; C for a cancellation, E for a closing);
// `anterior` the situation before the operation (A for an event on an
// authorised document). Only Aceito moves a document forward; only Recusado
// moves it back (a consult's refusal to D, an event's to `anterior`); only
// NaoMantido answered to a resolve or a discard reopens it (D); Pendente
// and Desconhecido leave it in P for Resolve. An Evento never moves it.
// The lifecycle asks a consult before it takes an event's refusal (the
// gateway may hold the event already).
QString SituacaoApos(OperacaoEdoc operacao, ClasseResposta classe, const QString &aceita, const QString &anterior);

// An event that moves a document (a cancellation: `aceita` "C"; a closing:
// "E") decided once its consult is read: the operation and the reading the
// state rules are applied with (anterior A). The event accepted decides
// (its protocol as the cancellation's or closing's, the consult's dates
// when it proves the same end); else the consult that says `aceita` (the
// gateway did it); a refusal or a not-held whose consult says A or not held
// goes back to A; anything else is uncertain (the refusal read as
// Desconhecido, both texts kept) and stays in P for Resolve. Every peer
// that cancels or closes a document (the gateway, the till's SAT) ends by it.
struct DecisaoEvento {
    OperacaoEdoc operacao = OperacaoEdoc::Cancelamento;
    LeituraEdoc leitura;
};
DecisaoEvento DecideEvento(OperacaoEdoc operacao, const LeituraEdoc &evento, const LeituraEdoc &consulta, const QString &aceita);

// A clerk's cancellation: kept from the moment it was typed until the
// document ends C (written with it) or back at A (forgotten).
struct CancelamentoEdoc {
    QString justificativa;
    QString usuario;
    QString data; // "dd/MM/yyyy HH:mm:ss", when the clerk typed it
};

// What a kind gives the lifecycle. One subclass per kind (NF-e, CT-e,
// MDF-e ...), holding only its departures.
class TipoEdoc
{
public:
    virtual ~TipoEdoc() = default;

    // "NFe", "CTe", "MDFe": the log's and the clerk's name of the kind.
    virtual QString nome() const = 0;
    // The gateway's folder ("nfe", "cte", "mdfe" ...).
    virtual QString pasta() const = 0;
    // How a line of this kind is read (RetornoManager.h).
    virtual AbaEdoc aba() const = 0;
    // The `Campos` of a consult of one document.
    virtual QString camposConsulta() const = 0;
    // The consult's query for one document (Filtro chave=... by default).
    virtual QList<QPair<QString, QString>> consultaDoDocumento(const DocumentoPedido &pedido) const;
    // The form of `resolve` and `descarta` (chaveNota by default).
    virtual QList<QPair<QString, QString>> formularioDoDocumento(const DocumentoPedido &pedido) const;
    // The codes of an accepted cancellation and of an accepted event.
    virtual QStringList codigosCancelamento() const;
    virtual QStringList codigosEvento() const;
    // The widths of the columns a reply fills.
    virtual LimitesEdoc limites() const { return {}; }
    // The kind's own rules over a consult's reading (a contingency
    // registration read as pending ...); none by default.
    virtual void ajustaLeitura(LeituraEdoc &) const {}
    // The kind's own rules over the reply of a `resolve` or `descarta` (a
    // paused authority service told as pending ...); none by default.
    virtual void ajustaConfirmacao(const QString &, LeituraEdoc &) const {}
    // The consult of a sent document when the send gives no batch consult
    // (each document asked for by itself); consultaDoDocumento by default.
    virtual QList<QPair<QString, QString>> consultaAposEnvio(const DocumentoPedido &pedido) const;

    // --- The XML a document keeps ----------------------------------------
    // The request (an operation of the kind's folder and its query) of the
    // XML the document keeps once it ends `situacao` (A: the authorised
    // document's, C: the cancellation event's), asked for when the reply
    // carries none; an empty operation: the kind keeps none.
    struct PedidoXml {
        QString operacao;
        QList<QPair<QString, QString>> consulta;
    };
    virtual PedidoXml pedidoXml(const QString &, const DocumentoPedido &) const { return {}; }
    // The XML out of the request's reply (empty: none in it).
    virtual QString xmlDaResposta(const QString &, const QString &texto) const { return texto.trimmed(); }
    virtual void gravaXml(int, const QString &, const QString &) {}

    // --- The kind's state steps (its tables and columns) -------------------
    // The situation stored now.
    virtual QString situacao(int id) const = 0;
    // Into P: for its cancellation only from A (raising the kind's refusal
    // when it is no longer A), keeping the clerk's cancellation.
    virtual void paraProcessamento(int id) = 0;
    // Into P before an event that moves an authorised document (a closing):
    // only from A, raising the kind's refusal when it is no longer A. By
    // default paraProcessamento.
    virtual void reservaEvento(int id) { paraProcessamento(id); }
    virtual void reservaCancelamento(int id, const CancelamentoEdoc &cancelamento) = 0;
    // What an accepted reply proves: A (with protocol, date, XML ...; a
    // cancellation kept is forgotten), C (with
    // the cancellation kept by reservaCancelamento, or a default one when
    // none was kept), E, G.
    virtual void gravaAutorizado(int id, const TRetornoManager &retorno) = 0;
    virtual void gravaCancelado(int id, const TRetornoManager &retorno) = 0;
    virtual void gravaEncerrado(int id, const TRetornoManager &retorno);
    virtual void gravaDenegado(int id, const TRetornoManager &retorno) = 0;
    // Back to D after a refusal (the gateway's copy already discarded) or a
    // not-held answer; back to A after a refused event, forgetting the
    // cancellation kept.
    virtual void gravaDigitacao(int id) = 0;
    virtual void devolveAutorizado(int id) = 0;
};

// The end of one operation on one document.
struct DesfechoCicloEdoc {
    QString situacao;   // the situation stored at the end
    LeituraEdoc leitura; // the reply that decided it
    LeituraEdoc consulta; // the consult an event's end was checked with (none: Desconhecido, empty)
};

// The disabling of a range of numbers (no document moves): the kind's
// `inutiliza` posted once and read once (LeInutilizacao). The range is
// recorded (`grava`, given the accepted reading with the gateway's
// protocol) only on the gateway's acceptance; a refusal is told in the
// gateway's words; any other outcome records nothing and tells the clerk
// in red that the range may stand disabled.
struct DesfechoInutilizacao {
    enum class Fim {
        Inutilizada, // accepted and recorded
        Recusada,    // the gateway's own refusal (its error reply, another code, a rejection)
        Incerta,     // no proof either way, or accepted but not recorded
    } fim = Fim::Incerta;
    LeituraEdoc leitura;
    QString mensagem; // for Incerta: what the clerk reads
    bool eh(Fim f) const { return fim == f; }
};
// `pasta`: the gateway's folder ("nfe", "nfse", "cte", "nfce"); `log`: the
// red line of an uncertain end (none: the client's progress log).
DesfechoInutilizacao InutilizaFaixa(ClienteEdoc &cliente, const QString &pasta, const QList<QPair<QString, QString>> &campos,
                                    const std::function<void(const LeituraEdoc &aceita)> &grava,
                                    const std::function<void(const QString &, int)> &log = {});
// What the clerk reads when a disabling's outcome is unknown.
QString TextoInutilizacaoIncerta(const QString &motivo);

// A consult's line of a document the gateway registered in the contingency
// `modo` ("FS-DA", "CONTINGENCIA" ...; RegistradoEmContingencia): pending, with
// the contingency's code and text (AplicaRegrasContingencia). Any other
// reading is left as it is.
void LeituraEmContingencia(LeituraEdoc &leitura, const QString &modo);

// The result line of a document's end ("CTe: 3801 : Resultado: ...", by
// LinhaDoResultado): the situation stored, the document's `numero` when the
// reply has none, the reading's text when the reply has no description.
// None for P, which the lifecycle told in red, unless a registration in
// contingency (`emContingencia`, the reply's 999) holds it there.
std::optional<LinhaLogEdoc> LinhaDoDesfecho(const DesfechoCicloEdoc &desfecho, const QString &tipo, const QString &numero,
                                            bool emContingencia);

class CicloEdoc
{
public:
    // `log`: where the steps and outcomes go (text, colour); the client's
    // progress log when none is given.
    CicloEdoc(ClienteEdoc &cliente, TipoEdoc &tipo, std::function<void(const QString &, int)> log = {});

    TipoEdoc &tipo() const { return tipo_; }

    // --- Requests, each read once -----------------------------------------
    LeituraEdoc consulta(const DocumentoPedido &pedido);
    // The consult of several documents at once (a batch: Filtro lote=...),
    // each document's line read for it.
    QList<LeituraEdoc> consultaVarios(const QList<QPair<QString, QString>> &consulta, const QList<DocumentoPedido> &pedidos);
    // POST of an event's form to `operacao` ("cancela", "encerra", "inccond",
    // "inutiliza" ...), read with `aceitos`.
    LeituraEdoc evento(const QString &operacao, const QList<QPair<QString, QString>> &campos, const QStringList &aceitos);
    // POST whose only answer is "done" ("resolve", "descarta").
    LeituraEdoc confirma(const QString &operacao, const QList<QPair<QString, QString>> &campos);
    // POST of a send's TX2 text ("envia").
    LeituraEdoc postaEnvio(const QStringList &tx2);

    // --- The state rules applied ------------------------------------------
    // The document after `operacao` answered `leitura`: the situation the
    // rules give, written by the kind; a refusal of a consult reopens the
    // document only once the gateway's copy is discarded; P is logged in red
    // with what is known, for Resolve. `documento` names it in the log
    // ("NFe 8402").
    DesfechoCicloEdoc aplica(int id, const QString &documento, const DocumentoPedido &pedido, OperacaoEdoc operacao,
                             const LeituraEdoc &leitura, const QString &anterior = QStringLiteral("P"));

    // --- Whole operations ---------------------------------------------------
    // One document of a send, already reserved by the caller (LoteEdocReservado:
    // held and set to P before the post).
    struct DocumentoEnvio {
        int id = 0;
        QString documento; // "NFe 8402"
        DocumentoPedido pedido;
    };
    // The send's TX2 text posted once, then the batch consulted (`consultaLote`:
    // Campos, Filtro lote=...; empty: each document by its own consult,
    // consultaAposEnvio) and each document's line applied. A post not
    // taken, or taken and then not told, leaves every document in P.
    QList<DesfechoCicloEdoc> envia(const QList<DocumentoEnvio> &documentos, const QStringList &tx2,
                                   const QList<QPair<QString, QString>> &consultaLote);
    // A document in P: consulted; a final answer (A, C, E, G, or refused)
    // decides; otherwise the gateway is asked to resolve it, and then
    // consulted again. Only the gateway's not-found to the resolve reopens it,
    // and not when the consult showed the document's line in a final state.
    DesfechoCicloEdoc resolve(int id, const QString &documento, const DocumentoPedido &pedido);
    // The gateway asked to forget a document, then the document reopened
    // (D) when it answered done or that it holds no such document; else P.
    DesfechoCicloEdoc descarta(int id, const QString &documento, const DocumentoPedido &pedido);
    // The cancellation of an authorised document: set to P with the clerk's
    // cancellation kept, the event posted; accepted: C; refused or not held:
    // the consult decides (A back to A, C to C, else P); any other reply:
    // C when the consult says so, else P.
    DesfechoCicloEdoc cancela(int id, const QString &documento, const DocumentoPedido &pedido,
                              const QList<QPair<QString, QString>> &campos, const CancelamentoEdoc &cancelamento);
    // An event on an authorised document that moves it (the MDF-e's closing:
    // `aceita` "E") or leaves it (aceita empty: driver inclusion). Before a
    // moving event the document goes to P; the outcome as for a
    // cancellation, without the clerk's cancellation.
    DesfechoCicloEdoc eventoDoDocumento(int id, const QString &documento, const DocumentoPedido &pedido, const QString &operacao,
                                        const QList<QPair<QString, QString>> &campos, const QString &aceita);

    // The red line of a document left in P.
    static QString TextoEmProcessamento(const QString &documento, const QString &motivo);

    // The XML the document keeps at its end `situacao`, best-effort: a
    // reply that gives none leaves the stored one and is told in red.
    void guardaXml(int id, const QString &documento, const QString &situacao, const DocumentoPedido &pedido,
                   const TRetornoManager &retorno);

private:
    void exibe(const QString &texto, int cor) const;
    DesfechoCicloEdoc depoisDoEvento(int id, const QString &documento, const DocumentoPedido &pedido, OperacaoEdoc operacao,
                                     const LeituraEdoc &evento, const QString &aceita);

    ClienteEdoc &cliente_;
    TipoEdoc &tipo_;
    std::function<void(const QString &, int)> log_;
};
