// The shape cache on small body-shape files written for each test, plus one generated file.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GB2ShapeCache.h"
#include "engine/events.h"
#include "engine/files.h"

namespace {

// Builds one fixture entry. The type is written as given, so a test can ask for an unknown one,
// and shapeKeys comes from polygons() or circle(). The three material values differ from one
// another, so a reader that mixes them up is caught.
std::string fixture(const std::string& type, const std::string& shapeKeys, const std::string& friction = "0.5",
                    const std::string& extra = "")
{
    return "<dict>"
           "<key>filter_categoryBits</key><integer>65537</integer>"
           "<key>filter_maskBits</key><integer>65535</integer>"
           "<key>filter_groupIndex</key><integer>-1</integer>"
           "<key>friction</key><real>" + friction + "</real>"
           "<key>density</key><real>2.5</real>"
           "<key>restitution</key><real>0.25</real>"
           "<key>isSensor</key><integer>1</integer>"
           "<key>fixture_type</key><string>" + type + "</string>" +
           extra + shapeKeys + "</dict>";
}

// Joins points into one polygon array. The strings are not checked, which lets tests pass
// malformed points, and an empty list gives an empty array.
std::string polygon(const std::vector<std::string>& points)
{
    std::string out = "<array>";
    for (const std::string& p : points) out += "<string>" + p + "</string>";
    return out + "</array>";
}

// Wraps arrays already built by polygon() in the key a fixture expects. One fixture entry may hold
// several polygons, and each usable one becomes a Box2D fixture of its own.
std::string polygons(const std::vector<std::string>& each)
{
    std::string out = "<key>polygons</key><array>";
    for (const std::string& p : each) out += p;
    return out + "</array>";
}

// 64 by 32 in file units, which is 2 by 1 in the Box2D world at the default ratio of 32.
const std::string kSquare = polygon({"{0,0}", "{64,0}", "{64,32}", "{0,32}"});

// Radius and position are in file units like the polygon points, so they too are divided by the
// ratio on reading.
std::string circle(const std::string& radius, const std::string& position)
{
    return "<key>circle</key><dict><key>radius</key><real>" + radius + "</real><key>position</key><string>" +
           position + "</string></dict>";
}

// With withFixturesKey false the key is left out altogether, while an empty fixtures string gives
// a key with an empty array. BodyWithoutFixturesIsStoredEmpty needs both forms.
std::string body(const std::string& name, const std::string& fixtures, bool withFixturesKey = true)
{
    // The spaces inside the braces are deliberate input: the reader must still get 0.25 and 0.75
    // from them.
    return "<key>" + name + "</key><dict><key>anchorpoint</key><string>{ 0.25 , 0.75 }</string>" +
           (withFixturesKey ? "<key>fixtures</key><array>" + fixtures + "</array>" : std::string()) + "</dict>";
}

// Wraps the bodies in a whole property list. Format and ratio are strings rather than numbers, so
// that a test can write a ratio such as "abc".
std::string document(const std::string& bodies, const std::string& format = "1", const std::string& ratio = "32")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\"><dict>"
           "<key>metadata</key><dict><key>format</key><integer>" + format +
           "</integer><key>ptm_ratio</key><real>" + ratio + "</real></dict>"
           "<key>bodies</key><dict>" + bodies + "</dict></dict></plist>\n";
}

// Gives a test its own temporary folder, an empty cache and an empty event history. The cache
// reports faults as log events, and the tests read the outcome from there.
class ShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tb-shapes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The cache is one shared object that outlives the test, so bodies of an earlier test
        // would otherwise still be found.
        cache().clearForTests();
        engine::events::clearHistory();
    }
    void TearDown() override
    {
        // Emptied here too, so that tests of other suites in the same process do not meet these
        // bodies.
        cache().clearForTests();
        std::filesystem::remove_all(dir_);
    }

    static GB2ShapeCache& cache() { return *GB2ShapeCache::sharedGB2ShapeCache(); }

    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = dir_ + "/" + name;
        // The stream is a temporary that flushes and closes at the end of this statement, so the
        // file is complete before the cache opens the returned path. An existing file of that name
        // is overwritten.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::vector<std::string> logs()
    {
        std::vector<std::string> out;
        for (const auto& e : engine::events::history()) {
            if (e.kind == engine::events::Kind::Log) out.push_back(e.details);
        }
        return out;
    }
    // Counts lines equal to the whole text, so that a test can ask for one particular report
    // exactly once.
    static int logged(const std::string& line)
    {
        auto l = logs();
        return static_cast<int>(std::count(l.begin(), l.end(), line));
    }
    // Counts reports whatever their wording. Zero means a file was read without complaint.
    static int assertLines()
    {
        auto l = logs();
        return static_cast<int>(std::count_if(l.begin(), l.end(), [](const std::string& s) {
            // Starting rfind at position 0 makes it a prefix test: the words further along a line
            // do not count.
            return s.rfind("Assert failed: ", 0) == 0;
        }));
    }

    // A dynamic body in a fresh world, with the cached fixtures of `name`.
    b2Body* makeBody(b2World& world, const std::string& name)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* b = world.CreateBody(&def);
        cache().addFixturesToBody(b, name);
        return b;
    }

    static std::vector<b2Fixture*> fixturesOf(b2Body* b)
    {
        std::vector<b2Fixture*> out;
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) out.push_back(f);
        return out;
    }

    // Looks for the vertex at any index, because Box2D may reorder the points when it builds the
    // convex hull.
    static bool hasVertex(const b2PolygonShape& shape, float x, float y)
    {
        for (int i = 0; i < shape.m_count; ++i) {
            if (std::abs(shape.m_vertices[i].x - x) < 1e-5f && std::abs(shape.m_vertices[i].y - y) < 1e-5f) return true;
        }
        return false;
    }

    std::string dir_;
};

