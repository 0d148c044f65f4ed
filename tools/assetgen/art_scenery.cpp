// Scenery: skies, lands and hills, trees, bushes and branches, fences, houses, rooms and their
// furniture, windows, clouds, the sun and moon: what lies behind (or in front of) what a child
// touches. Scenery takes soft() colours and soft ink, and never hides a play object: where it is
// drawn above one, it leaves a gap or stays low (the two fronts below are examples).
#include <algorithm>
#include <cmath>

#include "art_registry.h"

namespace assetgen {
namespace art {
namespace {

void bushClump(Art& a, Pt c, double w, double h, Rgb colour) {
  a.shape(puffs({c + Pt{-w * 0.3, 0}, c + Pt{-w * 0.05, h * 0.22}, c + Pt{w * 0.25, h * 0.05}, c + Pt{0, -h * 0.15}},
                {h * 0.4, h * 0.48, h * 0.42, h * 0.45}),
          colour)
      .softInk();
}

void littleFlower(Art& a, Pt c, double r, Rgb petals) {
  for (int i = 0; i < 5; ++i) a.plain(circle(polar(c, r * 0.6, kPi / 2 + 2 * kPi * i / 5), r * 0.48), petals).softInk();
  a.plain(circle(c, r * 0.4), pal::yellow).softInk();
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
  int l = a.shape(left, bank).softInk();
  int r = a.shape(right, bank).softInk();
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
  for (size_t i = first; i < a.pieces.size(); ++i) a.pieces[i].ink = mix(pal::ink, a.pieces[i].colour, 0.45);
}

}  // namespace

void registerSceneryArt(Registry& r) {
  r.add("scenery.garden-front", drawGardenFront);
  r.add("scenery.leaf-twig", drawLeafTwig);
}

}  // namespace art
}  // namespace assetgen
