#include "testsupport/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace testsupport {
::testing::Environment *makeDatabaseEnvironment();
}

// Main of the database tests that need the host's QApplication (windows,
// loaded product libraries): link testsupport_db_app before the test support.
int main(int argc, char **argv)
{
    testsupport::pinProcessEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(testsupport::makeDatabaseEnvironment());
    return RUN_ALL_TESTS();
}
