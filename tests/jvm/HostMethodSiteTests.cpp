// What a call site keeps between calls: only a successful lookup, only for the lookup cache's generation it
// was made in, and only the argument types it found to match.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "bridge/HostMethodSite.h"
#include "bridge/HostStaticCall.h"
#include "engine/jni/JavaClassCache.h"
#include "engine/jni/JavaVMAccess.h"
#include "tests/jvm/harness/HostTest.h"

using jvmtest::host::answer;

namespace {

constexpr const char* kUtils = "wimblet/KivGameUtils";

// Forgetting drops the host's class loader the library load had set up too; the tests after put it back.
void useTheHostClassLoaderAgain() {
    JNIEnv* env = jvmtest::env();
    glanport::JavaVMAccess::useClassLoaderOf(env, glanport::JavaVMAccess::findClass(env, kUtils));
}

}  // namespace

class HostMethodSiteTest : public HostTest {};

TEST_F(HostMethodSiteTest, MissingMethodIsLookedUpAndLoggedOnEveryCall) {
    static HostMethodSite site(kUtils, "getNetworkStatus", "()I");
    for (int i = 0; i < 2; ++i) {
        HostStaticCall call("KivGameUtils", site);
        EXPECT_FALSE(call.ready());
        EXPECT_EQ(call.callOr(-5), -5);
    }
    EXPECT_EQ(_log.count("KivGameUtils: Failed to find static method id of getNetworkStatus"), 2);
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(HostMethodSiteTest, MissingClassIsLookedUpAndLoggedOnEveryCall) {
    static HostMethodSite site("wimblet/NoSuchHost", "getNetworkState", "()I");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(HostStaticCall("KivGameUtils", site).callInt(), 0);
    }
    EXPECT_EQ(_log.count("KivGameUtils: Failed to find class of wimblet/NoSuchHost"), 2);
}

TEST_F(HostMethodSiteTest, CallThatFoundNoVmIsMadeOnceTheVmIsBack) {
    static HostMethodSite site(kUtils, "getNetworkState", "()I");
    answer("KivGameUtils", "getNetworkState", {"2"});
    glanport::JavaVMAccess::setJavaVM(nullptr);
    const int withoutVm = HostStaticCall("KivGameUtils", site).callInt();
    glanport::JavaVMAccess::setJavaVM(jvmtest::vm());
    useTheHostClassLoaderAgain();
    EXPECT_EQ(withoutVm, 0);
    EXPECT_TRUE(_log.contains("KivGameUtils: Failed to get JNIEnv. Glanport::getJavaVM() is NULL"));
    EXPECT_EQ(HostStaticCall("KivGameUtils", site).callInt(), 2);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"KivGameUtils.getNetworkState()"});
}

// The class reference a site took before the cache forgot everything is deleted here, as a replaced VM's
// would be gone: a site that went on using it would have checked JNI fail the call.
TEST_F(HostMethodSiteTest, SiteLooksUpAgainOnceTheCacheHasForgottenItsEntries) {
    static HostMethodSite site(kUtils, "openWebPage", "(Ljava/lang/String;)V");
    JNIEnv* env = jvmtest::env();
    HostStaticCall("KivGameUtils", site).callVoid("first");
    jclass before = glanport::JavaVMAccess::findClass(env, kUtils);
    ASSERT_NE(before, nullptr);

    glanport::JavaClassCache::it().forget();
    env->DeleteGlobalRef(before);
    HostStaticCall("KivGameUtils", site).callVoid("second");
    useTheHostClassLoaderAgain();

    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"KivGameUtils.openWebPage(\"first\")",
                                                     "KivGameUtils.openWebPage(\"second\")"}));
}

TEST_F(HostMethodSiteTest, ArgumentsOfOtherTypesAreCheckedAgainAfterOnesThatMatched) {
    static HostMethodSite site(kUtils, "getElapsedTimeInSec", "(Ljava/lang/String;Ljava/lang/String;)I");
    answer("KivGameUtils", "getElapsedTimeInSec", {"99", "98"});
    EXPECT_EQ(HostStaticCall("KivGameUtils", site).callInt("a", "b"), 99);
    EXPECT_EQ(HostStaticCall("KivGameUtils", site).callInt("20240301090500", 5), 0);
    EXPECT_TRUE(
        _log.contains("KivGameUtils: Call of getElapsedTimeInSec(Ljava/lang/String;Ljava/lang/String;)I "
                      "refused: its arguments make (Ljava/lang/String;I)I"))
        << ::testing::PrintToString(_log.lines());
    EXPECT_EQ(HostStaticCall("KivGameUtils", site).callInt("a", "b"), 98);
    EXPECT_EQ(hostCalls().size(), 2u);
}

TEST_F(HostMethodSiteTest, ThreadsMakingTheFirstCallsTogetherAllReachTheHost) {
    static HostMethodSite site(kUtils, "openWebPage", "(Ljava/lang/String;)V");
    constexpr int kThreads = 8;
    constexpr int kCallsEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kCallsEach; ++i) {
                HostStaticCall("KivGameUtils", site).callVoid("x");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(hostCalls().size(), static_cast<size_t>(kThreads * kCallsEach));
}
