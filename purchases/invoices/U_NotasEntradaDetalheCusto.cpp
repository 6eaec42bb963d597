/*
 * Edits one line of an invoice's financial distribution: its value, commitment, cost object and
 * ledger account. Leaving a box checks its content, fills the description and may derive the
 * account; a refusal shows its message and aborts. The look-up buttons write the choice in the
 * line and then run that same exit. unificado() switches between two modes: in one the commitment
 * box holds the account itself and the separate account panel is hidden. The company comes from
 * the record window through Detalhe, and the exits do nothing until the first FormShow has set
 * vchecaFormShow.
 */
#include "purchases/invoices/U_NotasEntradaDetalheCusto.h"

#include "foundation/EmpenhoUsuario.h"
#include "foundation/TextoSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

// The constructor does not set this pointer, so the code creating the form has to; the destructor
// clears it.
TF_NotasEntradaDetalheCusto *F_NotasEntradaDetalheCusto = nullptr;

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// The look-ups of the three boxes. Only the company (a number) and the
// commitment (as a quoted literal) go into their text; %1 the company, %2
// the commitment.
const char *const PesquisaConta = R"(SELECT DISTINCT P.DESCRICAO "Descrição", P.CODIGO_EMPENHO "Conta Contábil"
  FROM KAVRO_GER.EMPENHO P
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = P.CODIGO_GRUPO_EMPENHO
 WHERE P.ATIVO = 1
   AND P.TIPO_EMPENHO_FINANCEIRO = 1
   AND G.TIPO IN ('D', 'I')
   AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL CC
                WHERE CC.CONTA = P.CODIGO_EMPENHO
                  AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
                  AND (CC.CODIGO_EMPRESA = %1
                       OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F
                                                 WHERE F.CODIGO_EMPRESA_FILIAL = %1))))";

// DISTINCT is needed because the joins give one row per cost object: a commitment open to the user
// through three cost objects would be listed three times.
const char *const PesquisaEmpenho = R"(SELECT DISTINCT P.DESCRICAO "Descrição", E.CODIGO_EMPENHO "Código Empenho"
  FROM KAVRO_GER.EMPENHO P
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = P.CODIGO_GRUPO_EMPENHO
  JOIN KAVRO_GER.EMPENHO_CONTA E ON E.CODIGO_EMPENHO = P.CODIGO_EMPENHO
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = E.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
 WHERE P.ATIVO = 1
   AND P.TIPO_EMPENHO_FINANCEIRO = 1
   AND G.TIPO IN ('D', 'I')
   AND E.CODIGO_EMPRESA = %1)";

// Ends inside its WHERE so that DoEmpenho or DaConta can be appended. Only the cost objects tied
// to the employee of the current database user are offered.
const char *const PesquisaObjeto = R"(SELECT O.DESCRICAO "Descrição", C.CODIGO_OBJETO_CUSTO "Código"
  FROM KAVRO_GER.OBJETO_CUSTO O
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
 WHERE O.ATIVO = 1)";
const char *const DoEmpenho = R"(
   AND EXISTS (SELECT 1 FROM KAVRO_GER.EMPENHO_CONTA E
                WHERE E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
                  AND E.CODIGO_EMPENHO = %2
                  AND E.CODIGO_EMPRESA = %1))";
// Its mark is %3, apart from the company's %1 and the commitment's %2, because b_ObjetoCustoClick
// replaces each mark by name.
const char *const DaConta = R"(
   AND O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X
                                  WHERE X.CODIGO_CONTA_CONTABIL = %3))";

// Only accounts without children are offered, and a null ATIVA counts as active. The accounts may
// belong to the company itself or to one that has it as a branch.
const char *const PesquisaContaContabil = R"(SELECT CONTA "Conta", CLASSIFICACAO "Classificação", DESCRICAO "Descrição"
  FROM KAVRO_FIS.CONTA_CONTABIL CC
 WHERE COALESCE(CC.ATIVA, 1) = 1
   AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
   AND (CC.CODIGO_EMPRESA = %1
        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F
                                  WHERE F.CODIGO_EMPRESA_FILIAL = %1))
 ORDER BY CC.CLASSIFICACAO)";

// A number for the look-ups' text (none: a key no row has).
QString numero(const Variant &v)
{
    // Only a whole number gets into the SQL: " 15 " gives 15, while an empty value or "12a" gives
    // NULL.
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("NULL");
}

} // namespace

