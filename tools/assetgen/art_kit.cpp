/*
 * Builds small pictures as an ordered list of polygons and paints them through cairo, with
 * lettering laid out by pango. Outline functions return polygons, the drawing methods append them
 * as pieces, and the handle they return adjusts the piece just added. Coordinates have their
 * origin in the middle of the picture with y upwards, and the painter alone converts them to
 * cairo's downward y. Painting follows the order of the list, so a later piece covers an earlier
 * one, and words go on last. Pieces refer to one another by index, so the list may grow but must
 * not be reordered. Text painting shares one font map behind a mutex.
 */
#include "art_kit.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "pictures.h"

namespace assetgen {
namespace art {

// ---- Colours ----

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb shadeOf(Rgb c) {
  // Darker and a little cooler, as a shadow under daylight is.
  Rgb d = mix(c, rgb(0x2a2350), 0.24);
  // Blue is cut less than red and green, which gives the cooler cast on top of the mix.
  return {d.r * 0.94, d.g * 0.94, d.b * 0.97};
}

Rgb lightOf(Rgb c) { return mix(c, rgb(0xfffbe8), 0.42); }

// Takes a quarter of the saturation out, then moves 30 percent of the way to a pale tint, so even
// black comes out as a light-tinted dark grey.
Rgb soft(Rgb c) {
  // The weights add up to 1, so a colour that is already grey passes through the next step
  // unchanged.
  double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  Rgb calm = mix(c, {grey, grey, grey}, 0.25);
  return mix(calm, rgb(0xf6f8ee), 0.3);
}

// ---- Art ----

Art::Art(const PictureStyle& style, const std::string& a, bool allowWords)
    : arg(a), label(style.label), style_(style), allowWords_(allowWords) {
  // Everything is drawn in shown units: a style 100 wide with shownX 0.5 gives W = 50. The painter
  // divides by the same factors, so both sides must use the same pair.
  sx = style.shownX;
  sy = style.shownY;
  W = style.w * sx;
  H = style.h * sy;
  double m = std::min(W, H);
  // Small pictures get a thinner outline so that it does not swallow them. A 64 by 24 picture has
  // m = 24 and gets 2.
  lw = m >= 40 ? 3 : m >= 20 ? 2 : 1.5;
  // Half extents that keep an outline inside the edge: half the stroke lies outside a polygon, and
  // half a unit is left spare. With W = 64 and lw = 3 this is 32 - 1.5 - 0.5 = 30.
  A = W / 2 - lw / 2 - 0.5;
  B = H / 2 - lw / 2 - 0.5;
  frame = style.frame;
  frames = style.frames;
}

// Progress through an animation, with frames counted from 1: of 5 frames, the first gives 0, the
// third 0.5 and the last 1. A single frame gives 0, which also avoids dividing by zero.
double Art::t() const { return frames > 1 ? (frame - 1) / (frames - 1.0) : 0.0; }

// The whole argument has to be a number: "12" gives 12, while "12px" and an empty argument give
// the fallback.
int Art::argInt(int fallback) const {
  char* end = nullptr;
  long v = std::strtol(arg.c_str(), &end, 10);
  return (!arg.empty() && end && *end == 0) ? static_cast<int>(v) : fallback;
}

// A colour given by the style wins over the one the drawing code proposes.
Rgb Art::fill(Rgb fallback) const {
  return style_.hasFill ? Rgb{style_.fill[0], style_.fill[1], style_.fill[2]} : fallback;
}

Rgb Art::fill2(Rgb fallback) const {
  return style_.hasFill2 ? Rgb{style_.fill2[0], style_.fill2[1], style_.fill2[2]} : fallback;
}

// Clips the pieces added from `first` on to an earlier piece. Those that already have a clip keep
// it, and the index test stops a piece from being clipped by itself or by a later one.
void Art::clipSince(size_t first, int piece) {
  for (size_t i = first; i < pieces.size(); ++i)
    if (pieces[i].clip < 0 && static_cast<int>(i) > piece) pieces[i].clip = piece;
}

// Positive angles turn counterclockwise, since y points up. A clip piece that lies before `first`
// stays where it is.
void Art::turnSince(size_t first, double radians, Pt about) {
  for (size_t i = first; i < pieces.size(); ++i) pieces[i].poly = turned(pieces[i].poly, radians, about);
}

void Art::scaleSince(size_t first, double k, Pt about) {
  for (size_t i = first; i < pieces.size(); ++i) {
    pieces[i].poly = scaled(pieces[i].poly, k, k, about);
    // Stroke widths of lines grow with the shape. The outline width is a property of the whole
    // picture and is not touched here.
    pieces[i].width *= k;
  }
}

// The handle holds an index rather than a pointer to the piece, so it still finds its piece after
// the vector has grown and moved its contents.
Ref Art::add(Piece p) {
  pieces.push_back(std::move(p));
  return Ref(this, static_cast<int>(pieces.size()) - 1);
}

namespace {

Piece pieceOf(const Poly& p, Rgb c, Look look) {
  Piece x;
  x.poly = p;
  x.colour = c;
  x.look = look;
  return x;
}

}  // namespace

// Three finishes: Toned has fill, highlight, shade and outline; Plain has fill and outline; Flat
// has the fill alone.
Ref Art::shape(const Poly& p, Rgb c) { return add(pieceOf(p, c, Look::Toned)); }
Ref Art::plain(const Poly& p, Rgb c) { return add(pieceOf(p, c, Look::Plain)); }
Ref Art::flat(const Poly& p, Rgb c) { return add(pieceOf(p, c, Look::Flat)); }

// An inked line gets a border of the outline width on both sides. Fine details such as lashes and
// veins pass false, because a border would be heavier than the line itself.
Ref Art::line(const Poly& path, double width, Rgb c, bool inked) {
  Piece x = pieceOf(path, c, Look::Line);
  x.width = width;
  x.inked = inked;
  return add(std::move(x));
}

// Refused words are reported through `error` and nothing is queued; the call itself returns
// normally.
void Art::words(const std::string& text, Pt centre, double size, double maxWidth, Rgb colour,
                const std::string& lang) {
  if (!allowWords_) {
    error = "this picture may not carry words";
    return;
  }
  Words w;
  w.text = text;
  w.lang = lang;
  w.centre = centre;
  w.size = size;
  w.maxWidth = maxWidth;
  w.colour = colour;
  texts.push_back(w);
}

// The mark has no effect on how the piece is painted.
Ref& Ref::solid(bool on) {
  art_->pieces[static_cast<size_t>(index_)].solid = on;
  return *this;
}
// Only a lower index is accepted; anything else is ignored. This makes a chain of clips run
// strictly downwards, so the painter's walk along it must end.
Ref& Ref::clip(int piece) {
  if (piece >= 0 && piece < index_) art_->pieces[static_cast<size_t>(index_)].clip = piece;
  return *this;
}
Ref& Ref::alpha(double a) {
  art_->pieces[static_cast<size_t>(index_)].alpha = a;
  return *this;
}
Ref& Ref::ink(Rgb c) {
  art_->pieces[static_cast<size_t>(index_)].ink = c;
  return *this;
}
// Reads the piece's colour at the time of the call and mixes 45 percent of it into the ink, for
// outlines that should not stand out.
Ref& Ref::softInk() {
  Piece& p = art_->pieces[static_cast<size_t>(index_)];
  p.ink = mix(pal::ink, p.colour, 0.45);
  return *this;
}

// ---- Outlines ----

namespace {

// Keeps curves smooth without wasting points: radius 10 is raised to 16 segments, 50 gives 45, and
// 200 is held at 96.
int segmentsFor(double r) { return std::clamp(static_cast<int>(r * 0.9), 16, 96); }

}  // namespace

// Points are taken on the unturned ellipse and then rotated about its centre. The first point is
// not repeated at the end, since filled pieces are closed when painted.
Poly ellipse(Pt c, double rx, double ry, double turn) {
  int n = segmentsFor(std::max(rx, ry));
  Poly p;
  double ct = std::cos(turn), st = std::sin(turn);
  for (int i = 0; i < n; ++i) {
    double a = 2 * kPi * i / n;
    double x = rx * std::cos(a), y = ry * std::sin(a);
    p.push_back({c.x + x * ct - y * st, c.y + x * st + y * ct});
  }
  return p;
}

Poly circle(Pt c, double r) { return ellipse(c, r, r); }

Poly rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Poly rrect(double x0, double y0, double x1, double y1, double r) {
  // The radius cannot exceed half the shorter side, so asking for 8 on a 40 by 10 box gives 5 and
  // a pill shape. A negative radius becomes 0 and yields a plain rectangle.
  r = std::max(0.0, std::min({r, (x1 - x0) / 2, (y1 - y0) / 2}));
  if (r <= 0) return rect(x0, y0, x1, y1);
  int n = std::clamp(static_cast<int>(r / 2), 4, 16);
  const Pt corner[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  Poly p;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= n; ++i) {
      // Corner c covers the quarter turn starting at -90 degrees plus c times 90, which matches
      // the table's order: bottom right, top right, top left, bottom left. Changing one without
      // the other would twist the outline.
      double a = -kPi / 2 + c * kPi / 2 + (kPi / 2) * i / n;
      p.push_back(polar(corner[c], r, a));
    }
  return cleaned(p);
}

Poly capsule(Pt a, Pt b, double r) { return taper(a, b, r, r); }

// A half circle around b facing away from a, then one around a facing away from b; the straight
// sides are simply the joins between them. When a and b coincide the angle is 0 and equal radii
// give a full circle.
Poly taper(Pt a, Pt b, double ra, double rb) {
  double ang = std::atan2(b.y - a.y, b.x - a.x);
  int n = segmentsFor(std::max(ra, rb)) / 2 + 2;
  Poly p;
  for (int i = 0; i <= n; ++i) p.push_back(polar(b, rb, ang - kPi / 2 + kPi * i / n));
  for (int i = 0; i <= n; ++i) p.push_back(polar(a, ra, ang + kPi / 2 + kPi * i / n));
  return p;
}

// Outer and inner points alternate, half a point's angle apart, starting straight up when `turn`
// is 0. `inner` is a fraction of r, so 0.3 with r = 10 puts the notches at 3.
Poly star(Pt c, double r, double inner, int points, double turn) {
  Poly p;
  for (int i = 0; i < 2 * points; ++i) p.push_back(polar(c, (i % 2) ? r * inner : r, kPi / 2 + turn + kPi * i / points));
  return p;
}

Poly gear(Pt c, double r, double depth, int teeth) {
  Poly p;
  const int per = 8;
  for (int i = 0; i < teeth * per; ++i) {
    double a = 2 * kPi * i / (teeth * per);
    int k = i % per;  // a flat-topped tooth: 3 steps out, 1 rising, 3 in, 1 falling
    // Steps 0 and 4 sit at half depth and give the tooth its sloping sides. The depth is taken
    // inwards, so r stays the outer radius.
    double rr = (k >= 1 && k <= 3) ? r : (k >= 5 && k <= 7) ? r - depth : r - depth / 2;
    p.push_back(polar(c, rr, a + kPi / 2));
  }
  return p;
}

Poly heart(Pt c, double r) {
  Poly p;
  for (int i = 0; i < 64; ++i) {
    double t = 2 * kPi * i / 64;
    double x = 16 * std::pow(std::sin(t), 3);
    double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve's x runs from -16 to 16, so dividing by 16 makes r half the width. The centre is
    // not the middle of the height: the notch lies 5/16 r above it and the tip 17/16 r below.
    p.push_back({c.x + x * r / 16, c.y + y * r / 16});
  }
  return cleaned(p);
}

Poly teardrop(Pt tip, Pt round, double r) {
  double ang = std::atan2(tip.y - round.y, tip.x - round.x);
  double d = std::hypot(tip.x - round.x, tip.y - round.y);
  // Dividing by slightly more than r at the least keeps asin defined when the tip lies on or
  // inside the circle, where the distance may even be 0.
  double side = std::asin(std::clamp(r / std::max(d, r + 1e-6), -1.0, 1.0));
  Poly p{tip};
  int n = segmentsFor(r);
  double a0 = ang + kPi / 2 + side, a1 = ang + 3 * kPi / 2 - side;
  for (int i = 0; i <= n; ++i) p.push_back(polar(round, r, a0 + (a1 - a0) * i / n));
  return p;
}

Poly leafShape(Pt base, Pt tip, double width, double bend) {
  double len = std::hypot(tip.x - base.x, tip.y - base.y);
  double ang = std::atan2(tip.y - base.y, tip.x - base.x);
  Poly p;
  const int n = 16;
  // Along the midrib from base to tip on one side, back on the other; fullest a little past the base.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i <= n; ++i) {
      double u = side == 0 ? static_cast<double>(i) / n : 1.0 - static_cast<double>(i) / n;
      // The width asked for is never quite reached: at the middle, u = 0.5, the factor is 0.875,
      // so a leaf of width 16 measures 14 there.
      double half = width / 2 * std::pow(std::sin(kPi * u), 0.9) * (1.0 - 0.25 * u);
      // Both sides get the same bend offset, which curves the midrib and leaves the width alone. A
      // bend of 0.1 on a leaf 50 long moves its middle by 5, to the left as seen from base to tip.
      double across = (side == 0 ? half : -half) + bend * len * std::sin(kPi * u);
      double along = u * len;
      p.push_back({base.x + along * std::cos(ang) - across * std::sin(ang),
                   base.y + along * std::sin(ang) + across * std::cos(ang)});
    }
  return cleaned(p);
}

// The radius swings between 1 - depth in the creases and 1 on the lobes. `turn` shifts the lobes,
// not the axes, so an oval blob keeps its direction.
Poly blob(Pt c, double rx, double ry, int lobes, double depth, double turn) {
  Poly p;
  // Twelve points to a lobe keep the creases visible when there are many lobes.
  int n = std::max(48, lobes * 12);
  for (int i = 0; i < n; ++i) {
    double a = 2 * kPi * i / n;
    double k = (1 - depth) + depth * std::fabs(std::cos(lobes * (a + turn) / 2));
    p.push_back({c.x + rx * k * std::cos(a), c.y + ry * k * std::sin(a)});
  }
  return p;
}

// Outline of a union of discs, found by casting 160 rays from the mean of their centres. Each ray
// keeps its farthest hit, so hollows hidden from that middle are bridged over. `radii` needs an
// entry for each centre.
Poly puffs(const std::vector<Pt>& centres, const std::vector<double>& radii) {
  Pt o{0, 0};
  for (const Pt& q : centres) o = o + q * (1.0 / centres.size());
  Poly p;
  const int n = 160;
  for (int i = 0; i < n; ++i) {
    double a = 2 * kPi * i / n;
    Pt d{std::cos(a), std::sin(a)};
    double best = 0;
    for (size_t k = 0; k < centres.size(); ++k) {
      Pt v = centres[k] - o;
      double along = d.x * v.x + d.y * v.y;
      // Ray against circle: a disc 10 away along the ray with radius 5 has along = 10 and disc =
      // 25, so the far hit is at 15. A negative value means that the ray misses.
      double disc = along * along - (v.x * v.x + v.y * v.y) + radii[k] * radii[k];
      if (disc >= 0) best = std::max(best, along + std::sqrt(disc));
    }
    if (best > 0) p.push_back(o + d * best);
  }
  return cleaned(p);
}

// Uses a share of the full circle's segments in proportion to the sweep: half a turn at radius 50
// takes 24 steps. If a1 is below a0 the arc runs clockwise.
Poly arc(Pt c, double rx, double ry, double a0, double a1) {
  int n = std::max(6, static_cast<int>(segmentsFor(std::max(rx, ry)) * std::fabs(a1 - a0) / (2 * kPi)) + 2);
  Poly p;
  for (int i = 0; i <= n; ++i) {
    double a = a0 + (a1 - a0) * i / n;
    p.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return p;
}

Poly band(Pt c, double r0, double r1, double a0, double a1) {
  // The inner arc runs backwards, so the two join into one ring section without crossing over.
  Poly outer = arc(c, r1, r1, a0, a1), inner = arc(c, r0, r0, a1, a0);
  outer.insert(outer.end(), inner.begin(), inner.end());
  return outer;
}

// Each corner becomes a quadratic curve with the corner itself as control point. Here r is the
// length cut from each side, not the radius of a circle.
Poly rounded(const Poly& c, double r) {
  Poly p;
  size_t n = c.size();
  for (size_t i = 0; i < n; ++i) {
    Pt prev = c[(i + n - 1) % n], v = c[i], next = c[(i + 1) % n];
    double l0 = std::hypot(v.x - prev.x, v.y - prev.y), l1 = std::hypot(next.x - v.x, next.y - v.y);
    // A cut takes at most half a side, so neighbouring corners cannot overlap: with r = 8, a side
    // of length 10 gives up 5 at each end. The tiny floor avoids dividing by zero when points
    // coincide.
    double k0 = std::min(r, l0 / 2) / std::max(l0, 1e-9), k1 = std::min(r, l1 / 2) / std::max(l1, 1e-9);
    Pt a = lerp(v, prev, k0), b = lerp(v, next, k1);
    const int steps = 8;
    for (int s = 0; s <= steps; ++s) {
      double t = static_cast<double>(s) / steps;
      p.push_back(a * ((1 - t) * (1 - t)) + v * (2 * t * (1 - t)) + b * (t * t));
    }
  }
  return cleaned(p);
}

namespace {

// Gives p1 at t = 0 and p2 at t = 1; the outer two points only set the slopes there. That is why
// the smoothed curves pass through their control points.
Pt catmull(Pt p0, Pt p1, Pt p2, Pt p3, double t) {
  double t2 = t * t, t3 = t2 * t;
  return 0.5 * ((2 * p1) + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (3 * p1 - p0 - 3 * p2 + p3) * t3);
}

}  // namespace

// Closed curve through the points, with indices wrapping round. Each stretch leaves out t = 1,
// because the next one starts on that point. Fewer than three points come back unchanged.
Poly smooth(const std::vector<Pt>& c, int steps) {
  Poly p;
  size_t n = c.size();
  if (n < 3) return c;
  for (size_t i = 0; i < n; ++i)
    for (int s = 0; s < steps; ++s)
      p.push_back(catmull(c[(i + n - 1) % n], c[i], c[(i + 1) % n], c[(i + 2) % n], static_cast<double>(s) / steps));
  return cleaned(p);
}

Poly smoothOpen(const std::vector<Pt>& c, int steps) {
  Poly p;
  size_t n = c.size();
  if (n < 3) return c;
  for (size_t i = 0; i + 1 < n; ++i) {
    // An open curve has no neighbour beyond its ends, so one is made by reflection: points at 0
    // and 10 get a phantom at -10. The curve then leaves the end towards its neighbour.
    Pt p0 = i == 0 ? c[0] * 2 - c[1] : c[i - 1];
    Pt p3 = i + 2 < n ? c[i + 2] : c[n - 1] * 2 - c[n - 2];
    for (int s = 0; s < steps; ++s) p.push_back(catmull(p0, c[i], c[i + 1], p3, static_cast<double>(s) / steps));
  }
  // The stretches stop short of t = 1, so the last point has to be added by hand.
  p.push_back(c.back());
  return p;
}

// Turns a path into a closed outline: left side forwards, cap at the end, right side backwards,
// cap at the start. The width changes from w0 to w1 along it.
Poly ribbon(const Poly& path, double w0, double w1) {
  if (path.size() < 2) return path;
  double total = 0;
  std::vector<double> at{0};
  // Distance travelled, not point number, drives the taper, so unevenly spaced points do not make
  // the width jump.
  for (size_t i = 1; i < path.size(); ++i) at.push_back(total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y));
  Poly left, right;
  for (size_t i = 0; i < path.size(); ++i) {
    // The direction runs from the previous point to the next one, which splits the angle at a
    // bend; the two ends use their single neighbour.
    Pt d = path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1];
    double len = std::max(1e-9, std::hypot(d.x, d.y));
    Pt n{-d.y / len, d.x / len};
    // Halfway along a ribbon that goes from 10 to 4 the width is 7, so half is 3.5.
    double half = (w0 + (w1 - w0) * at[i] / std::max(total, 1e-9)) / 2;
    left.push_back(path[i] + n * half);
    right.push_back(path[i] - n * half);
  }
  // Round ends: half discs at both ends.
  Poly p = left;
  double aEnd = std::atan2(path.back().y - path[path.size() - 2].y, path.back().x - path[path.size() - 2].x);
  // k = 0 and k = 8 are left out because the two sides already supply those points.
  for (int k = 1; k < 8; ++k) p.push_back(polar(path.back(), w1 / 2, aEnd + kPi / 2 - kPi * k / 8));
  for (auto it = right.rbegin(); it != right.rend(); ++it) p.push_back(*it);
  double aStart = std::atan2(path[1].y - path[0].y, path[1].x - path[0].x);
  for (int k = 1; k < 8; ++k) p.push_back(polar(path.front(), w0 / 2, aStart - kPi / 2 - kPi * k / 8));
  return p;
}

