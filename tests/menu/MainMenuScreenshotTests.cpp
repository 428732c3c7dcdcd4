#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/scene/GLView.h"
#include "tests/menu/MainMenuTestSupport.h"

namespace {

using glanport::Node;
using glanport::Vec2;
using menutest::MainMenuTest;

// Where the pictures go for a person to open.
const std::string kShotsDirectory = PHONICS_SOURCE_DIR "/build/screenshots";

struct ScreenCase {
    const char* name;
    int width, height;
    int designWidth, designHeight;
    bool highResolution;
};

class MainMenuScreenshotTest : public MainMenuTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // One frame drawn and read back, top row first.
    glanport::Image drawFrame() {
        step();
        const ScreenCase& screen = GetParam();
        std::vector<uint8_t> rows = _context->readPixels(0, 0, screen.width, screen.height);
        std::vector<uint8_t> flipped(rows.size());
        const size_t stride = static_cast<size_t>(screen.width) * 4;
        for (int y = 0; y < screen.height; ++y) {
            std::copy_n(rows.begin() + (screen.height - 1 - y) * stride, stride,
                        flipped.begin() + y * stride);
        }
        glanport::Image image;
        EXPECT_TRUE(image.initWithRGBAData(flipped.data(), screen.width, screen.height, true, false));
        return image;
    }

    // A design point as the frame pixel it is drawn at, y from the top.
    static std::pair<int, int> pixelOf(const Vec2& designPoint) {
        glanport::GLView* view = glanport::Director::getInstance()->getOpenGLView();
        const Vec2 at = view->convertDesignToView(designPoint);
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }

    static glanport::Color4B colourAt(const glanport::Image& image, std::pair<int, int> at) {
        const size_t i = (static_cast<size_t>(at.second) * image.getWidth() + at.first) * 4;
        const auto& d = image.getData();
        return glanport::Color4B(d[i], d[i + 1], d[i + 2], d[i + 3]);
    }

    // The middle of a lesson panel's family band, in design points.
    static Vec2 bandOf(MainMenuScene* scene, int lessonIndex) {
        Node* card = ZelkUtil::findFirstChildByTag(scene->getList()->getLesson(lessonIndex), "spBG", true);
        const glanport::Size size = card->getContentSize();
        return card->convertToWorldSpace(Vec2(size.width * 0.25f, size.height - 30));
    }
};

TEST_P(MainMenuScreenshotTest, TheHomeScreenShowsItsPanelsAndCharacters) {
    const ScreenCase& screen = GetParam();
    useWindow(screen.width, screen.height, screen.designWidth, screen.designHeight);
    if (screen.highResolution) {
        glanport::FileUtils::getInstance()->setResolutionDirectories({{"res-ipadhd", 2.0f}, {"", 1.0f}});
    }
    // Lessons 1 and 2 are on the device, 3 is missing.
    loadCatalogue({1, 2});
    MainMenuScene* scene = runMenu();
    // Both characters where a person sees them, and the photo hint faded in.
    scene->getCharacters()[0]->setPosition(300, 20);
    scene->getCharacters()[1]->setPosition(900, 20);
    stepSeconds(1.0f);
    const glanport::Image shot = drawFrame();
    std::filesystem::create_directories(kShotsDirectory);
    const std::string file = kShotsDirectory + "/home_" + screen.name + ".png";
    ASSERT_TRUE(shot.saveToPNG(file, false)) << file;

    // Downloaded panels show their own colours (orange and yellow bands); the missing one is tinted grey,
    // which halves every channel of its green band.
    const glanport::Color4B first = colourAt(shot, pixelOf(bandOf(scene, 0)));
    const glanport::Color4B second = colourAt(shot, pixelOf(bandOf(scene, 1)));
    const glanport::Color4B third = colourAt(shot, pixelOf(bandOf(scene, 2)));
    EXPECT_GT(first.r, 240) << "lesson 1's band";
    EXPECT_GT(second.r, 240) << "lesson 2's band";
    EXPECT_LE(std::max({third.r, third.g, third.b}), 130) << "lesson 3's band";
    EXPECT_GT(third.g, third.r) << "still its own hue, dimmed";

    // The characters are drawn: hiding them changes the pixels where they walk.
    const auto walker = pixelOf(scene->getCharacters()[0]->convertToWorldSpace(Vec2(70, 100)));
    const glanport::Color4B withCharacter = colourAt(shot, walker);
    scene->getCharactersLayer()->setVisible(false);
    const glanport::Color4B without = colourAt(drawFrame(), walker);
    EXPECT_FALSE(withCharacter == without)
        << "nothing of the character is drawn at " << walker.first << "," << walker.second;

    // Letter-boxed screens keep the home screen inside the bars.
    if (screen.designWidth != screen.width) {
        const int barWidth = (screen.width - screen.designWidth * screen.height / screen.designHeight) / 2;
        const glanport::Color4B inBar = colourAt(shot, {barWidth / 2, screen.height / 2});
        EXPECT_EQ(inBar.r | inBar.g | inBar.b, 0) << "the bar is black";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuScreenshotTest,
                         ::testing::Values(ScreenCase{"phone_2340x1080", 2340, 1080, 1920, 1080, false},
                                           ScreenCase{"tablet_2048x1536", 2048, 1536, 2048, 1536, true},
                                           ScreenCase{"hd_1280x720", 1280, 720, 1280, 720, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
