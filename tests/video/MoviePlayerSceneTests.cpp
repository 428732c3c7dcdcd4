// The movie player as a device runs it: the recording host behind the player proxy, the real catalogue
// parser, the layouts from the built pack, and the home screen it returns to.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/video/MoviePlayerScene.h"
#include "engine/scene/Director.h"
#include "tests/menu/MainMenuTestSupport.h"

namespace {

using menutest::MainMenuTest;

// Each test first calls loadLessons, then queues the pack paths the host will answer with, and
// then calls runPlayer, which creates the scene and runs it. After that it drives the scene
// directly, through its player callbacks and button handlers or with touches, and compares the
// scene's state with the host calls recorded so far.
class MoviePlayerSceneTest : public MainMenuTest {
protected:
    // Lessons 1..24 in the catalogue; each listed one is a pack on the device ("/packs/<id>"), lesson 3 (when
    // asked for) a stream address instead.
    void loadLessons(const std::vector<int>& downloaded, bool streamThird = false) {
        jvmtest::host::answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
        std::vector<std::string> albums;
        for (int id = 1; id <= 24; ++id) {
            const bool there = std::find(downloaded.begin(), downloaded.end(), id) != downloaded.end();
            // streamThird changes just the address. Whether lesson 3 counts as present still
            // depends on the list, so a test that wants to stream it passes 3 in downloaded as
            // well.
            const std::string url = streamThird && id == 3
                                        ? "https://cdn.example/song3.mp4"
                                        : "https://cdn.example/a" + std::to_string(id) + ".npk";
            albums.push_back(datatest::album(id, url, there ? 0 : 10, there ? "" : "c"));
        }
        DataManager::shareInstance()->parseData(datatest::catalogue(albums));
    }

    // lessons holds zero-based catalogue indexes, so {3} is lesson 4, and start is a position
    // within lessons, not a lesson id. ADD_FAILURE doesn't stop the test, so callers must check
    // for null before they use the result. The tests stop using the pointer once home is running.
    MoviePlayerScene* runPlayer(const std::vector<int>& lessons, int start) {
        MoviePlayerScene* scene = MoviePlayerScene::create(lessons, start);
        if (scene == nullptr) {
            ADD_FAILURE() << "no movie player";
            return nullptr;
        }
        run(scene);
        return scene;
    }

    // The prefix matches both loadMovie and loadMovieNPK, so streams and packs land in one list in
    // the order they were loaded.
    std::vector<std::string> loads() const {
        std::vector<std::string> found = callsStartingWith("MoviePlayerProxy.loadMovie");
        return found;
    }
    std::vector<std::string> logs() const { return callsStartingWith("KivGameWebLog.sendLog"); }
    // The arguments of all records come back as one flat list, five to a record in the logging
    // test, so record n starts at index 5 * n.
    std::vector<std::string> logArgs() const { return callsStartingWith("KivGameWebLog.addLogArgs"); }
    // Began, moved and ended share finger id 1, so a sequence of them is one gesture. Points are
    // in frame coordinates, which the tests get from framePointOf.
    static void touchBegan(const glanport::Vec2& at) { fingers()->touchesBegan(1, at.x, at.y); }
    static void touchMoved(const glanport::Vec2& at) { fingers()->touchesMoved(1, at.x, at.y); }
    static void touchEnded(const glanport::Vec2& at) { fingers()->touchesEnded(1, at.x, at.y); }
    // With no running scene the cast yields null, so this is false rather than a crash.
    static bool homeIsRunning() {
        return dynamic_cast<MainMenuScene*>(glanport::Director::getInstance()->getRunningScene()) != nullptr;
    }
};

TEST_F(MoviePlayerSceneTest, EnteringStartsThePlayerInLessonModeAndLoadsTheChosenLesson) {
    loadLessons({1, 2, 3}, true);
    // Two answers serve three lessons: the packs take one path each, in playlist order, and the
    // streamed lesson keeps its own address.
    jvmtest::host::answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/1", "/packs/2"});
    MoviePlayerScene* scene = runPlayer({0, 1, 2}, 2);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getPlaylist().size(), 3u);
    EXPECT_EQ(scene->getPlaylist()[0].path, "/packs/1");
    EXPECT_EQ(scene->getPlaylist()[2].path, "https://cdn.example/song3.mp4")
        << "a stream plays from its address";
    EXPECT_EQ(scene->getCurrentIndex(), 2);
    // Comparing the whole list also proves that the mode was set exactly once.
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy.setViewMode"),
              std::vector<std::string>{"MoviePlayerProxy.setViewMode(5)"});
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy.startMoviePlayer").size(), 1u);
    EXPECT_EQ(loads(),
              std::vector<std::string>{"MoviePlayerProxy.loadMovie(\"https://cdn.example/song3.mp4\")"});
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy.play").size(), 1u) << "playing starts once the scene is in";
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient(\"movie_mode\", \"true\")").size(), 1u);
    EXPECT_TRUE(scene->isControlsShown());

    // From position 2 this steps to position 1, lesson 2, whose path was the second answer.
    scene->playPrev();
    EXPECT_EQ(loads().back(), "MoviePlayerProxy.loadMovieNPK(\"/packs/2\", \"song.mp4\", \"s.jpg\")")
        << "a pack plays its song entry";
}

