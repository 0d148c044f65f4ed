// Tools and containers: garden tools and their wall slots, watering cans, scissors, the mower,
// bags, buckets, pots and baskets, seed packets, the jar and the water meter, the garbage pieces
// and the five bins, and the ring hints.
//
// Tools are drawn in a frame of their own and then fitted into the picture (fitSince), so one
// drawer serves a can shown upright in one level and tilted in another. A slot on the tool wall
// is its tool drawn again as a dark shadow (shadowSince): the child matches shape to shape.
#include <algorithm>
#include <cmath>

#include "art_registry.h"

namespace assetgen {
namespace art {
namespace {

// ---- Placing what was drawn ----

Box boundsSince(const Art& a, size_t first) {
  Box b{1e18, 1e18, -1e18, -1e18};
  for (size_t i = first; i < a.pieces.size(); ++i) {
    const Piece& p = a.pieces[i];
    double grow = p.look == Look::Line ? p.width / 2 + (p.inked ? a.lw : 0) : 0;
    Box q = bounds(p.poly);
    b = {std::min(b.x0, q.x0 - grow), std::min(b.y0, q.y0 - grow), std::max(b.x1, q.x1 + grow), std::max(b.y1, q.y1 + grow)};
  }
  return b;
}

// Scales (uniformly, about the origin) and moves every piece added since `first`.
void scaleMoveSince(Art& a, size_t first, double k, Pt by) {
  for (size_t i = first; i < a.pieces.size(); ++i) {
    Piece& p = a.pieces[i];
    p.poly = moved(scaled(p.poly, k, k), by);
    p.width *= k;
  }
}

// Fits what was drawn since `first` into the box, as large as it goes, centred.
void fitSince(Art& a, size_t first, Box into) {
  Box b = boundsSince(a, first);
  double k = std::min((into.x1 - into.x0) / (b.x1 - b.x0), (into.y1 - into.y0) / (b.y1 - b.y0));
  Pt from{(b.x0 + b.x1) / 2 * k, (b.y0 + b.y1) / 2 * k};
  Pt to{(into.x0 + into.x1) / 2, (into.y0 + into.y1) / 2};
  scaleMoveSince(a, first, k, to - from);
}

Box inner(const Art& a) { return {-a.A, -a.B, a.A, a.B}; }

// The tool's place on the wall: its silhouette in one dark tone with a soft rim.
void shadowSince(Art& a, size_t first, Rgb dark) {
  std::vector<Piece> keep;
  for (size_t i = first; i < a.pieces.size(); ++i) {
    const Piece& p = a.pieces[i];
    // Every outlined piece is the silhouette; flat details are inside it, and pieces with no
    // paint (alpha 0) are outlines for the body alone.
    if (p.alpha > 0 && (p.look == Look::Toned || p.look == Look::Plain || (p.look == Look::Line && p.inked))) keep.push_back(p);
  }
  a.pieces.resize(first);
  for (int pass = 0; pass < 2; ++pass)
    for (Piece p : keep) {
      p.colour = dark;
      p.clip = -1;
      p.alpha = 1;
      p.ink = mix(dark, pal::ink, 0.55);
      if (p.look == Look::Line) {
        p.inked = pass == 0;
      } else {
        p.look = pass == 0 ? Look::Plain : Look::Flat;
      }
      p.solid = pass == 0 && p.solid;
      a.pieces.push_back(p);
    }
}

bool isSlot(const Art& a) { return a.arg == "slot"; }

// An unpainted piece that only the body follows: the spread of a tool's grips, say, so a tool
// lies on the floor as wide as it looks.
void bodyHull(Art& a, const Poly& p) {
  Piece hull;
  hull.poly = p;
  hull.look = Look::Flat;
  hull.alpha = 0;
  hull.solid = true;
  a.pieces.push_back(hull);
}
Rgb slotTone(const Art& a) { return a.fill(rgb(0x5e4a3c)); }

// Fits the tool drawn since `first` into the picture; on a wall slot, leaves its shadow there too.
void placeTool(Art& a, size_t first) {
  fitSince(a, first, inner(a));
  if (isSlot(a)) shadowSince(a, first, slotTone(a));
}

// ---- Tools ----

// A hand trowel hanging handle up: a pointed scoop of a blade under a chunky grip.
void drawTrowel(Art& a) {
  const size_t first = a.pieces.size();
  const Rgb grip = a.fill(pal::orange);
  int blade = a.shape(teardrop({0, -100}, {0, -22}, 34), pal::steel).solid();
  a.line({{0, -8}, {0, -80}}, 3, shadeOf(pal::steel), false).clip(blade);
  a.flat(ellipse({-13, -24}, 6, 14, -0.2), pal::white).alpha(0.6).clip(blade);
  a.shape(rrect(-7, 8, 7, 22, 2), pal::iron).solid();
  a.shape(rrect(-12, 18, 12, 34, 4), pal::steel).solid();
  int handle = a.shape(rrect(-15, 30, 15, 100, 13), grip).solid();
  for (int i = 0; i < 3; ++i) a.flat(rect(-16, 44 + i * 12, 16, 48 + i * 12), shadeOf(grip)).clip(handle);
  a.plain(circle({0, 88}, 4.5), shadeOf(grip));
  placeTool(a, first);
}

// Pliers hanging nose up: long steel jaws over a round pivot, two grips spread below.
void drawPliers(Art& a) {
  const size_t first = a.pieces.size();
  const Rgb grip = a.fill(pal::blue);
  for (int side = -1; side <= 1; side += 2) {
    a.shape(ribbon(smoothOpen({{side * 6.0, 6}, {side * 16.0, -34}, {side * 30.0, -78}, {side * 36.0, -104}}), 12, 20), grip)
        .solid();
  }
  bodyHull(a, {{-16, 6}, {-44, -112}, {44, -112}, {16, 6}});
  for (int side = -1; side <= 1; side += 2)
    a.shape(rounded({{side * 3.0, 10}, {side * 13.0, 4}, {side * 17.0, -16}, {side * 4.0, -12}}, 3), pal::iron).solid();
  int jaws = a.shape(rounded({{-15, 6}, {15, 6}, {9, 70}, {2, 102}, {-2, 102}, {-9, 70}}, 5), pal::steel).solid();
  a.line({{0, 20}, {0, 100}}, 2, pal::ink, false).clip(jaws);
  for (int i = 0; i < 5; ++i) a.line({{-12 + i * 0.6, 54 + i * 8.0}, {12 - i * 0.6, 54 + i * 8.0}}, 1.5, shadeOf(pal::steel), false).clip(jaws);
  a.shape(circle({0, 8}, 13), pal::steel).solid();
  a.plain(circle({0, 8}, 4.5), pal::iron);
  placeTool(a, first);
}

// A garden rake in its own frame: the head's bar at the origin, teeth pointing down (-y), the
// handle reaching `reach` up the y axis. Marks the head (teeth included) and handle solid.
void rakeShape(Art& a, double headW, double reach, Rgb head, Rgb handle, int teeth) {
  const double barH = headW * 0.16, toothL = headW * 0.32, toothW = headW * 0.09;
  a.shape(capsule({0, barH * 0.5}, {0, reach}, headW * 0.075), handle).solid();
  a.shape(rrect(-headW * 0.12, barH * 0.4, headW * 0.12, barH * 1.6, barH * 0.3), head);
  // The head's outline is one piece for the body; its teeth are drawn over it.
  for (int i = 0; i < teeth; ++i) {
    double x = -headW / 2 + toothW / 2 + (headW - toothW) * i / (teeth - 1);
    a.shape(rounded({{x - toothW / 2, barH * 0.2}, {x + toothW / 2, barH * 0.2}, {x + toothW * 0.35, -toothL},
                     {x - toothW * 0.35, -toothL}},
                    toothW * 0.3),
            head);
  }
  a.shape(rrect(-headW / 2, -barH * 0.1, headW / 2, barH, barH * 0.45), head).solid();
  // The body's head: the teeth's spread, ending on a slight slant so a rake dropped upright
  // topples over as a real one does.
  bodyHull(a, {{-headW / 2, -toothL}, {headW / 2, -toothL * 0.75}, {headW / 2, barH}, {-headW / 2, barH}});
}

// The tool-wall rake (and the title's): head down on the ground, handle up.
void drawRake(Art& a) {
  const size_t first = a.pieces.size();
  const Rgb head = a.fill(pal::leaf);
  const double ratio = a.B / a.A;
  rakeShape(a, 100, 100 * (ratio * 1.05 - 0.36), head, pal::wood, 6);
  placeTool(a, first);
}

// Level 6's rake, held at the handle's end (the sprite's anchor, up right) with the head down
// at the left, where it scrapes the soil.
void drawRakeHeld(Art& a) {
  const size_t first = a.pieces.size();
  const Pt grip{0.8 * a.W / 2, 0.4 * a.H / 2};  // anchor (0.9, 0.7)
  const Pt head{-a.A * 0.62, -a.B * 0.42};
  const double reach = std::hypot(grip.x - head.x, grip.y - head.y);
  rakeShape(a, a.W * 0.36, reach, a.fill(pal::leaf), pal::wood, 6);
  // Lean the handle to the grip while the head keeps level: the handle piece is turned alone.
  Piece& handle = a.pieces[first];
  double ang = std::atan2(grip.y - head.y, grip.x - head.x) - kPi / 2;
  handle.poly = turned(handle.poly, ang);
  scaleMoveSince(a, first, 1, head);
  a.shape(capsule(grip + Pt{-10 * std::cos(ang + kPi / 2), -10 * std::sin(ang + kPi / 2)}, grip, 9), pal::red);
}

// A spade hanging grip up: a ring grip, a long shaft, a broad pointed blade.
void drawShovel(Art& a) {
  const size_t first = a.pieces.size();
  const Rgb blade = a.fill(pal::steel);
  Poly ring = rrect(-30, 126, 30, 160, 15);
  ring.push_back(ring.front());
  a.line(ring, 10, pal::wood);
  bodyHull(a, rrect(-35, 121, 35, 165, 18));
  a.shape(capsule({0, -50}, {0, 128}, 9), pal::wood).solid();
  a.shape(rrect(-13, -58, 13, -30, 4), pal::iron).solid();
  int b = a.shape(rounded({{-48, -52}, {48, -52}, {48, -104}, {0, -160}, {-48, -104}}, 12), blade).solid();
  a.flat(rect(-52, -62, 52, -50), shadeOf(blade)).clip(b);
  a.flat(ellipse({-24, -86}, 8, 20, -0.1), pal::white).alpha(0.55).clip(b);
  placeTool(a, first);
}

// A screwdriver hanging handle up.
void drawScrewdriver(Art& a) {
  const size_t first = a.pieces.size();
  const Rgb grip = a.fill(pal::red);
  a.shape(rounded({{-5, -26}, {5, -26}, {3.5, -108}, {-3.5, -108}}, 1), pal::steel).solid();
  a.shape(rounded({{-3.5, -106}, {3.5, -106}, {2, -120}, {-2, -120}}, 0.8), pal::iron).solid();
  a.shape(rrect(-9, -32, 9, -14, 3), pal::steel).solid();
  int h = a.shape(rounded({{-22, -18}, {22, -18}, {25, 60}, {16, 72}, {-16, 72}, {-25, 60}}, 10), grip).solid();
  for (int i = -1; i <= 1; ++i) a.flat(rrect(i * 12 - 2.5, -6, i * 12 + 2.5, 56, 2.5), lightOf(grip)).clip(h);
  placeTool(a, first);
}

// Pruning shears hanging blades up: the blades open in a V over the pivot, the grips spread
// below with their spring between them.
void drawShears(Art& a) {
  const size_t first = a.pieces.size();
  const Rgb grip = a.fill(pal::yellow);
  a.line(smoothOpen({{-16, -36}, {-8, -28}, {-14, -20}, {-4, -12}}), 2.5, pal::steel);
  for (int side = -1; side <= 1; side += 2)
    a.shape(ribbon(smoothOpen({{side * 4.0, -4}, {side * 18.0, -40}, {side * 36.0, -84}, {side * 42.0, -112}}), 16, 24), grip)
        .solid();
  bodyHull(a, {{-14, 0}, {-46, -112}, {46, -112}, {14, 0}, {40, 100}, {-38, 108}});
  // The cutting blade, straight and sharp, and the hooked anvil blade.
  a.shape(leafShape({5, -2}, {-38, 110}, 24, 0.04), pal::steel).solid();
  a.shape(leafShape({-5, -2}, {38, 102}, 30, -0.1), pal::iron).solid();
  a.shape(circle({0, 4}, 12), pal::steel).solid();
  a.plain(circle({0, 4}, 4.5), pal::iron);
  placeTool(a, first);
}

// A watering can in its own frame, upright, spout to the left; returns nothing, marks the body,
// spout and rose solid.
void canShape(Art& a, Rgb body) {
  // Handle: a loop from the top to the back.
  a.line(smoothOpen({{-6, 30}, {14, 66}, {50, 62}, {66, 26}, {62, -6}}), 12, body);
  a.shape(taper({-38, -30}, {-86, 30}, 12, 8), body).solid();
  Pt tip{-86, 30};
  double ang = std::atan2(30 + 30, -86 + 38);
  a.shape(moved(turned(rrect(-6, -17, 6, 17, 5), ang), tip + Pt{-3, 4}), shadeOf(body)).solid();
  int b = a.shape(rounded({{-52, -66}, {70, -66}, {64, 30}, {-46, 30}}, 14), body).solid();
  a.flat(rect(-60, -34, 70, -20), lightOf(body)).clip(b);
  a.flat(ellipse({-22, 2}, 7, 18, -0.15), pal::white).alpha(0.55).clip(b);
  a.shape(ellipse({9, 30}, 55, 10), lightOf(body));
  a.shape(rrect(-6, 30, 22, 40, 4), shadeOf(body));
}

void drawCan(Art& a) {
  const size_t first = a.pieces.size();
  canShape(a, a.fill(pal::blue));
  // The row says how the level holds the can: degrees counter-clockwise.
  double tilt = a.arg.empty() || a.arg == "slot" ? 0 : std::atof(a.arg.c_str()) * kPi / 180;
  if (tilt != 0) a.turnSince(first, tilt);
  placeTool(a, first);
}

// ---- Scissors: open (frame 1) and closed (frame 2); held at the loops on the right ----

void drawScissors(Art& a) {
  const double open = a.frame <= 1 ? 0.3 : 0.04;
  const Rgb loops = a.fill(pal::red);
  const Pt pivot{a.A * 0.12, 0};
  const double blade = a.A + pivot.x - 3;
  const double ry = a.B * 0.3, rx = a.A * 0.2, ring = std::max(5.0, a.B * 0.16);
  for (int side = -1; side <= 1; side += 2) {
    // Each blade points left and, through the pivot, carries the loop on the other side.
    const double ang = kPi + side * open;
    a.shape(taper(polar(pivot, 6, ang + kPi), polar(pivot, blade, ang), a.B * 0.13, 1.5), side < 0 ? pal::steel : lightOf(pal::steel));
    Pt loop{a.A - rx - ring / 2 - 2, -side * (a.B - ry - ring / 2 - 2) * (a.frame <= 1 ? 1.0 : 0.62)};
    a.line({pivot, loop + Pt{-rx * 0.8, 0}}, ring * 0.9, loops);
    Poly r = ellipse(loop, rx, ry);
    r.push_back(r.front());
    a.line(r, ring, loops);
  }
  a.shape(circle(pivot, a.B * 0.12), pal::steel);
  a.plain(circle(pivot, a.B * 0.04), pal::iron);
}

// ---- The mower of level 6 ----

void drawMowerBody(Art& a) {
  const Rgb c = a.fill(pal::orange);
  // The grass box behind (right, where the handle is), then the deck with its skirt and bumper.
  int box = a.shape(rrect(a.A * 0.2, -a.B * 0.4, a.A, a.B * 0.62, 12), mix(c, pal::leaf, 0.75)).solid();
  for (int i = 0; i < 4; ++i)
    a.line({{a.A * (0.32 + 0.18 * i), -a.B * 0.3}, {a.A * (0.32 + 0.18 * i), a.B * 0.5}}, 3, shadeOf(mix(c, pal::leaf, 0.75)), false).clip(box);
  int deck = a.shape(rounded({{-a.A, -a.B * 0.86}, {a.A * 0.7, -a.B * 0.86}, {a.A * 0.74, a.B * 0.2}, {-a.A * 0.8, a.B * 0.2}}, 14), c).solid();
  a.flat(rect(-a.A, -a.B * 0.5, a.A, -a.B * 0.34), shadeOf(c)).clip(deck);
  a.flat(ellipse({-a.A * 0.5, a.B * 0.02}, a.A * 0.16, a.B * 0.08, 0.1), pal::white).alpha(0.5).clip(deck);
  a.shape(rrect(-a.A, -a.B, -a.A * 0.62, -a.B * 0.6, 6), pal::charcoal).solid();
}

// The motor's blue hood, sitting on the deck.
void drawMowerHood(Art& a) {
  const Rgb c = a.fill(pal::blue);
  int hood = a.shape(rounded({{-a.A, -a.B}, {a.A, -a.B}, {a.A * 0.7, a.B * 0.5}, {-a.A * 0.6, a.B * 0.5}}, 8), c).solid();
  a.flat(rect(-a.A, -a.B * 0.4, a.A, -a.B * 0.2), shadeOf(c)).clip(hood);
  a.shape(capsule({-a.A * 0.15, a.B * 0.55}, {a.A * 0.25, a.B * 0.55}, a.B * 0.28), pal::charcoal);
}

// The push handle, standing up from its foot (anchor (0.5, 0)), its grip at the top.
void drawMowerHandle(Art& a) {
  a.shape(capsule({0, -a.B + 4}, {0, a.B * 0.62}, a.A * 0.24), pal::steel).solid();
  a.shape(rrect(-a.A * 0.45, -a.B, a.A * 0.45, -a.B + 14, 4), pal::iron);
  a.shape(capsule({0, a.B * 0.58}, {0, a.B - a.A * 0.5}, a.A * 0.48), pal::charcoal).solid();
  a.shape(rrect(-a.A * 0.6, a.B * 0.3, a.A * 0.15, a.B * 0.38, 2), pal::red);
}

void drawMowerWheel(Art& a) {
  wheel(a, {0, 0}, std::min(a.A, a.B), pal::charcoal, a.fill(pal::yellow), (a.frame - 1) * kPi / 5);
}

// ---- Bags ----

// A rope handle between two points, rising `lift` above them.
void ropeHandle(Art& a, Pt l, Pt r, double lift, double width, Rgb c) {
  a.line(smoothOpen({l, lerp(l, r, 0.5) + Pt{0, lift}, r}), width, c);
}

// The carry bag: a sturdy paper shopping bag. "back" is the bag with its handles and the dark
// inside of its mouth, "front" the front panel below the mouth, in front of what sits inside.
void drawCarryBag(Art& a) {
  const bool front = a.arg == "front";
  const Rgb c = a.fill(mix(pal::sand, pal::wood, 0.3));
  // The front stays low, so what stands in the bag shows above it.
  const double top = a.B * (front ? 0.34 : 0.2), bottom = -a.B;
  if (!front) {
    // Mouth: the back wall's top edge and the shadowed inside.
    double mouth = a.B * 0.5;
    ropeHandle(a, {-a.A * 0.38, mouth - 4}, {a.A * 0.38, mouth - 4}, a.B - mouth - 4, 7, pal::bark);
    a.shape(rounded({{-a.A * 0.92, bottom}, {a.A * 0.92, bottom}, {a.A, mouth}, {-a.A, mouth}}, 8), shadeOf(c)).solid();
    a.flat(rrect(-a.A * 0.9, top - 30, a.A * 0.9, mouth - 5, 6), shadeOf(shadeOf(c)));
    return;
  }
  int p = a.shape(rounded({{-a.A * 0.92, bottom}, {a.A * 0.92, bottom}, {a.A, top}, {-a.A, top}}, 8), c).solid();
  a.flat(rect(-a.A, top - 12, a.A, top - 6), shadeOf(c)).clip(p);
  // A leaf printed on the paper.
  leaf(a, {-a.A * 0.1, -a.B * 0.4}, {a.A * 0.32, a.B * 0.05}, a.A * 0.34, pal::leaf);
  leaf(a, {-a.A * 0.1, -a.B * 0.4}, {-a.A * 0.42, -a.B * 0.02}, a.A * 0.28, pal::lime);
  ropeHandle(a, {-a.A * 0.38, top - 2}, {a.A * 0.38, top - 2}, a.B * 0.2, 7, pal::bark);
}

// The waste bag, tinted by the level: an open sack drawn in light greys with a soft outline.
void drawWasteBag(Art& a) {
  const bool front = a.arg == "front";
  const Rgb c = pal::white, fold = rgb(0xe4e6ea), inkC = rgb(0x9ea3ab);
  if (!front) {
    double mouth = a.B * 0.5;
    a.shape(smooth({{-a.A * 0.86, -a.B}, {a.A * 0.86, -a.B}, {a.A, -a.B * 0.2}, {a.A * 0.96, mouth}, {0, mouth + 10}, {-a.A * 0.96, mouth}, {-a.A, -a.B * 0.2}}),
            fold)
        .ink(inkC)
        .solid();
    a.flat(ellipse({0, mouth - 6}, a.A * 0.86, 16), rgb(0xcfd3d9));
    return;
  }
  const double top = a.B * 0.34;
  int s = a.shape(smooth({{-a.A * 0.84, -a.B}, {a.A * 0.84, -a.B}, {a.A, -a.B * 0.25}, {a.A * 0.98, top}, {a.A * 0.4, top - 6}, {0, top + 2},
                          {-a.A * 0.4, top - 6}, {-a.A * 0.98, top}, {-a.A, -a.B * 0.25}}),
                  c)
              .ink(inkC)
              .solid();
  a.pieces.back().look = Look::Plain;
  for (int i = -1; i <= 1; ++i)
    a.line(smoothOpen({{i * a.A * 0.4, -a.B * 0.9}, {i * a.A * 0.46, -a.B * 0.3}, {i * a.A * 0.42, top - 14}}), 3, fold, false).clip(s);
  // The rolled rim.
  a.shape(capsule({-a.A * 0.9, top - 2}, {a.A * 0.9, top - 2}, 9), fold).ink(inkC);
}

// A sack that pours from its top left corner (levels 2 and 7 tilt it that way): "back" the
// sack's back and the heap of what it holds in its open mouth, "front" the front with its picture.
enum class SackKind { Sand, Seeds, Fertiliser };

void sackPicture(Art& a, SackKind k, Pt c, double r);

void drawSack(Art& a, SackKind kind, Rgb c, Rgb content) {
  const bool front = a.arg != "back";
  const double mouth = a.B * 0.62;
  if (!front) {
    a.shape(rounded({{-a.A * 0.9, -a.B}, {a.A * 0.9, -a.B}, {a.A, mouth}, {a.A * 0.1, mouth + 6}, {-a.A * 0.7, a.B}, {-a.A, mouth + 4}}, 10),
            shadeOf(c))
        .solid();
    // What the sack holds, heaped in its mouth.
    a.shape(ridge(-a.A * 0.9, a.A * 0.92, mouth - 20, {{-a.A * 0.5, mouth + 14}, {0, mouth + 10}, {a.A * 0.5, mouth + 2}}), content);
    return;
  }
  const double top = mouth - 8;
  int s = a.shape(rounded({{-a.A * 0.9, -a.B}, {a.A * 0.9, -a.B}, {a.A, top}, {a.A * 0.3, top - 8}, {-a.A * 0.3, top + 4}, {-a.A, top + 2}}, 10), c)
              .solid();
  // Stitched hem along the top and a patch with the picture of what is inside.
  a.line(smoothOpen({{-a.A * 0.92, top - 14}, {-a.A * 0.3, top - 10}, {a.A * 0.3, top - 20}, {a.A * 0.95, top - 10}}), 2.5, shadeOf(c), false)
      .clip(s);
  const double r = std::min(a.A * 0.66, a.B * 0.5);
  int patch = a.plain(circle({0, -a.B * 0.2}, r), pal::cream);
  const size_t first = a.pieces.size();
  sackPicture(a, kind, {0, -a.B * 0.2}, r);
  a.clipSince(first, patch);
}

void strawberryIcon(Art& a, Pt c, double r) {
  int s = a.shape(smooth({c + Pt{0, -r}, c + Pt{r * 0.82, r * 0.2}, c + Pt{r * 0.55, r * 0.72}, c + Pt{0, r * 0.78},
                          c + Pt{-r * 0.55, r * 0.72}, c + Pt{-r * 0.82, r * 0.2}}),
                  pal::strawberry);
  for (int i = 0; i < 6; ++i) {
    Pt p = c + Pt{(i % 3 - 1) * r * 0.36, -(i / 3) * r * 0.42 + r * 0.18};
    a.flat(ellipse(p, r * 0.06, r * 0.09), pal::butter).clip(s);
  }
  a.shape(star(c + Pt{0, r * 0.76}, r * 0.5, 0.4, 5, kPi), pal::leaf);
}

void sprout(Art& a, Pt base, double size) {
  a.line({base, base + Pt{0, size * 0.7}}, std::max(2.0, size * 0.12), pal::leaf);
  leaf(a, base + Pt{0, size * 0.62}, base + Pt{-size * 0.62, size * 1.05}, size * 0.42, pal::leaf);
  leaf(a, base + Pt{0, size * 0.62}, base + Pt{size * 0.62, size * 1.1}, size * 0.42, pal::lime);
}

void sackPicture(Art& a, SackKind k, Pt c, double r) {
  switch (k) {
    case SackKind::Sand:
      // A heap of sand with a little spade in it.
      a.shape(ridge(c.x - r * 1.1, c.x + r * 1.1, c.y - r * 1.1, {{c.x - r * 0.9, c.y - r * 0.5}, {c.x, c.y + r * 0.2}, {c.x + r * 0.9, c.y - r * 0.5}}), pal::sand);
      a.shape(capsule(c + Pt{r * 0.05, r * 0.05}, c + Pt{r * 0.35, r * 0.72}, r * 0.06), pal::wood);
      a.shape(teardrop(c + Pt{-r * 0.12, -r * 0.32}, c + Pt{0, 0}, r * 0.16), pal::red);
      break;
    case SackKind::Seeds:
      strawberryIcon(a, c + Pt{0, r * 0.08}, r * 0.55);
      for (int i = 0; i < 3; ++i) a.shape(ellipse(c + Pt{(i - 1) * r * 0.45, -r * 0.68}, r * 0.1, r * 0.14, 0.4), pal::wood);
      break;
    case SackKind::Fertiliser:
      // Dark rich soil with a sprout shooting from it.
      a.shape(ridge(c.x - r * 1.1, c.x + r * 1.1, c.y - r * 1.1, {{c.x - r * 0.9, c.y - r * 0.45}, {c.x, c.y - r * 0.2}, {c.x + r * 0.9, c.y - r * 0.45}}), pal::soil);
      sprout(a, c + Pt{0, -r * 0.2}, r * 0.75);
      break;
  }
}

void drawSandSack(Art& a) { drawSack(a, SackKind::Sand, a.fill(pal::sand), pal::sand); }
void drawSeedSack(Art& a) { drawSack(a, SackKind::Seeds, a.fill(pal::leaf), pal::wood); }
void drawFertiliserSack(Art& a) { drawSack(a, SackKind::Fertiliser, a.fill(pal::wood), pal::soil); }

// Level 7's seed packet: a paper packet with a strawberry on it, torn open at the top left.
void drawSeedPacket(Art& a) {
  const Rgb c = a.fill(pal::lime);
  int p = a.shape(rounded({{-a.A, -a.B}, {a.A, -a.B}, {a.A, a.B * 0.88}, {-a.A * 0.4, a.B}, {-a.A * 0.55, a.B * 0.8}, {-a.A, a.B * 0.86}}, 6), c)
              .solid();
  a.flat(rect(-a.A, a.B * 0.62, a.A, a.B * 0.7), shadeOf(c)).clip(p);
  a.plain(rrect(-a.A * 0.74, -a.B * 0.72, a.A * 0.74, a.B * 0.45, 8), pal::cream);
  strawberryIcon(a, {0, -a.B * 0.1}, std::min(a.A * 0.58, a.B * 0.4));
}

const Rgb kSeedBagColours[5] = {pal::orange, pal::lilac, pal::sand, pal::pumpkin, pal::red};

// Level 1's seed bag: the packet itself (its picture is on the front, a separate sprite laid
// over the upper part; the seed rises out of the torn top).
void drawSeedBagBack(Art& a) {
  const int k = std::clamp(a.argInt(1), 1, 5);
  const Rgb c = a.fill(kSeedBagColours[k - 1]);
  int p = a.shape(rounded({{-a.A, -a.B}, {a.A, -a.B}, {a.A, a.B * 0.86}, {a.A * 0.5, a.B}, {-a.A * 0.2, a.B * 0.9}, {-a.A * 0.6, a.B}, {-a.A, a.B * 0.88}}, 5), c)
              .solid();
  a.flat(rect(-a.A, -a.B * 0.62, a.A, -a.B * 0.5), lightOf(c)).clip(p);
  a.flat(ellipse({0, a.B * 0.8}, a.A * 0.7, a.B * 0.07), shadeOf(shadeOf(c)));
}

void drawSeedBagFront(Art& a) {
  const int k = std::clamp(a.argInt(1), 1, 5);
  const Rgb c = a.fill(kSeedBagColours[k - 1]);
  a.shape(rrect(-a.A, -a.B, a.A, a.B, 5), c).solid();
  a.plain(rrect(-a.A * 0.72, -a.B * 0.78, a.A * 0.72, a.B * 0.72, 6), pal::white);
  vegetable(a, k, {0, -a.B * 0.03}, a.A * 1.16, a.B * 1.2);
}

// Level 1's fertiliser: a small tied sack with a sprout on it (also the mark left on the soil).
void drawFertiliserBag(Art& a) {
  const Rgb c = a.fill(pal::wood);
  a.shape(smooth({{-a.A * 0.86, -a.B}, {a.A * 0.86, -a.B}, {a.A, -a.B * 0.2}, {a.A * 0.72, a.B * 0.55}, {a.A * 0.25, a.B * 0.62},
                          {a.A * 0.34, a.B}, {-a.A * 0.34, a.B}, {-a.A * 0.25, a.B * 0.62}, {-a.A * 0.72, a.B * 0.55}, {-a.A, -a.B * 0.2}}),
          c)
      .solid();
  a.shape(capsule({-a.A * 0.3, a.B * 0.6}, {a.A * 0.3, a.B * 0.6}, a.B * 0.07), pal::red);
  a.plain(ellipse({0, -a.B * 0.3}, a.A * 0.56, a.B * 0.44), pal::cream);
  sprout(a, {0, -a.B * 0.62}, a.B * 0.6);
}

// ---- Buckets, pots, baskets, the jar ----

// The fertiliser bucket: a pail. "back" is its inside and far rim, with the handle; "front"
// the wall facing the child, whose top is the near rim.
void drawBucket(Art& a) {
  const bool front = a.arg == "front";
  const Rgb c = a.fill(pal::blue);
  const double rimY = a.B * 0.42, rx = a.A, ry = a.B * 0.26;
  if (!front) {
    a.line(arc({0, rimY - ry * 0.4}, a.A * 0.96, a.B - rimY + ry * 0.3, 0.15, kPi - 0.15), 5, pal::iron);
    a.shape(ellipse({0, rimY}, rx, ry), c).solid();
    a.flat(ellipse({0, rimY - ry * 0.12}, rx * 0.88, ry * 0.74), shadeOf(shadeOf(c)));
    return;
  }
  Poly wall = arc({0, rimY}, rx, ry, kPi, 2 * kPi);
  wall.push_back({a.A * 0.8, -a.B});
  wall.push_back({-a.A * 0.8, -a.B});
  int w = a.shape(wall, c).solid();
  for (int i = 0; i < 2; ++i) a.line(arc({0, rimY - a.B * (0.42 + 0.5 * i)}, rx * (0.96 - 0.08 * i), ry, kPi * 1.05, kPi * 1.95), 2.5, shadeOf(c), false).clip(w);
  a.line(arc({0, rimY}, rx - 1, ry - 1, kPi, 2 * kPi), 6, lightOf(c));
  sprout(a, {0, -a.B * 0.62}, a.B * 0.55);
}

// A terracotta flower pot seen a little from above. "back": the far half of the rim and the
// dark inside; "front": the pot's body and the near half of the rim. "whole": both, with soil.
// The front and back of level 2's pot are seen from the side, the rim's top at the top edge:
// the level heaps the soil and stands the plants on that edge.
void potShape(Art& a, const std::string& part, Rgb c, Box b, bool soilTop) {
  const bool back = part == "back", front = part == "front";
  const double w = b.x1 - b.x0, h = b.y1 - b.y0;
  const double rx = w / 2, ry = back || front ? h * 0.012 : h * 0.12, band = h * 0.18;
  const Pt top{(b.x0 + b.x1) / 2, back || front ? b.y1 - ry : b.y1 - h * 0.13};
  if (!front) {
    a.shape(ellipse(top, rx, ry), c).solid();
    a.flat(ellipse(top + Pt{0, -ry * 0.1}, rx * 0.84, ry * 0.7), soilTop ? pal::soil : shadeOf(shadeOf(c)));
    if (soilTop) a.flat(ellipse(top + Pt{-rx * 0.2, ry * 0.1}, rx * 0.3, ry * 0.2), lightOf(pal::soil)).alpha(0.5);
    if (back) return;
  }
  Poly body = {{top.x - rx * 0.88, top.y - band}, {top.x + rx * 0.88, top.y - band}, {top.x + rx * 0.66, b.y0}, {top.x - rx * 0.66, b.y0}};
  int bd = a.shape(rounded(body, w * 0.04), c).solid();
  a.flat(ellipse({top.x - rx * 0.45, (top.y + b.y0) / 2 - h * 0.1}, rx * 0.08, h * 0.18, -0.1), pal::white).alpha(0.35).clip(bd);
  Poly rim = arc(top, rx, ry, kPi, 2 * kPi);
  Poly low = arc(top + Pt{0, -band}, rx * 0.98, ry, 2 * kPi, kPi);
  rim.insert(rim.end(), low.begin(), low.end());
  // Seen from the side the rim's top closes over the pot, so nothing shows inside it.
  if (front && ry < h * 0.05) a.shape(ellipse(top, rx, ry), lightOf(c)).solid();
  a.shape(rim, lightOf(c)).solid();
}

void drawPot(Art& a) {
  const Rgb c = a.fill(pal::red);
  std::string part = a.arg.empty() ? "whole" : a.arg;
  potShape(a, part == "soil" ? "whole" : part, mix(c, pal::orange, 0.35), inner(a), part == "soil");
}

// Level 3's pot on the shelf: a pot with a flowering plant, a tap target.
void drawFlowerPot(Art& a) {
  const Rgb c = mix(a.fill(pal::red), pal::orange, 0.35);
  Box pot{-a.A * 0.86, -a.B, a.A * 0.86, -a.B * 0.05};
  for (int i = -2; i <= 2; ++i)
    leaf(a, {i * a.A * 0.08, -a.B * 0.2}, {i * a.A * 0.5, a.B * (0.5 - 0.12 * std::abs(i))}, a.A * 0.55, i % 2 ? pal::lime : pal::leaf);
  a.line(smoothOpen({{0, -a.B * 0.2}, {a.A * 0.05, a.B * 0.3}, {0, a.B * 0.55}}), 4, pal::pine);
  Pt f{0, a.B * 0.62};
  for (int i = 0; i < 5; ++i) a.shape(circle(polar(f, a.A * 0.3, kPi / 2 + 2 * kPi * i / 5), a.A * 0.27), pal::pink).solid();
  a.shape(circle(f, a.A * 0.2), pal::yellow);
  potShape(a, "whole", c, pot, true);
  // The leaves' spread counts as the plant for the tap box.
  bodyHull(a, ellipse({0, a.B * 0.25}, a.A * 0.9, a.B * 0.55));
}

// Level 7's pot seen from straight above: the rim's ring round the soil, which the child turns.
void drawPotTop(Art& a) {
  const Rgb c = mix(a.fill(pal::red), pal::orange, 0.35);
  const double r = std::min(a.A, a.B);
  a.shape(circle({0, 0}, r), c).solid();
  a.shape(circle({0, 0}, r * 0.8), shadeOf(c));
  int soil = a.shape(circle({0, 0}, r * 0.74), pal::soil);
  for (int i = 0; i < 9; ++i) a.flat(circle(polar({0, 0}, r * (0.2 + 0.05 * (i % 4)) * 2.2, i * 2.4), r * 0.035), shadeOf(pal::soil)).clip(soil);
  // Two marks on the rim, so a turn can be seen.
  for (int i = 0; i < 2; ++i) a.plain(circle(polar({0, 0}, r * 0.9, kPi / 2 + i * kPi), r * 0.06), lightOf(c));
}

// A wicker basket; "back" its far wall and inside, "front" the near wall with the weave.
void basketShape(Art& a, const std::string& part, Rgb c, Box b, double tilt) {
  const size_t first = a.pieces.size();
  const double w = b.x1 - b.x0, h = b.y1 - b.y0;
  const Pt top{(b.x0 + b.x1) / 2, b.y1 - h * 0.14};
  const double rx = w / 2, ry = h * 0.14;
  if (part != "front") {
    a.shape(ellipse(top, rx, ry), c).solid();
    a.flat(ellipse(top + Pt{0, -ry * 0.1}, rx * 0.9, ry * 0.7), shadeOf(shadeOf(c)));
  }
  if (part != "back") {
    Poly wall = arc(top, rx, ry, kPi, 2 * kPi);
    wall.push_back({top.x + rx * 0.82, b.y0 + h * 0.08});
    wall.push_back({top.x + rx * 0.7, b.y0});
    wall.push_back({top.x - rx * 0.7, b.y0});
    wall.push_back({top.x - rx * 0.82, b.y0 + h * 0.08});
    int wl = a.shape(wall, c).solid();
    for (int row = 0; row < 4; ++row) {
      double y = top.y - ry - (top.y - ry - b.y0) * (row + 0.5) / 4;
      for (int col = 0; col < 7; ++col) {
        double x = top.x - rx + w * (col + (row % 2) * 0.5) / 7;
        a.flat(ellipse({x, y}, w * 0.05, h * 0.05), shadeOf(c)).clip(wl);
      }
    }
    a.shape(capsule({top.x - rx * 0.98, top.y - ry * 0.2}, {top.x + rx * 0.98, top.y - ry * 0.2}, ry * 0.55), lightOf(c));
  }
  if (tilt != 0) {
    a.turnSince(first, tilt);
    fitSince(a, first, b);
  }
}

void drawBasket(Art& a) {
  const Rgb c = a.fill(pal::wood);
  std::string part = a.arg.empty() ? "whole" : a.arg;
  Box b = inner(a);
  // Level 2's front is lower than its back (both share the basket's middle): draw it as the
  // lower part of a basket as tall as the back.
  if (part == "front") b.y1 = b.y0 + (b.y1 - b.y0) * 1.12;
  basketShape(a, part, c, b, 0);
}

// Level 6's grass-seed basket, waiting (frame-less still) or tipped to pour at its left.
void drawSeedBasket(Art& a) {
  const Rgb c = a.fill(pal::wood);
  const bool pouring = a.arg == "pour";
  const size_t first = a.pieces.size();
  Box b{-a.A, -a.B, a.A, a.B * 0.7};
  basketShape(a, "back", c, b, 0);
  // The seeds heaped inside, behind the near wall.
  a.shape(ridge(-a.A * 0.8, a.A * 0.8, a.B * 0.3, {{-a.A * 0.8, a.B * 0.42}, {-a.A * 0.35, a.B * 0.9}, {a.A * 0.3, a.B * 0.86}, {a.A * 0.8, a.B * 0.42}}),
          pal::sand);
  for (int i = 0; i < 7; ++i) a.flat(ellipse({-a.A * 0.55 + i * a.A * 0.18, a.B * (0.55 + 0.12 * (i % 2))}, 3, 4.5, 0.5), pal::wood);
  basketShape(a, "front", c, b, 0);
  if (pouring) {
    for (int i = 0; i < 5; ++i) a.shape(ellipse({-a.A * 0.9 - i * 3.0, a.B * 0.5 - i * 11.0}, 3, 4.5, 0.4), pal::sand);
    a.turnSince(first, 0.35);
  }
  fitSince(a, first, inner(a));
}

// Level 2's glass jar for the bugs, open at the top: its lid (the next picture) hovers just above
// it, where the bugs are dropped in.
void drawJar(Art& a) {
  const Rgb glass = mix(pal::sky, pal::white, 0.45);
  int j = a.shape(rrect(-a.A * 0.92, -a.B, a.A * 0.92, a.B * 0.86, a.A * 0.3), glass).solid().alpha(0.85);
  a.flat(rrect(-a.A * 0.66, -a.B * 0.8, -a.A * 0.42, a.B * 0.6, a.A * 0.1), pal::white).alpha(0.7).clip(j);
  a.flat(rrect(a.A * 0.48, -a.B * 0.6, a.A * 0.6, a.B * 0.3, a.A * 0.05), pal::white).alpha(0.5).clip(j);
  leaf(a, {-a.A * 0.3, -a.B * 0.8}, {a.A * 0.25, -a.B * 0.45}, a.A * 0.32, pal::leaf);
  // The open mouth: a thick glass rim round the dark opening.
  a.shape(ellipse({0, a.B * 0.86}, a.A * 0.92, a.B * 0.12), lightOf(glass));
  a.flat(ellipse({0, a.B * 0.86}, a.A * 0.72, a.B * 0.07), mix(glass, pal::navy, 0.35));
}

// The jar's lid, lifted off: red, ridged, with air holes.
void drawJarLid(Art& a) {
  const Rgb c = a.fill(pal::red);
  int lid = a.shape(rrect(-a.A * 0.9, -a.B, a.A * 0.9, a.B * 0.45, 6), c).solid();
  for (int i = -3; i <= 3; ++i) a.line({{i * a.A * 0.24, -a.B + 4}, {i * a.A * 0.24, a.B * 0.3}}, 2, shadeOf(c), false).clip(lid);
  a.shape(ellipse({0, a.B * 0.45}, a.A * 0.9, a.B * 0.5), lightOf(c));
  for (int i = -1; i <= 1; ++i) a.plain(circle({i * a.A * 0.35, a.B * 0.45}, 3), shadeOf(c));
}

// ---- The water meter of levels 2 and 7 ----

void drawMeterBack(Art& a) {
  a.shape(rrect(-a.A, -a.B, a.A, a.B, a.A), pal::white).solid();
  a.plain(rrect(-a.A * 0.7, -a.B + 9, a.A * 0.7, a.B - 9, a.A * 0.6), mix(pal::sky, pal::white, 0.6));
  for (int i = 1; i < 5; ++i) {
    double y = -a.B + 9 + (2 * a.B - 18) * i / 5;
    a.line({{a.A * 0.25, y}, {a.A * 0.7, y}}, 3, pal::navy, false);
  }
}

void drawMeterFill(Art& a) {
  int f = a.plain(rrect(-a.A, -a.B, a.A, a.B, a.A * 0.8), a.fill(pal::water));
  a.flat(rect(-a.A * 0.55, -a.B, -a.A * 0.25, a.B), lightOf(a.fill(pal::water))).clip(f);
  for (int i = 0; i < 6; ++i) a.plain(circle({(i % 2 ? 0.3 : -0.1) * a.A, -a.B + (i + 0.5) * a.B / 3}, a.A * 0.12), lightOf(a.fill(pal::water)));
}

void drawMeterDot(Art& a) {
  a.shape(teardrop({0, a.B}, {0, -a.B * 0.3}, a.A * 0.86), a.fill(pal::water)).solid();
  glint(a, {-a.A * 0.3, -a.B * 0.3}, a.A * 0.34);
}

// ---- Rings: a hint that shows the turning gesture (two arrows chasing round) ----

void drawRingHint(Art& a) {
  const double r = std::min(a.A, a.B) * 0.78, w = std::min(a.A, a.B) * 0.16;
  const bool clockwise = a.arg != "ccw";
  for (int i = 0; i < 2; ++i) {
    double a0 = i * kPi + 0.35, a1 = a0 + kPi - 0.9;
    Poly path = arc({0, 0}, r, r, a0, a1);
    if (clockwise) path = reversedPath(path);
    a.line(path, w, pal::white);
    Pt end = path.back(), before = path[path.size() - 2];
    double ang = std::atan2(end.y - before.y, end.x - before.x);
    a.shape(rounded({polar(end, w * 1.9, ang), polar(end, w * 1.5, ang + 2.1), polar(end, w * 1.5, ang - 2.1)}, w * 0.25), pal::white);
  }
}

// ---- The tool wall's picture frame: a little garden in a wooden frame ----

void drawPictureFrame(Art& a) {
  const Rgb wood = a.fill(pal::wood);
  const double rim = std::min(a.A, a.B) * 0.2;
  a.shape(rrect(-a.A, -a.B, a.A, a.B, 6), wood).solid();
  int view = a.plain(rect(-a.A + rim, -a.B + rim, a.A - rim, a.B - rim), pal::skyLow);
  size_t first = a.pieces.size();
  const double x0 = -a.A + rim, x1 = a.A - rim, y0 = -a.B + rim, y1 = a.B - rim;
  a.flat(ridge(x0 - 2, x1 + 2, y0 - 2, {{x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.35}, {x0 + (x1 - x0) * 0.8, y0 + (y1 - y0) * 0.25}}), pal::grass);
  a.shape(circle({x1 - (x1 - x0) * 0.22, y1 - (y1 - y0) * 0.28}, (y1 - y0) * 0.16), pal::sun);
  for (int i = 0; i < 3; ++i) {
    Pt f{x0 + (x1 - x0) * (0.22 + 0.26 * i), y0 + (y1 - y0) * (0.38 + 0.08 * (i % 2))};
    a.line({{f.x, y0}, f}, 2.5, pal::leaf, false);
    const Rgb petals[3] = {pal::pink, pal::yellow, pal::purple};
    for (int k = 0; k < 5; ++k) a.plain(circle(polar(f, 6, kPi / 2 + 2 * kPi * k / 5), 5), petals[i]);
    a.plain(circle(f, 3.5), pal::yellow);
  }
  a.clipSince(first, view);
  a.plain(circle({0, a.B - rim * 0.5}, 3), pal::iron);
}

// ---- Level 8: five bins and what goes in each ----
//
// Bin 1 takes food scraps (an apple core, a banana peel), bin 2 paper (a newspaper, a carton),
// bin 3 glass (a green bottle, a jam jar), bin 4 tins (a food tin, a drink can), bin 5 plastic
// (a water bottle, a cup with a straw). Each bin has its colour and shows its two pieces on its
// label and its kind's emblem on its front.

const Rgb kBinColours[5] = {pal::bark, pal::blue, pal::leaf, pal::red, pal::yellow};

void garbagePiece(Art& a, int n, Pt c, double s, bool solid);

// The emblem of a bin's kind: its first piece on a white plate.
void binEmblem(Art& a, int k, Pt c, double s) {
  a.shape(circle(c, s), pal::white);
  const size_t first = a.pieces.size();
  garbagePiece(a, 2 * k - 1, {0, 0}, 1, false);
  const double r = s * 0.72;
  fitSince(a, first, {c.x - r, c.y - r, c.x + r, c.y + r});
}

void binBody(Art& a, Rgb c, double top, bool front) {
  Poly body = {{-a.A * 0.86, -a.B}, {a.A * 0.86, -a.B}, {a.A * 0.97, top}, {-a.A * 0.97, top}};
  int b = a.shape(rounded(body, 8), c).solid();
  if (front) {
    for (int i = -2; i <= 2; ++i)
      if (i != 0) a.line({{i * a.A * 0.42 * 0.86, -a.B + 10}, {i * a.A * 0.42 * 0.97, top - 16}}, 4, shadeOf(c), false).clip(b);
    a.flat(rect(-a.A, -a.B, a.A, -a.B + 12), shadeOf(c)).clip(b);
  }
}

void drawBinBack(Art& a) {
  const int k = std::clamp(a.argInt(1), 1, 5);
  const Rgb c = a.fill(kBinColours[k - 1]);
  const double rimY = a.B - 14;
  binBody(a, shadeOf(c), rimY, false);
  a.shape(rrect(-a.A, rimY - 14, a.A, a.B, 7), c);
  a.flat(rrect(-a.A * 0.88, rimY - 12, a.A * 0.88, rimY + 4, 5), shadeOf(shadeOf(c)));
}

void drawBinFront(Art& a) {
  const int k = std::clamp(a.argInt(1), 1, 5);
  const Rgb c = a.fill(kBinColours[k - 1]);
  const double top = a.B - 4;
  binBody(a, c, top - 10, true);
  a.shape(rrect(-a.A, top - 18, a.A, top, 6), lightOf(c)).solid();
  // The emblem on the right, clear of the label the level sticks on the left.
  binEmblem(a, k, {a.A * 0.45, -a.B * 0.08}, a.A * 0.44);
}

void drawBinLabel(Art& a) {
  const int k = std::clamp(a.argInt(1), 1, 5);
  const Rgb c = kBinColours[k - 1];
  a.shape(rrect(-a.A, -a.B, a.A, a.B, 6), pal::white).solid();
  a.flat(rrect(-a.A + 2, -a.B + 2, a.A - 2, -a.B + 7, 3), c);
  const double s = std::min(a.A * 0.46, a.B * 0.8);
  for (int i = 0; i < 2; ++i) {
    const size_t first = a.pieces.size();
    garbagePiece(a, 2 * k - 1 + i, {0, 0}, 1, false);
    Pt at{(i ? 1 : -1) * a.A * 0.48, a.B * 0.08};
    fitSince(a, first, {at.x - s, at.y - s, at.x + s, at.y + s});
  }
}

// The garbage pieces, each drawn about 80 across round c at scale s (the level 8 pictures, and
// small on the labels and bins). `solid` marks the silhouette for the pieces' bodies.
void garbagePiece(Art& a, int n, Pt c, double s, bool solid) {
  auto P = [&](double x, double y) { return c + Pt{x * s, y * s}; };
  auto S = [&](Ref r) -> int {
    if (solid) r.solid();
    return r;
  };
  switch (n) {
    case 1: {  // an apple with a bite taken out of its side
      Poly apple;
      for (int i = 0; i < 72; ++i) {
        double t = 2 * kPi * i / 72, r = 34;
        // A scalloped bite on the right.
        double d = std::remainder(t, 2 * kPi);
        if (std::fabs(d) < 0.4) r = 34 - 12 * std::cos(d / 0.4 * kPi / 2);
        r *= 1 - 0.06 * std::sin(t - kPi / 2) * (std::sin(t) > 0);
        apple.push_back(P(r * std::cos(t), r * std::sin(t) * 0.94 - 2));
      }
      a.line({P(-2, 26), P(1, 37)}, 4 * s, pal::bark);
      leaf(a, P(0, 33), P(-18, 37), 10 * s, pal::leaf, false);
      const int ap = S(a.shape(apple, pal::red));
      // The white flesh inside the bites.
      a.flat(ellipse(P(38, -2), 17 * s, 15 * s), pal::cream).clip(ap);
      a.flat(teardrop(P(18, 4), P(16, 0), 2.5 * s), pal::bark).clip(ap);
      a.flat(teardrop(P(18, -8), P(16, -4), 2.5 * s), pal::bark).clip(ap);
      break;
    }
    case 2: {  // a banana peel, its three flaps fallen open
      for (int i = -1; i <= 1; ++i) {
        Pt tip = P(i * 34, -30 + std::abs(i) * 6);
        S(a.shape(leafShape(P(i * 6, 12), tip, 26 * s, i * 0.06), i == 0 ? lightOf(pal::yellow) : pal::yellow));
        a.flat(leafShape(P(i * 7, 8), lerp(P(i * 6, 12), tip, 0.8), 10 * s), pal::cream);
      }
      S(a.shape(smooth({P(-15, -2), P(15, -2), P(12, 24), P(5, 36), P(-5, 36), P(-12, 24)}), pal::yellow));
      a.shape(rrect(c.x - 4 * s, c.y + 33 * s, c.x + 4 * s, c.y + 42 * s, 2 * s), pal::bark);
      for (int i = -1; i <= 1; ++i) a.flat(circle(P(i * 26, -16 + std::abs(i) * 4), 2.5 * s), pal::bark);
      break;
    }
    case 3: {  // a folded newspaper
      int pg = S(a.shape(rounded({P(-36, -26), P(34, -32), P(38, 26), P(-32, 32)}, 3 * s), pal::white));
      a.flat(rounded({P(-30, 12), P(-5, 10), P(-4, 26), P(-29, 27)}, 2 * s), pal::sky).clip(pg);
      for (int i = 0; i < 5; ++i) {
        double y = 2 - i * 9.0;
        a.line({P(-30, y + 1), P(-7, y)}, 2.5 * s, pal::steel, false).clip(pg);
        a.line({P(4, y + 21), P(30, y + 19)}, 2.5 * s, pal::steel, false).clip(pg);
      }
      a.line({P(-1, -29), P(1, 29)}, 2 * s, pal::steel, false).clip(pg);
      break;
    }
    case 4: {  // a carton box, flaps open
      S(a.shape(rounded({P(-30, -36), P(28, -36), P(32, 12), P(-28, 14)}, 3 * s), pal::wood));
      S(a.shape(rounded({P(-28, 14), P(0, 13), P(-12, 34), P(-40, 30)}, 2 * s), lightOf(pal::wood)));
      S(a.shape(rounded({P(0, 13), P(32, 12), P(40, 28), P(12, 32)}, 2 * s), lightOf(pal::wood)));
      a.line({P(-8, -35), P(-8, 13)}, 5 * s, pal::sand, false);
      break;
    }
    case 5: {  // a green glass bottle, tipped over
      Poly bottle = rounded({P(-20, -42), P(20, -42), P(20, 4), P(8, 18), P(8, 34), P(-8, 34), P(-8, 18), P(-20, 4)}, 7 * s);
      int b = S(a.shape(bottle, pal::pine));
      a.shape(rrect(c.x - 9 * s, c.y + 32 * s, c.x + 9 * s, c.y + 41 * s, 2 * s), pal::yellow);
      a.flat(rrect(c.x - 20 * s, c.y - 28 * s, c.x + 20 * s, c.y - 8 * s, 2 * s), pal::cream).clip(b);
      a.flat(rrect(c.x - 14 * s, c.y - 38 * s, c.x - 8 * s, c.y + 2 * s, 2 * s), pal::mint).alpha(0.7).clip(b);
      break;
    }
    case 6: {  // a jam jar
      int j = S(a.shape(rrect(c.x - 30 * s, c.y - 36 * s, c.x + 30 * s, c.y + 22 * s, 12 * s), mix(pal::mint, pal::white, 0.3)));
      a.flat(rrect(c.x - 30 * s, c.y - 36 * s, c.x + 30 * s, c.y - 4 * s, 10 * s), pal::strawberry).clip(j);
      a.flat(rrect(c.x - 22 * s, c.y - 30 * s, c.x - 15 * s, c.y + 16 * s, 3 * s), pal::white).alpha(0.6).clip(j);
      S(a.shape(rrect(c.x - 26 * s, c.y + 20 * s, c.x + 26 * s, c.y + 36 * s, 4 * s), pal::red));
      break;
    }
    case 7: {  // a food tin with its lid bent open
      int t = S(a.shape(rrect(c.x - 32 * s, c.y - 36 * s, c.x + 32 * s, c.y + 20 * s, 6 * s), pal::steel));
      a.flat(rect(c.x - 36 * s, c.y - 24 * s, c.x + 36 * s, c.y + 8 * s), pal::orange).clip(t);
      a.shape(circle(P(-2, -8), 10 * s), pal::tomato);
      for (int i = 0; i < 2; ++i) a.line({P(-32, -31 + i * 47.0), P(32, -31 + i * 47.0)}, 1.5 * s, pal::iron, false).clip(t);
      a.shape(ellipse(P(0, 20), 32 * s, 7 * s), lightOf(pal::steel));
      S(a.shape(moved(turned(ellipse({0, 0}, 30 * s, 7 * s), 0.5), P(-14, 36)), pal::steel));
      break;
    }
    case 8: {  // a drink can, a little squashed
      int k = S(a.shape(rounded({P(-21, -38), P(21, -38), P(23, -10), P(18, 0), P(23, 12), P(21, 34), P(-21, 34), P(-24, 8), P(-19, -2), P(-23, -12)}, 4 * s),
                        pal::purple));
      a.flat(smooth({P(-25, -22), P(0, -14), P(25, -24), P(25, -8), P(0, 2), P(-25, -6)}), pal::white).clip(k);
      a.flat(rect(c.x - 10 * s, c.y - 38 * s, c.x - 4 * s, c.y + 34 * s), lightOf(pal::purple)).clip(k);
      S(a.shape(rrect(c.x - 17 * s, c.y + 32 * s, c.x + 17 * s, c.y + 40 * s, 3 * s), pal::steel));
      break;
    }
    case 9: {  // a plastic water bottle
      int b = S(a.shape(rounded({P(-18, -42), P(18, -42), P(19, 10), P(8, 24), P(8, 32), P(-8, 32), P(-8, 24), P(-19, 10)}, 7 * s),
                        mix(pal::sky, pal::white, 0.3)));
      for (int i = 0; i < 3; ++i) a.line({P(-19, -30 + i * 10.0), P(19, -30 + i * 10.0)}, 2 * s, pal::water, false).clip(b);
      a.flat(rect(c.x - 19 * s, c.y - 4 * s, c.x + 19 * s, c.y + 6 * s), pal::blue).clip(b);
      S(a.shape(rrect(c.x - 10 * s, c.y + 30 * s, c.x + 10 * s, c.y + 41 * s, 2 * s), pal::blue));
      break;
    }
    default: {  // a plastic cup with a lid and a straw
      a.line({P(6, 22), P(16, 42)}, 5 * s, pal::pink);
      int cp = S(a.shape(rounded({P(-28, 20), P(28, 20), P(18, -40), P(-18, -40)}, 4 * s), pal::orange));
      a.flat(rect(c.x - 30 * s, c.y - 14 * s, c.x + 30 * s, c.y - 3 * s), pal::white).clip(cp);
      S(a.shape(rrect(c.x - 32 * s, c.y + 17 * s, c.x + 32 * s, c.y + 28 * s, 4 * s), pal::white));
      break;
    }
  }
}

// The pieces lie about as they fell; the tall ones tipped over.
const double kGarbageTilt[10] = {0, 0, -0.1, 0.05, 0.62, 0, 0, -0.5, 0.55, -0.3};

void drawGarbage(Art& a) {
  const int n = std::clamp(a.argInt(1), 1, 10);
  const size_t first = a.pieces.size();
  garbagePiece(a, n, {0, 0}, 1, true);
  a.turnSince(first, kGarbageTilt[n - 1]);
  fitSince(a, first, inner(a));
}

}  // namespace

void registerToolsArt(Registry& r) {
  r.add("tools.trowel", drawTrowel);
  r.add("tools.pliers", drawPliers);
  r.add("tools.rake", drawRake);
  r.add("tools.rake-held", drawRakeHeld);
  r.add("tools.shovel", drawShovel);
  r.add("tools.screwdriver", drawScrewdriver);
  r.add("tools.shears", drawShears);
  r.add("tools.can", drawCan);
  r.add("tools.scissors", drawScissors);
  r.add("tools.mower", drawMowerBody);
  r.add("tools.mower-hood", drawMowerHood);
  r.add("tools.mower-handle", drawMowerHandle);
  r.add("tools.mower-wheel", drawMowerWheel);
  r.add("tools.carry-bag", drawCarryBag);
  r.add("tools.waste-bag", drawWasteBag);
  r.add("tools.sand-sack", drawSandSack);
  r.add("tools.seed-sack", drawSeedSack);
  r.add("tools.fertiliser-sack", drawFertiliserSack);
  r.add("tools.seed-packet", drawSeedPacket);
  r.add("tools.seed-bag", drawSeedBagBack);
  r.add("tools.seed-bag-front", drawSeedBagFront);
  r.add("tools.fertiliser-bag", drawFertiliserBag);
  r.add("tools.bucket", drawBucket);
  r.add("tools.pot", drawPot);
  r.add("tools.flower-pot", drawFlowerPot);
  r.add("tools.pot-top", drawPotTop);
  r.add("tools.basket", drawBasket);
  r.add("tools.seed-basket", drawSeedBasket);
  r.add("tools.jar", drawJar);
  r.add("tools.jar-lid", drawJarLid);
  r.add("tools.meter", drawMeterBack);
  r.add("tools.meter-fill", drawMeterFill);
  r.add("tools.meter-dot", drawMeterDot);
  r.add("tools.ring-hint", drawRingHint);
  r.add("tools.picture-frame", drawPictureFrame);
  r.add("tools.bin", drawBinBack);
  r.add("tools.bin-front", drawBinFront);
  r.add("tools.bin-label", drawBinLabel);
  r.add("tools.garbage", drawGarbage);
}

}  // namespace art
}  // namespace assetgen