// Hill outline above a flat base. Level points are added at x0 and x1 with the heights of the
// first and last top, so `tops` must not be empty. The top is added from right to left to close
// the loop against the base.
Poly ridge(double x0, double x1, double base, const std::vector<Pt>& tops, int steps) {
  std::vector<Pt> ctrl;
  ctrl.push_back({x0, tops.front().y});
  ctrl.insert(ctrl.end(), tops.begin(), tops.end());
  ctrl.push_back({x1, tops.back().y});
  Poly top = smoothOpen(ctrl, steps);
  Poly p{{x0, base}, {x1, base}};
  for (auto it = top.rbegin(); it != top.rend(); ++it) p.push_back(*it);
  return cleaned(p);
}

Poly moved(const Poly& p, Pt by) {
  Poly out;
  for (const Pt& q : p) out.push_back(q + by);
  return out;
}

Poly scaled(const Poly& p, double kx, double ky, Pt about) {
  Poly out;
  for (const Pt& q : p) out.push_back({about.x + (q.x - about.x) * kx, about.y + (q.y - about.y) * ky});
  // Mirroring on one axis reverses the winding, and turning the order round restores it; an open
  // path then runs the other way. With both factors negative it is a half turn and the order is
  // kept.
  if (kx * ky < 0) std::reverse(out.begin(), out.end());
  return out;
}

