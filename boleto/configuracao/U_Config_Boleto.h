#pragma once

#include "foundation/forms/U_DetailGrid.h"

class DBEdit;
class DBRadioGroup;

// "Detalhes Pagamento Eletrônico": one layout line of a bar-code type,
// edited over the type window's Q_Config_Boleto (created by TF_TipoCodBar).
class TF_Config_Boleto : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Config_Boleto(QWidget *Owner = nullptr);

    DBEdit *DBEdit1;  // ORDEM
    DBEdit *DBEdit2;  // NOME_CAMPO
    SpeedButton *B_Campo;
    DBEdit *DBEdit3;  // DESCRICAO
    DBEdit *DBEdit4;  // POSICAO
    DBEdit *DBEdit5;  // TAMANHO
    DBRadioGroup *DBRadioGroup1; // TIPO

    void FormShow(QObject *Sender) override;
    // Leaving the field name: a name that is a column of the payment
    // modality becomes the description of a new line without one; any
    // other shows "Nome de Campo Inválido!" (the line is not held there).
    void DBEdit2Exit(QObject *Sender);
    // The look-up of the payment modality's columns (also F3 in the field).
    void B_CampoClick(QObject *Sender);
};

extern TF_Config_Boleto *F_Config_Boleto;