TF_NotasEntradaDetalheCusto::TF_NotasEntradaDetalheCusto(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntradaDetalheCusto"));
    SetCaption(S("Detalhes Distribuição Financeira"));
    Panel *p = Client();
    lblDistribuido = new Label(p, QStringLiteral("lblDistribuido"), QString());
    lblADistribuir = new Label(p, QStringLiteral("lblADistribuir"), QString());
    p->AddRow(Linha(p, {new Label(p, QStringLiteral("Label_Distribuido"), S("Distribuído R$ ")), lblDistribuido,
                        new Label(p, QStringLiteral("Label_ADistribuir"), S("A Distribuir R$ ")), lblADistribuir}));
    DBEdit4 = Campo<DBCurrencyEdit>(p, QStringLiteral("DBEdit4"), S("Valor"), QStringLiteral("VALOR"));
    DBEdit2 = new DBEdit(p, QStringLiteral("DBEdit2"), nullptr, QStringLiteral("CODIGO_EMPENHO"));
    // Kept as a member because FormShow changes its caption with the mode.
    Label_Empenho = new Label(p, QStringLiteral("Label_Empenho"), S("Empenho"));
    auto *descricaoEmpenho = new DBEdit(p, QStringLiteral("DBEdit2_Descricao"), nullptr, QStringLiteral("DESCRICAO_EMPENHO"));
    p->AddRow(Linha(p, {Label_Empenho, DBEdit2, descricaoEmpenho}));
    b_empenho = BotaoDePesquisa(DBEdit2);
    b_empenho->setObjectName(QStringLiteral("b_empenho"));
    DBEdit1 = Codigo(p, QStringLiteral("DBEdit1"), S("Objeto Custo"), QStringLiteral("CODIGO_OBJETO_CUSTO"),
                     QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    b_ObjetoCusto = BotaoDePesquisa(DBEdit1);
    b_ObjetoCusto->setObjectName(QStringLiteral("b_ObjetoCusto"));
    // The account's box, description and button share this panel, so that FormShow can hide them
    // together.
    PnlContaContabil = new Panel(p, QStringLiteral("PnlContaContabil"));
    p->AddRow(PnlContaContabil);
    DBEdit3 = Codigo(PnlContaContabil, QStringLiteral("DBEdit3"), S("Conta Contábil"), QStringLiteral("CONTA"),
                     QStringLiteral("DESCRICAO_CONTA_CONTABIL"));
    b_ContaContabil = BotaoDePesquisa(DBEdit3);
    b_ContaContabil->setObjectName(QStringLiteral("b_ContaContabil"));
    for (DBEdit *d : {descricaoEmpenho}) {
        // The description is filled by DBEdit2Exit, so it can be neither typed in nor reached with
        // Tab.
        d->SetReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
    }

    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit3->OnExit = [this](QObject *s) { DBEdit3Exit(s); };
    b_empenho->OnClick = [this](QObject *s) { b_empenhoClick(s); };
    b_ObjetoCusto->OnClick = [this](QObject *s) { b_ObjetoCustoClick(s); };
    b_ContaContabil->OnClick = [this](QObject *s) { b_ContaContabilClick(s); };
    B_Novo->setVisible(false);
    Novo1->SetVisible(false);
}

TF_NotasEntradaDetalheCusto::~TF_NotasEntradaDetalheCusto()
{
    // Clears the global only if it still points to this instance; one pointing to a newer form is
    // kept.
    if (F_NotasEntradaDetalheCusto == this)
        F_NotasEntradaDetalheCusto = nullptr;
}

// Without a record window or its table the result is a null Variant, which numero() turns into
// NULL in the look-ups.
Variant TF_NotasEntradaDetalheCusto::empresa() const
{
    return Detalhe && Detalhe->MainTable ? Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()
                                         : Variant();
}

void TF_NotasEntradaDetalheCusto::FormShow(QObject *Sender)
{
    FirstTabField = DBEdit4;
    // The first showing since the record window cleared the flag: the focus
    // goes to the value, and from then on the boxes' exits check.
    if (!vchecaFormShow) {
        if (DBEdit4->isEnabled())
            DBEdit4->setFocus();
        vchecaFormShow = true;
    }
    TF_DetailGrid2::FormShow(Sender);
    // Read at each showing, before the mode is asked below, so a changed setting applies the next
    // time the form is shown.
    plano_contas_unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    // A new line's cost object is open until its account decides.
    travaObjeto(false);
    // Limited to the Edit state: verifica_conta_contabil puts a browsed line into edit mode, which
    // merely showing the form must not do.
    if (unificado() && MainTable && MainTable->State() == DataSetState::Edit)
        verifica_conta_contabil(MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString());
    Label_Empenho->SetCaption(unificado() ? S("Conta Contábil") : S("Empenho"));
    PnlContaContabil->setVisible(!unificado());
    if (Detalhe)
        Detalhe->AbreTotalCusto();
}

void TF_NotasEntradaDetalheCusto::MostraTotais(double Distribuido, double ADistribuir)
{
    // Always two decimals with a thousands separator, so 1234.5 shows as 1,234.50 where the comma
    // separates thousands.
    lblDistribuido->SetCaption(FormatFloat(QStringLiteral(",0.00"), Distribuido));
    lblADistribuir->SetCaption(FormatFloat(QStringLiteral(",0.00"), ADistribuir));
}

// Reads the account of the commitment for this company, copies the code to CONTA and lets
// AplicaContaContabil decide whether the cost object stays open; false locks it. The account read
// stays in Q_ContaContabil, where b_ObjetoCustoClick uses it.
void TF_NotasEntradaDetalheCusto::verifica_conta_contabil(const QString &codigo_empenho)
{
    if (!MainTable)
        return;
    Q_ContaContabil = LeContaContabil(codigo_empenho, empresa());
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    // An empty code is stored as null, not as an empty text.
    MainTable->FieldByName(QStringLiteral("CONTA")).SetValue(codigo_empenho.isEmpty() ? Variant() : Variant(codigo_empenho));
    travaObjeto(!AplicaContaContabil(*MainTable, Q_ContaContabil));
}

// Box and button are switched together, so the look-up cannot fill a cost object that is locked.
void TF_NotasEntradaDetalheCusto::travaObjeto(bool Trava)
{
    DBEdit1->setEnabled(!Trava);
    b_ObjetoCusto->SetEnabled(!Trava);
    QPalette cor = DBEdit1->palette();
    cor.setColor(QPalette::Base, Trava ? QColor(212, 208, 200) : QColor(Qt::white)); // clBtnFace or white
    DBEdit1->setPalette(cor);
}

QWidget *TF_NotasEntradaDetalheCusto::caixa(FocoLinha Foco) const
{
    switch (Foco) {
    case FocoLinha::Empenho: return DBEdit2;
    case FocoLinha::ObjetoCusto: return DBEdit1;
    case FocoLinha::Conta: return DBEdit3;
    case FocoLinha::Nenhum: break;
    }
    // Nenhum ends here; Recusa takes the null as leaving the focus where it is.
    return nullptr;
}

// Does not return: it ends in Abort, and callers count on that to skip the writes that follow. The
// focus moves only to a box that can take it, since the cost object may be locked and the account
// panel hidden.
void TF_NotasEntradaDetalheCusto::Recusa(const RecusaLinha &Motivo)
{
    Dialogs::MessageDlg(Motivo.Mensagem, Motivo.Tipo, mbOK);
    QWidget *c = caixa(Motivo.Foco);
    if (c && c->isEnabled() && c->isVisible())
        c->setFocus();
    throw Abort();
}

void TF_NotasEntradaDetalheCusto::DBEdit2Exit(QObject *)
{
    if (!vchecaFormShow || !MainTable)
        return;
    const QString empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString().trimmed();
    if (empenho.isEmpty())
        return;
    if (unificado()) {
        verifica_conta_contabil(empenho);
    } else {
        const QString conta =
            ContaDoEmpenho(empenho, empresa(), MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value());
        if (!conta.isEmpty()) {
            MainTable->FieldByName(QStringLiteral("CONTA")).SetAsString(conta);
            // Setting the field does not leave the box, so the exit is called by hand to fill the
            // account's key and description. If it refuses the account, the Abort ends this exit
            // too.
            DBEdit3Exit(DBEdit3);
        }
    }
    if (auto r = RecusaEmpenhoDigitado(empenho, empresa(), unificado()))
        Recusa(RecusaLinha{r->Mensagem, r->Tipo, FocoLinha::Empenho});
    MainTable->FieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("CODIGO_EMPENHO"), QString(), empenho));
}

