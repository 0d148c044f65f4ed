// Scenery: skies, lands and hills, trees, bushes and branches, fences, houses, rooms and their
// furniture, windows, clouds, the sun and moon: what lies behind (or in front of) what a child
// touches. Scenery takes soft() colours and soft ink, and never hides a play object: where it is
// drawn above one, it leaves a gap or stays low (the two fronts below are examples).
//
// Many drawers here place things where a level puts its play objects; they say so with `at()`,
// which turns a design-space point (1024 x 768, y up) into the picture's own space, given where
// the level puts the picture.
#include <algorithm>
#include <cmath>
#include <functional>

#include "art_registry.h"

namespace assetgen {
namespace art {
namespace {

// ---- Small helpers ----

// A scenery piece: toned, with the calmer outline.
Ref S(Art& a, const Poly& p, Rgb c) { return a.shape(p, c).softInk(); }
Ref P(Art& a, const Poly& p, Rgb c) { return a.plain(p, c).softInk(); }

// A repeatable scatter: the same i and salt give the same number in 0..1.
double rnd(int i, int salt) {
  uint32_t x = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return (x & 0xffffff) / 16777216.0;
}

// The calmer outline of scenery on everything drawn since `first`; the kit's leaf and stem with it.
void softInkSince(Art& a, size_t first) {
  for (size_t i = first; i < a.pieces.size(); ++i) Ref(&a, static_cast<int>(i)).softInk();
}
void sleaf(Art& a, Pt base, Pt tip, double width, Rgb c, bool vein = true) {
  size_t first = a.pieces.size();
  leaf(a, base, tip, width, c, vein);
  softInkSince(a, first);
}
void sstem(Art& a, const std::vector<Pt>& path, double width, Rgb c) {
  size_t first = a.pieces.size();
  stem(a, path, width, c);
  softInkSince(a, first);
}

// Maps a point of the design space to a picture the level places with its centre at `centre`.
struct Place {
  Pt centre;
  Pt operator()(double X, double Y) const { return {X - centre.x, Y - centre.y}; }
};

// A smooth height profile through (x, y) points, flat beyond the ends.
std::function<double(double)> profile(std::vector<Pt> pts) {
  return [pts](double x) {
    if (x <= pts.front().x) return pts.front().y;
    for (size_t i = 1; i < pts.size(); ++i)
      if (x <= pts[i].x) {
        double t = (x - pts[i - 1].x) / std::max(1e-9, pts[i].x - pts[i - 1].x);
        t = t * t * (3 - 2 * t);
        return pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t;
      }
    return pts.back().y;
  };
}

// A bush outline: closed down to `base`, its top a row of rounded lumps `bump` wide standing
// `bumpH` above the profile `top`.
Poly scallops(double x0, double x1, double base, const std::function<double(double)>& top, double bump, double bumpH) {
  Poly p{{x0, base}, {x1, base}};
  int n = std::max(1, static_cast<int>(std::ceil((x1 - x0) / bump)));
  double step = (x1 - x0) / n;
  for (int i = n - 1; i >= 0; --i) {
    double xa = x0 + step * i;
    double hk = bumpH * (0.75 + 0.5 * rnd(i, static_cast<int>(x0 + x1)));
    for (int k = 12; k >= 0; --k) {
      double t = k / 12.0;
      double x = xa + step * t;
      p.push_back({x, top(x) + hk * std::pow(std::sin(kPi * t), 0.7)});
    }
  }
  return cleaned(p);
}

// Sky bands from `low` at y0 to `top` at y1: each band runs to the top, so no seams show.
void sky(Art& a, double x0, double y0, double x1, double y1, Rgb low, Rgb top, int n = 14) {
  for (int i = 0; i < n; ++i) a.flat(rect(x0, y0 + (y1 - y0) * i / n, x1, y1), mix(low, top, i / (n - 1.0)));
}

// Little tufts of grass strewn over a band (x0..x1, y0..y1) of a meadow.
void tufts(Art& a, double x0, double x1, double y0, double y1, Rgb c, int count, int salt) {
  for (int i = 0; i < count; ++i) {
    Pt q{x0 + (x1 - x0) * (i + rnd(i, salt)) / count, y0 + (y1 - y0) * rnd(i, salt + 1)};
    a.line(smoothOpen({q + Pt{-7, 1}, q + Pt{-3, 8}, q}), 2, c, false);
    a.line(smoothOpen({q, q + Pt{3, 10}, q + Pt{8, 2}}), 2, c, false);
  }
}

// A far line of trees and hedges: one soft silhouette with round tops.
void treeLine(Art& a, double x0, double x1, double base, const std::function<double(double)>& top, Rgb c, int salt) {
  // Where the line ends inside the picture it comes down round, not in a straight cut.
  auto ramp = [&](double x) {
    double d = std::min(x0 > -a.W / 2 ? x - x0 : 1e9, x1 < a.W / 2 ? x1 - x : 1e9);
    double t = std::clamp(d / 70.0, 0.0, 1.0);
    return t * t * (3 - 2 * t);
  };
  P(a, scallops(x0, x1, base, [&](double x) { return base + (top(x) + 10 * std::sin(x * 0.05 + salt) - base) * ramp(x); }, 58, 22), c);
}

// A picture-book cloud inside the half extents w x h, flat-ish at the bottom.
Poly cloudShape(Pt c, double w, double h) {
  return puffs({c + Pt{-0.62 * w, -0.28 * h}, c + Pt{-0.22 * w, 0.1 * h}, c + Pt{0.26 * w, 0.08 * h},
                c + Pt{0.64 * w, -0.26 * h}, c + Pt{0, -0.42 * h}, c + Pt{-0.38 * w, -0.44 * h}, c + Pt{0.38 * w, -0.44 * h}},
               {0.56 * h, 0.84 * h, 0.82 * h, 0.58 * h, 0.56 * h, 0.54 * h, 0.54 * h});
}

// A white cloud in the sky of a scene.
Ref cloud(Art& a, Pt c, double w, double h) { return S(a, cloudShape(c, w, h), pal::white); }

// A tree: a trunk from `base` up into a scalloped crown. Returns the crown's piece.
int treeAt(Art& a, Pt base, Pt crown, double rx, double ry, double trunk, Rgb leaves, Rgb bark, int lobes = 9) {
  bark = mix(bark, pal::bark, 0.35);
  S(a, taper(base, crown, trunk * 0.5, trunk * 0.3), bark).solid();
  // Two boughs that disappear into the crown.
  Pt fork = lerp(base, crown, 0.55);
  S(a, taper(fork, fork + Pt{-rx * 0.45, ry * 0.35}, trunk * 0.22, trunk * 0.1), bark);
  S(a, taper(fork, fork + Pt{rx * 0.4, ry * 0.42}, trunk * 0.2, trunk * 0.1), bark);
  int c = S(a, blob(crown, rx, ry, lobes, 0.09, 0.3), leaves).solid();
  // Clumps of leaves: lit ones towards the top left, little curls of shade towards the bottom right.
  for (int i = 0; i < 3; ++i) {
    Pt q = crown + Pt{rx * (-0.42 + 0.3 * i), ry * (0.42 - 0.12 * i - 0.2 * (i == 2))};
    a.flat(ellipse(q, rx * 0.24, ry * 0.16, 0.3), lightOf(leaves)).alpha(0.5).clip(c);
  }
  for (int i = 0; i < 3; ++i) {
    Pt q = crown + Pt{rx * (0.55 * std::cos(-0.35 - i * 0.7)), ry * (0.6 * std::sin(-0.35 - i * 0.7))};
    a.flat(ellipse(q, rx * 0.2, ry * 0.12, 0.4 - i * 0.3), shadeOf(leaves)).alpha(0.35).clip(c);
  }
  return c;
}

void fruitOn(Art& a, int crown, Pt c, double rx, double ry, double r, Rgb colour, int count, int salt) {
  for (int i = 0; i < count; ++i) {
    double ang = 2 * kPi * (i + 0.35 * rnd(i, salt)) / count;
    double k = 0.35 + 0.45 * rnd(i, salt + 7);
    Pt q = c + Pt{rx * k * std::cos(ang), ry * k * std::sin(ang)};
    P(a, circle(q, r), colour).clip(crown);
    a.flat(circle(q + Pt{-r * 0.35, r * 0.35}, r * 0.28), pal::white).alpha(0.6).clip(crown);
  }
}

// Pointed pickets with two rails behind, from x0 to x1, standing on y0 with tips at y1.
void pickets(Art& a, double x0, double x1, double y0, double y1, double pw, double gap, Rgb c) {
  const double h = y1 - y0;
  S(a, rect(x0, y0 + h * 0.22, x1, y0 + h * 0.36), shadeOf(c));
  S(a, rect(x0, y0 + h * 0.6, x1, y0 + h * 0.74), shadeOf(c));
  int n = std::max(1, static_cast<int>((x1 - x0 + gap) / (pw + gap)));
  double step = (x1 - x0 - pw) / std::max(1, n - 1);
  for (int i = 0; i < n; ++i) {
    double x = x0 + i * step;
    S(a, rounded({{x, y0}, {x + pw, y0}, {x + pw, y1 - pw * 0.55}, {x + pw / 2, y1}, {x, y1 - pw * 0.55}}, pw * 0.18), c);
  }
}

// ---- Flowers ----

// A flower head of kind k (1 tulip, 2 daisy, 3 bells, 4 five round petals, 5 rose, 6 sunflower).
void flowerHead(Art& a, int kind, Pt c, double r, Rgb petals) {
  switch (kind) {
    case 1: {  // tulip: a cup of three petals
      S(a, leafShape(c + Pt{0, -r * 0.8}, c + Pt{-r * 0.75, r * 0.95}, r * 0.9, 0.05), shadeOf(petals));
      S(a, leafShape(c + Pt{0, -r * 0.8}, c + Pt{r * 0.75, r * 0.95}, r * 0.9, -0.05), shadeOf(petals));
      S(a, smooth({c + Pt{0, -r * 0.85}, c + Pt{r * 0.62, -r * 0.35}, c + Pt{r * 0.5, r * 0.75}, c + Pt{0, r * 0.35},
                   c + Pt{-r * 0.5, r * 0.75}, c + Pt{-r * 0.62, -r * 0.35}}),
        petals);
      break;
    }
    case 2:  // daisy
      for (int i = 0; i < 10; ++i) {
        double ang = 2 * kPi * i / 10;
        P(a, ellipse(polar(c, r * 0.58, ang), r * 0.42, r * 0.2, ang), petals);
      }
      S(a, circle(c, r * 0.34), pal::yellow);
      break;
    case 3:  // three bells on a bent stalk
      for (int i = -1; i <= 1; ++i) {
        Pt b = c + Pt{i * r * 0.62, -std::abs(i) * r * 0.3};
        S(a, smooth({b + Pt{0, r * 0.45}, b + Pt{r * 0.38, r * 0.1}, b + Pt{r * 0.45, -r * 0.42}, b + Pt{0, -r * 0.3},
                     b + Pt{-r * 0.45, -r * 0.42}, b + Pt{-r * 0.38, r * 0.1}}),
          petals);
      }
      break;
    case 5: {  // rose: a round bloom with a spiral
      S(a, blob(c, r * 0.95, r * 0.9, 6, 0.12), petals);
      a.line(smoothOpen({c + Pt{r * 0.5, 0}, c + Pt{r * 0.2, r * 0.45}, c + Pt{-r * 0.35, r * 0.3}, c + Pt{-r * 0.3, -r * 0.2},
                         c + Pt{r * 0.15, -r * 0.25}, c + Pt{r * 0.12, r * 0.1}}),
             std::max(1.5, r * 0.1), shadeOf(petals), false);
      break;
    }
    case 6:  // sunflower
      for (int i = 0; i < 14; ++i) {
        double ang = 2 * kPi * i / 14;
        P(a, leafShape(polar(c, r * 0.35, ang), polar(c, r, ang), r * 0.3), petals);
      }
      S(a, circle(c, r * 0.46), soft(pal::bark));
      for (int i = 0; i < 7; ++i) a.flat(circle(polar(c, r * 0.24 * (i % 2 + 0.4), i * 2.2), r * 0.05), shadeOf(pal::bark));
      break;
    default:  // five round petals
      for (int i = 0; i < 5; ++i) P(a, circle(polar(c, r * 0.55, kPi / 2 + 2 * kPi * i / 5), r * 0.45), petals);
      S(a, circle(c, r * 0.36), pal::yellow);
      break;
  }
}

// A flower standing on `base` with its head at `head`: stem, two leaves, head.
void flowerPlant(Art& a, int kind, Pt base, Pt head, double r, Rgb petals, Rgb stemC) {
  double len = head.y - base.y;
  sstem(a, {base, base + Pt{r * 0.12, len * 0.5}, head}, std::max(2.0, r * 0.22), stemC);
  sleaf(a, base + Pt{0, len * 0.18}, base + Pt{-r * 1.05, len * 0.5}, r * 0.55, stemC);
  sleaf(a, base + Pt{r * 0.08, len * 0.32}, base + Pt{r * 1.0, len * 0.62}, r * 0.5, stemC);
  flowerHead(a, kind, head, r, petals);
}

// Little blossoms strewn over a bush.
void blossoms(Art& a, int clipTo, double x0, double x1, std::function<double(double)> y, double r, int count, int salt) {
  auto bright = [](Rgb c) { return mix(c, soft(c), 0.4); };
  const Rgb colours[] = {bright(pal::pink), bright(pal::yellow), pal::white, bright(pal::lilac), bright(pal::red)};
  for (int i = 0; i < count; ++i) {
    double x = x0 + (x1 - x0) * (i + 0.2 + 0.6 * rnd(i, salt)) / count;
    Pt c{x, y(x) - r * (0.5 + 1.5 * rnd(i, salt + 3))};
    size_t first = a.pieces.size();
    double rr = r * (0.85 + 0.3 * rnd(i, salt + 5));
    if (rr < 7) {
      // Far away: a dot of petals, no outline.
      for (int k = 0; k < 5; ++k) a.flat(circle(polar(c, rr * 0.55, kPi / 2 + 2 * kPi * k / 5), rr * 0.5), colours[(i + salt) % 5]);
      a.flat(circle(c, rr * 0.35), pal::yellow);
    } else {
      flowerHead(a, 4, c, rr, colours[(i + salt) % 5]);
    }
    if (clipTo >= 0) a.clipSince(first, clipTo);
  }
}

// ---- The sun, the moon, clouds ----

// The sun's face: a character, so it has eyes (open 1, half 0.5, closed 0 for its blink).
void sunFace(Art& a, Pt c, double r, double open) {
  const Rgb face = mix(pal::sun, soft(pal::sun), 0.25);
  a.shape(circle(c, r), face).ink(mix(pal::ink, pal::orange, 0.5)).solid();
  eyes(a, c + Pt{0, r * 0.14}, r * 0.17, r * 0.66, {0, 0}, open, face);
  smile(a, c - Pt{0, r * 0.24}, r * 0.62, r * 0.2);
  cheeks(a, c - Pt{0, r * 0.16}, r * 1.08, r * 0.15);
}

// Short flames round a clear middle: the ring that turns round the sun's face (the face sits
// in the middle; a ray hanging from the sun shows through most of the ring).
void drawSunRing(Art& a) {
  const double R = std::min(a.A, a.B);
  const Rgb c = mix(pal::yellow, pal::orange, 0.25), ink = mix(pal::ink, pal::orange, 0.5);
  for (int i = 0; i < 12; ++i) {
    double ang = 2 * kPi * i / 12, half = 0.1;
    double tip = i % 2 ? R : R * 0.86;
    a.shape(rounded({polar({0, 0}, R * 0.74, ang - half), polar({0, 0}, tip, ang), polar({0, 0}, R * 0.74, ang + half)}, 2), c)
        .ink(ink);
  }
  a.shape(band({0, 0}, R * 0.665, R * 0.76, 0, 2 * kPi), mix(pal::sun, pal::yellow, 0.5)).ink(ink);
}

// Long pale beams behind the sun (they turn).
void drawSunRays(Art& a) {
  const double R = std::min(a.A, a.B);
  for (int i = 0; i < 16; ++i) {
    double ang = 2 * kPi * i / 16, half = i % 2 ? 0.07 : 0.1;
    double tip = i % 2 ? R * 0.82 : R;
    S(a, rounded({polar({0, 0}, R * 0.3, ang - half * 2), polar({0, 0}, tip, ang), polar({0, 0}, R * 0.3, ang + half * 2)}, 3),
      soft(pal::butter));
  }
}

void drawSunBlink(Art& a) {
  // Frames 1, 2, 3: open, half shut, shut.
  double open = 1 - a.t();
  sunFace(a, {0, 0}, std::min(a.A, a.B), open < 0.25 ? 0 : open);
}

// A whole sun: flames round a face.
void drawSun(Art& a) {
  const double R = std::min(a.A, a.B);
  const Rgb c = mix(pal::yellow, pal::orange, 0.2), ink = mix(pal::ink, pal::orange, 0.5);
  a.shape(star({0, 0}, R, 0.8, 14, 0.1), c).ink(ink);
  sunFace(a, {0, 0}, R * 0.74, 1);
}

// A sun ray the child pulls from the sun down to a plant: thin at the sun, broad where it shines.
void drawSunRay(Art& a) {
  const Pt top{0, a.B - 1}, tip{0, -a.B + a.A * 0.95};
  const Rgb ink = mix(pal::ink, pal::orange, 0.55);
  a.shape(taper(top, tip, a.A * 0.22, a.A * 0.95), mix(pal::sun, pal::butter, 0.35)).ink(ink).solid();
  a.flat(taper(top + Pt{0, -a.B * 0.1}, tip + Pt{0, a.A * 0.1}, a.A * 0.06, a.A * 0.4), pal::cream).alpha(0.8);
  glint(a, tip + Pt{-a.A * 0.25, a.A * 0.1}, a.A * 0.55);
}

void drawMoon(Art& a) {
  const double R = std::min(a.A, a.B);
  const Pt o{0, 0}, ic{R * 0.52, R * 0.14};
  const double r2 = R * 0.82;
  // The crescent: the outer circle's left side, then the inner circle's left side back.
  double d = std::hypot(ic.x, ic.y), base = std::atan2(ic.y, ic.x);
  double xi = (R * R - r2 * r2 + d * d) / (2 * d), yi = std::sqrt(std::max(0.0, R * R - xi * xi));
  double th = std::atan2(yi, xi), phi = std::atan2(yi, xi - d);
  Poly cres;
  for (int i = 0; i <= 40; ++i) cres.push_back(polar(o, R, base + th + (2 * kPi - 2 * th) * i / 40));
  for (int i = 0; i <= 40; ++i) cres.push_back(polar(ic, r2, base + 2 * kPi - phi - (2 * kPi - 2 * phi) * i / 40));
  const Rgb moon = rgb(0xfbf1b8);
  a.shape(cleaned(cres), moon).ink(mix(pal::ink, pal::navy, 0.4)).solid();
  // A sleepy face on its inner side.
  Pt eye{-R * 0.5, R * 0.12};
  a.line(arc(eye + Pt{0, R * 0.06}, R * 0.13, R * 0.08, kPi * 1.15, kPi * 1.85), std::max(1.5, R * 0.05), pal::ink, false);
  a.flat(ellipse(eye + Pt{R * 0.03, -R * 0.2}, R * 0.09, R * 0.06), pal::blush).alpha(0.6);
  a.line(arc({-R * 0.42, -R * 0.35}, R * 0.1, R * 0.07, kPi * 1.2, kPi * 1.9), std::max(1.5, R * 0.04), pal::ink, false);
}

// Clouds. One outline for every colour, so the white overlay of a rain cloud covers it exactly.
void drawCloud(Art& a) {
  const std::string& k = a.arg;
  Rgb c = soft(pal::cloud);
  if (k == "white") c = pal::white;
  if (k == "soft") c = mix(pal::white, pal::skyLow, 0.25);
  if (k == "rain") c = mix(pal::iron, pal::navy, 0.25);  // the one a child drags: full colour
  if (k == "grey") c = soft(mix(pal::iron, pal::navy, 0.2));
  Poly body = cloudShape({0, -a.B * 0.02}, a.A, a.B);
  int b = a.shape(body, c).ink(k == "rain" ? pal::ink : mix(pal::ink, c, 0.45)).solid();
  // A brighter puff on top gives it body.
  a.flat(ellipse({-a.A * 0.18, a.B * 0.35}, a.A * 0.28, a.B * 0.2, 0.15), lightOf(c)).alpha(0.7).clip(b);
}

// The rain that falls from a dragged cloud: a see-through curtain of drops.
void drawRainCurtain(Art& a) {
  const double w = a.A, h = a.B;
  const Rgb rain = soft(pal::water);
  // A faint veil, thinning towards the ground, and the drops falling through it.
  Poly veil = smooth({{-w * 0.8, h}, {w * 0.8, h}, {w * 0.72, 0}, {w * 0.55, -h * 0.85}, {0, -h * 0.98}, {-w * 0.55, -h * 0.85}, {-w * 0.72, 0}});
  a.flat(veil, rain).alpha(0.18);
  a.flat(scaled(veil, 0.7, 0.75, {0, h}), rain).alpha(0.14);
  for (int i = 0; i < 26; ++i) {
    double u = rnd(i, 11), v = rnd(i, 12);
    double spread = 0.75 - 0.25 * v;
    Pt p{-w * spread + 2 * w * spread * u, h * 0.9 - h * 1.75 * v};
    if (i % 3 == 0)
      a.shape(teardrop(p + Pt{0, 11}, p, 5.5), mix(pal::water, pal::white, 0.2)).ink(mix(pal::blue, pal::water, 0.3));
    else
      a.line({p + Pt{1.2, 8}, p - Pt{1.2, 8}}, 3, pal::water, false).alpha(0.8);
  }
}

void drawRainShadow(Art& a) {
  a.flat(ellipse({0, 0}, a.A, a.B), mix(pal::navy, pal::pine, 0.5)).alpha(0.3);
  a.flat(ellipse({0, 0}, a.A * 0.7, a.B * 0.65), mix(pal::navy, pal::pine, 0.5)).alpha(0.25);
}


// ---- Trees, houses, fences, flowers (several screens) ----

void drawTree(Art& a) {
  const std::string& k = a.arg;
  const double A = a.A, B = a.B;
  const Rgb leafC = soft(pal::leaf), dark = mix(soft(pal::pine), soft(pal::leaf), 0.4), bark = soft(pal::bark);
  if (k == "apple") {
    // The title's tree 1: its crown keeps right of and below the sun.
    Pt c{A * 0.23, B * 0.27};
    int crown = treeAt(a, {A * 0.1, -B}, c, A * 0.77, B * 0.59, 30, leafC, bark);
    fruitOn(a, crown, c, A * 0.72, B * 0.55, 7.5, soft(pal::red), 9, 3);
  } else if (k == "poplar") {
    // The title's tree 2 stands behind the house: its trunk and most of its crown right of it.
    treeAt(a, {A * 0.37, -B}, {A * 0.37, B * 0.2}, A * 0.61, B * 0.77, 28, dark, bark, 11);
  } else if (k == "orange") {
    Pt c{0, B * 0.26};
    int crown = treeAt(a, {0, -B}, c, A * 0.92, B * 0.66, 34, leafC, bark);
    fruitOn(a, crown, c, A * 0.85, B * 0.6, 9, soft(pal::orange), 10, 5);
  } else if (k == "oak") {
    treeAt(a, {0, -B}, {0, B * 0.24}, A * 0.93, B * 0.71, 38, mix(leafC, dark, 0.3), bark, 7);
  } else if (k == "big1" || k == "big2") {
    Pt c{0, B * 0.2};
    int crown = treeAt(a, {0, -B}, c, A * 0.97, B * 0.77, 92, k == "big1" ? leafC : dark, bark, 10);
    if (k == "big2") fruitOn(a, crown, c, A * 0.88, B * 0.7, 16, soft(pal::red), 12, 9);
    else {
      blossoms(a, crown, -A * 0.75, A * 0.7, [&](double x) { return c.y + B * (0.42 + 0.18 * std::sin(x * 0.04)); }, 13, 5, 4);
      blossoms(a, crown, -A * 0.7, A * 0.75, [&](double x) { return c.y + B * (0.05 + 0.2 * std::cos(x * 0.05)); }, 13, 5, 5);
    }
  } else if (k == "web") {
    // Level 10's tree: the web hangs in front of its crown, which is dark enough for white silk.
    Pt c{0, B * 0.38};
    treeAt(a, {0, -B}, c, A * 0.98, B * 0.6, 110, mix(dark, pal::pine, 0.25), bark, 11);
  } else {
    a.error = "scenery.tree: unknown tree '" + k + "'";
  }
}

// A cottage: walls, roof, chimney, a door and two windows.
void cottage(Art& a, double A, double B, Rgb wallC, Rgb roofC) {
  S(a, rect(A * 0.42, B * 0.3, A * 0.62, B * 0.92), soft(pal::red)).solid();
  S(a, rrect(A * 0.38, B * 0.86, A * 0.66, B * 0.98, 3), shadeOf(soft(pal::red)));
  S(a, rect(-A * 0.8, -B, A * 0.8, B * 0.16), wallC).solid();
  S(a, rounded({{-A, B * 0.06}, {A, B * 0.06}, {A * 0.13, B * 0.97}, {-A * 0.13, B * 0.97}}, 7), roofC).solid();
  // Roof tiles: a few rows of scallops.
  for (int row = 0; row < 3; ++row) {
    double y = B * (0.28 + 0.22 * row), half = A * (0.83 - 0.25 * row);
    a.line(smoothOpen({{-half, y}, {-half * 0.5, y - 4}, {0, y}, {half * 0.5, y - 4}, {half, y}}), 2, shadeOf(roofC), false);
  }
  P(a, circle({0, B * 0.5}, B * 0.13), soft(pal::sky));
  a.line({{-B * 0.13, B * 0.5}, {B * 0.13, B * 0.5}}, 2, pal::white, false);
  // Door with a knob; windows with a cross and a flower box.
  S(a, rrect(-A * 0.19, -B, A * 0.19, -B * 0.22, A * 0.18), soft(pal::wood));
  a.flat(circle({A * 0.1, -B * 0.62}, 3), soft(pal::yellow));
  for (int s = -1; s <= 1; s += 2) {
    Pt w{s * A * 0.5, -B * 0.42};
    P(a, rrect(w.x - A * 0.17, w.y - B * 0.17, w.x + A * 0.17, w.y + B * 0.19, 4), mix(pal::sky, pal::white, 0.3));
    a.line({{w.x, w.y - B * 0.17}, {w.x, w.y + B * 0.19}}, 2.5, pal::white, false);
    a.line({{w.x - A * 0.17, w.y + B * 0.01}, {w.x + A * 0.17, w.y + B * 0.01}}, 2.5, pal::white, false);
    S(a, rrect(w.x - A * 0.2, w.y - B * 0.28, w.x + A * 0.2, w.y - B * 0.18, 2), soft(pal::wood));
    for (int f = -1; f <= 1; ++f) a.flat(circle({w.x + f * A * 0.12, w.y - B * 0.17}, 4), f ? soft(pal::pink) : soft(pal::yellow));
  }
}

void drawHouse(Art& a) {
  if (a.arg == "grow")
    cottage(a, a.A, a.B, mix(pal::cream, pal::butter, 0.55), soft(mix(pal::red, pal::orange, 0.45)));
  else
    cottage(a, a.A, a.B, mix(pal::cream, pal::rose, 0.35), soft(pal::red));
}

void drawFence(Art& a) {
  const std::string& k = a.arg;
  if (k == "picket") {
    pickets(a, -a.A, a.A, -a.B, a.B, 24, 10, mix(pal::cream, pal::white, 0.4));
  } else if (k == "shadow") {
    // Under a fence: the shadows of its pickets on the grass.
    const Rgb dark = mix(pal::pine, pal::navy, 0.3);
    a.flat(rrect(-a.A, -a.B, a.A, a.B * 0.2, a.B * 0.6), dark).alpha(0.28);
    for (int i = 0; i < 8; ++i) {
      double x = -a.A + a.A * 2 * (i + 0.5) / 8;
      a.flat({{x - 10, a.B * 0.1}, {x + 12, a.B * 0.1}, {x + 6, a.B}, {x - 4, a.B}}, dark).alpha(0.2);
    }
  } else {
    a.error = "scenery.fence: unknown fence '" + k + "'";
  }
}

// A garden flower standing on the bottom of its picture; the row's fill= is its colour.
void drawFlower(Art& a) {
  int kind = std::clamp(a.argInt(4), 1, 6);
  Rgb c = a.fill(pal::pink);
  c = mix(c, soft(c), 0.35);
  double r = a.A * 0.86;
  flowerPlant(a, kind, {0, -a.B}, {0, a.B - r * 1.02}, r, c, soft(pal::leaf));
}

// ---- The title ----

// The title's sky, 1540 high: the upper half behind the title, the lower half behind the garden
// (the screen pans down to it), with the trees whose tap boxes stand at x 34, 130, 926 and 1016.
// Its picture space is the title's world space, x less 512.
void drawTitleSky(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 0}};
  a.flat(rect(-w, -h, w, h), pal::skyLow);
  sky(a, -w, -330, w, h, pal::skyLow, mix(pal::skyTop, pal::sky, 0.35), 20);
  // Birds high up.
  for (int i = 0; i < 3; ++i) {
    Pt b = at(640 + 70 * i, 590 + 35 * (i % 2));
    a.line(smoothOpen({b + Pt{-11, 3}, b + Pt{-5, 4}, b}), 2.5, soft(pal::navy), false);
    a.line(smoothOpen({b, b + Pt{5, 4}, b + Pt{11, 3}}), 2.5, soft(pal::navy), false);
  }
  P(a, ridge(-w, w, -h, {at(0, -258), at(200, -236), at(430, -266), at(650, -240), at(860, -256), at(1024, -238)}), pal::hillFar);
  const Rgb far = mix(soft(pal::leaf), pal::hillFar, 0.3), farDark = mix(soft(pal::pine), pal::hillFar, 0.25);
  treeAt(a, at(130, -330), at(130, -200), 62, 68, 18, farDark, soft(pal::bark));
  treeAt(a, at(926, -330), at(926, -198), 64, 72, 18, farDark, soft(pal::bark));
  treeAt(a, at(34, -330), at(34, -190), 76, 80, 22, far, soft(pal::bark));
  treeAt(a, at(1016, -330), at(1016, -186), 78, 80, 22, far, soft(pal::bark));
}

// The meadow the house and trees stand on (centre (512, -430)).
void drawTitleLand(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  int land = S(a, ridge(-w - 4, w + 4, -h - 4, {{-w * 0.6, h - 8}, {-w * 0.1, h - 3}, {w * 0.4, h - 10}, {w * 0.8, h - 4}}), pal::grass);
  a.flat(ellipse({-w * 0.45, h * 0.45}, w * 0.5, h * 0.22), lightOf(pal::grass)).alpha(0.4).clip(land);
  a.flat(ellipse({w * 0.55, h * 0.35}, w * 0.45, h * 0.2), lightOf(pal::grass)).alpha(0.35).clip(land);
  size_t first = a.pieces.size();
  for (int i = 0; i < 16; ++i) {
    Pt q{-w + a.W * (i + rnd(i, 23)) / 16, h * (0.35 + 0.4 * rnd(i, 24))};
    a.line(smoothOpen({q + Pt{-6, 0}, q + Pt{-3, 8}, q}), 2, shadeOf(pal::grass), false);
    a.line(smoothOpen({q, q + Pt{3, 9}, q + Pt{7, 1}}), 2, shadeOf(pal::grass), false);
  }
  blossoms(a, -1, -w * 0.95, w * 0.95, [&](double x) { return h * (0.5 + 0.15 * std::sin(x * 0.03)); }, 5, 14, 2);
  a.clipSince(first, land);
}

// The vegetable garden in front of the house (centre (512, -540)): beds of lettuces, carrot tops
// and sprouts, calm behind the buttons that come to stand on it.
void drawTitleFarm(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  int ground = S(a, ridge(-w - 4, w + 4, -h - 4, {{-w * 0.5, h - 6}, {w * 0.2, h - 2}, {w * 0.7, h - 7}}), pal::meadow);
  const Rgb bed = mix(pal::earth, soft(pal::soil), 0.35);
  const double beds[] = {h * 0.62, h * 0.22, -h * 0.2, -h * 0.6};
  for (int b = 0; b < 4; ++b) {
    double y = beds[b];
    Poly path = smoothOpen({{-w * 1.1, y}, {-w * 0.4, y + 5}, {w * 0.3, y + 3}, {w * 1.1, y}});
    int bd = S(a, ribbon(path, 34, 34), bed).clip(ground);
    a.flat(ribbon(moved(path, {0, 8}), 10, 10), lightOf(bed)).alpha(0.5).clip(bd);
    int n = 19;
    for (int i = 0; i < n; ++i) {
      double x = -w * 0.92 + w * 1.84 * (i + 0.5) / n;
      Pt p{x, y + 4};
      if (b % 3 == 0) {
        S(a, blob(p + Pt{0, 6}, 12, 10, 6, 0.18, i), soft(pal::lime)).clip(ground);
        a.flat(circle(p + Pt{0, 7}, 5), lightOf(soft(pal::lime))).clip(ground);
      } else if (b % 3 == 1) {
        for (int l = -1; l <= 1; ++l) a.line({p, p + Pt{l * 7.0, 17 - std::abs(l) * 3.0}}, 3, soft(pal::leaf)).clip(ground);
        a.flat(ellipse(p + Pt{0, -2}, 5, 3), soft(pal::carrot)).clip(ground);
      } else {
        sleaf(a, p, p + Pt{-10, 12}, 8, soft(pal::leaf), false);
        sleaf(a, p, p + Pt{10, 13}, 8, soft(pal::lime), false);
      }
    }
  }
}

// The bushes along the bottom of the garden (centre (512, -680)); flower 5 stands in front.
void drawTitleFrontBush(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  const Rgb back = mix(soft(pal::pine), soft(pal::leaf), 0.5), front = soft(pal::leaf), light = mix(front, soft(pal::lime), 0.4);
  auto backTop = profile({{-w, h * 0.45}, {-w * 0.5, h * 0.62}, {0, h * 0.48}, {w * 0.5, h * 0.66}, {w, h * 0.5}});
  S(a, scallops(-w - 4, w + 4, -h - 4, backTop, 110, 22), back);
  // Round bushes side by side, each of a few puffs, some with flowers.
  for (int i = 0; i < 7; ++i) {
    double x = -w + 40 + (a.W - 80) * i / 6.0 + 20 * (rnd(i, 61) - 0.5);
    double r = 58 + 16 * rnd(i, 62), top = h * (0.12 + 0.3 * rnd(i, 63));
    Pt c{x, top - r};
    Poly bush = puffs({c + Pt{-r * 0.75, -r * 0.35}, c, c + Pt{r * 0.75, -r * 0.3}, c + Pt{0, -r * 0.8}},
                      {r * 0.7, r, r * 0.72, r * 0.9});
    int b = S(a, bush, i % 2 ? light : front);
    a.flat(ellipse(c + Pt{-r * 0.3, r * 0.45}, r * 0.35, r * 0.2, 0.3), lightOf(i % 2 ? light : front)).alpha(0.5).clip(b);
    if (i % 3 != 1) blossoms(a, b, x - r * 0.8, x + r * 0.8, [&](double xx) { return top - 6 - std::abs(xx - x) * 0.25; }, 8, 4, 70 + i);
  }
}

// The green underside of the title's cloud garden: leafy lumps and a few short vines with
// flowers show below the cloud, like a little floating island.
void drawTitleHanging(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb vine = soft(pal::pine), leafC = soft(pal::leaf), leafC2 = soft(pal::lime);
  const Rgb tips[] = {soft(pal::pink), soft(pal::yellow), pal::white, soft(pal::lilac)};
  for (int i = 0; i < 5; ++i) {
    double x = -A * 0.62 + A * 1.24 * i / 4;
    Pt top{x, 0}, end{x + (i % 2 ? 8 : -8), -B * (0.8 + 0.18 * rnd(i, 21))};
    Poly path = smoothOpen({top, lerp(top, end, 0.5) + Pt{i % 2 ? -5.0 : 5.0, 0}, end});
    a.line(path, 3.5, vine).softInk();
    Pt p = path[path.size() * 2 / 3];
    sleaf(a, p, p + Pt{i % 2 ? 14.0 : -14.0, -5}, 9, leafC2, false);
    flowerHead(a, 4, end, 8, tips[i % 4]);
  }
  auto bottom = profile({{-A, B * 0.05}, {-A * 0.5, -B * 0.25}, {0, -B * 0.4}, {A * 0.5, -B * 0.25}, {A, B * 0.05}});
  S(a, scallops(-A * 0.92, A * 0.92, B, bottom, 46, -14), mix(leafC, soft(pal::pine), 0.3));
  auto inner = [&](double x) { return bottom(x) + 12; };
  int g = S(a, scallops(-A * 0.8, A * 0.8, B, inner, 40, -12), leafC);
  for (int i = 0; i < 9; ++i) {
    double x = -A * 0.7 + A * 1.4 * i / 8;
    sleaf(a, {x, inner(x) + 6}, {x + (i % 2 ? 12.0 : -12.0), inner(x) - 16}, 11, i % 2 ? leafC2 : leafC, false);
  }
  (void)g;
}

// Leaves peeking out from behind the title cloud, fanned like a crown.
void drawTitleSprigs(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb cs[] = {soft(pal::leaf), soft(pal::lime), mix(soft(pal::pine), soft(pal::leaf), 0.5)};
  for (int i = 0; i < 11; ++i) {
    double u = (i + 0.5) / 11;
    Pt base{-A * 0.8 + A * 1.6 * u, -B * 0.5};
    double ang = kPi / 2 + (0.5 - u) * 1.5;
    double len = B * (1.05 + 0.35 * rnd(i, 31)) * (1 - 0.25 * std::abs(u - 0.5));
    sleaf(a, base, polar(base, len, ang), 26, cs[i % 3]);
  }
  for (int i = 0; i < 3; ++i) {
    Pt base{-A * 0.45 + A * 0.45 * i, -B * 0.4};
    Pt head = base + Pt{(i - 1) * 18.0, B * 1.05};
    sstem(a, {base, lerp(base, head, 0.5) + Pt{4, 0}, head}, 3.5, soft(pal::leaf));
    flowerHead(a, i == 1 ? 2 : 4, head, 11, i == 1 ? pal::white : soft(i ? pal::yellow : pal::pink));
  }
}

// ---- Level 1: the vegetable garden ----

// The sky behind the garden (centre (512, 609)): sky above the meadow's edge, far hills, and the
// grass in front of the soil rows where the seed bags, the bucket and the carry bag stand.
void drawGrowSky(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 609}};
  sky(a, -w, at(0, 470).y, w, h, pal::skyLow, pal::skyTop);
  P(a, ridge(-w, w, at(0, 300).y, {at(0, 566), at(260, 588), at(520, 560), at(780, 590), at(1024, 572)}), pal::hillFar);
  treeLine(a, at(430, 0).x, at(720, 0).x, at(0, 540).y, profile({at(430, 540), at(470, 566), at(560, 590), at(680, 570), at(720, 542)}),
           mix(soft(pal::pine), pal::hillFar, 0.35), 1);
  int g = S(a, ridge(-w - 4, w + 4, -h - 4, {at(0, 150), at(300, 158), at(700, 150), at(1024, 156)}), pal::meadow);
  size_t first = a.pieces.size();
  tufts(a, -w, w, at(0, 10).y, at(0, 120).y, shadeOf(pal::meadow), 20, 3);
  a.clipSince(first, g);
}

