#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/layer/LayerColor.h"
#include "engine/layout/AnimationManager.h"
#include "engine/platform/FileUtils.h"
#include "framework/ZelkMaskSprite.h"
#include "framework/ZelkScene.h"
#include "framework/ZelkUtil.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

const char* const kCostumes[] = {"bear", "bee", "cat", "clown",    "dino",     "zarb",
                                 "hero", "ice", "mon", "princess", "squirrel", "rabbit"};

// The character layouts of the built resource pack, read by a command scene as the screens read them and
// drawn for real. The pack is built by ./dev assets (./dev test builds it first).
class CharacterLayoutGL : public SceneGLTest {
protected:
    void SetUp() override {
        SceneGLTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(std::string(PHONICS_PACK_DIR) + "/character/c_bear.ccbi"))
            << "no resource pack at " << PHONICS_PACK_DIR << ": build it with ./dev assets";
        FileUtils::getInstance()->setResourceRoot(PHONICS_PACK_DIR);
        _owner = ZelkScene::create();
        ASSERT_NE(_owner, nullptr);
        _owner->retain();
    }
    void TearDown() override {
        if (_owner != nullptr) {
            _owner->release();
        }
        SceneGLTest::TearDown();
    }

    Node* loadCharacter(const std::string& costume) {
        return ZelkUtil::loadLayout("character/c_" + costume + ".ccbi", _owner, Size(kSize, kSize));
    }

    ZelkScene* _owner = nullptr;
};

TEST_F(CharacterLayoutGL, EveryCostumeHasTheFaceWindowAndTheTimelinesTheScreensUse) {
    for (const char* costume : kCostumes) {
        SCOPED_TRACE(costume);
        Node* character = loadCharacter(costume);
        ASSERT_NE(character, nullptr);
        Node* face = ZelkUtil::findFirstChildByTag(character, "spFace", false);
        ASSERT_NE(face, nullptr);
        auto* mask = dynamic_cast<ZelkMaskSprite*>(ZelkUtil::findFirstChildByTag(face, "spMask", false));
        ASSERT_NE(mask, nullptr) << "spMask is a mask sprite inside spFace";
        ASSERT_NE(mask->getTexture(), nullptr);
        Node* sample = ZelkUtil::findFirstChildByTag(face, "spSample", false);
        ASSERT_NE(sample, nullptr);
        // A face photo scaled to the sample's height must cover the window: photos are 500 x 610.
        const Size window = mask->getContentSize();
        const float photoWidth = sample->getContentSize().height * 500.0f / 610.0f;
        EXPECT_GE(photoWidth, window.width);
        EXPECT_GE(sample->getContentSize().height, window.height);
        AnimationManager* animations = ZelkUtil::getAnimationManager(character);
        ASSERT_NE(animations, nullptr);
        for (const char* timeline : {"Default Timeline", "stop"}) {
            EXPECT_NE(animations->getSequenceId(timeline), Timeline::kNoTimeline) << timeline;
        }
    }
}

// The bear drawn with a green face put into its window the way the screens put the photo there: the green
// shows inside the window's ellipse and nowhere else, and the hood is drawn around it.
TEST_F(CharacterLayoutGL, TheFacePutIntoTheMaskShowsExactlyInTheRoundWindow) {
    Node* character = loadCharacter("bear");
    ASSERT_NE(character, nullptr);
    Node* face = ZelkUtil::findFirstChildByTag(character, "spFace", false);
    ASSERT_NE(face, nullptr);
    auto* mask = dynamic_cast<ZelkMaskSprite*>(ZelkUtil::findFirstChildByTag(face, "spMask", false));
    Node* sample = ZelkUtil::findFirstChildByTag(face, "spSample", false);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(sample, nullptr);
    sample->setVisible(false);
    const Size window = mask->getContentSize();
    LayerColor* photo = LayerColor::create(Color4B(0, 255, 0, 255), window.width + 20, window.height + 20);
    photo->setPosition(-10, -10);
    mask->addChild(photo);

    ZelkUtil::runAnimationForSequenceName(character, "stop", false);
    character->setScale(0.3f);
    Scene* scene = runNewScene();
    scene->addChild(character);
    stepFrame();
    // Centre the window in the 64-pixel frame.
    const Vec2 centre = mask->convertToWorldSpace(Vec2(window.width / 2, window.height / 2));
    character->setPosition(character->getPosition() + Vec2(kSize / 2.0f, kSize / 2.0f) - centre);
    stepFrame();

    const Vec2 middle = mask->convertToWorldSpace(Vec2(window.width / 2, window.height / 2));
    const Vec2 right = mask->convertToWorldSpace(Vec2(window.width, window.height / 2));
    const Vec2 top = mask->convertToWorldSpace(Vec2(window.width / 2, window.height));
    const float rx = right.x - middle.x, ry = top.y - middle.y;
    ASSERT_GT(rx, 12.0f) << "the window is large enough to measure";
    const std::vector<uint8_t> pixels = drawAndRead();
    auto isGreen = [&pixels](float x, float y) {
        const Color4B c = pixelAt(pixels, static_cast<int>(x), static_cast<int>(y));
        return c.g > 200 && c.r < 60 && c.b < 60;
    };
    int inside = 0, insideGreen = 0, outside = 0, outsideGreen = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f - middle.x) / rx, dy = (y + 0.5f - middle.y) / ry;
            const float d = dx * dx + dy * dy;
            if (d < 0.8f * 0.8f) {
                ++inside;
                insideGreen += isGreen(x, y);
            } else if (d > 1.1f * 1.1f) {
                ++outside;
                outsideGreen += isGreen(x, y);
            }
        }
    }
    EXPECT_EQ(insideGreen, inside) << "the face fills the window";
    EXPECT_EQ(outsideGreen, 0) << "nothing of the face outside the window, though it is larger";
    // Above the window: the hood, the bear's brown (red over green over blue).
    const Color4B hood = pixelAt(pixels, static_cast<int>(middle.x), static_cast<int>(middle.y + ry * 1.3f));
    EXPECT_EQ(hood.a, 255);
    EXPECT_GT(hood.r, hood.g);
    EXPECT_GT(hood.g, hood.b);
}

}  // namespace
