// The farm field of level 4: tractor, harvester and helicopter with their wheels, rotors and
// cutters, and the field they work (sky, slopes and lands, trees, house, fence, pond, sign, wheat,
// seeds and the trash the plough turns over).
//
// The vehicles' parts are placed by the level in the chassis picture's own space (the chassis is
// the 172 x 111 box of its body); the wheels, at the axles' places, roll over the field's line.
// The tractor faces right; the harvester is drawn facing right too and the level mirrors it.
// The scenery is soft, and the corner trees keep to the top and the edge of the screen, so the
// vehicles driving under them stay in view.
#include <algorithm>
#include <cmath>

#include "art_registry.h"

namespace assetgen {
namespace art {
namespace {

// A wheel arch: a band over the top of the wheel at c, from radius r0 out to r1.
void fender(Art& a, Pt c, double r0, double r1, Rgb colour) {
  a.shape(band(c, r0, r1, 0.12 * kPi, 0.88 * kPi), colour);
}

// ---- Vehicles ----

// The tractor, facing right. Its wheels (separate pictures) turn at (62.5, -55.3), radius 21,
// and (-27.5, -45.3), radius 30; the plough hangs at the front, the seed drill and the exhaust
// at the back.
void drawTractor(Art& a) {
  const Rgb red = a.fill(pal::red), dark = shadeOf(red);
  // Frame between the axles.
  a.shape(rrect(-64, -44, 76, -28, 5), pal::charcoal);
  // Cab: roof, pillars and a big window.
  a.shape(rrect(-66, -24, -4, 46, 8), red);
  a.plain(rrect(-56, 2, -14, 38, 6), pal::sky);
  a.flat(rect(-50, 10, -40, 34), pal::white).alpha(0.6);
  a.shape(rrect(-76, 40, 4, 54, 6), dark);
  // Engine hood, rounded at the front, with its grille and lamp.
  int hood = a.shape(rounded({{-8, -32}, {84, -32}, {84, 2}, {72, 12}, {-8, 12}}, 8), red);
  for (int i = 0; i < 3; ++i) a.line({{74 - i * 0.5, -26}, {74 + i * 3.5, 4}}, 2, dark, false).clip(hood);
  a.plain(circle({80, 4}, 5), pal::yellow);
  a.flat(rect(-8, -6, 84, -2), lightOf(red)).clip(hood);
  // Fenders over both wheels.
  fender(a, {-27.5, -45.3}, 32, 40, dark);
  fender(a, {62.5, -55.3}, 23, 29, dark);
  // Seat back in the window and a step.
  a.plain(rrect(-36, 2, -24, 20, 3), pal::charcoal);
  a.shape(rrect(-10, -30, 6, -22, 2), pal::iron);
}

// The harvester, facing right here (the level mirrors it to drive left): grain tank at the back,
// cab at the front, the feeder low at the front where the reel's arms hold on. The exhaust shows
// through the gap between tank and cab. Wheels at (62.5, -50.3), radius 21, and (-32.5, -45.3),
// radius 30, in this picture's space.
void drawHarvester(Art& a) {
  const Rgb body = a.fill(pal::yellow), dark = shadeOf(body);
  a.shape(rrect(-72, -46, 74, -30, 5), pal::charcoal);
  // Unloading pipe folded along the back of the tank.
  a.shape(capsule({-80, 8}, {-62, 44}, 5), pal::iron);
  a.shape(rrect(-74, 14, 14, 48, 7), lightOf(body));
  a.plain(rrect(-68, 40, 8, 48, 3), dark);
  int b = a.shape(rounded({{-82, -34}, {66, -34}, {70, 18}, {-82, 18}}, 9), body);
  a.flat(rect(-84, -12, 72, -6), dark).clip(b);
  // Cab.
  a.shape(rrect(36, 14, 76, 54, 7), body);
  a.plain(rrect(44, 22, 72, 46, 5), pal::sky);
  a.flat(rect(48, 26, 54, 42), pal::white).alpha(0.6);
  // Feeder towards the reel.
  a.shape(rounded({{60, -38}, {84, -44}, {84, -10}, {60, -4}}, 5), dark);
  fender(a, {-32.5, -45.3}, 32, 39, dark);
  fender(a, {62.5, -50.3}, 23, 28, dark);
}

// A tyre with lugs, a yellow rim and spokes, so its turning shows.
void drawTire(Art& a) {
  const double r = std::min(a.A, a.B);
  int tyre = a.shape(circle({0, 0}, r), pal::charcoal).solid();
  for (int i = 0; i < 12; ++i) a.flat(turned(rrect(-r * 0.09, r * 0.84, r * 0.09, r * 1.0, r * 0.04), i * kPi / 6), rgb(0x555b66)).clip(tyre);
  const Rgb rim = a.fill(pal::yellow);
  a.shape(circle({0, 0}, r * 0.6), rim);
  for (int i = 0; i < 5; ++i) a.line({polar({0, 0}, r * 0.16, kPi / 2 + i * 2 * kPi / 5), polar({0, 0}, r * 0.5, kPi / 2 + i * 2 * kPi / 5)}, std::max(2.0, r * 0.12), shadeOf(rim), false);
  a.plain(circle({0, 0}, r * 0.2), pal::iron);
}

// The plough hanging from its top left (the sprite's anchor): a red beam with three shares.
void drawPlough(Art& a) {
  const Pt h{a.W * (0.08 - 0.5), a.H * (0.84 - 0.5)};  // the anchor, where it hangs
  a.shape(capsule(h, {a.A - 4, h.y - 6}, 5), a.fill(pal::red));
  for (int i = 0; i < 3; ++i) {
    double x = h.x + 12 + i * (a.A * 2 - 26) / 3;
    a.shape(rrect(x - 3, -a.B * 0.3, x + 3, h.y - 2, 1.5), pal::iron);
    a.shape(rounded({{x - 6, -a.B * 0.25}, {x + 10, -a.B * 0.45}, {x + 16, -a.B}, {x - 2, -a.B * 0.7}}, 3), pal::steel);
  }
  a.plain(circle(h, 5), pal::charcoal);
}

// An exhaust pipe standing up, with a little flap on top.
void drawExhaust(Art& a) {
  a.shape(rrect(-a.A * 0.7, -a.B, a.A * 0.7, a.B - 6, 3), pal::charcoal);
  a.flat(rect(-a.A * 0.5, -a.B + 4, -a.A * 0.15, a.B - 10), pal::iron);
  a.shape(rounded({{-a.A, a.B - 8}, {a.A, a.B - 4}, {a.A, a.B}, {-a.A, a.B - 3}}, 1.5), pal::iron);
}

// The seed drill behind the tractor: a hopper full of seed hanging from its top right.
void drawSeeder(Art& a) {
  const Rgb c = a.fill(pal::leaf);
  a.shape(capsule({a.A * 0.2, a.B * 0.62}, {a.W * 0.4, a.H * 0.35}, 3), pal::iron);
  a.shape(ellipse({0, a.B * 0.62}, a.A * 0.8, a.B * 0.16), pal::sand);
  a.shape(rounded({{-a.A * 0.85, a.B * 0.6}, {a.A * 0.85, a.B * 0.6}, {a.A * 0.35, -a.B * 0.35}, {-a.A * 0.35, -a.B * 0.35}}, 4), c);
  a.shape(rrect(-a.A * 0.2, -a.B, a.A * 0.2, -a.B * 0.3, 2), pal::iron);
}

// The harvester's reel, turning: six bats with tines on spokes round a hub.
void drawReel(Art& a) {
  const double r = std::min(a.A, a.B);
  const Rgb bat = a.fill(pal::red);
  for (int i = 0; i < 6; ++i) {
    double ang = i * kPi / 3;
    a.line({{0, 0}, polar({0, 0}, r * 0.8, ang)}, 3, pal::iron);
  }
  for (int i = 0; i < 6; ++i) {
    double ang = i * kPi / 3;
    Pt e = polar({0, 0}, r * 0.8, ang);
    a.line({e, polar(e, r * 0.32, ang - kPi / 2 - 0.5)}, 2.5, pal::steel);
    a.shape(moved(turned(rrect(-r * 0.2, -r * 0.08, r * 0.2, r * 0.08, r * 0.05), ang + kPi / 2), e), bat);
  }
  a.shape(circle({0, 0}, r * 0.2), pal::steel);
  a.plain(circle({0, 0}, r * 0.08), pal::iron);
}

// An arm from the harvester's front (top right) down to the reel's axle (bottom left).
void drawReelArm(Art& a) {
  const bool back = a.arg == "back";
  a.shape(ribbon({{a.A * 0.6, a.B - 4}, {-a.A * 0.3, -a.B * 0.3}, {-a.A * 0.55, -a.B + 6}}, 9, 7), back ? pal::iron : pal::steel);
  a.plain(circle({-a.A * 0.55, -a.B + 7}, 5), pal::charcoal);
}

// The helicopter, facing right: a round cabin with a big window, the tail boom to the left (its
// rotor turns at (-90, 15)), skids below; the main rotor sits on the mast at the top.
void drawHelicopter(Art& a) {
  const Rgb c = a.fill(pal::blue);
  // Skids.
  for (int i = 0; i < 2; ++i) a.line({{-4.0 + i * 52, -34}, {-10.0 + i * 56, -50}}, 5, pal::iron);
  a.shape(capsule({-30, -52}, {78, -52}, 5), pal::iron);
  // Tail boom and fins.
  a.shape(taper({-10, 4}, {-94, 14}, 20, 9), c);
  a.shape(rounded({{-100, 8}, {-84, 10}, {-88, 40}, {-98, 38}}, 4), shadeOf(c));
  // Cabin and mast.
  a.shape(rrect(14, 40, 34, 56, 4), pal::iron);
  int cab = a.shape(ellipse({30, 0}, 66, 46), c);
  a.plain(smooth({{40, -2}, {80, 0}, {92, 14}, {74, 36}, {44, 34}, {34, 16}}), pal::sky);
  a.flat(ellipse({62, 22}, 8, 6, 0.4), pal::white).alpha(0.7);
  a.flat(rect(-40, -20, 100, -12), pal::white).clip(cab);
  a.plain(circle({8, 10}, 9), pal::sky);
}

// The main rotor seen from the side: three blades at their turn, a hub and a blur of motion.
void drawRotor(Art& a) {
  const double turn = (a.frame - 1) * kPi * 2 / 9;
  a.flat(ellipse({0, 0}, a.A, a.B * 0.5), pal::steel).alpha(0.35);
  for (int k = 0; k < 3; ++k) {
    double ang = turn + k * 2 * kPi / 3;
    double tip = std::cos(ang) * (a.A - 2);
    double depth = std::sin(ang) * a.B * 0.25;
    a.shape(capsule({0, depth * 0.3}, {tip, depth}, std::max(2.5, a.B * 0.3)), pal::charcoal);
  }
  a.shape(rrect(-8, -a.B, 8, a.B * 0.4, 3), pal::iron);
}

// The tail rotor: two blades at their turn over a blur disc.
void drawTailRotor(Art& a) {
  const double r = std::min(a.A, a.B);
  const double turn = (a.frame - 1) * kPi / 3;
  a.flat(circle({0, 0}, r), pal::steel).alpha(0.35);
  for (int k = 0; k < 2; ++k) a.shape(capsule({0, 0}, polar({0, 0}, r * 0.95, turn + k * kPi), r * 0.13), pal::charcoal);
  a.plain(circle({0, 0}, r * 0.2), pal::iron);
}

// ---- What lies on the field ----

// The trash the plough turns over, half buried (the field is drawn over its lower part).
void drawTrash(Art& a) {
  const int k = std::clamp(a.argInt(1), 1, 6);
  switch (k) {
    case 1:  // an old boot
      a.shape(rounded({{-a.A * 0.2, a.B}, {a.A * 0.3, a.B}, {a.A * 0.3, -a.B * 0.2}, {a.A, -a.B * 0.35}, {a.A, -a.B * 0.8}, {-a.A * 0.25, -a.B * 0.8}},
                      6),
              pal::bark);
      a.shape(rrect(-a.A * 0.3, a.B * 0.72, a.A * 0.4, a.B, 3), shadeOf(pal::bark));
      a.shape(rrect(-a.A * 0.3, -a.B, a.A, -a.B * 0.72, 3), pal::charcoal);
      break;
    case 2:  // a rusty tin can, lying
      a.shape(rrect(-a.A * 0.8, -a.B * 0.6, a.A * 0.6, a.B * 0.4, 5), pal::steel);
      a.flat(rect(-a.A * 0.5, -a.B * 0.6, a.A * 0.2, a.B * 0.4), pal::orange);
      a.shape(ellipse({a.A * 0.62, -a.B * 0.1}, a.A * 0.18, a.B * 0.5), lightOf(pal::steel));
      break;
    case 3:  // a heap of stones
      a.shape(blob({-a.A * 0.35, -a.B * 0.3}, a.A * 0.45, a.B * 0.5, 5, 0.08), pal::steel);
      a.shape(blob({a.A * 0.35, -a.B * 0.4}, a.A * 0.5, a.B * 0.45, 5, 0.1, 0.4), pal::iron);
      a.shape(blob({0, a.B * 0.2}, a.A * 0.4, a.B * 0.5, 5, 0.08, 0.9), lightOf(pal::iron));
      break;
    case 4:  // a broken branch with a last leaf
      a.shape(ribbon({{-a.A, -a.B * 0.5}, {0, -a.B * 0.1}, {a.A * 0.9, a.B * 0.3}}, 10, 6), pal::bark);
      a.shape(ribbon({{-a.A * 0.1, -a.B * 0.15}, {a.A * 0.1, a.B * 0.6}}, 6, 4), pal::bark);
      leaf(a, {a.A * 0.1, a.B * 0.6}, {a.A * 0.6, a.B}, a.B * 0.5, pal::lime);
      break;
    case 5:  // a clump of weeds
      for (int i = 0; i < 5; ++i)
        leaf(a, {(i - 2) * a.A * 0.15, -a.B}, {(i - 2) * a.A * 0.45, a.B * (0.4 + 0.3 * (i % 2))}, a.A * 0.3, i % 2 ? pal::pine : pal::leaf, false);
      a.shape(circle({a.A * 0.3, a.B * 0.55}, a.B * 0.2), pal::yellow);
      break;
    default:  // a glass bottle, lying
      a.shape(rounded({{-a.A, -a.B * 0.5}, {a.A * 0.2, -a.B * 0.5}, {a.A * 0.55, -a.B * 0.2}, {a.A, -a.B * 0.2}, {a.A, a.B * 0.15}, {a.A * 0.55, a.B * 0.15},
                       {a.A * 0.2, a.B * 0.45}, {-a.A, a.B * 0.45}},
                      6),
              pal::mint);
      a.flat(rect(-a.A * 0.8, a.B * 0.15, a.A * 0.1, a.B * 0.28), pal::white).alpha(0.6);
      break;
  }
}

void drawSeed(Art& a) {
  a.shape(ellipse({0, 0}, a.A, a.B), a.fill(pal::wood));
}

// A stalk of ripe wheat standing on its foot (the sprite's anchor is low on its left).
void drawWheat(Art& a) {
  const Rgb gold = a.fill(mix(pal::yellow, pal::sand, 0.35)), rim = mix(shadeOf(gold), pal::bark, 0.5);
  const double foot = a.W * (0.2 - 0.5);
  a.line(smoothOpen({{foot, -a.B}, {foot + 1, -a.B * 0.2}, {0, a.B * 0.3}}), 2.5, mix(gold, pal::bark, 0.3), false);
  a.plain(leafShape({foot + 1, -a.B * 0.45}, {a.A * 0.95, -a.B * 0.1}, 5), mix(gold, pal::lime, 0.35)).ink(rim);
  for (int i = 0; i < 6; ++i) {
    double y = a.B * 0.2 + i * a.B * 0.13;
    for (int side = -1; side <= 1; side += 2) a.plain(ellipse({side * 3.2, y}, 3.4, 5.2, side * 0.5), gold).ink(rim);
  }
  a.plain(ellipse({0, a.B * 0.96}, 2.6, 3.4), gold).ink(rim);
}

// ---- Scenery ----

void drawSky(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  for (int i = 0; i < 6; ++i)
    a.flat(rect(-w, h - 2 * h * (i + 1) / 6 - 1, w, h - 2 * h * i / 6), mix(pal::skyTop, pal::skyLow, i / 5.0));
  const Pt clouds[] = {{-w * 0.75, h * 0.5}, {-w * 0.28, h * 0.7}, {w * 0.12, h * 0.45}, {w * 0.55, h * 0.66}, {w * 0.88, h * 0.4}};
  for (int i = 0; i < 5; ++i) {
    Pt c = clouds[i];
    double s = 70 + 20 * (i % 3);
    a.shape(puffs({c + Pt{-s * 0.6, 0}, c + Pt{0, s * 0.3}, c + Pt{s * 0.6, 0}, c + Pt{0, -s * 0.1}}, {s * 0.4, s * 0.55, s * 0.42, s * 0.4}), pal::cloud)
        .softInk();
  }
  a.shape(circle({-w * 0.42, h * 0.62}, 46), soft(pal::sun)).softInk();
}

// A meadow strip behind the field.
void drawBackLand(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  a.flat(ridge(-w, w, -h, {{-w * 0.6, h * 0.9}, {-w * 0.1, h * 0.7}, {w * 0.4, h * 0.95}, {w * 0.85, h * 0.75}}), pal::meadow);
}

// The field the vehicles drive on. Its top is the line the wheat and the seeds stand on, and is
// what the ground's body follows: the outline is kept point for point.
void drawField(Art& a) {
  static const double kTop[][2] = {{1024, 126}, {875, 130},  {864, 133},  {769, 145},  {678, 166},  {583, 187},  {487, 195},
                                   {387, 194},  {297, 186},  {200, 171},  {95, 142},   {-13, 116},  {-123, 113}, {-238, 139},
                                   {-338, 159}, {-433, 184}, {-530, 195}, {-637, 196}, {-747, 189}, {-863, 173}, {-979, 152},
                                   {-1024, 150}};
  Poly field{{-1024, -202}, {1024, -202}};
  for (const auto& p : kTop) field.push_back({p[0], p[1]});
  const Rgb soilC = soft(pal::soil), furrow = mix(soilC, shadeOf(soilC), 0.6);
  int f = a.flat(field, soilC).solid();
  // Furrows that follow the field's top, fading into the distance below it.
  auto topAt = [&](double x) {
    for (size_t i = 0; i + 1 < sizeof kTop / sizeof kTop[0]; ++i) {
      double xa = kTop[i][0], xb = kTop[i + 1][0];
      if ((x - xa) * (x - xb) <= 0 && xa != xb) return kTop[i][1] + (kTop[i + 1][1] - kTop[i][1]) * (x - xa) / (xb - xa);
    }
    return kTop[0][1];
  };
  for (int row = 1; row <= 7; ++row) {
    Poly line;
    double drop = row * row * 5.0 + row * 14.0;
    for (int x = -1024; x <= 1024; x += 32) line.push_back({static_cast<double>(x), topAt(x) - drop});
    a.line(line, 3 + row * 0.6, furrow, false).clip(f);
  }
  // The top edge: a crumbly ridge of turned soil.
  Poly edge;
  for (const auto& p : kTop) edge.push_back({p[0], p[1] - 3});
  a.line(reversedPath(edge), 6, mix(soilC, pal::sand, 0.35), false).clip(f);
}

void drawGrassStrip(Art& a) {
  const double w = a.W / 2, h = a.H / 2;
  const Rgb g = soft(pal::leaf);
  int s = a.flat(ridge(-w, w, -h, {{-w * 0.8, h * 0.6}, {-w * 0.35, h * 0.8}, {w * 0.1, h * 0.55}, {w * 0.55, h * 0.78}, {w * 0.9, h * 0.6}}), g);
  grassTufts(a, -w, w, -h, 26, mix(g, pal::leaf, 0.25), 40);
  for (size_t i = static_cast<size_t>(s) + 1; i < a.pieces.size(); ++i) a.pieces[i].clip = s;
  const Rgb petals[] = {pal::pink, pal::yellow, pal::white};
  for (int i = 0; i < 24; ++i) {
    Pt c{-w + (i + 0.5) * 2 * w / 24 + (i % 3) * 9, -h * 0.2 + (i % 2) * h * 0.35};
    for (int k = 0; k < 5; ++k) a.plain(circle(polar(c, 5, kPi / 2 + 2 * kPi * k / 5), 4), soft(petals[i % 3])).softInk();
    a.plain(circle(c, 3), pal::yellow).softInk();
  }
}

void drawHill(Art& a) {
  const Rgb g = soft(a.fill(pal::lime));
  int hill = a.shape(ridge(-a.A, a.A, -a.B, {{-a.A, -a.B + 2}, {-a.A * 0.55, a.B * 0.1}, {0, a.B * 0.95}, {a.A * 0.5, a.B * 0.25}, {a.A, -a.B + 2}}), g)
                 .softInk();
  a.flat(ellipse({-a.A * 0.2, a.B * 0.35}, a.A * 0.3, a.B * 0.14, 0.2), lightOf(g)).alpha(0.6).clip(hill);
  for (int i = 0; i < 3; ++i) a.plain(circle({-a.A * 0.45 + i * a.A * 0.5, -a.B * 0.3 + (i % 2) * a.B * 0.25}, 10), soft(pal::leaf)).softInk().clip(hill);
}

// A red barn standing on its ground line (the sprite's anchor, a fifth up).
void drawHouse(Art& a) {
  const double ground = -a.B + a.H * 0.2 - 4;
  const Rgb red = soft(pal::red), roof = soft(pal::bark), trim = soft(pal::white);
  a.shape(rrect(-a.A * 0.92, ground - 8, a.A * 0.92, ground + 6, 6), soft(pal::grass)).softInk();
  a.shape({{-a.A * 0.78, ground}, {a.A * 0.78, ground}, {a.A * 0.78, a.B * 0.22}, {0, a.B * 0.62}, {-a.A * 0.78, a.B * 0.22}}, red).softInk();
  a.shape(rounded({{-a.A, a.B * 0.12}, {0, a.B}, {a.A, a.B * 0.12}, {a.A * 0.86, a.B * 0.04}, {0, a.B * 0.8}, {-a.A * 0.86, a.B * 0.04}}, 4), roof).softInk();
  // Big door with its cross, and the loft window.
  Box d{-a.A * 0.32, ground, a.A * 0.32, ground + a.H * 0.36};
  a.plain(rect(d.x0, d.y0, d.x1, d.y1), trim).softInk();
  a.plain(rect(d.x0 + 5, d.y0 + 5, d.x1 - 5, d.y1 - 5), shadeOf(red)).softInk();
  a.line({{d.x0 + 6, d.y0 + 6}, {d.x1 - 6, d.y1 - 6}}, 4, trim, false);
  a.line({{d.x1 - 6, d.y0 + 6}, {d.x0 + 6, d.y1 - 6}}, 4, trim, false);
  a.plain(circle({0, a.B * 0.3}, a.A * 0.13), soft(pal::sky)).softInk();
}

void drawHouseShadow(Art& a) {
  a.flat(ellipse({0, 0}, a.A, a.B * 0.8), rgb(0x6e9f5a)).alpha(0.45);
}

// The field's trees: 1 a slim green tree, 2 a pine, 3 an autumn tree in orange; each stands
// on its foot at the middle of the bottom edge.
void drawTree(Art& a) {
  const int k = std::clamp(a.argInt(1), 1, 3);
  const Rgb trunk = soft(pal::bark);
  if (k == 2) {
    a.shape(rrect(-a.A * 0.1, -a.B, a.A * 0.1, -a.B * 0.55, 3), trunk).softInk();
    for (int i = 0; i < 3; ++i) {
      double y0 = -a.B * 0.65 + i * a.B * 0.5, half = a.A * (0.95 - 0.22 * i);
      a.shape(rounded({{-half, y0}, {half, y0}, {0, y0 + a.B * (0.85 - 0.1 * i)}}, 6), soft(pal::pine)).softInk();
    }
    return;
  }
  const double crown = k == 1 ? a.A * 0.62 : a.A * 0.95;
  a.shape(taper({0, -a.B}, {0, a.B * 0.1}, a.A * 0.12, a.A * 0.07), trunk).softInk();
  const Rgb leaves = soft(k == 1 ? pal::leaf : pal::orange);
  if (k == 1) {
    a.shape(smooth({{0, -a.B * 0.45}, {crown, -a.B * 0.1}, {crown * 0.9, a.B * 0.55}, {0, a.B}, {-crown * 0.9, a.B * 0.55}, {-crown, -a.B * 0.1}}), leaves)
        .softInk();
  } else {
    a.shape(puffs({{-crown * 0.45, a.B * 0.2}, {crown * 0.45, a.B * 0.25}, {0, a.B * 0.55}, {0, -a.B * 0.02}},
                  {crown * 0.55, crown * 0.55, crown * 0.52, crown * 0.5}),
            leaves)
        .softInk();
    for (int i = 0; i < 4; ++i) a.plain(circle({(i - 1.5) * crown * 0.4, a.B * (0.1 + 0.25 * (i % 2))}, 5), soft(pal::red)).softInk();
  }
}

// A big tree in a top corner of the field: its trunk runs up the screen's edge and its crown
// fills the corner above, leaving the ground below clear for the vehicles. Drawn for the left
// corner; the right one is its mirror.
void drawCornerTree(Art& a) {
  const size_t first = a.pieces.size();
  const double w = a.W / 2, h = a.H / 2;
  const Rgb trunk = soft(pal::bark), leaves = soft(pal::leaf), leaves2 = soft(pal::pine);
  a.shape(ribbon(smoothOpen({{-w + 16, -h}, {-w + 26, -h * 0.2}, {-w + 40, h * 0.35}, {-w + 70, h * 0.75}}), 40, 24), trunk).softInk();
  a.shape(ribbon(smoothOpen({{-w + 34, h * 0.3}, {-w * 0.2, h * 0.42}, {w * 0.3, h * 0.55}}), 18, 8), trunk).softInk();
  a.shape(puffs({{-w + 40, h * 0.8}, {-w * 0.45, h * 0.95}, {-w * 0.05, h * 0.82}, {w * 0.4, h * 0.88}, {w * 0.72, h * 0.98}, {-w * 0.4, h * 0.62}},
                {70, 80, 72, 66, 50, 56}),
          leaves2)
      .softInk();
  a.shape(puffs({{-w + 50, h * 0.9}, {-w * 0.35, h * 1.02}, {w * 0.05, h * 0.98}, {w * 0.45, h * 1.02}}, {60, 66, 60, 48}), leaves).softInk();
  if (a.arg == "right")
    for (size_t i = first; i < a.pieces.size(); ++i) a.pieces[i].poly = mirroredX(a.pieces[i].poly);
}

// Tall pickets at the field's left edge, and the short stretch of fence by the houses.
void drawFence(Art& a) {
  const Rgb wood = soft(pal::cream), rail = soft(pal::wood);
  const int n = a.W > a.H ? 5 : 3;
  for (int i = 0; i < 2; ++i) {
    double y = -a.B * 0.5 + i * a.B * 0.85;
    a.shape(rrect(-a.A, y - 5, a.A, y + 5, 3), rail).softInk();
  }
  for (int i = 0; i < n; ++i) {
    double x = -a.A + (i + 0.5) * 2 * a.A / n, half = a.A / n * 0.62;
    a.shape({{x - half, -a.B}, {x + half, -a.B}, {x + half, a.B - half * 1.6}, {x, a.B}, {x - half, a.B - half * 1.6}}, wood).softInk();
  }
}

// The farm's sign: "back" its posts and board, "front" the painted face with a sheaf of wheat
// and the sun.
void drawSign(Art& a) {
  const Rgb wood = soft(pal::wood);
  // The board keeps to the box's top left: the tractor starts right under the sign.
  const Box b{-a.A, a.B * 0.2, a.A * 0.1, a.B};
  if (a.arg == "back") {
    a.shape(rrect((b.x0 + b.x1) / 2 - 6, -a.B, (b.x0 + b.x1) / 2 + 6, b.y1 - 10, 3), shadeOf(wood)).softInk();
    a.shape(rrect(b.x0, b.y0 - 6, b.x1 + 6, b.y1, 8), shadeOf(wood)).softInk();
    return;
  }
  a.shape(rrect(b.x0, b.y0, b.x1, b.y1, 7), wood).softInk();
  a.plain(rrect(b.x0 + 6, b.y0 + 6, b.x1 - 6, b.y1 - 6, 4), soft(pal::cream)).softInk();
  const Pt c{b.x0 + (b.x1 - b.x0) * 0.36, (b.y0 + b.y1) / 2};
  for (int i = -2; i <= 2; ++i) {
    Pt tip = c + Pt{i * 6.0, 8 - std::abs(i) * 2.0};
    a.line({c + Pt{0, -10}, tip}, 2, soft(pal::sand), false);
    a.plain(ellipse(tip, 2.6, 4.6, -i * 0.3), soft(pal::yellow)).softInk();
  }
  a.plain(circle({b.x1 - 16, c.y + 4}, 7), soft(pal::sun)).softInk();
}

void drawStone(Art& a) {
  int s = a.shape(blob({0, -a.B * 0.05}, a.A, a.B * 0.92, 6, 0.05, 0.3), soft(pal::steel)).softInk();
  a.flat(ellipse({-a.A * 0.3, a.B * 0.3}, a.A * 0.28, a.B * 0.16, 0.2), soft(pal::white)).alpha(0.6).clip(s);
}

// The pond, with reeds at its ends.
void drawPond(Art& a) {
  const Rgb water = soft(pal::water);
  a.shape(ellipse({0, -a.B * 0.05}, a.A, a.B * 0.85), soft(pal::grass)).softInk();
  int w = a.shape(ellipse({0, -a.B * 0.05}, a.A * 0.92, a.B * 0.7), water).softInk();
  for (int i = 0; i < 3; ++i) a.line(arc({-a.A * 0.2 + i * a.A * 0.25, -a.B * 0.1 + i * 6.0}, a.A * 0.12, a.B * 0.08, kPi * 1.1, kPi * 1.9), 2.5, soft(pal::white), false).clip(w);
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 3; ++i) {
      Pt base{side * a.A * (0.86 - 0.06 * i), -a.B * 0.2};
      a.line({base, base + Pt{side * 4.0, a.B * (0.7 + 0.2 * (i % 2))}}, 3, soft(pal::pine), false);
      a.plain(capsule(base + Pt{side * 4.0, a.B * (0.45 + 0.2 * (i % 2))}, base + Pt{side * 4.0, a.B * (0.7 + 0.2 * (i % 2))}, 3.5), soft(pal::bark));
    }
}

// A lily pad floating on the pond, with its notch.
void drawLily(Art& a) {
  const Rgb g = soft(pal::leaf);
  Poly pad;
  for (int i = 0; i <= 40; ++i) {
    double t = 0.35 + (2 * kPi - 0.7) * i / 40;
    pad.push_back({a.A * std::cos(t), a.B * std::sin(t)});
  }
  pad.push_back({0, 0});
  a.shape(pad, g).softInk();
  a.line({{0, 0}, {-a.A * 0.7, 0}}, 1.5, shadeOf(g), false);
}

}  // namespace

void registerVehiclesArt(Registry& r) {
  r.add("vehicles.tractor", drawTractor);
  r.add("vehicles.harvester", drawHarvester);
  r.add("vehicles.tire", drawTire);
  r.add("vehicles.plough", drawPlough);
  r.add("vehicles.exhaust", drawExhaust);
  r.add("vehicles.seeder", drawSeeder);
  r.add("vehicles.reel", drawReel);
  r.add("vehicles.reel-arm", drawReelArm);
  r.add("vehicles.helicopter", drawHelicopter);
  r.add("vehicles.rotor", drawRotor);
  r.add("vehicles.tail-rotor", drawTailRotor);
  r.add("vehicles.trash", drawTrash);
  r.add("vehicles.seed", drawSeed);
  r.add("vehicles.wheat", drawWheat);
  r.add("vehicles.sky", drawSky);
  r.add("vehicles.back-land", drawBackLand);
  r.add("vehicles.field", drawField);
  r.add("vehicles.grass", drawGrassStrip);
  r.add("vehicles.hill", drawHill);
  r.add("vehicles.house", drawHouse);
  r.add("vehicles.house-shadow", drawHouseShadow);
  r.add("vehicles.tree", drawTree);
  r.add("vehicles.corner-tree", drawCornerTree);
  r.add("vehicles.fence", drawFence);
  r.add("vehicles.sign", drawSign);
  r.add("vehicles.stone", drawStone);
  r.add("vehicles.pond", drawPond);
  r.add("vehicles.lily", drawLily);
}

}  // namespace art
}  // namespace assetgen
