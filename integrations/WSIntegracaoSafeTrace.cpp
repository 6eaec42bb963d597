/*
 * Builds the XML of orders from their records and hands finished XML to the service as one text
 * parameter of a SOAP call. Both GeraXMLSafeTrace functions fill a document through Elementos and
 * the escreve overloads, under a temporary wrapper that semEnvelope cuts from the serialised text.
 * envioXML is a separate step: it takes whatever XML it is given and returns the service's answer
 * unexamined, so telling a refusal from an acceptance is left to the caller.
 */
#include "integrations/WSIntegracaoSafeTrace.h"

#include "foundation/ClientesServicosExternos.h"
#include "platform/net/Xml.h"

namespace {

// One child element per field, in the record's declaration order.
class Elementos
{
public:
    explicit Elementos(pugi::xml_node no) : no_(no) {}
    // Returns the same object so that calls chain; the order of the calls becomes the order of the
    // elements.
    Elementos &texto(const char *nome, const QString &v)
    {
        XmlAppend(no_, QLatin1String(nome), v);
        return *this;
    }
    Elementos &inteiro(const char *nome, qint64 v) { return texto(nome, QString::number(v)); }
    // The container element is created before the loop, so an empty list still leaves its
    // container in the XML. Each item gets an Elementos of its own, and what escreve writes lands
    // inside that item.
    template <typename Lista, typename Fn>
    Elementos &lista(const char *nome, const char *tipo, const Lista &itens, Fn escreve)
    {
        pugi::xml_node l = XmlAppend(no_, QLatin1String(nome));
        for (const auto &item : itens) {
            Elementos e(XmlAppend(l, QLatin1String(tipo)));
            escreve(e, item);
        }
        return *this;
    }
    pugi::xml_node no() const { return no_; }

private:
    // A pugixml node is a light handle into the document, so copying it still writes to the same
    // tree; the document must outlive it.
    pugi::xml_node no_;
};

// Numeric fields lose leading zeros: a cnpjFrigorifico of 01234567000189 is held and written as
// 1234567000189. Here loteDesossa is plain text, unlike the nested element of a caixa.
void escreve(Elementos &e, const entrada &x)
{
    e.inteiro("codigoArquivo", x.codigoArquivo)
        .texto("numeroPedido", x.numeroPedido)
        .texto("dataAbate", x.dataAbate)
        .texto("loteAbate", x.loteAbate)
        .texto("sequencialAbateLote", x.sequencialAbateLote)
        .texto("sexo", x.sexo)
        .texto("idBanda", x.idBanda)
        .inteiro("qtdeDentes", x.qtdeDentes)
        .texto("acabamento", x.acabamento)
        .texto("pesoCarcacaQuente", x.pesoCarcacaQuente)
        .texto("dataDesossa", x.dataDesossa)
        .texto("loteDesossa", x.loteDesossa)
        .texto("nomeQuarto", x.nomeQuarto)
        .texto("sifFrigorifico", x.sifFrigorifico)
        .texto("razaosocialFrigorifico", x.razaosocialFrigorifico)
        .inteiro("cnpjFrigorifico", x.cnpjFrigorifico)
        .texto("ufFrigorifico", x.ufFrigorifico)
        .texto("municipioFrigorifico", x.municipioFrigorifico)
        .texto("nomePropriedade", x.nomePropriedade)
        .texto("razaoSocialPropriedade", x.razaoSocialPropriedade)
        .inteiro("cnpjPropriedade", x.cnpjPropriedade)
        .texto("ufPropriedade", x.ufPropriedade)
        .texto("municipioPropriedade", x.municipioPropriedade)
        .texto("latitudePropriedade", x.latitudePropriedade)
        .texto("longitudePropriedade", x.longitudePropriedade)
        .texto("nirfPropriedade", x.nirfPropriedade)
        .texto("CAR", x.CAR)
        .texto("codPropriedade", x.codPropriedade)
        .texto("nfPropriedade", x.nfPropriedade)
        .texto("GTA", x.GTA)
        .texto("sifDesossa", x.sifDesossa);
}

void escreve(Elementos &e, const caixa &x)
{
    e.inteiro("codigoArquivo", x.codigoArquivo)
        .texto("numeroPedido", x.numeroPedido)
        .inteiro("codigoProduto", x.codigoProduto)
        .texto("nomeProduto", x.nomeProduto)
        .texto("pesoLiquidoProduto", x.pesoLiquidoProduto)
        .texto("idCaixa", x.idCaixa)
        .texto("dataDesossa", x.dataDesossa);
    // The chain is broken here because this field is an element holding another,
    // <loteDesossa><inter>…</inter></loteDesossa>, which Elementos has no method for. The
    // statement has to stay between dataDesossa and sifFrigorifico to keep the element order.
    XmlAppend(XmlAppend(e.no(), QStringLiteral("loteDesossa")), QStringLiteral("inter"), x.loteDesossa.inter);
    e.texto("sifFrigorifico", x.sifFrigorifico)
        .texto("numeroNota", x.numeroNota)
        .texto("palete", x.palete)
        .inteiro("cnpjDestino", x.cnpjDestino);
}

// The lambdas are needed because escreve is overloaded: its bare name could not be deduced as the
// template argument Fn of lista.
void escreve(Elementos &e, const pedido &p)
{
    e.texto("tipoProteina", p.tipoProteina)
        .texto("numeroPedido", p.numeroPedido)
        .texto("emailRetorno", p.emailRetorno)
        .texto("sifFrigorifico", p.sifFrigorifico)
        .texto("siglaWebService", p.siglaWebService)
        .lista("entradas", "entrada", p.entradas, [](Elementos &x, const entrada &v) { escreve(x, v); })
        .lista("caixas", "caixa", p.caixas, [](Elementos &x, const caixa &v) { escreve(x, v); });
}

// The record inside <Envelope><Body>, then the wrapping taken off: what the
// service reads is the declaration and the record's own elements.
template <typename Fn>
QString semEnvelope(Fn preenche)
{
    XmlDocument documento;
    preenche(XmlAppend(documento.root(QStringLiteral("Envelope")), QStringLiteral("Body")));
    QString xml = documento.toString();
    // The longer pieces must come first. For a romaneio they remove the wrapper together with
    // <romaneio>, leaving <pedidos>; were "<Envelope><Body>" removed first, the longer text would
    // no longer match and <romaneio> would stay. For a single pedido the longer pieces are not
    // found and the shorter ones leave <pedido> in place. The match is literal, so it depends on
    // output without indentation or attributes on these elements.
    for (const char *parte : {"<Envelope><Body><romaneio>", "</romaneio></Body></Envelope>", "<Envelope><Body>",
                              "</Body></Envelope>"}) {
        const int i = xml.indexOf(QLatin1String(parte));
        if (i >= 0)
            xml.remove(i, int(qstrlen(parte)));
    }
    return xml;
}

} // namespace

