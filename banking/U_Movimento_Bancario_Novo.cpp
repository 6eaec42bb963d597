/*
 * Lists the movements of a bank account for a date beside its balances, and edits them in a detail
 * form that works on the same cached query. The header resolves company and typed number into
 * seq_conta, and b_executaClick passes that key and the date to both Q_Saldo and
 * Q_Movimento_Bancario. The query's own events apply the movement rules before an insert, post or
 * delete, so these hold whichever control started the action. The editor gets the query as
 * MainTable, reads company and permissions back from the list through its global pointer, and has
 * the list reopen the balances after a save.
 */
#include "banking/U_Movimento_Bancario_Novo.h"

#include "banking/ContaCorrente.h"
#include "banking/SaldoConta.h"
#include "banking/U_Banco_Detalhe.h"
#include "banking/U_Transferencia_Manual.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <QLabel>
#include <QShortcut>

// The editor reaches the list through this pointer for company, permissions and balances, and
// tests it for null at each use.
TF_Movimento_Bancario_Novo *F_Movimento_Bancario_Novo = nullptr;
// Set by the list's FormCreate to the editor it builds, and cleared by its FormDestroy.
TF_Movimento_Bancario_Detalhe_Novo *F_Movimento_Bancario_Detalhe_Novo = nullptr;

namespace {

// The columns of a movement the list writes; the due date of a pre-dated
// cheque is written by a change only.
const TabelaGravada TabelaMovimento{
    "KAVRO_FIN.MOVIMENTO_BANCARIO",
    {"SEQUENCIAL_MOVIMENTO_BANCARIO"},
    {{"SEQUENCIAL_COBRANCA"}, {"CODIGO_OBJETO_CUSTO"}, {"SEQUENCIAL_CONTA_CORRENTE"}, {"CODIGO_EMPRESA"}, {"DATA"},
     {"CODIGO_EMPENHO"}, {"CODIGO_HISTORICO"}, {"CODIGO_ESPECIE_MOVIMENTO"}, {"DOCUMENTO"}, {"COMPLEMENTO"},
     {"NOMINAL"}, {"VALOR"}, {"DATA_CONCILIACAO"}, {"ORIGEM"}, {"USUARIO_ESTORNO"}, {"JUSTIFICATIVA_ESTORNO"},
     {"DATA_ESTORNO"}, {"IMPRIME_RECIBO"}, {"SITUACAO"}, {"TC_VALOR"}, {"TRANSFERENCIA"},
     {"DATA_VENCIMENTO", "NULL", ":DATA_VENCIMENTO"}}};

} // namespace

