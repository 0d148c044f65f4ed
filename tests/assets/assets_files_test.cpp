// The generated resources folder holds what the game needs: every file, at the sizes, shapes and
// formats the levels rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "asset_reading.h"
#include "bodies.h"
#include "geometry.h"
#include "pictures.h"

using assetgen::Kind;
using assetgen::Row;
using namespace assettest;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Style of the named picture row as the manifest states it, not as the PNG holds it. ASSERT_NE
// cannot be used in a function that returns a value, so a missing name records a failure and a
// default style lets the caller go on to its next case.
assetgen::PictureStyle entry(const std::string& name) {
  const Row* r = manifest().find(name);
  EXPECT_NE(r, nullptr) << name << " is not in the manifest";
  return r ? assetgen::pictureStyle(*r) : assetgen::PictureStyle();
}

}  // namespace

TEST(GeneratedFiles, EveryManifestRowProducedItsFile) {
  // Without a floor on the row count, an almost empty manifest would pass the loop below.
  ASSERT_GT(manifest().rows.size(), 800u);
  std::vector<std::string> missing;
  for (const Row& r : manifest().rows) {
    std::ifstream in(resourcesDir() + r.name, std::ios::binary);
    // peek() sees end of file at once in an empty file, so a file that exists but has no bytes
    // counts as missing.
    if (!in || in.peek() == std::char_traits<char>::eof()) missing.push_back(r.name);
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(missing.empty()) << missing.size() << " files missing or empty, first: " << missing.front();
}

TEST(GeneratedFiles, EveryPictureDecodesAtItsManifestSize) {
  std::map<std::string, std::pair<int, int>> listed;
  std::istringstream sizes(readAll(resourcesDir() + "picture-sizes.tsv"));
  std::string line;
  while (std::getline(sizes, line)) {
    std::string name, w, h;
    std::istringstream ls(line);
    std::getline(ls, name, '\t');
    std::getline(ls, w, '\t');
    std::getline(ls, h, '\t');
    listed[name] = {std::atoi(w.c_str()), std::atoi(h.c_str())};
  }
  int pictures = 0;
  for (const Row& r : manifest().rows) {
    if (r.kind != Kind::Picture) continue;
    ++pictures;
    assetgen::PictureStyle s = assetgen::pictureStyle(r);
    Png png = readPng(resourcesDir() + r.name);
    ASSERT_TRUE(png.ok) << r.name << " does not decode";
    EXPECT_EQ(png.w, s.w) << r.name;
    EXPECT_EQ(png.h, s.h) << r.name;
    // Must come before listed[r.name], which would add an empty entry for a missing name and spoil
    // the count compared at the end.
    ASSERT_TRUE(listed.count(r.name)) << r.name << " missing from picture-sizes.tsv";
    EXPECT_EQ(listed[r.name], std::make_pair(s.w, s.h)) << r.name;
  }
  // Each picture row was found in the list, so equal counts mean the list names nothing else.
  EXPECT_EQ(listed.size(), static_cast<size_t>(pictures));
}

TEST(GeneratedFiles, SoundsHoldWhatTheAudioLibraryDecodes) {
  for (const Row& r : manifest().rows) {
    if (r.kind != Kind::Sound && r.kind != Kind::Music) continue;
    std::string data = readAll(resourcesDir() + r.name);
    // The length check also makes the reads of data[0] and data[1] below valid.
    ASSERT_GT(data.size(), 400u) << r.name;
    std::string ext = r.name.substr(r.name.rfind('.'));
    if (ext == ".mp3") {
      // MP3 data begins with an ID3 tag or directly with a frame, whose first 11 bits are set:
      // 0xFF, then a byte with its top three bits on. For example 0xFB & 0xE0 is 0xE0. The casts
      // matter because a plain char may be signed, and 0xFF would then compare as -1.
      bool id3 = data.compare(0, 3, "ID3") == 0;
      bool frame = static_cast<unsigned char>(data[0]) == 0xFF && (static_cast<unsigned char>(data[1]) & 0xE0) == 0xE0;
      EXPECT_TRUE(id3 || frame) << r.name << " is not MP3 data";
    } else {
      // Covers .m4a names as well as .ogg: both must hold Ogg data.
      EXPECT_EQ(data.compare(0, 4, "OggS"), 0) << r.name << " is not Ogg data";
    }
  }
}

TEST(GeneratedFiles, ParticleFilesHaveEveryKeyAndTheirTexture) {
  const char* keys[] = {"maxParticles", "duration", "particleLifespan", "particleLifespanVariance", "angle",
                        "angleVariance", "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration",
                        "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance", "emitterType",
                        "maxRadius", "maxRadiusVariance", "minRadius", "rotatePerSecond", "rotatePerSecondVariance",
                        "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
                        "finishParticleSizeVariance", "rotationStart", "rotationStartVariance", "rotationEnd",
                        "rotationEndVariance", "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
                        "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue",
                        "startColorVarianceAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue",
                        "finishColorAlpha", "finishColorVarianceRed", "finishColorVarianceGreen",
                        "finishColorVarianceBlue", "finishColorVarianceAlpha", "sourcePositionx", "sourcePositiony",
                        "sourcePositionVariancex", "sourcePositionVariancey", "blendFuncSource",
                        "blendFuncDestination", "textureFileName"};
  int files = 0;
  for (const Row& r : manifest().rows) {
    if (r.kind != Kind::Particle) continue;
    ++files;
    plist_t root = readPlist(resourcesDir() + r.name);
    ASSERT_NE(root, nullptr) << r.name;
    for (const char* k : keys) EXPECT_NE(plist_dict_get_item(root, k), nullptr) << r.name << " lacks " << k;
    std::string tex = leafText(plist_dict_get_item(root, "textureFileName"));
    EXPECT_TRUE(readPng(resourcesDir() + tex).ok) << r.name << " names texture '" << tex << "'";
    EXPECT_GT(std::atof(leafText(plist_dict_get_item(root, "maxParticles")).c_str()), 0) << r.name;
    plist_free(root);
  }
  // An exact count: adding or removing a particle row in the manifest means changing this number
  // too.
  EXPECT_EQ(files, 31);
}

// The sizes and values the levels set on particle systems read from the file.
TEST(GeneratedFiles, ParticleValuesTheLevelsExpect) {
  struct Case {
    const char* file;
    const char* key;
    double value;
  };
  // The files with duration -1 stand apart from the bursts checked below, whose duration must be
  // above 0.
  const Case cases[] = {
      {"SaltParticle.plist", "startParticleSize", 3},      {"SaltParticle.plist", "finishParticleSize", 3},
      {"Fertilizer_Particle.plist", "speed", 110},          {"Pot_water_particle.plist", "speed", 80},
      {"Sand_Particle_NEw.plist", "finishParticleSize", 18}, {"Pot_water_particle.plist", "finishParticleSize", 15},
      {"kitty_big_shower.plist", "duration", -1},           {"vapor_particles.plist", "duration", -1},
  };
  for (const Case& c : cases) {
    plist_t root = readPlist(resourcesDir() + c.file);
    ASSERT_NE(root, nullptr) << c.file;
    // The leaf is compared as a number, so 3 and 3.0 in the file are equal here.
    EXPECT_DOUBLE_EQ(std::atof(leafText(plist_dict_get_item(root, c.key)).c_str()), c.value) << c.file << " " << c.key;
    plist_free(root);
  }
  // Bursts made anew each time must end by themselves.
  for (const char* burst : {"puzzleSuccess.plist", "sparkles.plist", "star.plist", "SaltParticle.plist",
                            "Furtilizer_particle.plist", "GreenLeafParticle.plist", "GreenDesignParticle.plist"}) {
    plist_t root = readPlist(resourcesDir() + burst);
    ASSERT_NE(root, nullptr) << burst;
    EXPECT_GT(std::atof(leafText(plist_dict_get_item(root, "duration")).c_str()), 0) << burst;
    plist_free(root);
  }
}

namespace {

// The body name is the key looked up under bodies, so its spelling must match exactly, odd forms
// such as Vegitable_1 and SCROODRIVER included.
struct BodyCase {
  const char* file;
  const char* body;
};

// Every body-shape file with the body name the levels ask it for.
const BodyCase kBodies[] = {
    {"Veg1.plist", "Vegitable_1"},
    {"Veg2.plist", "Vegitable_2"},
    {"Veg3.plist", "Vegitable_3"},
    {"Veg4.plist", "Vegitable_4"},
    {"Veg5.plist", "Vegitable_5"},
    {"plant_carrot.plist", "carrot-with-plant"},
    {"plant_tomato.plist", "tomato-with-plant"},
    {"plant_onion.plist", "onion-with-plant"},
    {"plant_potato.plist", "potato-with-plant"},
    {"plant_pumpkin.plist", "pumpkin-with-plant"},
    {"alone_carrot.plist", "carrot-with-plant_1"},
    {"alone_tomato.plist", "TOMATO_WASTE"},
    {"alone_onion.plist", "ONION_WASTE"},
    {"alone_potato.plist", "POTATO_WASTE"},
    {"alone_pumpkin.plist", "PUMPKIN_WASTE"},
    {"GARBAGE_1.plist", "garbage_1"},
    {"GARBAGE_2.plist", "garbage_2"},
    {"GARBAGE_3.plist", "garbage_3"},
    {"GARBAGE_4.plist", "garbage_4"},
    {"GARBAGE_5.plist", "garbage_5"},
    {"GARBAGE_6.plist", "garbage_6"},
    {"GARBAGE_7.plist", "garbage_7"},
    {"GARBAGE_8.plist", "garbage_8"},
    {"GARBAGE_9.plist", "garbage_9"},
    {"GARBAGE_10.plist", "garbage_10"},
    {"DUSTBIN_!.plist", "GARBAGE_DUSTBIN_BACK_1"},
    {"CREATE_TOOL.plist", "tool"},
    {"CREATE_PAKKAD.plist", "PAKKAD"},
    {"CREATE_RAX.plist", "rax"},
    {"CREATE_SHOWEL.plist", "SHOWEL"},
    {"CREATE_SCROODRIVER.plist", "SCROODRIVER"},
    {"CREATE_SHOWER.plist", "SHOWER"},
    {"CREATE_CUTTER.plist", "CUTTER"},
    {"Front_Land.plist", "view_4_Front_Land"},
};

struct Fixture {
  std::string type;
  int group = 0;
  std::vector<assetgen::Poly> polygons;
};

// Reads one named body the way the game's shape cache does: every leaf as text.
bool readBody(const std::string& file, const std::string& body, double& ratio, std::vector<Fixture>& out,
              std::string& why) {
  // From here on failures set ok instead of returning, so that the single plist_free at the end is
  // reached. ratio and out may be partly filled by then and count only when the result is true.
  plist_t root = readPlist(resourcesDir() + file);
  if (!root) {
    why = "does not read";
    return false;
  }
  plist_t meta = plist_dict_get_item(root, "metadata");
  plist_t bodies = plist_dict_get_item(root, "bodies");
  plist_t b = bodies ? plist_dict_get_item(bodies, body.c_str()) : nullptr;
  bool ok = meta && b && leafText(plist_dict_get_item(meta, "format")) == "1";
  ratio = std::atof(leafText(meta ? plist_dict_get_item(meta, "ptm_ratio") : nullptr).c_str());
  // The anchor point only has to parse; its values are not used.
  double ax, ay;
  if (ok && !parsePoint(leafText(plist_dict_get_item(b, "anchorpoint")), ax, ay)) ok = false;
  // Looked up only when ok, which guarantees that b is not null.
  plist_t fixtures = ok ? plist_dict_get_item(b, "fixtures") : nullptr;
  if (!fixtures) ok = false;
  for (uint32_t i = 0; ok && i < plist_array_get_size(fixtures); ++i) {
    plist_t f = plist_array_get_item(fixtures, i);
    Fixture fx;
    // Checks the whole list without stopping, so why ends up naming the last key missing.
    for (const char* k : {"filter_categoryBits", "filter_maskBits", "filter_groupIndex", "friction", "density",
                          "restitution", "isSensor", "fixture_type"})
      if (!plist_dict_get_item(f, k)) {
        why = std::string("fixture lacks ") + k;
        ok = false;
      }
    if (!ok) break;
    fx.type = leafText(plist_dict_get_item(f, "fixture_type"));
    fx.group = std::atoi(leafText(plist_dict_get_item(f, "filter_groupIndex")).c_str());
    plist_t polys = plist_dict_get_item(f, "polygons");
    // A fixture without a polygons array is still added, with an empty list;
    // EachFileNamesTheBodiesTheLevelsAskFor then rejects it.
    for (uint32_t k = 0; polys && k < plist_array_get_size(polys); ++k) {
      plist_t arr = plist_array_get_item(polys, k);
      assetgen::Poly p;
      for (uint32_t j = 0; j < plist_array_get_size(arr); ++j) {
        double x, y;
        if (!parsePoint(leafText(plist_array_get_item(arr, j)), x, y)) {
          why = "bad point text";
          ok = false;
        }
        p.push_back({x, y});
      }
      fx.polygons.push_back(p);
    }
    out.push_back(fx);
  }
  plist_free(root);
  // The general reason is used only when no step gave a closer one, so callers pass in an empty
  // why.
  if (!ok && why.empty()) why = "lacks metadata, the body, its anchor point or fixtures";
  return ok;
}

}  // namespace

TEST(BodyShapes, EachFileNamesTheBodiesTheLevelsAskFor) {
  for (const BodyCase& c : kBodies) {
    double ratio = 0;
    std::vector<Fixture> fixtures;
    std::string why;
    ASSERT_TRUE(readBody(c.file, c.body, ratio, fixtures, why)) << c.file << " / " << c.body << ": " << why;
    EXPECT_EQ(ratio, 32) << c.file;
    // Guards the loops: with no fixtures the checks inside would not run and the test would pass.
    ASSERT_FALSE(fixtures.empty()) << c.file;
    for (const Fixture& f : fixtures) {
      EXPECT_EQ(f.type, "POLYGON") << c.file;
      EXPECT_NE(f.group, -1) << c.file << ": a group of -1 falls through grounds that carry -1";
      ASSERT_FALSE(f.polygons.empty()) << c.file;
      for (const assetgen::Poly& p : f.polygons) {
        EXPECT_GE(p.size(), 3u) << c.file;
        EXPECT_LE(p.size(), 8u) << c.file;
        // The same rules that the pieces from decompose() are tested for, checked again here after
        // the trip through the file's text.
        EXPECT_TRUE(assetgen::isConvexCCW(p)) << c.file << ": a polygon is not convex and counter-clockwise";
      }
    }
  }
}

// What a child sees is what collides: a body follows its picture and stays inside its box.
TEST(BodyShapes, OutlinesFillTheirPictures) {
  for (const Row& r : manifest().rows) {
    if (r.kind != Kind::Shape || !r.has("outline")) continue;
    assetgen::PictureStyle s = entry(r.get("outline"));
    double scale = r.has("scale") ? std::atof(r.get("scale").c_str()) : 1.0;
    // The bounds start far out on the wrong side, so the first point replaces all four.
    double ratio = 0, area = 0, x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    std::vector<Fixture> fixtures;
    std::string why;
    ASSERT_TRUE(readBody(r.name, r.get("body"), ratio, fixtures, why)) << r.name << ": " << why;
    for (const Fixture& f : fixtures)
      for (const assetgen::Poly& p : f.polygons) {
        area += assetgen::signedArea(p);
        for (const assetgen::Pt& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
      }
    // Points count from the picture's centre, so a 100x60 picture at scale 1 allows x from -50.01
    // to 50.01 and y from -30.01 to 30.01. The 0.01 leaves room for small rounding.
    const double hw = s.w * scale / 2 + 0.01, hh = s.h * scale / 2 + 0.01;
    EXPECT_GE(x0, -hw) << r.name;
    EXPECT_LE(x1, hw) << r.name;
    EXPECT_GE(y0, -hh) << r.name;
    EXPECT_LE(y1, hh) << r.name;
    // Spans most of the picture's box both ways (the box is what the level's hit tests use).
    EXPECT_GT(x1 - x0, 1.6 * hw * 0.8) << r.name;
    // 1.6 * 0.8 is 1.28 half-heights, or 64% of the full height: a picture 60 high needs a body
    // more than about 38.4 high.
    EXPECT_GT(y1 - y0, 1.6 * hh * 0.8) << r.name;
    // 4 * hw * hh is the area of the box, so the pieces must cover more than 30% of it, about 1801
    // of 6003 for 100x60. This catches a thin body that still reaches all sides. The sum works
    // because counter-clockwise pieces have positive areas.
    EXPECT_GT(area, 0.3 * 4 * hw * hh) << r.name;
  }
}

// The field of level 4 runs along the wheat line, so wheat and seeds stand on it.
TEST(BodyShapes, FieldSurfaceFollowsTheWheatLine) {
  // Pairs of x and height in the coordinates of the whole field, which is 2048 wide.
  const double line[][2] = {{45, 378},   {161, 399},  {277, 415},  {387, 422},  {494, 421},  {591, 410},  {686, 385},
                            {786, 365},  {901, 339},  {1011, 342}, {1119, 368}, {1224, 397}, {1321, 412}, {1411, 420},
                            {1511, 421}, {1607, 413}, {1702, 392}, {1793, 371}, {1888, 359}};
  double ratio = 0;
  std::vector<Fixture> fixtures;
  std::string why;
  ASSERT_TRUE(readBody("Front_Land.plist", "view_4_Front_Land", ratio, fixtures, why)) << why;
  for (const auto& pt : line) {
    // The body sits at (1024, 220): the surface height above the line's x is the top of the pieces there.
    double x = pt[0] - 1024, top = -1e9;
    // Finds the highest point at which a polygon edge crosses the vertical line at x. For the
    // first pair x is 45 - 1024 = -979, and top must land between 146 and 158 so that the surface
    // is between 366 and 378.
    for (const Fixture& f : fixtures)
      for (const assetgen::Poly& p : f.polygons)
        for (size_t i = 0; i < p.size(); ++i) {
          // The modulo below joins the last point to the first, so the closing edge is tried too.
          const assetgen::Pt& a = p[i];
          const assetgen::Pt& b = p[(i + 1) % p.size()];
          // A positive product means both ends lie on the same side of x. An end exactly at x
          // gives 0 and is kept. A vertical edge would divide by zero, and its corners are already
          // covered by the edges next to it.
          if ((a.x - x) * (b.x - x) > 0 || a.x == b.x) continue;
          // Height of the edge at x by linear interpolation: from (-10, 100) to (10, 120), x = 0
          // gives 100 + 20 * 10 / 20 = 110.
          top = std::max(top, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
        }
    double surface = top + 220;
    // The ground may lie up to 12 below the line but not above it. If no piece reaches x, top is
    // still -1e9 and the lower limit fails.
    EXPECT_LE(surface, pt[1]) << "at x " << pt[0];
    EXPECT_GE(surface, pt[1] - 12) << "at x " << pt[0];
  }
}

namespace {

struct SizeCase {
  const char* name;
  int minW, maxW, minH, maxH;
  const char* why;
};

// Sizes that decide hit tests, overlaps, walls, masks and render textures.
const SizeCase kSizes[] = {
    {"tractor_body.png", 172, 172, 111, 111, "matches the fixed chassis box"},
    {"Harvester_Body.png", 172, 172, 111, 111, "swapped into the chassis sprite"},
    {"front_Tire.png", 40, 44, 40, 44, "wheel of radius 21"},
    {"back_Tire.png", 58, 62, 58, 62, "wheel of radius 30"},
    {"phase11_no_0.png", 1, 23, 1, 768, "timer digits stand 23 apart"},
    {"GARBAGE_DUSTBIN_BACK_1.png", 1, 166, 1, 768, "bins 200 apart at x scale 1.2"},
    {"GARBAGE_DUSTBIN_FRONT_3.png", 1, 166, 1, 768, "bins 200 apart at x scale 1.2"},
    {"COMMON_CARRY_BAG_BACK.png", 1, 175, 1, 240, "between walls 175 apart"},
    {"COMMON_WASTE_BAG_BACK.png", 1, 185, 1, 240, "between walls 185 apart"},
    {"carrot-with-plant.png", 1, 175, 1, 240, "fits between the carry-bag walls"},
    {"PUMPKIN_WASTE.png", 1, 160, 1, 768, "spawned between bag walls 164 apart"},
    {"Language_0.png", 1, 400, 1, 250, "grid 200 apart at scale (0.5, 0.6)"},
    {"HINTS_Seeds_Planting.png", 1, 976, 1, 768, "out of view when parked at x 1512"},
    {"GARDEN_1view.png", 1, 237, 1, 189, "cards must not overlap"},
    {"MAIN_setting-button.png", 1, 1024, 1, 136, "stays below the pop-up"},
    {"MAIN_Pop_Up.png", 1, 1024, 131, 768, "holds the language button at h/2+65"},
    {"Setting_Popup.png", 161, 1024, 1, 768, "holds two buttons 160 apart"},
    {"Black.png", 512, 4096, 384, 4096, "covers the screen at scale 2"},
    {"PopUp_Bg.png", 512, 4096, 768, 4096, "covers the screen at x scale 2"},
    {"GARDEN_LEVEL_ipad_transprant-bg.png", 1024, 1024, 768, 768, "swallows every tap"},
    {"MAIN_SKY_BG.png", 1024, 4096, 1538, 4096, "covers the title and the panned view"},
    {"Ph10_Leaf_Single.png", 260, 1024, 310, 768, "covers the 68 check points"},
    {"Spider_Net_Horizontal.png", 500, 530, 1, 30, "spans a strand"},
    {"Spider_Net_Verticle.png", 1, 30, 375, 395, "spans a strand when scaled 1.2"},
    {"Spider_1_1.png", 1, 1024, 320, 420, "hangs into the fixed hit square of level 7"},
    {"GROW_Sun_Raises_1.png", 1, 1024, 300, 768, "tip probe at h/2-120"},
    {"tarctor_hide.png", 80, 140, 170, 400, "reaches the field from the chassis"},
    {"helicopter_hide.png", 80, 140, 250, 300, "reaches the wheat from the helicopter"},
    {"phase7_Pot_Top_View.png", 1, 300, 1, 300, "pots 300 apart"},
    {"White_Dot.png", 40, 80, 40, 80, "drop target disc"},
    {"GROW_seed_Bag_Back_1.png", 60, 80, 90, 110, "matches the fixed carousel tap rectangles"},
    {"Scissor_1.png", 155, 400, 1, 768, "blades 155 left of the finger"},
    {"view_4_Front_Land.png", 2048, 2048, 1, 768, "the two-screen field"},
    {"Ph2_Black_Shedow.png", 683, 4096, 768, 4096, "covers the screen at x scale 1.5"},
};

}  // namespace

TEST(PictureSizes, GameplaySizesHold) {
  for (const SizeCase& c : kSizes) {
    assetgen::PictureStyle s = entry(c.name);
    EXPECT_TRUE(s.w >= c.minW && s.w <= c.maxW && s.h >= c.minH && s.h <= c.maxH)
        << c.name << " is " << s.w << "x" << s.h << ": " << c.why;
  }
  const char* fullScreen[] = {"Splash_ipad_landscape@Normal.png", "GARDEN_LEVEL_BG_IPAD.png", "Ph2_day-bg.png",
                              "Ph2_night-bg.png", "phase7_BG_2.png", "phase6_bg.png", "EATING_PHASE_BG_IPAD.png",
                              "JUCE_MAKER_bg.png", "phase11_I-pad.png", "GARBAGE_bg.png", "Ph10_Bg_2.png",
                              "TOOL_ARRANGE_BG.png", "Plant_BG_Window_.png", "Ph2_Start_View_Window.png"};
  for (const char* n : fullScreen) {
    assetgen::PictureStyle s = entry(n);
    EXPECT_TRUE(s.w == 1024 && s.h == 768) << n << " is " << s.w << "x" << s.h;
  }
}

// Frames of one animation and pictures swapped into one sprite share one size.
TEST(PictureSizes, SameSizeGroups) {
  // Only the names listed are compared, and some groups take a few frames of a set, such as 1, 3
  // and 5. A new picture that is swapped into one of these sprites has to be added by hand.
  const std::vector<std::vector<std::string>> groups = {
      {"MAIN_Title_Cloud.png", "MAIN_TITLE_Chinese.png", "MAIN_TITLE_Franch.png", "MAIN_TITLE_Hindi.png"},
      {"COMMON_SUN_1.png", "COMMON_SUN_2.png", "COMMON_SUN_3.png"},
      {"MAIN_Sound_On.png", "MAIN_Sound_Off.png"},
      {"Ph2_Bug_1_1.png", "Ph2_Bug_1_2.png"},
      {"Ph2_Plant_Big.png", "Ph2_Plant_Big_Without_Leaves.png"},
      {"Scissor_1.png", "Scissor_2.png"},
      {"Ph7_Leafs_Green1.png", "Ph7_Leafs_Green2.png", "Ph7_Leafs_Green3.png"},
      {"cocroach_germs_blast_1.png", "cocroach_germs_blast_3.png", "cocroach_germs_blast_5.png"},
      {"EATING_char1_lips_eat_1.png", "EATING_char1_lips_eat_6.png", "EATING_char1_lips_11.png"},
      {"EATING_char2_lips_17.png", "EATING_char2_lips_eat_1.png", "EATING_char2_lips_11.png"},
      {"EATING_char1_eye_ani_L_1.png", "EATING_char1_eye_ani_L_10.png"},
      {"EATING_Glass_Full.png", "EATING_Glass_Empty.png"},
      {"milk_in_jar_0.png", "milk_in_jar_7.png"},
      {"JUCE_MAKER_jar_to_glass_01.png", "JUCE_MAKER_jar_to_glass_04.png"},
      {"phase11_no_Pizza_1.png", "phase11_no_Pizza_3.png", "phase11_no_Pizza_6.png", "phase11_no_Sauce.png"},
      {"phase11_Red.png", "phase11_Green.png"},
      {"phase11_Still.png", "phase11_On.png"},
      {"FERTILIZER_lips_1.png", "FERTILIZER_lips_3.png"},
      {"Spider_Red_1.png", "Spider_Red_2.png"},
      {"tractor_body.png", "Harvester_Body.png"},
      {"big-wing-1.png", "big-wing-2.png", "big-wing-3.png"},
      {"COMMON_WASTE_BAG_BACK.png", "COMMON_WASTE_BAG_FRONT.png"},
      {"COMMON_CARRY_BAG_BACK.png", "COMMON_CARRY_BAG_FRONT.png"},
      {"COMMON_DARK_CLOUD1.png", "COMMON_WHITE_CLOUD1.png"},
      {"phase6_furtle_Land_1.png", "phase6_furtle_Land_2.png", "phase6_green_land_2.png", "phase6_green_land_3.png"},
  };
  for (const auto& g : groups) {
    // Comparing with the first is enough, as sizes equal to it equal one another. The sizes come
    // from the manifest; EveryPictureDecodesAtItsManifestSize ties them to the PNGs.
    assetgen::PictureStyle first = entry(g[0]);
    for (const std::string& n : g) {
      assetgen::PictureStyle s = entry(n);
      EXPECT_TRUE(s.w == first.w && s.h == first.h) << n << " differs from " << g[0];
    }
  }
}

// Each frame of an animation looks different from the next, so the animation is seen to move.
TEST(PicturePixels, AnimationFramesDiffer) {
  std::map<std::string, std::vector<std::pair<int, std::string>>> groups;
  for (const Row& r : manifest().rows)
    if (r.kind == Kind::Picture && r.has("frames")) {
      std::string key = r.get("frames") + "|" + r.get("anim") + "|" + r.get("draw") + "|" + r.get("size") + "|" + r.get("fill");
      groups[key].push_back({std::atoi(r.get("frame").c_str()), r.name});
    }
  ASSERT_FALSE(groups.empty());
  for (auto& g : groups) {
    std::map<int, Png> byFrame;
    for (auto& f : g.second) byFrame[f.first] = readPng(resourcesDir() + f.second);
    for (auto it = byFrame.begin(); std::next(it) != byFrame.end(); ++it)
      EXPECT_NE(it->second.argb, std::next(it)->second.argb) << "frames " << it->first << " and " << std::next(it)->first
                                                             << " of " << g.second.front().second << " look the same";
  }
}

TEST(PicturePixels, MasksAndErasersHaveTheAlphaTheyNeed) {
  Png pizza = readPng(resourcesDir() + "phase11_no_Pizza_6.png");
  ASSERT_TRUE(pizza.ok);
  EXPECT_EQ(pizza.alphaAt(0, 0), 0) << "the pizza mask's corners are cut away";
  EXPECT_EQ(pizza.alphaAt(pizza.w / 2, pizza.h / 2), 255) << "the pizza mask is solid inside";
  for (const char* soft : {"White_Dot.png", "BurnSprite.png"}) {
    Png p = readPng(resourcesDir() + soft);
    ASSERT_TRUE(p.ok) << soft;
    EXPECT_GT(p.alphaAt(p.w / 2, p.h / 2), 200) << soft;
    EXPECT_EQ(p.alphaAt(0, 0), 0) << soft;
    EXPECT_LT(p.alphaAt(p.w / 2, 0), 60) << soft << " fades out towards its rim";
  }
  for (const char* clear : {"GARDEN_LEVEL_ipad_transprant-bg.png", "tarctor_hide.png", "helicopter_hide.png",
                            "dust_dummy.png", "GROW_Hole-1.png", "phase6_big-grass.png"}) {
    Png p = readPng(resourcesDir() + clear);
    ASSERT_TRUE(p.ok) << clear;
    int maxAlpha = 0;
    // Each fourth byte from index 3 is the alpha in cairo's byte order on a little-endian machine.
    // The highest one is kept, so a single visible pixel fails the test.
    for (size_t i = 3; i < p.argb.size(); i += 4) maxAlpha = std::max(maxAlpha, static_cast<int>(p.argb[i]));
    EXPECT_EQ(maxAlpha, 0) << clear << " is a hit area and must not be seen";
  }
  // A window over the garden lets the garden show through its pane.
  Png window = readPng(resourcesDir() + "Ph2_Start_View_Window.png");
  ASSERT_TRUE(window.ok);
  // A quarter of the way in from the top left is (256, 192) in this 1024x768 picture, a point that
  // must lie in the pane and off the frame.
  EXPECT_EQ(window.alphaAt(window.w / 4, window.h / 4), 0);
}

// Tinted pictures are drawn light, so the tint the level sets is what shows.
TEST(PicturePixels, TintedPicturesAreLight) {
  for (const char* n : {"COMMON_WASTE_BAG_BACK.png", "COMMON_WASTE_BAG_FRONT.png", "cocroach_germs_blast_1.png",
                        "JUCE_MAKER_glass_in_1.png", "JUCE_MAKER_jar_to_glass_01.png", "BurnSprite.png"}) {
    Png p = readPng(resourcesDir() + n);
    ASSERT_TRUE(p.ok) << n;
    // The mean darkest channel of the mostly opaque pixels: light grey or white lets any tint through.
    double sum = 0;
    int solid = 0;
    // The bytes are premultiplied, so each is scaled back by 255 / alpha: a byte of 100 at alpha
    // 128 stands for 100 * 255 / 128, about 199. Pixels under half alpha are left out. Taking the
    // smallest of the three makes the order of the colour bytes irrelevant.
    for (size_t i = 0; i + 3 < p.argb.size(); i += 4)
      if (p.argb[i + 3] >= 128) sum += std::min({p.argb[i], p.argb[i + 1], p.argb[i + 2]}) * 255.0 / p.argb[i + 3], ++solid;
    ASSERT_GT(solid, 0) << n;
    double minChannel = sum / solid;
    EXPECT_GT(minChannel, 190) << n;
  }
}

// Children who cannot read yet: the only words on pictures are the game's name on the splash and
// each language's own name on its button.
TEST(PictureWords, OnlyTheSplashAndTheLanguageButtonsCarryWords) {
  std::set<std::string> worded;
  for (const Row& r : manifest().rows)
    if (r.kind == Kind::Picture && r.has("label")) worded.insert(r.name);
  std::set<std::string> expected = {"Splash_ipad_landscape@Normal.png"};
  for (int k = 0; k <= 10; ++k) expected.insert("Language_" + std::to_string(k) + ".png");
  EXPECT_EQ(worded, expected);
  // Each language in its own script, not in English.
  EXPECT_EQ(manifest().find("Language_0.png")->get("label"), "\xe4\xb8\xad\xe6\x96\x87");
  EXPECT_EQ(manifest().find("Language_8.png")->get("label"), "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9");
  EXPECT_EQ(manifest().find("Language_10.png")->get("label"), "English");
}

namespace {

// The share of a design-space box that a picture placed with its centre at `centre` leaves
// uncovered (alpha 0); design space is y up, the picture's rows run top down.
double clearShare(const Png& p, double cx, double cy, double x0, double y0, double x1, double y1) {
  int clear = 0, all = 0;
  for (double y = y0; y < y1; y += 1)
    for (double x = x0; x < x1; x += 1) {
      int px = static_cast<int>(std::floor(x - (cx - p.w / 2.0)));
      int py = static_cast<int>(std::floor((cy + p.h / 2.0) - y));
      ++all;
      if (px < 0 || py < 0 || px >= p.w || py >= p.h || p.alphaAt(px, py) == 0) ++clear;
    }
  return all ? static_cast<double>(clear) / all : 1;
}

// A picture as a level places it: its centre in design space.
struct Placed {
  const char* name;
  double cx, cy;
};

// The share of a design-space box that none of `over` covers (alpha 0 in each).
double clearUnder(const std::vector<Placed>& over, double x0, double y0, double x1, double y1) {
  std::vector<Png> pngs;
  for (const Placed& p : over) pngs.push_back(readPng(resourcesDir() + p.name));
  int clear = 0, all = 0;
  for (double y = y0; y < y1; y += 1)
    for (double x = x0; x < x1; x += 1) {
      bool open = true;
      for (size_t i = 0; i < over.size() && open; ++i) {
        const Png& p = pngs[i];
        int px = static_cast<int>(std::floor(x - (over[i].cx - p.w / 2.0)));
        int py = static_cast<int>(std::floor((over[i].cy + p.h / 2.0) - y));
        open = px < 0 || py < 0 || px >= p.w || py >= p.h || p.alphaAt(px, py) == 0;
      }
      ++all;
      clear += open;
    }
  return all ? static_cast<double>(clear) / all : 1;
}

// The mean opacity (0..1) of a picture over a design-space box, for see-through scenery.
double meanAlpha(const Png& p, double cx, double cy, double x0, double y0, double x1, double y1) {
  double sum = 0;
  int all = 0;
  for (double y = y0; y < y1; y += 1)
    for (double x = x0; x < x1; x += 1) {
      int px = static_cast<int>(std::floor(x - (cx - p.w / 2.0)));
      int py = static_cast<int>(std::floor((cy + p.h / 2.0) - y));
      if (px >= 0 && py >= 0 && px < p.w && py < p.h) sum += p.alphaAt(px, py) / 255.0;
      ++all;
    }
  return all ? sum / all : 0;
}

}  // namespace

// Scenery drawn above play objects leaves them in view: level 6's foreground (at (512, 120), above
// the field), level 10's front twig (at (625, 512), above the leaf the caterpillar eats), and the
// fronts, bushes and rings of the other levels below.
TEST(PicturePixels, SceneryAboveLeavesPlayObjectsInView) {
  Png front = readPng(resourcesDir() + "phase6_front.png");
  ASSERT_TRUE(front.ok);
  struct Box {
    const char* what;
    double x0, y0, x1, y1;
  };
  // Boxes of what waits under the foreground: the can (160 x 140, anchor (0.5, 0.8) at (512, 112)),
  // the bottom row of seeds (40 x 30 at y 150), the third leaf heap (120 x 80 at (171, 187)) and the
  // waiting rake (200 x 120, anchor (0.9, 0.7) at (752, 234)).
  const Box uncovered[] = {{"watering can", 432, 0, 592, 140},  {"seed at x 370", 350, 135, 390, 165},
                           {"seed at x 510", 490, 135, 530, 165}, {"seed at x 650", 630, 135, 670, 165},
                           {"third leaf heap", 111, 147, 231, 227}, {"waiting rake", 572, 150, 772, 270}};
  for (const Box& b : uncovered)
    EXPECT_EQ(clearShare(front, 512, 120, b.x0, b.y0, b.x1, b.y1), 1.0) << "phase6_front.png covers the " << b.what;

  Png twig = readPng(resourcesDir() + "Ph10_Branch_2.png");
  ASSERT_TRUE(twig.ok);
  // The leaf's 68 eating points (each checked by a 30 x 30 sprite) and the leaf itself.
  const double points[68][2] = {
      {529.0, 463.8}, {514.9, 487.8}, {494.0, 507.7}, {469.0, 519.7}, {434.0, 521.6}, {405.2, 511.7}, {382.1, 492.7},
      {369.2, 463.8}, {363.2, 427.9}, {358.3, 395.9}, {359.3, 364.0}, {359.3, 329.0}, {357.3, 297.1}, {360.2, 265.2},
      {360.2, 238.2}, {391.2, 247.2}, {431.1, 254.1}, {467.1, 254.1}, {503.1, 261.1}, {536.0, 278.1}, {568.9, 299.0},
      {588.8, 330.0}, {591.0, 364.0}, {585.0, 400.9}, {565.8, 423.9}, {548.0, 441.8}, {511.0, 438.8}, {495.0, 462.8},
      {474.1, 480.8}, {442.1, 487.8}, {415.2, 474.8}, {396.2, 447.8}, {391.2, 419.8}, {388.1, 386.9}, {382.1, 350.0},
      {386.2, 312.0}, {384.2, 281.1}, {413.1, 283.1}, {451.0, 289.1}, {482.0, 289.1}, {515.1, 299.0}, {542.0, 318.0},
      {556.9, 346.0}, {557.9, 376.9}, {544.9, 402.9}, {527.9, 421.9}, {487.0, 411.9}, {470.0, 436.9}, {445.0, 450.8},
      {421.2, 429.8}, {419.1, 394.9}, {415.2, 359.0}, {413.1, 323.0}, {442.1, 315.0}, {473.1, 320.0}, {504.1, 328.0},
      {524.0, 351.0}, {525.0, 380.9}, {501.9, 392.9}, {472.1, 386.9}, {458.0, 411.9}, {447.1, 383.9}, {443.1, 359.0},
      {444.1, 334.0}, {471.1, 347.0}, {495.0, 352.0}, {491.1, 373.0}, {468.1, 367.0}};
  int hidden = 0;
  for (const auto& pt : points)
    if (clearShare(twig, 625, 512, pt[0] - 15, pt[1] - 15, pt[0] + 15, pt[1] + 15) < 1.0) ++hidden;
  EXPECT_EQ(hidden, 0) << "Ph10_Branch_2.png covers eating points of the leaf";
  EXPECT_GT(clearShare(twig, 625, 512, 332, 213, 622, 553), 0.97) << "the leaf (290 x 340 at (477, 383))";

  // The rest of the scenery that a level draws above something the child takes, taps or watches:
  // the boxes of those things, and how much of each box the scenery must leave clear.
  struct Case {
    std::vector<Placed> over;
    const char* what;
    double x0, y0, x1, y1, minClear;
  };
  const Placed flowerBush{"FERTILISER_Flower_Bush_Front.png", 512, 100}, greenBush{"FERTILISER_Green_Bush_Front.png", 512, 55};
  const Placed binFront{"FERTILISER_DUMP_FENCE_Front_Part_2.png", 533, 232};
  const Case cases[] = {
      // Level 5: the front bushes (z 151) over the bucket (150 x 120 at (680, 80), z 140) and the
      // gate (90 x 120 at (795, 201), z 140) that the child taps.
      {{flowerBush, greenBush}, "level 5's bucket", 605, 20, 755, 140, 0.6},
      {{flowerBush, greenBush}, "level 5's gate", 750, 141, 840, 261, 1.0},
      // Level 5: the compost bin's front (z 100) over the bugs when they peep out (70 x 60, from
      // (600, 190) and (403, 260) up by 50) and over heap piece 4 (130 x 90 at (573, 217)).
      {{binFront}, "level 5's bug 1 peeping out", 565, 210, 635, 270, 1.0},
      {{binFront}, "level 5's bug 2 peeping out", 368, 280, 438, 340, 1.0},
      {{binFront}, "level 5's heap piece 4", 508, 172, 638, 262, 0.95},
      // Level 5: the hanging bush in the top-left corner (z 200) over the leaf that waits to fall
      // (60 x 50 at scale 1.2, turned by 50, at (143, 745)), up to the top of the screen.
      {{{"COMMON_BRANCH_BUSH2.png", 138, 766}}, "level 5's hanging leaf", 100, 700, 186, 768, 0.97},
      // Level 1: the sun's ring (z 300) over ray 1, which hangs from the sun's middle (715, 668)
      // down to y 518; below the face (radius 65) the ring must let most of it show.
      {{{"COMMON_SUN_4.png", 715, 668}}, "level 1's ray 1 below the sun's face", 700, 518, 730, 603, 0.75},
      // Level 2: the bush in front (z 21) over the jar (z 15, its body 160 x 200 at (874, 2) while
      // the bugs are caught) where the caught bugs lie.
      {{{"ph2_Bush.png", 512, 95}}, "level 2's jar with the caught bugs", 800, 40, 950, 102, 0.9},
      // Level 12: the workbench (z 10, drawn after it) over the picture frame the child taps.
      {{{"TOOL_ARRANGE_table.png", 511, 447}}, "level 12's picture frame", 117, 485, 267, 605, 1.0},
  };
  for (const Case& c : cases) {
    double share = clearUnder(c.over, c.x0, c.y0, c.x1, c.y1);
    EXPECT_GE(share, c.minClear) << c.over.front().name << " leaves only " << share << " of " << c.what << " clear";
  }

  // See-through scenery lies over play objects by design: the sunbeams over level 7's top view
  // (anchored at its top left, (0, 768); the pots are 260 x 260 at (212, 584) and (512, 584)) and
  // the rain under a dragged cloud of level 1 over the plants.
  Png beams = readPng(resourcesDir() + "phase7_Sun_Raises.png");
  ASSERT_TRUE(beams.ok);
  for (double x : {212.0, 512.0})
    EXPECT_LT(meanAlpha(beams, beams.w / 2.0, 768 - beams.h / 2.0, x - 130, 454, x + 130, 714), 0.3)
        << "the sunbeams hide the top-view pot at x " << x;
  Png rain = readPng(resourcesDir() + "GROW_carot_Transp.png");
  ASSERT_TRUE(rain.ok);
  EXPECT_LT(meanAlpha(rain, 0, 0, -rain.w / 2.0, -rain.h / 2.0, rain.w / 2.0, rain.h / 2.0), 0.45) << "the rain hides the plants";
}

// What a child taps or takes (touch=1 in the manifest) fills its box: the levels hit-test the
// box, and a child aims at what is drawn.
TEST(PicturePixels, TouchTargetsFillTheirBox) {
  int targets = 0;
  for (const Row& r : manifest().rows) {
    if (r.kind != Kind::Picture || r.get("touch") != "1") continue;
    ++targets;
    Png p = readPng(resourcesDir() + r.name);
    ASSERT_TRUE(p.ok) << r.name;
    size_t solid = 0;
    for (size_t i = 3; i < p.argb.size(); i += 4) solid += p.argb[i] >= 128;
    EXPECT_GT(static_cast<double>(solid) / (p.w * p.h), 0.55) << r.name << " leaves most of its tap box empty";
  }
  EXPECT_GE(targets, 33) << "the shell's buttons, cards and language buttons at least";
}
