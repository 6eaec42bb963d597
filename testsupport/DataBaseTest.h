#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/tests/UiTestApp.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {

// The fixture of the tests that work on the database with windows: the
// offscreen application is up, the library's database (alias Data_Base) is
// open as the demo login ANA on the test binary's own database copy, and
//  - every exception the application's error handler receives is kept in
//    `erros`;
//  - every message box is answered OK and its text kept in `mensagens`;
//  - input boxes take the answers of `respostas` in order (Cancel once none
//    is left);
//  - a modal window goes to `janela`, which drives it as a user would and
//    gives the window's result (Cancel without one).
// A test that installs its own ScopedModalHook answers in place of these
// until its hook goes.
class DataBaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One value of a statement run on `db` ("<nenhuma linha>" without rows).
    QString valor(const QString &sql);
    // One value read by the administrator: the secret columns no product
    // login reads (empty without rows).
    static QString valorAdmin(const QString &sql);

    std::unique_ptr<Database> db;
    QStringList erros;
    QStringList mensagens;
    QStringList respostas;
    std::function<ModalResult(Form *)> janela;

private:
    Application::ExceptionHandler antigo_;
    std::unique_ptr<ScopedModalHook> hook_;
};

} // namespace testsupport
