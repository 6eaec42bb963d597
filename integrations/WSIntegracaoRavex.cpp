/*
 * Sends a trip import or a trip cancellation to the Ravex SOAP service, and builds XML copies of a
 * trip and of a reply as text. One set of writers walks the trip down through its deliveries,
 * invoices and items, and the mode chosen at the top decides how each field looks, so the request
 * and the copy share one field list. Both calls go through one routine, which sends the request,
 * masks the password in a failure and turns the reply into a Retorno2. The copies are built on
 * their own XML document, without the client.
 */
#include "integrations/WSIntegracaoRavex.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/ConfiguracaoImplantacao.h"

#include <QDateTime>

namespace {

// Writes the fields of one object either as the request is posted or as the
// stored copy shows it (see the header).
class Campos
{
public:
    // The mode decides two things: what becomes of an absent value (left out of a request, an
    // empty element in a copy) and how booleans and dates are spelled. It changes neither the
    // names nor the order of the fields.
    enum class Modo { Requisicao, Copia };

    Campos(SoapWriter w, Modo modo) : w_(std::move(w)), modo_(modo) {}

    // Absent and empty are different here: in a request an absent value gives no element at all,
    // while a present but empty string is still written.
    Campos &texto(const char *nome, const TextoRavex &v)
    {
        if (v || copia())
            w_.text(QLatin1String(nome), v.value_or(QString()));
        return *this;
    }
    // Integers have no absent state, so a 0 is written as 0 in both modes.
    Campos &inteiro(const char *nome, qint64 v)
    {
        w_.integer(QLatin1String(nome), v);
        return *this;
    }
    // The copy spells the value out as True or False; the request leaves the spelling to the SOAP
    // writer.
    Campos &logico(const char *nome, bool v)
    {
        if (copia())
            w_.text(QLatin1String(nome), v ? QStringLiteral("True") : QStringLiteral("False"));
        else
            w_.boolean(QLatin1String(nome), v);
        return *this;
    }
    // The number arrives as text, so no floating-point conversion happens here. An absent one
    // passes an empty text to the writer, and only in a copy.
    Campos &decimal(const char *nome, const DecimalRavex &v)
    {
        if (v || copia())
            w_.decimal(QLatin1String(nome), v.value_or(QString()));
        return *this;
    }
    // The copy shows the local value; the request carries it in UTC.
    Campos &dataHora(const char *nome, const DataHoraRavex &v)
    {
        if (!v) {
            if (copia())
                w_.text(QLatin1String(nome), {});
            return *this;
        }
        // With a local clock three hours behind UTC, 10:20:30 on 2024-03-05 is shown in the copy
        // as "2024-03-05 10:20:30" and sent as "2024-03-05T13:20:30Z". Neither format carries
        // milliseconds.
        const QDateTime local = v->toQDateTime();
        w_.text(QLatin1String(nome), copia() ? local.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                             : local.toUTC().toString(Qt::ISODate));
        return *this;
    }
    template <typename Lista, typename Fn>
    Campos &lista(const char *nome, const char *tipo, const Lista &itens, Fn escreve)
    {
        // The list element is created before the loop, so an empty list still leaves its
        // container. Two items under "Itens" and "Item" give one Itens holding two Item elements.
        // Each item gets its own Campos in the same mode, which is how the mode chosen for the
        // trip reaches the innermost item. Inside this method escreve is the callback, which hides
        // the free functions of that name.
        SoapWriter alvo = w_.element(QLatin1String(nome));
        for (const auto &item : itens) {
            Campos c(alvo.element(QLatin1String(tipo)), modo_);
            escreve(c, item);
        }
        return *this;
    }

private:
    bool copia() const { return modo_ == Modo::Copia; }
    SoapWriter w_;
    // Set once at construction; a Campos never changes mode halfway through an object.
    Modo modo_;
};

// The order of the calls is the order of the elements, in the request and in the copy alike, so
// moving or adding a line here changes both. The overloads are defined from the innermost type
// outwards because each list's lambda needs the overload of its element type already declared.
void escreve(Campos &c, const Item &i)
{
    c.inteiro("Sequencia", i.Sequencia)
        .texto("Codigo", i.Codigo)
        .texto("Descricao", i.Descricao)
        .texto("Unidade", i.Unidade)
        .decimal("Quantidade", i.Quantidade)
        .decimal("ValorUnitario", i.ValorUnitario)
        .decimal("PesoUnitario", i.PesoUnitario)
        .decimal("PesoTotalBruto", i.PesoTotalBruto)
        .decimal("PesoTotalLiquido", i.PesoTotalLiquido)
        .decimal("PesoLiquidoUnitario", i.PesoLiquidoUnitario)
        .decimal("CubagemUnitaria", i.CubagemUnitaria)
        .texto("Lote", i.Lote)
        .dataHora("ValidoAte", i.ValidoAte)
        .dataHora("FabricadoEm", i.FabricadoEm)
        .inteiro("DiasValidade", i.DiasValidade);
}

void escreve(Campos &c, const NotaFiscal &n)
{
    c.inteiro("Sequencia", n.Sequencia)
        .texto("Numero", n.Numero)
        .inteiro("Serie", n.Serie)
        .texto("TipoOperacao", n.TipoOperacao)
        .texto("Referencia", n.Referencia)
        .dataHora("EstimativaInicio", n.EstimativaInicio)
        .dataHora("EstimativaFim", n.EstimativaFim)
        .decimal("Peso", n.Peso)
        .decimal("PesoLiquido", n.PesoLiquido)
        .decimal("Cubagem", n.Cubagem)
        .decimal("Valor", n.Valor)
        .texto("Observacoes", n.Observacoes)
        .texto("CodigoVendedor", n.CodigoVendedor)
        .texto("NomeVendedor", n.NomeVendedor)
        .texto("FoneVendedor", n.FoneVendedor)
        .texto("EmailVendedor", n.EmailVendedor)
        .texto("CodigoPromotor", n.CodigoPromotor)
        .texto("CodigoSupervisor", n.CodigoSupervisor)
        .texto("CodigoGerente", n.CodigoGerente)
        .texto("NomePromotor", n.NomePromotor)
        .texto("NomeSupervisor", n.NomeSupervisor)
        .texto("NomeGerente", n.NomeGerente)
        .texto("FonePromotor", n.FonePromotor)
        .texto("FoneSupervisor", n.FoneSupervisor)
        .texto("FoneGerente", n.FoneGerente)
        .texto("EmailPromotor", n.EmailPromotor)
        .texto("EmailSupervisor", n.EmailSupervisor)
        .texto("EmailGerente", n.EmailGerente)
        .inteiro("DivisaoEmpresarial", n.DivisaoEmpresarial)
        .lista("Itens", "Item", n.Itens, [](Campos &ci, const Item &i) { escreve(ci, i); })
        .texto("IdVendedor", n.IdVendedor)
        .texto("IdPromotor", n.IdPromotor)
        .texto("IdGerente", n.IdGerente)
        .texto("NumeroOrdem", n.NumeroOrdem)
        .inteiro("QtdCaixas", n.QtdCaixas)
        .logico("OrdemEspecial", n.OrdemEspecial)
        .texto("NumeroPedido", n.NumeroPedido);
}

void escreve(Campos &c, const Entrega &e)
{
    c.inteiro("Sequencia", e.Sequencia)
        .texto("Codigo", e.Codigo)
        .texto("Referencia", e.Referencia)
        .decimal("Latitude", e.Latitude)
        .decimal("Longitude", e.Longitude)
        .dataHora("EstimativaInicio", e.EstimativaInicio)
        .dataHora("EstimativaFim", e.EstimativaFim)
        .decimal("Peso", e.Peso)
        .decimal("Cubagem", e.Cubagem)
        .decimal("Valor", e.Valor)
        .texto("Endereco", e.Endereco)
        .texto("Bairro", e.Bairro)
        .texto("Cidade", e.Cidade)
        .lista("NotasFiscais", "NotaFiscal", e.NotasFiscais, [](Campos &cn, const NotaFiscal &n) { escreve(cn, n); })
        .texto("TipoCliente", e.TipoCliente)
        .inteiro("QtdCaixas", e.QtdCaixas)
        .inteiro("TempoEntrega", e.TempoEntrega)
        .texto("IniRecebManha", e.IniRecebManha)
        .texto("FimRecebManha", e.FimRecebManha)
        .texto("IniRecebTarde", e.IniRecebTarde)
        .texto("FimRecebTarde", e.FimRecebTarde);
}

void escreve(Campos &c, const Viagem &v)
{
    c.texto("Identificador", v.Identificador)
        .dataHora("EstimativaInicio", v.EstimativaInicio)
        .dataHora("EstimativaFim", v.EstimativaFim)
        .inteiro("IdCliente", v.IdCliente)
        .inteiro("IdEmbarcador", v.IdEmbarcador)
        .inteiro("IdUnidade", v.IdUnidade)
        .texto("CNPJUnidade", v.CNPJUnidade)
        .inteiro("IdCooperativa", v.IdCooperativa)
        .inteiro("IdTransportadora", v.IdTransportadora)
        .texto("CodigoOrigem", v.CodigoOrigem)
        .texto("Origem", v.Origem)
        .texto("CodigoDestino", v.CodigoDestino)
        .texto("Destino", v.Destino)
        .inteiro("TemperaturaMinima", v.TemperaturaMinima)
        .inteiro("TemperaturaMaxima", v.TemperaturaMaxima)
        .texto("Produto", v.Produto)
        .texto("Observacoes", v.Observacoes)
        .texto("Motorista", v.Motorista)
        .texto("Placa", v.Placa)
        .texto("FoneMotorista", v.FoneMotorista)
        .texto("Tipo", v.Tipo)
        .decimal("Peso", v.Peso)
        .decimal("Valor", v.Valor)
        .decimal("Cubagem", v.Cubagem)
        .inteiro("ViagemPrioritaria", v.ViagemPrioritaria)
        .lista("Entregas", "Entrega", v.Entregas, [](Campos &ce, const Entrega &e) { escreve(ce, e); })
        .texto("NumeroOrdemCarregamento", v.NumeroOrdemCarregamento)
        .inteiro("QtdCaixas", v.QtdCaixas)
        .logico("PossuiOrdemEspecial", v.PossuiOrdemEspecial)
        .dataHora("InicioCarregamento", v.InicioCarregamento)
        .dataHora("FimCarregamento", v.FimCarregamento)
        .dataHora("InicioPreFrio", v.InicioPreFrio);
}

// Describes the operation to the SOAP client. The namespace itself is passed on unchanged; only
// the action gets a slash, and only when it lacks one, so "ns" and "ns/" both give the action
// "ns/ImportarViagem".
SoapOperation operacao(TServico servico)
{
    const QString ns = QString::fromLatin1(RavexNamespace);
    const QString nome = NomeServico(servico);
    QString acao = ns;
    if (!acao.endsWith(QLatin1Char('/')))
        acao += QLatin1Char('/');
    return {nome, ns, acao + nome, SoapStyle::Document, SoapElementForm::Qualified};
}

// The envelope of a copy, down to the operation element in NameSpace.
pugi::xml_node elementoOperacao(XmlDocument &documento, const QString &nome, const QString &nameSpace)
{
    // The node returned is only a handle into documento, which must stay alive while the caller
    // writes through it.
    pugi::xml_node envelope = documento.root(QStringLiteral("soap:Envelope"));
    XmlSetAttribute(envelope, QStringLiteral("xmlns:soap"), QString::fromLatin1(SoapEnvelopeNamespace));
    XmlSetAttribute(envelope, QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
    XmlSetAttribute(envelope, QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    pugi::xml_node op = XmlAppend(XmlAppend(envelope, QStringLiteral("soap:Body")), nome);
    // As the default namespace it also covers the elements below that carry no prefix, so the
    // fields need no namespace of their own.
    XmlSetAttribute(op, QStringLiteral("xmlns"), nameSpace);
    return op;
}

} // namespace

// The name goes out on the wire: it forms the operation element, the action and the name of the
// result element looked for in the reply. Any value other than ImportarViagem gives
// CancelarViagem.
QString NomeServico(TServico Servico)
{
    return Servico == TServico::ImportarViagem ? QStringLiteral("ImportarViagem") : QStringLiteral("CancelarViagem");
}

SiviraFullWebServiceSoap::SiviraFullWebServiceSoap(const QString &Endereco, const HttpClient *Transporte)
    : client_(NovoClienteSoap(Endereco))
{
    // A transport given by the caller replaces the one NovoClienteSoap set up, along with its
    // settings. It is assigned here and the pointer is not kept; null keeps the default.
    if (Transporte)
        client_.http() = *Transporte;
}

// The shared path of both operations: parametros writes the body, and Senha is passed separately
// only so that it can be masked in an error. Every std::exception from the call comes out as an
// Exception with the masked text, so the caller loses its original type.
Retorno2 SiviraFullWebServiceSoap::chama(TServico servico, const QString &Senha,
                                         const SoapClient::Parameters &parametros) const
{
    SoapReply resposta;
    try {
        resposta = client_.call(operacao(servico), parametros);
    } catch (const std::exception &e) {
        // A service may echo its request in a fault: the password never
        // leaves in a message.
        QString texto = QString::fromUtf8(e.what());
        // The check for an empty password is needed: QString::replace with an empty search text
        // inserts the mask around every character, turning "ab" into "****a****b****".
        if (!Senha.isEmpty())
            texto.replace(Senha, QStringLiteral("****"));
        throw Exception(texto);
    }
    // <ImportarViagemResponse><ImportarViagemResult><Id/>...
    pugi::xml_node resultado = XmlChild(resposta.result, NomeServico(servico) + QStringLiteral("Result"));
    // A missing result is told apart from a bad Id, so the two failures can be distinguished by
    // their message.
    if (!resultado)
        throw Exception(QStringLiteral("Resposta do serviço Ravex sem o resultado de ") + NomeServico(servico) +
                        QLatin1Char('.'));
    Retorno2 r;
    bool ok = false;
    // Surrounding blanks are accepted, so " 42 " gives 42. An empty, non-numeric or
    // int-overflowing text clears ok and raises below. Zero and negative numbers do parse and are
    // returned as they are, with Mensagem, for the caller to judge.
    r.Id = XmlChildText(resultado, QStringLiteral("Id")).trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Resposta do serviço Ravex com Id inválido: \"") +
                        XmlChildText(resultado, QStringLiteral("Id")) + QStringLiteral("\"."));
    r.Mensagem = XmlChildText(resultado, QStringLiteral("Mensagem"));
    r.Identificador = XmlChildText(resultado, QStringLiteral("Identificador"));
    return r;
}

