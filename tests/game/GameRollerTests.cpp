#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameRoller.h"
#include "Classes/menu/MainMenuScene.h"
#include "engine/scene/TransitionScene.h"
#include "framework/ZelkString.h"
#include "tests/ReadableParamName.h"
#include "tests/game/GameRollerTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;
using glanport::Vec2;

// --- the whole game, one per lesson
// --------------------------------------------------------------------------

struct Lesson {
    int subIndex;
    int lesson;
    const char* family;
    std::vector<std::string> words;
};
void PrintTo(const Lesson& l, std::ostream* os) {
    *os << "lesson " << l.lesson << " " << l.family;
}

class GameRollerLessonTest : public GameRollerTest, public ::testing::WithParamInterface<Lesson> {};

TEST_P(GameRollerLessonTest, RightAnswersFillTheCarsInWordOrderThenTheTrainRidesAndTheGameCompletes) {
    const Lesson& lesson = GetParam();
    GameRoller* game = start(lesson.subIndex);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GameRoller::wordsOf(lesson.subIndex), lesson.words);
    EXPECT_EQ(sounds("playBackgroundMusic"), std::vector<std::string>{"sound/roller/bgm_game4.mp3"});
    EXPECT_EQ(count("playEffect", "sound/roller/chug.mp3"), 1) << "the cars roll in";
    std::vector<int> labels = game->getCarWords();
    std::sort(labels.begin(), labels.end());
    const int first = lesson.subIndex * 3;
    EXPECT_EQ(labels, (std::vector<int>{first, first + 1, first + 2})) << "each word labels one car";

    std::vector<std::string> expected;
    for (int k = 0; k < 3; ++k) {
        ASSERT_NO_FATAL_FAILURE(placeCurrentPicture(game));
        // Spoken when it slides in, and again when it finds its car.
        expected.push_back(speech(lesson.subIndex, lesson.words[static_cast<size_t>(k)]));
        expected.push_back(expected.back());
        EXPECT_EQ(spoken(kRollerSpeech), expected) << "picture " << k;
        EXPECT_EQ(carOfWord(game, first + k)->hasTagStr("ride"), true);
    }
    EXPECT_EQ(game->getPlacedWords(),
              (std::vector<std::string>{std::to_string(first), std::to_string(first + 1),
                                        std::to_string(first + 2)}));
    EXPECT_EQ(count("playEffect", "sound/roller/dingling.mp3"), 3);
    EXPECT_EQ(count("playEffect", "sound/roller/wrong.mp3"), 0);
    EXPECT_EQ(count("playEffect", "sound/roller/pogak.mp3"), 3);

    // The last car's ride (2 s), the wait (1 s), then the scroll (2 s) before the train rides.
    stepSeconds(2.1f);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(game->getPlacedCount(), 3);
    stepSeconds(1.05f);
    EXPECT_EQ(count("playEffect", "sound/roller/chug.mp3"), 2) << "the cars leave";
    stepSeconds(2.05f);
    EXPECT_EQ(game->getLayerAll()->getPosition(), Vec2(0, -750));
    EXPECT_TRUE(game->getFinaleNode()->isVisible());
    EXPECT_EQ(runningTimeline(game->getFinaleNode()), "Default Timeline");
    EXPECT_EQ(count("playEffect", "sound/roller/trainend.mp3"), 1);
    EXPECT_FALSE(game->isCompleting());
    EXPECT_FALSE(game->getCompletionNode()->isVisible());
    // Each car of the train carries the picture of the word on its label.
    for (int i = 0; i < 3; ++i) {
        Node* car =
            ZelkUtil::findFirstChildByTag(game->getFinaleNode(), "lastroller" + std::to_string(i), false);
        ASSERT_NE(car, nullptr);
        Node* seat = ZelkUtil::findFirstChildByTag(car, "layerObj", false);
        ASSERT_NE(seat, nullptr);
        EXPECT_EQ(seat->getChildrenCount(), 1u) << i;
    }

    // The ride ends: the completion screen comes at once, and the train rides again under it.
    for (int i = 0; i < 600 && game->getFinaleCompletions() == 0; ++i) {
        step();
    }
    ASSERT_EQ(game->getFinaleCompletions(), 1);
    step();
    EXPECT_TRUE(game->getCompletionNode()->isVisible());
    EXPECT_NE(runningTimeline(game->getFinaleNode()), "Default Timeline");
    stepSeconds(1.05f);
    EXPECT_EQ(runningTimeline(game->getFinaleNode()), "Default Timeline") << "the ride again";
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"GAME_LAST_INDEX\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"GAME_LAST_INDEX\", 1)"});
    EXPECT_EQ(spoken(kRollerSpeech), expected) << "nothing more is said";
}