QString GeraXMLSafeTrace(const romaneio &r)
{
    return semEnvelope([&](pugi::xml_node corpo) {
        Elementos e(XmlAppend(corpo, QStringLiteral("romaneio")));
        // The <pedidos> container is written even without orders, so <romaneio> always has a child
        // and keeps the separate opening and closing tags that semEnvelope looks for.
        e.lista("pedidos", "pedido", r.pedidos, [](Elementos &x, const pedido &p) { escreve(x, p); });
    });
}

QString GeraXMLSafeTrace(const pedido &p)
{
    return semEnvelope([&](pugi::xml_node corpo) {
        Elementos e(XmlAppend(corpo, QStringLiteral("pedido")));
        escreve(e, p);
    });
}

QString envioXML(const QString &url, const QString &xml, const QString &user, const QString &pass)
{
    // The client is created inside the try as well, so a failure in setting it up raises with the
    // same prefix as a failed call.
    try {
        const SoapClient cliente = NovoClienteSoap(url, XmlEncoding::Windows1252);
        // The empty third value is the action: this operation is called without one.
        const SoapOperation operacao{QStringLiteral("xml"), QString::fromLatin1(SafeTraceNamespace), QString(),
                                     SoapStyle::Document, SoapElementForm::Unqualified};
        const SoapReply resposta = cliente.call(operacao, [&](SoapWriter &w) {
            w.text(QStringLiteral("xml"), xml).text(QStringLiteral("codigoEmpresa"), user).text(QStringLiteral("senha"), pass);
        });
        return XmlChildText(resposta.result, QStringLiteral("return"));
    } catch (const std::exception &e) {
        QString texto = QString::fromUtf8(e.what());
        // The password is masked before the text leaves this function. The test for empty matters
        // because QString::replace with an empty search text would insert the asterisks around
        // every character.
        if (!pass.isEmpty())
            texto.replace(pass, QStringLiteral("****"));
        throw Exception(QStringLiteral("Falha na comunicação com o WebService Safe Trace ") + texto);
    }
}
