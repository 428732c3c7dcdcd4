// Without any Java VM (the library used before the host handed one over): every call gives its default.

#include <gtest/gtest.h>

#include "bridge/KivGamePermission.h"
#include "engine/jni/JavaVMAccess.h"
#include "tests/jvm/harness/HostCallTable.h"
#include "tests/jvm/harness/LogCapture.h"
#include "tests/jvm/harness/ServiceHostCalls.h"

class NoVmTest : public ::testing::TestWithParam<HostCallCase> {
protected:
    jvmtest::LogCapture _log;
};

TEST_P(NoVmTest, CallGivesItsDefaultAndSaysThereIsNoVm) {
    // ASSERT ends the row here if a VM has been set, since the default and the log line below hold
    // only without one.
    ASSERT_EQ(glanport::JavaVMAccess::getJavaVM(), nullptr);
    const HostCallCase& row = GetParam();
    EXPECT_EQ(row.call(), row.unreachableResult);
    // The whole log is compared, so one call must write this one line and nothing besides.
    EXPECT_EQ(_log.lines(),
              std::vector<std::string>{row.tag + ": Failed to get JNIEnv. Glanport::getJavaVM() is NULL"});
}

INSTANTIATE_TEST_SUITE_P(Core, NoVmTest, ::testing::ValuesIn(coreHostCallCases()), HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Wrappers, NoVmTest, ::testing::ValuesIn(wrapperHostCallCases()), HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Services, NoVmTest, ::testing::ValuesIn(serviceHostCallCases()), HostCallCaseName());

TEST(NoVm, EngineLookupFindsNothingAndSaysSo) {
    jvmtest::LogCapture log;
    // The engine's own lookup reports under its own tag, not under a proxy's, and gives a result
    // that tests as false.
    EXPECT_FALSE(glanport::JavaVMAccess::findStaticMethod("wimblet/GlanportHelper", "isPadSize", "()Z"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"JavaVMAccess: No Java VM has been set"});
}

TEST(NoVm, PermissionRequestIsDroppedAndTheNextOneIsTriedAgain) {
    jvmtest::LogCapture log;
    // Both rounds use the same id. Had the first request stayed pending, the second would be
    // turned away before it reached the lookup, and the two counts below would be 1 instead of 2.
    for (int attempt = 0; attempt < 2; ++attempt) {
        KivGamePermission::sharedInstance()->requestPermission(
            KivRequestPermissionParam(4660, KivRequestPermissionType::Camera, nullptr));
        EXPECT_FALSE(KivGamePermission::sharedInstance()->isPending(4660));
    }
    EXPECT_EQ(log.count("JavaVMAccess: No Java VM has been set"), 2) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.count("KivGamePermission: Request 4660 did not reach the host and was dropped"), 2);
}
