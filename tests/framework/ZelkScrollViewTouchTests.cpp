/*
 * Sends touches through the test stage to a scroll view and checks which fingers it claims, when a
 * drag or pinch starts, and how far the content follows. The other tests cover the container,
 * programmatic scrolling and zooming, clipping of children, and pausing. Most tests take a view
 * from makeView(), set an offset with room to move, and then send down, move and up events.
 * Animated changes become visible only as frame() is called, and CountingDelegate counts the
 * scroll and zoom reports.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Layer.h"
#include "framework/ZelkScrollView.h"
#include "tests/framework/ScrollViewTestStage.h"

using glanport::Node;
using glanport::Size;
using glanport::Vec2;

namespace {

constexpr float kViewSide = 400.0f;
const Vec2 kViewOrigin(40.0f, 200.0f);

// The counts run on through a whole test, so a test that needs an exact number sets them to zero
// after positioning the content.
class CountingDelegate : public ZelkScrollViewDelegate {
public:
    void scrollViewDidScroll(ZelkScrollView* /*view*/) override { ++scrolls; }
    void scrollViewDidZoom(ZelkScrollView* /*view*/) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

class ScrollTouches : public ScrollViewTestStage {
protected:
    // The offset is left where the view puts it, so tests that need room in both directions set
    // their own.
    ZelkScrollView* makeView(int direction, const Size& content) {
        ZelkScrollView* view = ZelkScrollView::create(Size(kViewSide, kViewSide), nullptr);
        view->setDirection(direction);
        view->setContentSize(content);
        view->setPosition(kViewOrigin);
        view->setDelegate(&_delegate);
        _scene->addChild(view);
        frame();
        return view;
    }
    Vec2 inView(float x, float y) const { return kViewOrigin + Vec2(x, y); }

    CountingDelegate _delegate;
};

}  // namespace

TEST_F(ScrollTouches, CreateSetsUpAClippedVerticalViewOverAnEmptyContainer) {
    ZelkScrollView* view = ZelkScrollView::create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), Size(200, 200));
    EXPECT_TRUE(view->isClippingToBounds());
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_EQ(view->getDirection(), ZelkScrollView::kVertical);
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getParent(), view);
    EXPECT_EQ(view->getContainer()->getAnchorPoint(), Vec2::zero());
    EXPECT_EQ(view->getContentOffset(), Vec2::zero());
    // No zoom limits were passed to create(), so zooming is off.
    EXPECT_FALSE(view->isZoomEnabled());
}

TEST_F(ScrollTouches, ChildrenGoIntoTheContainerAndContentSizeIsTheContainers) {
    ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(400, 900));
    Node* child = Node::create();
    // The call is forwarded to the container together with the z-order and tag, so the child's
    // parent is not the view itself.
    view->addChild(child, 3, 42);
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_EQ(child->getZOrder(), 3);
    EXPECT_EQ(child->getTag(), 42);
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(400, 900));
    EXPECT_EQ(view->getContentSize(), Size(400, 900));

    Node* replacement = Node::create();
    view->setContainer(replacement);
    EXPECT_EQ(view->getContainer(), replacement);
    // A count of one shows that the old container was removed when the new one came in.
    EXPECT_EQ(view->getChildrenCount(), 1u);
    // A null container is ignored, and setting the current container again must not detach it.
    view->setContainer(nullptr);
    EXPECT_EQ(view->getContainer(), replacement);
    view->setContainer(replacement);
    EXPECT_EQ(replacement->getParent(), view);
}

