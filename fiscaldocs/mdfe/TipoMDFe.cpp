/*
 * Answers the shared document lifecycle for the MDF-e: which fields and filters to ask the gateway
 * for, how to cut the XML out of its reply, and which database step records each outcome.
 * Situations travel as letters, and the XML methods branch on A (authorised) and C (cancelled). A
 * closing or a cancellation first reserves the MDF-e; its outcome is then recorded, or the
 * reservation is undone by devolveAutorizado. Some steps delegate to the functions of
 * SituacaoMDFe, others run a SituacaoMDFeSQL statement inside PassoEdoc.
 */
#include "fiscaldocs/mdfe/TipoMDFe.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/mdfe/SituacaoMDFe.h"
#include "fiscaldocs/mdfe/SituacaoMDFeSQL.h"
#include "platform/types/Exception.h"

QString TipoMDFe::camposConsulta() const
{
    return QStringLiteral("nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nmdf,serie,nprotcanc,"
                          "dtencerramento,nprotenc");
}

// The field order differs from camposConsulta: motivo comes third here but fourth there, after
// cstat, so the two replies cannot be read by the same positions.
QList<QPair<QString, QString>> TipoMDFe::consultaAposEnvio(const DocumentoPedido &pedido) const
{
    return {{QStringLiteral("Campos"), QStringLiteral("nprotenvio,chave,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,"
                                                      "nmdf,serie,nprotcanc,dtEncerramento,nprotenc,nlote")},
            {QStringLiteral("Filtro"), QStringLiteral("chave=") + pedido.chave}};
}

void TipoMDFe::ajustaLeitura(LeituraEdoc &leitura) const
{
    // modo_ stays empty until defineModo is called, so the mode must be set before a reply is
    // read.
    LeituraEmContingencia(leitura, modo_);
}

TipoEdoc::PedidoXml TipoMDFe::pedidoXml(const QString &situacao, const DocumentoPedido &pedido) const
{
    // Other situations get an empty request, as only these two have an XML field to ask for.
    if (situacao != QLatin1String("A") && situacao != QLatin1String("C"))
        return {};
    // The field asked for depends on the situation, so xmlDaResposta must receive the same letter
    // to parse the reply.
    return {QStringLiteral("consulta"),
            {{QStringLiteral("limite"), QStringLiteral("1")},
             {QStringLiteral("Campos"), situacao == QLatin1String("A") ? QStringLiteral("xml") : QStringLiteral("xmlcancdestinatario")},
             {QStringLiteral("Visao"), QStringLiteral("TspdMDFe")},
             {QStringLiteral("Filtro"), QStringLiteral("chave=") + pedido.chave}}};
}

QString TipoMDFe::xmlDaResposta(const QString &situacao, const QString &texto) const
{
    if (situacao == QLatin1String("C")) {
        // After the field's 9 characters of heading, up to the event's end.
        const QString resto = texto.mid(9);
        const QString fecho = QStringLiteral("</procCancMDFe>");
        const qsizetype fim = resto.indexOf(fecho);
        // A reply without the closing tag gives a null string instead of partial XML. With the tag
        // found at 100, its 15 characters are kept too and the result has 115.
        return fim < 0 ? QString() : resto.left(fim + fecho.size());
    }
    // The consult's one field, out of its CDATA when it has one.
    QString xml = texto.trimmed();
    static const QString abre = QStringLiteral("<![CDATA[");
    if (xml.startsWith(abre)) {
        xml = xml.mid(abre.size());
        // The end mark is cut only after an opening one was found; plain XML is just trimmed.
        if (xml.endsWith(QLatin1String("]]>")))
            xml.chop(3);
    }
    return xml;
}

void TipoMDFe::gravaXml(int id, const QString &situacao, const QString &xml)
{
    // Whatever is not A is stored as cancellation XML, so callers should pass only A or C.
    if (situacao == QLatin1String("A")) {
        gravarXMLMDFe(id, xml);
        return;
    }
    PassoEdoc(QStringLiteral("Problemas ao setar a MDFe Cancelado"), true, [&](Database &base) {
        ExecutaEdoc(base, SituacaoMDFeSQL::XmlCancelamento, {{"id_mdfe", Variant(id)}, {"xml", Variant(xml)}});
    });
}

QString TipoMDFe::situacao(int id) const
{
    return situacaoMDFe(id);
}

void TipoMDFe::paraProcessamento(int id)
{
    setarSituacaoMDFeProcessamento(id);
}

void TipoMDFe::reservaEvento(int id)
{
    if (!reservarMDFeParaCancelamento(id))
        throw Exception(QStringLiteral("Atenção! Somente é permitido encerrar uma MDFe na situação \"Autorizada\"!"));
}

void TipoMDFe::reservaCancelamento(int id, const CancelamentoEdoc &cancelamento)
{
    // Carries the statement's result out of the lambda. Zero means the MDF-e was not taken, as
    // when another cancellation already holds it in P, and the refusal is thrown once PassoEdoc
    // has returned.
    int tomadas = 0;
    PassoEdoc(QStringLiteral("Problemas ao setar a MDFe em processamento"), false, [&](Database &base) {
        tomadas = ExecutaEdoc(base, SituacaoMDFeSQL::ReservaCancelamentoComJustificativa,
                              {{"id_mdfe", Variant(id)}, {"justificativa", Variant(cancelamento.justificativa)}});
    });
    if (tomadas == 0)
        throw Exception(QStringLiteral("Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!"));
}

void TipoMDFe::gravaAutorizado(int id, const TRetornoManager &retorno)
{
    setarSituacaoMDFeAutorizado(id, retorno.dataAutorizacao, retorno.protocolo);
}

// Adds only protocol and date; the justification was already stored by reservaCancelamento, and
// the XML is written separately by gravaXml.
void TipoMDFe::gravaCancelado(int id, const TRetornoManager &retorno)
{
    PassoEdoc(QStringLiteral("Problemas ao setar a MDFe Cancelado"), true, [&](Database &base) {
        ExecutaEdoc(base, SituacaoMDFeSQL::CanceladoComOPedido,
                    {{"id_mdfe", Variant(id)},
                     {"protocolo", Variant(retorno.protocoloCancelamento)},
                     {"data_cancelamento", Variant(retorno.dataCancelamento)}});
    });
}

void TipoMDFe::gravaEncerrado(int id, const TRetornoManager &retorno)
{
    setarSituacaoMDFeEncerrado(id, retorno.dataEncerramento, retorno.protocoloEncerramento);
}

void TipoMDFe::gravaDenegado(int id, const TRetornoManager &)
{
    setarSituacaoMDFeDenegado(id);
}

void TipoMDFe::gravaDigitacao(int id)
{
    setarSituacaoMDFeDigitacao(id);
}

// Puts a reserved MDF-e back in A, so that a new closing or cancellation can reserve it again.
void TipoMDFe::devolveAutorizado(int id)
{
    restaurarMDFeAutorizado(id);
}
