#pragma once

#include <QApplication>

// The one application object of a window test binary (offscreen platform).
inline QApplication &uiTestApp()
{
    static int argc = 1;
    static char name[] = "valtrino-tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

#include <QString>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
