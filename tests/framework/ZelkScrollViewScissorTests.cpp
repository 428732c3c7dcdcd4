/*
 * Checks how a view's rectangle in design points becomes a scissor box in frame pixels. inPixels()
 * applies the GL view's scale and viewport origin through Renderer::designRectToPixels(), and
 * ZelkScrollView::scissorBoxFor() then cuts the result by the enclosing scissor state. The nested
 * case chains the two steps by passing the outer view's box on as the state around the inner view.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "framework/ZelkScrollView.h"

using glanport::GLView;
using glanport::PixelBox;
using glanport::Rect;
using glanport::ScissorState;
using glanport::Size;
using glanport::Vec2;

namespace {

PixelBox box(GLint x, GLint y, GLsizei width, GLsizei height) {
    PixelBox b;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    return b;
}

// The box is stored even when the state is off, which lets a case prove that a disabled box is
// ignored.
ScissorState enclosing(bool enabled, const PixelBox& b) {
    ScissorState state;
    state.enabled = enabled;
    state.box = b;
    return state;
}

// A 400 x 300 design shown in a 1000 x 600 frame: two pixels per point and 100-pixel bars left and right.
class ScrollViewScissor : public ::testing::Test {
protected:
    void SetUp() override {
        glanport::Director::getInstance()->reset();
        _glView = GLView::create();
        // The fixture holds its own reference for the whole test, and TearDown gives it back.
        _glView->retain();
        _glView->setFrameSize(1000, 600);
        // The scale is the smaller of 1000 / 400 = 2.5 and 600 / 300 = 2. The picture is then 800
        // pixels wide, and the remaining 200 are split into the two bars.
        _glView->setDesignResolutionSize(400, 300, glanport::ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        _glView->release();
        glanport::Director::getInstance()->reset();
        // Cleared last, so that objects autoreleased during the steps before are let go as well.
        glanport::AutoreleasePool::getInstance()->clear();
    }
    // The box the renderer gives a view rectangle under this GL view.
    PixelBox inPixels(const Rect& rect) const {
        return glanport::Renderer::designRectToPixels(rect, _glView->getScaleX(), _glView->getScaleY(),
                                                      _glView->getViewportRect().origin);
    }
    GLView* _glView = nullptr;
};

}  // namespace

TEST_F(ScrollViewScissor, TheViewRectangleInFramePixelsWithinTheEnclosingBox) {
    // The numbers in the table depend on this viewport, so the test stops here if it differs.
    ASSERT_EQ(_glView->getViewportRect(), Rect(100, 0, 800, 600));
    struct Case {
        const char* what;
        Rect view;
        ScissorState outer;
        PixelBox expected;
    };
    // For the view at (40, 50), x is 100 + 40 * 2 = 180 and y is 50 * 2 = 100. Cutting its span
    // 180..580 at 250 leaves a width of 330. A box wholly outside gets zero size but keeps the
    // larger of the two origins. The fractional case spans 120.4..160.8, which rounds to 120..161
    // and so to a width of 41.
    const Case cases[] = {
        {"alone", Rect(40, 50, 200, 100), enclosing(false, box(0, 0, 0, 0)), box(180, 100, 400, 200)},
        {"an enclosing box that is off", Rect(40, 50, 200, 100), enclosing(false, box(250, 0, 10, 10)),
         box(180, 100, 400, 200)},
        {"inside a larger box", Rect(40, 50, 200, 100), enclosing(true, box(0, 0, 1000, 600)),
         box(180, 100, 400, 200)},
        {"cut by the enclosing box", Rect(40, 50, 200, 100), enclosing(true, box(250, 0, 1000, 250)),
         box(250, 100, 330, 150)},
        {"wholly outside it", Rect(40, 50, 200, 100), enclosing(true, box(0, 0, 100, 50)),
         box(180, 100, 0, 0)},
        {"fractional edges round to the nearest pixel", Rect(10.2f, 0.2f, 20.2f, 10.0f),
         enclosing(false, box(0, 0, 0, 0)), box(120, 0, 41, 20)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZelkScrollView::scissorBoxFor(inPixels(c.view), c.outer), c.expected) << c.what;
    }
}

TEST_F(ScrollViewScissor, OnePixelPerPointKeepsTheRectangle) {
    EXPECT_EQ(glanport::Renderer::designRectToPixels(Rect(3, 4, 5, 6), 1.0f, 1.0f, Vec2::zero()),
              box(3, 4, 5, 6));
}

TEST_F(ScrollViewScissor, EdgesRoundToTheNearestPixelSoNeighboursShareTheirEdge) {
    struct Case {
        const char* what;
        Rect rect;
        PixelBox expected;
    };
    // At 1.5 pixels per point; truncating the origin and the size would give the second box a gap after
    // the first and shift the negative one by a pixel.
    const Case cases[] = {
        {"left neighbour", Rect(0, 0, 3, 3), box(0, 0, 5, 5)},
        {"right neighbour", Rect(3, 0, 3, 3), box(5, 0, 4, 5)},
        {"negative origin", Rect(-1, -1, 2, 2), box(-2, -2, 4, 4)},
        {"negative size", Rect(4, 4, -2, 2), box(6, 6, 0, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glanport::Renderer::designRectToPixels(c.rect, 1.5f, 1.5f, Vec2::zero()), c.expected)
            << c.what;
    }
}

TEST_F(ScrollViewScissor, ANestedViewIsClippedByTheViewAroundIt) {
    ZelkScrollView* outer = ZelkScrollView::create(Size(300, 200), nullptr);
    // The outer view joins no scene, so the test itself must keep it alive until the release at
    // the end.
    outer->retain();
    outer->setDirection(ZelkScrollView::kHorizontal);
    outer->setContentSize(Size(1000, 200));
    outer->setPosition(20, 20);
    ZelkScrollView* inner = ZelkScrollView::create(Size(100, 100), nullptr);
    inner->setPosition(50, 50);
    outer->addChild(inner);
    // A default state cuts nothing, so this is the outer view's full box: x = 100 + 20 * 2 = 140
    // and width 300 * 2 = 600.
    const PixelBox outerBox = ZelkScrollView::scissorBoxFor(inPixels(outer->getViewRect()), ScissorState());
    ASSERT_EQ(outerBox, box(140, 40, 600, 400));
    struct Case {
        float outerOffsetX;
        PixelBox expected;
    };
    // The inner view's left edge is at 100 + 2 * (20 + 50 + offset) pixels. An offset of -60 gives
    // 120, which is 20 pixels left of the outer box, so 180 of the 200 pixels remain.
    const Case cases[] = {
        {-30.0f, box(180, 140, 200, 200)},  // wholly inside
        {-60.0f, box(140, 140, 180, 200)},  // crossing the outer view's left edge
        {-200.0f, box(140, 140, 0, 0)},     // scrolled out of it
    };
    for (const Case& c : cases) {
        outer->setContentOffset(Vec2(c.outerOffsetX, 0), false);
        EXPECT_EQ(ZelkScrollView::scissorBoxFor(inPixels(inner->getViewRect()), enclosing(true, outerBox)),
                  c.expected)
            << c.outerOffsetX;
    }
    outer->release();
}