Retorno2 SiviraFullWebServiceSoap::ImportarViagem(const QString &Login, const QString &Senha, const Viagem &viagem) const
{
    return chama(TServico::ImportarViagem, Senha, [&](SoapWriter &w) {
        w.text(QStringLiteral("Login"), Login).text(QStringLiteral("Senha"), Senha);
        // Login and Senha sit beside the Viagem element, not inside it, and are written directly
        // because they are not subject to the mode.
        Campos c(w.element(QStringLiteral("Viagem")), Campos::Modo::Requisicao);
        escreve(c, viagem);
    });
}

// Writes the same body as ImportarViagem but asks the client for the envelope instead of making
// the call; a change to one body must be made in the other. The bytes hold Senha as given, unlike
// the copy from GeraXMLEnvelope.
QByteArray SiviraFullWebServiceSoap::EnvelopeImportarViagem(const QString &Login, const QString &Senha,
                                                           const Viagem &viagem) const
{
    return client_.envelope(operacao(TServico::ImportarViagem), [&](SoapWriter &w) {
        w.text(QStringLiteral("Login"), Login).text(QStringLiteral("Senha"), Senha);
        Campos c(w.element(QStringLiteral("Viagem")), Campos::Modo::Requisicao);
        escreve(c, viagem);
    });
}

