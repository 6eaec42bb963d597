#pragma once

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

// "Tipos Tabela": the register of the price-table types (KAVRO_VEN.TIPO_TABELA).
// The customer window opens it through its global instance:
//
//   F_Tipo_Tabela = Form::CreateForm<TF_Tipo_Tabela>(nullptr);
//   F_Tipo_Tabela->ShowModal();
//   F_Tipo_Tabela->Free();

// "Detalhes Tipo Tabela": one type of the list's query.
class TF_Tipo_Tabela_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Tipo_Tabela_Detalhe(QWidget *Owner = nullptr);

    DBEdit *E_Codigo;
    DBEdit *E_Descricao;
    DBCheckBox *C_Necessita_Aprovacao;
    DBCheckBox *C_Permitir_Alterar_Preco;
    DBCheckBox *C_Tabela_Custo;
    DBCheckBox *C_Tabela_Venda;
    DBCheckBox *C_Campanha_Venda;
};

class TF_Tipo_Tabela : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_Tipo_Tabela(QWidget *Owner = nullptr);

    Query *Q_Tipo_Tabela;
    UpdateSQL Upd_Tipo_Tabela;
    DBGrid *DBGrid1;

    void FormCreate(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    // A new type: the next key and the defaults (a sales table that allows
    // price changes, needing neither approval nor permission).
    void Q_Tipo_TabelaAfterInsert(DataSet &DataSet);
    // The "Sim"/"Não" columns follow the flags, so the grid shows a saved change at once.
    void Q_Tipo_TabelaBeforePost(DataSet &DataSet);

private:
    // "Novo", "Altera" (and the grid's double click) or any other sender (delete):
    // the record window is created for the action and released after it.
    void AbreDetalhe(QObject *Sender);
};

extern TF_Tipo_Tabela *F_Tipo_Tabela;
extern TF_Tipo_Tabela_Detalhe *F_Tipo_Tabela_Detalhe;
