// Creatures: insects, spiders, caterpillar and butterfly, the compost heap's face, the farm animals
// and the two guests of the dining room with their parts and frames.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "art_registry.h"

namespace assetgen {
namespace art {
namespace {

const Rgb kMouth = mix(pal::red, pal::ink, 0.55);  // the inside of an open mouth
const Rgb kTongue = pal::blush;

Rgb silk() { return mix(pal::white, pal::steel, 0.25); }

// Both tripods of six legs: on frame 0 one tripod is lifted, on frame 1 the other.
bool lifted(int side, int i, int frame) { return ((i + (side > 0 ? 1 : 0)) % 2) == frame; }

// Six legs seen from above: `roots` are the left-side roots (mirrored for the right), each leg
// bends out to a knee and down to a foot; a lifted leg swings forward.
void sixLegs(Art& a, const Pt roots[3], double reach, double width, int frame, Rgb colour) {
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 3; ++i) {
      Pt r{side * std::fabs(roots[i].x), roots[i].y};
      double spread = (1 - i) * 0.45;  // front legs reach forward, back legs back
      double up = lifted(side, i, frame) ? 0.35 : -0.1;
      Pt knee = r + Pt{side * reach * 0.6, reach * (spread + 0.25)};
      Pt foot = knee + Pt{side * reach * 0.45 * std::cos(up), reach * (spread * 0.6 - 0.3 + up)};
      a.line({r, knee, foot}, width, colour);
    }
}

void antennae(Art& a, Pt base, Pt tip, double width, Rgb colour, double knob) {
  for (int side = -1; side <= 1; side += 2) {
    Pt b{base.x * side, base.y}, t{tip.x * side, tip.y};
    Pt mid = lerp(b, t, 0.5) + Pt{-side * (t.y - b.y) * 0.15, (t.x - b.x) * side * 0.15};
    a.line(smoothOpen({b, mid, t}), width, colour);
    if (knob > 0) a.shape(circle(t, knob), colour);
  }
}

// ---- Bugs of the garden (levels 2, 5, 7): head up, looking at the child ----

void ladybird(Art& a, int frame) {
  const Pt roots[3] = {{-20, 6}, {-24, -5}, {-21, -16}};
  sixLegs(a, roots, 11, 2.5, frame, pal::charcoal);
  antennae(a, {4, 22}, {15, 27}, 1.8, pal::charcoal, 2.6);
  int body = a.shape(ellipse({0, -6}, 28, 22), pal::red).solid();
  a.flat(rect(-1.2, -30, 1.2, 18), pal::ink).clip(body);
  const Pt spots[] = {{-13, -1}, {13, -1}, {-11, -17}, {11, -17}, {-21, -10}, {21, -10}};
  for (const Pt& s : spots) a.flat(circle(s, 4.6), pal::ink).clip(body);
  glint(a, {-16, 7}, 4);
  a.shape(ellipse({0, 12}, 14, 12), pal::charcoal).solid();
  eyes(a, {0, 14}, 5.4, 12, {0, -0.3}, 1, pal::charcoal);
}

void shieldBug(Art& a, int frame) {
  const Pt roots[3] = {{-20, 6}, {-24, -5}, {-18, -16}};
  // Pink, so it shows on green leaves and stands apart from the purple compost bug.
  const Rgb dark = shadeOf(shadeOf(pal::pink));
  sixLegs(a, roots, 11, 2.5, frame, dark);
  antennae(a, {5, 22}, {20, 28}, 1.8, dark, 0);
  int body = a.shape(rounded({{-29, 12}, {29, 12}, {27, -6}, {0, -29}, {-27, -6}}, 7), pal::pink).solid();
  a.plain(rounded({{-15, 12}, {15, 12}, {0, -14}}, 4), pal::rose).clip(body);
  a.flat(circle({-18, -6}, 2.8), pal::yellow).clip(body);
  a.flat(circle({18, -6}, 2.8), pal::yellow).clip(body);
  a.shape(rounded({{-13, 9}, {13, 9}, {12, 20}, {0, 25}, {-12, 20}}, 5), dark).solid();
  eyes(a, {0, 16}, 5, 12, {0, -0.3}, 1, dark);
}

void snail(Art& a, int frame) {
  // The foot stretches and the stalks lean on the second frame: a snail gliding.
  double stretch = frame ? 3 : 0;
  Rgb skinTone = pal::butter;
  a.shape(rounded({{-33, -27}, {24 + stretch, -27}, {30 + stretch, -18}, {26 + stretch, 4}, {12, 6}, {-24, -14}}, 8), skinTone)
      .solid();
  Pt head{20 + stretch, 0};
  for (int side = -1; side <= 1; side += 2) {
    Pt tip = head + Pt{side * 7.0 + (frame ? 4 : -1), side > 0 ? 20.0 : 22.0};
    a.line({head + Pt{side * 4.0, 4}, tip}, 2.5, skinTone);
    a.plain(circle(tip, 4), pal::white);
    a.flat(circle(tip + Pt{frame ? 1.2 : -0.5, -0.5}, 2), pal::ink);
  }
  smile(a, head + Pt{2, -6}, 9, 2.5);
  int shell = a.shape(circle({-6, 2}, 23), pal::orange).solid();
  // The spiral of the shell.
  Poly spiral;
  for (int i = 0; i <= 40; ++i) {
    double t = i / 40.0, ang = kPi * 0.6 + t * 4.2 * kPi;
    spiral.push_back(polar({-5, 2}, 18 * (1 - t * 0.9), ang));
  }
  a.line(spiral, 3, shadeOf(pal::orange), false).clip(shell);
  glint(a, {-17, 14}, 4);
}

void rhinoBeetle(Art& a, int frame) {
  const Pt roots[3] = {{-14, 8}, {-20, -4}, {-18, -16}};
  sixLegs(a, roots, 14, 2.5, frame, pal::navy);
  antennae(a, {6, 16}, {19, 24}, 1.6, pal::navy, 0);
  int body = a.shape(ellipse({0, -9}, 24, 20), pal::blue).solid();
  a.flat(rect(-1, -30, 1, 12), pal::navy).clip(body);
  a.flat(ellipse({-10, -2}, 5, 9, 0.3), lightOf(pal::blue)).clip(body).alpha(0.8);
  a.shape(ellipse({0, 9}, 17, 9), pal::navy).solid();
  // The horn.
  a.shape(rounded({{-5, 14}, {5, 14}, {3, 23}, {0, 28}, {-3, 23}}, 2), pal::navy);
  eyes(a, {0, 9}, 4.6, 15, {0, -0.3}, 1, pal::navy);
}

void woodlouse(Art& a, int frame) {
  // Seven short legs a side, stepping in two sets.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 7; ++i) {
      double y = 6 - i * 5;
      bool up = ((i + (side > 0)) % 2) == frame;
      Pt r{side * 24.0, y};
      a.line({r, r + Pt{side * 8.0, up ? 3.0 : -2.0}}, 2.2, pal::charcoal);
    }
  // The compost's own bug, a woodlouse, purple as on the level's card.
  antennae(a, {5, 22}, {17, 27}, 1.8, pal::charcoal, 2.2);
  int body = a.shape(ellipse({0, -5}, 29, 22), pal::purple).solid();
  for (int i = 0; i < 4; ++i) {
    double y = 4 - i * 8.5;
    a.line(arc({0, y + 16}, 30, 17, kPi * 1.18, kPi * 1.82), 2.2, pal::lilac, false).clip(body);
  }
  a.shape(ellipse({0, 14}, 15, 11), pal::purple).solid();
  eyes(a, {0, 17}, 4.6, 11, {0.2, -0.2}, 1, pal::purple);
  smile(a, {0, 10}, 9, 2.5);
}

void drawBug(Art& a) {
  const int kind = a.argInt(1);
  const int frame = a.frame >= 2 ? 1 : 0;
  // Drawn for a 70 x 60 box and scaled to any other.
  const double k = std::min(a.A / 33.0, a.B / 28.0);
  size_t first = a.pieces.size();
  switch (kind) {
    case 1: ladybird(a, frame); break;
    case 2: shieldBug(a, frame); break;
    case 3: snail(a, frame); break;
    case 4: rhinoBeetle(a, frame); break;
    case 5: woodlouse(a, frame); break;
    default: a.error = "creatures.bug: unknown bug '" + a.arg + "'"; return;
  }
  if (k != 1) a.scaleSince(first, k);
}

// ---- The bee of level 7: flying right, wings beating ----

void drawBee(Art& a) {
  const bool up = a.frame <= 1;
  const Rgb stripe = pal::charcoal;
  // Wings behind the body on the far side, in front on the near side.
  auto wing = [&](Pt root, double len, double tilt) {
    a.shape(ellipse(polar(root, len * 0.5, tilt), len * 0.56, len * 0.34, tilt), mix(pal::white, pal::sky, 0.35)).alpha(0.92);
  };
  wing({-1, 12}, 18, up ? 1.95 : 2.75);
  a.line({{-36, -4}, {-30, -3}}, 3, stripe);  // the sting
  for (int i = 0; i < 3; ++i) {
    double x = -12 + i * 9;
    a.line({{x, -16}, {x - 3, -26}}, 2.2, stripe);
  }
  int body = a.shape(ellipse({-4, -3}, 28, 19), pal::yellow).solid();
  for (int i = 0; i < 3; ++i) {
    double x = -22 + i * 11;
    a.flat(rounded({{x, -26}, {x + 5.5, -26}, {x + 7.5, 20}, {x + 2, 20}}, 2), stripe).clip(body);
  }
  glint(a, {-14, 8}, 4);
  Pt head{24, 2};
  a.line(smoothOpen({head + Pt{2, 10}, head + Pt{6, 20}, head + Pt{12, 25}}), 1.8, stripe);
  a.line(smoothOpen({head + Pt{-4, 10}, head + Pt{-3, 20}, head + Pt{1, 26}}), 1.8, stripe);
  a.shape(circle(head, 14), pal::yellow).solid();
  eye(a, head + Pt{4, 3}, 5, {0.6, 0});
  smile(a, head + Pt{5, -6}, 8, 2.2);
  a.flat(ellipse(head + Pt{-3, -5}, 3.5, 2.5), pal::blush).alpha(0.6);
  wing({-5, 12}, 19, up ? 2.15 : 2.85);
}

// ---- The splat of a tapped insect (tinted by the level: drawn white) ----

void drawSplat(Art& a) {
  const double t = a.t();
  const Rgb white = pal::white, rim = mix(pal::steel, pal::white, 0.35);
  // The level hangs the splat from its top edge, under the insect: it bursts near the top and
  // drips down.
  Pt c{0, a.B * 0.35};
  double r = a.B * (0.22 + 0.42 * t);
  for (int i = 0; i < 3; ++i) {
    double x = (i - 1) * r * 0.55, len = (0.2 + 0.75 * t) * a.B * (i == 1 ? 1.0 : 0.7);
    double bottom = std::max(c.y - r * 0.6 - len, -a.B + 4);
    a.plain(capsule({x, c.y - r * 0.4}, {x, bottom}, r * 0.13 + 1.5), white).ink(rim);
  }
  a.plain(blob(c, r, r * 0.92, 9, 0.22, 0.3 + t), white).ink(rim);
  int n = 7;
  for (int i = 0; i < n; ++i) {
    double ang = 0.4 + i * 2 * kPi / n + t * 0.5;
    Pt d = polar(c, r * (1.2 + 0.15 * (i % 3)), ang);
    if (d.y > a.B - 4 || std::fabs(d.x) > a.A - 4) continue;
    a.plain(circle(d, 2 + 3.5 * t * (1 - 0.3 * (i % 2))), white).ink(rim);
  }
  a.flat(ellipse(c + Pt{-r * 0.3, r * 0.3}, r * 0.25, r * 0.15, 0.5), mix(pal::white, pal::steel, 0.12));
}

// ---- Spiders ----

const Rgb kSpiderBody[3] = {pal::charcoal, pal::purple, pal::red};
const Rgb kSpiderMark[3] = {pal::iron, pal::lilac, pal::yellow};

// A spider hanging face on: a round body, eight bent legs, big eyes and a smile.
void spiderFront(Art& a, Pt c, double r, int kind, double legReach) {
  const Rgb body = kSpiderBody[kind], legs = shadeOf(body);
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      double ang = kPi / 2 - side * kPi / 2 + side * (0.75 - i * 0.42);
      Pt root = polar(c, r * 0.8, ang);
      Pt knee = polar(c, r + legReach * 0.55, ang + side * 0.05) + Pt{0, r * 0.35};
      Pt foot = knee + Pt{side * legReach * 0.45, -legReach * (0.35 + 0.12 * i)};
      a.line({root, knee, foot}, std::max(2.0, r * 0.17), legs);
    }
  int b = a.shape(circle(c, r), body).solid();
  if (kind == 1)
    for (int i = 0; i < 2; ++i) a.line(arc(c + Pt{0, -r * (0.1 + 0.35 * i)}, r * 0.62, r * 0.4, kPi * 1.15, kPi * 1.85), r * 0.1, kSpiderMark[kind], false).clip(b);
  if (kind == 2)
    for (int i = 0; i < 3; ++i) a.flat(circle(c + Pt{(i - 1) * r * 0.45, -r * (0.55 + 0.1 * (i % 2))}, r * 0.13), kSpiderMark[kind]).clip(b);
  glint(a, c + Pt{-r * 0.55, r * 0.5}, r * 0.18);
  eyes(a, c + Pt{0, r * 0.22}, r * 0.3, r * 0.72, {0, -0.2}, 1, body);
  a.line(smoothOpen({c + Pt{-r * 0.28, -r * 0.22}, c + Pt{0, -r * 0.4}, c + Pt{r * 0.28, -r * 0.22}}), std::max(1.5, r * 0.08),
         kind == 0 ? pal::blush : pal::white, false);
}

