/*
 * Gives the shared document lifecycle its NF-e steps: building the gateway requests, adjusting a
 * classified reply to the emission mode, and recording each outcome on the note. Most writes go
 * through shared helper functions, while the cancellation's reservation and XML run their own
 * statements. The object carries state between calls: setModo has to come before a reply is read
 * in contingency, and setDadosCancelamento before a cancelled note is recorded, or the values of
 * an earlier call are used.
 */
#include "fiscaldocs/nfe/TipoNFe.h"

#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/nfe/EmissaoNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "fiscaldocs/nfe/TipoNFeSQL.h"
#include "foundation/ConsultaSQL.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"

namespace {

const QString TextoNaoAutorizada =
    QStringLiteral("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Autorizada\"!");

} // namespace

DocumentoPedido PedidoDaNota(const QString &chave)
{
    DocumentoPedido pedido;
    // Trimmed here because the filters below append the key to "chave=" as it stands, and a stray
    // blank would travel with it.
    pedido.chave = chave.trimmed();
    return pedido;
}

QString TipoNFe::camposConsulta() const
{
    return QString::fromLatin1(CamposConsultaLoteNFe);
}

QList<QPair<QString, QString>> TipoNFe::consultaDoDocumento(const DocumentoPedido &pedido) const
{
    return {{QStringLiteral("limite"), QStringLiteral("1")},
            {QStringLiteral("Campos"), camposConsulta()},
            {QStringLiteral("Visao"), QStringLiteral("TspdNFe")},
            {QStringLiteral("Filtro"), QStringLiteral("chave=") + pedido.chave}};
}

void TipoNFe::ajustaLeitura(LeituraEdoc &l) const
{
    // A reply of another class leaves with its texts and class untouched.
    if (!l.eh(ClasseResposta::Aceito) && !l.eh(ClasseResposta::Pendente) && !l.eh(ClasseResposta::Recusado))
        return;
    TRetornoManager &r = l.retorno;
    // The line as the gateway wrote it, for the mode's registration marks.
    const QString texto = QStringList{r.protocolo, r.chaveAcesso, r.codigoRetorno, r.descricaoRetorno, r.situacao}.join(u'|');
    // A refusal is never taken as registered, even when its text carries the mode's marks, so it
    // keeps its class.
    const bool registrado = !l.eh(ClasseResposta::Recusado) && RegistradoEmContingencia(modo_, texto);
    // Has to run before motivo is set: r refers to the reply inside l, so the description copied
    // below is the one the rules leave there.
    AplicaRegrasContingencia(r, modo_, registrado);
    if (registrado) {
        l.classe = ClasseResposta::Pendente;
        l.motivo = r.descricaoRetorno;
    }
}

QString TipoNFe::situacao(int id) const
{
    return situacaoNFe(id);
}

void TipoNFe::paraProcessamento(int id)
{
    setarSituacaoNFeProcessamento(id);
}

void TipoNFe::reservaCancelamento(int id, const CancelamentoEdoc &cancelamento)
{
    // The UPDATE itself demands situation 'A', so its row count is the check: a note in 'D' or an
    // unknown id gives 0 and ends in the exception below. With test and change in one statement,
    // two clerks cancelling the same note cannot both get 1.
    int tomadas = 0;
    PassoEdoc(QStringLiteral("Problemas ao setar a NFe em processamento"), false, [&](Database &base) {
        tomadas = ExecutaEdoc(base, TipoNFeSQL::ReservaCancelamento,
                              {{"id_nota", Variant(id)},
                               {"justificativa", Variant(cancelamento.justificativa)},
                               {"usuario", Variant(cancelamento.usuario)},
                               {"data_cancelamento", Variant(cancelamento.data)}});
    });
    if (tomadas == 0)
        throw Exception(TextoNaoAutorizada);
}

