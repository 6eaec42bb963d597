/*
 * Three small dialogs that serve the cheque window: one adds cheques to the shared list, one edits
 * the payee of a listed row, and one asks for a copy number. The first runs its own query,
 * filtered by account and list number, and passes the chosen movement to the ListaCheques it was
 * given. The second binds its fields to the caller's query, so it holds no data of its own. The
 * third only sets a modal result, and its caller reads the number before freeing it. The add
 * dialog must have an open query before OK can do anything.
 */
#include "boleto/cheque/U_Impressao_Cheque_Dialogos.h"

#include "boleto/cheque/ChequeSQL.h"
#include "boleto/cheque/ListaCheques.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

namespace {

// Never returns: the message is shown first, then Abort unwinds the handler. Callers rely on this
// and put no return after the call.
[[noreturn]] void Recusa(const QString &mensagem)
{
    Dialogs::MessageDlg(mensagem, MsgDlgType::Error, mbOK);
    throw Abort();
}

} // namespace

// --- Adding cheques ------------------------------------------------------------------

TF_Impressao_Cheque_Adiciona_Ostrile::TF_Impressao_Cheque_Adiciona_Ostrile(QWidget *Owner, ListaCheques &lista,
                                                                             int conta)
    : TFilter(Owner), lista_(lista), conta_(conta)
{
    setObjectName(QStringLiteral("F_Impressao_Cheque_Adiciona_Ostrile"));
    SetCaption(QStringLiteral("Adicionar Cheques"));
    RadioGroup1 = new RadioGroup(Client(), QStringLiteral("RadioGroup1"), QString(),
                                 {QStringLiteral("Não Impressos"), QStringLiteral("Impressos")});
    Client()->AddRow(RadioGroup1);
    Edit1 = new Edit(Client(), QStringLiteral("Edit1"));
    Edit1->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    Edit2 = new Edit(Client(), QStringLiteral("Edit2"));
    Edit2->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    Client()->AddRow(QStringLiteral("Período inicial"), Edit1);
    Client()->AddRow(QStringLiteral("Período final"), Edit2);
    b_executa = new SpeedButton(Client(), QStringLiteral("b_executa"), QStringLiteral("Executa a consulta"));
    Client()->AddRow(b_executa);
    // The query runs on the list's own database, so it sees the same rows that Adiciona works on.
    Q_Cheques = new Query(lista.Base(), this);
    Q_Cheques->setObjectName(QStringLiteral("Q_Cheques"));
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Cheques);
    DBGrid1->AddColumn(QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 90);
    DBGrid1->AddColumn(QStringLiteral("NOMINAL"), QStringLiteral("Nominal"), 280);
    DBGrid1->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100, QStringLiteral("#,##0.00"));
    DBGrid1->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 80, QStringLiteral("dd/mm/yyyy"));
    DBGrid1->SetReadOnly(true);
    Client()->AddRow(DBGrid1);

    RadioGroup1->OnClick = [this](QObject *s) { RadioGroup1Click(s); };
    b_executa->OnClick = [this](QObject *s) { b_executaClick(s); };
    // A double click takes the same path as OK, including its checks.
    DBGrid1->OnDblClick = [this](QObject *s) { B_OKClick(s); };
    RadioGroup1->SetItemIndex(0);
    // Called directly so that the period starts blank and disabled, whether or not setting the
    // index raises the click.
    RadioGroup1Click(RadioGroup1);
    resize(640, 460);
}

void TF_Impressao_Cheque_Adiciona_Ostrile::RadioGroup1Click(QObject *)
{
    // Index 1 is "Impressos", the only choice that uses the period. Going back to index 0 also
    // clears both dates, so an old period is not kept behind disabled fields.
    const bool impressos = RadioGroup1->ItemIndex() == 1;
    Edit1->setEnabled(impressos);
    Edit2->setEnabled(impressos);
    if (!impressos) {
        Edit1->SetText(QString());
        Edit2->SetText(QString());
    }
}

