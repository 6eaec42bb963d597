/*
 * Maintains the units of measure through a read-only list and one record window, which is created
 * with the list, reused for each action and released with it. The record window resolves the
 * linked CT-e code while the user edits: the look-up button and leaving the field both end in
 * E_Unidade_CteExit, which keeps code and description in step. The list's query has the last word
 * when the record is posted, normalising the abbreviation and refusing a CT-e code already in use.
 * The refusal is an exception, so callers that post must expect it.
 */
#include "entities/core/U_Unidade_Medida.h"

#include "entities/core/UnidadeMedidaSQL.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/ui/Dialogs.h"

#include <utility>

TF_Unidade_Medida *F_Unidade_Medida = nullptr;

QString MensagemCteVinculado(const QString &Codigo, const QString &Descricao)
{
    // Both values go into a single arg call, which replaces the markers in one pass: a description
    // that itself contains "%1" is left as it is. Code "KG" and description "QUILO" read
    // "KG-QUILO".
    return QStringLiteral("Operação Não Permitida! A Unidade de Medida \"%1-%2\" já está vinculada a esta Unidade de "
                          "Medida CTe.\r\nSomente é permitido vincular a Unidade de Medida de CTe a apenas uma "
                          "Unidade de Medida!")
        .arg(Codigo, Descricao);
}

TF_Unidade_Medida_Detalhe::TF_Unidade_Medida_Detalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Unidade_Medida_Detalhe"));
    SetCaption(QStringLiteral("Detalhe de Unidade de Medida"));
    E_Sigla = Campo(Client(), QStringLiteral("E_Sigla"), QStringLiteral("Sigla"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    E_Sigla->SetCharCase(EditCharCase::UpperCase);
    E_Sigla->setMaximumWidth(90);
    E_Descricao = Campo(Client(), QStringLiteral("E_Descricao"), QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"));
    E_Descricao->setMinimumWidth(320);
    RG_Fator = new DBRadioGroup(Client(), QStringLiteral("RG_Fator"), QStringLiteral("Fator"),
                                {QStringLiteral("Inteiro"), QStringLiteral("Decimal")}, nullptr, QStringLiteral("FATOR"),
                                {QStringLiteral("I"), QStringLiteral("D")});
    Client()->AddRow(RG_Fator);
    E_Unidade_Cte = Codigo(Client(), QStringLiteral("E_Unidade_Cte"), QStringLiteral("Unidade Medida CTe"),
                           QStringLiteral("UNIDADE_MEDIDA_CTE"), QStringLiteral("DESCRICAO_UNIDADE_CTE"));
    E_Unidade_Cte->setMaximumWidth(60);
    // The description edit is found by name, the code's name plus "_Descricao". Renaming
    // E_Unidade_Cte means changing this text too, or findChild returns null.
    E_Descricao_Cte = Client()->findChild<DBEdit *>(QStringLiteral("E_Unidade_Cte_Descricao"));
    B_Pesquisa_Cte = BotaoDePesquisa(E_Unidade_Cte);
    B_Pesquisa_Cte->SetHint(QStringLiteral("Pesquisa a unidade de medida do CTe (F3)"));
    B_Pesquisa_Cte->OnClick = [this](QObject *s) { B_Pesquisa_CteClick(s); };
    E_Unidade_Cte->OnExit = [this](QObject *s) { E_Unidade_CteExit(s); };
    FirstTabField = E_Sigla;
    resize(520, 230);
}

void TF_Unidade_Medida_Detalhe::B_Pesquisa_CteClick(QObject *)
{
    if (!MainTable || !TF_PesquisaGlobal5)
        return;
    const Variant codigo =
        TF_PesquisaGlobal5->Open(QString::fromUtf8(UnidadeMedidaSQL::PesquisaCte), 1, 2, 3, pgWordSearch);
    // A null result means nothing was chosen, and the present link stays untouched.
    if (codigo.isNull())
        return;
    // The field can be written only in an editing state, and E_Unidade_CteExit does nothing in
    // Browse, so the record is put into edit first.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("UNIDADE_MEDIDA_CTE")).SetValue(codigo);
    E_Unidade_Cte->setFocus(Qt::OtherFocusReason);
    // Called directly so that the description is filled at once, although the focus has just been
    // put on the code.
    E_Unidade_CteExit(E_Unidade_Cte);
}

void TF_Unidade_Medida_Detalhe::E_Unidade_CteExit(QObject *)
{
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    Field &cte = MainTable->FieldByName(QStringLiteral("UNIDADE_MEDIDA_CTE"));
    Field &descricao = MainTable->FieldByName(QStringLiteral("DESCRICAO_UNIDADE_CTE"));
    // A code made only of spaces counts as empty and is stored as null, like a field the user
    // cleared.
    const QString codigo = cte.AsString().trimmed();
    if (codigo.isEmpty()) {
        cte.SetValue(Variant());
        descricao.SetValue(Variant());
        return;
    }
    const Variant d = RetornaValorCampo(QStringLiteral("KAVRO_FIS.V_CTE_UNIDADE_MEDIDA"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QString(), codigo);
    // Both fields are cleared before the warning appears, so an unknown code cannot remain beside
    // an old description, and a further exit finds an empty code and gives no second warning.
    if (d.isNull()) {
        cte.SetValue(Variant());
        descricao.SetValue(Variant());
        Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! Unidade Medida não localizada, por favor verifique!"),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    descricao.SetValue(d);
}

TF_Unidade_Medida::TF_Unidade_Medida(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Unidade_Medida"));
    SetCaption(QStringLiteral("Unidade de Medida"));
    Query1 = new Query(QStringLiteral("Data_Base"), this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->SQL.SetText(QString::fromUtf8(UnidadeMedidaSQL::Lista));
    ComandosDaTabela(UnidadeMedidaSQL::Tabela).Aplica(UpdateSQL1);
    Query1->SetUpdateObject(&UpdateSQL1);
    Query1->SetCachedUpdates(true);
    Query1->AfterInsert += [this](DataSet &d) { Query1AfterInsert(d); };
    Query1->BeforePost += [this](DataSet &d) { Query1BeforePost(d); };

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Query1);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Sigla"), 70);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
    // Goes through the button's handler, so a double click gets the inherited step and the
    // empty-list check as well.
    DBGrid1->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);
    B_Print->SetEnabled(true);
    Imprime1->SetEnabled(true);
    resize(520, 420);
}

void TF_Unidade_Medida::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Query1;
    // The button handlers use this window without a null check, so it must exist before any of
    // them can run.
    F_Unidade_Medida_Detalhe = Form::CreateForm<TF_Unidade_Medida_Detalhe>(this);
}

void TF_Unidade_Medida::FormDestroy(QObject *Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    // The pointer is cleared as the window is released, so a second pass here would find null and
    // do nothing.
    if (F_Unidade_Medida_Detalhe)
        std::exchange(F_Unidade_Medida_Detalhe, nullptr)->Free();
}

void TF_Unidade_Medida::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    F_Unidade_Medida_Detalhe->NovoRegistro(Query1);
}

void TF_Unidade_Medida::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    // The inherited step runs even on an empty list; only opening the record window depends on
    // there being a record.
    if (!Query1->IsEmpty())
        F_Unidade_Medida_Detalhe->AlteraRegistro(Query1);
}

