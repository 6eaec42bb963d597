#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/tests/UiTestApp.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

// The library's database (alias Data_Base) opened as a demo login on the
// test binary's own database, and the messages the error handler received.
class FormsDbTest : public ::testing::Test
{
protected:
    static QStringList parametros(const QString &usuario, const QString &senha)
    {
        return {QStringLiteral("SERVER NAME=%1:%2/%3")
                    .arg(QString::fromStdString(testsupport::serverHost()),
                         QString::fromStdString(testsupport::serverPort()),
                         QString::fromStdString(testsupport::databaseName())),
                QStringLiteral("USER NAME=") + usuario, QStringLiteral("PASSWORD=") + senha};
    }

    void SetUp() override
    {
        uiTestApp();
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        db->SetParams(parametros(QStringLiteral("ANA"), QString::fromStdString(testsupport::demoPassword())));
        db->Open();
        antigo = Application::SetOnException(
            [this](QObject *, const std::exception &e) { erros << QString::fromUtf8(e.what()); });
    }

    void TearDown() override
    {
        Application::SetOnException(antigo);
        db.reset();
        testsupport::execAdmin("DELETE FROM kavro.direito_usuario");
        testsupport::execAdmin(DEMO_CADASTRO_ORIGINAL);
    }

    // The demo rows as the database was loaded with them.
    static constexpr const char *DEMO_CADASTRO_ORIGINAL = R"(
        DELETE FROM kavro.demo_cadastro;
        INSERT INTO kavro.demo_cadastro (codigo, nome, valor, data_cadastro, ativo, observacao) VALUES
            (1, 'Armazém Central', 1500.25, DATE '2026-01-05', 'S', 'Entrega às segundas'),
            (2, 'Banco de Sementes', 320.00, DATE '2026-02-10', 'S', NULL),
            (3, 'Cooperativa Norte', 98.10, DATE '2026-03-15', 'N', 'Cadastro suspenso');)";

    // One value read on a connection of its own.
    QString valor(const QString &sql)
    {
        Query q(*db);
        q.SQL.SetText(sql);
        q.Open();
        return q.IsEmpty() ? QStringLiteral("<nenhuma linha>") : q.Fields(0).AsString();
    }

    std::unique_ptr<Database> db;
    Application::ExceptionHandler antigo;
    QStringList erros;
};
