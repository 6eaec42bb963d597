/*
 * Records a group of prepared title lines as a single bank movement with its receipts.
 * LiquidaPorBanco creates the window, seeds its fields, sets operacao and shows it modally;
 * FormShow then lays the defaults and permissions of the write-off type over those seeds. The exit
 * handlers look up what was typed and throw Abort to refuse it, and B_OKClick runs the account and
 * document checks again before escreve writes anything. The lines live in the settlement window's
 * Q_Recebimento_Titulo, which this window, its grid and the line window all work on. The account
 * is carried as seq_conta, the key found by Edit3Exit, and not as the typed number.
 */
#include "receivables/settlement/U_Recebimento_Titulo_Banco.h"

#include "receivables/settlement/LiquidacaoSQL.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"

#include "boleto/recebimento/RecebimentoCheque.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QPalette>
#include <QRegularExpressionValidator>


TF_Recebimento_Titulo_Banco *F_Recebimento_Titulo_Banco = nullptr;

namespace {

// The zeros are the digits that show even for an empty sum, so a total of nothing still has one
// digit before the separator and two decimals.
const char *const FormatoTotal = "#,###,###,##0.00";

void erro(const QString &texto)
{
    Dialogs::MessageDlg(texto, MsgDlgType::Error, mbOK);
}

// An edit the clerk may change has the window's colour; one he may not,
// the button face.
void liberaEdicao(Edit *Campo, bool Libera)
{
    // Read-only rather than disabled: the clerk can still focus the field and copy its text.
    Campo->SetReadOnly(!Libera);
    QPalette p = Campo->palette();
    // The grey comes from the Button role, which this function never changes, so a field can be
    // locked and released repeatedly without losing either colour.
    p.setColor(QPalette::Base, Libera ? QColor(Qt::white) : Campo->palette().color(QPalette::Button));
    Campo->setPalette(p);
}

// A setting that is null reads as 0, which callers comparing with 1 take as switched off.
int configuracao(const char *Coluna)
{
    const Variant v = RetornaConfiguracao(QString::fromLatin1(Coluna));
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

TF_Recebimento_Titulo_Banco::TF_Recebimento_Titulo_Banco(QWidget *Owner, TF_Recebimento_Titulo *Liquidacao)
    : TFilter(Owner), liquidacao_(Liquidacao)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Recebimento_Titulo_Banco"));
    SetCaption(QStringLiteral("Recebimento Título"));
    // The title bar offers no close button, which steers the clerk to the window's own buttons.
    // FormClose still cleans up for whichever way the window is closed.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    Panel *p = Client();

    Edit3 = new Edit(p, QStringLiteral("Edit3"));
    Edit3->setFixedWidth(120);
    b_conta = new SpeedButton(p, QStringLiteral("b_conta"), QStringLiteral("..."));
    Label12 = new Label(p, QStringLiteral("Label12"), QString());
    p->AddRow(QStringLiteral("Conta"), Linha(p, {Edit3, b_conta, Label12}));
    Label6 = new Label(p, QStringLiteral("Label6"), QString());
    Label22 = new Label(p, QStringLiteral("Label22"), QString());
    p->AddRow(QStringLiteral("Banco"), Linha(p, {Label6, Label22}));
    Label16 = new Label(p, QStringLiteral("Label16"), QString());
    Label11 = new Label(p, QStringLiteral("Label11"), QString());
    p->AddRow(QStringLiteral("Agência"), Linha(p, {Label16, Label11}));
    Edit5 = new Edit(p, QStringLiteral("Edit5"));
    Edit5->setFixedWidth(80);
    // The validator must match the whole text, so typing stops at six digits and letters are
    // refused: 123456 goes in, a seventh digit does not. An empty field passes here and is caught
    // by verificaHistorico. Edit5 is the validator's parent and deletes it.
    Edit5->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), Edit5));
    b_historico = new SpeedButton(p, QStringLiteral("b_historico"), QStringLiteral("..."));
    Label13 = new Label(p, QStringLiteral("Label13"), QString());
    p->AddRow(QStringLiteral("Histórico"), Linha(p, {Edit5, b_historico, Label13}));
    Edit6 = new Edit(p, QStringLiteral("Edit6"));
    Edit6->setFixedWidth(80);
    Edit6->SetCharCase(EditCharCase::UpperCase);
    Edit6->setMaxLength(5);
    b_especie = new SpeedButton(p, QStringLiteral("b_especie"), QStringLiteral("..."));
    p->AddRow(QStringLiteral("Espécie"), Linha(p, {Edit6, b_especie}));
    DateEdit1 = new Edit(p, QStringLiteral("DateEdit1"));
    DateEdit1->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    DateEdit1->setFixedWidth(110);
    p->AddRow(QStringLiteral("Data"), DateEdit1);
    Edit7 = new Edit(p, QStringLiteral("Edit7"));
    Edit7->setMaxLength(30);
    Edit7->setFixedWidth(220);
    p->AddRow(QStringLiteral("Documento"), Edit7);
    Label9 = new Label(p, QStringLiteral("Label9"), QString());
    Label14 = new Label(p, QStringLiteral("Label14"), QString());
    p->AddRow(QStringLiteral("Total"), Linha(p, {Label9, Label14}));
    LigaTeclaF3(Edit3, b_conta);
    LigaTeclaF3(Edit5, b_historico);
    LigaTeclaF3(Edit6, b_especie);

    // The grid shows the settlement window's own dataset, not a copy, so a line changed or dropped
    // there is what escreve later works from.
    DBGrid1 = new DBGrid(p, QStringLiteral("DBGrid1"), &liquidacao_->Q_Recebimento_Titulo());
    DBGrid1->AddColumn(QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("Espécie"), 60);
    DBGrid1->AddColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Título"), 110);
    DBGrid1->AddColumn(QStringLiteral("VALOR_BRUTO"), QStringLiteral("Bruto"), 90);
    DBGrid1->AddColumn(QStringLiteral("ACRESCIMOS"), QStringLiteral("Acréscimos"), 90);
    DBGrid1->AddColumn(QStringLiteral("DESCONTOS"), QStringLiteral("Descontos"), 90);
    DBGrid1->AddColumn(QStringLiteral("VALOR_LIQUIDO"), QStringLiteral("Líquido"), 90);
    DBGrid1->SetReadOnly(true);
    p->AddRow(QStringLiteral("Títulos Selecionados"), DBGrid1);
    QWidget *barra = Barra(p);
    b_modifica = Botao(barra, QStringLiteral("b_modifica"), QStringLiteral("&Modifica"));
    b_exclui = Botao(barra, QStringLiteral("b_exclui"), QStringLiteral("&Exclui"));

    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    menu->Add(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), QKeySequence(Qt::Key_Return),
              [this](QObject *s) { b_modificaClick(s); });
    // The shortcut does not pass through the button, so the button's state is tested here to keep
    // both under the same permission.
    menu->Add(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
              [this](QObject *s) {
                  if (b_exclui->Enabled())
                      b_excluiClick(s);
              });
    MenuDaGrade(this, menu, DBGrid1);

    Edit3->OnExit = [this](QObject *s) { Edit3Exit(s); };
    b_conta->OnClick = [this](QObject *s) { b_contaClick(s); };
    Edit5->OnExit = [this](QObject *s) { Edit5Exit(s); };
    b_historico->OnClick = [this](QObject *s) { b_historicoClick(s); };
    b_especie->OnClick = [this](QObject *s) { b_especieClick(s); };
    Edit7->OnExit = [this](QObject *s) { Edit7Exit(s); };
    b_modifica->OnClick = [this](QObject *s) { b_modificaClick(s); };
    b_exclui->OnClick = [this](QObject *s) { b_excluiClick(s); };
    DBGrid1->OnDblClick = [this](QObject *s) { b_modificaClick(s); };
    resize(720, 560);
}