void silkThread(Art& a, Pt from, Pt to, double width) { a.line({from, to}, width, silk()).ink(pal::iron); }

// The thread of the garden spider. Level 2 hangs the spider's body (Spider_1_3, 90 x 80) on it at
// (w/2, h/11); level 7 shows the thread alone at half size over a fixed 50-wide hit square, so the
// thread carries a spider of its own, drawn as big as that body and where it hangs, so level 2's
// body covers it exactly (purple, so the two never look alike under the check of what shows).
void drawSpiderThread(Art& a) {
  Pt end{0, -a.H / 2 + a.H / 11};
  silkThread(a, {0, a.H / 2 + 2}, end, 2.5);
  const double body = std::min(a.A, 38.0);  // the body picture's half height
  spiderFront(a, end + Pt{0, -body * 0.05}, body * 0.74, 1, body * 0.5);
}

void drawGardenSpider(Art& a) {
  spiderFront(a, {0, -a.B * 0.05}, std::min(a.A, a.B) * 0.74, 0, std::min(a.A, a.B) * 0.5);
}

// The two spiders to choose from in level 10, hanging from the top; the level's hit area lies
// round (w/2, h/11), so the spider hangs there.
void drawHangingSpider(Art& a) {
  int kind = std::clamp(a.argInt(1), 1, 2);
  Pt c{0, -a.H / 2 + a.H / 11};
  silkThread(a, {0, a.H / 2 + 2}, c, 2.5);
  spiderFront(a, c, a.A * 0.56, kind, a.A * 0.42);
}

