/*
 * Runs the cheque printing window, from choosing an account to numbering the printed cheques and
 * taking them off the list. Leaving the bank, branch and account fields resolves them in that
 * order into agencia_ and seq_conta, which the later queries depend on. AbreLista then shows the
 * account's rows from the working list lista_, refreshes the total and sets which buttons are
 * enabled. Printing checks the number range, prints the faces, records the numbers, offers the
 * optional printouts and removes the rows last. Refusals throw Abort, so a failed check ends the
 * whole handler.
 */
#include "boleto/cheque/U_Impressao_Cheque_Ostrile.h"
#include "foundation/forms/U_Erro.h"

#include "boleto/cheque/ChequeSQL.h"
#include "boleto/cheque/U_Impressao_Cheque_Dialogos.h"
#include "boleto/cheque/U_Rel_Cheque_Emitido.h"
#include "boleto/cheque/U_Relatorio_Recibo.h"
#include "boleto/matricial/BaseMatricial.h"
#include "foundation/DestinoMatricial.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QItemSelectionModel>

// Cleared by the destructor, but only while it still points to the window being destroyed, so a
// second instance does not wipe the first one's pointer.
TF_Impressao_Cheque_Ostrile *F_Impressao_Cheque_Ostrile = nullptr;

namespace {

// Looks the database up by name at each call and throws when it is not registered, so callers can
// use the reference without a check.
Database &BaseDaJanela()
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!base)
        throw Exception(QStringLiteral("O banco de dados Data_Base não está disponível."));
    return *base;
}

// An error box, the focus back on the field, and the handler ends.
[[noreturn]] void Recusa(QWidget *campo, const QString &mensagem)
{
    Dialogs::MessageDlg(mensagem, MsgDlgType::Error, mbOK);
    if (campo)
        campo->setFocus(Qt::OtherFocusReason);
    throw Abort();
}

bool Pergunta(const QString &texto)
{
    // Any answer other than Yes counts as No.
    return Dialogs::MessageDlg(texto, MsgDlgType::Confirmation, mbYesNo) == ModalResult::Yes;
}

// An optional printout after the faces: a cancel or a refusal is told and
// the print run goes on to take the printed rows off the list.
void Opcional(const std::function<void()> &impressao)
{
    // Abort is caught first and stays silent, because a refusal has already shown its own message.
    // Other Exceptions are translated and shown here, and neither kind reaches the caller.
    try {
        impressao();
    } catch (const Abort &) {
    } catch (const Exception &e) {
        Dialogs::MessageDlg(TraduzErro(e).Texto, MsgDlgType::Error, mbOK);
    }
}

} // namespace

