// Draw node: round-capped segments of the right width that accumulate until cleared.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>

#include "engine/draw_node.h"
#include "engine/ref.h"

using namespace engine;

namespace {

// Distance from p to the segment a-b.
float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float len2 = ab.lengthSquared();
    // t is how far along a-b the foot of p lies, as a fraction of the length. A segment of zero
    // length would divide by zero, so t is 0 and the distance is measured to a.
    float t = len2 > 0 ? (p - a).dot(ab) / len2 : 0.0f;
    // Beyond an end the nearest point is that end. For (0, 0)-(100, 0) and p = (101, 0), t is
    // 1.01, clamped to 1, and the distance is 1.
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

class DrawNodeShape : public ::testing::Test {
protected:
    // Draining the pool does not free the node, since the RefPtr holds its own reference until the
    // fixture is destroyed.
    void TearDown() override { AutoreleasePool::drain(); }
    RefPtr<DrawNode> node = DrawNode::create();
};

struct SegmentCase {
    const char* name;
    Vec2 from, to;
    float radius;
};

// Test names show the case, not its bytes.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class Segments : public DrawNodeShape, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(Segments, CoverTheCapsuleAndNothingElse) {
    const SegmentCase& c = GetParam();
    node->drawSegment(c.from, c.to, c.radius, Color4F(1, 1, 1, 1));
    const auto& v = node->triangles();
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(v.size() % 3, 0u);
    // Every vertex lies within the radius of the segment, the farthest ones on it.
    float farthest = 0.0f;
    for (const Vertex& x : v) {
        const float d = distanceToSegment(Vec2(x.x, x.y), c.from, c.to);
        EXPECT_LE(d, c.radius + 1e-4f);
        farthest = std::max(farthest, d);
    }
    EXPECT_NEAR(farthest, c.radius, 1e-4f);
    // Round caps: the shape reaches radius beyond both ends along the segment.
    Vec2 dir = c.to - c.from;
    // A dot has no direction to normalise; its shape is a full circle, so any unit vector will do.
    dir = dir.length() > 0 ? dir.normalized() : Vec2(1, 0);
    float back = 0.0f, ahead = 0.0f;
    for (const Vertex& x : v) {
        // dir points towards the far end, so the minus sign measures how far a vertex lies behind
        // the start. For Horizontal, a vertex at (-1, 0) gives 1, the radius.
        back = std::max(back, -(Vec2(x.x, x.y) - c.from).dot(dir));
        ahead = std::max(ahead, (Vec2(x.x, x.y) - c.to).dot(dir));
    }
    EXPECT_NEAR(back, c.radius, 1e-3f);
    EXPECT_NEAR(ahead, c.radius, 1e-3f);
    // The covered area is the capsule's: 2 r length + pi r^2 (less the polygon's chord loss).
    double area = 0.0;
    for (size_t i = 0; i < v.size(); i += 3) {
        // Half the cross product of two edges, made positive so that winding does not matter.
        // Overlapping triangles would count twice and push the sum too high.
        area += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                          (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) / 2.0;
    }
    const double len = (c.to - c.from).length();
    // Horizontal gives 2 * 1 * 100 + 3.14 = 203.14. Dot has no length, so only its circle of 12.57
    // is left, and that case tests the caps alone.
    const double capsule = 2.0 * c.radius * len + 3.14159265 * c.radius * c.radius;
    EXPECT_NEAR(area, capsule, capsule * 0.03);
}

INSTANTIATE_TEST_SUITE_P(
    DrawNodeCases, Segments,
    ::testing::Values(SegmentCase{"Horizontal", {0, 0}, {100, 0}, 1.0f},
                      SegmentCase{"Diagonal", {10, 10}, {40, 50}, 1.5f},
                      SegmentCase{"Backwards", {300, 200}, {100, 180}, 1.5f},
                      SegmentCase{"Dot", {5, 5}, {5, 5}, 2.0f}),
    [](const ::testing::TestParamInfo<SegmentCase>& i) { return std::string(i.param.name); });

TEST_F(DrawNodeShape, SegmentsAccumulateUntilCleared) {
    node->drawSegment(Vec2(0, 0), Vec2(10, 0), 1.0f, Color4F(1, 1, 1, 1));
    const size_t one = node->triangles().size();
    // Same length and radius as the first, so it must add the same number of vertices.
    node->drawSegment(Vec2(0, 5), Vec2(10, 5), 1.0f, Color4F(1, 1, 1, 1));
    EXPECT_EQ(node->segmentCount(), 2u);
    EXPECT_EQ(node->triangles().size(), 2 * one);
    node->clear();
    EXPECT_EQ(node->segmentCount(), 0u);
    EXPECT_TRUE(node->triangles().empty());
    node->drawSegment(Vec2(0, 0), Vec2(10, 0), 1.0f, Color4F(1, 1, 1, 1));
    EXPECT_EQ(node->segmentCount(), 1u);
}

TEST_F(DrawNodeShape, NonPositiveRadiusAddsNothing) {
    // Zero and negative radii are both refused, and neither raises the segment count.
    node->drawSegment(Vec2(0, 0), Vec2(10, 0), 0.0f, Color4F(1, 1, 1, 1));
    node->drawSegment(Vec2(0, 0), Vec2(10, 0), -1.0f, Color4F(1, 1, 1, 1));
    EXPECT_EQ(node->segmentCount(), 0u);
    EXPECT_TRUE(node->triangles().empty());
}

TEST_F(DrawNodeShape, ColourIsPremultiplied) {
    node->drawSegment(Vec2(0, 0), Vec2(10, 0), 1.0f, Color4F(1, 1, 1, 1));
    // Each colour is multiplied by alpha 0.5 and then rounded: red 127.5 becomes 128, green 0.5 *
    // 0.5 * 255 = 63.75 becomes 64. Vertices are appended in order, so back() belongs to this
    // segment and front() to the white one.
    node->drawSegment(Vec2(0, 0), Vec2(10, 0), 1.0f, Color4F(1, 0.5f, 0, 0.5f));
    const Vertex& white = node->triangles().front();
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.a, 255);
    const Vertex& half = node->triangles().back();
    EXPECT_EQ(half.r, 128);
    EXPECT_EQ(half.g, 64);
    EXPECT_EQ(half.b, 0);
    EXPECT_EQ(half.a, 128);
}

TEST_F(DrawNodeShape, ContentSizeStaysZero) {
    // Drawn segments do not stretch the node's size, however far they reach.
    node->drawSegment(Vec2(0, 0), Vec2(100, 100), 1.0f, Color4F(1, 1, 1, 1));
    EXPECT_EQ(node->getContentSize(), Size(0, 0));
}

}  // namespace
