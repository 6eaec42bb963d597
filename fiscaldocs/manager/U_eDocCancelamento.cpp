/*
 * Collects the justification, the reason and the follow-up numbers for cancelling the invoices
 * selected in a manager window, then hands them back to that manager. FormShow resets the working
 * fields, counts invoices with reader items and reads the company settings, which decide between
 * single edits and a per-invoice grid. The validators serve both modes and often read the current
 * row of the shared query, so cursor position matters. Shipped goods can be moved to a destination
 * order before confirming; closing unconfirmed asks for that move to be undone, while confirming
 * sets vConfirma so it stays.
 */
#include "fiscaldocs/manager/U_eDocCancelamento.h"

#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/U_eDocCancelamentoSQL.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/ExportacaoProdutosExpedidos.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QRadioButton>

U_eDoc::TF_eDocCancelamento *F_eDocCancelamento = nullptr;

namespace U_eDoc {

namespace {

// Used in two places: as the warning after an incomplete single-order transfer, and as the base of
// the refusal when the user confirms with a transfer still unfinished.
const QString TextoRestaramItens =
    QStringLiteral("Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem transferidos "
                   "para o Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição\"");

// Null becomes 0, so callers can treat an empty field and a zero alike as "nothing entered".
// Fractions are cut toward zero: 2.9 gives 2.
int inteiro(const Field &f)
{
    return f.IsNull() ? 0 : int(f.AsFloat());
}

// Does not return: after the message it throws Abort, which unwinds the whole handler. Callers
// rely on this and put no return after it, so code below a call runs only when the check passed.
[[noreturn]] void avisa(const QString &texto)
{
    Dialogs::MessageDlg(texto, MsgDlgType::Warning, mbOK);
    throw Abort();
}

// Writes one field of the current row in its own Edit/Post pair, so the row is not left in edit
// state between steps. Passing an empty Variant clears the field to null.
void reposta(DataSet &q, const QString &campo, const Variant &valor)
{
    q.Edit();
    q.FieldByName(campo).SetValue(valor);
    q.Post();
}

} // namespace

TF_eDocCancelamento::TF_eDocCancelamento(QWidget *Owner) : TF_Single_Form5(Owner), gerenciador_(GerenciadorDono(Owner))
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_eDocCancelamento"));
    SetCaption(QStringLiteral("Cancelamento"));
    resize(560, 460);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    B_Sair->SetCaption(QStringLiteral("&OK"));
    B_Sair->SetHint(QStringLiteral("Confirma os dados"));
    // The two handlers are wired crosswise to their names: B_Sair carries the OK caption and
    // confirms through SpeedButton3Click, while SpeedButton3 carries the exit caption and leaves
    // through B_SairClick. Keep this in mind before renaming or rewiring either one.
    B_Sair->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    SpeedButton3 = AddButton(QStringLiteral("SpeedButton3"), QStringLiteral("&Sair"), QStringLiteral("Fecha a tela"));
    SpeedButton3->OnClick = [this](QObject *s) { B_SairClick(s); };

    Panel *p = Client();
    pnlJustificativa = new Panel(p, QStringLiteral("pnlJustificativa"));
    MemoJustificativaCancelamento = new Memo(pnlJustificativa, QStringLiteral("MemoJustificativaCancelamento"));
    pnlJustificativa->AddRow(QStringLiteral("Justificativa"), MemoJustificativaCancelamento);
    p->AddRow(pnlJustificativa);

    pnlMotivoCancelamento = new Panel(p, QStringLiteral("pnlMotivoCancelamento"));
    rdbDesistenciaVenda = new QRadioButton(QStringLiteral("Desistência da Venda"), pnlMotivoCancelamento);
    rdbDesistenciaVenda->setObjectName(QStringLiteral("rdbDesistenciaVenda"));
    // Starting with one option checked means atualizaMotivo has a definite reason to store from
    // the first display on.
    rdbDesistenciaVenda->setChecked(true);
    rdbNovoFaturamento = new QRadioButton(QStringLiteral("Novo Faturamento"), pnlMotivoCancelamento);
    rdbNovoFaturamento->setObjectName(QStringLiteral("rdbNovoFaturamento"));
    pnlMotivoCancelamento->AddRow(QStringLiteral("Motivo"), Linha(pnlMotivoCancelamento, {rdbDesistenciaVenda, rdbNovoFaturamento}));
    p->AddRow(pnlMotivoCancelamento);
    // These are plain Qt radio buttons, and Qt does not support exceptions escaping from a slot it
    // invoked; the handlers can throw, so they go through RunHandler. The clicked signal comes
    // from user action and not from setChecked, so changing the option in code does not run them.
    connect(rdbDesistenciaVenda, &QRadioButton::clicked, this,
            [this] { Application::RunHandler(this, [this] { rdbDesistenciaVendaClick(rdbDesistenciaVenda); }); });
    connect(rdbNovoFaturamento, &QRadioButton::clicked, this,
            [this] { Application::RunHandler(this, [this] { rdbNovoFaturamentoClick(rdbNovoFaturamento); }); });

    pnlRecepcaoFisica = new Panel(p, QStringLiteral("pnlRecepcaoFisica"));
    edtRecepcaoFisica = new Edit(pnlRecepcaoFisica, QStringLiteral("edtRecepcaoFisica"));
    spBtnPesquisaRecepFisica = new SpeedButton(pnlRecepcaoFisica, QStringLiteral("spBtnPesquisaRecepFisica"), QStringLiteral("..."));
    pnlRecepcaoFisica->AddRow(QStringLiteral("Recepção Física"), Linha(pnlRecepcaoFisica, {edtRecepcaoFisica, spBtnPesquisaRecepFisica}));
    p->AddRow(pnlRecepcaoFisica);
    edtRecepcaoFisica->OnExit = [this](QObject *s) { edtRecepcaoFisicaExit(s); };
    spBtnPesquisaRecepFisica->OnClick = [this](QObject *s) { spBtnPesquisaRecepFisicaClick(s); };