TipoEdoc::PedidoXml TipoNFe::pedidoXml(const QString &situacao, const DocumentoPedido &pedido) const
{
    if (situacao == QLatin1String("A"))
        return {QStringLiteral("xml"), {{QStringLiteral("ChaveNota"), pedido.chave}}};
    if (situacao == QLatin1String("C"))
        return {QStringLiteral("consulta"),
                {{QStringLiteral("limite"), QStringLiteral("1")},
                 {QStringLiteral("Campos"), QStringLiteral("xmlcancdestinatario")},
                 {QStringLiteral("Visao"), QStringLiteral("TspdNFe")},
                 {QStringLiteral("Filtro"), QStringLiteral("chave=") + pedido.chave}}};
    return {};
}

QString TipoNFe::xmlDaResposta(const QString &situacao, const QString &texto) const
{
    // Has to branch as pedidoXml does: for "C" the reply is a consult line from which the XML is
    // cut, otherwise the reply is taken as the XML itself.
    return situacao == QLatin1String("C") ? XmlDoCancelamento(texto) : texto.trimmed();
}

void TipoNFe::gravaXml(int id, const QString &situacao, const QString &xml)
{
    if (situacao == QLatin1String("A")) {
        gravarArquivoNFe(id, xml);
        return;
    }
    // Whatever is not "A" lands in the cancellation's column, so the caller must pass the same
    // situation it gave pedidoXml.
    PassoEdoc(QStringLiteral("Problemas ao gravar o XML do cancelamento da NFe"), true,
              [&](Database &base) { ExecutaEdoc(base, TipoNFeSQL::XmlCancelamento, {{"id_nota", Variant(id)}, {"xml", Variant(xml)}}); });
}

void TipoNFe::gravaAutorizado(int id, const TRetornoManager &retorno)
{
    setarSituacaoNFeAutorizada(id, retorno.dataAutorizacao, retorno.protocolo);
}

void TipoNFe::gravaCancelado(int id, const TRetornoManager &retorno)
{
    // The date and user kept by the reservation are read before cancelarNFeBanco and
    // gravarNFeCancelada change the note.
    const NotaCancelamento nota = consultarNotaCancelamento(id);
    const QString usuario = ValorSQL(TipoNFeSQL::UsuarioCancelamento, {{"id_nota", Variant(id)}}).toString();
    // The gateway's date wins unless blank; otherwise the kept moment is written in the same
    // day-first form, such as 18/12/2026 10:11:12.
    const QString data = !retorno.dataCancelamento.trimmed().isEmpty()
                             ? retorno.dataCancelamento.trimmed()
                             : nota.dataCancelamento.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The cancellation works on a copy. The justification goes back to dados_ after the commit, so
    // a failure inside the block leaves dadosCancelamento() with its former value.
    DadosCancelamento dados = dados_;
    OwnTransaction bloco(BaseEdoc());
    cancelarNFeBanco(id, nota.dataCancelamento, dados, linha_, usuario);
    gravarNFeCancelada(id, retorno.protocoloCancelamento, data, QString());
    bloco.Commit();
    dados_.justificativa = dados.justificativa;
}

void TipoNFe::gravaDenegado(int id, const TRetornoManager &)
{
    setarSituacaoNFeDenegada(id);
}

void TipoNFe::gravaDigitacao(int id)
{
    setarSituacaoNFeDigitacao(id);
    // The reason stored along with form 1 is the one from the last setModo.
    setarFormaEmissaoNFe(id, 1, motivoContingencia_);
}

void TipoNFe::devolveAutorizado(int id)
{
    devolverNFeAutorizada(id);
}

void TipoNFe::setModo(const QString &descricao, const QString &motivoContingencia)
{
    modo_ = descricao;
    motivoContingencia_ = motivoContingencia;
}

void TipoNFe::setDadosCancelamento(const DadosCancelamento &dados, const LinhaCancelamento &linha)
{
    // Both values are replaced whole, which also discards the justification that gravaCancelado
    // copied back for the previous note.
    dados_ = dados;
    linha_ = linha;
}