// The spider that spins the web, seen from above. The level turns the sprite so that its -x side
// leads, so the head is on the left.
void drawWebSpider(Art& a) {
  int kind = std::clamp(a.argInt(1), 1, 2);
  const Rgb body = kSpiderBody[kind], legs = shadeOf(body);
  const double s = std::min(a.A, a.B) / 38.0;
  auto P = [&](double x, double y) { return Pt{x * s, y * s}; };
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      double lean = (1.5 - i) * 0.5;  // front legs forward (to -x), back legs back
      Pt root = P(-12 + i * 3.0, side * 6.0);
      Pt knee = root + P(-lean * 14 - 2, side * 20.0);
      Pt foot = knee + P(-lean * 12 - (i == 3 ? -6 : 0), side * 10.0 - side * 2);
      a.line({root, knee, foot}, 3.2 * s, legs);
    }
  int abdomen = a.shape(ellipse(P(12, 0), 25 * s, 21 * s), body).solid();
  if (kind == 1)
    for (int i = 0; i < 3; ++i) a.line({P(4 + i * 8, 12), P(9 + i * 8, 0), P(4 + i * 8, -12)}, 3 * s, kSpiderMark[kind], false).clip(abdomen);
  else
    for (int i = 0; i < 4; ++i) a.flat(circle(P(6 + (i / 2) * 12, (i % 2 ? 7 : -7)), 4 * s), kSpiderMark[kind]).clip(abdomen);
  glint(a, P(4, 12), 4 * s);
  a.shape(circle(P(-15, 0), 15 * s), body).solid();
  eye(a, P(-20, 6), 5.2 * s, {-0.8, 0}, 1, body);
  eye(a, P(-20, -6), 5.2 * s, {-0.8, 0}, 1, body);
}

// The physical spider's marker: a little knot of silk where the thread starts.
void drawSilkKnot(Art& a) {
  double r = std::min(a.A, a.B);
  a.plain(circle({0, 0}, r * 0.62), silk()).ink(pal::iron);
  a.flat(circle({-r * 0.2, r * 0.2}, r * 0.2), pal::white);
}

// ---- Level 10: caterpillar, cocoon, butterfly ----

// The caterpillar crawls with its head on the left (the level turns it so the head leads and eats
// at the mouth, the anchor near the left end).
void drawCaterpillar(Art& a) {
  const int frame = a.frame >= 2 ? 1 : 0;
  const Rgb body = pal::leaf, spot = pal::yellow;
  const double s = std::min(a.A / 58.0, a.B / 23.0);
  auto P = [&](double x, double y) { return Pt{x * s, y * s}; };
  const int n = 6;
  Pt seg[n];
  for (int i = 0; i < n; ++i) {
    // A wave runs along the body: a hump at segments 1-2 on one frame and 3-4 on the other.
    int hump = frame ? 3 : 1;
    double lift = (i == hump || i == hump + 1) ? 5.5 : 0;
    seg[i] = P(44 - i * 12.5, -6 + lift);
  }
  for (int i = 0; i < n; ++i) {
    Pt f = seg[i] + P(0, -12);
    a.line({f, f + P(i % 2 ? 1.5 : -1.5, -4)}, 2.6 * s, pal::pine);
  }
  for (int i = 0; i < n; ++i) {
    int piece = a.shape(circle(seg[i], (14 - i * 0.3) * s), i % 2 ? pal::lime : body).solid();
    a.flat(circle(seg[i] + P(1, 5), 2.8 * s), spot).clip(piece);
  }
  Pt head = P(-40, 4);
  a.line(smoothOpen({head + P(2, 13), head + P(4, 19), head + P(9, 21)}), 1.8 * s, pal::pine);
  a.shape(circle(head + P(9, 21), 2.3 * s), pal::pine);
  a.line(smoothOpen({head + P(-4, 13), head + P(-6, 19), head + P(-2, 21.5)}), 1.8 * s, pal::pine);
  a.shape(circle(head + P(-2, 21.5), 2.3 * s), pal::pine);
  a.shape(circle(head, 17 * s), body).solid();
  eyes(a, head + P(-3, 5), 4.8 * s, 11 * s, {-0.6, 0}, 1, body);
  a.line(smoothOpen({head + P(-14, -4), head + P(-10, -8), head + P(-4, -8)}), std::max(1.5, 1.8 * s), pal::ink, false);
  a.flat(ellipse(head + P(4, -4), 3.5 * s, 2.4 * s), pal::blush).alpha(0.6);
}

// The cocoon hangs from the top edge (the level anchors it there).
Poly cocoonShape(double A, double B, double tilt, double top) {
  Poly p = smooth({{0, top}, {A * 0.5, top - B * 0.2}, {A * 0.78, -B * 0.05}, {A * 0.6, -B * 0.55}, {A * 0.2, -B * 0.92},
                   {0, -B * 0.98}, {-A * 0.2, -B * 0.92}, {-A * 0.6, -B * 0.55}, {-A * 0.78, -B * 0.05}, {-A * 0.5, top - B * 0.2}});
  return turned(p, tilt, {0, B});
}

void butterfly(Art& a, Pt c, double s, double open, bool antennae = true);

// The ripe cocoon, hanging from the top edge where the caterpillar was wrapped, split open at its
// lower end, with the butterfly out and clinging under it to dry its wings. The level hides this
// picture and shows its flying butterfly in the same place when the child taps there: the
// butterfly is drawn where that tap is taken, (6, -119) from this picture's centre at 150 x 350.
void drawCocoon(Art& a) {
  const double k = std::min(a.W / 150.0, a.H / 350.0);
  const double topY = a.H / 2 - 15 * k;
  a.line({{0, a.H / 2 + 2}, {0, topY - 2}}, 2.5, silk()).ink(pal::iron);
  const double cb = 128 * k, ca = 48 * k;
  const double shift = topY - cb * 0.82;
  Poly husk = moved(cocoonShape(ca, cb, 0, cb * 0.82), {0, shift});
  const Pt mouth{0, shift - cb * 0.9};
  husk = bitten(husk, mouth + Pt{0, -cb * 0.08}, ca * 0.42);
  int c = a.shape(husk, pal::cream).solid();
  for (int i = 0; i < 8; ++i) {
    double y = topY - cb * (0.3 + i * 0.22);
    a.line(arc({0, y + ca * 0.5}, ca * 0.95, ca * 0.55, kPi * 1.12 + i * 0.04, kPi * 1.88 - 0.02 * i), 2.2,
           mix(pal::sand, pal::cream, 0.3), false)
        .clip(c);
  }
  // The split it came out of.
  a.line(smoothOpen({mouth + Pt{-ca * 0.3, cb * 0.05}, mouth + Pt{-ca * 0.12, cb * 0.3}, mouth + Pt{ca * 0.1, cb * 0.5}}), 2,
         shadeOf(pal::sand), false)
      .clip(c);
  a.flat(ellipse({-ca * 0.35, shift + cb * 0.1}, ca * 0.14, cb * 0.3, 0.1), pal::white).alpha(0.6).clip(c);
  a.shape(ellipse({0, topY}, ca * 0.42, 7 * k), silk());
  // The butterfly hangs on by its legs, wings half open.
  const Pt fly{6 * k, -119 * k};
  const double fs = 0.9 * k;
  const Pt head = fly + Pt{0, 30 * fs};
  for (int side = -1; side <= 1; side += 2)
    a.line(smoothOpen({head + Pt{side * 3 * k, 4 * k}, head + Pt{side * 7 * k, 14 * k}, mouth + Pt{side * 8 * k, -2 * k}}), 2,
           pal::charcoal);
  butterfly(a, fly, fs, 0.8, false);
}

