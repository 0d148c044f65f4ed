// Plants: what grows and what falls off it: the strawberry plant's stages and its leaves (cut,
// loose), the pot plant's growing leaves, fallen leaves and their heaps, the leaf the caterpillar
// eats and its bitten twin, seeds, sand and the manure heaps.
#include <algorithm>
#include <cmath>

#include "art_registry.h"

namespace assetgen {
namespace art {
namespace {

// ---- Strawberry plants ----

// A strawberry leaf: three toothed leaflets fanned out from the end of its stalk at `base`,
// pointing along `turn`. Returns the middle leaflet.
int trefoil(Art& a, Pt base, double r, double turn, Rgb c, bool solid = false) {
  int mid = -1;
  for (int k = -1; k <= 1; ++k) {
    double ang = turn + k * 0.8;
    Pt at = polar(base, r * 0.6, ang);
    int l = a.shape(blob(at, r * 0.56, r * 0.4, 15, 0.06, ang), c).solid(solid);
    a.line({base, polar(base, r * 1.05, ang)}, std::max(1.0, r * 0.06), shadeOf(c), false).clip(l);
    if (k == 0) mid = l;
  }
  return mid;
}

void stalk(Art& a, Pt from, Pt to, double bend, double width) {
  Pt mid = lerp(from, to, 0.5);
  Pt d = to - from;
  Pt side{-d.y, d.x};
  stem(a, {from, mid + side * bend, to}, width, pal::leaf);
}

void littleWhiteFlower(Art& a, Pt c, double r) {
  for (int k = 0; k < 5; ++k) a.plain(circle(polar(c, r * 0.62, kPi / 2 + 2 * kPi * k / 5), r * 0.5), pal::white);
  a.plain(circle(c, r * 0.4), pal::yellow);
}

// The crown the stalks grow from, sitting on the soil at the picture's bottom.
void crown(Art& a, Pt base, double w) {
  a.shape(ellipse(base + Pt{0, w * 0.2}, w * 0.5, w * 0.28), pal::pine).solid();
}

// Level 2's strawberry plant. The stalks of the big plant end where the level puts its loose
// leaves and strawberries (design space, the plant standing at (508, 299) on its bottom centre):
// the fresh leaves' feet, the rotten leaves beyond them and the five strawberries' tops, so each
// hangs from a stalk. `leaves` false: the bare stalks of the insect and pruning steps.
void drawStrawberryPlant(Art& a) {
  const std::string& k = a.arg;
  const double A = a.A, B = a.B;
  const Pt foot{0, -B};
  if (k == "small") {
    // A seedling: three little leaves.
    // Each leaf reaches 1.16 times its size beyond its stalk's end: they stay whole in the picture.
    stalk(a, foot, {-A * 0.38, -B * 0.05}, 0.1, A * 0.08);
    stalk(a, foot, {A * 0.38, B * 0.05}, -0.1, A * 0.08);
    stalk(a, foot, {0, B * 0.3}, 0.05, A * 0.08);
    trefoil(a, {-A * 0.38, -B * 0.05}, A * 0.5, kPi * 0.8, pal::lime, true);
    trefoil(a, {A * 0.38, B * 0.05}, A * 0.5, kPi * 0.2, pal::leaf, true);
    trefoil(a, {0, B * 0.3}, A * 0.58, kPi / 2, pal::leaf, true);
    crown(a, foot, A * 0.5);
    return;
  }
  if (k == "medium") {
    const Pt ends[7] = {{-A * 0.53, -B * 0.4}, {A * 0.53, -B * 0.35}, {-A * 0.5, B * 0.12}, {A * 0.52, B * 0.2},
                        {-A * 0.22, B * 0.55}, {A * 0.26, B * 0.6}, {0, B * 0.25}};
    for (int i = 0; i < 7; ++i) stalk(a, foot, ends[i], (i % 2 ? -0.08 : 0.08), A * 0.045);
    for (int i = 0; i < 7; ++i) {
      double turn = std::atan2(ends[i].y - foot.y, ends[i].x - foot.x);
      trefoil(a, ends[i], A * 0.4, turn, i % 2 ? pal::leaf : pal::lime, true);
    }
    crown(a, foot, A * 0.34);
    return;
  }
  const bool leaves = k != "bare";
  // Design space of the big plant: the picture's centre is at (508, 489).
  auto at = [](double X, double Y) { return Pt{X - 508, Y - 489}; };
  const Pt leafFeet[4] = {at(573, 593), at(611, 471), at(435, 442), at(458, 621)};
  const Pt outer[4] = {at(668, 637), at(677, 475), at(364, 462), at(398, 640)};
  const Pt berries[5] = {at(574, 612), at(453, 635), at(517, 549), at(570, 505), at(452, 501)};
  const double sw = A * 0.03;
  for (int i = 0; i < 4; ++i) stalk(a, foot, leafFeet[i], i % 2 ? 0.08 : -0.08, sw);
  if (leaves) {
    // A leafy dome: leaves low and high all round, then the leaves at the loose leaves' stalks.
    const Pt spots[9] = {{-A * 0.66, -B * 0.45}, {A * 0.68, -B * 0.42}, {-A * 0.42, -B * 0.62}, {A * 0.42, -B * 0.6},
                         {-A * 0.7, B * 0.05}, {A * 0.7, B * 0.12}, {-A * 0.1, B * 0.7}, {A * 0.3, B * 0.66}, {-A * 0.55, B * 0.52}};
    for (int i = 0; i < 9; ++i) stalk(a, foot, spots[i], i % 2 ? -0.06 : 0.06, sw);
    for (int i = 0; i < 9; ++i) {
      double turn = std::atan2(spots[i].y - foot.y, spots[i].x - foot.x);
      trefoil(a, spots[i], A * 0.28, turn, i % 3 == 0 ? pal::lime : pal::leaf, true);
    }
    for (int i = 0; i < 4; ++i) {
      double turn = std::atan2(outer[i].y - leafFeet[i].y, outer[i].x - leafFeet[i].x);
      trefoil(a, leafFeet[i], A * 0.28, turn, i % 2 ? pal::lime : pal::leaf, true);
    }
  }
  // The strawberries' stalks, each ending in a flower (the fruit hangs just below it).
  for (int i = 0; i < 5; ++i) stalk(a, foot, berries[i] + Pt{0, 4}, (i % 2 ? 0.1 : -0.1), A * 0.022);
  for (int i = 0; i < 5; ++i) littleWhiteFlower(a, berries[i] + Pt{0, 10}, 9);
  if (!leaves)
    for (int i = 0; i < 4; ++i) {
      // The bare twig the rotten pair grows on and the bug crawls along.
      Pt d = outer[i] - leafFeet[i];
      Pt end = outer[i] + d * (20 / std::hypot(d.x, d.y));
      end.x = std::clamp(end.x, -A + 4, A - 4);
      stem(a, {leafFeet[i], lerp(leafFeet[i], end, 0.5) + Pt{0, 3}, end}, sw * 0.8, mix(pal::leaf, pal::bark, 0.45));
      a.shape(circle(leafFeet[i], A * 0.035), pal::leaf);
    }
  crown(a, foot, A * 0.26);
}

// Where the level puts the rotten leaves (1 to 8) and the bug that crawls between each pair
// during the insect step (design space), and the stalk end each pair grows from.
const Pt kRottenLeaves[8] = {{668, 637}, {608, 625}, {677, 475}, {632, 481},
                             {364, 462}, {406, 464}, {398, 640}, {432, 638}};
const Pt kPairBugs[4] = {{645, 640}, {651, 479}, {392, 467}, {420, 646}};
const Pt kPairFeet[4] = {{573, 593}, {611, 471}, {435, 442}, {458, 621}};
// Half the width of a bug as drawn (its legs reach the edge of its 70-wide box).
constexpr double kBugHalfWidth = 33;

// A rotten strawberry leaf to cut away: brown, wilted and bitten, flopping over from its stalk
// on the twig the pair grows on. The bug of the pair sits on the twig between the two leaves, so
// each leaf keeps to the end of its box away from the bug and the child sees the bug whole.
void drawRottenLeaf(Art& a) {
  const int n = std::clamp(a.argInt(1), 1, 8);
  const int pair = (n - 1) / 2;
  const double A = a.A, B = a.B;
  const Rgb brown = n % 2 ? mix(pal::bark, pal::sand, 0.35) : mix(pal::wood, pal::lime, 0.25);
  const Pt place = kRottenLeaves[n - 1];
  const Pt bug = kPairBugs[pair] - place;
  const double side = bug.x > 0 ? -1 : 1;  // the leaf's end of the box
  const double bugEdge = bug.x + side * kBugHalfWidth;
  const double room = side > 0 ? A - bugEdge : bugEdge + A;
  const double w = std::clamp(room + 5, 15.0, 27.0);
  const double cx = side * (A - w / 2);
  // The twig the pair grows on runs from the stalk end out to the outer leaf (drawn with the
  // bare plant); the leaf's stalk rises from it and the blade hangs down outward.
  const Pt foot = kPairFeet[pair] - place, outer = kRottenLeaves[2 * pair] - place;
  const double rootX = cx - side * w * 0.25;
  const double u = std::clamp((rootX - foot.x) / (outer.x - foot.x), 0.0, 1.3);
  const Pt root{rootX, std::clamp(lerp(foot, outer, u).y, -B + 3, B * 0.4)};
  const Pt top{cx - side * w * 0.2, B * 0.82};
  const Pt tip{cx + side * w * 0.22, -B * 0.95};
  a.line(smoothOpen({root, lerp(root, top, 0.5) + Pt{-side * 2, 0}, top}), std::max(2.0, B * 0.09), shadeOf(brown));
  // A second, darker leaflet folded behind, then the front one, both with bites taken out.
  const Rgb back = shadeOf(brown);
  Poly behind = leafShape(top + Pt{side * w * 0.15, -1}, tip + Pt{side * w * 0.2, B * 0.3}, w * 0.8, side * 0.08);
  a.shape(bitten(behind, tip + Pt{side * w * 0.55, B * 0.6}, w * 0.22), back).solid();
  Poly blade = leafShape(top, tip, w * 0.92, -side * 0.06);
  blade = bitten(blade, lerp(top, tip, 0.55) + Pt{-side * w * 0.5, 0}, w * 0.2);
  int l = a.shape(blade, brown).solid();
  a.line({top, lerp(top, tip, 0.85)}, 1.5, shadeOf(brown), false).clip(l);
  a.flat(circle(lerp(top, tip, 0.35) + Pt{side * w * 0.15, 0}, w * 0.12), shadeOf(brown)).clip(l);
  a.flat(circle(lerp(top, tip, 0.7) + Pt{side * w * 0.05, 0}, w * 0.08), shadeOf(brown)).clip(l);
}

// A fresh strawberry leaf that pops up where a rotten pair was cut: its stalk's foot sits where
// the level anchors it (leaves 1 and 2 at the lower left, growing up to the right; 3 and 4 at
// the lower right, growing up to the left).
void drawFreshLeaf(Art& a) {
  const int n = std::clamp(a.argInt(1), 1, 4);
  const double side = n <= 2 ? 1 : -1;
  const double A = a.A, B = a.B;
  Pt foot{-side * A * 0.82, -B * 0.82};
  Pt end{-side * A * 0.3, -B * 0.25};
  stalk(a, foot, end, 0.1 * side, std::max(2.0, B * 0.09));
  trefoil(a, end, A * 0.7, side > 0 ? kPi * 0.22 : kPi * 0.78, n % 2 ? pal::leaf : pal::lime, true);
}

// ---- Level 7: the pot plant growing ----

// Frames: 1 a sprout, 2 the young plant (its green bunch hangs right of the middle), 3 the grown
// plant (the bunch then hangs at the top right corner). The plant stands on the pot's rim, 35
// below the picture's centre, with nothing under it (the picture lies over the pot).
void drawPotPlant(Art& a) {
  const int stage = a.frame > 0 ? a.frame : 1;
  const double A = a.A, B = a.B;
  const Pt foot{0, -35};
  if (stage == 1) {
    stem(a, {foot, {3, -8}, {0, 22}}, 7, pal::leaf);
    leaf(a, {0, 18}, {-44, 44}, 28, pal::lime);
    leaf(a, {0, 18}, {44, 50}, 28, pal::leaf);
    a.shape(ellipse(foot + Pt{0, 3}, 16, 6), pal::pine);
    return;
  }
  if (stage == 2) {
    // The young plant: its first leaves spread low and hang over the rim, as a strawberry's do,
    // so the pot standing behind this one stays in view; the green bunch (drawn apart, at
    // (27, 22) in this picture) hangs from the one tall stalk.
    stalk(a, foot, {27, 36}, -0.12, 4);
    struct Low {
      Pt base;
      double r, turn;
    };
    const Low low[4] = {{{-43, -30}, 30, kPi * 1.2}, {{42, -30}, 29, -kPi * 0.2},
                        {{-10, -46}, 26, -kPi * 0.55}, {{-22, -12}, 18, kPi * 0.68}};
    for (int i = 0; i < 4; ++i) stalk(a, foot, low[i].base, i % 2 ? -0.1 : 0.1, 5);
    for (int i = 0; i < 4; ++i) trefoil(a, low[i].base, low[i].r, low[i].turn, i % 2 ? pal::leaf : pal::lime, true);
    a.shape(ellipse(foot + Pt{0, 3}, 20, 7), pal::pine);
    return;
  }
  // The grown plant.
  // A leaf reaches 1.16 times its size beyond the stalk's end: the ends keep every leaf whole.
  const Pt ends[5] = {{-A + 36, 2}, {A - 36, -2}, {-30, 38}, {22, 46}, {-4, B - 38}};
  // The stalk the strawberry bunch hangs from.
  stalk(a, foot, {A * 0.92, B * 0.95}, -0.12, 4);
  for (int i = 0; i < 5; ++i) stalk(a, foot, ends[i], i % 2 ? -0.08 : 0.08, 6);
  for (int i = 0; i < 5; ++i) {
    double turn = std::atan2(ends[i].y - foot.y, ends[i].x - foot.x);
    trefoil(a, ends[i], 30, turn, i % 2 ? pal::leaf : pal::lime, true);
  }
  littleWhiteFlower(a, {-A * 0.6, B * 0.45}, 9);
  a.shape(ellipse(foot + Pt{0, 3}, 22, 7), pal::pine);
}

// ---- Fallen leaves and their heaps ----

// Three kinds of autumn leaf, told apart by outline and colour: 1 an orange maple leaf, 2 a
// red-brown oak leaf, 3 a yellow round leaf. Drawn along `tip - base` with its stalk at `base`.
int fallenLeaf(Art& a, int kind, Pt base, Pt tip, double width, bool solid) {
  const double len = std::hypot(tip.x - base.x, tip.y - base.y);
  const double ang = std::atan2(tip.y - base.y, tip.x - base.x);
  auto place = [&](const Poly& p) { return moved(turned(p, ang - kPi / 2), base); };
  Poly outline;
  Rgb c;
  if (kind == 1) {
    // Five pointed lobes.
    std::vector<Pt> ctrl;
    const double rr[10] = {1, 0.45, 0.8, 0.4, 0.62, 0.3, 0.62, 0.4, 0.8, 0.45};
    for (int i = 0; i < 10; ++i) {
      double t = kPi / 2 + (i - 0) * 2 * kPi / 10;
      ctrl.push_back(polar({0, len * 0.5}, len * 0.5 * rr[i], t));
    }
    outline = rounded(ctrl, len * 0.05);
    c = pal::orange;
  } else if (kind == 2) {
    // Wavy rounded lobes along a long leaf.
    std::vector<Pt> ctrl;
    for (int i = 0; i <= 8; ++i) {
      double u = i / 8.0, w = width * 0.5 * std::sin(kPi * std::min(1.0, u * 1.1 + 0.05)) * (i % 2 ? 0.7 : 1.0);
      ctrl.push_back({w, len * u});
    }
    for (int i = 7; i >= 1; --i) {
      double u = i / 8.0, w = width * 0.5 * std::sin(kPi * std::min(1.0, u * 1.1 + 0.05)) * (i % 2 ? 0.7 : 1.0);
      ctrl.push_back({-w, len * u});
    }
    outline = smooth(ctrl, 4);
    c = mix(pal::red, pal::bark, 0.45);
  } else {
    outline = leafShape({0, 0}, {0, len}, width * 1.15);
    c = pal::yellow;
  }
  int l = a.shape(place(outline), c).solid(solid);
  a.line(place({{0, -len * 0.08}, {0, len * 0.75}}), std::max(1.0, width * 0.07), shadeOf(c), false);
  if (kind == 1)
    for (int k = -1; k <= 1; k += 2) a.line(place({{0, len * 0.35}, {k * len * 0.3, len * 0.62}}), std::max(1.0, width * 0.05), shadeOf(c), false).clip(l);
  return l;
}

// A leaf lying on the field (level 6), kind by the row's argument.
void drawFallenLeaf(Art& a) {
  const int kind = std::clamp(a.argInt(1), 1, 3);
  const double A = a.A, B = a.B;
  const double w = kind == 1 ? B * 1.9 : B * 1.3;
  fallenLeaf(a, kind, {-A * 0.95, -B * 0.2}, {A * 0.95, B * 0.1}, w, true);
}

// The leaf that falls from the tree in level 5: an orange maple leaf on its stalk.
void drawFallingLeaf(Art& a) { fallenLeaf(a, 1, {-a.A * 0.35, -a.B}, {a.A * 0.15, a.B}, a.B * 1.8, true); }

// A heap of fallen leaves of one kind, so each leaf's own heap is the one that looks like it.
void drawLeafHeap(Art& a) {
  const int kind = std::clamp(a.argInt(1), 1, 3);
  const double A = a.A, B = a.B;
  const Rgb under = shadeOf(kind == 1 ? pal::orange : kind == 2 ? mix(pal::red, pal::bark, 0.45) : pal::yellow);
  a.shape(ridge(-A, A, -B, {{-A, -B}, {-A * 0.6, -B * 0.2}, {0, B * 0.25}, {A * 0.6, -B * 0.25}, {A, -B}}), under).solid();
  const Pt at[8][2] = {{{-A * 0.9, -B * 0.8}, {-A * 0.3, -B * 0.2}}, {{A * 0.9, -B * 0.8}, {A * 0.25, -B * 0.1}},
                       {{-A * 0.2, -B * 0.9}, {A * 0.35, -B * 0.45}}, {{-A * 0.6, -B * 0.2}, {-A * 0.05, B * 0.55}},
                       {{A * 0.6, -B * 0.3}, {A * 0.05, B * 0.6}}, {{-A * 0.15, -B * 0.1}, {A * 0.45, B * 0.35}},
                       {{A * 0.15, -B * 0.2}, {-A * 0.45, B * 0.3}}, {{-A * 0.1, -B * 0.95}, {-A * 0.75, -B * 0.55}}};
  for (int i = 0; i < 8; ++i) fallenLeaf(a, kind, at[i][0], at[i][1], B * (kind == 1 ? 0.8 : 0.55), true);
}

// ---- Level 10: the leaf the caterpillar eats ----

// The leaf hangs from its stalk at the top (where the twig above ends) and fills its picture, so
// every point the caterpillar eats lies on it. `eaten`: what shows where it has been eaten, the
// leaf's veins alone (the level lays this picture 11 right and 10 up of the whole one).
void drawCaterpillarLeaf(Art& a) {
  const bool eaten = a.arg == "eaten";
  const double A = a.A, B = a.B;
  const Pt o = eaten ? Pt{-11, -10} : Pt{0, 0};
  const Rgb c = pal::leaf;
  Poly shape = smooth({{0, -B}, {A * 0.55, -B * 0.62}, {A * 0.95, -B * 0.05}, {A * 0.85, B * 0.55}, {A * 0.35, B * 0.88}, {0, B * 0.8},
                       {-A * 0.35, B * 0.88}, {-A * 0.85, B * 0.55}, {-A * 0.95, -B * 0.05}, {-A * 0.55, -B * 0.62}});
  const Pt stalkTop{A * 0.02, B}, midTop{0, B * 0.78}, midBottom{0, -B * 0.9};
  if (!eaten) {
    int l = a.shape(shape, c).solid();
    a.flat(ellipse({-A * 0.4, B * 0.35}, A * 0.25, B * 0.12, 0.5), lightOf(c)).alpha(0.6).clip(l);
  }
  const Rgb vein = eaten ? mix(c, pal::lime, 0.5) : shadeOf(c);
  const double vw = eaten ? 7 : 4;
  if (eaten) {
    // The leaf's tough rim is left too, in ragged bits.
    Poly rim = moved(shape, o);
    rim.push_back(rim.front());
    dashes(a, rim, 6, 34, 12, vein);
  }
  a.line({stalkTop + o, midTop + o, midBottom + o}, vw * 1.3, vein, eaten);
  for (int i = 0; i < 5; ++i) {
    double y = B * (0.5 - 0.3 * i);
    for (int side = -1; side <= 1; side += 2)
      a.line(smoothOpen({Pt{0, y} + o, Pt{side * A * 0.35, y - B * 0.05} + o, Pt{side * A * (0.75 - 0.08 * i), y - B * 0.2} + o}), vw, vein, eaten);
  }
}

// ---- Seeds, sand, the compost ----

// A seed, pointed at its top: level 1's big seed and the seeds that rain into level 7's pots.
void seed(Art& a, Pt c, double r, double turn) {
  Poly s = turned(teardrop(c + Pt{0, r * 1.3}, c, r), turn, c);
  int body = a.shape(s, a.fill(pal::wood)).solid();
  a.flat(turned(ellipse(c + Pt{-r * 0.3, r * 0.2}, r * 0.2, r * 0.5), turn, c), lightOf(a.fill(pal::wood))).clip(body);
}

void drawBigSeed(Art& a) {
  const double r = std::min(a.A * 0.95, a.B * 0.85);
  seed(a, {0, -a.B + r}, r, 0);
}

void drawSeedHandful(Art& a) {
  const double r = std::min(a.A, a.B) * 0.3;
  const Pt at[5] = {{-0.55, -0.45}, {0.5, -0.5}, {0, -0.05}, {-0.45, 0.45}, {0.5, 0.4}};
  for (int i = 0; i < 5; ++i) seed(a, {at[i].x * a.A, at[i].y * a.B}, r, (i - 2) * 0.5);
}

// A strawberry seed in the pot, tiny on screen.
void drawSmallSeed(Art& a) { seed(a, {0, -a.B * 0.2}, std::min(a.A, a.B / 1.6), 0.3); }

// A sown spot in level 6's field: a little mound of turned soil with seeds on it.
void drawSownSpot(Art& a) {
  const double A = a.A, B = a.B;
  // Dark, freshly dug soil with three pale seeds on it, so it shows on the ploughed field.
  a.shape(ellipse({0, -B * 0.1}, A, B * 0.85), shadeOf(pal::soil)).solid();
  for (int i = -1; i <= 1; ++i) a.plain(ellipse({i * A * 0.42, -B * 0.15 + (i == 0 ? B * 0.3 : 0)}, A * 0.16, B * 0.26, 0.4 * i), pal::butter);
}

// Soil poured into level 2's pot, heaped on its rim: the mound behind the plant (stretched taller
// as it is poured) and, in front of the plant's foot, the heap's low near slope.
void drawPotSoil(Art& a) {
  const double A = a.A, B = a.B;
  const Rgb soilC = mix(pal::sand, pal::soil, 0.55);
  int s;
  if (a.arg == "top")
    s = a.shape(ridge(-A, A, -B, {{-A, -B}, {-A * 0.9, -B * 0.3}, {-A * 0.5, B * 0.3}, {0, B * 0.5}, {A * 0.5, B * 0.3}, {A * 0.9, -B * 0.3}, {A, -B}}),
                mix(soilC, pal::soil, 0.2)).solid();
  else
    s = a.shape(ridge(-A, A, -B, {{-A, -B}, {-A * 0.75, B * 0.1}, {0, B * 0.9}, {A * 0.75, B * 0.1}, {A, -B}}), soilC).solid();
  for (int i = 0; i < 12; ++i) {
    Pt q{A * 0.85 * std::sin(i * 2.3), B * 0.7 * std::sin(i * 1.7 + 1)};
    a.flat(ellipse(q, A * 0.025, std::max(1.5, B * 0.04)), i % 2 ? shadeOf(soilC) : lightOf(soilC)).clip(s);
  }
}

// A piece of the compost heap: a mound of dark compost with bits of straw, peel and leaf in it;
// every piece a little different (the row's argument), piece 8 also the manure carried off.
void drawCompost(Art& a) {
  const int n = std::clamp(a.argInt(1), 1, 8);
  const double A = a.A, B = a.B;
  const Rgb c = a.fill(pal::soil);
  const double lean = 0.12 * std::sin(n * 1.9);
  int m = a.shape(ridge(-A, A, -B, {{-A, -B}, {-A * 0.88, -B * 0.2}, {-A * 0.45 + lean * A, B * 0.7}, {A * (0.05 + lean), B * 0.86}, {A * (0.45 + lean), B * 0.7}, {A * 0.88, -B * 0.15}, {A, -B}}), c).solid();
  for (int i = 0; i < 5; ++i) {
    Pt q{A * 0.7 * std::sin(n + i * 2.2), -B * 0.5 + B * 0.8 * std::fabs(std::sin(n * 0.7 + i * 1.3))};
    a.flat(blob(q, A * 0.14, B * 0.12, 5, 0.2, i), i % 2 ? shadeOf(c) : lightOf(c)).clip(m);
  }
  for (int i = 0; i < 3; ++i) {
    Pt q{A * 0.6 * std::sin(n * 1.3 + i * 2.4), -B * 0.3 + B * 0.5 * std::fabs(std::cos(n + i))};
    a.line({q, q + polar({0, 0}, A * 0.25, 0.4 + i * 1.1 + n)}, std::max(2.0, B * 0.05), pal::butter, false).clip(m);
  }
  if (n % 3 == 0) a.flat(ellipse({A * 0.3, B * 0.1}, A * 0.12, B * 0.07, 0.5), pal::carrot).clip(m);
  if (n % 3 == 1) a.flat(leafShape({-A * 0.4, -B * 0.1}, {-A * 0.1, B * 0.15}, B * 0.16), pal::leaf).clip(m);
}

}  // namespace

void registerPlantsArt(Registry& r) {
  r.add("plants.strawberry-plant", drawStrawberryPlant);
  r.add("plants.rotten-leaf", drawRottenLeaf);
  r.add("plants.fresh-leaf", drawFreshLeaf);
  r.add("plants.pot-plant", drawPotPlant);
  r.add("plants.fallen-leaf", drawFallenLeaf);
  r.add("plants.falling-leaf", drawFallingLeaf);
  r.add("plants.leaf-heap", drawLeafHeap);
  r.add("plants.caterpillar-leaf", drawCaterpillarLeaf);
  r.add("plants.big-seed", drawBigSeed);
  r.add("plants.seed-handful", drawSeedHandful);
  r.add("plants.small-seed", drawSmallSeed);
  r.add("plants.sown-spot", drawSownSpot);
  r.add("plants.pot-soil", drawPotSoil);
  r.add("plants.compost", drawCompost);
}

}  // namespace art
}  // namespace assetgen