// The meadow of level 1 (centre (512, 345)): its top edge is the horizon behind the house.
void drawGrowMeadow(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 345}};
  int m = S(a, ridge(-w - 4, w + 4, -h - 4, {at(0, 542), at(330, 550), at(660, 540), at(1024, 548)}), pal::grass);
  size_t first = a.pieces.size();
  for (int i = 0; i < 3; ++i)
    a.flat(ellipse(at(200 + 330 * i, 470 - 20 * (i % 2)), 190, 34), lightOf(pal::grass)).alpha(0.35);
  tufts(a, -w, w, at(0, 430).y, at(0, 530).y, shadeOf(pal::grass), 24, 4);
  blossoms(a, -1, -w * 0.95, w * 0.95, [&](double x) { return at(0, 470 + 25 * std::sin(x * 0.02)).y; }, 5, 16, 8);
  a.clipSince(first, m);
}

// One of the four soil rows the plants grow in (the row's fill= is its soil): a mound whose top
// band, where the plants stand, is freshly dug.
void drawSoilRow(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  const int k = a.argInt(1);
  const Rgb soilC = a.fill(pal::earth);
  int row = S(a, ridge(-w - 4, w + 4, -h - 4, {{-w * 0.55, h - 6}, {0, h - 3}, {w * 0.5, h - 7}}), soilC);
  a.flat(ridge(-w - 4, w + 4, h * 0.2, {{-w * 0.5, h - 9}, {w * 0.4, h - 10}}), lightOf(soilC)).alpha(0.45).clip(row);
  for (int i = 0; i < 26; ++i) {
    Pt c{-w + a.W * rnd(i, 40 + k), -h * 0.75 + h * 1.45 * rnd(i, 50 + k)};
    a.flat(ellipse(c, 9 + 5 * rnd(i, 60 + k), 4 + 2 * rnd(i, 70 + k), 0.2), shadeOf(soilC)).alpha(0.55).clip(row);
  }
}

