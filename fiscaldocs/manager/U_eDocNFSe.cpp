// The NFS-e row of the manager: the entry for service invoices, their
// selection, the batch built and handed to the NFS-e's lifecycle
// (fiscaldocs/nfse/CicloNFSe.h: the post, the reply line by line, the key
// window, the gateway's resolve, the consults, the discard), the resolve of
// each invoice through it, the status refresh and the e-mail re-sending.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/ModoEmissao.h"
#include "fiscaldocs/manager/U_eDocNFSeSQL.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "fiscaldocs/nfe/GanchosNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "fiscaldocs/nfse/CicloNFSe.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QScopeGuard>

namespace U_eDoc {

namespace {

// Empty text when the parameters are closed or have no row, so that reading the field cannot fail
// at that point.
QString cnpjEmpresa(ClienteEdoc &cliente)
{
    Query &p = cliente.Q_Parametros();
    return p.Active() && !p.IsEmpty() ? p.FieldByName(QStringLiteral("cnpj")).AsString() : QString();
}

// Reads the row the query stands on and does not move it. The caller positions the query, and the
// result is a copy that outlives the next step of the loop.
NotaNFSe notaDaSelecao(Query &selecionadas)
{
    return {selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger(),
            selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString(),
            selecionadas.FieldByName(QStringLiteral("serie")).AsString()};
}

} // namespace

// Besides an open, non-empty parameter query this also requires the column itself, since
// FieldByName is called only after FindField has found it. Without a city the result is empty
// text.
QString TF_eDoc::cidadeNFSe()
{
    Query &p = cliente.Q_Parametros();
    return p.Active() && !p.IsEmpty() && p.FindField(QStringLiteral("cidade")) ? p.FieldByName(QStringLiteral("cidade")).AsString()
                                                                              : QString();
}

// Opens the manager on its service invoices. The window is shown only when there is a row to
// manage, and the company's parameters are opened from the first row before the tab and the mode
// are set, as the steps after it work with that company.
void TF_eDoc::gerenciarNFSe(int id_nota_fiscal)
{
    mostraSomente(TabSheetNFSe);
    btnExportaRomaneioExcel->SetVisible(false);
    btnComprovante->SetVisible(false);
    Q_NFSe->Close();
    // In the NFSe statement :chave is matched with the key of an IN-list in kavro.clausula_in, not
    // with the invoice id column, so the list has to be filled before the query is opened.
    Q_NFSe->ParamByName(QStringLiteral("chave")).SetAsInteger(id_nota_fiscal);
    Q_NFSe->Open();
    Panel4->show();
    if (Q_NFSe->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), MsgDlgType::Warning, mbOK);
        return;
    }
    abreParametros(Q_NFSe->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt());
    cliente.setAba(AbaEdoc::NFSe);
    escolheModo(600, QStringLiteral("nfse"));
    ShowModal();
}

// Turns the ticked rows into two IN-lists, invoices and receivable titles, and reopens the
// selection query on them. It returns the same Q_NFeSelecionada that the NF-e row uses, so a later
// selection replaces the rows behind a reference obtained earlier.
Query &TF_eDoc::selecionarNFSe()
{
    // Both lists are emptied first; otherwise rows unticked since the last selection would still
    // be in them.
    ExcluiClausulaIn(ChaveDocumentos);
    ExcluiClausulaIn(ChaveTitulosNFSe);
    for (Q_NFSe->First(); !Q_NFSe->Eof(); Q_NFSe->Next()) {
        if (Q_NFSe->FieldByName(QStringLiteral("sel")).AsString().trimmed() != QStringLiteral("1"))
            continue;
        InsereClausulaIn(ChaveDocumentos, Q_NFSe->FieldByName(QStringLiteral("id_nota_fiscal")).Value());
        const Field &titulo = Q_NFSe->FieldByName(QStringLiteral("sequencial_titulo_receber"));
        // An invoice may have no receivable title, as the NFSe statement finds it through a left
        // join. Such an invoice enters the first list only.
        if (!titulo.IsNull())
            InsereClausulaIn(ChaveTitulosNFSe, titulo.Value());
    }
    Q_NFeSelecionada->Close();
    // Closing and opening must follow the filling of the lists, because an open query would keep
    // its former rows.
    Q_NFeSelecionada->Open();
    return *Q_NFeSelecionada;
}

