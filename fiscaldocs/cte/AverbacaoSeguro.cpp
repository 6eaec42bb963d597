/*
 * Sends a CT-e to the cargo insurer's web service and records the answer. AverbarCTe reads the
 * credentials and XML from the database, makes one SOAP call and parses the returned text into a
 * TXMLAverbacao. gravarRetornoAverbacao then writes that struct in one transaction. The struct is
 * the only link between the two steps, so the caller must pass the same idCte and cancelamento to
 * both, and idCteSeguro carries the insurance row from the read to the write. Failures surface as
 * Exception.
 */
#include "fiscaldocs/cte/AverbacaoSeguro.h"

#include "fiscaldocs/cte/AverbacaoSeguroSQL.h"
#include "foundation/ClientesServicosExternos.h"
#include "foundation/ConfiguracaoImplantacao.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

namespace {

const QString NamespaceATM = QStringLiteral("urn:ATMWebSvr");

// Looked up by name at each use rather than cached; a missing connection raises here, so callers
// can use the reference without a null check.
Database &Base()
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!base)
        throw Exception(QStringLiteral("Banco de dados não conectado."));
    return *base;
}

// The reply's kind element ("AVERBADO", "TESTE", "ERRO") under the root.
pugi::xml_node ElementoDoTipo(const pugi::xml_document &documento, TTipoRetorno tipo)
{
    // Any type other than the first two falls through to "ERRO", so the name agrees with the
    // default chosen in LeRetornoAverbacao.
    const QString nome = tipo == TTipoRetorno::trAverbado ? QStringLiteral("AVERBADO")
                         : tipo == TTipoRetorno::trTeste  ? QStringLiteral("TESTE")
                                                          : QStringLiteral("ERRO");
    return XmlChild(documento.document_element(), nome);
}

// Takes the protocol node itself because its parent varies: the AVERBADO or TESTE element for a
// success, ERRODETALHE for error "001".
void LeProtocolo(pugi::xml_node protocolo, TXMLAverbacao &r)
{
    r.DataAverbacao = XmlChildText(protocolo, QStringLiteral("DATA"));
    r.HoraAverbacao = XmlChildText(protocolo, QStringLiteral("HORA"));
    r.ProtocoloAverbacao = XmlChildText(protocolo, QStringLiteral("PROTOCOLONUMERO"));
}

} // namespace

ATMWebSvrPortType::ATMWebSvrPortType(QString endereco)
    : cliente_(NovoClienteSoap(endereco, XmlEncoding::Iso88591))
{
}

SoapOperation ATMWebSvrPortType::Operacao(const QString &nome)
{
    return {nome, NamespaceATM, NamespaceATM + u'#' + nome, SoapStyle::Rpc};
}

QString ATMWebSvrPortType::averbaCTe20(const QString &usuario, const QString &senha, const QString &codatm,
                                       const QString &xmlCTe) const
{
    const SoapReply resposta = cliente_.call(Operacao(QStringLiteral("averbaCTe20")), [&](SoapWriter &w) {
        w.text(QStringLiteral("usuario"), usuario)
            .text(QStringLiteral("senha"), senha)
            .text(QStringLiteral("codatm"), codatm)
            .text(QStringLiteral("xmlCTe"), xmlCTe);
    });
    // Picks the first child that is an element, whatever its name, which skips whitespace text or
    // comments placed before it.
    const pugi::xml_node retorno = resposta.result.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    return XmlText(retorno);
}

ATMWebSvrPortType RetornaPortaATMWebSvr(const QString &endereco)
{
    // An explicit address is used exactly as given: "/index.soap" is not appended and the setting
    // is not read.
    if (!endereco.isEmpty())
        return ATMWebSvrPortType(endereco);
    QString host = ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_HOST_AVERBACAO_ATM));
    // Trailing slashes go first so that the path is joined by exactly one: "host//" and "host"
    // both end as "host/index.soap".
    while (host.endsWith(u'/'))
        host.chop(1);
    return ATMWebSvrPortType(host + QStringLiteral("/index.soap"));
}