void drawShadow(Art& a) {
  a.flat(ellipse({0, 0}, a.A, a.B), mix(pal::pine, pal::navy, 0.3)).alpha(0.3);
}

// ---- Level 2: the strawberry pot in the garden ----

// The sky of the time-lapse, by day or by night, over the same hills.
void dayOrNight(Art& a, bool night) {
  const double w = a.W / 2, h = a.H / 2;
  auto n = [&](Rgb c) { return night ? mix(c, pal::navy, 0.62) : c; };
  if (night)
    sky(a, -w, -h, w, h, mix(pal::navy, pal::purple, 0.25), mix(pal::navy, pal::charcoal, 0.45));
  else
    sky(a, -w, -h, w, h, pal::skyLow, pal::skyTop);
  if (night)
    for (int i = 0; i < 34; ++i) {
      Pt c{-w + a.W * rnd(i, 3), -h * 0.3 + h * 1.28 * rnd(i, 4)};
      double r = 2 + 4 * rnd(i, 5);
      if (i % 4 == 0) a.flat(star(c, r * 1.8, 0.35, 4), pal::butter);
      else a.flat(circle(c, r * 0.6), mix(pal::butter, pal::white, 0.5)).alpha(0.8);
    }
  P(a, ridge(-w, w, -h, {{-w * 0.7, -h * 0.5}, {-w * 0.1, -h * 0.43}, {w * 0.5, -h * 0.55}, {w, -h * 0.46}}), n(pal::hillFar));
  treeLine(a, -w * 0.95, -w * 0.35, -h, profile({{-w, -h * 0.44}, {-w * 0.6, -h * 0.36}, {-w * 0.42, -h * 0.44}, {-w * 0.35, -h * 0.56}}),
           n(mix(soft(pal::pine), pal::hillFar, 0.3)), 2);
  treeLine(a, w * 0.4, w, -h, profile({{w * 0.4, -h * 0.58}, {w * 0.48, -h * 0.46}, {w * 0.75, -h * 0.38}, {w, -h * 0.42}}),
           n(mix(soft(pal::pine), pal::hillFar, 0.3)), 3);
  P(a, ridge(-w, w, -h, {{-w * 0.5, -h * 0.7}, {w * 0.2, -h * 0.76}, {w * 0.8, -h * 0.68}}), n(pal::meadow));
}

