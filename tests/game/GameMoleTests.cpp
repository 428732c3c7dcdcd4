/*
 * Plays the balloon game through simulated taps and frame steps, then compares its tags,
 * animations, recorded sounds and drawn pixels with what a lesson should give. The fixture starts
 * a game for a sub-index, finds objects by tag and steps until one stands still, since a balloon
 * that is still rising ignores taps. The tests then tap, step a measured time and read the game's
 * getters and the audio log, which keeps growing until it is cleared. Words are numbered 0 to 23
 * in blocks of four, so word / 4 is the family and equals the sub-index of the lesson that teaches
 * it. Parameterised fixtures repeat the longer runs for the six lessons, four ways of leaving and
 * the listed screen sizes.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameMole.h"
#include "Classes/menu/MainMenuScene.h"
#include "base/strutil.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkString.h"
#include "tests/game/GameSceneTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;
using glanport::Vec2;

constexpr const char* kSpeechPrefix = "sound/mole/word/";
// Indexed by sub-index, in step with kLessons: entry 3 here is "ox" and entry 3 there is 13. The
// order also fixes the word numbers, as family f owns words 4f to 4f + 3, so reordering one table
// alone breaks the speech paths and the word checks.
const char* const kFamilies[] = {"an", "ad", "ip", "ox", "oo", "ch"};
constexpr int kLessons[] = {3, 5, 10, 13, 18, 22};

// Shared helpers for the balloon tests. They find objects by tag and timeline name instead of by
// hole, because the holes that rise and the one holding the right balloon are not fixed for a
// test.
class GameMoleTest : public GameSceneTest {
protected:
    GameMole* start(int subIndex) { return startGame<GameMole>(GameBaseScene::kKindBalloon, subIndex); }

    // Collects the pointers at the moment of the call. Tags change as balloons are tapped, so a
    // caller that needs the objects after a tap must keep the returned list and not ask again.
    static std::vector<Node*> tagged(GameMole* game, const char* tag) {
        std::vector<Node*> found;
        for (Node* object : game->getObjects()) {
            if (object->hasTagStr(tag)) {
                found.push_back(object);
            }
        }
        return found;
    }
    // Null means that the turn does not have exactly one right balloon: none and several both
    // count as failure, so callers assert on the result before using it.
    static Node* rightBalloon(GameMole* game) {
        const std::vector<Node*> found = tagged(game, GameMole::kTagRight);
        return found.size() == 1 ? found[0] : nullptr;
    }
    // Risen and not yet tapped.
    static std::vector<Node*> risen(GameMole* game) {
        std::vector<Node*> found;
        for (Node* object : game->getObjects()) {
            // Visibility alone would also count objects that were tapped and are still playing
            // their last animation; the touched tag leaves those out.
            if (object->isVisible() && !object->hasTagStr(GameMole::kTagTouched)) {
                found.push_back(object);
            }
        }
        return found;
    }
    // Reads the word number stored on the object as text. An object without one, such as a figure,
    // gives -1, which is no word's number; text that is not a number would make std::stoi throw.
    static int wordOf(Node* object) {
        auto* text = dynamic_cast<ZelkString*>(object->getUserObject(GameMole::kUserWordIndex));
        return text ? std::stoi(text->getString()) : -1;
    }
    // Both conditions matter: a rising balloon is visible but runs "up", and a tapped one runs
    // "pop" or "no".
    static bool standsStill(Node* object) {
        return object->isVisible() && runningTimeline(object) == "normal";
    }
    // Gives up after 120 steps, so a balloon that never settles fails the test instead of hanging
    // it. A fatal assertion here returns from this helper only; the calling test goes on to its
    // next line.
    void untilStill(Node* object) {
        for (int i = 0; i < 120 && !standsStill(object); ++i) {
            step();
        }
        ASSERT_TRUE(standsStill(object)) << runningTimeline(object);
    }
    // The picture the child sees: a balloon's body, or the figure.
    static Node* pictureOf(Node* object) {
        // The body is looked for first and the figure second, so one helper serves both sorts of
        // object. Taps aim at this child and not at the object's own position, which is that of
        // its hole.
        Node* balloon = ZelkUtil::findFirstChildByTag(object, "spBalloon", false);
        return balloon ? balloon : ZelkUtil::findFirstChildByTag(object, "spFigure", false);
    }
    static void tapObject(Node* object) { tapAt(glanport::NodeFinder::worldCentre(pictureOf(object))); }

    // Steps until the turn with this many right picks has its right balloon standing still.
    void untilTurn(GameMole* game, int picks) {
        // The pick count goes up by one for each turn, so it doubles as the turn number: 1 during
        // the first turn, 2 during the second. The loop is bounded at 600 steps.
        for (int i = 0; i < 600 && game->getRightPickCount() < picks; ++i) {
            step();
        }
        // Equality also catches a count that jumped past the wanted turn, which the loop condition
        // would accept.
        ASSERT_EQ(game->getRightPickCount(), picks);
        Node* right = rightBalloon(game);
        ASSERT_NE(right, nullptr);
        // The count changes before the new balloon has finished rising, so the wait for stillness
        // has to come after it; a tap made earlier would be ignored.
        untilStill(right);
        ASSERT_TRUE(game->isReady());
    }

    static std::string speech(int subIndex, const std::string& text) {
        // The folder joins the two-digit lesson number and the family: speech(3, "fox") gives
        // sound/mole/word/13_ox/fox.mp3, and speech(0, "an") gives sound/mole/word/03_an/an.mp3.
        return std::string(kSpeechPrefix) +
               strutil::format("%02d_%s/", kLessons[subIndex], kFamilies[subIndex]) + text + ".mp3";
    }
    // Takes a copy, so the game's own list keeps its order. That order is the order of play, and
    // other checks index into it.
    static std::vector<int> sorted(std::vector<int> values) {
        std::sort(values.begin(), values.end());
        return values;
    }
};

// The games are only built here, not run as scenes. Both ends of the range are tried: 6 and -1
// must give null.
TEST_F(GameMoleTest, TheFactoryBuildsTheBalloonGameForSubIndicesZeroToFive) {
    for (int sub = 0; sub < 6; ++sub) {
        auto* game = dynamic_cast<GameMole*>(GameBaseScene::create(5, sub, "main"));
        ASSERT_NE(game, nullptr) << sub;
        EXPECT_EQ(game->getKind(), 5);
        EXPECT_EQ(game->getIndex(), sub);
        EXPECT_EQ(game->getLessonNumber(), kLessons[sub]);
    }
    EXPECT_EQ(GameBaseScene::create(5, 6, "main"), nullptr);
    EXPECT_TRUE(logged("no balloon game for sub-index 6"));
    EXPECT_EQ(GameBaseScene::create(5, -1, "main"), nullptr);
}

// Each lesson: its family's four words are the right ones, every other family's words the decoys (without
// "choo" in the "oo" lesson); six hole fronts; a first turn of one right balloon, four wrong ones and a
// figure, of which three or four rise, the right one always; the family is spoken.
TEST_F(GameMoleTest, EachLessonLooksForItsFamilyAmongTheOtherFamiliesWords) {
    for (int sub = 0; sub < 6; ++sub) {
        SCOPED_TRACE(sub);
        // The screen is opened afresh and the audio log cleared for each lesson, so the check
        // further down can demand exactly one spoken file.
        openScreen(kScreen720);
        clearSounds();
        GameMole* game = start(sub);
        ASSERT_NE(game, nullptr);
        // The right words come in a varying order, so they are compared sorted. For sub-index 2
        // the block is 8, 9, 10, 11.
        EXPECT_EQ(sorted(game->getRightWords()),
                  (std::vector<int>{4 * sub, 4 * sub + 1, 4 * sub + 2, 4 * sub + 3}));
        std::vector<int> decoys;
        for (int w = 0; w < 24; ++w) {
            // Word 20 is choo. It belongs to the "ch" block, as 20 / 4 is 5, but it also ends in
            // "oo", so in lesson 4 it would be a second right answer among the decoys. That leaves
            // 24 - 4 - 1 = 19 decoys there and 20 elsewhere.
            if (w / 4 != sub && !(sub == 4 && w == 20)) {
                decoys.push_back(w);
            }
        }
        EXPECT_EQ(sorted(game->getDecoys()), decoys);
        EXPECT_EQ(game->getDecoys().size(), sub == 4 ? 19u : 20u);

        Node* holes = ZelkUtil::findFirstChildByTag(game->getPlayField(), "posObj", false);
        ASSERT_NE(holes, nullptr);
        ASSERT_EQ(holes->getChildrenCount(), 6u);
        for (int hole = 0; hole < 6; ++hole) {
            // The children are in hole order, and each front lies at a fixed offset from the place
            // where its hole's object stands.
            EXPECT_EQ(holes->getChildren().at(static_cast<size_t>(hole))->getPosition(),
                      GameMole::holePosition(hole) + Vec2(-1, -89));
        }

        const std::vector<Node*> objects = game->getObjects();
        ASSERT_EQ(objects.size(), 6u);
        EXPECT_EQ(tagged(game, "o").size(), 1u);
        EXPECT_EQ(tagged(game, "x").size(), 4u);
        EXPECT_EQ(tagged(game, "bv").size(), 1u);
        for (int hole = 0; hole < 6; ++hole) {
            Node* object = objects[static_cast<size_t>(hole)];
            // An object's place in the list, its tag and its hole are the same number, so code
            // that is handed an object can tell its hole from the tag alone.
            EXPECT_EQ(object->getTag(), hole);
            EXPECT_TRUE(object->hasTagStr("touchobj"));
            EXPECT_EQ(object->getPosition(), GameMole::holePosition(hole));
        }
        Node* right = rightBalloon(game);
        ASSERT_NE(right, nullptr);
        // The first turn takes the first entry of the play order; the whole-game test follows the
        // same list through the later turns.
        EXPECT_EQ(wordOf(right), game->getRightWords()[0]);
        EXPECT_EQ(runningTimeline(right), "up");
        for (Node* wrong : tagged(game, "x")) {
            // Integer division maps a word to its family: in lesson 1 words 4 to 7 give 1 and must
            // not turn up on a wrong balloon, while word 8 gives 2 and may.
            EXPECT_NE(wordOf(wrong) / 4, sub) << GameMole::wordOf(wordOf(wrong));
        }
        // Six objects exist in each turn, but the ones left in their holes are not counted as
        // risen, so this compares what can be seen with the number the game says it showed.
        EXPECT_EQ(static_cast<int>(risen(game).size()), game->getShownCount());
        EXPECT_TRUE(game->getShownCount() == 3 || game->getShownCount() == 4);
        EXPECT_TRUE(game->isReady());
        EXPECT_EQ(runningTimeline(game->getLight()), "normal");
        EXPECT_EQ(runningTimeline(game->getStar()), "0");
        EXPECT_EQ(spoken(kSpeechPrefix), std::vector<std::string>{speech(sub, kFamilies[sub])});
        if (sub == 0) {
            // The next lessons' games keep the same tune playing.
            EXPECT_EQ(sounds("playBackgroundMusic"), std::vector<std::string>{"sound/mole/bgm_game3.mp3"});
        }
        EXPECT_TRUE(game->getFamilyText()->isVisible());
        // Picture numbers start at 1, so sub-index 0 uses game03_main_txt_01.png. Lesson 5 is left
        // out because its picture depends on the word of the turn, which the whole-game test
        // checks.
        if (sub < 5) {
            EXPECT_EQ(game->getFamilyPicture(), strutil::format("game/03/game03_main_txt_%02d.png", sub + 1));
        }
    }
}

// A whole game of each lesson, played by its right answers: each turn speaks the family, the popped word
// and the word again when it is shown; the star counter counts the words; the fourth word completes.
class GameMoleWholeGameTest : public GameMoleTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameMoleWholeGameTest, FourRightPopsSpeakEachWordFillTheStarsAndComplete) {
    const int sub = GetParam();
    GameMole* game = start(sub);
    ASSERT_NE(game, nullptr);
    // Grows over the whole game and is compared with the full speech log after each turn, so a
    // missing, extra or misplaced word fails in the turn where it happens. The log must therefore
    // not be cleared inside the loop.
    std::vector<std::string> expected;
    std::vector<int> played;
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        untilTurn(game, turn + 1);
        Node* right = rightBalloon(game);
        const int word = wordOf(right);
        EXPECT_EQ(word, game->getRightWords()[static_cast<size_t>(turn)]);
        played.push_back(word);
        if (sub == 5) {
            // "ch" ends crunch and munch and starts choo and chomp.
            const bool last = word == 21 || word == 22;
            // The lesson has two pictures for the two places of its letters: words 21 and 22 use
            // the plain one, words 20 and 23 the one ending in _02.
            EXPECT_EQ(game->getFamilyPicture(),
                      last ? "game/03/game03_main_txt_06.png" : "game/03/game03_main_txt_06_02.png");
            EXPECT_TRUE(game->getFamilyText()->isVisible());
        }
        for (Node* wrong : tagged(game, "x")) {
            EXPECT_NE(wordOf(wrong) / 4, sub);
            EXPECT_FALSE(sub == 4 && wordOf(wrong) == 20) << "choo is an oo word";
        }
        // Three entries per turn: the family when the turn starts, the word at the pop, and the
        // word again when it is shown. Four turns make twelve.
        expected.push_back(speech(sub, kFamilies[sub]));
        expected.push_back(speech(sub, GameMole::wordOf(word)));
        expected.push_back(speech(sub, GameMole::wordOf(word)));

        tapObject(right);
        // No frame is stepped between the tap and these checks, so the game must lock itself,
        // count the word and start the animations within the tap. A late lock would let a second
        // tap in the same frame count too.
        EXPECT_FALSE(game->isReady());
        EXPECT_EQ(game->getFoundCount(), turn + 1);
        EXPECT_EQ(game->getCurrentWord(), word);
        EXPECT_EQ(runningTimeline(right), "pop");
        EXPECT_EQ(runningTimeline(game->getLight()), "o");
        // The star's timelines are named after the number of words found, from "0" at the start to
        // "4" after the last pop.
        EXPECT_EQ(runningTimeline(game->getStar()), std::to_string(turn + 1));
        EXPECT_EQ(spoken(kSpeechPrefix).back(), speech(sub, GameMole::wordOf(word)));
        // The times add up from the tap: by 0.55 s the latest effect is the right-answer sound,
        // and by 1.55 s the shown word has replaced the family's letters and has been spoken.
        // Changing the game's delays means changing both steps.
        stepSeconds(0.55f);
        EXPECT_EQ(sounds("playEffect").back(), "sound/mole/right.mp3");
        EXPECT_TRUE(right->isVisible()) << "the popped balloon's word stays";
        stepSeconds(1.0f);
        ASSERT_NE(game->getShownWord(), nullptr);
        EXPECT_TRUE(game->getShownWord()->isVisible());
        EXPECT_FALSE(game->getFamilyText()->isVisible());
        EXPECT_EQ(spoken(kSpeechPrefix), expected) << "the shown word is spoken again";
    }
    // As the lesson's four words have different numbers, equal sorted lists prove that each was
    // asked once, with no repeat and none left out.
    EXPECT_EQ(sorted(played), sorted(game->getRightWords()));
    for (int i = 0; i < 400 && !game->isCompleting(); ++i) {
        step();
    }
    ASSERT_TRUE(game->isCompleting());
    stepSeconds(1.6f);
    EXPECT_TRUE(game->getCompletionNode()->isVisible());
    // The saved value is the same for the six lessons, and exactly one write is expected: saving
    // again during the finale would make the list longer and fail.
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"GAME_LAST_INDEX\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"GAME_LAST_INDEX\", 1)"});
    EXPECT_EQ(game->getRightPickCount(), 4) << "no fifth turn";
}

INSTANTIATE_TEST_SUITE_P(SubIndices, GameMoleWholeGameTest, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& sub) {
                             // The family becomes the end of the test's name. GoogleTest needs
                             // these names to be unique and made of letters, digits or
                             // underscores, which the six families are.
                             return std::string(kFamilies[sub.param]);
                         });

// In the "ox" lesson fox and box each come twice, with a picture of their own each time.
TEST_F(GameMoleTest, TheOxLessonsRepeatedWordsHaveTwoPictures) {
    GameMole* game = start(3);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GameMole::wordOf(12), "fox");
    EXPECT_EQ(GameMole::wordOf(14), "fox");
    EXPECT_EQ(GameMole::wordOf(13), "box");
    EXPECT_EQ(GameMole::wordOf(15), "box");
    // Reads a picture whole, in binary mode so that no byte is altered. A file that cannot be
    // opened reads as an empty string.
    const auto bytes = [](const std::string& path) {
        std::ifstream in(packDirectory() + "/" + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // File numbers are one higher than word numbers: 13 and 15 are the pictures of words 12 and
    // 14, both fox, and 14 and 16 those of words 13 and 15, both box. Each pair is compared in
    // both picture sets.
    for (const auto& [a, b] : {std::pair<int, int>{13, 15}, {14, 16}}) {
        for (const char* format : {"game/03/game03_txt_%02d.png", "game/03/game03_txt2_%02d.png"}) {
            const std::string first = bytes(strutil::format(format, a));
            const std::string second = bytes(strutil::format(format, b));
            ASSERT_FALSE(first.empty());
            EXPECT_NE(first, second) << strutil::format(format, a);
        }
    }
}

TEST_F(GameMoleTest, ABalloonStillRisingTakesNoTap) {
    GameMole* game = start(0);
    ASSERT_NE(game, nullptr);
    Node* right = rightBalloon(game);
    ASSERT_NE(right, nullptr);
    // Ten frames are few enough that the balloon is still on its way up; the assertion after it
    // makes sure that the tap below really meets a rising balloon.
    step(10);
    ASSERT_EQ(runningTimeline(right), "up");
    clearSounds();
    tapObject(right);
    EXPECT_EQ(runningTimeline(right), "up");
    EXPECT_EQ(game->getFoundCount(), 0);
    EXPECT_TRUE(spoken(kSpeechPrefix).empty());
    untilStill(right);
    tapObject(right);
    EXPECT_EQ(game->getFoundCount(), 1) << "once it stands still it is taken";
}

// Every risen wrong balloon deflates once with a boing and a kind voice; the turn goes on until the right
// balloon, which never deflates, is popped.
TEST_F(GameMoleTest, WrongBalloonsDeflateOnceAndTheRightOneStillWaits) {
    GameMole* game = start(1);
    ASSERT_NE(game, nullptr);
    Node* right = rightBalloon(game);
    ASSERT_NE(right, nullptr);
    untilStill(right);
    // The wrong balloons are gathered before the first tap, because a tap takes their "x" tag away
    // and a later search would miss them.
    std::vector<Node*> wrongs;
    for (Node* object : risen(game)) {
        if (object->hasTagStr("x")) {
            wrongs.push_back(object);
        }
    }
    ASSERT_FALSE(wrongs.empty()) << "three or four rise: at least one of them is a wrong balloon";
    for (Node* wrong : wrongs) {
        // Clearing before each tap lets the check ask for exactly two effects, first the boing and
        // then one of three voices, whichever the game picks.
        clearSounds();
        tapObject(wrong);
        EXPECT_EQ(runningTimeline(wrong), "no");
        EXPECT_FALSE(wrong->hasTagStr("x"));
        const std::vector<std::string> played = sounds("playEffect");
        ASSERT_EQ(played.size(), 2u);
        EXPECT_EQ(played[0], "sound/mole/boing.mp3");
        const std::vector<std::string> voices = {"sound/mole/tryagain.mp3", "sound/mole/uum.mp3",
                                                 "sound/mole/keepgoing.mp3"};
        EXPECT_NE(std::find(voices.begin(), voices.end(), played[1]), voices.end()) << played[1];
        // A wrong tap must not lock the game or change the light, otherwise the next wrong balloon
        // in this loop, and the right one at the end, could not be taken.
        EXPECT_TRUE(game->isReady());
        EXPECT_EQ(runningTimeline(game->getLight()), "normal");
    }
    stepSeconds(1.1f);
    for (Node* wrong : wrongs) {
        EXPECT_FALSE(wrong->isVisible()) << "deflated into its hole";
        clearSounds();
        // The hidden balloon's picture still has a position, so the tap lands where the balloon
        // stood before it sank.
        tapAt(glanport::NodeFinder::worldCentre(pictureOf(wrong)));
        EXPECT_TRUE(sounds("playEffect").empty()) << "a deflated balloon takes no second tap";
    }
    EXPECT_TRUE(standsStill(right));
    EXPECT_TRUE(right->hasTagStr("o"));
    EXPECT_EQ(game->getFoundCount(), 0);
    tapObject(right);
    EXPECT_EQ(game->getFoundCount(), 1);
}

TEST_F(GameMoleTest, TheRightPopLetsEveryOtherRisenObjectSinkAndTheNextTurnBringsNewWords) {
    GameMole* game = start(0);
    ASSERT_NE(game, nullptr);
    Node* right = rightBalloon(game);
    ASSERT_NE(right, nullptr);
    untilStill(right);
    std::vector<Node*> others = risen(game);
    // The right balloon is taken out because it plays "pop" and stays. What is left can hold wrong
    // balloons and the figure, which all sink the same way, and it cannot be empty since at least
    // three objects rise.
    others.erase(std::remove(others.begin(), others.end(), right), others.end());
    ASSERT_FALSE(others.empty());
    const int decoysBefore = game->getDecoyPickCount();
    tapObject(right);
    for (Node* other : others) {
        EXPECT_EQ(runningTimeline(other), "no");
        EXPECT_FALSE(other->hasTagStr("x") || other->hasTagStr("bv"));
    }
    stepSeconds(1.1f);
    for (Node* other : others) {
        EXPECT_FALSE(other->isVisible());
    }
    EXPECT_TRUE(right->isVisible());
    untilTurn(game, 2);
    // A turn draws four decoys, one for each wrong balloon, whether or not that balloon rises. So
    // the second turn adds 4 even when only two or three wrong ones were seen.
    EXPECT_EQ(game->getDecoyPickCount(), decoysBefore + 4);
    EXPECT_EQ(wordOf(rightBalloon(game)), game->getRightWords()[1]);
    EXPECT_TRUE(game->getFamilyText()->isVisible());
    // The shown word of the last turn must be gone by now, as the family's letters take its place
    // again.
    EXPECT_EQ(game->getShownWord(), nullptr);
}

TEST_F(GameMoleTest, ThePeekingFigureGigglesWhenTappedAndTheTurnGoesOn) {
    GameMole* game = start(4);
    ASSERT_NE(game, nullptr);
    const std::vector<Node*> figures = tagged(game, "bv");
    ASSERT_EQ(figures.size(), 1u);
    Node* figure = figures[0];
    // Whether the figure rises differs from turn to turn. The test brings it up itself when
    // needed, so its checks run either way.
    if (figure->hasTagStr("touched")) {
        // This turn left the figure in its hole; let it peek out as a turn does.
        GameBaseScene::playLayoutTimeline(figure, "up", nullptr);
        figure->removeTagStr("touched");
    }
    untilStill(figure);
    clearSounds();
    tapObject(figure);
    EXPECT_EQ(runningTimeline(figure), "pop");
    const std::vector<std::string> played = sounds("playEffect");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0] == "sound/mole/hehe.mp3" || played[0] == "sound/mole/yikes.mp3") << played[0];
    EXPECT_TRUE(game->isReady());
    stepSeconds(1.1f);
    EXPECT_FALSE(figure->isVisible());
    EXPECT_EQ(game->getFoundCount(), 0);
}

// With all six objects risen at once, the upper part of each one's picture (a front balloon may cover the
// lower part of one behind it) is taken by that object and no other: a figure's clipped window must not
// reach over the balloons behind it.
TEST_F(GameMoleTest, EveryRisenObjectIsTakenAtItsOwnPicture) {
    for (int sub : {0, 3}) {
        openScreen(kScreen720);
        GameMole* game = start(sub);
        ASSERT_NE(game, nullptr);
        for (Node* object : game->getObjects()) {
            if (object->hasTagStr("touched")) {
                // Objects left in their holes are raised by hand and lose the touched tag, so the
                // six neighbours overlap as much as they ever can.
                GameBaseScene::playLayoutTimeline(object, "up", nullptr);
                object->removeTagStr("touched");
            }
        }
        stepSeconds(0.9f);
        for (Node* object : game->getObjects()) {
            Node* picture = pictureOf(object);
            const glanport::Size size = picture->getContentSize();
            // Three quarters of the way up the picture, with y pointing up. The point goes from
            // the picture's space to the world and then into the game's space, which the search
            // expects.
            const Vec2 upper = picture->convertToWorldSpace(Vec2(size.width / 2, size.height * 0.75f));
            Node* taken = ZelkScene::findTouchableTopObject(game, game->convertToNodeSpace(upper), nullptr);
            EXPECT_EQ(taken, object) << "hole " << object->getTag() << " taken by hole "
                                     << (taken ? taken->getTag() : -1);
            if (object->hasTagStr("bv")) {
                // Just above and beside the figure's picture, the figure is not taken.
                const Vec2 above = picture->convertToWorldSpace(Vec2(size.width / 2, size.height + 16));
                const Vec2 beside = picture->convertToWorldSpace(Vec2(size.width + 16, size.height / 2));
                for (const Vec2& point : {above, beside}) {
                    EXPECT_NE(
                        ZelkScene::findTouchableTopObject(game, game->convertToNodeSpace(point), nullptr),
                        object);
                }
            }
        }
    }
}

TEST_F(GameMoleTest, ATapBesideTheBalloonsShowsTheTouchEffect) {
    GameMole* game = start(0);
    ASSERT_NE(game, nullptr);
    // The count is taken before the tap, so the test sees one added child and, two seconds later,
    // its removal, without knowing what the effect is made of.
    const size_t before = game->getPlayField()->getChildrenCount();
    tapAt(Vec2(640, 690));
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before + 1);
    stepSeconds(2.0f);
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before) << "the effect removes itself";
}

// Leaving in the middle of a word: nothing of the game sounds once the next scene runs, and the game is
// freed.
class GameMoleLeaveTest : public GameMoleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameMoleLeaveTest, LeavingMidWordStopsTheGamesSoundsAndFreesIt) {
    const std::string how = GetParam();
    // Watches the game without keeping it alive. It is declared outside the inner block so that it
    // can still be asked after the raw pointers are out of scope.
    std::weak_ptr<const void> life;
    if (how == "prev" || how == "next") {
        const GameBaseScene::GameId from{GameBaseScene::kKindBalloon, 1};
        const GameBaseScene::GameId to =
            how == "prev" ? GameBaseScene::previousGame(from) : GameBaseScene::nextGame(from);
        if (GameBaseScene::create(to.kind, to.index, "main") == nullptr) {
            GTEST_SKIP() << "the neighbouring lesson's game (kind " << to.kind << ") is not in this build";
        }
        // The game built just to see whether the neighbour exists is released here, before the
        // real run starts.
        glanport::AutoreleasePool::getInstance()->clear();
    }
    {
        GameMole* game = start(1);
        ASSERT_NE(game, nullptr);
        life = game->getLifeToken();
        stepSeconds(1.0f);
        Node* right = rightBalloon(game);
        ASSERT_NE(right, nullptr);
        untilStill(right);
        tapObject(right);
        ASSERT_EQ(game->getFoundCount(), 1);
        const std::string word = GameMole::wordOf(game->getCurrentWord());
        // Five frames after the pop the word is still being said, which is the moment this test is
        // about; waiting longer could let it end by itself.
        step(5);
        // The log's length serves as a bookmark: calls from this index on were made after the
        // player chose to leave.
        const size_t leftAt = _audio->getCalls().size();
        if (how == "back") {
            ASSERT_TRUE(pressBack());
        } else {
            ASSERT_TRUE(tapNode(how));
        }
        // From the frame in which the next scene starts to show, the game is silent.
        size_t changeStart = 0;
        for (int i = 0; i < 180 && (runningScene() == game ||
                                    dynamic_cast<glanport::TransitionScene*>(runningScene()) != nullptr);
             ++i) {
            // The length is read before the step, so sounds played during the very frame in which
            // the scene changes are checked as well. Reading it afterwards would let them slip
            // through.
            const size_t before = _audio->getCalls().size();
            step();
            if (changeStart == 0 && runningScene() != game) {
                changeStart = before;
            }
        }
        ASSERT_NE(runningScene(), game);
        if (how == "home" || how == "back") {
            EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<GameBaseScene*>(runningScene()), nullptr);
        }
        // Four more seconds give delayed calls of the old game time to fire, should any have
        // survived the change of scene.
        stepSeconds(4.0f);
        const std::vector<glanport::AudioCall> calls = _audio->getCalls();
        for (size_t i = changeStart; i < calls.size(); ++i) {
            const glanport::AudioCall& call = calls[i];
            const bool fromGame = call.path.find("sound/mole/") != std::string::npos;
            EXPECT_FALSE(call.operation == "playEffect" && fromGame)
                << call.path << " while the next scene shows";
        }
        // Previous and Next stop every effect as they are pressed; the other ways stop the word itself.
        const bool arrow = how == "prev" || how == "next";
        bool wordCut = false;
        for (size_t i = leftAt; i < calls.size(); ++i) {
            const glanport::AudioCall& call = calls[i];
            // The slash and the dot make the whole file name match: "/fox." fits 13_ox/fox.mp3 but
            // not a longer name that merely contains fox.
            wordCut =
                wordCut || (arrow && call.operation == "stopAllEffects") ||
                (call.operation == "stopEffect" && call.path.find("/" + word + ".") != std::string::npos);
        }
        EXPECT_TRUE(wordCut) << "the word still being said is cut";
    }
    // Objects waiting in the pool still hold a reference, so it has to be emptied before the token
    // can tell whether the game was freed.
    glanport::AutoreleasePool::getInstance()->clear();
    EXPECT_TRUE(life.expired()) << "the game left behind is freed";
}

INSTANTIATE_TEST_SUITE_P(Ways, GameMoleLeaveTest, ::testing::Values("home", "back", "prev", "next"),
                         [](const ::testing::TestParamInfo<const char*>& way) {
                             return std::string(way.param);
                         });

// On every screen a balloon is taken where its picture is drawn and not beside it; screenshots of the
// question, the pop, the last word and the finale are kept in build/screenshots/game/.
class GameMoleScreenTest : public GameMoleTest, public ::testing::WithParamInterface<Screen> {
protected:
};

TEST_P(GameMoleScreenTest, BalloonsAreTakenWhereTheyAreDrawnFromQuestionToFinale) {
    const Screen screen = GetParam();
    openScreen(screen);
    GameMole* game = start(0);
    ASSERT_NE(game, nullptr);
    Node* right = rightBalloon(game);
    ASSERT_NE(right, nullptr);
    untilStill(right);
    stepSeconds(0.6f);
    std::vector<uint8_t> shot = screenshot("balloon-1-question");

    // The first turn's right balloon is the blue one; above its word its body is drawn blue.
    Node* body = pictureOf(right);
    const Vec2 low = body->convertToWorldSpace(Vec2(0, 0));
    const Vec2 high =
        body->convertToWorldSpace(Vec2(body->getContentSize().width, body->getContentSize().height));
    // Samples the middle of the body at nine tenths of its height, clear of the word. Wide limits
    // are used instead of an exact colour, since shading and scaling change it from screen to
    // screen.
    const glanport::Color4B top = pixel(shot, Vec2((low.x + high.x) / 2, low.y + (high.y - low.y) * 0.9f));
    EXPECT_GT(top.b, 150);
    EXPECT_LT(top.r, 140) << "the balloon's blue";
    int blue = 0;
    const Vec2 family = glanport::NodeFinder::worldCentre(game->getFamilyText());
    // Takes 61 samples along a line through the middle of the letters. Most may fall between
    // strokes, so more than three blue ones are enough.
    for (int dx = -60; dx <= 60; dx += 2) {
        const glanport::Color4B c = pixel(shot, family + Vec2(static_cast<float>(dx), 0));
        blue += c.b > 150 && c.r < 90 ? 1 : 0;
    }
    EXPECT_GT(blue, 3) << "the family's letters are blue";

    // Just beside the body nothing is taken; inside its left part the balloon is.
    tapAt(Vec2(high.x + 6, (low.y + high.y) / 2));
    EXPECT_EQ(game->getFoundCount(), 0);
    tapAt(Vec2(low.x + (high.x - low.x) * 0.25f, (low.y + high.y) / 2));
    EXPECT_EQ(game->getFoundCount(), 1);
    stepSeconds(0.15f);
    screenshot("balloon-2-pop");

    // The large screens draw slowly in software: the whole game is played at 1280x720 only, the others
    // see the finale right after the first word.
    if (std::string(screen.name) == kScreen720.name) {
        // Starts at 1 because the first word was popped above; the loop waits for turns 2, 3 and
        // 4.
        for (int turn = 1; turn < 4; ++turn) {
            untilTurn(game, turn + 1);
            tapObject(rightBalloon(game));
        }
        // A little longer than the 1.55 s after which a popped word is shown, so the screenshot
        // has it on screen.
        stepSeconds(1.7f);
        shot = screenshot("balloon-3-last-word");
        EXPECT_TRUE(game->getShownWord() != nullptr && game->getShownWord()->isVisible());
        for (int i = 0; i < 400 && !game->isCompleting(); ++i) {
            step();
        }
        EXPECT_EQ(game->getFoundCount(), 4);
    } else {
        stepSeconds(1.7f);
        // Starts the finale directly with one word found, which is why the count of four is
        // checked in the other branch only.
        game->onComplete(0.0f);
    }
    stepSeconds(3.0f);
    shot = screenshot("balloon-4-finale");
    Node* star = ZelkUtil::findFirstChildByTag(game->getCompletionNode(), "star1", false);
    ASSERT_NE(star, nullptr);
    // Gold means much red and green, so these two channels are checked at the star's centre, after
    // three seconds for the finale to appear.
    const glanport::Color4B gold = pixel(shot, glanport::NodeFinder::worldCentre(star));
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 150) << "the first star shines gold";
}

INSTANTIATE_TEST_SUITE_P(Screens, GameMoleScreenTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             return std::string(screen.param.name == std::string("720p") ? "w1280"
                                                                                         : screen.param.name);
                         });

}  // namespace
}  // namespace gametest
