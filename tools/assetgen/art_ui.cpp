// The game's shell: the splash, the title emblem, buttons as icons, pop-up panels, the level
// cards with their number and a small scene of their level, the planting hints (a hand doing the
// gesture), the hint hand, the language buttons and the timer digits.
#include <algorithm>
#include <cmath>

#include "art_registry.h"

namespace assetgen {
namespace art {
namespace {

// ---- Buttons ----

// A round button, or a pill when the box is long: the part a child presses, so saturated.
// Returns the radius that icons are sized by.
double buttonBase(Art& a, Rgb c) {
  // A and B are half sizes, since the shapes run from -A to A. A box of 55 by 50 gives 1.1 and a
  // circle of radius 50; 60 by 50 gives 1.2 and a pill.
  double ratio = a.A / a.B;
  // The shorter half size, so an icon scaled by it fits whichever of the three shapes is chosen.
  double r = std::min(a.A, a.B);
  // Round when the child sees a square, a pill when it is long, a rounded tile when it is tall
  // (a circle there would leave most of the tap box empty).
  Poly base = (ratio > 0.85 && ratio < 1.18) ? circle({0, 0}, r)
              : ratio >= 1.18                ? rrect(-a.A, -a.B, a.A, a.B, r)
                                             : rrect(-a.A, -a.B, a.A, a.B, r * 0.5);
  a.shape(base, c).solid();
  // The gloss is placed from the bounds of the finished shape, not from the box: a circle in a box
  // that is slightly long is narrower than the box, and the highlight must stay on it. y grows
  // upwards here, so b.y1 is the top edge.
  Box b = bounds(base);
  a.flat(ellipse({b.x0 + (b.x1 - b.x0) * 0.3, b.y1 - (b.y1 - b.y0) * 0.22}, (b.x1 - b.x0) * 0.16, r * 0.12, 0.35),
         pal::white)
      .alpha(0.45);
  return r;
}

// The corners' x values average to (-0.3 - 0.3 + 0.58) / 3, about -0.007 r, so the triangle is
// centred on c by its mass and not by its bounding box. Centring the box instead would make it
// look pushed to the left.
Poly playTriangle(Pt c, double r) {
  return rounded({c + Pt{-0.3 * r, 0.52 * r}, c + Pt{-0.3 * r, -0.52 * r}, c + Pt{0.58 * r, 0}}, 0.16 * r);
}

// The outline is the same above and below its centre line, so a left-right mirror is enough to
// turn it into the "next" arrow.
Poly arrowLeft(Pt c, double r) {
  return rounded({c + Pt{-0.62 * r, 0}, c + Pt{-0.02 * r, 0.52 * r}, c + Pt{-0.02 * r, 0.2 * r}, c + Pt{0.58 * r, 0.2 * r},
                  c + Pt{0.58 * r, -0.2 * r}, c + Pt{-0.02 * r, -0.2 * r}, c + Pt{-0.02 * r, -0.52 * r}},
                 0.09 * r);
}

// Half the arm width is 0.15 r and half the arm length 0.56 r. After the 45 degree turn the outer
// corners reach about (0.56 + 0.15) / 1.414 = 0.50 r from the centre on both axes, the figure to
// use when fitting the cross beside something else.
Poly crossShape(Pt c, double r) {
  double w = 0.15 * r, l = 0.56 * r;
  Poly plus{{w, w},   {w, l},   {-w, l},  {-w, w},  {-l, w},  {-l, -w},
            {-w, -w}, {-w, -l}, {w, -l},  {w, -w},  {l, -w},  {l, w}};
  // The plus is built around the origin, turned there and only then moved to c. Moving it first
  // would swing it away from c during the turn.
  return moved(turned(rounded(plus, 0.06 * r), kPi / 4), c);
}

Poly speaker(Pt c, double r) {
  return rounded({c + Pt{-0.34 * r, -0.19 * r}, c + Pt{-0.12 * r, -0.19 * r}, c + Pt{0.2 * r, -0.48 * r},
                  c + Pt{0.2 * r, 0.48 * r}, c + Pt{-0.12 * r, 0.19 * r}, c + Pt{-0.34 * r, 0.19 * r}},
                 0.06 * r);
}

// The hole is painted, not cut out, so the caller has to pass the colour of whatever lies behind
// the gear.
void gearIcon(Art& a, Pt c, double r, Rgb hole) {
  a.shape(gear(c, 0.66 * r, 0.18 * r, 8), pal::white);
  a.plain(circle(c, 0.2 * r), hole);
}

// The roof's lower edge is at 0.06 r and the wall's top at 0.12 r, so the roof, drawn second,
// covers the wall's upper edge and leaves no gap. The door is painted in the colour passed in,
// which should match the button to look like an opening.
void houseIcon(Art& a, Pt c, double r, Rgb door) {
  a.shape(rrect(c.x - 0.4 * r, c.y - 0.5 * r, c.x + 0.4 * r, c.y + 0.12 * r, 0.05 * r), pal::white);
  a.shape(rounded({c + Pt{-0.64 * r, 0.06 * r}, c + Pt{0.64 * r, 0.06 * r}, c + Pt{0, 0.62 * r}}, 0.1 * r), pal::white);
  a.plain(rrect(c.x - 0.12 * r, c.y - 0.5 * r, c.x + 0.12 * r, c.y - 0.1 * r, 0.1 * r), door);
}

// Drawing order matters: stems, then the beam over the stem tops, then the heads over the stem
// feet. The right head and the right end of the beam are both 0.1 r higher than the left ones,
// which keeps the two stems equally long.
void noteIcon(Art& a, Pt c, double r) {
  Pt h1 = c + Pt{-0.3 * r, -0.36 * r}, h2 = c + Pt{0.3 * r, -0.26 * r};
  double st = 0.07 * r;
  Pt top1 = c + Pt{-0.14 * r, 0.46 * r}, top2 = c + Pt{0.46 * r, 0.56 * r};
  a.shape(rect(h1.x + 0.08 * r, h1.y, h1.x + 0.08 * r + 2 * st, top1.y), pal::white);
  a.shape(rect(h2.x + 0.08 * r, h2.y, h2.x + 0.08 * r + 2 * st, top2.y), pal::white);
  a.shape({{h1.x + 0.08 * r, top1.y - 0.2 * r}, {h2.x + 0.08 * r + 2 * st, top2.y - 0.2 * r},
           {h2.x + 0.08 * r + 2 * st, top2.y + 0.02 * r}, {h1.x + 0.08 * r, top1.y + 0.02 * r}},
          pal::white);
  a.shape(ellipse(h1, 0.2 * r, 0.15 * r, 0.45), pal::white);
  a.shape(ellipse(h2, 0.2 * r, 0.15 * r, 0.45), pal::white);
}

// The two curved parallels are arcs of ellipses centred 1.05 r above and below c. Their ends lie
// at x = 1.1 r * 0.707 = 0.78 r and y = 1.05 r - 0.6 r * 0.707 = 0.63 r, which is almost exactly
// on the circle of radius r. Changing one of these factors alone makes the lines stop short or run
// past the rim.
void globeIcon(Art& a, Pt c, double r, Rgb lines) {
  // The disc has to be added first: its piece number is what the lines below are clipped to, so
  // that their thick ends don't stick out of the globe.
  int g = a.shape(circle(c, r), pal::white);
  double w = std::max(1.5, r * 0.1);
  a.line(ellipse(c, r * 0.42, r), w, lines, false).clip(g);
  a.line({c + Pt{0, -r}, c + Pt{0, r}}, w, lines, false).clip(g);
  a.line({c + Pt{-r, 0}, c + Pt{r, 0}}, w, lines, false).clip(g);
  a.line(arc(c + Pt{0, r * 1.05}, r * 1.1, r * 0.6, kPi * 1.25, kPi * 1.75), w, lines, false).clip(g);
  a.line(arc(c + Pt{0, -r * 1.05}, r * 1.1, r * 0.6, kPi * 0.25, kPi * 0.75), w, lines, false).clip(g);
}

// The body spans -0.6 ry to ry around c, so its middle is at 0.2 ry, where the dots sit. The tail
// starts at -0.5 ry, inside the body, and is drawn first so that the body hides the joint. With
// the tail the bubble reaches down to -1.05 ry.
void bubbleIcon(Art& a, Pt c, double rx, double ry, Rgb dots) {
  Poly body = rrect(c.x - rx, c.y - ry * 0.6, c.x + rx, c.y + ry, ry * 0.7);
  Poly tail{c + Pt{-rx * 0.5, -ry * 0.5}, c + Pt{-rx * 0.75, -ry * 1.05}, c + Pt{-rx * 0.05, -ry * 0.5}};
  a.shape(tail, pal::white);
  a.shape(body, pal::white);
  for (int i = -1; i <= 1; ++i) a.flat(circle(c + Pt{i * rx * 0.5, ry * 0.2}, ry * 0.2), dots);
}

// Picks the icon by a.arg. In every known case buttonBase runs first, because the icon must lie on
// top of the base and needs the radius it returns. Icons with painted holes or lines get the same
// fill colour as the base. An unknown name draws nothing and reports itself through a.error.
void drawButton(Art& a) {
  const std::string& k = a.arg;
  if (k == "play") {
    double r = buttonBase(a, a.fill(pal::leaf));
    a.shape(playTriangle({0.04 * r, 0}, r * 1.22), pal::white);
  } else if (k == "settings") {
    double r = buttonBase(a, a.fill(pal::orange));
    gearIcon(a, {0, 0}, r * 1.22, a.fill(pal::orange));
  } else if (k == "menu") {
    double r = buttonBase(a, a.fill(pal::leaf));
    houseIcon(a, {0, -0.04 * r}, r * 1.22, a.fill(pal::leaf));
  } else if (k == "sound-on" || k == "sound-off") {
    bool on = k == "sound-on";
    double r = buttonBase(a, a.fill(on ? pal::blue : pal::iron));
    // The speaker is moved left to make room for what follows it: its right edge ends at -0.26 r +
    // 0.2 * 1.15 r = -0.03 r.
    a.shape(speaker({-0.26 * r, 0}, r * 1.15), pal::white);
    if (on) {
      // Two waves with radii 0.28 r and 0.52 r, each opening 0.8 radians up and down. The outer
      // one reaches 0.54 r plus half its line width, well inside the round base.
      for (int i = 0; i < 2; ++i)
        a.line(arc({0.02 * r, 0}, (0.28 + 0.24 * i) * r, (0.28 + 0.24 * i) * r, -0.8, 0.8), 0.11 * r, pal::white);
    } else {
      // At size 0.62 r the cross is about 0.31 r wide to each side, so it covers roughly 0.09 r to
      // 0.71 r and stays clear of the speaker's edge at -0.03 r.
      a.shape(crossShape({0.4 * r, 0}, 0.62 * r), pal::white);
    }
  } else if (k == "close") {
    double r = buttonBase(a, a.fill(pal::red));
    a.shape(crossShape({0, 0}, r * 1.3), pal::white);
  } else if (k == "back") {
    double r = buttonBase(a, a.fill(pal::orange));
    a.shape(arrowLeft({0, 0}, r * 1.2), pal::white);
  } else if (k == "next") {
    double r = buttonBase(a, a.fill(pal::leaf));
    a.shape(mirroredX(arrowLeft({0, 0}, r * 1.2)), pal::white);
  } else if (k == "radio") {
    double r = buttonBase(a, a.fill(pal::pink));
    noteIcon(a, {0, 0}, r * 1.15);
  } else if (k == "language") {
    Rgb c = a.fill(pal::blue);
    double r = buttonBase(a, c);
    double g = r * 0.7;
    // Only a clearly long button has room for both icons; between 1.18 and 1.6 it is already a
    // pill but shows the globe alone. With A = 150 and B = 50 the globe covers x from -132.5 to
    // -62.5 and the bubble from -20 to 110.
    if (a.A > a.B * 1.6) {
      globeIcon(a, {-a.A + r * 1.05, 0}, g, c);
      bubbleIcon(a, {a.A * 0.3, 0.05 * r}, std::min(a.A * 0.45, r * 1.3), r * 0.5, c);
    } else {
      globeIcon(a, {0, 0}, g, c);
    }
  } else {
    a.error = "ui.button: unknown button '" + k + "'";
  }
}

// ---- Panels ----

// A board with a wooden rim and a cream face, leaves sprouting at its top corners.
void drawPanel(Art& a) {
  // Everything on the panel scales with the shorter half size, with limits on rim and leaves so
  // that small panels keep a visible rim and large ones don't get a clumsy one. m = 60 gives a rim
  // of 8 instead of 6, m = 150 gives 15, and m = 300 gives 24 instead of 30.
  const double m = std::min(a.A, a.B);
  const double rim = std::clamp(m * 0.1, 8.0, 24.0);
  const double leafRoom = a.arg == "plain" ? 0 : std::clamp(m * 0.12, 6.0, 26.0);
  // The board stops below the top of the box to leave height for the corner leaves. With m = 150
  // leafRoom is 18 and the board is lowered by 10.8; with "plain" leafRoom is 0 and the board
  // fills the box.
  const double top = a.B - leafRoom * 0.6;
  a.shape(rrect(-a.A, -a.B, a.A, top, m * 0.16), a.fill(pal::wood)).solid();
  int face = a.plain(rrect(-a.A + rim, -a.B + rim, a.A - rim, top - rim, m * 0.1), a.fill2(pal::cream));
  Poly stitch = rrect(-a.A + rim * 1.6, -a.B + rim * 1.6, a.A - rim * 1.6, top - rim * 1.6, m * 0.07);
  // The dashes follow the points as an open path, so the first point is repeated at the end.
  // Without it the last stretch of the outline would have no stitches.
  stitch.push_back(stitch.front());
  dashes(a, stitch, std::max(1.5, rim * 0.14), rim * 0.5, rim * 0.4, mix(a.fill2(pal::cream), pal::wood, 0.35));
  if (a.arg == "garden") {
    // A strip of garden along the bottom of the face, below where the panel's buttons sit.
    Box in{-a.A + rim, -a.B + rim, a.A - rim, top - rim};
    // Remembers where the garden's pieces begin. Whatever is appended from here until clipSince is
    // cut to the face, so the board, the face and the stitches, added earlier, stay untouched.
    size_t first = a.pieces.size();
    double gh = (in.y1 - in.y0) * 0.2;
    // The ridge runs 2 units past the face at the sides and the bottom, so that its own ends are
    // cut away by the clip and never show as a gap.
    a.flat(ridge(in.x0 - 2, in.x1 + 2, in.y0 - 2, {{in.x0 + (in.x1 - in.x0) * 0.3, in.y0 + gh}, {in.x0 + (in.x1 - in.x0) * 0.7, in.y0 + gh * 0.75}}),
           pal::grass);
    const Rgb petals[] = {pal::pink, pal::yellow, pal::purple, pal::red, pal::orange};
    // Flowers stand at 0.12, 0.31, 0.50, 0.69 and 0.88 of the width, evenly spread around the
    // middle. i % 2 makes the second and fourth taller (1.5 gh against 1.2 gh) and larger, so the
    // row doesn't look stamped. The loop takes one colour per flower, so petals needs as many
    // entries as there are rounds.
    for (int i = 0; i < 5; ++i) {
      double x = in.x0 + (in.x1 - in.x0) * (0.12 + 0.19 * i);
      double r = gh * (0.3 + 0.06 * (i % 2));
      a.line({{x, in.y0}, {x, in.y0 + gh * (1.2 + 0.3 * (i % 2))}}, std::max(1.5, r * 0.25), pal::leaf);
      for (int k = 0; k < 5; ++k)
        a.shape(circle(polar({x, in.y0 + gh * (1.2 + 0.3 * (i % 2))}, r * 0.62, kPi / 2 + 2 * kPi * k / 5), r * 0.5), petals[i]);
      a.shape(circle({x, in.y0 + gh * (1.2 + 0.3 * (i % 2))}, r * 0.42), pal::yellow);
    }
    // This has to come before the corner leaves, which grow on the rim outside the face and would
    // be cut off by the clip.
    a.clipSince(first, face);
  }
  if (leafRoom > 0)
    for (int side = -1; side <= 1; side += 2) {
      // Multiplying the x offsets by side mirrors both leaves for the two corners: the first
      // points outwards, the second back over the board.
      Pt base{side * (a.A - rim * 1.2), top - rim * 0.3};
      leaf(a, base, base + Pt{side * leafRoom * 1.4, leafRoom * 0.55}, leafRoom * 0.7, pal::leaf);
      leaf(a, base, base + Pt{-side * leafRoom * 0.4, leafRoom * 0.9}, leafRoom * 0.65, pal::lime);
    }
}

// ---- Little scenes (cards, hints, the splash) ----

void sunAt(Art& a, Pt c, double r, bool face) {
  // The rays are a star slightly larger than the disc and go behind it. The face is left out below
  // a radius of 14, even if it was asked for, since its features would be too small to read. Card
  // 1 uses s * 0.12, so its sun gets a face once the window's shorter side is about 117.
  a.shape(star(c, r * 1.35, 0.78, 12, 0.1), pal::yellow);
  a.shape(circle(c, r), pal::sun);
  if (face && r >= 14) {
    eyes(a, c + Pt{0, r * 0.12}, r * 0.16, r * 0.62);
    smile(a, c - Pt{0, r * 0.22}, r * 0.6, r * 0.18);
    cheeks(a, c - Pt{0, r * 0.15}, r * 1.05, r * 0.14);
  }
}

// puffs takes the centres and the radii as two lists in matching order, so add or remove entries
// in both. The cloud spans about -0.51 w to 0.48 w around c, so w is close to its real width.
// drawHint fades a cloud through the last piece in the list, so the cloud's shape must stay the
// last thing added here.
void cloudAt(Art& a, Pt c, double w, Rgb colour) {
  double h = w * 0.5;
  a.shape(puffs({c + Pt{-w * 0.3, -h * 0.1}, c + Pt{-w * 0.05, h * 0.15}, c + Pt{w * 0.25, h * 0.02}, c + Pt{0.0, -h * 0.2}},
                {h * 0.42, h * 0.55, h * 0.45, h * 0.4}),
          colour);
}

// All directions come from the line between tip and top, so the carrot can stand, lean or lie, as
// it does on card 3. The leaves are drawn before the root, which then covers their lower ends.
void carrotAt(Art& a, Pt tip, Pt top, double width) {
  Pt dir = top - tip;
  double ang = std::atan2(dir.y, dir.x);
  for (int i = -1; i <= 1; ++i)
    leaf(a, top, polar(top, width * (1.1 - 0.15 * std::abs(i)), ang + i * 0.45), width * 0.42, pal::leaf, false);
  a.shape(teardrop(tip, lerp(tip, top, 0.82), width / 2), pal::carrot);
  // Short creases at 25, 50 and 75 percent of the length, each running from the middle line to one
  // side. They use the angle of the carrot so that they turn with it.
  for (int i = 1; i <= 3; ++i) {
    Pt p = lerp(tip, top, 0.25 * i);
    Pt side = polar(p, width * 0.2, ang + kPi / 2);
    a.line({p, side}, std::max(1.0, width * 0.05), shadeOf(pal::carrot), false);
  }
}

void strawberryAt(Art& a, Pt c, double r) {
  int s = a.shape(smooth({c + Pt{0, -r}, c + Pt{r * 0.8, r * 0.2}, c + Pt{r * 0.55, r * 0.75}, c + Pt{0, r * 0.8},
                          c + Pt{-r * 0.55, r * 0.75}, c + Pt{-r * 0.8, r * 0.2}}),
                  pal::strawberry);
  // i % 3 is the column and i / 3 the row. The whole-number division matters: i = 0 to 2 give the
  // upper row at 0.1 r, i = 3 and 4 the lower row at -0.3 r. The seeds are clipped to the berry.
  for (int i = 0; i < 5; ++i) {
    Pt p = c + Pt{(i % 3 - 1) * r * 0.35, (i / 3) * -r * 0.4 + r * 0.1};
    a.flat(ellipse(p, r * 0.06, r * 0.09), pal::butter).clip(s);
  }
  a.shape(star(c + Pt{0, r * 0.78}, r * 0.5, 0.4, 5, kPi), pal::leaf);
}

// c is the middle of the full height. The band at the top begins at 0.22 h, below the body's upper
// edge at 0.3 h, and is drawn last to hide that edge. It is 1.12 w wide, which counts when pots
// stand side by side.
void potAt(Art& a, Pt c, double w, double h, Rgb colour) {
  a.shape({c + Pt{-w * 0.4, -h / 2}, c + Pt{w * 0.4, -h / 2}, c + Pt{w * 0.5, h * 0.3}, c + Pt{-w * 0.5, h * 0.3}}, colour);
  a.shape(rrect(c.x - w * 0.56, c.y + h * 0.22, c.x + w * 0.56, c.y + h / 2, h * 0.08), colour);
}

void bushAt(Art& a, Pt c, double w, double h, Rgb colour) {
  a.shape(puffs({c + Pt{-w * 0.28, 0}, c + Pt{0, h * 0.18}, c + Pt{w * 0.28, 0}, c + Pt{0, -h * 0.1}},
                {h * 0.42, h * 0.5, h * 0.42, h * 0.45}),
          colour);
}

// c is the centre of the blossom, not the foot: the stem hangs 2.4 r below it, and the caller must
// choose c so that it ends in the ground. Petals of radius 0.5 r sit 0.62 r out, about 0.73 r from
// each other, so neighbours overlap and the yellow middle covers the gap they leave.
void flowerAt(Art& a, Pt c, double r, Rgb petals) {
  a.line({c - Pt{0, r * 2.4}, c}, std::max(1.5, r * 0.25), pal::leaf);
  for (int i = 0; i < 5; ++i) a.shape(circle(polar(c, r * 0.62, kPi / 2 + 2 * kPi * i / 5), r * 0.5), petals);
  a.shape(circle(c, r * 0.42), pal::yellow);
}

void tractorAt(Art& a, Pt c, double s) {
  a.shape(rrect(c.x - 0.5 * s, c.y - 0.05 * s, c.x + 0.55 * s, c.y + 0.3 * s, 0.06 * s), pal::red);
  a.shape(rrect(c.x - 0.5 * s, c.y + 0.2 * s, c.x - 0.02 * s, c.y + 0.72 * s, 0.06 * s), pal::red);
  a.plain(rrect(c.x - 0.42 * s, c.y + 0.34 * s, c.x - 0.1 * s, c.y + 0.64 * s, 0.04 * s), pal::sky);
  a.shape(rect(c.x + 0.3 * s, c.y + 0.28 * s, c.x + 0.38 * s, c.y + 0.55 * s), pal::charcoal);
  wheel(a, c + Pt{-0.3 * s, -0.12 * s}, 0.34 * s, pal::charcoal, pal::yellow);
  wheel(a, c + Pt{0.4 * s, -0.24 * s}, 0.22 * s, pal::charcoal, pal::yellow);
}

void binAt(Art& a, Pt c, double w, double h, Rgb colour) {
  a.shape({c + Pt{-w * 0.42, -h / 2}, c + Pt{w * 0.42, -h / 2}, c + Pt{w * 0.5, h * 0.36}, c + Pt{-w * 0.5, h * 0.36}}, colour);
  a.shape(rrect(c.x - w * 0.56, c.y + h * 0.32, c.x + w * 0.56, c.y + h * 0.5, h * 0.05), shadeOf(colour));
  // The grooves spread from 0.2 w at the bottom to 0.23 w at the top, following the flare of the
  // sides.
  for (int i = -1; i <= 1; ++i)
    a.line({c + Pt{i * w * 0.2, -h * 0.36}, c + Pt{i * w * 0.23, h * 0.2}}, std::max(1.5, w * 0.05), shadeOf(colour), false);
}

// threadTop is a height in the picture, not a length, so the thread can be hung from a given spot
// on the web. The thread and the legs go first, and the body covers the point where they meet.
void spiderAt(Art& a, Pt c, double r, double threadTop) {
  a.line({c, {c.x, threadTop}}, std::max(1.0, r * 0.08), pal::white, false);
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      // The right side uses the angles -0.9, -0.35, 0.2 and 0.75. The left side uses pi minus each
      // of these, which mirrors the legs, and the knee's bend takes its sign from side for the
      // same reason.
      double ang = side > 0 ? -0.9 + i * 0.55 : kPi + 0.9 - i * 0.55;
      Pt knee = polar(c, r * 1.2, ang + side * 0.35);
      a.line({c, knee, knee + Pt{side * r * 0.35, -r * 0.55}}, std::max(1.0, r * 0.14), pal::charcoal, false);
    }
  a.shape(circle(c, r), pal::purple);
  eyes(a, c + Pt{0, r * 0.15}, r * 0.28, r * 0.7, {0, -0.5});
}

void butterflyAt(Art& a, Pt c, double r, Rgb wings) {
  for (int side = -1; side <= 1; side += 2) {
    a.shape(ellipse(c + Pt{side * r * 0.55, r * 0.35}, r * 0.6, r * 0.5, side * 0.5), wings);
    a.shape(ellipse(c + Pt{side * r * 0.45, -r * 0.35}, r * 0.42, r * 0.36, -side * 0.5), pal::yellow);
  }
  a.shape(capsule(c - Pt{0, r * 0.6}, c + Pt{0, r * 0.55}, r * 0.14), pal::charcoal);
}

void pizzaAt(Art& a, Pt c, double r) {
  a.shape(circle(c, r), pal::sand);
  int sauce = a.shape(circle(c, r * 0.82), pal::tomato);
  a.flat(blob(c, r * 0.76, r * 0.76, 7, 0.15), pal::butter).clip(sauce);
  // Five steps of 1.25 radians add up to 6.25, and three leaf steps of 2.1 to 6.3, both close to a
  // full turn of 6.28. The toppings therefore spread all round without a table of positions.
  for (int i = 0; i < 5; ++i) a.shape(circle(polar(c, r * 0.48, 0.6 + i * 1.25), r * 0.14), pal::red);
  for (int i = 0; i < 3; ++i) leaf(a, polar(c, r * 0.2, i * 2.1), polar(c, r * 0.45, i * 2.1 + 0.5), r * 0.16, pal::leaf, false);
}

void blenderAt(Art& a, Pt c, double s) {
  a.shape(rrect(c.x - 0.32 * s, c.y - 0.5 * s, c.x + 0.32 * s, c.y - 0.18 * s, 0.06 * s), pal::red);
  a.plain(circle(c + Pt{0, -0.34 * s}, 0.07 * s), pal::white);
  int jar = a.shape({c + Pt{-0.26 * s, -0.2 * s}, c + Pt{0.26 * s, -0.2 * s}, c + Pt{0.34 * s, 0.42 * s}, c + Pt{-0.34 * s, 0.42 * s}},
                    mix(pal::sky, pal::white, 0.5));
  // The drink is a plain rectangle wider than the jar, and clipping it to the jar gives it the
  // slanted sides. Its top at 0.18 s sets the level: 0.38 of the jar's 0.62 height, about three
  // fifths full. glassAt fills its glass the same way.
  a.flat(rect(c.x - 0.4 * s, c.y - 0.2 * s, c.x + 0.4 * s, c.y + 0.18 * s), pal::rose).clip(jar);
  a.shape(rrect(c.x - 0.38 * s, c.y + 0.4 * s, c.x + 0.38 * s, c.y + 0.5 * s, 0.04 * s), pal::iron);
}

// The straw is drawn first, so the glass and the drink cover its lower part and it seems to stand
// inside.
void glassAt(Art& a, Pt c, double s) {
  a.line({c + Pt{0.05 * s, 0.1 * s}, c + Pt{0.22 * s, 0.62 * s}}, 0.07 * s, pal::red);
  int g = a.shape({c + Pt{-0.2 * s, -0.4 * s}, c + Pt{0.2 * s, -0.4 * s}, c + Pt{0.26 * s, 0.35 * s}, c + Pt{-0.26 * s, 0.35 * s}},
                  mix(pal::sky, pal::white, 0.55));
  a.flat(rect(c.x - 0.3 * s, c.y - 0.4 * s, c.x + 0.3 * s, c.y + 0.18 * s), pal::rose).clip(g);
}

// The rake is on the left and the can on the right here; card 12 mirrors the whole group
// afterwards. Everything is placed relative to c, which that mirroring relies on.
void toolsAt(Art& a, Pt c, double s) {
  // A rake, a spade and a watering can on pegs.
  a.shape(capsule(c + Pt{-0.42 * s, -0.45 * s}, c + Pt{-0.42 * s, 0.35 * s}, 0.04 * s), pal::wood);
  a.shape(rrect(c.x - 0.58 * s, c.y + 0.3 * s, c.x - 0.26 * s, c.y + 0.38 * s, 0.03 * s), pal::iron);
  for (int i = 0; i < 4; ++i) {
    double x = c.x - 0.55 * s + i * 0.087 * s;
    a.shape(rect(x, c.y + 0.38 * s, x + 0.04 * s, c.y + 0.5 * s), pal::iron);
  }
  a.shape(capsule(c + Pt{-0.08 * s, -0.05 * s}, c + Pt{-0.08 * s, 0.5 * s}, 0.04 * s), pal::wood);
  a.shape(teardrop(c + Pt{-0.08 * s, -0.5 * s}, c + Pt{-0.08 * s, -0.14 * s}, 0.14 * s), pal::steel);
  Pt can = c + Pt{0.35 * s, -0.15 * s};
  // The spout and the handle are drawn before the can's body, which hides their inner ends.
  a.line({can + Pt{0.12 * s, 0.08 * s}, can + Pt{0.36 * s, 0.3 * s}}, 0.06 * s, pal::blue);
  a.line(arc(can + Pt{-0.02 * s, 0.18 * s}, 0.14 * s, 0.14 * s, 0.3, kPi - 0.3), 0.05 * s, pal::blue);
  a.shape(rrect(can.x - 0.17 * s, can.y - 0.22 * s, can.x + 0.15 * s, can.y + 0.18 * s, 0.05 * s), pal::blue);
}

void compostAt(Art& a, Pt c, double s) {
  a.shape(ridge(c.x - 0.55 * s, c.x + 0.55 * s, c.y - 0.35 * s, {c + Pt{-0.3 * s, -0.1 * s}, c + Pt{0, 0.12 * s}, c + Pt{0.3 * s, -0.08 * s}}),
          pal::soil);
  // an apple core on the heap: red at both ends, bitten to the pips in the middle
  Pt ac = c + Pt{0.33 * s, 0.1 * s};
  a.line({ac + Pt{0, 0.14 * s}, ac + Pt{0.02 * s, 0.22 * s}}, 0.025 * s, pal::bark);
  a.shape(smooth({ac + Pt{-0.1 * s, -0.12 * s}, ac + Pt{0.1 * s, -0.12 * s}, ac + Pt{0.04 * s, 0}, ac + Pt{0.1 * s, 0.12 * s},
                  ac + Pt{-0.1 * s, 0.12 * s}, ac + Pt{-0.04 * s, 0}}),
          pal::butter);
  a.shape(ellipse(ac + Pt{0, 0.12 * s}, 0.1 * s, 0.04 * s), pal::red);
  a.shape(ellipse(ac + Pt{0, -0.12 * s}, 0.1 * s, 0.04 * s), pal::red);
  a.flat(ellipse(ac, 0.012 * s, 0.02 * s), pal::bark);
  // a happy compost bug
  Pt b = c + Pt{-0.15 * s, 0.12 * s};
  // The legs come before the body so that their upper ends disappear behind it.
  for (int i = 0; i < 3; ++i)
    a.line({b + Pt{-0.08 * s + i * 0.08 * s, -0.08 * s}, b + Pt{-0.12 * s + i * 0.1 * s, -0.2 * s}}, 0.025 * s, pal::charcoal, false);
  a.shape(ellipse(b, 0.22 * s, 0.15 * s), pal::purple);
  eyes(a, b + Pt{0.06 * s, 0.04 * s}, 0.055 * s, 0.13 * s, {0.3, 0});
  smile(a, b + Pt{0.06 * s, -0.05 * s}, 0.1 * s, 0.03 * s);
}

void guestAt(Art& a, Pt c, double s) {
  for (int side = -1; side <= 1; side += 2)
    a.shape(rounded({c + Pt{side * 0.2 * s, 0.3 * s}, c + Pt{side * 0.32 * s, 0.56 * s}, c + Pt{side * 0.08 * s, 0.38 * s}}, 0.03 * s),
            pal::cream);
  a.shape(ellipse(c, 0.42 * s, 0.46 * s), pal::lime);
  eyes(a, c + Pt{0, 0.12 * s}, 0.09 * s, 0.3 * s, {0.2, -0.2}, 1, pal::lime);
  a.shape(ellipse(c + Pt{0, -0.2 * s}, 0.16 * s, 0.12 * s), rgb(0x9e2b3a));
  // The tongue needs no clip: its lowest point, 0.27 s + 0.05 s below c, meets the lowest point of
  // the mouth at 0.2 s + 0.12 s, and the rest lies inside. Making it larger or lower would push it
  // out over the chin.
  a.flat(ellipse(c + Pt{0, -0.27 * s}, 0.09 * s, 0.05 * s), pal::blush);
  cheeks(a, c + Pt{0, -0.08 * s}, 0.52 * s, 0.06 * s);
}

void webAt(Art& a, Pt c, double r, double w) {
  Rgb silk = mix(pal::white, pal::steel, 0.3);
  for (int i = 0; i < 6; ++i) a.line({c, polar(c, r, kPi / 2 + i * kPi / 3)}, w, silk, false);
  // The rings lie at 0.30 r, 0.61 r and 0.91 r, so the spokes stick out a little beyond the last
  // one. Each ring takes seven points for six corners; the seventh repeats the first and closes
  // it.
  for (int k = 1; k <= 3; ++k) {
    Poly ring;
    for (int i = 0; i <= 6; ++i) ring.push_back(polar(c, r * k / 3.3, kPi / 2 + i * kPi / 3));
    a.line(ring, w, silk, false);
  }
}

// The inside of a level card: a small scene of the level, drawn in the rectangle b.
void cardScene(Art& a, int level, Box b) {
  // The scenes may draw past b, because drawCard clips them to its window afterwards. Positions
  // are mostly fractions of w and h, while objects are sized by s, the shorter side, so that a
  // long card doesn't stretch them.
  const double w = b.x1 - b.x0, h = b.y1 - b.y0;
  const Pt c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
  // These levels get a wall and a floor, the others sky and grass. A new indoor level has to be
  // added here as well as in the switch.
  const bool indoors = level == 3 || level == 9 || level == 11 || level == 12;
  const double ground = b.y0 + h * 0.3;
  if (indoors) {
    a.flat(rect(b.x0, b.y0, b.x1, b.y1), level == 12 ? soft(pal::sand) : pal::wall);
    a.flat(rect(b.x0, b.y0, b.x1, ground), soft(pal::wood));
  } else {
    a.flat(rect(b.x0, b.y0, b.x1, b.y1), pal::skyLow);
    a.flat(ridge(b.x0 - 2, b.x1 + 2, b.y0 - 2, {{b.x0 + w * 0.3, ground + h * 0.06}, {b.x0 + w * 0.75, ground - h * 0.02}}), pal::grass);
  }
  const double s = std::min(w, h);
  switch (level) {
    case 1:
      sunAt(a, {b.x1 - s * 0.2, b.y1 - s * 0.2}, s * 0.12, true);
      a.shape(rrect(b.x0 + w * 0.06, b.y0 + h * 0.08, b.x1 - w * 0.06, b.y0 + h * 0.3, h * 0.06), pal::soil);
      for (int i = 0; i < 3; ++i) a.flat(ellipse({b.x0 + w * (0.22 + 0.28 * i), b.y0 + h * 0.2}, w * 0.07, h * 0.035), shadeOf(pal::soil));
      carrotAt(a, {c.x - s * 0.05, b.y0 + h * 0.32}, {c.x + s * 0.05, b.y0 + h * 0.72}, s * 0.2);
      break;
    case 2:
      bushAt(a, {c.x, ground + h * 0.32}, w * 0.46, h * 0.42, pal::leaf);
      strawberryAt(a, {c.x - w * 0.16, ground + h * 0.24}, s * 0.1);
      strawberryAt(a, {c.x + w * 0.14, ground + h * 0.34}, s * 0.1);
      strawberryAt(a, {c.x + w * 0.02, ground + h * 0.14}, s * 0.09);
      potAt(a, {c.x, b.y0 + h * 0.2}, w * 0.42, h * 0.34, pal::orange);
      break;
    case 3:
      // The table runs 4 units past the window on three sides, as much as its corner radius. The
      // rounded corners are clipped away and its top edge crosses the whole window in a straight
      // line.
      a.shape(rrect(b.x0 - 4, b.y0 - 4, b.x1 + 4, b.y0 + h * 0.22, 4), pal::wood);
      guestAt(a, {c.x + w * 0.02, c.y + h * 0.02}, s * 0.72);
      carrotAt(a, {c.x + w * 0.06, c.y - h * 0.1}, {c.x + w * 0.4, c.y - h * 0.02}, s * 0.16);
      break;
    case 4:
      sunAt(a, {b.x0 + s * 0.22, b.y1 - s * 0.22}, s * 0.11, false);
      // The sand ridge is laid over the grass, then come the stalks, and the tractor last so that
      // it drives in front of them.
      a.flat(ridge(b.x0 - 2, b.x1 + 2, b.y0 - 2, {{c.x, b.y0 + h * 0.18}}), pal::sand);
      for (int i = 0; i < 7; ++i)
        a.line({{b.x0 + w * (0.08 + 0.14 * i), b.y0}, {b.x0 + w * (0.1 + 0.14 * i), b.y0 + h * 0.16}}, std::max(1.5, w * 0.015), pal::yellow, false);
      tractorAt(a, {c.x + w * 0.04, b.y0 + h * 0.42}, s * 0.62);
      break;
    case 5:
      cloudAt(a, {b.x1 - w * 0.25, b.y1 - h * 0.18}, w * 0.3, pal::white);
      compostAt(a, {c.x, b.y0 + h * 0.42}, s * 0.95);
      break;
    case 6: {
      Pt m{c.x - w * 0.05, b.y0 + h * 0.36};
      a.line({m + Pt{s * 0.12, s * 0.1}, m + Pt{s * 0.42, s * 0.5}}, s * 0.05, pal::iron);
      a.shape(rrect(m.x - s * 0.3, m.y - s * 0.06, m.x + s * 0.22, m.y + s * 0.2, s * 0.06), pal::orange);
      wheel(a, m + Pt{-s * 0.2, -s * 0.08}, s * 0.1, pal::charcoal, pal::steel);
      wheel(a, m + Pt{s * 0.12, -s * 0.08}, s * 0.1, pal::charcoal, pal::steel);
      grassTufts(a, b.x0, b.x1, b.y0, h * 0.12, pal::leaf, 6);
      break;
    }
    case 7:
      // Within each round the order is bush, berry, pot: the pot's rim reaches 0.32 h and the
      // bush's underside about 0.30 h, so the pot, drawn last, covers the foot of the bush.
      for (int i = 0; i < 3; ++i) {
        Pt p{b.x0 + w * (0.2 + 0.3 * i), b.y0 + h * 0.2};
        bushAt(a, p + Pt{0, h * 0.24}, w * 0.22, h * 0.26, pal::leaf);
        strawberryAt(a, p + Pt{w * 0.04, h * 0.24}, s * 0.08);
        potAt(a, p, w * 0.22, h * 0.24, pal::orange);
      }
      break;
    case 8: {
      const Rgb bins[3] = {pal::blue, pal::leaf, pal::yellow};
      // With its lid a bin is 1.12 * 0.24 w = 0.27 w wide, and the bins are 0.3 w apart, so they
      // just stay clear of each other.
      for (int i = 0; i < 3; ++i) binAt(a, {b.x0 + w * (0.2 + 0.3 * i), b.y0 + h * 0.36}, w * 0.24, h * 0.46, bins[i]);
      // a bottle on its way into the middle bin
      Pt bt{c.x + w * 0.02, b.y1 - h * 0.24};
      // The bottle is built upright around bt and tipped about that same point, so bt alone
      // decides where it hangs.
      a.shape(turned(rounded({bt + Pt{-w * 0.05, -h * 0.1}, bt + Pt{w * 0.05, -h * 0.1}, bt + Pt{w * 0.05, h * 0.03},
                              bt + Pt{w * 0.02, h * 0.07}, bt + Pt{w * 0.02, h * 0.12}, bt + Pt{-w * 0.02, h * 0.12},
                              bt + Pt{-w * 0.02, h * 0.07}, bt + Pt{-w * 0.05, h * 0.03}},
                             w * 0.015),
                     -0.5, bt),
              pal::water);
      break;
    }
    case 9:
      blenderAt(a, {c.x - w * 0.14, c.y + h * 0.02}, s * 0.78);
      glassAt(a, {c.x + w * 0.26, b.y0 + h * 0.36}, s * 0.55);
      break;
    case 10:
      webAt(a, {b.x0 + w * 0.3, b.y1 - h * 0.32}, s * 0.5, std::max(1.5, s * 0.02));
      // The thread ends at b.y1 - 0.3 h, close to the web's centre at b.y1 - 0.32 h, so the spider
      // seems to hang from it. Move the two together.
      spiderAt(a, {b.x0 + w * 0.28, c.y - h * 0.05}, s * 0.08, b.y1 - h * 0.3);
      butterflyAt(a, {b.x1 - w * 0.26, c.y + h * 0.05}, s * 0.2, pal::pink);
      break;
    case 11:
      a.shape(rrect(c.x - w * 0.42, b.y0 + h * 0.12, c.x + w * 0.42, b.y0 + h * 0.28, h * 0.05), pal::wood);
      pizzaAt(a, {c.x, c.y + h * 0.02}, s * 0.36);
      break;
    case 12:
      a.flat(rect(b.x0 + w * 0.06, b.y0 + h * 0.32, b.x1 - w * 0.06, b.y1 - h * 0.06), soft(pal::wood));
    {
      // The mirror line below must be the x that toolsAt is given. Then the group swaps its sides
      // in place; with another line it would also slide across the card. Starting at first keeps
      // the wall and floor out of it.
      size_t first = a.pieces.size();
      toolsAt(a, {c.x + w * 0.06, c.y - h * 0.02}, s * 0.8);
      // Rake on the right, away from the number.
      for (size_t i = first; i < a.pieces.size(); ++i) a.pieces[i].poly = mirroredX(a.pieces[i].poly, c.x + w * 0.06);
    }
      break;
    default:
      break;
  }
}

// Indexed by level - 1, so entry 0 belongs to level 1. A longer list needs the clamp in drawCard
// raised with it.
const Rgb kCardColours[12] = {pal::leaf,   pal::orange, pal::pink, pal::blue,  pal::wood,   pal::lime,
                              pal::red,    pal::purple, pal::yellow, pal::water, pal::pumpkin, pal::iron};

void drawCard(Art& a) {
  // The clamp keeps the colour lookup inside its twelve entries and picks a scene that exists: 0
  // becomes 1 and 15 becomes 12.
  const int level = std::clamp(a.argInt(1), 1, 12);
  const Rgb frame = a.fill(kCardColours[level - 1]);
  const double r = std::min(a.A, a.B) * 0.18;
  a.shape(rrect(-a.A, -a.B, a.A, a.B, r), frame).solid();
  const double rim = std::min(a.A, a.B) * 0.1;
  Box in{-a.A + rim, -a.B + rim, a.A - rim, a.B - rim};
  // The window is both the ground under the scene and the shape the scene is clipped to, so it
  // must be added before first is taken.
  int window = a.plain(rrect(in.x0, in.y0, in.x1, in.y1, r * 0.6), pal::white);
  size_t first = a.pieces.size();
  cardScene(a, level, in);
  a.clipSince(first, window);
  // The window's rim drawn again over the scene's edges, so the window reads clean.
  Poly rimLine = rrect(in.x0, in.y0, in.x1, in.y1, r * 0.6);
  rimLine.push_back(rimLine.front());
  a.line(rimLine, a.lw, pal::ink, false);
  // The number badge at the top left.
  const double bh = std::min(a.A, a.B) * 0.5;
  const bool two = level >= 10;
  Pt bc{-a.A + bh * (two ? 1.05 : 0.8), a.B - bh * 0.8};
  a.shape(two ? rrect(bc.x - bh * 0.95, bc.y - bh * 0.62, bc.x + bh * 0.95, bc.y + bh * 0.62, bh * 0.62)
              : circle(bc, bh * 0.66),
          pal::white);
  number(a, level, bc, bh * 0.92, frame);
}

// ---- Hints: a hand doing the gesture ----

void trail(Art& a, const std::vector<Pt>& ctrl, double width) {
  Poly path = smoothOpen(ctrl);
  dashes(a, path, width, width * 1.8, width * 1.3, pal::white);
  // An arrow head where the gesture ends.
  Pt end = path.back(), before = path[path.size() - 4];
  double ang = std::atan2(end.y - before.y, end.x - before.x);
  // The head's point lies 3.2 widths beyond the end of the path and its back corners about 1.6
  // widths behind it. Callers therefore end the path short of the thing it points to.
  a.shape(rounded({polar(end, width * 3.2, ang), polar(end, width * 2.4, ang + 2.3), polar(end, width * 2.4, ang - 2.3)}, width * 0.4),
          pal::white);
}

void drawHint(Art& a) {
  // drawPanel reads the same a.arg. The hint names are neither "plain" nor "garden", so the panel
  // comes with leaves and without the flower strip; a hint given one of those names would change
  // its frame too.
  drawPanel(a);
  const double m = std::min(a.A, a.B);
  // Repeats drawPanel's rim formula, so the two must change together. The stitches run 1.6 rims in
  // from the edge and the picture starts at 1.9: for m = 150 that is 24 and 28.5. The extra m *
  // 0.06 at the top allows for the lowered board.
  const double rim = std::clamp(m * 0.1, 8.0, 24.0) * 1.9;
  Box in{-a.A + rim, -a.B + rim, a.A - rim, a.B - rim - m * 0.06};
  int window = a.plain(rrect(in.x0, in.y0, in.x1, in.y1, m * 0.08), pal::skyLow);
  size_t first = a.pieces.size();
  const double w = in.x1 - in.x0, h = in.y1 - in.y0;
  const double ground = in.y0 + h * 0.32;
  // X and Y turn fractions of the picture into positions, with 0, 0 at the lower left.
  auto X = [&](double f) { return in.x0 + w * f; };
  auto Y = [&](double f) { return in.y0 + h * f; };
  a.flat(ridge(in.x0 - 4, in.x1 + 4, in.y0 - 4, {{X(0.3), ground + h * 0.05}, {X(0.7), ground - h * 0.02}}), pal::grass);
  const double s = m;
  auto sprout = [&](Pt base, double size) {
    a.line({base, base + Pt{0, size}}, size * 0.13, pal::leaf);
    leaf(a, base + Pt{0, size * 0.85}, base + Pt{-size * 0.75, size * 1.25}, size * 0.5, pal::leaf);
    leaf(a, base + Pt{0, size * 0.85}, base + Pt{size * 0.75, size * 1.3}, size * 0.5, pal::lime);
  };
  // Where the fingertip will go. Each known hint sets it to the thing being moved; for an unknown
  // name it stays at the centre and the hand is still drawn, with a.error set.
  Pt tip{0, 0};
  const std::string& k = a.arg;
  if (k == "seeds") {
    // A seed carried from its bag to a hole in the soil.
    a.shape(rrect(X(0.03), Y(0.2), X(0.97), Y(0.46), h * 0.06), pal::soil);
    for (int i = 0; i < 3; ++i) a.flat(ellipse({X(0.46 + 0.19 * i), Y(0.33)}, w * 0.065, h * 0.05), shadeOf(pal::soil));
    Pt bag{X(0.16), Y(0.64)};
    double bw = s * 0.2, bh = s * 0.3;
    a.shape(rounded({bag + Pt{-bw, -bh}, bag + Pt{bw, -bh}, bag + Pt{bw * 0.8, bh}, bag + Pt{-bw * 0.8, bh}}, s * 0.04), pal::sand);
    a.shape(rrect(bag.x - bw * 0.86, bag.y + bh * 0.72, bag.x + bw * 0.86, bag.y + bh * 1.05, s * 0.02), shadeOf(pal::sand));
    carrotAt(a, bag + Pt{-bw * 0.15, -bh * 0.5}, bag + Pt{bw * 0.15, bh * 0.35}, s * 0.15);
    // Same x as the middle hole (0.46 + 0.19 = 0.65) and slightly above it, so the seed is shown
    // just before it drops in.
    Pt seed{X(0.65), Y(0.39)};
    trail(a, {bag + Pt{bw * 0.8, bh * 0.9}, {X(0.44), Y(0.9)}, seed + Pt{-w * 0.02, h * 0.3}}, s * 0.03);
    a.shape(ellipse(seed, s * 0.05, s * 0.07, 0.3), pal::wood);
    tip = seed + Pt{s * 0.03, -s * 0.05};
  } else if (k == "sun") {
    // A sun ray pulled down to the little plants.
    sunAt(a, {X(0.14), Y(0.8)}, s * 0.17, true);
    for (int i = 0; i < 3; ++i) sprout({X(0.5 + 0.19 * i), ground - h * 0.03}, s * 0.2);
    // The ray ends above the middle one of the three sprouts, at 0.5 + 0.19 = 0.69, and widens
    // from 0.04 s to 0.11 s on the way down.
    Pt from{X(0.24), Y(0.68)}, to{X(0.69), ground + h * 0.3};
    a.shape(taper(from, to, s * 0.04, s * 0.11), pal::butter).alpha(0.9);
    trail(a, {from + Pt{w * 0.08, h * 0.15}, {X(0.5), Y(0.9)}, to + Pt{w * 0.1, h * 0.24}}, s * 0.03);
    tip = to + Pt{s * 0.02, -s * 0.02};
  } else if (k == "water") {
    // A rain cloud moved over the plants.
    for (int i = 0; i < 3; ++i) sprout({X(0.44 + 0.19 * i), ground - h * 0.03}, s * 0.2);
    Pt start{X(0.16), Y(0.78)}, cl{X(0.63), Y(0.76)};
    cloudAt(a, start, w * 0.24, pal::steel);
    // Fades the cloud just added, to mark where the gesture begins. It works on the last piece, so
    // nothing may be drawn between the two lines.
    a.pieces.back().alpha = 0.4;
    // The drops go in before the cloud at cl, which then covers any part that reaches up into it.
    // i % 2 hangs every second drop lower, at 0.29 h instead of 0.22 h.
    for (int i = 0; i < 5; ++i) {
      Pt d = cl + Pt{(i - 2) * w * 0.08, -h * (0.22 + 0.07 * (i % 2))};
      a.shape(teardrop(d + Pt{0, s * 0.07}, d, s * 0.035), pal::water);
    }
    trail(a, {start + Pt{w * 0.12, h * 0.08}, {X(0.38), Y(0.93)}, cl + Pt{-w * 0.17, h * 0.1}}, s * 0.03);
    cloudAt(a, cl, w * 0.32, pal::steel);
    tip = cl + Pt{-s * 0.02, -s * 0.06};
  } else {
    a.error = "ui.hint: unknown hint '" + k + "'";
  }
  // The clip must run before the hand is added, or the hand would be cut at the picture's edge.
  a.clipSince(first, window);
  // The hand pops out of the picture: it is what the child should copy.
  hand(a, tip, s * 0.72, kPi * 0.6);
}

// The hand that shows the next gesture in the levels: the fingertip sits in the upper left.
void drawHintHand(Art& a) {
  hand(a, {-a.A * 0.35, a.B - a.A * 0.12}, a.B * 1.85, kPi * 0.58);
  // Nothing has been drawn before the hand, so the front piece is the first one that hand added.
  // Drawing something ahead of it would mark the wrong piece.
  a.pieces.front().solid = true;
}

// ---- Words: the game's name, the languages' own names ----

void drawSplash(Art& a) {
  // The splash works with half the full width and height, not with A and B, so it fills the whole
  // picture. Pieces are laid from back to front: sky, sun and clouds, hills, brook, flowers,
  // seedling, name.
  const double w = a.W / 2, h = a.H / 2;
  a.flat(rect(-w, -h, w, h), pal::skyTop);
  sunAt(a, {-w * 0.72, h * 0.62}, h * 0.16, true);
  cloudAt(a, {w * 0.62, h * 0.7}, w * 0.34, pal::cloud);
  cloudAt(a, {-w * 0.2, h * 0.82}, w * 0.22, pal::cloud);
  a.flat(ridge(-w, w, -h, {{-w * 0.5, -h * 0.1}, {w * 0.1, -h * 0.28}, {w * 0.6, -h * 0.05}}), pal::hillFar);
  // Pushed 5 units past the picture, so that the inked side and bottom edges fall outside it. The
  // far hill above is flat and needs no such margin.
  a.shape(ridge(-w - 5, w + 5, -h - 5, {{-w * 0.6, -h * 0.4}, {0, -h * 0.3}, {w * 0.55, -h * 0.48}}), pal::grass).softInk();
  // The brook that gives the game its name, winding down through the meadow.
  a.shape(ribbon(smoothOpen({{w * 1.02, -h * 0.36}, {w * 0.72, -h * 0.44}, {w * 0.52, -h * 0.58}, {w * 0.5, -h * 0.76},
                             {w * 0.32, -h * 0.94}, {w * 0.08, -h * 1.06}}),
                 h * 0.04, h * 0.22),
          soft(pal::water))
      .softInk();
  for (int i = 0; i < 5; ++i)
    flowerAt(a, {-w * 0.88 + i * w * 0.27, -h * (0.68 + 0.1 * (i % 2))}, h * 0.05, i % 2 ? pal::pink : pal::yellow);
  // A sprouting seedling, the game's little emblem, beside the name.
  Pt sp{0, -h * 0.38};
  a.line(smoothOpen({sp, sp + Pt{w * 0.01, h * 0.1}, sp + Pt{0, h * 0.2}}), h * 0.03, pal::leaf);
  leaf(a, sp + Pt{0, h * 0.19}, sp + Pt{-w * 0.12, h * 0.3}, h * 0.09, pal::leaf);
  leaf(a, sp + Pt{0, h * 0.19}, sp + Pt{w * 0.12, h * 0.33}, h * 0.09, pal::lime);
  a.words(a.label, {0, h * 0.18}, h * 0.3, w * 1.7, pal::yellow);
}

void drawLanguage(Art& a) {
  const double r = std::min(a.A, a.B);
  a.shape(rrect(-a.A, -a.B, a.A, a.B, r * 0.45), a.fill(pal::sky)).solid();
  a.flat(ellipse({-a.A * 0.45, a.B * 0.62}, a.A * 0.3, a.B * 0.12, 0.1), pal::white).alpha(0.45);
  // The text comes from a.label, and a.arg is handed on to words as well, which the splash doesn't
  // do.
  a.words(a.label, {0, -a.B * 0.04}, a.B * 0.95, a.A * 1.7, pal::white, a.arg);
}

// ---- The title emblem: a cloud carrying a little garden ----

void drawTitle(Art& a) {
  const double A = a.A, B = a.B;
  sunAt(a, {A * 0.66, B * 0.56}, B * 0.26, true);
  // The sun is drawn before the cloud and is partly hidden by it. The cloud's piece number is kept
  // because the mound is clipped to it.
  int cloudPiece = a.shape(puffs({{-A * 0.64, -B * 0.22}, {-A * 0.34, B * 0.2}, {A * 0.02, B * 0.34}, {A * 0.36, B * 0.16},
                                  {A * 0.66, -B * 0.24}, {A * 0.22, -B * 0.4}, {-A * 0.24, -B * 0.4}},
                                 {B * 0.55, B * 0.62, B * 0.62, B * 0.6, B * 0.5, B * 0.58, B * 0.58}),
                           pal::cloud)
                       .solid();
  // A little garden on the cloud: a mound, a seedling, flowers and a visiting ladybird.
  size_t first = a.pieces.size();
  a.shape(ellipse({0, -B * 0.95}, A * 0.78, B * 0.78), pal::grass);
  // Only the mound is clipped. The flowers and the seedling come later because they rise above the
  // cloud's outline or may do so, and would lose their tops.
  a.clipSince(first, cloudPiece);
  // The stems end 2.4 radii below the heads. For this flower that is -0.05 B - 0.34 B = -0.39 B,
  // just under the mound's surface of about -0.35 B at this x, so it looks rooted. Check this when
  // moving a flower outwards, where the mound falls away.
  flowerAt(a, {-A * 0.5, -B * 0.05}, B * 0.14, pal::pink);
  flowerAt(a, {A * 0.5, -B * 0.1}, B * 0.14, pal::yellow);
  flowerAt(a, {-A * 0.3, -B * 0.12}, B * 0.1, pal::purple);
  flowerAt(a, {A * 0.3, -B * 0.02}, B * 0.1, pal::red);
  Pt sp{0, -B * 0.3};
  a.line(smoothOpen({sp, sp + Pt{A * 0.03, B * 0.35}, sp + Pt{0, B * 0.7}}), B * 0.09, pal::leaf);
  leaf(a, sp + Pt{0, B * 0.66}, sp + Pt{-A * 0.28, B * 0.92}, B * 0.32, pal::leaf);
  leaf(a, sp + Pt{0, B * 0.66}, sp + Pt{A * 0.28, B * 1.0}, B * 0.32, pal::lime);
  // The ladybird sits over the right leaf but has its own fixed position, not one taken from sp,
  // so it has to be moved by hand if the seedling moves.
  Pt lb{A * 0.13, B * 0.78};
  int body = a.shape(circle(lb, B * 0.1), pal::red);
  a.flat(rect(lb.x - B * 0.008, lb.y - B * 0.12, lb.x + B * 0.008, lb.y + B * 0.12), pal::ink).clip(body);
  // i % 2 chooses left or right and i / 2 upper or lower, which puts one spot in each quarter.
  for (int i = 0; i < 4; ++i)
    a.flat(circle(lb + Pt{(i % 2 ? 1 : -1) * B * 0.05, (i / 2 ? -1 : 1) * B * 0.04}, B * 0.022), pal::ink).clip(body);
  a.shape(circle(lb + Pt{B * 0.1, B * 0.02}, B * 0.05), pal::ink);
}

// ---- Backgrounds ----

void drawMapBackground(Art& a) {
  // Like the splash, this fills the whole picture from W and H. The hills are flat bands that all
  // reach down to the bottom edge, so each later one simply covers the foot of the one before.
  const double w = a.W / 2, h = a.H / 2;
  a.flat(rect(-w, -h, w, h), pal::skyLow);
  cloudAt(a, {w * 0.05, h * 0.9}, w * 0.2, pal::cloud);
  cloudAt(a, {w * 0.84, h * 0.84}, w * 0.2, pal::cloud);
  a.flat(ridge(-w, w, -h, {{-w * 0.6, -h * 0.1}, {w * 0.2, -h * 0.3}, {w * 0.8, -h * 0.05}}), pal::hillFar);
  a.flat(ridge(-w, w, -h, {{-w * 0.7, -h * 0.55}, {0, -h * 0.42}, {w * 0.6, -h * 0.6}}), pal::meadow);
  // A winding path, the road from level to level.
  a.flat(smooth({{-w * 0.1, -h}, {w * 0.15, -h * 0.75}, {-w * 0.05, -h * 0.5}, {w * 0.05, -h * 0.48}, {w * 0.3, -h * 0.72}, {w * 0.22, -h}}),
         soft(pal::sand));
}

// ---- Digits ----

void drawDigit(Art& a) {
  // The digit takes the full height unless the width is too small for it; dividing the free width
  // by 0.69 gives the height that width allows. With W = 75, lw = 3 and B = 60 that is 69 / 0.69 =
  // 100, which wins over 120. The line width is taken off on both sides to leave room for the
  // outline.
  const double height = std::min(a.B * 2, (a.W - 2 * a.lw) / 0.69);
  // Clamped to one digit: 12 is drawn as 9 and -1 as 0.
  numeral(a, std::clamp(a.argInt(0), 0, 9), {0, 0}, height, a.fill(pal::butter));
}

}  // namespace

// Ties each name to its drawing function. The error texts in drawButton and drawHint repeat their
// names, so rename them together. The two entries with the extra true are the ones whose functions
// write a.label with words; the numbers on cards and digits are drawn by other calls.
void registerUiArt(Registry& r) {
  r.add("ui.button", drawButton);
  r.add("ui.panel", drawPanel);
  r.add("ui.card", drawCard);
  r.add("ui.hint", drawHint);
  r.add("ui.hand", drawHintHand);
  r.add("ui.title", drawTitle);
  r.add("ui.map", drawMapBackground);
  r.add("ui.digit", drawDigit);
  r.add("ui.splash", drawSplash, true);
  r.add("ui.language", drawLanguage, true);
}

}  // namespace art
}  // namespace assetgen