INSTANTIATE_TEST_SUITE_P(Lessons, GameRollerLessonTest,
                         ::testing::Values(Lesson{0, 4, "am", {"jam", "ham", "yam"}},
                                           Lesson{1, 8, "ig", {"pig", "fig", "wig"}},
                                           Lesson{2, 11, "og", {"dog", "frog", "log"}},
                                           Lesson{3, 14, "ug", {"bug", "mug", "pug"}},
                                           Lesson{4, 16, "ut", {"nut", "donut", "coconut"}},
                                           Lesson{5, 20, "ng", {"zarbing", "king", "ring"}}),
                         testsupport::ReadableParamName());

// --- the parts of a game
// -------------------------------------------------------------------------------------

TEST_F(GameRollerTest, CarsRollInFromTheRightAndTheFirstPictureSlidesInAndIsSpoken) {
    auto* game = dynamic_cast<GameRoller*>(GameBaseScene::create(GameBaseScene::kKindRoller, 0, "main"));
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game->getCar(i)->getPosition(), Vec2(700.0f + 300.0f * static_cast<float>(i), 389.0f))
            << "waiting off the right edge";
        EXPECT_FALSE(game->getObject(i)->isVisible());
        // Each picture waits off to the right of the field (1280 x 720 shows a field 1365 points wide).
        EXPECT_NEAR(game->getObject(i)->getPosition().x, 0.6f * 1280.0f * 768.0f / 720.0f, 0.01f);
        EXPECT_FLOAT_EQ(game->getObject(i)->getPosition().y, 60.0f);
    }
    run(game);
    EXPECT_TRUE(spoken(kRollerSpeech).empty());
    stepSeconds(0.3f);
    step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game->getCar(i)->getPosition(), Vec2(-300.0f + 300.0f * static_cast<float>(i), 389.0f));
    }
    EXPECT_TRUE(game->getObject(0)->isVisible());
    EXPECT_FALSE(game->getObject(1)->isVisible());
    EXPECT_EQ(spoken(kRollerSpeech), std::vector<std::string>{speech(0, "jam")});
    EXPECT_EQ(count("playEffect", "sound/roller/pogak.mp3"), 1);
    // The target is the car labelled "jam".
    EXPECT_EQ(game->getTargetCar(), carOfWord(game, 0));
    stepSeconds(0.55f);
    EXPECT_EQ(game->getObject(0)->getPosition(), Vec2(0, 60));
}

TEST_F(GameRollerTest, ThePicturesComeInWordOrderWhileTheLabelsAreShuffled) {
    std::vector<std::vector<int>> orders;
    for (int round = 0; round < 12; ++round) {
        GameRoller* game = GameRoller::create(0);
        ASSERT_NE(game, nullptr);
        const glanport::RetainPtr<GameRoller> keep(game);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(game->getObject(i)->getUserObject("idx") != nullptr, true);
            EXPECT_EQ(dynamic_cast<ZelkString*>(game->getObject(i)->getUserObject("idx"))->getString(),
                      std::to_string(i))
                << "picture " << i << " is word " << i;
            EXPECT_EQ(dynamic_cast<ZelkString*>(game->getCar(i)->getUserObject("wordidx"))->getString(),
                      std::to_string(game->getCarWords()[static_cast<size_t>(i)]));
            EXPECT_EQ(dynamic_cast<ZelkString*>(game->getObject(i)->getUserObject("posY"))->getString(),
                      "60.000000");
        }
        orders.push_back(game->getCarWords());
    }
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    EXPECT_GE(orders.size(), 2u) << "twelve games with the labels in one order";
}