TF_Impressao_Cheque_Ostrile::TF_Impressao_Cheque_Ostrile(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("F_Impressao_Cheque_Ostrile"));
    SetCaption(QStringLiteral("Impressão dos Cheques"));
    Database &base = BaseDaJanela();

    const auto linha = [this](const QString &rotulo, const QList<QWidget *> &itens) {
        Client()->AddRow(rotulo, Construtores::Linha(Client(), itens));
    };
    // The names beside the codes are filled by the lookups only: they are read-only and cannot
    // take the focus, so tabbing goes from code to code.
    const auto descricao = [this](const QString &nome) {
        auto *e = new Edit(Client(), nome);
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(260);
        return e;
    };
    AdrockSpinEdit1 = new SpinEdit(Client(), QStringLiteral("AdrockSpinEdit1"), 0, 9999);
    b_conta = new SpeedButton(Client(), QStringLiteral("b_conta"), QStringLiteral("..."));
    Edit2 = descricao(QStringLiteral("Edit2"));
    linha(QStringLiteral("Banco"), {AdrockSpinEdit1, b_conta, Edit2});
    Edit1 = new Edit(Client(), QStringLiteral("Edit1"));
    SpeedButton3 = new SpeedButton(Client(), QStringLiteral("SpeedButton3"), QStringLiteral("..."));
    Edit3 = descricao(QStringLiteral("Edit3"));
    linha(QStringLiteral("Agência"), {Edit1, SpeedButton3, Edit3});
    AdrockSpinEdit2 = new Edit(Client(), QStringLiteral("AdrockSpinEdit2"));
    SpeedButton4 = new SpeedButton(Client(), QStringLiteral("SpeedButton4"), QStringLiteral("..."));
    Edit4 = descricao(QStringLiteral("Edit4"));
    b_executa = new SpeedButton(Client(), QStringLiteral("b_executa"), QStringLiteral("Executa a consulta"));
    linha(QStringLiteral("Conta"), {AdrockSpinEdit2, SpeedButton4, Edit4, b_executa});

    AdrockSpinEdit3 = new SpinEdit(Client(), QStringLiteral("AdrockSpinEdit3"), 0, 999999999, 0);
    AdrockSpinEdit4 = new SpinEdit(Client(), QStringLiteral("AdrockSpinEdit4"), 0, 999999999, 999999);
    Panel *numeracao = Construtores::Grupo(Client(), QStringLiteral("Numeração de Cheques"));
    // Created under Client() and then moved into the group panel, so the two fields are laid out
    // by the panel's rows.
    AdrockSpinEdit3->setParent(numeracao);
    AdrockSpinEdit4->setParent(numeracao);
    numeracao->AddRow(QStringLiteral("Inicial"), AdrockSpinEdit3);
    numeracao->AddRow(QStringLiteral("Final"), AdrockSpinEdit4);

    Q_Work_Cheque = new Query(base, this);
    Q_Work_Cheque->setObjectName(QStringLiteral("Q_Work_Cheque"));
    Q_Work_Cheque->SQL->Add(QString::fromUtf8(ChequeSQL::ListaDaConta));
    // Changes and deletions on the grid's query go through these two statements. The query is
    // handed a plain pointer; ownership stays with atualizaLista_, which must live as long as the
    // query may write.
    atualizaLista_ = std::make_unique<UpdateSQL>();
    atualizaLista_->ModifySQL->Add(QString::fromUtf8(ChequeSQL::ModificaNominal));
    atualizaLista_->DeleteSQL->Add(QString::fromUtf8(ChequeSQL::ExcluiLinha));
    Q_Work_Cheque->SetUpdateObject(atualizaLista_.get());
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Work_Cheque);
    DBGrid1->AddColumn(QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 90);
    DBGrid1->AddColumn(QStringLiteral("NOMINAL"), QStringLiteral("Nominal"), 320);
    DBGrid1->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110, QStringLiteral("#,##0.00"));
    DBGrid1->SetReadOnly(true);
    // Several rows can be selected for the receipt; modifying and deleting act on the current row
    // only.
    DBGrid1->SetMultiSelect(true);
    DBGrid1->OnDblClick = [this](QObject *s) { DBGrid1DblClick(s); };
    Client()->AddRow(DBGrid1);

    Q_Total = new Query(base, this);
    Q_Total->setObjectName(QStringLiteral("Q_Total"));
    Q_Total->SQL->Add(QString::fromUtf8(ChequeSQL::TotalDaConta));
    DBEdit1 = new DBCurrencyEdit(Client(), QStringLiteral("DBEdit1"), Q_Total, QStringLiteral("TOTAL"));
    DBEdit1->SetReadOnly(true);
    Client()->AddRow(QStringLiteral("Valor Total"), DBEdit1);

    b_adiciona = AddButton(QStringLiteral("b_adiciona"), QStringLiteral("&Adiciona"));
    b_modifica = AddButton(QStringLiteral("b_modifica"), QStringLiteral("&Modifica"));
    b_exclui = AddButton(QStringLiteral("b_exclui"), QStringLiteral("&Exclui"));
    B_Print = AddButton(QStringLiteral("B_Print"), QStringLiteral("&Cheque"));
    b_verso = AddButton(QStringLiteral("b_verso"), QStringLiteral("&Verso"));
    SpeedButton1 = AddButton(QStringLiteral("SpeedButton1"), QStringLiteral("Cóp&ia "));
    b_relacao = AddButton(QStringLiteral("b_relacao"), QStringLiteral("&Relação"));
    SpeedButton2 = AddButton(QStringLiteral("SpeedButton2"), QStringLiteral("Reci&bo"));
    B_selecionar = AddButton(QStringLiteral("B_selecionar"), QStringLiteral("Selecio&nar Todos"));

    AdrockSpinEdit1->OnExit = [this](QObject *s) { AdrockSpinEdit1Exit(s); };
    Edit1->OnExit = [this](QObject *s) { Edit1Exit(s); };
    AdrockSpinEdit2->OnExit = [this](QObject *s) { AdrockSpinEdit2Exit(s); };
    b_conta->OnClick = [this](QObject *s) { b_contaClick(s); };
    SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    SpeedButton4->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    b_executa->OnClick = [this](QObject *s) { b_executaClick(s); };
    b_adiciona->OnClick = [this](QObject *s) { b_adicionaClick(s); };
    b_modifica->OnClick = [this](QObject *s) { b_modificaClick(s); };
    b_exclui->OnClick = [this](QObject *s) { b_excluiClick(s); };
    B_Print->OnClick = [this](QObject *s) { B_PrintClick(s); };
    b_verso->OnClick = [this](QObject *s) { b_versoClick(s); };
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    b_relacao->OnClick = [this](QObject *s) { b_relacaoClick(s); };
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    B_selecionar->OnClick = [this](QObject *s) { B_selecionarClick(s); };

    // Owned by this window through a plain pointer and deleted in the destructor.
    RDprint1 = new EscpMatrixPrinter(DestinoMatricialConfigurado());
    resize(900, 560);
}