void drawDaySky(Art& a) { dayOrNight(a, false); }
void drawNightSky(Art& a) { dayOrNight(a, true); }

// The garden behind the pot, out of focus: pale shapes without outlines. Light behind the plant
// in the middle, so its leaves, bugs and berries stand out.
void drawBlurredGarden(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  sky(a, -w, -h * 0.2, w, h, mix(pal::skyLow, pal::cream, 0.3), mix(pal::skyTop, pal::skyLow, 0.3));
  auto hazy = [&](const Poly& p, Rgb c) {
    Box b = bounds(p);
    a.flat(scaled(p, 1.05, 1.05, {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}), c).alpha(0.45);
    a.flat(p, c);
  };
  const Rgb t1 = mix(soft(pal::leaf), pal::skyLow, 0.45), t2 = mix(soft(pal::pine), pal::skyLow, 0.5);
  // Trees at the sides, lower in the middle.
  for (int i = 0; i < 5; ++i) {
    double x = -w + 60 + 120 * i;
    hazy(blob({x, -h * 0.05 + 60 * std::cos(i * 0.9) + (4 - i) * 30}, 110, 140, 7, 0.1, i), i % 2 ? t1 : t2);
    hazy(blob({-x, -h * 0.02 + 55 * std::sin(i * 1.1) + (4 - i) * 28}, 110, 140, 7, 0.1, i + 3), i % 2 ? t2 : t1);
  }
  hazy(ridge(-w, w, -h, {{-w * 0.6, -h * 0.12}, {0, -h * 0.22}, {w * 0.6, -h * 0.1}}), mix(pal::meadow, pal::cream, 0.35));
  for (int i = 0; i < 14; ++i)
    a.flat(circle({-w + a.W * rnd(i, 14), -h * 0.3 - h * 0.5 * rnd(i, 15)}, 9 + 6 * rnd(i, 16)),
           mix(i % 2 ? soft(pal::pink) : soft(pal::yellow), pal::cream, 0.35))
        .alpha(0.8);
}

// A wooden garden arch framing the garden (the scene plays inside it).
void drawPergola(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  const Rgb wood = soft(pal::wood), vine = soft(pal::leaf);
  for (int s = -1; s <= 1; s += 2) {
    S(a, rect(s * w - 50 * s, -h - 4, s * w + 4 * s, h - 40), wood);
    for (int i = 0; i < 7; ++i) {
      double y = -h + 90 + i * 100;
      a.line({{s * (w - 48), y}, {s * (w - 2), y + 40}}, 3, shadeOf(wood), false);
    }
    S(a, {{s * (w - 50), h - 110}, {s * (w - 50), h - 140}, {s * (w - 170), h - 52}, {s * (w - 130), h - 52}}, wood);
    for (int i = 0; i < 9; ++i) {
      Pt p{s * (w - 25), -h + 40 + i * 85.0};
      sleaf(a, p, p + Pt{-s * 30.0, 16}, 18, i % 2 ? vine : soft(pal::lime), false);
      sleaf(a, p + Pt{0, 20}, p + Pt{s * 26.0, 42}, 16, vine, false);
    }
  }
  S(a, rect(-w - 4, h - 58, w + 4, h + 4), wood);
  S(a, rect(-w - 4, h - 78, w + 4, h - 58), shadeOf(wood));
}

// The bush in front of the pot (bottom at y -5): low where the pot and the jar stand.
void drawPotBush(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 95}};
  auto top = profile({at(0, 160), at(150, 172), at(290, 140), at(345, 64), at(510, 50), at(675, 62), at(735, 96),
                      at(790, 14), at(955, 12), at(1000, 120), at(1024, 140)});
  // The back layer stays low over the jar too.
  auto backTop = [&](double x) { double X = x + 512; return top(x) + (X > 770 && X < 975 ? 0 : 14); };
  S(a, scallops(-w - 4, w + 4, -h - 4, backTop, 80, 16), mix(soft(pal::pine), soft(pal::leaf), 0.5));
  int f = S(a, scallops(-w - 4, w + 4, -h - 4, top, 70, 16), soft(pal::leaf));
  blossoms(a, f, -w, at(330, 0).x, [&](double x) { return top(x) + 10; }, 8, 6, 12);
  blossoms(a, f, at(990, 0).x, w, [&](double x) { return top(x) + 10; }, 8, 1, 13);
}

// The fence behind the pot, with flowers growing in front of it.
void drawFlowerFence(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  pickets(a, -w, w, -h - 4, h - 12, 34, 12, mix(pal::cream, pal::white, 0.4));
  const Rgb cs[] = {soft(pal::pink), soft(pal::yellow), soft(pal::purple), soft(pal::red), pal::white, soft(pal::orange)};
  for (int i = 0; i < 13; ++i) {
    double x = -w + 30 + (a.W - 60) * i / 12.0;
    double top = h * (0.3 + 0.35 * rnd(i, 17));
    const int kinds[] = {1, 4, 2, 5, 1, 4};
    flowerPlant(a, kinds[i % 6], {x, -h}, {x + 6 * std::sin(i), top}, 14, cs[i % 6], soft(pal::leaf));
  }
}

// The fence's shade along its foot, laid over it.
void drawFenceShade(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  const Rgb dark = mix(pal::pine, pal::navy, 0.35);
  a.flat(scallops(-w, w, -h, profile({{-w, -h * 0.45}, {w, -h * 0.5}}), 46, 12), dark).alpha(0.22);
}

// A leafy bough coming in from a corner: `from` (often beyond the picture) to `to`.
void bough(Art& a, Pt from, Pt to, double width, Rgb leafC, Rgb leafC2, int leaves, int salt) {
  const Rgb bark = soft(pal::bark);
  Pt mid = lerp(from, to, 0.5) + Pt{(to.y - from.y) * 0.12, -(to.x - from.x) * 0.12};
  Poly path = smoothOpen({from, mid, to});
  // Clumps of leaves behind the bough, then the bough, then single leaves along it.
  for (int i = 0; i < 3; ++i) {
    double u = 0.4 + 0.25 * i;
    Pt p = path[static_cast<size_t>(u * (path.size() - 1))];
    Pt d = to - from;
    double len = std::hypot(d.x, d.y);
    Pt n{-d.y / len, d.x / len};
    double r = width * (1.5 - 0.25 * i);
    S(a, blob(p + n * (i % 2 ? r * 0.4 : -r * 0.4), r * 1.2, r, 7, 0.12, i + salt), i % 2 ? leafC2 : leafC);
  }
  S(a, ribbon(path, width, width * 0.3), bark);
  for (int i = 0; i < leaves; ++i) {
    double u = 0.15 + 0.85 * (i + 0.5) / leaves;
    Pt p = path[std::min(path.size() - 1, static_cast<size_t>(u * (path.size() - 1)))];
    Pt d = path[std::min(path.size() - 1, static_cast<size_t>(u * (path.size() - 1)) + 1)] - path[static_cast<size_t>(u * (path.size() - 1))];
    double ang = std::atan2(d.y, d.x) + (i % 2 ? 0.9 : -0.9) + 0.3 * (rnd(i, salt) - 0.5);
    double len = width * (1.7 + 0.8 * rnd(i, salt + 1)) * (1.1 - 0.5 * u);
    sleaf(a, p, polar(p, len, ang), len * 0.5, i % 3 ? leafC : leafC2);
  }
}

