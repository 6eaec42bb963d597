#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

// What the windows of a library share with the host's application object:
// the handler of exceptions that escape an event handler, the hourglass
// cursor and the one-shot processing of pending window messages.
//
// Qt must never see an exception leave an event handler, so every handler
// that platform/ui dispatches (button and menu clicks, form events, key
// handlers, grid title clicks, exit handlers) runs through RunHandler: a
// silent Abort ends there, anything else goes to the installed handler.
namespace Application {

using ExceptionHandler = std::function<void(QObject *Sender, const std::exception &E)>;

// Installs the handler (DBSync installs the error window); returns the old one.
ExceptionHandler SetOnException(ExceptionHandler handler);
const ExceptionHandler &OnException();

// Runs one event handler; a failure goes to the exception handler. Returns
// false when the handler failed (Abort included).
bool RunHandler(QObject *Sender, const std::function<void()> &handler);

// Hands an exception to the installed handler, as RunHandler does (for the
// code that catches itself). Without a handler the text goes to the log.
void HandleException(QObject *Sender, const std::exception &E);

// Processes the pending window messages once.
void ProcessMessages();

// Makes Brazilian Portuguese the application's locale (QLocale's default),
// whatever the process's own: what Qt writes through a locale (the file
// dialogs' dates and sizes, a calendar's month names) reads as the clerk
// reads it. The host sets it at its start, a library when it starts.
void UsaLocalidadeDoProduto();

} // namespace Application

// The hourglass cursor for the life of the object (restored on every path).
class HourglassCursor
{
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;
};
