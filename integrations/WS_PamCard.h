#pragma once

// The client of the PamCard freight-card service, port WSTransacional: SOAP
// 1.1, document/literal, no SOAPAction, one operation `execute(arg0)`
// answering `return`. The operation element is in the service's namespace;
// everything under it is unqualified. A request names an operation
// (`context`) and carries a list of key/value pairs; the reply is such a list.
//
//     std::unique_ptr<WSTransacional> porta = GetWSTransacional();
//     responseTO r = porta->execute(pedido);
//
// The service's address and namespace are deployment settings (its WSDL is
// not read).

#include "platform/net/SoapClient.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Deployment settings: the service's server ("https://host[:port]", the
// port's path is PamCardCaminho) and the namespace its WSDL declares.
inline constexpr const char *CONFIG_PAMCARD_SERVIDOR = "VALTRINO_PAMCARD_SERVIDOR";
inline constexpr const char *CONFIG_PAMCARD_NAMESPACE = "VALTRINO_PAMCARD_NAMESPACE";
inline constexpr const char *PamCardCaminho = "/sistemapamcard/services/WSTransacional";

// One pair of a request or reply; a field is sent only once assigned.
struct fieldTO {
    std::optional<QString> key;
    std::optional<QString> value;
};

struct requestTO {
    std::optional<QString> context; // the operation's name
    QList<fieldTO> fields;
};

using responseTO = QList<fieldTO>;

class WSTransacional
{
public:
    // `Endereco`: the port's address; `NameSpace`: the service's; `Transporte`:
    // HTTP settings, else the deployment's.
    WSTransacional(const QString &Endereco, const QString &NameSpace, const HttpClient *Transporte = nullptr);

    // Faults and transport failures raise unchanged.
    responseTO execute(const requestTO &arg0) const;
    // The envelope `execute` posts.
    QByteArray envelope(const requestTO &arg0) const;

    SoapClient &Transporte() { return client_; }

private:
    SoapOperation operacao() const;
    SoapClient client_;
    QString nameSpace_;
};

// The port at `Addr`, or at the installation's server with the port's path
// when `Addr` is empty; the namespace is the installation's.
std::unique_ptr<WSTransacional> GetWSTransacional(const QString &Addr = {}, const HttpClient *HTTPRIO = nullptr);
