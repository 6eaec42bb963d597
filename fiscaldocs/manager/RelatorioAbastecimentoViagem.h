#pragma once

#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"

#include <memory>

class DataSet;

// The fuel orders of trips (ppRViagemAbastecimento): one order per page of
// 210 x 148.5 mm (margins 6.35 mm), with the issuer's header and logo, the
// order's station, plates, driver, quantity and fuel, an area for remarks and
// the signature lines of the driver, the issuer and the manager. Under every
// other order (the first, third ...) a dotted line marks where the sheet is
// cut. The rows come from the manager's Q_CTE_Viagem_Abastecimento.
class TRelatorioAbastecimentoViagem : public Report
{
public:
    explicit TRelatorioAbastecimentoViagem(DataSet &ordens);
    ~TRelatorioAbastecimentoViagem() override;

    // Before each order: the dotted line only when PAG_PAR_IMPAR is 1.
    void ppDetailBand12BeforePrint();

    ReportBand *ppDetailBand12;
    ReportImage *ppImageLogo;
    ReportShape *ppLinhaDivisoria;
    // 0 until the logo was loaded (once in the window's life).
    int TagLogo = 0;

private:
    DataSet &ordens_;
    std::unique_ptr<DataSetRowSource> linhas_;
};
