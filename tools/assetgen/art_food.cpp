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

// Turns the pieces added since `first` about `about`.
void turnSince(Art& a, size_t first, double angle, Pt about) {
  for (size_t i = first; i < a.pieces.size(); ++i) a.pieces[i].poly = turned(a.pieces[i].poly, angle, about);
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
        turnSince(a, first, -side * 0.16, {side * A * 0.32, B * 0.2});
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
        turnSince(a, first, -0.6 + side * 0.1, at);  // lying on their long sides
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

}  // namespace

void registerFoodArt(Registry& r) {
  r.add("food.vegetable", drawVegetable);
  r.add("food.vegetable-plant", drawVegetablePlant);
  r.add("food.vegetable-waste", drawVegetableWaste);
}

}  // namespace art
}  // namespace assetgen
