#pragma once

// The printed payment history of a payable ("Histórico Pagamento", A4): the
// title's header, one line per history row and the summary of what was
// liquidated and what is still open.

#include "foundation/reports/U_Relatorio_Default.h"
#include "platform/report/DataSetRowSource.h"

#include <memory>

class TR_Historico_Pagamento : public TF_Relatorio_Default
{
public:
    // `Baixa`: the history rows; `Titulo`: the payable record (current row);
    // `Resumo`: the liquidated sums (VALOR_LIQUIDADO_N, VALOR_LIQUIDADO1_E).
    TR_Historico_Pagamento(DataSet &Baixa, DataSet &Titulo, DataSet &Resumo);

    ReportBand *ColumnHeaderBand1;
    ReportBand *DetailBand1;
    ReportBand *SummaryBand1;
    ReportLabel *LbNacional, *LbEstrangeira1, *LbEmAberto; // summary captions
    ReportItem *VlNacional, *VlEstrangeira1, *VlEmAberto;   // their values

    // The summary as the tab shows it: a hidden liquidated line is not
    // printed and the lines below move up; the captions are the tab's.
    void AjustaResumo(bool Nacional, const QString &LegendaNacional, bool Estrangeira1, const QString &LegendaEstrangeira1);

private:
    std::unique_ptr<DataSetRowSource> baixa_, titulo_, resumo_;
};
