/*
 * Checks a generated camera picture, then the feed that chooses a camera source and hands out its
 * pictures. Each feed test goes through start, advance and end or switchSource, and reads back the
 * returned state, the source name and the picture pointer. The tests need no real webcam: the
 * feeds are either headless, asked for the test picture, or given a device that cannot work. The
 * last test follows one picture through placement, crop and PNG file and compares bytes with the
 * live picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/media/CameraFeed.h"
#include "desktop/media/TestPictureCamera.h"
#include "engine/image/Image.h"
#include "tests/desktop/media/MediaFixtures.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A pixel of a camera picture, as red, green, blue.
std::vector<int> pixel(const CameraPicture& picture, int x, int y) {
    // Four bytes a pixel, rows from the top: in a picture 640 wide, x 4 and y 4 give (4 * 640 + 4)
    // * 4 = 10256.
    const size_t i = (static_cast<size_t>(y) * picture.width + x) * 4;
    return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
}

TEST(TestPictureCamera, DrawsAFaceInTheMiddleThatMovesWithFrameTime) {
    TestPictureCamera camera;
    std::string error;
    ASSERT_TRUE(camera.start(error));
    // A copy, not a reference, because the comparisons below need the first picture after the
    // camera has moved on.
    const CameraPicture first = camera.picture();
    ASSERT_EQ(first.width, TestPictureCamera::kWidth);
    ASSERT_EQ(first.height, TestPictureCamera::kHeight);
    // Skin in the middle of the picture, sky in its top corner.
    const std::vector<int> middle = pixel(first, first.width / 2, first.height / 2 + 40);
    EXPECT_GT(middle[0], 200);
    EXPECT_GT(middle[0], middle[2]);
    const std::vector<int> corner = pixel(first, 4, 4);
    EXPECT_GT(corner[2], corner[0]);

    bool failed = true;
    int fresh = 0;
    for (int i = 0; i < 60; ++i) {
        fresh += camera.advance(kFrame, failed) ? 1 : 0;
        EXPECT_FALSE(failed);
    }
    // Sixty frames are one second, so 15 new pictures means one for every four frames; the other
    // calls return false without setting failed.
    EXPECT_EQ(fresh, 15);
    EXPECT_NE(camera.picture().rgba, first.rgba);

    // The same time gives the same picture.
    TestPictureCamera again;
    again.draw(0.0);
    EXPECT_EQ(again.picture().rgba, first.rgba);
}

class CameraFeedTest : public ::testing::Test {
protected:
    mediatest::TempDir _dir;
};

TEST_F(CameraFeedTest, TheTestPictureRunsWhereThereIsNoWebcamAndInEveryHeadlessRun) {
    struct Case {
        bool headless;
        std::string choice;
    };
    // The second case names a device, yet a headless feed still runs the test picture, so the
    // choice counts only outside headless runs.
    for (const Case& c : {Case{true, "auto"}, Case{true, "/dev/video0"}, Case{false, "test"}}) {
        SCOPED_TRACE(c.choice);
        CameraFeed feed(c.headless);
        EXPECT_EQ(feed.start(c.choice), CameraFeed::kStateRunning);
        EXPECT_EQ(feed.sourceName(), "test picture");
        ASSERT_NE(feed.picture(), nullptr);
        const int generation = feed.pictureGeneration();
        // Five frames are about 83 ms, longer than the 67 ms between two test pictures, so at
        // least one new picture falls due.
        for (int i = 0; i < 5; ++i) {
            feed.advance(kFrame);
        }
        EXPECT_NE(feed.pictureGeneration(), generation);
        feed.end();
        EXPECT_EQ(feed.picture(), nullptr);
    }
}

TEST_F(CameraFeedTest, ACameraThatCannotBeUsedIsStateSixAndShowsNothing) {
    // The first path exists but is no video device, the second stands for a device that is not
    // there; both must end in the same state.
    for (const std::string device : {"/dev/null", "/dev/video-none"}) {
        SCOPED_TRACE(device);
        CameraFeed feed(false);
        EXPECT_EQ(feed.start(device), CameraFeed::kStateUnusable);
        EXPECT_FALSE(feed.isRunning());
        EXPECT_EQ(feed.picture(), nullptr);
        // Switching away from a failed device does not fall back to the test picture, and capture
        // must fail with a message since there is no picture to save.
        EXPECT_EQ(feed.switchSource(), CameraFeed::kStateUnusable);
        std::string error;
        EXPECT_FALSE(feed.capture(_dir.file("photo.png"), 1280, 720, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(CameraFeedTest, SwitchingCyclesTheSourcesAndComesBackToTheFirst) {
    CameraFeed feed(true);
    ASSERT_EQ(feed.start("auto"), CameraFeed::kStateRunning);
    const std::string first = feed.sourceName();
    // A headless run has only the test picture: switching starts it again.
    EXPECT_EQ(feed.switchSource(), CameraFeed::kStateRunning);
    EXPECT_EQ(feed.sourceName(), first);
    EXPECT_TRUE(feed.isRunning());
}

// A 2340 x 1080 phone letter-boxed with bars of 210: the preview (and so the photo) is the middle 16:9.
TEST_F(CameraFeedTest, ThePhotoIsWhatThePreviewShowsSavedAsAPng) {
    CameraFeed feed(true);
    ASSERT_EQ(feed.start("test"), CameraFeed::kStateRunning);
    // The placement is in fractions of the window: 210 / 2340 is about 0.09 on each side, which
    // leaves 0.82 of the width, or 1920 of 2340 pixels.
    const float x = 210.0f / 2340.0f;
    feed.place(x, 0.0f, 1.0f - 2.0f * x, 1.0f);
    float left = 0, bottom = 0, width = 0, height = 0;
    feed.previewBox(2340, 1080, left, bottom, width, height);
    EXPECT_NEAR(left, 210.0f, 0.5f);
    EXPECT_NEAR(width, 1920.0f, 0.5f);
    EXPECT_NEAR(bottom, 0.0f, 0.5f);
    EXPECT_NEAR(height, 1080.0f, 0.5f);

    const std::string path = _dir.file("photo.png");
    std::string error;
    ASSERT_TRUE(feed.capture(path, 2340, 1080, error)) << error;
    glanport::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(path));
    EXPECT_EQ(photo.getWidth(), TestPictureCamera::kWidth);
    // The full width is kept and the height is cut to 16:9; a picture 640 wide would give a photo
    // of 360 rows.
    EXPECT_EQ(photo.getHeight(), TestPictureCamera::kWidth * 9 / 16);
    // The photo's middle row is the picture's middle row: the crop is centred.
    const CameraPicture& picture = *feed.picture();
    const size_t photoRow = static_cast<size_t>(photo.getHeight() / 2) * photo.getWidth() * 4;
    const size_t pictureRow = static_cast<size_t>(picture.height / 2) * picture.width * 4;
    // 64 bytes are the first 16 pixels of the row. They match exactly only if the crop starts at
    // the left edge, nothing is scaled or mirrored, and the feed has not advanced since the
    // capture.
    EXPECT_TRUE(std::equal(photo.getData().begin() + photoRow, photo.getData().begin() + photoRow + 64,
                           picture.rgba.begin() + pictureRow));
}

}  // namespace
