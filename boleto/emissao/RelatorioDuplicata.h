#pragma once

// The duplicata (trade bill) of an outgoing invoice's title on an A4 page:
// the same duplicata twice, the first copy in the upper half ("1ª Via"), the
// second 140.2 mm lower ("2ª Via"). One page per row of the duplicata query
// (ConsultasBoleto::Duplicata); the company's logo comes with the row.

#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"

class DataSet;

class TR_Duplicata : public Report
{
public:
    explicit TR_Duplicata(DataSet &Duplicatas);

    ReportBand *DetailBand1;
    // The second copy is drawn this far below the first.
    static constexpr double DeslocamentoSegundaVia = 140.2;

private:
    // Every element of one copy, Topo mm below the band's top.
    void AdicionaVia(double Topo, const QString &Via);

    DataSetRowSource linhas_;
    std::vector<ReportImage *> logotipos_;
};