TF_Impressao_Cheque_Ostrile::~TF_Impressao_Cheque_Ostrile()
{
    delete RDprint1;
    if (F_Impressao_Cheque_Ostrile == this)
        F_Impressao_Cheque_Ostrile = nullptr;
}

int TF_Impressao_Cheque_Ostrile::CodigoBanco() const
{
    return AdrockSpinEdit1->Value();
}

QList<SpeedButton *> TF_Impressao_Cheque_Ostrile::BotoesDeAcao() const
{
    // The buttons that need at least one listed row. b_adiciona is left out on purpose of the
    // check: it has to work on an empty list, which is how the list gets its rows.
    return {B_Print, SpeedButton1, b_modifica, b_exclui, SpeedButton2, b_verso, b_relacao, B_selecionar};
}

void TF_Impressao_Cheque_Ostrile::FormCreate(QObject *Sender)
{
    TF_Single_Form::FormCreate(Sender);
    for (SpeedButton *b : BotoesDeAcao())
        b->setEnabled(false);
    // The list must exist before a handler asks for its number or adds to it. It is filled once
    // here; AbreLista later shows only the part that belongs to the chosen account.
    lista_ = std::make_unique<ListaCheques>(BaseDaJanela());
    lista_->PreencheNaoImpressos();
    // One edit window is kept for the life of this form, bound to Q_Work_Cheque, and freed in
    // FormDestroy.
    F_Modifica = Form::CreateForm<TF_Impressao_Cheque_Modifica_Ostrile>(this, Q_Work_Cheque);
}

void TF_Impressao_Cheque_Ostrile::FormDestroy(QObject *Sender)
{
    // The query that reads the list is closed before the list is ended. An Exception from Encerra
    // is shown rather than passed on, so that the edit window is still freed and the base class
    // still runs.
    Q_Work_Cheque->Close();
    if (lista_) {
        try {
            lista_->Encerra();
        } catch (const Exception &e) {
            Dialogs::MessageDlg(TraduzErro(e, this).Texto, MsgDlgType::Error, mbOK);
        }
        lista_.reset();
    }
    if (F_Modifica) {
        F_Modifica->Free();
        F_Modifica = nullptr;
    }
    TF_Single_Form::FormDestroy(Sender);
}

// --- The account ---------------------------------------------------------------------

