/*
 * Draws the introduction and the camera scene in a real GL window, reads the frame back and checks
 * both the layout boxes and single pixels. Each test runs once per screen row: SetUp makes the
 * window, the test builds the scene and steps it, and drawFrame returns the picture that the
 * colour probes use. Three coordinate systems meet here: design points with y up, view points with
 * y down, and image pixels with the top row first. The helpers convert between them, so the tests
 * can think in design points throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/face/CameraLayer.h"
#include "Classes/face/FaceCameraIntro.h"
#include "Classes/face/FaceCameraTake.h"
#include "engine/image/Image.h"
#include "engine/scene/GLView.h"
#include "engine/sprite/Sprite.h"
#include "tests/face/FaceCameraTestSupport.h"

// The face camera's scenes drawn at the three screens a person looks at; the pictures go to
// build/screenshots. The host draws the camera's preview under the scene; here a picture of a face on green
// stands in for it, in the rectangle the camera layer gives the host.

namespace {

using facetest::FaceCameraTest;
using glanport::Rect;
using glanport::Size;
using glanport::Vec2;
using jvmtest::host::answer;

// The macro has to expand to a string literal, since it is joined to the text after it at compile
// time.
const std::string kShotsDirectory = PHONICS_SOURCE_DIR "/build/screenshots";

// The window in pixels and the design area drawn in it. Where the two widths differ, as in 2340
// against 1920, the scene stands between bars at the sides.
struct ScreenCase {
    const char* name;
    int width, height;
    int designWidth, designHeight;
    bool highResolution;
};

struct Pixel {
    int r, g, b;
};

class FaceCameraScreenshotTest : public FaceCameraTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The window and the picture folders are set before a test body makes its scene, so the scene
    // is laid out and its pictures are chosen for this screen.
    void SetUp() override {
        FaceCameraTest::SetUp();
        const ScreenCase& screen = GetParam();
        useGLWindow(screen.width, screen.height, screen.designWidth, screen.designHeight);
        if (screen.highResolution) {
            glanport::FileUtils::getInstance()->setResolutionDirectories({{"res-ipadhd", 2.0f}, {"", 1.0f}});
        }
    }

    // One frame drawn and read back, top row first, saved for a person to open.
    glanport::Image drawFrame(const std::string& shot) {
        step();
        const ScreenCase& screen = GetParam();
        std::vector<uint8_t> rows = _context->readPixels(0, 0, screen.width, screen.height);
        std::vector<uint8_t> flipped(rows.size());
        const size_t stride = static_cast<size_t>(screen.width) * 4;
        // GL hands over the bottom row first, so row y is copied from row height - 1 - y: at 720
        // rows, the top row of the picture is row 719 of what was read.
        for (int y = 0; y < screen.height; ++y) {
            std::copy_n(rows.begin() + (screen.height - 1 - y) * stride, stride,
                        flipped.begin() + y * stride);
        }
        glanport::Image image;
        // EXPECT and not ASSERT, here and below, because ASSERT returns without a value and cannot
        // be used in a function that returns an image.
        EXPECT_TRUE(image.initWithRGBAData(flipped.data(), screen.width, screen.height, true, false));
        std::filesystem::create_directories(kShotsDirectory);
        // The screen's name is part of the file name, as in face_intro_hd_1280x720.png, so the
        // rows do not overwrite each other's pictures.
        EXPECT_TRUE(image.saveToPNG(kShotsDirectory + "/" + shot + "_" + screen.name + ".png", false));
        return image;
    }

    // The colour drawn at a design point.
    static Pixel at(const glanport::Image& image, const Vec2& designPoint) {
        // The conversion also turns y round, which fits the picture because drawFrame has put its
        // top row first.
        const Vec2 view =
            glanport::Director::getInstance()->getOpenGLView()->convertDesignToView(designPoint);
        // A point exactly on the right or lower edge would give an index one past the last pixel,
        // so it is pulled back inside.
        const int x = std::clamp(static_cast<int>(view.x), 0, image.getWidth() - 1);
        const int y = std::clamp(static_cast<int>(view.y), 0, image.getHeight() - 1);
        const size_t i = (static_cast<size_t>(y) * image.getWidth() + x) * 4;
        return {image.getData()[i], image.getData()[i + 1], image.getData()[i + 2]};
    }
    // Loose limits, so that blending or rounding in the drawing does not turn the preview's pure
    // green into a miss.
    static bool isGreen(const Pixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; }

    // The node's box in design points.
    static Rect boxOf(glanport::Node* node) {
        // Carries two opposite corners into the world and sorts them, so a node mirrored by a
        // negative scale still gets a positive size. With only two corners, the result fits nodes
        // that are not tilted.
        const Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
        const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // Half a point of slack on each side absorbs rounding in the scaling.
    static bool inside(const Rect& inner, const Rect& outer) {
        return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
               inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
    }

    // Where the host draws the preview, in design points: the layer's fractions of the frame.
    static Rect previewInDesign(const CameraProxyInitParam& rect) {
        // The fractions count from the top left of the frame. In design points y grows upwards, so
        // the lower edge becomes the origin and the height is top minus bottom.
        glanport::GLView* view = glanport::Director::getInstance()->getOpenGLView();
        const Size frame = view->getFrameSize();
        const Vec2 topLeft = view->convertViewToDesign(Vec2(rect.x * frame.width, rect.y * frame.height));
        const Vec2 bottomRight = view->convertViewToDesign(
            Vec2((rect.x + rect.width) * frame.width, (rect.y + rect.height) * frame.height));
        return Rect(topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y);
    }

    // The stand-in for the host's preview: green with a face in the middle, under everything of the scene.
    void showPreview(glanport::Scene* scene, const Rect& rect) {
        const std::string green = dataPath("preview_green.png");
        std::vector<uint8_t> rgba(16 * 16 * 4);
        // Four bytes per pixel: no red, full green, no blue, opaque.
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 0;
            rgba[i + 1] = 255;
            rgba[i + 2] = 0;
            rgba[i + 3] = 255;
        }
        glanport::Image image;
        ASSERT_TRUE(image.initWithRGBAData(rgba.data(), 16, 16, false, false));
        ASSERT_TRUE(image.saveToPNG(green, false));
        glanport::Sprite* background = glanport::Sprite::create(green);
        ASSERT_NE(background, nullptr);
        background->setAnchorPoint(Vec2(0, 0));
        background->setPosition(rect.origin);
        // Stretches the 16-pixel picture over the whole preview: a width of 1280 needs a scale of
        // 80.
        background->setScaleX(rect.size.width / 16);
        background->setScaleY(rect.size.height / 16);
        // The negative orders put the green behind the scene's own children and the face, at -9,
        // just in front of the green.
        scene->addChild(background, -10);
        glanport::Sprite* face = glanport::Sprite::create("facechange/default_face.png");
        ASSERT_NE(face, nullptr);
        // The face takes 45 percent of the preview's height, which leaves green near the edges of
        // the box for the probes.
        face->setScale(rect.size.height * 0.45f / face->getContentSize().height);
        face->setPosition(rect.getMidX(), rect.getMidY());
        scene->addChild(face, -9);
    }
};

TEST_P(FaceCameraScreenshotTest, TheIntroductionShowsItsButtonsInsideTheWindow) {
    FaceCameraIntro* intro = run(FaceCameraIntro::create());
    stepSeconds(1.0f);
    const glanport::Image shot = drawFrame("face_intro");
    const Size window = glanport::Director::getInstance()->getWinSize();
    const Rect screen(0, 0, window.width, window.height);
    for (const char* name : {"btnCamera", "btnSkip", "spCard", "spBG"}) {
        glanport::Node* found = node(intro->getLayoutRoot(), name);
        ASSERT_NE(found, nullptr) << name;
        ASSERT_GT(found->getContentSize().width, 0) << name << " shows its picture";
        // The background is let off this check; it only has to have a picture.
        if (std::string(name) != "spBG") {
            EXPECT_TRUE(inside(boxOf(found), screen)) << name << " is on screen";
        }
    }
    // The sky at the top, the pink camera button where it stands.
    const Pixel sky = at(shot, Vec2(window.width * 0.05f, window.height * 0.95f));
    EXPECT_GT(sky.b, sky.r + 40) << "the sky";
    const Rect camera = boxOf(node(intro->getLayoutRoot(), "btnCamera"));
    // Probed at 14 percent of the button's width from its left edge, at half height.
    const Pixel button = at(shot, Vec2(camera.origin.x + camera.size.width * 0.14f, camera.getMidY()));
    EXPECT_GT(button.r, 230);
    EXPECT_LT(button.g, 140) << "pink";
}

TEST_P(FaceCameraScreenshotTest, ThePreviewShowsThroughTheFaceBoxAndTheFrameCoversTheRest) {
    const ScreenCase& screen = GetParam();
    const bool letterBoxed = screen.designWidth != screen.width;
    // On the phone row the design area is 1920 x 1080 / 1080 = 1920 pixels wide, which leaves
    // (2340 - 1920) / 2 = 210 at each side. The other two rows have no bars.
    const int bar =
        letterBoxed ? (screen.width - screen.designWidth * screen.height / screen.designHeight) / 2 : 0;
    answer("KivGameProperty", "getBool", {letterBoxed ? "true" : "false"});
    answer("KivGameProperty", "getInt", {std::to_string(bar), std::to_string(screen.width)});
    FaceCameraTake* scene = run(FaceCameraTake::create(1, "faceintro"));
    answerPermission(true);
    const Rect preview = previewInDesign(CameraLayer::previewRect(letterBoxed, bar, screen.width));
    showPreview(scene, preview);
    stepSeconds(0.5f);
    const glanport::Image shot = drawFrame("face_camera");

    const Size window = glanport::Director::getInstance()->getWinSize();
    EXPECT_TRUE(inside(preview, Rect(0, 0, window.width, window.height)))
        << "the preview stays inside the bars";
    // The face box the photo is cut from, in design points (y up): it lies inside the preview.
    const Rect cut = FaceCameraTake::faceBoxInPicture(window, window);
    const Rect box(cut.origin.x, window.height - cut.origin.y - cut.size.height, cut.size.width,
                   cut.size.height);
    EXPECT_TRUE(inside(box, preview));

    // Inside the box the preview shows; around it the frame covers it.
    EXPECT_TRUE(isGreen(at(shot, Vec2(box.getMinX() + box.size.width * 0.06f, box.getMidY()))))
        << "left in the box";
    EXPECT_TRUE(isGreen(at(shot, Vec2(box.getMaxX() - box.size.width * 0.06f, box.getMidY()))))
        << "right in the box";
    EXPECT_TRUE(isGreen(at(shot, Vec2(box.getMidX(), box.getMaxY() - box.size.height * 0.04f))))
        << "top of the box";
    // The same green lies behind these points, so a probe that is not green shows that the frame
    // is drawn over it.
    EXPECT_FALSE(isGreen(at(shot, Vec2(box.getMinX() - 20, box.getMidY())))) << "left of the box";
    EXPECT_FALSE(isGreen(at(shot, Vec2(box.getMaxX() + 20, box.getMidY())))) << "right of the box";
    EXPECT_FALSE(isGreen(at(shot, Vec2(preview.getMinX() + 5, preview.getMinY() + 5))))
        << "the lower left corner";
    EXPECT_FALSE(isGreen(at(shot, Vec2(preview.getMaxX() - 5, preview.getMaxY() - 5))))
        << "the upper right corner";

    // The buttons are on screen and clear of the face box.
    for (const char* name : {"btnBack", "btnCamera", "btnChange"}) {
        const Rect button = boxOf(node(scene->getLayoutRoot(), name));
        ASSERT_GT(button.size.width, 0) << name;
        EXPECT_TRUE(inside(button, Rect(0, 0, window.width, window.height))) << name;
        // A button over the box would hide part of the face the child is lining up.
        EXPECT_FALSE(button.intersectsRect(box)) << name << " covers the face";
    }
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, FaceCameraScreenshotTest,
                         ::testing::Values(ScreenCase{"phone_2340x1080", 2340, 1080, 1920, 1080, false},
                                           ScreenCase{"tablet_2048x1536", 2048, 1536, 2048, 1536, true},
                                           ScreenCase{"hd_1280x720", 1280, 720, 1280, 720, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
