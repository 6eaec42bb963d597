// The CT-e row of the manager's dispatch: the entry for CT-e, the mode list,
// the selection and its checks, the send in one batch or one by one, the
// consult, resolve and discard, the situations a result sets, the service
// status and the mode change, the XML export and the e-mail re-send.

#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/gateway/ServicosEdoc.h"
#include "foundation/forms/U_Erro.h"

#include "fiscaldocs/cte/SituacaoCTe.h"
#include "fiscaldocs/cte/TipoCTe.h"
#include "fiscaldocs/cte/TX2CTe.h"
#include "fiscaldocs/cte/VerificacoesCTe.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/U_eDocCTeSQL.h"
#include "fiscaldocs/manager/ModoEmissao.h"
#include "fiscaldocs/nfe/EmissaoNFe.h"
#include "fiscaldocs/windows/U_Inutilizacao_CTe.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QFile>
#include <QRegularExpression>

namespace U_eDoc {

namespace {

constexpr int ChaveCTe = 15;

// Sent as "Campos" in the batch send, where the gateway is asked for these columns filtered by
// batch number. The two literals are joined into one string, so the comma ending the first keeps
// nprotcanc a separate name.
const char *const CamposConsultaLoteCTe =
    "nprotenvio,chave,cstat,xmotivo,situacao,envemail,emailtomador,dtCancelamento,dtAutorizacao,nct,serie,nprotcanc,"
    "xmlcteautorizado";

// Closing first makes Open run the statement again, so the rows follow what the IN-list holds now
// and not what it held at the last opening.
void reabre(Query &q)
{
    q.Close();
    q.Open();
}

// Goes through text, so null, blank or non-numeric content all give 0 and the callers need no null
// test. "1" gives 1, while "1,00" does not parse as an integer and gives 0.
int inteiro(const Field &f)
{
    return f.IsNull() ? 0 : f.AsString().trimmed().toInt();
}

} // namespace

// Only creates the queries and the grid; no statement runs here. gerenciarCTe opens Q_Cte,
// selecionarCTe opens Q_CTeSelecionado and enviarEmailCTe opens Q_email, so this has to run before
// any of them.
void TF_eDoc::criarAbaCTe()
{
    Q_Cte = new Query(QStringLiteral("Data_Base"), this);
    Q_Cte->SQL->SetText(QString::fromUtf8(SqlCTe));
    // Ticks are edits of the cached rows; nothing is written back.
    Q_Cte->SetCachedUpdates(true);
    Q_CTeSelecionado = new Query(QStringLiteral("Data_Base"), this);
    Q_CTeSelecionado->SQL->SetText(QString::fromUtf8(SqlCTeSelecionado));
    Q_email = new Query(QStringLiteral("Data_Base"), this);
    Q_email->SQL->SetText(QString::fromUtf8(SqlEmailEntidade));
    Q_CtePendenteAverbacaoSeguro = new Query(QStringLiteral("Data_Base"), this);
    Q_CtePendenteAverbacaoSeguro->SQL->SetText(QString::fromUtf8(SqlCtePendenteAverbacaoSeguro));
    // Each pair is a field of SqlCTe and its column caption. A field renamed in the statement has
    // to be renamed here too.
    cxGridDBTCTeAvulso = gradeDeNotas(TabSheetCTe, QStringLiteral("cxGridDBTCTeAvulso"), Q_Cte, {
        {QStringLiteral("sel"), QString()}, {QStringLiteral("serie"), QStringLiteral("Série")},
        {QStringLiteral("numero_documento"), QStringLiteral("Documento")}, {QStringLiteral("descricao_tipo_cte"), QStringLiteral("Tipo")},
        {QStringLiteral("situacao_nota"), QStringLiteral("Situação")}, {QStringLiteral("modo"), QStringLiteral("Modo")},
        {QStringLiteral("nome"), QStringLiteral("Emitente")}, {QStringLiteral("data_emissao"), QStringLiteral("Emissão")},
        {QStringLiteral("valor_total"), QStringLiteral("Valor Prestação")},
        {QStringLiteral("valor_total_carga"), QStringLiteral("Valor Carga")},
        {QStringLiteral("chave_acesso"), QStringLiteral("Chave de Acesso")}, {QStringLiteral("protocolo"), QStringLiteral("Protocolo")},
        {QStringLiteral("numero_averbacao"), QStringLiteral("Averbação")},
        {QStringLiteral("situacao_averbacao"), QStringLiteral("Sit. Averbação")}});
    // The cargo value comes from the table as stored, so the column fixes its look: 1234.5 shows
    // with a thousands separator and two decimals. The lookup works only after the grid has been
    // built with that column.
    cxGridDBTCTeAvulso->ColumnByField(QStringLiteral("valor_total_carga"))->DisplayFormat = QStringLiteral("#,0.00");
}

// Fills the table of actions for CT-e. The lambdas capture nothing and receive the window as an
// argument, and the selection and the mode are read when the action runs, so each click works on
// the current ticks and the current combo.
void TF_eDoc::preencherTipoCTe(TipoDocumentoEdoc &t)
{
    t.enviar = [](TF_eDoc &j) { j.enviarCTeFacade(j.selecionarCTe()); };
    t.resolver = [](TF_eDoc &j) { j.resolverCTeFacade(j.selecionarCTe()); };
    t.atualizarStatus = [](TF_eDoc &j) { j.consultarStatusCTe(); };
    t.alterarModo = [](TF_eDoc &j) { j.alterarModoCTe(j.formaEmissaoCTe().descricao); };
    t.reenviarEmail = [](TF_eDoc &j) { j.reenviarEmailCTe(); };
    t.exportarXml = [](TF_eDoc &j) { j.exportarXmlNFeFacade(); };
    t.inutilizar = [](TF_eDoc &j) {
        F_Inutilizacao_CTe = Form::CreateForm<U_Inutilizacao_CTe::TF_Inutilizacao_CTe>(&j);
        // Frees the window and clears the global pointer. It runs on both ways out of ShowModal,
        // so an exception leaves neither the form alive nor the pointer dangling.
        const auto libera = [] {
            F_Inutilizacao_CTe->Free();
            F_Inutilizacao_CTe = nullptr;
        };
        try {
            F_Inutilizacao_CTe->ShowModal();
        } catch (...) {
            libera();
            throw;
        }
        libera();
    };
}

// Opens the window on the CT-e that Q_Cte finds. With none, the user gets a warning and ShowModal
// is not reached, so the gateway is not configured either.
void TF_eDoc::gerenciarCTe()
{
    mostraSomente(TabSheetCTe);
    for (SpeedButton *b : {btnExportaRomaneioExcel, BtnCertificados, btnTermoCompromisso, btnComprovante})
        b->SetVisible(false);
    Panel4->show();
    LblDanfeDacte->SetCaption(QStringLiteral("DACTE"));
    cliente.setAba(AbaEdoc::CTe);
    reabre(*Q_Cte);
    if (Q_Cte->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), MsgDlgType::Warning, mbOK);
        return;
    }
    // The first row's company and CNPJ configure the gateway for the whole window, so the list has
    // to be open and not empty at this point.
    prepararGateway(Q_Cte->FieldByName(QStringLiteral("codigo_empresa")).AsInteger(), Q_Cte->FieldByName(QStringLiteral("cnpj")).Value(),
                    QStringLiteral("cte"));
    carregarModosCTe();
    ShowModal();
}