Poly turned(const Poly& p, double a, Pt about) {
  Poly out;
  double c = std::cos(a), s = std::sin(a);
  for (const Pt& q : p) {
    Pt d = q - about;
    out.push_back({about.x + d.x * c - d.y * s, about.y + d.x * s + d.y * c});
  }
  return out;
}

Poly mirroredX(const Poly& p, double x) { return scaled(p, -1, 1, {x, 0}); }

Poly reversedPath(const Poly& p) { return Poly(p.rbegin(), p.rend()); }

Pt lerp(Pt a, Pt b, double t) { return a + (b - a) * t; }

Pt polar(Pt c, double r, double angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }

// An empty polygon gives an inverted box, with x0 above x1, which drops out harmlessly when merged
// by min and max.
Box bounds(const Poly& p) {
  Box b{1e18, 1e18, -1e18, -1e18};
  for (const Pt& q : p) b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
  return b;
}

// ---- Common forms ----

void eye(Art& a, Pt c, double r, Pt look, double open, Rgb lid) {
  // Below 0.08 a blink is drawn as a closed lash line instead of a thin sliver of white.
  open = std::clamp(open, 0.0, 1.0);
  if (open < 0.08) {
    // Closed: a happy curved lash line.
    a.line(arc(c + Pt{0, r * 0.25}, r * 0.85, r * 0.6, kPi * 1.1, kPi * 1.9), std::max(1.2, r * 0.28), pal::ink, false);
    return;
  }
  int white = a.plain(ellipse(c, r * 0.82, r), pal::white);
  // A sideways look of 1 at r = 10 moves the pupil by 3, so its edge reaches 8.5 while the white
  // ends at 8.2. That overhang is why the pupil is clipped to the white.
  Pt pc = c + Pt{look.x * r * 0.3, look.y * r * 0.32 - r * 0.05};
  a.flat(circle(pc, r * 0.55), pal::ink).clip(white);
  a.flat(circle(pc + Pt{-r * 0.18, r * 0.2}, r * 0.19), pal::white).clip(white);
  if (open < 0.999) {
    // The lid comes down from the top and covers 1 - open of the eye.
    double edge = c.y + r - 2 * r * (1 - open);
    // At open = 0.25 and r = 10 the edge lies 5 below the centre. The rectangle is larger than the
    // eye on purpose; the clip trims it to the eye's shape.
    a.flat(rect(c.x - r * 1.2, edge, c.x + r * 1.2, c.y + r * 1.3), lid).clip(white);
    a.line({{c.x - r * 0.82, edge}, {c.x + r * 0.82, edge}}, std::max(1.0, a.lw * 0.8), pal::ink, false).clip(white);
  }
}