void TF_Impressao_Cheque_Ostrile::AdrockSpinEdit1Exit(QObject *)
{
    // Leaving the bank field drops the number range and forgets which account it was proposed for.
    // With account 12 proposed, contaProposta_ goes from 12 to 0, so resolving account 12 again
    // compares 12 with 0 and proposes afresh.
    AdrockSpinEdit3->SetValue(0);
    AdrockSpinEdit4->SetValue(999999);
    contaProposta_ = 0;
    if (CodigoBanco() == 0)
        return;
    Query banco(BaseDaJanela());
    banco.SQL->Add(QString::fromUtf8(ChequeSQL::Banco));
    banco.ParamByName(QStringLiteral("banco")).SetAsInteger(CodigoBanco());
    banco.Open();
    if (banco.Eof())
        Recusa(AdrockSpinEdit1, QStringLiteral("Banco Inexistente !"));
    Edit2->SetText(banco.FieldByName(QStringLiteral("NOME")).AsString());
    // Branch and account belong to the previous bank, so both the texts and the resolved values
    // are cleared before the default account is looked at. A bank with no default account
    // therefore ends with blank fields.
    Edit1->SetText(QString());
    Edit3->SetText(QString());
    AdrockSpinEdit2->SetText(QString());
    Edit4->SetText(QString());
    agencia_.clear();
    seq_conta = 0;
    const Field &padrao = banco.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"));
    if (padrao.IsNull())
        return;
    Query conta(BaseDaJanela());
    conta.SQL->Add(QString::fromUtf8(ChequeSQL::ContaPadraoDoBanco));
    conta.ParamByName(QStringLiteral("conta")).SetAsInteger(padrao.AsInteger());
    conta.Open();
    if (conta.Eof())
        return;
    Edit1->SetText(conta.FieldByName(QStringLiteral("CODIGO_AGENCIA")).AsString());
    // The texts were set by code, so the exit handlers are called by hand. The branch must come
    // first: it sets agencia_, which the account lookup uses as a parameter.
    Edit1Exit(Edit1);
    AdrockSpinEdit2->SetText(conta.FieldByName(QStringLiteral("NUMERO_CONTA")).AsString());
    AdrockSpinEdit2Exit(AdrockSpinEdit2);
}

void TF_Impressao_Cheque_Ostrile::Edit1Exit(QObject *)
{
    // Cleared before the lookup, so a blank or unknown branch never leaves the previous one in
    // use.
    agencia_.clear();
    if (Edit1->Text().trimmed().isEmpty())
        return;
    Query q(BaseDaJanela());
    q.SQL->Add(QString::fromUtf8(ChequeSQL::Agencia));
    q.ParamByName(QStringLiteral("banco")).SetAsInteger(CodigoBanco());
    q.ParamByName(QStringLiteral("agencia")).SetAsString(Edit1->Text().trimmed());
    q.Open();
    if (q.Eof())
        Recusa(Edit1, QStringLiteral("Agência Inexistente !"));
    Edit3->SetText(q.FieldByName(QStringLiteral("NOME")).AsString());
    // The code is kept as the database returns it, not as typed, because the account queries
    // compare against it.
    agencia_ = q.FieldByName(QStringLiteral("CODIGO_AGENCIA")).AsString();
}

void TF_Impressao_Cheque_Ostrile::AdrockSpinEdit2Exit(QObject *)
{
    // Zero means no account is resolved. It is set first, so that a refusal cannot leave the
    // former account active.
    seq_conta = 0;
    const QString numero = AdrockSpinEdit2->Text().trimmed();
    // A typed "0" is treated like a blank field: no message, and no account.
    if (numero.isEmpty() || numero == QLatin1String("0"))
        return;
    Query q(BaseDaJanela());
    q.SQL->Add(QString::fromUtf8(ChequeSQL::Conta));
    q.ParamByName(QStringLiteral("banco")).SetAsInteger(CodigoBanco());
    q.ParamByName(QStringLiteral("agencia")).SetAsString(agencia_);
    q.ParamByName(QStringLiteral("numero")).SetAsString(numero);
    q.Open();
    if (q.Eof())
        Recusa(AdrockSpinEdit2, QStringLiteral("Conta Inexistente !"));
    Edit4->SetText(q.FieldByName(QStringLiteral("NOME")).AsString());
    seq_conta = q.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).AsInteger();
    // Each account has its own numbers: a number typed for this account stays
    // while the clerk moves through the fields.
    if (seq_conta != contaProposta_)
        PropoeNumeros();
}

void TF_Impressao_Cheque_Ostrile::PropoeNumeros()
{
    // Remembers the account the range belongs to, which is what AdrockSpinEdit2Exit compares. The
    // final number goes back to 999999, so only the initial one depends on the account.
    contaProposta_ = seq_conta;
    AdrockSpinEdit3->SetValue(int(ListaCheques::PropostaPrimeiroNumero(BaseDaJanela(), seq_conta)));
    AdrockSpinEdit4->SetValue(999999);
}

// The search window is shared, so each call replaces its SQL and options. The parameters are
// filled through the callback after the text is set, since they belong to the new statement.
// Callers take a null result as nothing chosen.
Variant TF_Impressao_Cheque_Ostrile::Pesquisa(const char *sql, const std::function<void(Query &)> &parametros)
{
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(QString::fromUtf8(sql));
    TF_PesquisaGlobal->ResultField = 1;
    TF_PesquisaGlobal->WordSearch = true;
    // An empty callback is allowed; the bank search has no parameters and passes {}.
    if (parametros)
        parametros(*TF_PesquisaGlobal->Query);
    return TF_PesquisaGlobal->Open();
}

