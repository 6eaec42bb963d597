// The CT-e row's cancellation: the twin of the NF-e's (U_eDocCancelamentoNFe.cpp).

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/cte/SituacaoCTe.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/U_eDocCancelamento.h"
#include "fiscaldocs/cte/TipoCTe.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QScopeGuard>

namespace U_eDoc {

// Takes the selected CT-e from the clerk's confirmation to a recorded outcome, one document at a
// time. cancelarCTeFacade checks the selection, creates the dialog and owns its lifetime, while
// gerenciaCancelamentoCTe shows it and calls cancelarCTe for each id once it is confirmed. The
// dialog's answers travel in vDadosCancelamento, which must be reset before the dialog opens. A
// warning skips one CT-e, but an error leaves as an exception, stops the remaining ones and is
// written to the progress log by the facade.
void TF_eDoc::verificaSelecaoCancelamentoCTe(Query &selecionados)
{
    QList<NotaParaCancelar> ctes;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
        ctes << NotaParaCancelar{selecionados.FieldByName(QStringLiteral("numero_documento")).AsString(),
                                 selecionados.FieldByName(QStringLiteral("situacao")).AsString(),
                                 int(selecionados.FieldByName(QStringLiteral("forma_emissao")).AsFloat()), false};
    selecionados.First();
    // One refusal text covers the whole selection, and an empty text lets the run go on. The Abort
    // leaves cancelarCTeFacade before its try block, when no dialog exists yet and the buttons are
    // untouched.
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
    // The parameters are opened for the company of the current document. With no current document
    // they stay as they were.
    if (DataSet *doc = documentoAtual())
        abreParametros(doc->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt());
    F_eDocCancelamento = Form::CreateForm<TF_eDocCancelamento>(this);
    RichProgresso->clear();
    // A fresh value keeps the answers of an earlier run from passing as the answers of this one.
    vDadosCancelamento = DadosCancelamento();
    vVariosDocumentosComLeitor = false;
    habilitarBotoes(false, false);
    try {
        // The inner block frees the dialog and runs the insurance step on both paths, so CT-e
        // cancelled before a later one failed still reach averbarSeguroCTe. The outer handlers
        // then decide what the clerk sees.
        try {
            gerenciaCancelamentoCTe(selecionados);
        } catch (...) {
            F_eDocCancelamento->Free();
            F_eDocCancelamento = nullptr;
            averbarSeguroCTe(selecionarCTe());
            throw;
        }
        // This stands outside the inner try, so an exception from the insurance step goes straight
        // to the outer handlers and the dialog is not freed twice.
        F_eDocCancelamento->Free();
        F_eDocCancelamento = nullptr;
        averbarSeguroCTe(selecionarCTe());
    } catch (const Abort &) {
        // An Abort marks the selection again and writes nothing to the log.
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
    // Leaving the dialog without OK is a normal return, not an exception: no CT-e is touched and
    // the facade goes on with its closing steps.
    if (!vDadosCancelamento.confirmado)
        return;
    consultarStatusCTe();
    // The ids are copied first, so the cancellations do not depend on the dataset's cursor staying
    // where it is.
    QList<int> ids;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
        ids << selecionados.FieldByName(QStringLiteral("id_cte")).AsInteger();
    for (int id : ids)
        cancelarCTe(id);
    // Reached only when no CT-e threw. After an exception the facade's handlers do this instead.
    reselecionarCTe(selecionados);
}

// Reads the CT-e again, since the list may be out of date, and tests it before taking the lock.
// Warnings return and failures throw: with ids 10, 11 and 12, a 10 tied to an active MDF-e is only
// warned about, a failure on 11 ends the run, and 12 is not tried.
void TF_eDoc::cancelarCTe(int idCte)
{
    const CTeCancelamento cte = consultarCTeCancelamento(idCte);
    // This text is also a key. The handlers below compare exception messages with it to recognise
    // a CT-e that is no longer authorised, so changing the wording here alone would turn that
    // warning into a failure.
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
    // The lock object lives until the method returns, so it covers the whole exchange with the
    // gateway. When the document cannot be taken, only this CT-e is left out.
    TravaDocumentosEdoc trava(TabelaCTe);
    if (!tomarDocumento(trava, idCte, QStringLiteral("CTe ") + cte.numero))
        return;
    vDadosCancelamento.resultadoCTe.clear();
    const QString documento = QStringLiteral("CTe ") + cte.numero;
    exibirLog(QStringLiteral("Configurando Cancelamento..."), clBlack);
    if (cte.emitidoForaDoSistema) {
        // Issued outside the system: cancelled in the ERP only, never at the gateway.
        try {
            TipoCTe().cancelaForaDoSistema(idCte, cte.dataCancelamento, vDadosCancelamento, cte.justificativa);
        } catch (const Exception &e) {
            if (e.message() == naoAutorizado)
                return avisa(naoAutorizado);
            // Thrown inside a handler, this exception is not caught by the sibling catch below, so
            // the error box appears once.
            falhaNoCancelamentoCTe(e.message());
        } catch (const std::exception &e) {
            falhaNoCancelamentoCTe(QString::fromUtf8(e.what()));
        }
        exibirLog(QString(), clGreen);
        return;
    }
    exibirLog(QStringLiteral("Carregando dados Cancelamento..."), clBlack);
    exibirLog(QStringLiteral("Recebendo Retorno..."), clBlack);
    // P only from A, the clerk's justification kept until the CT-e ends
    // cancelled (the ERP's cancellation then run with it) or back authorised;
    // only the gateway's answer, or its consult, moves it.
    TipoCTe tipo;
    DesfechoCicloEdoc desfecho;
    try {
        // The justification is picked from the dialog's text and the one read with the CT-e. The
        // same choice goes into the request and into the data to record, so the two agree.
        desfecho = cicloEdoc(tipo).cancela(
            idCte, documento, {cte.chave, {}, {}, {}, cte.cnpj},
            {{QStringLiteral("ChaveNota"), cte.chave},
             {QStringLiteral("Justificativa"), JustificativaDoCancelamento(vDadosCancelamento.justificativa, cte.justificativa)},
             {QStringLiteral("fuso"), cte.fuso},
             {QStringLiteral("CNPJ"), cte.cnpj},
             {QStringLiteral("Grupo"), cliente.Q_Parametros().FieldByName(QStringLiteral("grupo")).AsString()}},
            {JustificativaDoCancelamento(vDadosCancelamento.justificativa, cte.justificativa), QString(), QString()});
    } catch (const Exception &e) {
        // Another clerk's cancellation took it first.
        if (e.message() != naoAutorizado)
            throw;
        return avisa(naoAutorizado);
    }
    if (desfecho.situacao == QStringLiteral("C")) {
        vDadosCancelamento.resultadoCTe = desfecho.leitura.motivo;
        // The lifecycle stored the consult's date and the cancellation's XML
        // with it; without a consult neither was known.
        if (!desfecho.consulta.eh(ClasseResposta::Aceito))
            exibirLog(documento + QStringLiteral(": cancelado; a data e o XML do cancelamento não foram obtidos do Manager e-Doc: ")
                          + desfecho.consulta.motivo,
                      clRed);
        exibirLog(QString(), clGreen);
        exibirLog(vDadosCancelamento.resultadoCTe, clGreen);
    } else if (desfecho.situacao == QStringLiteral("A")) {
        // Refused, and the gateway's consult says it is authorised.
        if (desfecho.leitura.respostaDeErro)
            falhaNoCancelamentoCTe(desfecho.leitura.motivo);
        // A refusal that is not an error reply does not throw, so the loop goes on to the next
        // CT-e.
        exibirLog(QString(), clGreen);
        exibirLog(desfecho.leitura.motivo, clRed);
    } else {
        // The situation is neither cancelled nor authorised, so the outcome is not known and the
        // run stops here.
        falhaNoCancelamentoCTe(TextoCancelamentoSemResposta(documento, desfecho.leitura.motivo));
    }
    vDadosCancelamento.resultadoCTe.clear();
}

CicloEdoc TF_eDoc::cicloEdoc(TipoEdoc &tipo)
{
    // The log callback captures this form, so the returned object must not outlive it. cancelarCTe
    // uses it as a temporary within one statement.
    return CicloEdoc(cliente, tipo, [this](const QString &texto, int cor) { exibirLog(texto, cor); });
}

// Does not return: after the box it throws the message, which cancelarCTeFacade writes in red.
// That is the highlighted text the box refers to, and callers rely on the throw to leave their own
// branch.
void TF_eDoc::falhaNoCancelamentoCTe(const QString &mensagem)
{
    Dialogs::MessageDlg(QStringLiteral("Ocorreu um erro durante o cancelamento da CTe.\rVerifique a mensagem destacada em vermelho no "
                                       "campo \"Progresso\" !"),
                        MsgDlgType::Error, mbOK);
    throw Exception(mensagem);
}

} // namespace U_eDoc
