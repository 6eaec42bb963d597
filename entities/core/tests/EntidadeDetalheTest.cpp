#include "entities/core/U_Entidade2_Detalhe.h"

#include "testsupport/DataBaseTest.h"

namespace {

class EntidadeTest : public testsupport::DataBaseTest
{
};

TEST_F(EntidadeTest, Vazio) {}

} // namespace
