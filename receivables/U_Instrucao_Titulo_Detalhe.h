#pragma once

// "Detalhes Instrução": the complement of a pending line of the collection
// instruction batch window (complement, date, observation). Its owner binds
// it to the pending line (Vincula), tells it the typed instruction code and
// how many titles are selected, prepares the complement edit and shows it
// modally: OK checks the complement by the kind's type (a number may not be
// negative, a date must exist) and answers mrOk; cancel answers mrCancel.

#include "foundation/forms/U_Global_Form.h"

#include "platform/ui/DBControls.h"

class TF_Instrucao_Titulo_Detalhe : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Instrucao_Titulo_Detalhe(QWidget *Owner = nullptr);

    DBEdit *DBEdit1;                   // "Complemento" (COMPLEMENTO)
    DBDateEdit *AdrockDBDateTimeEdit1; // "Data" (DATA)
    DBMemo *DBMemo1;                   // "Observação" (OBSERVACAO, 1024 characters)
    PopupMenu *PopupMenu1;             // "&OK" (Insert), "&Cancela" (Esc)

    // The instruction code typed in the batch window, and its selected titles.
    QString CodigoInstrucao;
    int TitulosSelecionados = 0;

    // Binds the controls to the batch window's pending line.
    void Vincula(DataSet *Linha);

    void FormShow(QObject *Sender) override;
    void B_OKClick(QObject *Sender) override;

private:
    DataSet *linha_ = nullptr;
};

extern TF_Instrucao_Titulo_Detalhe *F_Instrucao_Titulo_Detalhe;
