/*
 * Turns a checked manifest row into PNG bytes. pictureStyle() reads the row, pictureParts() builds
 * polygons from it in centre-relative pixels with y up, and renderPicture() paints them with
 * cairo, whose y runs down from the top left. A style with a draw name goes through the art
 * registry and art::paint() instead of the shape branches. The spin, grow and wiggle animations
 * move the polygons, so the silhouette moves with them, while the other anim values change only
 * the painting. Drawing goes into a cairo group that finish() puts on the surface, encodes and
 * releases.
 */
#include "pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "art_registry.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Fixed colours next to the row's own: 4 leaf green, 5 sunny yellow, 6 bark brown.
const double kPalette[7][3] = {{0, 0, 0},          {0, 0, 0},          {0, 0, 0},         {1, 1, 1},
                               {0.42, 0.75, 0.33}, {1.0, 0.85, 0.30}, {0.62, 0.43, 0.28}};

Poly rectP(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Starts at the lowest point and runs counter-clockwise. With the default 32 points, steps 0, 8,
// 16 and 24 fall exactly on the bottom, right, top and left, so the polygon reaches the full rx
// and ry.
Poly ellipseP(double cx, double cy, double rx, double ry, int n = 32) {
  Poly p;
  for (int i = 0; i < n; ++i) {
    double t = 2 * kPi * i / n - kPi / 2;
    p.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
  return p;
}

// Here f gives a radius factor for the angle t, where 1 lies on the ellipse. Since x and y are
// scaled separately, t is the true angle only when rx equals ry. f should give the same value at 0
// and 2*pi, or the outline jumps where it closes.
Poly polarP(double cx, double cy, double rx, double ry, int n, const std::function<double(double)>& f) {
  Poly p;
  for (int i = 0; i < n; ++i) {
    double t = 2 * kPi * i / n;
    double r = f(t);
    p.push_back({cx + rx * r * std::cos(t), cy + ry * r * std::sin(t)});
  }
  return p;
}

// Walks the corners counter-clockwise from the bottom right, five points to a corner; the straight
// sides are just the edges between two corner arcs.
Poly roundP(double x0, double y0, double x1, double y1, double r) {
  // A radius above half the shorter side would make the corner arcs cross. In a 100 by 20 box a
  // wanted radius of 15 becomes 10, which gives a bar with half-round ends.
  r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
  Poly p;
  const double cx[4] = {x1 - r, x1 - r, x0 + r, x0 + r};
  const double cy[4] = {y0 + r, y1 - r, y1 - r, y0 + r};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= 4; ++i) {
      double t = -kPi / 2 + c * kPi / 2 + i * (kPi / 2) / 4;
      p.push_back({cx[c] + r * std::cos(t), cy[c] + r * std::sin(t)});
    }
  return p;
}

// Upper half of an ellipse standing on the line y = base.
Poly domeP(double base, double rx, double ry, int n, const std::function<double(double)>& f) {
  // Goes from the right end over the top to the left end. The loop includes i == n so that both
  // feet are present, and closing the polygon draws the flat base. ry is the whole height above
  // the base, so callers pass 2 * b to fill a box.
  Poly p;
  for (int i = 0; i <= n; ++i) {
    double t = kPi * i / n;
    double r = f(t);
    p.push_back({rx * r * std::cos(t), base + ry * r * std::sin(t)});
  }
  return p;
}

// The first vertex points straight up. Even vertices are tips at full radius and odd ones are
// notches at `inner`, so five points give ten vertices, 36 degrees apart.
Poly starP(double rx, double ry, int points, double inner) {
  Poly p;
  for (int i = 0; i < 2 * points; ++i) {
    double t = kPi / 2 + kPi * i / points;
    double r = (i % 2) ? inner : 1.0;
    p.push_back({rx * r * std::cos(t), ry * r * std::sin(t)});
  }
  return p;
}

// Scales and moves an outline so that its bounding box is exactly [-a, a] x [-b, b].
Poly fitBox(const Poly& p, double a, double b) {
  // The outline needs some width and some height, because both spans are divisors below. The
  // smallest x maps to -a and the largest to a, and y is treated the same way with b, so
  // proportions may change.
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const Pt& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  Poly out;
  for (const Pt& q : p) out.push_back({-a + 2 * a * (q.x - x0) / (x1 - x0), -b + 2 * b * (q.y - y0) / (y1 - y0)});
  return out;
}

// `colour` is an index for colourOf(). A part with solid = false is painted like the others but
// does not count as silhouette. Parts are painted in the order they are added, so later ones cover
// earlier ones.
void addPart(std::vector<Part>& parts, Poly p, int colour, bool solid = true) {
  parts.push_back({std::move(p), colour, solid});
}

// The names isKnownShape() accepts. Keep them in step with the branches of baseParts(): a name
// without a branch there yields an empty part list instead of an error.
const std::set<std::string>& shapes() {
  static const std::set<std::string> s = {
      "rect",  "scene", "round", "ellipse", "face",  "soft",   "none",  "frame", "window", "cloud",
      "star",  "leaf",  "drop",  "tree",    "bush",  "heap",   "flower", "bug",  "bag",    "pot",
      "house", "fence", "wheel", "veg",     "carrot", "hand",  "bottle", "can",  "bar",    "ring",
      "tri",   "arrow", "digit", "poly",    "land",  "sun",    "lips",  "lid",   "note",   "tool",
      "hanging", "spade", "rake"};
  return s;
}

// Margin and line width: the outline stroke stays inside the picture's box.
double lineWidth(const PictureStyle& s) { return std::clamp(std::min(s.w, s.h) / 32.0, 1.0, 4.0); }

// These shapes get no margin in baseParts() and no outline or shine in renderPicture(), so their
// colour can run right up to the picture's border.
bool edgeToEdge(const std::string& shape) {
  return shape == "rect" || shape == "scene" || shape == "land" || shape == "poly" || shape == "frame" ||
         shape == "window" || shape == "soft" || shape == "none";
}

// Builds the still form of a shape inside the half-extents a and b. Only "lid" looks at the frame
// number here; pictureParts() moves the finished parts for the other animated shapes.
std::vector<Part> baseParts(const PictureStyle& s) {
  // A stroke lies half outside its path, so the path moves in by that half plus half a pixel. For
  // 64 by 64 the line is 2 wide, m is 1.5 and a is 30.5, so the stroke ends at 31.5 of the
  // available 32.
  const double m = edgeToEdge(s.shape) ? 0 : lineWidth(s) / 2 + 0.5;
  const double a = s.w / 2.0 - m, b = s.h / 2.0 - m;
  const double W = 2 * a, H = 2 * b, mn = std::min(W, H);
  std::vector<Part> parts;
  const std::string& k = s.shape;
  if (k == "rect") {
    addPart(parts, rectP(-a, -b, a, b), 0);
  } else if (k == "scene") {
    addPart(parts, rectP(-a, -b, a, b), 0);
    // The hill is wider than the picture so that its feet lie outside both side edges: even at the
    // left, where the factor drops to 0.95, it reaches 1.1 * 0.95 = 1.045 times a. It is not
    // solid, so the silhouette stays the plain rectangle.
    addPart(parts, domeP(-b, a * 1.1, H * 0.32, 24, [](double t) { return 1.0 + 0.05 * std::cos(5 * t); }), 1, false);
  } else if (k == "round") {
    addPart(parts, roundP(-a, -b, a, b, mn * 0.22), 0);
  } else if (k == "tool" || k == "spade" || k == "rake") {
    // A garden tool standing upright: a wooden handle below, the working end above.
    double hw = std::max(2.0, std::min(a * 0.28, 7.0));
    // The handle goes in first and runs up past the lower edge of whichever head follows, so the
    // head covers the joint.
    addPart(parts, roundP(-hw, -b, hw, b * 0.1, hw), 6);
    if (k == "tool") {
      addPart(parts, roundP(-a, -b * 0.05, a, b, mn * 0.3), 0);
    } else if (k == "spade") {
      Poly blade;
      for (int i = 0; i < 24; ++i) {
        double t = 2 * kPi * i / 24;
        // The square root equals |sin(t / 2)|, which pulls the sides in near t = 0. The blade
        // therefore has its point at the top, y = b, and a round end at y = -0.1 * b.
        blade.push_back({-a * std::sin(t) * std::sqrt((1 - std::cos(t)) / 2), b * 0.45 + b * 0.55 * std::cos(t)});
      }
      addPart(parts, cleaned(blade), 0);
    } else {
      addPart(parts, roundP(-a, b * 0.05, a, b * 0.3, mn * 0.08), 0);
      for (int i = 0; i < 5; ++i) {
        // Centres the tines in five equal slots, at -0.8, -0.4, 0, 0.4 and 0.8 times a.
        double x = -a + (2 * a) * (i + 0.5) / 5;
        addPart(parts, rectP(x - std::max(1.5, a * 0.07), b * 0.25, x + std::max(1.5, a * 0.07), b), 0);
      }
    }
  } else if (k == "bar") {
    addPart(parts, roundP(-a, -b, a, b, mn * 0.5), 0);
  } else if (k == "ellipse" || k == "face" || k == "lips") {
    addPart(parts, ellipseP(0, 0, a, b), 0);
  } else if (k == "lid") {
    // f is the share of the ellipse's height that the lid covers, from 0.12 on the first frame to
    // 1 on the last. A still picture gets half.
    double f = s.frames > 1 ? 0.12 + 0.88 * (s.frame - 1) / (s.frames - 1.0) : 0.5;
    double cut = b - 2 * b * f;
    Poly p;
    for (int i = 0; i <= 24; ++i) {
      // Half the opening angle of the arc, measured from the top. For f = 0.5 the cut is at 0 and
      // t is 90 degrees, giving the upper half; for f = 1 the cut is at -b and the arc goes all
      // the way round. The clamp keeps rounding from pushing acos out of its domain.
      double t = std::acos(std::clamp(cut / b, -1.0, 1.0));
      double u = -t + 2 * t * i / 24.0;  // along the arc above the cut
      p.push_back({a * std::sin(u), b * std::cos(u)});
    }
    // The loop runs left to right over the top, which is clockwise; reversing gives the
    // counter-clockwise order that rectP() and ellipseP() produce.
    std::reverse(p.begin(), p.end());
    addPart(parts, p, 0);
  } else if (k == "soft" || k == "none") {
  } else if (k == "frame" || k == "window") {
    // A part holds a single outline and so cannot have a hole, which is why the border is four
    // bars. The side bars stop where the top and bottom ones begin, so none overlap.
    double t = std::max(3.0, mn * 0.07);
    addPart(parts, rectP(-a, b - t, a, b), 0);
    addPart(parts, rectP(-a, -b, a, -b + t), 0);
    addPart(parts, rectP(-a, -b + t, -a + t, b - t), 0);
    addPart(parts, rectP(a - t, -b + t, a, b - t), 0);
    if (k == "window") {
      addPart(parts, rectP(-t / 2, -b + t, t / 2, b - t), 0);
      addPart(parts, rectP(-a + t, -t / 2, a - t, t / 2), 0);
    }
  } else if (k == "cloud") {
    // Three puffs on top, a softly rounded belly, stretched to fill the box.
    Poly p = polarP(0, 0, a, b, 72, [](double t) {
      // |sin(3t)| has three humps over the upper half, which make the puffs. Both formulas give
      // 0.72 at t = 0 and t = pi, so the halves meet without a step. The raw outline does not
      // reach the box sides, hence fitBox().
      return t < kPi ? 0.72 + 0.28 * std::fabs(std::sin(3 * t)) : 0.72 + 0.05 * std::fabs(std::sin(5 * t));
    });
    addPart(parts, fitBox(p, a, b), 0);
  } else if (k == "star") {
    addPart(parts, starP(a, b, 5, 0.48), 0);
  } else if (k == "sun") {
    // The disc's radius of 0.68 is below the star's notch radius of 0.78, so a yellow rim stays
    // visible all round. The disc comes last, which also makes it the part that receives the
    // shine.
    addPart(parts, starP(a, b, 12, 0.78), 5);
    addPart(parts, ellipseP(0, 0, a * 0.68, b * 0.68), 0);
  } else if (k == "leaf") {
    Poly p;
    for (int i = 0; i < 32; ++i) {
      double y = b - 2 * b * i / 32.0;
      // The half-width is a parabola: zero at both tips, a at the middle and 0.75 * a at y = b /
      // 2. Each loop stops one step short of its end, where the other begins, so neither tip is
      // entered twice.
      p.push_back({-a * (1 - (y / b) * (y / b)), y});
    }
    for (int i = 0; i < 32; ++i) {
      double y = -b + 2 * b * i / 32.0;
      p.push_back({a * (1 - (y / b) * (y / b)), y});
    }
    addPart(parts, cleaned(p), 0);
  } else if (k == "drop") {
    Poly p;
    for (int i = 0; i < 40; ++i) {
      double t = 2 * kPi * i / 40;
      p.push_back({-a * std::sin(t) * std::sqrt((1 - std::cos(t)) / 2), b * std::cos(t)});
    }
    addPart(parts, cleaned(p), 0);
  } else if (k == "note") {
    addPart(parts, ellipseP(-a * 0.35, -b * 0.65, a * 0.6, b * 0.33), 0);
    addPart(parts, rectP(a * 0.1, -b * 0.65, a * 0.25, b), 0);
    addPart(parts, {{a * 0.25, b * 0.55}, {a, b * 0.15}, {a, b * 0.45}, {a * 0.25, b}}, 0);
  } else if (k == "tree") {
    addPart(parts, rectP(-a * 0.14, -b, a * 0.14, -b * 0.2), 6);
    addPart(parts, ellipseP(0, b * 0.25, a, b * 0.75), 0);
  } else if (k == "bush") {
    addPart(parts, domeP(-b, a, 2 * b, 40, [](double t) { return 0.86 + 0.14 * std::fabs(std::cos(4 * t)); }), 0);
  } else if (k == "heap") {
    addPart(parts, domeP(-b, a, 2 * b, 32, [](double) { return 1.0; }), 0);
  } else if (k == "flower") {
    // The bloom's radius is limited to b / 2, so it takes at most the upper half of the picture
    // and leaves room for a stem. The stem ends at the bloom's centre, hidden under the petals.
    double r = std::min(a, b / 2);
    addPart(parts, rectP(-std::max(1.5, a * 0.07), -b, std::max(1.5, a * 0.07), b - r), 4);
    // |cos(2.5t)| peaks five times in a full turn and is 1 at both 0 and 2*pi, which gives five
    // petals and no seam.
    addPart(parts, polarP(0, b - r, r, r, 40, [](double t) { return 0.65 + 0.35 * std::fabs(std::cos(2.5 * t)); }), 0);
    addPart(parts, ellipseP(0, b - r, r * 0.32, r * 0.32), 5);
  } else if (k == "hanging") {
    // A spider on its thread: the body at the lower end, where the level hangs its hit area.
    double t = std::max(1.5, a * 0.05), body = H * 0.14;
    // The thread and the legs are not solid, so a body outline follows the ellipse alone. That
    // ellipse is centred one radius above -b and therefore just touches the lower edge.
    addPart(parts, rectP(-t, -b + body, t, b), 3, false);
    for (int side = -1; side <= 1; side += 2)
      for (int i = 0; i < 3; ++i) {
        double y = -b + body * (0.5 + 0.45 * i);
        addPart(parts, {{0, y}, {side * a, y - body * 0.35}, {side * a, y - body * 0.2}, {0, y + body * 0.15}}, 2, false);
      }
    addPart(parts, ellipseP(0, -b + body, a * 0.6, body), 0);
  } else if (k == "bug") {
    // Multiplying only x by `side` mirrors the legs. They are added before the body and head,
    // which cover their inner ends.
    for (int side = -1; side <= 1; side += 2)
      for (int i = 0; i < 3; ++i) {
        double y = -b * 0.45 + i * b * 0.35;
        addPart(parts, {{0, y}, {side * a, y - b * 0.12}, {side * a, y - b * 0.02}, {0, y + b * 0.08}}, 2, false);
      }
    addPart(parts, ellipseP(0, -b * 0.15, a * 0.7, b * 0.65), 0);
    addPart(parts, ellipseP(0, b * 0.6, a * 0.4, b * 0.38), 1);
  } else if (k == "bag") {
    addPart(parts, {{-a, -b}, {a, -b}, {a * 0.82, b}, {-a * 0.82, b}}, 0);
    // The band follows the bag's taper: at y = 0.7 * b the sides have narrowed to about 0.85 * a.
    addPart(parts, {{-a * 0.85, b * 0.7}, {a * 0.85, b * 0.7}, {a * 0.82, b}, {-a * 0.82, b}}, 1, false);
  } else if (k == "pot") {
    addPart(parts, {{-a * 0.72, -b}, {a * 0.72, -b}, {a * 0.92, b * 0.65}, {-a * 0.92, b * 0.65}}, 0);
    addPart(parts, rectP(-a, b * 0.6, a, b), 1);
  } else if (k == "house") {
    addPart(parts, rectP(-a * 0.8, -b, a * 0.8, b * 0.15), 0);
    addPart(parts, {{-a, b * 0.1}, {a, b * 0.1}, {0, b}}, 1);
    addPart(parts, rectP(-a * 0.15, -b, a * 0.15, -b * 0.35), 6, false);
    addPart(parts, rectP(a * 0.35, -b * 0.45, a * 0.62, -b * 0.15), 3, false);
  } else if (k == "fence") {
    // Pickets are spaced at about 30 percent of the height, at least 8 pixels apart, and there are
    // never fewer than three. With W = 200 and H = 100 this gives 200 / 30, cut to 6. The step is
    // then recomputed from n so that the pickets fill the width exactly.
    int n = std::max(3, static_cast<int>(W / std::max(8.0, H * 0.3)));
    double step = W / n, pw = step * 0.7;
    addPart(parts, rectP(-a, -b * 0.5, a, -b * 0.3), 1);
    addPart(parts, rectP(-a, b * 0.2, a, b * 0.4), 1);
    for (int i = 0; i < n; ++i) {
      // Centres a picket in its slot, leaving half of the 30 percent gap on either side.
      double x0 = -a + i * step + (step - pw) / 2;
      addPart(parts, {{x0, -b}, {x0 + pw, -b}, {x0 + pw, b - pw / 2}, {x0 + pw / 2, b}, {x0, b - pw / 2}}, 0);
    }
  } else if (k == "wheel") {
    // Painted from the outside in: tyre, disc, hub. Another order would hide the smaller ones.
    addPart(parts, ellipseP(0, 0, a, b), 2);
    addPart(parts, ellipseP(0, 0, a * 0.62, b * 0.62), 0);
    addPart(parts, ellipseP(0, 0, a * 0.2, b * 0.2), 1);
  } else if (k == "veg") {
    addPart(parts, ellipseP(0, -b * 0.22, a, b * 0.78), 0);
    addPart(parts, {{-a * 0.35, b * 0.4}, {-a * 0.05, b * 0.5}, {-a * 0.3, b}}, 4);
    addPart(parts, {{-a * 0.1, b * 0.5}, {a * 0.1, b * 0.5}, {0, b}}, 4);
    addPart(parts, {{a * 0.05, b * 0.5}, {a * 0.35, b * 0.4}, {a * 0.3, b}}, 4);
  } else if (k == "carrot") {
    addPart(parts, roundP(-a * 0.8, b * 0.1, a * 0.8, b * 0.45, mn * 0.1), 0);
    addPart(parts, {{-a * 0.8, b * 0.2}, {-a * 0.08, -b}, {a * 0.08, -b}, {a * 0.8, b * 0.2}}, 0);
    addPart(parts, {{-a * 0.45, b * 0.42}, {-a * 0.05, b * 0.45}, {-a * 0.4, b}}, 4);
    addPart(parts, {{-a * 0.15, b * 0.45}, {a * 0.15, b * 0.45}, {0, b}}, 4);
    addPart(parts, {{a * 0.05, b * 0.45}, {a * 0.45, b * 0.42}, {a * 0.4, b}}, 4);
  } else if (k == "hand") {
    addPart(parts, roundP(-a * 0.7, -b, a * 0.7, b * 0.1, mn * 0.25), 0);
    addPart(parts, roundP(-a * 0.2, -b * 0.2, a * 0.2, b, mn * 0.2), 0);
    addPart(parts, roundP(-a, -b * 0.6, -a * 0.5, -b * 0.05, mn * 0.12), 0);
  } else if (k == "bottle") {
    addPart(parts, roundP(-a, -b, a, b * 0.4, mn * 0.3), 0);
    addPart(parts, rectP(-a * 0.35, b * 0.3, a * 0.35, b * 0.8), 1);
    addPart(parts, roundP(-a * 0.45, b * 0.75, a * 0.45, b, mn * 0.1), 2);
  } else if (k == "can") {
    addPart(parts, roundP(-a * 0.35, -b, a, b * 0.45, mn * 0.2), 0);
    addPart(parts, {{-a * 0.3, -b * 0.5}, {-a * 0.3, -b * 0.15}, {-a, b * 0.5}, {-a, b * 0.3}}, 1);
    addPart(parts, roundP(a * 0.05, b * 0.35, a * 0.6, b, mn * 0.15), 1);
  } else if (k == "ring") {
    // The band is built from 24 four-sided pieces because one outline cannot enclose a hole. The
    // triangle on top is not solid and stays out of the silhouette.
    const int n = 24;
    for (int i = 0; i < n; ++i) {
      double t0 = 2 * kPi * i / n, t1 = 2 * kPi * (i + 1) / n;
      addPart(parts, {{a * 0.62 * std::cos(t0), b * 0.62 * std::sin(t0)}, {a * std::cos(t0), b * std::sin(t0)},
                      {a * std::cos(t1), b * std::sin(t1)}, {a * 0.62 * std::cos(t1), b * 0.62 * std::sin(t1)}}, 0);
    }
    addPart(parts, {{a * 0.35, b * 0.55}, {a * 0.95, b * 0.55}, {a * 0.65, b * 0.95}}, 1, false);
  } else if (k == "tri") {
    addPart(parts, {{-a, -b}, {a, -b}, {0, b}}, 0);
  } else if (k == "arrow") {
    addPart(parts, rectP(-a, -b * 0.3, a * 0.2, b * 0.3), 0);
    addPart(parts, {{a * 0.2, -b}, {a, 0}, {a * 0.2, b}}, 0);
  } else if (k == "digit") {
    addPart(parts, roundP(-a, -b, a, b, mn * 0.25), 0);
  } else if (k == "poly") {
    // The row's points are used as they are, without fitting to the box, so they must already be
    // pixels from the centre with y up.
    addPart(parts, s.poly, 0);
  } else if (k == "land") {
    Poly p{{-a, -b}, {a, -b}};
    for (int i = 0; i <= 32; ++i) {
      double x = a - W * i / 32.0;
      // The top edge makes three full waves and dips between 0 and 0.24 * H below b. At both side
      // edges the sine is zero, so the ground is equally high there and copies placed side by side
      // join up.
      p.push_back({x, b - H * 0.12 * (1 + std::sin(x / W * 6 * kPi))});
    }
    addPart(parts, p, 0);
  }
  return parts;
}

// Scales about the picture's centre first and then moves, so dx and dy are not scaled.
Poly transformed(const Poly& p, double sx, double sy, double dx, double dy) {
  Poly out;
  for (const Pt& q : p) out.push_back({q.x * sx + dx, q.y * sy + dy});
  return out;
}

}  // namespace