TEST_F(ShapeCacheTest, ThreePolygonsGiveThreeFixturesSharingTheirMaterialAndFilter)
{
    const std::string tri1 = polygon({"{0,0}", "{32,0}", "{0,32}"});
    // In world units this triangle is (2, 1), (3, 1), (2, 2). Neither of the other two shapes has
    // a corner at (3, 1), so that vertex identifies it.
    const std::string tri2 = polygon({"{64,32}", "{96,32}", "{64,64}"});
    cache().addShapesWithFile(write("veg.plist", document(body("Veg", fixture("POLYGON", polygons({kSquare, tri1, tri2}))))));
    EXPECT_EQ(assertLines(), 0);

    b2World world(b2Vec2(0.0f, -10.0f));
    b2Body* b = makeBody(world, "Veg");
    std::vector<b2Fixture*> fixtures = fixturesOf(b);
    // Must stop the test on failure, since fixtures[0] and fixtures[2] are read below.
    ASSERT_EQ(fixtures.size(), 3u);
    for (b2Fixture* f : fixtures) {
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 2.5f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.25f);
        EXPECT_TRUE(f->IsSensor());
        EXPECT_EQ(f->GetFilterData().categoryBits, 1u);      // 65537 truncated to 16 bits
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFFu);
        EXPECT_EQ(f->GetFilterData().groupIndex, -1);
        EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
    }
    // With a ratio of 32 the point (64, 32) is the vertex (2, 1); the three appear in file order
    // (Box2D lists the newest fixture first).
    auto* square = static_cast<b2PolygonShape*>(fixtures[2]->GetShape());
    EXPECT_EQ(square->m_count, 4);
    EXPECT_TRUE(hasVertex(*square, 2.0f, 1.0f));
    // 96 / 32 = 3 and 32 / 32 = 1, a corner of the last polygon in the file.
    EXPECT_TRUE(hasVertex(*static_cast<b2PolygonShape*>(fixtures[0]->GetShape()), 3.0f, 1.0f));

    const BodyDef* def = cache().bodyDef("Veg");
    ASSERT_NE(def, nullptr);
    EXPECT_FLOAT_EQ(def->anchorPoint.x, 0.25f);
    EXPECT_FLOAT_EQ(def->anchorPoint.y, 0.75f);
    EXPECT_FLOAT_EQ(cache().getPtmRatio(), 32.0f);
}

TEST_F(ShapeCacheTest, CircleIsScaledByTheRatioAndOneBodyDefFitsManyBodies)
{
    // At the ratio of 32 the radius 16 becomes 0.5 and the centre (32, -64) becomes (1, -2).
    cache().addShapesWithFile(write("ball.plist", document(body("Ball", fixture("CIRCLE", circle("16", "{32,-64}"))))));
    b2World world(b2Vec2(0.0f, 0.0f));
    // The second round takes the same cached definition again. It would fail if the first body had
    // used the shape up or if the ratio were applied a second time.
    for (int i = 0; i < 2; ++i) {
        b2Body* b = makeBody(world, "Ball");
        std::vector<b2Fixture*> fixtures = fixturesOf(b);
        ASSERT_EQ(fixtures.size(), 1u);
        auto* shape = static_cast<b2CircleShape*>(fixtures[0]->GetShape());
        EXPECT_FLOAT_EQ(shape->m_radius, 0.5f);
        EXPECT_FLOAT_EQ(shape->m_p.x, 1.0f);
        EXPECT_FLOAT_EQ(shape->m_p.y, -2.0f);
    }
}

