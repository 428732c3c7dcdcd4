/*
 * Loads the example layouts from the format document and holds them to the placement and motion
 * expected of them, so that text and reader cannot drift apart unnoticed. SetUp puts both texts
 * into the fixture's file table before a test loads the card, which brings the badge along with
 * it. One test looks at the tree just after reading, the other steps through the timelines at 60
 * steps a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/LayoutFormatExamples.h"
#include "tests/engine/LayoutTestSupport.h"

namespace glanport::layouttest {
namespace {

class LayoutFormatDocTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        files["card.ccbi"] = layoutFormatExample("card.ccbi");
        files["badge.ccbi"] = layoutFormatExample("badge.ccbi");
        // A missing example comes back as empty text. A fatal failure here keeps the test body
        // from running, so the cause is reported and not a later parse error.
        ASSERT_FALSE(files["card.ccbi"].empty());
        ASSERT_FALSE(files["badge.ccbi"].empty());
    }
};

TEST_F(LayoutFormatDocTest, TheDocumentedExampleReadsWithoutAComplaint) {
    Node* root = load("card.ccbi", Size(1024, 768));
    ASSERT_NE(root, nullptr);
    // The message is evaluated only when the check fails, and then the log has a line, so front()
    // is never called on an empty list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    EXPECT_EQ(root->getContentSize(), Size(1024, 768));
    ASSERT_EQ(root->getChildrenCount(), 3u);

    Node* title = memberNode(*owner, "@tag(title)");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(title->getTag(), 7);
    // The intro timeline plays at once: the title starts above its place and transparent.
    EXPECT_NEAR(title->getPosition().x, 512.0f, 1e-3);
    // 768 * 1.1 is 844.8, which is above the top edge of the root.
    EXPECT_NEAR(title->getPosition().y, 768 * 1.1f, 1e-3);
    EXPECT_EQ(title->getOpacity(), 0);

    Node* corner = memberNode(*owner, "corner");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(owner->assignmentNamed("corner")->target, root);
    // 20 to the left of and 10 below the top right corner of the 1024 by 768 root. The size
    // checked next is a tenth of the root's on each axis.
    EXPECT_EQ(corner->getPosition(), Vec2(1004, 758));
    EXPECT_NEAR(corner->getContentSize().width, 102.4f, 1e-3);
    EXPECT_NEAR(corner->getContentSize().height, 76.8f, 1e-3);

    Node* badge = memberNode(*owner, "@tag(badge)");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), Vec2(100, 100));
    EXPECT_EQ(badge->getContentSize(), Size(64, 64));
    EXPECT_EQ(managerOf(badge)->getRunningSequenceName(), "blink");
}

TEST_F(LayoutFormatDocTest, TheDocumentedTimelinesPlayAsDescribed) {
    Node* root = load("card.ccbi", Size(1024, 768));
    ASSERT_NE(root, nullptr);
    RecordingDelegate delegate;
    managerOf(root)->setDelegate(&delegate);
    Node* title = memberNode(*owner, "@tag(title)");
    Node* badge = memberNode(*owner, "@tag(badge)");

    // Half a second in, the title has come down from 844.8 to 691.2 and the callback that starts
    // the badge has fired.
    step(30);
    EXPECT_NEAR(title->getPosition().y, 768 * 0.9f, 1e-3);
    EXPECT_EQ(owner->callbacks, std::vector<std::string>{"@play(badge)"});
    // The badge's blink is stretched to twice its length: half-way after half a second.
    EXPECT_GT(badge->getOpacity(), 64);
    EXPECT_LT(badge->getOpacity(), 255);
    step(30);
    EXPECT_EQ(title->getOpacity(), 255);
    EXPECT_EQ(badge->getOpacity(), 64);
    // After a full second the intro has completed, and "idle" has taken over without a call from
    // the test.
    EXPECT_EQ(delegate.completed, std::vector<std::string>{"intro"});
    EXPECT_EQ(managerOf(root)->getRunningSequenceName(), "idle");
    step(60);
    EXPECT_NEAR(title->getRotation(), 10.0f, 1e-3);
    step(60);
    // "idle" chains to itself.
    EXPECT_EQ(delegate.completed, (std::vector<std::string>{"intro", "idle"}));
    EXPECT_EQ(managerOf(root)->getRunningSequenceName(), "idle");
    // The delegate lives on the stack of this test, so the manager must let go of it before it is
    // destroyed.
    managerOf(root)->setDelegate(nullptr);
}

}  // namespace
}  // namespace glanport::layouttest
