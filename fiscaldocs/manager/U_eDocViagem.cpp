// The trip tab of the manager: the entry for trips, the trip list by trip or
// by shipping list, the tab change with its button map, the undo of a CT-e's
// invoicing, the observations of a trip CT-e and the fuel-order report. On
// the trip tab every action works as on the CT-e tab (abaCTeAtiva), over the
// trip list (listaCTe).

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/manager/RelatorioAbastecimentoViagem.h"
#include "fiscaldocs/manager/U_eDocObservacao.h"
#include "fiscaldocs/manager/U_eDocViagemSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_Preview.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>

namespace U_eDoc {

namespace {

// Must equal the key written into SqlViagemAbastecimento (chave = 5), or the report would read a
// different IN-list from the one filled here.
constexpr int ChaveRelatorio = 5;
const QString NadaAImprimir = QStringLiteral("Não foi Encontrado Dados para a Impressão!");

// Null, empty or non-numeric text gives 0, so a tick that was never set counts as not ticked.
int inteiro(const Field &f)
{
    return f.IsNull() ? 0 : f.AsString().trimmed().toInt();
}

// Closing first forces the statement to run again, which is how a changed IN-list or parameter
// takes effect.
void reabre(Query &q)
{
    q.Close();
    q.Open();
}

Query *consulta(QObject *dono, const char *sql, bool marcavel)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->SQL->SetText(QString::fromUtf8(sql));
    // Ticks are edits of the cached rows; nothing is written back.
    q->SetCachedUpdates(marcavel);
    return q;
}

// Throws after the warning, so callers can treat it as the end of the action.
[[noreturn]] void avisa(const QString &texto)
{
    Dialogs::MessageDlg(texto, MsgDlgType::Warning, mbOK);
    throw Abort();
}

} // namespace

// The map of the tab change: trip, shipping list, MDF-e.
const AbaBotoes &BotoesAbaViagem()
{
    // The flags are positional and all of one type, so a change in the field order of AbaBotoes
    // would switch the wrong buttons without a compile error. This map differs from the
    // shipping-list one in the first and third flags and in the label.
    static const AbaBotoes b{false, true, false, false, true, true, true, false, QStringLiteral("DACTE")};
    return b;
}

const AbaBotoes &BotoesAbaRomaneio()
{
    static const AbaBotoes b{true, true, true, false, true, true, true, false, QStringLiteral("DANFE")};
    return b;
}

const AbaBotoes &BotoesAbaMDFe()
{
    static const AbaBotoes b{false, false, false, true, false, true, false, false, QStringLiteral("DAMDFE")};
    return b;
}

// Builds the trip tab's queries, grid, report and handlers. The tab sheet, Q_Romaneio and the two
// buttons must exist already, and the queries come first because the grid and the report are built
// over them.
void TF_eDoc::criarAbaViagem()
{
    Q_Viagem = consulta(this, SqlViagem, true);
    // Never opened: its text goes into Q_Viagem for a shipping list.
    Q_ViagemCteNfe = consulta(this, SqlViagemCteNfe, false);
    Q_VerificaFat_NFe_CTe = consulta(this, SqlVerificaFatNFeCTe, false);
    Q_CTE_Viagem_Abastecimento = consulta(this, SqlViagemAbastecimento, false);
    Q_Viagem->AfterOpen += [this](DataSet &q) { Q_ViagemAfterOpen(q); };
    Q_Viagem->AfterScroll += [this](DataSet &q) {
        // An empty list has no current row whose trip could be read, so the change is not passed
        // on.
        if (q.Active() && !q.IsEmpty())
            viagemSelecionadaMudou(q.FieldByName(QStringLiteral("id_cte_viagem")).AsFloat());
    };
    cxGridDBTViagem = gradeDeNotas(TabSheetViagem, QStringLiteral("cxGridDBTViagem"), Q_Viagem, {
        {QStringLiteral("sel"), QString()}, {QStringLiteral("modelo_documento_fiscal"), QStringLiteral("Mod")},
        {QStringLiteral("especie"), QStringLiteral("Esp")}, {QStringLiteral("serie"), QStringLiteral("Série")},
        {QStringLiteral("numero_documento"), QStringLiteral("Documento")}, {QStringLiteral("id_cte_viagem"), QStringLiteral("Viagem")},
        {QStringLiteral("situacao"), QStringLiteral("Situação")}, {QStringLiteral("modo"), QStringLiteral("Modo")},
        {QStringLiteral("id_categoria_cte"), QStringLiteral("Cat")}, {QStringLiteral("numero_averbacao"), QStringLiteral("Averbação")},
        {QStringLiteral("situacao_averbacao"), QStringLiteral("Sit")},
        {QStringLiteral("destinatario_id_entidade"), QStringLiteral("Destinatário")},
        {QStringLiteral("destinatario_razao_social"), QStringLiteral("Razão Social")},
        {QStringLiteral("data_emissao"), QStringLiteral("Emissão")}, {QStringLiteral("valor_total_carga"), QStringLiteral("Valor Total")},
        {QStringLiteral("usuario_criacao"), QStringLiteral("Usuário Criação")}, {QStringLiteral("id_cte"), QStringLiteral("ID")},
        {QStringLiteral("chave_acesso"), QStringLiteral("Chave Acesso")}});
    // The report is tied to this query object for good; later runs reopen the same query instead
    // of replacing it.
    ppRViagemAbastecimento = std::make_unique<TRelatorioAbastecimentoViagem>(*Q_CTE_Viagem_Abastecimento);
    ppRViagemAbastecimento->beforePrint = [this](Report &) { ppRViagemAbastecimentoBeforePrint(); };
    // Ties the two lists together: moving to another shipping list looks up its trips and may
    // reload Q_Viagem.
    Q_Romaneio->AfterScroll += [this](DataSet &q) { Q_RomaneioAfterScroll(q); };
    btnDesfazerFaturamentoCTe->OnClick = [this](QObject *s) { btnDesfazerFaturamentoCTeClick(s); };
    btnObservacoesViagem->OnClick = [this](QObject *s) { btnObservacoesViagemClick(s); };
}