// The line window is created once and reused for each line the clerk opens. It gets the same
// settlement object, so both windows see the same rows and the same devolucao flag.
void TF_Recebimento_Titulo_Banco::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    linha_ = Form::CreateForm<TF_Recebimento_Titulo_Banco_Detalhe>(this, liquidacao_);
    F_Recebimento_Titulo_Banco_Detalhe = linha_;
}

void TF_Recebimento_Titulo_Banco::FormDestroy(QObject *Sender)
{
    // The line window is released before the base class tears this form down, the reverse of the
    // order in FormCreate.
    LiberaDoGlobal(linha_, F_Recebimento_Titulo_Banco_Detalhe);
    TFilter::FormDestroy(Sender);
}

bool TF_Recebimento_Titulo_Banco::geraDocumento() const
{
    return configuracao("gera_doc_sequencial_bancario") == 1;
}

// Runs after LiquidaPorBanco has filled the fields, so what is set here wins over those seeds. The
// account and the history are then looked up as if the clerk had typed them, but a refusal does
// not stop the window from opening.
void TF_Recebimento_Titulo_Banco::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    if (geraDocumento()) {
        // The number drawn here is kept because escreve uses it as the movement's key; the
        // document proposed to the clerk and that key start out equal. It replaces the document
        // text handed over by the settlement.
        seq_movimento_bancario = Variant(qint64(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.sq_movimento_bancario"))));
        Edit7->SetText(QString::number(seq_movimento_bancario.toInt64()));
    }
    const bool novo = operacao == QStringLiteral("N");
    for (QWidget *w : std::initializer_list<QWidget *>{Edit3, Edit6, DateEdit1})
        w->setEnabled(novo);
    b_especie->SetEnabled(novo);
    b_exclui->SetEnabled(novo);

    Query padroes(QStringLiteral("Data_Base"));
    padroes.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::PadroesTipoBaixa));
    padroes.ParamByName(QStringLiteral("tipo_baixa")).SetAsString(liquidacao_->TipoBaixa());
    padroes.Open();
    // Without a row for the write-off type each number reads as 0, so the callers below need no
    // test of their own for a missing row.
    const auto numero = [&](const char *coluna) {
        return padroes.IsEmpty() ? 0 : padroes.FieldByName(QString::fromLatin1(coluna)).AsInteger();
    };
    // A missing row locks the account, since 0 means not permitted. The history goes the other way
    // below: without a row it stays open to change.
    const bool alteraConta = numero("PERMITE_ALTERAR_CONTA") != 0;
    Edit3->SetText(padroes.IsEmpty() ? QString() : padroes.FieldByName(QStringLiteral("NUMERO_CONTA")).AsString());
    liberaEdicao(Edit3, alteraConta);
    b_conta->SetEnabled(alteraConta);
    // The type's own history, when it has one, takes the company's place.
    if (numero("CODIGO_HISTORICO_BANCARIO") != 0)
        Edit5->SetText(QString::number(numero("CODIGO_HISTORICO_BANCARIO")));
    const bool alteraHistorico = padroes.IsEmpty() || numero("PERMITE_ALTERAR_HISTORICO") != 0;
    liberaEdicao(Edit5, alteraHistorico);
    b_historico->SetEnabled(alteraHistorico);
    try {
        // Runs after Edit5 has its final code, because it also fills the species and decides
        // whether that may be changed. With false a blank code brings no message; the Abort is
        // swallowed so that the clerk can still fill the code in.
        verificaHistorico(false);
    } catch (const Abort &) {
    }
    // A blank account is skipped, so the clerk is not met by an error before having had a chance
    // to choose one.
    if (!Edit3->Text().trimmed().isEmpty()) {
        try {
            Edit3Exit(Sender);
        } catch (const Abort &) {
            // An account that cannot receive is refused again on OK.
        }
    }
    MostraTotal();
}

