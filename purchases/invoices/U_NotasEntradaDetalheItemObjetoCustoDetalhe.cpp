/*
 * Checks and describes the cost object and the commitment as the user leaves each box, and refuses
 * a bad code by raising Abort. Each search button writes the chosen code into the line and then
 * runs the box's own exit, so typed and searched codes meet the same rules. FormShow reads
 * plano_contas_unificado, which picks between commitment rules and ledger-account rules in the
 * exits and searches. With the value 1, verifica_conta_contabil loads Conta from the line's
 * commitment, and it has to run before anything that tests Conta. VerificaLinha repeats the
 * account checks over the whole line.
 */
#include "purchases/invoices/U_NotasEntradaDetalheItemObjetoCustoDetalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "purchases/invoices/ItemEntradaSQL.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalheItem.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

TF_NotasEntradaDetalheItemObjetoCustoDetalhe *F_NotasEntradaDetalheItemObjetoCustoDetalhe = nullptr;

using namespace Construtores;

namespace {

// Captions and messages hold accented letters, so the literals are decoded as UTF-8.
QString S(const char *t) { return QString::fromUtf8(t); }

// The database user's active cost objects (:objeto null: any), linked to
// the commitment in the company (without the unified chart).
const char *const ObjetoDoUsuario = R"(SELECT /*PRG# 6776*/ COUNT(*)
  FROM KAVRO_GER.OBJETO_CUSTO O
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
 WHERE COALESCE(O.ATIVO, 1) = 1
   AND (CAST(:objeto AS numeric) IS NULL OR O.CODIGO_OBJETO_CUSTO = :objeto)
   AND (:unificado <> 0
        OR EXISTS (SELECT 1 FROM KAVRO_GER.EMPENHO_CONTA EC
                    WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
                      AND EC.CODIGO_EMPENHO = :empenho
                      AND COALESCE(EC.CODIGO_EMPRESA, :empresa) = :empresa)))";

// Two filters can be switched off by their parameters: a null :conta skips the account's own list
// of cost objects, and a nonzero :unificado skips the link to the commitment. A link row without a
// company counts for every company, since COALESCE turns its null into :empresa.
const char *const PesquisaObjeto = R"(SELECT /*PRG# 6776*/ O.DESCRICAO "Descrição",
       O.CODIGO_OBJETO_CUSTO "Código"
  FROM KAVRO_GER.OBJETO_CUSTO O
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
 WHERE O.ATIVO = 1
   AND O.DESCRICAO LIKE :wordsearch
   AND (CAST(:conta AS numeric) IS NULL
        OR O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X
                                      WHERE X.CODIGO_CONTA_CONTABIL = :conta))
   AND (:unificado <> 0
        OR EXISTS (SELECT 1 FROM KAVRO_GER.EMPENHO_CONTA EC
                    WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
                      AND EC.CODIGO_EMPENHO = :empenho
                      AND COALESCE(EC.CODIGO_EMPRESA, :empresa) = :empresa))
 ORDER BY 1)";

// DISTINCT is needed because a commitment joins one row per linked cost object and employee, and
// would otherwise be listed several times. For company 5, a link row with company 5 or null
// matches and one with company 7 does not.
const char *const PesquisaEmpenho = R"(SELECT DISTINCT /*PRG# 6776*/ P.DESCRICAO "Descrição",
       P.CODIGO_EMPENHO "Código Empenho"
  FROM KAVRO_GER.EMPENHO P
  JOIN KAVRO_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = P.CODIGO_EMPENHO
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
 WHERE COALESCE(EC.CODIGO_EMPRESA, :empresa) = :empresa
   AND P.ATIVO = 1
   AND P.TIPO_EMPENHO_FINANCEIRO = 1
   AND UPPER(P.DESCRICAO) LIKE :wordsearch
 ORDER BY 1)";

// Under the unified chart: the commitments whose number is a visible
// last-level account of the company (the condition follows).
const char *const PesquisaConta = R"(SELECT DISTINCT /*PRG# 6776*/ P.DESCRICAO "Descrição",
       P.CODIGO_EMPENHO "Conta Contábil"
  FROM KAVRO_GER.EMPENHO P
 WHERE UPPER(P.DESCRICAO) LIKE :wordsearch)";

