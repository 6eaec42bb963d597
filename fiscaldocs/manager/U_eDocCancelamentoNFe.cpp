// The NF-e row's cancellation (and the NFS-e's, on its tab): the selection
// check, the cancellation window, one cancellation per note through the
// database and the gateway, and the cancelled note written with its XML.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/manager/U_eDocCancelamento.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "fiscaldocs/nfe/EmissaoNFe.h"
#include "fiscaldocs/nfe/GanchosNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "foundation/ConsultaSQL.h"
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


// Cancels the selected notes in one run, with the dialog's answers shared through
// vDadosCancelamento. cancelarNFeFacade checks and confirms the selection, executaCancelamento
// owns the dialog and catches the errors, and gerenciaCancelamento shows the dialog and walks the
// notes. Each note goes either to cancelarNotaImpressa or to cancelarNFe, which holds a lock on it
// and hands it to cancelarNFSe when that tab is active. A warning skips one note, while
// falhaNoCancelamentoNFe throws and so ends the run for the notes that follow.
int inteiroDe(const Field &f)
{
    return f.IsNull() ? 0 : int(f.AsFloat());
}

// Gives an empty text when the parameters are closed or have no row, so callers need no check of
// their own. A number read through it then becomes 0.
QString parametro(ClienteEdoc &cliente, const char *coluna)
{
    const Query &p = cliente.Q_Parametros();
    return p.Active() && !p.IsEmpty() ? p.FieldByName(QString::fromLatin1(coluna)).AsString() : QString();
}

} // namespace

// The dialog hands its answers over here before it closes. The last argument becomes confirmado,
// the flag tested after ShowModal to tell OK from any other close.
void TF_eDoc::dadosCancelamento(const QString &justificativa, const QString &motivo, int reimprime, int id_recepcao_produto,
                                int sequencial_pedido_destino, bool cancelamento_nota)
{
    vDadosCancelamento.justificativa = justificativa;
    vDadosCancelamento.motivo = motivo;
    vDadosCancelamento.reimprime = reimprime;
    vDadosCancelamento.id_recepcao_produto = id_recepcao_produto;
    vDadosCancelamento.sequencial_pedido_destino = sequencial_pedido_destino;
    vDadosCancelamento.confirmado = cancelamento_nota;
}

bool TF_eDoc::abaRomaneioVisivel() const
{
    return abaVisivel(TabSheetRomaneio);
}

// Only the value 1 counts as yes. A closed query, an empty one or a null column all give false.
bool TF_eDoc::utilizaNFe() const
{
    return Q_ParametrosVendas->Active() && !Q_ParametrosVendas->IsEmpty()
           && inteiroDe(Q_ParametrosVendas->FieldByName(QStringLiteral("utiliza_nfe"))) == 1;
}

// Not the plain opposite of utilizaNFe. With the parameters closed both are false and notes take
// the electronic path; with them open but empty this one is true and notes are treated as printed.
bool TF_eDoc::notasEmFormulario() const
{
    return Q_ParametrosVendas->Active() && !utilizaNFe();
}

// Takes the reception and destination from the current row, so the cursor must stand on the note
// being cancelled when this is called. Null columns become 0.
LinhaCancelamento TF_eDoc::linhaCancelamento() const
{
    LinhaCancelamento linha;
    if (Q_NFeSelecionada->Active() && !Q_NFeSelecionada->IsEmpty()) {
        linha.id_recepcao_produto = inteiroDe(Q_NFeSelecionada->FieldByName(QStringLiteral("id_recepcao_produto")));
        linha.sequencial_pedido_destino = inteiroDe(Q_NFeSelecionada->FieldByName(QStringLiteral("sequencial_pedido_destino")));
    }
    linha.variosDocumentosComLeitor = vVariosDocumentosComLeitor;
    return linha;
}

