#pragma once

#include "fiscaldocs/gateway/RespostaEdoc.h"
#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// How the gateway's NFS-e replies are read and what the verification key
// window writes, without database, network or window.

// The fields every NFS-e consult asks for, in the order the reply lists them;
// the issuer's CNPJ last, so a line of another company is never applied.
inline constexpr const char *CamposConsultaNFSe =
    "nprotocolo,idintegracao,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nrps,serie,nprotcanc,cnpj";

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

// The gateway's own answer that it holds no such NFS-e (its upper-cased
// reply holds "NENHUM", as in "NENHUM REGISTRO ENCONTRADO").
bool NFSeNaoMantida(const QString &resposta);

// What the NFS-e adds to a consult's reading (RespostaEdoc.h): the
// integration id is the invoice (id_documento), the situation's name the
// gateway writes is descricaoSituacao, and a result without a text reads as
// that name.
void AjustaLeituraNFSe(LeituraEdoc &leitura);

// The verification key window's rules: an RPS number and a key as the town
// hall shows it, 8 letters or digits split by a hyphen ("ABCD-XYZW"), are
// needed; nprotocolo is key + "_" + date (dd/MM/yyyy) + " 00:00:00_1_2705101".
// RecusaChaveNFSe gives the clerk's message for a refused key, empty when
// the key is accepted.
QString RecusaChaveNFSe(const QString &chave, const QString &rps);
QString ProtocoloChaveNFSe(const QString &chave, const QDate &data);
