#pragma once

// The rules of the document manager's satellite windows without window,
// database or network, tested as tables: the correction text and the event
// fields of a correction letter, the gateway's events reply, the disabling
// checks and replies, and the taxpayer registry's XML.

#include "fiscaldocs/gateway/RespostaEdoc.h"
#include "foundation/ConsultaSefaz.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// --- Correction letters ----------------------------------------------------

// The correction text as the authority takes it: only the first "ç" and the
// first "Ç" folded to "c"/"C"; letters (accented ones too), digits, blanks
// and the marks <>!@#$%¨&*()_-+={}[]?;:,.|/" ~^´ and the grave accent kept;
// each line break (CR LF, CR or LF) two blanks; every other character dropped.
QString removeCaracteresEnter(const QString &texto);

// The fields of a correction-letter event in the gateway's order, those
// with an empty value left out, then "arquivo" with the text of all of them
// as lines ("name=value", CR LF). The client encodes every value.
QList<QPair<QString, QString>> CamposEventoCCe(const QString &chave, const QString &dhEvento, const QString &orgao,
                                               int seqEvento, const QString &correcao, const QString &fuso);

// The e-mail body of a correction letter: name=value lines, each value
// encoded, empty ones left out (the client encodes the whole text again).
QString CorpoEmailCCe(const QString &email, const QString &chave);

// --- Events of an NF-e -----------------------------------------------------

struct EventoNFe {
    double handle = 0;
    QDate data;
    QString tipo;
    QString protocolo;
    QString situacao;
    QString motivo;
    QString xml;
};

// The gateway's events reply: a line whose fields (split at the delimiter,
// empty fields kept, a double-quoted field whole) reach the XML carries an
// event; a line with fewer fields continues the XML of the event before it.
// The handle must be a number and the date "yyyy-mm-dd..." (the time of day
// is not kept), else an Exception; the XML loses its CDATA markers.
QList<EventoNFe> LeEventosNFe(const QString &resposta, const QString &delimitador);
// The fields of one line as the reader splits them.
QStringList CamposDaLinhaEvento(const QString &linha, QChar delimitador);
// "2023-07-14T10:22:05-03:00" -> 14/07/2023; anything else an Exception.
QDate DataDoEvento(const QString &dataHora);

// --- Number disabling ------------------------------------------------------

// The first refusal of a typed range, in the window's order, or none.
struct RecusaInutilizacao {
    QString mensagem;
    bool aviso = false; // a warning box, else an error box
};
bool VerificaInutilizacao(const QString &serie, const QString &numeroInicial, const QString &numeroFinal,
                          const QString &justificativa, RecusaInutilizacao &recusa);
// A refused reply's message: the text after its second comma.
QString MensagemRecusaInutilizacao(const QString &resposta);
// An accepted reply: the protocol is its first word, the message follows
// its first comma.
QPair<QString, QString> LeRetornoInutilizacao(const QString &resposta);

// --- Taxpayer registry -----------------------------------------------------

// The registry XML read: cStat and xMotivo of the whole reply and one record
// per infCad block (entities decoded; Cidade holds xMun as sent, "-" and
// empty included; cMun the municipality code for the city table).
struct CadastroLido {
    QString cStat;
    QString xMotivo;
    struct Bloco {
        TXMLCadastro dados;
        QString cMun;
        bool temEndereco = false;
    };
    QList<Bloco> blocos;
};
CadastroLido LeCadastroSefaz(const QString &xml);
// A gateway error reply (EXCEPTION, EspdManNFeException).
bool RespostaDeErroCadastro(const QString &resposta);
// The error reply without its markers ("EspdManNFeException", "EXCEPTION",
// "|", ";", any case).
QString MotivoDoErroCadastro(QString resposta);
// A non-empty postal code with "-" before its sixth character.
QString CepFormatado(const QString &cep);
QString SoDigitos(const QString &texto);
// Replies longer than this are not kept in the cache.
inline constexpr int MaximoCacheCadastro = 4000;