// w and h are written only on success. The range is checked while the values are still doubles, so
// the casts to int cannot overflow.
bool parseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  double dw, dh;
  if (!parseNumber(text.substr(0, x), dw) || !parseNumber(text.substr(x + 1), dh)) return false;
  if (dw != std::floor(dw) || dh != std::floor(dh) || dw < 1 || dh < 1 || dw > 4096 || dh > 4096) return false;
  w = static_cast<int>(dw);
  h = static_cast<int>(dh);
  return true;
}

// A single number applies to both axes: "0.5" gives 0.5 and 0.5, "0.5x2" gives 0.5 and 2. sx and
// sy keep their old values on failure.
bool parseShown(const std::string& text, double& sx, double& sy) {
  size_t x = text.find('x');
  double a, b;
  if (x == std::string::npos) {
    if (!parseNumber(text, a)) return false;
    b = a;
  } else if (!parseNumber(text.substr(0, x), a) || !parseNumber(text.substr(x + 1), b)) {
    return false;
  }
  if (a < 0.05 || a > 20 || b < 0.05 || b > 20) return false;
  sx = a;
  sy = b;
  return true;
}

bool isKnownShape(const std::string& shape) { return shapes().count(shape) != 0; }

// Where a value acts: spin, grow and wiggle in pictureParts(), fade in finish(), and mouth, fill
// and blink in renderPicture(). A new name has no effect until one of these handles it.
bool isKnownAnim(const std::string& anim) {
  static const std::set<std::string> a = {"wiggle", "spin", "grow", "mouth", "fill", "fade", "blink"};
  return a.count(anim) != 0;
}