void drawBranch(Art& a) {
  const std::string& k = a.arg;
  const double A = a.A, B = a.B;
  const Rgb l1 = soft(pal::leaf), l2 = soft(pal::lime), l3 = mix(soft(pal::pine), soft(pal::leaf), 0.5);
  if (k == "tl") {
    bough(a, {-A - 20, B * 0.75}, {A * 0.8, -B * 0.25}, 34, l1, l2, 14, 1);
  } else if (k == "tr") {
    // Its right and top edges lie beyond the screen.
    bough(a, {A + 20, B * 0.45}, {-A * 0.8, -B * 0.45}, 34, l1, l3, 14, 2);
  } else if (k == "bl") {
    bough(a, {-A - 20, -B * 0.75}, {A * 0.75, B * 0.4}, 34, l1, l2, 14, 3);
  } else if (k == "corner") {
    // Level 10's bough from the top-right corner; the leafy twig hangs from it at (70, 52).
    bough(a, {A + 20, B * 0.72}, {-A * 0.92, -B * 0.3}, 40, l3, l1, 16, 4);
  } else if (k == "left") {
    bough(a, {-A - 20, -B * 0.15}, {A * 0.85, B * 0.25}, 24, l1, l2, 11, 5);
  } else if (k == "right") {
    bough(a, {A + 20, -B * 0.1}, {-A * 0.85, B * 0.3}, 24, l1, l3, 11, 6);
  } else {
    a.error = "scenery.branch: unknown branch '" + k + "'";
  }
}

// Foliage hanging from the top of the garden: clumps with leaf tips below.
void drawFoliage(Art& a) {
  const double A = a.A, B = a.B;
  const bool dark = a.arg == "1";
  const Rgb c = dark ? mix(soft(pal::pine), soft(pal::leaf), 0.45) : soft(pal::leaf), c2 = dark ? soft(pal::leaf) : soft(pal::lime);
  for (int i = 0; i < 6; ++i) {
    double u = (i + 0.5) / 6;
    Pt base{-A * 0.8 + A * 1.6 * u, -B * 0.1};
    sleaf(a, base, base + Pt{(u - 0.5) * 60, -B * (0.75 + 0.2 * rnd(i, 7))}, 24, i % 2 ? c : c2);
  }
  S(a, blob({-A * 0.45, B * 0.25}, A * 0.42, B * 0.62, 7, 0.12, 0.4), c);
  S(a, blob({A * 0.42, B * 0.3}, A * 0.45, B * 0.6, 7, 0.12, 1.1), c);
  S(a, blob({0, B * 0.1}, A * 0.4, B * 0.7, 8, 0.1, 2.0), c2);
}

// The opening view: the room's wall around a big window whose panes are clear (the garden shows
// through), curtains tied back, a sill.
void drawStartWindow(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  const double ox0 = -400, ox1 = 400, oy0 = -250, oy1 = 330;
  const Rgb wallC = mix(pal::wall, pal::rose, 0.18), frameC = mix(pal::cream, pal::white, 0.3), curtain = soft(pal::pink);
  const Box walls[] = {{-w, -h, ox0, h}, {ox1, -h, w, h}, {ox0, oy1, ox1, h}, {ox0, -h, ox1, oy0}};
  for (const Box& b : walls) {
    int p = a.flat(rect(b.x0, b.y0, b.x1, b.y1), wallC);
    for (int i = 0; i < 60; ++i) {
      Pt c{b.x0 + (b.x1 - b.x0) * rnd(i, 1 + static_cast<int>(b.x0)), b.y0 + (b.y1 - b.y0) * rnd(i, 2 + static_cast<int>(b.y0))};
      a.flat(star(c, 6, 0.45, 4), mix(wallC, pal::white, 0.5)).clip(p);
    }
  }
  // The frame and its cross bars.
  S(a, rect(ox0 - 28, oy0 - 8, ox0, oy1 + 28), frameC);
  S(a, rect(ox1, oy0 - 8, ox1 + 28, oy1 + 28), frameC);
  S(a, rect(ox0 - 28, oy1, ox1 + 28, oy1 + 28), frameC);
  S(a, rect(-12, oy0, 12, oy1), frameC);
  S(a, rect(ox0, 30, ox1, 52), frameC);
  S(a, rrect(ox0 - 60, oy0 - 40, ox1 + 60, oy0, 8), soft(pal::wood));
  // A little flower pot on the sill.
  S(a, {{250, oy0}, {300, oy0}, {310, oy0 + 44}, {240, oy0 + 44}}, soft(pal::orange));
  flowerPlant(a, 4, {275, oy0 + 44}, {275, oy0 + 100}, 16, soft(pal::red), soft(pal::leaf));
  // Curtains from a rod, gathered at the sides.
  S(a, rrect(ox0 - 70, oy1 + 38, ox1 + 70, oy1 + 50, 6), soft(pal::wood));
  for (int s = -1; s <= 1; s += 2) {
    double xo = s * (ox1 + 60), xi = s * (ox1 - 40);
    S(a, smooth({{xo, oy1 + 44}, {xi, oy1 + 44}, {s * (ox1 - 10), 150}, {s * (ox1 + 10), 0}, {s * (ox1 - 20), -150},
                 {s * (ox1 + 5), oy0 + 6}, {s * (ox1 + 70), oy0 + 6}, {s * (ox1 + 40), 0}}),
      curtain);
    S(a, rrect(s * (ox1 + 10) - 16, -10, s * (ox1 + 10) + 16, 12, 8), soft(pal::purple));
  }
}

// ---- Level 3: the dining room ----

void drawDiningRoom(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 384}};
  const Rgb wallC = mix(pal::wall, pal::butter, 0.22), panel = mix(soft(pal::wood), pal::cream, 0.35);
  a.flat(rect(-w, -h, w, h), wallC);
  for (int i = 0; i < 16; ++i) {
    double x = -w + 32 + 64 * i;
    a.flat(rect(x - 12, at(0, 240).y, x + 12, h), mix(wallC, pal::white, 0.35));
  }
  const double floorTop = at(0, 165).y;
  S(a, rect(-w - 4, floorTop, w + 4, at(0, 240).y), panel);
  for (int i = 0; i < 8; ++i) P(a, rrect(-w + 16 + 128 * i, floorTop + 12, -w + 112 + 128 * i, at(0, 228).y, 6), lightOf(panel));
  S(a, rect(-w - 4, at(0, 236).y, w + 4, at(0, 250).y), soft(pal::wood));
  int fl = S(a, rect(-w - 4, -h - 4, w + 4, floorTop), soft(pal::floor));
  for (int r = 0; r < 5; ++r) {
    double y = -h + 34 * (r + 1);
    a.line({{-w, y}, {w, y}}, 2, shadeOf(soft(pal::floor)), false).clip(fl);
    for (int i = 0; i < 5; ++i) {
      double x = -w + 60 + 210 * i + (r % 2) * 100;
      a.line({{x, y}, {x, y - 34}}, 2, shadeOf(soft(pal::floor)), false).clip(fl);
    }
  }
  S(a, rect(-w - 4, floorTop - 6, w + 4, floorTop + 8), soft(pal::bark));
}

// The garden seen through the dining-room window.
void drawWindowView(Art& a) {
  // The frame in front covers x 190 and beyond and y up to 715 of the screen; the view keeps to
  // that, so nothing of it shows round the frame.
  const double w = a.W / 2, h = a.H / 2;
  int view = a.flat(rect(-w + 8, -h, w, h - 14), pal::skyLow);
  size_t first = a.pieces.size();
  sky(a, -w, -h, w, h, pal::skyLow, pal::skyTop);
  P(a, circle({w * 0.55, h * 0.55}, 18), soft(pal::sun));
  {
    cloud(a, {-w * 0.35, h * 0.55}, 40, 20);
  }
  P(a, ridge(-w, w, -h, {{-w * 0.6, -h * 0.05}, {w * 0.1, h * 0.08}, {w * 0.7, -h * 0.02}}), pal::hillFar);
  treeAt(a, {-w * 0.5, -h * 0.5}, {-w * 0.5, -h * 0.05}, 40, 42, 12, soft(pal::leaf), soft(pal::bark));
  S(a, ridge(-w, w, -h, {{-w * 0.5, -h * 0.42}, {w * 0.5, -h * 0.5}}), pal::grass);
  pickets(a, -w, w, -h - 4, -h * 0.55, 12, 8, mix(pal::cream, pal::white, 0.4));
  a.clipSince(first, view);
}

// A window frame with a clear pane and a sill; the view is a picture of its own behind it.
void drawWindowFrame(Art& a) {
  const bool room = a.arg == "room";
  const double A = a.A, B = a.B;
  // The opening, and the cross bars' middle.
  const double x0 = room ? -A + 26 : -102, x1 = room ? A - 26 : 98, y0 = room ? -B + 40 : -80, y1 = room ? B - 26 : 108;
  const Rgb frameC = mix(pal::cream, pal::white, 0.4), sill = soft(pal::wood);
  S(a, rect(-A, y0 - 4, x0, B), frameC);
  S(a, rect(x1, y0 - 4, A, B), frameC);
  S(a, rect(x0 - 2, y1, x1 + 2, B), frameC);
  S(a, rect(x0 - 2, y0 - 14, x1 + 2, y0), frameC);
  double mx = (x0 + x1) / 2, my = (y0 + y1) / 2 + (room ? 20 : 10);
  S(a, rect(mx - 8, y0, mx + 8, y1), frameC);
  S(a, rect(x0, my - 7, x1, my + 7), frameC);
  S(a, rrect(-A, -B, A, y0 - 12, 5), sill);
}

void drawCurtains(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb c = soft(mix(pal::rose, pal::red, 0.35));
  // Left and right drapes tied back beside the window (the window stands a little right of
  // this picture's middle), and a valance over the top.
  S(a, smooth({{-A, B * 0.8}, {-A * 0.58, B * 0.8}, {-A * 0.72, B * 0.2}, {-A * 0.8, -B * 0.12}, {-A * 0.62, -B * 0.6},
               {-A * 0.6, -B}, {-A, -B}}),
    c);
  S(a, smooth({{A, B * 0.8}, {A * 0.7, B * 0.8}, {A * 0.8, B * 0.2}, {A * 0.86, -B * 0.12}, {A * 0.72, -B * 0.6}, {A * 0.72, -B},
               {A, -B}}),
    c);
  for (int s = -1; s <= 1; s += 2) P(a, rrect(s * A * 0.85 - 10, -B * 0.2, s * A * 0.85 + 10, -B * 0.06, 6), soft(pal::yellow));
  Poly val{{-A, B}, {A, B}};
  for (int i = 0; i <= 60; ++i) {
    double x = A - 2 * A * i / 60.0;
    val.push_back({x, B * 0.78 - 9 * std::fabs(std::sin(x / (2 * A) * kPi * 6))});
  }
  S(a, cleaned(val), shadeOf(c));
}

void drawChair(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb wood = soft(pal::wood);
  for (int s = -1; s <= 1; s += 2) {
    S(a, rect(s * A * 0.9 - 10, -B, s * A * 0.9 + 10, B * 0.8), wood).solid();
    S(a, rect(s * A * 0.3 - 7, B * 0.3, s * A * 0.3 + 7, B * 0.75), wood);
  }
  S(a, rrect(-A, B * 0.66, A, B, 16), wood).solid();
  S(a, rect(-A * 0.9, B * 0.22, A * 0.9, B * 0.34), wood);
  S(a, rrect(-A, -B * 0.32, A, -B * 0.06, 10), soft(pal::red)).solid();
  S(a, rect(-A, -B * 0.42, A, -B * 0.3), shadeOf(wood));
}