Query &TF_eDoc::listaCTe() const
{
    return abaMostrando(TabSheetViagem) ? *Q_Viagem : *Q_Cte;
}

// Uses the same test as listaCTe, so the grid and the query returned always belong together.
DBGrid *TF_eDoc::gradeCTe() const
{
    return abaMostrando(TabSheetViagem) ? cxGridDBTViagem : cxGridDBTCTeAvulso;
}

// Runs after each opening, including those with the shipping-list statement. Field and column are
// looked up separately because valor_prestacao_servico_total is in the query but not among the
// columns given to the grid.
void TF_eDoc::Q_ViagemAfterOpen(DataSet &)
{
    for (const QString &campo : {QStringLiteral("valor_total_carga"), QStringLiteral("valor_prestacao_servico_total")}) {
        if (Field *f = Q_Viagem->FindField(campo))
            f->SetDisplayFormat(QStringLiteral("#,0.00"));
        if (DBGridColumn *c = cxGridDBTViagem->ColumnByField(campo))
            c->DisplayFormat = QStringLiteral("#,0.00");
    }
}

// Opens the window for trips alone. IN-list 14 must be filled before the call, since SqlViagem
// takes its trips from there. The other tabs are hidden, the list is loaded, the gateway is
// prepared from the first row, and only then is the window shown.
void TF_eDoc::gerenciarViagem()
{
    for (TabSheet *t : {TabSheetMDFe, TabSheetCTe, TabSheetNFSe, TabSheetOrdemCompra, TabSheetRomaneio, TabSheetNFe,
                        TabSheetDFe})
        mostraAba(t, false);
    btnExportaRomaneioExcel->SetVisible(false);
    Panel4->show();
    btnDocumentos->SetVisible(true);
    BtnCertificados->SetVisible(false);
    btnTermoCompromisso->SetVisible(false);
    mostraAba(TabSheetViagem, true);
    LblDanfeDacte->SetCaption(QStringLiteral("DACTE"));
    btnComprovante->SetVisible(false);
    mostraBotoesDaAba(TabSheetViagem);
    cliente.setAba(AbaEdoc::Viagem);
    // Zero tells PageControl1Change not to set sequencial_romaneio, a parameter that SqlViagem
    // does not have.
    v_sequencial_romaneio_viagem = 0;
    reabre(*Q_Viagem);
    // Without a row there is no company or CNPJ for prepararGateway, so the window is not shown at
    // all.
    if (Q_Viagem->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Nenhum documento eletrônico a ser gerenciado"), MsgDlgType::Warning, mbOK);
        return;
    }
    prepararGateway(Q_Viagem->FieldByName(QStringLiteral("codigo_empresa")).AsInteger(), Q_Viagem->FieldByName(QStringLiteral("cnpj")).Value(),
                    QStringLiteral("cte"));
    carregarModosCTe();
    // The trip goes in the second argument and the shipping list is 0; Q_RomaneioAfterScroll makes
    // the same call the other way round.
    verificarMDFeViagem(0, Q_Viagem->FieldByName(QStringLiteral("id_cte_viagem")).AsFloat());
    ShowModal();
}

