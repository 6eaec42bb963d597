/*
 * Settles a group of titles against cheques inside one database transaction. The titles and the
 * cheques live in two queries owned by the settlement window, so the grids here and that window
 * work on the same rows. The handlers that edit rows first make sure a transaction is open, then
 * hand the work to a detail form or to the settlement window, and finally refresh the totals. OK
 * passes through ConfirmaRecebimentoCheques, while Cancel rolls back and then empties both
 * queries. The caller must set operacao_cheque before the form is shown, because FormShow derives
 * the state of the buttons from it.
 */
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque.h"

#include "boleto/recebimento/JanelaRecebimentoTitulo.h"
#include "boleto/recebimento/RecebimentoCheque.h"
#include "boleto/recebimento/RecebimentoChequeSQL.h"
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBGrid.h"

#include <QPalette>

TF_Recebimento_Titulo_Cheque *F_Recebimento_Titulo_Cheque = nullptr;

namespace {

// The leading comma in the mask asks for thousands grouping, so 1234.5 is shown grouped and with
// two decimals. Both totals use it, which lets the user compare them at a glance.
QString total(Currency valor)
{
    return FormatCurr(QStringLiteral(",0.00"), valor);
}

} // namespace

// Liquidacao is stored without ownership and dereferenced while the grids are built, so it must be
// non-null and must outlive this form. The detail forms do not exist yet at this point; FormCreate
// makes them, and the click handlers depend on them.
TF_Recebimento_Titulo_Cheque::TF_Recebimento_Titulo_Cheque(QWidget *Owner, JanelaRecebimentoTitulo *Liquidacao)
    : TFilter(Owner), liquidacao_(Liquidacao)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Recebimento_Titulo_Cheque"));
    SetCaption(QStringLiteral("Detalhes Recebimento"));
    // Without the close button the user has to leave through OK or Cancel, the two paths that
    // decide the fate of the open transaction. FormKeyDown closes the keyboard way out.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    // The form must see keys before the focused control does, or the F4 filter in FormKeyDown
    // would miss them.
    KeyPreview = true;

    Edit3 = new Edit(Client(), QStringLiteral("Edit3"));
    b_conta = new SpeedButton(Client(), QStringLiteral("b_conta"), QStringLiteral("..."));
    L_NomeConta = new Label(Client(), QStringLiteral("L_NomeConta"), QString());
    Client()->AddRow(QStringLiteral("Conta"), Linha(Client(), {Edit3, b_conta, L_NomeConta}));
    L_CodigoBanco = new Label(Client(), QStringLiteral("L_CodigoBanco"), QString());
    L_NomeBanco = new Label(Client(), QStringLiteral("L_NomeBanco"), QString());
    Client()->AddRow(QStringLiteral("Banco"), Linha(Client(), {L_CodigoBanco, L_NomeBanco}));
    L_CodigoAgencia = new Label(Client(), QStringLiteral("L_CodigoAgencia"), QString());
    L_NomeAgencia = new Label(Client(), QStringLiteral("L_NomeAgencia"), QString());
    Client()->AddRow(QStringLiteral("Agência"), Linha(Client(), {L_CodigoAgencia, L_NomeAgencia}));
    LigaTeclaF3(Edit3, b_conta);

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), &liquidacao_->Q_Recebimento_Titulo());
    DBGrid1->AddColumn(QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("Espécie"), 60);
    DBGrid1->AddColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Título"), 110);
    DBGrid1->AddColumn(QStringLiteral("VALOR_BRUTO"), QStringLiteral("Valor"), 90);
    DBGrid1->AddColumn(QStringLiteral("ACRESCIMOS"), QStringLiteral("Acréscimos"), 90);
    DBGrid1->AddColumn(QStringLiteral("DESCONTOS"), QStringLiteral("Descontos"), 90);
    DBGrid1->AddColumn(QStringLiteral("VALOR_LIQUIDO"), QStringLiteral("Líquido"), 90);
    DBGrid1->SetReadOnly(true);
    Client()->AddRow(DBGrid1);
    QWidget *barraTitulos = Barra(Client());
    b_modifica = Botao(barraTitulos, QStringLiteral("b_modifica"), QStringLiteral("Modifica"));
    b_exclui = Botao(barraTitulos, QStringLiteral("b_exclui"), QStringLiteral("Exclui"));
    L_Total = new Label(Client(), QStringLiteral("L_Total"), QString());
    Client()->AddRow(QStringLiteral("Total"), L_Total);
    Q_Total.SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::Total));
    // The label is filled by the opening of the query itself, so reabreTotal has nothing more to
    // do than close and open it.
    Q_Total.AfterOpen += [this](DataSet &q) {
        L_Total->SetCaption(total(q.FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsCurrency()));
    };

    DBGrid2 = new DBGrid(Client(), QStringLiteral("DBGrid2"), &liquidacao_->Q_Cheque_Pre());
    DBGrid2->AddColumn(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Banco"), 60);
    DBGrid2->AddColumn(QStringLiteral("CODIGO_AGENCIA"), QStringLiteral("Agência"), 70);
    DBGrid2->AddColumn(QStringLiteral("NUMERO_CONTA"), QStringLiteral("Conta"), 90);
    DBGrid2->AddColumn(QStringLiteral("NUMERO_CHEQUE"), QStringLiteral("Cheque"), 80);
    DBGrid2->AddColumn(QStringLiteral("CLIENTE"), QStringLiteral("Sacado"), 200);
    DBGrid2->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
    DBGrid2->SetReadOnly(true);
    Client()->AddRow(QStringLiteral("Cheques"), DBGrid2);
    QWidget *barraCheques = Barra(Client());
    SpeedButton1 = Botao(barraCheques, QStringLiteral("SpeedButton1"), QStringLiteral("Adiciona"));
    SpeedButton2 = Botao(barraCheques, QStringLiteral("SpeedButton2"), QStringLiteral("Modifica"));
    SpeedButton3 = Botao(barraCheques, QStringLiteral("SpeedButton3"), QStringLiteral("Exclui"));
    lbTotalCheque = new Label(Client(), QStringLiteral("lbTotalCheque"), QString());
    Client()->AddRow(QStringLiteral("Total Cheques"), lbTotalCheque);

    auto *menuTitulos = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    menuTitulos->Add(QStringLiteral("Modifica1"), QStringLiteral("Modifica"), QKeySequence(Qt::Key_Return),
                     [this](QObject *s) { b_modificaClick(s); });
    menuTitulos->Add(QStringLiteral("Exclui1"), QStringLiteral("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     [this](QObject *s) { b_excluiClick(s); });
    MenuDaGrade(this, menuTitulos, DBGrid1);
    auto *menuCheques = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    menuCheques->Add(QStringLiteral("Adiciona1"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert),
                     [this](QObject *s) {
                         // The menu item does not follow the state of the button, and
                         // SpeedButton1Click does not test it, so the rule on adding has to be
                         // tested here as well.
                         if (SpeedButton1->Enabled())
                             SpeedButton1Click(s);
                     });
    menuCheques->Add(QStringLiteral("Modifica2"), QStringLiteral("Modifica"), QKeySequence(Qt::Key_Return),
                     [this](QObject *s) { SpeedButton2Click(s); });
    menuCheques->Add(QStringLiteral("Exclui2"), QStringLiteral("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     [this](QObject *s) {
                         // Same reason as for adding: SpeedButton3Click would delete without
                         // looking at the button. The titles' delete item needs no test because
                         // b_excluiClick makes its own.
                         if (SpeedButton3->Enabled())
                             SpeedButton3Click(s);
                     });
    MenuDaGrade(this, menuCheques, DBGrid2);

    b_conta->OnClick = [this](QObject *s) { b_contaClick(s); };
    Edit3->OnExit = [this](QObject *s) { Edit3Exit(s); };
    b_modifica->OnClick = [this](QObject *s) { b_modificaClick(s); };
    b_exclui->OnClick = [this](QObject *s) { b_excluiClick(s); };
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    DBGrid1->OnDblClick = [this](QObject *s) { b_modificaClick(s); };
    DBGrid2->OnDblClick = [this](QObject *s) { SpeedButton2Click(s); };
    resize(760, 620);
}

// Both detail forms are created once and reused for all the edits of this run. The title form
// comes from the settlement window, which also operates it in AlteraTitulo and ExcluiTitulo.
void TF_Recebimento_Titulo_Cheque::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    F_Titulo = liquidacao_->CriaDetalheTitulo(this);
    F_Cheque = Form::CreateForm<TF_Recebimento_Titulo_Cheque_Detalhe>(this, this, liquidacao_);
    F_Recebimento_Titulo_Cheque_Detalhe = F_Cheque;
}

void TF_Recebimento_Titulo_Cheque::FormDestroy(QObject *Sender)
{
    if (F_Cheque) {
        // The global is cleared only while it still points at this window's form, so another
        // instance that has since taken it over keeps its pointer.
        if (F_Recebimento_Titulo_Cheque_Detalhe == F_Cheque)
            F_Recebimento_Titulo_Cheque_Detalhe = nullptr;
        F_Cheque->Free();
        F_Cheque = nullptr;
    }
    if (F_Titulo) {
        F_Titulo->Free();
        F_Titulo = nullptr;
    }
    TFilter::FormDestroy(Sender);
}

// Starts a transaction when none is active and otherwise joins the running one, so it can be
// called before any edit without nesting. Changes made outside a transaction would be beyond the
// reach of the rollback in B_CancelaClick.
void TF_Recebimento_Titulo_Cheque::garanteTransacao()
{
    Database *base = Database::FindDatabase(liquidacao_->Q_Recebimento_Titulo().DatabaseName());
    if (base && !base->InTransaction())
        base->StartTransaction();
}

void TF_Recebimento_Titulo_Cheque::reabreTotal()
{
    Q_Total.Close();
    Q_Total.Open();
}

void TF_Recebimento_Titulo_Cheque::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // Any value other than "N" means a review: adding and deleting start disabled, while both
    // Modifica buttons are left as they are.
    const bool novo = operacao_cheque == QStringLiteral("N");
    SpeedButton1->SetEnabled(novo);
    SpeedButton3->SetEnabled(novo);
    b_exclui->SetEnabled(novo);
    garanteTransacao();
    reabreTotal();
    liquidacao_->Q_Recebimento_Titulo().EnableControls();
    liquidacao_->Q_Cheque_Pre().EnableControls();
    Valor_Total_Cheque();

    Query conta(QStringLiteral("Data_Base"));
    conta.SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::ContaTipoBaixa));
    conta.ParamByName(QStringLiteral("TIPO_BAIXA")).SetAsString(liquidacao_->TipoBaixa());
    conta.Open();
    // Changing the account needs both a configuration row for the write-off type and a nonzero
    // flag in it. With no row the field is left empty and read-only.
    const bool alteraConta = !conta.IsEmpty() && conta.FieldByName(QStringLiteral("PERMITE_ALTERAR_CONTA")).AsInteger() != 0;
    Edit3->SetText(conta.IsEmpty() ? QString() : conta.FieldByName(QStringLiteral("NUMERO_CONTA")).AsString());
    Edit3->SetReadOnly(!alteraConta);
    QPalette p = Edit3->palette();
    // The grey background shows the user that the account is fixed by the write-off type.
    p.setColor(QPalette::Base, alteraConta ? QColor(Qt::white) : palette().color(QPalette::Button));
    Edit3->setPalette(p);
    b_conta->SetEnabled(alteraConta);
    try {
        // This call fills the bank and branch labels for the account just loaded. Passing false
        // keeps an error box from appearing before the user has typed anything.
        verificaConta(false);
    } catch (const Abort &) {
        // An account that cannot receive ends the showing here; OK checks it again.
    }
}