// Null flags read as 1, so a commitment is refused as inactive or not financial only when a 0 is
// stored.
const char *const Empenho = R"(SELECT /*PRG# 6776*/ DESCRICAO, COALESCE(ATIVO, 1) ATIVO,
       COALESCE(TIPO_EMPENHO_FINANCEIRO, 1) TIPO_EMPENHO_FINANCEIRO
  FROM KAVRO_GER.EMPENHO
 WHERE CODIGO_EMPENHO = :CODIGO_EMPENHO)";

const char *const ObjetoCusto = R"(SELECT /*PRG# 6776*/ DESCRICAO, COALESCE(ATIVO, 1) ATIVO
  FROM KAVRO_GER.OBJETO_CUSTO
 WHERE CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO)";

const char *const NaoPermitido = "Objeto Custo não cadastrado ou não permitido para o usuário!";

} // namespace

// Builds the boxes, ties them to the line's fields and wires the events. The hooks capture this
// window, and the search buttons and box exits lead to the methods below.
TF_NotasEntradaDetalheItemObjetoCustoDetalhe::TF_NotasEntradaDetalheItemObjetoCustoDetalhe(QWidget *Owner)
    : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntradaDetalheItemObjetoCustoDetalhe"));
    SetCaption(S("Detalhes da Distribuição Financeira"));
    Panel *geral = new Panel(Client(), QStringLiteral("Panel1"));
    Client()->AddRow(geral);
    DBEdit3 = Campo(geral, QStringLiteral("DBEdit3"), QStringLiteral("Valor"), QStringLiteral("VALOR"));
    Panel *destino = Grupo(geral, QStringLiteral("Destino"));
    DBEdit1 = Codigo(destino, QStringLiteral("DBEdit1"), QStringLiteral("Objeto Custo"), QStringLiteral("CODIGO_OBJETO_CUSTO"),
                     QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    b_objeto_custo = BotaoDePesquisa(DBEdit1);
    b_objeto_custo->setObjectName(QStringLiteral("b_objeto_custo"));
    // The commitment row is put together by hand so that its label stays reachable in Label2,
    // whose caption FormShow changes with the chart of accounts.
    DBEdit2 = new DBEdit(destino, QStringLiteral("DBEdit2"), nullptr, QStringLiteral("CODIGO_EMPENHO"));
    Label2 = new Label(destino, QStringLiteral("Label2"), QStringLiteral("Empenho"));
    auto *descricao = new DBEdit(destino, QStringLiteral("DBEdit2_Descricao"), nullptr, QStringLiteral("DESCRICAO_EMPENHO"));
    // The description is filled by DBEdit2Exit; it is read-only and takes no focus, so the user
    // cannot type over it or tab into it.
    descricao->SetReadOnly(true);
    descricao->setFocusPolicy(Qt::NoFocus);
    destino->AddRow(Linha(destino, {Label2, DBEdit2, descricao}));
    b_empenho = BotaoDePesquisa(DBEdit2);
    b_empenho->setObjectName(QStringLiteral("b_empenho"));
    gpbFrotas = Grupo(geral, QStringLiteral("Frotas"));
    // The name goes to the group's parent widget, the same one FormShow shows or hides.
    gpbFrotas->parentWidget()->setObjectName(QStringLiteral("gpbFrotas"));
    DBEdit *combustivel = Campo(gpbFrotas, QStringLiteral("DBEdit_Quantidade"), QStringLiteral("Quantidade"),
                                QStringLiteral("QUANTIDADE_COMBUSTIVEL"));
    combustivel->SetReadOnly(true);
    edtKMAtual = Campo(gpbFrotas, QStringLiteral("edtKMAtual"), QStringLiteral("KM Atual"), QStringLiteral("KM_ATUAL"));

    b_objeto_custo->OnClick = [this](QObject *s) { b_objeto_custoClick(s); };
    b_empenho->OnClick = [this](QObject *s) { b_empenhoClick(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    for (DBEdit *e : {DBEdit3, edtKMAtual})
        e->OnExit = [this](QObject *) { Atualiza_Valores(); };
    B_Novo->setVisible(false);
    Novo1->SetVisible(false);
}

// The company is read on each call from the invoice record in F_NotasEntrada, so that window and
// its query must exist while this one is in use.
Variant TF_NotasEntradaDetalheItemObjetoCustoDetalhe::empresa() const
{
    return F_NotasEntrada->Q_Nota_Entrada->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
}

// Never returns normally: after the warning and the optional focus change it throws Abort, so the
// statements after a call do not run. Callers rely on this and have no return of their own after a
// refusal.
void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::recusa(const char *Mensagem, QWidget *Foco)
{
    Dialogs::MessageDlg(S(Mensagem), MsgDlgType::Warning, mbOK);
    if (Foco)
        Foco->setFocus();
    throw Abort();
}

void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::FormShow(QObject *Sender)
{
    FirstTabField = DBEdit3;
    TF_DetailGrid2::FormShow(Sender);
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);
    Atualiza_Valores();
    plano_contas_unificado = int(RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toDouble());
    // A line opened for editing already has a commitment, so its account is loaded now; the
    // cost-object box and button then start open or closed as that account requires.
    if (linha().State() == DataSetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(linha().FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString());
    Label2->SetCaption(plano_contas_unificado == 1 ? S("Conta Contábil") : QStringLiteral("Empenho"));
    Query frota(QStringLiteral("Data_Base"));
    frota.SQL.SetText(S(ItemEntradaSQL::MaterialCombustivel));
    frota.ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(linha().FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    frota.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa());
    frota.Open();
    // The fleet boxes appear only when the fuel query finds the line's material for the invoice's
    // company. The window height follows: 325 with the group, 240 without it.
    gpbFrotas->parentWidget()->setVisible(!frota.IsEmpty());
    resize(width(), frota.IsEmpty() ? 240 : 325);
}

void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::B_NovoClick(QObject *)
{
    // The split's lines come from the purchase process: none is added here.
}

// Closing and reopening makes the item window's total query run again; F_NotasEntradaDetalheItem
// must therefore exist whenever this is called.
void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::Atualiza_Valores()
{
    Query *t = F_NotasEntradaDetalheItem->Q_Total_Custo;
    t->Close();
    t->Open();
}

// Replaces Conta with the account of the given commitment and opens or closes the cost-object box
// and its button together, by what AplicaContaContabil returns. The line is put in Edit first if
// it is neither being edited nor inserted, so a call from a search button can also start an edit.
void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::verifica_conta_contabil(const QString &Empenho)
{
    Conta = LeContaContabil(Empenho, empresa());
    DataSet &l = linha();
    if (l.State() != DataSetState::Edit && l.State() != DataSetState::Insert)
        l.Edit();
    const bool escolhe = AplicaContaContabil(l, Conta);
    b_objeto_custo->SetEnabled(escolhe);
    DBEdit1->SetReadOnly(!escolhe);
}

void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::b_objeto_custoClick(QObject *)
{
    DBEdit1->setFocus();
    const QString empenho = linha().FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString();
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(empenho);
    // An account of the unified chart with several cost objects offers only those.
    const Variant conta = plano_contas_unificado == 1 && Conta.PossuiObjetoCusto > 1 ? Conta.Codigo : Variant();
    // The lambda captures by reference, so conta and empenho must stay alive until the search
    // returns.
    const Variant escolhido = PesquisaSQL(S(PesquisaObjeto), 2, true, [&](Query &q) {
        q.ParamByName(QStringLiteral("conta")).SetValue(conta);
        q.ParamByName(QStringLiteral("unificado")).SetAsInteger(plano_contas_unificado);
        q.ParamByName(QStringLiteral("empenho")).SetAsString(empenho);
        q.ParamByName(QStringLiteral("empresa")).SetValue(empresa());
    });
    // Without a choice the line keeps its present cost object and no check runs.
    if (escolhido.isNull())
        return;
    linha().FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).SetValue(escolhido);
    DBEdit1Exit(DBEdit1);
}

void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::b_empenhoClick(QObject *)
{
    DBEdit2->setFocus();
    // With a nonzero setting the visibility condition is appended to the search text, which is why
    // PesquisaConta ends inside its WHERE and ORDER BY is added last. The company goes into that
    // condition, so this branch sets no :empresa parameter itself.
    const Variant escolhido =
        plano_contas_unificado != 0
            ? PesquisaSQL(S(PesquisaConta) + QStringLiteral("\n   AND ") +
                              CondicaoContaContabilVisivel(QStringLiteral("P.CODIGO_EMPENHO"), empresa()) +
                              QStringLiteral("\n ORDER BY 1"),
                          2, true)
            : PesquisaSQL(S(PesquisaEmpenho), 2, true,
                          [&](Query &q) { q.ParamByName(QStringLiteral("empresa")).SetValue(empresa()); });
    if (escolhido.isNull())
        return;
    linha().FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetValue(escolhido);
    DBEdit2Exit(DBEdit2);
}

// An empty code is accepted without checks. Otherwise permission is settled first, then the
// description is written, and the active flag is tested last.
void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::DBEdit1Exit(QObject *)
{
    DataSet &l = linha();
    const Field &objeto = l.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    if (objeto.AsString().isEmpty())
        return;
    const bool metodoC = RetornaConfiguracao(QStringLiteral("calculo_faturamento")).toString() == QLatin1String("METODO_C");
    Query o(QStringLiteral("Data_Base"));
    o.SQL.SetText(S(ObjetoCusto));
    o.ParamByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).SetValue(objeto.Value());
    o.Open();
    // Under METODO_C it is enough that the cost object exists; the user's own cost objects are not
    // consulted.
    if (metodoC) {
        if (o.IsEmpty())
            recusa(NaoPermitido, DBEdit1);
    } else {
        Query u(QStringLiteral("Data_Base"));
        u.SQL.SetText(S(ObjetoDoUsuario));
        u.ParamByName(QStringLiteral("objeto")).SetValue(objeto.Value());
        u.ParamByName(QStringLiteral("unificado")).SetAsInteger(plano_contas_unificado);
        u.ParamByName(QStringLiteral("empenho")).SetAsString(l.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString());
        u.ParamByName(QStringLiteral("empresa")).SetValue(empresa());
        u.Open();
        // The COUNT query gives one row even when nothing matches, so its first field can be read
        // directly. When the setting is 1 and the account has several cost objects, the code must
        // also belong to the account: with PossuiObjetoCusto 3, an object the user may use is
        // still turned down if ObjetoCustoDaConta denies it.
        const bool doUsuario = u.Fields(0).AsFloat() > 0 &&
                               (plano_contas_unificado != 1 || Conta.PossuiObjetoCusto <= 1 ||
                                ObjetoCustoDaConta(Conta.Codigo, objeto.Value()));
        // When the setting is 1 and the account has at most one cost object, a failed permission
        // test does not refuse the code here. With PossuiObjetoCusto 1 and a count of 0, doUsuario
        // is false but the exit goes on.
        if (!doUsuario && (plano_contas_unificado != 1 || Conta.PossuiObjetoCusto > 1))
            recusa(NaoPermitido, DBEdit1);
    }
    l.FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))
        .SetValue(o.IsEmpty() ? Variant() : o.FieldByName(QStringLiteral("DESCRICAO")).Value());
    // An unknown code gets this far only through the exemption above; its description is cleared
    // and it is refused with the same message as an inactive one. IsEmpty is tested first so that
    // ATIVO is not read from an empty result.
    if (o.IsEmpty() || o.FieldByName(QStringLiteral("ATIVO")).AsFloat() == 0)
        recusa("Objeto de Custo não esta Ativo!!", DBEdit1);
}

