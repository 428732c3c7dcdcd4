/*
 * Checks what the games share: how a game is named by kind and index, which games are its
 * neighbours, how it is made, and how its menu and completion screen lead on to the next scene.
 * The naming and ring tests call static functions and need no screen. The others run a scene,
 * mostly the word bubble game standing for all kinds, and step time to just before and just after
 * each expected change. They read the recorded sounds, host calls and log lines, so a test clears
 * the sounds before the part it judges.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Classes/app/LocalUtil.h"
#include "Classes/game/GameArcade.h"
#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameBridge.h"
#include "Classes/game/GameRoller.h"
#include "Classes/game/GameWord.h"
#include "Classes/game/PopupCostume.h"
#include "Classes/menu/MainMenuScene.h"
#include "bridge/KivGameProperty.h"
#include "engine/scene/TransitionScene.h"
#include "tests/game/GameSceneTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;
using GameId = GameBaseScene::GameId;
using jvmtest::host::answer;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A game is given as kind and index. Kind 1 has a ring of its own, in which the index moves by
// one. The other kinds share a ring ordered by lesson number, so a neighbour there usually has
// another kind: from lesson 20, {6, 5}, back to {4, 4} and on to {3, 4}.
TEST(GameRings, PreviousAndNextStayInTheirRingOfTwentyFourLessons) {
    struct Case {
        GameId from;
        GameId previous;
        GameId next;
    };
    const Case cases[] = {
        {{1, 0}, {1, 23}, {1, 1}},   // word bubble games: menu index 0 wraps back to 23
        {{1, 23}, {1, 22}, {1, 0}},  // and 23 on to 0
        {{3, 0}, {3, 5}, {4, 0}},    // lesson 1 (arcade 0): back to lesson 24 (arcade 5), on to lesson 2
        {{3, 5}, {4, 5}, {3, 0}},    // lesson 24: back to lesson 23 (bridge 5), on to lesson 1
        {{4, 0}, {3, 0}, {5, 0}},    // lesson 2's bridge game goes on to lesson 3's balloon game
        {{6, 5}, {4, 4}, {3, 4}},    // lesson 20: 19 is bridge 4, 21 is arcade 4
    };
    for (const Case& c : cases) {
        // The route of the starting game is added to a failure's message, because the cases
        // themselves have no names.
        SCOPED_TRACE(GameBaseScene::routeOf(c.from));
        EXPECT_EQ(GameBaseScene::previousGame(c.from), c.previous);
        EXPECT_EQ(GameBaseScene::nextGame(c.from), c.next);
    }
}

// A route is the word "word" for kind 1 or "game" for the others, then kind and index in two
// digits each. For kind 1 the lesson is the index plus one, so 5 gives 6. For the other kinds it
// comes from the table, so {4, 2} gives 12.
TEST(GameRings, RoutesAndLessonNumbersFollowTheLessonTable) {
    EXPECT_EQ(GameBaseScene::routeOf({1, 5}), "word|01|05");
    EXPECT_EQ(GameBaseScene::routeOf({3, 0}), "game|03|00");
    EXPECT_EQ(GameBaseScene::routeOf({4, 2}), "game|04|02");
    EXPECT_EQ(GameBaseScene::lessonNumberOf({1, 5}), 6);
    EXPECT_EQ(GameBaseScene::lessonNumberOf({4, 2}), 12);
    EXPECT_EQ(GameBaseScene::lessonNumberOf({3, 5}), 24);
}

class GameBaseSceneTest : public GameSceneTest {
protected:
    // The word bubble game stands for every kind here, as the behaviour under test belongs to the
    // base scene.
    GameWord* start(int index, const char* origin = "main") {
        return startGame<GameWord>(GameBaseScene::kKindWord, index, origin);
    }

    // The stars of the completion screen are numbered from 1 to 5, not from 0.
    static Node* star(GameBaseScene* game, int i) {
        return ZelkUtil::findFirstChildByTag(game->getCompletionNode(), "star" + std::to_string(i), false);
    }
};

TEST(GameRoutes, ARouteNamesOneGameAndAnythingElseIsRefused) {
    GameId game;
    ASSERT_TRUE(GameBaseScene::parseRoute("word|01|05", &game));
    EXPECT_EQ(game, (GameId{1, 5}));
    ASSERT_TRUE(GameBaseScene::parseRoute("game|04|02", &game));
    EXPECT_EQ(game, (GameId{4, 2}));
    // Each text breaks one rule: an index or kind out of range, a prefix that does not fit the
    // kind, a missing or extra part, a sign, a letter among the digits, or an unknown prefix.
    for (const char* bad : {"", "word|01|24", "word|03|00", "game|01|00", "game|04|06", "game|02|00",
                            "word|01", "word|01|-1", "word|1a|00", "video|01|00", "word|01|00|00"}) {
        EXPECT_FALSE(GameBaseScene::parseRoute(bad, &game)) << bad;
    }
    // Writing a route and reading it back must give the same game for all 24 lessons. That
    // includes "08" and "09", which would fail if a leading zero were read as octal.
    for (int index = 0; index < 24; ++index) {
        ASSERT_TRUE(GameBaseScene::parseRoute(GameBaseScene::routeOf({1, index}), &game));
        EXPECT_EQ(game, (GameId{1, index}));
    }
}

TEST_F(GameBaseSceneTest, TheFactoryNamesEachKindsGameAndBuildsTheWordBubbleGame) {
    GameBaseScene* word = GameBaseScene::create(1, 6, "main");
    // The cast gives null for a null scene as well as for one of another class, so this one check
    // covers both.
    ASSERT_NE(dynamic_cast<GameWord*>(word), nullptr);
    EXPECT_EQ(word->getKind(), 1);
    EXPECT_EQ(word->getIndex(), 6);
    EXPECT_EQ(word->getOrigin(), "main");
    GameBaseScene* bridge = GameBaseScene::create(4, 2, "main");
    ASSERT_NE(dynamic_cast<GameBridge*>(bridge), nullptr);
    EXPECT_EQ(bridge->getKind(), 4);
    EXPECT_EQ(bridge->getIndex(), 2);
    EXPECT_EQ(bridge->getOrigin(), "main");
    GameBaseScene* arcade = GameBaseScene::create(3, 2, "");
    ASSERT_NE(dynamic_cast<GameArcade*>(arcade), nullptr);
    EXPECT_EQ(arcade->getGameId(), (GameId{3, 2}));
    EXPECT_EQ(arcade->getOrigin(), "");
    GameBaseScene* roller = GameBaseScene::create(6, 2, "main");
    ASSERT_NE(dynamic_cast<GameRoller*>(roller), nullptr);
    EXPECT_EQ(roller->getKind(), 6);
    EXPECT_EQ(roller->getIndex(), 2);
    EXPECT_EQ(roller->getOrigin(), "main");
    // The valid range depends on the kind: index 6 made a word bubble game above, but the roller
    // games end at 5.
    EXPECT_EQ(GameBaseScene::create(6, 6, "main"), nullptr) << "six lessons play the roller game";
    EXPECT_EQ(GameBaseScene::create(2, 0, "main"), nullptr);
    EXPECT_TRUE(logged("no game of kind 2"));
    EXPECT_EQ(GameBaseScene::create(1, 24, "main"), nullptr) << "there are 24 lessons";
}

// A game asked for with an index it does not have is refused with its own line, before it touches the sounds
// of the game that is running.
TEST_F(GameBaseSceneTest, AnIndexAGameDoesNotHaveIsRefusedAndTheRunningGamesSoundsStayLoaded) {
    // A game has to be running first, since the point is that a refused request leaves its loaded
    // effects alone.
    ASSERT_NE(start(0), nullptr);
    struct Refused {
        int kind;
        int index;
        const char* line;
    };
    const Refused cases[] = {
        {GameBaseScene::kKindWord, 24, "no word bubble game for menu index 24"},
        {GameBaseScene::kKindWord, -1, "no word bubble game for menu index -1"},
        {GameBaseScene::kKindArcade, 6, "no arcade game of sub-index 6"},
        {GameBaseScene::kKindBridge, 6, "no bridge game for sub-index 6"},
        {GameBaseScene::kKindBalloon, -1, "no balloon game for sub-index -1"},
        {GameBaseScene::kKindRoller, 6, "no roller game for sub-index 6"},
    };
    for (const Refused& c : cases) {
        // Cleared for each case, so that an unload found below belongs to this request and not to
        // an earlier one.
        clearSounds();
        EXPECT_EQ(GameBaseScene::create(c.kind, c.index, "main"), nullptr) << c.line;
        EXPECT_TRUE(logged(c.line)) << c.line;
        EXPECT_TRUE(sounds("unloadEffect").empty()) << c.line;
    }
    clearSounds();
    // The counterpart to the refusals: a valid request does unload effects, which shows that the
    // empty lists above are not empty merely because unloading goes unrecorded.
    EXPECT_NE(GameBaseScene::create(GameBaseScene::kKindWord, 1, "main"), nullptr);
    EXPECT_FALSE(sounds("unloadEffect").empty()) << "a game that is made starts with no effects loaded";
}

TEST_F(GameBaseSceneTest, EnteringTellsTheHostAndShowsTheMenuFadingIn) {
    GameWord* game = start(0);
    ASSERT_NE(game, nullptr);
    const std::vector<std::string> calls = hostCalls();
    // Looks for the text anywhere in a call, so the check depends on the message and its empty
    // argument but not on how the call begins.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.find("\"ios_home_indicator_autohidden_no\", \"\"") != std::string::npos;
    }));
    for (const char* name : {"home", "prev", "next"}) {
        Node* item = glanport::NodeFinder::find(game, name);
        ASSERT_NE(item, nullptr) << name;
        // Below 255 the button is still fading in. The check after one second then finds "next"
        // fully opaque.
        EXPECT_LT(item->getOpacity(), 255) << name;
        // The buttons are scaled by the screen height against a design height of 768: on a 720
        // high screen that is 0.9375.
        EXPECT_FLOAT_EQ(item->getScale(), 720.0f / 768.0f) << name;
    }
    stepSeconds(1.0f);
    EXPECT_EQ(glanport::NodeFinder::find(game, "next")->getOpacity(), 255);
}

TEST_F(GameBaseSceneTest, NextAndPreviousOpenTheNeighbouringWordGamesWithTheSameOrigin) {
    // Index 23 is the last of the ring, so Next must wrap to 0 and Previous must come back to 23.
    GameWord* game = start(23);
    ASSERT_NE(game, nullptr);
    stepSeconds(1.0f);
    ASSERT_TRUE(tapNode("next"));
    EXPECT_TRUE(contains(sounds("playEffect"), GameBaseScene::kButtonSound));
    auto* next = afterSceneChange<GameWord>(game);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getIndex(), 0);
    // The origin is handed on from game to game, so it must still be the one that the first game
    // was started with.
    EXPECT_EQ(next->getOrigin(), "main");
    stepSeconds(1.1f);
    ASSERT_TRUE(tapNode("prev"));
    auto* previous = afterSceneChange<GameWord>(next);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->getIndex(), 23);
}

TEST_F(GameBaseSceneTest, HomeOpensTheHomeScreenAtTheLessonJustPlayed) {
    GameWord* game = start(5);
    ASSERT_NE(game, nullptr);
    stepSeconds(1.0f);
    ASSERT_TRUE(tapNode("home"));
    EXPECT_TRUE(contains(sounds("playEffect"), GameBaseScene::kButtonSound));
    // The loading flag is set with the press, while the scene itself changes later: at 0.25 s the
    // game is still the running scene.
    EXPECT_TRUE(LocalUtil::isNowLoading());
    stepSeconds(0.25f);
    EXPECT_EQ(runningScene(), game) << "the loading indicator shows for 0.3 s first";
    auto* home = afterSceneChange<MainMenuScene>(game);
    EXPECT_NE(home, nullptr);
}

TEST_F(GameBaseSceneTest, TheFirstCompletionAnimatesStarOneAndMovesOnAfterFourSeconds) {
    GameWord* game = start(0);
    ASSERT_NE(game, nullptr);
    // The game picks one of two tunes and one of three voices, so the test asks which ones it got
    // and follows them from there.
    const std::string music = game->getEndingMusicPath();
    const std::string voice = game->getEndingVoicePath();
    EXPECT_TRUE(music == "sound/ending/ending1.mp3" || music == "sound/ending/ending2.mp3") << music;
    EXPECT_TRUE(voice == "sound/ending/record/greatjob.mp3" || voice == "sound/ending/record/super.mp3" ||
                voice == "sound/ending/record/yourethebest.mp3")
        << voice;
    // Both are loaded while the game is still being played, before there is a completion to
    // celebrate.
    EXPECT_TRUE(contains(sounds("preloadEffect"), music));
    EXPECT_TRUE(contains(sounds("preloadEffect"), voice));
    clearSounds();

    game->onComplete();
    EXPECT_TRUE(game->isCompleting());
    EXPECT_EQ(glanport::NodeFinder::find(game, "home"), nullptr) << "the menu goes at once";
    // The screen opens 1.5 s after onComplete. At 1.45 s nothing is shown or saved yet, and at
    // 1.55 s both have happened.
    stepSeconds(1.45f);
    EXPECT_FALSE(game->getCompletionNode()->isVisible());
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setInt(\"GAME_LAST_INDEX\"").empty());
    stepSeconds(0.1f);
    EXPECT_TRUE(game->getCompletionNode()->isVisible());
    // Completing ends when the screen appears. From then on Back works again, which it does not
    // during the wait.
    EXPECT_FALSE(game->isCompleting());
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"GAME_LAST_INDEX\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"GAME_LAST_INDEX\", 1)"});
    EXPECT_EQ(sounds("stopAllEffects").size(), 1u);
    EXPECT_TRUE(contains(sounds("playEffect"), music));
    EXPECT_TRUE(contains(sounds("playEffect"), voice));
    EXPECT_EQ(sounds("stopBackgroundMusic").size(), 1u);
    stepSeconds(0.15f);
    // With one completion only star 1 is earned, so the other four are set to "blank". Star 1
    // itself has no running timeline yet and starts its animation within the next 0.85 s.
    for (int i = 2; i <= 5; ++i) {
        EXPECT_EQ(completedTimeline(star(game, i)), "blank") << i;
    }
    EXPECT_EQ(runningTimeline(star(game, 1)), "");
    EXPECT_EQ(
        runningTimeline(ZelkUtil::findFirstChildByTag(game->getCompletionNode(), "ccbCharacter", false)),
        "Default Timeline");
    stepSeconds(0.85f);
    EXPECT_EQ(runningTimeline(star(game, 1)), "Default Timeline");
    EXPECT_TRUE(contains(sounds("playEffect"), "sound/ending/target8.mp3"));
    Node* particle = ZelkUtil::findFirstChildByTag(game->getCompletionNode(), "starParticle1", false);
    EXPECT_EQ(runningTimeline(particle), "Default Timeline");

    // So far 1.45 + 0.1 + 0.15 + 0.85 = 2.55 s have passed. This brings the time to 5.35 s, still
    // short of the move at 1.5 + 4 = 5.5 s, and the 0.2 s after it goes past that point.
    stepSeconds(2.8f);
    EXPECT_EQ(runningScene(), game) << "still on the completion screen before 4 s";
    stepSeconds(0.2f);
    auto* next = afterSceneChange<GameWord>(game);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getIndex(), 1);
}

TEST_F(GameBaseSceneTest, TheFifthCompletionShowsFourStarsStoppedTheFifthAnimatedThenTheCostumeReward) {
    // Set before the game starts, because the count is already expected to be 4 right after the
    // start. This completion then saves 4 + 1 = 5.
    answer("KivGameProperty", "getInt", {"4"});
    GameWord* game = start(0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getCompletionCount(), 4);
    clearSounds();
    game->onComplete();
    stepSeconds(1.7f);
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"GAME_LAST_INDEX\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"GAME_LAST_INDEX\", 5)"});
    // The four stars earned earlier are shown in their final state at once, and only the new fifth
    // star is animated.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(completedTimeline(star(game, i)), "stop") << i;
    }
    stepSeconds(0.85f);
    EXPECT_EQ(runningTimeline(star(game, 5)), "Default Timeline");
    // The music is paused here and not stopped, as it is after a first completion, because it goes
    // on when the reward appears.
    EXPECT_EQ(sounds("pauseBackgroundMusic").size(), 1u);
    EXPECT_TRUE(sounds("stopBackgroundMusic").empty());
    std::vector<PopupCostume*> popups;
    ZelkUtil::findAllChildsByClass(game, popups);
    EXPECT_TRUE(popups.empty());
    // From 2.55 s to 5.55 s, just past the moment at which an ordinary completion would move on to
    // the next game. Here the reward opens at that point instead.
    stepSeconds(3.0f);
    ZelkUtil::findAllChildsByClass(game, popups);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_FALSE(game->getCompletionNode()->isVisible());
    EXPECT_EQ(sounds("resumeBackgroundMusic").size(), 1u);
    // Longer than the four seconds of the automatic move, so a move still waiting in the
    // background would show itself.
    stepSeconds(5.0f);
    EXPECT_EQ(runningScene(), game) << "the reward waits for the child's answer";
}

TEST_F(GameBaseSceneTest, BackBeforeTheCompletionScreenDoesNothingAndAfterItGoesHomeInsteadOfMovingOn) {
    GameWord* game = start(2);
    ASSERT_NE(game, nullptr);
    game->onComplete();
    stepSeconds(0.5f);
    pressBack();
    // Back was pressed 0.5 s after completing began. Going home takes 0.3 s of loading first, so
    // this wait is long enough for a wrongly accepted press to show.
    stepSeconds(0.5f);
    EXPECT_FALSE(LocalUtil::isNowLoading());
    EXPECT_EQ(runningScene(), game);
    // Now at 1.6 s, just after the completion screen has opened.
    stepSeconds(0.6f);
    ASSERT_TRUE(game->getCompletionNode()->isVisible());
    clearSounds();
    pressBack();
    EXPECT_TRUE(contains(sounds("playEffect"), GameBaseScene::kButtonSound));
    auto* home = afterSceneChange<glanport::Scene>(game);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(home), nullptr) << "Back went home";
    // The automatic move was due four seconds after the screen opened. Waiting five more seconds
    // and finding the same home scene shows that Back cancelled it.
    stepSeconds(5.0f);
    EXPECT_EQ(runningScene(), home) << "the automatic move was cancelled";
}

// The menu is removed when completing begins, so the handlers are called directly to reach their
// own guard against a late press.
TEST_F(GameBaseSceneTest, WhileCompletingTheMenuButtonsDoNothing) {
    GameWord* game = start(4);
    ASSERT_NE(game, nullptr);
    game->onComplete();
    game->onClickNextButton(nullptr, true);
    game->onClickPreviousButton(nullptr);
    game->onClickHomeButton(nullptr, false);
    // Longer than the 0.3 s of loading before a scene change, but shorter than the 1.5 s until the
    // completion screen, so the game is still completing when it is checked.
    stepSeconds(1.0f);
    EXPECT_EQ(runningScene(), game);
    EXPECT_FALSE(LocalUtil::isNowLoading());
}

// The menu's buttons are taken where they are drawn, inside the screen, at every size.
TEST_F(GameBaseSceneTest, MenuButtonsAreOnScreenAndTakenWhereTheyAreDrawn) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        openScreen(screen);
        // The guard belongs to ZelkUtil and not to the scene, so without the reset the tap made on
        // the previous screen could count against the one made on this screen.
        ZelkUtil::resetDoubleClickGuard();
        GameWord* game = start(0);
        ASSERT_NE(game, nullptr);
        stepSeconds(1.0f);
        for (const char* name : {"home", "prev", "next"}) {
            Node* item = glanport::NodeFinder::find(game, name);
            ASSERT_NE(item, nullptr);
            // Opposite corners in screen coordinates. With both inside the window, the whole
            // button is visible.
            const glanport::Vec2 low = item->convertToWorldSpace(glanport::Vec2(0, 0));
            const glanport::Size size = item->getContentSize();
            const glanport::Vec2 high = item->convertToWorldSpace(glanport::Vec2(size.width, size.height));
            EXPECT_GE(low.x, 0) << name;
            EXPECT_GE(low.y, 0) << name;
            EXPECT_LE(high.x, windowSize().width) << name;
            EXPECT_LE(high.y, windowSize().height) << name;
            EXPECT_GT(size.width * item->getScale(), 60) << name << ": big enough for a child's finger";
        }
        // The tap goes to the place where the button is drawn, so arriving at index 1 proves that
        // drawing and touch agree at this size.
        ASSERT_TRUE(tapNode("next"));
        auto* next = afterSceneChange<GameWord>(game);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getIndex(), 1);
    }
}

}  // namespace
}  // namespace gametest
