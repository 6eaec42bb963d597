/*
 * Edits one row of a payable's cost distribution: its amount, commitment, cost object, note and
 * accounting history. A code picked in a search goes through the same exit handler as a typed one,
 * which checks it, stops with Abort when it is refused and otherwise fills in the description.
 * FormShow must run first, because it reads plano_contas_unificado, which selects the searches and
 * checks. Detalhe supplies the company and tells whether the title is a return, in which case
 * saving and closing apply the cached updates here instead of using the inherited methods.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

TF_Titulo_Pagar_Detalhe_Custo *F_Titulo_Pagar_Detalhe_Custo = nullptr;

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// Returns the first column of the first row, or a null Variant when nothing matches, so callers
// can write the result straight into a field to clear it. The SQL must declare a parameter called
// nome.
Variant consulta(const char *sql, const char *nome, const Variant &v)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(sql));
    q.ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

} // namespace

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Custo"));
    SetCaption(S("Distribuição Financeira"));
    Panel *p = Client();
    lblDistribuido = new Label(p, QStringLiteral("lblDistribuido"), QString());
    lblADistribuir = new Label(p, QStringLiteral("lblADistribuir"), QString());
    p->AddRow(Linha(p, {new Label(p, QStringLiteral("Label5"), S("Distribuído")), lblDistribuido,
                        new Label(p, QStringLiteral("Label6"), S("A Distribuir")), lblADistribuir}));
    DBEdit1 = Campo<DBCurrencyEdit>(p, S("DBEdit1"), S("Valor"), S("VALOR"));
    DBEdit3 = Codigo(p, S("DBEdit3"), S("Empenho"), S("CODIGO_EMPENHO"), S("DESCRICAO_EMPENHO"));
    b_empenho = BotaoDePesquisa(DBEdit3);
    b_empenho->setObjectName(S("b_empenho"));
    // Codigo creates the label itself, so it is found by its caption. This has to happen while the
    // text is still "Empenho", since FormShow may change it later.
    for (QLabel *l : p->findChildren<QLabel *>())
        if (l->text() == S("Empenho"))
            lblEmpenho = l;
    DBEdit2 = Codigo(p, S("DBEdit2"), S("Objeto Custo"), S("CODIGO_OBJETO_CUSTO"), S("DESCRICAO_OBJETO_CUSTO"));
    b_objeto = BotaoDePesquisa(DBEdit2);
    b_objeto->setObjectName(S("b_objeto"));
    L_Conta_Contabil = new Label(p, QStringLiteral("L_Conta_Contabil"), QString());
    p->AddRow(L_Conta_Contabil);
    DBMemo1 = Campo<DBMemo>(p, S("DBMemo1"), S("Observaçâo"), S("OBSERVACAO"));
    LimitaTexto(DBMemo1, 500);
    Panelhistorico = new Panel(p, QStringLiteral("Panelhistorico"));
    p->AddRow(Panelhistorico);
    DBEdit4 = Codigo(Panelhistorico, S("DBEdit4"), S("Histórico Contábil"), S("CODIGO_HISTORICO"),
                     S("DESCRICAO_HISTORICO"));
    btn_historico = BotaoDePesquisa(DBEdit4);
    btn_historico->setObjectName(S("btn_historico"));

    // The SQL is picked at click time, not here, because plano_contas_unificado is only read in
    // FormShow.
    b_empenho->OnClick = [this](QObject *) {
        pesquisa(plano_contas_unificado == 1 ? CustoTituloPagarSQL::PesquisaConta : CustoTituloPagarSQL::PesquisaEmpenho,
                 2, "CODIGO_EMPENHO", DBEdit3);
    };
    b_objeto->OnClick = [this](QObject *) {
        pesquisa(plano_contas_unificado == 1 ? CustoTituloPagarSQL::PesquisaObjetoConta : CustoTituloPagarSQL::PesquisaObjeto,
                 2, "CODIGO_OBJETO_CUSTO", DBEdit2);
    };
    btn_historico->OnClick = [this](QObject *) {
        pesquisa(CustoTituloPagarSQL::PesquisaHistorico, 1, "CODIGO_HISTORICO", DBEdit4);
    };
    DBEdit3->OnExit = [this](QObject *s) { DBEdit3Exit(s); };
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    DBEdit4->OnExit = [this](QObject *s) { DBEdit4Exit(s); };
}

void TF_Titulo_Pagar_Detalhe_Custo::FormShow(QObject *Sender)
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    // Set after the inherited FormShow so that these button states are the ones that remain.
    B_Grava->SetEnabled(true);
    Grava1->SetEnabled(true);
    const bool devolucao = Detalhe && Detalhe->Lista && Detalhe->Lista->utiliza_devolucao == 1;
    B_Novo->SetEnabled(!devolucao);
    plano_contas_unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    // Rows whose ORIGEM is "A" keep their commitment and cost object locked. This comes before the
    // DBEdit2Exit call below, which checks the code only if the field is enabled.
    const bool gerada = MainTable && MainTable->FieldByName(QStringLiteral("ORIGEM")).AsString() == QLatin1String("A");
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit3, b_empenho, DBEdit2, b_objeto})
        w->setEnabled(!gerada);
    // An inserted row starts with a blank account caption; for an existing one the exit handler
    // looks the account up.
    if (MainTable && MainTable->State() == DataSetState::Insert)
        L_Conta_Contabil->SetCaption(QString());
    else
        DBEdit2Exit(DBEdit2);
    // Limited to Edit because verifica_conta_contabil puts a browsing row into edit, and merely
    // showing the window should not do that.
    if (plano_contas_unificado == 1 && MainTable && MainTable->State() == DataSetState::Edit)
        verifica_conta_contabil(MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString());
    if (lblEmpenho)
        lblEmpenho->setText(plano_contas_unificado == 1 ? S("Conta Contábil") : S("Empenho"));
    L_Conta_Contabil->setVisible(plano_contas_unificado != 1);
    Panelhistorico->setVisible(
        consulta("SELECT VALOR_N FROM KAVRO_FIS.PARAMETRO_CONTABIL WHERE NOME = :nome", "nome",
                 QStringLiteral("p$_visualiza_historico_titulo_pagar"))
            .toInt() == 1);
    if (Detalhe) {
        lblDistribuido->SetCaption(Detalhe->lblDistribuido->Caption());
        lblADistribuir->SetCaption(Detalhe->lblADistribuir->Caption());
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::travaObjeto(bool Trava)
{
    DBEdit2->setEnabled(!Trava);
    b_objeto->setEnabled(!Trava);
}

// Looks up the accounts for the commitment and the title's company, applies them to the current
// row and decides whether the cost object may still be chosen. It does nothing without both
// datasets.
void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const QString &codigo_empenho)
{
    if (!MainTable || !Detalhe || !Detalhe->MainTable)
        return;
    Q_ContaContabil = LeContaContabil(codigo_empenho, Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    // AplicaContaContabil receives the row to change, so the row must be in edit or insert first.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    const bool escolhe = AplicaContaContabil(*MainTable, Q_ContaContabil);
    // The cost object stays open only if there is a choice and ORIGEM is not "A". With escolhe
    // true and ORIGEM "A", the test gives false || true, so the field is locked.
    travaObjeto(!escolhe || MainTable->FieldByName(QStringLiteral("ORIGEM")).AsString() == QLatin1String("A"));
}

// Checks the commitment code and fills in its description. A disabled field or a blank code is
// skipped, so locked rows are not checked again.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(QObject *)
{
    if (!MainTable || !DBEdit3->isEnabled())
        return;
    const QString empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString().trimmed();
    if (empenho.isEmpty())
        return;
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(empenho);
    // A refusal throws, so the description below is written only for an accepted code.
    recusa(RecusaEmpenhoDigitado(empenho, empresa(), plano_contas_unificado == 1), DBEdit3);
    const Variant descricao = consulta("SELECT DESCRICAO FROM KAVRO_GER.EMPENHO WHERE CODIGO_EMPENHO = :e", "e", empenho);
    // Code 120 with the description "Energia " becomes "(120) Energia"; a code with no description
    // clears the field.
    MainTable->FieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .SetValue(descricao.isNull() ? Variant() : Variant(QStringLiteral("(%1) %2").arg(empenho, descricao.toString().trimmed())));
}

// Runs the shared search window with the given SQL and stores the chosen value in Coluna.
// Resultado tells the window which result field to return, 1 for the history search and 2 for the
// others.
void TF_Titulo_Pagar_Detalhe_Custo::pesquisa(const char *Sql, int Resultado, const char *Coluna, DBEdit *Campo)
{
    if (!TF_PesquisaGlobal || !MainTable)
        return;
    if (Campo->isEnabled() && Campo->isVisible())
        Campo->setFocus();
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(S(Sql));
    // Parameters are filled only when the SQL declares them, which lets one method serve searches
    // with different parameters.
    if (TF_PesquisaGlobal->Query->FindParam(QStringLiteral("empresa")))
        TF_PesquisaGlobal->Query->ParamByName(QStringLiteral("empresa")).SetValue(empresa());
    if (TF_PesquisaGlobal->Query->FindParam(QStringLiteral("empenho")))
        TF_PesquisaGlobal->Query->ParamByName(QStringLiteral("empenho"))
            .SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).Value());
    TF_PesquisaGlobal->ResultField = Resultado;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant escolhido = TF_PesquisaGlobal->Open();
    // A null result means nothing was chosen, and the row is left as it was.
    if (escolhido.isNull())
        return;
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QString::fromLatin1(Coluna)).SetValue(escolhido);
    // The control is refreshed from the field before its exit handler is called by hand, so a
    // picked code is shown and then checked like a typed one. That handler may throw Abort.
    Campo->Reload();
    if (Campo->OnExit)
        Campo->OnExit(Campo);
}

Variant TF_Titulo_Pagar_Detalhe_Custo::empresa() const
{
    return Detalhe && Detalhe->MainTable ? Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()
                                         : Variant();
}

// Does nothing when there is no refusal. Otherwise it shows the message, returns the focus to the
// field if it can take it, and throws Abort, so callers can treat the code after the call as the
// accepted case.
void TF_Titulo_Pagar_Detalhe_Custo::recusa(const std::optional<Recusa> &Motivo, QWidget *Campo)
{
    if (!Motivo)
        return;
    Dialogs::MessageDlg(Motivo->Mensagem, Motivo->Tipo, mbOK);
    if (Campo->isEnabled() && Campo->isVisible())
        Campo->setFocus();
    throw Abort();
}

// Shows the account that the database function derives from commitment, company and cost object,
// for example "3.1 - Energia". The caption is emptied when no account is found.
void TF_Titulo_Pagar_Detalhe_Custo::mostraConta()
{
    if (!Detalhe || !Detalhe->MainTable || !MainTable)
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(R"(SELECT C.CONTA || ' - ' || C.DESCRICAO
  FROM KAVRO_FIS.CONTA_CONTABIL C
 WHERE C.CODIGO_CONTA_CONTABIL = KAVRO_FIN.PROCURA_CONTA_EMPENHO(:empenho, :empresa, :objeto))"));
    q.ParamByName(QStringLiteral("empenho")).SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).Value());
    q.ParamByName(QStringLiteral("empresa")).SetValue(Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    q.ParamByName(QStringLiteral("objeto")).SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value());
    q.Open();
    L_Conta_Contabil->SetCaption(q.IsEmpty() ? QString() : q.Fields(0).AsString());
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(QObject *)
{
    if (!MainTable)
        return;
    // The check needs an enabled field, a filled code and a row being changed. In other cases only
    // the account caption is refreshed, which is how FormShow can call this on a browsing row.
    if (DBEdit2->isEnabled() && !MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).IsNull() &&
        MainTable->State() != DataSetState::Browse) {
        const QString empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString();
        if (plano_contas_unificado == 1)
            verifica_conta_contabil(empenho);
        // The cost object is read from the row at this point, not earlier, because
        // verifica_conta_contabil may have changed the row.
        recusa(RecusaObjetoDigitado(empenho, MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value(),
                                    empresa(), plano_contas_unificado == 1),
               DBEdit2);
        MainTable->FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))
            .SetValue(consulta("SELECT DESCRICAO FROM KAVRO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :o", "o",
                               MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value()));
    }
    mostraConta();
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(QObject *)
{
    // The writes below need a row in edit or insert.
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    const Variant codigo = MainTable->FieldByName(QStringLiteral("CODIGO_HISTORICO")).Value();
    // Both derived fields follow the code: an empty code clears them, and so does an unknown one,
    // since consulta then returns null.
    MainTable->FieldByName(QStringLiteral("ID_HISTORICO"))
        .SetValue(codigo.isNull() ? Variant()
                                  : consulta("SELECT ID_HISTORICO FROM KAVRO_FIS.HISTORICO WHERE CODIGO_HISTORICO = :c",
                                             "c", codigo));
    MainTable->FieldByName(QStringLiteral("DESCRICAO_HISTORICO"))
        .SetValue(codigo.isNull() ? Variant()
                                  : consulta("SELECT DESCRICAO FROM KAVRO_FIS.HISTORICO WHERE CODIGO_HISTORICO = :c",
                                             "c", codigo));
}

void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(QObject *Sender)
{
    // A code made only of spaces counts as empty. Abort stops the save before anything is posted.
    if (MainTable && MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString().trimmed().isEmpty()) {
        Dialogs::MessageDlg(S("Cadastre um empenho válido!"), MsgDlgType::Information, mbOK);
        if (DBEdit3->isEnabled() && DBEdit3->isVisible())
            DBEdit3->setFocus();
        throw Abort();
    }
    const bool devolucao = Detalhe && Detalhe->Lista && Detalhe->Lista->utiliza_devolucao == 1;
    if (!devolucao) {
        TF_DetailGrid2::B_GravaClick(Sender);
        return;
    }
    try {
        // The order matters: Post moves the edit into the cached updates, ApplyUpdates sends them
        // to the database, and CommitUpdates clears the cache once that has worked.
        MainTable->Post();
        MainTable->ApplyUpdates();
        MainTable->CommitUpdates();
    } catch (...) {
        // If Post succeeded but ApplyUpdates failed, the row is already in Browse; it is put back
        // into edit so the user can correct it. The rethrow keeps the window open, as Close is not
        // reached.
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
        throw;
    }
    Close();
}

void TF_Titulo_Pagar_Detalhe_Custo::FormClose(QObject *Sender, CloseAction &Action)
{
    const bool devolucao = Detalhe && Detalhe->Lista && Detalhe->Lista->utiliza_devolucao == 1;
    // After a successful B_GravaClick nothing is pending and the row is in Browse, so the question
    // is not asked.
    if (devolucao && MainTable &&
        (MainTable->UpdatesPending() || MainTable->State() != DataSetState::Browse)) {
        if (Dialogs::MessageDlg(S("Dados alterados. Deseja gravar o registro?"), MsgDlgType::Confirmation,
                                mbYes | mbNo) == ModalResult::Yes) {
            // Post is needed only for a row still being changed; updates already cached go
            // straight to ApplyUpdates.
            if (MainTable->State() != DataSetState::Browse)
                MainTable->Post();
            MainTable->ApplyUpdates();
            MainTable->CommitUpdates();
        }
    } else if (!devolucao) {
        TF_DetailGrid2::FormClose(Sender, Action);
    }
    // Runs for returns and ordinary titles alike, after any saving above, so the detail window's
    // totals are read again with the changes included.
    if (Detalhe)
        Detalhe->AbreTotalCusto();
}