TEST_F(MoviePlayerSceneTest, ThreeVideosWrapAtBothEnds) {
    loadLessons({1, 2, 3});
    jvmtest::host::answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/1", "/packs/2", "/packs/3"});
    MoviePlayerScene* scene = runPlayer({0, 1, 2}, 2);
    ASSERT_NE(scene, nullptr);
    // The tests call the player's callbacks themselves, so no video has to run. Position goes 2 to
    // 0 here, back to 2 with Previous, and to 0 again with Next.
    scene->onMoviePlayerComplete();
    EXPECT_EQ(scene->getCurrentIndex(), 0) << "the end of the last video starts the first";
    EXPECT_FALSE(scene->isLeaving());
    scene->onClickPrevBtn(nullptr);
    EXPECT_EQ(scene->getCurrentIndex(), 2) << "Previous on the first starts the last";
    scene->onClickNextBtn(nullptr);
    EXPECT_EQ(scene->getCurrentIndex(), 0);
    EXPECT_EQ(loads().back(), "MoviePlayerProxy.loadMovieNPK(\"/packs/1\", \"song.mp4\", \"s.jpg\")");
    // Toasts belong to a playlist of one; with several videos the ends wrap silently.
    EXPECT_TRUE(callsStartingWith("HostClientProxy.onMessageFromClient(\"toast\"").empty());
}

TEST_F(MoviePlayerSceneTest, OneVideoToastsAtBothEndsAndGoesHomeWhenItEnds) {
    loadLessons({4});
    jvmtest::host::answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/4"});
    MoviePlayerScene* scene = runPlayer({3}, 0);
    ASSERT_NE(scene, nullptr);
    scene->onClickNextBtn(nullptr);
    scene->onClickPrevBtn(nullptr);
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient(\"toast\"").size(), 2u);
    // The single load is the one made on entering, so neither button reloaded the video.
    EXPECT_EQ(loads().size(), 1u) << "nothing else to load";

    scene->onMoviePlayerComplete();
    EXPECT_TRUE(scene->isLeaving());
    EXPECT_FALSE(homeIsRunning()) << "home waits 0.3 s behind the loading indicator";
    // One second covers the 0.3 s wait and leaves time for the home scene to take over.
    stepSeconds(1.0f);
    EXPECT_TRUE(homeIsRunning());
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient(\"movie_mode\", \"false\")").size(), 1u);
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy.endMoviePlayer").size(), 1u);
}

TEST_F(MoviePlayerSceneTest, BackWhileTheHomeTransitionWaitsDoesNothing) {
    loadLessons({1, 2});
    jvmtest::host::answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/1", "/packs/2"});
    MoviePlayerScene* scene = runPlayer({0, 1}, 1);
    ASSERT_NE(scene, nullptr);
    // Drops the sounds made while entering, so the count below covers just the button presses.
    clearSounds();
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(scene->isLeaving());
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy.pause").size(), 1u);
    pressBack();
    // Next is ignored while leaving too: the index stays at 1, and no second sound or log record
    // appears.
    scene->onClickNextBtn(nullptr);
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy.pause").size(), 1u) << "the second Back is ignored";
    EXPECT_EQ(sounds("playEffect").size(), 1u);
    EXPECT_EQ(scene->getCurrentIndex(), 1);
    EXPECT_EQ(logs().size(), 1u);
    stepSeconds(1.0f);
    EXPECT_TRUE(homeIsRunning());
}

