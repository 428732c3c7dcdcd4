/*
 * Builds small scenes, draws them through GL and compares the pixels read back with colours worked
 * out by hand, covering node order, visibility, shapes, labels, transitions, context loss and an
 * underlay. A test puts its nodes in the scene from runNewScene(), then calls drawAndRead(), which
 * returns the window as RGBA bytes for pixelAt() and countOtherThan(). Coordinates run right and
 * up from the lower-left corner, and the far edges given to countOtherThan() are exclusive. The
 * slide tests also advance the director frame by frame with stepFrame() before they look at
 * pixels.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/draw/DrawNode.h"
#include "engine/label/Label.h"
#include "engine/layer/LayerColor.h"
#include "engine/renderer/Renderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/transition/TransitionSlideInL.h"
#include "engine/transition/TransitionSlideInR.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

// The position is the lower-left corner, so a square at (10, 10) of size 20 covers 10 to 30 on
// both axes. The probed pixels are derived from this.
LayerColor* square(const Color4B& color, float x, float y, float size) {
    LayerColor* layer = LayerColor::create(color, size, size);
    layer->setPosition(x, y);
    return layer;
}

using GLSceneDraw = SceneGLTest;

TEST_F(GLSceneDraw, ChildrenBehindDrawBeforeTheirParentAndTheRestAfterInZOrder) {
    Scene* scene = runNewScene();
    // The parent covers 10 to 30. Blue lands on 20 to 30 and the z 1 red on 15 to 25. Blue is
    // added before that red, so only sorting by z, not by insertion, leaves blue on top at (22,
    // 22).
    LayerColor* parent = square(kGreen, 10, 10, 20);
    parent->addChild(square(kRed, 0, 0, 10), -1);    // hidden under the parent
    parent->addChild(square(kBlue, 10, 10, 10), 2);  // over everything
    parent->addChild(square(kRed, 5, 5, 10), 1);     // under the blue one
    scene->addChild(parent);
    const std::vector<uint8_t> pixels = drawAndRead();
    // (11, 11) would be red if the child with z -1 were drawn after its parent. (17, 17) is
    // covered by the z 1 child but not by the blue one.
    EXPECT_TRUE(colorNear(pixelAt(pixels, 11, 11), kGreen, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 17, 17), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 22, 22), kBlue, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 28, 12), kGreen, 0));
}

TEST_F(GLSceneDraw, HiddenNodesAndTheirChildrenAreNotDrawn) {
    Scene* scene = runNewScene();
    LayerColor* hidden = square(kGreen, 0, 0, 20);
    // The child lies at 30 to 40, clear of its parent, so its own pixels show whether hiding the
    // parent hides it as well.
    hidden->addChild(square(kRed, 30, 30, 10));
    hidden->setVisible(false);
    scene->addChild(hidden);
    EXPECT_EQ(countOtherThan(drawAndRead(), 0, 0, kSize, kSize, kBlack), 0);
    hidden->setVisible(true);
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_TRUE(colorNear(pixelAt(pixels, 5, 5), kGreen, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 35, 35), kRed, 0));
}

TEST_F(GLSceneDraw, QuadsQueuedBeforeAFrameAreClearedByItsClear) {
    runNewScene();
    drawAndRead();
    // A red quad over the whole window, queued between two frames. If it survived the next frame's
    // clear, every pixel would count as other than black.
    Quad quad;
    quad.bottomLeft = {0.0f, 0.0f, 0.0f, 0.0f, kRed};
    quad.bottomRight = {float(kSize), 0.0f, 0.0f, 0.0f, kRed};
    quad.topLeft = {0.0f, float(kSize), 0.0f, 0.0f, kRed};
    quad.topRight = {float(kSize), float(kSize), 0.0f, 0.0f, kRed};
    QuadDrawState state;
    state.program = renderer().getColorProgram();
    renderer().addQuad(quad, state);
    EXPECT_EQ(countOtherThan(drawAndRead(), 0, 0, kSize, kSize, kBlack), 0);
}

TEST_F(GLSceneDraw, DrawNodeFillsItsRectanglesTintedByTheNode) {
    Scene* scene = runNewScene();
    DrawNode* shapes = DrawNode::create();
    // The upper-right corner is given first. With the node at x 10 the rectangle covers 14 to 30
    // across and 4 to 20 up.
    shapes->drawSolidRect(Vec2(20, 20), Vec2(4, 4), Color4F(1, 1, 1, 1));
    // The colour is set after the shape was recorded, yet must still tint it: white times green
    // gives pure green.
    shapes->setColor(Color3B(0, 255, 0));
    shapes->setPosition(10, 0);
    scene->addChild(shapes);
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_EQ(countOtherThan(pixels, 14, 4, 30, 20, kGreen), 0);
    EXPECT_EQ(countOtherThan(pixels, 30, 0, kSize, kSize, kBlack), 0);
    shapes->clear();
    shapes->setColor(Color3B::white());
    // The node still stands at x 10, so a quad that followed the node's position would leave ten
    // black columns on the left.
    shapes->drawFullScreenQuad(Color4F(0, 0, 1, 1));
    EXPECT_EQ(countOtherThan(drawAndRead(), 0, 0, kSize, kSize, kBlue), 0);
}

TEST_F(GLSceneDraw, LabelPutsInkInsideItsBoxOnlyAndRendersAgainWhenTheTextChanges) {
    Scene* scene = runNewScene();
    // The test writes no font of this name and still expects a label with a size and ink, so a
    // failed font lookup must not end in an empty label.
    Label* label = Label::create("Hi", "no-such-font.ttf", 20);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(4, 30);
    label->setColor(Color3B(255, 0, 0));
    scene->addChild(label);
    const Size shortSize = label->getContentSize();
    ASSERT_GT(shortSize.width, 0.0f);
    ASSERT_GT(shortSize.height, 0.0f);
    const std::vector<uint8_t> pixels = drawAndRead();
    // With the anchor at its lower-left corner the label's box starts at (4, 30), so its far edges
    // are that plus the content size. The strips below and to the right of the box must stay
    // black.
    const int inkX1 = 4 + static_cast<int>(shortSize.width);
    const int inkY1 = 30 + static_cast<int>(shortSize.height);
    EXPECT_GT(countOtherThan(pixels, 4, 30, inkX1, inkY1, kBlack), 10);
    EXPECT_EQ(countOtherThan(pixels, 0, 0, kSize, 30, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, inkX1, 0, kSize, kSize, kBlack), 0);
    // Ink is tinted: no green or blue anywhere.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i + 1], 0);
        ASSERT_EQ(pixels[i + 2], 0);
    }
    // The size is read with no frame in between, so the label has to measure the new text by the
    // time it is asked, not at the next draw.
    label->setString("Hi\nHi");
    EXPECT_GT(label->getContentSize().height, shortSize.height * 1.5f);
    label->setString("");
    EXPECT_EQ(countOtherThan(drawAndRead(), 0, 0, kSize, kSize, kBlack), 0);
}

TEST_F(GLSceneDraw, LabelAlignsItsTextInsideItsDimensions) {
    Scene* scene = runNewScene();
    struct Case {
        TextHAlignment alignment;
        int expectedInkSide;  // -1 left half only, +1 right half only
    };
    // The narrow letter fits in either 32-point half of the 64-point box, so one half must stay
    // black and the other must hold ink.
    for (const Case& c : {Case{TextHAlignment::Left, -1}, Case{TextHAlignment::Right, 1}}) {
        // Without this the label of the case before would still be drawn and put ink in the wrong
        // half.
        scene->removeAllChildren();
        Label* label = Label::create("i", "", 16, Size(64, 20), c.alignment);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(64, 20));
        label->setAnchorPoint(Vec2(0, 0));
        scene->addChild(label);
        const std::vector<uint8_t> pixels = drawAndRead();
        const int left = countOtherThan(pixels, 0, 0, 32, 20, kBlack);
        const int right = countOtherThan(pixels, 32, 0, 64, 20, kBlack);
        EXPECT_EQ(c.expectedInkSide < 0 ? right : left, 0);
        EXPECT_GT(c.expectedInkSide < 0 ? left : right, 0);
    }
}

// Everything the context loss takes away comes back: programs, batch buffers, cached file textures and
// label textures.
TEST_F(GLSceneDraw, AfterAContextLossAndReloadTheSamePictureIsDrawn) {
    writeSolidPng("pic.png", 8, 8, Color4B(0, 128, 255, 255));
    Scene* scene = runNewScene();
    scene->addChild(square(Color4B(40, 40, 40, 255), 0, 0, 64));
    Sprite* sprite = Sprite::create("pic.png", true);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(20, 20);
    scene->addChild(sprite);
    Label* label = Label::create("Ok", "", 18);
    ASSERT_NE(label, nullptr);
    label->setPosition(40, 40);
    scene->addChild(label);
    const std::vector<uint8_t> before = drawAndRead();
    // The 8x8 picture accounts for at most 64 pixels that differ from the grey, so a higher count
    // means the label has drawn ink too. Otherwise two pictures that both lack the label would
    // compare equal below.
    ASSERT_GT(countOtherThan(before, 0, 0, kSize, kSize, Color4B(40, 40, 40, 255)), 64);

    loseAndRecoverContext();
    const std::vector<uint8_t> after = drawAndRead();
    EXPECT_EQ(before, after);
}

TEST_F(GLSceneDraw, TransitionDrawsTheOutgoingSceneFirstAndTheIncomingOnTop) {
    Scene* outgoing = runNewScene();
    outgoing->addChild(square(kRed, 0, 0, 64));
    stepFrame();
    Scene* incoming = Scene::create();
    // The incoming square covers 0 to 32 and the outgoing one 0 to 64, so (10, 10) tells which
    // scene is on top while (50, 50) tells whether the outgoing one is still drawn.
    incoming->addChild(square(kGreen, 0, 0, 32));
    director()->replaceScene(TransitionScene::create(1.0f, incoming));
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_TRUE(colorNear(pixelAt(pixels, 10, 10), kGreen, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 50, 50), kRed, 0));
}

struct SlideCase {
    const char* name;
    // A plain function pointer, so the lambdas given to it must capture nothing and must return
    // exactly TransitionScene*.
    TransitionScene* (*make)(float, Scene*);
    // Where the incoming scene's left edge is half-way through, in points.
    float halfwayX;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SlideCase.
void PrintTo(const SlideCase& value, std::ostream* out) {
    *out << value.name;
}

class GLSlideTransition : public SceneGLTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(GLSlideTransition, IncomingSceneSlidesInAndEndsRunningInPlace) {
    Scene* outgoing = runNewScene();
    outgoing->addChild(square(kRed, 0, 0, 64));
    stepFrame();
    Scene* incoming = Scene::create();
    incoming->addChild(square(kBlue, 0, 0, 64));
    TransitionScene* transition = GetParam().make(0.5f, incoming);
    ASSERT_NE(transition, nullptr);
    // Kept alive past the change, so the test can ask them how they ended.
    outgoing->retain();
    transition->retain();
    director()->replaceScene(transition);
    stepFrame();  // the transition starts
    EXPECT_EQ(director()->getRunningScene(), transition);
    EXPECT_TRUE(incoming->isRunning());
    // After the starting frame, 15 more should reach the middle of the 0.5 second transition,
    // which fits frames of 1/60 second: 15 / 60 = 0.25.
    for (int frame = 0; frame < 15; ++frame) {
        stepFrame();
    }
    EXPECT_NEAR(incoming->getPosition().x, GetParam().halfwayX, 3.0f);
    // The scenes move as a pair, one window width apart: coming from the left, the incoming one at
    // -32 puts the outgoing one at 32.
    EXPECT_NEAR(outgoing->getPosition().x - incoming->getPosition().x,
                GetParam().halfwayX < 0 ? 64.0f : -64.0f, 0.01f);
    const std::vector<uint8_t> halfway = drawAndRead();
    // From the left, blue reaches up to about x 32 and red covers the rest, so probes at 4 and 60
    // stay far from the seam despite the 3-point tolerance above.
    const int blueX = GetParam().halfwayX < 0 ? 4 : 60;
    const int redX = GetParam().halfwayX < 0 ? 60 : 4;
    EXPECT_TRUE(colorNear(pixelAt(halfway, blueX, 32), kBlue, 0));
    EXPECT_TRUE(colorNear(pixelAt(halfway, redX, 32), kRed, 0));

    // 15 + 20 = 35 frames is more than the 30 that 0.5 seconds take at 1/60 second each, which
    // leaves a few frames for the change to the incoming scene.
    for (int frame = 0; frame < 20; ++frame) {
        stepFrame();
    }
    EXPECT_EQ(director()->getRunningScene(), incoming);
    EXPECT_EQ(incoming->getPosition(), Vec2::zero());
    EXPECT_FALSE(outgoing->isRunning());
    EXPECT_FALSE(transition->isRunning());
    EXPECT_EQ(countOtherThan(drawAndRead(), 0, 0, kSize, kSize, kBlue), 0);
    // The transition goes first, so that a reference it may still hold on the outgoing scene is
    // given up before the count is read.
    transition->release();
    EXPECT_EQ(outgoing->getReferenceCount(), 1u);  // nothing but this test holds it any more
    outgoing->release();
}

INSTANTIATE_TEST_SUITE_P(Directions, GLSlideTransition,
                         ::testing::Values(SlideCase{"FromTheLeft",
                                                     [](float d, Scene* s) -> TransitionScene* {
                                                         return TransitionSlideInL::create(d, s);
                                                     },
                                                     -32.0f},
                                           SlideCase{"FromTheRight",
                                                     [](float d, Scene* s) -> TransitionScene* {
                                                         return TransitionSlideInR::create(d, s);
                                                     },
                                                     32.0f}),
                         [](const ::testing::TestParamInfo<SlideCase>& param) {
                             // This becomes the end of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores and wants no duplicates within
                             // the suite.
                             return std::string(param.param.name);
                         });

}  // namespace

// What a host's video does: it paints under the scene and leaves GL in a state of its own.
TEST_F(GLSceneDraw, TheUnderlayIsDrawnAfterTheClearAndUnderTheSceneWhateverStateItLeaves) {
    Scene* scene = runNewScene();
    scene->addChild(square(kRed, 8, 8, 8));
    scene->addChild(square(kGreen, 40, 40, 8));
    int drawn = 0;
    // The scissored clear paints only the lower-left quarter blue. The green square at 40 to 48
    // lies outside that quarter, so it shows only if the scissor box no longer applies when the
    // scene is drawn. The 1x1 viewport and the missing program would likewise spoil the scene if
    // they stayed in force.
    renderer().setUnderlay([&drawn] {
        ++drawn;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, kSize / 2, kSize / 2);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_BLEND);
        glUseProgram(0);
        glViewport(0, 0, 1, 1);
        glEnable(GL_DEPTH_TEST);
        return true;
    });
    const std::vector<uint8_t> pixels = drawAndRead();
    // The callback holds a reference to the local counter, so it has to be removed before the test
    // returns.
    renderer().setUnderlay(nullptr);
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(colorNear(pixelAt(pixels, 2, 2), kBlue, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 12, 12), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 44, 44), kGreen, 0));
    EXPECT_EQ(countOtherThan(pixels, 32, 0, kSize, 32, kBlack), 0);
    // With the underlay gone the corner is black again, which also shows that the blue clear
    // colour it left in GL is not used for the next frame.
    EXPECT_EQ(countOtherThan(drawAndRead(), 0, 0, 8, 8, kBlack), 0);
}