void TF_Impressao_Cheque_Ostrile::b_contaClick(QObject *)
{
    const Variant v = Pesquisa(ChequeSQL::PesquisaBancos, {});
    if (v.isNull())
        return;
    AdrockSpinEdit1->SetValue(v.toInt());
    // Setting the value does not resolve it, so the exit handler is run as if the bank had been
    // typed, which also clears the old branch and account.
    AdrockSpinEdit1Exit(AdrockSpinEdit1);
}

void TF_Impressao_Cheque_Ostrile::SpeedButton3Click(QObject *)
{
    // Only the branches of the bank now in the field are offered.
    const Variant v = Pesquisa(ChequeSQL::PesquisaAgencias,
                               [this](Query &q) { q.ParamByName(QStringLiteral("banco")).SetAsInteger(CodigoBanco()); });
    if (v.isNull())
        return;
    Edit1->SetText(v.toString());
    Edit1Exit(Edit1);
}

void TF_Impressao_Cheque_Ostrile::SpeedButton4Click(QObject *)
{
    const Variant v = Pesquisa(ChequeSQL::PesquisaContas, [this](Query &q) {
        q.ParamByName(QStringLiteral("banco")).SetAsInteger(CodigoBanco());
        // Uses the resolved branch, not the text of Edit1; it is empty until Edit1Exit has found
        // one.
        q.ParamByName(QStringLiteral("agencia")).SetAsString(agencia_);
    });
    if (v.isNull())
        return;
    AdrockSpinEdit2->SetText(v.toString());
    AdrockSpinEdit2Exit(AdrockSpinEdit2);
}

// --- The list ------------------------------------------------------------------------

void TF_Impressao_Cheque_Ostrile::AbreLista()
{
    // Reopened rather than refreshed, because the account or the list rows may have changed. All
    // handlers that alter the list's rows, except the payee edit, end by coming here.
    Q_Work_Cheque->Close();
    Q_Work_Cheque->ParamByName(QStringLiteral("lista")).SetAsInteger(lista_->Numero());
    Q_Work_Cheque->ParamByName(QStringLiteral("conta")).SetAsInteger(seq_conta);
    Q_Work_Cheque->Open();
    DBGrid1->View()->clearSelection();
    // An empty result disables the action buttons, and a later one with rows enables them again.
    for (SpeedButton *b : BotoesDeAcao())
        b->setEnabled(!Q_Work_Cheque->Eof());
    // The total takes the same two parameters as the grid, so both describe the same rows.
    Q_Total->Close();
    Q_Total->ParamByName(QStringLiteral("lista")).SetAsInteger(lista_->Numero());
    Q_Total->ParamByName(QStringLiteral("conta")).SetAsInteger(seq_conta);
    Q_Total->Open();
}

void TF_Impressao_Cheque_Ostrile::b_executaClick(QObject *)
{
    // The account is resolved again before the list opens, so the search follows the text now in
    // the field. An unknown account throws here and leaves the shown list as it was.
    AdrockSpinEdit2Exit(AdrockSpinEdit2);
    AbreLista();
}

void TF_Impressao_Cheque_Ostrile::b_adicionaClick(QObject *)
{
    // The dialog works on this window's list by reference and keeps itself open between additions,
    // so the grid is reloaded once, after it closes, however it was closed.
    auto *janela = Form::CreateForm<TF_Impressao_Cheque_Adiciona_Ostrile>(this, *lista_, seq_conta);
    janela->ShowModal();
    janela->Free();
    AbreLista();
}

void TF_Impressao_Cheque_Ostrile::b_modificaClick(QObject *)
{
    if (!Q_Work_Cheque->Active() || Q_Work_Cheque->Eof())
        return;
    F_Modifica->AlteraRegistro(Q_Work_Cheque);
    // The list keeps its row, so only the total is read again. Its parameters are still those set
    // by AbreLista.
    Q_Total->Close();
    Q_Total->Open();
}

void TF_Impressao_Cheque_Ostrile::DBGrid1DblClick(QObject *Sender)
{
    // The button's enabled state doubles as the test for an open list with rows.
    if (b_modifica->isEnabled())
        b_modificaClick(Sender);
}

