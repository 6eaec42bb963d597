#include "host/HostExports.h"

#include "host/HostLibrary.h"
#include "host/PaymentWindow.h"
#include "host/ReturnWindow.h"

namespace {

// Window exports: argument 1 ignored, argument 2 the modal flag.
QString runWindow(const HostExportCall &call)
{
    call.library.callWindowExport(call.name, call.modal);
    return call.modal ? QStringLiteral("%1: janela exibida e fechada.").arg(call.name)
                      : QStringLiteral("%1: janela aberta.").arg(call.name);
}

} // namespace

const std::vector<HostExport> &hostExports()
{
    static const std::vector<HostExport> table = {
        {"ex_aprovacaotitulopagar", "Aprovação Financeiro", runWindow},
        {"ex_impressao_cheque_ostrile", "Impressão dos Cheques", runWindow},
        {"Ex_ParametroFinanceiro", "Parâmetros Financeiros", runWindow},
        {"ex_gera_pagamento_eletronico_cnab240", "Pagamento eletrônico FEBRABAN CNAB 240", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_itau", "Pagamento eletrônico Itaú SISPAG", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_hsbc", "Pagamento eletrônico HSBC CNAB 240", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_santander", "Pagamento eletrônico Santander CNAB 240", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_real", "Pagamento eletrônico Banco Real CNAB 240", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_bradesco", "Pagamento eletrônico Bradesco PagFor", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_safra", "Pagamento eletrônico Safra", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_citibank", "Pagamento eletrônico Citibank", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_unibanco", "Pagamento eletrônico Unibanco", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_bradescocnab240", "Pagamento eletrônico Bradesco CNAB 240", runPaymentFileExport},
        {"ex_gera_pagamento_eletronico_brasil", "Pagamento eletrônico Banco do Brasil CNAB 240", runPaymentFileExport},
        {"ex_processar_retorno_bradesco", "Retorno de pagamentos Bradesco (PagFor)", runReturnExport},
        {"ex_processar_retorno_bradescocnab240", "Retorno de pagamentos Bradesco CNAB 240", runReturnExport},
        {"ex_processar_retorno_brasil", "Retorno de pagamentos Banco do Brasil", runReturnExport},
        {"ex_processar_retorno_cnab240", "Retorno de pagamentos CNAB 240 (FEBRABAN)", runReturnExport},
        {"ex_processar_retorno_hsbc", "Retorno de pagamentos HSBC", runReturnExport},
        {"ex_processar_retorno_itau", "Retorno de pagamentos Itaú (SISPAG)", runReturnExport},
        {"ex_processar_retorno_real", "Retorno de pagamentos Banco Real", runReturnExport},
        {"ex_processar_retorno_safra", "Retorno de pagamentos Safra", runReturnExport},
        {"ex_processar_retorno_santander", "Retorno de pagamentos Santander", runReturnExport},
        {"ex_processar_retorno_unibanco", "Retorno de pagamentos Unibanco", runReturnExport},
    };
    return table;
}

const HostExport *findHostExport(const QString &name)
{
    for (const HostExport &e : hostExports())
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

const std::vector<ExportOption> &exportOptions()
{
    static const std::vector<ExportOption> table = {
        {"lote", "N", "número (SEQUENCIAL_PAGAMENTO) do pagamento eletrônico a enviar"},
        {"arquivo", "FILE", "arquivo de retorno lido pelas exportações ex_processar_retorno_*"},
    };
    return table;
}

