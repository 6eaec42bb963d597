/*
 * Builds and reads XML trees in pugixml, turning QString into UTF-8 on the way in and back on the
 * way out. A writer makes an XmlDocument, asks it for the root, hangs elements and attributes on
 * it with the free functions, and gets text or encoded bytes at the end. A reader fills a pugixml
 * document through XmlParse and walks it by local names. Missing nodes come back as null nodes
 * that the readers accept, so lookups can be chained and tested once.
 */
#include "platform/net/Xml.h"

#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"

#include <QRegularExpression>

#include <sstream>

namespace {

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// The encoding named in the declaration, or empty.
QString declaredEncoding(const QByteArray &bytes)
{
    // The first 200 bytes are read as Latin-1 so that no byte is rejected before the encoding is
    // known. UTF-16 input, with its zero bytes between letters, and input with a UTF-8 byte-order
    // mark do not match; they give an empty name and are left to pugixml's detection.
    static const QRegularExpression declaration(QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([A-Za-z0-9._-]+)["'])"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(200)));
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString XmlEncodingName(XmlEncoding encoding)
{
    switch (encoding) {
    case XmlEncoding::Windows1252:
        return QStringLiteral("windows-1252");
    case XmlEncoding::Iso88591:
        return QStringLiteral("ISO-8859-1");
    case XmlEncoding::Utf8:
        break;
    }
    return QStringLiteral("utf-8");
}

XmlDocument::XmlDocument(bool declaration, XmlEncoding encoding)
    : declaration_(declaration)
    , encoding_(encoding)
{
    if (declaration_) {
        // Appended before anything else, because a declaration must come first and nodes are saved
        // in the order they were appended.
        pugi::xml_node node = document_.append_child(pugi::node_declaration);
        node.append_attribute("version") = "1.0";
        node.append_attribute("encoding") = utf8(XmlEncodingName(encoding_)).constData();
    }
}

pugi::xml_node XmlDocument::root(const QString &name)
{
    // When a document element exists already, it is returned whatever its name, and the name
    // passed in is ignored.
    if (pugi::xml_node element = document_.document_element())
        return element;
    return document_.append_child(utf8(name).constData());
}

QString XmlDocument::toString() const
{
    std::ostringstream out;
    // The flag stops pugixml from adding a default declaration of its own; a declaration node made
    // by the constructor is still written. The stream is UTF-8 even when that declaration names
    // another encoding, and toBytes does the conversion.
    document_.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

QByteArray XmlDocument::toBytes() const
{
    return EncodeText(toString(), XmlEncodingName(encoding_));
}

pugi::xml_node XmlAppend(pugi::xml_node parent, const QString &name, const QString &text)
{
    pugi::xml_node node = parent.append_child(utf8(name).constData());
    if (!text.isEmpty())
        node.text().set(utf8(text).constData());
    return node;
}

void XmlSetAttribute(pugi::xml_node node, const QString &name, const QString &value)
{
    const QByteArray key = utf8(name);
    pugi::xml_attribute attribute = node.attribute(key.constData());
    if (!attribute)
        attribute = node.append_attribute(key.constData());
    attribute.set_value(utf8(value).constData());
}

QString XmlLocalName(pugi::xml_node node)
{
    const QString name = QString::fromUtf8(node.name());
    // Without a colon indexOf gives -1, so mid(0) keeps the whole name; for "soap:Body" it gives 4
    // and mid(5) leaves "Body".
    return name.mid(name.indexOf(u':') + 1);
}

pugi::xml_node XmlChild(pugi::xml_node parent, const QString &localName)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && XmlLocalName(child) == localName)
            return child;
    return {};
}

QList<pugi::xml_node> XmlChildren(pugi::xml_node parent, const QString &localName)
{
    QList<pugi::xml_node> children;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && XmlLocalName(child) == localName)
            children.append(child);
    return children;
}

QString XmlText(pugi::xml_node node)
{
    QString text;
    // Pieces are joined because a CDATA section splits the text: a<![CDATA[b]]>c reads as "abc".
    // Text inside child elements is not included.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += QString::fromUtf8(child.value());
    return text;
}

QString XmlChildText(pugi::xml_node parent, const QString &localName)
{
    return XmlText(XmlChild(parent, localName));
}

void XmlParse(pugi::xml_document &document, const QByteArray &bytes)
{
    QByteArray text = bytes;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    const QString declared = declaredEncoding(bytes);
    // Spelling variants fall together here: "iso-8859-1" and "ISO_8859-1" both become "ISO88591".
    const QString upper = declared.toUpper().remove(u'-').remove(u'_');
    if (upper == u"WINDOWS1252" || upper == u"CP1252" || upper == u"ISO88591" || upper == u"LATIN1") {
        text = DecodeText(bytes, declared).toUtf8();
        // The converted text still carries the declaration with the old encoding name, so UTF-8 is
        // stated instead of being detected.
        encoding = pugi::encoding_utf8;
    }
    const pugi::xml_parse_result result = document.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default | pugi::parse_declaration, encoding);
    // pugixml counts from 0 and the message from 1. For converted input the position counts bytes
    // of the UTF-8 text, not of the bytes received.
    if (!result)
        throw Exception(QStringLiteral("XML inválido (posição %1): %2").arg(result.offset + 1).arg(QString::fromUtf8(result.description())));
}
