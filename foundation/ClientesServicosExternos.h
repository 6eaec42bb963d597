#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"

// The HTTP and SOAP clients of the outside services as the deployment sets
// them up: the server's certificate is checked against the CA file of the
// setting VALTRINO_CA_FILE when it is set, else against the system's store.
HttpClient NovoClienteHttp();
SoapClient NovoClienteSoap(const QString &Endereco, XmlEncoding Codificacao = XmlEncoding::Utf8);
