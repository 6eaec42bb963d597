#pragma once

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_Global_Form.h"

class DBCurrencyEdit;
class DBEdit;
class DBGrid;
class Edit;
class ListaCheques;
class Query;
class RadioGroup;
class SpinEdit;

// The small windows of the cheque window.

// "Adicionar Cheques": the account's unprinted cheques ("Não Impressos") or
// those printed in a period ("Impressos") that the list does not hold; OK (or
// a double click) adds the current row and keeps the window open.
class TF_Impressao_Cheque_Adiciona_Ostrile : public TFilter
{
    Q_OBJECT
public:
    TF_Impressao_Cheque_Adiciona_Ostrile(QWidget *Owner, ListaCheques &lista, int conta);

    RadioGroup *RadioGroup1;
    Edit *Edit1; // first day
    Edit *Edit2; // last day
    SpeedButton *b_executa;
    DBGrid *DBGrid1;
    Query *Q_Cheques;

    void RadioGroup1Click(QObject *Sender);
    void b_executaClick(QObject *Sender);
    void B_OKClick(QObject *Sender) override;

private:
    ListaCheques &lista_;
    int conta_;
};

// "Modificar Cheque": the payee of one listed cheque.
class TF_Impressao_Cheque_Modifica_Ostrile : public TF_Detail_Grid
{
    Q_OBJECT
public:
    TF_Impressao_Cheque_Modifica_Ostrile(QWidget *Owner, Query *lista);
    DBEdit *DBEdit1;          // "Nº"
    DBCurrencyEdit *DBEdit2;  // "Valor"
    DBEdit *DBEdit3;          // "Nominal"
};

// "Informe o número da cópia cheque...": the first copy number.
class TF_Impressao_Cheque_Ostrile_Numero : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Impressao_Cheque_Ostrile_Numero(QWidget *Owner = nullptr);
    SpinEdit *Edit_Copia;
    void B_OKClick(QObject *Sender) override;
    void B_CancelaClick(QObject *Sender) override;
};
