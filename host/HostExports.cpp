#include "host/HostExports.h"

#include "host/HostLibrary.h"
#include "host/PaymentWindow.h"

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
    };
    return table;
}