// Configures the client for the company first, because the parameters read below come from that
// client. When its parameter query is closed or has no row, the contingency reasons are loaded
// from an empty text instead of failing on a missing field.
void TF_eDoc::prepararGateway(int empresa, const Variant &cnpj, const QString &certificado)
{
    cliente.configurarParametrosEdoc(empresa, cnpj);
    VerificaVencimentoCertificado(certificado);
    const Query &parametros = cliente.Q_Parametros();
    carregarMotivosContingencia(parametros.Active() && !parametros.IsEmpty()
                                    ? parametros.FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString()
                                    : QString());
}

// The order of the items is a contract: formaEmissaoCTe turns positions 0 to 3 into emission
// codes, and validarStatusCTe selects by the same positions. FS-DA is therefore disabled in its
// place and not left out, which would move SVC-RS and SVC-SP up by one.
void TF_eDoc::carregarModosCTe()
{
    comboModo->clear();
    comboModo->addItems({QStringLiteral("Normal"), QStringLiteral("FS-DA"), QStringLiteral("SVC-RS"), QStringLiteral("SVC-SP")});
    if (!vPermiteContigenciaFSDA)
        marcarModoDesabilitado(1);
}

// Turns the combo's position into the code and description used by the send. Position 2, for
// example, gives 7 and "SVC-RS". The default also covers a combo with nothing selected, which
// counts as Normal, code 1.
TFormaEmissao TF_eDoc::formaEmissaoCTe() const
{
    TFormaEmissao forma;
    switch (comboModo->ItemIndex()) {
    case 1:
        forma.codigo = 5;
        forma.descricao = QStringLiteral("FS-DA");
        break;
    case 2:
        forma.codigo = 7;
        forma.descricao = QStringLiteral("SVC-RS");
        break;
    case 3:
        forma.codigo = 8;
        forma.descricao = QStringLiteral("SVC-SP");
        break;
    default:
        forma.codigo = 1;
        forma.descricao = QStringLiteral("Normal");
    }
    forma.MotivoContingencia = motivoContingencia();
    return forma;
}

