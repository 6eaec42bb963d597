#pragma once

// One occurrence of the payable shown in the detail window: its date (the
// server's, not typed), its type with the type's description, its complement
// (offered as the type asks: a date, a text, a fixed ".") and its
// observation. It edits the current row of the detail window's occurrence
// list (MainTable, given by NovoRegistro); the detail window creates it once
// and releases it with itself.
//
// TF_Titulo_Pagar_Ocorrencia is the read-only viewer of an occurrence's
// observation.

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_Global_Form.h"

#include "platform/ui/DBControls.h"

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *Owner = nullptr);

    DBDateEdit *DBDateEdit1;  // "Data" (DATA), never typed
    DBEdit *DBEdit1;          // "Ocorrência" (ID_OCORRENCIA_PAGAR)
    SpeedButton *b_ocorrencia;
    DBEdit *DBText1;          // the type's description (DESCRICAO_OCORRENCIA)
    Edit *edtComplemento;     // "Complemento": each change is copied into COMPLEMENTO
    DBMemo *DBMemo1;          // "Observação" (OBSERVACAO, 1024 characters)
    // The payable of the occurrences (the payables list's record), where a
    // text complement starts from its numbers.
    DataSet *Titulo = nullptr;

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void b_ocorrenciaClick(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void edtComplementoChange();
};

extern TF_Titulo_Pagar_Detalhe_Ocorrencia *F_Titulo_Pagar_Detalhe_Ocorrencia;

class TF_Titulo_Pagar_Ocorrencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Ocorrencia(QWidget *Owner = nullptr);
    Memo *mObservacao;
};
