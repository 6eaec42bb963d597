#include "host/HostExports.h"

#include "host/BoletoMatricial.h"
#include "host/HostLibrary.h"
#include "host/PaymentWindow.h"
#include "host/ReturnWindow.h"
#include "host_api/GerenciadorEdoc.h"
#include "platform/types/Exception.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// Window exports: argument 1 ignored, argument 2 the modal flag.
QString runWindow(const HostExportCall &call)
{
    call.library.callWindowExport(call.name, call.modal);
    return call.modal ? QStringLiteral("%1: janela exibida e fechada.").arg(call.name)
                      : QStringLiteral("%1: janela aberta.").arg(call.name);
}

// The document manager's entries: the ids of --id, the result printed.
QString runGerenciadorEdoc(const HostExportCall &call)
{
    QList<double> ids;
    for (const QString &texto : call.arguments.value(QStringLiteral("id")).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        ids << texto.trimmed().toDouble(&ok);
        if (!ok)
            throw Exception(QStringLiteral("--id: valor inválido: %1").arg(texto));
    }
    if (ids.isEmpty())
        throw Exception(QStringLiteral("%1: informe o documento com --id N").arg(call.name));
    auto entrada = reinterpret_cast<GerenciadorEdocExportProc>(call.library.symbol(call.name));
    if (!entrada)
        throw Exception(QStringLiteral("A biblioteca não exporta %1.").arg(call.name));
    // Scripted (no screen): each modal window or box the entry shows is
    // closed once it is up, and named in the output.
    QStringList exibidos;
    QTimer fecha;
    if (!hostHasScreen()) {
        fecha.setInterval(100);
        QObject::connect(&fecha, &QTimer::timeout, [&exibidos] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            const auto *caixa = qobject_cast<QMessageBox *>(modal);
            exibidos << (caixa ? modal->windowTitle() + QStringLiteral(": ") + caixa->text() : modal->windowTitle());
            modal->close();
        });
        fecha.start();
    }
    ResultadoGerenciadorEdoc resultado;
    entrada(ids.constData(), int(ids.size()), &resultado);
    fecha.stop();
    QString texto = QStringLiteral("%1: janela exibida e fechada.").arg(call.name);
    if (resultado.id_nota != 0)
        texto += QStringLiteral(" Nota %1: %2 %3")
                     .arg(resultado.id_nota)
                     .arg(QString::fromUtf8(resultado.situacao), QString::fromUtf8(resultado.descricao_situacao));
    for (const QString &e : exibidos)
        texto += QStringLiteral("\nExibido: ") + e;
    return texto;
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
    case TipoExportacao::GerenciadorEdoc: return runGerenciadorEdoc;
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