TEST_F(GameRollerTest, APictureHeldStillAtTheWrongCarNeverMatchesAndGoesBackWithTheWrongSound) {
    GameRoller* game = start(0);
    ASSERT_NE(game, nullptr);
    ASSERT_NO_FATAL_FAILURE(untilPictureWaits(game));
    Node* picture = game->getObject(0);
    Node* wrong = carNotOfWord(game, 0);
    const Vec2 seat = seatOnScreen(game, wrong);
    clearSounds();
    dragTo(pictureOnScreen(picture), seat);
    EXPECT_EQ(count("playEffect", "sound/roller/mover.mp3"), 1);
    EXPECT_EQ(game->getDraggedObject(), picture);
    stepSeconds(1.0f);
    fingerMove(seat);
    step();
    EXPECT_FALSE(wrong->hasTagStr("ride"));
    EXPECT_TRUE(game->getPlacedWords().empty());
    EXPECT_NEAR(picture->getPosition().x, game->matchPointOf(wrong).x, 0.5f)
        << "the picture follows the finger";
    fingerUp(seat);
    step();
    EXPECT_EQ(picture->getPosition(), Vec2(0, 60));
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(game->getDraggedObject(), nullptr);
    EXPECT_EQ(count("playEffect", "sound/roller/wrong.mp3"), 1);
    EXPECT_EQ(count("playEffect", "sound/roller/dingling.mp3"), 0);
    EXPECT_TRUE(spoken(kRollerSpeech).empty());
    // It can be taken again, and the right car takes it.
    ASSERT_NO_FATAL_FAILURE(placeCurrentPicture(game));
    EXPECT_EQ(game->getPlacedWords(), std::vector<std::string>{"0"});
}

// The match comes during the drag, as soon as the picture is within 80 points of the seat in both x and y.
TEST_F(GameRollerTest, TheMatchComesDuringTheDragWithinEightyPointsOfTheSeatInBothAxes) {
    GameRoller* game = start(1);
    ASSERT_NE(game, nullptr);
    ASSERT_NO_FATAL_FAILURE(untilPictureWaits(game));
    Node* picture = game->getObject(0);
    Node* car = game->getTargetCar();
    const Vec2 seat = game->matchPointOf(car);
    fingerDown(pictureOnScreen(picture));
    step();
    // Outside by a little in one axis, however close in the other: no match.
    for (const Vec2& off : {Vec2(80.5f, 0), Vec2(0, -80.5f), Vec2(-80.5f, 79), Vec2(79, 80.5f)}) {
        fingerMove(fieldOnScreen(game, seat + off));
        step();
        EXPECT_FALSE(car->hasTagStr("ride")) << off.x << ", " << off.y;
        EXPECT_EQ(game->getDraggedObject(), picture);
    }
    clearSounds();
    fingerMove(fieldOnScreen(game, seat + Vec2(-79, 79)));
    EXPECT_TRUE(car->hasTagStr("ride")) << "matched while the finger is still down";
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(game->getDraggedObject(), nullptr);
    EXPECT_EQ(count("playEffect", "sound/roller/dingling.mp3"), 1);
    EXPECT_EQ(spoken(kRollerSpeech), std::vector<std::string>{speech(1, "pig")});
    Node* passengers = ZelkUtil::findFirstChildByTag(car, "layerObj", false);
    ASSERT_EQ(passengers->getChildrenCount(), 1u);
    EXPECT_EQ(passengers->getChildren().front()->getPosition(), Vec2(20, 0));
    EXPECT_EQ(runningTimeline(passengers->getChildren().front()), "mov");
    EXPECT_EQ(runningTimeline(car), "mov");
    // Lifting the finger now is not a wrong drop, and the hidden picture cannot be taken again.
    fingerUp(fieldOnScreen(game, seat));
    step();
    tapAt(fieldOnScreen(game, seat));
    EXPECT_EQ(game->getDraggedObject(), nullptr);
    EXPECT_EQ(count("playEffect", "sound/roller/wrong.mp3"), 0);
    EXPECT_EQ(count("playEffect", "sound/roller/mover.mp3"), 0);
    // The next picture comes 2 s after the match.
    stepSeconds(1.9f);
    EXPECT_FALSE(game->getObject(1)->isVisible());
    stepSeconds(0.2f);
    EXPECT_TRUE(game->getObject(1)->isVisible());
    EXPECT_NE(runningTimeline(car), "mov") << "the car stands still again";
    EXPECT_EQ(spoken(kRollerSpeech), (std::vector<std::string>{speech(1, "pig"), speech(1, "fig")}));
}

TEST_F(GameRollerTest, TheLastLessonSpeaksZarbingFirstFromLessonTwentysNgFolder) {
    GameRoller* game = start(5);
    ASSERT_NE(game, nullptr);
    ASSERT_NO_FATAL_FAILURE(untilPictureWaits(game));
    EXPECT_EQ(spoken(kRollerSpeech), std::vector<std::string>{"sound/roller/word/20_ng/zarbing.mp3"});
}

