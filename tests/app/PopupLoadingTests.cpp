/*
 * Looks inside the loading indicator: a dim layer with an animated layout above it, loaded from a
 * resource file. The indicator is shown through LocalUtil and then found again among the running
 * scene's children. The tests cover the normal look, the fallback when the layout cannot be read,
 * and the clean-up on leaving.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/LocalUtil.h"
#include "Classes/app/PopupLoading.h"
#include "engine/layout/AnimationManager.h"
#include "engine/scene/Layer.h"
#include "framework/ZelkUtil.h"
#include "tests/framework/ZelkLayoutTestSupport.h"

using glanport::Node;
using namespace zelktest;

namespace {

class PopupLoadingTests : public ZelkLayoutTest {
protected:
    void SetUp() override {
        ZelkLayoutTest::SetUp();
        scene = run(RecordingScene::create());
    }
    void TearDown() override {
        LocalUtil::hideLoading();
        ZelkLayoutTest::TearDown();
    }

    // Shows the indicator the way the app does and keeps it, so it can be looked at after it left.
    PopupLoading* showLoading() {
        LocalUtil::showLoading();
        // One step lets the indicator settle in the running scene before its parts are examined.
        step();
        for (Node* child : scene->getChildren()) {
            if (auto* popup = dynamic_cast<PopupLoading*>(child)) {
                return popup;
            }
        }
        return nullptr;
    }

    // Finds the dim layer by type among the direct children; null when there is none.
    static glanport::Layer* dimLayerOf(PopupLoading* popup) {
        for (Node* child : popup->getChildren()) {
            if (auto* layer = dynamic_cast<glanport::Layer*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    RecordingScene* scene = nullptr;
};

TEST_F(PopupLoadingTests, ShowsItsLayoutCentredPlayingItsTimelineAndFadingAsOne) {
    PopupLoading* popup = showLoading();
    ASSERT_NE(popup, nullptr);
    Node* layout = popup->getLoadingLayout();
    ASSERT_NE(layout, nullptr);

    EXPECT_EQ(layout->getParent(), popup);
    // The two children are the dim layer and the layout.
    EXPECT_EQ(popup->getChildrenCount(), 2u);
    ASSERT_NE(dimLayerOf(popup), nullptr);
    EXPECT_EQ(dimLayerOf(popup)->getOpacity(), PopupLoading::kDimOpacity);
    EXPECT_EQ(layout->getPosition(), ZelkUtil::getCenterOfContentSize(popup));
    EXPECT_EQ(layout->getAnchorPoint(), glanport::Vec2(0.5f, 0.5f));
    std::vector<Node*> nodes;
    ZelkUtil::findAllChildsByClass(layout, nodes);
    // The three nodes come from the fixture layout, so changing that layout changes this count and
    // which node is last.
    ASSERT_EQ(nodes.size(), 3u);
    for (Node* node : nodes) {
        // Opacity passes from parent to child only where cascading is on, so one node without it
        // would stay fully visible while the rest fades.
        EXPECT_TRUE(node->isCascadeOpacityEnabled());
    }
    EXPECT_EQ(ZelkUtil::getAnimationManager(layout)->getRunningSequenceName(), "Default Timeline");
    Node* spinner = nodes.back();
    // The rotation moves only if the timeline really runs, which the sequence name alone would not
    // show.
    step(15);
    EXPECT_GT(spinner->getRotation(), 0.0f);
}

// A missing layout is logged but not fatal: the scene is still dimmed and the indicator still
// counts as loading.
TEST_F(PopupLoadingTests, WithoutItsLayoutFileShowsTheDimLayerAlone) {
    // The fixture folder's "popup" directory holds no "popup/" of its own.
    useResourceRoot(std::string(PHONICS_FRAMEWORK_LAYOUTS) + "/popup");
    PopupLoading* popup = showLoading();
    ASSERT_NE(popup, nullptr);

    EXPECT_EQ(popup->getLoadingLayout(), nullptr);
    EXPECT_EQ(popup->getChildrenCount(), 1u);
    ASSERT_NE(dimLayerOf(popup), nullptr);
    EXPECT_EQ(dimLayerOf(popup)->getOpacity(), PopupLoading::kDimOpacity);
    EXPECT_TRUE(engineLogged("popup/loading.ccbi not read"));
    EXPECT_TRUE(LocalUtil::isNowLoading());
}

TEST_F(PopupLoadingTests, LeavingTakesTheLayoutAway) {
    PopupLoading* popup = showLoading();
    ASSERT_NE(popup, nullptr);
    // Keeps the popup alive after the scene lets go of it, so that its emptied state can be read;
    // paired with the release below.
    popup->retain();
    ASSERT_NE(popup->getLoadingLayout(), nullptr);

    LocalUtil::hideLoading();
    step(2);

    EXPECT_EQ(popup->getParent(), nullptr);
    // Leaving drops the children and also the pointer to the layout, so getLoadingLayout cannot
    // return a node that is gone.
    EXPECT_EQ(popup->getChildrenCount(), 0u);
    EXPECT_EQ(popup->getLoadingLayout(), nullptr);
    popup->release();
}

}  // namespace
