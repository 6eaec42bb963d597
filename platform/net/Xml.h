#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <pugixml.hpp>

// XML documents on pugixml, with the product's text type at the edges.
//
// XmlDocument is the writer: the text it gives has no indentation and no line
// breaks, and starts with the declaration <?xml version="1.0" encoding="..."?>
// only when the document was made with one. The SOAP envelopes and the XML
// copies that the outside-service clients store are written with it.

enum class XmlEncoding { Utf8, Windows1252, Iso88591 };

// The name in the declaration and in the Content-Type: "utf-8",
// "windows-1252" or "ISO-8859-1".
QString XmlEncodingName(XmlEncoding encoding);

class XmlDocument
{
public:
    explicit XmlDocument(bool declaration = true, XmlEncoding encoding = XmlEncoding::Utf8);
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // The document element (created once; a second call returns it).
    pugi::xml_node root(const QString &name);
    pugi::xml_node root() const { return document_.document_element(); }
    pugi::xml_document &document() { return document_; }

    XmlEncoding encoding() const { return encoding_; }
    bool hasDeclaration() const { return declaration_; }

    QString toString() const;
    // The text in the document's encoding; a character that the encoding
    // (Windows-1252, ISO-8859-1) cannot hold is an Exception.
    QByteArray toBytes() const;

private:
    pugi::xml_document document_;
    bool declaration_;
    XmlEncoding encoding_;
};

// Appends an element named `name` holding `text` (no text: an empty element).
pugi::xml_node XmlAppend(pugi::xml_node parent, const QString &name, const QString &text = {});
void XmlSetAttribute(pugi::xml_node node, const QString &name, const QString &value);

// Reading. Names are compared without their prefix ("soap:Body" is "Body").
QString XmlLocalName(pugi::xml_node node);
pugi::xml_node XmlChild(pugi::xml_node parent, const QString &localName);
QList<pugi::xml_node> XmlChildren(pugi::xml_node parent, const QString &localName);
// The element's text (its character data, CDATA included); empty for none.
QString XmlText(pugi::xml_node node);
// The text of the child of that name; empty when there is none.
QString XmlChildText(pugi::xml_node parent, const QString &localName);

// Parses bytes in UTF-8, UTF-16 (with a byte-order mark), ISO-8859-1 or
// Windows-1252 as the declaration names; badly formed XML is an Exception
// ("XML inválido ...").
void XmlParse(pugi::xml_document &document, const QByteArray &bytes);