TEST_F(ShapeCacheTest, CallbackValueIsReadAndDefaultsToZero)
{
    // The friction repeats its default only because the extra keys are the argument after it.
    const std::string withValue = fixture("POLYGON", polygons({kSquare}), "0.5", "<key>userdataCbValue</key><integer>7</integer>");
    cache().addShapesWithFile(write("cb.plist", document(body("With", withValue) + body("Without", fixture("POLYGON", polygons({kSquare}))))));
    ASSERT_NE(cache().bodyDef("With"), nullptr);
    ASSERT_NE(cache().bodyDef("Without"), nullptr);
    // at() throws when there is no fixture, so a missing one fails the test instead of reading
    // past the end.
    EXPECT_EQ(cache().bodyDef("With")->fixtures.at(0).callbackValue, 7);
    EXPECT_EQ(cache().bodyDef("Without")->fixtures.at(0).callbackValue, 0);
}

TEST_F(ShapeCacheTest, MissingFileIsReportedAndAddsNothing)
{
    cache().addShapesWithFile(dir_ + "/no such shapes.plist");
    EXPECT_EQ(logged("Assert failed: Shape-file not found"), 1);
    EXPECT_EQ(cache().bodyCount(), 0u);
}

TEST_F(ShapeCacheTest, EmptyFilesAreReportedAndAddNothing)
{
    // Three ways of holding nothing: no bytes, a valid list with an empty dictionary, and text
    // that is no XML. They must give the same report.
    for (const std::string& text : {std::string(), std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"),
                                    std::string("this is not a property list")}) {
        // Without this the reports of the earlier texts would add up and the count of 1 would hold
        // only for the first.
        engine::events::clearHistory();
        cache().addShapesWithFile(write("empty.plist", text));
        EXPECT_EQ(logged("Assert failed: plist file empty or not existing"), 1) << "file: " << text;
        EXPECT_EQ(cache().bodyCount(), 0u);
    }
}

TEST_F(ShapeCacheTest, OtherFormatIsReportedAndStillRead)
{
    // An unknown format only draws a report and the bodies are still stored, unlike a bad ratio,
    // which refuses the whole file.
    cache().addShapesWithFile(write("f2.plist", document(body("Veg", fixture("POLYGON", polygons({kSquare}))), "2")));
    EXPECT_EQ(logged("Assert failed: Format not supported"), 1);
    ASSERT_NE(cache().bodyDef("Veg"), nullptr);
    EXPECT_EQ(cache().bodyDef("Veg")->fixtures.size(), 1u);
}

TEST_F(ShapeCacheTest, BadPolygonsAreSkippedAndTheGoodOnesKept)
{
    struct Case { const char* what; std::string points; };
    // Box2D polygons take three to eight points, so two and nine lie just outside the range. The
    // others have no area, hold text that is not a point, or hold nothing.
    const std::vector<Case> cases = {
        {"two points", polygon({"{0,0}", "{32,0}"})},
        {"nine points", polygon({"{0,0}", "{10,0}", "{20,2}", "{30,6}", "{40,12}", "{40,30}", "{30,40}", "{10,40}", "{0,30}"})},
        {"no area: on one line", polygon({"{0,0}", "{32,32}", "{64,64}"})},
        {"no area: one point thrice", polygon({"{5,5}", "{5,5}", "{5,5}"})},
        {"not a point", polygon({"{0,0}", "{32,0}", "thirty-two"})},
        {"empty", polygon({})},
    };
    for (const Case& c : cases) {
        engine::events::clearHistory();
        // The bad polygon stands between two good ones, so the count of 2 shows that reading goes
        // on after it. Stopping at the fault would leave only one.
        cache().addShapesWithFile(write("bad.plist", document(body("Veg", fixture("POLYGON", polygons({kSquare, c.points, kSquare}))))));
        EXPECT_EQ(assertLines(), 1) << c.what;
        ASSERT_NE(cache().bodyDef("Veg"), nullptr) << c.what;
        EXPECT_EQ(cache().bodyDef("Veg")->fixtures.size(), 2u) << c.what;
        b2World world(b2Vec2(0.0f, -10.0f));
        // Creates real fixtures from what was kept, so the stored shapes are also tried in Box2D
        // itself.
        EXPECT_EQ(fixturesOf(makeBody(world, "Veg")).size(), 2u) << c.what;
    }
}

