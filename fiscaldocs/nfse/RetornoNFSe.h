#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// How the gateway's NFS-e replies are read and what the verification key
// window writes, without database, network or window.

// The fields every NFS-e consult asks for, in the order the reply lists them.
inline constexpr const char *CamposConsultaNFSe =
    "nprotocolo,idintegracao,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nrps,serie,nprotcanc";

// The RPS number and series of the gateway's "RPS exists already" error
// ("EspdManNFSeJaExiste", any case): the text between "rps(" and the next
// ")" and between "série(" and the next ")". Nothing for another line.
struct RpsExistente {
    QString numero;
    QString serie;
};
std::optional<RpsExistente> RpsDaExcecaoJaExiste(const QString &linha);

// The gateway's handle of a send's reply line: its text before the first
// delimiter (the whole line without one). Empty ends the reading.
QString HandleDaLinha(const QString &linha, const QString &delimitador);

// One consult line read by the names of `campos` (CamposConsultaNFSe): the
// integration id (the invoice's id) becomes id_documento; the situation is
// the letter of the gateway's NFS-e situation name (AUTORIZADA A, CANCELADA
// C, DENEGADA G, REJEITADA D, REGISTRADA / PENDENTE P, others as the NF-e
// rules read them) and descricaoSituacao the name itself; an empty
// descricaoRetorno takes the name.
TRetornoManager LeRetornoNFSe(const QString &linha, const QStringList &campos, const QString &delimitador);

// Whether the consult found a document: the upper-cased reply holds no
// "NENHUM" and is not blank.
bool NFSeEncontrada(const QString &resposta);
// The gateway's own answer that it holds no such NFS-e ("NENHUM REGISTRO
// ENCONTRADO"). An empty reply is not one: it tells nothing.
bool NFSeNaoMantida(const QString &resposta);

// The verification key window's rules: an RPS number and a key as the town
// hall shows it, 8 letters or digits split by a hyphen ("ABCD-XYZW"), are
// needed; nprotocolo is key + "_" + date (dd/MM/yyyy) + " 00:00:00_1_2705101".
// RecusaChaveNFSe gives the clerk's message for a refused key, empty when
// the key is accepted.
QString RecusaChaveNFSe(const QString &chave, const QString &rps);
QString ProtocoloChaveNFSe(const QString &chave, const QDate &data);