void TF_Recebimento_Titulo_Banco::FormClose(QObject *Sender, CloseAction &Action)
{
    // Nothing half-written stays behind a window closed without OK.
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    // With devolucao set an open transaction is left as it is, neither rolled back nor committed
    // here. FindDatabase may give null, hence the first test.
    if (base && base->InTransaction() && !liquidacao_->devolucao)
        base->Rollback();
    TFilter::FormClose(Sender, Action);
}

// --- Account, history, species, document ------------------------------------------------------------

void TF_Recebimento_Titulo_Banco::Edit3Exit(QObject *)
{
    // The lookup depends on the company and the write-off type as well as the number, so an
    // account good for one settlement may be refused in another.
    const std::optional<ContaRecebimento> conta =
        LeContaRecebimento(Edit3->Text(), liquidacao_->EmpresaLiquidacao(), liquidacao_->TipoBaixa());
    // Key and captions are replaced before the refusal. An invalid number therefore clears the key
    // of the account accepted earlier, and that key cannot be written under the new number.
    seq_conta = conta ? conta->Chave : Variant();
    Label12->SetCaption(conta ? conta->Nome : QString());
    Label6->SetCaption(conta ? conta->CodigoBanco : QString());
    Label22->SetCaption(conta ? conta->NomeBanco : QString());
    Label16->SetCaption(conta ? conta->CodigoAgencia : QString());
    Label11->SetCaption(conta ? conta->NomeAgencia : QString());
    if (!conta) {
        erro(QStringLiteral("Número de Conta Corrente Inválido !"));
        Edit3->setFocus();
        throw Abort();
    }
}