TEST_F(ScrollTouches, TheDragStartsAfterSevenHundredSixtiethsOfAnInchWithoutAJump) {
    struct Case {
        float pixelsPerPoint;
        int dpi;
        float stillBelow;  // points of travel that must not start the drag
        float past;        // points of travel that must
    };
    // The threshold is 7 / 160 inch: dpi * 7 / 160 gives pixels, and dividing by the pixels per
    // point gives points. At 160 dpi and two pixels per point that is 7 / 2 = 3.5, so 3.2 must not
    // start a drag and 3.8 must.
    const Case cases[] = {
        {1.0f, 160, 6.5f, 7.5f},    // 7 pixels
        {2.0f, 160, 3.2f, 3.8f},    // 7 pixels are 3.5 points
        {1.0f, 320, 13.5f, 14.5f},  // 14 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelsPerPoint << "x at " << c.dpi << " dpi");
        setUpStage(480.0f, 800.0f, c.pixelsPerPoint);
        glanport::Device::setDPI(c.dpi);
        ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(400, 5000));
        view->setContentOffset(Vec2(0, -2000), false);
        const Vec2 start = inView(200, 100);
        down(1, start);
        move(1, start + Vec2(0, c.stillBelow));
        EXPECT_FALSE(view->isTouchMoved());
        EXPECT_EQ(view->getContentOffset(), Vec2(0, -2000));
        move(1, start + Vec2(0, c.past));
        EXPECT_TRUE(view->isTouchMoved());
        // The move that crosses the threshold starts the drag but leaves the content in place.
        // Later travel is measured from that position, so the next 25 points move the content by
        // exactly 25.
        EXPECT_EQ(view->getContentOffset(), Vec2(0, -2000));
        move(1, start + Vec2(0, c.past + 25.0f));
        EXPECT_NEAR(view->getContentOffset().y, -2000.0f + 25.0f, 0.01f);
        up(1, start);
    }
}

TEST_F(ScrollTouches, AVerticalViewIgnoresHorizontalMotion) {
    // The content is wider than the view, so an unchanged x comes from the direction setting and
    // not from a lack of room.
    ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(2000, 5000));
    view->setContentOffset(Vec2(0, -2000), false);
    down(1, inView(50, 100));
    move(1, inView(350, 100));
    EXPECT_FALSE(view->isTouchMoved());
    // The earlier 300 points sideways did not count. These 50 points upward start the drag, and of
    // the next move only its 40 vertical points reach the content.
    move(1, inView(350, 150));
    move(1, inView(100, 190));
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_NEAR(view->getContentOffset().x, 0.0f, 0.0f);
    EXPECT_NEAR(view->getContentOffset().y, -2000.0f + 40.0f, 0.01f);
}

TEST_F(ScrollTouches, AHorizontalViewIgnoresVerticalMotion) {
    ZelkScrollView* view = makeView(ZelkScrollView::kHorizontal, Size(3000, 400));
    view->setContentOffset(Vec2(-1000, 0), false);
    down(1, inView(100, 50));
    move(1, inView(100, 350));
    EXPECT_FALSE(view->isTouchMoved());
    // The 50 points to the right start the drag without moving the content. The following 30 to
    // the left give -1000 - 30 = -1030, whatever the finger does in y.
    move(1, inView(150, 350));
    move(1, inView(120, 10));
    EXPECT_EQ(view->getContentOffset(), Vec2(-1030, 0));
}

TEST_F(ScrollTouches, ContentSmallerThanTheViewIsPinnedToTheLeftAndTopEdges) {
    ZelkScrollView* view = makeView(ZelkScrollView::kBoth, Size(150, 100));
    // y grows upward, so content 100 points high touches the top of a 400-point view at y = 300.
    // The minimum and maximum are equal, which leaves nothing to scroll on either axis.
    const Vec2 pinned(0, kViewSide - 100);
    EXPECT_EQ(view->minContainerOffset(), pinned);
    EXPECT_EQ(view->maxContainerOffset(), pinned);
    view->setContentOffset(Vec2(80, -80), false);
    EXPECT_EQ(view->getContentOffset(), pinned);
    Vec2 at = drag(1, inView(200, 200), Vec2(30, -30), 5, 10);
    EXPECT_EQ(view->getContentOffset(), pinned);
    up(1, at);
    // Gives a fling or a spring time to show itself, since neither may move pinned content.
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    EXPECT_EQ(view->getContentOffset(), pinned);
}

TEST_F(ScrollTouches, EveryAcceptedMoveTellsTheDelegate) {
    ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(400, 5000));
    view->setContentOffset(Vec2(0, -2000), false);
    _delegate.scrolls = 0;
    Vec2 at = drag(1, inView(200, 100), Vec2(0, 20), 4, 10);
    // The first of the four moves only starts the drag and leaves the content where it is, yet it
    // is reported too.
    EXPECT_EQ(_delegate.scrolls, 4);
    // Outside the view rectangle the finger still moves, but the content does not.
    move(1, inView(200, 450));
    EXPECT_EQ(_delegate.scrolls, 4);
    up(1, at);
}

