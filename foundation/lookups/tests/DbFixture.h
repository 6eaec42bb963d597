#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/tests/UiTestApp.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Data_Base opened as the demo login ANA on the test binary's own database;
// the Dialogs hook records every message box and hands each modal window to
// `janela` (a test drives the window there, as a user would).
class LookupsDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiTestApp();
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        db->SetParams({QStringLiteral("SERVER NAME=%1:%2/%3")
                           .arg(QString::fromStdString(testsupport::serverHost()),
                                QString::fromStdString(testsupport::serverPort()),
                                QString::fromStdString(testsupport::databaseName())),
                       QStringLiteral("USER NAME=ANA"),
                       QStringLiteral("PASSWORD=") + QString::fromStdString(testsupport::demoPassword())});
        db->Open();
        antigo = Application::SetOnException(
            [this](QObject *, const std::exception &e) { erros << QString::fromUtf8(e.what()); });
        hook = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message) {
                mensagens << r.text;
                return ModalResult::OK;
            }
            if (r.kind == ModalRequest::Kind::Input) {
                if (respostas.isEmpty())
                    return ModalResult::Cancel;
                r.value = respostas.takeFirst();
                return ModalResult::OK;
            }
            if (r.kind == ModalRequest::Kind::Window && janela)
                return janela(r.window);
            return ModalResult::Cancel;
        });
    }

    void TearDown() override
    {
        hook.reset();
        Application::SetOnException(antigo);
        db.reset();
    }

    std::unique_ptr<Database> db;
    Application::ExceptionHandler antigo;
    std::unique_ptr<ScopedModalHook> hook;
    std::function<ModalResult(Form *)> janela;
    QStringList mensagens;
    QStringList respostas; // answers of the input boxes, in order
    QStringList erros;
};
