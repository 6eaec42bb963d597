/*
 * Keeps one process-wide exception handler and sends the failures of event handlers to it.
 * RunHandler catches what a handler throws and HandleException decides where it goes: an Abort
 * ends silently, another error goes to the installed handler or, while none is set, to the log.
 * The other functions and the cursor class are thin layers over Qt's global state.
 */
#include "platform/ui/Application.h"

#include "platform/types/Exception.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QLocale>

namespace Application {
namespace {
ExceptionHandler &handlerSlot()
{
    // Built on the first call, so it can be used during static start-up; it starts empty, which
    // OnException's callers must expect.
    static ExceptionHandler h;
    return h;
}
} // namespace

ExceptionHandler SetOnException(ExceptionHandler handler)
{
    ExceptionHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

const ExceptionHandler &OnException()
{
    return handlerSlot();
}

void HandleException(QObject *Sender, const std::exception &E)
{
    // RunHandler has already dropped an Abort; this test serves code that catches for itself.
    if (dynamic_cast<const Abort *>(&E))
        return;
    if (handlerSlot()) {
        try {
            handlerSlot()(Sender, E);
        } catch (const Abort &) {
        } catch (const std::exception &inner) {
            // The handler itself failed (for example the database is gone):
            // the original and the new text go to the log, never to Qt.
            qWarning().noquote() << "valtrino: unhandled error:" << QString::fromUtf8(E.what())
                                 << "/ while handling it:" << QString::fromUtf8(inner.what());
        }
        return;
    }
    qWarning().noquote() << "valtrino: unhandled error:" << QString::fromUtf8(E.what());
}

bool RunHandler(QObject *Sender, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const Abort &) {
        return false;
    } catch (const std::exception &e) {
        HandleException(Sender, e);
        return false;
    } catch (...) {
        // Not an error of ours: still never let it reach Qt.
        HandleException(Sender, Exception(QStringLiteral("Erro desconhecido")));
        return false;
    }
}

void ProcessMessages()
{
    QCoreApplication::processEvents();
}

void UsaLocalidadeDoProduto()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

} // namespace Application

HourglassCursor::HourglassCursor()
{
    // Without a GUI application there is no cursor to set. Qt stacks override cursors, so nested
    // objects each undo their own.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassCursor::~HourglassCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}