TEST_F(ScrollTouches, TouchesOutsideTheViewOrOnAHiddenViewAreNotClaimed) {
    ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(400, 5000));
    // Each of the three attempts uses its own finger id and leaves the touch count at zero: a
    // point left of the view, a hidden view, and a view with touch switched off.
    down(1, inView(-10, 100));
    EXPECT_EQ(view->getTouchCount(), 0u);
    up(1, inView(-10, 100));
    view->setVisible(false);
    down(2, inView(100, 100));
    EXPECT_EQ(view->getTouchCount(), 0u);
    up(2, inView(100, 100));
    view->setVisible(true);
    view->setTouchEnabled(false);
    down(3, inView(100, 100));
    EXPECT_EQ(view->getTouchCount(), 0u);
}

TEST_F(ScrollTouches, TwoAndThreeFingerRules) {
    ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(400, 5000));
    view->setContentOffset(Vec2(0, -2000), false);

    // A second finger after the first has moved is refused.
    drag(1, inView(100, 100), Vec2(0, 20), 2, 10);
    down(2, inView(300, 300));
    EXPECT_EQ(view->getTouchCount(), 1u);
    EXPECT_TRUE(view->isDragging());
    up(2, inView(300, 300));
    up(1, inView(100, 140));
    EXPECT_EQ(view->getTouchCount(), 0u);
    EXPECT_FALSE(view->isDragging());
    // Lets the fling from the first part die out before the resting offset is read. Ninety frames
    // outlast even a capped fling, which takes about 1.4 s.
    for (int i = 0; i < 90; ++i) {
        frame();
    }

    // Before any move it is claimed and ends the drag; a third is claimed and does nothing; a fourth is
    // refused.
    const Vec2 settled = view->getContentOffset();
    down(1, inView(100, 100));
    down(2, inView(300, 300));
    EXPECT_EQ(view->getTouchCount(), 2u);
    EXPECT_FALSE(view->isDragging());
    down(3, inView(200, 200));
    EXPECT_EQ(view->getTouchCount(), 3u);
    down(4, inView(250, 250));
    EXPECT_EQ(view->getTouchCount(), 3u);
    // With three fingers down neither the first nor the third may scroll or zoom, although both
    // travel far beyond the drag threshold.
    move(1, inView(100, 50));
    move(3, inView(200, 300));
    EXPECT_EQ(view->getContentOffset(), settled);
    EXPECT_EQ(view->getZoomScale(), 1.0f);

    // Lifting all fingers leaves the view idle, without a fling.
    up(3, inView(200, 300));
    up(2, inView(300, 300));
    up(1, inView(100, 50));
    EXPECT_EQ(view->getTouchCount(), 0u);
    // Leaves time for a fling to appear, so an unchanged offset shows that none was started.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(view->getContentOffset(), settled);
}

TEST_F(ScrollTouches, ACancelledTouchEndsTheDragWithoutAFling) {
    ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(400, 5000));
    view->setContentOffset(Vec2(0, -2000), false);
    Vec2 at = drag(1, inView(100, 100), Vec2(0, 20), 4, 10);
    const Vec2 held = view->getContentOffset();
    // The dispatcher takes frame pixels, while the drag helper returns a point on the stage, so
    // the position is converted first.
    glanport::Vec2 p = framePixel(at);
    dispatcher()->touchesCancelled(1, p.x, p.y);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    // Lifting the finger after the same drag would fling the content. A cancelled touch must leave
    // it where the finger held it.
    EXPECT_EQ(view->getContentOffset(), held);
}

