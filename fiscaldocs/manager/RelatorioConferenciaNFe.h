#pragma once

#include "foundation/reports/U_Relatorio_Default.h"
#include "platform/report/DataSetRowSource.h"

#include <memory>

class Query;

// "Conferência de NF-e" (Relatorio): the notes of IN-list 5 as the clerk
// checks them before printing their documents: one block per note (number,
// series, issue, recipient, total), its items and its instalments. Each
// note's items and instalments are read again as the note prints.
class TRelatorioConferenciaNFe : public TF_Relatorio_Default
{
public:
    TRelatorioConferenciaNFe();
    ~TRelatorioConferenciaNFe() override;

    // Before printing: the company's logo, once.
    void RelatorioBeforePrint();
    // Before each note: its items; before its instalments: them.
    void ppDetailBand2BeforePrint();
    void ppGroupHeaderBand2BeforePrint();

    std::unique_ptr<Query> Q_DanfeConferencia, Q_DanfeConferenciaItem, Q_DanfeConferenciaFatura;
    ReportBand *ppDetailBand1, *ppDetailBand2, *ppGroupHeaderBand2;

private:
    std::unique_ptr<DataSetRowSource> notas_, itens_, faturas_;
};
