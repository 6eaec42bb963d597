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

void TipoMDFe::devolveAutorizado(int id)
{
    restaurarMDFeAutorizado(id);
}
