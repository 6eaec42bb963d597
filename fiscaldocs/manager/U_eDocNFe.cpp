// The NF-e row of the manager's dispatch: the selection check, the batch
// send and its results, the re-send of an EPEC note outside the mode, the
// resolve and the discard, and the EPEC documents window's button.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/U_eDocContingenciaEPEC.h"
#include "fiscaldocs/manager/U_eDocSQL.h"
#include "fiscaldocs/nfe/ConsultasNFe.h"
#include "fiscaldocs/nfe/EmissaoNFe.h"
#include "fiscaldocs/nfe/GanchosNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "fiscaldocs/nfe/TX2NFe.h"
#include "foundation/forms/U_Controles.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QRegularExpression>

namespace U_eDoc {

namespace {

// The numbers of the selected notes that are not in `situacao`.
QStringList numerosForaDaSituacao(Query &selecionadas, const QString &situacao)
{
    QStringList numeros;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next())
        if (selecionadas.FieldByName(QStringLiteral("situacao")).AsString() != situacao)
            numeros << selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString();
    // The cursor goes back to the first row because the callers share this query and would
    // otherwise find it at its end.
    selecionadas.First();
    return numeros;
}

// Inbound (tipo_documento 0) and outgoing (1) notes together.
bool selecaoMisturaEntradaEDevolucao(Query &selecionadas)
{
    bool entrada = false, saida = false;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        // Types other than 0 and 1 set neither flag, so they never make a selection count as
        // mixed.
        const int tipo = selecionadas.FieldByName(QStringLiteral("tipo_documento")).AsInteger();
        entrada |= tipo == 0;
        saida |= tipo == 1;
    }
    selecionadas.First();
    return entrada && saida;
}

} // namespace

// Shared by the NF-e and the NFS-e rows. It always examines Q_NFeSelecionada, so callers that
// receive a query must have been given that one.
bool TF_eDoc::verificaSelecaoEnvio(const QString &operacao)
{
    Query &selecionadas = *Q_NFeSelecionada;
    const TFormaEmissao forma = formaEmissaoSelecionada();
    const QStringList recusas =
        RecusasSelecaoNFe(operacao, selecionadas.RecordCount(),
                          numerosForaDaSituacao(selecionadas, operacao == QStringLiteral("E") ? QStringLiteral("D") : QStringLiteral("P")),
                          forma.codigo, motivoContingencia());
    // Each refusal gets its own dialog, so the clerk learns of all the problems in one attempt.
    for (const QString &recusa : recusas)
        Dialogs::MessageDlg(recusa, MsgDlgType::Warning, mbOK);
    return recusas.isEmpty();
}