void TF_Recebimento_Titulo_Cheque::FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    // Alt+F4 also arrives with this key code. Zeroing the key and returning before the base
    // handler keeps it from closing the window around OK and Cancel.
    if (Key == Qt::Key_F4) {
        Key = 0;
        return;
    }
    TFilter::FormKeyDown(Sender, Key, Shift);
}

// Looks the account up for the local company and the write-off type, and shows what it finds. The
// labels are rewritten before the failure branch, so an invalid number clears the names of the
// previous account. On failure the focus returns to the field and Abort stops whatever the caller
// was doing; avisa decides just whether a message comes first.
void TF_Recebimento_Titulo_Cheque::verificaConta(bool avisa)
{
    const std::optional<ContaRecebimento> conta =
        LeContaRecebimento(Edit3->Text(), Variant(liquidacao_->EmpresaLocal()), liquidacao_->TipoBaixa());
    L_NomeConta->SetCaption(conta ? conta->Nome : QString());
    L_CodigoBanco->SetCaption(conta ? conta->CodigoBanco : QString());
    L_NomeBanco->SetCaption(conta ? conta->NomeBanco : QString());
    L_CodigoAgencia->SetCaption(conta ? conta->CodigoAgencia : QString());
    L_NomeAgencia->SetCaption(conta ? conta->NomeAgencia : QString());
    if (!conta) {
        if (avisa)
            Dialogs::MessageDlg(QStringLiteral("Número de Conta Corrente Inválido !"), MsgDlgType::Error, mbOK);
        Edit3->setFocus();
        throw Abort();
    }
}