void TF_Unidade_Medida::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (!Query1->IsEmpty())
        F_Unidade_Medida_Detalhe->ExcluiRegistro(Query1);
}

void TF_Unidade_Medida::Query1AfterInsert(DataSet &q)
{
    // D is the value RG_Fator stores for "Decimal", so the new record opens with that option
    // marked.
    q.FieldByName(QStringLiteral("FATOR")).SetAsString(QStringLiteral("D"));
}

void TF_Unidade_Medida::Query1BeforePost(DataSet &q)
{
    Field &codigo = q.FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    // E_Sigla already types in upper case; repeating it here also covers a value written to the
    // field by code.
    codigo.SetAsString(codigo.AsString().toUpper());
    const QString cte = q.FieldByName(QStringLiteral("UNIDADE_MEDIDA_CTE")).AsString().trimmed();
    // Units without a CT-e code are not compared, so any number of them may have no link.
    if (cte.isEmpty())
        return;
    Query outra(QStringLiteral("Data_Base"));
    outra.SQL.SetText(QString::fromUtf8(UnidadeMedidaSQL::OutraUnidadeDoCte));
    outra.ParamByName(QStringLiteral("UNIDADE_MEDIDA_CTE")).SetAsString(cte);
    // The unit itself is the row read (its abbreviation may be changing).
    const QString propria = q.State() == DataSetState::Edit ? codigo.OldValue().toString() : codigo.AsString();
    // When unit "KG" is being renamed to "KGM", the stored row is still "KG", so the old value is
    // what identifies it; with "KGM" the unit's own row could be taken for another holder of the
    // code. An inserted record has no old value and gives its new abbreviation.
    outra.ParamByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).SetAsString(propria);
    outra.Open();
    if (outra.IsEmpty())
        return;
    Dialogs::MessageDlg(MensagemCteVinculado(outra.Fields(0).AsString(), outra.Fields(1).AsString()),
                        MsgDlgType::Warning, mbOK);
    // Leaving by exception is what stops the post; a plain return would let it go ahead. The
    // message comes first because nothing after this line runs.
    throw Abort();
}
