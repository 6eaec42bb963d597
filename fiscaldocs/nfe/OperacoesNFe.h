#pragma once

#include "fiscaldocs/gateway/CicloEdoc.h"
#include "fiscaldocs/nfe/TipoNFe.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ClienteEdoc;

// The NF-e's operations with the gateway, for the document manager and its
// EPEC documents window: the batch send (and the re-send of an EPEC note
// outside the mode), the resolve, the discard and the cancellation, each
// the lifecycle's (CicloEdoc.h) over the NF-e kind (TipoNFe.h), which also
// keeps the authorised and the cancellation XML. The window
// reads the clerk's choices, builds each note's TX2 text and shows the
// outcome; it never posts to the gateway nor moves a note itself.
class OperacoesNFe
{
public:
    // `log`: the window's progress log (text, colour).
    OperacoesNFe(ClienteEdoc &cliente, std::function<void(const QString &, int)> log);
    OperacoesNFe(const OperacoesNFe &) = delete;
    OperacoesNFe &operator=(const OperacoesNFe &) = delete;

    TipoNFe &tipo() { return tipo_; }
    CicloEdoc &ciclo() { return ciclo_; }

    // One note of a send: its id and number; its key and TX2 block once
    // prepared.
    struct NotaLote {
        int id = 0;
        QString numero;
        QString chave;
        QStringList tx2;
        QString documento() const { return QStringLiteral("NFe ") + numero; }
    };
    // The window's building of one note's TX2 block (nota.tx2, nota.chave),
    // called once the note is taken for the send.
    using Prepara = std::function<void(NotaLote &)>;

    // A batch: each note taken (held, D to P only from D: a note another
    // clerk sent meanwhile is refused) and prepared, the text posted once
    // under a new batch number, the batch consulted and each note's own line
    // applied. A batch that stops before its post gives its notes back to D;
    // once posted they end as the gateway's answer says or in P. With
    // `reenvio` (the TX2 block alone), an EPEC note the gateway left pending
    // is discarded and, once the gateway confirms the discard, sent again
    // alone outside the mode.
    QList<DesfechoCicloEdoc> enviaLote(QList<NotaLote> notas, const Prepara &prepara, const Prepara &reenvio);
    // An EPEC note in P whose copy the gateway discarded: sent alone with
    // "ignorarmodo=true", never re-sent again.
    DesfechoCicloEdoc reenviaIgnorandoModo(NotaLote nota, const Prepara &prepara);
    // A note in P: without a key (never sent) back to D; else the
    // lifecycle's resolve, then what follows its end (the XML, the EPEC
    // re-send with `reenvio`).
    DesfechoCicloEdoc resolve(NotaLote nota, const Prepara &reenvio);
    // The gateway asked to forget the note; D when it did.
    DesfechoCicloEdoc descarta(const NotaLote &nota);
    // The cancellation of an authorised note with the clerk's cancellation
    // (kept until the note ends C or back at A) and the gateway's form
    // fields (ChaveNota, Justificativa, CNPJ, Grupo).
    DesfechoCicloEdoc cancela(const NotaLote &nota, const QList<QPair<QString, QString>> &campos, const CancelamentoEdoc &cancelamento);

private:
    // What follows a send's or resolve's end: the carrier rule of a note in
    // P, the result's line, the EPEC re-send.
    void depois(DesfechoCicloEdoc &desfecho, const NotaLote &nota, const Prepara &reenvio);
    QList<DesfechoCicloEdoc> enviaTexto(const QList<NotaLote> &notas, QStringList texto, const QString &lote);

    std::function<void(const QString &, int)> log_;
    TipoNFe tipo_;
    CicloEdoc ciclo_;
};