void TF_Recebimento_Titulo_Banco::b_contaClick(QObject *Sender)
{
    // The permission is tested again inside the handler, so a call that does not come from a click
    // on the button obeys it too.
    if (!b_conta->Enabled())
        return;
    const Variant conta = PesquisaContaRecebimento(liquidacao_->EmpresaLiquidacao(), liquidacao_->TipoBaixa());
    if (conta.isNull())
        return;
    Edit3->SetText(conta.toString());
    // Setting the text does not fire the exit event, so the handler is called directly; without it
    // seq_conta would still hold the previous account.
    Edit3Exit(Sender);
}

// Turns the code in Edit5 into a description, a species and the right to change that species. A
// blank code aborts. A code that is not found does not: it blanks the species and locks it, and
// B_OKClick then stops at the empty Edit6.
void TF_Recebimento_Titulo_Banco::verificaHistorico(bool Avisa)
{
    const QString codigo = Edit5->Text().trimmed();
    if (codigo.isEmpty()) {
        if (Avisa)
            erro(QStringLiteral("Histórico Inexistente !"));
        Label13->SetCaption(QStringLiteral("-"));
        Edit5->setFocus();
        throw Abort();
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::Historico));
    q.ParamByName(QStringLiteral("codigo")).SetValue(Variant(codigo.toLongLong()));
    q.Open();
    Label13->SetCaption(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    Edit6->SetText(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).AsString());
    const bool alteraEspecie = !q.IsEmpty() && q.FieldByName(QStringLiteral("PERMITE_ALTERAR_ESPECIE")).AsInteger() != 0;
    liberaEdicao(Edit6, alteraEspecie);
    // The search button needs both the history's permission and a new movement, so operacao has to
    // be set before this result counts. FormShow calls this again once it is.
    b_especie->SetEnabled(alteraEspecie && operacao == QStringLiteral("N"));
}

void TF_Recebimento_Titulo_Banco::b_historicoClick(QObject *)
{
    if (!b_historico->Enabled())
        return;
    const Variant codigo = PesquisaSQL(QString::fromUtf8(LiquidacaoSQL::PesquisaHistorico), 2, true);
    if (codigo.isNull())
        return;
    Edit5->SetText(codigo.toString());
    // As with the account, choosing from the list fires no exit event, so description and species
    // are refreshed by hand.
    verificaHistorico(true);
}

void TF_Recebimento_Titulo_Banco::b_especieClick(QObject *)
{
    if (!b_especie->Enabled())
        return;
    const Variant especie = PesquisaSQL(QString::fromUtf8(LiquidacaoSQL::PesquisaEspecie), 1, false);
    if (!especie.isNull())
        Edit6->SetText(especie.toString());
}

