/*
 * Checks that touches aimed at a node by name reach that node: the name is turned into the node's
 * centre in frame pixels, and the finger goes down and up there through the dispatcher. Tests read
 * the outcome from the strings the scene logs; the drag test adds its own touch delegate, because
 * clicks alone cannot show the finger's path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GLView.h"
#include "tests/framework/ZelkSceneTestSupport.h"

using glanport::Node;
using glanport::Vec2;
using Strings = std::vector<std::string>;
using namespace zelktest;

namespace {

// A scene with a button tagged "btnPlay" and a second one known only by its layout member name "m_btnStop".
class SceneTouchesTest : public ZelkSceneTest {
protected:
    void SetUp() override {
        ZelkSceneTest::SetUp();
        scene = RecordingScene::create();
        play = box("btnPlay", 100, 100, 200, 200);
        stop = Node::create();
        stop->setAnchorPoint(Vec2::zero());
        stop->setPosition(500, 100);
        stop->setContentSize(glanport::Size(200, 200));
        stop->setMemberName("m_btnStop");
        // This tag labels the node in logged clicks, so a tap found through m_btnStop is logged as
        // click:stop:stop.
        stop->addTagStr("stop");
        scene->addChild(play);
        scene->addChild(stop);
        scene->registerClickEvent(play, "play");
        scene->registerClickEvent(stop, "stop");
        run(scene);
    }

    Strings clicks() const {
        Strings found;
        for (const std::string& event : scene->events) {
            // rfind with position 0 can match at the start only, so this is a prefix test; it
            // leaves out entries such as touch0:btnPlay.
            if (event.rfind("click:", 0) == 0) {
                found.push_back(event);
            }
        }
        return found;
    }

    RecordingScene* scene = nullptr;
    Node* play = nullptr;
    Node* stop = nullptr;
};

TEST_F(SceneTouchesTest, TapByStringTagOrMemberNameClicksThatNodeThroughTheDispatcher) {
    ASSERT_TRUE(tapNode("btnPlay"));
    ASSERT_TRUE(tapNode("m_btnStop"));

    EXPECT_EQ(clicks(), (Strings{"click:btnPlay:play", "click:stop:stop"}));
    EXPECT_EQ(scene->events.front(), "touch0:btnPlay");
}

TEST_F(SceneTouchesTest, TapFindsTheNodeWhereverTheViewPutsIt) {
    // A frame wider than the design: bars at the sides, so frame pixels and design points differ.
    glanport::GLView* view = glanport::Director::getInstance()->getOpenGLView();
    view->setFrameSize(2400, 900);
    view->setDesignResolutionSize(kFrameWidth, kFrameHeight, glanport::ResolutionPolicy::ShowAll);
    play->setScale(0.5f);

    ASSERT_TRUE(tapNode("btnPlay"));

    EXPECT_EQ(clicks(), (Strings{"click:btnPlay:play"}));
}

TEST_F(SceneTouchesTest, TheTopmostCarrierOfANameIsTouchedAndHiddenOnesAreSkipped) {
    Node* popup = box("popup", 0, 0, kFrameWidth, kFrameHeight);
    // Shares its name with the scene's own button but is centred at (650, 350), well outside it,
    // so the two clicks cannot be confused.
    Node* cover = box("btnPlay", 600, 300, 100, 100);
    popup->addChild(cover);
    scene->addChild(popup);
    scene->registerClickEvent(cover, "popup");

    ASSERT_TRUE(tapNode("btnPlay"));
    // Only the parent is hidden and cover's own flag stays as it was, so the second tap shows that
    // the search heeds hidden ancestors too.
    popup->setVisible(false);
    ASSERT_TRUE(tapNode("btnPlay"));

    EXPECT_EQ(clicks(), (Strings{"click:btnPlay:popup", "click:btnPlay:play"}));
}

TEST_F(SceneTouchesTest, AMissingNameFailsWithItsNameAndTouchesNothing) {
    const ::testing::AssertionResult tapped = tapNode("btnNowhere");
    const ::testing::AssertionResult dragged = dragNode("btnNowhere", Vec2(10, 10));

    EXPECT_FALSE(tapped);
    EXPECT_FALSE(dragged);
    EXPECT_NE(std::string(tapped.message()).find("\"btnNowhere\""), std::string::npos);
    EXPECT_TRUE(scene->events.empty());
}

TEST_F(SceneTouchesTest, DragMovesTheFingerFromTheNodesCentreToTheTargetAndLiftsItThere) {
    struct Follower : glanport::TouchDelegate {
        bool touchBegan(glanport::Touch* touch, glanport::Event*) override {
            points.push_back(touch->getLocation());
            return true;
        }
        void touchMoved(glanport::Touch* touch, glanport::Event*) override {
            points.push_back(touch->getLocation());
        }
        void touchEnded(glanport::Touch* touch, glanport::Event*) override {
            points.push_back(touch->getLocation());
        }
        std::vector<Vec2> points;
    } follower;
    touches()->addTargetedDelegate(&follower, -1000, false);

    ASSERT_TRUE(dragNode("btnPlay", Vec2(600, 400)));
    // follower lives on the stack, so the dispatcher must let go of it before the test returns,
    // which a failed ASSERT below would do at once.
    touches()->removeDelegate(&follower);

    // One began, four moves and one ended make 6 points. Each move covers a quarter of the way
    // from (200, 200) to (600, 400), which is 100 across and 50 up, hence (300, 250) after the
    // first.
    ASSERT_EQ(follower.points.size(), 2u + SceneTouches::kDragSteps);
    EXPECT_FLOAT_EQ(follower.points.front().x, 200);
    EXPECT_FLOAT_EQ(follower.points.front().y, 200);
    EXPECT_FLOAT_EQ(follower.points[1].x, 300);
    EXPECT_FLOAT_EQ(follower.points[1].y, 250);
    EXPECT_FLOAT_EQ(follower.points.back().x, 600);
    EXPECT_FLOAT_EQ(follower.points.back().y, 400);
    // The finger left the button, so it does not click.
    EXPECT_TRUE(clicks().empty());
}

}  // namespace