// The dining table: a cloth on its top (crumbs show on it) that hangs down in front.
void drawDiningTable(Art& a) {
  const double A = a.A, B = a.B;
  int top = S(a, rounded({{-A, -B * 0.3}, {A, -B * 0.3}, {A * 0.94, B}, {-A * 0.94, B}}, 26), mix(pal::cream, pal::white, 0.45)).solid();
  a.line(smoothOpen({{-A * 0.86, B * 0.78}, {0, B * 0.8}, {A * 0.86, B * 0.78}}), 3, soft(pal::sky), false).clip(top);
  Poly drop{{A, -B * 0.1}, {-A, -B * 0.1}};
  for (int i = 0; i <= 80; ++i) {
    double x = -A + 2 * A * i / 80.0;
    drop.push_back({x, -B + 10 - 10 * std::fabs(std::sin((x + A) / (2 * A) * kPi * 9))});
  }
  int d = S(a, cleaned(drop), soft(pal::sky)).solid();
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 14; ++i) a.flat(circle({-A + 25 + 50 * i + (r % 2) * 25, -B * 0.32 - r * 22}, 5), pal::white).clip(d);
}

// A wall picture of one of the guests; tapping it seats that guest at the table: guest 1 in shirt
// 1 (arg 1) or shirt 2 (arg 2), guest 2 (arg 3), drawn as they sit at the table.
void drawPortrait(Art& a) {
  const double A = a.A, B = a.B;
  const int k = std::clamp(a.argInt(1), 1, 3);
  const Rgb frame = a.fill(pal::wood);
  a.shape(rrect(-A, -B, A, B, 10), frame).solid();
  const double m = 11;
  int in = a.plain(rrect(-A + m, -B + m, A - m, B - m, 6), mix(pal::cream, pal::sky, 0.3));
  size_t first = a.pieces.size();
  // Horns and ears rise above the head's top: room for them under the frame.
  const double size = (B - m) * 0.98;
  guestPortrait(a, k == 3 ? 2 : 1, k == 2 ? 2 : 1, {0, B - m - 13 - size * 0.74}, size);
  a.clipSince(first, in);
  glint(a, {-A + m + 8, B - m - 8}, 5);
}

// ---- Level 5: the compost corner ----

void drawCompostSky(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 548}};
  sky(a, -w, -h, w, h, pal::skyLow, pal::skyTop);
  cloud(a, at(330, 700), 70, 32);
  cloud(a, at(700, 660), 55, 26);
  P(a, ridge(-w, w, -h, {at(0, 452), at(250, 470), at(520, 446), at(800, 468), at(1024, 452)}), pal::hillFar);
  treeLine(a, -w, w, -h, profile({at(0, 470), at(300, 492), at(600, 470), at(850, 494), at(1024, 478)}),
           mix(soft(pal::pine), pal::hillFar, 0.35), 4);
}

void drawCompostLand(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 116}};
  int g = S(a, ridge(-w - 4, w + 4, -h - 4, {at(0, 232), at(400, 236), at(800, 230), at(1024, 234)}), pal::grass);
  a.flat(ellipse(at(520, 160), 300, 70), mix(pal::earth, pal::grass, 0.35)).clip(g);
  size_t first = a.pieces.size();
  tufts(a, -w, w, at(0, 180).y, at(0, 225).y, shadeOf(pal::grass), 22, 5);
  a.clipSince(first, g);
}

// The garden's board fence, shown at twice its size: solid from edge to edge, since it fills the
// band between the sky and the land; its picture is wide enough to pass both screen edges even
// while a tap shakes it.
void drawBoardFence(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  const Rgb c = mix(soft(pal::wood), pal::cream, 0.3);
  const int n = 20;
  for (int i = 0; i < n; ++i) {
    double x0 = -w - 2 + (a.W + 4) * i / n, x1 = -w - 2 + (a.W + 4) * (i + 1) / n;
    double top = h * (0.62 + 0.08 * ((i * 7) % 3) / 2.0);
    S(a, rounded({{x0, -h - 4}, {x1, -h - 4}, {x1, top - 14}, {(x0 + x1) / 2, top + 8}, {x0, top - 14}}, 8), c).solid();
  }
  a.flat(rect(-w, -h * 0.55, w, -h * 0.42), shadeOf(c)).alpha(0.6);
  a.flat(rect(-w, h * 0.22, w, h * 0.35), shadeOf(c)).alpha(0.6);
}

// The compost bin's slatted back wall, behind the heap.
void drawBinBack(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb c = soft(pal::bark), post = shadeOf(soft(pal::bark));
  // The inside of the box shows dark between the slats.
  a.flat(rect(-A * 0.92, -B * 0.62, A * 0.92, B * 0.64), shadeOf(shadeOf(soft(pal::soil))));
  for (int i = 0; i < 4; ++i) {
    double y = -B * 0.62 + i * B * 0.42;
    S(a, rrect(-A * 0.92, y, A * 0.92, y + B * 0.32, 5), i % 2 ? c : mix(c, soft(pal::wood), 0.4));
  }
  for (int s = -1; s <= 1; s += 2) S(a, rrect(s * A - 16 * s - 14, -B, s * A - 16 * s + 14, B, 8), post);
}

// The bin's low front boards: low enough that the heap and the bugs that peep out show over it.
void drawBinFront(Art& a) {
  const double A = a.A, B = a.B;
  Place at{{533, 232}};
  const Rgb c = mix(soft(pal::wood), soft(pal::bark), 0.3);
  const double top = at(0, 190).y;
  // Open in the middle, where heap piece 4 lies and bug 1 comes out.
  for (const auto& span : {std::pair<double, double>{-A * 0.96, at(500, 0).x}, std::pair<double, double>{at(652, 0).x, A * 0.96}}) {
    S(a, rrect(span.first, -B, span.second, -B + (top + B) * 0.5, 4), c);
    S(a, rrect(span.first, -B + (top + B) * 0.5 - 2, span.second, top, 4), mix(c, soft(pal::wood), 0.4));
  }
  for (int s = -1; s <= 1; s += 2) S(a, rrect(s * A - 10 - 4 * s, -B, s * A + 10 - 4 * s, at(0, 238).y, 8), shadeOf(c));
}

// The little gate the manure comes through: the child taps it, so it has full colours.
void drawGate(Art& a) {
  const double A = a.A, B = a.B;
  int d = a.shape(rounded({{-A, -B}, {A, -B}, {A, B * 0.55}, {0, B}, {-A, B * 0.55}}, 14), pal::wood).solid();
  for (int i = -1; i <= 1; ++i) a.line({{i * A * 0.5, -B}, {i * A * 0.5, B}}, 2.5, shadeOf(pal::wood), false).clip(d);
  a.shape(rect(-A, -B * 0.45, A, -B * 0.3), shadeOf(pal::wood)).clip(d);
  a.shape(rect(-A, B * 0.2, A, B * 0.35), shadeOf(pal::wood)).clip(d);
  a.shape(capsule({-A * 0.7, -B * 0.3}, {A * 0.7, B * 0.2}, 5), shadeOf(pal::wood)).clip(d);
  for (int s = -1; s <= 1; s += 2) a.plain(rrect(-A - 1, s * B * 0.5 - 5, -A * 0.55, s * B * 0.5 + 5, 2), pal::iron);
  a.shape(circle({A * 0.62, -B * 0.05}, 7), pal::yellow);
}

// The flowery bush along the front: low where the bucket and the gate stand.
void drawCompostFlowerBush(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 100}};
  auto top = profile({at(0, 158), at(150, 164), at(300, 146), at(390, 118), at(450, 92), at(575, 70), at(600, 50), at(760, 48),
                      at(852, 56), at(885, 116), at(950, 146), at(1024, 156)});
  int f = S(a, scallops(-w - 4, w + 4, -h - 4, top, 64, 13), mix(soft(pal::leaf), soft(pal::lime), 0.3));
  blossoms(a, f, -w, at(420, 0).x, [&](double x) { return top(x) + 8; }, 9, 9, 21);
  blossoms(a, f, at(880, 0).x, w, [&](double x) { return top(x) + 8; }, 9, 3, 22);
}

void drawCompostGreenBush(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 55}};
  auto top = profile({at(0, 100), at(200, 96), at(330, 78), at(400, 58), at(600, 44), at(760, 42), at(860, 48), at(950, 84), at(1024, 98)});
  S(a, scallops(-w - 4, w + 4, -h - 4, top, 76, 12), mix(soft(pal::pine), soft(pal::leaf), 0.45));
}

void drawSunflower(Art& a) {
  const double A = a.A, B = a.B;
  const double r = A * 0.9;
  Pt head{0, B - r - 2};
  sstem(a, {{0, -B}, {4, 0}, head}, 9, soft(pal::leaf));
  sleaf(a, {2, -B * 0.35}, {-A * 0.95, -B * 0.1}, 28, soft(pal::leaf));
  sleaf(a, {2, -B * 0.05}, {A * 0.95, B * 0.22}, 26, soft(pal::lime));
  flowerHead(a, 6, head, r, mix(pal::yellow, soft(pal::yellow), 0.4));
  a.pieces.back().solid = true;
}

// Greenery hanging into the top corners of level 5: it hangs from the top edge (this picture's
// upper half lies above the screen). The leaf that falls hangs in the gap in the middle of the
// left one (at (5, -21) of this picture), so the middle stays clear below y 10.
void drawHangingBush(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb c = soft(pal::leaf), c2 = mix(soft(pal::pine), soft(pal::leaf), 0.45), c3 = soft(pal::lime);
  S(a, scallops(-A, A, B, profile({{-A, 22}, {A, 22}}), 40, -12), c2);
  // Strands of ivy, longest at the outer side, none in the middle gap.
  const double xs[] = {-A * 0.92, -A * 0.72, -A * 0.5, A * 0.5, A * 0.7, A * 0.9};
  for (int i = 0; i < 6; ++i) {
    double len = B * (i == 0 || i == 5 ? 1.45 : i == 2 || i == 3 ? 0.95 : 1.2) + 6 * rnd(i, 51);
    Pt top{xs[i], B * 0.35}, end{xs[i] + (i < 3 ? -6 : 6), B * 0.35 - len};
    Poly path = smoothOpen({top, lerp(top, end, 0.5) + Pt{(i % 2 ? 5.0 : -5.0), 0}, end});
    a.line(path, 3, soft(pal::pine)).softInk();
    for (int l = 1; l <= 4; ++l) {
      Pt p = path[std::min(path.size() - 1, path.size() * l / 5)];
      double sd = (l + i) % 2 ? 1 : -1;
      sleaf(a, p, p + Pt{sd * 15, -7}, 11, l % 2 ? c : c3, false);
    }
    sleaf(a, end + Pt{0, 4}, end + Pt{0, -16}, 13, c);
  }
}

// ---- Level 6: the field ----

void drawFieldGarden(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 384}};
  sky(a, -w, at(0, 380).y, w, h, pal::skyLow, pal::skyTop);
  cloud(a, at(190, 690), 70, 30);
  cloud(a, at(850, 650), 60, 26);
  P(a, ridge(-w, w, -h, {at(0, 470), at(230, 494), at(520, 468), at(790, 492), at(1024, 474)}), pal::hillFar);
  treeLine(a, -w, at(300, 0).x, at(0, 440).y, profile({at(0, 520), at(150, 540), at(250, 506), at(300, 446)}), mix(soft(pal::pine), pal::hillFar, 0.25), 6);
  treeLine(a, at(740, 0).x, w, at(0, 440).y, profile({at(740, 446), at(790, 504), at(900, 536), at(1024, 520)}), mix(soft(pal::leaf), pal::hillFar, 0.25), 7);
  int g = S(a, ridge(-w - 4, w + 4, -h - 4, {at(0, 452), at(300, 446), at(700, 454), at(1024, 448)}), pal::grass);
  size_t first = a.pieces.size();
  a.flat(ellipse(at(512, 300), 420, 150), lightOf(pal::grass)).alpha(0.3);
  tufts(a, -w, w, at(0, 240).y, at(0, 440).y, shadeOf(pal::grass), 30, 6);
  blossoms(a, -1, -w, w, [&](double x) { return at(0, 425 + 10 * std::sin(x)).y; }, 5, 12, 31);
  a.clipSince(first, g);
}

Poly plotOutline(double A, double B, double inset) {
  return rounded({{-A + inset, -B + inset}, {A - inset, -B + inset}, {A * 0.84 - inset, B - inset}, {-A * 0.84 + inset, B - inset}}, 44);
}

