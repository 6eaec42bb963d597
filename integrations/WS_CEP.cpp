/*
 * Queries addresses by postal code or by street over SOAP and returns them as a flat list.
 * GetISDMCep settles the port's address, by setting, argument or WSDL, and builds the client; both
 * queries then go through chama, which makes the call, has leEnderecos read the reply and rewrites
 * failures with the credential masked. The client does not keep the credential: the caller gets it
 * from CredencialServicoCep and passes it with each query.
 */
#include "integrations/WS_CEP.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/ConfiguracaoImplantacao.h"

#include <QStringList>

#include <cstring>

namespace {

// For the name ConsultaCep the action becomes "urn:U_SDM-ISDMCep#ConsultaCep".
SoapOperation operacao(const QString &nome)
{
    const QString ns = QString::fromLatin1(ISDMCepNamespace);
    return {nome, ns, ns + QLatin1Char('#') + nome, SoapStyle::Rpc};
}

// Texts of the transport or of the service with the credential taken out:
// a service may echo its request in a fault.
QString semSegredos(QString texto, const QStringList &segredos)
{
    // Empty values are skipped because replacing an empty text would insert the asterisks around
    // every character of the message.
    for (const QString &s : segredos)
        if (!s.isEmpty())
            texto.replace(s, QStringLiteral("****"));
    return texto;
}

// Passes over white space and comments between elements. Without an element it gives a null node,
// which pugixml lets callers read as an empty one, so they need no test.
pugi::xml_node primeiroElemento(pugi::xml_node pai)
{
    for (pugi::xml_node n = pai.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return n;
    return {};
}

// An encoded reply may send a structure apart from where it stands: the
// element then carries href="#id" and the structure is the Body's element
// with that id.
pugi::xml_node referenciado(pugi::xml_node n, pugi::xml_node corpo)
{
    // pugixml gives an empty text for a missing attribute, so an element without href fails the
    // test below and is returned as it is.
    const char *href = n.attribute("href").value();
    if (href[0] != '#')
        return n;
    // Skips the "#": href="#2" looks for the element with id="2". If none is found, the referring
    // element itself is returned.
    const char *id = href + 1;
    pugi::xml_node alvo = corpo.find_node([id](pugi::xml_node x) { return std::strcmp(x.attribute("id").value(), id) == 0; });
    return alvo ? alvo : n;
}

CepStructArray leEnderecos(const SoapReply &resposta)
{
    // Referenced structures stand beside the result element, not inside it, so the search starts
    // from its parent.
    const pugi::xml_node corpo = resposta.result.parent();
    // The list is taken as the first element of the result, whatever its name, and may itself be a
    // reference.
    const pugi::xml_node lista = referenciado(primeiroElemento(resposta.result), corpo);
    CepStructArray enderecos;
    for (pugi::xml_node n = lista.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        const pugi::xml_node item = referenciado(n, corpo);
        // The values go into CepStruct by position, so they must follow its declaration order. All
        // six are texts, and a swapped pair would still compile.
        enderecos.append({XmlChildText(item, QStringLiteral("cod_munic")), XmlChildText(item, QStringLiteral("cep")),
                          XmlChildText(item, QStringLiteral("endereco")), XmlChildText(item, QStringLiteral("uf")),
                          XmlChildText(item, QStringLiteral("nome_munic")), XmlChildText(item, QStringLiteral("bairro"))});
    }
    return enderecos;
}

// The address of the port ISDMCepPort of the service ISDMCepservice in the
// WSDL found at `wsdl`.
QString EnderecoDaPortaNoWsdl(const HttpClient &http, const QString &wsdl)
{
    try {
        pugi::xml_document documento;
        // raiseForStatus turns an HTTP error status into an exception, so an error page is not
        // parsed as a WSDL.
        XmlParse(documento, http.get(wsdl).raiseForStatus().body);
        for (pugi::xml_node servico : XmlChildren(documento.document_element(), QStringLiteral("service"))) {
            if (QString::fromUtf8(servico.attribute("name").value()) != QLatin1String("ISDMCepservice"))
                continue;
            for (pugi::xml_node porta : XmlChildren(servico, QStringLiteral("port")))
                if (QString::fromUtf8(porta.attribute("name").value()) == QLatin1String("ISDMCepPort"))
                    if (const char *local = XmlChild(porta, QStringLiteral("address")).attribute("location").value(); *local)
                        return QString::fromUtf8(local);
        }
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Falha na leitura do WSDL do serviço de CEP: ") + QString::fromUtf8(e.what()));
    }
    // Stands outside the try so that a WSDL that was read but lacks the port is not reported as a
    // reading failure.
    throw Exception(QStringLiteral("O WSDL do serviço de CEP não traz a porta ISDMCepPort do serviço ISDMCepservice."));
}

} // namespace

ISDMCep::ISDMCep(const QString &Endereco, const HttpClient *Transporte) : client_(NovoClienteSoap(Endereco))
{
    // The given settings replace the deployment's as a whole; the two are not merged.
    if (Transporte)
        client_.http() = *Transporte;
}

CepStructArray ISDMCep::chama(const QString &nome, const QStringList &segredos,
                              const SoapClient::Parameters &parametros) const
{
    // The reply is read inside the try too, so a failure while reading it gets the same prefix and
    // masking as a failed call.
    try {
        return leEnderecos(client_.call(operacao(nome), parametros));
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Falha na consulta ao serviço de CEP: ") +
                        semSegredos(QString::fromUtf8(e.what()), segredos));
    }
}

