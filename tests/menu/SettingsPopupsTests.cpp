/*
 * Drives the two settings popups, VornSettings and PopupSettings, through presses, Back and
 * delivered account answers, then checks the node tree and the bridge calls that were recorded.
 * Most VornSettings tests open the popup on a bare ZelkScene, while the font and menu tests build
 * on MainMenuTest. Time moves only when a test steps it, so a popup is opened, stepped past its
 * entrance, and only then pressed or answered. Calls accumulate from the opening onwards, so tests
 * that care about one action restart the recording first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/AppController.h"
#include "Classes/menu/MainMenuScene.h"
#include "Classes/menu/PopupEntrance.h"
#include "Classes/menu/PopupKidsLock.h"
#include "Classes/menu/PopupSettings.h"
#include "Classes/menu/VornSettings.h"
#include "bridge/MembershipProxy.h"
#include "data/DataManager.h"
#include "engine/label/Label.h"
#include "engine/layer/LayerColor.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontRasterizer.h"
#include "framework/ZelkScene.h"
#include "framework/ZelkUtil.h"
#include "tests/menu/MainMenuTestSupport.h"
#include "tests/menu/MenuSceneTestSupport.h"

namespace {

using glanport::Node;
using jvmtest::host::answer;
using menutest::MenuSceneTest;

// Plays the account service's reply. The native entry point takes its arguments as text, so type 2
// with ok false travels as "2" and "false".
void answerAccount(int type, const std::string& text, bool ok) {
    jvmtest::host::deliver("wimblet/common/MembershipProxy", "nativeSendMembershipResult",
                           {std::to_string(type), text, ok ? "true" : "false"});
    // Draining here lets callers check the popup straight after this returns, with no frame step
    // in between.
    jvmtest::host::drainQueue();
}

class SettingsPopupTest : public MenuSceneTest {
protected:
    // The base fixture comes up first, because the scene is run with its help. The shared
    // DataManager is cleared before the scene exists, so no state from an earlier test reaches it.
    void SetUp() override {
        MenuSceneTest::SetUp();
        DataManager::shareInstance()->reset();
        host = run(ZelkScene::create());
    }
    // Undoes SetUp from the top down: the director lets go of the scenes before the shared data is
    // cleared, and the base fixture goes last.
    void TearDown() override {
        glanport::Director::getInstance()->reset();
        DataManager::shareInstance()->reset();
        MenuSceneTest::TearDown();
    }

    // Opens the popup with no menu behind it and returns it with its entrance time already
    // stepped. The pointer is not retained, so a test that closes the popup must retain it first.
    VornSettings* openVorn(bool available) {
        VornSettings* popup = VornSettings::create(nullptr, available);
        popup->showPopup(host, 500);
        stepSeconds(0.45f);
        return popup;
    }

    // A missing node is recorded as a failure and also reads as hidden, so a false from here
    // cannot quietly pass as an expected "not visible". EXPECT is used because ASSERT cannot
    // return from a function with a value.
    static bool shown(VornSettings* popup, const char* name) {
        Node* found = node(popup->getLayout(), name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr && found->isVisible();
    }

    ZelkScene* host = nullptr;
};

TEST_F(SettingsPopupTest, TheAccountServiceChoosesTheLayoutAndIsAskedWhoIsSignedIn) {
    VornSettings* popup = openVorn(true);
    ASSERT_NE(popup->getLayout(), nullptr);
    EXPECT_NE(node(popup->getLayout(), "signinup"), nullptr);
    // The whole list is compared, so opening the popup must ask exactly once and make no other
    // membership call.
    EXPECT_EQ(callsStartingWith("MembershipProxy"),
              std::vector<std::string>{"MembershipProxy.checkAuthorized()"});
    glanport::LayerColor* backdrop = PopupEntrance::backdropOf(popup);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getOpacity(), 128);
    EXPECT_TRUE(backdrop->hasTagStr(ZelkScene::kTagTouchable));

    // The first popup is still open on the host; each lookup goes through its own popup's layout,
    // so the two do not mix.
    VornSettings* without = openVorn(false);
    ASSERT_NE(without->getLayout(), nullptr);
    EXPECT_EQ(node(without->getLayout(), "signinup"), nullptr);
    // Finding a node that is present here shows the missing "signinup" comes from a different
    // layout, not from an empty one.
    EXPECT_NE(node(without->getLayout(), "privacy"), nullptr);
}

// One answer and the state it must leave. The stored list holds the expected property writes in
// order, and is empty when the answer must be ignored.
struct AccountCase {
    const char* name;
    int type;
    const char* text;
    bool ok;
    bool signedIn;
    std::vector<std::string> stored;
};

class AccountAnswerTest : public SettingsPopupTest, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(AccountAnswerTest, OnlyACheckAnswerChangesTheAccountPart) {
    VornSettings* popup = openVorn(true);
    answerAccount(GetParam().type, GetParam().text, GetParam().ok);
    EXPECT_EQ(popup->isSignedIn(), GetParam().signedIn);
    // The ignored rows expect no writes at all, so opening the popup stores nothing itself. For
    // the signed-in row the answer therefore writes false first and then true, and both must
    // appear in that order.
    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"vorn_authorized\""), GetParam().stored);
    EXPECT_EQ(shown(popup, "signinup"), !GetParam().signedIn);
    EXPECT_EQ(shown(popup, "account"), GetParam().signedIn);
    EXPECT_EQ(shown(popup, "terms"), !GetParam().signedIn);
    if (GetParam().signedIn) {
        EXPECT_TRUE(shown(popup, "signout"));
        EXPECT_EQ(popup->getAccountText(), GetParam().text);
    }
}

// The rows vary one thing at a time: type 2 or ok false with the same account text leaves the
// popup signed out. The lambda turns each row's name into the test name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, AccountAnswerTest,
    ::testing::Values(
        AccountCase{"SignedOut", 1, "", true, false, {"KivGameProperty.setBool(\"vorn_authorized\", false)"}},
        AccountCase{"SignedIn",
                    1,
                    "mum@example.org",
                    true,
                    true,
                    {"KivGameProperty.setBool(\"vorn_authorized\", false)",
                     "KivGameProperty.setBool(\"vorn_authorized\", true)"}},
        AccountCase{"OtherType", 2, "mum@example.org", true, false, {}},
        AccountCase{"NotOk", 1, "mum@example.org", false, false, {}}),
    [](const ::testing::TestParamInfo<AccountCase>& row) { return std::string(row.param.name); });

// Pairs a device language and an account name with the font the label must pick.
struct AccountFontCase {
    const char* name;
    const char* language;
    const char* account;
    const char* font;
};

// Drawn for real: a label is made only where there is a renderer.
class AccountFontTest : public menutest::MainMenuTest, public ::testing::WithParamInterface<AccountFontCase> {
protected:
    void TearDown() override {
        // The language is set through a static call and would outlive the test, so it is replaced
        // before the next row runs.
        ZelkUtil::setCurrentLanguageCode("");
        menutest::MainMenuTest::TearDown();
    }
};

TEST_P(AccountFontTest, TheAccountNameIsDrawnWithAFontThatHasItsLetters) {
    ZelkUtil::setCurrentLanguageCode(GetParam().language);
    ZelkScene* host = run(ZelkScene::create());
    VornSettings* popup = VornSettings::create(nullptr, true);
    popup->showPopup(host, 500);
    stepSeconds(0.45f);
    answerAccount(1, GetParam().account, true);
    // The cast gives null both for a missing node and for one that is not a label, so the single
    // assertion covers both.
    auto* label = dynamic_cast<glanport::Label*>(node(popup->getLayout(), "email"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), GetParam().account);
    EXPECT_EQ(label->getFontName(), GetParam().font);
    // Matching the font name is not enough: the file must also resolve in the pack and load in the
    // rasterizer, or the name could not be drawn.
    const std::string path = glanport::FileUtils::getInstance()->fullPathForFilename(label->getFontName());
    ASSERT_FALSE(path.empty()) << "the pack holds " << label->getFontName();
    EXPECT_TRUE(glanport::FontRasterizer::getInstance()->loadFont(path)) << path;
}

// Either the language or the letters can call for the CJK font: a Latin name gets it under "ko",
// and a Hangul name gets it under "en".
INSTANTIATE_TEST_SUITE_P(
    Accounts, AccountFontTest,
    ::testing::Values(
        AccountFontCase{"LatinNameInEnglish", "en", "mum@example.org", VornSettings::kLatinFont},
        AccountFontCase{"LatinNameInKorean", "ko", "mum@example.org", VornSettings::kCjkFont},
        AccountFontCase{"HangulNameInEnglish", "en", "\xea\xb9\x80\xeb\xaf\xbc\xec\x88\x98",
                        VornSettings::kCjkFont},
        AccountFontCase{"KanaNameInSpanish", "es", "\xe3\x81\x95\xe3\x81\x8f\xe3\x82\x89",
                        VornSettings::kCjkFont},
        AccountFontCase{"HanNameInChinese", "zh", "\xe7\x8e\x8b\xe8\x8a\xb3", VornSettings::kCjkFont}),
    [](const ::testing::TestParamInfo<AccountFontCase>& row) { return std::string(row.param.name); });

TEST_F(SettingsPopupTest, WithoutTheAccountServiceAnAnswerLeavesTheLayoutAlone) {
    VornSettings* popup = openVorn(false);
    Node* terms = node(popup->getLayout(), "terms");
    ASSERT_NE(terms, nullptr);
    // The same answer hides "terms" in the layout with the account part, so its staying visible
    // here shows the answer was not applied.
    answerAccount(1, "mum@example.org", true);
    EXPECT_TRUE(terms->isVisible());
}

TEST_F(SettingsPopupTest, WithTheSingleLocaleBothArrowsAreDisabled) {
    VornSettings* popup = openVorn(true);
    for (const char* arrow : {"locale_left", "locale_right"}) {
        auto* item = dynamic_cast<glanport::MenuItem*>(node(popup->getLayout(), arrow));
        ASSERT_NE(item, nullptr) << arrow;
        EXPECT_FALSE(item->isEnabled()) << arrow;
    }
    EXPECT_EQ(popup->getSelectedLocale(), "en");
    // Called directly because the disabled arrows would not pass a press on. With one locale, a
    // step either way ends on the same one.
    popup->changeToRightLocale();
    popup->changeToLeftLocale();
    EXPECT_EQ(popup->getSelectedLocale(), "en");
}

struct PageCase {
    const char* button;
    std::vector<std::string> calls;
};

class PageButtonTest : public SettingsPopupTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageButtonTest, EachButtonOpensItsPageOnceForTwoQuickTaps) {
    VornSettings* popup = openVorn(true);
    // Restarts the recording so the checkAuthorized call made on opening is not counted among the
    // button's calls.
    jvmtest::host::installRecording();
    Node* button = node(popup->getLayout(), GetParam().button);
    ASSERT_NE(button, nullptr);
    press(button);
    press(button);
    std::vector<std::string> calls = callsStartingWith("MembershipProxy");
    // Property writes are appended after the membership calls, so the expected list is grouped by
    // kind and says nothing about the order between the two groups.
    for (const std::string& stored : callsStartingWith("KivGameProperty")) {
        calls.push_back(stored);
    }
    EXPECT_EQ(calls, GetParam().calls);
    // Both taps make their sound; only the page call is held back for the second one.
    EXPECT_EQ(sounds("playEffect").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageButtonTest,
                         ::testing::Values(PageCase{"btn_signin", {"MembershipProxy.signIn()"}},
                                           PageCase{"btn_signup", {"MembershipProxy.signUp()"}},
                                           PageCase{"myinfo", {"MembershipProxy.myInfo()"}},
                                           PageCase{"privacy", {"MembershipProxy.privacyEn()"}},
                                           PageCase{"opensource", {"MembershipProxy.openSourceLicense()"}},
                                           PageCase{"terms", {"MembershipProxy.termsAndConditions()"}},
                                           PageCase{
                                               "signout",
                                               {"MembershipProxy.signOut()",
                                                "KivGameProperty.setBool(\"vorn_authorized\", false)"}}));

TEST_F(SettingsPopupTest, ThePrivacyButtonOpensTheKoreanPageForAKoreanDevice) {
    // Set before the popup is created, so it holds whether the language is read then or at the
    // press.
    answer("GlanportHelper", "getPreferredLanguageAndRegions", {"ko-KR"});
    VornSettings* popup = openVorn(true);
    press(node(popup->getLayout(), "privacy"));
    EXPECT_EQ(callsStartingWith("MembershipProxy.privacy"),
              std::vector<std::string>{"MembershipProxy.privacyKo()"});
}

TEST_F(SettingsPopupTest, BackClosesTheAccountPopupAndItHearsNoMoreAnswers) {
    VornSettings* popup = openVorn(true);
    // Closing takes the popup off its parent, which may drop the last reference. This one keeps it
    // valid for the checks below, and the release at the end balances it.
    popup->retain();
    EXPECT_TRUE(pressBack());
    step();
    EXPECT_EQ(popup->getParent(), nullptr);
    answerAccount(1, "mum@example.org", true);
    EXPECT_FALSE(popup->isSignedIn());
    popup->release();
}

class SettingsOnTheMenuTest : public menutest::MainMenuTest {
protected:
    // Finds the first direct child of the menu of type P, or null when there is none, which the
    // tests read as that popup being closed or never opened.
    template <class P>
    static P* popupOn(glanport::Node* menu) {
        for (Node* child : menu->getChildren()) {
            if (auto* popup = dynamic_cast<P*>(child)) {
                return popup;
            }
        }
        return nullptr;
    }
};

TEST_F(SettingsOnTheMenuTest, RateAsksTheMenuWhichPutsTheGateInFrontOfTheStoreAndSocialDoesNothing) {
    MainMenuScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    PopupSettings* popup = PopupSettings::create(menu);
    popup->showPopup(menu, 500);
    stepSeconds(0.45f);
    ASSERT_NE(popup->getLayout(), nullptr);
    // Social is pressed before rate, so a gate found later can only come from the rate button.
    press(node(popup->getLayout(), "btn_social"));
    step();
    EXPECT_EQ(popupOn<PopupKidsLock>(menu), nullptr);
    press(node(popup->getLayout(), "btn_rate"));
    step();
    PopupKidsLock* gate = popupOn<PopupKidsLock>(menu);
    ASSERT_NE(gate, nullptr) << "the store page is behind the gate";
    // The gate is closed first so that the Back press below reaches the settings beneath it.
    gate->onClickCloseBtn(nullptr);
    step(2);
    EXPECT_TRUE(pressBack());
    step();
    EXPECT_EQ(popupOn<PopupSettings>(menu), nullptr) << "Back closes the settings";
}

TEST_F(SettingsOnTheMenuTest, ThePassedGateOpensTheStoreWithTheSettingsStillOpenBeneath) {
    AppController app;
    // These two values must come back as the first two arguments of installApp.
    app.setKey2Str("publishstore", "brennik");
    app.setKey2Str("marketid", "wimblet.phonics");
    MainMenuScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    // A failed ASSERT leaves the test early, so a RetainPtr is used: it releases the popup on
    // every way out and keeps it valid after Back closes it.
    const glanport::RetainPtr<PopupSettings> popup(PopupSettings::create(menu));
    popup->showPopup(menu, 500);
    stepSeconds(0.45f);
    ASSERT_NE(popup->getLayout(), nullptr);
    press(node(popup->getLayout(), "btn_rate"));
    step();
    PopupKidsLock* gate = popupOn<PopupKidsLock>(menu);
    ASSERT_NE(gate, nullptr);
    stepSeconds(0.45f);
    // The gate supplies its own answer, and each digit is also the tag of the button to press, in
    // order.
    for (int digit : gate->getAnswer()) {
        press(buttonWithTag(gate->getLayout(), digit));
    }
    stepSeconds(0.5f);

    EXPECT_EQ(popupOn<PopupKidsLock>(menu), nullptr);
    EXPECT_EQ(callsStartingWith("KivGameAppLaunch.installApp"),
              std::vector<std::string>{
                  "KivGameAppLaunch.installApp(\"brennik\", \"wimblet.phonics\", \"\", \"\")"});
    EXPECT_EQ(popup->getParent(), menu);
    EXPECT_TRUE(popup->isKeypadEnabled());
    // Back belongs to one layer at a time: passing the gate hands it to the settings, not to the
    // menu.
    EXPECT_FALSE(menu->isKeypadEnabled()) << "the settings still hold the menu's Back";
    EXPECT_TRUE(pressBack());
    step();
    EXPECT_EQ(popup->getParent(), nullptr) << "Back closes the settings";
    // The same Back press must not go on to the menu and leave its scene.
    EXPECT_EQ(glanport::Director::getInstance()->getRunningScene(), menu);
}

TEST_F(SettingsOnTheMenuTest, ChangingTheLocaleStoresItAndLetsTheMenuRefresh) {
    MainMenuScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    VornSettings* popup = VornSettings::create(menu, true);
    popup->showPopup(menu, 500);
    stepSeconds(0.45f);
    // Only writes made by the locale change are counted from here. The step lands on "en" again,
    // yet it still stores the locale once.
    jvmtest::host::installRecording();
    popup->changeToRightLocale();
    EXPECT_EQ(popup->getSelectedLocale(), "en");
    EXPECT_EQ(callsStartingWith("KivGameProperty.setString").size(), 1u);
}

}  // namespace
