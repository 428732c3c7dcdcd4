/*
 * Checks inclusive edges, intersection and union of rectangles, then composition, inversion and
 * bounding boxes of affine transforms, all on small hand-computed values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"

using namespace glanport;

TEST(Rect, EdgesCountAsInsideAndDisjointRectsHaveEmptyIntersection) {
    Rect r(10, 10, 20, 10);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    // The far corner is origin plus size: 10 + 20 = 30 and 10 + 10 = 20.
    EXPECT_TRUE(r.containsPoint({30, 20}));
    EXPECT_FALSE(r.containsPoint({30.01f, 20}));
    EXPECT_EQ(r.intersection(Rect(20, 15, 100, 100)), Rect(20, 15, 10, 5));
    EXPECT_EQ(r.intersection(Rect(100, 100, 1, 1)).size, Size(0, 0));
    EXPECT_EQ(r.unionWithRect(Rect(0, 0, 5, 5)), Rect(0, 0, 30, 20));
}

TEST(AffineTransform, ComposesInTheOrderItIsWrittenAndInverts) {
    AffineTransform scale = AffineTransform::identity().scaled(2, 3);
    AffineTransform move = AffineTransform::identity().translated(10, 0);
    Vec2 p = move.after(scale).apply(Vec2(1, 1));  // scale first, then move
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 3);
    AffineTransform rotate{0, 1, -1, 0, 5, 7};  // 90 degrees counter-clockwise, then (5, 7)
    Vec2 back = rotate.inverted().apply(rotate.apply(Vec2(3, -4)));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, -4, 1e-5);
    // Here x' = 5 - y and y' = 7 + x, so the box spans 4 to 5 and 7 to 9: width and height trade
    // places.
    Rect box = rotate.apply(Rect(0, 0, 2, 1));
    EXPECT_NEAR(box.origin.x, 4, 1e-5);
    EXPECT_NEAR(box.size.width, 1, 1e-5);
    EXPECT_NEAR(box.size.height, 2, 1e-5);
}
