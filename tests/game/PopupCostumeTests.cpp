/*
 * Checks which costumes the reward popup offers and what happens once one is picked. The offer is
 * drawn from stored flags and is tested first on its own, without a scene. The popup tests then
 * open it over a running word game, choose a slot and leave by Close or Show. Both store the
 * choice, then go on to the next game or to the face select scene; without a choice Close stores
 * nothing. The store is played by prepared answers and its calls are recorded, so the answers must
 * be in place before the popup opens.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/face/FaceSelect.h"
#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameWord.h"
#include "Classes/game/PopupCostume.h"
#include "engine/scene/TransitionScene.h"
#include "tests/game/GameSceneTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;
using jvmtest::host::answer;

// What the store answers for "gotcostume01" .. "gotcostume11", in that order (the bear comes with the app).
jvmtest::Texts earnedFlags(const std::set<int>& notEarned) {
    // Entry i - 1 belongs to costume i, since costume 0 is not asked for. For {3, 9} the result
    // has 11 texts, of which the third and the ninth are "false".
    jvmtest::Texts flags;
    for (int i = 1; i < PopupCostume::kCostumeCount; ++i) {
        flags.push_back(notEarned.count(i) ? "false" : "true");
    }
    return flags;
}

class PopupCostumeOfferTest : public HostTest {};

TEST_F(PopupCostumeOfferTest, NotEarnedCostumesComeFirstAndEarnedOnesFillTheRow) {
    struct Case {
        const char* name;
        std::set<int> notEarned;
    };
    // The offer has at least three entries and grows with the costumes not yet earned: 0, 1 or 2
    // left give 3, while 11 left give 11.
    const Case cases[] = {
        {"none left", {}},
        {"one left", {7}},
        {"two left", {3, 9}},
        {"all but the first left", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The draw is random, so a single pass could miss a bad order. The answers are set again
        // for each draw so that it starts from the first flag.
        for (int draw = 0; draw < 10; ++draw) {
            answer("KivGameProperty", "getBool", earnedFlags(c.notEarned));
            const std::vector<int> offer = PopupCostume::getRewardCostumeIdxs();
            ASSERT_EQ(offer.size(), std::max<size_t>(3, c.notEarned.size()));
            const std::set<int> distinct(offer.begin(), offer.end());
            EXPECT_EQ(distinct.size(), offer.size()) << "a costume offered twice";
            const size_t fresh = std::min<size_t>(3, c.notEarned.size());
            for (size_t slot = 0; slot < offer.size(); ++slot) {
                const bool isFresh = c.notEarned.count(offer[slot]) > 0;
                // The bound comes out as the number of not-earned costumes. With {7}, slot 0 must
                // hold 7 and slots 1 and 2 earned ones; with eleven left, no slot holds an earned
                // one.
                EXPECT_EQ(isFresh, slot < std::max(fresh, c.notEarned.size())) << "slot " << slot;
                EXPECT_GE(offer[slot], 0);
                EXPECT_LT(offer[slot], PopupCostume::kCostumeCount);
            }
        }
    }
}

TEST_F(PopupCostumeOfferTest, TheOrderIsShuffled) {
    std::set<std::vector<int>> orders;
    // With 3 and 9 left, the first two slots are (3, 9) or (9, 3) and the third is one of ten
    // earned costumes, which makes up to 20 orders. If both leads are equally likely, the chance
    // that 40 draws show just one of them is 2 * 0.5^40.
    for (int draw = 0; draw < 40; ++draw) {
        answer("KivGameProperty", "getBool", earnedFlags({3, 9}));
        orders.insert(PopupCostume::getRewardCostumeIdxs());
    }
    std::set<std::pair<int, int>> firstTwo;
    for (const std::vector<int>& order : orders) {
        firstTwo.insert({order[0], order[1]});
    }
    EXPECT_EQ(firstTwo.size(), 2u) << "both not-earned costumes lead sometimes";
    EXPECT_GT(orders.size(), 2u) << "the filling earned costume varies";
}

class PopupCostumeTest : public GameSceneTest {
protected:
    // Returns null when the game did not start, so callers check the result before using it. The
    // sounds are cleared last, so a test sees what follows the opening and not the opening itself.
    // Pass gameOut when the test also needs the game underneath.
    PopupCostume* open(GameWord** gameOut = nullptr) {
        auto* game = startGame<GameWord>(GameBaseScene::kKindWord, 0);
        if (game == nullptr) {
            return nullptr;
        }
        PopupCostume* popup = PopupCostume::create(game);
        popup->showPopup(game, 500);
        stepSeconds(0.5f);
        if (gameOut) {
            *gameOut = game;
        }
        clearSounds();
        return popup;
    }

    std::vector<std::string> voices() const { return spoken("sound/reward/"); }

    // This finder passes over hidden nodes, which the checks on btnShow and btnClose rely on, so a
    // hidden slot gives null.
    static Node* slot(PopupCostume* popup, int i) {
        return glanport::NodeFinder::find(popup, "spBtn" + std::to_string(i));
    }
};

TEST_F(PopupCostumeTest, OpeningDressesThreeCharactersStoppedAndHidesShowAndClose) {
    PopupCostume* popup = open();
    ASSERT_NE(popup, nullptr);
    // Eleven choices mean that all costumes but the first count as not earned here. Slot i shows
    // entry i of the choices, so the three slots take the first three.
    ASSERT_EQ(popup->getChoices().size(), 11u);
    for (int i = 0; i < 3; ++i) {
        Node* character = ZelkUtil::findFirstChildByTag(popup, "character" + std::to_string(i), false);
        ASSERT_NE(character, nullptr) << i;
        EXPECT_EQ(completedTimeline(character), "stop");
        EXPECT_FLOAT_EQ(character->getScale(), 0.7f);
        EXPECT_EQ(ZelkUtil::findFirstChildByTag(popup, "ccb" + std::to_string(i), false)->getChildrenCount(),
                  1u)
            << "the sample mark is replaced by the character";
    }
    EXPECT_EQ(glanport::NodeFinder::find(popup, "btnShow"), nullptr) << "hidden until a choice";
    EXPECT_EQ(glanport::NodeFinder::find(popup, "btnClose"), nullptr);
}

TEST_F(PopupCostumeTest, ChoosingMovesBetweenSlotsWithAVoiceAndTheChosenSlotIgnoresASecondTap) {
    PopupCostume* popup = open();
    ASSERT_NE(popup, nullptr);
    tapNode(slot(popup, 0));
    EXPECT_EQ(popup->getChosenSlot(), 0);
    ASSERT_EQ(voices().size(), 1u);
    // The voice is one of three, so the test accepts whichever was played.
    const std::set<std::string> allowed = {"sound/reward/awesome.mp3", "sound/reward/looksgreat.mp3",
                                           "sound/reward/amazing.mp3"};
    EXPECT_TRUE(allowed.count(voices()[0])) << voices()[0];
    Node* character0 = ZelkUtil::findFirstChildByTag(popup, "character0", false);
    EXPECT_EQ(runningTimeline(character0), "Default Timeline");
    EXPECT_NE(glanport::NodeFinder::find(popup, "btnShow"), nullptr);
    EXPECT_NE(glanport::NodeFinder::find(popup, "btnClose"), nullptr);

    tapNode(slot(popup, 0));
    EXPECT_EQ(voices().size(), 1u) << "the chosen slot again does nothing";

    tapNode(slot(popup, 2));
    EXPECT_EQ(popup->getChosenSlot(), 2);
    EXPECT_EQ(voices().size(), 2u);
    // Moving to another slot stops the character chosen before and takes the "selected" mark from
    // its button.
    EXPECT_EQ(runningTimeline(character0), "stop");
    EXPECT_FALSE(ZelkUtil::findFirstChildByTag(popup, "btn0", false)->hasTagStr("selected"));
    EXPECT_TRUE(ZelkUtil::findFirstChildByTag(popup, "btn2", false)->hasTagStr("selected"));
}

TEST_F(PopupCostumeTest, CloseStoresTheChoiceOnceAndMovesOnToTheNextGame) {
    GameWord* game = nullptr;
    PopupCostume* popup = open(&game);
    ASSERT_NE(popup, nullptr);
    // A Close that is refused must leave the popup usable, since the tap and the next Close below
    // depend on it.
    popup->onClickClose(nullptr);
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setInt(\"costumecnt\"").empty()) << "nothing chosen yet";
    tapNode(slot(popup, 1));
    const int costume = popup->getChoices()[1];
    stepSeconds(1.1f);
    popup->onClickClose(nullptr);
    // With the double click guard reset, the second Close gets through to the popup, whose own
    // state has to stop it. The Show after it must be refused as well.
    ZelkUtil::resetDoubleClickGuard();
    popup->onClickClose(nullptr);
    popup->onClickShow(nullptr);
    char got[64];
    // The number is padded to two digits: costume 7 gives gotcostume07.
    std::snprintf(got, sizeof got, "KivGameProperty.setBool(\"gotcostume%02d\", true)", costume);
    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"gotcostume"), std::vector<std::string>{got});
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"costumecnt\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"costumecnt\", 1)"});
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"selectedcostumeidx"),
              std::vector<std::string>{"KivGameProperty.setInt(\"selectedcostumeidx\", " +
                                       std::to_string(costume) + ")"});
    const std::vector<std::string> effects = sounds("playEffect");
    // Refused clicks are silent, so the four button calls of this test leave one button sound.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), GameBaseScene::kButtonSound), 1);
    // During the change a TransitionScene is the running scene, so the loop waits until both the
    // old game and the transition are gone. A cast made earlier would give null.
    for (int i = 0; i < 60 && (runningScene() == game ||
                               dynamic_cast<glanport::TransitionScene*>(runningScene()) != nullptr);
         ++i) {
        step();
    }
    auto* next = dynamic_cast<GameWord*>(runningScene());
    ASSERT_NE(next, nullptr);
    // Close leads from index 0 straight to index 1, without passing through face select.
    EXPECT_EQ(next->getIndex(), 1);
    EXPECT_FALSE(logged("FaceSelect::create"));
}

TEST_F(PopupCostumeTest, PickingAnEarnedCostumeStillCountsUpToTwelveAndIsWorn) {
    struct Case {
        const char* storedCount;
        std::vector<std::string> expectedCount;
    };
    // A stored count of 5 rises to 6 although the costume was already earned; at 12, the number of
    // costumes, no count is written.
    const Case cases[] = {{"5", {"KivGameProperty.setInt(\"costumecnt\", 6)"}}, {"12", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedCount);
        openScreen(kScreen720);
        // A new recording for each case keeps the first case's calls out of the second's counts.
        jvmtest::host::installRecording();
        answer("KivGameProperty", "getBool", {"true"});  // every costume earned
        answer("KivGameProperty", "getInt", {c.storedCount});
        ZelkUtil::resetDoubleClickGuard();
        PopupCostume* popup = open();
        ASSERT_NE(popup, nullptr);
        // The single "true" serves all eleven questions, and with nothing left to earn the offer
        // is three earned costumes.
        ASSERT_EQ(popup->getChoices().size(), 3u);
        tapNode(slot(popup, 0));
        popup->onClickShow(nullptr);
        EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"costumecnt\""), c.expectedCount);
        EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"selectedcostumeidx\"").size(), 1u);
        // Show opens the face select scene with this game's route, so that it goes on to the next game.
        for (int i = 0; i < 60 && dynamic_cast<FaceSelect*>(runningScene()) == nullptr; ++i) {
            step();
        }
        auto* faceSelect = dynamic_cast<FaceSelect*>(runningScene());
        ASSERT_NE(faceSelect, nullptr);
        EXPECT_EQ(faceSelect->getFrom(), "word|01|00");
    }
}

TEST_F(PopupCostumeTest, BackDoesNothingWhileThePopupIsOpen) {
    GameWord* game = nullptr;
    PopupCostume* popup = open(&game);
    ASSERT_NE(popup, nullptr);
    pressBack();
    // Gives a delayed close or scene change the time to show itself.
    stepSeconds(1.0f);
    EXPECT_EQ(popup->getParent(), game);
    EXPECT_EQ(runningScene(), game);
    EXPECT_TRUE(sounds("playEffect").empty());
}

TEST_F(PopupCostumeTest, SlotsAndButtonsAreTakenWhereTheyAreDrawnOnEveryScreen) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        openScreen(screen);
        // Started anew for each screen, because the last check expects exactly one stored costume.
        jvmtest::host::installRecording();
        ZelkUtil::resetDoubleClickGuard();
        PopupCostume* popup = open();
        ASSERT_NE(popup, nullptr);
        Node* background = ZelkUtil::findFirstChildByTag(popup, "btn2", false);
        // Opposite corners of the slot's picture in window coordinates, so that they can be held
        // against the window's edges and used for the tap.
        const glanport::Vec2 low = background->convertToWorldSpace(glanport::Vec2(0, 0));
        const glanport::Size size = background->getContentSize();
        const glanport::Vec2 high = background->convertToWorldSpace(glanport::Vec2(size.width, size.height));
        EXPECT_GE(low.x, 0);
        EXPECT_LE(high.x, windowSize().width);
        EXPECT_GE(low.y, 0);
        EXPECT_LE(high.y, windowSize().height);
        // A finger near the picture's lower corner chooses the slot.
        tapAt(glanport::Vec2(low.x + (high.x - low.x) * 0.15f, low.y + (high.y - low.y) * 0.1f));
        EXPECT_EQ(popup->getChosenSlot(), 2);
        // Close can be tapped from here on, as it stays hidden until a slot is chosen.
        ASSERT_TRUE(tapNode("btnClose"));
        step();
        EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool(\"gotcostume").size() == 1u);
    }
}

}  // namespace
}  // namespace gametest