void eyes(Art& a, Pt c, double r, double gap, Pt look, double open, Rgb lid) {
  eye(a, c - Pt{gap / 2, 0}, r, look, open, lid);
  eye(a, c + Pt{gap / 2, 0}, r, look, open, lid);
}

// The middle lies 1.3 times `depth` below the corners of the mouth, because the corners are raised
// as well.
void smile(Art& a, Pt c, double w, double depth) {
  a.line(smoothOpen({c + Pt{-w / 2, depth * 0.3}, c + Pt{0, -depth}, c + Pt{w / 2, depth * 0.3}}),
         std::max(1.5, a.lw * 0.9), pal::ink, false);
}

void cheeks(Art& a, Pt c, double gap, double r) {
  a.flat(ellipse(c - Pt{gap / 2, 0}, r, r * 0.7), pal::blush).alpha(0.55);
  a.flat(ellipse(c + Pt{gap / 2, 0}, r, r * 0.7), pal::blush).alpha(0.55);
}

void wheel(Art& a, Pt c, double r, Rgb tyre, Rgb hub, double spin) {
  a.shape(circle(c, r), tyre).solid();
  a.shape(circle(c, r * 0.58), hub);
  for (int i = 0; i < 5; ++i) {
    // The five dots alone show `spin`; the other parts are round and look the same at any angle.
    Pt q = polar(c, r * 0.36, spin + 2 * kPi * i / 5 + kPi / 2);
    a.flat(circle(q, std::max(1.0, r * 0.08)), shadeOf(hub));
  }
  a.plain(circle(c, r * 0.16), shadeOf(hub));
}

void stem(Art& a, const std::vector<Pt>& path, double width, Rgb c) { a.line(smoothOpen(path), width, c); }

void leaf(Art& a, Pt base, Pt tip, double width, Rgb c, bool vein) {
  int l = a.shape(leafShape(base, tip, width), c);
  // The leaf's own index serves as the clip, which keeps the vein inside the blade. Leaves
  // narrower than 8 go without one.
  if (vein && width >= 8) a.line({lerp(base, tip, 0.08), lerp(base, tip, 0.8)}, std::max(1.0, width * 0.07), shadeOf(c), false).clip(l);
}

void grassTufts(Art& a, double x0, double x1, double y, double height, Rgb c, int count) {
  for (int i = 0; i < count; ++i) {
    // Each tuft stands in the middle of an equal share: four of them from 0 to 100 stand at 12.5,
    // 37.5, 62.5 and 87.5.
    double x = x0 + (x1 - x0) * (i + 0.5) / count;
    // Heights vary between half and full through a sine of the index instead of a random number,
    // so the same call draws the same grass.
    double h = height * (0.75 + 0.25 * std::sin(i * 2.7));
    double w = height * 0.35;
    a.shape({{x - w, y}, {x - w * 0.45, y + h * 0.7}, {x - w * 0.2, y + h * 0.35}, {x, y + h},
             {x + w * 0.25, y + h * 0.35}, {x + w * 0.55, y + h * 0.75}, {x + w, y}}, c)
        .softInk();
  }
}

void glint(Art& a, Pt c, double r) {
  a.flat(star(c, r, 0.3, 4), pal::white).alpha(0.9);
}