CepStructArray ISDMCep::ConsultaCep(const QString &pHashAut, const QString &cep, const QString &pInfo) const
{
    // Both parts of the credential are listed for masking, since either could come back in an
    // error text. Capturing by reference works because chama finishes the call before it returns.
    return chama(QStringLiteral("ConsultaCep"), {pHashAut, pInfo}, [&](SoapWriter &w) {
        w.text(QStringLiteral("pHashAut"), pHashAut).text(QStringLiteral("cep"), cep).text(QStringLiteral("pInfo"), pInfo);
    });
}

CepStructArray ISDMCep::ConsultaEndereco(const QString &pHashAut, const QString &endereco, const QString &bairro,
                                         const QString &nome_munic, const QString &uf, int limit,
                                         const QString &pInfo) const
{
    return chama(QStringLiteral("ConsultaEndereco"), {pHashAut, pInfo}, [&](SoapWriter &w) {
        w.text(QStringLiteral("pHashAut"), pHashAut)
            .text(QStringLiteral("endereco"), endereco)
            .text(QStringLiteral("bairro"), bairro)
            .text(QStringLiteral("nome_munic"), nome_munic)
            .text(QStringLiteral("uf"), uf)
            .integer(QStringLiteral("limit"), limit)
            .text(QStringLiteral("pInfo"), pInfo);
    });
}

std::unique_ptr<ISDMCep> GetISDMCep(bool UseWSDL, const QString &Addr, const HttpClient *HTTPRIO)
{
    QString endereco = Addr;
    if (endereco.isEmpty()) {
        endereco = ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_CEP_SERVIDOR));
        while (endereco.endsWith(QLatin1Char('/')))
            endereco.chop(1);
        endereco += QString::fromLatin1(UseWSDL ? ISDMCepCaminhoWsdl : ISDMCepCaminho);
    }
    // Until here endereco is where the WSDL is read; from here on it is the port's address. The
    // same transport settings serve both the WSDL and the later calls.
    if (UseWSDL)
        endereco = EnderecoDaPortaNoWsdl(HTTPRIO ? *HTTPRIO : NovoClienteHttp(), endereco);
    return std::make_unique<ISDMCep>(endereco, HTTPRIO);
}

CredencialCep CredencialServicoCep()
{
    return {ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_CEP_HASH_AUT)),
            ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_CEP_INFO))};
}
