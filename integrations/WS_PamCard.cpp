/*
 * Sends a context with key/value pairs to a SOAP port and returns the pairs of the reply.
 * GetWSTransacional takes address and namespace from the settings; execute and envelope both build
 * on operacao and parametros, so the envelope shown is made from the same parts as the one posted.
 */
#include "integrations/WS_PamCard.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/ConfiguracaoImplantacao.h"

namespace {

// The operation's parameter arg0: the context, then one "fields" element per pair.
SoapClient::Parameters parametros(const requestTO &pedido)
{
    // The returned function refers to pedido, so the request must live until it has run; both
    // callers use it up within one expression.
    return [&pedido](SoapWriter &w) {
        SoapWriter arg0 = w.element(QStringLiteral("arg0"));
        arg0.optionalText(QStringLiteral("context"), pedido.context);
        arg0.array(QString(), QStringLiteral("fields"), pedido.fields, [](SoapWriter &item, const fieldTO &par) {
            item.optionalText(QStringLiteral("key"), par.key).optionalText(QStringLiteral("value"), par.value);
        });
    };
}

// Keeps a missing element (std::nullopt) apart from one that is present but empty.
std::optional<QString> texto(pugi::xml_node pai, const QString &nome)
{
    const pugi::xml_node n = XmlChild(pai, nome);
    return n ? std::optional<QString>(XmlText(n)) : std::nullopt;
}

} // namespace

WSTransacional::WSTransacional(const QString &Endereco, const QString &NameSpace, const HttpClient *Transporte)
    : client_(NovoClienteSoap(Endereco)), nameSpace_(NameSpace)
{
    if (Transporte)
        client_.http() = *Transporte;
}

SoapOperation WSTransacional::operacao() const
{
    return {QStringLiteral("execute"), nameSpace_, QString(), SoapStyle::Document, SoapElementForm::Unqualified};
}

QByteArray WSTransacional::envelope(const requestTO &arg0) const
{
    return client_.envelope(operacao(), parametros(arg0));
}

responseTO WSTransacional::execute(const requestTO &arg0) const
{
    const SoapReply resposta = client_.call(operacao(), parametros(arg0));
    responseTO pares;
    // Pairs keep the reply's order and repeated keys are not merged.
    for (pugi::xml_node par : XmlChildren(XmlChild(resposta.result, QStringLiteral("return")), QStringLiteral("fields")))
        pares.append({texto(par, QStringLiteral("key")), texto(par, QStringLiteral("value"))});
    return pares;
}

std::unique_ptr<WSTransacional> GetWSTransacional(const QString &Addr, const HttpClient *HTTPRIO)
{
    QString endereco = Addr;
    if (endereco.isEmpty()) {
        endereco = ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_PAMCARD_SERVIDOR));
        // The path begins with "/", so trailing slashes of the server setting are cut to avoid
        // doubling it.
        while (endereco.endsWith(QLatin1Char('/')))
            endereco.chop(1);
        endereco += QString::fromLatin1(PamCardCaminho);
    }
    // The namespace comes from the settings even when the caller gives an address.
    return std::make_unique<WSTransacional>(endereco, ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_PAMCARD_NAMESPACE)), HTTPRIO);
}
