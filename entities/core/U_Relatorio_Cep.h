#pragma once

#include "foundation/reports/U_Relatorio_Default.h"
#include "platform/report/DataSetRowSource.h"

class DataSet;

// The listing of the postal-code register: title "Cep", one line per row of
// the list's query with the code and the city's name.
class TF_Relatorio_Cep : public TF_Relatorio_Default
{
public:
    explicit TF_Relatorio_Cep(DataSet &Cep);

    ReportBand *ColumnHeaderBand1;
    ReportBand *DetailBand1;

    // Previews the listing of the list's rows; the list keeps its current row.
    static void Visualiza(DataSet &Cep);

private:
    DataSetRowSource linhas_;
};