void TF_Recebimento_Titulo_Cheque::Edit3Exit(QObject *)
{
    verificaConta(true);
}

void TF_Recebimento_Titulo_Cheque::b_contaClick(QObject *)
{
    // Tested here too, so that a call arriving by another path than the button cannot change a
    // fixed account.
    if (!b_conta->Enabled())
        return;
    const Variant conta = PesquisaContaRecebimento(Variant(liquidacao_->EmpresaLocal()), liquidacao_->TipoBaixa());
    // Null means nothing was chosen, and the account already typed stays.
    if (conta.isNull())
        return;
    Edit3->SetText(conta.toString());
    // Setting the text from code does not pass through the exit handler, so the labels are
    // refreshed by hand.
    verificaConta(true);
}

// Keeps the pairing one-sided: several titles with one cheque, or one title with several cheques.
// With 3 titles and 1 cheque adding is off; with 1 title and 4 cheques it stays on; deleting
// titles until one is left turns it on again. It must therefore run after a change in the number
// of either. In a review it returns without touching the button.
void TF_Recebimento_Titulo_Cheque::regraAdicionar()
{
    if (operacao_cheque != QStringLiteral("N"))
        return;
    Query &cheques = liquidacao_->Q_Cheque_Pre();
    const bool variosTitulos = liquidacao_->Q_Recebimento_Titulo().RecordCount() > 1;
    SpeedButton1->SetEnabled(!(variosTitulos && cheques.Active() && cheques.RecordCount() >= 1));
}