    pnlPedidoDestino = new Panel(p, QStringLiteral("pnlPedidoDestino"));
    edtPedidoDestino = new Edit(pnlPedidoDestino, QStringLiteral("edtPedidoDestino"));
    spBtnPesquisaPedidoDestino = new SpeedButton(pnlPedidoDestino, QStringLiteral("spBtnPesquisaPedidoDestino"), QStringLiteral("..."));
    btnTranferenciaExpedicao = new SpeedButton(pnlPedidoDestino, QStringLiteral("btnTranferenciaExpedicao"),
                                               QStringLiteral("Transferir Expedição"),
                                               QStringLiteral("Transferir Expedição do Pedido Origem para o Pedido Destino"));
    pnlPedidoDestino->AddRow(QStringLiteral("Pedido Destino"),
                             Linha(pnlPedidoDestino, {edtPedidoDestino, spBtnPesquisaPedidoDestino, btnTranferenciaExpedicao}));
    p->AddRow(pnlPedidoDestino);
    edtPedidoDestino->OnExit = [this](QObject *s) { edtPedidoDestinoExit(s); };
    spBtnPesquisaPedidoDestino->OnClick = [this](QObject *s) { spBtnPesquisaPedidoDestinoClick(s); };
    btnTranferenciaExpedicao->OnClick = [this](QObject *s) { btnTranferenciaExpedicaoClick(s); };
    // F3 opens either search while its button is enabled.
    LigaTeclaF3(edtRecepcaoFisica, spBtnPesquisaRecepFisica);
    LigaTeclaF3(edtPedidoDestino, spBtnPesquisaPedidoDestino);

    pnlRealizouTransferencia = new Panel(p, QStringLiteral("pnlRealizouTransferencia"));
    ckbRealizaTransferencia = new CheckBox(pnlRealizouTransferencia, QStringLiteral("ckbRealizaTransferencia"),
                                           QStringLiteral("Realizou Transferência dos Produtos Expedidos"));
    // Read-only for the user: the tick is set from the result of a transfer and cleared by code,
    // because the confirm step takes it as proof that the transfer finished.
    ckbRealizaTransferencia->setEnabled(false);
    pnlRealizouTransferencia->AddRow(ckbRealizaTransferencia);
    p->AddRow(pnlRealizouTransferencia);

    // The per-invoice grid over the manager's selection; its row buttons
    // act on the current row.
    pnlDocumentosItensLeitor = new Panel(p, QStringLiteral("pnlDocumentosItensLeitor"));
    // Bound to the same dataset that notas() returns, so the row the user stands on is the row the
    // validators and row buttons work with.
    cxGrid2Level1NotasFat = new DBGrid(pnlDocumentosItensLeitor, QStringLiteral("cxGrid2Level1NotasFat"), gerenciador_.Q_NFeSelecionada);
    cxGrid2Level1NotasFat->SetMultiSelect(true);
    cxGrid2Level1NotasFat->AddColumn(QStringLiteral("numero_documento"), QStringLiteral("Documento"))->ReadOnly = true;
    cxGrid2Level1NotasFat->AddColumn(QStringLiteral("id_recepcao_produto"), QStringLiteral("Recepção Física"));
    cxGrid2Level1NotasFat->AddColumn(QStringLiteral("sequencial_pedido_destino"), QStringLiteral("Pedido Destino"));
    DBGridColumn *feita = cxGrid2Level1NotasFat->AddColumn(QStringLiteral("finalizada_tranferencia_pedido"),
                                                            QStringLiteral("Transferência Expedição"));
    feita->ReadOnly = true;
    feita->CheckBox = true;
    QWidget *botoesLinha = Barra(pnlDocumentosItensLeitor);
    btnPesquisaRecepcaoLinha = Botao(botoesLinha, QStringLiteral("btnPesquisaRecepcaoLinha"), QStringLiteral("Recepção Física..."));
    btnPesquisaPedidoLinha = Botao(botoesLinha, QStringLiteral("btnPesquisaPedidoLinha"), QStringLiteral("Pedido Destino..."));
    btnTransferenciaLinha = Botao(botoesLinha, QStringLiteral("btnTransferenciaLinha"), QStringLiteral("Transferência Expedição"));
    btnPesquisaRecepcaoLinha->OnClick = [this](QObject *) { pesquisaRecepcaoDaLinha(); };
    btnPesquisaPedidoLinha->OnClick = [this](QObject *) { pesquisaPedidoDaLinha(); };
    btnTransferenciaLinha->OnClick = [this](QObject *) { transferenciaDaLinha(); };
    // Qt reports the main Return key and the keypad Enter as different keys, so both need their
    // own binding to behave alike.
    TeclaDaGrade(cxGrid2Level1NotasFat, QKeySequence(Qt::Key_Return), [this] { cxGrid2Level1NotasFatEditKeyDown(); });
    TeclaDaGrade(cxGrid2Level1NotasFat, QKeySequence(Qt::Key_Enter), [this] { cxGrid2Level1NotasFatEditKeyDown(); });
    pnlDocumentosItensLeitor->AddRow(QStringLiteral(" Documentos com Leitor "), cxGrid2Level1NotasFat);
    p->AddRow(pnlDocumentosItensLeitor);
}

// This is the manager's own selection, not a copy. Loops over it move the cursor that the grid and
// pedidoOrigem also depend on, and field changes are made in the manager's data.
Query &TF_eDocCancelamento::notas() const
{
    return *gerenciador_.Q_NFeSelecionada;
}

