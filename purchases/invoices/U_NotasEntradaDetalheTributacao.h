#pragma once

// One line of an invoice's tax summary, over the record window's
// Q_Grid_Tributacao (MainTable): the package writes the lines, the clerk
// may only add an observation (the record window's "M&odifica" opens the
// window with AlteraRegistro on the current line). The summary has no
// statement that stores a new line, so the window offers no "new".

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_NotasEntradaDetalheTributacao : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_NotasEntradaDetalheTributacao(QWidget *Owner = nullptr);

    // 1 when the invoice is a customer return (set by the caller).
    double nota_devolucao = 0;

    Panel *PnlTributacao;
    DBRadioGroup *cxDBRadioGroup2;   // treatment (CODIGO_TIPO_TRIBUTACAO)
    DBRadioGroup *cxDBRadioGroup1;   // tax type (CODIGO_TIPO_IMPOSTO)
    DBEdit *DBEdit5;                 // BASE_CALCULO
    DBEdit *DBEdit7;                 // ALIQUOTA
    DBEdit *DBEdit6;                 // IMPOSTO_CREDITADO
    DBEdit *DBEdit8;                 // ALIQUOTA_ICMS_CORRESP
    DBMemo *DBMemo1;                 // OBSERVACOES

    void FormShow(QObject *Sender) override;
    void DBEdit7Exit(QObject *Sender);
    // A line that cannot be stored is never started: the command does nothing.
    void B_NovoClick(QObject *Sender) override;
};

extern TF_NotasEntradaDetalheTributacao *F_NotasEntradaDetalheTributacao;
