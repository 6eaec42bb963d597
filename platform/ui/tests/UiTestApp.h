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

#include "platform/types/tests/QStringPrinter.h"
