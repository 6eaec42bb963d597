/*
 * Lists the return reasons in a grid and edits one at a time in a second window. Both windows work
 * on the same query: the list hands its Q_MotivoDevolucao to the record window for a new, changed
 * or deleted reason, and that query carries the table's commands for its cached updates. When the
 * record window closes, it reaches back through the global F_MotivoDevolucao to run the list's
 * query again. The caller must therefore keep that pointer set while the list is shown, or the
 * grid is not reopened.
 */
#include "purchases/returns/U_MotivoDevolucao.h"

#include "purchases/returns/MotivoDevolucaoSQL.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include <utility>

TF_MotivoDevolucao *F_MotivoDevolucao = nullptr;
TF_MotivoDevolucaoDetalhe *F_MotivoDevolucaoDetalhe = nullptr;

TF_MotivoDevolucaoDetalhe::TF_MotivoDevolucaoDetalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_MotivoDevolucaoDetalhe"));
    SetCaption(QStringLiteral("Motivo Devolução Detalhe"));
    // The sectors have their own query, separate from the list's. It is opened when the window is
    // shown and closed with it, not here.
    qrySetorOcorrenciaDevolucao = new Query(QStringLiteral("Data_Base"), this);
    qrySetorOcorrenciaDevolucao->setObjectName(QStringLiteral("qrySetorOcorrenciaDevolucao"));
    qrySetorOcorrenciaDevolucao->SQL.SetText(QString::fromUtf8(MotivoDevolucaoSQL::Setores));

    DBText1 = Campo(Client(), QStringLiteral("DBText1"), QStringLiteral("Código"),
                    QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    // The code is filled in by the list's AfterInsert, so the field is read-only and takes no
    // focus; typing starts at the description.
    DBText1->SetReadOnly(true);
    DBText1->setFocusPolicy(Qt::NoFocus);
    DBText1->setMaximumWidth(90);
    DBEdit1 = Campo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"));
    DBEdit1->setMinimumWidth(360);
    cmbSetorOcorrenciaDevolucao =
        new DBLookupComboBox(Client(), QStringLiteral("cmbSetorOcorrenciaDevolucao"), nullptr,
                             QStringLiteral("ID_SETOR_OCORRENCIA_DEVOLUCAO"), qrySetorOcorrenciaDevolucao,
                             QStringLiteral("ID_SETOR_OCORRENCIA_DEVOLUCAO"), QStringLiteral("DESCRICAO"));
    Client()->AddRow(QStringLiteral("Setor Ocorrência"), cmbSetorOcorrenciaDevolucao);
    ckbQuebraPeso = Marca(Client(), QStringLiteral("ckbQuebraPeso"), QStringLiteral("Quebra de Peso"),
                          QStringLiteral("QUEBRA_PESO"));
    ckbConfirmar = Marca(Client(), QStringLiteral("ckbConfirmar"), QStringLiteral("Confirmar Motivo na Recepção Física"),
                         QStringLiteral("CONFIRMAR_MOTIVO"));
    ckbAtivo = Marca(Client(), QStringLiteral("ckbAtivo"), QStringLiteral("Ativo"), QStringLiteral("ATIVO"));
    FirstTabField = DBEdit1;
    resize(520, 240);
}

void TF_MotivoDevolucaoDetalhe::FormShow(QObject *Sender)
{
    // The base class goes first, and the state of MainTable is read after it. The lock applies to
    // an existing record with QUEBRA_PESO 1; a record being inserted starts with 0 and its box
    // stays free, even once it is marked.
    TF_DetailGrid2::FormShow(Sender);
    // A saved weight-break reason cannot be unmarked.
    const bool travada = MainTable && MainTable->State() != DataSetState::Insert &&
                         MainTable->FieldByName(QStringLiteral("QUEBRA_PESO")).AsInteger() == 1;
    // Set on every show, in both directions: the list creates this window once and reuses it, so a
    // lock left by one reason would otherwise carry over to the next.
    ckbQuebraPeso->setEnabled(!travada);
    // Closing before opening reads the sectors afresh each time the window is shown.
    qrySetorOcorrenciaDevolucao->Close();
    qrySetorOcorrenciaDevolucao->Open();
}

void TF_MotivoDevolucaoDetalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    // None means the close was refused. The window stays up, so its sector query must stay open
    // and the list must not be reopened under the record being edited.
    if (Action == CloseAction::None)
        return;
    qrySetorOcorrenciaDevolucao->Close();
    // Reopening the list runs its query again on the chosen situation. The pointer is tested
    // because nothing in this window sets it: that is left to whoever opens the list.
    if (F_MotivoDevolucao) {
        F_MotivoDevolucao->Reabre();
        F_MotivoDevolucao->DBGrid1->setFocus();
    }
}

