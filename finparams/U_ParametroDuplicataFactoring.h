/*
 * Edits one factoring exception. Each code has a look-up button and a read-only description, and
 * both picking a code and leaving its field end in the Exit handler that fills the description.
 */
#pragma once

// The factoring exception window: a firm and its write-off type.

#include "foundation/forms/U_DetailGrid.h"
#include "platform/ui/DBControls.h"

class TF_ParametroDuplicataFactoring : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_ParametroDuplicataFactoring(QWidget *Owner = nullptr);

    DBEdit *DBEDT_Factoring;
    SpeedButton *BTN_Factoring;
    DBEdit *DBEDT_NomeFactoring;
    DBEdit *DBEDT_TipoBaixa;
    SpeedButton *BTN_TipoBaixaPadrao;
    DBEdit *DBEDT_DescricaoTipoBaixa;

    void BTN_FactoringClick(QObject *Sender);
    void BTN_TipoBaixaPadraoClick(QObject *Sender);
    void DBEDT_FactoringExit(QObject *Sender);
    void DBEDT_TipoBaixaExit(QObject *Sender);
};
