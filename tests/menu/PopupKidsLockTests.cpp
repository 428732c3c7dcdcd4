/*
 * Drives the digit-entry gate popup on a bare running scene and checks what it tells its handler,
 * when, and how often. Gates opened through the fixture get known digits in place of the drawn
 * ones. Tests press the numeral keys, then move the director on by frames of 1/60 s, because
 * judging, shaking and removal happen over later frames. The handler keeps its answers as text in
 * order, so a late, missing or second answer shows in a plain list comparison.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "Classes/menu/PopupEntrance.h"
#include "Classes/menu/PopupKidsLock.h"
#include "engine/base/RetainPtr.h"
#include "engine/layer/LayerColor.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkScene.h"
#include "tests/menu/MenuSceneTestSupport.h"

namespace {

using glanport::Node;
using menutest::MenuSceneTest;

constexpr const char* kButtonSound = "sound/main/button.mp3";

// Turns an answer into a string such as "passed setting"; since nothing is overwritten, an answer
// given twice shows as two entries.
struct RecordingGateHandler : KidsLockProxyHandler {
    void onKidsLockProxy_OnKidsLockResult(bool passed, std::string reason) override {
        results.push_back((passed ? "passed " : "failed ") + reason);
    }
    std::vector<std::string> results;
};

class PopupKidsLockTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        host = run(ZelkScene::create());
    }

    PopupKidsLock* openGate(const std::array<int, 3>& digits, const std::string& reason = "setting") {
        PopupKidsLock* gate = PopupKidsLock::create(reason, &handler);
        if (gate == nullptr) {
            ADD_FAILURE() << "no gate";
            return nullptr;
        }
        gate->setAnswer(digits);
        gate->showPopup(host, 500);
        step();
        // Drops whatever was recorded while opening, so sound checks count from the shown gate on.
        clearSounds();
        return gate;
    }

    // Taps the numeral keys of the layout, one per digit.
    static void enter(PopupKidsLock* gate, const std::vector<int>& digits) {
        // A key carries its digit as integer tag. No frame runs between presses, so a whole
        // attempt lands at one moment of frame time.
        for (int digit : digits) {
            glanport::MenuItem* key = buttonWithTag(gate->getLayout(), digit);
            ASSERT_NE(key, nullptr) << "no key " << digit;
            press(key);
        }
    }

    static size_t picturesIn(Node* slot) { return slot == nullptr ? 0 : slot->getChildrenCount(); }

    // The three word pictures and two commas of the question, as the files they show.
    static size_t questionPictureCount(PopupKidsLock* gate) {
        Node* holder = gate->getQuestionHolder();
        // The holder must contain exactly one row. With an old row left beside a new one the count
        // is 0, so an expected 5 also proves that the question was replaced, not stacked.
        if (holder == nullptr || holder->getChildrenCount() != 1) {
            return 0;
        }
        return holder->getChildren().at(0)->getChildrenCount();
    }

    ZelkScene* host = nullptr;
    RecordingGateHandler handler;
};

TEST_F(PopupKidsLockTest, DigitsAreDrawnIndependentlyFromZeroToNineAndMayRepeat) {
    std::set<int> seen;
    int withRepeat = 0;
    for (int i = 0; i < 300; ++i) {
        PopupKidsLock* gate = PopupKidsLock::create("setting", &handler);
        ASSERT_NE(gate, nullptr);
        const std::array<int, 3> answer = gate->getAnswer();
        for (int digit : answer) {
            ASSERT_GE(digit, 0);
            ASSERT_LE(digit, 9);
            seen.insert(digit);
        }
        withRepeat += (answer[0] == answer[1] || answer[1] == answer[2] || answer[0] == answer[2]) ? 1 : 0;
    }
    // 300 gates give 900 digits. With even odds a given digit is absent with a chance of 0.9^900,
    // and a gate has a repeat with a chance of 1 - 0.9 * 0.8 = 0.28, about 84 gates, so both
    // checks hold in practice without a fixed seed.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_GT(withRepeat, 0);
}

TEST_F(PopupKidsLockTest, AGateWithoutAHandlerIsNotMade) {
    EXPECT_EQ(PopupKidsLock::create("setting", nullptr), nullptr);
}

TEST_F(PopupKidsLockTest, EntranceDimsTakesEveryTouchAndSpringsTheLayoutToTheWindowHeight) {
    // The reset for the new window ends SetUp's scene, so a new host has to run before a gate can
    // be shown.
    glanport::Director::getInstance()->reset();
    setWindow(2048, 1536);
    host = run(ZelkScene::create());
    PopupKidsLock* gate = openGate({1, 2, 3});
    glanport::LayerColor* backdrop = PopupEntrance::backdropOf(gate);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->hasTagStr(ZelkScene::kTagTouchable));
    EXPECT_EQ(backdrop->getOpacity(), 128);
    ASSERT_NE(gate->getLayout(), nullptr);
    Node* holder = gate->getLayout()->getParent();
    EXPECT_EQ(holder->getParent(), backdrop);
    EXPECT_EQ(holder->getPosition(), glanport::Vec2(1024, 768));
    // The layout has its final scale from the start; the springing is done by its holder, which is
    // under a tenth of its size one frame after opening and settles at exactly 1 within 0.45 s.
    EXPECT_FLOAT_EQ(gate->getLayout()->getScale(), 2.0f);
    EXPECT_LT(holder->getScale(), 0.1f);
    stepSeconds(0.45f);
    EXPECT_FLOAT_EQ(holder->getScale(), 1.0f);
    EXPECT_EQ(questionPictureCount(gate), 5u);
}

struct RightAnswerCase {
    std::array<int, 3> digits;
};

class RightAnswerTest : public PopupKidsLockTest, public ::testing::WithParamInterface<RightAnswerCase> {};

TEST_P(RightAnswerTest, EveryMatchingKeyIsAcceptedAndThePassComesAfterThreeTenths) {
    PopupKidsLock* gate = openGate(GetParam().digits, "banner_word");
    // The gate removes itself when it is done; held here so the last check can still look at it.
    const glanport::RetainPtr<PopupKidsLock> keep(gate);
    const std::array<int, 3>& d = GetParam().digits;
    enter(gate, {d[0], d[1], d[2]});
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>(3, asPlayed(kButtonSound)));
    EXPECT_EQ(picturesIn(gate->getInputSlot(0)) + picturesIn(gate->getInputSlot(1)) +
                  picturesIn(gate->getInputSlot(2)),
              3u);
    // 17 frames are 0.283 s, just short of the 0.3 s delay, and 20 are 0.333 s, just past it,
    // which leaves room for rounding in the summed times. The 30 frames after that would reveal a
    // second answer.
    step(17);
    EXPECT_TRUE(handler.results.empty());
    step(3);
    EXPECT_EQ(handler.results, std::vector<std::string>{"passed banner_word"});
    step(30);
    EXPECT_EQ(gate->getParent(), nullptr);
    EXPECT_EQ(handler.results.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Digits, RightAnswerTest,
                         ::testing::Values(RightAnswerCase{{7, 7, 7}}, RightAnswerCase{{0, 0, 0}},
                                           RightAnswerCase{{0, 9, 0}}, RightAnswerCase{{4, 1, 8}}));

TEST_F(PopupKidsLockTest, AWrongDigitShowsOnlyAtTheThirdThenTheSameQuestionComesBackEmpty) {
    PopupKidsLock* gate = openGate({3, 5, 8});
    // Marks the row now shown; the mark being gone after the shake proves a rebuild, though the
    // digits are the same.
    gate->getQuestionHolder()->getChildren().at(0)->addTagStr("first question");
    // 9 is already wrong against 3, yet no failure is counted until the third key.
    enter(gate, {9, 5});
    EXPECT_EQ(gate->getInputPos(), 2);
    EXPECT_EQ(gate->getFailures(), 0);
    enter(gate, {8});
    EXPECT_EQ(gate->getInputPos(), 3);
    EXPECT_EQ(gate->getFailures(), 1);
    const glanport::Vec2 rest = gate->getLayout()->getPosition();
    step(2);
    EXPECT_NE(gate->getLayout()->getPosition(), rest) << "the layout shakes";
    stepSeconds(0.5f);
    EXPECT_EQ(gate->getLayout()->getPosition(), rest);
    EXPECT_EQ(gate->getInputPos(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(picturesIn(gate->getInputSlot(i)), 0u);
    }
    EXPECT_EQ(node(gate->getQuestionHolder(), "first question"), nullptr) << "built afresh";
    EXPECT_EQ(questionPictureCount(gate), 5u);
    EXPECT_EQ((gate->getAnswer()), (std::array<int, 3>{3, 5, 8}));
    EXPECT_TRUE(handler.results.empty());
}

TEST_F(PopupKidsLockTest, KeysDuringTheSuccessDelayOrTheShakeAreIgnoredWithoutASound) {
    PopupKidsLock* gate = openGate({1, 1, 1});
    enter(gate, {2, 2, 2});
    clearSounds();
    // These are the right digits, pressed during the shake. Slot 0 keeping a single picture shows
    // they were not added to the wrong attempt.
    enter(gate, {1, 1, 1});
    step(10);
    enter(gate, {1});
    EXPECT_TRUE(sounds("playEffect").empty());
    EXPECT_EQ(picturesIn(gate->getInputSlot(0)), 1u);
    stepSeconds(0.5f);
    enter(gate, {1, 1, 1});
    clearSounds();
    // 10 frames are 0.167 s, inside the success delay; the later 0.3 s carries the total past it.
    step(10);
    enter(gate, {5});
    EXPECT_TRUE(sounds("playEffect").empty());
    stepSeconds(0.3f);
    EXPECT_EQ(handler.results, std::vector<std::string>{"passed setting"});
}

struct AttemptsCase {
    int wrongAttempts;
    bool thenRight;
    std::vector<std::string> results;
};

class AttemptsTest : public PopupKidsLockTest, public ::testing::WithParamInterface<AttemptsCase> {};

TEST_P(AttemptsTest, TheThirdWrongAttemptFailsAndARightOneBeforeItPasses) {
    PopupKidsLock* gate = openGate({6, 0, 2});
    for (int i = 0; i < GetParam().wrongAttempts; ++i) {
        enter(gate, {6, 0, 3});
        // Covers the shake and the emptying of the slots. Without this wait the next attempt's
        // keys would be ignored and no attempt counted.
        stepSeconds(0.55f);
    }
    if (GetParam().thenRight) {
        enter(gate, {6, 0, 2});
        stepSeconds(0.35f);
    }
    EXPECT_EQ(handler.results, GetParam().results);
    step(5);
    EXPECT_EQ(handler.results, GetParam().results);
}

INSTANTIATE_TEST_SUITE_P(Attempts, AttemptsTest,
                         ::testing::Values(AttemptsCase{3, false, {"failed setting"}},
                                           AttemptsCase{2, false, {}},
                                           AttemptsCase{1, true, {"passed setting"}},
                                           AttemptsCase{2, true, {"passed setting"}}));

TEST_F(PopupKidsLockTest, CloseButtonCancelsWithTheButtonSoundAndBackWithout) {
    PopupKidsLock* gate = openGate({1, 2, 3});
    Node* close = node(gate->getLayout(), "btn_close");
    ASSERT_NE(close, nullptr);
    press(close);
    EXPECT_EQ(handler.results, std::vector<std::string>{"failed setting"});
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{asPlayed(kButtonSound)});

    handler.results.clear();
    // Lets the first gate leave before the next one opens; openGate then clears the sounds, so the
    // last check concerns back alone.
    step();
    openGate({1, 2, 3});
    EXPECT_TRUE(pressBack());
    EXPECT_EQ(handler.results, std::vector<std::string>{"failed setting"});
    EXPECT_TRUE(sounds("playEffect").empty());
}

TEST_F(PopupKidsLockTest, OnlyTheFirstEndingAnswersEvenBeforeTheRemovalHasRun) {
    PopupKidsLock* gate = openGate({1, 2, 3});
    // The gate is still called after its removal, so it must outlive its parent's hold; the
    // release at the end pairs with this.
    gate->retain();
    gate->onClickCloseBtn(nullptr);
    gate->keyBackClicked();
    gate->onSuccess();
    EXPECT_EQ(handler.results, std::vector<std::string>{"failed setting"});
    step();
    EXPECT_EQ(gate->getParent(), nullptr);
    gate->onClickCloseBtn(gate);
    EXPECT_EQ(handler.results.size(), 1u);
    gate->release();
}

TEST_F(PopupKidsLockTest, ClosingWhileJudgingAnswersOnceAndStopsTheJudging) {
    // The right attempt is caught in the success delay, the wrong one in the shake, both 3 frames
    // in. The second that follows outlasts either, so judging left running would add another
    // answer.
    for (const std::vector<int>& attempt : {std::vector<int>{1, 2, 3}, std::vector<int>{3, 2, 1}}) {
        handler.results.clear();
        PopupKidsLock* gate = openGate({1, 2, 3});
        enter(gate, attempt);
        step(3);
        EXPECT_TRUE(pressBack());
        stepSeconds(1.0f);
        EXPECT_EQ(handler.results, std::vector<std::string>{"failed setting"});
    }
}

TEST_F(PopupKidsLockTest, LeavingStopsEveryEffect) {
    PopupKidsLock* gate = openGate({1, 2, 3});
    gate->onClickCloseBtn(gate);
    // Cleared after the click, so the one stop counted comes from the next frame and not from the
    // click itself.
    clearSounds();
    step();
    EXPECT_EQ(sounds("stopAllEffects").size(), 1u);
}

TEST(PopupKidsLockQuestion, PicturesSitOnWholePointsAndTheRowIsTheWholeNumberSumWide) {
    // Each width loses its fraction before it is added: 10 + 5 + 20 + 5 + 30 = 70, where the plain
    // sum is 73.2. A picture starts at the sum of those before it, and its left anchor makes that
    // its left edge.
    const std::vector<float> widths = {10.6f, 5.5f, 20.7f, 5.5f, 30.9f};
    std::vector<glanport::Sprite*> pictures;
    for (float width : widths) {
        glanport::Sprite* sprite = glanport::Sprite::create();
        sprite->setContentSize(glanport::Size(width, 12));
        pictures.push_back(sprite);
    }
    Node* row = PopupKidsLock::makeQuestionRow(pictures);
    EXPECT_FLOAT_EQ(row->getContentSize().width, 70.0f);
    EXPECT_FLOAT_EQ(row->getContentSize().height, 0.0f);
    EXPECT_EQ(row->getAnchorPoint(), glanport::Vec2(0.5f, 0.5f));
    const std::vector<float> expectedX = {0, 10, 15, 35, 40};
    ASSERT_EQ(row->getChildrenCount(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(pictures[i]->getPosition().x, expectedX[i]) << i;
        EXPECT_EQ(pictures[i]->getAnchorPoint(), glanport::Vec2(0, 0.5f));
    }
}

}  // namespace
