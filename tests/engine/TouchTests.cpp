/*
 * Feeds finger positions to touches and checks what the touches report back, first in view
 * coordinates and then in design points. The early tests call setTouchInfo directly or go through
 * a TouchDispatcher, and expect the start to stay fixed while the previous position trails the
 * current one by one report. The later tests install a GL view on the shared Director and check
 * scaling, letterbox offset and the upward y axis. Because the Director and the autorelease pool
 * are shared by the whole process, the design point fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "tests/ReadableParamName.h"

using namespace glanport;

namespace {

// One finger position in view coordinates, as passed to setTouchInfo.
struct Report {
    float x;
    float y;
};

struct LocationCase {
    std::vector<Report> reports;  // the first begins the touch, each later one moves it
    Vec2 start;
    Vec2 previous;
    Vec2 current;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as LocationCase. Without it a failure would show the raw bytes of the
// struct.
void PrintTo(const LocationCase& c, std::ostream* os) {
    *os << c.reports.size() << " reports";
}

class TouchLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(TouchLocationTest, StartStaysAndPreviousFollowsOneReportBehind) {
    const LocationCase& c = GetParam();
    auto* touch = new Touch();
    for (const Report& r : c.reports) {
        // The same id is used for each report, so the calls describe one finger. After {10, 20},
        // {15, 25}, {30, 5} the start is still (10, 20), the previous position is (15, 25) and the
        // current one (30, 5).
        touch->setTouchInfo(4, r.x, r.y);
    }
    EXPECT_EQ(touch->getID(), 4);
    EXPECT_EQ(touch->getStartLocationInView(), c.start);
    EXPECT_EQ(touch->getPreviousLocationInView(), c.previous);
    EXPECT_EQ(touch->getLocationInView(), c.current);
    // Made with new, so the test itself holds the reference and gives it back here. Touches from
    // Touch::create are left to the autorelease pool instead.
    touch->release();
}

// With a single report, start, previous and current all coincide. The last case begins at the
// origin and repeats it, so a touch that took a zero start to mean "not begun yet" would wrongly
// move its start to (-3, 7).
INSTANTIATE_TEST_SUITE_P(Moves, TouchLocationTest,
                         ::testing::Values(LocationCase{{{10, 20}}, {10, 20}, {10, 20}, {10, 20}},
                                           LocationCase{{{10, 20}, {15, 25}}, {10, 20}, {10, 20}, {15, 25}},
                                           LocationCase{
                                               {{10, 20}, {15, 25}, {30, 5}}, {10, 20}, {15, 25}, {30, 5}},
                                           LocationCase{{{0, 0}, {0, 0}, {-3, 7}}, {0, 0}, {0, 0}, {-3, 7}}),
                         testsupport::ReadableParamName());

TEST(Touch, CreateStartsTheTouchAtTheGivenPoint) {
    Touch* touch = Touch::create(2, 8, 9);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->getID(), 2);
    EXPECT_EQ(touch->getStartLocationInView(), Vec2(8, 9));
    // After one report the previous and current positions are equal, so there is no movement yet.
    EXPECT_EQ(touch->getDelta(), Vec2::zero());
    AutoreleasePool::getInstance()->clear();
}

// Records what a delegate sees of its touch at each phase, as the app's scenes and scroll views read it.
class LocationRecorder : public TouchDelegate {
public:
    bool touchBegan(Touch* touch, Event*) override {
        record(touch);
        // Accepting the touch here is what lets the recorder go on to see its moves and its end.
        return true;
    }
    void touchMoved(Touch* touch, Event*) override { record(touch); }
    void touchEnded(Touch* touch, Event*) override { record(touch); }

    // Positions are stored by value at the moment of the callback. A kept Touch pointer would show
    // later positions, and the checks run after the dispatcher has been released.
    struct Seen {
        Vec2 start;
        Vec2 previous;
        Vec2 current;
    };
    std::vector<Seen> seen;

private:
    void record(Touch* touch) {
        seen.push_back({touch->getStartLocationInView(), touch->getPreviousLocationInView(),
                        touch->getLocationInView()});
    }
};

TEST(Touch, DelegatesSeeTheFingerTrackAcrossMovesUntilItLifts) {
    auto* dispatcher = new TouchDispatcher();
    LocationRecorder recorder;
    dispatcher->addTargetedDelegate(&recorder, 0, false);
    dispatcher->touchesBegan(1, 100, 200);
    dispatcher->touchesMoved(1, 110, 190);
    dispatcher->touchesMoved(1, 130, 170);
    dispatcher->touchesEnded(1, 135, 160);
    // The recorder is a local object registered by address, so it is taken off the dispatcher
    // before either of them goes away.
    dispatcher->removeDelegate(&recorder);
    dispatcher->release();
    // One entry for the beginning, two for the moves and one for the end. The assertion stops the
    // test here if the count differs, since the lines below index into the vector.
    ASSERT_EQ(recorder.seen.size(), 4u);
    const Vec2 start(100, 200);
    EXPECT_EQ(recorder.seen[0].previous, start);
    EXPECT_EQ(recorder.seen[1].previous, start);
    EXPECT_EQ(recorder.seen[1].current, Vec2(110, 190));
    EXPECT_EQ(recorder.seen[2].previous, Vec2(110, 190));
    // Lifting the finger counts as a report of its own: the end at (135, 160) pushes the last
    // move, (130, 170), into the previous position.
    EXPECT_EQ(recorder.seen[3].previous, Vec2(130, 170));
    EXPECT_EQ(recorder.seen[3].current, Vec2(135, 160));
    for (const auto& s : recorder.seen) {
        EXPECT_EQ(s.start, start);
    }
}

// Touch positions in design points depend on the director's GL view; each test installs its own.
class TouchDesignTest : public ::testing::Test {
protected:
    // Drops a view that an earlier test may have left on the shared Director, so a test that
    // installs none really runs without one.
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
    }
    // The frame is the size of the host's surface in pixels, the design is the size the scenes are
    // laid out in, and the policy decides how one is fitted to the other.
    static void installView(Size frame, Size design, ResolutionPolicy policy) {
        GLView* view = GLView::create();
        view->setFrameSize(frame.width, frame.height);
        view->setDesignResolutionSize(design.width, design.height, policy);
        Director::getInstance()->setOpenGLView(view);
    }
};

// With no view there is no height to flip against and no scale, so y keeps growing downwards and
// the delta is plainly (35 - 30, 50 - 40) = (5, 10).
TEST_F(TouchDesignTest, WithoutAGLViewDesignPointsAreTheViewPointsUnflipped) {
    Touch* touch = Touch::create(1, 30, 40);
    touch->setTouchInfo(1, 35, 50);
    EXPECT_EQ(touch->getStartLocation(), Vec2(30, 40));
    EXPECT_EQ(touch->getLocation(), Vec2(35, 50));
    EXPECT_EQ(touch->getDelta(), Vec2(5, 10));
}

// framePixel has its origin at the top left of the frame with y growing down; expectedDesign has
// its origin at the bottom left of the design area with y growing up.
struct DesignCase {
    const char* name;
    ResolutionPolicy policy;
    Size frame;
    Size design;
    Vec2 framePixel;
    Vec2 expectedDesign;
};

void PrintTo(const DesignCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes WithParamInterface rather than TestWithParam because the fixture already derives from
// ::testing::Test, and a second Test base would be ambiguous.
class TouchDesignConversionTest : public TouchDesignTest, public ::testing::WithParamInterface<DesignCase> {};

TEST_P(TouchDesignConversionTest, LocationsAreDesignPointsWithYGrowingUp) {
    const DesignCase& c = GetParam();
    installView(c.frame, c.design, c.policy);
    Touch* touch = Touch::create(1, c.framePixel.x, c.framePixel.y);
    // Compared with a tolerance because the conversion goes through float scale factors.
    EXPECT_TRUE(touch->getLocation().fuzzyEquals(c.expectedDesign, 1e-4f))
        << touch->getLocation().x << ", " << touch->getLocation().y;
    EXPECT_EQ(touch->getLocationInView(), c.framePixel) << "view positions stay as the host reported them";
}

// Exact fit scales each axis by itself: with 1000x1000 over 500x250 the scales are 2 and 4, so
// (500, 1000) becomes (250, 250 - 250) = (250, 0). Show all uses the smaller scale: 1200x500 gives
// min(2.4, 2) = 2, a picture 1000 wide and a bar of 100 on each side. Pixel x = 50 then becomes
// (50 - 100) / 2 = -25; points on a bar are not clamped to the picture.
INSTANTIATE_TEST_SUITE_P(
    Views, TouchDesignConversionTest,
    ::testing::Values(
        DesignCase{
            "exact fit, top left", ResolutionPolicy::ExactFit, {1000, 500}, {500, 250}, {0, 0}, {0, 250}},
        DesignCase{
            "exact fit, inside", ResolutionPolicy::ExactFit, {1000, 500}, {500, 250}, {100, 100}, {50, 200}},
        DesignCase{"exact fit, unequal scales",
                   ResolutionPolicy::ExactFit,
                   {1000, 1000},
                   {500, 250},
                   {500, 1000},
                   {250, 0}},
        DesignCase{"show all, left edge of the picture",
                   ResolutionPolicy::ShowAll,
                   {1200, 500},
                   {500, 250},
                   {100, 0},
                   {0, 250}},
        DesignCase{"show all, on the left bar",
                   ResolutionPolicy::ShowAll,
                   {1200, 500},
                   {500, 250},
                   {50, 500},
                   {-25, 0}}),
    testsupport::ReadableParamName());

// At scale 2 and height 250 the reports become (50, 200), (55, 205) and (65, 215). The last view
// step is (20, -20), which must come out as (10, 10): halved, and with the sign of y turned.
TEST_F(TouchDesignTest, StartPreviousAndDeltaAreConvertedToo) {
    installView({1000, 500}, {500, 250}, ResolutionPolicy::ExactFit);
    Touch* touch = Touch::create(1, 100, 100);
    touch->setTouchInfo(1, 110, 90);
    touch->setTouchInfo(1, 130, 70);
    EXPECT_EQ(touch->getStartLocation(), Vec2(50, 200));
    EXPECT_EQ(touch->getPreviousLocation(), Vec2(55, 205));
    EXPECT_EQ(touch->getLocation(), Vec2(65, 215));
    EXPECT_EQ(touch->getDelta(), Vec2(10, 10)) << "a finger moving up the screen moves up in design points";
}

}  // namespace