void TF_Impressao_Cheque_Ostrile::b_excluiClick(QObject *)
{
    if (!Q_Work_Cheque->Active() || Q_Work_Cheque->Eof())
        return;
    if (!Pergunta(QStringLiteral("Deseja excluir o registro ?")))
        return;
    Q_Work_Cheque->Delete();
    // Reloading also updates the total, and disables the buttons when the last row has gone.
    AbreLista();
}

void TF_Impressao_Cheque_Ostrile::B_selecionarClick(QObject *)
{
    DBGrid1->View()->selectAll();
}

// --- Printing --------------------------------------------------------------------------

QList<ChequeListado> TF_Impressao_Cheque_Ostrile::ChequesDaFaixa()
{
    // Both ends must be non-zero, and zero is tested first: 0 to 999999 gets the zero message.
    // Equal ends pass, so 150 to 150 is a valid range. The rows then come from the list for the
    // resolved account.
    const int primeiro = AdrockSpinEdit3->Value();
    const int ultimo = AdrockSpinEdit4->Value();
    if (primeiro == 0 || ultimo == 0)
        Recusa(AdrockSpinEdit3, QStringLiteral("Número inicial e/ou final não pode ser ZERO !"));
    if (ultimo < primeiro)
        Recusa(AdrockSpinEdit3, QStringLiteral("Número inicial não pode ser maior que o final !"));
    return lista_->Seleciona(seq_conta, primeiro, ultimo);
}

void TF_Impressao_Cheque_Ostrile::B_PrintClick(QObject *)
{
    const int primeiro = AdrockSpinEdit3->Value();
    const QList<ChequeListado> cheques = ChequesDaFaixa();
    // Numbers already in use are looked for before anything is printed, so a clash costs no paper.
    // The next number is proposed before the refusal, so the clerk returns to a field that already
    // holds it.
    const QStringList ocupados = ListaCheques::NumerosOcupados(BaseDaJanela(), seq_conta, cheques, primeiro);
    if (!ocupados.isEmpty()) {
        PropoeNumeros();
        Recusa(AdrockSpinEdit3, MensagemNumeroOcupado(ocupados));
    }
    // Answering No skips only the faces: the numbering, the optional printouts and the removal
    // from the list still follow.
    if (Pergunta(QStringLiteral("Deseja imprimir o(s) cheque(s) ?"))) {
        try {
            // The layout is read inside the try, so a failure to read it is handled like a failed
            // print.
            ImprimeFacesCheques(BaseDaJanela(), *RDprint1, LeLeiauteCheque(BaseDaJanela(), CodigoBanco()), cheques,
                                primeiro);
        } catch (const Abort &) {
            // A cancelled run leaves before Numera, and the list and the typed range stay as they
            // are.
            throw;
        } catch (const Exception &) {
            // Nothing was numbered: the list as it is now, and the next free
            // number proposed again.
            AbreLista();
            PropoeNumeros();
            throw;
        }
    }
    // Reached only when the faces raised nothing. It gets the same cheques and first number as the
    // printing, so that the record agrees with the paper.
    lista_->Numera(cheques, primeiro);
    QStringList chaves;
    for (const ChequeListado &c : cheques)
        chaves << QString::number(c.movimento);
    // Movement keys joined by commas: 15 and 18 give "15,18".
    clausula_in_movimento = chaves.join(u',');
    AbreLista();

    // The backs and the copies read Q_Work_Cheque, so they must run while the printed rows are
    // still listed. The question is asked even for an empty list, but then nothing is printed.
    if (Pergunta(QStringLiteral("Deseja imprimir o(s) verso(s) do(s) cheque(s) ?")) && !Q_Work_Cheque->Eof())
        Opcional([this] { Impressao_Verso(); });
    if (Pergunta(QStringLiteral("Deseja imprimir a(s) cópia(s) de cheque(s) ?")) && !Q_Work_Cheque->Eof())
        Opcional([this] { SpeedButton1Click(SpeedButton1); });
    // This one works from the cheques already in hand and does not need the grid, hence no test
    // for rows.
    if (Pergunta(QStringLiteral("Deseja imprimir a relação de cheques emitidos ?")))
        Opcional([&] { RelacaoCheques(cheques); });

    // Removal comes last, since the printouts above read these rows. The next number is then
    // proposed, because the previous range has been used.
    lista_->Retira(cheques);
    AbreLista();
    PropoeNumeros();
}

