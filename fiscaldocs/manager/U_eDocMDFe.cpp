// The MDF-e row of the manager's dispatch: the entry for MDF-e, the list and
// the selection, the mode list, the send in one batch and the reading of its
// reply, the consult, resolve and discard, the situations a result sets, the
// service status and the mode change; then what follows the issue: closing,
// cancellation, driver inclusion, e-mail, the DAMDFE preview, the XML
// export, the observations of an MDF-e in typing and the MDF-e tab beside a
// shipping list or a trip.

#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/gateway/ServicosEdoc.h"
#include "foundation/forms/U_Erro.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/ModoEmissao.h"
#include "fiscaldocs/manager/U_eDocCancelamento.h"
#include "fiscaldocs/manager/U_eDocMDFeSQL.h"
#include "fiscaldocs/mdfe/RegrasMDFe.h"
#include "fiscaldocs/mdfe/SituacaoMDFe.h"
#include "fiscaldocs/mdfe/TipoMDFe.h"
#include "fiscaldocs/mdfe/TX2MDFe.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "fiscaldocs/nfe/EmissaoNFe.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace U_eDoc {

namespace {

// One row of the returns log for an MDF-e: the label, its number and what the
// gateway's reply said (its first 1,800 characters).
void registraRetornoMDFe(const QString &rotulo, const QString &numero, const LeituraEdoc &leitura)
{
    // The cut to 1,800 characters comes before the trim, so a reply that begins with blanks keeps
    // less text. The label brings its own separator: "Resolve MDFE - " with number 15 gives
    // "Resolve MDFE - 15 - " followed by the reason.
    TF_eDoc::Registra_Log_Retorno(QStringLiteral("F_eDoc"), QStringLiteral("insert"),
                                  rotulo + numero + QStringLiteral(" - ") + leitura.motivo.left(1800).trimmed());
}

// Closing first makes Open run the statement again, so the rows show the database as it is now.
// The cursor goes back to the start, and a caller in the middle of a loop over the same query
// would lose its place.
void reabre(Query &q)
{
    q.Close();
    q.Open();
}

// Does not return: the warning is shown and Abort is thrown, so a check can call it in a plain if
// with no return after it. The text has already been read by the clerk when the Abort leaves.
[[noreturn]] void avisaEInterrompe(const QString &texto)
{
    Dialogs::MessageDlg(texto, MsgDlgType::Warning, mbOK);
    throw Abort();
}

QString texto(const DataSet &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsString();
}

int idDe(const DataSet &q)
{
    return q.FieldByName(QStringLiteral("id_mdfe")).AsInteger();
}

// What the clerk reads of a driver the gateway did not take: refused with
// its text, or not known (the next inclusion may be refused as a
// duplicate while the gateway took this one).
QString TextoCondutorNaoIncluido(const QString &numero, const LeituraEdoc &leitura)
{
    // The one caller tests for acceptance first, so the replies that reach the second text are
    // those neither accepted nor in these two classes. They name the class, because the driver may
    // or may not be at the gateway.
    if (leitura.eh(ClasseResposta::Recusado) || leitura.eh(ClasseResposta::NaoMantido))
        return QStringLiteral("MDFe ") + numero + QStringLiteral(": condutor não incluído: ") + leitura.motivo;
    return QStringLiteral("MDFe ") + numero + QStringLiteral(": o Manager e-Doc não confirmou a inclusão do condutor (")
           + NomeDaClasse(leitura.classe) + QStringLiteral(": ") + leitura.motivo
           + QStringLiteral("); consulte os eventos da MDFe antes de incluí-lo de novo.");
}

} // namespace

// Builds the tab's queries, then the grid, which needs Q_MDFe to exist already. The driver search
// and the PDF preview are kept as function members: incluirCondutorMDFe and previewMDFe call
// whatever is set there.
void TF_eDoc::criarAbaMDFe()
{
    Q_MDFe = new Query(QStringLiteral("Data_Base"), this);
    // habilitaEdocViagem puts another statement into this same query, so a later reopening runs
    // whichever text was set last.
    Q_MDFe->SQL->SetText(QString::fromUtf8(U_eDocMDFeSQL::MDFe));
    // Ticks are edits of the cached rows; nothing is written back.
    Q_MDFe->SetCachedUpdates(true);
    // selecionarMDFe reopens this query after filling the IN list. The operations walk these rows,
    // read at that moment, and not the cached rows that carry the ticks in the grid.
    Q_MDFeSelecionado = new Query(QStringLiteral("Data_Base"), this);
    Q_MDFeSelecionado->SQL->SetText(QString::fromUtf8(U_eDocMDFeSQL::MDFeSelecionado));
    cxGridDBTVMDFe = gradeDeNotas(TabSheetMDFe, QStringLiteral("cxGridDBTVMDFe"), Q_MDFe, {
        {QStringLiteral("sel"), QString()}, {QStringLiteral("modelo_codigo_documento"), QStringLiteral("Mod")},
        {QStringLiteral("especie"), QStringLiteral("Esp")}, {QStringLiteral("serie"), QStringLiteral("Série")},
        {QStringLiteral("numero_mdfe"), QStringLiteral("Documento")}, {QStringLiteral("id_mdfe"), QStringLiteral("MDFe")},
        {QStringLiteral("descricao_situacao"), QStringLiteral("Situação")}, {QStringLiteral("modo"), QStringLiteral("Modo")},
        {QStringLiteral("descricao_tipo_emitente"), QStringLiteral("Tipo MDFe")},
        {QStringLiteral("emitente_id_entidade"), QString()}, {QStringLiteral("emitente_razao_social"), QStringLiteral("Emitente")},
        {QStringLiteral("veiculo1_placa"), QStringLiteral("Placa")}, {QStringLiteral("data_emissao"), QStringLiteral("Emissão")},
        {QStringLiteral("total_valor_mercadoria_transp"), QStringLiteral("Valor Carga")},
        {QStringLiteral("usuario_criacao"), QStringLiteral("Usuário Criação")},
        {QStringLiteral("total_quantidade_doc"), QStringLiteral("Qtd Doc.")},
        {QStringLiteral("usuario_cancelamento"), QStringLiteral("Usuário Cancelamento")},
        {QStringLiteral("data_cancelamento"), QStringLiteral("Data Cancelamento")},
        {QStringLiteral("chave_acesso"), QStringLiteral("Chave Acesso")}});
    cxGridDBTVMDFe->ColumnByField(QStringLiteral("id_mdfe"))->Visible = false;
    cxGridDBTVMDFe->ColumnByField(QStringLiteral("emitente_id_entidade"))->Visible = false;
    cxGridDBTVMDFe->ColumnByField(QStringLiteral("total_valor_mercadoria_transp"))->DisplayFormat = QStringLiteral("#,0.00");
    cxGridDBTVMDFe->ColumnByField(QStringLiteral("total_quantidade_doc"))->DisplayFormat = QStringLiteral("#,0");

    // A search closed with no choice gives a null Variant, which becomes an empty string here.
    // incluirCondutorMDFe takes the empty string as "nothing to do" and stops.
    pesquisarCondutor = [] {
        const Variant codigo = TF_PesquisaGlobal5->Open(QString::fromUtf8(U_eDocMDFeSQL::PesquisaCondutor), 1, 2, 3, pgWordSearch);
        return codigo.isNull() ? QString() : codigo.toString();
    };
    abrirPreviewMDFe = [this](const QString &arquivo) { abrirPdf(arquivo); };
    btnEncerra->OnClick = [this](QObject *s) { btnEncerraClick(s); };
    btnInserirCondutor->OnClick = [this](QObject *s) { btnInserirCondutorClick(s); };
    btnObservacaoMDFe->OnClick = [this](QObject *s) { btnObservacaoMDFeClick(s); };
}