// The queries are built before the controls because the balance fields and the grid take them as
// their source. The event handlers name controls that do not exist yet, which works because they
// run only when the query fires them later.
TF_Movimento_Bancario_Novo::TF_Movimento_Bancario_Novo(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Movimento_Bancario_Novo"));
    SetCaption(QStringLiteral("Movimento de Contas"));

    Q_VerificaPermissao = new Query(QStringLiteral("Data_Base"), this);
    Q_VerificaPermissao->setObjectName(QStringLiteral("Q_VerificaPermissao"));
    Q_VerificaPermissao->SQL.SetText(QString::fromUtf8(MovimentoSQL::Permissao));
    Q_Saldo = new Query(QStringLiteral("Data_Base"), this);
    Q_Saldo->setObjectName(QStringLiteral("Q_Saldo"));
    Q_Saldo->SQL.SetText(SaldoConta::Consulta());
    Q_Movimento_Bancario = new Query(QStringLiteral("Data_Base"), this);
    Q_Movimento_Bancario->setObjectName(QStringLiteral("Q_Movimento_Bancario"));
    Q_Movimento_Bancario->SQL.SetText(QString::fromUtf8(MovimentoSQL::Movimentos));
    // The write commands come from the column table above, so columns that are only displayed,
    // such as NOME_CONTA or TIPO, can be filled in the row without being among those written to
    // the table.
    ComandosDaTabela(TabelaMovimento).Aplica(Upd_Movimento_Bancario);
    Q_Movimento_Bancario->SetUpdateObject(&Upd_Movimento_Bancario);
    // No account yet: the framework's first opening shows no movement.
    Q_Movimento_Bancario->ParamByName(QStringLiteral("seq_conta")).SetValue(Variant());
    Q_Movimento_Bancario->ParamByName(QStringLiteral("data")).SetValue(Variant());
    Q_Movimento_Bancario->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    Q_Movimento_Bancario->ParamByName(QStringLiteral("especie")).SetAsInteger(0);
    Q_Movimento_Bancario->SetCachedUpdates(true);
    // The number is checked again here because Edit2Exit does not repeat its lookup until the text
    // is edited, so a refused number can still stand in the field. A number found more than once
    // passes, as the chosen account is already held in seq_conta. Abort cancels the insert without
    // a second message.
    Q_Movimento_Bancario->BeforeInsert += [this](DataSet &) {
        if (Edit2->Text().trimmed().isEmpty() || ContasComNumero(Edit2->Text(), Empresa()) == 0) {
            Dialogs::MessageDlg(QStringLiteral("Número de Conta Corrente Inválido !"), MsgDlgType::Error, mbOK);
            Edit2->setFocus();
            throw Abort();
        }
    };
    // The key values and defaults come first, then the account, bank and agency names are copied
    // from the header captions, so the editor's display fields are filled for a row that is not in
    // the database yet.
    Q_Movimento_Bancario->AfterInsert += [this](DataSet &d) {
        PadroesNovoMovimento(d, {seq_conta, Empresa(), StrToDate(E_Data->Text()), indice_conta});
        d.FieldByName(QStringLiteral("NUMERO_CONTA")).SetAsString(Edit2->Text().trimmed());
        d.FieldByName(QStringLiteral("NOME_CONTA")).SetAsString(L_NomeConta->text());
        d.FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsString(L_CodigoBanco->text());
        d.FieldByName(QStringLiteral("NOME_BANCO")).SetAsString(L_NomeBanco->text());
        d.FieldByName(QStringLiteral("CODIGO_AGENCIA")).SetAsString(L_CodigoAgencia->text());
        d.FieldByName(QStringLiteral("NOME_AGENCIA")).SetAsString(L_NomeAgencia->text());
    };
    // The context is built anew for each post because the editor rereads plano_contas_unificado
    // whenever it is shown. The callback is set only under the unified plan and goes through the
    // editor, so the check also refreshes the editor's Q_ContaContabil and the state of its cost
    // object field. A refusal ends in Abort and the post does not happen.
    Q_Movimento_Bancario->BeforePost += [this](DataSet &d) {
        ContextoMovimento c;
        c.PlanoUnificado = F_Detalhe && F_Detalhe->plano_contas_unificado != 0;
        c.Empresa = Empresa();
        if (c.PlanoUnificado)
            c.VerificaContaContabil = [this](const QString &e) { return F_Detalhe->verifica_conta_contabil(e); };
        AplicaRegraBanco([&] { AntesGravarMovimento(d, c); });
    };
    // A refusal is shown and leaves as Abort, so the row stays in the list.
    Q_Movimento_Bancario->BeforeDelete += [](DataSet &d) { AplicaRegraBanco([&] { AntesExcluirMovimento(d); }); };
    // What may be changed or deleted depends on the row, so the buttons are worked out again
    // whenever the cursor moves.
    Q_Movimento_Bancario->AfterScroll += [this](DataSet &) { AplicaBotoes(); };

    Panel *cabecalho = new Panel(Client(), QStringLiteral("Panel_Cabecalho"));
    Client()->AddRow(cabecalho);
    ComboEmpresa = new ComboBox(cabecalho, QStringLiteral("ComboEmpresa"));
    cabecalho->AddRow(QStringLiteral("Empresa"), ComboEmpresa);
    Edit2 = new Edit(cabecalho, QStringLiteral("Edit2"));
    B_PesquisaConta = new SpeedButton(cabecalho, QStringLiteral("B_PesquisaConta"), QStringLiteral("..."));
    L_NomeConta = new Label(cabecalho, QStringLiteral("L_NomeConta"), QStringLiteral("-"));
    cabecalho->AddRow(QStringLiteral("Conta"), Construtores::Linha(cabecalho, {Edit2, B_PesquisaConta, L_NomeConta}));
    L_CodigoBanco = new Label(cabecalho, QStringLiteral("L_CodigoBanco"), QStringLiteral("-"));
    L_NomeBanco = new Label(cabecalho, QStringLiteral("L_NomeBanco"), QStringLiteral("-"));
    cabecalho->AddRow(QStringLiteral("Banco"), Construtores::Linha(cabecalho, {L_CodigoBanco, L_NomeBanco}));
    L_CodigoAgencia = new Label(cabecalho, QStringLiteral("L_CodigoAgencia"), QStringLiteral("-"));
    L_NomeAgencia = new Label(cabecalho, QStringLiteral("L_NomeAgencia"), QStringLiteral("-"));
    cabecalho->AddRow(QStringLiteral("Agência"), Construtores::Linha(cabecalho, {L_CodigoAgencia, L_NomeAgencia}));
    E_Data = new Edit(cabecalho, QStringLiteral("E_Data"));
    E_Data->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    CB_Demonstrativos = new CheckBox(cabecalho, QStringLiteral("CB_Demonstrativos"), QStringLiteral("Lançamentos Demonstrativos"));
    cabecalho->AddRow(QStringLiteral("Data"), Construtores::Linha(cabecalho, {E_Data, CB_Demonstrativos}));

    Panel *saldo = new Panel(Client(), QStringLiteral("Panel_Saldo"));
    Client()->AddRow(saldo);
    // Builds one balance field bound to Q_Saldo. It is read-only and takes no focus, so Tab passes
    // over it and its figure changes only when Q_Saldo is reopened.
    auto valor = [&](const char *nome, const char *rotulo, const char *coluna) {
        auto *e = new DBCurrencyEdit(saldo, QString::fromLatin1(nome), Q_Saldo, QString::fromLatin1(coluna));
        e->DisplayFormat = QStringLiteral("###,###,###,##0.00");
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        saldo->AddRow(QString::fromUtf8(rotulo), e);
        return e;
    };
    DB_SaldoAnterior = valor("DB_SaldoAnterior", "Saldo Anterior", "SALDO_ANTERIOR");
    DB_Debito = valor("DB_Debito", "Débito", "VALOR_DEBITO");
    DB_Credito = valor("DB_Credito", "Crédito", "VALOR_CREDITO");
    DB_SaldoAtual = valor("DB_SaldoAtual", "Saldo Atual", "SALDO_ATUAL");
    DB_SaldoSemCheque = valor("DB_SaldoSemCheque", "Saldo sem Cheques Pré (Pagar)", "SALDO_SEM_CHEQUE_PRE");
    DB_SaldoBanco = valor("DB_SaldoBanco", "Saldo Extrato Banco", "SALDO_BANCO");

    B_Transferencia = AddButton(QStringLiteral("B_Transferencia"), QStringLiteral("&Transferência"),
                                QStringLiteral("Realizar transferência"));
    // Stays off until b_executaClick has accepted a date; emptying the account number turns it off
    // again through limpaConta(true).
    B_Transferencia->SetEnabled(false);
    B_Transferencia->OnClick = [this](QObject *s) { B_TransferenciaClick(s); };

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Movimento_Bancario);
    DBGrid1->AddColumn(QStringLiteral("ORIGEM"), QStringLiteral("Orig."), 40);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"), QStringLiteral("Espécie"), 60);
    DBGrid1->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 80);
    DBGrid1->AddColumn(QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 90);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_HISTORICO"), QStringLiteral("Histórico"), 170);
    DBGrid1->AddColumn(QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento"), 170);
    DBGrid1->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
    DBGrid1->AddColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo"), 60);
    DBGrid1->AddColumn(QStringLiteral("DATA_CONCILIADA"), QStringLiteral("Conciliação"), 80);
    DBGrid1->SetReadOnly(true);
    // The double click obeys the button's state, so it cannot open a row that AplicaBotoes has
    // closed to changes.
    DBGrid1->OnDblClick = [this](QObject *s) {
        if (B_Altera->isEnabled())
            B_AlteraClick(s);
    };
    Client()->AddRow(DBGrid1);

    Edit2->OnEnter = [](QObject *) {};
    Edit2->OnExit = [this](QObject *s) { Edit2Exit(s); };
    // textEdited is emitted for typing and not when the program sets the text, so a number filled
    // in by the search does not ask for another lookup. Typing also drops the duplicate mark,
    // which belonged to the previous number.
    QObject::connect(Edit2, &QLineEdit::textEdited, this, [this] {
        PesquisarConta = true;
        v_conta_duplicada = false;
    });
    // The same number can lead to another account in another company, so a choice here asks for a
    // new lookup, made the next time Edit2 is left. activated is not emitted when FormCreate
    // preselects an item.
    QObject::connect(ComboEmpresa, QOverload<int>::of(&QComboBox::activated), this, [this] {
        PesquisarConta = true;
        v_conta_duplicada = false;
    });
    B_PesquisaConta->OnClick = [this](QObject *s) { B_PesquisaContaClick(s); };
    Construtores::LigaTeclaF3(Edit2, B_PesquisaConta);
    // Runs the queries only if the text differs from the last date they ran with and seq_conta is
    // not null, so tabbing through the field costs nothing.
    E_Data->OnExit = [this](QObject *s) {
        if (E_Data->Text() != ultimaData_ && !seq_conta.isNull())
            b_executaClick(s);
    };
    QObject::connect(CB_Demonstrativos, &QCheckBox::clicked, this, [this] { b_executaClick(CB_Demonstrativos); });
    auto *f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    QObject::connect(f9, &QShortcut::activated, this, [this] { b_executaClick(this); });
    resize(900, 620);
}

