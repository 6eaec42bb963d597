#pragma once

// The financial parameters list: one row of KAVRO_FIN.PARAMETROS per
// company, its update statements, the defaults of a new row and the save
// rules. The detail window edits the current row of MainTable.

#include "foundation/forms/U_EntryGrid.h"

class TF_ParametroFinanceiroDetalhe;

// The form-only class: the query, its update object and the grid.
class TCF_ParametroFinanceiro : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TCF_ParametroFinanceiro(QWidget *Owner = nullptr);
    Query *Q_Parametros;
    UpdateSQL UPD_MainTable;
    DBGrid *DBGrid1;
};

class TF_ParametroFinanceiro : public TCF_ParametroFinanceiro
{
    Q_OBJECT
public:
    explicit TF_ParametroFinanceiro(QWidget *Owner = nullptr);

    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    void MainTableAfterInsert(DataSet &DataSet);
    void MainTableBeforePost(DataSet &DataSet);
    void MainTableAfterOpen(DataSet &DataSet);

protected:
    // The filter offers the columns by the captions of the grid and of the
    // detail window, and only those: the row's keys and stored codes behind
    // the typed numbers are no field a clerk sees.
    void PreparaFiltro(LegendasFiltro &Filtro) override;

private:
    // One record action on a detail window created for it and released after.
    void acaoRegistro(const std::function<void(TF_ParametroFinanceiroDetalhe *)> &acao);
};

extern TF_ParametroFinanceiro *F_ParametroFinanceiro;