TEnvioAverbacao LeDadosEnvioAverbacao(int idCte)
{
    Query q(Base());
    q.SQL->SetText(QString::fromUtf8(AverbacaoSeguroSQL::DadosEnvio));
    q.ParamByName(QStringLiteral("id_cte")).SetAsInteger(idCte);
    q.Open();
    TEnvioAverbacao envio;
    // With no row the struct keeps its defaults, and retorno -1 is what lets AverbarCTe tell "no
    // insurer" from "insurer without web service".
    if (q.Eof())
        return envio;
    const auto texto = [&](const char *campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); };
    envio.utilizaWebService = q.FieldByName(QStringLiteral("utiliza_web_service")).AsInteger() == 1;
    envio.usuario = texto("usuario_web_service");
    envio.senha = texto("senha_web_service");
    envio.codAtm = texto("codigo_atm");
    envio.xmlCte = texto("arquivo_cte");
    envio.xmlCteCancel = texto("xml_cancelamento");
    envio.retorno = envio.utilizaWebService ? 1 : 0;
    envio.idCteSeguro = q.FieldByName(QStringLiteral("id_cte_seguro")).AsLargeInt();
    return envio;
}

TXMLAverbacao LeRetornoAverbacao(const QString &retorno)
{
    TXMLAverbacao r;
    // The upper-case copy serves only the tag search; the stored XML keeps its original case. The
    // search wants the bare tag, closing bracket included, and "<AVERBADO>" wins if both tags
    // occur.
    const QString maiusculo = retorno.toUpper();
    r.tipoRetorno = maiusculo.contains(u"<AVERBADO>") ? TTipoRetorno::trAverbado
                    : maiusculo.contains(u"<TESTE>")  ? TTipoRetorno::trTeste
                                                      : TTipoRetorno::trErroAverbacao;
    r.XML = retorno;

    // The reply arrives as text: its declaration's encoding no longer applies.
    pugi::xml_document documento;
    const QByteArray utf8 = retorno.toUtf8();
    const pugi::xml_parse_result lido = documento.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default,
                                                              pugi::encoding_utf8);
    // The parser's offset is a zero-based byte count in the UTF-8 buffer, so offset 0 is reported
    // as position 1, and accented letters earlier in the text push the number beyond the character
    // count. An empty reply also ends here, as it has no document element.
    if (!lido)
        throw Exception(QStringLiteral("Retorno da averbação inválido (posição %1): %2")
                            .arg(lido.offset + 1)
                            .arg(QString::fromUtf8(lido.description())));

    const pugi::xml_node elemento = ElementoDoTipo(documento, r.tipoRetorno);
    r.NumDoc = XmlChildText(elemento, QStringLiteral("NUMDOC"));
    r.SerieDoc = XmlChildText(elemento, QStringLiteral("SERIEDOC"));
    r.FilialDoc = XmlChildText(elemento, QStringLiteral("FILIALDOC"));
    r.CNPJEmissor = XmlChildText(elemento, QStringLiteral("CNPJEMISSOR"));
    if (r.tipoRetorno != TTipoRetorno::trErroAverbacao) {
        LeProtocolo(XmlChild(elemento, QStringLiteral("PROTOCOLO")), r);
        return r;
    }
    const pugi::xml_node detalhe = XmlChild(elemento, QStringLiteral("ERRODETALHE"));
    r.CodigoErro = XmlChildText(detalhe, QStringLiteral("CODIGO"));
    r.ValorEnviado = XmlChildText(detalhe, QStringLiteral("VALORENVIADO"));
    r.ValorEsperado = XmlChildText(detalhe, QStringLiteral("VALORESPERADO"));
    r.Limite = XmlChildText(detalhe, QStringLiteral("LIMITE"));
    r.DescCompletaErro = XmlChildText(detalhe, QStringLiteral("DESCCOMPLETA"));
    if (r.CodigoErro == u"001") { // already registered: the registration's protocol comes with the error
        LeProtocolo(XmlChild(detalhe, QStringLiteral("PROTOCOLO")), r);
        // Changed only after the fields were read from the ERRO element. CodigoErro and
        // DescCompletaErro stay filled, so success must be judged by tipoRetorno, not by an empty
        // error code.
        r.tipoRetorno = TTipoRetorno::trAverbado;
    }
    return r;
}

TXMLAverbacao AverbarCTe(bool cancelamento, int idCte, const QString &endereco)
{
    const TEnvioAverbacao envio = LeDadosEnvioAverbacao(idCte);
    // No call is made, so the result carries only its type; idCteSeguro stays 0.
    if (!envio.utilizaWebService) {
        TXMLAverbacao r;
        r.tipoRetorno = envio.retorno == -1 ? TTipoRetorno::trNaoPossuiSeguradora : TTipoRetorno::trNaoUtilizaWebService;
        return r;
    }
    try {
        const ATMWebSvrPortType porta = RetornaPortaATMWebSvr(endereco);
        TXMLAverbacao r = LeRetornoAverbacao(
            porta.averbaCTe20(envio.usuario, envio.senha, envio.codAtm, cancelamento ? envio.xmlCteCancel : envio.xmlCte));
        // The parser sees only the reply text and cannot know the row, so the id is added here;
        // gravarRetornoAverbacao uses it to find the row to update.
        r.idCteSeguro = envio.idCteSeguro;
        return r;
    } catch (const std::exception &e) {
        // A service may echo what it received: the password stays out of the text.
        QString texto = QString::fromUtf8(e.what());
        // The check matters: replacing an empty string would insert the asterisks between all the
        // characters of the message.
        if (!envio.senha.isEmpty())
            texto.replace(envio.senha, QStringLiteral("****"));
        throw Exception(texto);
    }
}