TEST_F(GameRollerTest, ATouchOnTheBackgroundOrACarShowsTheTouchEffectAndTakesNothing) {
    GameRoller* game = start(0);
    ASSERT_NE(game, nullptr);
    ASSERT_NO_FATAL_FAILURE(untilPictureWaits(game));
    Node* field = game->getPlayField();
    const size_t before = field->getChildrenCount();
    tapAt(fieldOnScreen(game, Vec2(-500, 700)));
    EXPECT_EQ(field->getChildrenCount(), before + 1) << "the touch effect";
    tapAt(seatOnScreen(game, game->getCar(1)));
    EXPECT_EQ(field->getChildrenCount(), before + 2) << "a car is part of the background";
    EXPECT_EQ(game->getDraggedObject(), nullptr);
    stepSeconds(1.0f);
    EXPECT_EQ(field->getChildrenCount(), before) << "the effects remove themselves";
    EXPECT_EQ(count("playEffect", "sound/roller/wrong.mp3"), 0);
}

// On every screen a picture is taken where it is drawn, not beside it, and dropped where a car's seat is
// drawn.
TEST_F(GameRollerTest, PicturesAreTakenWhereTheyAreDrawnAndDroppedOnTheSeatOnEveryScreen) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        openScreen(screen);
        GameRoller* game = start(2);
        ASSERT_NE(game, nullptr);
        ASSERT_NO_FATAL_FAILURE(untilPictureWaits(game));
        Node* picture = game->getObject(0);
        Node* image = ZelkUtil::findFirstChildByTag(picture, "spImage", false);
        ASSERT_NE(image, nullptr);
        const Vec2 low = image->convertToWorldSpace(Vec2(0, 0));
        const Vec2 high =
            image->convertToWorldSpace(Vec2(image->getContentSize().width, image->getContentSize().height));
        // Just outside the picture's right edge nothing is taken; inside its left part it is.
        tapAt(Vec2(high.x + 4, (low.y + high.y) / 2));
        EXPECT_EQ(game->getDraggedObject(), nullptr);
        fingerDown(Vec2(low.x + (high.x - low.x) * 0.2f, (low.y + high.y) / 2));
        EXPECT_EQ(game->getDraggedObject(), picture);
        // The seat as drawn: the car's passenger layer.
        Node* car = game->getTargetCar();
        Node* seat = ZelkUtil::findFirstChildByTag(car, "layerObj", false);
        const Vec2 drawnSeat = seat->convertToWorldSpace(Vec2(20, 0));
        fingerMove(drawnSeat);
        EXPECT_TRUE(car->hasTagStr("ride"));
        fingerUp(drawnSeat);
        step();
        // The car is inside the field on every screen.
        const Vec2 carLeft = car->getParent()->convertToWorldSpace(car->getPosition() - Vec2(145, 0));
        const Vec2 carRight = car->getParent()->convertToWorldSpace(car->getPosition() + Vec2(145, 0));
        EXPECT_GE(carLeft.x, 0.0f);
        EXPECT_LE(carRight.x, windowSize().width);
    }
}

// --- leaving in the middle
// -----------------------------------------------------------------------------------

class GameRollerLeaveTest : public GameRollerTest {
protected:
    static constexpr int kLeavingSubIndex = 0;  // lesson 4, between two balloon games
    // A button pressed this long before the game would sound: the new scene comes in, with its transition,
    // while the old one would still have sounded.
    static constexpr float kHomeLead = 0.45f;
    static constexpr float kArrowLead = 0.15f;

    // Plays until the field scrolls up to the rail with `lead` seconds of the scroll left: then the train
    // sets off with its whistle and its chug.
    GameRoller* untilTheScrollEndsIn(float lead) {
        GameRoller* game = start(kLeavingSubIndex);
        if (game == nullptr) {
            return nullptr;
        }
        for (int k = 0; k < 3; ++k) {
            placeCurrentPicture(game);
        }
        const float until = -750.0f * (2.0f - lead) / 2.0f;
        for (int i = 0; i < 600 && game->getLayerAll()->getPosition().y > until; ++i) {
            step();
        }
        EXPECT_GT(game->getLayerAll()->getNumberOfRunningActions(), 0u) << "the field scrolls";
        return game;
    }

