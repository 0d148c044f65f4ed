// The game's own shape cache reads every generated body-shape file and puts the bodies the levels
// name onto Box2D bodies, with nothing reported.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "GB2ShapeCache.h"
#include "engine/events.h"

namespace {

// Feeds a table of shape files to the one shared shape cache, then builds a Box2D body from each
// named definition and measures it. The cache is emptied once and then gathers the files one after
// another, while the event history is wiped before each load so that a report can be tied to the
// file that caused it. Bodies are short-lived: one is made, given its fixtures, measured and
// destroyed before the next name is looked up.
struct Case {
  const char* file;
  std::vector<const char*> bodies;
};

const Case kFiles[] = {
    {"Veg1.plist", {"Vegitable_1"}},          {"Veg2.plist", {"Vegitable_2"}},
    {"Veg3.plist", {"Vegitable_3"}},          {"Veg4.plist", {"Vegitable_4"}},
    {"Veg5.plist", {"Vegitable_5"}},          {"plant_carrot.plist", {"carrot-with-plant"}},
    {"plant_tomato.plist", {"tomato-with-plant"}}, {"plant_onion.plist", {"onion-with-plant"}},
    {"plant_potato.plist", {"potato-with-plant"}}, {"plant_pumpkin.plist", {"pumpkin-with-plant"}},
    {"alone_carrot.plist", {"carrot-with-plant_1"}}, {"alone_tomato.plist", {"TOMATO_WASTE"}},
    {"alone_onion.plist", {"ONION_WASTE"}},   {"alone_potato.plist", {"POTATO_WASTE"}},
    {"alone_pumpkin.plist", {"PUMPKIN_WASTE"}}, {"GARBAGE_1.plist", {"garbage_1"}},
    {"GARBAGE_2.plist", {"garbage_2"}},       {"GARBAGE_3.plist", {"garbage_3"}},
    {"GARBAGE_4.plist", {"garbage_4"}},       {"GARBAGE_5.plist", {"garbage_5"}},
    {"GARBAGE_6.plist", {"garbage_6"}},       {"GARBAGE_7.plist", {"garbage_7"}},
    {"GARBAGE_8.plist", {"garbage_8"}},       {"GARBAGE_9.plist", {"garbage_9"}},
    {"GARBAGE_10.plist", {"garbage_10"}},     {"DUSTBIN_!.plist", {"GARBAGE_DUSTBIN_BACK_1"}},
    {"CREATE_TOOL.plist", {"tool"}},          {"CREATE_PAKKAD.plist", {"PAKKAD"}},
    {"CREATE_RAX.plist", {"rax"}},            {"CREATE_SHOWEL.plist", {"SHOWEL"}},
    {"CREATE_SCROODRIVER.plist", {"SCROODRIVER"}}, {"CREATE_SHOWER.plist", {"SHOWER"}},
    {"CREATE_CUTTER.plist", {"CUTTER"}},      {"Front_Land.plist", {"view_4_Front_Land"}},
};

}  // namespace

TEST(ShapeCacheReadsGeneratedFiles, EveryFileGivesItsBodiesWithoutAReport) {
  GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
  cache->clearForTests();
  b2World world(b2Vec2(0, -10));
  for (const Case& c : kFiles) {
    engine::events::clearHistory();
    cache->addShapesWithFile(c.file);
    for (const engine::events::Event& e : engine::events::history())
      EXPECT_EQ(e.details.find("Assert failed"), std::string::npos) << c.file << ": " << e.details;
    EXPECT_FLOAT_EQ(cache->getPtmRatio(), 32.0f) << c.file;
    for (const char* name : c.bodies) {
      const BodyDef* def = cache->bodyDef(name);
      // Fatal checks, because def is dereferenced from here on and a definition without fixtures
      // leaves nothing to measure.
      ASSERT_NE(def, nullptr) << c.file << " lacks body " << name;
      ASSERT_FALSE(def->fixtures.empty()) << name;
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      b2Body* body = world.CreateBody(&bd);
      cache->addFixturesToBody(body, name);
      size_t count = 0;
      float area = 0;
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        ++count;
        ASSERT_EQ(f->GetType(), b2Shape::e_polygon) << name;
        // At density 1 a polygon's mass equals its area, so the sum is the body's area with
        // overlaps counted twice.
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
      }
      // The body must hold as many fixtures as the definition lists, so none was lost or doubled
      // on the way.
      EXPECT_EQ(count, def->fixtures.size()) << name;
      EXPECT_GT(area, 0.0f) << name << " has no area";
      // Destroying the body frees its fixtures too, so no fixture pointer may be kept past this
      // point.
      world.DestroyBody(body);
    }
  }
}