TEST_F(ShapeCacheTest, EightPointsAreAccepted)
{
    // Eight is the largest number of points accepted. The corners are convex and well apart, so
    // Box2D has no reason to merge or drop one and the count must stay 8.
    const std::string octagon = polygon({"{0,10}", "{10,0}", "{20,0}", "{30,10}", "{30,20}", "{20,30}", "{10,30}", "{0,20}"});
    cache().addShapesWithFile(write("oct.plist", document(body("Oct", fixture("POLYGON", polygons({octagon}))))));
    EXPECT_EQ(assertLines(), 0);
    ASSERT_NE(cache().bodyDef("Oct"), nullptr);
    auto* shape = static_cast<const b2PolygonShape*>(cache().bodyDef("Oct")->fixtures.at(0).shape.get());
    EXPECT_EQ(shape->m_count, 8);
}

TEST_F(ShapeCacheTest, FileWithoutUsableRatioIsRefusedWhole)
{
    // Coordinates are divided by the ratio, so zero, a negative number and text that is no number
    // are equally useless.
    for (const std::string& ratio : {std::string("0"), std::string("-32"), std::string("abc")}) {
        engine::events::clearHistory();
        cache().addShapesWithFile(write("r.plist", document(body("Veg", fixture("POLYGON", polygons({kSquare}))), "1", ratio)));
        EXPECT_EQ(assertLines(), 1) << "ratio " << ratio;
        EXPECT_EQ(cache().bodyDef("Veg"), nullptr) << "ratio " << ratio;
    }
    engine::events::clearHistory();
    // Written out by hand because document() always adds the metadata.
    cache().addShapesWithFile(write("nometa.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>bodies</key><dict>" +
        body("Veg", fixture("POLYGON", polygons({kSquare}))) + "</dict></dict></plist>"));
    EXPECT_EQ(cache().bodyDef("Veg"), nullptr);
    // Only a lower bound, since both format and ratio are absent here and more than one report may
    // follow.
    EXPECT_GE(assertLines(), 1);
}

TEST_F(ShapeCacheTest, UnknownFixtureTypeIsSkippedAndTheOthersRead)
{
    // The middle fixture has a valid polygon, so its type is the only reason to skip it. The
    // circle then moves up from third place to index 1.
    const std::string fixtures = fixture("POLYGON", polygons({kSquare})) + fixture("EDGE", polygons({kSquare})) +
                                 fixture("CIRCLE", circle("16", "{0,0}"));
    cache().addShapesWithFile(write("t.plist", document(body("Veg", fixtures))));
    EXPECT_EQ(logged("Assert failed: Unknown fixtureType"), 1);
    ASSERT_NE(cache().bodyDef("Veg"), nullptr);
    ASSERT_EQ(cache().bodyDef("Veg")->fixtures.size(), 2u);
    EXPECT_EQ(cache().bodyDef("Veg")->fixtures[1].shape->GetType(), b2Shape::e_circle);
}

TEST_F(ShapeCacheTest, FixtureLackingARequiredKeyIsSkipped)
{
    std::string lacking = fixture("POLYGON", polygons({kSquare}));
    const std::string density = "<key>density</key><real>2.5</real>";
    // The text must match what fixture() writes, character for character. If it is not found,
    // erase throws and the test fails, so a change in the helper cannot quietly turn this into a
    // test of a complete fixture.
    lacking.erase(lacking.find(density), density.size());
    cache().addShapesWithFile(write("k.plist", document(body("Veg", lacking + fixture("CIRCLE", circle("16", "{0,0}"))))));
    // The one report belongs to the polygon without density; the circle after it is still read.
    EXPECT_EQ(assertLines(), 1);
    ASSERT_NE(cache().bodyDef("Veg"), nullptr);
    EXPECT_EQ(cache().bodyDef("Veg")->fixtures.size(), 1u);
}

TEST_F(ShapeCacheTest, UnknownBodyNameIsReportedAndCreatesNothing)
{
    cache().addShapesWithFile(write("veg.plist", document(body("Veg", fixture("POLYGON", polygons({kSquare}))))));
    engine::events::clearHistory();
    b2World world(b2Vec2(0.0f, -10.0f));
    b2Body* b = makeBody(world, "Vegitable_9");
    EXPECT_TRUE(fixturesOf(b).empty());
    EXPECT_EQ(assertLines(), 1);
    // A null body is reported even though the name is known. The history was not cleared in
    // between, so the total rises from 1 to 2.
    cache().addFixturesToBody(nullptr, "Veg");
    EXPECT_EQ(assertLines(), 2);
}

