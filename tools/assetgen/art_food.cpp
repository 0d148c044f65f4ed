// Food and the kitchen: the five vegetables in every form, strawberries, the milkshake maker, the
// pizza and its toppings, the oven, glasses, bowls and bottles.
#include <algorithm>
#include <cmath>

#include "art_registry.h"

namespace assetgen {
namespace art {
namespace {

// ---- Vegetables ----

// A vegetable as the child takes it out of the ground (level 1's harvest and its bag icons).
void drawVegetable(Art& a) { vegetable(a, std::clamp(a.argInt(1), 1, 5), {0, 0}, 2 * a.A, 2 * a.B, true); }

// A long leaf on a curved stalk, for the plants' tops.
int frond(Art& a, Pt base, Pt tip, double width, Rgb c, double bend = 0) {
  int l = a.shape(leafShape(base, tip, width, bend), c);
  if (width >= 10) a.line({lerp(base, tip, 0.1), lerp(base, tip, 0.78)}, std::max(1.0, width * 0.08), shadeOf(c), false).clip(l);
  return l;
}

// A vegetable with the plant it grew on: what grows in level 1's holes (standing on the picture's
// bottom edge) and what the guests of level 3 eat, greens and all. Each stands on a broad foot
// (two carrot tips, a flat onion base, two potatoes, two tomatoes, the pumpkin's flat bottom), so
// its body comes to rest upright in the carry bag.
void drawVegetablePlant(Art& a) {
  const int kind = std::clamp(a.argInt(1), 1, 5);
  const double A = a.A, B = a.B;
  auto solid = [&](int piece) { a.pieces[static_cast<size_t>(piece)].solid = true; };
  switch (kind) {
    case 1: {  // a bunch of three under a tall feathery top, the outer two splayed
      const Pt tips[5] = {{-A * 0.95, B * 0.62}, {-A * 0.5, B * 0.97}, {0, B}, {A * 0.5, B * 0.97}, {A * 0.95, B * 0.58}};
      for (int i = 0; i < 5; ++i) solid(frond(a, {0, B * 0.05}, tips[i], A * 0.34, i % 2 ? pal::lime : pal::leaf, (i - 2) * -0.04));
      for (int side = -1; side <= 1; side += 2) {
        size_t first = a.pieces.size();
        vegetable(a, 1, {side * A * 0.32, -B * 0.24}, A * 1.15, B * 1.5, true);
        a.turnSince(first, -side * 0.16, {side * A * 0.32, B * 0.2});
      }
      vegetable(a, 1, {0, -B * 0.1}, A * 1.2, B * 1.55, true);
      break;
    }
    case 2: {  // green tubes standing up out of the bulb, one bent over
      const Pt tips[4] = {{-A * 0.55, B}, {-A * 0.1, B}, {A * 0.35, B * 0.98}, {A * 0.95, B * 0.2}};
      for (int i = 0; i < 4; ++i) solid(frond(a, {(i - 1.5) * A * 0.08, -B * 0.2}, tips[i], A * 0.32, i % 2 ? pal::lime : pal::leaf, i == 3 ? -0.1 : 0.02));
      // The root tuft, fanned out flat under the bulb: the onion's foot.
      solid(a.shape(rounded({{-A * 0.22, -B * 0.8}, {A * 0.22, -B * 0.8}, {A * 0.5, -B}, {-A * 0.5, -B}}, A * 0.06), mix(pal::sand, pal::cream, 0.4)));
      for (int i = -2; i <= 2; ++i) a.line({{i * A * 0.06, -B * 0.84}, {i * A * 0.19, -B * 0.97}}, std::max(1.0, A * 0.025), shadeOf(pal::sand), false);
      vegetable(a, 2, {0, -B * 0.4}, 2 * A, B * 1.1, true);
      break;
    }
    case 3: {  // a leafy bush with two little flowers over two potatoes
      stem(a, {{0, -B * 0.45}, {-A * 0.05, 0}, {-A * 0.3, B * 0.5}}, A * 0.09, pal::leaf);
      stem(a, {{0, -B * 0.45}, {A * 0.08, B * 0.1}, {A * 0.35, B * 0.6}}, A * 0.09, pal::leaf);
      const Pt at[7][2] = {{{-A * 0.1, B * 0.05}, {-A * 0.85, B * 0.2}}, {{A * 0.1, B * 0.1}, {A * 0.9, B * 0.25}},
                           {{-A * 0.2, B * 0.35}, {-A * 0.85, B * 0.7}}, {{A * 0.2, B * 0.4}, {A * 0.85, B * 0.78}},
                           {{-A * 0.3, B * 0.5}, {-A * 0.25, B * 0.9}}, {{A * 0.3, B * 0.55}, {A * 0.2, B * 0.9}},
                           {{0, -B * 0.2}, {-A * 0.6, -B * 0.05}}};
      for (int i = 0; i < 7; ++i) solid(frond(a, at[i][0], at[i][1], A * 0.4, i % 2 ? pal::leaf : pal::lime));
      for (int i = 0; i < 2; ++i) {
        Pt f{i ? A * 0.42 : -A * 0.38, B * (i ? 0.62 : 0.54)};
        for (int k = 0; k < 5; ++k) a.plain(circle(polar(f, A * 0.1, kPi / 2 + 2 * kPi * k / 5), A * 0.08), pal::white);
        a.plain(circle(f, A * 0.06), pal::yellow);
      }
      for (int side = -1; side <= 1; side += 2) {
        size_t first = a.pieces.size();
        Pt at{side * A * 0.44, -B * 0.8};
        vegetable(a, 3, at, A * 1.0, A * 1.0, true);
        a.turnSince(first, -0.6 + side * 0.1, at);  // lying on their long sides
      }
      break;
    }
    case 4: {  // big round leaves and a curly vine behind the pumpkin
      const Rgb vine = pal::leaf;
      a.line(smoothOpen({{-A * 0.1, -B * 0.2}, {-A * 0.5, B * 0.2}, {-A * 0.2, B * 0.55}, {A * 0.3, B * 0.5}}), A * 0.07, vine);
      a.line(smoothOpen({{A * 0.35, B * 0.5}, {A * 0.55, B * 0.62}, {A * 0.5, B * 0.8}, {A * 0.36, B * 0.74}, {A * 0.42, B * 0.66}}), std::max(1.5, A * 0.035), pal::pine, false);
      const Pt leaves[3] = {{-A * 0.5, B * 0.45}, {A * 0.45, B * 0.15}, {-A * 0.05, B * 0.68}};
      const double rr[3] = {A * 0.5, A * 0.52, A * 0.42};
      for (int i = 0; i < 3; ++i) {
        int l = a.shape(blob(leaves[i], rr[i], rr[i] * 0.88, 5, 0.16, 0.3 * i), i == 1 ? pal::lime : pal::leaf);
        solid(l);
        for (int k = 0; k < 3; ++k)
          a.line({leaves[i], polar(leaves[i], rr[i] * 0.75, kPi * (0.3 + 0.2 * k) + 0.3 * i)}, std::max(1.0, A * 0.03), shadeOf(pal::leaf), false).clip(l);
      }
      vegetable(a, 4, {0, -B * 0.5}, 2 * A, B * 0.98, true);
      break;
    }
    default: {  // a tomato plant: a stem, toothed leaves and three tomatoes
      stem(a, {{0, -B * 0.6}, {-A * 0.08, -B * 0.2}, {A * 0.05, B * 0.5}, {0, B * 0.88}}, A * 0.12, pal::leaf);
      const Pt at[6][2] = {{{0, -B * 0.55}, {-A * 0.9, -B * 0.3}}, {{0, -B * 0.3}, {A * 0.92, -B * 0.1}},
                           {{0, B * 0.05}, {-A * 0.92, B * 0.3}}, {{0, B * 0.3}, {A * 0.9, B * 0.52}},
                           {{0, B * 0.5}, {-A * 0.75, B * 0.8}}, {{0, B * 0.62}, {A * 0.55, B * 0.86}}};
      for (int i = 0; i < 6; ++i) solid(frond(a, at[i][0], at[i][1], A * 0.4, i % 2 ? pal::leaf : pal::lime, i % 2 ? 0.06 : -0.06));
      vegetable(a, 5, {A * 0.3, B * 0.3}, A * 0.9, A * 0.9, true);
      vegetable(a, 5, {-A * 0.3, -B * 0.5}, A * 1.45, A * 1.45, true);
      vegetable(a, 5, {A * 0.3, -B * 0.52}, A * 1.45, A * 1.45, true);
      break;
    }
  }
  // Standing on the bottom edge: the level puts the plant's foot there, and the body rests on it.
  double low = 1e9;
  for (const Piece& p : a.pieces)
    if (p.solid) low = std::min(low, bounds(p.poly).y0);
  for (Piece& p : a.pieces) p.poly = moved(p.poly, {0, -B - low});
}

// `outline` with bites out of it (each a round bite with tooth marks along it), painted in
// `skin` with `flesh` showing along the bites.
int bittenBody(Art& a, Poly outline, const std::vector<Pt>& centres, const std::vector<double>& radii, Rgb skin, Rgb flesh) {
  Poly whole = outline;
  for (size_t i = 0; i < centres.size(); ++i) {
    outline = bitten(outline, centres[i], radii[i]);
    // Tooth marks: small scallops along the bite, towards the body's middle.
    Box b = bounds(whole);
    Pt mid{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    double toward = std::atan2(mid.y - centres[i].y, mid.x - centres[i].x);
    for (int k = -1; k <= 1; ++k) outline = bitten(outline, polar(centres[i], radii[i], toward + k * 0.55), radii[i] * 0.26);
  }
  int body = a.shape(outline, skin).solid();
  for (size_t i = 0; i < centres.size(); ++i) a.flat(circle(centres[i], radii[i] * 1.45), flesh).clip(body);
  Poly rim = outline;
  rim.push_back(rim.front());
  a.line(rim, a.lw, pal::ink, false);
  return body;
}

// What is left once a guest has eaten: the bitten remains of each vegetable.
void drawVegetableWaste(Art& a) {
  const int kind = std::clamp(a.argInt(1), 1, 5);
  const double A = a.A, B = a.B;
  switch (kind) {
    case 1: {  // the leafy top on a stub of root, bitten off
      const Pt tips[4] = {{-A * 0.95, B * 0.55}, {-A * 0.35, B}, {A * 0.3, B}, {A * 0.95, B * 0.5}};
      for (int i = 0; i < 4; ++i) a.shape(leafShape({(i - 1.5) * A * 0.06, -B * 0.1}, tips[i], A * 0.36), i % 2 ? pal::leaf : pal::lime).solid();
      Poly stub = smooth({{-A * 0.55, -B * 0.95}, {A * 0.5, -B * 0.95}, {A * 0.6, -B * 0.4}, {A * 0.45, -B * 0.02}, {-A * 0.45, -B * 0.02}, {-A * 0.6, -B * 0.4}});
      bittenBody(a, stub, {{-A * 0.3, -B * 1.2}, {A * 0.3, -B * 1.25}}, {A * 0.36, A * 0.34}, pal::carrot, lightOf(pal::carrot));
      break;
    }
    case 2: {  // an onion with a bite showing its rings
      const Rgb onion = mix(pal::purple, pal::strawberry, 0.35);
      a.shape(leafShape({-A * 0.05, B * 0.55}, {-A * 0.2, B}, A * 0.2), pal::leaf).solid();
      Poly bulb = smooth({{0, -B}, {A * 0.62, -B * 0.85}, {A * 0.92, -B * 0.3}, {A * 0.8, B * 0.2}, {A * 0.3, B * 0.5}, {A * 0.05, B * 0.68},
                          {-A * 0.05, B * 0.68}, {-A * 0.3, B * 0.5}, {-A * 0.8, B * 0.2}, {-A * 0.92, -B * 0.3}, {-A * 0.62, -B * 0.85}});
      Pt bc{A * 0.85, B * 0.1};
      int body = bittenBody(a, bulb, {bc, {A * 0.75, -B * 0.5}}, {A * 0.42, A * 0.32}, onion, pal::cream);
      for (int i = 1; i <= 3; ++i) a.line(arc(bc, A * 0.42 + i * A * 0.13, A * 0.42 + i * A * 0.13, kPi * 0.6, kPi * 1.4), 2, pal::lilac, false).clip(body);
      break;
    }
    case 3: {  // a potato with two bites
      const Rgb potato = mix(pal::sand, pal::wood, 0.5);
      Poly p = turned(smooth({{A, 0}, {A * 0.7, B * 0.7}, {0, B * 0.86}, {-A * 0.75, B * 0.66}, {-A, 0}, {-A * 0.7, -B * 0.72}, {0, -B * 0.9}, {A * 0.72, -B * 0.7}}), 0.12);
      int body = bittenBody(a, p, {{A * 0.95, B * 0.55}, {A * 1.05, -B * 0.2}}, {A * 0.4, A * 0.36}, potato, mix(pal::butter, pal::cream, 0.4));
      const Pt eyesAt[3] = {{-A * 0.45, B * 0.2}, {-A * 0.05, -B * 0.35}, {-A * 0.2, B * 0.5}};
      for (const Pt& e : eyesAt) a.line(arc(e, A * 0.08, B * 0.06, kPi * 1.1, kPi * 1.9), 2, shadeOf(potato), false).clip(body);
      break;
    }
    case 4: {  // a pumpkin with a bite out of its top, seeds showing
      a.shape(ribbon(smoothOpen({{-A * 0.3, B * 0.45}, {-A * 0.28, B * 0.75}, {-A * 0.18, B * 0.98}}), A * 0.2, A * 0.15), mix(pal::pine, pal::bark, 0.45)).solid();
      Poly p = smooth({{0, -B}, {A * 0.7, -B * 0.85}, {A, -B * 0.2}, {A * 0.8, B * 0.45}, {A * 0.3, B * 0.6}, {0, B * 0.5}, {-A * 0.3, B * 0.6},
                       {-A * 0.8, B * 0.45}, {-A, -B * 0.2}, {-A * 0.7, -B * 0.85}});
      Pt bc{A * 0.45, B * 0.72};
      int body = bittenBody(a, p, {bc, {A * 0.95, B * 0.15}}, {A * 0.5, A * 0.34}, pal::pumpkin, mix(pal::butter, pal::pumpkin, 0.35));
      for (double x : {-A * 0.45, A * 0.05}) a.line(smoothOpen({{x, -B * 0.9}, {x * 1.15, -B * 0.2}, {x, B * 0.45}}), 2.2, shadeOf(pal::pumpkin), false).clip(body);
      for (int i = 0; i < 4; ++i) a.flat(ellipse(polar(bc, A * 0.58, kPi * (1.1 + 0.17 * i)), A * 0.06, A * 0.035, kPi * (1.1 + 0.17 * i)), pal::cream).clip(body);
      break;
    }
    default: {  // half a tomato under its green star
      Poly p = smooth({{0, -B}, {A * 0.72, -B * 0.8}, {A, -B * 0.15}, {A * 0.85, B * 0.4}, {A * 0.4, B * 0.62}, {0, B * 0.55}, {-A * 0.4, B * 0.62},
                       {-A * 0.85, B * 0.4}, {-A, -B * 0.15}, {-A * 0.72, -B * 0.8}});
      Pt bc{A * 0.9, -B * 0.25};
      int body = bittenBody(a, p, {bc}, {A * 0.5}, pal::tomato, mix(pal::tomato, pal::butter, 0.45));
      for (int i = 0; i < 3; ++i) a.flat(ellipse(polar(bc, A * 0.58, kPi * (0.75 + 0.22 * i)), A * 0.05, A * 0.07), pal::butter).clip(body);
      a.shape(scaled(star({-A * 0.1, B * 0.6}, A * 0.5, 0.34, 5, 0.3), 1, 0.5, {-A * 0.1, B * 0.6}), pal::leaf).solid();
      a.shape(capsule({-A * 0.1, B * 0.62}, {-A * 0.04, B * 0.98}, A * 0.07), pal::pine);
      break;
    }
  }
}


// ---- Strawberries ----

// A strawberry hanging from its stalk (level 2 hangs it by its top centre).
void drawStrawberry(Art& a) { strawberry(a, {0, 0}, a.B, true, 0, true); }

// A strawberry leaf: three toothed leaflets.
void strawberryLeaf(Art& a, Pt base, double r, double turn, Rgb c) {
  for (int k = -1; k <= 1; ++k) {
    double ang = turn + k * 0.75;
    int l = a.shape(blob(polar(base, r * 0.62, ang), r * 0.5, r * 0.36, 7, 0.12, ang), c);
    a.line({base, polar(base, r * 0.95, ang)}, std::max(1.0, r * 0.06), shadeOf(c), false).clip(l);
  }
}

// A bunch of three strawberries on a stalk with a leaf, ripe (red) or not yet (green).
void drawStrawberryBunch(Art& a) {
  const bool ripe = a.arg != "green";
  const double A = a.A, B = a.B;
  const size_t first = a.pieces.size();
  strawberryLeaf(a, {-A * 0.2, B * 0.55}, B * 0.55, kPi * 0.75, pal::leaf);
  strawberryLeaf(a, {A * 0.25, B * 0.55}, B * 0.5, kPi * 0.2, pal::lime);
  const double sw = std::max(2.0, A * 0.07);
  stem(a, {{0, B * 0.95}, {0, B * 0.55}, {-A * 0.42, B * 0.22}}, sw, pal::leaf);
  stem(a, {{0, B * 0.55}, {A * 0.42, B * 0.2}}, sw, pal::leaf);
  strawberry(a, {-A * 0.48, -B * 0.12}, B * 0.6, ripe, -0.35, true);
  strawberry(a, {A * 0.48, -B * 0.14}, B * 0.6, ripe, 0.35, true);
  strawberry(a, {0, -B * 0.3}, B * 0.7, ripe, 0, true);
  if (!ripe) {
    // The young bunch hangs small at the bottom of its box: it grows on a plant that stands in
    // front of another pot, which must stay in view.
    a.scaleSince(first, 0.72, {0, -B});
  }
}

// Level 7's top view: six strawberries lying round the plant's heart, half of them ripe.
void drawStrawberriesFromAbove(Art& a) {
  const double r = std::min(a.A, a.B);
  for (int i = 0; i < 6; ++i) {
    double ang = kPi / 2 + i * kPi / 3 + 0.2;
    strawberry(a, polar({0, 0}, r * 0.55, ang), r * 0.42, i % 2 == 0, ang + kPi / 2, true);
  }
  for (int i = 0; i < 5; ++i) leaf(a, {0, 0}, polar({0, 0}, r * 0.34, i * 2 * kPi / 5 + 0.5), r * 0.2, i % 2 ? pal::lime : pal::leaf, false);
  a.shape(circle({0, 0}, r * 0.1), pal::leaf);
}

// ---- Level 3: the glass of water, the scrubber, crumbs ----

Poly tumbler(double A, double B) { return rounded({{-A * 0.72, -B}, {A * 0.72, -B}, {A, B}, {-A, B}}, A * 0.22); }

void drawWaterGlass(Art& a) {
  const bool full = a.arg != "empty";
  const double A = a.A, B = a.B;
  const Rgb glass = mix(pal::sky, pal::white, 0.6);
  int g = a.shape(tumbler(A, B), glass).solid();
  a.pieces.back().alpha = 0.85;
  if (full) {
    int water = a.flat(rect(-A * 1.2, -B * 1.2, A * 1.2, B * 0.5), pal::water).clip(g);
    a.flat(ellipse({0, B * 0.5}, A * 0.95, B * 0.08), lightOf(pal::water)).clip(g);
    (void)water;
  } else {
    a.flat(ellipse({0, -B * 0.86}, A * 0.55, B * 0.06), mix(pal::water, pal::white, 0.4)).clip(g);
  }
  a.flat(rrect(-A * 0.66, -B * 0.6, -A * 0.44, B * 0.8, A * 0.1), pal::white).alpha(0.7).clip(g);
  a.flat(rrect(-A * 0.3, -B * 0.1, -A * 0.18, B * 0.5, A * 0.06), pal::white).alpha(0.5).clip(g);
  Poly rim = tumbler(A, B);
  rim.push_back(rim.front());
  a.line(rim, a.lw, pal::ink, false);
}

// A kitchen sponge: yellow, with its green scouring side on top.
void drawScrubber(Art& a) {
  const double A = a.A, B = a.B;
  int sponge = a.shape(rrect(-A, -B, A, B * 0.45, B * 0.3), pal::yellow).solid();
  const Pt pores[8] = {{-0.7, -0.5}, {-0.35, -0.15}, {0, -0.6}, {0.3, -0.2}, {0.65, -0.55}, {-0.1, 0.1}, {0.55, 0.15}, {-0.6, 0.05}};
  for (const Pt& q : pores) a.flat(ellipse({q.x * A, q.y * B}, A * 0.07, B * 0.09), shadeOf(pal::yellow)).clip(sponge);
  a.shape(rrect(-A, B * 0.2, A, B, B * 0.3), pal::leaf).solid();
}

// Crumbs on the table: a few bits of bread.
void drawCrumbs(Art& a) {
  const double A = a.A, B = a.B;
  const Pt at[5] = {{-0.6, -0.2}, {-0.05, 0.3}, {0.55, -0.1}, {0.15, -0.55}, {-0.35, 0.55}};
  const double rr[5] = {0.38, 0.32, 0.36, 0.28, 0.24};
  for (int i = 0; i < 5; ++i) a.shape(blob({at[i].x * A, at[i].y * B}, rr[i] * B * 1.2, rr[i] * B, 5, 0.2, i * 0.7), i % 2 ? pal::sand : pal::wood);
}

// ---- Level 9: the milkshake maker ----

// The kitchen: a tiled wall with a window and a shelf over a deep wooden worktop (everything
// on the table stands on it; the back of the worktop meets the wall at y 330) and its cupboards.
void drawMilkshakeKitchen(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  auto Y = [&](double screenY) { return screenY - 384; };
  a.flat(rect(-w, -h, w, h), soft(pal::wall));
  const Rgb tile = soft(mix(pal::sky, pal::white, 0.5));
  a.flat(rect(-w, Y(330), w, Y(540)), tile);
  for (int i = -8; i <= 8; ++i) a.line({{i * w / 8, Y(330)}, {i * w / 8, Y(540)}}, 2, soft(pal::steel), false);
  for (int j = 0; j <= 3; ++j) a.line({{-w, Y(330 + j * 70)}, {w, Y(330 + j * 70)}}, 2, soft(pal::steel), false);
  // A window with the garden outside, top right.
  Pt win{w * 0.62, Y(620)};
  a.shape(rrect(win.x - w * 0.24, win.y - 100, win.x + w * 0.24, win.y + 112, 10), soft(pal::wood)).softInk();
  int pane = a.plain(rect(win.x - w * 0.2, win.y - 82, win.x + w * 0.2, win.y + 94), soft(pal::sky)).softInk();
  a.flat(ridge(win.x - w * 0.21, win.x + w * 0.21, win.y - 84, {{win.x - w * 0.05, win.y - 20}, {win.x + w * 0.1, win.y - 38}}), soft(pal::grass)).clip(pane);
  a.flat(circle({win.x + w * 0.1, win.y + 52}, 24), soft(pal::sun)).clip(pane);
  a.line({{win.x, win.y - 82}, {win.x, win.y + 94}}, 6, soft(pal::wood));
  a.line({{win.x - w * 0.2, win.y + 6}, {win.x + w * 0.2, win.y + 6}}, 6, soft(pal::wood));
  // A shelf with jars, top left.
  a.shape(rrect(-w * 0.9, Y(545), -w * 0.25, Y(568), 4), soft(pal::wood)).softInk();
  const Rgb jars[3] = {pal::orange, pal::pink, pal::yellow};
  for (int i = 0; i < 3; ++i) {
    double x = -w * (0.8 - 0.2 * i);
    a.shape(rrect(x - w * 0.06, Y(568), x + w * 0.06, Y(635), 8), soft(mix(jars[i], pal::white, 0.3))).softInk();
    a.shape(rrect(x - w * 0.065, Y(628), x + w * 0.065, Y(650), 4), soft(pal::red)).softInk();
  }
  // The worktop, its front edge and the cupboards under it.
  const Rgb top = soft(pal::wood);
  a.flat(rect(-w, Y(100), w, Y(332)), mix(top, pal::white, 0.25));
  a.line({{-w, Y(331)}, {w, Y(331)}}, 3, soft(shadeOf(pal::wood)), false);
  for (int i = 0; i < 4; ++i) a.line({{-w, Y(150 + 50 * i)}, {w, Y(150 + 50 * i)}}, 2, mix(top, pal::white, 0.1), false);
  a.flat(rect(-w, Y(80), w, Y(102)), top);
  const Rgb door = soft(pal::cream);
  for (int i = 0; i < 5; ++i) {
    double x0 = -w + 12 + i * (2 * w - 12) / 5, x1 = x0 + (2 * w - 12) / 5 - 12;
    a.shape(rrect(x0, -h - 10, x1, Y(72), 8), door).softInk();
    a.plain(circle({(x0 + x1) / 2, Y(50)}, 7), soft(pal::steel)).softInk();
  }
}

// The checked mat the blender stands on, with a fringe at both ends.
void drawTablecloth(Art& a) {
  const double A = a.A, B = a.B;
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 9; ++i) {
      double y = -B * 0.85 + i * B * 0.21;
      a.line({{side * A * 0.9, y}, {side * A, y}}, 3, mix(pal::red, pal::white, 0.35), false);
    }
  Poly cloth = rrect(-A * 0.92, -B, A * 0.92, B, B * 0.12);
  int c = a.shape(cloth, pal::white).solid();
  const Rgb check = mix(pal::red, pal::white, 0.35);
  for (int i = -7; i <= 7; i += 2) a.flat(rect(i * A / 7.5, -B * 1.1, (i + 1) * A / 7.5, B * 1.1), check).alpha(0.55).clip(c);
  for (int j = -3; j <= 3; j += 2) a.flat(rect(-A * 1.1, j * B / 3.5, A * 1.1, (j + 1) * B / 3.5), check).alpha(0.55).clip(c);
  Poly edge = cloth;
  edge.push_back(edge.front());
  a.line(edge, a.lw, pal::ink, false);
}

// The bowl the strawberries sit in: its rim wide open at the top.
void drawBowl(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb c = a.fill(pal::pink);
  a.shape(smooth({{-A, B * 0.3}, {-A * 0.85, -B * 0.45}, {-A * 0.4, -B * 0.85}, {A * 0.4, -B * 0.85}, {A * 0.85, -B * 0.45}, {A, B * 0.3}, {0, B * 0.18}}), c).solid();
  a.shape(rrect(-A * 0.35, -B, A * 0.35, -B * 0.72, B * 0.08), shadeOf(c));
  a.plain(ellipse({0, B * 0.35}, A, B * 0.28), lightOf(c)).solid();
  a.plain(ellipse({0, B * 0.35}, A * 0.84, B * 0.18), shadeOf(c));
  for (int i = -1; i <= 1; ++i) a.flat(circle({i * A * 0.45, -B * 0.3}, B * 0.1), pal::white).alpha(0.7);
}

// A tall milkshake glass with a striped straw; the pink fill is laid over its inside.
void drawMilkshakeGlass(Art& a) {
  const double A = a.A, B = a.B;
  a.line({{A * 0.1, B * 0.2}, {A * 0.55, B * 0.98}}, A * 0.16, pal::white);
  for (int i = 0; i < 3; ++i) a.line({lerp({A * 0.1, B * 0.2}, {A * 0.55, B * 0.98}, 0.45 + 0.18 * i), lerp({A * 0.1, B * 0.2}, {A * 0.55, B * 0.98}, 0.53 + 0.18 * i)}, A * 0.16, pal::red, false);
  Poly body = rounded({{-A * 0.62, -B * 0.85}, {A * 0.62, -B * 0.85}, {A * 0.92, B * 0.82}, {-A * 0.92, B * 0.82}}, A * 0.15);
  int g = a.shape(body, mix(pal::sky, pal::white, 0.65)).solid();
  a.pieces.back().alpha = 0.8;
  a.shape(rrect(-A * 0.7, -B, A * 0.7, -B * 0.84, B * 0.05), mix(pal::sky, pal::white, 0.4)).solid();
  a.flat(rrect(-A * 0.7, -B * 0.6, -A * 0.48, B * 0.7, A * 0.1), pal::white).alpha(0.7).clip(g);
}

// The milkshake inside the glass (tinted pink by the level, so drawn white).
void drawGlassFill(Art& a) {
  const double A = a.A, B = a.B;
  Poly liquid = rounded({{-A * 0.7, -B}, {A * 0.7, -B}, {A, B * 0.92}, {-A, B * 0.92}}, A * 0.15);
  int l = a.plain(liquid, pal::white).ink(rgb(0xe6e6e6));
  a.flat(ellipse({0, B * 0.9}, A * 0.98, B * 0.08), rgb(0xf0f0f0)).clip(l);
  for (int i = 0; i < 5; ++i) a.flat(circle({(i - 2) * A * 0.35, -B * 0.5 + (i % 2) * B * 0.6}, A * 0.08), rgb(0xeeeeee)).clip(l);
}

// The blender jar's cap: a round lid with a knob.
void drawJarCap(Art& a) {
  const double A = a.A, B = a.B;
  a.shape(rrect(-A * 0.22, B * 0.2, A * 0.22, B, B * 0.3), pal::charcoal).solid();
  a.shape(rrect(-A, -B, A, B * 0.4, B * 0.35), pal::iron).solid();
  a.flat(rrect(-A * 0.8, B * 0.05, A * 0.4, B * 0.22, B * 0.08), lightOf(pal::iron)).alpha(0.7);
}

// A stream of milkshake poured from the jar (tinted pink, so drawn white); its frames ripple.
void drawPourStream(Art& a) {
  const double A = a.A, B = a.B;
  const double ph = a.t() * 2 * kPi * 0.75;
  std::vector<Pt> left, right;
  const int n = 8;
  for (int i = 0; i <= n; ++i) {
    double y = B - 2 * B * i / n;
    double wob = std::sin(ph + i * 1.3) * A * 0.12;
    double half = A * (0.42 - 0.16 * i / n);
    left.push_back({wob - half, y});
    right.push_back({wob + half, y});
  }
  Poly p = left;
  for (auto it = right.rbegin(); it != right.rend(); ++it) p.push_back(*it);
  int s = a.plain(p, pal::white).ink(rgb(0xd8d8d8));
  a.flat(ribbon(smoothOpen({lerp(left[1], right[1], 0.3), lerp(left[4], right[4], 0.25), lerp(left[7], right[7], 0.3)}), A * 0.12, A * 0.08), rgb(0xf4f4f4)).clip(s);
  for (int i = 0; i < 3; ++i) {
    double y = -B * 0.75 + std::fmod(a.t() * 0.6 + i * 0.33, 1.0) * B * 0.5;
    a.plain(circle({(i - 1) * A * 0.75, y}, A * 0.12), pal::white).ink(rgb(0xd8d8d8));
  }
}

// The blender jar: a glass jug in two pictures, the lower part (with the blades and the collar it
// sits in) in front of the milk and the upper part with the rim above it. The jug stands on its
// own axis, 17 left of the front picture's centre, and the upper picture is laid 135 higher;
// its handle runs down the right side. The glass is clear so the milk and strawberries show.
const Rgb kJarGlass = mix(pal::sky, pal::white, 0.55);

void jarHandle(Art& a, double x0, double yTop, double yBottom, double width) {
  a.shape(ribbon(smoothOpen({{x0, yTop}, {x0 + width * 1.6, yTop - width * 0.3}, {x0 + width * 1.9, (yTop + yBottom) / 2}, {x0 + width * 1.6, yBottom + width * 0.3}, {x0, yBottom}}), width, width),
          pal::charcoal);
}

void drawJarFront(Art& a) {
  const double B = a.B, cx = -17;
  // The jug from the collar up to where the upper picture takes over (35 above the centre, the
  // milk's top), so the two glasses never lie over each other.
  const double top = 35;
  Poly jug = {{cx - 46, -B * 0.72}, {cx + 46, -B * 0.72}, {cx + 52, top}, {cx - 52, top}};
  int g = a.flat(jug, kJarGlass).alpha(0.38);
  a.flat(rect(cx - 40, -B * 0.6, cx - 30, top), pal::white).alpha(0.55).clip(g);
  a.line({{cx - 46, -B * 0.72}, {cx - 52, top}}, a.lw, pal::ink, false);
  a.line({{cx + 46, -B * 0.72}, {cx + 52, top}}, a.lw, pal::ink, false);
  // Blades at the bottom.
  a.shape(ellipse({cx - 14, -B * 0.6}, 16, 5, 0.2), pal::steel);
  a.shape(ellipse({cx + 14, -B * 0.6}, 16, 5, -0.2), pal::steel);
  a.plain(circle({cx, -B * 0.62}, 5), pal::iron);
  // The collar that sits in the blender base.
  a.shape(rrect(cx - 54, -B, cx + 54, -B * 0.68, 8), pal::charcoal).solid();
  jarHandle(a, cx + 52, B * 0.7, -B * 0.35, 12);
}

void drawJarBack(Art& a) {
  const double B = a.B, cx = 0;
  // The jug's upper part from below the front picture's top to the rim at the cap.
  const double rim = 0;
  Poly jug = {{cx - 52, -B}, {cx + 52, -B}, {cx + 56, rim}, {cx - 56, rim}};
  int g = a.flat(jug, kJarGlass).alpha(0.38);
  a.flat(rect(cx - 45, -B, cx - 35, rim - 8), pal::white).alpha(0.55).clip(g);
  a.line({{cx - 52, -B}, {cx - 56, rim}}, a.lw, pal::ink, false);
  a.line({{cx + 52, -B}, {cx + 56, rim}}, a.lw, pal::ink, false);
  // The rim the cap sits on, with a little spout on the left.
  a.shape(rrect(cx - 60, rim - 8, cx + 60, rim + 6, 6), kJarGlass).alpha(0.9);
  a.shape(rounded({{cx - 60, rim - 6}, {cx - 72, rim + 10}, {cx - 50, rim + 6}}, 3), kJarGlass).alpha(0.9);
  // Measuring marks.
  for (int i = 0; i < 3; ++i) a.line({{cx + 30, -B * 0.7 + i * 24}, {cx + 44, -B * 0.7 + i * 24}}, 2.5, pal::blue, false);
}

// The blender's base: a rounded red body with a steel seat for the jar and a cream panel at the
// front where the button (its own picture) sits. The body fills the middle of the picture, 130
// high; the seat rises from it to the top edge, where the jar's collar stands (the level puts
// the jar 22 above the body), and the strip below the body stays clear.
void drawBlenderBase(Art& a) {
  const double A = a.A, rise = (a.H - 130) / 2;
  const double B = a.B - rise;
  const Rgb body = a.fill(pal::red);
  a.shape(rrect(-A * 0.5, B * 0.6, A * 0.5, a.B, B * 0.1), mix(pal::steel, pal::iron, 0.3)).solid();
  a.shape(rounded({{-A * 0.8, -B}, {A * 0.8, -B}, {A * 0.95, B * 0.62}, {-A * 0.95, B * 0.62}}, B * 0.22), body).solid();
  a.shape(rrect(-A * 0.7, B * 0.5, A * 0.7, B, B * 0.15), pal::steel).solid();
  a.plain(rrect(-A * 0.45, -B * 0.95, A * 0.45, -B * 0.2, B * 0.18), pal::cream);
  for (int side = -1; side <= 1; side += 2) a.plain(circle({side * A * 0.68, -B * 0.35}, B * 0.1), shadeOf(body));
  a.flat(ellipse({-A * 0.5, B * 0.3}, A * 0.25, B * 0.1, 0.1), pal::white).alpha(0.35);
}

void drawBlenderShadow(Art& a) { a.flat(ellipse({0, 0}, a.A, a.B * 0.8), pal::ink).alpha(0.22); }

// The blender's button: a big green push button.
void drawBlenderButton(Art& a) {
  const double A = a.A, B = a.B;
  a.shape(rrect(-A, -B, A, B * 0.2, B * 0.4), pal::charcoal).solid();
  a.shape(rrect(-A * 0.8, -B * 0.6, A * 0.8, B, B * 0.5), pal::leaf).solid();
  a.flat(ellipse({-A * 0.3, B * 0.45}, A * 0.3, B * 0.15), pal::white).alpha(0.5);
}

// A milk carton: white with a blue band and a drop, its gable top and spout on the left.
void drawMilkCarton(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb band = a.fill2(pal::blue);
  a.shape({{-A * 0.9, B * 0.45}, {A * 0.9, B * 0.45}, {A * 0.55, B * 0.86}, {-A * 0.55, B * 0.86}}, pal::white).solid();
  a.shape(rrect(-A * 0.6, B * 0.8, A * 0.6, B, B * 0.04), pal::white).solid();
  int box = a.shape(rrect(-A * 0.9, -B, A * 0.9, B * 0.5, A * 0.12), pal::white).solid();
  a.flat(rect(-A, -B * 0.45, A, B * 0.05), band).clip(box);
  a.shape(teardrop({0, B * 0.0}, {0, -B * 0.26}, A * 0.22), pal::white);
  a.shape(ellipse({-A * 0.55, B * 0.98}, A * 0.16, B * 0.05), band);
}

// Milk running from the carton's spout: the level hangs it from the picture's centre, so the
// stream runs from there down; its frames ripple.
void drawMilkStream(Art& a) {
  const double A = a.A, B = a.B;
  const double ph = a.t() * 2 * kPi * 0.67;
  Poly left, right;
  for (int i = 0; i <= 8; ++i) {
    double y = -B * i / 8;
    double wob = std::sin(ph + i * 1.4) * A * 0.15 * i / 8;
    double half = A * (0.55 - 0.2 * i / 8);
    left.push_back({wob - half, y});
    right.push_back({wob + half, y});
  }
  Poly p = left;
  for (auto it = right.rbegin(); it != right.rend(); ++it) p.push_back(*it);
  a.plain(p, pal::white).ink(rgb(0xb8c8d8));
  for (int i = 0; i < 2; ++i)
    a.plain(circle({(i ? 1 : -1) * A * 0.5 + std::sin(ph) * A * 0.1, -B * (0.7 + 0.2 * i) + std::cos(ph) * B * 0.05}, A * 0.16), pal::white).ink(rgb(0xb8c8d8));
}

// Milk in the jar (frame 1: plain milk) and the milkshake being blended (frames 2 to 8: pink,
// swirling and bubbling a different way each frame). Shaped as the jug's inside.
void drawJarMilk(Art& a) {
  const double A = a.A, B = a.B;
  const bool blending = a.frame > 1;
  const Rgb milk = blending ? a.fill2(pal::rose) : a.fill(pal::white);
  // The jug's inside from above its blades (the level shows this picture at two heights).
  Poly inside = {{-A * 0.8, -B * 0.42}, {A * 0.8, -B * 0.42}, {A * 0.95, B}, {-A * 0.95, B}};
  int m = a.plain(inside, milk).ink(shadeOf(milk));
  a.flat(ellipse({0, B * 0.96}, A, B * 0.06), lightOf(milk)).clip(m);
  if (!blending) return;
  const double turn = a.frame * 0.9;
  for (int i = 0; i < 3; ++i) {
    Pt c = polar({0, B * 0.3}, A * 0.3, turn + i * 2.1);
    a.line(arc(c, A * 0.42, B * 0.16, turn + i, turn + i + 2.2), std::max(2.0, A * 0.07), lightOf(milk), false).clip(m);
  }
  for (int i = 0; i < 6; ++i) {
    Pt c{std::sin(turn * 1.7 + i * 1.9) * A * 0.65, -B * 0.3 + std::fmod(i * 0.31 + a.frame * 0.17, 1.0) * B * 1.15};
    a.flat(circle(c, A * (0.06 + 0.02 * (i % 3))), i % 2 ? pal::white : pal::strawberry).clip(m);
  }
}

// ---- Level 11: the pizza maker ----

const Rgb kDough = mix(pal::butter, pal::cream, 0.55);
const Rgb kCrust = mix(pal::sand, pal::butter, 0.35);
const Rgb kSauce = pal::tomato;

// The table the pizza is made on (and the oven stands in front of): wooden planks from above.
void drawPizzaTable(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  const Rgb wood = soft(pal::wood);
  a.flat(rect(-w, -h, w, h), wood);
  for (int i = 0; i < 8; ++i) {
    double x = -w + (i + 1) * 2 * w / 8;
    a.line({{x, -h}, {x, h}}, 3, soft(shadeOf(pal::wood)), false);
    double x0 = x - w / 8;
    a.line(smoothOpen({{x0 - 20, -h * 0.6 + i * 37}, {x0, -h * 0.5 + i * 37}, {x0 + 16, -h * 0.62 + i * 37}}), 2, mix(wood, pal::white, 0.15), false);
    a.line(smoothOpen({{x0 - 10, h * 0.3 - i * 29}, {x0 + 8, h * 0.38 - i * 29}, {x0 + 22, h * 0.28 - i * 29}}), 2, mix(wood, pal::white, 0.15), false);
  }
}

// The round rolling board with its grain rings.
void drawRollingBoard(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb wood = mix(pal::wood, pal::sand, 0.35);
  int b = a.shape(ellipse({0, 0}, A, B), wood).solid();
  for (int i = 1; i <= 3; ++i) a.line(ellipse({A * 0.05, -B * 0.04}, A * 0.25 * i, B * 0.25 * i), 2.5, shadeOf(wood), false).clip(b);
  a.line(ellipse({0, 0}, A * 0.92, B * 0.92), 4, lightOf(wood), false).clip(b);
}

// Flour dusted on the board.
void drawFlour(Art& a) {
  const double A = a.A, B = a.B;
  a.flat(puffs({{-A * 0.5, B * 0.3}, {A * 0.1, B * 0.5}, {A * 0.55, B * 0.15}, {A * 0.4, -B * 0.5}, {-A * 0.2, -B * 0.55}, {-A * 0.6, -B * 0.15}},
               {B * 0.45, B * 0.45, B * 0.45, B * 0.42, B * 0.44, B * 0.4}),
         pal::white)
      .alpha(0.8);
  for (int i = 0; i < 14; ++i) {
    Pt q = polar({0, 0}, (0.5 + 0.4 * std::sin(i * 1.7)) * A, i * 2.4);
    a.flat(circle({q.x, q.y * B / A}, 4 + (i % 3) * 2), pal::white).alpha(0.9);
  }
}

// The dough: 1 a ball, 3 rolled long (the ball stretched half as tall again), 6 rolled out round
// with a rim of crust (also the mask the level cuts the pizza out with: solid inside, clear
// outside its edge). All three share one size, so a picture swapped in stands where the last one
// was stretched to.
void drawDough(Art& a) {
  const int stage = a.argInt(1);
  const double R = std::min(a.A, a.B);
  const double rx = stage == 6 ? R : R * 0.66, ry = stage == 1 ? R * 0.66 : R;
  const Rgb c = stage == 6 ? kCrust : kDough;
  int d = a.shape(ellipse({0, 0}, rx, ry), c).solid();
  if (stage == 6) {
    a.plain(ellipse({0, 0}, rx * 0.86, ry * 0.86), kDough);
    a.flat(ellipse({-rx * 0.3, ry * 0.35}, rx * 0.3, ry * 0.14, 0.4), lightOf(kDough)).alpha(0.7);
  } else {
    a.flat(ellipse({-rx * 0.35, ry * 0.4}, rx * 0.32, ry * 0.16, 0.5), pal::white).alpha(0.5).clip(d);
    if (stage == 3)
      for (int i = -1; i <= 1; ++i) a.line(arc({0, i * ry * 0.45}, rx * 0.7, ry * 0.12, kPi * 1.15, kPi * 1.85), 3, shadeOf(kDough), false).clip(d);
  }
  for (int i = 0; i < 9; ++i) {
    Pt q = polar({0, 0}, (0.25 + 0.5 * std::fabs(std::sin(i * 2.1))) * std::min(rx, ry), i * 2.3);
    a.flat(circle(q, 3 + (i % 2) * 2), pal::white).alpha(0.8).clip(d);
  }
}

// The sauce spread over the dough, inside its crust.
void drawSauceLayer(Art& a) {
  const double R = std::min(a.A, a.B) * 0.84;
  int s = a.plain(blob({0, 0}, R, R, 11, 0.04), kSauce).ink(shadeOf(kSauce));
  for (int i = 0; i < 4; ++i)
    a.line(arc({0, 0}, R * (0.3 + 0.15 * i), R * (0.3 + 0.15 * i), i * 1.4, i * 1.4 + 1.8), 5, lightOf(kSauce), false).clip(s);
}

// The rolling pin: a wooden roller with a handle at each end.
void drawRollingPin(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb wood = a.fill(pal::wood);
  for (int side = -1; side <= 1; side += 2) {
    a.shape(capsule({side * A * 0.72, 0}, {side * (A - B * 0.42), 0}, B * 0.42), shadeOf(wood)).solid();
    a.shape(rrect(side > 0 ? A * 0.68 : -A * 0.76, -B * 0.55, side > 0 ? A * 0.76 : -A * 0.68, B * 0.55, 4), pal::red);
  }
  int r = a.shape(rrect(-A * 0.7, -B, A * 0.7, B, B * 0.5), wood).solid();
  a.flat(rrect(-A * 0.6, B * 0.25, A * 0.5, B * 0.55, B * 0.15), lightOf(wood)).alpha(0.6).clip(r);
}

// ---- Level 11: the toppings on the tray, and the pieces they give ----

void cornCob(Art& a, Pt from, Pt to, double r, bool husk) {
  double ang = std::atan2(to.y - from.y, to.x - from.x);
  if (husk)
    for (int k = -1; k <= 1; k += 2) a.shape(leafShape(from, lerp(from, to, 0.7) + polar({0, 0}, r * 0.9, ang + k * kPi / 2), r * 1.1), pal::lime);
  int cob = a.shape(capsule(from, to, r), pal::yellow).solid();
  double len = std::hypot(to.x - from.x, to.y - from.y);
  for (int i = 0; i <= static_cast<int>(len / (r * 0.55)); ++i)
    for (int k = -1; k <= 1; ++k) {
      Pt q = polar(lerp(from, to, i * r * 0.55 / len), k * r * 0.6, ang + kPi / 2);
      a.flat(ellipse(q, r * 0.22, r * 0.18, ang), lightOf(pal::yellow)).clip(cob);
    }
  if (husk)
    for (int k = -1; k <= 1; k += 2) a.shape(leafShape(lerp(from, to, -0.1), lerp(from, to, 0.45) + polar({0, 0}, r * 0.6, ang + k * kPi / 2), r * 0.9), pal::leaf);
}

void cucumberSlice(Art& a, Pt c, double r) {
  a.shape(circle(c, r), pal::pine).solid();
  int in = a.plain(circle(c, r * 0.82), mix(pal::lime, pal::cream, 0.55));
  for (int i = 0; i < 7; ++i) a.flat(ellipse(polar(c, r * 0.42, i * 2 * kPi / 7), r * 0.07, r * 0.12, i * 2 * kPi / 7), pal::cream).clip(in);
}

void tomatoSlice(Art& a, Pt c, double r) {
  a.shape(circle(c, r), pal::tomato).solid();
  for (int i = 0; i < 4; ++i) {
    double ang = kPi / 4 + i * kPi / 2;
    a.plain(ellipse(polar(c, r * 0.45, ang), r * 0.3, r * 0.22, ang), mix(pal::tomato, pal::butter, 0.35));
    a.flat(circle(polar(c, r * 0.48, ang), r * 0.06), pal::butter);
  }
}

void onionRing(Art& a, Pt c, double r) {
  const Rgb onion = mix(pal::purple, pal::strawberry, 0.35);
  a.shape(circle(c, r), onion).solid();
  a.plain(circle(c, r * 0.72), mix(onion, pal::white, 0.7));
  a.plain(circle(c, r * 0.55), onion);
  a.plain(circle(c, r * 0.35), mix(onion, pal::white, 0.8));
}

void chilli(Art& a, Pt tip, Pt top, double w) {
  a.shape(ribbon(smoothOpen({top, lerp(top, tip, 0.45) + Pt{w * 0.3, -w * 0.2}, tip}), w, w * 0.25), pal::red).solid();
  Pt d = top - tip;
  double ang = std::atan2(d.y, d.x);
  a.shape(ellipse(top, w * 0.55, w * 0.35, ang + kPi / 2), pal::leaf);
  a.shape(ribbon(smoothOpen({top, polar(top, w * 0.6, ang + 0.3), polar(top, w * 0.9, ang + 0.8)}), w * 0.25, w * 0.2), pal::pine);
}

void mozzarella(Art& a, Pt c, double r) {
  a.shape(circle(c, r), pal::white).solid();
  a.flat(ellipse(c + Pt{-r * 0.3, r * 0.35}, r * 0.3, r * 0.18, 0.5), pal::cream);
}

// The leaf itself is solid, not its vein (a narrow leaf has none).
void basilLeaf(Art& a, Pt base, Pt tip, double w) {
  const size_t first = a.pieces.size();
  leaf(a, base, tip, w, pal::leaf);
  a.pieces[first].solid = true;
}

void mintSprig(Art& a, Pt base, Pt top, double size) {
  const Rgb mint = mix(pal::pine, pal::leaf, 0.4);
  a.line({base, top}, std::max(2.0, size * 0.08), pal::pine);
  double ang = std::atan2(top.y - base.y, top.x - base.x);
  for (int i = 0; i < 3; ++i) {
    Pt at = lerp(base, top, 0.3 + 0.33 * i);
    double s = size * (0.55 - 0.1 * i);
    for (int k = -1; k <= 1; k += 2) {
      int l = a.shape(blob(polar(at, s * 0.55, ang + k * 1.0), s * 0.5, s * 0.34, 9, 0.1, ang + k * 1.0), mint).solid();
      a.line({at, polar(at, s * 0.95, ang + k * 1.0)}, std::max(1.0, s * 0.06), shadeOf(mint), false).clip(l);
    }
  }
  int t = a.shape(blob(polar(top, size * 0.2, ang), size * 0.26, size * 0.18, 9, 0.1, ang), mint).solid();
  (void)t;
}

// A topping as it waits on the tray, whole, on a little dish that fills the tap box, by kind:
// 1 a corn cob, 2 basil leaves, 3 a cucumber, 4 a tomato, 5 a red onion, 6 a red chilli, 7 balls
// of white cheese, 8 a sprig of mint.
void drawTopping(Art& a) {
  const int kind = std::clamp(a.argInt(1), 1, 8);
  const double D = std::min(a.A, a.B);
  a.shape(circle({0, 0}, D), pal::white).solid();
  a.plain(circle({0, 0}, D * 0.8), mix(pal::white, pal::sky, 0.25));
  const double R = D * 0.78;
  switch (kind) {
    case 1: cornCob(a, {-R * 0.55, -R * 0.55}, {R * 0.6, R * 0.6}, R * 0.32, true); break;
    case 2:
      for (int i = 0; i < 3; ++i) basilLeaf(a, {0, -R * 0.8}, polar({0, -R * 0.8}, R * 1.7, kPi / 2 + (i - 1) * 0.6), R * 0.75);
      break;
    case 3:
      a.shape(capsule({-R * 0.55, -R * 0.2}, {R * 0.62, R * 0.6}, R * 0.3), pal::pine).solid();
      for (int i = 0; i < 5; ++i) a.flat(circle(lerp({-R * 0.5, -R * 0.05}, {R * 0.55, R * 0.7}, i / 4.0), R * 0.05), pal::lime);
      cucumberSlice(a, {R * 0.3, -R * 0.45}, R * 0.5);
      break;
    case 4:
      vegetable(a, 5, {-R * 0.15, R * 0.15}, R * 1.6, R * 1.6, true);
      tomatoSlice(a, {R * 0.5, -R * 0.5}, R * 0.45);
      break;
    case 5:
      vegetable(a, 2, {-R * 0.15, R * 0.15}, R * 1.6, R * 1.6, true);
      onionRing(a, {R * 0.5, -R * 0.5}, R * 0.45);
      break;
    case 6:
      chilli(a, {-R * 0.8, -R * 0.6}, {R * 0.55, R * 0.75}, R * 0.5);
      break;
    case 7:
      mozzarella(a, {-R * 0.32, -R * 0.3}, R * 0.62);
      mozzarella(a, {R * 0.38, R * 0.3}, R * 0.55);
      break;
    default:
      mintSprig(a, {-R * 0.5, -R * 0.95}, {R * 0.25, R * 0.75}, R * 0.9);
      break;
  }
}

// A piece of topping as it lies on the pizza, by the same kinds: a baby corn, a basil leaf, a
// cucumber slice, a tomato slice, an onion ring, a small chilli, a slice of white cheese, a mint
// leaf pair.
void drawToppingPiece(Art& a) {
  const int kind = std::clamp(a.argInt(1), 1, 8);
  const double R = std::min(a.A, a.B);
  switch (kind) {
    case 1: cornCob(a, {-R * 0.6, -R * 0.6}, {R * 0.62, R * 0.62}, R * 0.36, false); break;
    case 2: basilLeaf(a, {-R * 0.75, -R * 0.75}, {R * 0.8, R * 0.8}, R * 1.0); break;
    case 3: cucumberSlice(a, {0, 0}, R); break;
    case 4: tomatoSlice(a, {0, 0}, R); break;
    case 5: onionRing(a, {0, 0}, R); break;
    case 6: chilli(a, {-R * 0.85, -R * 0.7}, {R * 0.6, R * 0.75}, R * 0.55); break;
    case 7: mozzarella(a, {0, 0}, R); break;
    default:
      for (int k = -1; k <= 1; k += 2) {
        Pt base{0, -R * 0.7};
        int l = a.shape(blob(polar(base, R * 0.8, kPi / 2 + k * 0.5), R * 0.55, R * 0.38, 9, 0.1, kPi / 2 + k * 0.5), mix(pal::pine, pal::leaf, 0.4)).solid();
        a.line({base, polar(base, R * 1.3, kPi / 2 + k * 0.5)}, 2, pal::pine, false).clip(l);
      }
      break;
  }
}

// The sauce bowl: a white bowl seen from the front, its opening where the sauce picture goes
// (a little right of the centre, as the level puts it).
void drawSauceBowl(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb bowl = pal::white, band = pal::blue;
  int b = a.shape(smooth({{-A, B * 0.2}, {-A * 0.85, -B * 0.5}, {-A * 0.4, -B * 0.92}, {A * 0.4, -B * 0.92}, {A * 0.85, -B * 0.5}, {A, B * 0.2}, {0, B * 0.1}}), bowl).solid();
  a.flat(rect(-A, -B * 0.45, A, -B * 0.3), band).clip(b);
  a.shape(rrect(-A * 0.35, -B, A * 0.35, -B * 0.8, B * 0.08), mix(bowl, band, 0.25));
  a.plain(ellipse({A * 0.07, B * 0.3}, A * 0.93, B * 0.55), mix(bowl, pal::steel, 0.25)).solid();
  a.plain(ellipse({A * 0.07, B * 0.27}, A * 0.78, B * 0.38), shadeOf(kSauce));
}

// The sauce in the bowl and on the spoon.
void drawSauce(Art& a) {
  int s = a.plain(ellipse({0, 0}, a.A, a.B), kSauce);
  a.flat(ellipse({-a.A * 0.3, a.B * 0.3}, a.A * 0.3, a.B * 0.22), lightOf(kSauce)).alpha(0.8).clip(s);
}

// A wooden spoon, its bowl at the bottom where the sauce sits (the level holds it 40% across and
// 80% up: by the handle).
void drawSpoon(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb wood = mix(pal::wood, pal::sand, 0.3);
  a.shape(taper({-A * 0.3, -B * 0.45}, {-A * 0.15, B * 0.96}, A * 0.16, A * 0.24), wood).solid();
  a.shape(ellipse({-A * 0.33, -B * 0.7}, A * 0.66, B * 0.27), wood).solid();
  a.plain(ellipse({-A * 0.33, -B * 0.7}, A * 0.48, B * 0.2), shadeOf(wood));
}

// The salt shaker: a glass with salt in it under a steel cap with holes.
void drawSaltShaker(Art& a) {
  const double A = a.A, B = a.B;
  int g = a.shape(rounded({{-A * 0.8, -B}, {A * 0.8, -B}, {A * 0.9, B * 0.45}, {-A * 0.9, B * 0.45}}, A * 0.25), mix(pal::sky, pal::white, 0.5)).solid();
  a.flat(rect(-A, -B, A, B * 0.05), pal::white).clip(g);
  for (int i = 0; i < 8; ++i) a.flat(circle({(i % 4 - 1.5) * A * 0.4, B * 0.05 - (i / 4) * B * 0.08}, A * 0.08), pal::white).clip(g);
  a.flat(rrect(-A * 0.65, -B * 0.8, -A * 0.45, B * 0.3, A * 0.1), pal::white).alpha(0.8).clip(g);
  a.shape(rrect(-A * 0.85, B * 0.4, A * 0.85, B, A * 0.35), pal::steel).solid();
  for (int i = -1; i <= 1; ++i) a.flat(circle({i * A * 0.35, B * 0.8}, A * 0.08), pal::iron);
}

// ---- Level 11: the oven ----

// The oven's switch, a big round button on its plate: red while off, green once on.
void drawOvenSwitch(Art& a) {
  const bool on = a.arg == "on";
  const double R = std::min(a.A, a.B);
  const Rgb c = on ? pal::leaf : pal::red;
  a.shape(circle({0, 0}, R), c).solid();
  a.line(arc({0, -R * 0.05}, R * 0.45, R * 0.45, kPi * 0.65, kPi * 2.35), R * 0.13, pal::white);
  a.line({{0, R * 0.05}, {0, R * 0.55}}, R * 0.13, pal::white);
}

void drawSwitchPlate(Art& a) {
  const double R = std::min(a.A, a.B);
  a.shape(circle({0, 0}, R), pal::steel).solid();
  for (int i = 0; i < 12; ++i) a.line({polar({0, 0}, R * 0.78, i * kPi / 6), polar({0, 0}, R * 0.9, i * kPi / 6)}, 2.5, pal::iron, false);
}

// An oven light: dark while it waits, glowing once lit.
void drawOvenLight(Art& a) {
  const bool on = a.arg == "on";
  const double R = std::min(a.A, a.B);
  if (on) {
    a.shape(circle({0, 0}, R), pal::yellow).solid();
    a.flat(circle({0, 0}, R * 0.55), pal::butter);
    a.flat(circle({-R * 0.3, R * 0.3}, R * 0.2), pal::white);
  } else {
    a.shape(circle({0, 0}, R), pal::iron).solid();
    a.flat(circle({-R * 0.3, R * 0.3}, R * 0.2), lightOf(pal::iron));
  }
}

// The dark window of the timer (its digits are their own pictures).
void drawTimerWindow(Art& a) {
  const double A = a.A, B = a.B;
  a.shape(rrect(-A, -B, A, B, B * 0.35), pal::steel).solid();
  a.plain(rrect(-A * 0.9, -B * 0.72, A * 0.9, B * 0.72, B * 0.22), pal::charcoal);
}

void drawTimerDot(Art& a) { a.flat(circle({0, 0}, std::min(a.A, a.B) + 0.5), a.fill(pal::butter)); }

// The oven, seen from the front: an enamel box on feet, its control strip at the top (the timer,
// three lights and the switch stand on it at y 597) and the opening of its baking space below,
// lit from inside, where the pizza goes (520 x 330 at (512, 354), under the door glass).
void drawOven(Art& a) {
  auto at = [](double X, double Y) { return Pt{X - 512, Y - 384}; };
  const Rgb body = pal::cream, trim = pal::steel;
  for (int side = -1; side <= 1; side += 2)
    a.shape(rrect(side * 400 - 40, -a.B, side * 400 + 40, -a.B + 40, 10), pal::charcoal);
  a.shape(rrect(-a.A, -a.B + 26, a.A, a.B, 40), body).solid();
  // The control strip.
  a.shape(rrect(at(265, 0).x, at(0, 555).y, at(815, 0).x, at(0, 640).y, 24), trim);
  // The baking space and its frame.
  Pt c = at(512, 354);
  a.shape(rrect(c.x - 292, c.y - 197, c.x + 292, c.y + 197, 36), trim);
  const Rgb inside = mix(pal::charcoal, pal::bark, 0.35);
  int hole = a.plain(rrect(c.x - 262, c.y - 167, c.x + 262, c.y + 167, 22), inside);
  // The back wall, the floor of the baking space and the warm light of the elements.
  a.flat(rrect(c.x - 200, c.y - 110, c.x + 200, c.y + 125, 14), mix(inside, pal::charcoal, 0.5)).clip(hole);
  a.flat({{c.x - 262, c.y - 167}, {c.x + 262, c.y - 167}, {c.x + 200, c.y - 110}, {c.x - 200, c.y - 110}}, mix(inside, pal::orange, 0.25)).clip(hole);
  for (int k = 0; k < 3; ++k)
    a.flat(rrect(c.x - 250 + k * 30, c.y - 160 + k * 18, c.x + 250 - k * 30, c.y + 160 - k * 18, 20), pal::orange).alpha(0.08).clip(hole);
  for (int k = 0; k < 2; ++k) {
    double y = k ? c.y + 140 : c.y - 140;
    Poly zig;
    for (int i = 0; i <= 12; ++i) zig.push_back({c.x - 230 + i * 38.3, y + (i % 2 ? 8 : -8)});
    a.line(zig, 7, pal::orange).clip(hole);
  }
  // Warm glow on the enamel round the opening and a shine on the body.
  a.flat(rrect(-a.A + 40, at(0, 680).y, -a.A + 160, at(0, 700).y, 10), pal::white).alpha(0.6);
  a.flat(rrect(-a.A + 30, -a.B + 80, -a.A + 50, a.B - 60, 10), pal::white).alpha(0.4);
}

// The door glass: a steel frame with a handle round a tinted pane the pizza shows through.
void drawOvenGlass(Art& a) {
  const double A = a.A, B = a.B;
  Poly frame = rrect(-A, -B, A, B, 30);
  int pane = a.flat(rrect(-A + 22, -B + 22, A - 22, B - 22, 16), mix(pal::sky, pal::navy, 0.3)).alpha(0.3);
  for (int i = 0; i < 2; ++i)
    a.flat({{-A * 0.5 + i * 120, -B}, {-A * 0.3 + i * 120, -B}, {A * 0.1 + i * 120, B}, {-A * 0.1 + i * 120, B}}, pal::white).alpha(0.25).clip(pane);
  // The frame: four bars (so the pane stays clear), inked as one.
  a.flat(rect(-A, B - 24, A, B), pal::steel);
  a.flat(rect(-A, -B, A, -B + 24), pal::steel);
  a.flat(rect(-A, -B, -A + 24, B), pal::steel);
  a.flat(rect(A - 24, -B, A, B), pal::steel);
  Poly edge = frame;
  edge.push_back(edge.front());
  a.line(edge, a.lw, pal::ink, false);
  Poly inner = rrect(-A + 22, -B + 22, A - 22, B - 22, 16);
  inner.push_back(inner.front());
  a.line(inner, a.lw, pal::ink, false);
  a.shape(rrect(-A * 0.35, B - 18, A * 0.35, B - 4, 7), pal::iron);
}

// The oven's shelf bar, running across in front of the pizza.
void drawOvenRack(Art& a) {
  const double A = a.A, B = a.B;
  a.shape(capsule({-A + B, 0}, {A - B, 0}, B * 0.45), pal::steel).solid();
  for (int side = -1; side <= 1; side += 2) a.shape(rrect(side * A - (side > 0 ? B * 1.6 : 0), -B, side * A + (side < 0 ? B * 1.6 : 0), B, B * 0.4), pal::iron);
}

// The plate the pizza is served on.
void drawPlate(Art& a) {
  const double A = a.A, B = a.B;
  a.shape(ellipse({0, 0}, A, B), pal::white).solid();
  a.line(ellipse({0, 0}, A * 0.9, B * 0.9), 8, mix(pal::blue, pal::white, 0.4), false);
  a.plain(ellipse({0, 0}, A * 0.72, B * 0.72), mix(pal::white, pal::steel, 0.2));
}

// The wooden peel that carries the pizza into and out of the oven: a round-topped blade above a
// long handle.
void drawPeel(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb wood = mix(pal::wood, pal::sand, 0.3);
  a.shape(capsule({0, -B * 0.95}, {0, -B * 0.1}, A * 0.12), shadeOf(wood)).solid();
  a.plain(circle({0, -B * 0.88}, A * 0.05), pal::charcoal);
  int blade = a.shape(rounded({{-A * 0.9, -B * 0.2}, {A * 0.9, -B * 0.2}, {A, B * 0.55}, {A * 0.7, B}, {-A * 0.7, B}, {-A, B * 0.55}}, A * 0.3), wood).solid();
  for (int i = -2; i <= 2; ++i) a.line({{i * A * 0.32, -B * 0.2}, {i * A * 0.34, B}}, 3, mix(wood, pal::white, 0.2), false).clip(blade);
}
}  // namespace

void registerFoodArt(Registry& r) {
  r.add("food.vegetable", drawVegetable);
  r.add("food.vegetable-plant", drawVegetablePlant);
  r.add("food.vegetable-waste", drawVegetableWaste);
  r.add("food.strawberry", drawStrawberry);
  r.add("food.strawberry-bunch", drawStrawberryBunch);
  r.add("food.strawberries-from-above", drawStrawberriesFromAbove);
  r.add("food.water-glass", drawWaterGlass);
  r.add("food.scrubber", drawScrubber);
  r.add("food.crumbs", drawCrumbs);
  r.add("food.milkshake-kitchen", drawMilkshakeKitchen);
  r.add("food.tablecloth", drawTablecloth);
  r.add("food.bowl", drawBowl);
  r.add("food.milkshake-glass", drawMilkshakeGlass);
  r.add("food.glass-fill", drawGlassFill);
  r.add("food.jar-cap", drawJarCap);
  r.add("food.pour-stream", drawPourStream);
  r.add("food.jar-front", drawJarFront);
  r.add("food.jar-back", drawJarBack);
  r.add("food.blender-base", drawBlenderBase);
  r.add("food.blender-shadow", drawBlenderShadow);
  r.add("food.blender-button", drawBlenderButton);
  r.add("food.milk-carton", drawMilkCarton);
  r.add("food.milk-stream", drawMilkStream);
  r.add("food.jar-milk", drawJarMilk);
  r.add("food.pizza-table", drawPizzaTable);
  r.add("food.rolling-board", drawRollingBoard);
  r.add("food.flour", drawFlour);
  r.add("food.dough", drawDough);
  r.add("food.sauce-layer", drawSauceLayer);
  r.add("food.rolling-pin", drawRollingPin);
  r.add("food.topping", drawTopping);
  r.add("food.topping-piece", drawToppingPiece);
  r.add("food.sauce-bowl", drawSauceBowl);
  r.add("food.sauce", drawSauce);
  r.add("food.spoon", drawSpoon);
  r.add("food.salt-shaker", drawSaltShaker);
  r.add("food.oven-switch", drawOvenSwitch);
  r.add("food.switch-plate", drawSwitchPlate);
  r.add("food.oven-light", drawOvenLight);
  r.add("food.timer-window", drawTimerWindow);
  r.add("food.timer-dot", drawTimerDot);
  r.add("food.oven", drawOven);
  r.add("food.oven-glass", drawOvenGlass);
  r.add("food.oven-rack", drawOvenRack);
  r.add("food.plate", drawPlate);
  r.add("food.peel", drawPeel);
}

}  // namespace art
}  // namespace assetgen