// The caterpillar being wrapped: its green body hangs head up, silk winding over it; the frames
// swing it one way and the other.
void drawCocoonForming(Art& a) {
  const double top = a.B * 0.82;
  const double tilt = a.frame == 2 ? 0.1 : a.frame == 3 ? -0.1 : 0;
  const Pt pivot{0, a.B};
  auto T = [&](const Poly& p) { return turned(p, tilt, pivot); };
  a.line({{0, a.H / 2 + 2}, {0, top - 2}}, 2.5, silk()).ink(pal::iron);
  // The caterpillar, head up under the silk pad.
  for (int i = 4; i >= 0; --i) {
    Pt c{0, top - a.B * (0.32 + i * 0.3)};
    a.shape(T(circle(c, a.A * (0.58 - i * 0.04))), i % 2 ? pal::lime : pal::leaf).solid();
  }
  Pt head{0, top - a.B * 0.14};
  a.shape(T(circle(head, a.A * 0.42)), pal::leaf).solid();
  Poly eyesAt = T({head + Pt{-a.A * 0.17, a.A * 0.04}, head + Pt{a.A * 0.17, a.A * 0.04}});
  for (const Pt& e : eyesAt) eye(a, e, a.A * 0.12, {0, -0.3}, 0.6, pal::leaf);
  // Silk over the lower body, more of it on the later frames.
  int wrap = a.shape(T(cocoonShape(a.A * 0.92, a.B, 0, top - a.B * 0.5)), silk()).alpha(0.78);
  for (int i = 0; i < 7; ++i) {
    double y = top - a.B * (0.35 + i * 0.22) + (a.frame - 1) * 3;
    a.line(T(smoothOpen({{-a.A * 0.75, y - 6}, {0, y + 4}, {a.A * 0.75, y - 8}})), 1.8, pal::white, false).clip(wrap);
  }
  // The first strands reach up round the body.
  for (int side = -1; side <= 1; side += 2)
    a.line(T(smoothOpen({{side * a.A * 0.5, top - a.B * 0.55}, {side * a.A * 0.2, top - a.B * 0.3}, {-side * a.A * 0.3, top - a.B * 0.22}})), 1.5,
           pal::white, false);
}

// Wings open on the first frame and beat closed over the next two (seen from the front, they
// narrow).
// A butterfly centred at `c`, `s` its scale (1 fills 140 x 110), wings `open` 1 spread to 0.38
// nearly closed; `antennae` false when it clings on by its head.
void butterfly(Art& a, Pt c, double s, double open, bool antennae) {
  auto P = [&](double x, double y) { return Pt{c.x + x * s * open, c.y + y * s}; };
  const Rgb upper = pal::pink, lower = pal::lilac;
  for (int side = -1; side <= 1; side += 2) {
    auto M = [&](Pt p) { return Pt{c.x + (p.x - c.x) * side, p.y}; };
    int u = a.shape(smooth({M(P(3, 4)), M(P(24, 40)), M(P(52, 51)), M(P(67, 36)), M(P(60, 8)), M(P(30, -4))}), upper).solid();
    a.flat(circle(M(P(40, 30)), 8 * s * std::sqrt(open)), pal::yellow).clip(u);
    a.flat(circle(M(P(57, 38)), 4 * s * std::sqrt(open)), pal::white).clip(u);
    a.flat(circle(M(P(56, 18)), 3.5 * s * std::sqrt(open)), pal::white).clip(u);
    int l = a.shape(smooth({M(P(3, -4)), M(P(34, -6)), M(P(52, -26)), M(P(40, -49)), M(P(16, -44)), M(P(4, -22))}), lower).solid();
    a.flat(circle(M(P(30, -26)), 6 * s * std::sqrt(open)), pal::purple).clip(l);
  }
  Pt head = c + Pt{0, 30 * s};
  if (antennae) {
    a.line(smoothOpen({head + Pt{-3 * s, 6 * s}, head + Pt{-10 * s, 18 * s}, head + Pt{-17 * s, 20 * s}}), 1.8, pal::charcoal);
    a.line(smoothOpen({head + Pt{3 * s, 6 * s}, head + Pt{10 * s, 18 * s}, head + Pt{17 * s, 20 * s}}), 1.8, pal::charcoal);
    a.shape(circle(head + Pt{-17 * s, 20 * s}, 2.6 * s), pal::charcoal);
    a.shape(circle(head + Pt{17 * s, 20 * s}, 2.6 * s), pal::charcoal);
  }
  int body = a.shape(capsule(c + Pt{0, -30 * s}, c + Pt{0, 20 * s}, 5.5 * s), pal::charcoal).solid();
  for (int i = 0; i < 3; ++i) a.line({c + Pt{-6 * s, -(8 + i * 7) * s}, c + Pt{6 * s, -(8 + i * 7) * s}}, 1.5, pal::iron, false).clip(body);
  a.shape(circle(head, 9.5 * s), pal::charcoal).solid();
  eyes(a, head + Pt{0, 1.5 * s}, 3.4 * s, 8 * s, {0, -0.2}, 1, pal::charcoal);
  a.line(smoothOpen({head + Pt{-3 * s, -4 * s}, head + Pt{0, -6 * s}, head + Pt{3 * s, -4 * s}}), 1.5, pal::blush, false);
}

void drawButterfly(Art& a) { butterfly(a, {0, 0}, std::min(a.A / 68.0, a.B / 53.0), 1 - 0.62 * a.t()); }

// ---- The compost heap's face (level 5): separate pictures for eyes, pupils, lids and lips ----

void drawCompostFace(Art& a) {
  const std::string& k = a.arg;
  const double r = std::min(a.A, a.B);
  if (k == "eye") {
    a.plain(ellipse({0, 0}, r * 0.92, r), pal::white).solid();
  } else if (k == "pupil") {
    a.flat(circle({0, 0}, r * 0.95), pal::ink);
    a.flat(circle({-r * 0.32, r * 0.32}, r * 0.3), pal::white);
    a.flat(circle({r * 0.35, -r * 0.3}, r * 0.13), pal::white);
  } else if (k == "lid") {
    a.plain(ellipse({0, 0}, r * 0.97, r * 1.02), pal::soil).solid();
    a.line(smoothOpen({{-r * 0.7, r * 0.05}, {0, -r * 0.4}, {r * 0.7, r * 0.05}}), r * 0.12, pal::ink, false);
    for (int i = -1; i <= 1; ++i) {
      Pt p{i * r * 0.4, -r * 0.3 + std::fabs(i) * r * 0.14};
      a.line({p, p + Pt{i * r * 0.12, -r * 0.22}}, r * 0.08, pal::ink, false);
    }
  } else if (k == "lips") {
    // 1 a smile, 2 a laugh, 3 a yawn.
    const double w = a.A * 0.72;
    if (a.frame <= 1) {
      a.line(smoothOpen({{-w, a.B * 0.3}, {-w * 0.5, -a.B * 0.2}, {0, -a.B * 0.35}, {w * 0.5, -a.B * 0.2}, {w, a.B * 0.3}}), a.B * 0.2,
             kMouth);
      cheeks(a, {0, a.B * 0.05}, w * 2.3, a.B * 0.26);
    } else if (a.frame == 2) {
      int m = a.shape(smooth({{-w, a.B * 0.45}, {0, a.B * 0.35}, {w, a.B * 0.45}, {w * 0.6, -a.B * 0.45}, {0, -a.B * 0.82},
                              {-w * 0.6, -a.B * 0.45}}),
                      kMouth)
                  .solid();
      a.flat(ellipse({0, -a.B * 0.75}, w * 0.5, a.B * 0.35), kTongue).clip(m);
      a.flat(rect(-w, a.B * 0.2, w, a.B * 0.6), pal::white).clip(m);
    } else {
      int m = a.shape(ellipse({0, -a.B * 0.05}, w * 0.55, a.B * 0.9), kMouth).solid();
      a.flat(ellipse({0, -a.B * 0.85}, w * 0.45, a.B * 0.4), kTongue).clip(m);
    }
  } else {
    a.error = "creatures.compost: unknown part '" + k + "'";
  }
}

// ---- The farm animals of level 4 ----

void drawPig(Art& a) {
  const Rgb skinTone = pal::rose, snout = pal::pink;
  for (int i = 0; i < 4; ++i) {
    double x = -32 + i * 19 + (i >= 2 ? 6 : 0);
    a.shape(rrect(x - 6, -a.B, x + 6, -12, 4), i % 2 ? shadeOf(skinTone) : skinTone);
    a.flat(rrect(x - 6, -a.B, x + 6, -a.B + 5, 2), pal::bark);
  }
  a.line(smoothOpen({{-43, 8}, {-52, 12}, {-50, 20}, {-44, 16}, {-48, 8}}), 2.4, skinTone);
  a.shape(ellipse({-6, 2}, 43, 27), skinTone).solid();
  Pt head{30, 8};
  a.shape(rounded({head + Pt{-6, 14}, head + Pt{4, 30}, head + Pt{10, 14}}, 3), shadeOf(skinTone));
  a.shape(circle(head, 21), skinTone).solid();
  a.shape(ellipse(head + Pt{18, -3}, 6.5, 10), snout).solid();
  a.flat(ellipse(head + Pt{19, 1}, 1.6, 2.6), shadeOf(snout));
  a.flat(ellipse(head + Pt{19, -6}, 1.6, 2.6), shadeOf(snout));
  eye(a, head + Pt{4, 7}, 5, {0.6, 0});
  smile(a, head + Pt{6, -10}, 10, 3);
  a.flat(ellipse(head + Pt{-4, -5}, 4.5, 3), pal::blush).alpha(0.7);
}