void gravarRetornoAverbacao(const TXMLAverbacao &retorno, bool cancelamento, int idCte)
{
    const bool sucesso = retorno.tipoRetorno == TTipoRetorno::trAverbado || retorno.tipoRetorno == TTipoRetorno::trTeste;
    const char *sql = !sucesso ? AverbacaoSeguroSQL::Pendente : cancelamento ? AverbacaoSeguroSQL::Cancelado : AverbacaoSeguroSQL::Averbado;
    // DATA "D" and HORA "H" give "D H". A blank DATA gives a null string even when HORA is filled.
    const QString data = retorno.DataAverbacao.trimmed().isEmpty() ? QString() : retorno.DataAverbacao + u' ' + retorno.HoraAverbacao;

    Database &base = Base();
    try {
        OwnTransaction bloco(base);
        Variant registrado;
        // Must run before the update below, which writes the cancellation's own protocol to the
        // insurance row. The earlier protocol is needed afterwards to find the MDF-e row to
        // delete.
        if (sucesso && cancelamento) {
            Query antes(base);
            antes.SQL->SetText(QString::fromUtf8(AverbacaoSeguroSQL::ProtocoloRegistrado));
            antes.ParamByName(QStringLiteral("id_cte")).SetAsInteger(idCte);
            antes.ParamByName(QStringLiteral("id_cte_seguro")).SetAsLargeInt(retorno.idCteSeguro);
            antes.Open();
            if (!antes.IsEmpty())
                registrado = antes.Fields(0).Value();
        }
        Query q(base);
        q.SQL->SetText(QString::fromUtf8(sql));
        q.ParamByName(QStringLiteral("id_cte")).SetAsInteger(idCte);
        q.ParamByName(QStringLiteral("id_cte_seguro")).SetAsLargeInt(retorno.idCteSeguro);
        // Bound only on success, since the pending statement changes nothing but the situation.
        if (sucesso) {
            q.ParamByName(QStringLiteral("xml")).SetAsString(retorno.XML);
            q.ParamByName(QStringLiteral("protocolo")).SetAsString(retorno.ProtocoloAverbacao);
            q.ParamByName(QStringLiteral("data")).SetAsString(data);
        }
        q.ExecSQL();
        if (sucesso && !cancelamento) {
            Query pedidos(base);
            pedidos.SQL->SetText(QString::fromUtf8(AverbacaoSeguroSQL::AverbadoPedidoViagem));
            pedidos.ParamByName(QStringLiteral("id_cte")).SetAsInteger(idCte);
            pedidos.ParamByName(QStringLiteral("id_cte_seguro")).SetAsLargeInt(retorno.idCteSeguro);
            pedidos.ParamByName(QStringLiteral("protocolo")).SetAsString(retorno.ProtocoloAverbacao);
            pedidos.ExecSQL();
        }
        // The insurance of the MDF-e that carry the CT-e follows it.
        if (sucesso) {
            Query mdfe(base);
            mdfe.SQL->SetText(QString::fromUtf8(cancelamento ? AverbacaoSeguroSQL::CancelaAverbacaoMDFe : AverbacaoSeguroSQL::AverbacaoMDFe));
            mdfe.ParamByName(QStringLiteral("id_cte")).SetAsInteger(idCte);
            mdfe.ParamByName(QStringLiteral("protocolo")).SetAsString(retorno.ProtocoloAverbacao);
            // Only the cancelling statement has this parameter. It receives the protocol read
            // before the update, or an unset Variant if no row was found.
            if (cancelamento)
                mdfe.ParamByName(QStringLiteral("protocolo_registrado")).SetValue(registrado);
            mdfe.ExecSQL();
        }
        // Reached only when every statement above has run, so the CT-e, trip order and MDF-e rows
        // change together.
        bloco.Commit();
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Problemas ao gravar o retorno da averbação do CTe\r\n") +
                        TraduzMensagemErro(QString::fromUtf8(e.what())));
    }
}