TF_MotivoDevolucao::TF_MotivoDevolucao(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_MotivoDevolucao"));
    SetCaption(QStringLiteral("Motivo Devolução"));
    Q_MotivoDevolucao = new Query(QStringLiteral("Data_Base"), this);
    Q_MotivoDevolucao->setObjectName(QStringLiteral("Q_MotivoDevolucao"));
    Q_MotivoDevolucao->SQL.SetText(QString::fromUtf8(MotivoDevolucaoSQL::Lista));
    // With cached updates a post stays in memory until it is applied, and applying it uses the
    // commands loaded here for the table. Without them the query would have no statements of its
    // own to write with.
    ComandosDaTabela(MotivoDevolucaoSQL::Tabela).Aplica(UPD_MotivoDevolucao);
    Q_MotivoDevolucao->SetUpdateObject(&UPD_MotivoDevolucao);
    Q_MotivoDevolucao->SetCachedUpdates(true);
    Q_MotivoDevolucao->AfterInsert += [this](DataSet &d) { Q_MotivoDevolucaoAfterInsert(d); };
    Q_MotivoDevolucao->BeforePost += [this](DataSet &d) { Q_MotivoDevolucaoBeforePost(d); };

    rdgAtivos = new RadioGroup(Client(), QStringLiteral("rdgAtivos"), QString(),
                               {QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    // The first choice is set before OnClick is attached, so it cannot run rdgAtivosClick, which
    // reopens the query and focuses DBGrid1, not yet created at this point.
    rdgAtivos->SetItemIndex(0);
    rdgAtivos->OnClick = [this](QObject *s) { rdgAtivosClick(s); };
    Client()->AddRow(rdgAtivos);
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_MotivoDevolucao);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), QStringLiteral("Código"), 60);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_QUEBRA_PESO"), QStringLiteral("Quebra de Peso"), 100);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_CONFIRMAR"), QStringLiteral("Confirmar Motivo"), 110);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
    // A double click takes the same path as the change button, including its test for an empty
    // list.
    DBGrid1->OnDblClick = [this](QObject *) { B_AlteraClick(B_Altera); };
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);
    B_Print->SetEnabled(true);
    Imprime1->SetEnabled(true);
    resize(680, 420);
}

void TF_MotivoDevolucao::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_MotivoDevolucao;
    // If the record window cannot be created, the pointer stays null and the list still works for
    // viewing; the new, change and delete buttons test it before each use.
    try {
        F_MotivoDevolucaoDetalhe = Form::CreateForm<TF_MotivoDevolucaoDetalhe>(this);
    } catch (const std::exception &) {
        F_MotivoDevolucaoDetalhe = nullptr;
    }
}

void TF_MotivoDevolucao::FormDestroy(QObject *Sender)
{
    // The global is cleared before the window is freed, so code running during its destruction
    // finds null and not a pointer to a half-destroyed window.
    if (F_MotivoDevolucaoDetalhe)
        std::exchange(F_MotivoDevolucaoDetalhe, nullptr)->Free();
    TF_EntryGrid2::FormDestroy(Sender);
}

void TF_MotivoDevolucao::FormShow(QObject *Sender)
{
    // Index 1 ("Inativo") gives ATIVO 0; index 0, or no choice at all, gives 1. It is set ahead of
    // the base class's FormShow, so that a query opened there already has its parameter.
    Q_MotivoDevolucao->ParamByName(QStringLiteral("ATIVO")).SetAsInteger(rdgAtivos->ItemIndex() == 1 ? 0 : 1);
    TF_EntryGrid2::FormShow(Sender);
}

void TF_MotivoDevolucao::Reabre()
{
    // A new parameter value takes effect when the query is opened, hence the order close, set,
    // open. It also drops the current row position.
    Q_MotivoDevolucao->Close();
    Q_MotivoDevolucao->ParamByName(QStringLiteral("ATIVO")).SetAsInteger(rdgAtivos->ItemIndex() == 1 ? 0 : 1);
    Q_MotivoDevolucao->Open();
}

void TF_MotivoDevolucao::rdgAtivosClick(QObject *)
{
    Reabre();
    DBGrid1->setFocus();
}

void TF_MotivoDevolucao::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    if (F_MotivoDevolucaoDetalhe)
        F_MotivoDevolucaoDetalhe->NovoRegistro(Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    // An empty list has no current record to hand over, so the record window is not opened.
    // Deleting follows the same rule; a new reason needs no current record.
    if (F_MotivoDevolucaoDetalhe && !Q_MotivoDevolucao->IsEmpty())
        F_MotivoDevolucaoDetalhe->AlteraRegistro(Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (F_MotivoDevolucaoDetalhe && !Q_MotivoDevolucao->IsEmpty())
        F_MotivoDevolucaoDetalhe->ExcluiRegistro(Q_MotivoDevolucao);
}

// Runs as soon as the record is inserted, before the clerk types anything. The two text columns
// are set to match their flags: QUEBRA_PESO 0 shows "Não" and CONFIRMAR_MOTIVO 1 shows "Sim".
void TF_MotivoDevolucao::Q_MotivoDevolucaoAfterInsert(DataSet &q)
{
    q.FieldByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"))
        .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("Kavro_Ven.Sq_Motivo_Devolucao_Venda"))));
    q.FieldByName(QStringLiteral("QUEBRA_PESO")).SetAsInteger(0);
    q.FieldByName(QStringLiteral("CONFIRMAR_MOTIVO")).SetAsInteger(1);
    q.FieldByName(QStringLiteral("DESCRICAO_CONFIRMAR")).SetAsString(QStringLiteral("Sim"));
    q.FieldByName(QStringLiteral("DESCRICAO_QUEBRA_PESO")).SetAsString(QStringLiteral("Não"));
    q.FieldByName(QStringLiteral("ATIVO")).SetAsInteger(1);
}

void TF_MotivoDevolucao::Q_MotivoDevolucaoBeforePost(DataSet &q)
{
    // Any value other than 0 counts as marked. Marking the weight break on a new reason turns
    // QUEBRA_PESO from 0 to 1, and the post then replaces the "Não" set at the insert with "Sim".
    const auto simNao = [&](const char *marca) {
        return q.FieldByName(QLatin1String(marca)).AsInteger() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
    };
    q.FieldByName(QStringLiteral("DESCRICAO_QUEBRA_PESO")).SetAsString(simNao("QUEBRA_PESO"));
    q.FieldByName(QStringLiteral("DESCRICAO_CONFIRMAR")).SetAsString(simNao("CONFIRMAR_MOTIVO"));
}
