/*
 * Drives LocalUtil through its static functions: the popup stack, the loading indicator, scene
 * changes, toasts, shuffling and JSON reading. Results are read back from the node tree, the touch
 * flags, the recorded scene events or the running scene. Scene tests work on the `scene` and
 * `button` they inherit, and call step() to let scene changes and entrance animations advance.
 * Popup entries and the toast sender outlast a single call, so the fixture or the test itself has
 * to clear them before the next test starts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Classes/app/EventPopupChecker.h"
#include "Classes/app/LocalUtil.h"
#include "Classes/app/PopupLoading.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeCreate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "tests/framework/PopupHostTestSupport.h"

using glanport::Director;
using glanport::Layer;
using glanport::Node;
using namespace zelktest;

namespace {

// Gives the indicator only when exactly one hangs directly under the scene. None and two or more
// both give null, so one ASSERT_NE against null also proves there is no duplicate.
PopupLoading* loadingOn(Node* scene) {
    PopupLoading* found = nullptr;
    int count = 0;
    for (Node* child : scene->getChildren()) {
        if (auto* popup = dynamic_cast<PopupLoading*>(child)) {
            found = popup;
            ++count;
        }
    }
    return count == 1 ? found : nullptr;
}

// Adds the cleanup that LocalUtil's own state needs, on top of the popup host set up by the base.
class LocalUtilTests : public PopupHostTest {
protected:
    // hidePopup answers false once it has no live popup to close, which ends the loop. This runs
    // before the base tears down, while the nodes the popup entries refer to are still there.
    void TearDown() override {
        while (LocalUtil::hidePopup()) {
        }
        LocalUtil::hideLoading();
        PopupHostTest::TearDown();
    }
};

// A second showLoading must neither add a second node nor need a second hideLoading: one hide
// brings the button's touch back.
TEST_F(LocalUtilTests, LoadingShownTwiceOnOneSceneIsOneIndicator) {
    LocalUtil::showLoading();
    LocalUtil::showLoading();

    EXPECT_TRUE(LocalUtil::isNowLoading());
    ASSERT_NE(loadingOn(scene), nullptr);
    EXPECT_EQ(loadingOn(scene)->getZOrder(), LocalUtil::kPopupZOrder);
    EXPECT_FALSE(button->isTouchEnabled());

    LocalUtil::hideLoading();
    step();
    EXPECT_FALSE(LocalUtil::isNowLoading());
    // The indicator is a child of the scene while shown, so a count of one means nothing of it
    // stayed attached.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(button->isTouchEnabled());
}

// Back would normally be the user's way out, so the indicator has to stay up until the code that
// showed it hides it.
TEST_F(LocalUtilTests, LoadingIndicatorIgnoresBack) {
    LocalUtil::showLoading();
    pressBack();
    step();
    EXPECT_TRUE(LocalUtil::isNowLoading());
}

TEST_F(LocalUtilTests, ReplaceSceneShowsLoadingSilencesTheOldSceneAndChanges) {
    RecordingScene* next = RecordingScene::create();
    // Keeps the old scene alive over the change, so the pointer stays valid until the release at
    // the end of the test.
    scene->retain();
    LocalUtil::replaceScene(next);

    // These hold right after the call, before any step: the old scene already shows the indicator
    // and takes neither touches nor keys while the change is pending.
    EXPECT_TRUE(LocalUtil::isNowLoading());
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_FALSE(scene->isKeypadEnabled());
    step();

    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    // The indicator belonged to the old scene, so it counts as gone as soon as the new one runs,
    // without a hideLoading.
    EXPECT_FALSE(LocalUtil::isNowLoading());
    LocalUtil::hideLoading();  // the scene changed: nothing to close
    scene->release();
}

TEST_F(LocalUtilTests, ReplaceSceneDuringATransitionDoesNothing) {
    // One second is long enough for the transition to be still running after both steps of this
    // test.
    Director::getInstance()->replaceScene(glanport::TransitionScene::create(1.0f, RecordingScene::create()));
    step();
    Node* transition = Director::getInstance()->getRunningScene();
    ASSERT_NE(dynamic_cast<glanport::TransitionScene*>(transition), nullptr);

    LocalUtil::replaceScene(RecordingScene::create());
    step();

    EXPECT_EQ(Director::getInstance()->getRunningScene(), transition);
    // The request is refused before the indicator goes up; otherwise it would stay on a scene that
    // is not being replaced.
    EXPECT_FALSE(LocalUtil::isNowLoading());
}

TEST_F(LocalUtilTests, PopupStackRestoresOnlyWhatWasOnAndTakesEveryTouch) {
    // This layer's touch is off from the start. Hiding the popup must turn back on only what
    // showing it turned off, so the layer has to be off at the end as well.
    Layer* alreadyOff = Layer::create();
    scene->addChild(alreadyOff);
    Node* content = Node::create();
    content->setContentSize(glanport::Size(100, 100));
    LocalUtil::showPopup(content, true);

    EXPECT_TRUE(LocalUtil::isShowingPopup());
    EXPECT_FALSE(button->isTouchEnabled());
    EXPECT_TRUE(scene->isTouchEnabled());  // the host itself stays on
    // showPopup puts the content into a wrapper node and the wrapper into a layer. The wrapper
    // carries position and scale, the content sits at the wrapper's origin, and the layer carries
    // the z order and the dimming.
    Node* layer = content->getParent()->getParent();
    EXPECT_EQ(layer->getZOrder(), LocalUtil::kPopupZOrder);
    EXPECT_EQ(content->getParent()->getPosition(), glanport::Vec2(512, 384));
    EXPECT_EQ(content->getPosition(), glanport::Vec2::zero());
    // The entrance starts from nothing and has grown to full size after the 30 steps below.
    EXPECT_EQ(content->getParent()->getScale(), 0.0f);

    step(30);
    // 128 of 255 is about half opacity.
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_FLOAT_EQ(content->getParent()->getScale(), 1.0f);

    // hidePopup detaches the layer at once, without a step. The extra reference lets the test
    // still ask the layer for its parent.
    layer->retain();
    EXPECT_TRUE(LocalUtil::hidePopup());
    EXPECT_EQ(layer->getParent(), nullptr);
    layer->release();
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_FALSE(alreadyOff->isTouchEnabled());
    // The stack held one popup, so a second call finds nothing to close and says so.
    EXPECT_FALSE(LocalUtil::hidePopup());
}

// The scene's own touch targets lie under the popup's dim layer: a finger anywhere off the popup reaches none
// of them until the popup has gone.
TEST_F(LocalUtilTests, ATouchBehindAPopupReachesNothingUnderIt) {
    // The box covers the whole frame, so both taps below land on it, and without the popup they
    // would be recorded under its name.
    Node* behind = box("behind", 0, 0, kFrameWidth, kFrameHeight);
    behind->addTagStr(ZelkScene::kTagTouchable);
    scene->addChild(behind);
    Node* content = Node::create();
    content->setContentSize(glanport::Size(100, 100));
    LocalUtil::showPopup(content, false);
    // Lets the entrance finish, so the taps meet the popup in its settled state.
    step(30);

    tap(0, 100, 100);
    tap(1, 900, 700);
    for (const std::string& event : scene->events) {
        EXPECT_EQ(event.find("behind"), std::string::npos) << event;
    }

    // The second half is the control: an empty event list would pass the loop above, so the same
    // tap at (100, 100) must now reach the box. Clearing the events first makes sure that only
    // this tap can satisfy the check.
    ASSERT_TRUE(LocalUtil::hidePopup());
    step();
    scene->events.clear();
    tap(0, 100, 100);
    const auto reached = [](const std::string& event) { return event.find("behind") != std::string::npos; };
    EXPECT_TRUE(std::any_of(scene->events.begin(), scene->events.end(), reached))
        << ::testing::PrintToString(scene->events);
}

// An entry whose scene has been replaced stays on the stack until hidePopup meets it. That call
// drops the entry and answers false, since it closed nothing on screen.
TEST_F(LocalUtilTests, EntriesOfAGoneSceneAreDiscardedWithoutRestoring) {
    Layer* capture = nullptr;
    LocalUtil::showPopup(Node::create(), false);
    // The popup on show does not carry the capture tag, so the lookup finds nothing.
    capture = dynamic_cast<Layer*>(LocalUtil::getCapturePopup());
    EXPECT_EQ(capture, nullptr);
    Director::getInstance()->replaceScene(RecordingScene::create());
    step();

    // isShowingPopup still counts the stale entry here, so true does not prove that a popup is
    // visible on the running scene.
    EXPECT_TRUE(LocalUtil::isShowingPopup());
    EXPECT_FALSE(LocalUtil::hidePopup());
    EXPECT_FALSE(LocalUtil::isShowingPopup());
}

// Both entrances must end exactly where the content was placed, at full opacity. The slide moves
// the wrapper, while the fade works on the content node itself.
TEST_F(LocalUtilTests, SlideAndFadeEntrancesEndInPlace) {
    Node* slid = Node::create();
    slid->setPosition(10, 20);
    LocalUtil::showPopup(scene, slid, false, LocalUtil::PopupAnimationSlide);
    // The wrapper takes over the content's position and starts 768 lower: for (10, 20) that is
    // (10, -748), and it rises back to (10, 20).
    EXPECT_EQ(slid->getParent()->getPosition(), glanport::Vec2(10, 20 - 768));
    Node* faded = Node::create();
    LocalUtil::showPopup(scene, faded, false, LocalUtil::PopupAnimationFade);
    EXPECT_EQ(faded->getOpacity(), 0);

    step(30);

    EXPECT_EQ(slid->getParent()->getPosition(), glanport::Vec2(10, 20));
    EXPECT_EQ(faded->getOpacity(), 255);
}

// Two popups are up and only the later one is tagged, so the untagged one shown first has to be
// passed over.
TEST_F(LocalUtilTests, CapturePopupIsTheFirstTaggedLayer) {
    LocalUtil::showPopup(Node::create(), false);
    Node* content = Node::create();
    LocalUtil::showPopup(content, false);
    Node* layer = content->getParent()->getParent();
    layer->addTagStr(LocalUtil::kTagCapturePopup);

    EXPECT_EQ(LocalUtil::getCapturePopup(), layer);
}

// The duration does not reach the host: a message is just the key "toast" and the text. A null
// text is sent as an empty string, not dropped.
TEST(LocalUtilToast, BothFormsSendTheToastMessageToTheHost) {
    std::vector<std::pair<std::string, std::string>> sent;
    // The sender holds a reference to the local `sent`, so it is removed again before the test
    // returns.
    LocalUtil::setHostMessageSender(
        [&sent](const char* key, const char* value) { sent.emplace_back(key, value); });

    LocalUtil::showToast("saved", 2.0f);
    LocalUtil::showToast(nullptr, "again", 1.0f);
    LocalUtil::showToast(nullptr, 1.0f);
    LocalUtil::setHostMessageSender(nullptr);

    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{
                        {"toast", "saved"}, {"toast", "again"}, {"toast", ""}}));
}

// Many shuffles of the same values keep them all, and put every value at every place at least once: a
// shuffle that leaves the order alone, or never moves one end, fails here (the odds of a fair shuffle missing
// a place in 400 draws are below 1e-20).
TEST(LocalUtilHelpers, ShuffleKeepsTheValuesAndMovesEachEverywhere) {
    constexpr int kCount = 8;
    // Indexed as seen[value][place]; each of the 64 pairs must become true. One given pair is
    // missed in all 400 draws with odds of (7/8)^400, about 6e-24.
    bool seen[kCount][kCount] = {};
    for (int draw = 0; draw < 400; ++draw) {
        int values[kCount] = {0, 1, 2, 3, 4, 5, 6, 7};
        LocalUtil::shuffle(values, kCount);
        for (int place = 0; place < kCount; ++place) {
            // The range is asserted before the value is used as an index into `seen`, so a
            // corrupted value ends the test instead of writing outside the table.
            ASSERT_GE(values[place], 0);
            ASSERT_LT(values[place], kCount);
            seen[values[place]][place] = true;
        }
        // Sorting destroys the shuffled order, so it comes after the places were recorded.
        // Comparing the sorted values then catches a lost or doubled one.
        std::sort(std::begin(values), std::end(values));
        ASSERT_EQ(std::vector<int>(std::begin(values), std::end(values)),
                  (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
    for (int value = 0; value < kCount; ++value) {
        for (int place = 0; place < kCount; ++place) {
            EXPECT_TRUE(seen[value][place]) << value << " never came to place " << place;
        }
    }
    // A null array must be left alone even when the count is not zero.
    LocalUtil::shuffle(nullptr, 3);
}

TEST(LocalUtilHelpers, ParseJsonAcceptsCommentsAndRefusesBadOrMissingFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("localutil-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before parseJson opens it.
    std::ofstream(root / "good.json") << "// settings\n{ \"a\": 3 /* three */ }";
    std::ofstream(root / "bad.json") << "{ \"a\": ";
    glanport::FileUtils::getInstance()->setResourceRoot(root.string());

    Json::Value value;
    EXPECT_TRUE(LocalUtil::parseJson("good.json", &value));
    EXPECT_EQ(value["a"].asInt(), 3);
    EXPECT_FALSE(LocalUtil::parseJson("bad.json", &value));
    EXPECT_FALSE(LocalUtil::parseJson("missing.json", &value));

    // FileUtils is shared by the whole process, so its root is put back before the folder it
    // points to is deleted.
    glanport::FileUtils::getInstance()->resetToDefaults();
    fs::remove_all(root);
}