void TF_Recebimento_Titulo_Banco::Edit7Exit(QObject *)
{
    // Duplicates are looked for only when documents are numbered from the sequence; otherwise any
    // document text is accepted here.
    if (!geraDocumento())
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::DocumentoExistente));
    // The query uses the key left by the last Edit3Exit, not the text in Edit3, so that handler
    // has to run first. The species counts as well: the same document under another species is
    // another case, which is why OK asks again.
    q.ParamByName(QStringLiteral("conta")).SetValue(seq_conta);
    q.ParamByName(QStringLiteral("documento")).SetAsString(Edit7->Text().trimmed());
    q.ParamByName(QStringLiteral("especie")).SetAsString(Edit6->Text().trimmed());
    q.Open();
    if (!q.IsEmpty()) {
        erro(QStringLiteral("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"));
        Edit7->setFocus();
        throw Abort();
    }
}

// --- Lines -------------------------------------------------------------------------------------------

void TF_Recebimento_Titulo_Banco::MostraTotal()
{
    // The sum is taken afresh from the rows after each change. Label9 is for display: no code here
    // reads it back, and escreve binds no amount from it.
    Label9->SetCaption(FormatCurr(QString::fromLatin1(FormatoTotal),
                                  SomaColuna(liquidacao_->Q_Recebimento_Titulo(), QStringLiteral("VALOR_LIQUIDO"))));
}

void TF_Recebimento_Titulo_Banco::b_modificaClick(QObject *)
{
    Query &linhas = liquidacao_->Q_Recebimento_Titulo();
    if (!linhas.Active() || linhas.IsEmpty())
        return;
    // The line window edits the current row of the shared dataset, so the total is recomputed on
    // return whether or not the clerk changed anything.
    linha_->AlteraRegistro(&linhas);
    MostraTotal();
}

void TF_Recebimento_Titulo_Banco::b_excluiClick(QObject *)
{
    Query &linhas = liquidacao_->Q_Recebimento_Titulo();
    if (!b_exclui->Enabled() || !linhas.Active() || linhas.IsEmpty())
        return;
    linha_->ExcluiRegistro(&linhas);
    MostraTotal();
}

// --- Confirming --------------------------------------------------------------------------------------

void TF_Recebimento_Titulo_Banco::B_OKClick(QObject *Sender)
{
    // The order matters: Edit3Exit renews seq_conta, which Edit7Exit puts in its query. Both throw
    // Abort on refusal, so nothing after them runs.
    Edit3Exit(Sender);
    Edit7Exit(Sender);
    // Filled by TryStrToDate inside the condition below. If an earlier field is blank the date is
    // not parsed at all, but then the function leaves by Abort, so past this test the value is a
    // valid date.
    DateTime data;
    if (Edit3->Text().trimmed().isEmpty() || Edit6->Text().trimmed().isEmpty() ||
        !TryStrToDate(DateEdit1->Text(), data) || Edit5->Text().trimmed().isEmpty()) {
        erro(QStringLiteral("Falta Dados !"));
        throw Abort();
    }
    Query &linhas = liquidacao_->Q_Recebimento_Titulo();
    // escreve reads the company from the current line, so an empty set has to be stopped here.
    if (!linhas.Active() || linhas.IsEmpty()) {
        erro(QStringLiteral("Nenhum título a liquidar: inclua ao menos um título ou cancele."));
        throw Abort();
    }
    {
        // The species may have been typed by hand when the history allows it, so it is looked up
        // before being written. No row for it means refusal, with the focus put back on the field.
        Query especie(QStringLiteral("Data_Base"));
        especie.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::EspecieCredito));
        especie.ParamByName(QStringLiteral("especie")).SetAsString(Edit6->Text().trimmed());
        especie.Open();
        if (especie.IsEmpty()) {
            erro(QStringLiteral("Informe uma espécie de movimento de crédito cadastrada!"));
            Edit6->setFocus();
            throw Abort();
        }
    }
    escreve(data.date());
    // Reached only when escreve returns without throwing; a failure that gets this far up skips
    // both the refresh and the base handler.
    liquidacao_->Reativa_Sql(Sender);
    TFilter::B_OKClick(Sender);
}