// The field in its four states, one outline: dry ploughed earth (1), the tilled bed on it (2),
// the green field after watering, short like a mown lawn (3), the long lawn before mowing (4).
void drawPlot(Art& a) {
  const double A = a.A, B = a.B;
  const int k = std::clamp(a.argInt(1), 1, 4);
  if (k == 1) {
    const Rgb c = mix(pal::earth, pal::sand, 0.3);
    int p = S(a, plotOutline(A, B, 0), c).solid();
    for (int i = 0; i < 18; ++i)
      a.flat(ellipse({-A + 2 * A * rnd(i, 61), -B + 2 * B * rnd(i, 62)}, 10, 4), shadeOf(c)).alpha(0.4).clip(p);
  } else if (k == 2) {
    const Rgb c = mix(soft(pal::soil), pal::earth, 0.35);
    int p = S(a, plotOutline(A, B, 16), c).solid();
    for (int r = 0; r < 8; ++r) {
      double y = -B + 30 + r * (2 * B - 50) / 7.0;
      a.line(smoothOpen({{-A, y - 4}, {0, y + 3}, {A, y - 4}}), 5, shadeOf(c), false).clip(p);
      a.line(smoothOpen({{-A, y + 5}, {0, y + 12}, {A, y + 5}}), 3, lightOf(c), false).alpha(0.7).clip(p);
    }
  } else if (k == 3) {
    const Rgb c = mix(soft(pal::leaf), pal::leaf, 0.25);
    int p = S(a, plotOutline(A, B, 0), c).solid();
    for (int i = 0; i < 6; i += 2)
      a.flat(rect(-A + 2 * A * i / 6.0, -B, -A + 2 * A * (i + 1) / 6.0, B), lightOf(c)).alpha(0.35).clip(p);
    for (int i = 0; i < 30; ++i) {
      Pt q{-A * 0.85 + 1.7 * A * rnd(i, 63), -B * 0.85 + 1.7 * B * rnd(i, 64)};
      a.line({q + Pt{-3, 0}, q + Pt{-5, 7}}, 2, shadeOf(c), false).clip(p);
      a.line({q + Pt{3, 0}, q + Pt{5, 8}}, 2, shadeOf(c), false).clip(p);
    }
  } else {
    const Rgb c = mix(soft(pal::pine), soft(pal::leaf), 0.45);
    int p = S(a, plotOutline(A, B, 0), c).solid();
    for (int r = 0; r < 9; ++r) {
      size_t first = a.pieces.size();
      grassTufts(a, -A, A, -B + 10 + r * (2 * B - 30) / 8.0, 26, r % 2 ? mix(c, pal::leaf, 0.3) : lightOf(c), 16);
      a.clipSince(first, p);
    }
  }
}

// ---- Level 7: the room with the pots ----

// The room's back wall (hung from the top of the screen): wallpaper, the garden seen where the
// window is (the bees fly past there), and a long shelf the back row of pots stands on.
void drawPotRoomWall(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 488}};
  const Rgb wallC = mix(pal::wall, pal::mint, 0.15);
  a.flat(rect(-w, -h, w, h), wallC);
  for (int i = 0; i < 70; ++i) {
    Pt c{-w + a.W * rnd(i, 71), -h + a.H * rnd(i, 72)};
    a.flat(heart(c, 7), mix(wallC, pal::white, 0.55));
  }
  // The view through the window.
  int view = a.flat(rect(at(300, 0).x, at(0, 466).y, at(724, 0).x, h), pal::skyLow);
  size_t first = a.pieces.size();
  sky(a, at(300, 0).x, at(0, 560).y, at(724, 0).x, h, pal::skyLow, pal::skyTop);
  cloud(a, at(420, 720), 50, 22);
  P(a, ridge(at(290, 0).x, at(734, 0).x, at(0, 460).y, {at(300, 540), at(450, 556), at(620, 534), at(724, 546)}), pal::hillFar);
  treeAt(a, at(640, 480), at(640, 555), 38, 42, 12, soft(pal::leaf), soft(pal::bark));
  S(a, ridge(at(290, 0).x, at(734, 0).x, at(0, 460).y, {at(300, 505), at(520, 512), at(724, 500)}), pal::grass);
  a.clipSince(first, view);
  // A long low bench against the wall; its legs stand between the front pots.
  const Rgb bench = soft(pal::wood);
  for (double X : {62.0, 362.0, 662.0, 962.0}) S(a, rect(at(X - 9, 0).x, -h - 4, at(X + 9, 0).x, at(0, 300).y), shadeOf(bench));
  S(a, rect(-w * 0.97, at(0, 282).y, w * 0.97, at(0, 296).y), shadeOf(bench));
  S(a, rrect(-w * 0.98, at(0, 294).y, w * 0.98, at(0, 314).y, 5), bench);
}

void drawPlanks(Art& a, bool fromAbove) {
  const double w = a.W / 2, h = a.H / 2;
  const Rgb c = soft(pal::floor);
  a.flat(rect(-w, -h, w, h), c);
  if (fromAbove) {
    // Boards running up the screen, seen from above.
    for (int i = 0; i < 10; ++i) {
      double x = -w + a.W * i / 10.0;
      a.line({{x, -h}, {x, h}}, 3, shadeOf(c), false);
      for (int j = 0; j < 3; ++j) {
        double y = -h + a.H * rnd(i * 3 + j, 73);
        a.line({{x, y}, {x + a.W / 10.0, y}}, 2, shadeOf(c), false);
        a.line(smoothOpen({{x + 20, y + 40}, {x + 50, y + 60}, {x + 80, y + 40}}), 2, lightOf(c), false).alpha(0.7);
      }
    }
  } else {
    // Boards across, wider towards the front.
    double y = h - 18;
    S(a, rect(-w - 4, h - 18, w + 4, h + 4), soft(pal::wood));
    for (int r = 0; r < 6; ++r) {
      double hgt = 22 + r * 9;
      y -= hgt;
      a.line({{-w, y}, {w, y}}, 2.5, shadeOf(c), false);
      for (int i = 0; i < 4; ++i) {
        double x = -w + 130 + 260 * i + (r % 2) * 130;
        a.line({{x, y}, {x, y + hgt}}, 2.5, shadeOf(c), false);
      }
    }
  }
}

void drawPotRoomFloor(Art& a) { drawPlanks(a, false); }
void drawFloorFromAbove(Art& a) { drawPlanks(a, true); }

// Sunbeams from the top-left corner over the top view: see-through, so the pots show under them.
void drawSunbeams(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  const Pt corner{-w, h};
  for (int i = 0; i < 5; ++i) {
    double ang = -0.2 - i * 0.29, half = 0.06 + 0.02 * (i % 2);
    // Each beam fades out before the picture's edge, so no straight cut shows.
    double reach = std::min(a.W / std::cos(ang), a.H / -std::sin(ang)) * 0.92;
    double l1 = reach * 0.62;
    a.flat({corner, polar(corner, l1, ang - half), polar(corner, l1, ang + half)}, pal::butter).alpha(0.22);
    a.flat({polar(corner, l1, ang - half), polar(corner, reach, ang - half * 0.8), polar(corner, reach, ang + half * 0.8),
            polar(corner, l1, ang + half)},
           pal::butter)
        .alpha(0.11);
  }
  a.flat(circle(corner, 120), pal::butter).alpha(0.35);
  a.flat(circle(corner, 60), pal::cream).alpha(0.5);
}

// ---- Level 8: the yard ----

void drawYard(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 384}};
  sky(a, -w, at(0, 380).y, w, h, pal::skyLow, pal::skyTop);
  cloud(a, at(160, 700), 60, 26);
  cloud(a, at(900, 660), 52, 22);
  P(a, ridge(-w, w, -h, {at(0, 520), at(300, 546), at(640, 514), at(1024, 536)}), pal::hillFar);
  treeLine(a, -w, w, at(0, 440).y, profile({at(0, 528), at(260, 556), at(520, 532), at(800, 562), at(1024, 538)}),
           mix(soft(pal::leaf), pal::hillFar, 0.3), 5);
  // A board fence behind the yard with a flat top rail at height 480, where the level's pieces
  // come to rest before the child takes them; grass at its foot, paving in front.
  const Rgb fence = mix(soft(pal::wood), pal::cream, 0.3);
  for (int i = 0; i < 21; ++i) {
    double x0 = -w + a.W * i / 21.0, x1 = -w + a.W * (i + 1) / 21.0;
    S(a, rect(x0, at(0, 230).y, x1, at(0, 470).y), fence);
  }
  a.flat(rect(-w, at(0, 452).y, w, at(0, 466).y), shadeOf(fence)).alpha(0.5);
  const Rgb rail = mix(soft(pal::wood), soft(pal::bark), 0.35);
  S(a, rrect(-w - 6, at(0, 463).y, w + 6, at(0, 482).y, 4), rail);
  a.flat(rect(-w, at(0, 475).y, w, at(0, 479).y), lightOf(rail)).alpha(0.7);
  a.flat(rect(-w, at(0, 300).y, w, at(0, 316).y), shadeOf(fence)).alpha(0.6);
  S(a, ridge(-w - 4, w + 4, at(0, 180).y, {at(0, 252), at(500, 258), at(1024, 250)}), pal::grass);
  int pave = S(a, rect(-w - 4, -h - 4, w + 4, at(0, 215).y), mix(soft(pal::steel), pal::sand, 0.35));
  for (int r = 0; r < 4; ++r) {
    double y = at(0, 215 - 54 * (r + 1)).y;
    a.line({{-w, y}, {w, y}}, 2.5, shadeOf(mix(soft(pal::steel), pal::sand, 0.35)), false).clip(pave);
    for (int i = 0; i < 9; ++i) {
      double x = -w + 60 + 120 * i + (r % 2) * 60;
      a.line({{x, y}, {x, y + 54}}, 2.5, shadeOf(mix(soft(pal::steel), pal::sand, 0.35)), false).clip(pave);
    }
  }
}

// ---- Level 10: the web and the caterpillar ----

void drawWebSky(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  sky(a, -w, -h, w, h, pal::skyLow, mix(pal::skyTop, pal::sky, 0.4));
  cloud(a, {-w * 0.72, h * 0.55}, 80, 34);
  cloud(a, {w * 0.78, h * 0.35}, 64, 28);
}

// The garden under the web's tree (anchored at its bottom).
void drawWebGround(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 200}};
  P(a, ridge(-w, w, -h, {at(0, 330), at(240, 360), at(520, 326), at(800, 354), at(1024, 334)}), pal::hillFar);
  int g = S(a, ridge(-w - 4, w + 4, -h - 4, {at(0, 250), at(300, 270), at(700, 240), at(1024, 262)}), pal::grass);
  size_t first = a.pieces.size();
  tufts(a, -w, w, at(0, 40).y, at(0, 240).y, shadeOf(pal::grass), 26, 7);
  blossoms(a, -1, -w, w, [&](double x) { return at(0, 150 + 40 * std::sin(x * 0.013)).y; }, 6, 18, 41);
  a.clipSince(first, g);
  for (int s = -1; s <= 1; s += 2)
    S(a, puffs({{s * w * 0.95, -h * 0.5}, {s * w * 0.78, -h * 0.72}, {s * w * 0.9, -h * 0.15}}, {80, 70, 62}),
      mix(soft(pal::pine), soft(pal::leaf), 0.4));
}

// The caterpillar's close-up: a pale sky and soft greenery at the edges, so the green leaf in
// the middle stands out.
void drawLeafCloseUp(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  sky(a, -w, -h, w, h, mix(pal::skyLow, pal::cream, 0.4), pal::skyLow);
  const Rgb c1 = mix(soft(pal::leaf), pal::skyLow, 0.5), c2 = mix(soft(pal::pine), pal::skyLow, 0.55);
  for (int i = 0; i < 6; ++i) {
    a.flat(blob({-w + 40 + 30 * (i % 2), -h + 100 + i * 120.0}, 110, 90, 7, 0.1, i), i % 2 ? c1 : c2);
    a.flat(blob({-w + 90 + i * 170.0, -h + 10 + 30 * (i % 2)}, 120, 80, 7, 0.1, i + 2), i % 2 ? c2 : c1);
  }
  a.flat(blob({w - 30, -h + 200}, 100, 150, 7, 0.1, 3), c1);
}

// One strand of the web's frame: a silk line with a glint of dew.
void drawSilk(Art& a) {
  const bool across = a.arg == "h";
  const double L = across ? a.A : a.B;
  auto p = [&](double u, double v) { return across ? Pt{u, v} : Pt{v, u}; };
  a.line({p(-L, 0), p(L, 0)}, 3.5, pal::white).ink(mix(pal::ink, pal::sky, 0.55));
  for (int i = 0; i < 3; ++i) a.flat(circle(p(-L * 0.6 + L * 0.6 * i, 0), 3.2), mix(pal::white, pal::sky, 0.35));
}

// ---- Level 12: the shed ----

