/*
 * Opens popups over the running scene and checks who receives touches and the back key before,
 * during and after. A popup switches off the input of the nodes beneath it, remembers which ones
 * it changed and switches those back on when it leaves, so the tests compare flags on the scene,
 * its button and any popup underneath. Closing takes effect through the action system: a test
 * calls closePopup or presses back, then step(), and looks at the outcome after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/base/RetainPtr.h"
#include "framework/ZelkPopupScene.h"
#include "tests/framework/PopupHostTestSupport.h"

using glanport::Director;
using Strings = std::vector<std::string>;
using namespace zelktest;

namespace {

class ZelkPopupSceneTests : public PopupHostTest {
protected:
    void SetUp() override {
        PopupHostTest::SetUp();
        // The button listens for keys as well as touches, so the tests can tell whether a popup
        // restores both kinds of input. The base SetUp has to come first because it provides the
        // button.
        button->setKeypadEnabled(true);
    }

    // With null as the first argument the popup is hosted by the running scene, as the first test
    // confirms. No reference is taken for the caller, so a test that looks at a popup after its
    // removal must hold one itself.
    static ZelkPopupScene* show(ZelkPopupScene* popup) {
        popup->showPopup(nullptr, 500);
        return popup;
    }
};

TEST_F(ZelkPopupSceneTests, PopupSilencesEverythingBeneathAndRestoresItWhenRemoved) {
    ZelkPopupScene* popup = show(ZelkPopupScene::create());

    EXPECT_EQ(popup->getHostNode(), scene);
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_FALSE(button->isTouchEnabled());
    EXPECT_FALSE(button->isKeypadEnabled());
    EXPECT_TRUE(popup->isTouchEnabled());
    EXPECT_TRUE(touches()->isDelegateRegistered(popup));

    popup->closePopup();
    EXPECT_EQ(popup->getParent(), scene);  // removal waits for the next action step
    step();

    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_TRUE(button->isKeypadEnabled());
    // The flag alone would not bring touches back; the dispatcher must list the scene as a
    // delegate again.
    EXPECT_TRUE(touches()->isDelegateRegistered(scene));
}

TEST_F(ZelkPopupSceneTests, StackedPopupsRestoreExactlyWhatEachDisabled) {
    button->setKeypadEnabled(false);  // already off before any popup
    ZelkPopupScene* a = show(ZelkPopupScene::create());
    ZelkPopupScene* b = show(ZelkPopupScene::create());

    EXPECT_FALSE(a->isTouchEnabled());
    EXPECT_EQ(b->getDisabledTouchables().size(), 1u);  // only A: the rest was already off

    // B switched off A and nothing else, so closing B wakes A while the scene and the button stay
    // off on A's account.
    b->closePopup();
    step();
    EXPECT_TRUE(a->isTouchEnabled());
    EXPECT_TRUE(a->isKeypadEnabled());
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_FALSE(button->isTouchEnabled());

    a->closePopup();
    step();
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_TRUE(button->isTouchEnabled());
    // A found the keypad already off and therefore had nothing to restore; switching it on here
    // would change a state that was set before any popup.
    EXPECT_FALSE(button->isKeypadEnabled());
}

// A popup that leaves while a later one is still open must not wake what lies beneath the later one: it
// is closing when the next one opens (its removal waits for the next action step), or it is taken away
// from under the later one.
TEST_F(ZelkPopupSceneTests, PopupLeavingBeneathAnOpenOneLeavesTheRestSwitchedOffUntilTheTopOneCloses) {
    const std::vector<std::string> ways = {"closed before the next opens", "removed under the next"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        ZelkPopupScene* earlier = show(ZelkPopupScene::create());
        // The popup is examined after it has left the scene, when its parent no longer keeps it
        // alive.
        const glanport::RetainPtr<ZelkPopupScene> keepEarlier(earlier);
        ZelkPopupScene* later = nullptr;
        if (way == "closed before the next opens") {
            earlier->closePopup();
            // The order matters: the earlier popup is closing but still on the scene when the
            // later one opens, and the step after that removes it. The later popup thus finds the
            // scene and button already switched off by somebody else.
            later = show(ZelkPopupScene::create());
            step();
        } else {
            later = show(ZelkPopupScene::create());
            // This removal happens at once, without waiting for an action step.
            earlier->removeFromParentAndCleanup(true);
        }
        const glanport::RetainPtr<ZelkPopupScene> keepLater(later);
        ASSERT_EQ(earlier->getParent(), nullptr);

        EXPECT_FALSE(scene->isKeypadEnabled());
        EXPECT_FALSE(scene->isTouchEnabled());
        EXPECT_FALSE(button->isKeypadEnabled());
        EXPECT_FALSE(button->isTouchEnabled());
        EXPECT_TRUE(later->isKeypadEnabled());

        // Back reaches the top popup only; the scene beneath stays.
        EXPECT_TRUE(pressBack());
        step();
        EXPECT_EQ(later->getParent(), nullptr);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
        // The later popup gives back input that the earlier one had switched off, since the
        // earlier one left without doing so. The second round of the loop also starts from this
        // restored state.
        EXPECT_TRUE(scene->isKeypadEnabled());
        EXPECT_TRUE(scene->isTouchEnabled());
        EXPECT_TRUE(button->isKeypadEnabled());
        EXPECT_TRUE(button->isTouchEnabled());
    }
}

TEST_F(ZelkPopupSceneTests, CompletionActionRunsBeforeTheCallableAndBothBeforeRemoval) {
    Strings order;
    ZelkPopupScene* popup = ZelkPopupScene::create();
    popup->showPopupWithCallback(glanport::CallFunc::create([&order, popup] {
                                     order.push_back(popup->getParent() ? "action on screen" : "action gone");
                                 }),
                                 nullptr, 500);
    // Showing again with a callable keeps the action: a popup may carry both.
    popup->removeFromParent();
    popup->showPopupWithCallbackLambda([&order] { order.push_back("callable"); }, nullptr, 500);

    // Closing removes the popup from its parent, so a reference is held to read getParent()
    // afterwards.
    popup->retain();
    popup->closePopup();
    step();

    // "action on screen" proves that the popup still had its parent when the action ran, so
    // removal came later.
    EXPECT_EQ(order, (Strings{"action on screen", "callable"}));
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(ZelkPopupSceneTests, BackKeyClosesThePopupAndNotTheScene) {
    RecordingScene* second = RecordingScene::create();
    // With a second scene on the stack, a back key that got past the popup could pop it and bring
    // the first scene back, which the running-scene check would catch.
    Director::getInstance()->pushScene(second);
    step();
    ZelkPopupScene* popup = show(ZelkPopupScene::create());
    popup->retain();

    EXPECT_TRUE(pressBack());
    step();

    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    EXPECT_TRUE(second->isKeypadEnabled());
}

TEST_F(ZelkPopupSceneTests, PopupThatKeepsTouchesOnlyBlocksTheBackKey) {
    // With false as the first argument the touches beneath stay on, while the keypad listeners are
    // still switched off.
    show(ZelkPopupScene::create(false, true));

    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_FALSE(scene->isKeypadEnabled());
    EXPECT_FALSE(button->isKeypadEnabled());
}

TEST_F(ZelkPopupSceneTests, TouchesGoToThePopupNotTheSceneBeneath) {
    // Without this handler the event list would be empty whatever the popup did, and the check
    // below would prove nothing.
    scene->registerClickEvent(scene, "scene");
    ZelkPopupScene* popup = show(ZelkPopupScene::create());
    popup->registerTouchableNode(popup);

    tap(1, 10, 10);

    EXPECT_TRUE(scene->events.empty());
}

}  // namespace
