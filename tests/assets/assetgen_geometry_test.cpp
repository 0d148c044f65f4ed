// Outlines become convex pieces of at most 8 points that cover exactly the outline.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry.h"

using assetgen::Poly;

namespace {

// Points run counter-clockwise from (r, 0), so the signed area is positive. The last point does
// not repeat the first.
Poly circle(int n, double r) {
  Poly p;
  for (int i = 0; i < n; ++i) p.push_back({r * std::cos(2 * M_PI * i / n), r * std::sin(2 * M_PI * i / n)});
  return p;
}

Poly reversed(Poly p) { return Poly(p.rbegin(), p.rend()); }

// Equal bounds pin the number of pieces; a range accepts different valid splits.
struct Case {
  const char* what;
  Poly outline;
  size_t minPieces, maxPieces;
};

}  // namespace

TEST(Decompose, PiecesAreConvexSmallAndCoverTheOutline) {
  // A convex n-gon holds n-2 triangles and a piece of 8 points takes 6 of them, so the 24-gon
  // needs 22/6, rounded up to 4 pieces. The clockwise square must come out as one
  // counter-clockwise piece.
  const Case cases[] = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, 1},
      {"square given clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1, 1},
      {"octagon", circle(8, 20), 1, 1},
      {"24-gon", circle(24, 40), 4, 4},
      {"open U", {{-75, -90}, {75, -90}, {75, 90}, {65, 90}, {65, -80}, {-65, -80}, {-65, 90}, {-75, 90}}, 3, 3},
      {"L", {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}}, 2, 2},
      {"five-point star", {{0, 50}, {11, 15}, {48, 15}, {18, -6}, {29, -40}, {0, -19}, {-29, -40}, {-18, -6},
                           {-48, 15}, {-11, 15}}, 4, 8},
      {"comb with collinear points", {{0, 0}, {5, 0}, {10, 0}, {30, 0}, {30, 10}, {25, 10}, {25, 3}, {20, 3},
                                      {20, 10}, {0, 10}}, 2, 4},
  };
  for (const Case& c : cases) {
    std::vector<Poly> pieces;
    std::string error;
    ASSERT_TRUE(assetgen::decompose(c.outline, pieces, error)) << c.what << ": " << error;
    EXPECT_GE(pieces.size(), c.minPieces) << c.what;
    EXPECT_LE(pieces.size(), c.maxPieces) << c.what;
    double area = 0;
    for (const Poly& p : pieces) {
      EXPECT_GE(p.size(), 3u) << c.what;
      EXPECT_LE(p.size(), assetgen::kMaxPolygonVertices) << c.what;
      EXPECT_TRUE(assetgen::isConvexCCW(p)) << c.what;
      area += assetgen::signedArea(p);
    }
    // The pieces wind counter-clockwise, so their areas add up as positive numbers; a lone gap or
    // overlap would shift the sum. A clockwise outline has a negative area, hence fabs.
    EXPECT_NEAR(area, std::fabs(assetgen::signedArea(c.outline)), 1e-6) << c.what;
  }
}

TEST(Decompose, RefusesOutlinesThatCannotBeBodies) {
  const std::pair<const char*, Poly> bad[] = {
      {"bow tie (crosses itself)", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
      {"two points", {{0, 0}, {10, 0}}},
      {"all on one line", {{0, 0}, {5, 0}, {10, 0}}},
      {"the same point thrice", {{1, 1}, {1, 1}, {1, 1}}},
  };
  for (const auto& b : bad) {
    std::vector<Poly> pieces;
    std::string error;
    // A refusal has three parts: false, a message, and no partial pieces left in the output.
    EXPECT_FALSE(assetgen::decompose(b.second, pieces, error)) << b.first;
    EXPECT_FALSE(error.empty()) << b.first;
    EXPECT_TRUE(pieces.empty()) << b.first;
  }
}

TEST(Decompose, ConvexTestSeesReflexCornersAndWinding) {
  EXPECT_TRUE(assetgen::isConvexCCW({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_FALSE(assetgen::isConvexCCW(reversed({{0, 0}, {10, 0}, {10, 10}, {0, 10}})));
  // The point (5, 2) dents the right side, so the path turns clockwise there.
  EXPECT_FALSE(assetgen::isConvexCCW({{0, 0}, {10, 0}, {5, 2}, {10, 10}, {0, 10}}));
}
