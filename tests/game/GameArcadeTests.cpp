/*
 * Plays the arcade game from start to finish or to an early exit, by tapping its buttons and
 * stepping frames, and compares what is heard, shown and saved at chosen moments. The fixture adds
 * helpers that turn buttons into words, words into speech paths, and the recorded effects into the
 * game's own sounds apart from speech. Sound checks read a running record, so a test clears it
 * just before the action it wants to judge. Answers are tapped after untilReady, because the
 * buttons come up some time after the picture. The lesson tests and the leaving tests run the same
 * steps once per parameter.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/game/GameArcade.h"
#include "Classes/game/GameBaseScene.h"
#include "Classes/menu/MainMenuScene.h"
#include "base/strutil.h"
#include "engine/base/RetainPtr.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprite/Sprite.h"
#include "tests/game/GameSceneTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;

// Indexed by sub-index, in step with kLessons: entry 2 is the bin family, and its lesson is 9.
// Each family holds as many words as a game has rounds, which lets the lesson test expect the
// whole family to be shown.
const std::vector<std::vector<std::string>> kFamilies = {
    {"cat", "mat", "hat", "pat"}, {"hen", "den", "pen", "ten"},      {"bin", "pin", "tin", "fin"},
    {"fun", "run", "sun", "bun"}, {"clock", "duck", "lock", "rock"}, {"white", "whale", "wheel", "whistle"},
};
// The lesson number of each sub-index, used for the speech folder. An entry moved here must move
// in kFamilies too, or the words would be looked for in another lesson's folder.
const int kLessons[] = {1, 6, 9, 15, 21, 24};

class GameArcadeTest : public GameSceneTest {
protected:
    GameArcade* start(int subIndex) { return startGame<GameArcade>(GameBaseScene::kKindArcade, subIndex); }

    // Waits frame by frame, giving up after 600. The ASSERT returns from this helper alone, so
    // after a failure here the calling test still goes on.
    void untilReady(GameArcade* game) {
        for (int i = 0; i < 600 && !game->isReady(); ++i) {
            step();
        }
        ASSERT_TRUE(game->isReady());
    }

    // Lesson numbers are padded to two digits: sub-index 0 with "cat" gives
    // sound/arcade/word/01/cat.mp3. The longest word, "whistle", makes a path of 32 characters,
    // well within the buffer.
    static std::string speech(int subIndex, const std::string& word) {
        char path[96];
        std::snprintf(path, sizeof path, "sound/arcade/word/%02d/%s.mp3", kLessons[subIndex], word.c_str());
        return path;
    }

    // The words the three buttons offer, left to right.
    static std::vector<std::string> offered(GameArcade* game) {
        std::vector<std::string> found;
        for (int i = 0; i < GameArcade::kButtonCount; ++i) {
            found.push_back(GameArcade::wordOf(GameArcade::wordOfButton(game->getButton(i))));
        }
        return found;
    }

    // Gives -1 when no button offers the word, so the result has to be checked before it is used
    // as a button number.
    static int buttonOf(GameArcade* game, int word) {
        for (int i = 0; i < GameArcade::kButtonCount; ++i) {
            if (GameArcade::wordOfButton(game->getButton(i)) == word) {
                return i;
            }
        }
        return -1;
    }

    // Where the button's word is drawn on the screen: a child presses the word.
    static glanport::Vec2 wordOnScreen(GameArcade* game, int i) {
        return glanport::NodeFinder::worldCentre(
            ZelkUtil::findFirstChildByTag(game->getButton(i), "spWord", false));
    }

    // Whether the screen shows this picture file.
    bool shows(GameArcade* game, const std::string& file) const {
        // The cast gives null both for a missing node and for a node that is not a sprite, so
        // either one counts as the picture not being shown.
        auto* sprite = dynamic_cast<glanport::Sprite*>(
            ZelkUtil::findFirstChildByTag(game->getPlayField(), "spImage", false));
        // Textures are compared by address, which relies on the cache handing out the same texture
        // for the same file. The null check keeps a sprite without a texture from matching a
        // failed load.
        return sprite != nullptr && sprite->getTexture() != nullptr &&
               sprite->getTexture() == _renderer->getTextureCache().addResourceImage(file);
    }

    // The game's own effects in the order they were played, repeats included. A path has to begin
    // with the first prefix and not with the second: sound/arcade/right.mp3 is kept,
    // sound/arcade/word/01/cat.mp3 is dropped.
    std::vector<std::string> arcadeEffects() const {
        std::vector<std::string> found;
        for (const std::string& path : sounds("playEffect")) {
            if (path.rfind("sound/arcade/", 0) == 0 && path.rfind("sound/arcade/word/", 0) != 0) {
                found.push_back(path);
            }
        }
        return found;
    }
};

// The parameter is the sub-index, which picks both the word family and the speech folder.
class GameArcadeLessonTest : public GameArcadeTest, public ::testing::WithParamInterface<int> {};

// A whole game played by its right answers: each picture of the family once, its word spoken when it comes
// and again when its button is pressed, a star for each, then the completion screen.
TEST_P(GameArcadeLessonTest, RightAnswersEarnFourStarsOnePerWordAndComplete) {
    const int s = GetParam();
    GameArcade* game = start(s);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(sounds("playBackgroundMusic"), std::vector<std::string>{"sound/arcade/bgm_game1.mp3"});
    const std::vector<std::string>& family = kFamilies[static_cast<size_t>(s)];
    std::set<std::string> shown;
    // Mirrors the speech recorded since the last clearSounds. A press empties both and then adds
    // its word, so from the second round on the check at the question expects two entries: the
    // word just answered, then the new one.
    std::vector<std::string> expectedSpeech;
    for (int round = 0; round < GameArcade::kWordsPerGame; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        untilReady(game);
        const int current = game->getCurrentWord();
        const std::string word = GameArcade::wordOf(current);
        ASSERT_NE(std::find(family.begin(), family.end(), word), family.end()) << word;
        shown.insert(word);
        EXPECT_TRUE(shows(game, GameArcade::picturePath(current))) << word;

        // The buttons: the right word and two other words of the family, never "tin" beside the bin.
        const std::vector<std::string> choices = offered(game);
        // Three different words, with the right one among them exactly once, leave two wrong
        // choices.
        EXPECT_EQ(std::set<std::string>(choices.begin(), choices.end()).size(), 3u);
        EXPECT_EQ(std::count(choices.begin(), choices.end(), word), 1);
        for (const std::string& choice : choices) {
            EXPECT_NE(std::find(family.begin(), family.end(), choice), family.end()) << choice;
        }
        // The family is bin, pin, tin and fin. Without "tin" there are just two words left to
        // stand beside "bin", so here the whole set of choices is known.
        if (word == "bin") {
            EXPECT_EQ(std::set<std::string>(choices.begin(), choices.end()),
                      (std::set<std::string>{"pin", "fin", "bin"}));
        }
        expectedSpeech.push_back(speech(s, word));
        EXPECT_EQ(spoken("sound/arcade/word/"), expectedSpeech);

        const int right = buttonOf(game, current);
        ASSERT_GE(right, 0);
        // Emptied before the tap, so that what is recorded from here on comes from the press and
        // not from the question.
        clearSounds();
        expectedSpeech.clear();
        tapAt(wordOnScreen(game, right));
        // A right press ends readiness at once. That is also what makes untilReady wait for the
        // new question at the top of the next round.
        EXPECT_FALSE(game->isReady());
        EXPECT_EQ(runningTimeline(game->getButton(right)), "o");
        for (int i = 0; i < GameArcade::kButtonCount; ++i) {
            if (i != right) {
                EXPECT_EQ(runningTimeline(game->getButton(i)), "stop") << i;
            }
        }
        step();  // the press's sounds run from the next frame
        EXPECT_EQ(arcadeEffects(), std::vector<std::string>{"sound/arcade/right.mp3"});
        // The delay is checked from both sides: after 0.45 s there must be silence, and 0.1 s
        // later, at about 0.55 s, the word must have been said.
        stepSeconds(0.45f);
        EXPECT_TRUE(spoken("sound/arcade/word/").empty()) << "the word follows the right sound after 0.5 s";
        stepSeconds(0.1f);
        expectedSpeech.push_back(speech(s, word));
        EXPECT_EQ(spoken("sound/arcade/word/"), expectedSpeech);
        // The burst ends, the star spins in, and 0.75 s after the burst the star sound.
        for (int i = 0; i < 300 && game->getPosition() == round; ++i) {
            step();
        }
        // The loop above also ends after 300 frames, so this tells a real advance from a timeout.
        EXPECT_EQ(game->getPosition(), round + 1);
        Node* star =
            ZelkUtil::findFirstChildByTag(game->getPlayField(), "ccbStar" + std::to_string(round), false);
        ASSERT_NE(star, nullptr);
        EXPECT_TRUE(star->getParent()->hasTagStr("layerStar"));
        EXPECT_TRUE(star->isVisible());
        // Counted from the frame in which the position went up, 0.8 s is long enough to reach the
        // star sound.
        stepSeconds(0.8f);
        const std::vector<std::string> effects = arcadeEffects();
        EXPECT_NE(std::find(effects.begin(), effects.end(), "sound/arcade/star.mp3"), effects.end());
    }
    // Four rounds can fill a set of four words only if no word came twice.
    EXPECT_EQ(shown, std::set<std::string>(family.begin(), family.end())) << "each picture once";
    for (int i = 0; i < 120 && !game->isCompleting(); ++i) {
        step();
    }
    ASSERT_TRUE(game->isCompleting());
    // The finale's ding comes as the fourth star has spun in, just before that star's own sound.
    const std::vector<std::string> effects = arcadeEffects();
    // The record was last cleared at the fourth press, so it holds that round's effects and no
    // earlier star sounds. Finding one star sound from the ding onwards proves the order: the ding
    // first, then the fourth star's sound.
    const auto ding = std::find(effects.begin(), effects.end(), "sound/arcade/dingx4.mp3");
    ASSERT_NE(ding, effects.end());
    EXPECT_EQ(std::count(ding, effects.end(), "sound/arcade/star.mp3"), 1);
    for (int i = 0; i < GameArcade::kWordsPerGame; ++i) {
        Node* star =
            ZelkUtil::findFirstChildByTag(game->getPlayField(), "ccbStar" + std::to_string(i), false);
        EXPECT_EQ(runningTimeline(star), "end") << i;
    }
    // The completion screen opens about 1.5 s after completing begins, so 1.6 s is just past it.
    stepSeconds(1.6f);
    EXPECT_TRUE(game->getCompletionNode()->isVisible());
    // The whole list is compared, so saving the count twice would fail as surely as not saving it.
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"GAME_LAST_INDEX\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"GAME_LAST_INDEX\", 1)"});
}

// The range leaves out its upper end, so it runs from 0 to kSubIndexCount - 1. kFamilies and
// kLessons need an entry for each of these, or the test would read past their ends.
INSTANTIATE_TEST_SUITE_P(SubIndices, GameArcadeLessonTest, ::testing::Range(0, GameArcade::kSubIndexCount));

// Follows the opening at three moments: at the start the picture begins to appear in silence, by
// 0.5 s its word has been said, and by 1 s the buttons are up and can be pressed.
TEST_F(GameArcadeTest, TheRobotWakesShowsThePictureAndSaysItsWordThenTheButtonsComeUp) {
    GameArcade* game = start(0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(arcadeEffects(), std::vector<std::string>{"sound/arcade/robot.mp3"});
    Node* sleep = ZelkUtil::findFirstChildByTag(game->getPlayField(), "ccbZZZ", false);
    ASSERT_NE(sleep, nullptr);
    EXPECT_FALSE(sleep->isVisible()) << "awake once play starts";
    Node* image = ZelkUtil::findFirstChildByTag(game->getPlayField(), "ccbImage", false);
    EXPECT_EQ(runningTimeline(image), "start");
    // For a button, the timeline "end" is the one that puts it away and "start" the one that
    // brings it up, so "end" is expected here at the beginning.
    EXPECT_EQ(runningTimeline(game->getButton(0)), "end");
    EXPECT_TRUE(spoken("sound/arcade/word/").empty());
    stepSeconds(0.5f);
    EXPECT_EQ(spoken("sound/arcade/word/"),
              std::vector<std::string>{speech(0, GameArcade::wordOf(game->getCurrentWord()))});
    EXPECT_EQ(runningTimeline(image), "normal");
    // The word has been said but the buttons are not up yet, so readiness must wait for them and
    // not for the speech.
    EXPECT_FALSE(game->isReady());
    stepSeconds(0.5f);
    EXPECT_TRUE(game->isReady());
    for (int i = 0; i < GameArcade::kButtonCount; ++i) {
        EXPECT_EQ(runningTimeline(game->getButton(i)), "start") << i;
        EXPECT_TRUE(game->getButton(i)->isVisible()) << i;
    }
}

// The time counts from the frame in which the buttons became ready: silence at 3.9 s, one
// repetition by 4.1 s and a second by 8.1 s. The 0.1 s on either side leaves room for the length
// of a frame.
TEST_F(GameArcadeTest, WithNoAnswerTheWordIsSaidAgainEveryFourSeconds) {
    GameArcade* game = start(3);
    ASSERT_NE(game, nullptr);
    untilReady(game);
    const std::string word = speech(3, GameArcade::wordOf(game->getCurrentWord()));
    clearSounds();
    stepSeconds(3.9f);
    EXPECT_TRUE(spoken("sound/arcade/word/").empty());
    stepSeconds(0.2f);
    EXPECT_EQ(spoken("sound/arcade/word/"), std::vector<std::string>{word});
    stepSeconds(4.0f);
    EXPECT_EQ(spoken("sound/arcade/word/"), (std::vector<std::string>{word, word}));
}

// A wrong press says the pressed word after the wrong sound; the buttons stay ready and the repetition starts
// again from the press.
TEST_F(GameArcadeTest, AWrongPressSaysThePressedWordAndTheRepetitionStartsAgain) {
    GameArcade* game = start(1);
    ASSERT_NE(game, nullptr);
    untilReady(game);
    const int current = game->getCurrentWord();
    int wrong = -1;
    // The three words differ and one of them is right, so a wrong one turns up by the second
    // button at the latest.
    for (int i = 0; i < GameArcade::kButtonCount && wrong < 0; ++i) {
        if (GameArcade::wordOfButton(game->getButton(i)) != current) {
            wrong = i;
        }
    }
    ASSERT_GE(wrong, 0);
    stepSeconds(2.0f);  // half way to the next repetition
    clearSounds();
    tapAt(wordOnScreen(game, wrong));
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(runningTimeline(game->getButton(wrong)), "x");
    EXPECT_FALSE(game->isRepeatScheduled()) << "the press stops the repetition";
    step();  // the press's sounds run from the next frame
    EXPECT_EQ(arcadeEffects(), std::vector<std::string>{"sound/arcade/wrong.mp3"});
    // The schedule is off right after the tap and on again one frame later, so the four seconds
    // start afresh with the press.
    EXPECT_TRUE(game->isRepeatScheduled());
    stepSeconds(0.3f);
    const std::string pressed =
        speech(1, GameArcade::wordOf(GameArcade::wordOfButton(game->getButton(wrong))));
    EXPECT_EQ(spoken("sound/arcade/word/"), std::vector<std::string>{pressed});
    // Not 2 s after the press, when the old schedule would have said it, but 4 s after.
    stepSeconds(3.5f);
    // By now 0.3 + 3.5 = 3.8 s have passed since the press. The old schedule had about 2 s left
    // when the button was pressed, so it would have spoken long before this.
    EXPECT_EQ(spoken("sound/arcade/word/"), std::vector<std::string>{pressed});
    stepSeconds(0.3f);
    // At about 4.1 s the repetition speaks, and it says the word of the picture, not the word that
    // was pressed.
    EXPECT_EQ(spoken("sound/arcade/word/"),
              (std::vector<std::string>{pressed, speech(1, GameArcade::wordOf(current))}));
    EXPECT_EQ(game->getPosition(), 0) << "no star for a wrong press";
}

TEST_F(GameArcadeTest, TouchesBesideTheButtonsOrBeforeTheyAreReadyOnlyShowTheTouchEffect) {
    GameArcade* game = start(0);
    ASSERT_NE(game, nullptr);
    // The touch effect is a child of the play field, so one child more than this count means that
    // the effect is showing.
    const size_t before = game->getPlayField()->getChildrenCount();
    clearSounds();
    tapAt(wordOnScreen(game, 1));  // the buttons are still put away
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before + 1) << "the touch effect";
    EXPECT_TRUE(arcadeEffects().empty());
    untilReady(game);
    // The opening lasts longer than the effect, so by the time the buttons are ready the count is
    // back where it began.
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before) << "the effect removes itself";
    tapAt(glanport::Vec2(windowSize().width * 0.9f, windowSize().height * 0.6f));
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before + 1);
    EXPECT_TRUE(game->isReady());
    EXPECT_TRUE(arcadeEffects().empty());
}

// The valid sub-indices are 0 to 5, so 6 and -1 are the nearest values outside on either side.
// Both must give null instead of a game.
TEST_F(GameArcadeTest, ASubIndexOutsideTheSixLessonsMakesNoGame) {
    EXPECT_EQ(GameArcade::create(6), nullptr);
    EXPECT_EQ(GameArcade::create(-1), nullptr);
    EXPECT_TRUE(logged("no arcade game of sub-index 6"));
}

// On every screen a press is taken where the button's key is drawn, and not just beside it.
TEST_F(GameArcadeTest, EachButtonIsPressedWhereItIsDrawnOnEveryScreen) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        // The screen is set before the game starts, so the scene is built for the size being
        // checked.
        openScreen(screen);
        GameArcade* game = start(2);
        ASSERT_NE(game, nullptr);
        untilReady(game);
        const int current = game->getCurrentWord();
        // A wrong button is pressed on purpose: it answers with a sound and leaves the game ready,
        // while a right one would move on to the next picture.
        int wrong = -1;
        for (int i = 0; i < GameArcade::kButtonCount && wrong < 0; ++i) {
            if (GameArcade::wordOfButton(game->getButton(i)) != current) {
                wrong = i;
            }
        }
        ASSERT_GE(wrong, 0);
        Node* area = game->getTouchArea(wrong);
        ASSERT_NE(area, nullptr);
        // Two opposite corners of the touch area, taken from its own coordinates to the screen's,
        // so that the layout's scale and position on this screen are included.
        const glanport::Vec2 low = area->convertToWorldSpace(glanport::Vec2(0, 0));
        const glanport::Vec2 high = area->convertToWorldSpace(
            glanport::Vec2(area->getContentSize().width, area->getContentSize().height));
        // The touch area and the word's picture are one: the word is drawn inside it.
        const glanport::Vec2 word = wordOnScreen(game, wrong);
        EXPECT_GT(word.x, low.x);
        EXPECT_LT(word.x, high.x);
        EXPECT_GT(word.y, low.y);
        EXPECT_LT(word.y, high.y);
        clearSounds();
        tapAt(glanport::Vec2(high.x + 3, (low.y + high.y) / 2));
        // A press sounds from the next frame on. Without this step the record would be empty even
        // if the tap had been taken, and the check would prove nothing.
        step();
        EXPECT_TRUE(arcadeEffects().empty()) << "beside the key";
        // The right edge is tested closely: 3 points outside it nothing happens, 6 points inside
        // it the press counts.
        tapAt(glanport::Vec2(high.x - 6, (low.y + high.y) / 2));
        step();
        EXPECT_EQ(arcadeEffects(), std::vector<std::string>{"sound/arcade/wrong.mp3"}) << "on its edge";
    }
}

// Home, Previous, Next and Back in the middle of a word: the next scene hears nothing of this game, every
// effect it played is stopped, and the game is freed.
struct Leave {
    // Selects the branch in the test and also names the test case, so it must be made of letters
    // and digits. A name other than Home, Back or Previous is treated as Next.
    const char* name;
    int subIndex;
    int nextLessonOrZero;  // the arcade lesson the way leads to; 0 for the home screen
};
// Previous starts at lesson 1 and Next at lesson 24, the two ends of the ring, where the neighbour
// is again an arcade game: lesson 24 for the one and lesson 1 for the other.
const Leave kLeaves[] = {{"Home", 0, 0}, {"Back", 4, 0}, {"Previous", 0, 24}, {"Next", 5, 1}};

class GameArcadeLeaveTest : public GameArcadeTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(GameArcadeLeaveTest, LeavingMidwayStopsEverySoundAndFreesTheGame) {
    const Leave leave = GetParam();
    // Declared outside the block so that it outlives the game. It does not keep the game alive; it
    // only tells whether the game still exists.
    std::weak_ptr<const void> life;
    {
        // Holds the game through the scene change. Were it freed earlier, a new scene could get
        // the same address and be taken for the old one in the comparisons below.
        glanport::RetainPtr<GameArcade> game(start(leave.subIndex));
        ASSERT_NE(game.get(), nullptr);
        life = game->getLifeToken();
        untilReady(game.get());
        // A wrong press leaves its word to be said 0.3 s later and the repetition scheduled.
        int wrong = -1;
        for (int i = 0; i < GameArcade::kButtonCount && wrong < 0; ++i) {
            if (GameArcade::wordOfButton(game->getButton(i)) != game->getCurrentWord()) {
                wrong = i;
            }
        }
        ASSERT_GE(wrong, 0);
        tapAt(wordOnScreen(game.get(), wrong));
        // The ids of the effects played so far, needed because each one is later asked whether it
        // is still sounding.
        std::vector<unsigned> played;
        for (const glanport::AudioCall& call : _audio->getCalls()) {
            if (call.operation == "playEffect") {
                played.push_back(call.id);
            }
        }
        ASSERT_FALSE(played.empty());
        const std::string name = leave.name;
        if (name == "Home") {
            ASSERT_TRUE(tapNode("home"));
        } else if (name == "Back") {
            ASSERT_TRUE(pressBack());
        } else if (name == "Previous") {
            ASSERT_TRUE(tapNode("prev"));
        } else {
            ASSERT_TRUE(tapNode("next"));
        }
        glanport::Scene* old = game.get();
        // Waits while the old scene is still running and then while the transition runs, for 240
        // frames at most.
        for (int i = 0; i < 240 && (runningScene() == old ||
                                    dynamic_cast<glanport::TransitionScene*>(runningScene()) != nullptr);
             ++i) {
            if (dynamic_cast<glanport::TransitionScene*>(runningScene()) != nullptr && !played.empty()) {
                // The change has begun: from here on nothing of the old game may sound.
                for (unsigned id : played) {
                    EXPECT_FALSE(_audio->isEffectPlaying(id)) << id;
                }
                // Emptying the list makes this branch run once, in the first frame of the
                // transition, and the check after the loop uses the empty list as proof that a
                // transition was seen.
                played.clear();
                clearSounds();
            }
            step();
        }
        ASSERT_NE(runningScene(), old);
        EXPECT_TRUE(played.empty()) << "the scene changed behind a transition";
        // Longer than both the 0.3 s wait for the pressed word and the 4 s repetition, so either
        // of them would be heard here if it had survived the change.
        stepSeconds(5.0f);
        // Speech is searched for in the old lesson's folder, since the next arcade game rightly
        // speaks from its own.
        const std::string oldSpeech = strutil::format("sound/arcade/word/%02d/", kLessons[leave.subIndex]);
        EXPECT_TRUE(spoken(oldSpeech).empty());
        const std::vector<std::string> effects = sounds("playEffect");
        EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/arcade/wrong.mp3"), 0);
        if (leave.nextLessonOrZero == 0) {
            EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
            // At home no arcade effect may sound at all. A following arcade game plays its own
            // opening sound, so in that case only the wrong sound is ruled out above.
            EXPECT_TRUE(arcadeEffects().empty());
        } else {
            auto* next = dynamic_cast<GameArcade*>(runningScene());
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(GameArcade::lessonOf(next->getSubIndex()), leave.nextLessonOrZero);
        }
    }
    // The block has ended and given up its hold on the game. Clearing the pool drops the
    // references still waiting there, so after this nothing should keep the game alive.
    glanport::AutoreleasePool::getInstance()->clear();
    EXPECT_TRUE(life.expired()) << "the left game is freed";
}

INSTANTIATE_TEST_SUITE_P(Ways, GameArcadeLeaveTest, ::testing::ValuesIn(kLeaves),
                         [](const ::testing::TestParamInfo<Leave>& leave) {
                             return std::string(leave.param.name);
                         });

}  // namespace
}  // namespace gametest
