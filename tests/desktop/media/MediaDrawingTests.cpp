/*
 * Draws video, still and camera preview into a 100 x 100 off-screen surface and judges the result
 * by single pixels. Each test sets up the player or camera, calls frame() to draw and step once,
 * and looks at points chosen to lie in the video, in the bars or in the preview. The videos have
 * plain colours that change with time, so a colour also tells which moment is shown. The surface
 * has to be current before the media object is made or drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/media/LauncherMedia.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "tests/desktop/media/MediaFixtures.h"

using mediatest::fixture;

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 100;

struct Rgb {
    int r, g, b;
};

// The launcher's media drawn into an off-screen surface as a headless run draws them.
class MediaDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        _surface = std::make_unique<glanport::HeadlessGLContext>(kWidth, kHeight);
        ASSERT_TRUE(_surface->isValid() && _surface->makeCurrent());
        _media = std::make_unique<LauncherMedia>(true);
    }
    // The media object goes first, while the surface and its context still exist.
    void TearDown() override { _media.reset(); }

    MoviePlayer& player() { return _media->player(); }

    // One launcher frame: the clear, the underlay, frame time; then the pixels, bottom row first.
    std::vector<uint8_t> frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, _surface->getDefaultFramebuffer());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Drawing comes before the time step, so the pixels show the position as it was on entry:
        // a frame right after seek(1500) shows 1500 ms, not 1517.
        _drew = _media->drawUnderlay(kWidth, kHeight);
        _media->advance(1.0 / 60.0);
        // The player's reports are taken and dropped; these tests look only at pixels.
        player().takeEvents();
        return _surface->readPixels(0, 0, kWidth, kHeight);
    }
    // Rows count from the bottom here, unlike in a camera picture: y 95 is near the top of the
    // window and y 4 near the bottom.
    static Rgb at(const std::vector<uint8_t>& pixels, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<glanport::HeadlessGLContext> _surface;
    std::unique_ptr<LauncherMedia> _media;
    bool _drew = false;
};

::testing::AssertionResult looksLike(const Rgb& actual, const Rgb& expected) {
    // Lossy video coding and the conversion from YUV to RGB shift colours a little, so an exact
    // match would fail; 40 still keeps the four colours below apart.
    const int tolerance = 40;
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not (" << expected.r << ", "
           << expected.g << ", " << expected.b << ")";
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kBlack{0, 0, 0};

// The missing start() is the point: loading and playing alone must leave the underlay undrawn and
// the clear colour visible.
TEST_F(MediaDrawingTest, NothingIsDrawnUntilThePlayerIsStarted) {
    player().loadFile(fixture("colours.mp4"));
    player().play();
    const std::vector<uint8_t> pixels = frame();
    EXPECT_FALSE(_drew);
    EXPECT_TRUE(looksLike(at(pixels, 50, 50), kBlack));
}

// A 16:9 video on a square window: the lesson player's mode fits it between bars, the intro's fills the
// window.
TEST_F(MediaDrawingTest, TheLessonModeFitsTheVideoAndTheIntroModeFillsTheWindow) {
    struct Case {
        int mode;
        Rgb nearTheTop;
    };
    // Fitted to a width of 100, a 16:9 video is about 56 rows high, which leaves bars of about 22
    // rows. Rows 95 and 4 are then black in mode 5, and red in mode 3.
    for (const Case& c : {Case{5, kBlack}, Case{3, kRed}}) {
        SCOPED_TRACE(c.mode);
        player().start();
        player().setViewMode(c.mode);
        player().loadFile(fixture("colours.mp4"));
        player().play();
        const std::vector<uint8_t> pixels = frame();
        EXPECT_TRUE(_drew);
        EXPECT_TRUE(looksLike(at(pixels, 50, 50), kRed));
        EXPECT_TRUE(looksLike(at(pixels, 50, 95), c.nearTheTop));
        EXPECT_TRUE(looksLike(at(pixels, 50, 4), c.nearTheTop));
        player().end();
    }
}

TEST_F(MediaDrawingTest, APacksStillShowsUntilPlayThenTheVideoFollowsItsClock) {
    mediatest::TempDir dir;
    const std::string pack = dir.file("album.npk");
    mediatest::writePack(pack, {{"song.mp4", mediatest::readBytes(fixture("colours.mp4"))},
                                {"s.jpg", mediatest::readBytes(fixture("still.jpg"))}});
    player().start();
    player().setViewMode(5);
    player().loadPack(pack, "song.mp4", "s.jpg");
    // No play() yet, so the green still from the pack is drawn; the next frame is at position 0,
    // in the red first second, and 1500 ms falls in the blue one.
    EXPECT_TRUE(looksLike(at(frame(), 50, 50), kGreen));
    player().play();
    EXPECT_TRUE(looksLike(at(frame(), 50, 50), kRed));
    player().seek(1500);
    EXPECT_TRUE(looksLike(at(frame(), 50, 50), kBlue));
}

TEST_F(MediaDrawingTest, AfterAContextLossThePictureIsUploadedAgain) {
    player().start();
    player().loadFile(fixture("colours.mp4"));
    player().play();
    player().pause();
    // One frame is drawn in the old context first, so that the picture has already been uploaded
    // there when the context is lost.
    frame();
    // The media object is told before the old surface is destroyed, and the new context is made
    // current before the next draw.
    _media->onContextLost();
    _surface.reset();
    _surface = std::make_unique<glanport::HeadlessGLContext>(kWidth, kHeight);
    ASSERT_TRUE(_surface->isValid() && _surface->makeCurrent());
    // No new picture is due while paused: only a fresh upload of the same one can show it.
    EXPECT_TRUE(looksLike(at(frame(), 50, 50), kRed));
}

}  // namespace

namespace {

TEST_F(MediaDrawingTest, TheCameraPreviewFillsOnlyItsRectangleOverTheVideo) {
    player().start();
    player().loadFile(fixture("colours.mp4"));
    player().play();
    // In fractions of the window this covers columns 25 to 75 over the full height, so x 10 and x
    // 90 are outside it and x 30 and x 50 inside.
    _media->camera().place(0.25f, 0.0f, 0.5f, 1.0f);
    ASSERT_EQ(_media->camera().start("auto"), CameraFeed::kStateRunning);
    const std::vector<uint8_t> pixels = frame();
    // Outside the preview, the video; inside, the test picture's sky above its face.
    EXPECT_TRUE(looksLike(at(pixels, 10, 50), kRed));
    EXPECT_TRUE(looksLike(at(pixels, 90, 50), kRed));
    const Rgb sky = at(pixels, 30, 97);
    EXPECT_GT(sky.b, 200);
    EXPECT_GT(sky.b, sky.r + 40);
    const Rgb face = at(pixels, 50, 40);
    EXPECT_GT(face.r, 200);
    EXPECT_GT(face.r, face.b);
    _media->camera().end();
    // The same point showed the face a moment ago; once the camera ends, the video underneath must
    // show there again.
    EXPECT_TRUE(looksLike(at(frame(), 50, 40), kRed));
}

}  // namespace