// Fills the dispatch row for MDF-e. The functions capture nothing and receive the form as an
// argument, so the row is not tied to one form. Send and resolve get a selection made at the call;
// cancellation, e-mail, export and preview make their own inside.
void TF_eDoc::preencherTipoMDFe(TipoDocumentoEdoc &t)
{
    t.enviar = [](TF_eDoc &j) { j.enviarMDFe(j.selecionarMDFe()); };
    t.resolver = [](TF_eDoc &j) { j.resolverMDFe(j.selecionarMDFe()); };
    t.atualizarStatus = [](TF_eDoc &j) { j.atualizarStatusMDFe(); };
    t.alterarModo = [](TF_eDoc &j) { j.alterarModoMDFe(j.modoEmissaoMDFe().descricao); };
    t.cancelar = [](TF_eDoc &j) { j.cancelarMDFeFacade(); };
    t.reenviarEmail = [](TF_eDoc &j) { j.reenviarEmailMDFeFacade(); };
    t.exportarXml = [](TF_eDoc &j) { j.exportarXmlMDFeFacade(); };
    t.visualizar = [](TF_eDoc &j) { j.previewMDFe(); };
    t.imprimir = [](TF_eDoc &j) { j.imprimirMDFe(); };
}

// --- Entry, list and selection ----------------------------------------------------

void TF_eDoc::gerenciarMDFe()
{
    mostraSomente(TabSheetMDFe);
    Panel4->show();
    for (SpeedButton *b : {btnEncerra, btnPreview, btnExporta, btnObservacaoMDFe})
        b->SetVisible(true);
    // The hidden buttons are kept in a member, so the list of what this entry hid outlives the
    // call.
    ocultosPelaEntrada_ = {btnInserirCondutor, btnComprovante, btnInutiliza, btnDocumentos, btnTermoCompromisso, BtnCertificados,
                           btnExportaRomaneioExcel};
    for (SpeedButton *b : ocultosPelaEntrada_)
        b->SetVisible(false);
    LblDanfeDacte->SetCaption(QStringLiteral("DAMDFE"));
    cliente.setAba(AbaEdoc::MDFe);
    reabre(*Q_MDFe);
    // With no rows the entry ends here: the gateway is not prepared and the window is not opened,
    // although the tab and the buttons have already been set for MDF-e.
    if (Q_MDFe->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), MsgDlgType::Warning, mbOK);
        return;
    }
    // The cursor is on the first row after the reopening, so the company and the CNPJ of that row
    // set up the gateway for the whole list. The empty-list test above must therefore stay before
    // this call.
    prepararGateway(Q_MDFe->FieldByName(QStringLiteral("codigo_empresa")).AsInteger(),
                    Q_MDFe->FieldByName(QStringLiteral("emitente_cnpj")).Value(), QStringLiteral("mdfe"));
    carregarModosMDFe();
    ShowModal();
}

// The order of the two entries is a rule: modoEmissaoMDFe reads index 1 as contingency, and
// lerStatusMDFe sets the index from the gateway's reply. Inserting or swapping an entry changes
// the mode that is sent and recorded.
void TF_eDoc::carregarModosMDFe()
{
    comboModo->clear();
    comboModo->addItems({QStringLiteral("Normal"), QStringLiteral("Contingência")});
}

// Turns the combo into the code that is recorded and the word the gateway gets. Index 1 gives 2
// and "CONTINGENCIA"; any other index gives 1 and "NORMAL". The word has no accent, unlike the
// combo's entry, and exibirResultadoMDFe compares it letter by letter.
TFormaEmissao TF_eDoc::modoEmissaoMDFe() const
{
    TFormaEmissao forma;
    if (comboModo->ItemIndex() == 1) {
        forma.codigo = 2;
        forma.descricao = QStringLiteral("CONTINGENCIA");
    } else {
        forma.codigo = 1;
        forma.descricao = QStringLiteral("NORMAL");
    }
    forma.MotivoContingencia = motivoContingencia();
    return forma;
}

// Copies the ticks into the IN list and reads the ticked MDF-e back. Each call returns the same
// Q_MDFeSelecionado, so a reference taken from an earlier call is refreshed too and its cursor
// moves. The list's own cursor is left at the end.
Query &TF_eDoc::selecionarMDFe()
{
    // Emptied first, or the documents of the previous operation would stay in the IN list and be
    // processed along with the ones ticked now.
    ExcluiClausulaIn(ChaveDocumentos);
    // In the grid's order: the ticked rows of the list.
    for (Q_MDFe->First(); !Q_MDFe->Eof(); Q_MDFe->Next())
        if (Q_MDFe->FieldByName(QStringLiteral("sel")).AsString().trimmed() == QStringLiteral("1"))
            InsereClausulaIn(ChaveDocumentos, Q_MDFe->FieldByName(QStringLiteral("id_mdfe")).Value());
    reabre(*Q_MDFeSelecionado);
    return *Q_MDFeSelecionado;
}

