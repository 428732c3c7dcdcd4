// The desktop player as the library reaches it under the launcher: bridge call, host class, desktop service,
// the launcher's natives and decoder, and the reports back through the engine queue to the screen's handler.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/CameraProxy.h"
#include "bridge/MoviePlayerProxy.h"
#include "desktop/media/LauncherMedia.h"
#include "engine/image/Image.h"
#include "tests/desktop/media/MediaFixtures.h"
#include "tests/jvm/desktop/DesktopHost.h"
#include "tests/jvm/harness/HostTest.h"

using mediatest::fixture;

namespace {

// Sixtieths of a second of frame time: frames(30) advances the player by 30 / 60 = 0.5 s, which is
// where the position 500 in the first test comes from.
constexpr double kFrame = 1.0 / 60.0;

// Turns each report into a line of text, so that a test compares kind, order and position in one
// vector. The length is kept apart in duration because it is only checked to a tolerance.
struct ScreenHandler : MoviePlayerProxyHandler {
    void onMoviePlayerPrepared(bool ok, int position, int length) override {
        events.push_back(std::string(ok ? "prepared " : "not prepared ") + std::to_string(position));
        duration = length;
    }
    void onMoviePlayerPlayingInfo(bool playing, int position, int) override {
        events.push_back(std::string(playing ? "playing " : "paused ") + std::to_string(position));
    }
    void onMoviePlayerComplete() override { events.push_back("complete"); }
    void onMoviePlayerError() override { events.push_back("error"); }
    void onScreenShotReceived(void*, int) override { events.push_back("screenshot"); }

    // Swapping empties the record, so each expectation covers just the reports that came after the
    // previous take().
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    std::vector<std::string> events;
    int duration = 0;
};

// Joins the real launcher media to the real desktop services and listens where a screen would.
// Reports travel through the engine queue, so nothing reaches _screen until frames() drains it.
class LauncherMediaTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        _media = std::make_unique<LauncherMedia>(true);
        std::string error;
        // A failure here leaves SetUp at once and gtest skips the test body, but TearDown still
        // runs.
        ASSERT_TRUE(_media->registerNatives(jvmtest::env(), error)) << error;
        // The services see the launcher when they are made, as in a launcher run.
        jvmtest::DesktopHost::install(_dir.path(), "");
        // The player gets a raw pointer to a fixture member, so TearDown has to take it back
        // before the fixture is destroyed.
        player()->setHandler(&_screen);
    }
    void TearDown() override {
        // The handler goes first, so reports still queued cannot reach this test's screen. The
        // services are closed and the queue drained while _media still exists, and the base
        // TearDown comes last so that its check of the VM output covers the shutdown too.
        player()->setHandler(nullptr);
        jvmtest::DesktopHost::close();
        jvmtest::host::drainQueue();
        _media.reset();
        HostTest::TearDown();
    }

    static MoviePlayerProxy* player() { return MoviePlayerProxy::sharedInstance(); }

    // A launcher frame: the engine queue drained before the draw, then frame time and the services' step.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            jvmtest::host::drainQueue();
            _media->player().updatePicture();
            _media->advance(kFrame);
            jvmtest::DesktopHost::onFrame(kFrame);
        }
        // Delivers what the last onFrame queued; without it the reports of the final frame would
        // be missing from a take() that follows.
        jvmtest::host::drainQueue();
    }

    mediatest::TempDir _dir;
    std::unique_ptr<LauncherMedia> _media;
    ScreenHandler _screen;
};

TEST_F(LauncherMediaTest, ALessonPackPlaysPausesSeeksAndEndsThroughTheHost) {
    const std::string pack = _dir.file("album.npk");
    mediatest::writePack(pack, {{"song.mp4", mediatest::readBytes(fixture("movie.mp4"))},
                                {"s.jpg", mediatest::readBytes(fixture("still.jpg"))}});
    // Set before the player is started and the pack loaded; the check after the first frame shows
    // that the mode outlives both.
    player()->setViewMode(5);
    player()->startMoviePlayer();
    player()->loadMovieNPK(pack.c_str(), "song.mp4", "s.jpg");
    frames(1);
    EXPECT_EQ(_screen.take(), std::vector<std::string>{"prepared 0"});
    EXPECT_NEAR(_screen.duration, 2000, 50);
    EXPECT_EQ(_media->player().viewMode(), 5);

    player()->play();
    frames(30);
    // Half a second of playback gives the starting position and then one report per 250 ms.
    EXPECT_EQ(_screen.take(), (std::vector<std::string>{"playing 0", "playing 250", "playing 500"}));
    player()->pause();
    player()->seek(1800);
    frames(1);
    // Both reports say paused: the first is the pause at 500, the second the seek, which moves the
    // position without resuming.
    EXPECT_EQ(_screen.take(), (std::vector<std::string>{"paused 500", "paused 1800"}));
    player()->play();
    frames(30);
    const std::vector<std::string> end = _screen.take();
    // The number of reports in between is left open. The assertion also keeps front() and back()
    // from being called on an empty vector.
    ASSERT_GE(end.size(), 2u);
    EXPECT_EQ(end.front(), "playing 1800");
    // From 1800 about 200 ms of the 2000 remain, roughly 12 frames, so 30 frames run well past the
    // end.
    EXPECT_EQ(end.back(), "complete");

    player()->endMoviePlayer();
    EXPECT_FALSE(_media->player().isShown());
}

