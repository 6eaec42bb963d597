#pragma once

// The windows of one collection instruction of a receivable, bound to the
// instruction lines of the detail window (its Q_Instrucao, the line
// editor's main table):
//
// - "Detalhes Instrução" (TF_Titulo_Receber_Novo_Detalhe_Instrucao): the
//   line editor. A new line takes a date, an instruction kind offered for
//   receivables that the user may use, its complement (masked by the kind's
//   complement type) and an observation; an existing line lets only its
//   observation change. The detail window's record operations drive it.
// - "Observação Instrução" (TF_Titulo_Receber_Novo_Observacao_Instrucao):
//   the read-only viewer of a line's observation, with a vertical scroll bar
//   beyond 500 characters.

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_Global_Form.h"

#include "platform/ui/DBControls.h"

class TF_Titulo_Receber_Novo_Detalhe_Instrucao : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe_Instrucao(QWidget *Owner = nullptr);

    DBDateEdit *AdrockDBDateTimeEdit1; // "Data" (DATA)
    DBEdit *DBEdit1;                   // "Instrução" (CODIGO_INSTRUCAO_COBRANCA)
    SpeedButton *b_instrucao;
    DBEdit *DBText3;                   // DESCRICAO
    DBEdit *DBEdit2;                   // "Complemento" (COMPLEMENTO)
    DBMemo *DBMemo1;                   // "Observação" (OBSERVACAO, 1024 characters)

    void FormShow(QObject *Sender) override;
    void Novo() override;
    void B_NovoClick(QObject *Sender) override;
    void DBEdit1Exit(QObject *Sender);
    void b_instrucaoClick(QObject *Sender);
};

class TF_Titulo_Receber_Novo_Observacao_Instrucao : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Observacao_Instrucao(QWidget *Owner = nullptr);

    DBMemo *DBMemo1; // OBSERVACAO of the current instruction line

    void FormShow(QObject *Sender) override;
    void B_OKClick(QObject *Sender) override;
};

extern TF_Titulo_Receber_Novo_Detalhe_Instrucao *F_Titulo_Receber_Novo_Detalhe_Instrucao;
