// The permission request finds the host through the engine's own lookup, so without host classes the engine
// says what is missing, in its words. A request the host never received is dropped: kept, it would turn away
// every later request under the same id.

#include <gtest/gtest.h>

#include "bridge/KivGamePermission.h"
#include "support/JvmHarness.h"
#include "tests/jvm/harness/LogCapture.h"

TEST(KivGamePermissionMissing, RequestIsLoggedByTheEngineLookupAndDropped) {
    jvmtest::LogCapture log;
    KivGamePermission::sharedInstance()->requestPermission(
        KivRequestPermissionParam(4660, KivRequestPermissionType::Camera, nullptr));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"JavaVMAccess: Class not found: wimblet/KivGamePermission",
                                        "KivGamePermission: Request 4660 did not reach the host and "
                                        "was dropped"}));
    EXPECT_FALSE(KivGamePermission::sharedInstance()->isPending(4660));
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
}

TEST(KivGamePermissionMissing, RequestUnderTheIdOfADroppedOneIsTriedAgain) {
    KivGamePermission::sharedInstance()->requestPermission(
        KivRequestPermissionParam(4660, KivRequestPermissionType::Camera, nullptr));
    jvmtest::LogCapture log;
    KivGamePermission::sharedInstance()->requestPermission(
        KivRequestPermissionParam(4660, KivRequestPermissionType::Camera, nullptr));
    EXPECT_EQ(log.count("JavaVMAccess: Class not found: wimblet/KivGamePermission"), 1)
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.count("KivGamePermission: Request 4660 is already pending"), 0);
}
