#pragma once

// The sample list and detail windows of the framework's tests, over the demo
// table KAVRO.DEMO_CADASTRO. They are written as every later window is.

#include "foundation/RegistroSQL.h"
#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

#include "platform/ui/DBControls.h"

// The statements of the sample windows.
namespace ExemploSQL {
inline const char *const Lista = R"(SELECT CODIGO,
       NOME,
       VALOR,
       DATA_CADASTRO,
       ATIVO,
       OBSERVACAO
  FROM KAVRO.DEMO_CADASTRO
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY CODIGO)";
// The record as the list's cached updates write it; the code is the key and
// the user may change it.
inline const TabelaGravada Cadastro{
    "KAVRO.DEMO_CADASTRO",
    {"CODIGO"},
    {{"CODIGO"}, {"NOME"}, {"VALOR"}, {"DATA_CADASTRO"}, {"ATIVO"}, {"OBSERVACAO"}}};
} // namespace ExemploSQL

// The list's query with its cached updates.
class Q_Exemplo : public Query
{
public:
    explicit Q_Exemplo(QObject *parent = nullptr) : Query(QStringLiteral("Data_Base"), parent)
    {
        SQL.SetText(QString::fromUtf8(ExemploSQL::Lista));
        ComandosDaTabela(ExemploSQL::Cadastro).Aplica(UPD);
        SetUpdateObject(&UPD);
        SetCachedUpdates(true);
    }
    UpdateSQL UPD;
};

class TF_Exemplo_Detalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Exemplo_Detalhe(QWidget *Owner = nullptr);

    DBEdit *E_Codigo;
    DBEdit *E_Nome;
    DBCurrencyEdit *E_Valor;
    DBDateEdit *E_Data_Cadastro;
    DBCheckBox *C_Ativo;
    DBMemo *M_Observacao;

    void FormShow(QObject *Sender) override;
    void E_NomeExit(QObject *Sender);
    int saidasNome = 0;
};

// The sample list: its query, its grid, and the detail window it opens.
class TF_Exemplo_Lista : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_Exemplo_Lista(QWidget *Owner = nullptr);
    ~TF_Exemplo_Lista() override;

    Q_Exemplo *Q_Lista;
    DBGrid *DBGrid1;
    TF_Exemplo_Detalhe *F_Detalhe;

    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
};