// Fills the company box with the companies the permission function accepts, keeping their codes in
// empresas_ in the same order, and creates the editor.
void TF_Movimento_Bancario_Novo::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    Query q(QStringLiteral("Data_Base"));
    // The list is sorted by its label, which opens with the code padded to two digits, so among
    // codes of up to two digits 2, shown as 02, comes before 10.
    q.SQL.SetText(QStringLiteral(R"(SELECT CODIGO_EMPRESA, '(' || to_char(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL AS NOME
  FROM KAVRO_FIS.EMPRESA
 WHERE KAVRO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
 ORDER BY 2)"));
    q.Open();
    const Variant atual = RetornaEmpresa();
    for (q.First(); !q.Eof(); q.Next()) {
        // Code and label must be added together: Empresa() uses the box's index directly as the
        // index into empresas_.
        empresas_ << q.Fields(0).Value();
        ComboEmpresa->addItem(q.Fields(1).AsString());
        // Compared as text so that two variants of different types still match. With no match the
        // box stays on its first item.
        if (q.Fields(0).AsString() == atual.toString())
            ComboEmpresa->setCurrentIndex(ComboEmpresa->count() - 1);
    }
    MainTable = Q_Movimento_Bancario;
    // One editor serves the list for its whole life, and BeforePost reads its unified plan flag
    // even when it is not on screen.
    F_Detalhe = Form::CreateForm<TF_Movimento_Bancario_Detalhe_Novo>(this);
    ::F_Movimento_Bancario_Detalhe_Novo = F_Detalhe;
}

void TF_Movimento_Bancario_Novo::FormDestroy(QObject *Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    if (F_Detalhe) {
        // The global is cleared before the editor is freed so nothing can reach a dead form
        // through it, and only if it still names this editor, since another list may have put its
        // own there.
        if (::F_Movimento_Bancario_Detalhe_Novo == F_Detalhe)
            ::F_Movimento_Bancario_Detalhe_Novo = nullptr;
        F_Detalhe->Free();
        F_Detalhe = nullptr;
    }
}