Retorno2 SiviraFullWebServiceSoap::CancelarViagem(const QString &Login, const QString &Senha, int IdViagem,
                                                  const QString &Identificador, const QString &Cnpj,
                                                  const QString &Anomalia) const
{
    // These are plain strings with no absent state, so all six elements are written even when a
    // value is empty.
    return chama(TServico::CancelarViagem, Senha, [&](SoapWriter &w) {
        w.text(QStringLiteral("Login"), Login)
            .text(QStringLiteral("Senha"), Senha)
            .integer(QStringLiteral("IdViagem"), IdViagem)
            .text(QStringLiteral("Identificador"), Identificador)
            .text(QStringLiteral("Cnpj"), Cnpj)
            .text(QStringLiteral("Anomalia"), Anomalia);
    });
}

std::unique_ptr<SiviraFullWebServiceSoap> GetSiviraFullWebServiceSoap(const QString &Addr, const HttpClient *HTTPRIO)
{
    QString endereco = Addr;
    // An address given by the caller is used exactly as it stands. Only an empty one is built from
    // the configured server, stripped of all its trailing slashes before the fixed path is
    // appended.
    if (endereco.isEmpty()) {
        endereco = ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_RAVEX_SOAP_SERVIDOR));
        while (endereco.endsWith(QLatin1Char('/')))
            endereco.chop(1);
        endereco += QString::fromLatin1(RavexCaminho);
    }
    return std::make_unique<SiviraFullWebServiceSoap>(endereco, HTTPRIO);
}

