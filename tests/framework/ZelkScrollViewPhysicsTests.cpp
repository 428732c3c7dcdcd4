/*
 * Flicks and drags simulated fingers over a scroll view, then steps frames and checks where and
 * when the content comes to rest. A test normally positions the content, runs drag() and up(),
 * reads the release velocity and offset, and hands the view to runToRest(). The expected distances
 * come from a cubic deceleration curve scaled by kCurveScale, with curveShortfall() as the
 * tolerance. Springing back to an end is checked for exact equality instead, because that motion
 * must finish on the bound itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "framework/ZelkScrollView.h"
#include "tests/ReadableParamName.h"
#include "tests/framework/ScrollViewTestStage.h"

using glanport::Size;
using glanport::Vec2;

namespace {

constexpr float kViewSide = 400.0f;
const Vec2 kViewOrigin(40.0f, 200.0f);
constexpr float kTallContent = 5000.0f;

// What runToRest() saw. The time runs up to the last frame that changed the offset, so the quiet
// frames needed to detect rest are not counted.
struct Rest {
    Vec2 offset;
    float seconds;
    bool overshot;  // some frame left the range widened by the margins
};

class ScrollPhysics : public ScrollViewTestStage {
protected:
    void SetUp() override {
        ScrollViewTestStage::SetUp();
        _view = makeView(ZelkScrollView::kVertical, Size(kViewSide, kTallContent));
    }

    // The direction and content size are set before the offset because minContainerOffset() is
    // read from them. Starting at the minimum leaves an upward flick the whole range to travel.
    ZelkScrollView* makeView(int direction, const Size& content) {
        ZelkScrollView* view = ZelkScrollView::create(Size(kViewSide, kViewSide), nullptr);
        view->setDirection(direction);
        view->setContentSize(content);
        view->setPosition(kViewOrigin);
        _scene->addChild(view);
        view->setContentOffset(view->minContainerOffset(), false);
        return view;
    }

    Vec2 inView(float x, float y) const { return kViewOrigin + Vec2(x, y); }

    // Steps frames until the offset has not changed for a quarter of a second.
    Rest runToRest(ZelkScrollView* view) {
        // Head and tail swap sides between the axes: the vertical head margin extends the minimum
        // y, while the horizontal head margin extends the maximum x. Both bounds are read once, so
        // the margins must not change while frames run.
        Vec2 lower =
            view->minContainerOffset() - Vec2(view->getTailBounceWidth(), view->getHeadBounceHeight());
        Vec2 upper =
            view->maxContainerOffset() + Vec2(view->getHeadBounceWidth(), view->getTailBounceHeight());
        Rest rest{view->getContentOffset(), 0.0f, false};
        int lastChange = 0;
        // Fifteen frames without a change count as rest, and 600 frames bound the loop for a view
        // that keeps moving.
        for (int i = 1; i <= 600 && i - lastChange < 15; ++i) {
            frame();
            Vec2 now = view->getContentOffset();
            rest.overshot |= now.x < lower.x || now.x > upper.x || now.y < lower.y || now.y > upper.y;
            // If no frame moves the content, lastChange stays 0 and the reported time is exactly
            // zero, which the tap test relies on.
            if (now != rest.offset) {
                lastChange = i;
                rest.offset = now;
            }
        }
        rest.seconds = static_cast<float>(lastChange) * kFrameSeconds;
        return rest;
    }

    // A vertical flick: the first move passes the threshold, then three moves of `pointsPer10Ms` each.
    Vec2 flickUp(float pointsPer10Ms) {
        // Four moves 10 ms apart, so 20 points per move means 20 / 0.010 = 2000 points per second
        // at release.
        Vec2 at = drag(1, inView(200, 100), Vec2(0, pointsPer10Ms), 4, 10);
        up(1, at);
        return at;
    }

    ZelkScrollView* _view = nullptr;
};

// How far short of its end the curve stops: it ends on the first frame that moves less than a point,
// where 3K(1 - t)^2 * dt = 1, leaving K(1 - t)^3 of the way untravelled.
float curveShortfall() {
    // A fling of 2000 points per second travels K = 2000 / 3, about 666.7 points. Then remaining
    // is sqrt(0.03), about 0.173, and the untravelled part is about 3.5 points. With the extra
    // point the tolerance is about 4.5.
    const float remaining = std::sqrt(1.0f / (3.0f * ZelkScrollView::kCurveScale * (1.0f / 60.0f)));
    return ZelkScrollView::kCurveScale * remaining * remaining * remaining + 1.0f;
}

}  // namespace

TEST_F(ScrollPhysics, AFlingOfTwoThousandPointsPerSecondRestsAfterTwoThirdsOfAThousandPoints) {
    flickUp(20.0f);
    EXPECT_FLOAT_EQ(_view->getVelocity().y, 2000.0f);
    // Read after lifting but before any frame, so that the distance covered by the drag is not
    // counted as part of the fling.
    const Vec2 released = _view->getContentOffset();
    Rest rest = runToRest(_view);
    EXPECT_NEAR(rest.offset.y - released.y, 2000.0f / 3.0f, curveShortfall());
    EXPECT_LE(rest.seconds, 1.0f + kFrameSeconds);
    // The curve lasts one second from t = 0, but the sub-point tail of about 0.17 s is cut off, so
    // rest is expected near 0.83 s.
    EXPECT_GT(rest.seconds, 0.75f);
    EXPECT_EQ(rest.offset.x, 0.0f);
}

TEST_F(ScrollPhysics, FastFlingsAreCappedAtFourThousandPointsPerSecond) {
    flickUp(100.0f);
    // The finger moves at 100 points per 10 ms, or 10000 points per second, so the cap decides the
    // result. The curve's speed is 3K(1 - t)^2, and with 3K = 2000 it reaches 4000 where (1 - t)^2
    // = 2.
    EXPECT_FLOAT_EQ(_view->getVelocity().y, ZelkScrollView::kMaxFlingVelocity);
    const Vec2 released = _view->getContentOffset();
    Rest rest = runToRest(_view);
    // The curve starts at t0 = 1 - sqrt(2) and travels K (1 - t0)^3 = K * 2^(3/2).
    const float expected = ZelkScrollView::kCurveScale * std::pow(2.0f, 1.5f);
    EXPECT_NEAR(expected, 1885.6f, 0.1f);
    EXPECT_NEAR(rest.offset.y - released.y, expected, curveShortfall());
    // From t0 to t = 1 takes sqrt(2) seconds. The cut tail shortens that to about 1.24 s, which
    // the tolerance of 0.25 s admits.
    EXPECT_NEAR(rest.seconds, 1.41f, 0.25f);
}

TEST_F(ScrollPhysics, DownwardFlingsMirrorUpwardOnes) {
    // makeView() leaves the content at its minimum offset, where a downward fling would have no
    // room, so this one starts further up the range.
    _view->setContentOffset(Vec2(0, -2000), false);
    Vec2 at = drag(1, inView(200, 300), Vec2(0, -20), 4, 10);
    up(1, at);
    EXPECT_FLOAT_EQ(_view->getVelocity().y, -2000.0f);
    const Vec2 released = _view->getContentOffset();
    Rest rest = runToRest(_view);
    EXPECT_NEAR(released.y - rest.offset.y, 2000.0f / 3.0f, curveShortfall());
}

// Sideways flings follow the same curve and cap as vertical ones, along x only.
struct SidewaysFling {
    const char* what;
    float pointsPer10Ms;
    float velocity;
    float distance;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SidewaysFling. Without it a failing case would be printed as raw bytes.
void PrintTo(const SidewaysFling& fling, std::ostream* out) {
    *out << fling.what;
}

class SidewaysFlingTest : public ScrollPhysics, public ::testing::WithParamInterface<SidewaysFling> {};

TEST_P(SidewaysFlingTest, TravelsAlongXAsFarAsAVerticalFling) {
    const SidewaysFling& fling = GetParam();
    // The vertical view of the fixture would share the fingers.
    _view->removeFromParent();
    _view = nullptr;
    ZelkScrollView* view = makeView(ZelkScrollView::kHorizontal, Size(kTallContent, kViewSide));
    // Leaves room in both directions for a capped fling, which travels about 1886 points.
    view->setContentOffset(Vec2(-2000, 0), false);
    up(1, drag(1, inView(200, 200), Vec2(fling.pointsPer10Ms, 0), 4, 10));
    EXPECT_FLOAT_EQ(view->getVelocity().x, fling.velocity);
    EXPECT_EQ(view->getVelocity().y, 0.0f);
    const Vec2 released = view->getContentOffset();
    const Rest rest = runToRest(view);
    EXPECT_NEAR(rest.offset.x - released.x, fling.distance, curveShortfall());
    EXPECT_EQ(rest.offset.y, released.y);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SidewaysFlingTest,
    ::testing::Values(SidewaysFling{"right", 20.0f, 2000.0f, 2000.0f / 3.0f},
                      SidewaysFling{"left", -20.0f, -2000.0f, -2000.0f / 3.0f},
                      SidewaysFling{"right capped", 100.0f, ZelkScrollView::kMaxFlingVelocity,
                                    ZelkScrollView::kCurveScale* std::pow(2.0f, 1.5f)},
                      SidewaysFling{"left capped", -100.0f, -ZelkScrollView::kMaxFlingVelocity,
                                    -ZelkScrollView::kCurveScale* std::pow(2.0f, 1.5f)}),
    testsupport::ReadableParamName());

TEST_F(ScrollPhysics, ContentComesBackToLandExactlyOnTheEndItWasPulledPast) {
    struct Case {
        const char* what;
        float headMargin;
        float tailMargin;
        Vec2 start;
        Vec2 step;
        int steps;
        int stillMoves;  // moves without motion before lifting, so the finger lifts without velocity
        bool towardsHead;
    };
    // In the pulled cases the moves after the first carry the finger 75 points past the head, or
    // 105 points from 40 short of the tail, both within the margin of 120. In the flung cases the
    // finger lifts 180 points before the end, so the fling itself has to cross it.
    const Case cases[] = {
        {"pulled past the head and released", 120, 0, Vec2(0, 0), Vec2(0, -15), 6, 3, true},
        {"pulled past the tail and released", 0, 120, Vec2(0, -40), Vec2(0, 15), 8, 3, false},
        {"flung past the head", 150, 0, Vec2(0, 300), Vec2(0, -40), 4, 0, true},
        {"flung past the tail", 0, 150, Vec2(0, -300), Vec2(0, 40), 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUpStage(480.0f, 800.0f, 1.0f);
        ZelkScrollView* view = makeView(ZelkScrollView::kVertical, Size(kViewSide, kTallContent));
        view->setHeadBounceHeight(c.headMargin);
        view->setTailBounceHeight(c.tailMargin);
        const float bound = c.towardsHead ? view->minContainerOffset().y : view->maxContainerOffset().y;
        view->setContentOffset(Vec2(0, bound) + c.start, false);
        Vec2 at = drag(1, inView(200, 200), c.step, c.steps, 10);
        // Moves without travel replace the earlier motion in the velocity measurement. Merely
        // waiting would not, as AFingerHeldStillBeforeLiftingStillFlings shows.
        for (int i = 0; i < c.stillMoves; ++i) {
            advanceClock(10);
            move(1, at);
        }
        up(1, at);
        // Confirms the starting state of the pulled cases: no velocity and an offset away from the
        // bound, so the return must come from the spring and not from a fling.
        if (c.stillMoves > 0) {
            EXPECT_EQ(view->getVelocity(), Vec2::zero());
            EXPECT_NE(view->getContentOffset().y, bound);
        }
        Rest rest = runToRest(view);
        EXPECT_EQ(rest.offset.y, bound);
        EXPECT_FALSE(rest.overshot);
    }
}

TEST_F(ScrollPhysics, CheckAndDoUnOverScrollSpringsBackOnlyTheAxesOutOfRange) {
    ZelkScrollView* view = makeView(ZelkScrollView::kBoth, Size(1000, 1000));
    view->setHeadBounceHeight(100);
    view->setTailBounceWidth(100);
    const Vec2 lower = view->minContainerOffset();
    // x lies 80 points past its lower end, inside the margin of 100, while y lies 50 points within
    // its range. Only x may move.
    view->setContentOffset(Vec2(lower.x - 80, lower.y + 50), false);
    view->checkAndDoUnOverScroll();
    Rest rest = runToRest(view);
    EXPECT_EQ(rest.offset, Vec2(lower.x, lower.y + 50));
}

TEST_F(ScrollPhysics, WithoutMarginsContentStopsHardAtItsEnds) {
    struct Case {
        const char* what;
        Vec2 start;  // from the maximum offset
        Vec2 step;
        int steps;
    };
    // The first move only starts the drag. The rest carry the finger 200 points against a gap of
    // 150, and 210 against a gap of 50, so both cases meet the end while the finger is still down.
    const Case cases[] = {
        {"flung into the tail", Vec2(0, -150), Vec2(0, 100), 3},
        {"dragged past the tail", Vec2(0, -50), Vec2(0, 30), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 upper = _view->maxContainerOffset();
        _view->setContentOffset(upper + c.start, false);
        Vec2 at = drag(1, inView(200, 20), c.step, c.steps, 10);
        EXPECT_LE(_view->getContentOffset().y, upper.y);
        up(1, at);
        Rest rest = runToRest(_view);
        EXPECT_EQ(rest.offset.y, upper.y);
        // The margins are zero here, so this means that no frame after lifting left the plain
        // range.
        EXPECT_FALSE(rest.overshot);
        frame();
    }
}

TEST_F(ScrollPhysics, ATapStopsAtOnceWithoutMovingTheContent) {
    _view->setContentOffset(Vec2(0, -1234), false);
    down(1, inView(200, 200));
    up(1, inView(200, 200));
    Rest rest = runToRest(_view);
    EXPECT_EQ(rest.offset, Vec2(0, -1234));
    EXPECT_EQ(rest.seconds, 0.0f);
}

TEST_F(ScrollPhysics, ANewTouchEndsARunningDeceleration) {
    flickUp(20.0f);
    frame();
    frame();
    // The first finger is already up, so this one begins a new drag. The offset is read after the
    // touch, and any later change would mean that the old fling went on.
    down(2, inView(100, 100));
    const Vec2 caught = _view->getContentOffset();
    Rest rest = runToRest(_view);
    EXPECT_EQ(rest.offset, caught);
    EXPECT_TRUE(_view->isDragging());
}

TEST_F(ScrollPhysics, StopScrollAnimationEndsTheFlingAtOnce) {
    flickUp(20.0f);
    frame();
    _view->stopScrollAnimation();
    const Vec2 stopped = _view->getContentOffset();
    EXPECT_EQ(runToRest(_view).offset, stopped);
}

TEST_F(ScrollPhysics, AFingerHeldStillBeforeLiftingStillFlings) {
    Vec2 at = drag(1, inView(200, 100), Vec2(0, 20), 4, 10);
    // Velocity comes from the moves alone, so two seconds without a move leave it at 2000.
    advanceClock(2000);
    up(1, at);
    EXPECT_FLOAT_EQ(_view->getVelocity().y, 2000.0f);
}

TEST_F(ScrollPhysics, MovesWithinAMillisecondCountAsOneMillisecond) {
    // Forty half-steps are not needed: twenty moves travel 10 points and get the drag under way.
    // The clock stands still throughout, and the last three moves give 1.5 points / 0.001 s =
    // 1500.
    Vec2 at = drag(1, inView(200, 100), Vec2(0, 0.5f), 20, 0);
    at = at + Vec2(0, 0.5f);
    move(1, at);
    up(1, at);
    // 1.5 points in at most 1 ms.
    EXPECT_FLOAT_EQ(_view->getVelocity().y, 1500.0f);
}