void TF_Movimento_Bancario_Novo::FormShow(QObject *Sender)
{
    TF_EntryGrid2::FormShow(Sender);
    PesquisarConta = false;
    // Both keys start at the same non-null 0, so leaving an untouched Edit2 finds no difference
    // and runs no query; the first account chosen differs from 0 and does.
    seq_conta = 0;
    old_seq_conta = 0;
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);
    E_Data->SetText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), DateTime::now()));
    // Reopened at each showing for the current user and then left open, because Permissao() reads
    // from it whenever the buttons are worked out.
    Q_VerificaPermissao->Close();
    Q_VerificaPermissao->ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    Q_VerificaPermissao->Open();
}

// Turns the box's index into a company code: with the codes 1 and 3 loaded, the second item has
// index 1 and gives 3. With nothing selected the index is -1 and the result is null.
Variant TF_Movimento_Bancario_Novo::Empresa() const
{
    const int i = ComboEmpresa->currentIndex();
    return i >= 0 && i < empresas_.size() ? empresas_.at(i) : Variant();
}

PermissaoMovimento TF_Movimento_Bancario_Novo::Permissao() { return LePermissaoMovimento(*Q_VerificaPermissao); }

// Forgets the account by setting seq_conta to null, which keeps the exits of Edit2 and E_Data from
// running the queries. The queries are not closed, so the rows on screen stay until the next
// b_executaClick. The argument is true only when the user emptied the number, not when a lookup
// failed or a search was cancelled.
void TF_Movimento_Bancario_Novo::limpaConta(bool desabilitaTransferencia)
{
    seq_conta = Variant();
    Edit2->SetText(QString());
    for (Label *l : {L_NomeConta, L_CodigoBanco, L_NomeBanco, L_CodigoAgencia, L_NomeAgencia})
        l->SetCaption(QStringLiteral("-"));
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);
    if (desabilitaTransferencia)
        B_Transferencia->SetEnabled(false);
}

// The account is read before seq_conta is assigned, so an exception in the read leaves the
// previous account in place. Only the header changes here; loading the movements is left to the
// caller. indice_conta is kept for the defaults of a new movement.
void TF_Movimento_Bancario_Novo::mostraConta(const Variant &chave)
{
    const ContaCorrenteMostrada c = LeContaCorrente(chave);
    seq_conta = chave;
    L_NomeConta->SetCaption(c.Nome);
    L_CodigoBanco->SetCaption(c.CodigoBanco);
    L_NomeBanco->SetCaption(c.NomeBanco);
    L_CodigoAgencia->SetCaption(c.CodigoAgencia);
    L_NomeAgencia->SetCaption(c.NomeAgencia);
    indice_conta = c.Indice;
    B_Novo->SetEnabled(true);
    Novo1->SetEnabled(true);
}

// Works in two steps: the number is looked up only if the user edited it or chose a company, and
// the queries run only if the resulting account differs from the last one loaded.
void TF_Movimento_Bancario_Novo::Edit2Exit(QObject *)
{
    if (PesquisarConta) {
        // Cleared before the lookup, because a message box or the search window can make the field
        // lose focus again and would otherwise start the same lookup twice.
        PesquisarConta = false;
        if (Edit2->Text().trimmed().isEmpty()) {
            limpaConta(true);
        } else {
            const ContaDigitada conta = ResolveContaDigitada(Edit2->Text(), Empresa());
            if (conta.Falhou) {
                limpaConta(false);
                return;
            }
            if (conta.Duplicada) {
                // The mark makes the search use the typed number, so the user picks among the
                // accounts sharing it. The choice sets seq_conta, and the comparison below then
                // loads its movements.
                v_conta_duplicada = true;
                B_PesquisaContaClick(B_PesquisaConta);
            } else if (conta.Chave.isNull()) {
                Dialogs::MessageDlg(QStringLiteral("Conta não encontrada! Por favor, verifique!"), MsgDlgType::Error, mbOK);
                Edit2->setFocus();
                throw Abort();
            } else {
                mostraConta(conta.Chave);
            }
        }
    }
    // With 15 chosen after an old key of 0 the queries run and 15 becomes the old key; leaving the
    // field again compares 15 with 15 and does nothing. The keys are compared as text, so their
    // variant types do not matter.
    if (!seq_conta.isNull() && seq_conta.toString() != old_seq_conta.toString()) {
        old_seq_conta = seq_conta;
        b_executaClick(Edit2);
    }
}

void TF_Movimento_Bancario_Novo::B_PesquisaContaClick(QObject *)
{
    const Variant chave = TF_PesquisaGlobal5->Open(
        PesquisaContaSQL(Empresa(), v_conta_duplicada ? Edit2->Text() : QString()), 4, 1, 1, pgWordSearch);
    if (chave.isNull()) {
        limpaConta(false);
        // The checks on Edit2 trim its text, so this single space counts as an empty number.
        Edit2->SetText(QStringLiteral(" "));
        return;
    }
    v_conta_duplicada = false;
    // The account is already resolved by its key, so leaving Edit2 must not look it up again by
    // number, which could find a duplicate once more.
    PesquisarConta = false;
    mostraConta(chave);
    // An account without a number leaves the text of Edit2 as it was.
    Edit2->SetText(LeContaCorrente(chave).Numero.isEmpty() ? Edit2->Text() : LeContaCorrente(chave).Numero);
}

