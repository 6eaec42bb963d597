#pragma once

#include "foundation/forms/U_Global_Form.h"

class DataSet;
class DBEdit;
class DBLookupComboBox;
class DBSpinEdit;
class Query;

// The cheque print position dialogs: where one part of a cheque is printed
// on the bank's form, edited on the bank record being edited (any dataset
// over KAVRO_FIN.BANCO: the bank window's DS_Banco). The dialog only edits
// the record; its owner posts or cancels it. "Sair" first writes the value
// being typed into the record.
//
//     auto *d = Form::CreateForm<TF_Detalhe_Banco_Cheque_Valores>(this, Q_Banco);
//     d->ShowModal();
//     d->Free();
class TF_Detalhe_Banco_Cheque : public TF_Single_Form
{
    Q_OBJECT
public:
    // The "Linha" and "Coluna" editors of two columns of the record.
    TF_Detalhe_Banco_Cheque(QWidget *Owner, DataSet *DS_Banco, const QString &Titulo, const QString &ColunaLinha,
                            const QString &ColunaColuna);

    DBSpinEdit *DBSpinEdit_Linha;
    DBSpinEdit *DBSpinEdit_Coluna;

    void FormShow(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;

protected:
    DataSet *banco_;
    bool focaLinha_ = true;
};

class TF_Detalhe_Banco_Cheque_Valores : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Valores(QWidget *Owner, DataSet *DS_Banco);
};

class TF_Detalhe_Banco_Cheque_Extenso : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Extenso(QWidget *Owner, DataSet *DS_Banco);
};

class TF_Detalhe_Banco_Cheque_Extenso2 : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Extenso2(QWidget *Owner, DataSet *DS_Banco);
};

class TF_Detalhe_Banco_Cheque_Nominal : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Nominal(QWidget *Owner, DataSet *DS_Banco);
};

class TF_Detalhe_Banco_Cheque_Data : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Data(QWidget *Owner, DataSet *DS_Banco);
};

// The due date, with its description; the focus stays where Qt puts it.
class TF_Detalhe_Banco_Cheque_Vencimento : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Vencimento(QWidget *Owner, DataSet *DS_Banco);
    DBEdit *DBEdit_Descricao;
};

// The year, with its number of digits: "4 - AAAA" (4) or "2 - AA" (2).
class TF_Detalhe_Banco_Cheque_Ano : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Ano(QWidget *Owner, DataSet *DS_Banco);
    Query *Q_Caracteres;
    DBLookupComboBox *DBLookupComboBox_Caracteres;
    void FormShow(QObject *Sender) override;
};
