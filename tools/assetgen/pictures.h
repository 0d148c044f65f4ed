// Pictures: a silhouette made of coloured parts, drawn with cairo into a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry.h"
#include "manifest.h"

namespace assetgen {

// One filled piece of a picture, in pixels relative to the picture's centre, y up.
struct Part {
  Poly poly;
  int colour = 0;     // 0 fill, 1 fill2, 2 line (dark), 3 white
  bool solid = true;  // part of the silhouette that a body outline follows
};

// A picture row, read and checked. A row is drawn either by the art kit (draw=, see art_kit.h)
// or by one of the plain generic shapes (shape=) that the kit replaces family by family.
struct PictureStyle {
  int w = 0, h = 0;
  std::string shape;
  std::string draw;                 // "name" or "name:arg" of a registered drawer
  double shownX = 1, shownY = 1;    // the scale the game shows the sprite at (shown=)
  double fill[3] = {1, 1, 1}, fill2[3] = {1, 1, 1}, line[3] = {0.3, 0.3, 0.3};
  bool hasFill = false, hasFill2 = false;
  std::string label;  // words, for the drawers that may carry them
  int frame = 0, frames = 0;
  std::string anim;
  double alpha = 1;
  Poly poly;  // for shape=poly
};

// "WxH" with both sides whole numbers 1..4096; false otherwise.
bool parseSize(const std::string& text, int& w, int& h);
// "S" or "SXxSY", each 0.05..20; false otherwise.
bool parseShown(const std::string& text, double& sx, double& sy);
// Whether a shape= or anim= value is one the drawing knows.
bool isKnownShape(const std::string& shape);
bool isKnownAnim(const std::string& anim);

// Reads a picture row that loadManifest accepted (an unchecked row gives unspecified values).
PictureStyle pictureStyle(const Row& row);

// The coloured parts of a picture; the solid ones are its silhouette.
std::vector<Part> pictureParts(const PictureStyle& entry);

// Draws the picture and encodes it as PNG into `png`.
bool renderPicture(const PictureStyle& entry, std::vector<uint8_t>& png, std::string& error);

}  // namespace assetgen
