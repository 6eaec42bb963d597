#include "Exemplo.h"

TF_Exemplo_Detalhe::TF_Exemplo_Detalhe(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_Exemplo_Detalhe"));
    SetCaption(QStringLiteral("Cadastro de Exemplo"));
    // Field-to-column bindings; the dataset is the list's query at each opening.
    E_Codigo = new DBEdit(Client(), QStringLiteral("E_Codigo"), nullptr, QStringLiteral("CODIGO"));
    E_Nome = new DBEdit(Client(), QStringLiteral("E_Nome"), nullptr, QStringLiteral("NOME"));
    E_Valor = new DBCurrencyEdit(Client(), QStringLiteral("E_Valor"), nullptr, QStringLiteral("VALOR"));
    E_Data_Cadastro = new DBDateEdit(Client(), QStringLiteral("E_Data_Cadastro"), nullptr, QStringLiteral("DATA_CADASTRO"));
    C_Ativo = new DBCheckBox(Client(), QStringLiteral("C_Ativo"), QStringLiteral("Ativo"), nullptr, QStringLiteral("ATIVO"));
    M_Observacao = new DBMemo(Client(), QStringLiteral("M_Observacao"), nullptr, QStringLiteral("OBSERVACAO"));
    Client()->AddRow(QStringLiteral("Código"), E_Codigo);
    Client()->AddRow(QStringLiteral("Nome"), E_Nome);
    Client()->AddRow(QStringLiteral("Valor"), E_Valor);
    Client()->AddRow(QStringLiteral("Data de cadastro"), E_Data_Cadastro);
    Client()->AddRow(C_Ativo);
    Client()->AddRow(QStringLiteral("Observação"), M_Observacao);
    E_Nome->OnExit = [this](QObject *s) { E_NomeExit(s); };
    FirstTabField = E_Codigo;
    resize(460, 300);
}

void TF_Exemplo_Detalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    if (MainTable->State() == DataSetState::Insert && MainTable->FieldByName(QStringLiteral("ATIVO")).IsNull())
        MainTable->FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
}

void TF_Exemplo_Detalhe::E_NomeExit(QObject *)
{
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
    SetMainTable(Q_Lista);
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Lista);
    DBGrid1->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"));
    DBGrid1->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    DBGrid1->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 0, QStringLiteral("#,##0.00"));
    DBGrid1->AddColumn(QStringLiteral("DATA_CADASTRO"), QStringLiteral("Cadastro"), 0, QStringLiteral("dd/mm/yyyy"));
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);
    F_Detalhe = Form::CreateForm<TF_Exemplo_Detalhe>(this);
    resize(640, 360);
}

TF_Exemplo_Lista::~TF_Exemplo_Lista() = default;

void TF_Exemplo_Lista::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid5::B_NovoClick(Sender);
    F_Detalhe->NovoRegistro(MainTable);
}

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