void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::DBEdit2Exit(QObject *)
{
    DataSet &l = linha();
    const QString empenho = l.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString();
    if (empenho.isEmpty())
        return;
    // Conta must be refreshed before the permission test below, which depends on its number of
    // cost objects.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(empenho);
    const bool metodoC = RetornaConfiguracao(QStringLiteral("calculo_faturamento")).toString() == QLatin1String("METODO_C");
    Query e(QStringLiteral("Data_Base"));
    e.SQL.SetText(S(Empenho));
    e.ParamByName(QStringLiteral("CODIGO_EMPENHO")).SetAsString(empenho);
    e.Open();
    const char *const recusado = "Empenho não cadastrado ou não permitido para o usuário!";
    if (metodoC) {
        if (e.IsEmpty())
            recusa(recusado, DBEdit2);
    } else {
        bool permitido;
        if (plano_contas_unificado != 0) {
            permitido = ContaContabilVisivel(empenho, empresa());
        } else {
            Query u(QStringLiteral("Data_Base"));
            u.SQL.SetText(S(ObjetoDoUsuario));
            // A null object means any: the commitment is allowed if at least one of the user's
            // active cost objects is linked to it in this company.
            u.ParamByName(QStringLiteral("objeto")).SetValue(Variant());
            u.ParamByName(QStringLiteral("unificado")).SetAsInteger(0);
            u.ParamByName(QStringLiteral("empenho")).SetAsString(empenho);
            u.ParamByName(QStringLiteral("empresa")).SetValue(empresa());
            u.Open();
            permitido = u.Fields(0).AsFloat() > 0;
        }
        // Without the unified chart a failed test always refuses. With it, only an account with
        // several cost objects is refused here; for the others with the setting at 1,
        // VerificaLinha still tests the visibility.
        if (!permitido && (plano_contas_unificado == 0 || Conta.PossuiObjetoCusto > 1))
            recusa(recusado, DBEdit2);
    }
    l.FieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .SetValue(e.IsEmpty() ? Variant() : e.FieldByName(QStringLiteral("DESCRICAO")).Value());
    // No row means no flags to test, so an unknown commitment let through above ends here with its
    // description cleared.
    if (e.IsEmpty())
        return;
    if (e.FieldByName(QStringLiteral("ATIVO")).AsFloat() == 0)
        recusa("Empenho Desativado!!", DBEdit2);
    if (e.FieldByName(QStringLiteral("TIPO_EMPENHO_FINANCEIRO")).AsFloat() == 0)
        recusa("Empenho não ativado para Financeiro!!", DBEdit2);
}