// Uses isHidden instead of isVisible because Qt reports a widget as not visible while its window
// is not shown yet. isHidden reflects the explicit show or hide, so the answer already holds while
// FormShow is still laying out the panels.
bool TF_eDocCancelamento::gradeEmUso() const
{
    return !pnlDocumentosItensLeitor->isHidden();
}

// A row counts as a reader invoice from one item upward; a null quantity becomes 0 and so does not
// count.
bool TF_eDocCancelamento::leitor(const DataSet &linha) const
{
    return inteiro(linha.FieldByName(QStringLiteral("qtd_itens_leitor"))) >= 1;
}

// The company is taken from the current invoice row, so the cursor must be on the invoice being
// checked. The caller owns the returned query and must keep it alive while reading its fields.
std::unique_ptr<Query> TF_eDocCancelamento::abrePedidoDestino(double destino) const
{
    return AbreSQL(U_eDocCancelamentoSQL::PedidoDestino,
                   {{"sequencial_pedido", Variant(destino)},
                    {"codigo_empresa", notas().FieldByName(QStringLiteral("codigo_empresa")).Value()}});
}

double TF_eDocCancelamento::pedidoOrigem() const
{
    return notas().FieldByName(QStringLiteral("sequencial_pedido")).AsFloat();
}

// Text that is not a whole int, including empty text or a number beyond the int range, gives 0.
// For example " 45 " gives 45, but "45a" gives 0.
int TF_eDocCancelamento::numeroDe(const Edit &edit)
{
    bool ok = false;
    const int n = edit.Text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void TF_eDocCancelamento::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    oldPedido = newPedido = 0;
    // This map remembers the destination last accepted per invoice. It has to be emptied together
    // with the row fields reset below, or an old entry would look like a destination that needs
    // undoing.
    destinosConferidos_.clear();
    edtRecepcaoFisica->clear();
    edtPedidoDestino->clear();
    ckbRealizaTransferencia->SetChecked(false);
    Query &q = notas();
    vExistePedidoItensLeitor = false;
    vQtdNfeSelecComLeitor = 0;
    if (q.Active()) {
        for (q.First(); !q.Eof(); q.Next()) {
            // Clears what an earlier showing may have left in the shared rows, so that old numbers
            // or an old finished flag cannot satisfy the checks made on confirm.
            q.Edit();
            q.FieldByName(QStringLiteral("id_recepcao_produto")).SetValue(Variant());
            q.FieldByName(QStringLiteral("sequencial_pedido_destino")).SetValue(Variant());
            q.FieldByName(QStringLiteral("finalizada_tranferencia_pedido")).SetAsInteger(0);
            q.Post();
            // The flag and the counter move together: the flag is true exactly when the count is
            // at least 1. The layout code relies on this after it has handled the count of 1.
            if (leitor(q)) {
                vExistePedidoItensLeitor = true;
                ++vQtdNfeSelecComLeitor;
            }
        }
        q.First();
    }
    vExigeRecepcaoFisicaDesistencia = vNotaFaturamento = vRecepcaoAutomatica = vVariosDocumentosComLeitor = false;
    if (!q.Active() || q.IsEmpty()) {
        // With no invoice there is no company to read settings for, so the panels are hidden and
        // the method stops before the parameter query.
        for (Panel *painel : {pnlMotivoCancelamento, pnlRecepcaoFisica, pnlPedidoDestino, pnlDocumentosItensLeitor})
            painel->hide();
        controlesDeTransferencia();
        return;
    }
    // The company of the first invoice with reader items (the grid's first row).
    for (q.First(); !q.Eof() && !leitor(q); q.Next()) {
    }
    // If no row has reader items the search ends past the last row, where no company could be
    // read; going back to the first row gives the query below a valid one.
    if (q.Eof())
        q.First();
    Query parametros(QStringLiteral("Data_Base"));
    parametros.SQL->SetText(QString::fromUtf8(U_eDocCancelamentoSQL::ParametrosEmpresa));
    parametros.ParamByName(QStringLiteral("codigo_empresa")).SetValue(q.FieldByName(QStringLiteral("codigo_empresa")).Value());
    parametros.Open();
    // When the manager's tab is not visible this is false: the four panels below are hidden,
    // transfers are not undone, and confirming needs just the justification.
    vNotaFaturamento = gerenciador_.abaRomaneioVisivel();
    // A company without a parameter row, or with a null setting, is treated as not requiring a
    // reception.
    vExigeRecepcaoFisicaDesistencia = !parametros.IsEmpty() && inteiro(parametros.FieldByName(QStringLiteral("exige_recepcao_cancelamento"))) == 1;
    vRecepcaoAutomatica = !parametros.IsEmpty() && inteiro(parametros.FieldByName(QStringLiteral("realiza_recepcao_auto"))) == 1;
    const bool E = vExistePedidoItensLeitor;
    const int Q = vQtdNfeSelecComLeitor;
    // The single edits are for exactly one reader invoice. With the setting on, a count of 1 shows
    // the reception and destination panels, whereas a count of 3 hides both and shows the grid.
    const bool recepcao = vExigeRecepcaoFisicaDesistencia && E && Q == 1;
    pnlRecepcaoFisica->setVisible(recepcao);
    pnlRecepcaoFisica->setEnabled(recepcao);
    edtRecepcaoFisica->setEnabled(recepcao);
    spBtnPesquisaRecepFisica->SetEnabled(recepcao);
    pnlPedidoDestino->setVisible(E && Q == 1);
    pnlMotivoCancelamento->setVisible(E);
    pnlDocumentosItensLeitor->setVisible(vExigeRecepcaoFisicaDesistencia && Q > 1);
    vVariosDocumentosComLeitor = gradeEmUso();
    if (!vNotaFaturamento)
        for (Panel *painel : {pnlMotivoCancelamento, pnlRecepcaoFisica, pnlPedidoDestino, pnlDocumentosItensLeitor})
            painel->hide();
    // Order matters: layoutDoMotivo settles which panels are shown, and controlesDeTransferencia
    // then reads that state to decide on the transfer controls.
    layoutDoMotivo();
    controlesDeTransferencia();
}