TEST_F(ScrollTouches, APinchZoomsAboutThePointBetweenTheFingers) {
    ZelkScrollView* view = ZelkScrollView::create(Size(kViewSide, kViewSide), 0.5f, 3.0f, nullptr);
    view->setContentSize(Size(400, 400));
    view->setPosition(kViewOrigin);
    view->setDelegate(&_delegate);
    // Content as large as the view has no range of its own. The margins give it room to shift, so
    // that clamping does not pull the zoomed content away from the fingers.
    view->setTailBounceWidth(1000);
    view->setHeadBounceWidth(1000);
    view->setHeadBounceHeight(1000);
    view->setTailBounceHeight(1000);
    _scene->addChild(view);
    frame();
    Node* container = view->getContainer();

    down(1, inView(150, 200));
    down(2, inView(250, 200));
    const Vec2 midpoint = inView(200, 200);
    // The content point under the midpoint is remembered in container coordinates. After zooming
    // it must map back to the same place on the stage.
    const Vec2 underFingers = container->convertToNodeSpace(midpoint);
    // The fingers start 100 points apart. This move makes the distance 150 and the next one 200,
    // so the scale passes 1.5 on its way to 2 and each move is reported once.
    move(1, inView(100, 200));
    move(2, inView(300, 200));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    EXPECT_EQ(_delegate.zooms, 2);
    EXPECT_TRUE(container->convertToWorldSpace(underFingers).fuzzyEquals(midpoint, 0.01f));
    // The limits hold.
    move(2, inView(450, 200));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 3.0f);
}

TEST_F(ScrollTouches, FingersLandingOnOneSpotDoNotBreakThePinch) {
    ZelkScrollView* view = ZelkScrollView::create(Size(kViewSide, kViewSide), 0.5f, 3.0f, nullptr);
    view->setPosition(kViewOrigin);
    _scene->addChild(view);
    frame();
    down(1, inView(200, 200));
    down(2, inView(200, 200));
    // The starting distance is zero, so no ratio can be formed from it. The scale has to stay at 1
    // even once the fingers are 100 points apart.
    move(2, inView(300, 200));
    EXPECT_EQ(view->getZoomScale(), 1.0f);
}

TEST_F(ScrollTouches, AnAnimatedScrollIsNotClampedAndReportsEveryFrame) {
    ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(400, 5000));
    _delegate.scrolls = 0;
    const Vec2 target(0, 300);  // above the maximum offset
    view->setContentOffset(target, true);
    // Asking for an animated scroll changes nothing yet; the first step comes with the next frame.
    EXPECT_EQ(view->getContentOffset(), Vec2::zero());
    int frames = 0;
    for (; frames < 60 && view->getContentOffset() != target; ++frames) {
        frame();
    }
    EXPECT_EQ(view->getContentOffset(), target);
    // 0.15 s is nine frames at 60 per second, and one more is allowed for.
    EXPECT_LE(frames, 10);  // 0.15 s
    const int reported = _delegate.scrolls;
    EXPECT_GE(reported, frames);
    frame();
    frame();
    // Reports must end with the animation, so two further frames add none.
    EXPECT_EQ(_delegate.scrolls, reported);
}

TEST_F(ScrollTouches, RelocateContainerClampsOnlyTheScrolledAxes) {
    ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(1000, 5000));
    view->setTailBounceWidth(500);
    // The content is 1000 wide in a 400-point view, so x = -900 lies 300 past the minimum of -600,
    // within the margin of 500. y = 200 lies above the maximum of 0. Only y is brought back,
    // because the view scrolls vertically.
    view->setContentOffsetInDuration(Vec2(-900, 200), 0.0f);
    frame();
    view->relocateContainer(false);
    EXPECT_EQ(view->getContentOffset(), Vec2(-900, 0));
}

TEST_F(ScrollTouches, TheViewRectangleFollowsScalesAndMirroring) {
    Node* holder = Node::create();
    holder->setScale(2.0f);
    holder->setPosition(10, 20);
    _scene->addChild(holder);
    ZelkScrollView* view = ZelkScrollView::create(Size(100, 50), nullptr);
    view->setPosition(5, 5);
    holder->addChild(view);
    // The origin is 10 + 2 * 5 = 20 and 20 + 2 * 5 = 30, and the size is doubled by the holder's
    // scale.
    EXPECT_EQ(view->getViewRect(), glanport::Rect(20, 30, 200, 100));
    view->setScaleX(-1.0f);
    // Mirrored about its centre, the view covers the same rectangle.
    EXPECT_EQ(view->getViewRect(), glanport::Rect(20, 30, 200, 100));
}