// Does nothing unless the setting is 1. It throws Abort on a bad line, so it must be called before
// the line is stored.
void TF_NotasEntradaDetalheItemObjetoCustoDetalhe::VerificaLinha()
{
    if (plano_contas_unificado != 1)
        return;
    DataSet &l = linha();
    const QString empenho = l.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString();
    // Reads the account again so that the checks use the line's present commitment, and leaves the
    // line in Edit or Insert, which the Clear below relies on.
    verifica_conta_contabil(empenho);
    Field &objeto = l.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    // Stricter than DBEdit1Exit, which looks at the account's list only above one cost object:
    // with PossuiObjetoCusto 1, an object outside the list can pass that exit but is refused here.
    if (Conta.PossuiObjetoCusto >= 1 && !ObjetoCustoDaConta(Conta.Codigo, objeto.Value())) {
        Dialogs::MessageDlg(S("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
                            MsgDlgType::Error, mbOK);
        throw Abort();
    }
    // An account without cost centres keeps no cost object, so a leftover code is removed instead
    // of refused. This comes after the list check, which sees the code as it was entered.
    if (Conta.PossuiCentroCusto == 0 && !objeto.IsNull())
        objeto.Clear();
    // An empty commitment is accepted; only a filled one must be a visible account of the company.
    if (!empenho.isEmpty() && !ContaContabilVisivel(empenho, empresa())) {
        Dialogs::MessageDlg(S("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                              "cadastro de Plano de Contas! "),
                            MsgDlgType::Error, mbOK);
        throw Abort();
    }
}