void TF_eDocCancelamento::layoutDoMotivo()
{
    // Everything starts disabled and a branch below re-enables just what the chosen reason needs,
    // so the early returns leave no edit open for input.
    edtRecepcaoFisica->setEnabled(false);
    edtPedidoDestino->setEnabled(false);
    spBtnPesquisaRecepFisica->SetEnabled(false);
    spBtnPesquisaPedidoDestino->SetEnabled(false);
    if (!vNotaFaturamento || !vExistePedidoItensLeitor)
        return;
    const bool desistencia = rdbDesistenciaVenda->isChecked();
    const bool novo = rdbNovoFaturamento->isChecked();
    const int Q = vQtdNfeSelecComLeitor;
    if (Q == 1) {
        if (desistencia) {
            // The tick belongs to the destination being removed, so both are cleared together;
            // otherwise a later destination would appear to be transferred already.
            if (!edtPedidoDestino->Text().isEmpty()) {
                edtPedidoDestino->clear();
                ckbRealizaTransferencia->SetChecked(false);
            }
            // The panel is shown for this reason even when a reception is not required; in that
            // case its edit and search button stay disabled.
            pnlRecepcaoFisica->show();
            edtRecepcaoFisica->setEnabled(vExigeRecepcaoFisicaDesistencia);
            spBtnPesquisaRecepFisica->SetEnabled(vExigeRecepcaoFisicaDesistencia);
        } else if (novo) {
            edtRecepcaoFisica->clear();
            edtPedidoDestino->setEnabled(true);
            spBtnPesquisaPedidoDestino->SetEnabled(true);
        }
        return;
    }
    // Counts of 0 and 1 have already returned, so several reader invoices are left here. A new
    // billing needs the grid in any case, since each invoice takes its own destination; a
    // withdrawn sale needs it just when receptions are required or automatic.
    const bool grade = (desistencia && (vExigeRecepcaoFisicaDesistencia || vRecepcaoAutomatica) && Q > 1) || (novo && Q > 1);
    pnlDocumentosItensLeitor->setVisible(grade);
    cxGrid2Level1NotasFat->ColumnByField(QStringLiteral("id_recepcao_produto"))->Visible = desistencia;
    // With automatic reception the number is not for the user to enter, so both ways of entering
    // it are closed: the column is read-only and the search button below is disabled.
    cxGrid2Level1NotasFat->ColumnByField(QStringLiteral("id_recepcao_produto"))->ReadOnly = vRecepcaoAutomatica;
    btnPesquisaRecepcaoLinha->SetVisible(desistencia);
    btnPesquisaRecepcaoLinha->SetEnabled(!vRecepcaoAutomatica);
    cxGrid2Level1NotasFat->ColumnByField(QStringLiteral("sequencial_pedido_destino"))->Visible = novo;
    btnPesquisaPedidoLinha->SetVisible(novo);
    // Automatic reception overrides the result above and shows the grid for either reason. Without
    // it, and with no reception required, the grid remains for a new billing alone.
    if (vRecepcaoAutomatica)
        pnlDocumentosItensLeitor->show();
    else if (!vExigeRecepcaoFisicaDesistencia)
        pnlDocumentosItensLeitor->setVisible(novo);
    cxGrid2Level1NotasFat->RefreshLayout();
}

void TF_eDocCancelamento::controlesDeTransferencia()
{
    const bool novo = rdbNovoFaturamento->isChecked();
    // The one-order transfer button and the per-row one exclude each other: this needs the grid
    // hidden, porLinha needs it in use. Both also require the new-billing option.
    const bool linhaUnica = !gradeEmUso() && novo && !pnlPedidoDestino->isHidden();
    btnTranferenciaExpedicao->SetVisible(linhaUnica);
    pnlRealizouTransferencia->setVisible(linhaUnica);
    const bool porLinha = gradeEmUso() && novo;
    cxGrid2Level1NotasFat->ColumnByField(QStringLiteral("finalizada_tranferencia_pedido"))->Visible = porLinha;
    btnTransferenciaLinha->SetVisible(porLinha);
    cxGrid2Level1NotasFat->RefreshLayout();
}

// Copies the controls into the fields that are handed to the manager. Only the number that fits
// the reason survives: with new billing chosen and 123 typed as destination, the result is "N",
// reception 0 and destination 123, even if a reception is still typed.
void TF_eDocCancelamento::atualizaMotivo()
{
    const bool desistencia = rdbDesistenciaVenda->isChecked();
    vMotivoCancelamento = desistencia ? QStringLiteral("D") : QStringLiteral("N");
    vRecepcaoFisica = desistencia ? numeroDe(*edtRecepcaoFisica) : 0;
    vPedidoDestino = rdbNovoFaturamento->isChecked() ? numeroDe(*edtPedidoDestino) : 0;
}

// The acceptance rule itself lives in JustificativaAceita; this turns a refusal into a message and
// an Abort, so a confirmation stops before the other checks run.
void TF_eDocCancelamento::validaJustificativa(const QString &justificativa)
{
    if (JustificativaAceita(justificativa))
        return;
    Dialogs::MessageDlg(QStringLiteral("A justificativa deve conter mais de 15 caracteres!"), MsgDlgType::Error, mbOK);
    throw Abort();
}