void TF_Recebimento_Titulo_Cheque::SpeedButton1Click(QObject *)
{
    garanteTransacao();
    // Must be set before the detail form opens, because its FormShow reads it to decide whether to
    // fill in the defaults of a new cheque.
    operacao = QStringLiteral("N");
    Query &cheques = liquidacao_->Q_Cheque_Pre();
    // Only the first cheque is offered the sum of the titles as its value. For titles of 100.00
    // and 50.00 it starts at 150.00; a further cheque gets no proposal, since the sum would count
    // the same money twice.
    F_Cheque->mostra_valor = !cheques.Active() || cheques.IsEmpty();
    F_Cheque->NovoRegistro(&cheques);
    // The detail form may have been saved or cancelled, so the rule and the total are worked out
    // again from the rows now in the query.
    regraAdicionar();
    Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::SpeedButton2Click(QObject *)
{
    Query &cheques = liquidacao_->Q_Cheque_Pre();
    if (!cheques.Active() || cheques.IsEmpty())
        return;
    garanteTransacao();
    // With "A" the detail form keeps the customer, the empenho and the value stored in the cheque
    // instead of overwriting them with the defaults of a new one.
    operacao = QStringLiteral("A");
    F_Cheque->B_Novo->SetEnabled(operacao_cheque == QStringLiteral("N"));
    F_Cheque->AlteraRegistro(&cheques);
    Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::SpeedButton3Click(QObject *)
{
    Query &cheques = liquidacao_->Q_Cheque_Pre();
    if (!cheques.Active() || cheques.IsEmpty())
        return;
    garanteTransacao();
    F_Cheque->ExcluiRegistro(&cheques);
    // Removing the single cheque of several titles makes room for another, so adding may become
    // available again.
    regraAdicionar();
    Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::b_modificaClick(QObject *)
{
    if (liquidacao_->Q_Recebimento_Titulo().IsEmpty())
        return;
    garanteTransacao();
    // The settlement window carries out the edit on its own query. The total comes from a separate
    // SQL statement and would stay at the old amount without the reopening below.
    liquidacao_->AlteraTitulo(F_Titulo);
    reabreTotal();
}

void TF_Recebimento_Titulo_Cheque::b_excluiClick(QObject *)
{
    // The popup menu calls this handler directly, so the disabled state of the button is honoured
    // here.
    if (!b_exclui->Enabled() || liquidacao_->Q_Recebimento_Titulo().IsEmpty())
        return;
    garanteTransacao();
    liquidacao_->ExcluiTitulo(F_Titulo);
    reabreTotal();
    regraAdicionar();
}

void TF_Recebimento_Titulo_Cheque::Valor_Total_Cheque()
{
    // Unlike the titles' total, this one is added up from the rows of the cheque query and needs
    // no second statement.
    lbTotalCheque->SetCaption(total(SomaColuna(liquidacao_->Q_Cheque_Pre(), QStringLiteral("VALOR"))));
}

void TF_Recebimento_Titulo_Cheque::B_OKClick(QObject *Sender)
{
    Database *base = Database::FindDatabase(liquidacao_->Q_Recebimento_Titulo().DatabaseName());
    // The base OK runs only after a true result. An exception thrown here leaves before either
    // branch, so the form does not go through its normal OK.
    if (!ConfirmaRecebimentoCheques(*liquidacao_, *base, operacao_cheque)) {
        // The titles were settled by another clerk: the run ends as cancelled.
        B_CancelaClick(Sender);
        return;
    }
    TFilter::B_OKClick(Sender);
}

void TF_Recebimento_Titulo_Cheque::B_CancelaClick(QObject *Sender)
{
    TFilter::B_CancelaClick(Sender);
    Database *base = Database::FindDatabase(liquidacao_->Q_Recebimento_Titulo().DatabaseName());
    // The transaction may already have ended, hence the test. The rollback has to come before
    // Cancelar_Operacao: that method writes cheque deletions to the database, and a later rollback
    // would undo them.
    if (base && base->InTransaction())
        base->Rollback();
    Cancelar_Operacao();
}

// Empties both queries row by row. The titles are deleted in their query with no ApplyUpdates
// here, while the cheque deletions are also applied to the database. A query that is not open is
// skipped.
void TF_Recebimento_Titulo_Cheque::Cancelar_Operacao()
{
    Query &titulos = liquidacao_->Q_Recebimento_Titulo();
    if (titulos.Active())
        while (!titulos.IsEmpty()) {
            // The cursor may be on any row, so it goes back to the first before each deletion, and
            // the loop ends when no row is left.
            titulos.First();
            titulos.Delete();
        }
    Query &cheques = liquidacao_->Q_Cheque_Pre();
    if (!cheques.Active())
        return;
    while (!cheques.IsEmpty()) {
        cheques.First();
        cheques.Delete();
    }
    try {
        // Applying sends the cached deletions, and the cache is marked as committed only once that
        // has succeeded. On failure the pending changes are dropped and the exception goes on to
        // the caller.
        cheques.ApplyUpdates();
        cheques.CommitUpdates();
    } catch (...) {
        cheques.CancelUpdates();
        throw;
    }
}
