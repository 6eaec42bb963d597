#pragma once

#include "foundation/reports/U_Relatorio_Default.h"
#include "platform/report/DataSetRowSource.h"

#include <memory>

class Query;

// The conference DACTE of the CT-e not rendered by the gateway: those issued
// through it and not yet authorised (DacteConferencia, IN-list 5, `manual`
// false) or those typed by hand (ppRCT, IN-list 25, `manual` true). A4,
// margins 6.35 mm. One block per CT-e (ppHeaderBand1): the company's logo
// (read once per report), the parties, the route, the CFOP, the values
// ("#,0.00"), the toll voucher, the driver, the insurance and the cargo, then
// its vehicles (ppDetailBand4: traction or trailer, wheel type, plate, state
// and the owner's RNTRC), the documents it carries (ppDetailBand6) and its service components with
// the tariff row (ppDetailBand7). `contadorPagina` is the manager's page
// counter shared by both reports: each block adds 1 and the page label
// reads "1/" + the counter.
class TRelatorioConferenciaCTe : public TF_Relatorio_Default
{
public:
    TRelatorioConferenciaCTe(bool manual, int &contadorPagina);
    ~TRelatorioConferenciaCTe() override;

    // Before each CT-e: the logo once, its documents and services, the page label.
    void ppHeaderBand1BeforePrint();
    // A carried document without an access key shows its description and
    // issuer; one with a key shows the key.
    void ppDetailBand6BeforePrint();
    // The vehicles of the current CT-e (run with each CT-e's block, so that
    // every CT-e of both reports prints its own).
    void ppDetailBand4BeforePrint();
    // The value formats of the CT-e's amounts.
    void Q_DacteConferenciaAfterOpen();

    std::unique_ptr<Query> Q_DacteConferencia, Q_DocDacte, Q_ServicoDacte, Q_DacteTransportador;
    ReportBand *ppHeaderBand1, *ppDetailBand4, *ppDetailBand6, *ppDetailBand7;
    ReportImage *ppImageDacte;
    ReportLabel *ppLabelPagina;
    ReportField *ppDBDocumentoDescricao, *ppDBcpfEmitente, *ppDBChave;

private:
    int &contador_;
    int tagImagem_ = 0;
    std::unique_ptr<DataSetRowSource> ctes_, documentos_, servicos_, transportadores_;
};