// Loads balances and movements for the current account and date. The date is checked before
// anything is closed, so an invalid one leaves the present rows on screen, and both queries get
// the same key and date so that the figures match the list.
void TF_Movimento_Bancario_Novo::b_executaClick(QObject *)
{
    DateTime data;
    if (!TryStrToDate(E_Data->Text(), data)) {
        Dialogs::MessageDlg(QStringLiteral("Data inválida !"), MsgDlgType::Error, mbOK);
        E_Data->setFocus();
        return;
    }
    // Recorded only for a valid date, so leaving E_Data with a refused one repeats the check.
    ultimaData_ = E_Data->Text();
    Q_Saldo->Close();
    Q_Saldo->ParamByName(QStringLiteral("conta")).SetValue(seq_conta);
    Q_Saldo->ParamByName(QStringLiteral("data")).SetAsDateTime(data);
    Q_Saldo->Open();
    Q_Movimento_Bancario->Close();
    Q_Movimento_Bancario->ParamByName(QStringLiteral("seq_conta")).SetValue(seq_conta);
    Q_Movimento_Bancario->ParamByName(QStringLiteral("data")).SetAsDateTime(data);
    Q_Movimento_Bancario->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    Q_Movimento_Bancario->ParamByName(QStringLiteral("especie")).SetAsInteger(CB_Demonstrativos->isChecked() ? 1 : 0);
    Q_Movimento_Bancario->Open();
    B_Novo->SetEnabled(true);
    Novo1->SetEnabled(true);
    B_Transferencia->SetEnabled(true);
    // Called directly so that the buttons are also right when the result is empty.
    AplicaBotoes();
}

// Reads the balances again with the parameters of the last b_executaClick. The movement query is
// not touched, so the grid keeps its row; before the first load there is nothing to reopen.
void TF_Movimento_Bancario_Novo::ReabreSaldo()
{
    if (!Q_Saldo->Active())
        return;
    Q_Saldo->Close();
    Q_Saldo->Open();
}

void TF_Movimento_Bancario_Novo::AplicaBotoes()
{
    BotoesLinha b;
    // Active is tested first because a closed query has no row to judge. Closed or empty, the list
    // leaves b at its defaults, and each button shares its value with its menu item.
    if (Q_Movimento_Bancario->Active() && !Q_Movimento_Bancario->IsEmpty())
        b = BotoesMovimento(LinhaDoMovimento(*Q_Movimento_Bancario), Permissao());
    B_Altera->SetEnabled(b.Altera);
    Altera1->SetEnabled(b.Altera);
    B_Exclui->SetEnabled(b.Exclui);
    Exclui1->SetEnabled(b.Exclui);
}

// The balances are not reopened here because the editor's B_GravaClick does it once the movement
// is saved.
void TF_Movimento_Bancario_Novo::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    F_Detalhe->NovoRegistro(Q_Movimento_Bancario);
    AplicaBotoes();
}

void TF_Movimento_Bancario_Novo::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    // The button's state carries the permissions for the current row, so it is tested here too,
    // however the handler was called.
    if (!Q_Movimento_Bancario->IsEmpty() && B_Altera->isEnabled())
        F_Detalhe->AlteraRegistro(Q_Movimento_Bancario);
    AplicaBotoes();
}

void TF_Movimento_Bancario_Novo::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (Q_Movimento_Bancario->IsEmpty() || !B_Exclui->isEnabled())
        return;
    F_Detalhe->ExcluiRegistro(Q_Movimento_Bancario);
    // A deletion does not pass through the editor's B_GravaClick, so the list reopens the balances
    // itself.
    ReabreSaldo();
    AplicaBotoes();
}

void TF_Movimento_Bancario_Novo::B_TransferenciaClick(QObject *)
{
    // Clicking the button need not take the focus from the field being typed in, so that field's
    // exit handler is run by hand; a date just typed is then loaded before the transfer uses it.
    // Edit2 is left out because its handler is called explicitly below.
    if (QWidget *w = focusWidget()) {
        if (auto *e = dynamic_cast<EditEvents *>(w); e && e->OnExit && w != Edit2)
            e->OnExit(w);
    }
    Edit2->setFocus();
    Edit2Exit(Edit2);
    // Tested after Edit2Exit, which turns the button off when it finds the number emptied.
    if (!B_Transferencia->isEnabled())
        throw Abort();
    auto *d = Form::CreateForm<TF_Transferencia_Manual>(this);
    try {
        d->SetDados(Edit2->Text().trimmed(), seq_conta, StrToDate(E_Data->Text()), Empresa());
        d->ShowModal();
    } catch (...) {
        // The dialog is freed on the failing path as well, and the exception then goes on to the
        // caller.
        d->Free();
        throw;
    }
    d->Free();
    // The transfer may have created movements, so rows and balances are loaded again however the
    // dialog was closed.
    b_executaClick(B_Transferencia);
}

// --- The movement editor ----------------------------------------------------------------------