void TF_NotasEntradaDetalheCusto::DBEdit1Exit(QObject *)
{
    if (!vchecaFormShow || !MainTable || MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).IsNull())
        return;
    const QString empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString().trimmed();
    const Variant objeto = MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value();
    // Reads the account again first, so the lock and the line's account match the commitment
    // before the cost object is checked.
    if (unificado())
        verifica_conta_contabil(empenho);
    if (auto r = RecusaObjetoDaLinha(empenho, objeto, empresa(), unificado()))
        Recusa(*r);
    MainTable->FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("CODIGO_OBJETO_CUSTO"), QString(), objeto));
    // In this mode the account is the commitment itself, already written above.
    if (unificado())
        return;
    // The account is searched again here because it can depend on the cost object as well as on
    // the commitment, and either box may be filled last.
    const QString conta = ContaDoEmpenho(empenho, empresa(), objeto);
    if (!conta.isEmpty()) {
        MainTable->FieldByName(QStringLiteral("CONTA")).SetAsString(conta);
        DBEdit3Exit(DBEdit3);
    }
}

void TF_NotasEntradaDetalheCusto::DBEdit3Exit(QObject *)
{
    if (!vchecaFormShow || !MainTable)
        return;
    const QString conta = MainTable->FieldByName(QStringLiteral("CONTA")).AsString().trimmed();
    if (conta.isEmpty())
        return;
    const std::optional<ContaDaLinha> c = LeContaDaLinha(conta, empresa());
    if (!c)
        Recusa(RecusaLinha{S("Conta contábil não cadastrada ou inativa!"), MsgDlgType::Warning, FocoLinha::Conta});
    // Reached only with an account found, since Recusa throws otherwise; that is what allows c to
    // be dereferenced.
    MainTable->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(c->Codigo);
    MainTable->FieldByName(QStringLiteral("DESCRICAO_CONTA_CONTABIL")).SetAsString(c->Descricao);
}

