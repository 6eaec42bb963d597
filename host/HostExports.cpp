#include "host/HostExports.h"

#include "host/BoletoMatricial.h"
#include "host/HostLibrary.h"
#include "host/PaymentWindow.h"
#include "host/ReturnWindow.h"
#include "platform/types/Exception.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

// Window exports: argument 1 ignored, argument 2 the modal flag.
QString runWindow(const HostExportCall &call)
{
    call.library.callWindowExport(call.name, call.modal);
    return call.modal ? QStringLiteral("%1: janela exibida e fechada.").arg(call.name)
                      : QStringLiteral("%1: janela aberta.").arg(call.name);
}

} // namespace

bool hostHasScreen()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

ExportRunner hostRunner(TipoExportacao kind)
{
    switch (kind) {
    case TipoExportacao::Janela: return runWindow;
    case TipoExportacao::ArquivoPagamento: return runPaymentFileExport;
    case TipoExportacao::RetornoPagamento: return runReturnExport;
    case TipoExportacao::BoletoMatricial: return runBoletoMatricialExport;
    case TipoExportacao::DuplicataMatricial: return runDuplicataMatricialExport;
    }
    return nullptr;
}

QString runHostExport(const ExportacaoBiblioteca &row, const HostExportCall &call)
{
    const ExportRunner run = hostRunner(row.tipo);
    if (!run)
        throw Exception(QStringLiteral("Exportação desconhecida pelo hospedeiro: %1").arg(call.name));
    return run(call);
}