// Looks for trips behind the shipping list's notes and, when there are some, turns the trip tab
// over to that list. With no trip found it returns before touching Q_Viagem or the remembered
// numbers.
void TF_eDoc::localizarViagemRomaneio(int sequencial_romaneio)
{
    Q_VerificaFat_NFe_CTe->Close();
    Q_VerificaFat_NFe_CTe->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsInteger(sequencial_romaneio);
    Q_VerificaFat_NFe_CTe->Open();
    if (Q_VerificaFat_NFe_CTe->IsEmpty())
        return;
    // Takes the trip of the first row only. The CT-e list is not narrowed to it, as
    // SqlViagemCteNfe filters by shipping list and may bring several trips.
    v_id_viagem_romaneio = Q_VerificaFat_NFe_CTe->FieldByName(QStringLiteral("id_cte_viagem")).AsInteger();
    // Remembered so that PageControl1Change can run the list again for the same shipping list.
    v_sequencial_romaneio_viagem = sequencial_romaneio;
    habilitaEdoc_Nfe_Cte(sequencial_romaneio);
}

// Swaps the statement inside Q_Viagem instead of using a second query, so the grid, the handlers
// and listaCTe keep working on the same object. This holds because both statements return the same
// column names. The tab is shown only if a CT-e was found.
void TF_eDoc::habilitaEdoc_Nfe_Cte(int sequencial_romaneio)
{
    Q_Viagem->Close();
    // From here on Q_Viagem has the sequencial_romaneio parameter, which the next line needs.
    Q_Viagem->SQL->SetText(Q_ViagemCteNfe->SQL->Text());
    Q_Viagem->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsInteger(sequencial_romaneio);
    Q_Viagem->Open();
    if (!Q_Viagem->IsEmpty())
        mostraAba(TabSheetViagem, true);
}

void TF_eDoc::Q_RomaneioAfterScroll(DataSet &romaneios)
{
    if (!romaneios.Active() || romaneios.IsEmpty())
        return;
    const double romaneio = romaneios.FieldByName(QStringLiteral("sequencial_romaneio")).AsFloat();
    // Does the lookups once per shipping list: a scroll event that finds the same number current
    // again, as after a refresh, runs no query.
    if (romaneio == v_sequencial_romaneio_selecionado)
        return;
    v_sequencial_romaneio_selecionado = romaneio;
    localizarViagemRomaneio(int(romaneio));
    verificarMDFeViagem(romaneio, 0);
}

// The selection panel's buttons that belong to one tab (the product kept
// them on their tab sheets): the trip tab's undo and observations, the
// shipping list's export, observations and undo.
void TF_eDoc::mostraBotoesDaAba(TabSheet *aba)
{
    // Each button is set on every call, so the ones of the tab just left are hidden; on the MDF-e
    // tab all five are.
    for (SpeedButton *b : {btnDesfazerFaturamentoCTe, btnObservacoesViagem})
        b->SetVisible(aba == TabSheetViagem);
    for (SpeedButton *b : {btnExportaRomaneioExcel, btnObservacoesRomaneio, btnDesfazer})
        b->SetVisible(aba == TabSheetRomaneio);
}

void TF_eDoc::aplicarBotoesAba(const AbaBotoes &b)
{
    btnComprovante->SetVisible(b.btnComprovante);
    btnDocumentos->SetVisible(b.btnDocumentos);
    btnTermoCompromisso->SetVisible(b.btnTermoCompromisso);
    btnEncerra->SetVisible(b.btnEncerra);
    btnPreview->SetVisible(b.btnPreview);
    btnExporta->SetVisible(b.btnExporta);
    btnInutiliza->SetVisible(b.btnInutiliza);
    BtnCertificados->SetVisible(b.BtnCertificados);
    LblDanfeDacte->SetCaption(b.LblDanfeDacte);
}

