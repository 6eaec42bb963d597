#pragma once

#include "fiscaldocs/gateway/RespostaEdoc.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class ClienteEdoc;

// The gateway's requests that move no document, for every kind: the e-mail
// of a document, its XML, its printout (on the gateway's printer or as a
// PDF), the service's status, configuration and mode. The kind gives its
// folder ("nfe", "cte", "mdfe", "nfse") and its fields; the window asks,
// then shows the outcome.
//
// Each reply is read once, as the lifecycle's are (RespostaEdoc.h): only the
// gateway's own answer counts. A proxy's page (whatever exception it
// names), any status but 2xx, an empty or HTML body, a cut or a time-out is
// never taken for the gateway's answer, nor for its refusal: the outcome is
// Desconhecido and says why. The gateway's error reply is Recusado (its
// not-found NaoMantido), in its own words.

using CamposEdoc = QList<QPair<QString, QString>>;

struct RespostaServicoEdoc {
    // Aceito: the gateway's answer (an "OK" where the request asks for
    // one, a well-formed XML, a PDF); else why not, in `leitura.motivo`.
    LeituraEdoc leitura;
    // The gateway's text: the reply accepted, or its own error reply.
    QString texto;
    // The file fetched (the XML, the PDF), only when accepted.
    QByteArray arquivo;
    // The gateway's status line came with an empty body (2xx): nothing told.
    bool vazio = false;
    // What was asked, for the clerk's line ("Envio do email" ...).
    QString pedido;

    bool aceito() const { return leitura.eh(ClasseResposta::Aceito); }
    // The clerk's text of an outcome not accepted: the gateway's refusal in
    // its words, or that the gateway did not confirm the request and why.
    QString falha() const;
};

// Raises falha() when the request was not accepted; else returns it.
const RespostaServicoEdoc &ExigeAceito(const RespostaServicoEdoc &resposta);

// GET of a text the gateway answers (its status, its configuration, the
// certificate's expiry, a consult of events): any readable reply of the
// gateway's is accepted. `caminho` may carry its own flags ("...?getconfig").
RespostaServicoEdoc ConsultaTextoEdoc(ClienteEdoc &cliente, const QString &caminho, const CamposEdoc &consulta = {},
                                      const QString &pedido = QStringLiteral("Consulta"));
// GET of a request the gateway answers "OK..." when done (a mode change, the
// taxable unit, a printout on its printer): accepted only on that "OK".
RespostaServicoEdoc ConfirmaEdoc(ClienteEdoc &cliente, const QString &caminho, const CamposEdoc &consulta,
                                 const QString &pedido);

// `pasta`/email: the fields as one encoded text of "name=value" lines (a
// field with an empty value left out); accepted only on the gateway's "OK".
RespostaServicoEdoc EnviaEmailEdoc(ClienteEdoc &cliente, const QString &pasta, const CamposEdoc &campos);
// The same with the lines as the kind wrote them (a correction letter's,
// whose values travel encoded in their lines), the whole text encoded.
RespostaServicoEdoc EnviaTextoEmailEdoc(ClienteEdoc &cliente, const QString &pasta, const QString &linhas);
// `pasta`/xml: accepted only when the reply is a whole, well-formed XML.
RespostaServicoEdoc BaixaXmlEdoc(ClienteEdoc &cliente, const QString &pasta, const CamposEdoc &consulta);
// nfse/exportaxml: the fields as one encoded text of lines; the reply is the
// address of the file, fetched without the gateway's cookie; accepted only
// when the file is a whole, well-formed XML.
RespostaServicoEdoc BaixaXmlNFSe(ClienteEdoc &cliente, const CamposEdoc &campos);
// `pasta`/imprime on the gateway's printer (Url 0): accepted only on "OK".
RespostaServicoEdoc ImprimeNoGateway(ClienteEdoc &cliente, const QString &pasta, const CamposEdoc &consulta);
// `pasta`/imprime with url=1: the reply is the PDF's address, fetched
// without the gateway's cookie (the account never travels to the address a
// reply named); only an absolute http or https address is fetched, and the
// outcome is accepted only when the file is a PDF.
RespostaServicoEdoc BaixaPdfEdoc(ClienteEdoc &cliente, const QString &pasta, const CamposEdoc &consulta);

// Writes the file whole or not at all (a partial file never stays under the
// name); raises "Não foi possível gravar o arquivo ..." when it cannot.
void GravaArquivoEdoc(const QString &caminho, const QByteArray &conteudo);

// `pasta`/status: the service's status text (an expired certificate's
// notice may come in it or in the gateway's error reply: `texto` holds
// either, and is empty when the gateway did not answer).
RespostaServicoEdoc StatusEdoc(ClienteEdoc &cliente, const QString &pasta);
// `pasta`/modo?Modo=<modo>: the mode changed only on the gateway's "OK".
RespostaServicoEdoc AlteraModoEdoc(ClienteEdoc &cliente, const QString &pasta, const QString &modo);
