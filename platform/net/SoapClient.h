#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/Xml.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// SOAP 1.1 over HttpClient. A client module of an outside service describes
// each operation (name, namespace, SOAPAction, style), writes the request's
// parameters through a SoapWriter and reads the reply element with the
// readers of Xml.h.
//
// Document/literal: the operation element carries the namespace; its children
// are in it too (qualified, as .NET services expect) or in no namespace
// (unqualified, as Java services publish by default). RPC (SOAP encoding): the
// operation element is ns1:<name> in the namespace, its parameters are
// unqualified and typed with xsi:type.
//
// A soap:Fault in the reply, whatever its HTTP status, is a SoapFault carrying
// the faultstring; any other reply of status 400 and up is an HttpStatusError.

inline constexpr const char *SoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char *SoapEncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";

enum class SoapStyle { Document, Rpc };
enum class SoapElementForm { Qualified, Unqualified };

struct SoapOperation {
    QString name;       // "ConsultaCep"
    QString nameSpace;  // "urn:U_SDM-ISDMCep"
    QString soapAction; // sent quoted; empty sends SOAPAction: ""
    SoapStyle style = SoapStyle::Document;
    SoapElementForm elementForm = SoapElementForm::Qualified;
};

class SoapFault : public Exception
{
public:
    SoapFault(QString faultCode, QString faultString, QString detail);
    const QString &faultCode() const { return faultCode_; }
    const QString &faultString() const { return message(); }
    const QString &detail() const { return detail_; }

private:
    QString faultCode_;
    QString detail_;
};

// Writes the elements of one structure (the operation's parameters, or a
// nested structure). Values with no text are written as empty elements;
// optional values are written only when assigned.
class SoapWriter
{
public:
    SoapWriter(pugi::xml_node node, SoapStyle style);

    SoapWriter &text(const QString &name, const QString &value);
    SoapWriter &integer(const QString &name, qint64 value);
    SoapWriter &boolean(const QString &name, bool value);
    // A decimal already written as text with "." ("12.5").
    SoapWriter &decimal(const QString &name, const QString &value);

    SoapWriter &optionalText(const QString &name, const std::optional<QString> &value);
    SoapWriter &optionalInteger(const QString &name, const std::optional<qint64> &value);
    SoapWriter &optionalBoolean(const QString &name, const std::optional<bool> &value);

    // A nested structure.
    SoapWriter element(const QString &name);
    // A list: `wrapper` holding one `item` element per entry, each written by
    // writeItem; an empty wrapper puts the items straight into this structure.
    template <typename List, typename Fn>
    SoapWriter &array(const QString &wrapper, const QString &item, const List &entries, Fn writeItem)
    {
        SoapWriter target = wrapper.isEmpty() ? *this : element(wrapper);
        for (const auto &entry : entries) {
            SoapWriter itemWriter = target.element(item);
            writeItem(itemWriter, entry);
        }
        return *this;
    }

    pugi::xml_node node() const { return node_; }

private:
    SoapWriter &typed(const QString &name, const QString &value, const char *xsdType);

    pugi::xml_node node_;
    SoapStyle style_;
};

// A reply: the parsed envelope and its first Body element (the operation's
// response element, e.g. "ConsultaCepResponse").
struct SoapReply {
    std::shared_ptr<pugi::xml_document> document;
    pugi::xml_node result;
    HttpReply http;
};

class SoapClient
{
public:
    explicit SoapClient(QString endpoint, XmlEncoding encoding = XmlEncoding::Utf8);

    // The transport: time-out, CA file, authentication and extra headers.
    HttpClient &http() { return http_; }
    const QString &endpoint() const { return endpoint_; }
    XmlEncoding encoding() const { return encoding_; }

    using Parameters = std::function<void(SoapWriter &)>;

    // The request's envelope as sent: declaration in the client's encoding,
    // no indentation.
    QByteArray envelope(const SoapOperation &operation, const Parameters &parameters) const;
    // Posts the envelope and returns the reply; faults and failures raise.
    SoapReply call(const SoapOperation &operation, const Parameters &parameters) const;

private:
    QString endpoint_;
    XmlEncoding encoding_;
    HttpClient http_;
};