// JsonCpp reports nesting beyond its limit by throwing, not by a failed result. parseJson has to
// turn that into a plain false, as an escaping exception would end this test as a failure.
TEST(LocalUtilHelpers, ParseJsonRefusesTooDeepANestingWithoutThrowing) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("localutil-deep-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "deep.json") << std::string(5000, '[') << std::string(5000, ']');
    glanport::FileUtils::getInstance()->setResourceRoot(root.string());

    Json::Value value;
    EXPECT_FALSE(LocalUtil::parseJson("deep.json", &value));

    glanport::FileUtils::getInstance()->resetToDefaults();
    fs::remove_all(root);
}

}  // namespace

namespace {

// Both a scene and an event checker, so it can be the running scene and still be recognised
// through its second base. It counts how often it was asked.
class EventCheckingScene : public glanport::Scene, public EventPopupChecker {
public:
    static EventCheckingScene* create() { return glanport::createInitialized<EventCheckingScene>(); }
    void checkEvent() override { ++checks; }
    int checks = 0;
};

}  // namespace

// The same call is made with a plain scene running, where it must pass without effect, and with
// the checking scene running, which must be asked exactly once.
TEST_F(LocalUtilTests, EventPopupCheckReachesOnlyAMainMenuScene) {
    LocalUtil::showEventPopupIfEnable();  // the running scene checks no events: nothing to ask
    auto* menu = EventCheckingScene::create();
    Director::getInstance()->replaceScene(menu);
    step();
    LocalUtil::showEventPopupIfEnable();
    EXPECT_EQ(menu->checks, 1);
}