void drawShed(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  Place at{{512, 384}};
  const Rgb boards = mix(soft(pal::wood), pal::cream, 0.35);
  a.flat(rect(-w, -h, w, h), boards);
  for (int i = 0; i < 12; ++i) {
    double x = -w + a.W * i / 12.0;
    a.line({{x, -h}, {x, h}}, 3, shadeOf(boards), false);
    for (int j = 0; j < 2; ++j) a.flat(circle({x + 12, -h + a.H * (0.2 + 0.6 * j) + 30 * rnd(i, j)}, 3), shadeOf(boards));
  }
  // A small window high on the right wall.
  const Box win{at(862, 0).x, at(0, 580).y, at(990, 0).x, at(0, 716).y};
  S(a, rect(win.x0 - 12, win.y0 - 12, win.x1 + 12, win.y1 + 12), soft(pal::bark));
  int v = a.flat(rect(win.x0, win.y0, win.x1, win.y1), pal::skyTop);
  S(a, ridge(win.x0, win.x1, win.y0, {{win.x0, win.y0 + 36}, {win.x1, win.y0 + 24}}), pal::grass).clip(v);
  cloud(a, {win.x0 + 50, win.y1 - 34}, 30, 14).clip(v);
  S(a, rect((win.x0 + win.x1) / 2 - 5, win.y0, (win.x0 + win.x1) / 2 + 5, win.y1), soft(pal::bark));
  S(a, rect(win.x0, (win.y0 + win.y1) / 2 - 5, win.x1, (win.y0 + win.y1) / 2 + 5), soft(pal::bark));
  // The floor the tools lie on (its edge at y 120).
  int fl = S(a, rect(-w - 4, -h - 4, w + 4, at(0, 122).y), soft(pal::floor));
  for (int r = 0; r < 3; ++r) a.line({{-w, at(0, 30 + 32 * r).y}, {w, at(0, 30 + 32 * r).y}}, 2.5, shadeOf(soft(pal::floor)), false).clip(fl);
}

// The workbench: a bench top, and a pegboard above it where the tools' places are drawn. The
// pegboard leaves the wall free on the left, where the picture frame hangs.
void drawWorkbench(Art& a) {
  const double A = a.A, B = a.B;
  Place at{{511, 447}};
  const Rgb wood = soft(pal::wood), peg = mix(pal::sand, pal::cream, 0.35);
  const double benchTop = at(0, 392).y, benchBottom = at(0, 362).y;
  int board = S(a, rrect(at(274, 0).x, benchTop - 4, A, B, 10), peg);
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 6; ++j) a.flat(circle({at(290, 0).x + i * 26.0, benchTop + 20 + j * 28.0}, 2.5), shadeOf(peg)).clip(board);
  for (int s = -1; s <= 1; s += 2) S(a, rect(s * A * 0.92 - 12, -B, s * A * 0.92 + 12, benchBottom), shadeOf(wood));
  S(a, rrect(-A, benchBottom, A, benchTop, 6), wood).solid();
}

void drawPottedFlower(Art& a) {
  const double A = a.A, B = a.B;
  flowerPlant(a, 2, {-A * 0.25, -B * 0.3}, {-A * 0.4, B * 0.35}, 19, pal::white, soft(pal::leaf));
  flowerPlant(a, 4, {A * 0.2, -B * 0.3}, {A * 0.45, B * 0.62}, 20, soft(pal::pink), soft(pal::leaf));
  S(a, {{-A * 0.7, -B}, {A * 0.7, -B}, {A * 0.82, -B * 0.3}, {-A * 0.82, -B * 0.3}}, soft(pal::orange)).solid();
  S(a, rrect(-A * 0.9, -B * 0.36, A * 0.9, -B * 0.16, 4), soft(pal::orange));
}

// Flowers peeping up in the bottom-right corner (their lower half lies below the screen).
void drawFlowerBush(Art& a) {
  const double A = a.A, B = a.B;
  int b = S(a, scallops(-A, A, -B, profile({{-A, B * 0.1}, {0, B * 0.32}, {A, B * 0.15}}), 50, 14), soft(pal::leaf));
  (void)b;
  const Rgb cs[] = {soft(pal::pink), soft(pal::yellow), pal::white, soft(pal::red), soft(pal::lilac)};
  for (int i = 0; i < 5; ++i) {
    double x = -A * 0.75 + A * 1.5 * i / 4;
    flowerPlant(a, i % 2 ? 2 : 4, {x, 0}, {x + 4, B * (0.5 + 0.3 * rnd(i, 81))}, 16, cs[i], soft(pal::leaf));
  }
}

// ---- The two fronts of levels 6 and 10 ----

void bushClump(Art& a, Pt c, double w, double h, Rgb colour) {
  S(a, puffs({c + Pt{-w * 0.3, 0}, c + Pt{-w * 0.05, h * 0.22}, c + Pt{w * 0.25, h * 0.05}, c + Pt{0, -h * 0.15}},
             {h * 0.4, h * 0.48, h * 0.42, h * 0.45}),
    colour);
}

void littleFlower(Art& a, Pt c, double r, Rgb petals) {
  for (int i = 0; i < 5; ++i) P(a, circle(polar(c, r * 0.6, kPi / 2 + 2 * kPi * i / 5), r * 0.48), petals);
  P(a, circle(c, r * 0.4), pal::yellow);
}

// Level 6's foreground: two grassy banks framing the field, low where the field's tools, seeds
// and leaf heaps wait, with a gap in the middle where the watering can comes up from the bottom.
// Design-space x of a point on this picture is x + 512, y is y + 120.
void drawGardenFront(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  auto at = [&](double X, double Y) { return Pt{X - 512, Y - 120}; };
  const Rgb bank = soft(pal::leaf), bankFar = soft(pal::lime);
  // Left bank: tall only left of the third leaf heap (x 111..231 wants the bank under y 147).
  Poly left = ridge(-w, at(425, 0).x, -h,
                    {at(10, 205), at(55, 196), at(104, 134), at(160, 118), at(240, 104), at(320, 68), at(392, 22), at(425, 0)});
  Poly right = ridge(at(600, 0).x, w, -h,
                     {at(600, 0), at(640, 28), at(700, 88), at(770, 132), at(830, 178), at(920, 208), at(1018, 214)});
  bushClump(a, at(40, 175), 90, 70, bankFar);
  bushClump(a, at(975, 178), 120, 80, bankFar);
  int l = S(a, left, bank);
  int r = S(a, right, bank);
  // Flowers and tufts stay inside the banks, so the banks' low edges hold.
  const Pt flowers[] = {at(40, 130), at(110, 95), at(190, 70), at(280, 50), at(720, 60), at(820, 110), at(905, 150), at(985, 120)};
  const Rgb colours[] = {pal::pink, pal::yellow, pal::white, pal::pink, pal::yellow, pal::pink, pal::white, pal::yellow};
  for (int i = 0; i < 8; ++i) {
    size_t first = a.pieces.size();
    littleFlower(a, flowers[i], 9, soft(colours[i]));
    for (size_t k = first; k < a.pieces.size(); ++k) a.pieces[k].clip = flowers[i].x < 0 ? l : r;
  }
  for (int side = 0; side < 2; ++side) {
    size_t first = a.pieces.size();
    if (side == 0)
      grassTufts(a, -w, at(380, 0).x, -h, 22, mix(bank, pal::leaf, 0.3), 9);
    else
      grassTufts(a, at(650, 0).x, w, -h, 22, mix(bank, pal::leaf, 0.3), 9);
    for (size_t k = first; k < a.pieces.size(); ++k) a.pieces[k].clip = side == 0 ? l : r;
  }
}

// Level 10's leafy twig above the leaf the caterpillar eats: it comes in from the right, runs
// above the leaf and ends at its stalk, so every eating point on the leaf stays in view (the
// leaf lies at x 332..622, y 213..553; nothing of the twig goes left of x 625 below y 557).
// Design-space x of a point on this picture is x + 625, y is y + 512.
void drawLeafTwig(Art& a) {
  auto at = [&](double X, double Y) { return Pt{X - 625, Y - 512}; };
  const Rgb barkC = soft(pal::bark), leafC = soft(pal::leaf), leafC2 = soft(pal::lime);
  const size_t first = a.pieces.size();
  // Leaves behind the twig first, all above the leaf or right of it.
  const Pt back[][2] = {{at(700, 585), at(680, 660)}, {at(770, 610), at(830, 670)}, {at(640, 572), at(600, 640)},
                        {at(810, 478), at(872, 520)}, {at(760, 515), at(790, 440)}, {at(840, 640), at(880, 600)}};
  for (int i = 0; i < 6; ++i) leaf(a, back[i][0], back[i][1], 44, i % 2 ? leafC2 : leafC);
  // The twig comes down from the corner (under the big branch) and ends at the leaf's stalk; a
  // side shoot reaches out to where the caterpillar comes from.
  a.shape(ribbon(smoothOpen({at(884, 690), at(845, 640), at(790, 596), at(720, 572), at(640, 570), at(560, 574), at(480, 566)}), 26, 9),
          barkC);
  a.shape(ribbon(smoothOpen({at(735, 576), at(780, 540), at(825, 490), at(866, 446)}), 15, 5), barkC);
  // Leaves in front.
  leaf(a, at(560, 576), at(515, 650), 42, leafC);
  leaf(a, at(600, 574), at(640, 655), 38, leafC2);
  leaf(a, at(866, 446), at(882, 376), 34, leafC2);
  leaf(a, at(825, 492), at(870, 455), 30, leafC);
  softInkSince(a, first);
}


}  // namespace

void registerSceneryArt(Registry& r) {
  r.add("scenery.garden-front", drawGardenFront);
  r.add("scenery.leaf-twig", drawLeafTwig);
  r.add("scenery.sun-face", drawSunBlink);
  r.add("scenery.sun-ring", drawSunRing);
  r.add("scenery.sun-rays", drawSunRays);
  r.add("scenery.sun", drawSun);
  r.add("scenery.sun-ray", drawSunRay);
  r.add("scenery.moon", drawMoon);
  r.add("scenery.cloud", drawCloud);
  r.add("scenery.rain", drawRainCurtain);
  r.add("scenery.rain-shadow", drawRainShadow);
  r.add("scenery.shadow", drawShadow);
  r.add("scenery.tree", drawTree);
  r.add("scenery.house", drawHouse);
  r.add("scenery.fence", drawFence);
  r.add("scenery.flower", drawFlower);
  r.add("scenery.title-sky", drawTitleSky);
  r.add("scenery.title-land", drawTitleLand);
  r.add("scenery.title-farm", drawTitleFarm);
  r.add("scenery.title-front-bush", drawTitleFrontBush);
  r.add("scenery.title-hanging", drawTitleHanging);
  r.add("scenery.title-sprigs", drawTitleSprigs);
  r.add("scenery.grow-sky", drawGrowSky);
  r.add("scenery.grow-meadow", drawGrowMeadow);
  r.add("scenery.soil-row", drawSoilRow);
  r.add("scenery.day-sky", drawDaySky);
  r.add("scenery.night-sky", drawNightSky);
  r.add("scenery.blurred-garden", drawBlurredGarden);
  r.add("scenery.pergola", drawPergola);
  r.add("scenery.pot-bush", drawPotBush);
  r.add("scenery.flower-fence", drawFlowerFence);
  r.add("scenery.fence-shade", drawFenceShade);
  r.add("scenery.branch", drawBranch);
  r.add("scenery.foliage", drawFoliage);
  r.add("scenery.start-window", drawStartWindow);
  r.add("scenery.dining-room", drawDiningRoom);
  r.add("scenery.window-view", drawWindowView);
  r.add("scenery.window-frame", drawWindowFrame);
  r.add("scenery.curtains", drawCurtains);
  r.add("scenery.chair", drawChair);
  r.add("scenery.dining-table", drawDiningTable);
  r.add("scenery.portrait", drawPortrait);
  r.add("scenery.compost-sky", drawCompostSky);
  r.add("scenery.compost-land", drawCompostLand);
  r.add("scenery.board-fence", drawBoardFence);
  r.add("scenery.bin-back", drawBinBack);
  r.add("scenery.bin-front", drawBinFront);
  r.add("scenery.gate", drawGate);
  r.add("scenery.compost-flower-bush", drawCompostFlowerBush);
  r.add("scenery.compost-green-bush", drawCompostGreenBush);
  r.add("scenery.sunflower", drawSunflower);
  r.add("scenery.hanging-bush", drawHangingBush);
  r.add("scenery.field-garden", drawFieldGarden);
  r.add("scenery.plot", drawPlot);
  r.add("scenery.pot-room-wall", drawPotRoomWall);
  r.add("scenery.pot-room-floor", drawPotRoomFloor);
  r.add("scenery.floor-from-above", drawFloorFromAbove);
  r.add("scenery.sunbeams", drawSunbeams);
  r.add("scenery.yard", drawYard);
  r.add("scenery.web-sky", drawWebSky);
  r.add("scenery.web-ground", drawWebGround);
  r.add("scenery.leaf-close-up", drawLeafCloseUp);
  r.add("scenery.silk", drawSilk);
  r.add("scenery.shed", drawShed);
  r.add("scenery.workbench", drawWorkbench);
  r.add("scenery.potted-flower", drawPottedFlower);
  r.add("scenery.flower-bush", drawFlowerBush);
}

}  // namespace art
}  // namespace assetgen