void drawFrog(Art& a) {
  const Rgb green = pal::leaf, belly = pal::lime;
  for (int side = -1; side <= 1; side += 2) a.shape(ellipse({side * 19.0, -13}, 10, 9), green).solid();
  for (int side = -1; side <= 1; side += 2) a.shape(ellipse({side * 14.0, -20}, 9, 3.5), green);
  a.shape(ellipse({0, -6}, 22, 15), green).solid();
  a.shape(ellipse({0, -10}, 12, 9), belly);
  a.shape(ellipse({0, 4}, 25, 12), green).solid();
  for (int side = -1; side <= 1; side += 2) a.shape(circle({side * 12.0, 13}, 8.5), green).solid();
  eyes(a, {0, 13.5}, 5.5, 24, {0, -0.2}, 1, green);
  smile(a, {0, 1}, 24, 4);
  cheeks(a, {0, 3}, 34, 3.5);
}

void drawSheep(Art& a) {
  const Rgb wool = pal::white, face = pal::charcoal;
  for (int i = 0; i < 4; ++i) {
    double x = -26 + i * 18 + (i >= 2 ? 8 : 0);
    a.shape(rrect(x - 5, -a.B, x + 5, -16, 3), face);
  }
  a.shape(puffs({{-26, 0}, {-8, 16}, {14, 18}, {34, 6}, {40, -12}, {18, -20}, {-6, -20}, {-28, -14}, {4, 0}},
                {18, 20, 20, 19, 15, 16, 16, 15, 22}),
          wool)
      .solid();
  Pt head{-42, 10};
  a.shape(ellipse(head + Pt{-4, 14}, 9, 4.5, 0.5), face);
  a.shape(ellipse(head, 13, 17, -0.15), face).solid();
  a.shape(puffs({head + Pt{-6, 15}, head + Pt{3, 17}, head + Pt{10, 12}}, {6, 7, 6}), wool);
  eyes(a, head + Pt{-2, 3}, 4.2, 11, {-0.5, 0}, 1, face);
  a.line(smoothOpen({head + Pt{-8, -8}, head + Pt{-4, -11}, head + Pt{0, -9}}), 1.8, pal::rose, false);
}

// ---- The title's ant, walking left ----

void drawAnt(Art& a) {
  const Rgb body = pal::bark;
  a.flat(ellipse({2, -a.B + 5}, a.A * 0.82, 4.5), pal::ink).alpha(0.22);
  for (int i = 0; i < 3; ++i) {
    Pt root{-12 + i * 6.0, -4};
    Pt knee = root + Pt{-8 + i * 8.0, 8};
    Pt foot{-22 + i * 14.0, -a.B + 6};
    a.line({root, knee, foot}, 2.2, shadeOf(body));
  }
  a.shape(ellipse({20, 2}, 20, 13, 0.15), body).solid();
  a.shape(ellipse({-8, 0}, 10, 8), body).solid();
  Pt head{-28, 6};
  a.line(smoothOpen({head + Pt{-2, 8}, head + Pt{-8, 16}, head + Pt{-15, 17}}), 1.8, shadeOf(body));
  a.line(smoothOpen({head + Pt{3, 9}, head + Pt{0, 17}, head + Pt{-5, 19}}), 1.8, shadeOf(body));
  a.shape(circle(head, 12), body).solid();
  eye(a, head + Pt{-4, 3}, 4.2, {-0.6, 0}, 1, body);
  smile(a, head + Pt{-4, -5}, 7, 2);
  glint(a, {13, 9}, 3.5);
}

// ---- The two guests of the dining room (level 3) ----
//
// Each guest is one drawing cut into the pictures the level places: every part is drawn in the
// room's own coordinates (design units, y up) round the centre the level gives that part, so the
// pieces meet where the level puts them. Guest 1 is a green little monster with horns, guest 2 a
// pink hippo in a party blouse. The same drawing, scaled, is the portrait in the wall frames.

struct GuestPart {
  const char* name;
  Pt centre;  // the picture's centre in the room, from the level's position and anchor
};

const GuestPart kGuest1[] = {
    {"leg-left", {143, 132}},    {"leg-right", {227, 131}},   {"body", {191, 274}},       {"arm-left", {131, 299}},
    {"arm-right", {241, 305}},   {"shirt1", {186, 273}},      {"shirt2", {182, 256}},     {"horn-left", {159, 520}},
    {"horn-right", {216, 520}},  {"ear-left", {140, 479}},    {"ear-right", {238, 482}},  {"face", {187, 450}},
    {"white-left", {167, 474}},  {"white-right", {206, 474}}, {"pupil-left", {167, 474}}, {"pupil-right", {206, 474}},
    {"lid-left", {164, 473}},    {"lid-right", {207, 473}},   {"nose", {185, 401}},       {"lips", {184, 376}},
    {"puzzled", {184, 376}},     {"cheek-left", {151, 413}},  {"cheek-right", {217, 413}},
};

const GuestPart kGuest2[] = {
    {"leg-left", {143, 132}},     {"leg-right", {227, 131}},   {"body", {188, 312}},       {"arm-left", {116, 314}},
    {"arm-right", {241, 305}},    {"shirt", {169, 300}},       {"sleeve-left", {87, 290}}, {"sleeve-right", {266, 286}},
    {"ear-left", {135, 500}},     {"ear-right", {235, 500}},   {"face", {187, 450}},       {"white-left", {164, 504}},
    {"white-right", {209, 504}},  {"pupil-left", {165, 501}},  {"pupil-right", {207, 501}}, {"lid-left", {164, 504}},
    {"lid-right", {209, 504}},    {"brow-left", {156, 522}},   {"brow-right", {213, 522}}, {"lips", {185, 409}},
    {"rest", {185, 409}},         {"puzzled", {185, 409}},     {"nose", {185, 450}},
};

// Room coordinates onto the picture: `o` lands on `to`, scaled by k.
struct Room {
  Pt o;
  Pt to{0, 0};
  double k = 1;
  Pt operator()(Pt p) const { return to + (p - o) * k; }
  Poly operator()(const Poly& p) const {
    Poly q;
    q.reserve(p.size());
    for (const Pt& v : p) q.push_back((*this)(v));
    return q;
  }
  double w(double width) const { return std::max(1.0, width * k); }
};

// What a guest's face is doing: lids 0 open .. 1 shut; mouth 0 the happy face .. 1 wide open.
struct Expression {
  double lids = 0;
  double mouth = 0;
  enum Mouth { Eating, Resting, Puzzled } kind = Eating;
};

Poly mirrorAbout(const std::vector<Pt>& rightHalf, double x) {
  // A closed outline from its right half (top to bottom), mirrored about x.
  Poly p(rightHalf.begin(), rightHalf.end());
  for (size_t i = rightHalf.size() - 1; i-- > 1;) p.push_back({2 * x - rightHalf[i].x, rightHalf[i].y});
  return p;
}

Poly closedLine(Poly p) {
  p.push_back(p.front());
  return p;
}

// The lid's lower edge across an eye of radii rx, ry closed by c: from one side to the other,
// sagging a little in the middle.
Poly lidEdge(Pt e, double rx, double ry, double c, int n = 16) {
  double edge = std::clamp(ry * (1 - 2 * c), -ry * 0.999, ry * 0.999);
  double half = rx * std::cos(std::asin(edge / ry));
  double sag = std::min(ry * 0.22, ry + edge);
  Poly p;
  for (int i = 0; i <= n; ++i) {
    double u = -1 + 2.0 * i / n;
    p.push_back(e + Pt{half * u, edge - sag * (1 - u * u)});
  }
  return p;
}

