/*
 * Draws face select with real GL at each size in kScreens and reads colours back from the frames.
 * A pass draws the screen without photos first, then stores photos in slots 1 and 3 and reopens
 * it, so both states of a slot are seen. Sample points are design coordinates mapped to frame
 * pixels, which lets the same checks run at each size. The expected skin colour is the one
 * givePhoto paints, so the two must change together.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/face/CostumeList.h"
#include "Classes/face/FaceSelect.h"
#include "tests/face/FaceSceneTestSupport.h"

namespace facetest {
namespace {

using glanport::Vec2;

// Face select drawn for real on a phone, a tablet and a 1280 x 720 screen (build/screenshots/game/*.png):
// the pixels where a slot is drawn show what the slot holds.
class FaceSelectScreenshotTest : public FaceSceneTest {
protected:
    struct Rgb {
        int r, g, b;
    };
    // The shot holds rows of _screen.width pixels at four bytes each: pixel (10, 2) of a 1280 wide
    // frame starts at byte (2 * 1280 + 10) * 4 = 10280.
    Rgb pixelAt(const std::vector<uint8_t>& shot, const Vec2& design) const {
        const Vec2 at = framePixel(design);
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        const uint8_t* p = &shot[static_cast<size_t>((y * _screen.width + x) * 4)];
        return Rgb{p[0], p[1], p[2]};
    }
    static bool near(const Rgb& a, const Rgb& b, int tolerance = 40) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static Vec2 centreOf(glanport::Node* node) { return glanport::NodeFinder::worldCentre(node); }
};

TEST_F(FaceSelectScreenshotTest, EmptySlotsShowTheCameraAndAPhotoShowsTheChildsFace) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        openFaceScreen(screen);
        {
            FaceSelect* scene = openFaceSelect();
            ASSERT_NE(scene, nullptr);
            step(10);
            const std::vector<uint8_t> shot = screenshot("faceselect-empty");
            glanport::Node* blank = named(scene->getLayout(), "blank2");
            // The middle of an empty slot is the camera's lens, drawn in the slot's blue.
            const Rgb lens = pixelAt(shot, centreOf(blank));
            EXPECT_TRUE(near(lens, Rgb{0x4A, 0xA3, 0xE8})) << lens.r << "," << lens.g << "," << lens.b;
        }
        givePhoto(1);
        givePhoto(3, 250, 180, 60);
        data()->setFaceIdx(1);
        data()->setGotCostumeIdx(4);
        data()->setGotCostumeIdx(11);
        openFaceScreen(screen);
        {
            FaceSelect* scene = openFaceSelect();
            ASSERT_NE(scene, nullptr);
            step(10);
            const std::vector<uint8_t> shot = screenshot("faceselect-photo");
            // Halfway down the photo lies between the eyes, which end at row 140 of 305, and the
            // mouth, which starts at row 190, so the sample meets plain skin.
            const Rgb skin =
                pixelAt(shot, centreOf(scene->getFaceSet(1)) + Vec2(0, 4 * scene->getLayoutScale()));
            EXPECT_TRUE(near(skin, Rgb{250, 205, 170})) << skin.r << "," << skin.g << "," << skin.b;
            scene->onClickTrash(nullptr);
            step(2);
            screenshot("faceselect-trash");
            // The hint does not open in trash mode, so the scene returns to select mode first.
            scene->onClickBack(nullptr);
            scene->showRewardPopup();
            stepSeconds(0.6f);
            const std::vector<uint8_t> hint = screenshot("popup-reward");
            // The hint dims the scene around its panel.
            const Rgb corner = pixelAt(shot, Vec2(4, 4));
            const Rgb dimmed = pixelAt(hint, Vec2(4, 4));
            // With a corner sum of 600 the dimmed sum must stay below 400.
            EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (corner.r + corner.g + corner.b) * 2 / 3);
        }
        // The data directory outlives the pass, and the next pass starts with empty slots.
        std::filesystem::remove(data()->getFacePath(1));
        std::filesystem::remove(data()->getFacePath(3));
    }
}

}  // namespace
}  // namespace facetest