void TF_eDocCancelamento::ValidarRecepcaoFisica()
{
    Query &q = notas();
    const bool grade = gradeEmUso();
    // The typed number counts when the grid is not in use; with the grid, or with an empty edit,
    // the current row's field is used instead.
    const int recepcao = !grade && !edtRecepcaoFisica->Text().isEmpty() ? numeroDe(*edtRecepcaoFisica)
                                                                        : inteiro(q.FieldByName(QStringLiteral("id_recepcao_produto")));
    // An absent number is accepted here, because leaving the edit empty must be possible while
    // filling in the form. Whether a reception is mandatory is decided on confirm.
    if (recepcao == 0)
        return;
    const Variant encerradas = ValorSQL(U_eDocCancelamentoSQL::RecepcaoEncerrada,
                                        {{"id_recepcao_produto", Variant(recepcao)},
                                         {"codigo_empresa", q.FieldByName(QStringLiteral("codigo_empresa")).Value()},
                                         {"sequencial_nota", q.FieldByName(QStringLiteral("sequencial_nota")).Value()}});
    // The query is bound to the reception, the company and the current invoice; one match or more
    // lets the check pass, and zero leads to the refusal below.
    if (encerradas.toInt() > 0)
        return;
    avisa(grade ? QStringLiteral("Documento Nº ") + q.FieldByName(QStringLiteral("numero_documento")).AsString()
                      + QStringLiteral(", não será possível cancelar a Nota porque a Recepção Física informada não foi "
                                       "Encerrado! Por favor, verifique!")
                : QStringLiteral("Não é possível cancelar a Nota porque a Recepção Física informada não foi Encerrado! Por "
                                 "favor, verifique!"));
}

void TF_eDocCancelamento::ValidaPedidoDestino()
{
    Query &q = notas();
    const bool grade = gradeEmUso();
    const int destino = !grade && !edtPedidoDestino->Text().isEmpty()
                            ? numeroDe(*edtPedidoDestino)
                            : inteiro(q.FieldByName(QStringLiteral("sequencial_pedido_destino")));
    const bool novo = rdbNovoFaturamento->isChecked();
    // A finished transfer ends the check early, so the shipping tests below are not applied again
    // to a destination that has already received the goods. The tick counts only while its panel
    // is shown, the row flag only while the grid is in use.
    const bool feita = novo && ((ckbRealizaTransferencia->Checked() && !pnlRealizouTransferencia->isHidden())
                                || (grade && inteiro(q.FieldByName(QStringLiteral("finalizada_tranferencia_pedido"))) > 0));
    if (destino == 0 || feita)
        return;
    const std::unique_ptr<Query> lido = abrePedidoDestino(destino);
    Query &pedido = *lido;
    // Removes the refused destination from where it came from: the edit and its tick in single
    // mode, otherwise the current row's field. It must run between the message and the throw,
    // which is why the two shipping refusals do not use avisa.
    const auto limpa = [&] {
        if (!grade && edtPedidoDestino->isEnabled() && !edtPedidoDestino->Text().isEmpty()) {
            edtPedidoDestino->clear();
            ckbRealizaTransferencia->SetChecked(false);
        } else {
            reposta(q, QStringLiteral("sequencial_pedido_destino"), Variant());
        }
    };
    if (inteiro(pedido.FieldByName(QStringLiteral("total"))) == 0)
        avisa(QStringLiteral("Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui Romaneio ou não "
                             "está na situação de Aprovado! Por favor, verifique!"));
    const bool expedido = inteiro(pedido.FieldByName(QStringLiteral("expedido"))) == 1;
    if (expedido && inteiro(pedido.FieldByName(QStringLiteral("expedido_pedido"))) > 0) {
        Dialogs::MessageDlg(QStringLiteral("Não é possível cancelar a Nota porque o Pedido informado possui Romaneio Expedido! Por "
                                           "favor, verifique!"),
                            MsgDlgType::Warning, mbOK);
        limpa();
        throw Abort();
    }
    if (expedido && inteiro(pedido.FieldByName(QStringLiteral("expedido_pedido_atual"))) > 0) {
        Dialogs::MessageDlg(QStringLiteral("Não é possível cancelar a Nota porque o Pedido informado possui expedição! Por favor, "
                                           "verifique!"),
                            MsgDlgType::Warning, mbOK);
        limpa();
        throw Abort();
    }
    // A non-null value means the query found something for this order, which is enough to refuse
    // it; the value itself is not used.
    if (!ValorSQL(U_eDocCancelamentoSQL::PedidoComSimilares, {{"sequencial_pedido", Variant(destino)}}).isNull())
        avisa(QStringLiteral("O Pedido de Destino informado possui itens de Composição ou Similares e será obrigado a fazer a "
                             "transferência de produtos Expedidos manualmente! "));
    Query composicao(QStringLiteral("Data_Base"));
    composicao.SQL->SetText(QString::fromUtf8(U_eDocCancelamentoSQL::PedidoComposicao));
    composicao.ParamByName(QStringLiteral("sequencial_pedido")).SetAsInteger(destino);
    composicao.Open();
    if (!composicao.IsEmpty() && (inteiro(composicao.FieldByName(QStringLiteral("romaneio_composicao"))) == 1
                                  || inteiro(composicao.FieldByName(QStringLiteral("composicao_virtual"))) == 1))
        avisa(QStringLiteral("O Pedido de Destino informado possui itens de Composição ou Similares e será obrigado a fazer a "
                             "transferência de produtos Expedidos manualmente!"));
}