// The part of the eye that the lid covers: the ellipse above the lid's edge.
Poly lidCap(Pt e, double rx, double ry, double c) {
  double edge = std::clamp(ry * (1 - 2 * c), -ry * 0.999, ry * 0.999);
  double a0 = std::asin(edge / ry);
  Poly p;
  const int n = 28;
  for (int i = 0; i <= n; ++i) {
    double ang = a0 + (kPi - 2 * a0) * i / n;
    p.push_back({e.x + rx * std::cos(ang), e.y + ry * std::sin(ang)});
  }
  Poly back = lidEdge(e, rx, ry, c, n);
  for (size_t i = back.size() - 1; i-- > 1;) p.push_back(back[i]);
  return p;
}

void guestLid(Art& a, const Room& at, Pt eye, double outer, Rgb skinTone, bool lashes, double c) {
  const double rx = 12.8, ry = 13.8;
  if (c <= 0) {
    // Open: only a bold upper rim, which keeps the look lively.
    a.line(at(arc(eye, rx * 0.94, ry * 0.94, kPi * 0.2, kPi * 0.8)), at.w(1.6), pal::ink, false);
  } else {
    a.plain(at(lidCap(eye, rx, ry, c)), skinTone);
    Poly lash = lidEdge(eye, rx, ry, c);
    if (c > 0.97) {
      // Shut: the lashes curve down across the lid.
      lash.clear();
      for (int i = 0; i <= 16; ++i) {
        double u = -1 + i / 8.0;
        lash.push_back(eye + Pt{rx * 0.8 * u, -ry * 0.15 - ry * 0.35 * (1 - u * u)});
      }
    }
    a.line(at(lash), at.w(1.8), pal::ink, false);
  }
  if (lashes) {
    // Two lashes at the outer corner ride on the lid.
    double y = c <= 0 ? ry * 0.62 : c > 0.97 ? -ry * 0.2 : ry * (1 - 2 * c);
    Pt root = eye + Pt{outer * rx * 0.82, y};
    a.line({at(root), at(root + Pt{outer * 3.2, 2.4})}, at.w(1.4), pal::ink, false);
    a.line({at(root + Pt{-outer * 2.2, 2.2}), at(root + Pt{outer * 0.6, 5.2})}, at.w(1.4), pal::ink, false);
  }
}

void guestEyeWhite(Art& a, const Room& at, Pt c) { a.plain(at(ellipse(c, 12, 13)), pal::white).solid(); }

void guestPupil(Art& a, const Room& at, Pt c, double r) {
  a.flat(at(circle(c, r)), pal::ink).solid();
  a.flat(at(circle(c + Pt{-r * 0.33, r * 0.33}, r * 0.32)), pal::white);
}

void guestLeg(Art& a, const Room& at, double x, Rgb skinTone, Rgb shoe) {
  a.shape(at(capsule({x, 186}, {x, 96}, 11)), skinTone).solid();
  int s = a.shape(at(rounded({{x - 15, 79.5}, {x + 15, 79.5}, {x + 15, 92}, {x + 8, 103}, {x - 8, 103}, {x - 15, 92}}, 6)), shoe).solid();
  a.flat(at(rect(x - 16, 79, x + 16, 84)), pal::white).clip(s);
}

// An arm from the shoulder by the elbow to a paw.
void guestArm(Art& a, const Room& at, Pt shoulder, Pt elbow, Pt paw, double r, Rgb skinTone) {
  a.shape(at(ribbon(smoothOpen({shoulder, elbow, paw}), 2 * r, 1.8 * r)), skinTone).solid();
  a.shape(at(circle(paw, r)), skinTone).solid();
  for (int i = -1; i <= 1; ++i) {
    Pt f = paw + Pt{i * r * 0.42, -r * 0.55};
    a.line({at(f), at(f + Pt{0, r * 0.32})}, at.w(1.5), shadeOf(skinTone), false);
  }
}

// An open mouth round `c`, `w` wide: `open` 0 a grin, 1 wide open for a bite.
void guestMouth(Art& a, const Room& at, Pt c, double w, double open, double maxDrop) {
  double top = w * (0.1 + 0.05 * open), drop = w * 0.12 + maxDrop * open;
  double half = w / 2 * (1 - 0.22 * open);
  int m = a.plain(at(smooth({c + Pt{-half, top}, c + Pt{0, top - w * 0.05}, c + Pt{half, top}, c + Pt{half * 0.55, top - drop * 0.8},
                             c + Pt{0, top - drop}, c + Pt{-half * 0.55, top - drop * 0.8}})),
                  kMouth)
              .solid();
  a.flat(at(ellipse(c + Pt{0, top - drop}, half * 0.55, drop * 0.45)), kTongue).clip(m);
}

void puzzledMouth(Art& a, const Room& at, Pt c, double w) {
  Poly p;
  for (int i = 0; i <= 24; ++i) {
    double u = i / 24.0;
    p.push_back(c + Pt{-w / 2 + w * u, std::sin(u * 3 * kPi) * w * 0.07 - u * w * 0.06});
  }
  a.line(at(p), at.w(2.4), pal::ink, false);
}

// What the two guests' legs and eyes differ by; the parts themselves are drawn alike.
struct GuestBuild {
  Rgb skin, shoes;
  Pt eye[2], pupil[2];  // left, right; the lid closes over the eye
  bool lashes;
};

// Draws a leg, an eye's white, pupil or lid; false when `part` is none of these.
bool drawLegOrEye(Art& a, const std::string& part, const Room& at, const Expression& face, const GuestBuild& g) {
  const size_t dash = part.find('-');
  const std::string what = part.substr(0, dash), side = dash == std::string::npos ? "" : part.substr(dash + 1);
  if (side != "left" && side != "right") return false;
  const int i = side == "left" ? 0 : 1;
  if (what == "leg")
    guestLeg(a, at, i == 0 ? 143 : 227, g.skin, g.shoes);
  else if (what == "white")
    guestEyeWhite(a, at, g.eye[i]);
  else if (what == "pupil")
    guestPupil(a, at, g.pupil[i], 5.4);
  else if (what == "lid")
    guestLid(a, at, g.eye[i], i == 0 ? -1 : 1, g.skin, g.lashes, face.lids);
  else
    return false;
  return true;
}

// ---- Guest 1 ----

const Rgb kG1 = pal::lime;

void guest1Face(Art& a, const Room& at) {
  Poly head = smooth(mirrorAbout({{187, 523}, {211, 518}, {226, 503}, {230, 484}, {237, 458}, {246, 430}, {247, 404}, {236, 387},
                                  {212, 379}, {187, 377.5}},
                                 187));
  int h = a.shape(at(head), kG1).solid();
  a.plain(at(ellipse({185, 398}, 37, 24)), pal::cream).clip(h);
  // The muzzle's fill covered the inside of the head's outline: draw it again.
  a.line(at(closedLine(head)), a.lw, pal::ink, false);
  for (int i = -1; i <= 1; ++i) a.line({at({187 + i * 5.0, 516}), at({187 + i * 7.0, 521.5})}, at.w(1.6), shadeOf(kG1), false);
}

// The lips carry the chin: the jaw drops as the mouth opens.
void guest1Lips(Art& a, const Room& at, const Expression& face) {
  const double open = face.kind == Expression::Eating ? face.mouth : 0;
  const Pt jc{184, 381 - 1.5 * open};
  const double jr = 17 + 1.5 * open;
  a.flat(at(ellipse(jc, 26, jr)), pal::cream).solid();
  // Only the chin's lower rim is inked: above it the jaw runs on into the muzzle.
  Poly chin;
  for (int i = 0; i <= 24; ++i) {
    double ang = kPi * 1.06 + kPi * 0.88 * i / 24;
    chin.push_back(jc + Pt{26 * std::cos(ang), jr * std::sin(ang)});
  }
  a.line(at(chin), a.lw, pal::ink, false);
  const Pt c{184, 384};
  if (face.kind == Expression::Puzzled)
    puzzledMouth(a, at, c, 26);
  else if (face.mouth <= 0)
    guestMouth(a, at, c, 30, 0.22, 8);  // the happy face: a smile with a glimpse of tongue
  else
    guestMouth(a, at, c, 30, face.mouth, 12);
}

