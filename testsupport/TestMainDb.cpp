/*
 * Runs GoogleTest tests inside a database environment, which must be registered before
 * RUN_ALL_TESTS and which GoogleTest then owns.
 */
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

namespace testsupport {
::testing::Environment *makeDatabaseEnvironment();
}

int main(int argc, char **argv)
{
    testsupport::pinProcessEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(testsupport::makeDatabaseEnvironment());
    return RUN_ALL_TESTS();
}