// Reports a refusal by returning false instead of throwing, so the caller can fall back to the
// earlier destination. An unchanged destination passes without a query: after a transfer to order
// 20, leaving the edit again with 20 must not be refused because 20 now holds shipped goods.
bool TF_eDocCancelamento::ValidaPedido(double vOrigem, double vDestino, double vOldDestino)
{
    if (vOrigem == vDestino) {
        Dialogs::MessageDlg(QStringLiteral("O Pedido de Destino informado não pode ser o mesmo que o Pedido Origem! "),
                            MsgDlgType::Warning, mbOK);
        return false;
    }
    if (vDestino == vOldDestino)
        return true;
    if (inteiro(abrePedidoDestino(vDestino)->FieldByName(QStringLiteral("expedido_pedido_atual"))) > 0) {
        Dialogs::MessageDlg(QStringLiteral("Não é possível cancelar a Nota porque o Pedido informado já esta expedido! Por favor, "
                                           "verifique!"),
                            MsgDlgType::Warning, mbOK);
        return false;
    }
    return true;
}

void TF_eDocCancelamento::edtRecepcaoFisicaExit(QObject *)
{
    ValidarRecepcaoFisica();
}

void TF_eDocCancelamento::edtPedidoDestinoExit(QObject *)
{
    // Throws on a refused order, in which case oldPedido keeps its value and still names the order
    // a transfer may have gone to.
    ValidaPedidoDestino();
    newPedido = numeroDe(*edtPedidoDestino);
    if (newPedido > 0 && !ValidaPedido(pedidoOrigem(), newPedido, oldPedido))
        newPedido = oldPedido;
    // Changing the destination first undoes the transfer to the former one. With oldPedido 10 and
    // 20 typed, success makes 20 the new oldPedido; failure puts 10 back into the edit. Clearing
    // the edit gives 0, which also differs from 10 and triggers the undo.
    if (oldPedido > 0 && oldPedido != newPedido && !desfazTransferencia(pedidoOrigem(), oldPedido)) {
        edtPedidoDestino->SetText(QString::number(qint64(oldPedido)));
        newPedido = oldPedido;
    }
    oldPedido = newPedido;
}

void TF_eDocCancelamento::spBtnPesquisaRecepFisicaClick(QObject *)
{
    Query &q = notas();
    // The callback binds the current invoice's company and number to the search. A null result
    // means nothing was chosen, and the edit is then left as it was.
    const Variant escolhida = PesquisaSQL(QString::fromUtf8(U_eDocCancelamentoSQL::PesquisaRecepcao), 1, true, [&q](Query &c) {
        c.ParamByName(QStringLiteral("codigo_empresa")).SetValue(q.FieldByName(QStringLiteral("codigo_empresa")).Value());
        c.ParamByName(QStringLiteral("sequencial_nota")).SetValue(q.FieldByName(QStringLiteral("sequencial_nota")).Value());
    });
    if (escolhida.isNull())
        return;
    edtRecepcaoFisica->SetText(escolhida.toString());
    edtRecepcaoFisicaExit(edtRecepcaoFisica);
}

void TF_eDocCancelamento::spBtnPesquisaPedidoDestinoClick(QObject *)
{
    Query &q = notas();
    const Variant escolhido = PesquisaSQL(QString::fromUtf8(U_eDocCancelamentoSQL::PesquisaPedidoDestino), 1, true, [&q](Query &c) {
        c.ParamByName(QStringLiteral("codigo_empresa")).SetValue(q.FieldByName(QStringLiteral("codigo_empresa")).Value());
    });
    if (escolhido.isNull())
        return;
    edtPedidoDestino->SetText(escolhido.toString());
    // Runs the exit handler directly, so a picked order goes through the same checks and the same
    // undo of the former destination as a typed one.
    edtPedidoDestinoExit(edtPedidoDestino);
}

void TF_eDocCancelamento::pesquisaRecepcaoDaLinha()
{
    Query &q = notas();
    const Variant escolhida = PesquisaSQL(QString::fromUtf8(U_eDocCancelamentoSQL::PesquisaRecepcao), 1, true, [&q](Query &c) {
        c.ParamByName(QStringLiteral("codigo_empresa")).SetValue(q.FieldByName(QStringLiteral("codigo_empresa")).Value());
        c.ParamByName(QStringLiteral("sequencial_nota")).SetValue(q.FieldByName(QStringLiteral("sequencial_nota")).Value());
    });
    if (!escolhida.isNull()) {
        // The value must be posted before the check, because ValidarRecepcaoFisica reads the
        // reception from the current row when the grid is in use.
        reposta(q, QStringLiteral("id_recepcao_produto"), escolhida);
        ValidarRecepcaoFisica();
    }
}