TEST_F(LauncherMediaTest, APackWithoutTheSongReportsAnError) {
    const std::string pack = _dir.file("nosong.npk");
    mediatest::writePack(pack, {{"s.jpg", mediatest::readBytes(fixture("still.jpg"))}});
    player()->startMoviePlayer();
    player()->loadMovieNPK(pack.c_str(), "song.mp4", "s.jpg");
    player()->play();
    frames(5);
    // The exact match also shows that play() after the failed load adds no report and that the
    // error is not repeated in later frames.
    EXPECT_EQ(_screen.take(), std::vector<std::string>{"error"});
}

TEST_F(LauncherMediaTest, AVideoPathIsPlayedFromTheFile) {
    player()->startMoviePlayer();
    player()->loadMovie(fixture("colours.mp4").c_str());
    player()->play();
    frames(3);
    // play() is called before any frame has run, yet the prepared report must still come ahead of
    // the first playing one.
    EXPECT_EQ(_screen.take(), (std::vector<std::string>{"prepared 0", "playing 0"}));
    ASSERT_NE(_media->player().picture(), nullptr);
}

}  // namespace

namespace {

struct CameraScreen : CameraProxyHandler {
    void onCameraProxyState(int state) override { events.push_back("state " + std::to_string(state)); }
    void onCameraProxyCaptureComplete(const char* request, bool ok, const char* savedPath) override {
        events.push_back(std::string("captured ") + request + (ok ? " ok" : " failed"));
        saved = savedPath;
    }
    void onCameraProxyRegisterPhotoAlbumComplete(const char*, int) override { events.push_back("album"); }

    std::vector<std::string> events;
    std::string saved;
};

// Reuses the whole media fixture and adds a camera handler, which is detached before the base
// TearDown drains the queue.
class LauncherCameraTest : public LauncherMediaTest {
protected:
    void SetUp() override {
        LauncherMediaTest::SetUp();
        CameraProxy::sharedInstance()->setHandler(&_camera);
    }
    void TearDown() override {
        CameraProxy::sharedInstance()->setHandler(nullptr);
        LauncherMediaTest::TearDown();
    }

    CameraScreen _camera;
};

TEST_F(LauncherCameraTest, TheTestPictureIsPreviewedAndAPhotoOfItIsSavedInTheDataDirectory) {
    CameraProxy::sharedInstance()->initCamera(CameraProxyInitParam{0.0f, 0.0f, 1.0f, 1.0f, true});
    CameraProxy::sharedInstance()->startCamera();
    frames(5);
    EXPECT_TRUE(_media->camera().isRunning());
    EXPECT_NE(_media->camera().picture(), nullptr);
    CameraProxy::sharedInstance()->switchFace();
    CameraProxy::sharedInstance()->capture(nullptr);
    frames(1);
    // The null path arrives as an empty request, hence the two spaces. No state or album report
    // may appear beside it.
    EXPECT_EQ(_camera.events, std::vector<std::string>{"captured  ok"});
    // rfind with start 0 can match only at the beginning, so this is a prefix test on the data
    // directory.
    EXPECT_EQ(_camera.saved.rfind(_dir.path(), 0), 0u) << _camera.saved;
    glanport::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(_camera.saved));
    // The launcher's default surface is 16:9.
    EXPECT_EQ(photo.getWidth() * 9, photo.getHeight() * 16);
    CameraProxy::sharedInstance()->endCamera();
    EXPECT_FALSE(_media->camera().isRunning());
}

}  // namespace
