/*
 * Installs Qt's own translation for the session's language, replacing the one a previous call
 * installed, which it finds by object name among the application's children.
 */
#include "host/HostTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstalaTraducaoQt(QCoreApplication &app, int language)
{
    // One translation at a time: the one of an earlier call goes.
    const QString objectName = QStringLiteral("valtrino-host-qt");
    for (QTranslator *previous : app.findChildren<QTranslator *>(objectName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    const char *name = language == 1 ? "qtbase_pt_BR" : language == 2 ? "qtbase_es" : nullptr;
    // Any language other than 1 or 2 keeps Qt's built-in texts and counts as success; the earlier
    // translator is already gone.
    if (!name)
        return true;
    auto *translator = new QTranslator(&app);
    translator->setObjectName(objectName);
    if (!translator->load(QString::fromLatin1(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