TEST_F(ShapeCacheTest, BodyWithoutFixturesIsStoredEmpty)
{
    // A missing fixtures key and an empty array are both allowed and draw no report.
    cache().addShapesWithFile(write("e.plist", document(body("Bare", "", false) + body("Empty", ""))));
    EXPECT_EQ(assertLines(), 0);
    ASSERT_NE(cache().bodyDef("Bare"), nullptr);
    ASSERT_NE(cache().bodyDef("Empty"), nullptr);
    b2World world(b2Vec2(0.0f, -10.0f));
    EXPECT_TRUE(fixturesOf(makeBody(world, "Bare")).empty());
    // Still zero after adding the fixtures: a stored body without any is not treated like an
    // unknown name.
    EXPECT_EQ(assertLines(), 0);
}

TEST_F(ShapeCacheTest, LaterFileReplacesABodyOfTheSameName)
{
    cache().addShapesWithFile(write("a.plist", document(body("Veg", fixture("POLYGON", polygons({kSquare}), "0.1")) +
                                                        body("OnlyInA", fixture("POLYGON", polygons({kSquare}))))));
    // Friction and fixture count both tell the files apart. Two fixtures at 0.9 mean replacement,
    // whereas appending to the old body would give three.
    cache().addShapesWithFile(write("b.plist", document(body("Veg", fixture("POLYGON", polygons({kSquare, kSquare}), "0.9")))));
    ASSERT_NE(cache().bodyDef("Veg"), nullptr);
    EXPECT_EQ(cache().bodyDef("Veg")->fixtures.size(), 2u);
    EXPECT_FLOAT_EQ(cache().bodyDef("Veg")->fixtures[0].fixture.friction, 0.9f);
    EXPECT_NE(cache().bodyDef("OnlyInA"), nullptr);
    // Reading the same file again (as levels do at every spawn) keeps one definition per name.
    for (int i = 0; i < 50; ++i) {
        cache().addShapesWithFile(dir_ + "/b.plist");
    }
    // The two are Veg and OnlyInA. Reading a file again neither adds copies nor removes bodies
    // that came from another file.
    EXPECT_EQ(cache().bodyCount(), 2u);
}

TEST_F(ShapeCacheTest, GeneratedVegetableFileLoads)
{
    // The lookup gives an empty path for a file that does not exist. The test is then skipped,
    // since the generated resources need not be there.
    if (engine::FileUtils::get().fullPathFor("Veg1.plist").empty()) {
        GTEST_SKIP() << "no generated Veg1.plist in the resources folder";
    }
    cache().addShapesWithFile("Veg1.plist");
    EXPECT_EQ(assertLines(), 0);
    // The body's name inside the file differs from the file name, and lookups need the spelling
    // used here.
    ASSERT_NE(cache().bodyDef("Vegitable_1"), nullptr);
    b2World world(b2Vec2(0.0f, -15.0f));
    EXPECT_FALSE(fixturesOf(makeBody(world, "Vegitable_1")).empty());
}

}  // namespace

namespace {

// Every body-shape file the levels load, when the build generated it, reads without a report.
TEST_F(ShapeCacheTest, EveryGeneratedShapeFileReadsCleanly)
{
    // The names come to 34: 5 vegetables, 10 plants, 10 pieces of garbage, 7 tools and 2 single
    // files.
    std::vector<std::string> files;
    for (int i = 1; i <= 5; ++i) files.push_back("Veg" + std::to_string(i) + ".plist");
    for (const char* v : {"carrot", "onion", "potato", "pumpkin", "tomato"}) {
        files.push_back(std::string("plant_") + v + ".plist");
        files.push_back(std::string("alone_") + v + ".plist");
    }
    for (int i = 1; i <= 10; ++i) files.push_back("GARBAGE_" + std::to_string(i) + ".plist");
    for (const char* t : {"TOOL", "PAKKAD", "RAX", "SHOWEL", "SCROODRIVER", "SHOWER", "CUTTER"}) {
        files.push_back(std::string("CREATE_") + t + ".plist");
    }
    files.push_back("DUSTBIN_!.plist");
    files.push_back("Front_Land.plist");
    int found = 0;
    for (const std::string& file : files) {
        // Absent files are passed over one by one, so a partly generated set is still tested as
        // far as it goes.
        if (engine::FileUtils::get().fullPathFor(file).empty()) continue;
        ++found;
        engine::events::clearHistory();
        // Emptied for each file, so the body count further down can only come from the file just
        // read.
        cache().clearForTests();
        cache().addShapesWithFile(file);
        EXPECT_EQ(assertLines(), 0) << file;
        EXPECT_GT(cache().bodyCount(), 0u) << file << " holds no body";
    }
    // Shown as skipped rather than passed, because nothing was checked when no file was found.
    if (found == 0) GTEST_SKIP() << "no generated shape files";
}

}  // namespace