void TF_eDocCancelamento::pesquisaPedidoDaLinha()
{
    Query &q = notas();
    // An invoice with no entry yet gives 0, which destinoDaLinhaAlterado takes as having no former
    // destination to undo.
    const int anterior = destinosConferidos_.value(q.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
    const Variant escolhido = PesquisaSQL(QString::fromUtf8(U_eDocCancelamentoSQL::PesquisaPedidoDestino), 1, true, [&q](Query &c) {
        c.ParamByName(QStringLiteral("codigo_empresa")).SetValue(q.FieldByName(QStringLiteral("codigo_empresa")).Value());
    });
    if (!escolhido.isNull()) {
        reposta(q, QStringLiteral("sequencial_pedido_destino"), escolhido);
        destinoDaLinhaAlterado(anterior);
    }
}

// Row counterpart of edtPedidoDestinoExit. With a former destination of 10 and a new one of 20, it
// undoes the transfer to 10 first; if that fails, the row gets 10 back and nothing else changes.
void TF_eDocCancelamento::destinoDaLinhaAlterado(int anterior)
{
    Query &q = notas();
    const int novo = inteiro(q.FieldByName(QStringLiteral("sequencial_pedido_destino")));
    if (rdbNovoFaturamento->isChecked() && anterior > 0 && anterior != novo) {
        if (!desfazTransferencia(q.FieldByName(QStringLiteral("sequencial_pedido")).AsFloat(), anterior)) {
            reposta(q, QStringLiteral("sequencial_pedido_destino"), Variant(anterior));
            return;
        }
        // Has to be reset before the validation below, since ValidaPedidoDestino skips its checks
        // while this flag is above zero and would let the new destination through unchecked.
        reposta(q, QStringLiteral("finalizada_tranferencia_pedido"), Variant(0));
    }
    if (rdbDesistenciaVenda->isChecked())
        ValidarRecepcaoFisica();
    else
        ValidaPedidoDestino();
    // Reached only if the validation did not throw, so a refused destination is not remembered as
    // accepted.
    destinosConferidos_[q.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger()] =
        inteiro(q.FieldByName(QStringLiteral("sequencial_pedido_destino")));
}

void TF_eDocCancelamento::cxGrid2Level1NotasFatEditKeyDown()
{
    Query &q = notas();
    if (!q.Active() || q.IsEmpty())
        return;
    // The row already holds the edited value at this point, so the former destination comes from
    // the map. A refusal throws and the cursor stays on the row; otherwise Enter moves on to the
    // next one.
    destinoDaLinhaAlterado(destinosConferidos_.value(q.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger()));
    q.Next();
}

void TF_eDocCancelamento::btnTranferenciaExpedicaoClick(QObject *)
{
    // Refreshes vPedidoDestino from the edit; with the other reason chosen, or without a valid
    // number, it becomes 0 and the click does nothing.
    atualizaMotivo();
    if (vPedidoDestino < 1 || !notas().Active())
        return;
    std::unique_ptr<TExportacaoProdutosExpedidos> transferencia = CriaExportacaoProdutosExpedidos(this);
    if (!transferencia)
        throw Exception(QStringLiteral("A transferência de produtos expedidos não está disponível."));
    transferencia->SetarPedidoOrigemDestino(pedidoOrigem(), vPedidoDestino);
    // The outcome is read from the transfer object after the call, so the object must still be
    // alive here.
    ckbRealizaTransferencia->SetChecked(transferencia->vFinalizadaTransferencia);
    // Recorded even when items were left over, so that a later change of destination undoes a
    // partial transfer as well.
    oldPedido = vPedidoDestino;
    if (ckbRealizaTransferencia->Checked())
        Dialogs::MessageDlg(QStringLiteral("Transferência Concluída"), MsgDlgType::Information, mbOK);
    else
        Dialogs::MessageDlg(TextoRestaramItens, MsgDlgType::Warning, mbOK);
}

void TF_eDocCancelamento::transferenciaDaLinha()
{
    Query &q = notas();
    vPedidoDestino = rdbNovoFaturamento->isChecked() ? inteiro(q.FieldByName(QStringLiteral("sequencial_pedido_destino"))) : 0;
    if (vPedidoDestino <= 0 || !q.Active())
        return;
    std::unique_ptr<TExportacaoProdutosExpedidos> transferencia = CriaExportacaoProdutosExpedidos(this);
    if (!transferencia)
        throw Exception(QStringLiteral("A transferência de produtos expedidos não está disponível."));
    transferencia->SetarPedidoOrigemDestino(q.FieldByName(QStringLiteral("sequencial_pedido")).AsFloat(), vPedidoDestino);
    if (transferencia->vFinalizadaTransferencia)
        Dialogs::MessageDlg(QStringLiteral("Transferência Concluída"), MsgDlgType::Information, mbOK);
    // Stores 0 for a partial transfer, which makes the confirm step refuse this invoice until a
    // repeated transfer finishes.
    reposta(q, QStringLiteral("finalizada_tranferencia_pedido"), Variant(transferencia->vFinalizadaTransferencia ? 1 : 0));
}

// True means the caller may go on, either because the undo worked or because there was nothing to
// do; false means the transfer still stands. After a confirmation it returns true without touching
// anything, which is what keeps confirmed transfers in place.
bool TF_eDocCancelamento::desfazTransferencia(double origem, double destino)
{
    if (vConfirma || !vNotaFaturamento || origem <= 0 || destino <= 0)
        return true;
    std::unique_ptr<TExportacaoProdutosExpedidos> transferencia = CriaExportacaoProdutosExpedidos(this);
    return !transferencia || transferencia->DesfazerTransferenciaPedidoOrigemDestino(origem, destino);
}

bool TF_eDocCancelamento::desfazerTransferencias()
{
    Query &q = notas();
    if (!vNotaFaturamento || !q.Active() || vConfirma)
        return true;
    // Single mode uses vPedidoDestino as last stored by atualizaMotivo, not the text of the edit,
    // so that method has to run first when the edit may have changed.
    if (!pnlPedidoDestino->isHidden() && edtPedidoDestino->isEnabled() && vPedidoDestino > 0)
        return desfazTransferencia(pedidoOrigem(), vPedidoDestino);
    if (!gradeEmUso())
        return true;
    bool resultado = true;
    // Stops at the first row whose undo fails. Rows undone before it have their finished flag back
    // at 0, while the failed row keeps its own, so the flags still match what was done.
    for (q.First(); !q.Eof() && resultado; q.Next()) {
        if (!leitor(q))
            continue;
        const int destino = rdbNovoFaturamento->isChecked() ? inteiro(q.FieldByName(QStringLiteral("sequencial_pedido_destino"))) : 0;
        if (destino <= 0)
            continue;
        resultado = desfazTransferencia(q.FieldByName(QStringLiteral("sequencial_pedido")).AsFloat(), destino);
        if (resultado)
            reposta(q, QStringLiteral("finalizada_tranferencia_pedido"), Variant(0));
    }
    return resultado;
}

void TF_eDocCancelamento::rdbDesistenciaVendaClick(QObject *)
{
    atualizaMotivo();
    if (!desfazerTransferencias()) {
        rdbNovoFaturamento->setChecked(true);
        throw Abort();
    }
    layoutDoMotivo();
    controlesDeTransferencia();
}

void TF_eDocCancelamento::rdbNovoFaturamentoClick(QObject *)
{
    // The layout has to come first, since the transfer controls are chosen from the panel
    // visibility it sets.
    layoutDoMotivo();
    controlesDeTransferencia();
}

void TF_eDocCancelamento::SpeedButton3Click(QObject *)
{
    // Checks run from general to specific: justification, reason, the number each reader invoice
    // needs, then the finished transfer. A failure throws before the manager receives any data and
    // before vConfirma is set, so the dialog stays open for correction.
    validaJustificativa(MemoJustificativaCancelamento->Text());
    if (vNotaFaturamento && vExistePedidoItensLeitor) {
        const bool desistencia = rdbDesistenciaVenda->isChecked();
        const bool novo = rdbNovoFaturamento->isChecked();
        if (!desistencia && !novo)
            avisa(QStringLiteral("ATENÇÃO! Informe o Motivo do Cancelamento. Por favor verifique!"));
        Query &q = notas();
        if (gradeEmUso()) {
            for (q.First(); !q.Eof(); q.Next()) {
                // Invoices without reader items need neither a reception nor a destination. When a
                // check below throws, the cursor remains on the offending row, whose document
                // number is in the message.
                if (!leitor(q))
                    continue;
                const QString numero = q.FieldByName(QStringLiteral("numero_documento")).AsString();
                if (desistencia && vExigeRecepcaoFisicaDesistencia && inteiro(q.FieldByName(QStringLiteral("id_recepcao_produto"))) == 0)
                    avisa(QStringLiteral("ATENÇÃO!\rPara o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção Física "
                                         "encerrada para Documento Nº ")
                          + numero + QStringLiteral(",\r e a mesma se encontra sem preenchimento! Por favor, verifique!"));
                if (novo && inteiro(q.FieldByName(QStringLiteral("sequencial_pedido_destino"))) == 0)
                    avisa(QStringLiteral("ATENÇÃO!\rPara o motivo \"Novo Faturamento\" é obrigatório informar um Pedido de Destino "
                                         "para Documento Nº ")
                          + numero + QStringLiteral(",\r e o mesmo se encontra sem preenchimento! Por favor, verifique!"));
            }
        } else if (desistencia && vExigeRecepcaoFisicaDesistencia && edtRecepcaoFisica->Text().isEmpty()) {
            edtRecepcaoFisica->setFocus();
            avisa(QStringLiteral("ATENÇÃO! Para o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção Física encerrada "
                                 "e a mesma se encontra sem preenchimento! Por favor, verifique!"));
        } else if (novo && edtPedidoDestino->Text().isEmpty()) {
            edtPedidoDestino->setFocus();
            avisa(QStringLiteral("ATENÇÃO! Para o motivo \"Novo Faturamento\" é obrigatório informar uma Pedido de Destino e o mesmo "
                                 "se encontra sem preenchimento! Por favor, verifique!"));
        }
        if (novo) {
            bool completa = true;
            // The tick's panel is shown in single mode and hidden while the grid is in use, so its
            // state tells which record of completion applies.
            if (!pnlRealizouTransferencia->isHidden())
                completa = ckbRealizaTransferencia->Checked();
            else if (gradeEmUso())
                for (q.First(); !q.Eof() && completa; q.Next())
                    completa = !leitor(q) || inteiro(q.FieldByName(QStringLiteral("finalizada_tranferencia_pedido"))) == 1;
            if (!completa)
                avisa(QStringLiteral("ATENÇÃO!\r") + TextoRestaramItens.left(TextoRestaramItens.size() - 1) + QStringLiteral("."));
        }
        // The loops above moved the shared cursor, possibly past the last row; returning to the
        // first leaves the manager's selection on a valid row.
        q.First();
    }
    if (gerenciador_.utilizaNFe())
        imprime = 0;
    // Taken again just before the hand-over, so the manager gets the numbers now in the controls
    // and not those of an earlier click. The last argument, true, marks the data as confirmed;
    // B_SairClick passes false.
    atualizaMotivo();
    gerenciador_.dadosCancelamento(MemoJustificativaCancelamento->Text(), vMotivoCancelamento, imprime, vRecepcaoFisica,
                                   vPedidoDestino, true);
    gerenciador_.vVariosDocumentosComLeitor = vVariosDocumentosComLeitor;
    // Must be set before Close, because closing runs FormClose, which would otherwise undo the
    // transfers the user has just confirmed.
    vConfirma = true;
    Close();
}

void TF_eDocCancelamento::B_SairClick(QObject *)
{
    // Besides filling the hand-over, this refreshes vPedidoDestino, which FormClose then uses to
    // find the single-mode transfer to undo.
    atualizaMotivo();
    gerenciador_.dadosCancelamento(MemoJustificativaCancelamento->Text(), vMotivoCancelamento, 0, vRecepcaoFisica, vPedidoDestino,
                                   false);
    Close();
}

void TF_eDocCancelamento::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_Single_Form5::FormClose(Sender, Action);
    // A failed undo cancels the closing, so the user does not leave with goods still moved for a
    // cancellation that was not confirmed. It comes after the base class call so that this
    // decision on Action is the final one.
    if (!desfazerTransferencias())
        Action = CloseAction::None;
}

} // namespace U_eDoc