void guest1Shirt1(Art& a, const Room& at) {
  Poly shirt = rounded({{170, 336}, {202, 336}, {232, 331}, {244, 308}, {231, 296}, {230, 211}, {142, 211}, {141, 296},
                        {128, 308}, {140, 331}},
                       6);
  int s = a.shape(at(shirt), pal::yellow).solid();
  for (int i = 0; i < 5; ++i) {
    double y = 222 + i * 22;
    a.flat(at(rect(120, y, 250, y + 9)), pal::orange).clip(s);
  }
  a.plain(at(smooth({{170, 337}, {186, 322}, {202, 337}, {186, 332}})), kG1);
  a.line(at(smoothOpen({{168, 336}, {186, 320}, {204, 336}})), at.w(3.5), pal::orange);
}

void guest1Shirt2(Art& a, const Room& at) {
  Poly jumper = rounded({{140, 319}, {232, 319}, {240, 300}, {238, 262}, {230, 258}, {229, 194}, {135, 194}, {134, 258},
                         {126, 262}, {124, 300}},
                        7);
  int j = a.shape(at(jumper), pal::sky).solid();
  a.flat(at(rect(120, 193, 250, 206)), pal::blue).clip(j);
  for (int i = 0; i < 9; ++i) a.line({at({138 + i * 11.0, 194}), at({138 + i * 11.0, 205})}, at.w(1.5), pal::navy, false).clip(j);
  // A ribbed round collar.
  a.plain(at(smooth({{150, 319}, {182, 306}, {216, 319}, {182, 314}})), pal::blue);
  a.shape(at(star({182, 262}, 24, 0.48, 5)), pal::yellow);
}

void guest1Horn(Art& a, const Room& at, double x, double lean) {
  // Curved a little outwards, ringed.
  Poly path = smoothOpen({{x, 502}, {x + lean * 0.2, 520}, {x + lean, 536}});
  int h = a.shape(at(ribbon(path, 15, 3)), pal::butter).solid();
  for (int i = 0; i < 2; ++i) {
    double y = 515 + i * 8;
    a.line({at({x - 9 + lean * (0.1 + 0.3 * i), y - 1}), at({x + 9 + lean * (0.1 + 0.3 * i), y + 1})}, at.w(1.6), pal::sand, false).clip(h);
  }
}

void guest1Ear(Art& a, const Room& at, Pt c, double side) {
  a.shape(at(ellipse(c, 12, 16)), kG1).solid();
  a.plain(at(ellipse(c + Pt{side * 1.5, 0}, 6, 10)), pal::rose);
}

const GuestBuild kBuild1{kG1, pal::red, {{167, 474}, {206, 474}}, {{167, 474}, {206, 474}}, false};

void drawGuest1(Art& a, const std::string& part, const Room& at, const Expression& face) {
  if (drawLegOrEye(a, part, at, face, kBuild1)) return;
  if (part == "body") {
    a.shape(at(smooth({{191, 352.5}, {210, 351}, {230, 343}, {243, 322}, {249, 280}, {246, 226}, {226, 200}, {191, 196.5},
                       {156, 200}, {136, 226}, {133, 280}, {139, 322}, {152, 343}, {172, 351}})),
            kG1)
        .solid();
  } else if (part == "arm-left") {
    guestArm(a, at, {138, 340}, {125, 300}, {125, 259}, 12, kG1);
  } else if (part == "arm-right") {
    guestArm(a, at, {234, 345}, {246, 304}, {246, 264}, 12, kG1);
  } else if (part == "shirt1") {
    guest1Shirt1(a, at);
  } else if (part == "shirt2") {
    guest1Shirt2(a, at);
  } else if (part == "horn-left") {
    guest1Horn(a, at, 159, -6);
  } else if (part == "horn-right") {
    guest1Horn(a, at, 216, 6);
  } else if (part == "ear-left") {
    guest1Ear(a, at, {139, 480}, -1);
  } else if (part == "ear-right") {
    guest1Ear(a, at, {239, 483}, 1);
  } else if (part == "face") {
    guest1Face(a, at);
  } else if (part == "nose") {
    a.shape(at(ellipse({185, 404}, 12, 9)), pal::pink).solid();
    glint(a, at({180, 407}), at.w(3));
  } else if (part == "lips" || part == "puzzled") {
    guest1Lips(a, at, face);
  } else if (part == "cheek-left" || part == "cheek-right") {
    a.flat(at(ellipse({part == "cheek-left" ? 152.0 : 216.0, 412}, 10, 6.5)), pal::blush).alpha(0.75).solid();
  } else {
    a.error = "creatures.guest: guest 1 has no part '" + part + "'";
  }
}

// ---- Guest 2 ----

const Rgb kG2 = pal::rose;

void guest2Face(Art& a, const Room& at) {
  Poly head = smooth(mirrorAbout({{187, 508}, {197, 515}, {209, 520.5}, {221, 516}, {226, 505}, {228, 490}, {232, 472}, {244, 455},
                                  {249.5, 430}, {248, 402}, {236, 386}, {212, 378.5}, {187, 377.5}},
                                 187));
  int h = a.shape(at(head), kG2).solid();
  a.plain(at(ellipse({187, 415}, 62, 41)), mix(kG2, pal::white, 0.35)).clip(h);
  a.line(at(closedLine(head)), a.lw, pal::ink, false);
  a.flat(at(ellipse({139, 424}, 9, 6)), pal::blush).alpha(0.7);
  a.flat(at(ellipse({235, 424}, 9, 6)), pal::blush).alpha(0.7);
}

void guest2Lips(Art& a, const Room& at, const Expression& face) {
  const Pt c{185, 411};
  if (face.kind == Expression::Puzzled) {
    puzzledMouth(a, at, c, 30);
    return;
  }
  if (face.kind == Expression::Resting) {
    a.line(at(smoothOpen({c + Pt{-16, 3}, c + Pt{0, -4}, c + Pt{16, 3}})), at.w(2.4), pal::ink, false);
    for (int side = -1; side <= 1; side += 2) a.line({at(c + Pt{side * 16.0, 3}), at(c + Pt{side * 19.0, 5})}, at.w(2), pal::ink, false);
    return;
  }
  const double open = face.mouth;
  double w = 46 - 6 * open, top = 5 + 2.5 * open, drop = 10 + 6 * open;
  int m = a.plain(at(smooth({c + Pt{-w / 2, top}, c + Pt{0, top - 2}, c + Pt{w / 2, top}, c + Pt{w * 0.3, top - drop * 0.85},
                             c + Pt{0, top - drop}, c + Pt{-w * 0.3, top - drop * 0.85}})),
                  kMouth)
              .solid();
  a.flat(at(ellipse(c + Pt{0, top - drop}, w * 0.26, drop * 0.45)), kTongue).clip(m);
  // The hippo's two little teeth.
  for (int side = -1; side <= 1; side += 2) {
    double x = c.x + side * w * 0.22, y = c.y + top - drop * 0.82;
    a.plain(at(rrect(x - 3, y, x + 3, y + 6, 1.5)), pal::white).clip(m);
  }
}

void guest2Blouse(Art& a, const Room& at) {
  Poly top = rounded({{165, 362}, {188, 353}, {211, 362}, {226, 357}, {227, 320}, {222, 238}, {114, 238}, {112, 320}, {117, 340}}, 8);
  int b = a.shape(at(top), pal::purple).solid();
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 6; ++col) {
      Pt p{112 + col * 22 + (row % 2) * 11.0, 246 + row * 22.0};
      a.flat(at(circle(p, 3.2)), pal::white).clip(b);
    }
  a.plain(at(smooth({{163, 362}, {188, 343}, {213, 362}, {188, 355}})), pal::lilac);
  a.flat(at(rect(100, 236, 240, 246)), pal::lilac).clip(b);
}