TEST_F(MoviePlayerSceneTest, OneRecordPerLoadedVideoAndTheFirstActionWins) {
    loadLessons({1, 2});
    jvmtest::host::answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/1", "/packs/2"});
    // Lesson 1 starts at 1000 and ends at 1012.25, which gives the 12.25 s of the first record.
    jvmtest::host::answer("KivGameUtils", "timeFrom1970", {"1000", "1012.25", "1013", "1020"});
    MoviePlayerScene* scene = runPlayer({0, 1}, 0);
    ASSERT_NE(scene, nullptr);
    scene->onMoviePlayerComplete();  // lesson 1 ends after 12.25 s: logged "normal", lesson 2 starts
    scene->onMoviePlayerError();     // lesson 2 fails: logged "error", back to lesson 1
    scene->onClickHomeBtn(scene);    // lesson 1 left with the button
    // The scene is already leaving, so this click must not add a fourth record.
    scene->onClickHomeBtn(scene);
    EXPECT_EQ(logs(), (std::vector<std::string>{"KivGameWebLog.sendLog(\"movie_play_info\")",
                                                "KivGameWebLog.sendLog(\"movie_play_info\")",
                                                "KivGameWebLog.sendLog(\"movie_play_info\")"}));
    const std::vector<std::string> args = logArgs();
    ASSERT_EQ(args.size(), 15u);
    EXPECT_EQ(args[0], "KivGameWebLog.addLogArgs(\"zidx\", \"0\")");
    // 12.25 is written with one decimal and is expected as 12.2, not 12.3.
    EXPECT_EQ(args[1], "KivGameWebLog.addLogArgs(\"play_time\", \"12.2\")");
    EXPECT_EQ(args[4], "KivGameWebLog.addLogArgs(\"last_act\", \"normal\")");
    EXPECT_EQ(args[5], "KivGameWebLog.addLogArgs(\"zidx\", \"1\")");
    EXPECT_EQ(args[9], "KivGameWebLog.addLogArgs(\"last_act\", \"error\")");
    EXPECT_EQ(args[14], "KivGameWebLog.addLogArgs(\"last_act\", \"home\")");
}

TEST_F(MoviePlayerSceneTest, EveryVideoFailingGoesHomeInsteadOfWrappingForEver) {
    loadLessons({1, 2});
    jvmtest::host::answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/1", "/packs/2"});
    MoviePlayerScene* scene = runPlayer({0, 1}, 0);
    ASSERT_NE(scene, nullptr);
    scene->onMoviePlayerError();
    EXPECT_FALSE(scene->isLeaving());
    EXPECT_EQ(scene->getCurrentIndex(), 1);
    // The first error moves on to lesson 2. Now both have failed with none completed in between,
    // so wrapping to lesson 1 would loop. In the logging test lesson 1 had completed, so the same
    // error went back to it.
    scene->onMoviePlayerError();
    EXPECT_TRUE(scene->isLeaving());
}

TEST_F(MoviePlayerSceneTest, ControlsHideAfterThreeSecondsAndATapBringsThemBack) {
    loadLessons({1});
    jvmtest::host::answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/1"});
    MoviePlayerScene* scene = runPlayer({0}, 0);
    ASSERT_NE(scene, nullptr);
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(scene->getTopControls()->getPosition().y, 768.0f);
    EXPECT_FLOAT_EQ(scene->getBottomControls()->getPosition().y, 0.0f);
    EXPECT_TRUE(scene->getHomeControl()->isVisible());
    // Four seconds have passed in all: the three-second delay plus time for the bars to slide out
    // by 101, the top one above 768 and the bottom one below 0.
    stepSeconds(3.0f);
    EXPECT_FALSE(scene->isControlsShown());
    EXPECT_FLOAT_EQ(scene->getTopControls()->getPosition().y, 768.0f + 101.0f);
    EXPECT_FLOAT_EQ(scene->getBottomControls()->getPosition().y, -101.0f);
    EXPECT_FALSE(scene->getHomeControl()->isVisible());
    tapAt(framePointOf(scene->getTouchLayer()));
    step(30);
    EXPECT_TRUE(scene->isControlsShown());
    // The controls were also up on entering, but that is not counted; the tap is.
    EXPECT_EQ(scene->getLogInfo().controlShowCount, 1);
}