TF_Movimento_Bancario_Detalhe_Novo::TF_Movimento_Bancario_Detalhe_Novo(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Movimento_Bancario_Detalhe_Novo"));
    SetCaption(QStringLiteral("Detalhes Movimento de Contas"));
    // The fields made here identify the account and date of the movement and are for display, so
    // their editing is switched off at once and FormShow does not enable them.
    auto mostra = [&](const char *nome, const char *rotulo, const char *coluna) {
        DBEdit *e = Campo(Client(), QString::fromLatin1(nome), QString::fromUtf8(rotulo), QString::fromLatin1(coluna));
        HabilitaEdicaoControle(e, 0);
        return e;
    };
    mostra("DBEdit_NomeConta", "Conta", "NOME_CONTA");
    mostra("DBEdit_NumeroConta", "Número", "NUMERO_CONTA");
    mostra("DBEdit_Banco", "Banco", "NOME_BANCO");
    mostra("DBEdit_Agencia", "Agência", "NOME_AGENCIA");
    mostra("DBEdit_Data", "Data", "DATA");
    DBEdit4 = Codigo(Client(), QStringLiteral("DBEdit4"), QStringLiteral("Histórico"), QStringLiteral("CODIGO_HISTORICO"),
                     QStringLiteral("DESCRICAO_HISTORICO"));
    DBEdit4->OnExit = [this](QObject *s) { DBEdit4Exit(s); };
    DBEdit1 = Codigo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Espécie"),
                     QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"), QStringLiteral("TIPO"));
    DBEdit1->SetCharCase(EditCharCase::UpperCase);
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    // Codigo builds the description field itself, so it is fetched by the code field's name plus
    // _Descricao; renaming DBEdit1 without this text would leave the pointer null.
    DBEdit_Tipo = Client()->findChild<DBEdit *>(QStringLiteral("DBEdit1_Descricao"));
    DBEdit_Documento = Campo(Client(), QStringLiteral("DBEdit_Documento"), QStringLiteral("Documento"),
                             QStringLiteral("DOCUMENTO"));
    DBEdit3 = Codigo(Client(), QStringLiteral("DBEdit3"), QStringLiteral("Empenho"), QStringLiteral("CODIGO_EMPENHO"),
                     QStringLiteral("DESCRICAO_EMPENHO"));
    DBEdit6 = Codigo(Client(), QStringLiteral("DBEdit6"), QStringLiteral("Objeto Custo"),
                     QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    DBEdit3->OnExit = [this](QObject *s) { DBEdit3Exit(s); };
    DBEdit6->OnExit = [this](QObject *s) { DBEdit6Exit(s); };
    // One search routine serves the four code fields. The field is captured by value because the
    // loop variable changes before any click.
    for (DBEdit *e : {DBEdit4, DBEdit1, DBEdit3, DBEdit6})
        BotaoDePesquisa(e)->OnClick = [this, e](QObject *) { Pesquisa(e); };
    DBEdit_Complemento = Campo(Client(), QStringLiteral("DBEdit_Complemento"), QStringLiteral("Complemento"),
                               QStringLiteral("COMPLEMENTO"));
    DBEdit_Nominal = Campo(Client(), QStringLiteral("DBEdit_Nominal"), QStringLiteral("Nominal"), QStringLiteral("NOMINAL"));
    DBEdit_Valor = Campo<DBCurrencyEdit>(Client(), QStringLiteral("DBEdit_Valor"), QStringLiteral("Valor"),
                                         QStringLiteral("VALOR"));
    DBEdit_Vencimento = Campo<DBDateEdit>(Client(), QStringLiteral("DBEdit_Vencimento"), QStringLiteral("Data Vencimento"),
                                          QStringLiteral("DATA_VENCIMENTO"));
    DBEdit_Cambio = Campo(Client(), QStringLiteral("DBEdit_Cambio"), QStringLiteral("Valor Câmbio"),
                          QStringLiteral("TC_VALOR"));
    Panel_ContaContabil = new Panel(Client(), QStringLiteral("Panel_ContaContabil"));
    Client()->AddRow(Panel_ContaContabil);
    L_Conta = new Label(Panel_ContaContabil, QStringLiteral("L_Conta"), QString());
    L_DescricaoConta = new Label(Panel_ContaContabil, QStringLiteral("L_DescricaoConta"), QString());
    Panel_ContaContabil->AddRow(QStringLiteral("Conta Contábil"),
                                Linha(Panel_ContaContabil, {L_Conta, L_DescricaoConta}));
    FirstTabField = DBEdit4;
    resize(620, 520);
}

// Switches a field and its search button together, so a locked code cannot be changed through the
// search. The button is found by the field's name plus _Pesquisa, and fields without one are
// simply skipped.
void TF_Movimento_Bancario_Detalhe_Novo::habilita(QWidget *w, bool on)
{
    HabilitaEdicaoControle(w, on ? 1 : 0);
    w->setEnabled(on);
    if (auto *b = Client()->findChild<SpeedButton *>(w->objectName() + QStringLiteral("_Pesquisa")))
        b->setEnabled(on);
}

void TF_Movimento_Bancario_Detalhe_Novo::Pesquisa(DBEdit *campo)
{
    if (!MainTable)
        return;
    const bool unificado = plano_contas_unificado != 0;
    QString sql;
    int resultado = 1;
    bool palavra = true;
    if (campo == DBEdit4) {
        sql = QString::fromUtf8(MovimentoSQL::PesquisaHistorico);
        // The historic's code is taken from result 2 of its search; the other searches use result
        // 1.
        resultado = 2;
    } else if (campo == DBEdit1) {
        sql = QString::fromUtf8(MovimentoSQL::PesquisaEspecie);
        palavra = false;
    } else if (campo == DBEdit3) {
        sql = MovimentoSQL::PesquisaEmpenho(unificado, Empresa());
    } else {
        const Field &empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"));
        // Q_ContaContabil must be refreshed for the current code first, because the cost object
        // search below is built from it under the unified plan.
        if (unificado)
            verifica_conta_contabil(empenho.AsString());
        sql = MovimentoSQL::PesquisaObjetoCusto(empenho.Value(), unificado ? &Q_ContaContabil : nullptr);
    }
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(sql);
    TF_PesquisaGlobal->ResultField = resultado;
    TF_PesquisaGlobal->WordSearch = palavra;
    const Variant codigo = TF_PesquisaGlobal->Open();
    if (!codigo.isNull()) {
        // The field can only be assigned while the record is being edited, so a record still being
        // browsed is put into edit first.
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
        campo->GetField()->SetValue(codigo);
        campo->Reload();
        // Assigning the field from code does not leave it, so its exit handler is run by hand to
        // fill the description and adjust the fields that depend on it.
        if (campo == DBEdit4)
            DBEdit4Exit(campo);
        else if (campo == DBEdit1)
            DBEdit1Exit(campo);
        else if (campo == DBEdit3)
            DBEdit3Exit(campo);
        else
            DBEdit6Exit(campo);
    }
    // DBEdit4Exit has just decided whether the historic leaves the species open; if it does, the
    // species is the next thing to enter.
    if (campo == DBEdit4 && DBEdit1->isEnabled())
        DBEdit1->setFocus();
}

void TF_Movimento_Bancario_Detalhe_Novo::DBEdit3Exit(QObject *)
{
    if (!EmEdicao(MainTable))
        return;
    const Field &empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"));
    try {
        MainTable->FieldByName(QStringLiteral("DESCRICAO_EMPENHO")).SetAsString(EmpenhoMovimento(empenho.Value()));
    } catch (const RecusaBanco &r) {
        // The focus has to move first because MostraRecusaBanco does not return. For the same
        // reason the account check below is skipped for a refused code.
        DBEdit3->setFocus();
        MostraRecusaBanco(r);
    }
    if (unificado() && !empenho.AsString().trimmed().isEmpty())
        verifica_conta_contabil(empenho.AsString());
}

void TF_Movimento_Bancario_Detalhe_Novo::DBEdit6Exit(QObject *)
{
    if (!EmEdicao(MainTable))
        return;
    const Field &empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"));
    // Must come before the cost object is checked, since that rule receives Q_ContaContabil under
    // the unified plan and would otherwise judge by an earlier account.
    if (unificado())
        verifica_conta_contabil(empenho.AsString());
    try {
        MainTable->FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))
            .SetAsString(ObjetoCustoMovimento(MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value(),
                                              empenho.Value(), unificado() ? &Q_ContaContabil : nullptr));
    } catch (const RecusaBanco &r) {
        // Repeated in this branch because MostraRecusaBanco leaves by exception and the call at
        // the end would not be reached.
        reabreContaContabil();
        DBEdit6->setFocus();
        MostraRecusaBanco(r);
    }
    reabreContaContabil();
}

