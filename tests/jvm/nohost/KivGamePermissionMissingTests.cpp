// The permission request finds the host through the engine's own lookup, so without host classes the engine
// says what is missing, in its words; the request stays pending as every unanswered question does.

#include <gtest/gtest.h>

#include "bridge/KivGamePermission.h"
#include "tests/jvm/harness/JvmHarness.h"
#include "tests/jvm/harness/LogCapture.h"

TEST(KivGamePermissionMissing, RequestIsLoggedByTheEngineLookupAndStaysPending) {
    jvmtest::LogCapture log;
    KivGamePermission::sharedInstance()->requestPermission(
        KivRequestPermissionParam(4660, KivRequestPermissionType::Camera, nullptr));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"JavaVMAccess: Class not found: wimblet/KivGamePermission"});
    EXPECT_TRUE(KivGamePermission::sharedInstance()->isPending(4660));
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
}