// Runs the whole send: check, gateway status, batch, boletos and a fresh reading of the grid. An
// error at one step skips the rest and ends in the log, not in the caller.
void TF_eDoc::enviarNFSe(Query &selecionadas)
{
    try {
        // The check reads Q_NFeSelecionada and not the parameter, so the caller has to pass the
        // query returned by selecionarNFSe. Operation "E" requires the notes to be in situation
        // "D".
        if (!verificaSelecaoEnvio(QStringLiteral("E")))
            return;
        if (!selecionadas.IsEmpty())
            atualizarStatusNFSe();
        RichProgresso->clear();
        enviarLoteNFSe(selecionadas);
        exibirLog(QString(), clBlack);
        // Comes after the batch has returned, when the situations left by the send are known, and
        // before the grid is read again.
        GanchosEnvioNFe().boletosNotasAutorizadas(selecionadas);
        remarcarSelecionados(selecionadas);
    } catch (const std::exception &e) {
        // The grid reads each invoice's situation again.
        remarcarSelecionados(selecionadas);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

// Builds one batch out of the selected invoices and posts it in a single call. The header lines go
// first, then one RPS block per invoice; notas grows in the same loop, so both follow the order of
// the selection. An exception on one invoice stops the whole batch.
void TF_eDoc::enviarLoteNFSe(Query &selecionadas)
{
    exibirLog(QStringLiteral("Montando lote de envio NFSe..."), clBlack);
    const std::unique_ptr<TipoNFSe> tipo = TipoNFSeDaCidade(cliente);
    QStringList lote = tipo->cabecalhoLote();
    // A batch that stops before it is posted gives them back to editing.
    LoteEdocReservado reservadas(ReservaEnvioNFe);
    QList<NotaNFSe> notas;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        TNFe nota;
        nota.id_nota = selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger();
        const QString numero = selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString();
        // Refused before this invoice is reserved. Those reserved in earlier turns of the loop are
        // released when the exception leaves the method.
        recusarRpsEmUso(nota.id_nota);
        reservadas.reservar(nota.id_nota, QStringLiteral("NFSe ") + numero);
        // The numbering is updated before the RPS is written and before notaDaSelecao reads the
        // row, so both work after that update.
        atualizarNumeracaoNFe(selecionadas, documentoAtual());
        tipo->escreveRps(nota, impressoraEdoc());
        lote << nota.NFe;
        notas << notaDaSelecao(selecionadas);
        exibirLog(QStringLiteral("NFSe ") + numero + QStringLiteral(" adicionada ao lote."), clBlack);
    }
    exibirLog(QStringLiteral("Enviando Lote...aguardando retorno..."), clBlack);
    // Has to stand right before the post. From here on the gateway may have the batch, and giving
    // the invoices back to editing could let one be changed or sent a second time.
    reservadas.enviados();
    // The cycle borrows tipo, which lives until the end of this method, and receives
    // abrirChaveNFSe, which the resolve and the cancellation do not pass.
    CicloNFSe(cliente, *tipo, [this](const QString &texto, int cor) { exibirLog(texto, cor); }, abrirChaveNFSe).enviaLote(notas, lote);
}

// Throws when another invoice of the company holds the same number, series and kind. For example,
// if ids 10 and 15 share RPS 7 of one series, sending 15 is refused with id 10 in the message.
// With several matches the lowest id is named.
void TF_eDoc::recusarRpsEmUso(int idNota)
{
    const auto outra = AbreSQL(U_eDocNFSeSQL::RpsEmUso, {{"id_nota", Variant(idNota)}});
    if (outra->IsEmpty())
        return;
    throw Exception(QStringLiteral("Atenção! O RPS %1 da série %2 já é usado por outra nota fiscal da empresa (id %3): o Manager e-Doc "
                                   "guarda um RPS por número. Corrija a numeração da nota antes de enviá-la.")
                        .arg(outra->FieldByName(QStringLiteral("numero_documento")).AsString(),
                             outra->FieldByName(QStringLiteral("serie")).AsString(),
                             outra->FieldByName(QStringLiteral("id_nota_fiscal")).AsString()));
}

void TF_eDoc::resolverNFSe(Query &selecionadas)
{
    try {
        // Operation "R" requires the selected notes to be in situation "P", the reverse of the
        // send, which takes those in "D".
        if (!verificaSelecaoEnvio(QStringLiteral("R")))
            return;
        if (!selecionadas.IsEmpty())
            atualizarStatusNFSe();
        RichProgresso->clear();
        resolverListaNFSe(selecionadas);
        exibirLog(QString(), clBlack);
        remarcarSelecionados(selecionadas);
    } catch (const std::exception &e) {
        exibirLog(mensagemParaLog(e), clRed);
    }
}

// Resolves the invoices one at a time with a single cycle object. The inner try keeps a failure to
// its own invoice: it is logged and the loop goes on to the next.
void TF_eDoc::resolverListaNFSe(Query &selecionadas)
{
    exibirLog(QStringLiteral("Resolvendo..."), clBlack);
    const std::unique_ptr<TipoNFSe> tipo = TipoNFSeDaCidade(cliente);
    CicloNFSe ciclo(cliente, *tipo, [this](const QString &texto, int cor) { exibirLog(texto, cor); });
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        try {
            const NotaNFSe nota = notaDaSelecao(selecionadas);
            exibirLog(nota.documento(), clBlack);
            // Declared inside the loop so that the hold covers the check of the situation and the
            // resolve of this invoice, and ends before the next one is taken.
            TravaDocumentosEdoc trava(TabelaNotaFiscal);
            if (!tomarParaResolver(trava, nota.id, nota.documento(), [id = nota.id] { return situacaoNFe(id); }))
                continue;
            ciclo.resolve(nota);
        } catch (const std::exception &e) {
            exibirLog(mensagemParaLog(e), clRed);
            remarcarSelecionados(selecionadas);
        }
    }
}