    // Steps until the scene change has begun, and forgets the sounds until then.
    void untilTheTransitionStarts() {
        for (int i = 0; i < 60 && dynamic_cast<glanport::TransitionScene*>(runningScene()) == nullptr; ++i) {
            step();
        }
        ASSERT_NE(dynamic_cast<glanport::TransitionScene*>(runningScene()), nullptr);
        clearSounds();
    }

    // No sound of the game once the next scene started to come in.
    void expectSilenceFromTheGame(glanport::Scene* next) {
        ASSERT_NE(next, nullptr);
        stepSeconds(7.0f);
        for (const std::string& path : sounds("playEffect")) {
            EXPECT_NE(path.rfind("sound/roller/", 0), 0u) << path << " after the game left";
            EXPECT_NE(path.rfind("sound/ending/", 0), 0u) << path << " after the game left";
        }
        for (const std::string& path : sounds("playBackgroundMusic")) {
            EXPECT_NE(path, "sound/roller/bgm_game4.mp3");
        }
    }
};

TEST_F(GameRollerLeaveTest, HomeDuringTheScrollStopsTheGameAndFreesIt) {
    GameRoller* game = untilTheScrollEndsIn(kHomeLead);
    ASSERT_NE(game, nullptr);
    const std::weak_ptr<const void> life = game->getLifeToken();
    ASSERT_TRUE(tapNode("home"));
    ASSERT_NO_FATAL_FAILURE(untilTheTransitionStarts());
    auto* home = afterSceneChange<MainMenuScene>(game);
    expectSilenceFromTheGame(home);
    EXPECT_TRUE(life.expired()) << "the game scene is freed";
}

// The train's ride ends under the home screen's cross-fade: the completion and its sounds must not come.
TEST_F(GameRollerLeaveTest, BackJustBeforeTheRideEndsStopsTheGameAndFreesIt) {
    GameRoller* game = untilTheScrollEndsIn(kHomeLead);
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 120 && !game->getFinaleNode()->isVisible(); ++i) {
        step();
    }
    ASSERT_TRUE(game->getFinaleNode()->isVisible());
    stepSeconds(5.5f - kHomeLead);
    ASSERT_EQ(game->getFinaleCompletions(), 0);
    const std::weak_ptr<const void> life = game->getLifeToken();
    ASSERT_TRUE(pressBack());
    ASSERT_NO_FATAL_FAILURE(untilTheTransitionStarts());
    auto* home = afterSceneChange<MainMenuScene>(game);
    expectSilenceFromTheGame(home);
    EXPECT_TRUE(life.expired()) << "the game scene is freed";
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"GAME_LAST_INDEX\""), std::vector<std::string>{})
        << "a game left before its end is not counted";
}

// Previous and Next open the neighbouring lessons' games, which are other kinds; the test needs one of them
// in the build.
TEST_F(GameRollerLeaveTest, PreviousAndNextDuringTheScrollStopTheGameAndFreeIt) {
    int left = 0;
    for (const char* button : {"prev", "next"}) {
        SCOPED_TRACE(button);
        const bool previous = std::string(button) == "prev";
        const GameBaseScene::GameId here{GameBaseScene::kKindRoller, kLeavingSubIndex};
        const GameBaseScene::GameId there =
            previous ? GameBaseScene::previousGame(here) : GameBaseScene::nextGame(here);
        if (!glanport::RetainPtr<GameBaseScene>(GameBaseScene::create(there.kind, there.index, ""))) {
            continue;
        }
        ++left;
        openScreen(kScreen720);  // a fresh director for each run
        GameRoller* game = untilTheScrollEndsIn(kArrowLead);
        ASSERT_NE(game, nullptr);
        const std::weak_ptr<const void> life = game->getLifeToken();
        ASSERT_TRUE(tapNode(button));
        ASSERT_NO_FATAL_FAILURE(untilTheTransitionStarts());
        auto* next = afterSceneChange<GameBaseScene>(game);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getGameId(), there);
        expectSilenceFromTheGame(next);
        EXPECT_TRUE(life.expired()) << "the game scene is freed";
        ZelkUtil::resetDoubleClickGuard();
    }
    if (left == 0) {
        GTEST_SKIP() << "neither neighbouring lesson's game is part of this build";
    }
}

}  // namespace
}  // namespace gametest