// The product places the print label and button by hand (left 273/274, and
// 350/351 on the MDF-e tab, after "Encerra"); here the panel's layout puts
// them after the visible buttons.
void TF_eDoc::PageControl1Change(QObject *)
{
    // Brings buttons, client and emission modes in line with the tab now showing. In each branch
    // cliente.setAba comes before configurarParametrosEdoc, and the modes are loaded after both.
    // Other tabs are left as they are.
    TabSheet *aba = PageControl1->ActivePage();
    if (aba == TabSheetViagem) {
        // Non-zero means that habilitaEdoc_Nfe_Cte has put in the statement with the parameter, so
        // the list can be run again for that shipping list.
        if (v_sequencial_romaneio_viagem != 0) {
            Q_Viagem->Close();
            Q_Viagem->ParamByName(QStringLiteral("sequencial_romaneio")).SetAsInteger(v_sequencial_romaneio_viagem);
            Q_Viagem->Open();
        }
        // The company and CNPJ below come from the current row, so an empty list ends here, before
        // the buttons and the client are changed.
        if (!Q_Viagem->Active() || Q_Viagem->IsEmpty())
            return;
        aplicarBotoesAba(BotoesAbaViagem());
        mostraBotoesDaAba(aba);
        cliente.setAba(AbaEdoc::Viagem);
        cliente.configurarParametrosEdoc(Q_Viagem->FieldByName(QStringLiteral("codigo_empresa")).AsInteger(),
                                         Q_Viagem->FieldByName(QStringLiteral("cnpj")).Value());
        carregarModosCTe();
        consultarStatusCTe();
    } else if (aba == TabSheetRomaneio) {
        aplicarBotoesAba(BotoesAbaRomaneio());
        mostraBotoesDaAba(aba);
        cliente.setAba(AbaEdoc::NFe);
        // There may be no current note; the client's parameters are then left alone, but the modes
        // are still loaded.
        if (DataSet *doc = documentoAtual())
            cliente.configurarParametrosEdoc(doc->FieldByName(QStringLiteral("codigo_empresa")).AsInteger());
        carregarModosNFe();
    } else if (aba == TabSheetMDFe) {
        reabre(*Q_MDFe);
        btnInserirCondutor->SetVisible(false);
        aplicarBotoesAba(BotoesAbaMDFe());
        mostraBotoesDaAba(aba);
        // Stops only after the button map is applied, so an empty MDF-e tab still shows its own
        // buttons.
        if (Q_MDFe->IsEmpty())
            return;
        cliente.setAba(AbaEdoc::MDFe);
        cliente.configurarParametrosEdoc(Q_MDFe->FieldByName(QStringLiteral("codigo_empresa")).AsInteger(),
                                         Q_MDFe->FieldByName(QStringLiteral("emitente_cnpj")).Value());
        const Query &parametros = cliente.Q_Parametros();
        // Falls back to empty text when the client's parameters are closed or have no row, since
        // no field could be read then.
        carregarMotivosContingencia(parametros.Active() && !parametros.IsEmpty()
                                        ? parametros.FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString()
                                        : QString());
        carregarModosMDFe();
        atualizarStatusMDFe();
    }
}

// Permission, selection and confirmation come before the buttons are disabled, so a refusal or a
// "no" leaves by exception with nothing to restore. The ticked rows are then undone one at a time.
void TF_eDoc::btnDesfazerFaturamentoCTeClick(QObject *)
{
    VerificaPermissaoManifestarCTe();
    verificaSelecaoFaturamento(selecionarCTe());
    if (Dialogs::MessageDlg(QStringLiteral("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?"), MsgDlgType::Confirmation,
                            mbYes | mbNo)
        != ModalResult::Yes)
        throw Abort();
    habilitarBotoes(false, false);
    try {
        for (Q_Viagem->First(); !Q_Viagem->Eof(); Q_Viagem->Next())
            if (inteiro(Q_Viagem->FieldByName(QStringLiteral("sel"))) == 1)
                desfazerFaturamentoCTe(Q_Viagem->FieldByName(QStringLiteral("id_cte_viagem")).AsInteger(),
                                       Q_Viagem->FieldByName(QStringLiteral("id_cte")).AsInteger());
    } catch (...) {
        // Brings back the buttons and the selection before passing the error on. Each CT-e is
        // committed by itself, so if the second of three fails, the first stays undone and the
        // third is not tried.
        habilitarBotoes(true, false);
        reselecionarCTe(*Q_CTeSelecionado);
        throw;
    }
    Dialogs::MessageDlg(QStringLiteral("Processamento Concluído!"), MsgDlgType::Information, mbOK);
    remarcarSelecionados(selecionarNFe());
    habilitarBotoes(true, false);
}