// Cancels one invoice with the data left in vDadosCancelamento by the cancellation window; without
// its confirmation nothing is sent and the result stays empty. The outcome is read from the
// situation the cycle returns: "C" cancelled, "A" still authorised, anything else treated as no
// usable answer.
void TF_eDoc::cancelarNFSe(int idNota, const NotaCancelamento &nota, const QString &naoAutorizada)
{
    vDadosCancelamento.resultadoNFe.clear();
    if (!vDadosCancelamento.confirmado)
        return;
    const QString documento = QStringLiteral("NFSe ") + nota.numero;
    const QString justificativa = JustificativaDoCancelamento(vDadosCancelamento.justificativa, nota.justificativa);
    // The callback set on this object below captures nota by reference. That holds because the
    // object is destroyed when this method returns; keeping it longer would leave a dangling
    // reference.
    const std::unique_ptr<TipoNFSe> tipo = TipoNFSeDaCidade(cliente);
    // Recorded cancelled with what the cancellation window handed over.
    tipo->cancelaNoBanco = [this, &nota](int id) { cancelarNFeBanco(id, nota.dataCancelamento, vDadosCancelamento, linhaCancelamento()); };
    exibirLog(QStringLiteral("Configurando Cancelamento..."), clBlack);
    exibirLog(QStringLiteral("Carregando dados Cancelamento..."), clBlack);
    exibirLog(QStringLiteral("Recebendo Retorno..."), clBlack);
    DesfechoCicloEdoc desfecho;
    try {
        // The date and time of the request come from agoraNoServidor, not from the clock of this
        // workstation.
        desfecho = CicloNFSe(cliente, *tipo, [this](const QString &texto, int cor) { exibirLog(texto, cor); })
                       .cancela({idNota, nota.numero, nota.serie}, {justificativa, QString(), agoraNoServidor()});
    } catch (const Exception &e) {
        // Another clerk's cancellation took it first.
        if (e.message() != naoAutorizada)
            throw;
        Dialogs::MessageDlg(naoAutorizada, MsgDlgType::Warning, mbOK);
        return;
    }
    if (desfecho.situacao == QStringLiteral("C")) {
        vDadosCancelamento.resultadoNFe = QStringLiteral("Cancelamento de NFSe feito com sucesso!");
        exibirLog(QString(), clGreen);
        exibirLog(vDadosCancelamento.resultadoNFe, clGreen);
    } else if (desfecho.situacao == QStringLiteral("A")) {
        // Refused, and the gateway's consult says it is authorised.
        vDadosCancelamento.resultadoNFe = desfecho.leitura.motivo;
        // Only a reply marked as an error goes through falhaNoCancelamentoNFe; another refusal
        // just has its reason logged.
        if (desfecho.leitura.respostaDeErro)
            falhaNoCancelamentoNFe(desfecho.leitura.motivo);
        exibirLog(QString(), clGreen);
        exibirLog(desfecho.leitura.motivo, clGreen);
    } else {
        // The situation is still unknown at this point, so the text names the document and adds
        // whatever reason was read.
        falhaNoCancelamentoNFe(TextoCancelamentoSemResposta(documento, desfecho.leitura.motivo));
    }
    vDadosCancelamento.resultadoNFe.clear();
}

