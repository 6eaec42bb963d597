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
