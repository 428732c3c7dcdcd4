/*
 * Checks Node geometry: transforms between local, parent and world space, bounding boxes, touch
 * conversion and the clipping query. A Placement describes one node, placedNode() turns it into a
 * real one, and the expectations compare mapped points with values worked out by hand, within a
 * small tolerance. Single-node transforms run as a parameterised table, while nesting, caching and
 * clipping have tests of their own. The parent space has y pointing up, so a clockwise quarter
 * turn takes (x, y) to (y, -x).
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "tests/engine/NodeTestSupport.h"

using namespace glanport;
using namespace glanport::scenetest;

namespace {

// Absorbs the float rounding left by sines, cosines and matrix inversion, so exact equality is not
// demanded of rotated points.
constexpr float kTolerance = 1e-3f;

::testing::AssertionResult near(const Vec2& actual, const Vec2& expected) {
    if (actual.fuzzyEquals(expected, kTolerance)) {
        return ::testing::AssertionSuccess();
    }
    // Puts both points into the failure text, which a plain bool passed to EXPECT_TRUE could not
    // do.
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// Geometry of one node, written as a chain: at(200, 100).anchor(0.5f, 0.5f).scale(2).
struct Placement {
    // Every setter returns the same object, so calls can be chained on the temporary from at().
    // The reference is valid only until the end of that full expression, so a chain has to be
    // copied or used at once, not kept by reference.
    Placement& size(float w, float h) {
        _contentSize = Size(w, h);
        return *this;
    }
    Placement& anchor(float x, float y) {
        _anchor = Vec2(x, y);
        return *this;
    }
    // The position then places the node's lower left corner instead of its anchor, but the anchor
    // remains the pivot for scale, rotation and skew.
    Placement& ignoringAnchor() {
        _ignoreAnchor = true;
        return *this;
    }
    Placement& scale(float sx, float sy) {
        _scaleX = sx;
        _scaleY = sy;
        return *this;
    }
    Placement& scale(float s) { return scale(s, s); }
    Placement& rotation(float degrees) {
        _rotation = degrees;
        return *this;
    }
    Placement& skew(float x, float y) {
        _skewX = x;
        _skewY = y;
        return *this;
    }

    Vec2 _position;
    // The size matters beyond the bounding box: the anchor is a fraction of it, so an anchor of
    // (0.5, 0.5) on 100 by 50 is the local point (50, 25).
    Size _contentSize{100, 50};
    Vec2 _anchor;
    bool _ignoreAnchor = false;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotation = 0;
    float _skewX = 0;
    float _skewY = 0;
};

Placement at(float x, float y) {
    Placement p;
    p._position = Vec2(x, y);
    return p;
}

// Copies every field into a new autoreleased node, which the pool keeps alive until a test gives
// it a parent.
Node* placedNode(const Placement& p) {
    Node* node = Node::create();
    node->setContentSize(p._contentSize);
    node->setAnchorPoint(p._anchor);
    node->ignoreAnchorPointForPosition(p._ignoreAnchor);
    node->setPosition(p._position);
    node->setScaleX(p._scaleX);
    node->setScaleY(p._scaleY);
    node->setRotation(p._rotation);
    node->setSkewX(p._skewX);
    node->setSkewY(p._skewY);
    return node;
}

// One row of the table: a local point and where the placement should put it in the parent.
struct TransformCase {
    const char* name;
    Placement placement;
    Vec2 local;
    Vec2 expectedInParent;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const TransformCase& value, std::ostream* out) {
    *out << value.name;
}

// The fixture already derives from testing::Test through SceneGraphTest, so the parameter support
// comes from WithParamInterface and not from TestWithParam, which would bring in a second Test
// base.
class NodeTransformTest : public SceneGraphTest, public ::testing::WithParamInterface<TransformCase> {};

}  // namespace

TEST_P(NodeTransformTest, MapsLocalPointsIntoTheParentAndBack) {
    const TransformCase& c = GetParam();
    Node* node = placedNode(c.placement);
    Vec2 inParent = node->nodeToParentTransform().apply(c.local);
    EXPECT_TRUE(near(inParent, c.expectedInParent));
    // Feeds the computed point back, not the expected one, so the inverse is checked against the
    // forward transform itself.
    EXPECT_TRUE(near(node->parentToNodeTransform().apply(inParent), c.local));
    // Without a parent, world space is the parent's space.
    EXPECT_TRUE(near(node->convertToWorldSpace(c.local), c.expectedInParent));
    EXPECT_TRUE(near(node->convertToNodeSpace(c.expectedInParent), c.local));
}

// The rule behind the rows is: subtract the anchor point, scale or skew, rotate, then add the
// position. For RotationIsClockwise, (100, 25) less (50, 25) is (50, 0), which turns to (0, -50)
// and lands on (200, 50). RotationAfterScale fixes the order: (10, 0) becomes (20, 0) and then (0,
// -20), whereas rotating first would give (0, -10). With an ignored anchor the pivot sits at
// position plus anchor point, so scaling by 2 puts the corner at (250, 125) less (100, 50), which
// is (150, 75).
INSTANTIATE_TEST_SUITE_P(
    Placements, NodeTransformTest,
    ::testing::Values(
        TransformCase{"PositionMovesTheOrigin", at(10, 20), {1, 2}, {11, 22}},
        TransformCase{
            "PositionPlacesTheAnchor", at(200, 100).size(100, 50).anchor(0.5f, 0.5f), {0, 0}, {150, 75}},
        TransformCase{"AnchorPointLandsOnThePosition",
                      at(200, 100).size(100, 50).anchor(0.5f, 0.5f),
                      {50, 25},
                      {200, 100}},
        TransformCase{"IgnoredAnchorPlacesTheCorner",
                      at(200, 100).size(100, 50).anchor(0.5f, 0.5f).ignoringAnchor(),
                      {0, 0},
                      {200, 100}},
        TransformCase{"IgnoredAnchorStillPivotsScale",
                      at(200, 100).size(100, 50).anchor(0.5f, 0.5f).ignoringAnchor().scale(2),
                      {0, 0},
                      {150, 75}},
        TransformCase{"ScaleAroundTheAnchor",
                      at(200, 100).size(100, 50).anchor(0.5f, 0.5f).scale(2),
                      {0, 0},
                      {100, 50}},
        TransformCase{"SeparateScales", at(0, 0).size(100, 50).scale(2, 3), {10, 10}, {20, 30}},
        TransformCase{
            "NegativeScaleMirrors", at(50, 0).size(100, 50).anchor(0.5f, 0).scale(-1, 1), {0, 0}, {100, 0}},
        TransformCase{"RotationIsClockwise",
                      at(200, 100).size(100, 50).anchor(0.5f, 0.5f).rotation(90),
                      {100, 25},
                      {200, 50}},
        TransformCase{"RotationOf180",
                      at(200, 100).size(100, 50).anchor(0.5f, 0.5f).rotation(180),
                      {100, 50},
                      {150, 75}},
        TransformCase{
            "RotationAfterScale", at(0, 0).size(100, 50).scale(2, 1).rotation(90), {10, 0}, {0, -20}},
        TransformCase{"SkewXLeansVerticalEdges", at(0, 0).size(100, 50).skew(45, 0), {0, 10}, {10, 10}},
        TransformCase{"SkewYLeansHorizontalEdges", at(0, 0).size(100, 50).skew(0, 45), {10, 0}, {10, 10}},
        TransformCase{"SkewPivotsOnTheAnchor",
                      at(100, 100).size(100, 50).anchor(0.5f, 0.5f).skew(45, 0),
                      {50, 35},
                      {110, 110}}),
    [](const ::testing::TestParamInfo<TransformCase>& paramInfo) {
        // This becomes part of the test's name, so each row needs a unique name made of letters,
        // digits and underscores.
        return std::string(paramInfo.param.name);
    });

class NodeSpaceTest : public SceneGraphTest {};

TEST_F(NodeSpaceTest, NestedNodesComposeFromTheLeafUp) {
    Node* parent = placedNode(at(100, 100).size(100, 50).scale(2).rotation(90));
    Node* child = placedNode(at(10, 0).size(20, 20));
    parent->addChild(child);
    // The child's origin is (10, 0) in the parent; scaled by 2 and turned clockwise it points down.
    EXPECT_TRUE(near(child->convertToWorldSpace({0, 0}), {100, 80}));
    // Local (5, 0) is (15, 0) in the parent, (30, 0) after scaling and (0, -30) after the turn,
    // hence (100, 70).
    EXPECT_TRUE(near(child->convertToWorldSpace({5, 0}), {100, 70}));
    EXPECT_TRUE(near(child->convertToNodeSpace({100, 70}), {5, 0}));
}

TEST_F(NodeSpaceTest, RoundTripsThroughDeepTreesAreExact) {
    // The three nodes mix uneven, mirrored and uniform scales with rotation, skew and an ignored
    // anchor, so a wrong order of multiplication or inversion would show. No scale is zero, since
    // such a transform has no inverse.
    Node* root = placedNode(at(300, 200).size(400, 300).anchor(0.5f, 0.5f).scale(1.5f, 0.75f).rotation(30));
    Node* middle = placedNode(
        at(40, 60).size(200, 100).anchor(0.25f, 1).ignoringAnchor().scale(-1, 2).rotation(-45).skew(10, 0));
    Node* leaf = placedNode(at(5, 7).size(10, 10).anchor(1, 0).scale(0.5f).rotation(200).skew(0, 15));
    root->addChild(middle);
    middle->addChild(leaf);
    for (Vec2 p : {Vec2(0, 0), Vec2(10, 10), Vec2(-33, 12.5f), Vec2(1000, -400)}) {
        EXPECT_TRUE(near(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p));
        EXPECT_TRUE(near(leaf->convertToWorldSpaceAR(leaf->convertToNodeSpaceAR(p)), p));
    }
    // The world transform is the parent chain applied one step at a time.
    Vec2 stepwise = root->nodeToParentTransform().apply(
        middle->nodeToParentTransform().apply(leaf->nodeToParentTransform().apply({3, 4})));
    EXPECT_TRUE(near(leaf->convertToWorldSpace({3, 4}), stepwise));
}

TEST_F(NodeSpaceTest, AnchorRelativeConversionsMeasureFromTheAnchor) {
    Node* node = placedNode(at(200, 100).size(100, 50).anchor(0.5f, 0.5f).scale(2));
    EXPECT_TRUE(near(node->convertToWorldSpaceAR({0, 0}), {200, 100}));
    // Ten local units from the anchor become twenty in world space because of the scale, so 200
    // turns into 220.
    EXPECT_TRUE(near(node->convertToWorldSpaceAR({10, 0}), {220, 100}));
    EXPECT_TRUE(near(node->convertToNodeSpaceAR({200, 100}), {0, 0}));
    EXPECT_TRUE(near(node->convertToNodeSpace({200, 100}), {50, 25}));
}

TEST_F(NodeSpaceTest, CachedTransformFollowsEveryGeometryChange) {
    Node* node = placedNode(at(0, 0).size(100, 50));
    Vec2 probe(10, 10);
    // These two calls fill the cached transform and its inverse before anything changes. Without
    // them the later checks could not catch a setter that forgets to invalidate the cache.
    ASSERT_TRUE(near(node->convertToWorldSpace(probe), {10, 10}));
    ASSERT_TRUE(near(node->parentToNodeTransform().apply({10, 10}), probe));

    node->setPosition(5, 5);
    EXPECT_TRUE(near(node->convertToWorldSpace(probe), {15, 15}));
    EXPECT_TRUE(near(node->parentToNodeTransform().apply({15, 15}), probe));
    node->setScale(2);
    EXPECT_TRUE(near(node->convertToWorldSpace(probe), {25, 25}));
    // The anchor point is now (100, 0), so x is (10 - 100) * 2 + 5 = -175. Once the width shrinks
    // to 50 below, it is (10 - 50) * 2 + 5 = -75.
    node->setAnchorPoint({1, 0});
    EXPECT_TRUE(near(node->convertToWorldSpace(probe), {-175, 25}));
    node->setContentSize({50, 50});
    EXPECT_TRUE(near(node->convertToWorldSpace(probe), {-75, 25}));
    // The pivot moves to position + anchor; the position no longer places it.
    node->ignoreAnchorPointForPosition(true);
    EXPECT_TRUE(near(node->convertToWorldSpace(probe), {-25, 25}));
    // The pivot is (55, 5) and the scaled offset of the probe is (-80, 20). A clockwise quarter
    // turn makes that (20, 80), which gives (75, 85).
    node->setRotation(90);
    EXPECT_TRUE(near(node->convertToWorldSpace(probe), {75, 85}));
    node->setSkewX(45);
    EXPECT_FALSE(near(node->convertToWorldSpace(probe), {75, 85}));
}

TEST_F(NodeSpaceTest, BoundingBoxCoversTheTransformedContent) {
    struct Case {
        Placement placement;
        Rect expected;
    };
    // The box is in parent space and aligned to its axes. The quarter turn about the centre (200,
    // 100) swaps the sides to 50 by 100, so the origin becomes (175, 50).
    const Case cases[] = {
        {at(200, 100).size(100, 50).anchor(0.5f, 0.5f), Rect(150, 75, 100, 50)},
        {at(200, 100).size(100, 50).anchor(0.5f, 0.5f).scale(2), Rect(100, 50, 200, 100)},
        {at(200, 100).size(100, 50).anchor(0.5f, 0.5f).rotation(90), Rect(175, 50, 50, 100)},
        {at(200, 100).size(100, 50).anchor(0.5f, 0.5f).ignoringAnchor(), Rect(200, 100, 100, 50)},
    };
    for (const Case& c : cases) {
        Rect box = placedNode(c.placement)->getBoundingBox();
        EXPECT_TRUE(near(box.origin, c.expected.origin));
        EXPECT_TRUE(
            near(Vec2(box.size.width, box.size.height), Vec2(c.expected.size.width, c.expected.size.height)));
    }
}

TEST_F(NodeSpaceTest, TouchesConvertFromFramePixelsThroughTheDesignResolution) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // The frame has twice the design size on both axes, so one design unit spans two frame pixels.
    view->setFrameSize(2048, 1536);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    Node* node = placedNode(at(100, 100).size(200, 200));
    // Frame pixel (400, 1136) with y down is design (200, 200) with y up.
    Touch* touch = Touch::create(1, 400, 1136);
    EXPECT_TRUE(near(node->convertTouchToNodeSpace(touch), {100, 100}));
    // The same touch now falls exactly on the anchor, which the new position puts at design (200,
    // 200).
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 200);
    EXPECT_TRUE(near(node->convertTouchToNodeSpaceAR(touch), {0, 0}));
}

TEST_F(NodeSpaceTest, NullTouchIsLoggedAndMapsToTheOrigin) {
    Node* node = placedNode(at(100, 100));
    // The node stands at (100, 100), so converting the world origin would give (-100, -100). A
    // zero result shows that a null touch skips the conversion.
    EXPECT_EQ(node->convertTouchToNodeSpace(nullptr), Vec2::zero());
    EXPECT_TRUE(loggedSomething());
}

// --- the clipping query -----------------------------------------------------------------------------------

namespace {

// Marks itself as a clipping node by overriding the query alone. The tests below show that the
// area used is its content box.
class ClippingNode : public Node {
public:
    bool hasClippingArea() const override { return true; }
};

class NodeClippingTest : public SceneGraphTest {
protected:
    // The button starts at clipper x 80 and is 40 wide, so its local x 20 lies on the clipper's
    // right edge at 100.
    void SetUp() override {
        SceneGraphTest::SetUp();
        clipper = makeAutoreleased<ClippingNode>();
        clipper->setContentSize({100, 100});
        clipper->setPosition(300, 300);
        // A button half outside the clipper's right edge: its left half is visible, its right half hidden.
        button = placedNode(at(80, 10).size(40, 40));
        clipper->addChild(button);
    }
    ClippingNode* clipper = nullptr;
    Node* button = nullptr;
};

}  // namespace

TEST_F(NodeClippingTest, AChildHalfOutsideIsClippedInTheHiddenHalfOnly) {
    EXPECT_FALSE(button->checkClipped({10, 20}));
    // Just short of the edge: 80 + 19.5 = 99.5 in the clipper, while 20.5 in the next check gives
    // 100.5.
    EXPECT_FALSE(button->checkClipped({19.5f, 39}));
    EXPECT_TRUE(button->checkClipped({20.5f, 20}));
    EXPECT_TRUE(button->checkClipped({39, 1}));
}

TEST_F(NodeClippingTest, TheClippingEdgeItselfIsInside) {
    EXPECT_FALSE(button->checkClipped({20, 20}));
    // Here the clipper is asked about a point of its own, so a node's own clipping area counts as
    // well as those of its ancestors.
    EXPECT_FALSE(clipper->checkClipped({100, 0}));
    EXPECT_TRUE(clipper->checkClipped({100.5f, 0}));
    EXPECT_TRUE(clipper->checkClipped({-0.5f, 50}));
}

TEST_F(NodeClippingTest, PointsAreCarriedThroughEachAncestorsTransform) {
    // Scaling the button by two from its origin puts local x 10 at clipper x 100 (the edge).
    button->setScale(2);
    EXPECT_FALSE(button->checkClipped({10, 5}));
    EXPECT_TRUE(button->checkClipped({11, 5}));
    // A plain wrapper between them only transforms.
    Node* wrapper = placedNode(at(-50, 0).size(10, 10));
    // Removal drops the clipper's reference, so an extra one carries the button across to its new
    // parent. It has to leave the old parent first, because a child that has a parent is refused.
    button->retain();
    button->removeFromParent();
    wrapper->addChild(button);
    button->release();
    clipper->addChild(wrapper);
    EXPECT_FALSE(button->checkClipped({35, 5}));  // clipper x = -50 + 80 + 70 = 100
    EXPECT_TRUE(button->checkClipped({36, 5}));
    EXPECT_TRUE(button->checkClipped({-16, 5}));  // clipper x = -2
}

TEST_F(NodeClippingTest, NodesWithoutAClippingAncestorAreNeverClipped) {
    Node* root = placedNode(at(0, 0).size(10, 10));
    Node* child = placedNode(at(500, 500).size(10, 10));
    root->addChild(child);
    // The point is far outside both content boxes, but a content box hides nothing unless its node
    // reports a clipping area.
    EXPECT_FALSE(child->checkClipped({-1000, 1000}));
    EXPECT_FALSE(root->checkClipped({-1000, 1000}));
}

TEST_F(NodeClippingTest, AnOuterClipperClipsWhatAnInnerOneLetsThrough) {
    auto* outer = makeAutoreleased<ClippingNode>();
    // The outer clipper stays at the origin and the inner one at (300, 300), so local (50, 50) is
    // outer (350, 350), right on the edge and thus still inside.
    outer->setContentSize({350, 350});
    outer->addChild(clipper);
    // Inside the inner clipper (x 50 of 100) but at outer x 350 + 1.
    EXPECT_FALSE(clipper->checkClipped({50, 50}));
    // The inner clipper accepts this point, but it lies at outer y 351. The query must therefore
    // go on to the ancestors after the nearest clipping node has let a point through.
    EXPECT_TRUE(clipper->checkClipped({50, 51}));
}
