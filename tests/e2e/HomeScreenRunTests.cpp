#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "tests/e2e/LauncherRun.h"

namespace {

// The content service sends this many bytes a second, so a lesson's pack (over 600 KB) takes about 26 s to
// arrive and its bar is seen part way even when a busy machine draws the drags slowly.
// Slow downloads, and no intro video (the player finds none), so the intro reaches the home screen after its
// 3 s cover every time.
constexpr const char* kSlowContent =
    "JAVA_TOOL_OPTIONS=-Dphonics.content.rate=25000 -Dphonics.player.resources=/nonexistent";

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const glanport::Image& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {image.getData()[i], image.getData()[i + 1], image.getData()[i + 2]};
}

// The mean red of a rectangle of the picture (y from the top).
double meanRed(const glanport::Image& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            sum += pixelAt(image, x, y).r;
        }
    }
    return sum / ((x1 - x0) * (y1 - y0));
}

// Pixels of a rectangle that differ between two pictures of the same size.
int differingPixels(const glanport::Image& a, const glanport::Image& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Pixel p = pixelAt(a, x, y);
            const Pixel q = pixelAt(b, x, y);
            count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
        }
    }
    return count;
}

glanport::Image decoded(const std::string& path) {
    glanport::Image image;
    EXPECT_TRUE(image.initWithImageFile(path)) << path;
    return image;
}

// A child's first download, as a person sees it on the desktop: the home screen comes up after the intro and
// starts fetching the missing lessons, the strip is dragged away and back, the first lesson's panel is grey
// with a bar while its pack arrives from the local content service, and white once it is there.
TEST(HomeScreenRun, AMissingLessonDownloadsAndItsPanelTurnsWhite) {
    // Not one of the first starts: the intro goes straight on to the home screen, which starts fetching the
    // missing lessons.
    const std::string data = LauncherRun::makeReturningChildDataDir();
    ASSERT_FALSE(data.empty());
    const std::string script =
        // However busy the machine, the strip is dragged only once the home screen has come in.
        "wait-scene MainMenuScene 30s\n"
        "wait 1s\n"
        "screenshot start\n"
        "drag 0.7,0.5 0.3,0.5 frames 20\n"
        "wait 0.3s\n"
        "screenshot dragged\n"
        "drag 0.2,0.5 0.9,0.5 frames 20\n"
        "wait 1.5s\n"
        "screenshot downloading\n"
        "wait 30s\n"
        "screenshot done\n";
    const LauncherResult result = LauncherRun::run(
        {"--headless", "--realtime", "--services", "desktop", "--data-dir", data, "--size", "1280x720"},
        script, {"env", kSlowContent});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged("25000 bytes/s")) << result.log;
    EXPECT_TRUE(result.logged("albums/lesson_01.npk"))
        << "the home screen fetched the first lesson" << result.log;

    const glanport::Image start = decoded(result.outDir + "/start.png");
    const glanport::Image dragged = decoded(result.outDir + "/dragged.png");
    const glanport::Image downloading = decoded(result.outDir + "/downloading.png");
    const glanport::Image done = decoded(result.outDir + "/done.png");
    ASSERT_EQ(done.getWidth(), 1280);
    ASSERT_EQ(done.getHeight(), 720);

    // The first panel's family band ("-at", orange): grey while the lesson is missing, its own colour after.
    const double bandMissing = meanRed(start, 350, 176, 410, 186);
    EXPECT_NEAR(bandMissing, 128, 8) << "the missing lesson's panel is grey at the start";
    EXPECT_GT(differingPixels(start, dragged, 300, 240, 1280, 420), 20000) << "dragging moved the strip";
    EXPECT_NEAR(meanRed(downloading, 350, 176, 410, 186), 128, 8) << "grey while its pack arrives";
    EXPECT_GT(meanRed(done, 350, 176, 410, 186), 245) << "white once the pack is there";

    // The bar across the video: shown and not yet full while downloading (its right end is still the empty
    // track, light blue-grey), gone once the lesson is there (the screen's picture shows through).
    const Pixel trackEnd = pixelAt(downloading, 560, 275);
    EXPECT_GT(trackEnd.b, trackEnd.g) << "the bar's end is not filled yet";
    EXPECT_GT(trackEnd.r, 200);
    const Pixel afterwards = pixelAt(done, 560, 275);
    EXPECT_GT(afterwards.r, afterwards.b) << "no bar over the video";
}

}  // namespace
