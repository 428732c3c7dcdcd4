/*
 * Taps through the agreement popup shown over the intro scene and checks the outcome in the calls
 * the recording host received. Ticking boxes and confirming should store one flag and hand the
 * intro over; following a link should first ask the host for a gate and open a page after a pass.
 * The host does not answer by itself: a test sends the gate's result back through the bridge when
 * it wants it, which lets it act while a gate is pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/AppController.h"
#include "Classes/menu/Intro.h"
#include "Classes/menu/PopupEntrance.h"
#include "Classes/menu/PopupServiceAgree.h"
#include "bridge/KidsLockProxy.h"
#include "bridge/MoviePlayerProxy.h"
#include "data/DataManager.h"
#include "engine/base/RetainPtr.h"
#include "engine/layer/LayerColor.h"
#include "framework/ZelkScene.h"
#include "tests/framework/SceneTouches.h"
#include "tests/menu/MenuSceneTestSupport.h"

namespace {

using glanport::Node;
using menutest::MenuSceneTest;

class PopupServiceAgreeTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        DataManager::shareInstance()->reset();
        intro = run(Intro::create());
        agreement = PopupServiceAgree::create(intro);
        ASSERT_NE(agreement, nullptr);
        // The checks read the popup and the intro after they have left the screen.
        _held = {glanport::RetainPtr<glanport::Ref>(intro), glanport::RetainPtr<glanport::Ref>(agreement)};
        agreement->showPopup(intro, 500);
        step();
        // The spring has to finish first, so that the nodes are at full scale and at rest when
        // they are tapped.
        stepSeconds(0.45f);
        // The pictures give the boxes and links their size; without a renderer they are given here.
        for (const char* name : {"checkbox_1", "checkbox_2", "checkbox_3", "read_more_1", "read_more_2",
                                 "read_more_3", "open_1", "open_2", "open_3", "btn_confirm"}) {
            Node* found = node(agreement->getLayout(), name);
            ASSERT_NE(found, nullptr) << name;
            found->setContentSize(glanport::Size(40, 40));
        }
    }
    void TearDown() override {
        // The scene is taken down while the held references still keep the intro and popup alive;
        // they are let go afterwards. The shared proxy and data manager outlive the test, so both
        // are cleared for the next one.
        glanport::Director::getInstance()->reset();
        _held.clear();
        MoviePlayerProxy::sharedInstance()->setHandler(nullptr);
        DataManager::shareInstance()->reset();
        MenuSceneTest::TearDown();
    }

    void tap(const std::string& name) {
        // Tests tap several times with no frames between, so the double-click guard is reset each
        // time to keep it from swallowing a tap.
        ZelkUtil::resetDoubleClickGuard();
        ASSERT_TRUE(zelktest::SceneTouches::tapNode(name));
    }

    // The host's gate answers its last request.
    void answerGate(bool passed) {
        const std::vector<std::string> gates = callsStartingWith("KidsLockProxy.showKidsLock");
        ASSERT_FALSE(gates.empty());
        const std::string& last = gates.back();
        // Takes the text between the first brackets of the recorded call: from
        // "KidsLockProxy.showKidsLock(7)" it cuts "7". The answer carries this number back, so it
        // belongs to that request. This relies on the call having a single argument.
        const std::string seq = last.substr(last.find('(') + 1, last.find(')') - last.find('(') - 1);
        jvmtest::host::deliver("wimblet/common/KidsLockProxy", "nativeSendKidsLockResult",
                               {passed ? "true" : "false", seq});
        jvmtest::host::drainQueue();
    }

    AppController _app;
    Intro* intro = nullptr;
    PopupServiceAgree* agreement = nullptr;
    std::vector<glanport::RetainPtr<glanport::Ref>> _held;
};

TEST_F(PopupServiceAgreeTest, ASkyBlueSheetTakesEveryTouchAndSpringsIn) {
    glanport::LayerColor* backdrop = PopupEntrance::backdropOf(agreement);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getColor(), glanport::Color3B(146, 219, 251));
    EXPECT_EQ(backdrop->getOpacity(), 255);
    EXPECT_TRUE(backdrop->hasTagStr(ZelkScene::kTagTouchable));
    EXPECT_FLOAT_EQ(agreement->getLayout()->getParent()->getScale(), 1.0f);
}

TEST_F(PopupServiceAgreeTest, ConfirmWorksOnlyWithAllThreeBoxesTicked) {
    tap("btn_confirm");
    tap("checkbox_1");
    tap("checkbox_2");
    EXPECT_TRUE(agreement->isAgreed(1) && agreement->isAgreed(2));
    EXPECT_FALSE(agreement->isConfirmEnabled());
    tap("btn_confirm");
    EXPECT_EQ(agreement->getParent(), intro);
    tap("checkbox_3");
    EXPECT_TRUE(agreement->isConfirmEnabled());
    tap("checkbox_2");
    EXPECT_FALSE(agreement->isConfirmEnabled());
    tap("btn_confirm");
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool").empty());
    EXPECT_FALSE(intro->hasHandedOver());

    tap("checkbox_2");
    tap("btn_confirm");
    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool"),
              std::vector<std::string>{"KivGameProperty.setBool(\"vorn_service_agree\", true)"});
    EXPECT_TRUE(intro->hasHandedOver());
    step();
    EXPECT_EQ(agreement->getParent(), nullptr);
    // Five box taps and four confirm taps make 9, so the three confirms that had no effect click
    // too.
    EXPECT_EQ(sounds("playEffect").size(), 9u) << "every tap clicks";
}

TEST_F(PopupServiceAgreeTest, BackDoesNothingWhileTheAgreementIsShown) {
    // With every box ticked a confirm would succeed, so this shows that back does not count as
    // one; it is consumed and the intro stays.
    tap("checkbox_1");
    tap("checkbox_2");
    tap("checkbox_3");
    EXPECT_TRUE(pressBack());
    step();
    EXPECT_EQ(agreement->getParent(), intro);
    EXPECT_EQ(glanport::Director::getInstance()->getRunningScene(), intro);
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool").empty());
}

// pages is the full list of page calls expected after the gate's answer; it is empty when the gate
// is failed.
struct LinkCase {
    const char* link;
    bool passed;
    std::vector<std::string> pages;
};

class ReadMoreTest : public PopupServiceAgreeTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ReadMoreTest, TheFullTextOpensOnlyThroughTheHostGateOneGateAtATime) {
    tap(GetParam().link);
    EXPECT_TRUE(agreement->isGatePending());
    // A second link tapped while the gate is pending asks for no new gate and does not replace the
    // first: after open_2 the page opened is still the second one.
    tap("read_more_1");
    EXPECT_EQ(callsStartingWith("KidsLockProxy.showKidsLock").size(), 1u);
    answerGate(GetParam().passed);
    EXPECT_FALSE(agreement->isGatePending());
    EXPECT_EQ(callsStartingWith("MembershipProxy"), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(
    Links, ReadMoreTest,
    ::testing::Values(LinkCase{"read_more_1", true, {"MembershipProxy.openServiceAgree1()"}},
                      LinkCase{"open_2", true, {"MembershipProxy.openServiceAgree2()"}},
                      LinkCase{"read_more_3", true, {"MembershipProxy.openServiceAgree3()"}},
                      LinkCase{"open_3", false, {}}));

TEST_F(PopupServiceAgreeTest, AGateAnswerAfterTheAgreementLeftReachesNobody) {
    tap("read_more_2");
    tap("checkbox_1");
    tap("checkbox_2");
    tap("checkbox_3");
    tap("btn_confirm");
    step();
    // The fixture still holds the popup, so it exists when this pass arrives; no page opens
    // because it has left the screen, not because it was destroyed.
    answerGate(true);
    EXPECT_TRUE(callsStartingWith("MembershipProxy").empty());
}

}  // namespace