void hand(Art& a, Pt tip, double size, double pointing, bool pressing) {
  const double s = size;
  // The hand is modelled pointing straight up with its fingertip at the origin. `place` turns the
  // modelled outlines and then moves them, so the fingertip lands on `tip` whatever the direction.
  const double rot = pointing - kPi / 2;
  auto place = [&](const Poly& p) { return moved(turned(p, rot), tip); };
  auto at = [&](Pt q) { return tip + Pt{q.x * std::cos(rot) - q.y * std::sin(rot), q.x * std::sin(rot) + q.y * std::cos(rot)}; };
  const Rgb sleeve = pal::blue;
  // Back to front: cuff, fist, thumb, the pointing finger, the curled fingers' knuckles.
  a.shape(place(rrect(-0.2 * s, -1.0 * s, 0.28 * s, -0.82 * s, 0.06 * s)), sleeve);
  a.shape(place(smooth({{-0.19 * s, -0.84 * s}, {-0.22 * s, -0.6 * s}, {-0.1 * s, -0.42 * s}, {0.16 * s, -0.4 * s},
                        {0.3 * s, -0.52 * s}, {0.3 * s, -0.74 * s}, {0.2 * s, -0.86 * s}, {0.0, -0.9 * s}})),
          pal::skin);
  a.shape(place(capsule({-0.2 * s, -0.72 * s}, {-0.3 * s, -0.5 * s}, 0.075 * s)), pal::skin);
  // The upper end is centred 0.085 below the origin with the same radius, so the finger touches
  // `tip` exactly. Changing one number calls for changing the other.
  a.shape(place(capsule({0.0, -0.5 * s}, {0.0, -0.085 * s}, 0.085 * s)), pal::skin);
  a.flat(place(ellipse({0.0, -0.14 * s}, 0.045 * s, 0.035 * s)), lightOf(pal::skin));  // the nail
  for (int i = 0; i < 3; ++i) {
    double y = -0.5 * s - i * 0.11 * s;
    a.shape(place(capsule({0.1 * s, y}, {0.27 * s, y + 0.02 * s}, 0.06 * s)), pal::skin);
  }
  if (pressing) {
    // Three short strokes fan out beyond the fingertip, 0.7 radians apart, and turn with the hand.
    for (int i = -1; i <= 1; ++i) {
      double ang = kPi / 2 + i * 0.7;
      Pt from = at(polar({0, 0}, 0.12 * s, ang)), to = at(polar({0, 0}, 0.24 * s, ang));
      a.line({from, to}, std::max(1.5, 0.035 * s), pal::white);
    }
  }
}

namespace {

// Numerals on a box 0.62 wide and 1 high centred on the origin, as the pen moves.
std::vector<Poly> numeralStrokes(int d) {
  switch (d) {
    case 0: {
      Poly p = smooth({{0, 0.4}, {0.22, 0.28}, {0.25, 0}, {0.22, -0.28}, {0, -0.4}, {-0.22, -0.28}, {-0.25, 0}, {-0.22, 0.28}}, 10);
      // The strokes are painted as open lines, so a closed figure must repeat its first point or a
      // gap would show.
      p.push_back(p.front());
      return {p};
    }
    case 1: return {{{-0.16, 0.24}, {0.04, 0.4}, {0.04, -0.4}}};
    case 2: return {smoothOpen({{-0.21, 0.22}, {-0.06, 0.38}, {0.14, 0.36}, {0.21, 0.18}, {0.1, -0.04}, {-0.22, -0.38}}, 8),
                    {{-0.22, -0.39}, {0.25, -0.39}}};
    case 3: return {smoothOpen({{-0.2, 0.3}, {0.0, 0.4}, {0.18, 0.32}, {0.18, 0.12}, {-0.04, 0.02}, {0.2, -0.1}, {0.18, -0.32}, {-0.02, -0.4}, {-0.22, -0.3}}, 8)};
    case 4: return {{{0.1, -0.4}, {0.1, 0.4}, {-0.25, -0.13}, {0.26, -0.13}}};
    case 5: return {{{0.21, 0.39}, {-0.16, 0.39}, {-0.19, 0.05}},
                    smoothOpen({{-0.19, 0.05}, {0.04, 0.12}, {0.22, -0.06}, {0.16, -0.33}, {-0.04, -0.4}, {-0.23, -0.3}}, 8)};
    case 6: return {smoothOpen({{0.17, 0.37}, {-0.06, 0.32}, {-0.22, 0.06}, {-0.2, -0.28}, {0.0, -0.4}, {0.2, -0.28}, {0.2, -0.08}, {0.02, 0.03}, {-0.2, -0.06}}, 8)};
    case 7: return {{{-0.23, 0.39}, {0.25, 0.39}, {-0.06, -0.4}}};
    case 8: {
      Poly p = smooth({{0, 0.4}, {0.18, 0.3}, {0.14, 0.1}, {0, 0.02}, {-0.21, -0.14}, {-0.18, -0.34}, {0, -0.41},
                       {0.18, -0.34}, {0.21, -0.14}, {0, 0.02}, {-0.14, 0.1}, {-0.18, 0.3}}, 8);
      p.push_back(p.front());
      return {p};
    }
    default: {
      std::vector<Poly> six = numeralStrokes(6);
      // Nine is six after half a turn, which is what scaling by -1 on both axes gives.
      for (Poly& p : six) p = scaled(p, -1, -1);
      return six;
    }
  }
}

}  // namespace

void numeral(Art& a, int digit, Pt c, double height, Rgb fillColour, Rgb inkColour) {
  // The figures span about 0.8 of the height and the pen adds 0.19, so a digit fills its height
  // before the outline is added.
  for (const Poly& stroke : numeralStrokes(std::clamp(digit, 0, 9)))
    a.line(moved(scaled(stroke, height, height), c), height * 0.19, fillColour).ink(inkColour);
}

void number(Art& a, int value, Pt c, double height, Rgb fillColour, Rgb inkColour) {
  std::string digits = std::to_string(std::max(0, value));
  double step = height * 0.62;
  // Centres the row on c: three digits of height 100 have a step of 62, so the first sits 62 to
  // the left. Negative values are shown as 0.
  double x = c.x - step * (digits.size() - 1) / 2.0;
  for (char ch : digits) {
    numeral(a, ch - '0', {x, c.y}, height, fillColour, inkColour);
    x += step;
  }
}

// Each dash becomes a line piece of its own. The path needs at least one point, and `dash` and
// `gap` must add up to more than zero or the walk would never advance.
void dashes(Art& a, const Poly& path, double width, double dash, double gap, Rgb c) {
  double carry = 0;
  bool on = true;
  Poly cur{path.front()};
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Pt p = path[i], q = path[i + 1];
    double len = std::hypot(q.x - p.x, q.y - p.y), pos = 0;
    // `carry` is how much of the current dash or gap earlier segments have used up. With dash 10,
    // gap 5 and a first segment of 12, two units of gap are used there and the next dash starts 3
    // into the second segment.
    while (len - pos > (on ? dash : gap) - carry) {
      pos += (on ? dash : gap) - carry;
      carry = 0;
      Pt m = lerp(p, q, pos / len);
      if (on) {
        cur.push_back(m);
        a.line(cur, width, c, false);
      }
      cur = {m};
      on = !on;
    }
    carry += len - pos;
    // Keeping the corner point makes a dash bend round the corner instead of cutting across it.
    if (on) cur.push_back(q);
  }
  if (on && cur.size() > 1) a.line(cur, width, c, false);
}

// ---- Painting ----

namespace {

// Adds to the current path without clearing it. Shading relies on this to put two outlines in one
// path; other callers start a new path first.
void pathOf(cairo_t* cr, const Poly& p, bool closed) {
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < p.size(); ++i) {
    if (i == 0)
      cairo_move_to(cr, p[i].x, p[i].y);
    else
      cairo_line_to(cr, p[i].x, p[i].y);
  }
  if (closed) cairo_close_path(cr);
}

