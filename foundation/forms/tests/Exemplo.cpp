/*
 * Builds a sample list and its detail form, used by the form tests as a small but complete pair.
 * The list owns a query, a grid and the detail form; its new, change and delete handlers run the
 * inherited step and then pass MainTable to the detail form. Both forms thus work on one dataset,
 * so an edit made in the detail shows in the list.
 */
#include "Exemplo.h"

#include "foundation/forms/Construtores.h"

TF_Exemplo_Detalhe::TF_Exemplo_Detalhe(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_Exemplo_Detalhe"));
    SetCaption(QStringLiteral("Cadastro de Exemplo"));
    // Field-to-column bindings; the dataset is the list's query at each opening.
    using namespace Construtores;
    E_Codigo = Campo(Client(), QStringLiteral("E_Codigo"), QStringLiteral("Código"), QStringLiteral("CODIGO"));
    E_Nome = Campo(Client(), QStringLiteral("E_Nome"), QStringLiteral("Nome"), QStringLiteral("NOME"));
    E_Valor = Campo<DBCurrencyEdit>(Client(), QStringLiteral("E_Valor"), QStringLiteral("Valor"), QStringLiteral("VALOR"));
    E_Data_Cadastro = Campo<DBDateEdit>(Client(), QStringLiteral("E_Data_Cadastro"), QStringLiteral("Data de cadastro"),
                                        QStringLiteral("DATA_CADASTRO"));
    // The check box stores "S" when marked and "N" when not.
    C_Ativo = Marca(Client(), QStringLiteral("C_Ativo"), QStringLiteral("Ativo"), QStringLiteral("ATIVO"),
                    QStringLiteral("S"), QStringLiteral("N"));
    M_Observacao =
        Campo<DBMemo>(Client(), QStringLiteral("M_Observacao"), QStringLiteral("Observação"), QStringLiteral("OBSERVACAO"));
    E_Nome->OnExit = [this](QObject *s) { E_NomeExit(s); };
    FirstTabField = E_Codigo;
    resize(460, 300);
}

// The inherited step runs first, and the dataset's state is read after it. Only a new record with
// an empty ATIVO gets "S"; a record being changed keeps its value.
void TF_Exemplo_Detalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    if (MainTable->State() == DataSetState::Insert && MainTable->FieldByName(QStringLiteral("ATIVO")).IsNull())
        MainTable->FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
}

void TF_Exemplo_Detalhe::E_NomeExit(QObject *)
{
    // Counts how often the name field was left, for tests to read.
    ++saidasNome;
    // A name without a value gets the default value.
    if (MainTable->FieldByName(QStringLiteral("VALOR")).IsNull())
        MainTable->FieldByName(QStringLiteral("VALOR")).SetAsCurrency(Currency::fromString(QStringLiteral("1")));
}

TF_Exemplo_Lista::TF_Exemplo_Lista(QWidget *Owner) : TF_EntryGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_Exemplo_Lista"));
    SetCaption(QStringLiteral("Cadastros de Exemplo"));
    Q_Lista = new Q_Exemplo(this);
    // The query is registered with the base class before the grid is built on it.
    SetMainTable(Q_Lista);
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Lista);
    DBGrid1->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"));
    DBGrid1->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    DBGrid1->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 0, QStringLiteral("#,##0.00"));
    DBGrid1->AddColumn(QStringLiteral("DATA_CADASTRO"), QStringLiteral("Cadastro"), 0, QStringLiteral("dd/mm/yyyy"));
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);
    // Created once with the list and owned by it; the handlers below reuse it for each record.
    F_Detalhe = Form::CreateForm<TF_Exemplo_Detalhe>(this);
    resize(640, 360);
}

TF_Exemplo_Lista::~TF_Exemplo_Lista() = default;

void TF_Exemplo_Lista::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid5::B_NovoClick(Sender);
    F_Detalhe->NovoRegistro(MainTable);
}

// The inherited handler comes first, so an exception raised there keeps the detail form from
// opening.
void TF_Exemplo_Lista::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    F_Detalhe->AlteraRegistro(MainTable);
}

void TF_Exemplo_Lista::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    F_Detalhe->ExcluiRegistro(MainTable);
}
