// Body-shape files: named bodies whose fixtures follow the outline that draws their picture.
#pragma once

#include <string>
#include <vector>

#include "geometry.h"
#include "manifest.h"

namespace assetgen {

// Pixels per metre written into every body-shape file; the game divides by it and scales no more.
constexpr double kPtmRatio = 32;

// The convex pieces of a shape row (relative to the sprite's centre, y up, design units).
// False with `error` when an outline cannot be split into pieces of at most 8 points.
bool bodyPolygons(const Row& row, const Manifest& manifest, std::vector<Poly>& out, std::string& error);

// The XML property list of a shape row with its pieces.
std::string bodyPlist(const Row& row, const std::vector<Poly>& polygons);

}  // namespace assetgen