// Puffed sleeves round the upper arms, gathered into a cuff above the paw.
void guest2Sleeve(Art& a, const Room& at, bool left) {
  Poly s = left ? smooth({{115, 331}, {94, 332}, {74, 322}, {66, 304}, {76, 290}, {98, 284}, {116, 290}})
                : smooth({{239, 327}, {260, 328}, {280, 318}, {289, 300}, {280, 284}, {258, 277}, {239, 283}});
  int p = a.shape(at(s), pal::purple).solid();
  Box bx = bounds(s);
  for (int i = 0; i < 7; ++i) {
    Pt d{bx.x0 + 8 + (i % 4) * 14.0 + (i / 4) * 7, bx.y0 + 14 + (i / 4) * 20.0};
    a.flat(at(circle(d, 3.2)), pal::white).clip(p);
  }
  Poly cuff = left ? rounded({{94, 280}, {117, 280}, {117, 290}, {94, 290}}, 4) : rounded({{236, 273}, {262, 273}, {262, 283}, {236, 283}}, 4);
  a.plain(at(cuff), pal::lilac);
}

void guest2Ear(Art& a, const Room& at, double side) {
  Pt c{187 + side * 50, 501};
  a.shape(at(ellipse(c, 9.5, 14.5, -side * 0.45)), kG2).solid();
  a.plain(at(ellipse(c + Pt{side * 1, 1}, 4.5, 8.5, -side * 0.45)), pal::pink);
}

void guest2Brow(Art& a, const Room& at, Pt c, double side) {
  // Arched, the inner ends a little raised: a friendly face.
  Pt inner = c + Pt{-side * 9.5, -0.2}, outer = c + Pt{side * 9.5, -1.8};
  a.line(at(smoothOpen({outer, c + Pt{side * 1.5, 1.6}, inner})), at.w(2.6), pal::bark);
}

const GuestBuild kBuild2{kG2, pal::purple, {{164, 504}, {209, 504}}, {{165, 501}, {207, 501}}, true};

void drawGuest2(Art& a, const std::string& part, const Room& at, const Expression& face) {
  if (drawLegOrEye(a, part, at, face, kBuild2)) return;
  if (part == "body") {
    a.shape(at(smooth({{188, 390}, {222, 386}, {240, 366}, {245, 320}, {244, 275}, {232, 245}, {210, 234.5}, {166, 234.5},
                       {144, 245}, {132, 275}, {131, 320}, {136, 366}, {154, 386}})),
            kG2)
        .solid();
  } else if (part == "arm-left") {
    guestArm(a, at, {124, 355}, {112, 312}, {108, 272}, 10, kG2);
  } else if (part == "arm-right") {
    guestArm(a, at, {232, 347}, {244, 305}, {248, 264}, 10, kG2);
  } else if (part == "shirt") {
    guest2Blouse(a, at);
  } else if (part == "sleeve-left" || part == "sleeve-right") {
    guest2Sleeve(a, at, part == "sleeve-left");
  } else if (part == "ear-left" || part == "ear-right") {
    guest2Ear(a, at, part == "ear-left" ? -1 : 1);
  } else if (part == "face") {
    guest2Face(a, at);
  } else if (part == "brow-left") {
    guest2Brow(a, at, {156, 522}, -1);
  } else if (part == "brow-right") {
    guest2Brow(a, at, {213, 522}, 1);
  } else if (part == "nose") {
    for (int side = -1; side <= 1; side += 2)
      a.plain(at(ellipse({185 + side * 6.5, 450}, 3.6, 5.2, side * 0.25)), mix(pal::pink, pal::ink, 0.35)).solid();
  } else if (part == "lips" || part == "rest" || part == "puzzled") {
    guest2Lips(a, at, face);
  } else {
    a.error = "creatures.guest: guest 2 has no part '" + part + "'";
  }
}

const GuestPart* findPart(int guest, const std::string& part) {
  const GuestPart* begin = guest == 1 ? std::begin(kGuest1) : std::begin(kGuest2);
  const GuestPart* end = guest == 1 ? std::end(kGuest1) : std::end(kGuest2);
  for (const GuestPart* p = begin; p != end; ++p)
    if (part == p->name) return p;
  return nullptr;
}

void drawGuestPart(Art& a, int guest, const std::string& part, const Room& at, const Expression& face) {
  if (guest == 1)
    drawGuest1(a, part, at, face);
  else
    drawGuest2(a, part, at, face);
}

// draw=creatures.guest:G-PART, e.g. creatures.guest:1-face. The lids' frames blink (1 open,
// the last shut), the lips' frames open the mouth (1 the happy face, the last wide open).
void drawGuest(Art& a) {
  const size_t dash = a.arg.find('-');
  const std::string who = a.arg.substr(0, dash), part = dash == std::string::npos ? "" : a.arg.substr(dash + 1);
  const int guest = who == "1" ? 1 : who == "2" ? 2 : 0;
  const GuestPart* p = guest ? findPart(guest, part) : nullptr;
  if (!p) {
    a.error = "creatures.guest: unknown part '" + a.arg + "'";
    return;
  }
  Expression face;
  if (part.compare(0, 3, "lid") == 0) face.lids = a.t();
  if (part == "lips") face.mouth = a.t();
  if (part == "rest") face.kind = Expression::Resting;
  if (part == "puzzled") face.kind = Expression::Puzzled;
  drawGuestPart(a, guest, part, Room{p->centre}, face);
}

}  // namespace

// A guest's portrait for the wall frames: the guest seen down to the chest, the head `size` tall,
// centred at c; shirt 1 or 2 for guest 1.
void guestPortrait(Art& a, int guest, int shirt, Pt c, double size) {
  guest = guest == 2 ? 2 : 1;
  // The head runs from y 377 to 523 in the room; the centre lies below it, so the shirt shows.
  Room at{{187, 415}, c, size / 146.0};
  const Expression face;
  const char* g1[] = {"arm-left", "arm-right", "body", shirt == 2 ? "shirt2" : "shirt1", "horn-left", "horn-right",
                      "ear-left", "ear-right", "face", "white-left", "white-right", "pupil-left", "pupil-right",
                      "lid-left", "lid-right", "nose", "lips", "cheek-left", "cheek-right"};
  const char* g2[] = {"arm-left", "arm-right", "body", "shirt", "sleeve-left", "sleeve-right", "ear-left", "ear-right",
                      "face", "white-left", "white-right", "pupil-left", "pupil-right", "lid-left", "lid-right",
                      "brow-left", "brow-right", "lips", "nose"};
  if (guest == 1)
    for (const char* part : g1) drawGuestPart(a, 1, part, at, face);
  else
    for (const char* part : g2) drawGuestPart(a, 2, part, at, face);
}


void registerCreaturesArt(Registry& r) {
  r.add("creatures.bug", drawBug);
  r.add("creatures.bee", drawBee);
  r.add("creatures.splat", drawSplat);
  r.add("creatures.spider-thread", drawSpiderThread);
  r.add("creatures.garden-spider", drawGardenSpider);
  r.add("creatures.hanging-spider", drawHangingSpider);
  r.add("creatures.web-spider", drawWebSpider);
  r.add("creatures.silk-knot", drawSilkKnot);
  r.add("creatures.caterpillar", drawCaterpillar);
  r.add("creatures.cocoon", drawCocoon);
  r.add("creatures.cocoon-forming", drawCocoonForming);
  r.add("creatures.butterfly", drawButterfly);
  r.add("creatures.compost", drawCompostFace);
  r.add("creatures.pig", drawPig);
  r.add("creatures.frog", drawFrog);
  r.add("creatures.sheep", drawSheep);
  r.add("creatures.ant", drawAnt);
  r.add("creatures.guest", drawGuest);
}

}  // namespace art
}  // namespace assetgen
