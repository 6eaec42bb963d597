#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"

// What a client receives, for the cap on the size of its replies: a message
// (JSON, SOAP, a page) or a file the service hands out (a PDF, an XML).
enum class TamanhoResposta { Mensagem, Arquivo };

// The HTTP and SOAP clients of the outside services as the deployment sets
// them up: the server's certificate is checked against the CA file of the
// setting VALTRINO_CA_FILE when it is set, else against the system's store;
// a reply is capped by VALTRINO_HTTP_MAX_REPLY_MIB (8 MiB when not set), a
// file by VALTRINO_HTTP_MAX_FILE_MIB (64 MiB).
HttpClient NovoClienteHttp(TamanhoResposta Tamanho = TamanhoResposta::Mensagem);
SoapClient NovoClienteSoap(const QString &Endereco, XmlEncoding Codificacao = XmlEncoding::Utf8);

// The cap on a reply of that kind, in bytes, from the settings above; a
// setting that is not a whole number of MiB from 1 up is an Exception naming it.
qint64 LimiteResposta(TamanhoResposta Tamanho);
