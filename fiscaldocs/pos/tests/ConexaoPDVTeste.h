#pragma once

#include "fiscaldocs/pos/ConexaoPDV.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/DatabaseParams.h"

#include <memory>

// A database test with the point-of-sale connection: a second session of
// the demo login on the binary's database, the product role enabled, handed
// over as the front end hands its own (ConexaoPDV adopts it).
namespace testsupport {

class ConexaoPDVTeste : public DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        sessaoPDV = std::make_unique<Database>();
        sessaoPDV->SetParams(databaseParams("ANA"));
        sessaoPDV->Open();
        Query papel(*sessaoPDV);
        papel.SQL->Add(QStringLiteral("SELECT kavro.habilita_papel('KAVRO_USER', :senha)"));
        papel.ParamByName(QStringLiteral("senha")).SetAsString(qEnvironmentVariable("VALTRINO_ROLE_PASSWORD"));
        papel.Open();
        conexaoPDV = std::make_unique<ConexaoPDV>(sessaoPDV->Handle());
    }
    void TearDown() override
    {
        conexaoPDV.reset();
        sessaoPDV.reset();
        DataBaseTest::TearDown();
    }

    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    QString cupom(int id, const QString &coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM kavro_pdv.cupom WHERE id_cupom = %2").arg(coluna).arg(id));
    }

    std::unique_ptr<Database> sessaoPDV;
    std::unique_ptr<ConexaoPDV> conexaoPDV;
};

} // namespace testsupport
