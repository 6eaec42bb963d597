/*
 * Builds a SOAP envelope, posts it through HttpClient and turns the answer into a reply, a
 * SoapFault or another exception. The envelope step hands the caller's callback a SoapWriter
 * placed on the operation's element; the call step posts the resulting bytes, parses the answer
 * and looks for a fault before it judges the HTTP status. Writers hold node handles into a
 * document local to the envelope step, so none may be kept after the callback returns.
 */
#include "platform/net/SoapClient.h"

namespace {

// The fault inside a parsed envelope, or a null node.
pugi::xml_node faultOf(pugi::xml_node body)
{
    return XmlChild(body, QStringLiteral("Fault"));
}

} // namespace

SoapFault::SoapFault(QString faultCode, QString faultString, QString detail)
    : Exception(std::move(faultString))
    , faultCode_(std::move(faultCode))
    , detail_(std::move(detail))
{
}

SoapWriter::SoapWriter(pugi::xml_node node, SoapStyle style)
    : node_(node)
    , style_(style)
{
}

SoapWriter &SoapWriter::typed(const QString &name, const QString &value, const char *xsdType)
{
    pugi::xml_node child = XmlAppend(node_, name, value);
    // Only Rpc elements name their type: integer("n", 12) gives <n xsi:type="xsd:int">12</n> there
    // and <n>12</n> otherwise. The xsi and xsd prefixes resolve because envelope() declares them
    // on the root.
    if (style_ == SoapStyle::Rpc)
        XmlSetAttribute(child, QStringLiteral("xsi:type"), QString::fromLatin1(xsdType));
    return *this;
}

SoapWriter &SoapWriter::text(const QString &name, const QString &value)
{
    return typed(name, value, "xsd:string");
}

SoapWriter &SoapWriter::integer(const QString &name, qint64 value)
{
    return typed(name, QString::number(value), "xsd:int");
}

SoapWriter &SoapWriter::boolean(const QString &name, bool value)
{
    return typed(name, value ? QStringLiteral("true") : QStringLiteral("false"), "xsd:boolean");
}

SoapWriter &SoapWriter::decimal(const QString &name, const QString &value)
{
    // The text goes out as given; number format and decimal separator are the caller's job.
    return typed(name, value, "xsd:decimal");
}

SoapWriter &SoapWriter::optionalText(const QString &name, const std::optional<QString> &value)
{
    // No value writes no element at all, whereas a present but empty string still writes one.
    return value ? text(name, *value) : *this;
}

SoapWriter &SoapWriter::optionalInteger(const QString &name, const std::optional<qint64> &value)
{
    return value ? integer(name, *value) : *this;
}

SoapWriter &SoapWriter::optionalBoolean(const QString &name, const std::optional<bool> &value)
{
    return value ? boolean(name, *value) : *this;
}

SoapWriter SoapWriter::element(const QString &name)
{
    // The returned writer fills the new child in the same style, while this one stays on its own
    // node for further siblings.
    return SoapWriter(XmlAppend(node_, name), style_);
}

SoapClient::SoapClient(QString endpoint, XmlEncoding encoding)
    : endpoint_(std::move(endpoint))
    , encoding_(encoding)
{
}

QByteArray SoapClient::envelope(const SoapOperation &operation, const Parameters &parameters) const
{
    XmlDocument document(true, encoding_);
    pugi::xml_node envelope = document.root(QStringLiteral("soap:Envelope"));
    XmlSetAttribute(envelope, QStringLiteral("xmlns:soap"), QString::fromLatin1(SoapEnvelopeNamespace));
    XmlSetAttribute(envelope, QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    XmlSetAttribute(envelope, QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
    pugi::xml_node body = XmlAppend(envelope, QStringLiteral("soap:Body"));

    pugi::xml_node call;
    if (operation.style == SoapStyle::Rpc) {
        call = XmlAppend(body, QStringLiteral("ns1:") + operation.name);
        XmlSetAttribute(call, QStringLiteral("xmlns:ns1"), operation.nameSpace);
        XmlSetAttribute(call, QStringLiteral("soap:encodingStyle"), QString::fromLatin1(SoapEncodingNamespace));
    } else if (operation.elementForm == SoapElementForm::Qualified) {
        call = XmlAppend(body, operation.name);
        // A default namespace also covers the unprefixed parameters inside; the ns1 prefix of the
        // other branches qualifies the call element alone.
        XmlSetAttribute(call, QStringLiteral("xmlns"), operation.nameSpace);
    } else {
        call = XmlAppend(body, QStringLiteral("ns1:") + operation.name);
        XmlSetAttribute(call, QStringLiteral("xmlns:ns1"), operation.nameSpace);
    }
    SoapWriter writer(call, operation.style);
    if (parameters)
        parameters(writer);
    return document.toBytes();
}

SoapReply SoapClient::call(const SoapOperation &operation, const Parameters &parameters) const
{
    const QByteArray request = envelope(operation, parameters);
    // Works on a copy, so the SOAPAction line of one call does not pile up in the client used for
    // the next.
    HttpClient http = http_;
    http.setContentType("text/xml; charset=" + XmlEncodingName(encoding_).toLatin1());
    http.addRawHeader("SOAPAction: \"" + operation.soapAction.toUtf8() + '"');

    SoapReply reply;
    reply.http = http.post(endpoint_, request);
    // The result is a handle into this document, so the reply must keep the document alive with
    // it.
    reply.document = std::make_shared<pugi::xml_document>();
    try {
        XmlParse(*reply.document, reply.http.body);
    } catch (const Exception &) {
        // A non-XML page with status 503 surfaces as HttpStatusError; with status 200 it falls
        // through to the exception below.
        reply.http.raiseForStatus();
        throw Exception(QStringLiteral("Resposta SOAP inválida de %1: não é um documento XML.").arg(UrlForMessages(endpoint_)));
    }
    const pugi::xml_node body = XmlChild(XmlChild(*reply.document, QStringLiteral("Envelope")), QStringLiteral("Body"));
    // Checked ahead of the status because SOAP 1.1 faults travel with HTTP 500: raising first
    // would lose the fault's code and text.
    if (const pugi::xml_node fault = faultOf(body)) {
        const QString code = XmlChildText(fault, QStringLiteral("faultcode"));
        QString text = XmlChildText(fault, QStringLiteral("faultstring"));
        if (text.isEmpty())
            text = QStringLiteral("Falha SOAP %1 sem descrição.").arg(code);
        throw SoapFault(code, text, XmlChildText(fault, QStringLiteral("detail")));
    }
    reply.http.raiseForStatus();
    // Skips comments and other non-element nodes before the answer. A missing body yields a null
    // node here, caught just below.
    reply.result = body.find_child([](pugi::xml_node node) { return node.type() == pugi::node_element; });
    if (!body || !reply.result)
        throw Exception(QStringLiteral("Resposta SOAP inválida de %1: envelope sem resposta.").arg(UrlForMessages(endpoint_)));
    return reply;
}
