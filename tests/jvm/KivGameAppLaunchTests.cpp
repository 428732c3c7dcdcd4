/*
 * Follows the decision between starting another app and opening its store page. The host is first
 * asked whether the app is installed; if so, it is asked for the name the app is installed under
 * and then told to run that name, otherwise it is told to install from the store. Each test
 * scripts the host's answers beforehand and then checks the recorded calls, the returned result or
 * the package name left in the info.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/KivGameAppLaunch.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

using jvmtest::host::answer;

class KivGameAppLaunchTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        _info.store = "googlemarket";
        _info.packageName = "wimblet.companion";
        _info.urlScheme = "companion://api";
        _info.storeId = "wimblet.companion_android_googlemarket";
    }

    static KivGameAppLaunch* appLaunch() { return KivGameAppLaunch::sharedInstance(); }

    KivGameAppLaunch::AppLaunchInfo _info;
};

TEST_F(KivGameAppLaunchTest, InstalledAppIsRunUnderTheNameItIsInstalledWith) {
    answer("KivGameAppLaunch", "isInstalled", {"true"});
    // The scripted name differs from the one in the info, so the run call below shows which of the
    // two was used.
    answer("KivGameAppLaunch", "getProperPkgName", {"wimblet.companion.partner"});
    answer("KivGameAppLaunch", "runApp", {"true"});
    EXPECT_TRUE(appLaunch()->runOrInstallApp(_info));
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{
                  "KivGameAppLaunch.isInstalled(\"wimblet.companion\", \"companion://api\")",
                  "KivGameAppLaunch.getProperPkgName(\"wimblet.companion\", \"companion://api\")",
                  "KivGameAppLaunch.runApp(\"wimblet.companion.partner\", \"companion://api\")",
              }));
    // The info is updated in place: the caller finds the installed name in it afterwards.
    EXPECT_EQ(_info.packageName, "wimblet.companion.partner");
}

TEST_F(KivGameAppLaunchTest, RunResultIsTheAnswer) {
    answer("KivGameAppLaunch", "isInstalled", {"true"});
    answer("KivGameAppLaunch", "getProperPkgName", {"wimblet.companion"});
    answer("KivGameAppLaunch", "runApp", {"false"});
    EXPECT_FALSE(appLaunch()->runOrInstallApp(_info));
}

TEST_F(KivGameAppLaunchTest, AppThatIsNotInstalledGetsItsStorePage) {
    // Nothing is scripted for isInstalled, so it reads as false and the store path is taken.
    answer("KivGameAppLaunch", "installApp", {"true"});
    EXPECT_TRUE(appLaunch()->runOrInstallApp(_info));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "KivGameAppLaunch.isInstalled(\"wimblet.companion\", \"companion://api\")",
                               "KivGameAppLaunch.installApp(\"googlemarket\", "
                               "\"wimblet.companion_android_googlemarket\", \"\", \"\")",
                           }));
}

TEST_F(KivGameAppLaunchTest, InstalledAppKeepsItsNameWhenTheHostCannotTellTheInstalledOne) {
    answer("KivGameAppLaunch", "isInstalled", {"true"});
    // getProperPkgName is left without an answer. The name already in the info must then survive,
    // or runApp would be asked to start an app without a name.
    answer("KivGameAppLaunch", "runApp", {"true"});
    EXPECT_TRUE(appLaunch()->runOrInstallApp(_info));
    EXPECT_EQ(hostCalls().back(), "KivGameAppLaunch.runApp(\"wimblet.companion\", \"companion://api\")");
    EXPECT_EQ(_info.packageName, "wimblet.companion");
}

}  // namespace
