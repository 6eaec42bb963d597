/*
 * Checks how XmlDocument writes and how XmlParse reads. One helper fills the same small tree for
 * both main tests: the first compares the text and the bytes written in each encoding, the second
 * parses those bytes and looks the values up again. A last test feeds in broken XML and expects an
 * exception.
 */
#include "platform/net/Xml.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

namespace {

// The copy of a trip as a client stores it: nested elements, an empty one,
// text that needs escaping.
void fill(XmlDocument &document)
{
    pugi::xml_node root = document.root(QStringLiteral("ImportarViagem"));
    // The namespace is set as a plain attribute, and the expected text has it on the root only.
    XmlSetAttribute(root, QStringLiteral("xmlns"), QStringLiteral("http://ravex.example/"));
    XmlAppend(root, QStringLiteral("Login"), QStringLiteral("usuário"));
    // Without a value the element is written as <Senha/>, yet it must still be found when read
    // back.
    XmlAppend(root, QStringLiteral("Senha"));
    // XmlAppend returns the new node, which lets Obs be placed inside Viagem.
    XmlAppend(XmlAppend(root, QStringLiteral("Viagem")), QStringLiteral("Obs"), QStringLiteral("a < b & \"c\""));
}

} // namespace

TEST(XmlDocument, WritesWithOrWithoutDeclarationAndNoIndentation)
{
    // In element text < and & are escaped, while the double quotes stay as they are.
    const QString body = QStringLiteral("<ImportarViagem xmlns=\"http://ravex.example/\"><Login>usuário</Login><Senha/>"
                                        "<Viagem><Obs>a &lt; b &amp; \"c\"</Obs></Viagem></ImportarViagem>");
    const struct {
        const char *name;
        bool declaration;
        XmlEncoding encoding;
        QString text;
        // toLatin1() serves for Windows-1252 as well: the two encodings differ only in 80 to 9F,
        // and the ú used here is FA in both.
        QByteArray bytes;
    } cases[]{
        {"UTF-8 with declaration", true, XmlEncoding::Utf8, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + body,
         ("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body).toUtf8()},
        {"without declaration", false, XmlEncoding::Utf8, body, body.toUtf8()},
        {"Windows-1252", true, XmlEncoding::Windows1252, QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>") + body,
         ("<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + body).toLatin1()},
        {"ISO-8859-1", true, XmlEncoding::Iso88591, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + body,
         ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body).toLatin1()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument document(c.declaration, c.encoding);
        fill(document);
        EXPECT_EQ(document.toString(), c.text);
        EXPECT_EQ(document.toBytes(), c.bytes);
    }
}

TEST(XmlDocument, ReadsBackWhatItWrote)
{
    for (const XmlEncoding encoding : {XmlEncoding::Utf8, XmlEncoding::Windows1252, XmlEncoding::Iso88591}) {
        XmlDocument written(true, encoding);
        fill(written);
        pugi::xml_document read;
        XmlParse(read, written.toBytes());
        const pugi::xml_node root = read.document_element();
        EXPECT_EQ(XmlChildText(root, QStringLiteral("Login")), QStringLiteral("usuário"));
        EXPECT_EQ(XmlChildText(XmlChild(root, QStringLiteral("Viagem")), QStringLiteral("Obs")), QStringLiteral("a < b & \"c\""));
        EXPECT_TRUE(XmlChild(root, QStringLiteral("Senha")));
        // A missing element gives a null node, which tests false; the empty Senha above tests
        // true. Callers can tell the two apart.
        EXPECT_FALSE(XmlChild(root, QStringLiteral("Nada")));
    }
}

TEST(XmlDocument, BadlyFormedXmlIsAnError)
{
    pugi::xml_document document;
    EXPECT_THROW(XmlParse(document, "<a><b></a>"), Exception);
}
