#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "testsupport/DatabaseParams.h"

#include <gtest/gtest.h>

// The first column of the first row of a statement, as text.
inline QString consultaTexto(Database &db, const QString &sql)
{
    Query q(db);
    q.SQL->SetText(sql);
    q.Open();
    return q.Fields(0).AsString();
}

// Tests of the notification queue: an empty queue, the fixture's own
// entities (SQL of the derived fixture), and Data_Base open as ANA.
class FilaNotificacaoTeste : public ::testing::Test
{
protected:
    explicit FilaNotificacaoTeste(const char *entidades) : entidades_(entidades) {}
    void SetUp() override
    {
        ensureGuiApplication();
        testsupport::execAdmin("DELETE FROM kavro.notificacao_anexo; DELETE FROM kavro.notificacao;");
        testsupport::execAdmin(entidades_);
        db.SetParams(testsupport::databaseParams("ANA"));
        db.Open();
    }
    QString consulta(const QString &sql) { return consultaTexto(db, sql); }

    Database db{"Data_Base"};

private:
    const char *entidades_;
};
