#include "fiscaldocs/cte/TipoCTe.h"

#include "fiscaldocs/cte/SituacaoCTe.h"
#include "fiscaldocs/cte/SituacaoCTeSQL.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"

QString TipoCTe::camposConsulta() const
{
    return QStringLiteral("nprotenvio,chave,cstat,motivo,situacao,envemail,emailtomador,dtCancelamento,dtAutorizacao,numero,serie");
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
    const QString data = retorno.dataCancelamento.isEmpty() ? cte.dataCancelamento : retorno.dataCancelamento;
    Database &base = BaseEdoc();
    OwnTransaction transacao(base);
    DadosCancelamento dados;
    cancelarCTeBanco(id, data, dados, cte.justificativa);
    ExecutaEdoc(base, SituacaoCTeSQL::CanceladaComOPedido,
                {{"id_cte", Variant(id)}, {"protocolo", Variant(retorno.protocoloCancelamento)}, {"justificativa", Variant(dados.justificativa)}});
    gravarSituacaoCTeCancelado(id, QString(), data, QStringLiteral("N"));
    transacao.Commit();
}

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