// Resultado is the column returned by the look-up, counted from 1, and has to match the SELECT's
// order: 2 for the lists that start with the description, 1 for the account list.
void TF_NotasEntradaDetalheCusto::pesquisa(const QString &Sql, int Resultado, int Padrao, const char *Coluna,
                                           DBEdit *Campo)
{
    if (!TF_PesquisaGlobal2 || !MainTable)
        return;
    const Variant escolhido = TF_PesquisaGlobal2->Open(Sql, Resultado, Padrao, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    // A line already being edited or inserted keeps its state; only a browsed one is switched to
    // edit, and only after something was chosen.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QString::fromLatin1(Coluna)).SetValue(escolhido);
    Campo->Reload();
    if (Campo->OnExit)
        Campo->OnExit(Campo);
}

void TF_NotasEntradaDetalheCusto::b_empenhoClick(QObject *)
{
    // One arg() fills each %1 in the text, including both places where PesquisaConta uses the
    // company.
    pesquisa(QString::fromUtf8(unificado() ? PesquisaConta : PesquisaEmpenho).arg(numero(empresa())), 2, 1,
             "CODIGO_EMPENHO", DBEdit2);
}

void TF_NotasEntradaDetalheCusto::b_ObjetoCustoClick(QObject *)
{
    if (!MainTable)
        return;
    const QString empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString().trimmed();
    QString sql = S(PesquisaObjeto);
    if (unificado()) {
        verifica_conta_contabil(empenho);
        // The list is narrowed to the account's own cost objects only above 1; with 0 or 1 the
        // user's whole list is offered.
        if (Q_ContaContabil.PossuiObjetoCusto > 1)
            sql += S(DaConta);
    } else {
        sql += S(DoEmpenho);
    }
    // The typed commitment goes in last, so nothing in it is taken for a mark.
    sql.replace(QStringLiteral("%1"), numero(empresa()));
    // %3 is present only when DaConta was appended; otherwise this replaces nothing.
    sql.replace(QStringLiteral("%3"), numero(Q_ContaContabil.Codigo));
    // With this order a commitment typed as "A%1" stays as it is, because the company's mark has
    // already been replaced.
    sql.replace(QStringLiteral("%2"), LiteralTexto(empenho));
    pesquisa(sql, 2, 1, "CODIGO_OBJETO_CUSTO", DBEdit1);
}

void TF_NotasEntradaDetalheCusto::b_ContaContabilClick(QObject *)
{
    // Returns CONTA, the first column; DBEdit3Exit then finds the account's key and description
    // from it.
    pesquisa(QString::fromUtf8(PesquisaContaContabil).arg(numero(empresa())), 1, 3, "CONTA", DBEdit3);
}