// Gathers what the rule needs from every row and lets VerificaCancelamentoNFe judge the selection
// as a whole. A refusal stops all the notes, even those that could be cancelled.
void TF_eDoc::verificaSelecaoCancelamento(Query &selecionadas)
{
    QList<NotaParaCancelar> notas;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        NotaParaCancelar n;
        n.numero = selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString();
        n.situacao = selecionadas.FieldByName(QStringLiteral("situacao")).AsString();
        n.formaEmissao = inteiroDe(selecionadas.FieldByName(QStringLiteral("forma_emissao")));
        n.temBoletim = VerificaBO(selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
        notas << n;
    }
    selecionadas.First();
    const VerificacaoCancelamento v = VerificaCancelamentoNFe(notas, formaEmissaoSelecionada().codigo,
                                                              V_ValidaSigSifApuracaoFechamentoAbate, V_ExistGuiaRecolhimento);
    // Information does not stop the run, and it is shown even when a refusal follows.
    for (const QString &informacao : v.informacoes)
        Dialogs::MessageDlg(informacao, MsgDlgType::Information, mbOK);
    if (v.recusa.isEmpty())
        return;
    Dialogs::MessageDlg(v.recusa, MsgDlgType::Warning, mbOK);
    // Leaves cancelarNFeFacade before the confirmation question and before any dialog is created.
    throw Abort();
}

void TF_eDoc::cancelarNFeFacade()
{
    Query &selecionadas = selecionarNFe();
    verificaSelecaoCancelamento(selecionadas);
    if (Dialogs::MessageDlg(QStringLiteral("Deseja realmente Cancelar esta(s) NFe(s)?"), MsgDlgType::Confirmation, mbYes | mbNo)
        != ModalResult::Yes)
        return;
    // The function passed in tells executaCancelamento how to switch the buttons, so that method
    // does not depend on this row's buttons.
    executaCancelamento(selecionadas, 0, [this](bool habilitar) { habilitarBotoes(habilitar, false); });
    // executaCancelamento handles the errors of the run itself, so this point is also reached
    // after a failed cancellation. What counts is that the clerk pressed OK.
    if (vDadosCancelamento.confirmado && abaVisivel(TabSheetNFe))
        GroupCancelamento->show();
}

void TF_eDoc::executaCancelamento(Query &selecionadas, int imprime, const std::function<void(bool)> &habilitar)
{
    F_eDocCancelamento = Form::CreateForm<TF_eDocCancelamento>(this);
    // The guard frees the dialog and clears the global pointer on every way out. It is set up
    // after the dialog exists, so it has something to free.
    const auto libera = qScopeGuard([] {
        F_eDocCancelamento->Free();
        F_eDocCancelamento = nullptr;
    });
    // Must be set before gerenciaCancelamento, which shows the dialog.
    F_eDocCancelamento->imprime = imprime;
    RichProgresso->clear();
    vDadosCancelamento = DadosCancelamento();
    vVariosDocumentosComLeitor = false;
    habilitar(false);
    try {
        gerenciaCancelamento(selecionadas);
        // Reached only when no note ended in an exception, since one would have jumped to the
        // handlers below.
        if (utilizaSistemaMonitoramento)
            GanchosEnvioNFe().cancelarViagemMonitoramento(selecionadas);
    } catch (const Abort &) {
        remarcarSelecionados(selecionadas);
    } catch (const std::exception &e) {
        remarcarSelecionados(selecionadas);
        exibirLog(QString(), clRed);
        exibirLog(QString::fromUtf8(e.what()), clRed);
    }
}

void TF_eDoc::gerenciaCancelamento(Query &selecionadas)
{
    // Reopens the parameters for the company they already hold. With none loaded the code passed
    // is 0.
    abreParametros(parametro(cliente, "codigo_empresa").toInt());
    F_eDocCancelamento->MemoJustificativaCancelamento->clear();
    F_eDocCancelamento->ShowModal();
    if (!vDadosCancelamento.confirmado)
        return;
    // The loop walks the dataset itself, not a copy of the ids, so code called from its body must
    // leave the cursor where it is or notes would be skipped or repeated.
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        const int id = selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger();
        // The check told the clerk why a note with a bulletin stays.
        if (VerificaBO(id))
            continue;
        if (notasEmFormulario())
            cancelarNotaImpressa(id);
        else
            cancelarNFe(selecionadas.FieldByName(QStringLiteral("chave_acesso")).AsString(), id);
    }
    remarcarSelecionados(selecionadas);
}