void source(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void paintPiece(cairo_t* cr, const Piece& p, double lw) {
  if (p.poly.size() < 2) return;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (p.look == Look::Line) {
    cairo_new_path(cr);
    pathOf(cr, p.poly, false);
    if (p.inked) {
      source(cr, p.ink);
      // The ink goes down first, wider by the outline on both sides, and the colour covers its
      // middle: a line of width 6 with lw = 3 is inked 12 wide.
      cairo_set_line_width(cr, p.width + 2 * lw);
      cairo_stroke_preserve(cr);
    }
    source(cr, p.colour);
    cairo_set_line_width(cr, p.width);
    cairo_stroke(cr);
    return;
  }
  cairo_new_path(cr);
  pathOf(cr, p.poly, true);
  source(cr, p.colour);
  if (p.look == Look::Flat) {
    cairo_fill(cr);
    return;
  }
  if (p.look == Look::Toned) {
    Box b = bounds(p.poly);
    double ext = std::min(b.x1 - b.x0, b.y1 - b.y0);
    // Shapes under 8 units across get a plain fill, as rims would leave hardly any of the base
    // colour.
    if (ext >= 8) {
      // Rim widths follow the smaller extent within limits: an extent of 50 gives a shade of 4.5
      // and a highlight of 2.5.
      double d = std::clamp(ext * 0.09, 1.5, 10.0), h = std::clamp(ext * 0.05, 1.0, 5.0);
      cairo_save(cr);
      // The clip confines both rims to the shape, and preserving the path lets the next call fill
      // the base colour.
      cairo_clip_preserve(cr);
      cairo_fill(cr);
      // Highlight: the rim the light falls on (the shape less itself moved down-right).
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      // Under the even-odd rule the overlap of the two outlines stays empty and a rim remains on
      // either side. The rim that belongs to the shifted copy lies outside the shape, where the
      // clip removes it.
      pathOf(cr, p.poly, true);
      pathOf(cr, moved(p.poly, {h, -h}), true);
      source(cr, lightOf(p.colour));
      cairo_fill(cr);
      // Shade: the side away from the light (the shape less itself moved up-left).
      pathOf(cr, p.poly, true);
      pathOf(cr, moved(p.poly, {-d, d}), true);
      source(cr, shadeOf(p.colour));
      cairo_fill(cr);
      // The clip has to go before the outline is stroked, or its outer half would be cut off. The
      // path is rebuilt because the fills used it up.
      cairo_restore(cr);
      cairo_new_path(cr);
      pathOf(cr, p.poly, true);
    } else {
      cairo_fill_preserve(cr);
    }
  } else {
    cairo_fill_preserve(cr);
  }
  source(cr, p.ink);
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
}

std::mutex& textMutex() {
  static std::mutex m;
  return m;
}

// Returns a reference to the pointer so that callers can both create and clear the map. Hold the
// text mutex while using it.
PangoFontMap*& fontMap() {
  static PangoFontMap* map = nullptr;
  return map;
}

// Only the first two letters count, so any tag starting with "zh" gets the same family. Other
// languages and an empty tag fall to the last line.
std::string familiesFor(const std::string& lang) {
  std::string l = lang.substr(0, 2);
  if (l == "zh") return "Noto Sans CJK SC";
  if (l == "ja") return "Noto Sans CJK JP";
  if (l == "ko") return "Noto Sans CJK KR";
  if (l == "ar") return "Noto Sans Arabic";
  if (l == "hi") return "Noto Sans Devanagari";
  return "Noto Sans";
}

bool paintWords(cairo_t* cr, const Words& w, double lw, double w0, double h0, double sx, double sy, std::string& error) {
  // Held until return, so text from several threads is laid out and drawn one piece at a time on
  // the shared font map.
  std::lock_guard<std::mutex> lock(textMutex());
  if (!fontMap()) fontMap() = pango_cairo_font_map_new();
  PangoContext* ctx = pango_font_map_create_context(fontMap());
  cairo_font_options_t* opts = cairo_font_options_create();
  // With hinting off, letter shapes and widths are not snapped to pixels, so they scale evenly
  // with the picture.
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(ctx, opts);
  cairo_font_options_destroy(opts);
  if (!w.lang.empty()) pango_context_set_language(ctx, pango_language_from_string(w.lang.c_str()));
  PangoLayout* layout = pango_layout_new(ctx);
  pango_layout_set_text(layout, w.text.c_str(), -1);
  PangoFontDescription* desc = pango_font_description_from_string((familiesFor(w.lang) + ", DejaVu Sans Bold").c_str());
  pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
  double size = w.size;
  PangoRectangle ink, logical;
  // The first pass measures at the size asked for; text that is too wide is shrunk in proportion
  // and measured again. A width of 120 against a limit of 100 takes size 24 to 20. A limit of 0 or
  // less means none.
  for (int pass = 0; pass < 2; ++pass) {
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_layout_get_extents(layout, &ink, &logical);
    double width = static_cast<double>(ink.width) / PANGO_SCALE;
    if (w.maxWidth <= 0 || width <= w.maxWidth) break;
    size *= w.maxWidth / width;
  }
  // A character that no font covers fails the picture instead of being painted as a placeholder
  // box. The pango objects are still released below.
  bool ok = pango_layout_get_unknown_glyphs_count(layout) == 0;
  if (!ok) error = "the fonts for '" + w.text + "' are missing: install the Debian packages fonts-noto-core and fonts-noto-cjk";
  if (ok) {
    cairo_save(cr);
    // Letters must not be mirrored by the flipped axis, so the caller's transform is dropped and
    // the position worked out from the top left. With height 100, sy = 1 and centre.y = 20 the
    // text is centred 30 from the top.
    cairo_identity_matrix(cr);
    cairo_translate(cr, w0 / 2 + w.centre.x / sx, h0 / 2 - w.centre.y / sy);
    cairo_scale(cr, 1 / sx, 1 / sy);
    // Must follow the matrix changes above, as pango takes the transform from the cairo context;
    // the layout is then told that its context has changed.
    pango_cairo_update_context(cr, ctx);
    pango_layout_context_changed(layout);
    double ix = static_cast<double>(ink.x) / PANGO_SCALE, iy = static_cast<double>(ink.y) / PANGO_SCALE;
    double iw = static_cast<double>(ink.width) / PANGO_SCALE, ih = static_cast<double>(ink.height) / PANGO_SCALE;
    // Centres the visible ink, not the logical line box, so words without descenders do not sit
    // too high.
    cairo_move_to(cr, -ix - iw / 2, -iy - ih / 2);
    pango_cairo_layout_path(cr, layout);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    source(cr, w.ink);
    // The fill afterwards hides the inner half of this stroke: at size 40 with lw = 2 it is 5.6
    // wide and 2.8 remains visible around the letters.
    cairo_set_line_width(cr, std::max(2 * lw, size * 0.14));
    cairo_stroke_preserve(cr);
    source(cr, w.colour);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  pango_font_description_free(desc);
  g_object_unref(layout);
  g_object_unref(ctx);
  return ok;
}

}  // namespace

bool paint(void* cairoContext, const Art& art, double w, double h, std::string& error) {
  cairo_t* cr = static_cast<cairo_t*>(cairoContext);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // Divides shown units back into picture units and flips y, so outlines can be built with y
  // upwards.
  cairo_scale(cr, 1 / art.sx, -1 / art.sy);
  for (const Piece& p : art.pieces) {
    // A translucent piece is painted opaque into a group and faded as a whole; otherwise its fill
    // would show through its shading and outline.
    bool group = p.alpha < 1;
    cairo_save(cr);
    // A clip piece may itself be clipped (a stripe on a jar in a card's window): clip by each.
    for (int c = p.clip; c >= 0; c = art.pieces[static_cast<size_t>(c)].clip) {
      cairo_new_path(cr);
      pathOf(cr, art.pieces[static_cast<size_t>(c)].poly, true);
      // Successive clips intersect, so the piece shows only where it lies inside each outline of
      // the chain.
      cairo_clip(cr);
    }
    if (group) cairo_push_group(cr);
    paintPiece(cr, p, art.lw);
    if (group) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, p.alpha);
    }
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // Runs after the transform is restored. The first text that fails ends the call with false, by
  // which time the shapes are already on the surface.
  for (const Words& t : art.texts)
    if (!paintWords(cr, t, art.lw, w, h, art.sx, art.sy, error)) return false;
  return true;
}