// Results of the parse calls are ignored because the row has been checked before; a missing key
// leaves the default from PictureStyle.
PictureStyle pictureStyle(const Row& row) {
  PictureStyle s;
  parseSize(row.get("size"), s.w, s.h);
  s.shape = row.get("shape");
  s.draw = row.get("draw");
  if (row.has("shown")) parseShown(row.get("shown"), s.shownX, s.shownY);
  s.hasFill = row.has("fill");
  s.hasFill2 = row.has("fill2");
  // The fill has to be read before fill2 and line, which are derived from it when the row omits
  // them. A fill of (1, 0.5, 0) gives fill2 (1, 0.725, 0.45) and line (0.6, 0.3, 0).
  if (row.has("fill")) parseColour(row.get("fill"), s.fill);
  if (row.has("fill2")) {
    parseColour(row.get("fill2"), s.fill2);
  } else {
    for (int i = 0; i < 3; ++i) s.fill2[i] = 0.55 * s.fill[i] + 0.45;  // lighter shade of the fill
  }
  if (row.has("line")) {
    parseColour(row.get("line"), s.line);
  } else {
    for (int i = 0; i < 3; ++i) s.line[i] = 0.6 * s.fill[i];
  }
  s.label = row.get("label");
  // Frames count from 1. Without frame= both numbers stay 0 and anim stays empty, which the later
  // `frames > 1` and `frames < 2` tests treat as a still picture.
  if (row.has("frame")) {
    s.frame = std::atoi(row.get("frame").c_str());
    s.frames = std::atoi(row.get("frames").c_str());
    s.anim = row.get("anim", "wiggle");
  }
  if (row.has("alpha")) parseNumber(row.get("alpha"), s.alpha);
  if (row.has("poly")) {
    std::vector<std::pair<double, double>> pts;
    parsePoints(row.get("poly"), pts);
    for (auto& p : pts) s.poly.push_back({p.first, p.second});
  }
  return s;
}

