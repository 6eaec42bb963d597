#pragma once

#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

// The database fixture of the window framework's tests: after each test the
// demo records of the sample windows are as the database was loaded with
// them and no user holds a right.
class FormsDbTest : public testsupport::DataBaseTest
{
protected:
    void TearDown() override
    {
        DataBaseTest::TearDown();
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
};