// The company chosen in the list comes first; without a list the record's own company is used, and
// with neither the result is null.
Variant TF_Movimento_Bancario_Detalhe_Novo::Empresa() const
{
    if (::F_Movimento_Bancario_Novo)
        return ::F_Movimento_Bancario_Novo->Empresa();
    return MainTable ? MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value() : Variant();
}

// Checks the account, keeps the result in Q_ContaContabil and opens the cost object only if both
// the account and objetoLiberado_ allow it: with aberto true and objetoLiberado_ false the field
// stays locked.
ContaContabil TF_Movimento_Bancario_Detalhe_Novo::verifica_conta_contabil(const QString &codigo_empenho)
{
    if (!MainTable)
        return {};
    bool aberto = false;
    Q_ContaContabil = VerificaContaMovimento(*MainTable, codigo_empenho, Empresa(), &aberto);
    habilita(DBEdit6, aberto && objetoLiberado_);
    return Q_ContaContabil;
}

void TF_Movimento_Bancario_Detalhe_Novo::reabreContaContabil()
{
    // Stays empty under the unified plan or without a table, so the captions are blanked instead
    // of keeping the previous record's account.
    ContaContabil c;
    if (MainTable && !unificado())
        c = ContaDoEmpenhoObjeto(MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).Value(),
                                 MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value(), Empresa());
    L_Conta->SetCaption(c.Conta);
    L_DescricaoConta->SetCaption(c.Descricao);
}

