/*
 * Runs the linked GoogleTest tests once the process environment is pinned.
 */
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testsupport::pinProcessEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