namespace {

// Runs the row's drawer; false with `error` when the drawer refused something.
bool drawArt(const PictureStyle& s, std::unique_ptr<art::Art>& out, std::string& error) {
  std::string arg;
  const art::Drawer* d = art::findDrawer(s.draw, &arg);
  if (!d) {
    error = "unknown drawer '" + s.draw + "'";
    return false;
  }
  out = std::make_unique<art::Art>(s, arg, d->words);
  d->draw(*out);
  // The drawer reports refusal through the Art object, so its error is looked at only after
  // drawing. `out` is still set in that case and must not be used.
  if (!out->error.empty()) {
    error = out->error;
    return false;
  }
  return true;
}

}  // namespace

std::vector<Part> pictureParts(const PictureStyle& s) {
  if (!s.draw.empty()) {
    std::vector<Part> parts;
    std::unique_ptr<art::Art> a;
    std::string error;
    // This function has no way to report an error, so a refused drawing gives an empty list;
    // renderPicture() runs the same drawer and passes its message on.
    if (drawArt(s, a, error))
      for (const art::Piece& p : a->pieces) {
        if (p.look == art::Look::Line) continue;
        Poly q;
        // Pieces are measured at the scale the game shows, and dividing brings them back to
        // picture pixels: with shownX = 2, an x of 40 becomes 20.
        for (const Pt& pt : p.poly) q.push_back({pt.x / s.shownX, pt.y / s.shownY});
        parts.push_back({q, 0, p.solid});
      }
    return parts;
  }
  std::vector<Part> parts = baseParts(s);
  if (s.frames < 2) return parts;
  // The early return above guarantees at least two frames, so the divisor is never zero. Frame 3
  // of 5 gives 0.5.
  double f = (s.frame - 1) / (s.frames - 1.0);  // 0 on the first frame, 1 on the last
  double half_h = s.h / 2.0;
  for (Part& p : parts) {
    if (s.anim == "spin") {
      p.poly = transformed(p.poly, 1 - 0.65 * f, 1, 0, 0);
    } else if (s.anim == "grow") {
      double k = 0.45 + 0.55 * f;  // from the top edge down, like a stream lengthening
      // The shift holds the top edge still while the height changes. With h = 100 and k = 0.45,
      // the top at 50 scales to 22.5 and moves back up by 27.5 to 50.
      p.poly = transformed(p.poly, 1, k, 0, half_h * (1 - k));
    } else if (s.anim == "wiggle") {
      // Shrink a little and sway: frame k leans another way than frame k+1.
      double t = 2 * kPi * (s.frame - 1) / s.frames;
      // Dividing by frames rather than frames - 1 keeps the last frame from repeating the first
      // when the animation loops. Shrinking to 0.92 frees 4 percent of the width on either side,
      // exactly the largest sideways sway.
      double dx = std::sin(t) * s.w * 0.04, dy = std::cos(t) * s.h * 0.03;
      p.poly = transformed(p.poly, 0.92, 0.92, dx, dy);
    }
    p.poly = cleaned(p.poly);
  }
  return parts;
}