// The ticks exist only in the cached rows of the grid, so the database cannot see them. They are
// carried over by writing the ids of the ticked rows to an IN-list, emptied first so that an
// earlier selection does not linger, and then reopening the query that reads it. The result is the
// shared member query: a second call refreshes the rows under anyone still holding the reference.
Query &TF_eDoc::selecionarCTe()
{
    ExcluiClausulaIn(ChaveDocumentos);
    Query &lista = listaCTe();
    for (lista.First(); !lista.Eof(); lista.Next())
        if (inteiro(lista.FieldByName(QStringLiteral("sel"))) == 1)
            InsereClausulaIn(ChaveDocumentos, lista.FieldByName(QStringLiteral("id_cte")).Value());
    reabre(*Q_CTeSelecionado);
    return *Q_CTeSelecionado;
}

// Checks Q_CTeSelecionado as it stands, so selecionarCTe has to run before. "E" means send; any
// other value is checked as a resolve. A failed check shows its own warning and the checks go on,
// so one selection can raise several dialogs before false is returned.
bool TF_eDoc::validarSelecaoCTe(const QString &operacao)
{
    Query &sel = *Q_CTeSelecionado;
    bool valido = true;
    const auto recusa = [&valido](const QString &texto) {
        Dialogs::MessageDlg(texto, MsgDlgType::Warning, mbOK);
        valido = false;
    };
    if (sel.IsEmpty())
        recusa(QStringLiteral("Atenção! Selecione um CTe para prosseguir! "));
    // A send takes CT-e still in 'D'; a resolve takes those already in 'P'.
    const QString situacao = operacao == QStringLiteral("E") ? QStringLiteral("D") : QStringLiteral("P");
    bool foraDaSituacao = false;
    // One row in another situation, or not closed, refuses the whole selection. A null "fechado"
    // reads as 0 and so counts as not closed. An empty selection never enters the loop and gets
    // only the warning above.
    for (sel.First(); !sel.Eof(); sel.Next())
        foraDaSituacao |= sel.FieldByName(QStringLiteral("situacao")).AsString() != situacao
                          || inteiro(sel.FieldByName(QStringLiteral("fechado"))) == 0;
    // The loop leaves the cursor past the last row; later readers expect it on the first.
    sel.First();
    if (foraDaSituacao)
        recusa(operacao == QStringLiteral("E")
                   ? QStringLiteral("Atenção! Somente é permitido enviar CTe fechado e em Digitação!\n"
                                    "Utilize o botão resolver caso tenha CTe em Processamento.")
                   : QStringLiteral("Atenção! Somente é permitido resolver CTe em Processamento!\n"
                                    "Utilize o botão enviar caso tenha CTe em Digitação."));
    // On a shipping list whose invoices have CT-e, a CT-e goes out only
    // after its invoice was authorised.
    if (Q_VerificaFat_NFe_CTe->Active() && !Q_VerificaFat_NFe_CTe->IsEmpty()) {
        // Filled for a resolve too, but only a send is refused because of it.
        QStringList pendentes;
        Query nfe(QStringLiteral("Data_Base"));
        nfe.SQL->SetText(QString::fromUtf8(SqlNFeDoCTe));
        for (sel.First(); !sel.Eof(); sel.Next()) {
            nfe.Close();
            nfe.ParamByName(QStringLiteral("id_cte")).SetValue(sel.FieldByName(QStringLiteral("id_cte")).Value());
            nfe.Open();
            // SqlNFeDoCTe uses left joins, so a CT-e without a linked invoice still returns a row,
            // with a null situation. That is not 'A', so such a CT-e is listed as pending as well,
            // with no invoice number after "NFe".
            if (nfe.IsEmpty() || nfe.FieldByName(QStringLiteral("situacao")).AsString() != QStringLiteral("A"))
                pendentes << QStringLiteral("CTe ") + sel.FieldByName(QStringLiteral("numero_documento")).AsString()
                                 + QStringLiteral(" - NFe ") + (nfe.IsEmpty() ? QString() : nfe.FieldByName(QStringLiteral("numero_nfe")).AsString());
        }
        sel.First();
        if (operacao == QStringLiteral("E") && !pendentes.isEmpty())
            recusa(QStringLiteral("Atenção! O(s) CTe(s) possuem NFe(s) que ainda não foram Autorizadas!\nVerifique: \n")
                   + pendentes.join(u','));
    }
    // Code 5 is FS-DA, the one mode in which a reason is demanded before sending.
    if (operacao == QStringLiteral("E") && formaEmissaoCTe().codigo == 5 && motivoContingencia().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! "));
    return valido;
}

// Runs the whole send for a selection already read by selecionarCTe: checks, service status, send,
// insurance registration. An exception at any step skips the rest, restores the ticks through
// reselecionarCTe and goes to the log in red, not to the caller.
void TF_eDoc::enviarCTeFacade(Query &selecionados)
{
    try {
        if (!validarSelecaoCTe(QStringLiteral("E")))
            return;
        // Has to come before the send: the status reading may move the mode combo to the gateway's
        // mode, and enviarCTe takes the emission form from that combo.
        if (!selecionados.IsEmpty())
            consultarStatusCTe();
        RichProgresso->clear();
        enviarCTe(selecionados);
        exibirLog(QString(), clBlack);
        // Reached only when the send returned without an exception.
        averbarSeguroCTe(selecionados);
    } catch (const std::exception &e) {
        reselecionarCTe(selecionados);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

// The description stays on the object in memory, while the code and the reason are passed on with
// the CT-e's id.
void TF_eDoc::aplicarFormaEmissaoCTe(TCTe &cte)
{
    const TFormaEmissao forma = formaEmissaoCTe();
    cte.descricaoFormaEmissao = forma.descricao;
    setarFormaEmissaoCTe(cte.id_cte, forma.codigo, motivoContingencia());
}

// The CT-e of the selection's current row made ready and built: held and
// 'P' (only from 'D'), its mode, its text; false when the checks hold it back.
bool TF_eDoc::prepararCTe(Query &selecionados, TCTe &cte, LoteEdocReservado &reservados)
{
    const QString numero = selecionados.FieldByName(QStringLiteral("numero_documento")).AsString();
    cte.id_cte = selecionados.FieldByName(QStringLiteral("id_cte")).AsInteger();
    cte.chave_acesso = selecionados.FieldByName(QStringLiteral("chave_acesso")).AsString();
    // Comes before the reservation, so a CT-e with invalid data is neither held nor taken out of
    // 'D'. The checks write their findings to the progress log through the callback.
    if (!validarDadosCTe(numero, cte.id_cte, [this](const QString &t, int cor) { exibirLog(t, cor); }))
        return false;
    reservados.reservar(cte.id_cte, QStringLiteral("CTe ") + numero);
    aplicarFormaEmissaoCTe(cte);
    montarTX2CTe(cte, &cliente);
    return true;
}

// Built anew for each operation, so it carries the mode the combo shows at that moment.
TipoCTe TF_eDoc::tipoCTe() const
{
    TipoCTe tipo;
    tipo.defineModo(formaEmissaoCTe().descricao);
    return tipo;
}

// Sends by one of two routes, chosen by the company's CT-e layout version: one batch with a single
// request, or one request for each CT-e when the version is 4.00. Both prepare each document with
// prepararCTe, skip those it holds back, and show the results through the same lambda.
void TF_eDoc::enviarCTe(Query &selecionados)
{
    try {
        // Tested before anything is reserved, so this refusal leaves no CT-e held.
        if (retornaNumeroAutomatico(QStringLiteral("CTE")) == QStringLiteral("1"))
            throw Exception(QStringLiteral("Atenção! Operação não permitida!\n    O ducumento CT-e está com numeração\n"
                                           "      automática ativa no ManagerEdoc."));
        selecionados.First();
        // The first row's company decides the layout version, and with it the route, for the whole
        // selection.
        const int empresa = selecionados.FieldByName(QStringLiteral("codigo_empresa")).AsInteger();
        TipoCTe tipo = tipoCTe();
        CicloEdoc ciclo = cicloEdoc(tipo);
        // Each CT-e's end as the lifecycle decided it; P told by the lifecycle.
        const auto exibe = [this](const QList<DesfechoCicloEdoc> &desfechos, const QList<CicloEdoc::DocumentoEnvio> &documentos) {
            // Results and documents are paired by position. The document name is "CTe " plus the
            // number, so dropping four characters turns "CTe 120" into "120".
            for (qsizetype i = 0; i < desfechos.size(); ++i)
                exibirRetornoCTe(desfechos.at(i), documentos.at(i).documento.mid(4));
        };
        // Held through the reading of the replies: no other session resolves
        // them meanwhile. A send that stops before its post gives back what
        // it took and has not posted.
        LoteEdocReservado reservados(ReservaEnvioCTe);
        if (versaoCTeModal(empresa) != QStringLiteral("4.00")) {
            exibirLog(QStringLiteral("Montando lote de envio CTe..."), clBlack);
            QStringList texto;
            // Starts the batch text and returns the batch number, which is used again below to ask
            // for the results of this batch.
            const QString lote = incluirLoteCTe(texto, empresa);
            texto << QStringLiteral("Formato=tx2");
            QList<CicloEdoc::DocumentoEnvio> documentos;
            for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
                TCTe cte;
                // A CT-e held back adds nothing to either the text or the document list, so the
                // two keep describing the same documents.
                if (!prepararCTe(selecionados, cte, reservados))
                    continue;
                texto << cte.CTe;
                const QString numero = selecionados.FieldByName(QStringLiteral("numero_documento")).AsString();
                documentos << CicloEdoc::DocumentoEnvio{cte.id_cte, QStringLiteral("CTe ") + numero, DocumentoPedido{cte.chave_acesso}};
                exibirLog(QStringLiteral("CTe ") + numero + QStringLiteral(" adicionado ao lote."), clBlack);
            }
            if (!documentos.isEmpty())
                exibirLog(QStringLiteral("Enviando Lote...aguardando retorno da SEFAZ"), clBlack);
            // Called just before the post and not after it: if the post itself fails, the gateway
            // may already have the batch, and its CT-e must not be given back as if they had never
            // left.
            reservados.enviados();
            // The extra parameters describe the batch consult. For batch 37 the filter is
            // "lote=37".
            exibe(ciclo.envia(documentos, texto,
                              {{QStringLiteral("Campos"), QString::fromLatin1(CamposConsultaLoteCTe)},
                               {QStringLiteral("Visao"), QStringLiteral("TspdCTe")},
                               {QStringLiteral("Filtro"), QStringLiteral("lote=") + lote}}),
                  documentos);
        } else {
            // One by one, in the grid's order, each consulted by its key right after.
            Query &lista = listaCTe();
            // Walks the grid to follow its order, while the data come from the selection.
            for (lista.First(); !lista.Eof(); lista.Next()) {
                const QString numero = lista.FieldByName(QStringLiteral("numero_documento")).AsString();
                // Does two jobs: it skips the rows that are not in the selection, and it places
                // the selection's cursor on the row that prepararCTe reads next.
                if (!selecionados.Locate(QStringLiteral("numero_documento"), lista.FieldByName(QStringLiteral("numero_documento")).Value()))
                    continue;
                // Text and document list are created inside the loop, so nothing of one CT-e goes
                // into the request of the next.
                QStringList texto{QStringLiteral("Formato=tx2")};
                TCTe cte;
                QList<CicloEdoc::DocumentoEnvio> documentos;
                if (prepararCTe(selecionados, cte, reservados)) {
                    texto << cte.CTe;
                    documentos << CicloEdoc::DocumentoEnvio{cte.id_cte, QStringLiteral("CTe ") + numero, DocumentoPedido{cte.chave_acesso}};
                    exibirLog(QStringLiteral("CTe ") + numero + QStringLiteral(" enviado a SEFAZ."), clBlack);
                    exibirLog(QStringLiteral("CTe ") + numero + QStringLiteral(" aguardando retorno da SEFAZ"), clBlack);
                }
                // Marked one document at a time. If a later CT-e fails while being prepared, those
                // already posted are not given back with it.
                reservados.enviados();
                exibe(ciclo.envia(documentos, texto, {}), documentos);
                if (!documentos.isEmpty())
                    exibirLog(QString(), clBlack);
            }
        }
    } catch (const Abort &) {
        // Kept apart from the handler below, which would turn a silent abort into an ordinary
        // error with a message.
        throw;
    } catch (const std::exception &e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
}

// Asks the gateway by the access key, lets the lifecycle apply the answer to the CT-e, then logs
// the result. The query is an argument of aplica, so it has finished before anything is applied.
DesfechoCicloEdoc TF_eDoc::consultarCTe(int idCte, const QString &chave, const QString &numero)
{
    TipoCTe tipo = tipoCTe();
    CicloEdoc ciclo = cicloEdoc(tipo);
    const DocumentoPedido pedido{chave};
    const DesfechoCicloEdoc desfecho =
        ciclo.aplica(idCte, QStringLiteral("CTe ") + numero, pedido, OperacaoEdoc::Consulta, ciclo.consulta(pedido));
    exibirRetornoCTe(desfecho, numero);
    return desfecho;
}

void TF_eDoc::resolverCTeFacade(Query &selecionados)
{
    RichProgresso->clear();
    // Code 1 is Normal. In any contingency mode the resolve stops here, before the selection is
    // checked or the service is called.
    if (formaEmissaoCTe().codigo != 1) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! Somente é possível utilizar o Resolve no modo Normal!"), MsgDlgType::Warning, mbOK);
        return;
    }
    try {
        if (!validarSelecaoCTe(QStringLiteral("R")))
            return;
        if (!selecionados.IsEmpty())
            consultarStatusCTe();
        for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
            const int id = selecionados.FieldByName(QStringLiteral("id_cte")).AsInteger();
            const QString numero = selecionados.FieldByName(QStringLiteral("numero_documento")).AsString();
            // Declared inside the loop, so each CT-e has its own lock object, which ends with its
            // turn; the others are not held while one is being resolved.
            TravaDocumentosEdoc trava(TabelaCTe);
            // The situation is passed as a function so that it can be read from the database at
            // the time of the lock. The selection's copy may be old by then, as another session
            // can have finished the CT-e. One that cannot be taken is skipped and the loop goes
            // on.
            if (!tomarParaResolver(trava, id, QStringLiteral("CTe ") + numero, [id] { return situacaoCTe(id); }))
                continue;
            resolverCTe(id, selecionados.FieldByName(QStringLiteral("chave_acesso")).AsString().trimmed(), numero);
            exibirLog(QString(), clBlack);
        }
        averbarSeguroCTe(selecionados);
    } catch (const std::exception &e) {
        reselecionarCTe(selecionados);
        exibirLog(mensagemParaLog(e), clRed);
    }
}

DesfechoCicloEdoc TF_eDoc::resolverCTe(int idCte, const QString &chave, const QString &numero)
{
    exibirLog(QStringLiteral("Consultando CTe ..."), clBlack);
    TipoCTe tipo = tipoCTe();
    DesfechoCicloEdoc desfecho = cicloEdoc(tipo).resolve(idCte, QStringLiteral("CTe ") + numero, DocumentoPedido{chave});
    exibirLog(QStringLiteral("Processando retorno..."), clBlack);
    // Used only when the reply brought neither a description nor a reason, so the log does not end
    // without an explanation. A text sent by the gateway is kept.
    if (desfecho.leitura.retorno.descricaoRetorno.isEmpty() && desfecho.leitura.motivo.isEmpty())
        desfecho.leitura.retorno.descricaoRetorno = QStringLiteral("CTe Resolvido, faça as correções e transmita novamente");
    exibirRetornoCTe(desfecho, numero);
    return desfecho;
}

// Goes through the same lifecycle as the resolve, but shows the outcome as it came, with no
// default text for an empty reply.
DesfechoCicloEdoc TF_eDoc::descartarCTe(int idCte, const QString &chave, const QString &numero)
{
    TipoCTe tipo = tipoCTe();
    const DesfechoCicloEdoc desfecho = cicloEdoc(tipo).descarta(idCte, QStringLiteral("CTe ") + numero, DocumentoPedido{chave});
    exibirRetornoCTe(desfecho, numero);
    return desfecho;
}

void TF_eDoc::consultarStatusCTe()
{
    consultarStatusGateway(QStringLiteral("cte"), [this](const QString &resposta) { validarStatusCTe(resposta); });
}

// Shared frame of the status query: the caller gives the gateway folder and the function that
// reads the reply into the panel. While the button is disabled it returns at once without asking,
// so a send or resolve then goes on with the status already on screen.
void TF_eDoc::consultarStatusGateway(const QString &pasta, const std::function<void(const QString &resposta)> &ler)
{
    if (!btnAtualizaStatus->Enabled())
        return;
    try {
        btnAtualizaStatus->SetEnabled(false);
        exibirLog(QStringLiteral("Consultando Status do Serviço..."), clBlack);
        const RespostaServicoEdoc resposta = StatusEdoc(cliente, pasta);
        // The gateway's own text only: a page or no reply leaves the panel.
        if (!resposta.texto.isEmpty() && verificarCertificadoVencido(resposta.texto))
            return;
        ler(ExigeAceito(resposta).texto);
        // Reached only after the reply was read, so the progress lines remain visible when the
        // query fails.
        RichProgresso->clear();
        TimerAtualizaStatus->start();
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
}

// Shows the gateway's status on the panel and brings the combo into line with the gateway's mode.
void TF_eDoc::validarStatusCTe(const QString &resposta)
{
    const StatusGateway status = LeStatusGateway(resposta);
    lblAmbiente->SetCaption(status.ambiente);
    // Only the first ten characters are searched, in upper case, so a mode named later in the text
    // does not count.
    const QString inicio = status.modo.left(10).toUpper();
    // Same order as the combo's items, spelt without the hyphen. A text starting with "SVCRS"
    // matches at 2 and selects SVC-RS; when no name matches, the combo stays as it was.
    const QStringList modos{QStringLiteral("NORMAL"), QStringLiteral("FSDA"), QStringLiteral("SVCRS"), QStringLiteral("SVCSP")};
    for (int i = 0; i < modos.size(); ++i) {
        if (inicio.contains(modos[i])) {
            comboModo->SetItemIndex(i);
            break;
        }
    }
    GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() == 1);
    lblScan->SetCaption(status.contingencia);
    lblSefaz->SetCaption(status.normal);
}

void TF_eDoc::alterarModoCTe(const QString &descricao)
{
    try {
        RichProgresso->clear();
        exibirLog(QStringLiteral("Solicitando alteração de modo ..."), clBlack);
        // A copy, because remove changes the string in place and the messages below still need the
        // hyphen. "SVC-RS" is sent as "SVCRS".
        QString modo = descricao;
        const RespostaServicoEdoc resposta = AlteraModoEdoc(cliente, QStringLiteral("cte"), modo.remove(u'-').trimmed());
        exibirLog(QStringLiteral("recuperando retorno ..."), clBlack);
        validarModo(ExigeAceito(resposta).texto);
        // Skipped when the combo is on FS-DA, so the status reading cannot move it off that mode
        // just before the user is asked for the reason.
        if (comboModo->ItemIndex() != 1)
            consultarStatusCTe();
        GroupBoxMotivoContingencia->setVisible(descricao == QStringLiteral("FS-DA"));
        Dialogs::MessageDlg(descricao == QStringLiteral("FS-DA")
                                ? QStringLiteral("Modo de Emissão alterado com sucesso para Contingência ") + descricao
                                      + QStringLiteral("\nInforme o Motivo da Contingência.")
                                : QStringLiteral("Modo de Emissão alterado com sucesso para ") + descricao,
                            MsgDlgType::Information, mbOK);
    } catch (const std::exception &e) {
        // The error ends here as a dialog; the caller is not told that the mode did not change.
        Dialogs::MessageDlg(QStringLiteral("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\n")
                                + TraduzErro(e, this).Texto,
                            MsgDlgType::Error, mbOK);
    }
}

// An outcome may have no line to show, and then nothing is logged. The last argument tells whether
// the window is in FS-DA.
void TF_eDoc::exibirRetornoCTe(const DesfechoCicloEdoc &desfecho, const QString &numero)
{
    if (const auto linha = LinhaDoDesfecho(desfecho, QStringLiteral("CTe"), numero, formaEmissaoCTe().descricao == QStringLiteral("FS-DA")))
        exibirLog(linha->texto, linha->cor);
}

void TF_eDoc::reselecionarCTe(DataSet &selecionados) { remarcarSelecionados(selecionados); }

void TF_eDoc::reenviarEmailCTe()
{
    Query &selecionados = selecionarCTe();
    if (!verificaSelecaoReenviarEmailCTe(selecionados))
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja reenviar o email da CTe?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    RichProgresso->clear();
    habilitarBotoes(false, false);
    RichProgresso->clear();
    // The selection is built again, so the sending loop works on rows read after the confirmation
    // and not on those checked before it.
    gerenciaReenvioEmailsCte(selecionarCTe());
}

// The CT-e of the selection that are neither authorised nor cancelled, or
// no CT-e at all: the warning and a silent end.
bool TF_eDoc::verificaSelecaoCTeAutorizadas(Query &selecionados, const QString &inicio, const QString &fim)
{
    // "AC" lists the accepted situations, 'A' and 'C'. No result is taken from this call, so a
    // refusal can reach the callers only as an exception; true is the only value returned.
    verificaSelecaoPorSituacao(selecionados, {QStringLiteral("situacao"), QStringLiteral("numero_documento"), QStringLiteral("AC"), inicio,
                                              fim, QStringLiteral("Atenção! Selecione uma CTe para prosseguir! ")});
    return true;
}

void TF_eDoc::exportarXmlCTe(const QString &chave, const QString &pasta)
{
    const Query &parametros = cliente.Q_Parametros();
    const auto parametro = [&parametros](const char *coluna) {
        // Gives an empty text when the parameter query is closed or has no row, so the request is
        // still built, with those fields blank.
        return parametros.Active() && !parametros.IsEmpty() ? parametros.FieldByName(QString::fromLatin1(coluna)).AsString() : QString();
    };
    exportarXmlDocumento(QStringLiteral("cte"),
                         {{QStringLiteral("Grupo"), parametro("grupo")}, {QStringLiteral("CNPJ"), parametro("cnpj")},
                          {QStringLiteral("chavenota"), chave}},
                         pasta, chave);
}

bool TF_eDoc::verificaSelecaoExportaXMLCTe(Query &selecionados)
{
    return verificaSelecaoCTeAutorizadas(
        selecionados, QStringLiteral("A(s) CTe(s) "),
        QStringLiteral(" selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de CTes Autorizadas ou Canceladas! "));
}

bool TF_eDoc::verificaSelecaoReenviarEmailCTe(Query &selecionados)
{
    return verificaSelecaoCTeAutorizadas(
        selecionados, QStringLiteral("Para a(s) cte(s) "),
        QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de CTes Autorizadas ou Canceladas! "));
}

// Sends the e-mail of each selected CT-e to whoever pays for the freight, found through the role
// number in "tomador_papel".
void TF_eDoc::gerenciaReenvioEmailsCte(Query &selecionados)
{
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
        // The position in the array is the role number, and the name is the prefix of the columns
        // in SqlCTeSelecionado. Role 3 reads destinatario_id_entidade and
        // destinatario_razao_social.
        static const char *const papeis[] = {"remetente", "expedidor", "recebedor", "destinatario", "tomador"};
        const int papel = inteiro(selecionados.FieldByName(QStringLiteral("tomador_papel")));
        int entidade = 0;
        QString nome;
        // Guards the array index. Another number leaves the entity at 0 and the name empty, and
        // the call below is still made. A null role reads as 0 and so means the sender.
        if (papel >= 0 && papel <= 4) {
            const QString prefixo = QString::fromLatin1(papeis[papel]);
            entidade = inteiro(selecionados.FieldByName(prefixo + QStringLiteral("_id_entidade")));
            nome = selecionados.FieldByName(prefixo + QStringLiteral("_razao_social")).AsString();
        }
        enviarEmailCTe(selecionados.FieldByName(QStringLiteral("chave_acesso")).AsString(), nome,
                       selecionados.FieldByName(QStringLiteral("numero_documento")).AsString(), entidade);
    }
}

// Supplies enviarEmails with three functions: the addresses, the request for one address and the
// log text for a reply. The last two hold references to this call's arguments, so they must not be
// kept after it returns.
void TF_eDoc::enviarEmailCTe(const QString &chave, const QString &nome, const QString &numero, int idEntidade)
{
    enviarEmails(
        QStringLiteral("cte"),
        [this, idEntidade] {
            QStringList enderecos;
            // Closed before the parameter changes, so Open fetches the addresses of this entity
            // and not those of the previous CT-e.
            Q_email->Close();
            Q_email->ParamByName(QStringLiteral("id_entidade")).SetAsInteger(idEntidade);
            Q_email->Open();
            for (Q_email->First(); !Q_email->Eof(); Q_email->Next())
                enderecos << Q_email->FieldByName(QStringLiteral("email")).AsString();
            return enderecos;
        },
        [&](const QString &email) -> QList<QPair<QString, QString>> {
            return {{QStringLiteral("EmailDestinatario"), email},
                    {QStringLiteral("ChaveNota"), chave},
                    {QStringLiteral("Assunto"), QStringLiteral("Envio de Conhecimento Transporte Eletrônico CT-e: ") + numero},
                    {QStringLiteral("Texto"), QStringLiteral("Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico")},
                    {QStringLiteral("AnexaPDF"), QStringLiteral("1")}};
        },
        [&](const QString &resposta, const QString &) {
            // Works on a copy, since the reply is const and remove changes the string. With number
            // 120, "OK,Enviado" becomes "Enviado! CTe: 120 ! Destinatário :" followed by the name.
            return QString(resposta).remove(QStringLiteral("OK,")) + QStringLiteral("! CTe: ") + numero + QStringLiteral(" ! Destinatário :")
                   + nome;
        },
        QStringLiteral("Não existe email cadastrado para destinatário: ") + nome + QStringLiteral(", cte :") + numero);
}

} // namespace U_eDoc
