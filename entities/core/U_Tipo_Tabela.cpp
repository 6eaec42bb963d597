/*
 * Lets the user browse the price-table types in a read-only grid and insert, change or delete one
 * in a separate record window. The three buttons and the grid's double click all end in
 * AbreDetalhe, which picks the action from the sender and hands the list's query to the record
 * window, so both windows work on the same current record. The query's own events complete that
 * record: an insertion fills the key and the flags, and a post refreshes the texts the grid shows.
 * The query is built in the constructor and becomes MainTable in FormCreate.
 */
#include "entities/core/U_Tipo_Tabela.h"

#include "entities/core/TipoTabelaSQL.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include <utility>

TF_Tipo_Tabela *F_Tipo_Tabela = nullptr;
// Set only while AbreDetalhe runs; outside it the pointer is null.
TF_Tipo_Tabela_Detalhe *F_Tipo_Tabela_Detalhe = nullptr;

TF_Tipo_Tabela_Detalhe::TF_Tipo_Tabela_Detalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Tipo_Tabela_Detalhe"));
    SetCaption(QStringLiteral("Detalhes Tipo Tabela"));
    E_Codigo = Campo(Client(), QStringLiteral("E_Codigo"), QStringLiteral("Código"), QStringLiteral("ID_TIPO_TABELA"));
    // The key is written by Q_Tipo_TabelaAfterInsert, so here it is only shown: it can be neither
    // typed nor focused, and the first field to fill is the description.
    E_Codigo->SetReadOnly(true);
    E_Codigo->setFocusPolicy(Qt::NoFocus);
    E_Codigo->setMaximumWidth(90);
    E_Descricao = Campo(Client(), QStringLiteral("E_Descricao"), QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"));
    E_Descricao->setMinimumWidth(360);
    C_Necessita_Aprovacao = Marca(Client(), QStringLiteral("C_Necessita_Aprovacao"), QStringLiteral("Necessita Aprovação"),
                                  QStringLiteral("NECESSITA_APROVACAO"));
    C_Permitir_Alterar_Preco =
        Marca(Client(), QStringLiteral("C_Permitir_Alterar_Preco"),
              QStringLiteral("Desabilitar Visualização do Preço de Tabela na Digitação do Pedido"),
              QStringLiteral("PERMITIR_ALTERAR_PRECO"));
    C_Tabela_Custo = Marca(Client(), QStringLiteral("C_Tabela_Custo"), QStringLiteral("Tabela de Custo"),
                           QStringLiteral("TABELA_CUSTO"));
    C_Tabela_Venda = Marca(Client(), QStringLiteral("C_Tabela_Venda"), QStringLiteral("Tabela de Venda"),
                           QStringLiteral("TABELA_VENDA"));
    C_Campanha_Venda = Marca(Client(), QStringLiteral("C_Campanha_Venda"), QStringLiteral("Campanha Venda"),
                             QStringLiteral("CAMPANHA_VENDA"));
    FirstTabField = E_Descricao;
    resize(520, 260);
}

TF_Tipo_Tabela::TF_Tipo_Tabela(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Tipo_Tabela"));
    SetCaption(QStringLiteral("Tipos Tabela"));
    Q_Tipo_Tabela = new Query(QStringLiteral("Data_Base"), this);
    Q_Tipo_Tabela->setObjectName(QStringLiteral("Q_Tipo_Tabela"));
    Q_Tipo_Tabela->SQL.SetText(QString::fromUtf8(TipoTabelaSQL::Lista));
    ComandosDaTabela(TipoTabelaSQL::Tabela).Aplica(Upd_Tipo_Tabela);
    Q_Tipo_Tabela->SetUpdateObject(&Upd_Tipo_Tabela);
    // With cached updates a post stays in memory until the updates are applied, which then uses
    // the commands placed in Upd_Tipo_Tabela just above.
    Q_Tipo_Tabela->SetCachedUpdates(true);
    Q_Tipo_Tabela->AfterInsert += [this](DataSet &d) { Q_Tipo_TabelaAfterInsert(d); };
    Q_Tipo_Tabela->BeforePost += [this](DataSet &d) { Q_Tipo_TabelaBeforePost(d); };

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Tipo_Tabela);
    DBGrid1->AddColumn(QStringLiteral("ID_TIPO_TABELA"), QStringLiteral("Código"), 60);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 260);
    DBGrid1->AddColumn(QStringLiteral("CONFIRMAR"), QStringLiteral("Necessita Aprovação"), 120);
    // Hidden, yet Q_Tipo_TabelaBeforePost still fills it. The record window has no box for its
    // flag, so a new type keeps the 0 given at insertion.
    DBGrid1->AddColumn(QStringLiteral("PERMISSAO"), QStringLiteral("Necessita Permissão"), 120)->Visible = false;
    DBGrid1->AddColumn(QStringLiteral("ALTERACAO"), QStringLiteral("Permite Alterar Preço"), 130);
    DBGrid1->AddColumn(QStringLiteral("CUSTO"), QStringLiteral("Tabela Custo"), 90);
    DBGrid1->AddColumn(QStringLiteral("VENDA"), QStringLiteral("Tabela Venda"), 90);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
    // The button is passed in place of the grid because AbreDetalhe compares senders: the grid
    // itself would match neither button and fall into the delete branch.
    DBGrid1->OnDblClick = [this](QObject *) { AbreDetalhe(B_Altera); };
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);
    B_Print->SetEnabled(true);
    Imprime1->SetEnabled(true);
    resize(760, 420);
}