// The copy of a request: Senha is present but blank, dates are local and absent values show as
// empty elements. Servico only names the operation element; the body is a full Viagem whichever
// service is given.
QString GeraXMLEnvelope(const Viagem &viagem, const QString &Usuario, TServico Servico, const QString &NameSpace)
{
    XmlDocument documento;
    SoapWriter op(elementoOperacao(documento, NomeServico(Servico), NameSpace), SoapStyle::Document);
    op.text(QStringLiteral("Login"), Usuario).text(QStringLiteral("Senha"), {});
    Campos c(op.element(QStringLiteral("Viagem")), Campos::Modo::Copia);
    escreve(c, viagem);
    return documento.toString();
}

// The copy of a reply is rebuilt from the parsed Retorno2, not from the text received, so it shows
// only Id, Mensagem and Identificador and nothing else the service may have answered.
QString GeraXMLEnvelope(const Retorno2 &retorno, TServico Servico, const QString &NameSpace)
{
    XmlDocument documento;
    const QString nome = NomeServico(Servico) + QStringLiteral("Response");
    SoapWriter op(elementoOperacao(documento, nome, NameSpace), SoapStyle::Document);
    op.element(nome)
        .integer(QStringLiteral("Id"), retorno.Id)
        .text(QStringLiteral("Mensagem"), retorno.Mensagem)
        .text(QStringLiteral("Identificador"), retorno.Identificador);
    return documento.toString();
}