// A button half hidden by the viewport is clipped in its hidden half only.
TEST_F(ScrollTouches, AButtonHalfHiddenByTheViewportIsClippedInTheHiddenHalf) {
    ZelkScrollView* view = makeView(ZelkScrollView::kHorizontal, Size(3000, 400));
    Node* button = Node::create();
    button->setContentSize(Size(100, 60));
    button->setPosition(1350, 100);
    view->addChild(button);
    view->setContentOffset(Vec2(-1000, 0), false);  // the button spans 350..450 of a 400-point view
    struct Case {
        Vec2 inButton;
        bool clipped;
    };
    // The view's right edge at 400 falls on x = 50 inside the button, so 49 is still visible and
    // 51 is not.
    const Case cases[] = {
        {Vec2(10, 30), false},
        {Vec2(49, 59), false},
        {Vec2(51, 30), true},
        {Vec2(95, 1), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button->checkClipped(c.inButton), c.clipped) << c.inButton.x << "," << c.inButton.y;
    }
    EXPECT_TRUE(view->hasClippingArea());
}

TEST_F(ScrollTouches, AnEnclosingClipperStillClipsWhatTheViewShows) {
    // A plain layer that claims a clipping area. It is 200 points wide and taller than the scroll
    // view, so each of the two clips on a different axis.
    struct Clipper : glanport::Layer {
        bool hasClippingArea() const override { return true; }
    };
    auto* outer = new Clipper();
    outer->init();
    outer->autorelease();
    outer->setContentSize(Size(200, 800));
    _scene->addChild(outer);
    ZelkScrollView* view = ZelkScrollView::create(Size(kViewSide, kViewSide), nullptr);
    outer->addChild(view);
    view->setContentSize(Size(400, 400));
    Node* inside = Node::create();
    inside->setContentSize(Size(400, 400));
    view->addChild(inside);
    // The first point lies inside both areas. The second is past the layer's width of 200 but
    // inside the view, and the third is above the view's height of 400 but inside the layer. A
    // check that stopped at the nearest clipper would miss the second.
    EXPECT_FALSE(inside->checkClipped(Vec2(150, 100)));
    EXPECT_TRUE(inside->checkClipped(Vec2(250, 100)));
    EXPECT_TRUE(inside->checkClipped(Vec2(150, 450)));
}

TEST_F(ScrollTouches, AnimatedZoomEndsOnTheTargetAndOnlyWhenZoomIsEnabled) {
    ZelkScrollView* view = makeView(ZelkScrollView::kBoth, Size(400, 400));
    // This view was created without zoom limits, so the request is ignored.
    view->setZoomScale(2.0f, true);
    frame();
    EXPECT_EQ(view->getZoomScale(), 1.0f);

    ZelkScrollView* limits = ZelkScrollView::create(Size(kViewSide, kViewSide), 0.5f, 4.0f, nullptr);
    _scene->addChild(limits);
    frame();
    limits->setZoomScale(2.0f, true);
    for (int i = 0; i < 12; ++i) {
        frame();
    }
    EXPECT_EQ(limits->getZoomScale(), 2.0f);
    // The target of 8 is held to the limit of 4, and a duration of zero applies it at once,
    // without a frame.
    limits->setZoomScaleInDuration(8.0f, 0.0f);
    EXPECT_EQ(limits->getZoomScale(), 4.0f);
}

TEST_F(ScrollTouches, PauseHoldsTheContainersAndItsChildrensSchedules) {
    ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(400, 400));
    Node* child = Node::create();
    view->addChild(child);
    int ticks = 0;
    child->schedule([&ticks](float) { ++ticks; }, "tick");
    frame();
    const int before = ticks;
    view->pause(nullptr);
    frame();
    EXPECT_EQ(ticks, before);
    view->resume(nullptr);
    frame();
    // Exactly one more tick: the frame that passed during the pause is not made up for.
    EXPECT_EQ(ticks, before + 1);
}