// Undoes one CT-e in a block of its own. Commit is reached only if ExecSQL did not throw.
void TF_eDoc::desfazerFaturamentoCTe(int idViagem, int idCte)
{
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    OwnTransaction bloco(base);
    Query q(base);
    // An open Q_VerificaFat_NFe_CTe with rows means the trips were found through a shipping list,
    // which selects that statement; idViagem is used only in the other case.
    const bool porRomaneio = Q_VerificaFat_NFe_CTe->Active() && !Q_VerificaFat_NFe_CTe->IsEmpty();
    q.SQL->SetText(QString::fromUtf8(porRomaneio ? SqlDesfaturarCTeRomaneio : SqlDesfaturarCTeViagem));
    if (porRomaneio)
        q.ParamByName(QStringLiteral("p_sequencial_romaneio")).SetAsInteger(0);
    else
        q.ParamByName(QStringLiteral("p_id_viagem")).SetAsInteger(idViagem);
    q.ParamByName(QStringLiteral("p_id_cte")).SetAsInteger(idCte);
    q.ExecSQL();
    bloco.Commit();
}

// Accepts the selection only if it has at least one row and all of them are in situation "D". Two
// rows in "D" and one in "P" give linhas 3 and foraDeDigitacao 1, and the whole selection is
// refused.
void TF_eDoc::verificaSelecaoObservacoesCTe(Query &selecionados)
{
    int linhas = 0, foraDeDigitacao = 0;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
        ++linhas;
        if (selecionados.FieldByName(QStringLiteral("situacao")).AsString() != QStringLiteral("D"))
            ++foraDeDigitacao;
    }
    if (linhas == 0)
        avisa(QStringLiteral("Selecione um conhecimento para prosseguir!"));
    if (foraDeDigitacao > 0)
        avisa(QStringLiteral("Somente é permitido alterar observações de conhecimento de transporte em digitaçao!"));
}

void TF_eDoc::btnObservacoesViagemClick(QObject *)
{
    verificaSelecaoObservacoesCTe(selecionarCTe());
    Query &selecionados = selecionarCTe();
    // The check has walked the cursor to the end, so it must return to a row before id_cte is
    // read. With several ticked, the first one's id is passed.
    selecionados.First();
    mostraObservacoes(Variant(), Variant(), selecionados.FieldByName(QStringLiteral("id_cte")).Value());
}

// Puts the selected CT-e into the report's IN-list, reopens the query over it and then prints
// directly or previews.
void TF_eDoc::previewAbastecimentoViagem(bool p_imprimir)
{
    try {
        // Cleared first, so that CT-e from an earlier report do not appear in this one.
        ExcluiClausulaIn(ChaveRelatorio);
        Query &selecionados = selecionarCTe();
        for (selecionados.First(); !selecionados.Eof(); selecionados.Next())
            InsereClausulaIn(ChaveRelatorio, selecionados.FieldByName(QStringLiteral("id_cte")).Value());
    } catch (const std::exception &) {
        // The report shows what IN-list 5 holds.
    }
    // Must come after the IN-list is filled, because the statement reads the list when it opens.
    reabre(*Q_CTE_Viagem_Abastecimento);
    if (Q_CTE_Viagem_Abastecimento->IsEmpty()) {
        Dialogs::MessageDlg(NadaAImprimir, MsgDlgType::Warning, mbOK);
        return;
    }
    // The report is the window's: laid out again for these orders.
    ppRViagemAbastecimento->prepare();
    // Direct printing leaves before the buttons are disabled; only the preview needs them locked.
    if (p_imprimir) {
        SaidaImpressaoNota()(*ppRViagemAbastecimento, QString());
        return;
    }
    habilitarBotoes(false, false);
    // The guard enables the buttons again however the preview ends, by return or by exception.
    const auto habilita = qScopeGuard([this] { habilitarBotoes(true, false); });
    TF_Preview::Mostra(this, ppRViagemAbastecimento.get());
}

// Reached through the beforePrint hook set in criarAbaViagem, so the preview and the direct print
// share this logo step.
void TF_eDoc::ppRViagemAbastecimentoBeforePrint()
{
    carregarLogotipoUmaVez(ppRViagemAbastecimento->TagLogo, ppRViagemAbastecimento->ppImageLogo->enabled,
                           ppRViagemAbastecimento->ppImageLogo->picture);
}

} // namespace U_eDoc
