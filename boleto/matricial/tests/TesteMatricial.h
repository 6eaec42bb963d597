#pragma once

#include "testsupport/DataBaseTest.h"

// The base of the matrix printing tests: the database fixture, a statement
// runner, and the printer set-up dialog confirmed unless a test says otherwise.
class TesteMatricial : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        janela = [](Form *) { return ModalResult::OK; };
    }
    void Executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->Add(sql);
        q.ExecSQL();
    }
};