void TF_Impressao_Cheque_Ostrile::b_versoClick(QObject *)
{
    if (Q_Work_Cheque->Active() && !Q_Work_Cheque->Eof())
        Impressao_Verso();
}

void TF_Impressao_Cheque_Ostrile::Impressao_Verso()
{
    const LeiauteCheque leiaute = LeLeiauteCheque(BaseDaJanela(), CodigoBanco());
    // The rows are read afresh, and every text is gathered before the printer is opened, so a
    // database error here starts no print job.
    AbreLista();
    QStringList textos;
    for (Q_Work_Cheque->First(); !Q_Work_Cheque->Eof(); Q_Work_Cheque->Next())
        textos << TextoVerso(TitulosVerso(
            BaseDaJanela(), Q_Work_Cheque->FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsLargeInt()));
    // The walk moved the grid's current row to the end; this brings it back to the first.
    Q_Work_Cheque->First();
    FormularioCheque(*RDprint1, leiaute, false);
    RDprint1->open(QStringLiteral("Verso"));
    ConfirmaImpressora(*RDprint1, QStringLiteral("Nenhum verso foi impresso."));
    // The form is set once more after the confirmation, so the backs are written with the cheque
    // layout whatever was changed in between.
    FormularioCheque(*RDprint1, leiaute, false);
    EscreveVersos(*RDprint1, leiaute, textos);
    RDprint1->close();
}

void TF_Impressao_Cheque_Ostrile::SpeedButton1Click(QObject *)
{
    auto *numero = Form::CreateForm<TF_Impressao_Cheque_Ostrile_Numero>(this);
    const bool ok = numero->ShowModal() == ModalResult::OK;
    // The number must be read before Free, which ends the window's life.
    const int primeiraCopia = numero->Edit_Copia->Value();
    numero->Free();
    // A cancel returns without throwing, so within the print run the next question still follows.
    if (!ok)
        return;
    AbreLista();
    QList<CopiaCheque> copias;
    for (Q_Work_Cheque->First(); !Q_Work_Cheque->Eof(); Q_Work_Cheque->Next()) {
        CopiaCheque c = LeCopiaCheque(
            BaseDaJanela(), Q_Work_Cheque->FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsLargeInt(),
            CodigoBanco());
        // The branch comes from the screen and the amount from the listed row; both replace
        // whatever LeCopiaCheque put in those fields.
        c.agencia = Edit1->Text();
        c.valor = Q_Work_Cheque->FieldByName(QStringLiteral("VALOR")).AsCurrency();
        copias << c;
    }
    Q_Work_Cheque->First();
    // All copies form one text, numbered from the first copy given, and it is sent as raw bytes
    // without the open and close used for the backs. An empty text sends nothing.
    const QByteArray texto = ArquivoCopias(copias, primeiraCopia);
    if (!texto.isEmpty())
        RDprint1->sendRaw(texto, QStringLiteral("Cheque"));
}

void TF_Impressao_Cheque_Ostrile::b_relacaoClick(QObject *)
{
    // The range is checked as for printing, so a zero or inverted range is refused before the
    // report opens.
    RelacaoCheques(ChequesDaFaixa());
}

void TF_Impressao_Cheque_Ostrile::RelacaoCheques(const QList<ChequeListado> &cheques)
{
    // The report is selected by movement keys, so it does not depend on the rows still being on
    // the list.
    QStringList chaves;
    for (const ChequeListado &c : cheques)
        chaves << QString::number(c.movimento);
    TF_Rel_Cheque_Emitido::Visualiza(BaseDaJanela(), chaves, Edit2->Text());
}

void TF_Impressao_Cheque_Ostrile::SpeedButton2Click(QObject *)
{
    // The receipt needs selected rows, not just a current one. AbreLista clears the selection, so
    // after any reload the clerk has to select again.
    if (DBGrid1->SelectedRows().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !"),
                            MsgDlgType::Information, mbOK);
        throw Abort();
    }
    // This window is passed twice: once as the owner, once as the receipt's own argument. It must
    // stay alive while the modal window is open.
    auto *recibo = Form::CreateForm<TF_Relatorio_Recibo>(this, this);
    recibo->ShowModal();
    recibo->Free();
}