// Runs the NF-e send with the hooks around it. The order matters: the romaneio is prepared before
// the batch, while billing, boletos and the integrations follow it. An exception skips the hooks
// still to come, but the grid is read again in either handler.
void TF_eDoc::enviarNFe(Query &selecionadas)
{
    GanchosNFe &ganchos = GanchosEnvioNFe();
    try {
        if (!verificaSelecaoEnvio(QStringLiteral("E")))
            return;
        RichProgresso->clear();
        // Read once, so that the hook before the send and those after it agree on whether this is
        // a romaneio.
        const bool romaneio = abaMostrando(TabSheetRomaneio);
        if (romaneio)
            ganchos.antesDoEnvioRomaneio(selecionadas);
        enviarLoteNFe(selecionadas);
        if (romaneio)
            ganchos.faturamentoEBoletos(selecionadas);
        exibirLog(QString(), clBlack);
        ganchos.boletosNotasAutorizadas(selecionadas);
        remarcarSelecionados(selecionadas);
        if (utilizaSistemaMonitoramento)
            ganchos.enviarMonitoramento(selecionadas);
        if (utilizaIntegracaoSafeTrace)
            ganchos.enviarSafeTrace(selecionadas);
        ganchos.integrarMonitoramentoViagem();
        // The selection is made afresh for this hook, which therefore receives the query reopened
        // after the send and not the rows as they stood before it.
        if (romaneio)
            ganchos.aposEnvioRomaneio(selecionarNFe());
    } catch (const Abort &) {
        // Whoever stopped the send has told the clerk why.
        remarcarSelecionados(selecionadas);
    } catch (const std::exception &e) {
        remarcarSelecionados(selecionadas);
        exibirLog(QString(), clRed);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

// Sends the selection as one batch and returns the reply of the last outcome only. The result is a
// default TRetornoManager when there is no outcome or the selection was mixed, so callers cannot
// read from it how the other notes fared.
TRetornoManager TF_eDoc::enviarLoteNFe(Query &selecionadas)
{
    TRetornoManager retorno;
    try {
        // The numbers are assigned on this side by atualizarNumeracaoNFe, so a gateway set to
        // number by itself is refused before any note is touched.
        if (retornaNumeroAutomatico(QStringLiteral("NFE")) == QStringLiteral("1"))
            throw Exception(TextoNumeracaoAutomatica());
        if (abaMostrando(TabSheetOrdemCompra) && selecaoMisturaEntradaEDevolucao(selecionadas)) {
            Dialogs::MessageDlg(QStringLiteral("Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!"),
                                MsgDlgType::Error, mbOK);
            return retorno;
        }
        QList<OperacoesNFe::NotaLote> notas;
        // Only id and number are known at this stage. The TX2 block and the key start empty and
        // are filled by prepara once the note has been taken.
        for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next())
            notas << OperacoesNFe::NotaLote{selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger(),
                                            selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString(), {}, {}};
        // Each note, once taken for the batch: its emission form, the
        // carrier rule, its number and key read back, its TX2 block.
        const auto prepara = [this, &selecionadas](OperacoesNFe::NotaLote &n) {
            // The loop above has left the query at its end, so the note's row must be located
            // before its fields are read or its number is updated.
            selecionadas.Locate(QStringLiteral("id_nota_fiscal"), Variant(n.id));
            TNFe nota;
            nota.id_nota = n.id;
            // Only a note recorded with emission form 1 takes the form selected on the screen; one
            // already recorded with another form keeps it.
            if (selecionadas.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 1)
                aplicarFormaEmissaoNFe(nota);
            validarRegraTransportadora(nota.id_nota);
            atualizarNumeracaoNFe(selecionadas, documentoAtual());
            // Must be the last step that changes the note, because the block is built after the
            // emission form and the number have been settled.
            montarTX2NFe(nota);
            n.tx2 = nota.NFe;
            n.chave = nota.chave_acesso;
        };
        // The second function serves a note that has to be sent again: it rebuilds the block
        // without repeating the emission form, the carrier rule or the numbering.
        const auto desfechos =
            operacoesNFe()->enviaLote(notas, prepara, [this](OperacoesNFe::NotaLote &n) { preparaReenvioNFe(n); });
        if (!desfechos.isEmpty())
            retorno = desfechos.last().leitura.retorno;
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        // Rethrown as Exception with the same text, so that callers meet one type; Abort has
        // already left through the handler above.
        throw Exception(QString::fromUtf8(e.what()));
    }
    return retorno;
}

// Each call builds a new object with the mode and the reason selected at that moment. A later
// change of the combo does not reach an object already handed out.
std::unique_ptr<OperacoesNFe> TF_eDoc::operacoesNFe()
{
    auto operacoes = std::make_unique<OperacoesNFe>(cliente, [this](const QString &texto, int cor) { exibirLog(texto, cor); });
    operacoes->tipo().setModo(formaEmissaoSelecionada().descricao, motivoContingencia());
    return operacoes;
}

void TF_eDoc::preparaReenvioNFe(OperacoesNFe::NotaLote &n)
{
    TNFe nota;
    nota.id_nota = n.id;
    montarTX2NFe(nota);
    n.tx2 = nota.NFe;
    // The key already held is kept when the rebuild brings none; overwriting it with an empty one
    // would lose the identification of the note.
    if (!nota.chave_acesso.isEmpty())
        n.chave = nota.chave_acesso;
}

// Puts the selected form in two places, the note in memory that is about to be written as TX2 and
// the stored note, so that both tell the same mode and reason.
void TF_eDoc::aplicarFormaEmissaoNFe(TNFe &nota)
{
    const TFormaEmissao forma = formaEmissaoSelecionada();
    nota.descricaoFormaEmissao = forma.descricao;
    setarFormaEmissaoNFe(nota.id_nota, forma.codigo, motivoContingencia());
}

QString TF_eDoc::impressoraEdoc() const
{
    return impressoraGateway();
}

void TF_eDoc::montarTX2NFe(TNFe &nota)
{
    ContextoTX2NFe contexto;
    // The environment is taken from the caption on the screen, so the label is an input of the
    // document here and not mere display. The status must have filled it before a note is built.
    contexto.ambiente = lblAmbiente->Caption();
    contexto.impressoraEdoc = impressoraEdoc();
    contexto.cliente = &cliente;
    // The leading :: reaches the free function; the same goes for montarTX2NFe below, whose plain
    // name would find this method instead.
    contexto.setarSituacaoNFeDigitacao = [](int id) { ::setarSituacaoNFeDigitacao(id); };
    ::montarTX2NFe(nota, contexto);
}

// Stores the XML of a reply as that of an authorised note, under situation "A", so it is meant for
// replies that carry an authorisation.
void TF_eDoc::gravarXMLNFe(const TRetornoManager &retorno)
{
    const int id = int(retorno.id_documento);
    operacoesNFe()->ciclo().guardaXml(id, QStringLiteral("NFe ") + retorno.numero_documento, QStringLiteral("A"),
                                      PedidoDaNota(retorno.chaveAcesso), retorno);
}

// Resolves the notes one by one, then refreshes the grid and runs the billing and cancellation
// hooks. A failure on one note is logged by the inner try and the next note follows; a failure
// outside it ends the whole run.
void TF_eDoc::resolverNFeFacade(DataSet &notas, const std::function<void(DataSet &)> &aCadaNota)
{
    GanchosNFe &ganchos = GanchosEnvioNFe();
    RichProgresso->clear();
    const TFormaEmissao forma = formaEmissaoSelecionada();
    // Only the form codes 1 and 3 may go on; the check comes before any note is held or any hook
    // is called.
    if (forma.codigo != 1 && forma.codigo != 3) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! Somente é possível utilizar o Resolve no modo Normal!"), MsgDlgType::Warning, mbOK);
        return;
    }
    try {
        if (verificaSelecaoEnvio(QStringLiteral("R"))) {
            for (notas.First(); !notas.Eof(); notas.Next()) {
                // The caller's function is optional and runs before the note is held, so it is
                // called even for a note that is then skipped as being in use.
                if (aCadaNota)
                    aCadaNota(notas);
                const int id = notas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger();
                const QString chave = notas.FieldByName(QStringLiteral("chave_acesso")).AsString().trimmed();
                // One hold per note, released at the end of its turn. A single hold for the whole
                // list would keep the later notes from other sessions during each consult.
                TravaDocumentosEdoc trava(TabelaNotaFiscal);
                if (!tomarParaResolver(trava, id, QStringLiteral("NFe ") + notas.FieldByName(QStringLiteral("numero_documento")).AsString(),
                                       [id] { return situacaoNFe(id); }))
                    continue;
                try {
                    operacoesNFe()->resolve({id, notas.FieldByName(QStringLiteral("numero_documento")).AsString(), chave, {}},
                                            [this](OperacoesNFe::NotaLote &n) { preparaReenvioNFe(n); });
                } catch (const std::exception &e) {
                    exibirLog(mensagemParaLog(e), clRed);
                }
                exibirLog(QString(), clBlack);
            }
        }
        // These closing steps stand outside the check of the selection, so they run after a
        // refused selection too.
        remarcarSelecionados(notas);
        ganchos.faturamentoEBoletos(notas);
        // A second pass over the list, made only after all the notes have been resolved and
        // billed.
        for (notas.First(); !notas.Eof(); notas.Next())
            ganchos.cancelamentoNota(notas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
    } catch (const std::exception &e) {
        remarcarSelecionados(notas);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

// Tries to hold the document and, when it is taken, tells the clerk both in the log and in a
// dialog. False means "skip this one", not an error, and the callers go on with the next.
bool TF_eDoc::tomarDocumento(TravaDocumentosEdoc &trava, int id, const QString &documento)
{
    if (trava.tenta(id))
        return true;
    const QString aviso = TextoDocumentoEmUso(documento);
    exibirLog(aviso, clRed);
    Dialogs::MessageDlg(aviso, MsgDlgType::Warning, mbOK);
    return false;
}

// The situation arrives as a function so that it is read after the hold is obtained; a value
// passed in would date from before it. When the situation is no longer "P" the hold stays with the
// caller's trava until that goes out of scope.
bool TF_eDoc::tomarParaResolver(TravaDocumentosEdoc &trava, int id, const QString &documento, const std::function<QString()> &situacao)
{
    if (!tomarDocumento(trava, id, documento))
        return false;
    // The send of another session may have ended between the check of the
    // selection and the hold.
    if (situacao() != QStringLiteral("P")) {
        exibirLog(documento + QStringLiteral(": não está mais em processamento."), clBlack);
        return false;
    }
    return true;
}

void TF_eDoc::btnExportaRomaneioExcelClick(QObject *)
{
    if (Q_Romaneio->Active() && !Q_Romaneio->IsEmpty())
        ExportaGrid(cxGridRomaneio);
}

void TF_eDoc::btnContingenciaClick(QObject *)
{
    // EPEC documents are transmitted from their own window only while the normal mode is selected.
    // The comparison ignores case, and Abort stops the click after the warning.
    if (formaEmissaoSelecionada().descricao.toUpper() != QStringLiteral("NORMAL")) {
        Dialogs::MessageDlg(QStringLiteral("A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique"),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    F_eDocContingenciaEPEC = Form::CreateForm<TF_eDocContingenciaEPEC>(this);
    try {
        F_eDocContingenciaEPEC->ShowModal();
    } catch (...) {
        // The window is freed and the shared pointer cleared on the failing path as well as on the
        // normal one, so that other code does not meet a pointer to a destroyed form.
        F_eDocContingenciaEPEC->Free();
        F_eDocContingenciaEPEC = nullptr;
        throw;
    }
    F_eDocContingenciaEPEC->Free();
    F_eDocContingenciaEPEC = nullptr;
}

} // namespace U_eDoc
