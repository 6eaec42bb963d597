#include "purchases/returns/DigitacaoPedidoDevolucao.h"

#include "testsupport/DataBaseTest.h"

namespace {

using testsupport::DataBaseTest;
using DigitacaoPedidoDevolucaoTest = DataBaseTest;

// Agent 9160 (entity 9161) sells for team 916 of the user ANA; team 917 is
// not ANA's. A typed team code is a value, never part of the statement.
TEST_F(DigitacaoPedidoDevolucaoTest, TheAgentMustSellForTheTypedTeam)
{
    const struct {
        double entidade;
        const char *equipe;
        bool encontrado;
    } casos[] = {
        {9161, "", true},      {9161, "0", true},        {9161, "916", true}, {9161, " 916 ", true},
        {9161, "917", false},  {9160, "", false},        {9161, "9'16", false},
        {9161, "916' OR '1'='1", false},
    };
    for (const auto &c : casos) {
        const auto r = DigitacaoPedidoDevolucao::RepresentanteDaEquipe(*db, c.entidade, QString::fromUtf8(c.equipe));
        EXPECT_EQ(r.has_value(), c.encontrado) << c.entidade << " " << c.equipe;
        if (r) {
            EXPECT_EQ(r->Codigo, 9160);
            EXPECT_EQ(r->NomeFantasia, QStringLiteral("JOÃO PEREIRA"));
        }
    }
    EXPECT_TRUE(erros.isEmpty());
}

} // namespace