void TF_Impressao_Cheque_Adiciona_Ostrile::b_executaClick(QObject *)
{
    // Closed before the checks: after a refused period the query stays closed, and OK then finds
    // nothing to add.
    Q_Cheques->Close();
    if (RadioGroup1->ItemIndex() == 1) {
        DateTime inicio, fim;
        // The mask keeps its separators in the text, so a blank field is not an empty string.
        // Parsing catches blank and incomplete dates alike, under one message.
        if (!TryStrToDate(Edit1->Text().trimmed(), inicio) || !TryStrToDate(Edit2->Text().trimmed(), fim))
            Recusa(QStringLiteral("Período inicial e/ou final não pode ficar em branco !"));
        // Equal dates pass, so 05/03/2024 to 05/03/2024 asks for a single day.
        if (inicio > fim)
            Recusa(QStringLiteral("Período inicial não pode ser maior que o final !"));
        Q_Cheques->SQL.SetText(QString::fromUtf8(ChequeSQL::Impressos));
        Q_Cheques->ParamByName(QStringLiteral("inicio")).SetAsDate(inicio);
        Q_Cheques->ParamByName(QStringLiteral("fim")).SetAsDate(fim);
    } else {
        Q_Cheques->SQL.SetText(QString::fromUtf8(ChequeSQL::NaoImpressos));
    }
    // Both statements take the account and the list number, so these are bound after the branch,
    // once the SQL text is in place.
    Q_Cheques->ParamByName(QStringLiteral("conta")).SetAsInteger(conta_);
    Q_Cheques->ParamByName(QStringLiteral("lista")).SetAsInteger(lista_.Numero());
    Q_Cheques->Open();
}

void TF_Impressao_Cheque_Adiciona_Ostrile::B_OKClick(QObject *Sender)
{
    // Nothing is added before the query has run or when it found no rows; the window simply stays
    // open.
    if (!Q_Cheques->Active() || Q_Cheques->Eof())
        return;
    const auto movimento = Q_Cheques->FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsLargeInt();
    if (lista_.Adiciona(movimento) == ListaCheques::Adicao::JaExiste)
        Recusa(QStringLiteral("Este registro já existe !"));
    // Runs the search again so that the cheque just added leaves the grid. It reads the choice and
    // the period as they stand now, not as they were at the previous search.
    b_executaClick(Sender);
}

// --- The payee of one cheque ------------------------------------------------------------

TF_Impressao_Cheque_Modifica_Ostrile::TF_Impressao_Cheque_Modifica_Ostrile(QWidget *Owner, Query *lista)
    : TF_Detail_Grid(Owner)
{
    setObjectName(QStringLiteral("F_Impressao_Cheque_Modifica_Ostrile"));
    SetCaption(QStringLiteral("Modificar Cheque"));
    DBEdit1 = new DBEdit(Client(), QStringLiteral("DBEdit1"), lista, QStringLiteral("DOCUMENTO"));
    DBEdit1->SetReadOnly(true);
    DBEdit2 = new DBCurrencyEdit(Client(), QStringLiteral("DBEdit2"), lista, QStringLiteral("VALOR"));
    DBEdit2->SetReadOnly(true);
    // The only editable field of the three. It writes to the caller's current row, so the caller
    // must have positioned the query first.
    DBEdit3 = new DBEdit(Client(), QStringLiteral("DBEdit3"), lista, QStringLiteral("NOMINAL"));
    Client()->AddRow(QStringLiteral("Nº"), DBEdit1);
    Client()->AddRow(QStringLiteral("Valor"), DBEdit2);
    Client()->AddRow(QStringLiteral("Nominal"), DBEdit3);
    FirstTabField = DBEdit3;
}

// --- The copy number --------------------------------------------------------------------

TF_Impressao_Cheque_Ostrile_Numero::TF_Impressao_Cheque_Ostrile_Numero(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("F_Impressao_Cheque_Ostrile_Numero"));
    SetCaption(QStringLiteral("Informe o número da cópia cheque..."));
    Edit_Copia = new SpinEdit(Client(), QStringLiteral("Edit_Copia"), 0, 999999999, 1);
    Client()->AddRow(QStringLiteral("Cópia"), Edit_Copia);
}

void TF_Impressao_Cheque_Ostrile_Numero::B_OKClick(QObject *)
{
    // Only the result is set here; the number stays in Edit_Copia for the caller to read.
    SetModalResult(ModalResult::OK);
}

void TF_Impressao_Cheque_Ostrile_Numero::B_CancelaClick(QObject *)
{
    SetModalResult(ModalResult::Cancel);
}
