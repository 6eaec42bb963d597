#pragma once

#include "foundation/reports/U_Relatorio_Default.h"
#include "payments/remittance/RemessaDados.h"

#include <memory>
#include <vector>

// "Inconsistências Arquivo Remessa Pag-For": the findings of a run, one line
// per finding with the title's key and number, the supplier and the text.
class TF_Relatorio_Log_Remessa_Pagfor : public TF_Relatorio_Default
{
public:
    TF_Relatorio_Log_Remessa_Pagfor(std::vector<RegistroDados> linhas, const RegistroDados &pagamento);
    ~TF_Relatorio_Log_Remessa_Pagfor() override;

    ReportLabel *LabelEmpresa;
    ReportLabel *LabelDataPagamento;
    ReportLabel *LabelNumeroPagamento;

private:
    std::unique_ptr<ReportRowSource> linhas_;
};