// Reads the note's situation again, since it may have changed while the dialog was open, then
// tries the cancellation and sorts the outcome by the resulting situation. C is cancelled, A is
// refused and still authorised, and anything else is a failure.
void TF_eDoc::cancelarNFe(const QString &chave, int idNota)
{
    const NotaCancelamento nota = consultarNotaCancelamento(idNota);
    // Used both as the warning and as a key: the handler below compares exception messages with
    // it, so the wording must stay equal to the one raised during the cancellation.
    const QString naoAutorizada =
        QStringLiteral("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Autorizada\"!");
    if (nota.situacao != QStringLiteral("A")) {
        Dialogs::MessageDlg(naoAutorizada, MsgDlgType::Warning, mbOK);
        return;
    }
    if (const QString mdfe = documentoEmMDFeAtivo(QStringLiteral("NFE"), idNota); !mdfe.isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que está com a "
                                           "situação \"")
                                + mdfe + QStringLiteral("\"!"),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    // Held for this session through the gateway's answer: no other session
    // sends, resolves or cancels it meanwhile.
    TravaDocumentosEdoc trava(TabelaNotaFiscal);
    if (!tomarDocumento(trava, idNota, (abaNFSeAtiva() ? QStringLiteral("NFSe ") : QStringLiteral("NFe ")) + nota.numero))
        return;
    // The lock is already held here and belongs to this method's frame, so it stays in force until
    // cancelarNFSe returns.
    if (abaNFSeAtiva())
        return cancelarNFSe(idNota, nota, naoAutorizada);
    vDadosCancelamento.resultadoNFe.clear();
    if (!vDadosCancelamento.confirmado)
        return;
    const QString documento = QStringLiteral("NFe ") + nota.numero;
    const std::unique_ptr<OperacoesNFe> operacoes = operacoesNFe();
    // Recorded cancelled with what the cancellation window handed over.
    operacoes->tipo().setDadosCancelamento(vDadosCancelamento, linhaCancelamento());
    exibirLog(QStringLiteral("Configurando Cancelamento..."), clBlack);
    exibirLog(QStringLiteral("Carregando dados Cancelamento..."), clBlack);
    exibirLog(QStringLiteral("Recebendo Retorno..."), clBlack);
    const QString justificativa = JustificativaDoCancelamento(vDadosCancelamento.justificativa, nota.justificativa);
    DesfechoCicloEdoc desfecho;
    try {
        // The arguments are evaluated before the call, so the server time recorded is the time
        // just before the request, not that of the answer.
        desfecho = operacoes->cancela({idNota, nota.numero, chave, {}},
                                      {{QStringLiteral("ChaveNota"), chave},
                                       {QStringLiteral("Justificativa"), vDadosCancelamento.justificativa},
                                       {QStringLiteral("CNPJ"), parametro(cliente, "cnpj")},
                                       {QStringLiteral("Grupo"), parametro(cliente, "grupo")}},
                                      {justificativa, QString(), agoraNoServidor()});
    } catch (const Exception &e) {
        // Another clerk cancelling the same note took it first.
        if (e.message() != naoAutorizada)
            falhaNoCancelamentoNFe(e.message());
        // Only the known message gets this far, because falhaNoCancelamentoNFe throws for the
        // others. The note is skipped and the run goes on.
        Dialogs::MessageDlg(naoAutorizada, MsgDlgType::Warning, mbOK);
        return;
    }
    // leitura is the answer to the cancellation and consulta the query made about it. They can
    // disagree, and the branches below weigh both.
    const LeituraEdoc &leitura = desfecho.leitura;
    if (desfecho.situacao == QStringLiteral("C")) {
        vDadosCancelamento.justificativa = operacoes->tipo().dadosCancelamento().justificativa;
        const LeituraEdoc &consulta = desfecho.consulta;
        // For a note that ends in C: a consult that still says A logs the protocol in red, a
        // failed consult after an accepted cancellation logs the missing date, and a consult that
        // says C logs neither.
        if (consulta.eh(ClasseResposta::Aceito) && consulta.retorno.situacao != QStringLiteral("C"))
            exibirLog(documento + QStringLiteral(": cancelamento aceito pelo Manager e-Doc (protocolo ") + leitura.retorno.protocolo
                          + QStringLiteral("), cuja consulta ainda diz \"") + consulta.retorno.situacao + QStringLiteral("\"."),
                      clRed);
        else if (!consulta.eh(ClasseResposta::Aceito) && leitura.eh(ClasseResposta::Aceito))
            exibirLog(documento + QStringLiteral(": cancelada; a data do cancelamento não foi obtida do Manager e-Doc: ") + consulta.motivo,
                      clRed);
        // A note can end in C without the cancellation itself being accepted; then the description
        // in the returned data is shown instead.
        vDadosCancelamento.resultadoNFe = leitura.eh(ClasseResposta::Aceito) ? leitura.motivo : leitura.retorno.descricaoRetorno;
        GanchosEnvioNFe().cancelamentoNota(idNota);
        exibirLog(QString(), clGreen);
        exibirLog(vDadosCancelamento.resultadoNFe, clGreen);
    } else if (desfecho.situacao == QStringLiteral("A")) {
        // Refused, and the gateway's consult says it is authorised.
        vDadosCancelamento.resultadoNFe = leitura.motivo;
        // An error reply ends the run as every error of the cancellation does.
        if (leitura.respostaDeErro)
            falhaNoCancelamentoNFe(leitura.motivo);
        // A plain refusal only logs its reason, and the next note is tried.
        exibirLog(QString(), clGreen);
        exibirLog(leitura.motivo, clGreen);
    } else if (leitura.eh(ClasseResposta::Aceito)) {
        // The gateway accepted the cancellation but the note did not end in C, so the message
        // carries the protocol and points to the log line above.
        falhaNoCancelamentoNFe(TextoCancelamentoNaoGravado(documento, leitura.retorno.protocolo, QStringLiteral("veja a linha acima")));
    } else {
        falhaNoCancelamentoNFe(TextoCancelamentoSemResposta(documento, leitura.motivo));
    }
    vDadosCancelamento.resultadoNFe.clear();
}

// Uses the database server's clock, so the recorded time does not depend on the clerk's
// workstation.
QString TF_eDoc::agoraNoServidor()
{
    return ValorSQL("SELECT to_char(kavro.sysdate(), 'DD/MM/YYYY HH24:MI:SS')", {}).toString();
}

// Does not return: it shows the box and throws the message for executaCancelamento to log. The
// parameters are opened first if closed, because the choice of text reads a field from them. With
// 0 or null there the box carries the error itself, otherwise it points to the progress field.
void TF_eDoc::falhaNoCancelamentoNFe(const QString &mensagem)
{
    if (!Q_ParametrosVendas->Active())
        Q_ParametrosVendas->Open();
    Dialogs::MessageDlg(inteiroDe(Q_ParametrosVendas->FieldByName(QStringLiteral("utiliza_nfe"))) != 0
                            ? QStringLiteral("Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em "
                                             "vermelho no campo \"Progresso\" !")
                            : QStringLiteral("Ocorreu um erro durante o cancelamento da NFe.\rSegue abaixo o erro retornado.\r")
                                  + mensagem,
                        MsgDlgType::Error, mbOK);
    throw Exception(mensagem);
}

} // namespace U_eDoc
