// Polygons for pictures and body shapes: one outline draws the picture and gives the body.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct Pt {
  double x = 0, y = 0;
};
using Poly = std::vector<Pt>;

// The largest polygon a body fixture may hold (the physics engine's own limit).
constexpr size_t kMaxPolygonVertices = 8;

// Signed area: positive when the points run counter-clockwise (y up).
double signedArea(const Poly& p);

// True when every turn goes left (counter-clockwise, no reflex corner; collinear points allowed).
bool isConvexCCW(const Poly& p);

// Drops repeated and collinear points and makes the winding counter-clockwise.
Poly cleaned(const Poly& p);

// Splits an outline into convex counter-clockwise pieces of 3..8 points whose union is the outline.
// Returns false and sets `error` when the outline cannot be split (self-crossing, fewer than 3
// points, zero area); nothing is returned in `out` then.
bool decompose(const Poly& outline, std::vector<Poly>& out, std::string& error);

}  // namespace assetgen