// Durations below 2 count as 1, so a report of 0 or 1 fills the bar at any position from 1.
TEST_F(MoviePlayerSceneTest, SeekBarFollowsThePositionWithTinyDurationsCountingAsOne) {
    loadLessons({1});
    jvmtest::host::answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/1"});
    MoviePlayerScene* scene = runPlayer({0}, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getSeekBarGauge(), nullptr);
    ASSERT_NE(scene->getSeekBarThumb(), nullptr);
    // The gauge's parent is as wide as a full bar, so expected widths and thumb positions are
    // fractions of it.
    const float full = scene->getSeekBarGauge()->getParent()->getContentSize().width;
    ASSERT_GT(full, 0.0f);
    struct Case {
        int position, duration;
        float ratio;
    };
    // 500 of 2000 is a quarter. 3000 of 2000 would be 1.5 and is held at 1, and -5 is held at 0.
    // For 1 of 0 the duration becomes 1, so the bar is full.
    for (const Case& c : {Case{500, 2000, 0.25f}, Case{3000, 2000, 1.0f}, Case{-5, 2000, 0.0f},
                          Case{1, 0, 1.0f}, Case{0, 1, 0.0f}, Case{1, 1, 1.0f}}) {
        scene->onMoviePlayerPlayingInfo(true, c.position, c.duration);
        EXPECT_FLOAT_EQ(scene->getSeekBarGauge()->getContentSize().width, c.ratio * full)
            << c.position << " of " << c.duration;
        EXPECT_FLOAT_EQ(scene->getSeekBarThumb()->getPosition().x, c.ratio * full);
    }
    // A report of not playing is enough to mark the scene paused and swap the pause button for the
    // play button.
    scene->onMoviePlayerPlayingInfo(false, 10, 2000);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_TRUE(menutest::MenuSceneTest::node(scene->getTopControls(), "btnPlay")->isVisible());
    EXPECT_FALSE(menutest::MenuSceneTest::node(scene->getTopControls(), "btnPause")->isVisible());
}

TEST_F(MoviePlayerSceneTest, DraggingTheThumbKeepsTheControlsAndSeeksOnRelease) {
    loadLessons({1});
    jvmtest::host::answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/1"});
    MoviePlayerScene* scene = runPlayer({0}, 0);
    ASSERT_NE(scene, nullptr);
    // Gives the player a duration of 1000, which the release needs to turn a place on the bar into
    // a position.
    scene->onMoviePlayerPrepared(true, 0, 1000);
    glanport::Node* thumb = scene->getSeekBarThumb();
    glanport::Node* bar = thumb->getParent();
    const float width = bar->getContentSize().width;
    touchBegan(framePointOf(thumb));
    // Longer than the three-second delay, so the controls would have gone if the held thumb did
    // not keep them.
    stepSeconds(5.0f);
    EXPECT_TRUE(scene->isControlsShown()) << "a held thumb keeps the controls up";
    // Passing the middle must not seek to 500: the list below holds a single call, made on
    // release. At twice the width the ratio is held at 1, hence 1000.
    touchMoved(framePointOf(bar, glanport::Vec2(width * 0.5f, 0)));
    touchMoved(framePointOf(bar, glanport::Vec2(width * 2.0f, 0)));
    touchEnded(framePointOf(bar, glanport::Vec2(width * 2.0f, 0)));
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy.seek"),
              std::vector<std::string>{"MoviePlayerProxy.seek(1000)"})
        << "past the end seeks to the end";
    EXPECT_EQ(scene->getLogInfo().seekCount, 1);
    // The delay starts afresh on release: the controls are still up after 2.5 s and gone after 4
    // s.
    stepSeconds(2.5f);
    EXPECT_TRUE(scene->isControlsShown());
    stepSeconds(1.5f);
    EXPECT_FALSE(scene->isControlsShown());
}

}  // namespace
