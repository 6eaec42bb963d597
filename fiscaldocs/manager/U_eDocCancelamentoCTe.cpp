// The CT-e row's cancellation: the twin of the NF-e's (U_eDocCancelamentoNFe.cpp).

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/cte/SituacaoCTe.h"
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

namespace {


// The gateway refused the cancellation (a status other than 101 and 135).
struct CancelamentoCTeRecusado {
    QString mensagem;
};

} // namespace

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
    try {
        reservarCTeParaCancelamento(idCte);
    } catch (const Exception &e) {
        if (e.message() != naoAutorizado)
            throw;
        return avisa(naoAutorizado);
    }
    vDadosCancelamento.resultadoCTe.clear();
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // Back to A unless cancelled, or unless the gateway's answer never came
    // (then P until it is resolved).
    bool devolver = true;
    try {
        OwnTransaction transacao(base);
        cancelarCTeBanco(idCte, cte.dataCancelamento, vDadosCancelamento, cte.justificativa);
        if (!cte.emitidoForaDoSistema) {
            QString resposta;
            try {
                resposta = cliente.PostCampos(QStringLiteral("/ManagerAPIWeb/cte/cancela"),
                                              {{QStringLiteral("ChaveNota"), cte.chave},
                                               {QStringLiteral("Justificativa"), vDadosCancelamento.justificativa},
                                               {QStringLiteral("fuso"), cte.fuso},
                                               {QStringLiteral("CNPJ"), cte.cnpj},
                                               {QStringLiteral("Grupo"), cliente.Q_Parametros().FieldByName(QStringLiteral("grupo")).AsString()}});
            } catch (const HttpTransportError &) {
                devolver = false;
                throw;
            }
            cliente.validaException(resposta);
            try {
                vDadosCancelamento.resultadoCTe =
                    validaRetornoCancelamentoCTe(resposta, cliente.delimitador(), idCte, vDadosCancelamento.justificativa).mensagem;
            } catch (const Exception &e) {
                throw CancelamentoCTeRecusado{e.message()};
            }
            setarSituacaoCTeCancelado(idCte, cte.chave, QStringLiteral("N"));
        } else {
            // Issued outside the system: cancelled in the ERP only.
            gravarSituacaoCTeCancelado(idCte, QString(), cte.dataCancelamento, QStringLiteral("N"));
        }
        transacao.Commit();
        devolver = false;
        exibirLog(QString(), clGreen);
        exibirLog(vDadosCancelamento.resultadoCTe, clGreen);
    } catch (const CancelamentoCTeRecusado &recusa) {
        if (base.InTransaction())
            base.Rollback();
        devolverCTeAutorizado(idCte);
        exibirLog(QString(), clGreen);
        exibirLog(recusa.mensagem, clRed);
        return;
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        if (base.InTransaction())
            base.Rollback();
        if (devolver)
            devolverCTeAutorizado(idCte);
        Dialogs::MessageDlg(QStringLiteral("Ocorreu um erro durante o cancelamento da CTe.\rVerifique a mensagem destacada em vermelho no "
                                           "campo \"Progresso\" !"),
                            MsgDlgType::Error, mbOK);
        throw Exception(mensagem);
    }
    vDadosCancelamento.resultadoCTe.clear();
}

} // namespace U_eDoc