// Clearing the pointer makes a second call harmless and lets later text painting create a new map.
void shutdownText() {
  std::lock_guard<std::mutex> lock(textMutex());
  if (fontMap()) g_object_unref(fontMap());
  fontMap() = nullptr;
}

}  // namespace art
}  // namespace assetgen

// ---- Food forms ----

namespace assetgen {
namespace art {
namespace {

// Counts the edges crossed to the right of q; an odd number means inside. The unequal comparison
// counts a shared corner once and skips level edges, which would otherwise divide by zero.
bool insidePoly(const Poly& p, Pt q) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  return in;
}

// Where the segment a-b (a outside or inside, b the other) crosses the circle.
Pt crossing(Pt a, Pt b, Pt c, double r) {
  // Solves for the share t of the way from a to b at which the distance to c equals r. From (0,0)
  // to (10,0) with the circle at (10,0) and r = 4 the roots are 0.6 and 1.4, so t = 0.6. The
  // points must differ, which holds when only one is inside.
  Pt d = b - a, f = a - c;
  double A = d.x * d.x + d.y * d.y, B = 2 * (f.x * d.x + f.y * d.y), C = f.x * f.x + f.y * f.y - r * r;
  double disc = std::max(0.0, B * B - 4 * A * C);
  double s = std::sqrt(disc);
  double t1 = (-B - s) / (2 * A), t2 = (-B + s) / (2 * A);
  double t = (t1 >= 0 && t1 <= 1) ? t1 : t2;
  return lerp(a, b, std::clamp(t, 0.0, 1.0));
}

// Draws the pieces added since `first` (made in a frame of their own) as large as fits the box
// w x h at c, keeping their proportions.
void fitSince(Art& a, size_t first, Pt c, double w, double h) {
  Box b{1e18, 1e18, -1e18, -1e18};
  for (size_t i = first; i < a.pieces.size(); ++i) {
    Box q = bounds(a.pieces[i].poly);
    // A line reaches half its width beyond its path. Outline ink is not counted, so it may stick
    // out slightly beyond the box.
    double e = a.pieces[i].look == Look::Line ? a.pieces[i].width / 2 : 0;
    b = {std::min(b.x0, q.x0 - e), std::min(b.y0, q.y0 - e), std::max(b.x1, q.x1 + e), std::max(b.y1, q.y1 + e)};
  }
  // The tighter direction decides: drawings of 100 by 50 in a 40 by 40 box are scaled by 0.4.
  double k = std::min(w / std::max(1e-9, b.x1 - b.x0), h / std::max(1e-9, b.y1 - b.y0));
  Pt mid{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
  for (size_t i = first; i < a.pieces.size(); ++i) {
    Piece& p = a.pieces[i];
    p.poly = moved(scaled(moved(p.poly, mid * -1.0), k, k), c);
    // Lines keep a width of at least 1, so thin details survive strong shrinking.
    p.width = std::max(p.width * k, p.look == Look::Line ? 1.0 : 0.0);
  }
}

}  // namespace

Poly bitten(const Poly& p, Pt centre, double r) {
  const size_t n = p.size();
  if (n < 3) return p;
  std::vector<bool> in(n);
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) count += in[i] = std::hypot(p[i].x - centre.x, p[i].y - centre.y) < r;
  // The test looks at corner points only: a bite that contains none of them, or all of them,
  // leaves the outline as it was.
  if (count == 0 || count == n) return p;
  // The one run of points inside the disc: from `i0` to `i1`, walking forwards.
  size_t i0 = n, i1 = n;
  // The run may wrap past the end of the list, so neighbours are taken modulo n.
  for (size_t i = 0; i < n; ++i)
    if (in[i] && !in[(i + n - 1) % n]) i0 = i;
  for (size_t i = 0; i < n; ++i)
    if (in[i] && !in[(i + 1) % n]) i1 = i;
  size_t runs = 0;
  for (size_t i = 0; i < n; ++i) runs += in[i] && !in[(i + n - 1) % n];
  // One arc can replace only one run; if the disc cuts the outline in several places the shape is
  // returned whole.
  if (runs != 1) return p;
  Pt e = crossing(p[(i0 + n - 1) % n], p[i0], centre, r), x = crossing(p[i1], p[(i1 + 1) % n], centre, r);
  double ae = std::atan2(e.y - centre.y, e.x - centre.x), ax = std::atan2(x.y - centre.y, x.x - centre.x);
  // The arc from e to x that runs inside the outline.
  double ccw = std::fmod(ax - ae + 4 * kPi, 2 * kPi), cw = ccw - 2 * kPi;
  // Two arcs join the crossings, such as +90 and -270 degrees. The midpoint of the
  // counterclockwise one is tested, and if it lies outside the outline the other is taken.
  double sweep = insidePoly(p, polar(centre, r, ae + ccw / 2)) ? ccw : cw;
  Poly out;
  // Keeps the points after the bite round to those before it; the arc from entry to exit then
  // closes the gap.
  for (size_t k = (i1 + 1) % n; k != i0; k = (k + 1) % n) out.push_back(p[k]);
  int steps = std::max(6, static_cast<int>(std::fabs(sweep) * r / 3));
  for (int s = 0; s <= steps; ++s) out.push_back(polar(centre, r, ae + sweep * s / steps));
  return cleaned(out);
}

int vegetable(Art& a, int kind, Pt c, double w, double h, bool solid) {
  // Each kind is drawn in its own frame, roughly 100 units across, and fitted to the box at the
  // end. Only pieces from this index on are resized, so earlier drawing stays untouched.
  const size_t first = a.pieces.size();
  int body = -1;
  auto mark = [&](int piece) {
    if (solid) a.pieces[static_cast<size_t>(piece)].solid = true;
  };
  switch (kind) {
    case 1: {  // carrot: leaves first, the root over their feet
      const Pt tips[4] = {{-30, 44}, {-9, 50}, {11, 50}, {31, 41}};
      const Rgb greens[4] = {pal::lime, pal::leaf, pal::lime, pal::leaf};
      for (int i = 0; i < 4; ++i) mark(a.shape(leafShape({tips[i].x * 0.15, 12}, tips[i], 16), greens[i]));
      // A chunky root: a child knows a carrot by its taper, and a stubby one still tapers.
      body = a.shape(smooth({{12, 20}, {-12, 20}, {-23, 16}, {-25, 6}, {-17, -16}, {-8, -40}, {0, -50}, {8, -40}, {17, -16}, {25, 6}, {23, 16}}),
                     pal::carrot);
      mark(body);
      for (int i = 0; i < 4; ++i) {
        // `hw` follows the taper, from 0 at y = -50 to 25 at y = 6, so at y = -32 it is about 8.
        // Each mark starts 1 unit outside the edge and the clip trims it flush.
        double y = -32 + i * 12, side = i % 2 ? 1 : -1, hw = 25 * (y + 50) / 56;
        a.line({{side * (hw + 1), y}, {side * hw * 0.4, y - 2}}, 2.4, shadeOf(pal::carrot), false).clip(body);
      }
      break;
    }
    case 2: {  // onion
      const Rgb onion = mix(pal::purple, pal::strawberry, 0.35);
      mark(a.shape(leafShape({-1, 34}, {-11, 52}, 8), pal::leaf));
      mark(a.shape(leafShape({1, 34}, {9, 54}, 8), pal::lime));
      for (int i = 0; i < 5; ++i) {
        double x = -10 + i * 5;
        a.line(smoothOpen({{x, -41}, {x * 1.1 + (i - 2) * 0.6, -46}, {x * 1.25 + (i % 2 ? 2 : -2), -51}}), 2.2, shadeOf(pal::sand), false);
      }
      body = a.shape(smooth({{0, -44}, {22, -40}, {36, -20}, {34, 4}, {20, 22}, {8, 31}, {4, 38}, {-4, 38}, {-8, 31}, {-20, 22}, {-34, 4}, {-36, -20}, {-22, -40}}),
                     onion);
      mark(body);
      for (int s = -2; s <= 2; ++s)
        if (s != 0) a.line(smoothOpen({{s * 3.0, -42}, {s * 12.0, -8}, {s * 2.0, 34}}), 2.2, lightOf(onion), false).clip(body);
      break;
    }
    case 3: {  // potato
      const Rgb potato = mix(pal::sand, pal::wood, 0.5);
      // Fixed factors near 1 make the outline lumpy yet identical on each call.
      const double k[10] = {1, 0.95, 1.04, 0.97, 1.03, 0.96, 1.05, 0.98, 1.02, 0.95};
      std::vector<Pt> ctrl;
      for (int i = 0; i < 10; ++i) {
        double ang = 2 * kPi * i / 10;
        ctrl.push_back({46 * k[i] * std::cos(ang), 31 * k[i] * std::sin(ang)});
      }
      body = a.shape(turned(smooth(ctrl), 0.6), potato);
      mark(body);
      const Pt eyesAt[5] = {{-24, 6}, {-6, 16}, {14, 4}, {28, -8}, {-10, -14}};
      for (int i = 0; i < 5; ++i) {
        // The body was turned by 0.6, so the marks are turned by the same angle to keep their
        // places on it.
        Pt e = polar({0, 0}, std::hypot(eyesAt[i].x, eyesAt[i].y), std::atan2(eyesAt[i].y, eyesAt[i].x) + 0.6);
        a.line(arc(e, 3.4, 2.2, kPi * 1.1, kPi * 1.9), 2.2, shadeOf(potato), false).clip(body);
      }
      for (int i = 0; i < 4; ++i)
        a.flat(circle(polar({0, 0}, 14 + 8 * (i % 2), 0.8 + i * 1.7), 1.8), lightOf(potato)).clip(body);
      break;
    }
    case 4: {  // pumpkin: ribs are its lobes, back ones first, all sitting on one flat bottom
      const Rgb stemC = mix(pal::pine, pal::bark, 0.45);
      mark(a.shape(ribbon(smoothOpen({{0, 28}, {1, 38}, {6, 47}}), 11, 8), stemC));
      leaf(a, {5, 36}, {28, 47}, 13, pal::leaf, true);
      a.line(smoothOpen({{-3, 37}, {-11, 44}, {-18, 41}, {-16, 35}, {-11, 37}}), 2.2, pal::pine, false);
      const double lx[5] = {-30, 30, -15, 15, 0}, rx[5] = {20, 20, 20, 20, 17}, ry[5] = {31, 31, 35, 35, 37};
      for (int i = 0; i < 5; ++i) {
        // A centre at ry - 42 puts the bottom of each rib at -42 whatever its height, which gives
        // the flat base.
        int lobe = a.shape(ellipse({lx[i], ry[i] - 42}, rx[i], ry[i]), pal::pumpkin);
        mark(lobe);
        // The returned body is the front middle rib alone, so clipping to it covers only that rib.
        if (i == 4) body = lobe;
      }
      break;
    }
    default: {  // tomato
      body = a.shape(smooth({{0, 31}, {-18, 34}, {-40, 20}, {-46, -8}, {-32, -36}, {0, -44}, {32, -36}, {46, -8}, {40, 20}, {18, 34}}),
                     pal::tomato);
      mark(body);
      a.flat(ellipse({-22, 12}, 9, 5.5, 0.7), pal::white).alpha(0.55).clip(body);
      mark(a.shape(scaled(star({0, 33}, 24, 0.34, 5, 0.3), 1, 0.55, {0, 33}), pal::leaf));
      mark(a.shape(capsule({0, 35}, {3, 47}, 3.6), pal::pine));
      break;
    }
  }
  fitSince(a, first, c, w, h);
  return body;
}

// Built in a frame where the berry's tip is at -1, so r scales the whole drawing. The returned
// index is the berry itself, not its leaves or stem.
int strawberry(Art& a, Pt c, double r, bool ripe, double turn, bool solid) {
  const size_t first = a.pieces.size();
  const Rgb berry = ripe ? pal::strawberry : mix(pal::lime, pal::white, 0.3);
  const Rgb seed = ripe ? pal::butter : mix(pal::lime, pal::cream, 0.7);
  int body = a.shape(smooth({{0, -1}, {0.45, -0.58}, {0.74, 0.02}, {0.62, 0.52}, {0.26, 0.72}, {-0.26, 0.72}, {-0.62, 0.52}, {-0.74, 0.02}, {-0.45, -0.58}}),
                     berry)
                 .solid(solid);
  const Pt seeds[9] = {{-0.34, 0.36}, {0.02, 0.42}, {0.38, 0.34}, {-0.46, 0.02}, {-0.14, 0.08}, {0.2, 0.06}, {0.5, -0.02}, {-0.2, -0.3}, {0.16, -0.32}};
  // Seeds near the rim may hang over the edge, so they are clipped to the berry.
  for (const Pt& s : seeds) a.flat(ellipse(s, 0.055, 0.08), seed).clip(body);
  a.shape(scaled(star({0, 0.7}, 0.5, 0.36, 6, 0.25), 1, 0.55, {0, 0.7}), pal::leaf).solid(solid);
  a.shape(capsule({0, 0.74}, {0.06, 1.0}, 0.06), pal::pine);
  for (size_t i = first; i < a.pieces.size(); ++i) {
    Piece& p = a.pieces[i];
    // Scaling and turning are about the origin, so the move to c has to come last or the berry
    // would swing away from its place.
    p.poly = moved(turned(scaled(p.poly, r, r), turn), c);
  }
  return body;
}

}  // namespace art
}  // namespace assetgen