// Everything runs inside the function given to GravaLiquidacao, so the three statements stand or
// fall together. The movement row goes first because the later steps refer to its key.
void TF_Recebimento_Titulo_Banco::escreve(DateTime Data)
{
    GravaLiquidacao(QStringLiteral("Nenhum recebimento foi gravado."), [&] {
        // The key shown as document is reused when there is one. Otherwise a number is drawn only
        // now, so a window that is cancelled uses none up.
        const Variant movimento =
            geraDocumento() && !seq_movimento_bancario.isNull()
                ? seq_movimento_bancario
                : Variant(qint64(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.sq_movimento_bancario"))));
        Query &linhas = liquidacao_->Q_Recebimento_Titulo();
        Query m(QStringLiteral("Data_Base"));
        m.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::InsereMovimento));
        m.ParamByName(QStringLiteral("movimento")).SetValue(movimento);
        m.ParamByName(QStringLiteral("conta")).SetValue(seq_conta);
        m.ParamByName(QStringLiteral("data")).SetAsDate(Data);
        m.ParamByName(QStringLiteral("historico")).SetValue(Variant(Edit5->Text().trimmed().toLongLong()));
        m.ParamByName(QStringLiteral("especie")).SetAsString(Edit6->Text().trimmed());
        m.ParamByName(QStringLiteral("documento")).SetAsString(Edit7->Text().trimmed());
        // The company comes from the line the dataset is standing on, and that one value serves
        // the whole movement.
        m.ParamByName(QStringLiteral("empresa")).SetValue(linhas.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        m.ExecSQL();
        Query w(QStringLiteral("Data_Base"));
        w.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::TrabalhoNoMovimento));
        w.ParamByName(QStringLiteral("movimento")).SetValue(movimento);
        w.ParamByName(QStringLiteral("data")).SetAsDate(Data);
        w.ExecSQL();
        // This insert takes no parameters. Movement and date are bound in the statement before it,
        // so the two must keep their order.
        Query r(QStringLiteral("Data_Base"));
        r.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::InsereRecebimentosMovimento));
        r.ExecSQL();
    });
}

void TF_Recebimento_Titulo_Banco::B_CancelaClick(QObject *Sender)
{
    TFilter::B_CancelaClick(Sender);
    // The lines belong to the settlement window and outlive this one. Changes still pending in
    // them are dropped, or a cancelled correction would remain visible there.
    liquidacao_->Q_Recebimento_Titulo().CancelUpdates();
}

// --- From the settlement window ----------------------------------------------------------------------

void LiquidaPorBanco(TF_Recebimento_Titulo &Liquidacao, const EntregaLiquidacao &Entrega)
{
    JanelaNoGlobal<TF_Recebimento_Titulo_Banco> janela(F_Recebimento_Titulo_Banco, &Liquidacao, &Liquidacao);
    janela->DateEdit1->SetText(DateToStr(Liquidacao.DataBaseInformada()));
    // A first value only: FormShow replaces it with the sum of the lines.
    janela->Label9->SetCaption(FormatCurr(QString::fromLatin1(FormatoTotal), Entrega.Total));
    janela->Edit7->SetText(Entrega.Documento);

    Query empresa(QStringLiteral("Data_Base"));
    empresa.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::HistoricoEmpresa));
    empresa.ParamByName(QStringLiteral("codigo_empresa")).SetValue(Liquidacao.EmpresaLiquidacao());
    empresa.Open();
    const Field &historico = empresa.FieldByName(QStringLiteral("CODIGO_HISTORICO"));
    janela->Edit5->SetText(empresa.IsEmpty() || historico.IsNull() ? QString() : historico.AsString());
    // With true a company that has no history code gets the message, and the Abort leaves this
    // function before ShowModal.
    janela->verificaHistorico(true);
    janela->Label14->SetCaption(empresa.IsEmpty() ? QString() : empresa.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    // Must be set before ShowModal, because FormShow compares it to decide which fields are open.
    janela->operacao = QStringLiteral("N");
    janela->ShowModal();
}