void TF_Tipo_Tabela::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Tipo_Tabela;
}

void TF_Tipo_Tabela::B_NovoClick(QObject *Sender)
{
    // The sender goes on unchanged after the inherited step, so code calling this handler must
    // pass B_Novo itself to get an insertion.
    TF_EntryGrid2::B_NovoClick(Sender);
    AbreDetalhe(Sender);
}

void TF_Tipo_Tabela::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    AbreDetalhe(Sender);
}

void TF_Tipo_Tabela::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    AbreDetalhe(Sender);
}

void TF_Tipo_Tabela::AbreDetalhe(QObject *Sender)
{
    // An empty list leaves nothing to change or delete, but a new type can still be inserted.
    if (Sender != B_Novo && Q_Tipo_Tabela->IsEmpty())
        return;
    F_Tipo_Tabela_Detalhe = Form::CreateForm<TF_Tipo_Tabela_Detalhe>(this);
    try {
        if (Sender == B_Novo)
            F_Tipo_Tabela_Detalhe->NovoRegistro(Q_Tipo_Tabela);
        else if (Sender == B_Altera)
            F_Tipo_Tabela_Detalhe->AlteraRegistro(Q_Tipo_Tabela);
        else
            F_Tipo_Tabela_Detalhe->ExcluiRegistro(Q_Tipo_Tabela);
    } catch (...) {
        // The global is cleared before the window is released, so it never points to a freed
        // window. The exception then goes on to the caller, as releasing the window does not
        // settle the failure.
        std::exchange(F_Tipo_Tabela_Detalhe, nullptr)->Free();
        throw;
    }
    std::exchange(F_Tipo_Tabela_Detalhe, nullptr)->Free();
}

void TF_Tipo_Tabela::Q_Tipo_TabelaAfterInsert(DataSet &q)
{
    // The key is taken as soon as the record is inserted, so the record window can show it before
    // anything is typed.
    q.FieldByName(QStringLiteral("ID_TIPO_TABELA"))
        .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_TIPO_TABELA"))));
    const std::pair<const char *, int> padroes[] = {{"NECESSITA_APROVACAO", 0}, {"NECESSITA_PERMISSAO", 0},
                                                    {"PERMITIR_ALTERAR_PRECO", 1}, {"TABELA_CUSTO", 0},
                                                    {"TABELA_VENDA", 1}, {"CAMPANHA_VENDA", 0}};
    for (const auto &[coluna, valor] : padroes)
        q.FieldByName(QLatin1String(coluna)).SetAsInteger(valor);
}

void TF_Tipo_Tabela::Q_Tipo_TabelaBeforePost(DataSet &q)
{
    // Each pair is the displayed column, then the flag it is derived from. A new type posted with
    // its defaults gets "Não" in CONFIRMAR, PERMISSAO and CUSTO, and "Sim" in ALTERACAO and VENDA.
    // CAMPANHA_VENDA has no pair because the grid has no column for it; a flag newly shown in the
    // grid needs one here.
    const std::pair<const char *, const char *> mostra[] = {{"CONFIRMAR", "NECESSITA_APROVACAO"},
                                                            {"PERMISSAO", "NECESSITA_PERMISSAO"},
                                                            {"ALTERACAO", "PERMITIR_ALTERAR_PRECO"},
                                                            {"CUSTO", "TABELA_CUSTO"},
                                                            {"VENDA", "TABELA_VENDA"}};
    for (const auto &[coluna, marca] : mostra)
        q.FieldByName(QLatin1String(coluna))
            .SetAsString(q.FieldByName(QLatin1String(marca)).AsInteger() != 0 ? QStringLiteral("Sim")
                                                                               : QStringLiteral("Não"));
}