// Tells the clerk the first reason found and returns false; it does not throw, so the caller has
// to test the result. The operation is "E" for sending and "R" for resolving, and the contingency
// reason is asked only for sending.
bool TF_eDoc::verificarSelecaoMDFe(const QString &operacao)
{
    const auto recusa = [](const QString &texto) {
        Dialogs::MessageDlg(texto, MsgDlgType::Warning, mbOK);
        return false;
    };
    if (Q_MDFeSelecionado->IsEmpty())
        return recusa(QStringLiteral("Atenção! Selecione um MDFe para prosseguir! "));
    // Any row returned refuses the whole selection: one MDF-e in the wrong situation among five
    // stops all five. The text then points to the other button, since what cannot be sent may need
    // resolving, and the reverse.
    if (!AbreSQL(U_eDocMDFeSQL::ForaDaSituacao, {{"operacao", Variant(operacao)}})->IsEmpty())
        return recusa(operacao == QStringLiteral("E")
                          ? QStringLiteral("Atenção! Somente é permitido enviar MDFe em Digitação!\r"
                                           "Utilize o botão resolver caso tenha MDFe em Processamento.")
                          : QStringLiteral("Atenção! Somente é permitido resolver MDFe em Processamento!\r"
                                           "Utilize o botão enviar caso tenha MDFe em Digitação."));
    // The reason is trimmed before the test, so one made only of blanks counts as missing.
    if (operacao == QStringLiteral("E") && modoEmissaoMDFe().codigo == 2 && motivoContingencia().trimmed().isEmpty())
        return recusa(QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! "));
    return true;
}

// Ends an operation on the list, whether it worked or failed. A transaction still open is rolled
// back first, so whatever must be kept has to be committed before this call. The processed rows
// are then matched to the list by id_mdfe.
void TF_eDoc::remarcarMDFe(DataSet &processados)
{
    if (Database *base = Database::FindDatabase(QStringLiteral("Data_Base")); base && base->InTransaction())
        base->Rollback();
    remarcarEm(Q_MDFe, processados, QStringLiteral("id_mdfe"));
}

// --- Send ----------------------------------------------------------------------------

void TF_eDoc::enviarMDFe(Query &selecionados)
{
    // An MDF-e without a shipping list skips this check, and an empty selection is left to
    // verificarSelecaoMDFe, which tells the clerk. The check stands before the try, so its Abort
    // leaves the method with no red line in the log and without marking the list again.
    if (!selecionados.IsEmpty() && !selecionados.FieldByName(QStringLiteral("sequencial_romaneio")).IsNull()) {
        const auto nota = AbreSQL(U_eDocMDFeSQL::NotaRomaneioNaoValida,
                                  {{"id_mdfe", selecionados.FieldByName(QStringLiteral("id_mdfe")).Value()},
                                   {"sequencial_romaneio", selecionados.FieldByName(QStringLiteral("sequencial_romaneio")).Value()}});
        if (!nota->IsEmpty())
            avisaEInterrompe(QStringLiteral("Atenção! Não foi possível transmitir MDFe: Documento ") + texto(*nota, "numero_mdfe")
                             + QStringLiteral("\rPossui nota(s) em que a situação não está Autorizada, Cancelada ou Contingência."));
    }
    try {
        if (!verificarSelecaoMDFe(QStringLiteral("E")))
            return;
        // Reading the status sets the mode combo, and modoEmissaoMDFe reads that combo. The batch
        // therefore goes out in the mode the gateway reports, even if the clerk had picked another
        // entry without changing the mode.
        if (!selecionados.IsEmpty())
            atualizarStatusMDFe();
        RichProgresso->clear();
        enviarLoteMDFe(selecionados);
        exibirLog(QString(), clBlack);
        remarcarMDFe(selecionados);
    } catch (const std::exception &e) {
        // Comes before the error line because it also rolls back a transaction the failure may
        // have left open.
        remarcarMDFe(selecionados);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

// Records the mode for the MDF-e in mdfe.id_mdfe, which must be set before, and leaves the mode's
// word in the object that gerarMDFe receives next. The :: in the last call is needed: without it
// the name would find this member and not the free function.
void TF_eDoc::gravarFormaEmissaoMDFe(TMDFe &mdfe, const QString &motivo)
{
    const TFormaEmissao forma = modoEmissaoMDFe();
    mdfe.descricaoFormaEmissao = forma.descricao;
    ::gravarFormaEmissaoMDFe(mdfe.id_mdfe, forma.codigo, motivo);
}

// Carries the mode now in the combo, for the send, the consult, the resolve and the discard.
// Closing, cancellation and driver inclusion create a plain TipoMDFe instead, with no mode defined
// by the screen.
TipoMDFe TF_eDoc::tipoMDFe() const
{
    TipoMDFe tipo;
    tipo.defineModo(modoEmissaoMDFe().descricao);
    return tipo;
}

// Identifies the MDF-e to the gateway by its key and the issuer's CNPJ. The key loses blanks at
// both ends and the CNPJ keeps only digits: "12.345.678/0001-90" becomes "12345678000190".
DocumentoPedido TF_eDoc::pedidoMDFe(const DataSet &mdfe)
{
    return {texto(mdfe, "chave_acesso").trimmed(), {}, {}, {}, QString(texto(mdfe, "emitente_cnpj")).remove(QRegularExpression(QStringLiteral("\\D")))};
}

// Reserves each MDF-e, records its mode and builds its text, then posts all the texts once and
// shows one outcome for each. A failure while the batch is being built throws before anything is
// posted, so one bad MDF-e holds back the whole batch.
void TF_eDoc::enviarLoteMDFe(Query &selecionados)
{
    try {
        // Tested before the batch number is drawn and before any MDF-e is reserved, so a refusal
        // here leaves nothing to undo.
        if (retornaNumeroAutomatico(QStringLiteral("MDFE")) == QStringLiteral("1"))
            throw Exception(QStringLiteral("Atenção! Operação não permitida!\r    O ducumento MDF-e está com numeração\r"
                                           "      automática ativa no ManagerEdoc."));
        exibirLog(QStringLiteral("Montando lote de envio MDFe..."), clBlack);
        // One number serves the whole batch and is handed to gerarMDFe for each MDF-e. The cast
        // keeps the text in plain digits: from a floating value, 1234567 would be written as
        // 1.23457e+06.
        const QString lote = QString::number(qint64(RetornaProximoSequencial(QStringLiteral("KAVRO_FIS.SQ_MDFE_NUMERO_LOTE"))));
        QStringList lote_tx2{QStringLiteral("Formato=tx2")};
        TMDFe mdfe;
        QList<CicloEdoc::DocumentoEnvio> documentos;
        // Held through the reading of the replies: no other session resolves them meanwhile.
        // A batch that stops before it is posted gives them back to typing.
        LoteEdocReservado reservados(ReservaEnvioMDFe);
        for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
            mdfe.id_mdfe = idDe(selecionados);
            const QString numero = texto(selecionados, "numero_mdfe");
            // The order of the turn counts: the reservation comes first, then the mode is
            // recorded, and only then is the text built, so that the text and the recorded mode
            // agree.
            reservados.reservar(mdfe.id_mdfe, QStringLiteral("MDFe ") + numero);
            gravarFormaEmissaoMDFe(mdfe, motivoContingencia());
            gerarMDFe(mdfe, lote);
            // The texts and the documents grow together, one of each per turn. The outcomes are
            // later matched to the documents by position, so an MDF-e must not enter one list
            // without the other.
            lote_tx2 << mdfe.MDFe;
            documentos << CicloEdoc::DocumentoEnvio{mdfe.id_mdfe, QStringLiteral("MDFe ") + numero, pedidoMDFe(selecionados)};
            exibirLog(QStringLiteral("MDFe ") + numero + QStringLiteral(" adicionado ao lote."), clBlack);
        }
        exibirLog(QStringLiteral("Enviando Lote...aguardando retorno da SEFAZ"), clBlack);
        // Marked as sent just before the post, not after it. If the connection fails halfway the
        // gateway may already hold the batch, and giving the MDF-e back to typing would let them
        // be changed and sent again.
        reservados.enviados();
        // The batch posted once, then each MDF-e consulted by its key: a
        // line of the reply's of another MDF-e is applied to none.
        TipoMDFe tipo = tipoMDFe();
        const QList<DesfechoCicloEdoc> desfechos = cicloEdoc(tipo).envia(documentos, lote_tx2, {});
        for (qsizetype i = 0; i < desfechos.size(); ++i) {
            // Drops the five characters of "MDFe " put in front when the document was listed:
            // "MDFe 123" gives "123". A change to that prefix has to be followed here.
            const QString deste = documentos.at(i).documento.mid(5);
            // The lifecycle returns a single reading per MDF-e, so the two rows of the returns
            // log, send and consult, carry the same text under different labels.
            registraRetornoMDFe(QStringLiteral("Retorno MDFE - "), deste, desfechos.at(i).leitura);
            registraRetornoMDFe(QStringLiteral("Consulta MDFE - "), deste, desfechos.at(i).leitura);
            exibirResultadoMDFe(desfechos.at(i), deste);
        }
    } catch (const Abort &) {
        // An Abort goes on with its own type. Other standard exceptions leave as an Exception with
        // the same text, which enviarMDFe writes in red.
        throw;
    } catch (const std::exception &e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
}

// --- Replies and situations --------------------------------------------------------------

DesfechoCicloEdoc TF_eDoc::consultarMDFe(int id, const DocumentoPedido &pedido, const QString &numero)
{
    // The consult runs first, as an argument, and its reading is then applied to the MDF-e under
    // the consult operation. Both steps use one lifecycle object, and the outcome returned is the
    // one shown.
    TipoMDFe tipo = tipoMDFe();
    CicloEdoc ciclo = cicloEdoc(tipo);
    const DesfechoCicloEdoc desfecho = ciclo.aplica(id, QStringLiteral("MDFe ") + numero, pedido, OperacaoEdoc::Consulta, ciclo.consulta(pedido));
    exibirResultadoMDFe(desfecho, numero);
    return desfecho;
}

// Leaves the decision to the lifecycle and only shows what it decided. The caller gets the outcome
// back and can see from it the situation reached.
DesfechoCicloEdoc TF_eDoc::descartarMDFe(int id, const DocumentoPedido &pedido, const QString &numero)
{
    TipoMDFe tipo = tipoMDFe();
    const DesfechoCicloEdoc desfecho = cicloEdoc(tipo).descarta(id, QStringLiteral("MDFe ") + numero, pedido);
    exibirResultadoMDFe(desfecho, numero);
    return desfecho;
}

// The lifecycle's outcome may call for no line at all, and then the log stays as it is. The
// contingency flag comes from the combo at the time of showing, not from the mode recorded for the
// MDF-e.
void TF_eDoc::exibirResultadoMDFe(const DesfechoCicloEdoc &desfecho, const QString &numero)
{
    if (const auto linha =
            LinhaDoDesfecho(desfecho, QStringLiteral("MDFe"), numero, modoEmissaoMDFe().descricao == QStringLiteral("CONTINGENCIA")))
        exibirLog(linha->texto, linha->cor);
}

// --- Resolve ---------------------------------------------------------------------------

void TF_eDoc::resolverMDFe(Query &selecionados)
{
    RichProgresso->clear();
    // Tested before the selection is looked at. Only code 1, the normal mode, may resolve, so in
    // contingency the clerk gets this warning even with nothing ticked.
    if (modoEmissaoMDFe().codigo != 1) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! Somente é possível utilizar o Resolve no modo Normal!"), MsgDlgType::Warning, mbOK);
        return;
    }
    try {
        if (!verificarSelecaoMDFe(QStringLiteral("R")))
            return;
        if (!selecionados.IsEmpty())
            atualizarStatusMDFe();
        for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
            const int id = idDe(selecionados);
            const QString numero = texto(selecionados, "numero_mdfe");
            // Declared inside the loop, so that each MDF-e is held for its own turn and not until
            // the whole list ends. One that cannot be taken is skipped and the next ones are still
            // resolved. The function passed along reads the situation again, as the selected row
            // may be old.
            TravaDocumentosEdoc trava(TabelaMDFe);
            if (!tomarParaResolver(trava, id, QStringLiteral("MDFe ") + numero, [id] { return situacaoMDFe(id); }))
                continue;
            resolverUmMDFe(id, pedidoMDFe(selecionados), numero);
            exibirLog(QString(), clBlack);
        }
        remarcarMDFe(selecionados);
    } catch (const std::exception &e) {
        remarcarMDFe(selecionados);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

// Asks the lifecycle to resolve one MDF-e. It takes no lock of its own: in the list resolverMDFe
// holds the MDF-e around this call.
DesfechoCicloEdoc TF_eDoc::resolverUmMDFe(int id, const DocumentoPedido &pedido, const QString &numero)
{
    exibirLog(QStringLiteral("Consultando MDFe ..."), clBlack);
    TipoMDFe tipo = tipoMDFe();
    DesfechoCicloEdoc desfecho = cicloEdoc(tipo).resolve(id, QStringLiteral("MDFe ") + numero, pedido);
    // Written before the standard text below is filled in, so the returns log keeps what the
    // gateway said and not the screen's wording.
    registraRetornoMDFe(QStringLiteral("Resolve MDFE - "), numero, desfecho.leitura);
    exibirLog(QStringLiteral("Processando retorno..."), clBlack);
    // Used only when the reply brought neither a description nor a reason. With either of them
    // present, the gateway's own words are shown.
    if (desfecho.leitura.retorno.descricaoRetorno.isEmpty() && desfecho.leitura.motivo.isEmpty())
        desfecho.leitura.retorno.descricaoRetorno = QStringLiteral("MDFe Resolvido, faça as correções e transmita novamente");
    exibirResultadoMDFe(desfecho, numero);
    return desfecho;
}

// --- Status and mode ------------------------------------------------------------------------

void TF_eDoc::atualizarStatusMDFe()
{
    consultarStatusGateway(QStringLiteral("mdfe"), [this](const QString &resposta) {
        lerStatusMDFe(resposta);
    });
}

// Puts the gateway's state on the screen, replacing the clerk's choice in the combo. The mode
// entry is used directly as the combo's index: 1 selects contingency and shows the box for the
// reason, another value hides the box.
void TF_eDoc::lerStatusMDFe(const QString &resposta)
{
    const StatusMDFe status = LeStatusMDFe(resposta);
    lblAmbiente->SetCaption(status.ambiente);
    comboModo->SetItemIndex(status.entradaModo);
    GroupBoxMotivoContingencia->setVisible(status.entradaModo == 1);
    lblSefaz->SetCaption(status.sefaz);
}

// Asks the gateway for the mode and checks its answer before the screen changes. The box for the
// reason and the success message are reached only if no step before them throws.
void TF_eDoc::alterarModoMDFe(const QString &modo)
{
    try {
        RichProgresso->clear();
        exibirLog(QStringLiteral("Solicitando alteração de modo ..."), clBlack);
        const RespostaServicoEdoc resposta = AlteraModoEdoc(cliente, QStringLiteral("mdfe"), modo);
        exibirLog(QStringLiteral("recuperando retorno ..."), clBlack);
        validarModo(ExigeAceito(resposta).texto);
        // Any word other than "NORMAL", in upper or lower case, counts as contingency.
        const bool contingencia = modo.toUpper() != QStringLiteral("NORMAL");
        GroupBoxMotivoContingencia->setVisible(contingencia);
        Dialogs::MessageDlg(contingencia ? QStringLiteral("Modo de Emissão alterado com sucesso para Contingência \r"
                                                          "Informe o Motivo da Contingência.")
                                         : QStringLiteral("Modo de Emissão alterado com sucesso para Normal"),
                            MsgDlgType::Information, mbOK);
    } catch (const std::exception &e) {
        Dialogs::MessageDlg(QStringLiteral("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\r")
                                + TraduzErro(e, this).Texto,
                            MsgDlgType::Error, mbOK);
        // After a failure the combo still shows what the clerk picked, which may not be the mode
        // in force. Reading the status again brings the combo and the reason box back to what the
        // gateway reports.
        atualizarStatusMDFe();
    }
}

// --- Closing ----------------------------------------------------------------------------------

void TF_eDoc::btnEncerraClick(QObject *) { encerrarFacade(); }

// Asks for confirmation before anything is read or locked. Failures from the list end here as red
// lines in the log and do not go further up.
void TF_eDoc::encerrarFacade()
{
    if (!abaMDFeAtiva())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja realmente Encerrar esta(s) MDFe(s)?"), MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    RichProgresso->clear();
    habilitarBotoes(false, false);
    // Enables the buttons again however the method ends, including when the error handling below
    // throws.
    const auto reabilita = qScopeGuard([this] { habilitarBotoes(true, false); });
    try {
        encerrarListaMDFe(selecionarMDFe());
    } catch (const std::exception &e) {
        remarcarMDFe(selecionarMDFe());
        exibirLog(QString(), clRed);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

// The ids are copied before the first closing, so the loop does not depend on the cursor of the
// shared selection. An MDF-e in the wrong situation or held elsewhere is passed over, but a failed
// closing throws and the ones after it are not tried.
void TF_eDoc::encerrarListaMDFe(Query &selecionados)
{
    atualizarStatusMDFe();
    QList<int> ids;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
        ids << idDe(selecionados);
    for (int id : ids)
        encerrarUmMDFe(id);
    remarcarMDFe(selecionados);
}

void TF_eDoc::encerrarUmMDFe(int id)
{
    // This text is shown and is also compared with the message of the lifecycle's exception
    // further down. If only one of the two wordings changes, a closing by another clerk would be
    // reported as an error.
    const QString naoAutorizada = QStringLiteral("Atenção! Somente é permitido encerrar uma MDFe na situação \"Autorizada\"!");
    // The situation is read from the database again, because the row may have changed since the
    // list was loaded. Only A goes on, before any lock is taken.
    const auto dados = AbreSQL(U_eDocMDFeSQL::EncerramentoMDFe, {{"id_mdfe", Variant(id)}});
    if (texto(*dados, "situacao_mdfe") != QStringLiteral("A")) {
        Dialogs::MessageDlg(naoAutorizada, MsgDlgType::Warning, mbOK);
        return;
    }
    const QString chave = texto(*dados, "chave_acesso");
    const QString documento = QStringLiteral("MDFe ") + texto(*dados, "numero_mdfe");
    TravaDocumentosEdoc trava(TabelaMDFe);
    if (!tomarDocumento(trava, id, documento))
        return;
    exibirLog(QStringLiteral("Configurando Encerramento..."), clBlack);
    exibirLog(QStringLiteral("Carregando dados Encerramento..."), clBlack);
    exibirLog(QStringLiteral("Recebendo Retorno..."), clBlack);
    // The MDF-e is in processing while the gateway closes it: only its
    // answer, or its consult, ends it closed or back authorised.
    TipoMDFe tipo;
    DesfechoCicloEdoc desfecho;
    try {
        // The final "E" is the situation an accepted closing leads to, and the test after the
        // reply looks for the same letter. The event sequence is fixed at 1, whereas driver
        // inclusions number theirs.
        desfecho = cicloEdoc(tipo).eventoDoDocumento(
            id, documento, {chave, {}, {}, {}, texto(*dados, "cnpj")}, QStringLiteral("encerra"),
            {{QStringLiteral("ChaveNota"), chave},
             {QStringLiteral("DHEvento"), texto(*dados, "data_hora_evento")},
             {QStringLiteral("NumProtocolo"), texto(*dados, "numero_protocolo")},
             {QStringLiteral("SequenciaEvento"), QStringLiteral("1")},
             {QStringLiteral("DataEncerramento"), texto(*dados, "data_encerramento_mdfe")},
             {QStringLiteral("CodUfEncerramento"), texto(*dados, "emitente_uf_codigo_ibge")},
             {QStringLiteral("CodMunicipioEncerramento"), texto(*dados, "emitente_municipio_codigo")}},
            QStringLiteral("E"));
    } catch (const Exception &e) {
        // Another clerk closed or cancelled it meanwhile.
        if (e.message() != naoAutorizada)
            throw;
        // Reached only when the exception carries exactly the text above. It ends as a warning, so
        // the loop goes on to the next MDF-e.
        Dialogs::MessageDlg(naoAutorizada, MsgDlgType::Warning, mbOK);
        return;
    }
    exibirLog(QStringLiteral("Processando retorno..."), clBlack);
    if (desfecho.situacao == QStringLiteral("E")) {
        exibirResultadoMDFe(desfecho, texto(*dados, "numero_mdfe"));
        return;
    }
    // Anything other than E is a failure here, even if the gateway gave no clear refusal. The
    // exception adds the document and the reason, stops the rest of the list and becomes the red
    // line that this message points to.
    Dialogs::MessageDlg(QStringLiteral("Ocorreu um erro durante o Encerramento da MDFe.\rVerifique a mensagem destacada em vermelho "
                                       "no campo \"Progresso\" !"),
                        MsgDlgType::Error, mbOK);
    throw Exception(documento + QStringLiteral(": ") + desfecho.leitura.motivo);
}

// --- Cancellation -----------------------------------------------------------------------------

void TF_eDoc::verificarCancelamentoMDFe(Query &selecionados)
{
    verificaSelecaoPorSituacao(selecionados, {QStringLiteral("situacao_mdfe"), QStringLiteral("numero_mdfe"), QStringLiteral("AE"),
                                              QStringLiteral("Não é permitido o cancelamento da(s) MDFe(s) "),
                                              QStringLiteral(" pois somente é permitido o cancelamento de MDFe Autorizadas! "),
                                              QStringLiteral("Atenção! Selecione uma MDFe para prosseguir! ")});
}

// Creates the justification window, lets the list method use it, and destroys it on leaving. The
// window is reached through a global pointer, so the pointer is cleared together with it and no
// later code finds a destroyed form.
void TF_eDoc::cancelarMDFeFacade()
{
    Query &selecionados = selecionarMDFe();
    verificarCancelamentoMDFe(selecionados);
    if (Dialogs::MessageDlg(QStringLiteral("Deseja realmente Cancelar esta(s) MDFe(s)?"), MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    F_eDocCancelamento = Form::CreateForm<TF_eDocCancelamento>(this);
    const auto libera = qScopeGuard([] {
        F_eDocCancelamento->Free();
        F_eDocCancelamento = nullptr;
    });
    // Starts from fresh data, so the confirmation and justification of an earlier cancellation
    // cannot count for this one.
    vDadosCancelamento = DadosCancelamento();
    RichProgresso->clear();
    habilitarBotoes(false, false);
    try {
        cancelarListaMDFe(selecionados);
    } catch (const Abort &) {
        // An Abort marks the list again but writes nothing in the log, unlike the other failures
        // below.
        remarcarMDFe(selecionarMDFe());
    } catch (const std::exception &e) {
        remarcarMDFe(selecionarMDFe());
        exibirLog(QString(), clRed);
        exibirLog(QString::fromUtf8(e.what()), clRed);
    }
}

// Asks for the justification once and uses it for every selected MDF-e. Without the clerk's
// confirmation it leaves before the gateway is contacted. An MDF-e whose cancellation fails
// throws, and those after it are not tried.
void TF_eDoc::cancelarListaMDFe(Query &selecionados)
{
    F_eDocCancelamento->MemoJustificativaCancelamento->clear();
    F_eDocCancelamento->ShowModal();
    if (!vDadosCancelamento.confirmado)
        return;
    atualizarStatusMDFe();
    QList<int> ids;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
        ids << idDe(selecionados);
    for (int id : ids)
        cancelarUmMDFe(id);
    remarcarMDFe(selecionados);
}

void TF_eDoc::cancelarUmMDFe(int id)
{
    const QString naoAutorizada = QStringLiteral("Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!");
    const auto dados = AbreSQL(U_eDocMDFeSQL::CancelamentoMDFe, {{"id_mdfe", Variant(id)}});
    const QString documento = QStringLiteral("MDFe ") + texto(*dados, "numero_mdfe");
    TravaDocumentosEdoc trava(TabelaMDFe);
    // The lock is tried only for an MDF-e that is authorised. One in another situation goes on to
    // the warning below, so the clerk reads the real reason and not that the document is taken.
    if (texto(*dados, "situacao_mdfe") == QStringLiteral("A") && !tomarDocumento(trava, id, documento))
        return;
    if (texto(*dados, "situacao_mdfe") != QStringLiteral("A")) {
        Dialogs::MessageDlg(naoAutorizada, MsgDlgType::Warning, mbOK);
        return;
    }
    // Cleared before the gateway is asked: if the event throws, the message of an earlier MDF-e
    // does not remain as if it belonged to this one.
    ultimaMensagemCancelamentoMDFe.clear();
    // cancelarListaMDFe has already stopped without a confirmation; the test here holds for a call
    // that comes directly to this method.
    if (!vDadosCancelamento.confirmado)
        return;
    exibirLog(QStringLiteral("Configurando Cancelamento..."), clBlack);
    exibirLog(QStringLiteral("Carregando dados Cancelamento..."), clBlack);
    exibirLog(QStringLiteral("Recebendo Retorno..."), clBlack);
    const QString chave = texto(*dados, "chave_acesso");
    TipoMDFe tipo;
    DesfechoCicloEdoc desfecho;
    try {
        // P only from A, the clerk's justification kept until the MDF-e ends
        // cancelled or back authorised: another clerk's cancellation or
        // closing meanwhile is told the same as above.
        desfecho = cicloEdoc(tipo).cancela(id, documento, {chave, {}, {}, {}, texto(*dados, "cnpj")},
                                           {{QStringLiteral("ChaveNota"), chave},
                                            {QStringLiteral("Justificativa"), vDadosCancelamento.justificativa},
                                            {QStringLiteral("DHEvento"), texto(*dados, "data_hora_evento")}},
                                           {vDadosCancelamento.justificativa, QString(), QString()});
    } catch (const Exception &e) {
        // The lifecycle's refusal is recognised by its text alone, which must equal the one at the
        // top of this method. Other exceptions go on to the facade and are logged in red.
        if (e.message() != naoAutorizada)
            throw;
        Dialogs::MessageDlg(naoAutorizada, MsgDlgType::Warning, mbOK);
        return;
    }
    // Kept before the situation is tested, so the gateway's reason is available after a refusal as
    // well as after a cancellation.
    ultimaMensagemCancelamentoMDFe = desfecho.leitura.motivo;
    if (desfecho.situacao == QStringLiteral("C")) {
        exibirLog(QString(), clGreen);
        exibirLog(ultimaMensagemCancelamentoMDFe, clGreen);
        return;
    }
    // Refused (back to A by the gateway's consult) or left in processing,
    // told in red by the lifecycle: the clerk reads why.
    throw Exception(desfecho.situacao == QStringLiteral("A") ? desfecho.leitura.motivo
                                                             : TextoCancelamentoSemResposta(documento, desfecho.leitura.motivo));
}

// --- Driver inclusion -----------------------------------------------------------------------------

void TF_eDoc::btnInserirCondutorClick(QObject *)
{
    // Called for its effect: it fills the IN list and incluirCondutorMDFe then reopens
    // Q_MDFeSelecionado, so the returned query is not needed here.
    selecionarMDFe();
    incluirCondutorMDFe();
}

// Includes one driver in each selected MDF-e, with the IN list already filled by the caller. Each
// MDF-e has a transaction of its own, so those finished before a failure keep their driver.
void TF_eDoc::incluirCondutorMDFe()
{
    // With no search function set, or no driver chosen, the code is empty and the method ends
    // without a word in the log.
    const QString codigo = pesquisarCondutor ? pesquisarCondutor() : QString();
    if (codigo.isEmpty())
        return;
    const auto condutor = AbreSQL(U_eDocMDFeSQL::DadosCondutorMDFe, {{"codigo", Variant(codigo)}});
    exibirLog(QStringLiteral("Configurando a Inserção do Condutor..."), clBlack);
    if (condutor->IsEmpty()) {
        exibirLog(QStringLiteral("Condutor ") + codigo + QStringLiteral(" não localizado..."), clRed);
        return;
    }
    Query &selecionados = *Q_MDFeSelecionado;
    reabre(selecionados);
    Database &base = BaseEdoc();
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
        // The first MDF-e that is not authorised ends the whole loop, not just its turn. Drivers
        // already committed for the ones before it stay.
        if (texto(selecionados, "situacao_mdfe") != QStringLiteral("A")) {
            Dialogs::MessageDlg(QStringLiteral("Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação "
                                               "\"Autorizada\"!"),
                                MsgDlgType::Warning, mbOK);
            RichProgresso->clear();
            return;
        }
        exibirLog(QStringLiteral("Configurando a Inserção do Condutor..."), clBlack);
        const int id = idDe(selecionados);
        try {
            OwnTransaction transacao(base);
            // The MDF-e is held until the driver is written: two inclusions
            // of one MDF-e take their turns and send sequences of their own.
            const int sequencia = proximaSequenciaCondutorMDFe(id);
            exibirLog(QStringLiteral("Carregando dados Condutor..."), clBlack);
            exibirLog(QStringLiteral("Recebendo Retorno..."), clBlack);
            // The event never moves the MDF-e; only its acceptance writes the driver.
            TipoMDFe tipo;
            const DesfechoCicloEdoc desfecho = cicloEdoc(tipo).eventoDoDocumento(
                id, QStringLiteral("MDFe ") + texto(selecionados, "numero_mdfe"), pedidoMDFe(selecionados), QStringLiteral("inccond"),
                {{QStringLiteral("ChaveNota"), texto(selecionados, "chave_acesso")},
                 {QStringLiteral("DHEvento"), texto(selecionados, "data_hora_evento")},
                 {QStringLiteral("NumProtocolo"), texto(selecionados, "numero_protocolo")},
                 {QStringLiteral("SequenciaEvento"), QString::number(sequencia)},
                 {QStringLiteral("Documento"), QStringLiteral("ICO")},
                 {QStringLiteral("NomeCondutor"), texto(*condutor, "nome")},
                 {QStringLiteral("CPFCondutor"), texto(*condutor, "cpf_cnpj")}},
                QString());
            // Only acceptance goes past this line. A refusal and an unclear answer both throw
            // inside the transaction, so it is rolled back and no driver is written for this
            // MDF-e.
            if (!desfecho.leitura.eh(ClasseResposta::Aceito))
                throw Exception(TextoCondutorNaoIncluido(texto(selecionados, "numero_mdfe"), desfecho.leitura));
            // Writes the same sequence number that went out in the event, so the stored driver can
            // be matched to it. The commit that follows ends the hold on the MDF-e.
            gravarCondutorMDFe(id, condutor->FieldByName(QStringLiteral("id_entidade")).Value(), texto(*condutor, "nome"),
                               texto(*condutor, "cpf_cnpj"), sequencia);
            transacao.Commit();
        } catch (...) {
            // The failure may have come after the transaction had already ended, so it is tested
            // before the rollback. The original exception then goes on unchanged, and the
            // remaining MDF-e are not tried.
            if (base.InTransaction())
                base.Rollback();
            throw;
        }
    }
}

// --- E-mail ---------------------------------------------------------------------------------------

void TF_eDoc::verificaSelecaoReenviarEmailMDFe(Query &selecionados)
{
    // The letters "AC" are the situations that pass, authorised and cancelled, as the message
    // says. The two pieces of text go around the numbers of the MDF-e that do not.
    verificaSelecaoPorSituacao(
        selecionados,
        {QStringLiteral("situacao_mdfe"), QStringLiteral("numero_mdfe"), QStringLiteral("AC"), QStringLiteral("Para a(s) mdfe(s) "),
         QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de MDFes Autorizadas ou Canceladas! "),
         QStringLiteral("Atenção! Selecione uma MDFe para prosseguir! ")});
}

void TF_eDoc::reenviarEmailMDFeFacade()
{
    Query &selecionados = selecionarMDFe();
    verificaSelecaoReenviarEmailMDFe(selecionados);
    if (Dialogs::MessageDlg(QStringLiteral("Deseja reenviar o email da MDFe?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    RichProgresso->clear();
    habilitarBotoes(false, false);
    // Selects again after the question, so the rows are those of the moment of sending. The
    // earlier reference points to the same query and is refreshed with it.
    gerenciaReenvioEmailsMDFe(selecionarMDFe());
}

void TF_eDoc::gerenciaReenvioEmailsMDFe(Query &selecionados)
{
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
        enviarEmailMDFe(texto(selecionados, "chave_acesso"), idDe(selecionados), texto(selecionados, "numero_mdfe"));
}

// Gives enviarEmails three functions: one lists the addresses, one builds the request for an
// address and one words the log line. Two of them hold references to this method's parameters, so
// they must not be kept and called after it returns.
void TF_eDoc::enviarEmailMDFe(const QString &chave, int id, const QString &numero)
{
    enviarEmails(
        QStringLiteral("mdfe"),
        [id] {
            QStringList enderecos;
            const auto q = AbreSQL(U_eDocMDFeSQL::MDFeEmail, {{"id_mdfe", Variant(id)}});
            // The address is taken from the first column by position, so the statement must keep
            // it there. An MDF-e with no address gives an empty list.
            for (q->First(); !q->Eof(); q->Next())
                enderecos << q->Fields(0).AsString();
            return enderecos;
        },
        [&chave](const QString &email) -> QList<QPair<QString, QString>> {
            return {{QStringLiteral("EmailDestinatario"), email},
                    {QStringLiteral("ChaveNota"), chave},
                    {QStringLiteral("EmailCCo"), QString()},
                    {QStringLiteral("EmailCC"), QString()},
                    {QStringLiteral("Assunto"), QStringLiteral("Envio de Manifesto Eletrônico de Documentos Fiscais")},
                    {QStringLiteral("Texto"), QStringLiteral("Segue em anexo o XML e o PDF do Manifesto Eletrônico de Documentos Fiscais")},
                    {QStringLiteral("AnexaPDF"), QStringLiteral("1")}};
        },
        [&numero](const QString &resposta, const QString &email) {
            // For MDF-e 15 the line reads as the gateway's reply, then "! MDFe: 15 ! Destinatário
            // :" and the address.
            return resposta + QStringLiteral("! MDFe: ") + numero + QStringLiteral(" ! Destinatário :") + email;
        },
        QString());
}

// --- Observations ----------------------------------------------------------------------------------

void TF_eDoc::verificarObservacaoMDFe(Query &selecionados)
{
    if (selecionados.IsEmpty())
        avisaEInterrompe(QStringLiteral("Selecione um mdfe para prosseguir!"));
    // Every selected MDF-e must be in typing: a single one in another situation interrupts the
    // operation before the observations are opened.
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
        if (texto(selecionados, "situacao_mdfe") != QStringLiteral("D"))
            avisaEInterrompe(QStringLiteral("Somente é permitido alterar observações de MDFe em digitaçao!"));
    // The loop above leaves the cursor past the last row. Without going back,
    // btnObservacaoMDFeClick would not read the id from a valid row.
    selecionados.First();
}

void TF_eDoc::btnObservacaoMDFeClick(QObject *)
{
    Query &selecionados = selecionarMDFe();
    verificarObservacaoMDFe(selecionados);
    // The id is that of the current row, so with several MDF-e ticked the observations opened are
    // those of the first.
    mostraObservacoes(Variant(), selecionados.FieldByName(QStringLiteral("id_mdfe")).Value());
}

// --- Preview and XML export ---------------------------------------------------------------------------

void TF_eDoc::previewMDFe()
{
    habilitarBotoes(false, false);
    // The buttons come back on every way out, including the Abort for an empty selection just
    // below.
    const auto reabilita = qScopeGuard([this] { habilitarBotoes(true, false); });
    Query &selecionados = selecionarMDFe();
    if (selecionados.IsEmpty())
        avisaEInterrompe(QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"));
    QStringList naoImpressos, arquivos;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
        const QString situacao = texto(selecionados, "situacao_mdfe");
        // Closed, authorised and cancelled MDF-e can be shown, and so can any whose form of issue
        // is not 1, whatever its situation. One in typing with form 2, contingency, passes; the
        // same one with form 1 is left out and its number is told.
        const bool imprimivel = situacao == QStringLiteral("E") || situacao == QStringLiteral("A") || situacao == QStringLiteral("C")
                                || selecionados.FieldByName(QStringLiteral("forma_emissao")).AsInteger() != 1;
        if (!imprimivel) {
            naoImpressos << texto(selecionados, "numero_mdfe");
            continue;
        }
        const QString chave = texto(selecionados, "chave_acesso");
        // The list of files is handed over to be filled by the download, and the code below
        // decides by it whether there is anything to show.
        baixarPdfGateway(QStringLiteral("mdfe"),
                         {{QStringLiteral("ChaveNota"), chave}, {QStringLiteral("Url"), QStringLiteral("1")}}, chave, arquivos);
    }
    const QString naoAutorizados = QStringLiteral("Os Documentos ") + naoImpressos.join(QStringLiteral(", "))
                                   + QStringLiteral(" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!");
    // Without a file there is nothing to merge, so the clerk gets only the warning and the preview
    // is not opened.
    if (arquivos.isEmpty()) {
        Dialogs::MessageDlg(naoAutorizados, MsgDlgType::Warning, mbOK);
        return;
    }
    if (!naoImpressos.isEmpty())
        Dialogs::MessageDlg(naoAutorizados + QStringLiteral("\rOS outros Documentos Selecionados foram impressos!"), MsgDlgType::Warning,
                            mbOK);
    // The printable ones are shown also when some were not.
    const QString nome = QStringLiteral("MDFe") + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmss"))
                         + QStringLiteral(".pdf");
    // The files are merged into one PDF, so the preview opens once however many MDF-e were
    // selected. The name carries the time to the second, which sets apart previews made at
    // different moments.
    abrirPreviewMDFe(MesclaArquivosPDF(arquivos, nome));
}

void TF_eDoc::verificaSelecaoExportaXMLMDFe(Query &selecionados)
{
    verificaSelecaoPorSituacao(
        selecionados,
        {QStringLiteral("situacao_mdfe"), QStringLiteral("numero_mdfe"), QStringLiteral("AC"), QStringLiteral("O(s) MDFe(s) "),
         QStringLiteral(" selecionado(s) não podem ser exportados! Somente é permitido exportar XML de MDFes Autorizados ou Cancelados! "),
         QStringLiteral("Atenção! Selecione uma MDFe para prosseguir! ")});
}

void TF_eDoc::exportarXmlMDFeFacade()
{
    Query &selecionados = selecionarMDFe();
    verificaSelecaoExportaXMLMDFe(selecionados);
    // The work is passed as a function that receives the folder. It selects again when it runs, so
    // the keys exported come from rows read at that time and not from those checked before.
    exportarXmlSelecao([this](const QString &pasta) {
        Query &mdfe = selecionarMDFe();
        for (mdfe.First(); !mdfe.Eof(); mdfe.Next())
            exportarXMLMDFe(texto(mdfe, "chave_acesso"), pasta);
    });
}

void TF_eDoc::exportarXMLMDFe(const QString &chave, const QString &pasta)
{
    exportarXmlDocumento(QStringLiteral("mdfe"), {{QStringLiteral("ChaveNota"), chave}}, pasta, chave);
}

// --- The MDF-e tab beside a shipping list or a trip ----------------------------------------------------

void TF_eDoc::verificarMDFeViagem(double sequencialRomaneio, double idViagem)
{
    // Only looks for an MDF-e of the shipping list or trip. With none found, Q_MDFe keeps its
    // statement and its rows, and the tab is left as it was.
    const auto mdfe = AbreSQL(U_eDocMDFeSQL::VerificaFatViaMDFe,
                              {{"sequencial_romaneio", Variant(sequencialRomaneio)}, {"id_cte_viagem", Variant(idViagem)}});
    if (!mdfe->IsEmpty())
        habilitaEdocViagem(sequencialRomaneio, idViagem);
}

void TF_eDoc::habilitaEdocViagem(double sequencialRomaneio, double idViagem)
{
    // Closed before its statement is replaced, then opened with both parameters set. The new
    // statement stays in Q_MDFe afterwards, so later reopenings list the MDF-e of this shipping
    // list or trip.
    Q_MDFe->Close();
    Q_MDFe->SQL->SetText(QString::fromUtf8(U_eDocMDFeSQL::MDFeRomaneioViagem));
    Q_MDFe->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsFloat(sequencialRomaneio);
    Q_MDFe->ParamByName(QStringLiteral("id_cte_viagem")).SetAsFloat(idViagem);
    Q_MDFe->Open();
    if (!Q_MDFe->IsEmpty())
        mostraAba(TabSheetMDFe, true);
}

void TF_eDoc::viagemSelecionadaMudou(double idViagem)
{
    // Two cases need no search: the shipping list tab is the one in view, or the trip is the same
    // as last time, which avoids running the queries again for a repeated notice.
    if (abaVisivel(TabSheetRomaneio) || idViagem == v_sequencial_viagem_selecionada)
        return;
    // Recorded before the search, so a trip without an MDF-e is not looked up again while it stays
    // selected. The zero passed next stands in the place of the shipping list, since only the trip
    // is known here.
    v_sequencial_viagem_selecionada = idViagem;
    verificarMDFeViagem(0, idViagem);
}

} // namespace U_eDoc