namespace {

// Converts from centre-relative, y up, to cairo's pixels from the top left, y down. It replaces
// the current path, and an empty polygon leaves that path empty.
void pathOf(cairo_t* cr, const Poly& p, double w, double h) {
  cairo_new_path(cr);
  for (size_t i = 0; i < p.size(); ++i) {
    double x = w / 2 + p[i].x, y = h / 2 - p[i].y;
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// Indexes 0 to 2 come from the row, so the first three rows of kPalette merely keep the numbering
// aligned. Other values index the table directly and must lie within 3 to 6.
const double* colourOf(const PictureStyle& s, int c) {
  switch (c) {
    case 0: return s.fill;
    case 1: return s.fill2;
    case 2: return s.line;
    default: return kPalette[c];
  }
}

void drawEyes(cairo_t* cr, double cx, double cy, double r, double gap) {
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + side * gap, cy, r, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The pupil sits slightly right of and below the white's centre; at 0.55 of the radius it
    // stays within the white.
    cairo_arc(cr, cx + side * gap + r * 0.2, cy + r * 0.1, r * 0.55, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
    cairo_fill(cr);
  }
}

void drawSmile(cairo_t* cr, double cx, double cy, double r, double lw) {
  cairo_new_path(cr);
  // With y pointing down, angles from 27 to 153 degrees trace the lower part of the circle, so the
  // mouth curves upward at its ends.
  cairo_arc(cr, cx, cy, r, 0.15 * kPi, 0.85 * kPi);
  cairo_set_line_width(cr, lw);
  cairo_set_source_rgb(cr, 0.35, 0.2, 0.2);
  cairo_stroke(cr);
}

// Cairo may deliver the PNG in several pieces, so this appends; finish() empties the vector
// beforehand.
cairo_status_t toVector(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Takes over `cr` and `surface` and releases both whether or not encoding succeeds, so callers
// must not touch them afterwards.
bool finish(const PictureStyle& s, cairo_t* cr, cairo_surface_t* surface, std::vector<uint8_t>& png, std::string& error) {
  cairo_pop_group_to_source(cr);
  // Opacity is applied to the flattened group, so overlapping parts do not show through one
  // another. A fade multiplies the row's alpha by 0.35 on the first frame, rising to 1 on the
  // last.
  double alpha = s.alpha;
  if (s.anim == "fade" && s.frames > 1) alpha *= 0.35 + 0.65 * (s.frame - 1) / (s.frames - 1.0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  png.clear();
  cairo_status_t st = cairo_surface_write_to_png_stream(surface, toVector, &png);
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    error = std::string("PNG encoding failed: ") + cairo_status_to_string(st);
    return false;
  }
  return true;
}

}  // namespace

bool renderPicture(const PictureStyle& s, std::vector<uint8_t>& png, std::string& error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.w, s.h);
  // Cairo returns an error object rather than null, so the status has to be asked for, and the
  // failed surface is still destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = "cairo could not make a " + std::to_string(s.w) + "x" + std::to_string(s.h) + " surface";
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_push_group(cr);
  if (!s.draw.empty()) {
    std::unique_ptr<art::Art> a;
    bool ok = drawArt(s, a, error) && art::paint(cr, *a, s.w, s.h, error);
    if (!ok) {
      // Closes the group opened above before the context goes away. finish() is not reached here,
      // so this branch releases the context and surface itself.
      cairo_pop_group_to_source(cr);
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      return false;
    }
    return finish(s, cr, surface, png, error);
  }
  const double lw = lineWidth(s);
  const double w = s.w, h = s.h;
  if (s.shape == "soft") {
    // A soft disc: only its alpha matters to the erasers that use it.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::min(w, h) / 2);
    // Nearly opaque out to 55 percent of the radius, then falling to nothing at the rim. "soft"
    // has no parts, so this gradient is its whole picture.
    cairo_pattern_add_color_stop_rgba(g, 0, s.fill[0], s.fill[1], s.fill[2], 1);
    cairo_pattern_add_color_stop_rgba(g, 0.55, s.fill[0], s.fill[1], s.fill[2], 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, s.fill[0], s.fill[1], s.fill[2], 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  }
  std::vector<Part> parts = pictureParts(s);
  const bool stroke = !edgeToEdge(s.shape);
  for (const Part& p : parts) {
    const double* c = colourOf(s, p.colour);
    pathOf(cr, p.poly, w, h);
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    if (stroke) {
      // Keeps the path after filling so that the stroke follows the same outline. Stroking part by
      // part also lets a later part cover the lines of those beneath it.
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, lw);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_source_rgb(cr, s.line[0], s.line[1], s.line[2]);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  }
  // A soft shine on rounded things, so they look like toys rather than boxes.
  if (stroke && !parts.empty() && std::min(w, h) >= 24 && s.shape != "lid" && s.shape != "ring") {
    // The shine goes on the last part when that is solid, otherwise on the first. A bag ends with
    // its non-solid band, so the bag itself is chosen. A ring is excluded above because its first
    // part is just one of 24 segments.
    const Part& main = parts.back().solid ? parts.back() : parts.front();
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Pt& q : main.poly) {
      x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    cairo_save(cr);
    pathOf(cr, main.poly, w, h);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Puts the shine's centre 32 percent from the left and 72 percent up the part's bounding box;
    // the subtraction turns y over for cairo. The unit circle then becomes an ellipse through the
    // scaling.
    cairo_translate(cr, w / 2 + x0 + (x1 - x0) * 0.32, h / 2 - (y0 + (y1 - y0) * 0.72));
    cairo_scale(cr, (x1 - x0) * 0.22, (y1 - y0) * 0.12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
  }
  const double mn = std::min(w, h);
  if ((s.shape == "face" || s.shape == "sun" || s.shape == "bug" || s.shape == "veg") && mn >= 20) {
    // Measured from the top edge. A bug's head is centred at 0.6 * b above the middle, which is h
    // * 0.2 here, and a vegetable's eyes go near the centre of its low body.
    double cy = s.shape == "bug" ? h * 0.2 : s.shape == "veg" ? h * 0.6 : h * 0.42;
    double r = mn * (s.shape == "bug" ? 0.07 : 0.08);
    // Blinking runs from full eyes on the first frame through eyes at 60 percent size to closed
    // ones on the last. With two frames the middle stage does not occur.
    bool closed = s.anim == "blink" && s.frames > 1 && s.frame == s.frames;
    if (closed) {
      // Closed eyes are small arcs whose centre is raised by r, so their lowest point falls on the
      // eye line.
      drawSmile(cr, w / 2 - mn * 0.16, cy - r, r, std::max(1.5, lw));
      drawSmile(cr, w / 2 + mn * 0.16, cy - r, r, std::max(1.5, lw));
    } else {
      drawEyes(cr, w / 2, cy, s.anim == "blink" && s.frames > 1 && s.frame > 1 ? r * 0.6 : r, mn * 0.16);
    }
    if (s.shape != "bug") drawSmile(cr, w / 2, cy + mn * 0.08, mn * 0.16, std::max(1.5, lw));
  }
  if (s.shape == "lips" || s.anim == "mouth") {
    // Half the mouth's height grows from 5 to 35 percent of h over the frames; a still picture
    // uses 0.2, which gives 11 percent.
    double open = s.frames > 1 ? (s.frame - 1) / (s.frames - 1.0) : 0.2;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w * 0.32, std::max(1.0, h * (0.05 + 0.3 * open)));
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Cairo keeps the path across a restore, so the ellipse survives while the scaling is undone
    // before the fill.
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.45, 0.1, 0.15);
    cairo_fill(cr);
  }
  if (s.anim == "fill" && s.frames > 1) {
    // The y of the liquid's surface, counted from the top: 0.85 * h on the first frame and 0.15 *
    // h on the last, so the covered part grows from 15 to 85 percent.
    double level = h * (1 - 0.15 - 0.7 * (s.frame - 1) / (s.frames - 1.0));
    cairo_rectangle(cr, 0, level, w, h - level);
    cairo_set_source_rgba(cr, s.fill2[0], s.fill2[1], s.fill2[2], 0.85);
    cairo_fill(cr);
  }
  if (s.frames > 1 && (s.anim == "wiggle" || s.anim == "spin") && mn >= 12) {
    // A dot that walks round the picture: every frame shows it somewhere else.
    double t = 2 * kPi * (s.frame - 1) / s.frames;
    cairo_new_path(cr);
    // With four frames the dot stands right, top, left and bottom in turn. The radius of at least
    // 2 pixels keeps it visible in small pictures.
    cairo_arc(cr, w / 2 + std::cos(t) * w * 0.28, h / 2 - std::sin(t) * h * 0.28, std::max(2.0, mn * 0.07), 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
  }
  return finish(s, cr, surface, png, error);
}

}  // namespace assetgen
