/*
 * Runs each host call row in a VM without host classes, where a row must give its unreachable
 * default, log the class it could not find and leave no Java exception behind.
 */
#include <gtest/gtest.h>

#include "engine/jni/JavaVMAccess.h"
#include "support/JvmHarness.h"
#include "tests/jvm/harness/HostCallTable.h"
#include "tests/jvm/harness/LogCapture.h"
#include "tests/jvm/harness/ServiceHostCalls.h"

class HostMissingTest : public ::testing::TestWithParam<HostCallCase> {
protected:
    jvmtest::LogCapture _log;
};

TEST(HostMissing, LibraryLoadStillHandsTheVmToTheEngine) {
    EXPECT_EQ(glanport::JavaVMAccess::getJavaVM(), jvmtest::vm());
}

TEST_P(HostMissingTest, CallGivesItsDefaultAndLogsTheMissingClassEachTime) {
    const HostCallCase& row = GetParam();
    EXPECT_EQ(row.call(), row.unreachableResult);
    // A second call shows that the failed lookup is tried and logged afresh, which is why the
    // count below is 2 and not 1.
    EXPECT_EQ(row.call(), row.unreachableResult);
    EXPECT_EQ(_log.count(row.tag + ": Failed to find class of " + row.classPath), 2)
        << ::testing::PrintToString(_log.lines());
    // A failed JNI class lookup raises a Java exception; left pending, it would make most later
    // JNI calls on this thread illegal.
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
}

INSTANTIATE_TEST_SUITE_P(Core, HostMissingTest, ::testing::ValuesIn(coreHostCallCases()), HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Wrappers, HostMissingTest, ::testing::ValuesIn(wrapperHostCallCases()),
                         HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Services, HostMissingTest, ::testing::ValuesIn(serviceHostCallCases()),
                         HostCallCaseName());