void TF_Movimento_Bancario_Detalhe_Novo::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    if (!MainTable)
        return;
    // The historic's code as the editor opened, which DBEdit4Exit hands to AplicaHistorico along
    // with the record.
    CodigoHistorico = MainTable->FieldByName(QStringLiteral("CODIGO_HISTORICO")).AsString().trimmed();
    // Read before anything that calls unificado(). A null setting converts to 0, which means the
    // plan is not unified.
    plano_contas_unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    // The editor is reused for many records, so the account of the previous one is discarded.
    Q_ContaContabil = ContaContabil();
    reabreContaContabil();
    auto *lista = ::F_Movimento_Bancario_Novo;
    const PermissaoMovimento p = lista ? lista->Permissao() : PermissaoMovimento{};
    if (consulta != 1) {
        const bool novo = MainTable->State() == DataSetState::Insert;
        const LinhaMovimento l = LinhaDoMovimento(*MainTable);
        const ControlesMovimento c = ControlesDetalhe(
            novo, l, MainTable->FieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).AsString(), p);
        habilita(DBEdit4, c.Historico);
        habilita(DBEdit1, c.Especie);
        habilita(DBEdit_Documento, c.Documento);
        habilita(DBEdit3, c.Empenho);
        // Stored before verifica_conta_contabil can run further down, as that method combines it
        // with the account's own answer.
        objetoLiberado_ = c.ObjetoCusto;
        habilita(DBEdit6, c.ObjetoCusto);
        habilita(DBEdit_Complemento, c.Complemento);
        habilita(DBEdit_Nominal, c.Nominal);
        habilita(DBEdit_Valor, c.Valor);
        DBEdit_Vencimento->setVisible(c.DataVencimento);
        habilita(DBEdit_Vencimento, c.DataVencimento);
        // A nominal that is no longer permitted is removed, but only from a record in edit and
        // only if filled, so an unchanged record is not written to for nothing.
        if (!c.Nominal && EmEdicao(MainTable) && !MainTable->FieldByName(QStringLiteral("NOMINAL")).IsNull())
            MainTable->FieldByName(QStringLiteral("NOMINAL")).Clear();
        // A movement being changed whose account the user may change: the
        // account decides its cost object.
        if (!novo && unificado() && c.Empenho)
            verifica_conta_contabil(MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString());
    }
    const Variant estrangeira = RetornaConfiguracao(QStringLiteral("moeda_estrangeira1"));
    const Variant nacional = RetornaConfiguracao(QStringLiteral("moeda_nacional"));
    // Shown only if a foreign currency is configured and the record's index is not the national
    // one: with a national index of 1, an index of 2 shows the field and an index of 1 hides it.
    DBEdit_Cambio->setVisible(!estrangeira.isNull() &&
                              nacional.toString() != MainTable->FieldByName(QStringLiteral("CODIGO_INDICE")).AsString());
    // The label's buddy is the row widget holding DBEdit3 and its button, not the field itself, so
    // the label is found through the field's parent.
    for (QLabel *rotulo : Client()->findChildren<QLabel *>())
        if (rotulo->buddy() == DBEdit3->parentWidget())
            rotulo->setText(unificado() ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    Panel_ContaContabil->setVisible(!unificado());
    // The historic may be locked for this movement, so the focus goes to the first of these
    // fields, in this order, that is both enabled and visible.
    for (QWidget *w : {static_cast<QWidget *>(DBEdit4), static_cast<QWidget *>(DBEdit_Documento),
                       static_cast<QWidget *>(DBEdit3), static_cast<QWidget *>(DBEdit_Vencimento)})
        if (w->isEnabled() && w->isVisible()) {
            w->setFocus();
            break;
        }
}

// The inherited save comes first, so the balances are read after it; if it ends in an exception
// they are not reopened.
void TF_Movimento_Bancario_Detalhe_Novo::B_GravaClick(QObject *Sender)
{
    TF_DetailGrid2::B_GravaClick(Sender);
    if (::F_Movimento_Bancario_Novo)
        ::F_Movimento_Bancario_Novo->ReabreSaldo();
}

// The historic decides which dependent fields are open, then their exit handlers run in turn:
// species, commitment and, last, the cost object, which is checked against the commitment. A
// refusal in one ends the chain. objetoLiberado_ is set before them because the commitment's
// handler may check the account.
void TF_Movimento_Bancario_Detalhe_Novo::DBEdit4Exit(QObject *)
{
    if (!EmEdicao(MainTable))
        return;
    const HistoricoMovimento h = AplicaHistorico(*MainTable, CodigoHistorico);
    habilita(DBEdit1, h.AlteraEspecie);
    habilita(DBEdit3, h.AlteraEmpenho);
    objetoLiberado_ = h.AlteraObjetoCusto;
    habilita(DBEdit6, h.AlteraObjetoCusto);
    DBEdit1Exit(DBEdit1);
    DBEdit3Exit(DBEdit3);
    DBEdit6Exit(DBEdit6);
}

void TF_Movimento_Bancario_Detalhe_Novo::DBEdit1Exit(QObject *)
{
    if (!MainTable)
        return;
    const QString especie = MainTable->FieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).AsString();
    const bool cheque = NominalPermitido(especie);
    // Done before the edit test so that the nominal's state follows the species of a record being
    // browsed too.
    habilita(DBEdit_Nominal, cheque && consulta != 1);
    if (!EmEdicao(MainTable))
        return;
    if (!cheque)
        MainTable->FieldByName(QStringLiteral("NOMINAL")).Clear();
    const Variant tipo = RetornaValorCampo(QStringLiteral("KAVRO_FIN.ESPECIE_MOVIMENTO"), QStringLiteral("TIPO"),
                                           QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"), QString(), especie.trimmed());
    // D becomes Débito and C becomes Crédito; an unknown or missing species gives an empty text,
    // so the type of the previous species does not remain.
    MainTable->FieldByName(QStringLiteral("TIPO"))
        .SetAsString(tipo.toString() == u"D" ? QStringLiteral("Débito")
                     : tipo.toString() == u"C" ? QStringLiteral("Crédito")
                                                : QString());
}