// The NFS-e counterpart of atualizarStatusNFe, with the same use of the disabled button as a
// guard. It does not read a mode from the reply: the combo is fixed at index 0 and locked, and the
// contingency reasons are hidden.
void TF_eDoc::atualizarStatusNFSe()
{
    if (!btnAtualizaStatus->isEnabled())
        return;
    btnAtualizaStatus->SetEnabled(false);
    verificarCertificadoVencido(QString());
    comboModo->SetItemIndex(0);
    comboModo->setEnabled(false);
    GroupBoxMotivoContingencia->hide();
    // This is the timer that atualizarStatusNFe starts for the NF-e; it must not keep running
    // while the panel shows the service invoices.
    TimerAtualizaStatus->stop();
    // The environment and the services as the gateway's NFS-e status tells
    // them, as for the other documents (a fixed "Produção" would hide a
    // homologation gateway); the service issues in its normal mode only.
    const StatusGateway status = LeStatusGateway(StatusNFSe(cliente));
    lblAmbiente->SetCaption(status.ambiente);
    // A service the reply does not mention is shown as "-", so that no status of another document
    // kind remains on the label.
    lblSefaz->SetCaption(status.normal.isEmpty() ? QStringLiteral("-") : status.normal);
    lblScan->SetCaption(status.contingencia.isEmpty() ? QStringLiteral("-") : status.contingencia);
}

// Lets the e-mail go on only for situations starting with "A" or "C". With rows in A, P and D, the
// message lists the numbers of the last two and nothing is sent. An empty situation is refused as
// well. The pass starts at the current row, so the query must arrive on its first one.
void TF_eDoc::verificaSelecaoReenviarEmailNFSe(Query &selecionadas)
{
    int linhas = 0;
    QStringList numeros;
    for (; !selecionadas.Eof(); selecionadas.Next()) {
        ++linhas;
        const QString situacao = selecionadas.FieldByName(QStringLiteral("situacao")).AsString();
        if (!situacao.startsWith(u'A') && !situacao.startsWith(u'C'))
            numeros << selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString();
    }
    if (!numeros.isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Para a(s) NFSe(s) ") + numeros.join(u',')
                                + QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
                                                 "NFSes Autorizadas ou Canceladas! "),
                            MsgDlgType::Warning, mbOK);
        // Abort stops the caller without a second message, since the clerk has just read the
        // reason.
        throw Abort();
    }
    if (linhas == 0) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! Selecione uma NFS-e para prosseguir! "), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
}

void TF_eDoc::gerenciaReenvioemailsNFSe(Query &selecionadas)
{
    // Runs before the buttons are disabled, so an Abort raised by it leaves them as they were.
    verificaSelecaoReenviarEmailNFSe(selecionadas);
    if (Dialogs::MessageDlg(QStringLiteral("Deseja reenviar o email da NFS-e?"), MsgDlgType::Confirmation, mbYes | mbNo)
        != ModalResult::Yes)
        return;
    RichProgresso->clear();
    habilitarBotoes(false, false);
    // The guard turns the buttons on again on every way out, including an exception in the middle
    // of the list.
    const auto habilita = qScopeGuard([this] { habilitarBotoes(true, false); });
    // First is needed because the check above has left the query at its end.
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next())
        enviarEmailNFSe(selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger(),
                        selecionadas.FieldByName(QStringLiteral("nome_dest")).AsString(),
                        selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString(),
                        selecionadas.FieldByName(QStringLiteral("id_entidade_dest")).AsFloat());
}

// Prepares subject and text once and hands over a function that builds the gateway's fields for a
// given address. That function captures the locals by reference, so it must not be kept beyond
// this call.
void TF_eDoc::enviarEmailNFSe(int idNota, const QString &nome, const QString &numero, double idEntidade)
{
    const QString assunto = QStringLiteral("Envio de Nota de Serviço Eletronica - ") + numero;
    const QString texto = QStringLiteral("Segue em anexo o XML e o PDF da Nota de Servico Eletronica, numero documento: ") + numero;
    enviarEmailsDestinatario(
        QStringLiteral("nfse"), nome, numero, idEntidade,
        [&](const QString &email) -> QList<QPair<QString, QString>> {
            return {{QStringLiteral("EmailTomador"), email},
                    {QStringLiteral("Handle"), TipoNFSe(cliente).handle(idNota)},
                    {QStringLiteral("CNPJ"), cnpjEmpresa(cliente)},
                    {QStringLiteral("NomeCidade"), cidadeNFSe()},
                    {QStringLiteral("EmailCCo"), QString()},
                    {QStringLiteral("EmailCC"), QString()},
                    {QStringLiteral("Assunto"), assunto},
                    {QStringLiteral("Texto"), texto}};
        },
        false, QStringLiteral("Não existe email cadastrado para destinatário: "));
}

} // namespace U_eDoc
