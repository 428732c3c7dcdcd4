/*
 * Checks layouts that embed other layouts: what the embedded root takes over from the host, when
 * its timelines start, and where embedding must stop. Hosts and their parts come from fixture
 * files or are written into the files map before load, and one owner hears the members of every
 * file in the chain. Refused embeddings show up in two ways, as nodes that never arrive and as a
 * warning tagged with the file that was being read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/SubLayoutVisibleListener.h"
#include "tests/ReadableParamName.h"
#include "tests/engine/LayoutTestSupport.h"

namespace glanport::layouttest {
namespace {

using LayoutSubLayoutTest = LayoutTest;

// The embedded root hangs directly under the host's root, with no wrapper node between them, and
// keeps an animation manager of its own. Place, scale, rotation, tag and visibility are all read
// from that one node.
TEST_F(LayoutSubLayoutTest, EmbeddedRootTakesThePlaceAndPropertiesOfTheSubLayout) {
    Node* root = load("host.ccbi");
    ASSERT_NE(root, nullptr);
    Node* shown = memberNode(*owner, "shown");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), root);
    EXPECT_NE(managerOf(shown), managerOf(root));
    EXPECT_EQ(shown->getContentSize(), Size(10, 10));
    EXPECT_EQ(shown->getPosition(), Vec2(5, 6));
    EXPECT_FLOAT_EQ(shown->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(shown->getRotation(), 30.0f);
    EXPECT_EQ(shown->getTag(), 9);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_NE(dynamic_cast<SubLayoutVisibleListener*>(shown->getVisibleListener()), nullptr);
    // The sub-layout's children join the embedded root.
    Node* plain = memberNode(*owner, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(memberNode(*owner, "extra")->getParent(), plain);
    // Only the sub-layout that starts from visible gets a listener, so a plain one does not react
    // to being shown or hidden.
    EXPECT_EQ(plain->getVisibleListener(), nullptr);
}

TEST_F(LayoutSubLayoutTest, StartFromVisibleRestartsEachTimeShownAndStopsWhenHidden) {
    load("host.ccbi");
    Node* shown = memberNode(*owner, "shown");
    ASSERT_NE(shown, nullptr);
    step(30);
    EXPECT_EQ(shown->getPosition(), Vec2(5, 6)) << "a hidden start-from-visible layout waits";

    // Showing the node applies the first keyframe at once, so the position jumps from (5, 6) to
    // (0, 0) before any frame has run. The next 30 frames bring x to 50.
    shown->setVisible(true);
    EXPECT_EQ(shown->getPosition(), Vec2(0, 0));
    step(30);
    EXPECT_NEAR(shown->getPosition().x, 50.0f, 1e-3);

    shown->setVisible(false);
    // Hiding stops the timeline but does not reset the node, so x stays at 50 and no timeline is
    // running.
    step(30);
    EXPECT_NEAR(shown->getPosition().x, 50.0f, 1e-3);
    EXPECT_EQ(managerOf(shown)->getRunningSequenceName(), "");

    shown->setVisible(true);
    EXPECT_EQ(shown->getPosition(), Vec2(0, 0));
    step(15);
    // Shown again while shown: no restart.
    shown->setVisible(true);
    // 15 + 15 frames give x = 50 only if the second setVisible(true) was ignored. A restart there
    // would have left x at 25.
    step(15);
    EXPECT_NEAR(shown->getPosition().x, 50.0f, 1e-3);

    // Hiding twice counts as hiding once: a single show restarts the timeline, and 15 frames later
    // x is 25.
    shown->setVisible(false);
    shown->setVisible(false);
    shown->setVisible(true);
    step(15);
    EXPECT_NEAR(shown->getPosition().x, 25.0f, 1e-3);
}

TEST_F(LayoutSubLayoutTest, TimelineNameAndStretchFactorTuneTheEmbeddedTimelines) {
    load("host.ccbi");
    Node* plain = memberNode(*owner, "plain");
    AnimationManager* manager = managerOf(plain);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getAutoPlaySequenceId(), manager->getSequenceId("other"));
    EXPECT_FLOAT_EQ(manager->getTimeStretch(), 2.0f);
    EXPECT_EQ(manager->getRunningSequenceName(), "other");
    // With a stretch of 2 the turn to 90 degrees takes 120 frames, so 60 frames reach 45.
    step(60);
    EXPECT_NEAR(plain->getRotation(), 45.0f, 1e-3);
    step(60);
    EXPECT_FLOAT_EQ(plain->getRotation(), 90.0f);
}

// Only the node that would embed its own file is dropped. Its sibling is still read, and the owner
// never hears the member name "loop".
TEST_F(LayoutSubLayoutTest, ALayoutThatEmbedsItselfSkipsTheEmbeddingNode) {
    Node* root = load("self_embed.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_NE(memberNode(*owner, "kept"), nullptr);
    EXPECT_EQ(owner->assignmentNamed("loop"), nullptr);
    EXPECT_TRUE(logged("self_embed.ccbi: \"self_embed.ccbi\" not embedded: it would embed itself"));
}

TEST_F(LayoutSubLayoutTest, AnIndirectCycleStopsWhereItWouldCloseTheLoop) {
    Node* root = load("cycle_a.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    Node* b = memberNode(*owner, "b");
    EXPECT_EQ(root->getChildren().at(0), b);
    // The second file was embedded, but its attempt to embed the first was refused, so b stays
    // without children. The warning is tagged with cycle_b.ccbi, the file in which the loop would
    // have closed.
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("cycle_b.ccbi: \"cycle_a.ccbi\" not embedded: it would embed itself"));
}

// A chain of files, each embedding the next; the last holds a node named "leaf".
class LayoutNestingTest : public LayoutTest, public ::testing::WithParamInterface<int> {
protected:
    // The parameter hides the fixture's map of the same name, hence this->files. For 16 files,
    // chain_0 to chain_14 each embed the next and chain_15 holds the leaf.
    void writeChain(int files) {
        for (int i = 0; i + 1 < files; ++i) {
            this->files["chain_" + std::to_string(i) + ".ccbi"] =
                R"J({"version": 1, "root": {"class": "Node", "children": [
                    {"class": "SubLayout", "properties": {"file": "chain_)J" +
                std::to_string(i + 1) + R"J(.ccbi"}}]}})J";
        }
        this->files["chain_" + std::to_string(files - 1) + ".ccbi"] =
            R"J({"version": 1, "root": {"class": "Node", "children": [{"class": "Node", "member": "leaf"}]}})J";
    }
};

// The leaf sits in the last file, so its arrival proves the whole chain was read. With 17 files it
// is missing and the warning appears, yet the outer layouts still load. Changing
// kMaxEmbeddingDepth means changing the number in the message and the two values below as well.
TEST_P(LayoutNestingTest, ReadsSixteenFilesDeepAndSkipsTheSeventeenth) {
    const int files = GetParam();
    writeChain(files);
    ASSERT_NE(load("chain_0.ccbi"), nullptr);
    const bool withinLimit = files <= static_cast<int>(LayoutReader::kMaxEmbeddingDepth);
    EXPECT_EQ(owner->assignmentNamed("leaf") != nullptr, withinLimit);
    EXPECT_EQ(logged("layouts nest deeper than 16"), !withinLimit);
}

INSTANTIATE_TEST_SUITE_P(Files, LayoutNestingTest, ::testing::Values(16, 17),
                         testsupport::ReadableParamName());

// Embedding one file twice is fine when neither copy lies inside the other. The cycle check must
// therefore look at the files currently being read, not at every file seen so far.
TEST_F(LayoutSubLayoutTest, TheSameFileMayBeEmbeddedSideBySide) {
    files["pair.ccbi"] = R"J({"version": 1, "root": {"class": "Node", "children": [
        {"class": "SubLayout", "properties": {"file": "blinker.ccbi"}},
        {"class": "SubLayout", "properties": {"file": "blinker.ccbi"}}]}})J";
    Node* root = load("pair.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 2u);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

}  // namespace
}  // namespace glanport::layouttest
