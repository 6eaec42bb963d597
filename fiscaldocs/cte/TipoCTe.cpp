/*
 * Gives the shared document flow its CT-e specifics: what to ask the gateway, how to read its
 * answers and how each outcome reaches the database. The situation letters "A" and "C" tie
 * pedidoXml, xmlDaResposta and gravaXml together, so a change to one branch must be matched in the
 * others. A cancellation first reserves the CT-e, then either records the result or puts it back
 * to authorised.
 */
#include "fiscaldocs/cte/TipoCTe.h"

#include "fiscaldocs/cte/SituacaoCTe.h"
#include "fiscaldocs/cte/SituacaoCTeSQL.h"
#include "fiscaldocs/cte/VerificacoesCTe.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"

QString TipoCTe::camposConsulta() const
{
    return QStringLiteral("nprotenvio,chave,cstat,motivo,situacao,envemail,emailtomador,dtCancelamento,dtAutorizacao,numero,serie");
}

void TipoCTe::ajustaLeitura(LeituraEdoc &leitura) const
{
    LeituraEmContingencia(leitura, modo_);
}

// Touches only an accepted answer to "resolve"; other operations and classes pass through
// unchanged.
void TipoCTe::ajustaConfirmacao(const QString &operacao, LeituraEdoc &leitura) const
{
    // The authority's service paused: the gateway resolves nothing now.
    if (operacao != QLatin1String("resolve") || !leitura.eh(ClasseResposta::Aceito))
        return;
    // A non-empty result means paused: the answer drops from accepted to pending, so it isn't
    // taken as final, and the text found replaces the reason.
    if (const QString paralisado = servicoParalisado(leitura.motivo); !paralisado.isEmpty()) {
        leitura.classe = ClasseResposta::Pendente;
        leitura.motivo = paralisado;
    }
}

// "A" fetches the XML directly by key, while "C" goes through a one-row query for a single field.
// Other situations yield an empty request.
TipoEdoc::PedidoXml TipoCTe::pedidoXml(const QString &situacao, const DocumentoPedido &pedido) const
{
    if (situacao == QLatin1String("A"))
        return {QStringLiteral("xml"), {{QStringLiteral("ChaveNota"), pedido.chave}}};
    if (situacao == QLatin1String("C"))
        return {QStringLiteral("consulta"),
                {{QStringLiteral("limite"), QStringLiteral("1")},
                 {QStringLiteral("Campos"), QStringLiteral("xmlctecancelamento")},
                 {QStringLiteral("Visao"), QStringLiteral("TspdCTe")},
                 {QStringLiteral("Filtro"), QStringLiteral("chave=") + pedido.chave}}};
    return {};
}

QString TipoCTe::xmlDaResposta(const QString &situacao, const QString &texto) const
{
    if (situacao != QLatin1String("C"))
        return texto.trimmed();
    // The consult's one field after its 9 characters of heading, up to the
    // event's end (none: its first 15 characters).
    const QString resto = texto.mid(9);
    // With "<a/></procEventoCTe>" after the heading, fim is 4 and the tag has 16 characters, so 20
    // are kept and whatever follows is dropped. A text of 9 characters or fewer gives an empty
    // result.
    const QString fecho = QStringLiteral("</procEventoCTe>");
    const qsizetype fim = resto.indexOf(fecho);
    return fim < 0 ? resto.left(15) : resto.left(fim + fecho.size());
}

// Anything other than "A" is stored as the cancellation XML, so pass only "A" or "C".
void TipoCTe::gravaXml(int id, const QString &situacao, const QString &xml)
{
    if (situacao == QLatin1String("A")) {
        gravarXmlCTe(id, xml);
        return;
    }
    PassoEdoc(QStringLiteral("Problemas ao setar a CTe Cancelado"), true,
              [&](Database &base) { ExecutaEdoc(base, SituacaoCTeSQL::XmlCancelamento, {{"id_cte", Variant(id)}, {"xml", Variant(xml)}}); });
}

QString TipoCTe::situacao(int id) const
{
    return situacaoCTe(id);
}

void TipoCTe::paraProcessamento(int id)
{
    setarSituacaoCTeProcessamento(id);
}

void TipoCTe::reservaCancelamento(int id, const CancelamentoEdoc &cancelamento)
{
    int tomadas = 0;
    PassoEdoc(QStringLiteral("Problemas ao setar a CTe em processamento"), false, [&](Database &base) {
        tomadas = ExecutaEdoc(base, SituacaoCTeSQL::ReservaCancelamentoComJustificativa,
                              {{"id_cte", Variant(id)}, {"justificativa", Variant(cancelamento.justificativa)}});
    });
    // No row taken means the CT-e was not in a state that allows the reservation, so the
    // cancellation stops here.
    if (tomadas == 0)
        throw Exception(QStringLiteral("Atenção! Somente é permitido cancelar uma CTe na situação \"Autorizada\"!"));
}

void TipoCTe::gravaAutorizado(int id, const TRetornoManager &retorno)
{
    setarSituacaoCTeAutorizada(id, retorno.dataAutorizacao, retorno.protocolo);
}

void TipoCTe::gravaCancelado(int id, const TRetornoManager &retorno)
{
    // The ERP's own cancellation with the justification kept since the clerk
    // sent it, then the gateway's protocol and date: one block.
    const CTeCancelamento cte = consultarCTeCancelamento(id);
    // The gateway's date wins; the stored one fills in when it is empty. Both writes below share
    // this value.
    const QString data = retorno.dataCancelamento.isEmpty() ? cte.dataCancelamento : retorno.dataCancelamento;
    Database &base = BaseEdoc();
    OwnTransaction transacao(base);
    DadosCancelamento dados;
    // Must run before the next statement, which reads the justification this call leaves in dados.
    cancelarCTeBanco(id, data, dados, cte.justificativa);
    ExecutaEdoc(base, SituacaoCTeSQL::CanceladaComOPedido,
                {{"id_cte", Variant(id)}, {"protocolo", Variant(retorno.protocoloCancelamento)}, {"justificativa", Variant(dados.justificativa)}});
    gravarSituacaoCTeCancelado(id, QString(), data, QStringLiteral("N"));
    transacao.Commit();
}

// Nothing from the gateway's return is recorded for a denial.
void TipoCTe::gravaDenegado(int id, const TRetornoManager &)
{
    setarSituacaoCTeDenegado(id);
}

void TipoCTe::gravaDigitacao(int id)
{
    setarSituacaoCTeDigitacao(id);
}

void TipoCTe::devolveAutorizado(int id)
{
    PassoEdoc(QStringLiteral("Problemas ao setar a CTe autorizada"), false,
              [&](Database &base) { ExecutaEdoc(base, SituacaoCTeSQL::VoltaAutorizada, {{"id_cte", Variant(id)}}); });
}

void TipoCTe::cancelaForaDoSistema(int id, const QString &dataCancelamento, DadosCancelamento &dados, const Variant &justificativa)
{
    // Stays outside the try: if the reservation itself fails, this call holds nothing to give
    // back.
    reservarCTeParaCancelamento(id);
    try {
        Database &base = BaseEdoc();
        OwnTransaction transacao(base);
        cancelarCTeBanco(id, dataCancelamento, dados, justificativa);
        gravarSituacaoCTeCancelado(id, QString(), dataCancelamento, QStringLiteral("N"));
        transacao.Commit();
    } catch (...) {
        // The transaction object is already destroyed here, so the release runs outside it.
        // Rethrowing lets the caller see the original error.
        devolverCTeAutorizado(id);
        throw;
    }
}
