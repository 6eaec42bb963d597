// The CT-e row's cancellation: the twin of the NF-e's (U_eDocCancelamentoNFe.cpp).

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/cte/SituacaoCTe.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/U_eDocCancelamento.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QScopeGuard>

namespace U_eDoc {

void TF_eDoc::verificaSelecaoCancelamentoCTe(Query &selecionados)
{
    QList<NotaParaCancelar> ctes;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
        ctes << NotaParaCancelar{selecionados.FieldByName(QStringLiteral("numero_documento")).AsString(),
                                 selecionados.FieldByName(QStringLiteral("situacao")).AsString(),
                                 int(selecionados.FieldByName(QStringLiteral("forma_emissao")).AsFloat()), false};
    selecionados.First();
    if (const QString recusa = RecusaCancelamentoCTe(ctes, formaEmissaoCTe().codigo); !recusa.isEmpty()) {
        Dialogs::MessageDlg(recusa, MsgDlgType::Warning, mbOK);
        throw Abort();
    }
}

void TF_eDoc::cancelarCTeFacade()
{
    Query &selecionados = selecionarCTe();
    verificaSelecaoCancelamentoCTe(selecionados);
    if (Dialogs::MessageDlg(QStringLiteral("Deseja realmente Cancelar esta(s) CTe(s)?"), MsgDlgType::Confirmation, mbYes | mbNo)
        != ModalResult::Yes)
        return;
    if (DataSet *doc = documentoAtual())
        abreParametros(doc->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt());
    F_eDocCancelamento = Form::CreateForm<TF_eDocCancelamento>(this);
    RichProgresso->clear();
    vDadosCancelamento = DadosCancelamento();
    vVariosDocumentosComLeitor = false;
    habilitarBotoes(false, false);
    try {
        try {
            gerenciaCancelamentoCTe(selecionados);
        } catch (...) {
            F_eDocCancelamento->Free();
            F_eDocCancelamento = nullptr;
            averbarSeguroCTe(selecionarCTe());
            throw;
        }
        F_eDocCancelamento->Free();
        F_eDocCancelamento = nullptr;
        averbarSeguroCTe(selecionarCTe());
    } catch (const Abort &) {
        reselecionarCTe(selecionarCTe());
    } catch (const std::exception &e) {
        reselecionarCTe(selecionarCTe());
        exibirLog(QString(), clRed);
        exibirLog(QString::fromUtf8(e.what()), clRed);
    }
}

void TF_eDoc::gerenciaCancelamentoCTe(Query &selecionados)
{
    F_eDocCancelamento->MemoJustificativaCancelamento->clear();
    F_eDocCancelamento->ShowModal();
    if (!vDadosCancelamento.confirmado)
        return;
    consultarStatusCTe();
    QList<int> ids;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
        ids << selecionados.FieldByName(QStringLiteral("id_cte")).AsInteger();
    for (int id : ids)
        cancelarCTe(id);
    reselecionarCTe(selecionados);
}

void TF_eDoc::cancelarCTe(int idCte)
{
    const CTeCancelamento cte = consultarCTeCancelamento(idCte);
    const QString naoAutorizado = QStringLiteral("Atenção! Somente é permitido cancelar uma CTe na situação \"Autorizada\"!");
    const auto avisa = [](const QString &texto) { Dialogs::MessageDlg(texto, MsgDlgType::Warning, mbOK); };
    if (cte.situacao != QStringLiteral("A"))
        return avisa(naoAutorizado);
    if (const QString mdfe = documentoEmMDFeAtivo(QStringLiteral("CTE"), idCte); !mdfe.isEmpty())
        return avisa(QStringLiteral("Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a situação \"") + mdfe
                     + QStringLiteral("\"!"));
    if (possuiTitulosRecebidosCTe(idCte))
        return avisa(QStringLiteral("Atenção! O CTe não poderá ser cancelado pois existe titulo receber baixado. Por favor cancele a "
                                    "baixa do Titulo se quiser continuar o Cancelamento!"));
    TravaDocumentosEdoc trava(TabelaCTe);
    if (!tomarDocumento(trava, idCte, QStringLiteral("CTe ") + cte.numero))
        return;
    try {
        reservarCTeParaCancelamento(idCte);
    } catch (const Exception &e) {
        if (e.message() != naoAutorizado)
            throw;
        return avisa(naoAutorizado);
    }
    vDadosCancelamento.resultadoCTe.clear();
    const QString documento = QStringLiteral("CTe ") + cte.numero;
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    ClienteEdoc::PedidoCancelamento pedido;
    bool enviado = false;
    try {
        exibirLog(QStringLiteral("Configurando Cancelamento..."), clBlack);
        OwnTransaction transacao(base);
        cancelarCTeBanco(idCte, cte.dataCancelamento, vDadosCancelamento, cte.justificativa);
        if (cte.emitidoForaDoSistema) {
            // Issued outside the system: cancelled in the ERP only.
            gravarSituacaoCTeCancelado(idCte, QString(), cte.dataCancelamento, QStringLiteral("N"));
            transacao.Commit();
            exibirLog(QString(), clGreen);
            return;
        }
        exibirLog(QStringLiteral("Carregando dados Cancelamento..."), clBlack);
        exibirLog(QStringLiteral("Recebendo Retorno..."), clBlack);
        enviado = true;
        pedido = cliente.pedeCancelamento(QStringLiteral("/ManagerAPIWeb/cte/cancela"),
                                          {{QStringLiteral("ChaveNota"), cte.chave},
                                           {QStringLiteral("Justificativa"), vDadosCancelamento.justificativa},
                                           {QStringLiteral("fuso"), cte.fuso},
                                           {QStringLiteral("CNPJ"), cte.cnpj},
                                           {QStringLiteral("Grupo"), cliente.Q_Parametros().FieldByName(QStringLiteral("grupo")).AsString()}},
                                          {QStringLiteral("101"), QStringLiteral("135")});
        // Accepted: kept at once, before the consult and the XML.
        if (pedido.desfecho == ClienteEdoc::DesfechoCancelamento::Aceito) {
            vDadosCancelamento.resultadoCTe =
                validaRetornoCancelamentoCTe(pedido.resposta, cliente.delimitador(), idCte, vDadosCancelamento.justificativa).mensagem;
            gravarSituacaoCTeCancelado(idCte, QString(), cte.dataCancelamento, QStringLiteral("N"));
            transacao.Commit();
        }
    } catch (const std::exception &e) {
        if (base.InTransaction())
            base.Rollback();
        QString mensagem = QString::fromUtf8(e.what());
        if (pedido.desfecho == ClienteEdoc::DesfechoCancelamento::Aceito)
            mensagem = TextoCancelamentoNaoGravado(documento, pedido.lido.protocolo, mensagem);
        else if (!enviado)
            devolverCTeAutorizado(idCte);
        falhaNoCancelamentoCTe(mensagem);
    }
    switch (pedido.desfecho) {
    case ClienteEdoc::DesfechoCancelamento::Aceito:
        try {
            const TRetornoManager consulta = consultarCTe(cte.chave, idCte);
            gravarSituacaoCTeCancelado(idCte, consultarXmlCancelamentoCTe(cte.chave),
                                       consulta.dataCancelamento.isEmpty() ? cte.dataCancelamento : consulta.dataCancelamento,
                                       QStringLiteral("N"));
        } catch (const std::exception &e) {
            exibirLog(documento + QStringLiteral(": cancelado; a data e o XML do cancelamento não foram obtidos do Manager e-Doc: ")
                          + mensagemParaLog(e),
                      clRed);
        }
        exibirLog(QString(), clGreen);
        exibirLog(vDadosCancelamento.resultadoCTe, clGreen);
        break;
    case ClienteEdoc::DesfechoCancelamento::Recusado:
        if (autorizadoAposRecusa(documento, pedido.mensagem, [&] { return consultarCTe(cte.chave, idCte); }))
            devolverCTeAutorizado(idCte);
        if (pedido.respostaDeErro)
            falhaNoCancelamentoCTe(pedido.mensagem);
        exibirLog(QString(), clGreen);
        exibirLog(pedido.mensagem, clRed);
        break;
    case ClienteEdoc::DesfechoCancelamento::Incerto:
        falhaNoCancelamentoCTe(TextoCancelamentoSemResposta(documento, pedido.mensagem));
    }
    vDadosCancelamento.resultadoCTe.clear();
}

bool TF_eDoc::autorizadoAposRecusa(const QString &documento, const QString &recusa, const std::function<TRetornoManager()> &consultar)
{
    try {
        const TRetornoManager consulta = consultar();
        if (consulta.situacao == QStringLiteral("A"))
            return true;
        exibirLog(TextoCancelamentoPendente(documento, recusa + QStringLiteral("; a consulta do Manager e-Doc diz \"") + consulta.situacao
                                                           + QStringLiteral("\"")),
                  clRed);
    } catch (const std::exception &e) {
        exibirLog(TextoCancelamentoPendente(documento, recusa + QStringLiteral("; a consulta do Manager e-Doc falhou: ") + mensagemParaLog(e)),
                  clRed);
    }
    return false;
}

void TF_eDoc::falhaNoCancelamentoCTe(const QString &mensagem)
{
    Dialogs::MessageDlg(QStringLiteral("Ocorreu um erro durante o cancelamento da CTe.\rVerifique a mensagem destacada em vermelho no "
                                       "campo \"Progresso\" !"),
                        MsgDlgType::Error, mbOK);
    throw Exception(mensagem);
}

} // namespace U_eDoc
