/*
 * Declares the commitment window in two layers: the TCF_ class holds the components and their
 * layout, while the TF_ class adds the behaviour, filling the description from the code whether it
 * was typed or picked through the search.
 */
#pragma once

// The commitment line window: minimum due days of one commitment.

#include "foundation/forms/U_DetailGrid.h"
#include "platform/ui/DBControls.h"

class TCF_ParametroFinanceiroDetalheEmpenho : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TCF_ParametroFinanceiroDetalheEmpenho(QWidget *Owner = nullptr);
    Label *Label_Empenho;
    DBEdit *DBEdit3;
    SpeedButton *SpeedButton2;
    DBEdit *DBEdit_Descricao;
    DBEdit *DBEdit_Dias;
};

class TF_ParametroFinanceiroDetalheEmpenho : public TCF_ParametroFinanceiroDetalheEmpenho
{
    Q_OBJECT
public:
    explicit TF_ParametroFinanceiroDetalheEmpenho(QWidget *Owner = nullptr);
    void FormShow(QObject *Sender) override;
    void SpeedButton2Click(QObject *Sender);
    void DBEdit3Exit(QObject *Sender);
};
