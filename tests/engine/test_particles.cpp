// Particle systems: emission rate, stop vs reset, durations, position types, setters,
// determinism, auto-remove, and missing or broken files.
#include <gtest/gtest.h>

#include <ostream>

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/events.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/plist.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "tests/support/case_names.h"

using namespace engine;

namespace {

// Drives particle systems by hand in fixed steps of 1/60 s and checks their counts, positions,
// sizes and state against values worked out on paper. A test takes the settings from stillKeys,
// changes a few, builds a system through make and advances it with frames; the file tests write a
// plist to a temporary directory and load it by path. The fixture seeds the shared random
// generator before each test and gives it back afterwards, so a run repeats exactly. Time passes
// only through update calls, so 60 steps count as one second whatever the real clock says.
constexpr float kFrame = 1.0f / 60.0f;
using Keys = std::map<std::string, std::string>;

// A still, grey, gravity-type system: particles stay where they are emitted unless a test
// changes a key.
Keys stillKeys() {
    // With 50 particles of 5 s each the system emits 10 per second. Variances that matter to a
    // test are set to 0 here or by the test itself, and speed and gravity are 0, so a particle
    // keeps its emission point. Duration -1 means no end.
    return {{"maxParticles", "50"},
            {"duration", "-1"},
            {"particleLifespan", "5"},
            {"particleLifespanVariance", "0"},
            {"emitterType", "0"},
            {"speed", "0"},
            {"gravityx", "0"},
            {"gravityy", "0"},
            {"startParticleSize", "8"},
            {"finishParticleSize", "8"},
            {"startColorRed", "0.5"},
            {"startColorGreen", "0.5"},
            {"startColorBlue", "0.5"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "0.5"},
            {"finishColorGreen", "0.5"},
            {"finishColorBlue", "0.5"},
            {"finishColorAlpha", "1"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "1"}};
}

// Each value goes in as text, numbers too, just as xmlPlist writes them, so both routes make the
// loader parse the same strings.
PlistValue dictOf(const Keys& keys) {
    PlistValue d = PlistValue::makeDict();
    for (const auto& [k, v] : keys) d.set(k, PlistValue::makeText(v));
    return d;
}

// Keys and values are pasted in without XML escaping, so they must not contain characters such as
// & or <.
std::string xmlPlist(const Keys& keys) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : keys) s += "<key>" + k + "</key><string>" + v + "</string>\n";
    return s + "</dict>\n</plist>\n";
}

// Shared set-up for the plain and the parameterised tests. Files made through writeFile are
// remembered in files, because the directory can only be removed once it is empty.
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed seed, so that tests with a random variance see the same draws on each run. A test
        // that needs other draws seeds again.
        seedRandom(12345);
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/e1b-particles-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        // Frees autoreleased objects while the test's random generator and files are still in
        // place.
        AutoreleasePool::drain();
        // The generator is global: without this the fixed seed would leak into tests that run
        // later in the same process.
        useSystemRandom();
        // Files go first, since rmdir fails on a directory that still has entries.
        for (const auto& f : files) std::remove(f.c_str());
        rmdir(dir.c_str());
    }
    // Returns the full path, which is also the name the loader and the event history see.
    std::string writeFile(const std::string& name, const std::string& content) {
        const std::string path = dir + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a test loads it. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << content;
        files.push_back(path);
        return path;
    }
    // Builds straight from a dictionary; "test.plist" only serves as the name that the system
    // reports later. The result is a raw pointer, so callers hold it in a RefPtr or hand it to a
    // parent.
    ParticleSystem* make(const Keys& keys) {
        return ParticleSystem::createWithDictionary(dictOf(keys), "test.plist");
    }
    // Calls update directly, with no scheduler or scene: n frames are n/60 s, so 30 frames are
    // half a second.
    static void frames(ParticleSystem* s, int n) {
        for (int i = 0; i < n; ++i) s->update(kFrame);
    }
    // Counts Missing events whose details equal the name exactly, so a test must pass the same
    // string it loaded with.
    static int missingCount(const std::string& name) {
        int n = 0;
        for (const auto& e : events::history())
            if (e.kind == events::Kind::Missing && e.details == name) ++n;
        return n;
    }
    std::string dir;
    std::vector<std::string> files;
};

// 50 / 5 s = 10 per second: about 10 particles after 60 frames and 30 after 180. None has died by
// then, as each lives 5 s. The tolerance of 1 covers a particle that falls just before or after
// the last frame.
TEST_F(Particles, EmissionRateIsMaxParticlesOverLifespan) {
    RefPtr<ParticleSystem> s = make(stillKeys());  // 50 particles, 5 s
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 10.0f);
    frames(s.get(), 60);
    EXPECT_NEAR(static_cast<double>(s->getParticleCount()), 10.0, 1.0);
    frames(s.get(), 120);
    EXPECT_NEAR(static_cast<double>(s->getParticleCount()), 30.0, 1.0);
}

// 20 particles of 1 s give 20 per second, so births and deaths balance right at the limit. The 300
// frames cover five lifetimes, enough to fill the system and keep it full.
TEST_F(Particles, NeverMoreThanMaxParticles) {
    Keys k = stillKeys();
    k["maxParticles"] = "20";
    k["particleLifespan"] = "1";
    RefPtr<ParticleSystem> s = make(k);
    size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        s->update(kFrame);
        most = std::max(most, s->getParticleCount());
    }
    EXPECT_EQ(most, 20u);
    // One step of 5 s would be due 100 particles at this rate; the cap must hold inside a single
    // update too.
    s->update(5.0f);  // a long hitch cannot overfill either
    EXPECT_LE(s->getParticleCount(), 20u);
}

// Stopping ends emission only. At 50 per second, 30 frames leave about 25 living particles, which
// then age out.
TEST_F(Particles, StopLetsLivingParticlesFinish) {
    Keys k = stillKeys();
    k["particleLifespan"] = "1";
    RefPtr<ParticleSystem> s = make(k);
    frames(s.get(), 30);
    const size_t living = s->getParticleCount();
    ASSERT_GT(living, 0u);
    s->stopSystem();
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), living);  // nobody dies of the stop
    frames(s.get(), 10);
    EXPECT_LE(s->getParticleCount(), living);  // and nobody new comes
    // 10 + 60 frames after the stop are more than the 1 s lifespan, so even the youngest particle
    // is gone. Only then does isRunningSystem turn false, while isActive did so at the stop.
    frames(s.get(), 60);
    EXPECT_EQ(s->getParticleCount(), 0u);
    EXPECT_FALSE(s->isRunningSystem());
}

// Unlike a stop, a reset drops the living particles at once and turns emission back on, so the
// count starts again from 0.
TEST_F(Particles, ResetKillsEveryParticleAndEmitsAgain) {
    RefPtr<ParticleSystem> s = make(stillKeys());
    frames(s.get(), 60);
    s->stopSystem();
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 0u);
    frames(s.get(), 61);
    EXPECT_NEAR(static_cast<double>(s->getParticleCount()), 10.0, 1.0);
}

// No update runs between creation and the stop, so not even a first particle may appear.
TEST_F(Particles, CreatedStoppedEmitsNothing) {
    RefPtr<ParticleSystem> s = make(stillKeys());
    s->stopSystem();
    frames(s.get(), 120);
    EXPECT_EQ(s->getParticleCount(), 0u);
}

// The duration is text because it goes into the settings unchanged; frames is the number of 1/60 s
// steps before activity is checked.
struct DurationCase {
    const char* duration;
    int frames;
    bool activeAfter;
};

// Test names show the case, not its bytes.
void PrintTo(const DurationCase& c, std::ostream* os) { *os << "duration " << c.duration << " after " << c.frames << " frames"; }

class Durations : public Particles, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(Durations, FiniteDurationsRunOut) {
    Keys k = stillKeys();
    k["duration"] = GetParam().duration;
    RefPtr<ParticleSystem> s = make(k);
    frames(s.get(), GetParam().frames);
    EXPECT_EQ(s->isActive(), GetParam().activeAfter);
}

// Each finite duration is tried a few frames on either side of its end, so rounding in the summed
// steps cannot decide the result: 0.5 s is 30 frames, tried at 25 and 35; 2 s is 120, tried at 110
// and 130. The endless one runs for 100 s.
INSTANTIATE_TEST_SUITE_P(ParticleCases, Durations,
                         ::testing::Values(DurationCase{"-1", 6000, true},
                                           DurationCase{"0.5", 25, true},
                                           DurationCase{"0.5", 35, false},
                                           DurationCase{"2", 110, true},
                                           DurationCase{"2", 130, false}),
                         tbtest::PrintedName());

// World position of each particle.
std::vector<Vec2> worldPositions(const ParticleSystem* s) {
    // Goes through the node's own space first, so the position type is accounted for before the
    // node's transform is applied.
    std::vector<Vec2> out;
    for (const auto& p : s->getParticles())
        out.push_back(s->convertToWorldSpace(s->particlePositionInNode(p)));
    return out;
}

// One move of either the system or its parent, and whether particles already emitted go along with
// it.
struct PositionCase {
    const char* name;
    ParticleSystem::PositionType type;
    bool moveParent;  // else the system itself moves
    bool particlesFollow;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class PositionTypes : public Particles, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTypes, EmittedParticlesFollowOrStay) {
    const PositionCase& c = GetParam();
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    RefPtr<ParticleSystem> s = make(stillKeys());
    s->setPosition(10, 20);
    s->setPositionType(c.type);
    parent->addChild(s.get());
    frames(s.get(), 30);
    const std::vector<Vec2> before = worldPositions(s.get());
    ASSERT_FALSE(before.empty());
    // Parent at (100, 100) plus system at (10, 20) gives (110, 120); with no speed each particle
    // sits exactly there.
    for (const Vec2& p : before) EXPECT_EQ(p, Vec2(110, 120));
    // Both branches shift by 200 in x alone, so one expected offset serves all cases. No update
    // follows: the positions must come out right from the new transforms by themselves.
    if (c.moveParent) {
        parent->setPosition(300, 100);
    } else {
        s->setPosition(210, 20);
    }
    const std::vector<Vec2> after = worldPositions(s.get());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        const Vec2 expected = c.particlesFollow ? before[i] + Vec2(200, 0) : before[i];
        EXPECT_NEAR(after[i].x, expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(after[i].y, expected.y, 1e-3f) << c.name;
    }
}

// Grouped particles follow both moves and Free ones neither. Relative ones tell the two apart:
// they go with the parent but stay behind when the system itself moves.
INSTANTIATE_TEST_SUITE_P(
    ParticleCases, PositionTypes,
    ::testing::Values(
        PositionCase{"GroupedSystemMoves", ParticleSystem::PositionType::Grouped, false, true},
        PositionCase{"GroupedParentMoves", ParticleSystem::PositionType::Grouped, true, true},
        PositionCase{"FreeSystemMoves", ParticleSystem::PositionType::Free, false, false},
        PositionCase{"FreeParentMoves", ParticleSystem::PositionType::Free, true, false},
        PositionCase{"RelativeSystemMoves", ParticleSystem::PositionType::Relative, false, false},
        PositionCase{"RelativeParentMoves", ParticleSystem::PositionType::Relative, true, true}),
    [](const ::testing::TestParamInfo<PositionCase>& i) { return std::string(i.param.name); });

// Staying put in the world means the node-space position must cancel the node's scale as well as
// its move. Scaling x alone shows an axis that is mixed up or left out; the tolerance absorbs
// rounding from undoing the 0.7.
TEST_F(Particles, FreeParticlesStayPutWhenTheSystemIsScaled) {
    RefPtr<ParticleSystem> s = make(stillKeys());
    s->setPosition(50, 50);
    frames(s.get(), 30);
    const std::vector<Vec2> before = worldPositions(s.get());
    s->setScaleX(0.7f);
    s->setPosition(400, 50);
    const std::vector<Vec2> after = worldPositions(s.get());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3f);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-3f);
    }
}

// The settings name no position type, so this is the value a new system starts with.
TEST_F(Particles, DefaultPositionTypeIsFree) {
    RefPtr<ParticleSystem> s = make(stillKeys());
    EXPECT_EQ(s->getPositionType(), ParticleSystem::PositionType::Free);
}

// The setters replace the size 8 from the settings before the first update, so each particle is
// born with 3 and, with equal ends and no variance, keeps it.
TEST_F(Particles, SizeSettersApplyToNewParticles) {
    RefPtr<ParticleSystem> s = make(stillKeys());
    s->setStartSize(3);
    s->setStartSizeVar(0);
    s->setEndSize(3);
    s->setEndSizeVar(0);
    frames(s.get(), 120);
    for (const auto& p : s->getParticles()) EXPECT_FLOAT_EQ(p.size, 3.0f);
}

// A start size of 0 with variance 10 may draw below zero, yet a particle must start between 0 and
// 10. From there the size runs in a straight line to 18.
TEST_F(Particles, ParticlesGrowFromStartToEndOverTheirLife) {
    Keys k = stillKeys();
    k["particleLifespan"] = "2";
    // 1 particle / 2 s is a rate of 0.5 per second, so the first one takes a while; the loop below
    // waits for it instead of counting frames.
    k["maxParticles"] = "1";  // one particle, emitted at 2 s intervals
    RefPtr<ParticleSystem> s = make(k);
    s->setStartSize(0);
    s->setStartSizeVar(10);
    s->setEndSize(18);
    s->setEndSizeVar(0);
    frames(s.get(), 1);
    while (s->getParticleCount() == 0) s->update(kFrame);
    const float start = s->getParticles()[0].size;
    EXPECT_GE(start, 0.0f);
    EXPECT_LE(start, 10.0f);
    // The particle lives 120 frames and the system holds just one, so index 0 is still the same
    // particle. A start of 4 gives (4 + 18) / 2 = 11 here. Size changes by at most 18 / 120 = 0.15
    // a frame, so 0.3 allows for two frames.
    frames(s.get(), 60);  // half its life
    EXPECT_NEAR(s->getParticles()[0].size, (start + 18.0f) / 2.0f, 0.3f);
}

// A finish size of -1 is a marker for "same as the start", not a size to shrink towards.
TEST_F(Particles, EndSizeMinusOneKeepsTheStartSize) {
    Keys k = stillKeys();
    k["startParticleSize"] = "12";
    k["finishParticleSize"] = "-1";
    RefPtr<ParticleSystem> s = make(k);
    frames(s.get(), 120);
    ASSERT_GT(s->getParticleCount(), 0u);
    for (const auto& p : s->getParticles()) EXPECT_FLOAT_EQ(p.size, 12.0f);
}

// Without gravity the velocity stays as it was at birth, so it can be read at any later frame. 12
// frames at 10 per second are enough for a first particle.
TEST_F(Particles, SpeedSetterSetsTheInitialVelocity) {
    Keys k = stillKeys();
    k["angle"] = "90";
    RefPtr<ParticleSystem> s = make(k);
    s->setSpeed(110);
    s->setSpeedVar(0);
    frames(s.get(), 12);
    ASSERT_GT(s->getParticleCount(), 0u);
    for (const auto& p : s->getParticles()) {
        EXPECT_NEAR(p.dir.length(), 110.0f, 1e-2f);
        EXPECT_NEAR(p.dir.x, 0.0f, 1e-2f);  // angle 90: straight up
    }
}

TEST_F(Particles, GravityPullsParticles) {
    Keys k = stillKeys();
    k["gravityy"] = "-100";
    k["maxParticles"] = "5";
    RefPtr<ParticleSystem> s = make(k);
    while (s->getParticleCount() == 0) s->update(kFrame);
    // The drop is measured from here, as the particle may already have moved in the frame it was
    // born.
    const float y0 = s->getParticles()[0].pos.y;
    frames(s.get(), 60);
    // About g t^2 / 2 = 50 units down after one second (frame steps land a little further).
    EXPECT_NEAR(s->getParticles()[0].pos.y - y0, -50.0f, 4.0f);
}

// The radius shrinks evenly from 100 to 0 in 2 s, so it is 50 after 60 frames. Rotation turns the
// particle without changing its distance, which is why only the length is checked. One frame is
// worth about 0.83, within the tolerance of 1.
TEST_F(Particles, RadiusModeCirclesInTowardsTheMinimumRadius) {
    Keys k = stillKeys();
    k["emitterType"] = "1";
    k["maxRadius"] = "100";
    k["minRadius"] = "0";
    k["rotatePerSecond"] = "90";
    k["particleLifespan"] = "2";
    k["maxParticles"] = "1";
    RefPtr<ParticleSystem> s = make(k);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::EmitterMode::Radius);
    while (s->getParticleCount() == 0) s->update(kFrame);
    EXPECT_NEAR(s->getParticles()[0].pos.length(), 100.0f, 1.0f);
    frames(s.get(), 60);
    EXPECT_NEAR(s->getParticles()[0].pos.length(), 50.0f, 1.0f);
}

TEST_F(Particles, SameSeedSameParticles) {
    Keys k = stillKeys();
    k["speed"] = "50";
    k["speedVariance"] = "30";
    k["angleVariance"] = "180";
    k["sourcePositionVariancex"] = "40";
    k["particleLifespanVariance"] = "1";
    // Seeds before building the system, so draws made during creation and during emission both
    // start from the same point. Returns x and y of each particle in turn.
    auto positions = [&](uint32_t seed) {
        seedRandom(seed);
        RefPtr<ParticleSystem> s = make(k);
        frames(s.get(), 90);
        std::vector<float> out;
        for (const auto& p : s->getParticles()) {
            out.push_back(p.pos.x);
            out.push_back(p.pos.y);
        }
        return out;
    };
    const auto a = positions(99), b = positions(99), c = positions(100);
    ASSERT_FALSE(a.empty());
    // Compared exactly, without tolerance: the same seed and the same steps must repeat every
    // float.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Emission lasts 0.1 s and the last particle 0.2 s more, about 18 frames, so 40 frames leave both
// systems finished. Only the one with the flag may leave the parent.
TEST_F(Particles, AutoRemoveTakesAFinishedSystemOffItsParent) {
    Keys k = stillKeys();
    k["duration"] = "0.1";
    k["particleLifespan"] = "0.2";
    RefPtr<Node> parent = Node::create();
    ParticleSystem* kept = make(k);
    ParticleSystem* removed = make(k);
    EXPECT_FALSE(kept->isAutoRemoveOnFinish());
    removed->setAutoRemoveOnFinish(true);
    parent->addChild(kept);
    parent->addChild(removed);
    for (int i = 0; i < 40; ++i) {
        kept->update(kFrame);
        // Once it has left its parent the system is no longer updated.
        if (removed->getParent()) removed->update(kFrame);
    }
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren()[0], kept);
}

TEST_F(Particles, DescribeNamesTheFileAndActivity) {
    RefPtr<ParticleSystem> s = make(stillKeys());
    NodeDescription d;
    s->describe(d);
    EXPECT_EQ(d.particleFile, "test.plist");
    ASSERT_TRUE(d.particleActive.has_value());
    EXPECT_TRUE(*d.particleActive);
    s->stopSystem();
    // A fresh description, so the value read below cannot be left over from the first call.
    NodeDescription d2;
    s->describe(d2);
    EXPECT_FALSE(*d2.particleActive);
}

// The source position in the file becomes the position of the node itself, and the blend numbers
// 770 and 1 come back as SRC_ALPHA and ONE.
TEST_F(Particles, FromAFileByPath) {
    Keys k = stillKeys();
    k["sourcePositionx"] = "512";
    k["sourcePositiony"] = "384";
    const std::string path = writeFile("good.plist", xmlPlist(k));
    RefPtr<ParticleSystem> s = ParticleSystem::create(path);
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getTotalParticles(), 50);
    EXPECT_EQ(s->getPosition(), Vec2(512, 384));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc(blend::SRC_ALPHA, blend::ONE));
    EXPECT_EQ(s->getFileName(), path);
}

struct BadFile {
    const char* name;
    const char* content;  // nullptr: no file at all
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BrokenFiles : public Particles, public ::testing::WithParamInterface<BadFile> {};

// A file that cannot be used still gives a system, never null, which stays empty. Loading it twice
// must report it once, so repeated effects do not flood the history.
TEST_P(BrokenFiles, GiveAnEmptyInactiveSystemAndOneMissingEvent) {
    const BadFile& c = GetParam();
    std::string name = std::string("e1b_") + c.name + ".plist";
    // Without content nothing is written and the bare name stays, which leads to no file.
    if (c.content) name = writeFile(name, c.content);
    // Clears events from earlier tests, so the count below belongs to these two loads.
    events::clearHistory();
    RefPtr<ParticleSystem> s = ParticleSystem::create(name);
    RefPtr<ParticleSystem> again = ParticleSystem::create(name);
    ASSERT_NE(s.get(), nullptr);
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->getFileName(), name);
    frames(s.get(), 60);
    s->resetSystem();  // restarting a broken system is harmless and keeps it empty
    frames(s.get(), 60);
    EXPECT_EQ(s->getParticleCount(), 0u);
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(missingCount(name), 1);
}

// The cases fail at different points: no file, bytes that are no plist, no bytes, a well-formed
// plist whose root is an array and not a dictionary, and one that breaks off inside a value.
INSTANTIATE_TEST_SUITE_P(
    ParticleCases, BrokenFiles,
    ::testing::Values(BadFile{"missing", nullptr}, BadFile{"garbage", "\x01\x02 not a plist {{{"},
                      BadFile{"empty", ""},
                      BadFile{"array", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
                                       "<string>1</string></array></plist>"},
                      BadFile{"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                           "<key>maxParticles</key><string>5"}),
    [](const ::testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST_F(Particles, AbsurdParticleCountIsCut) {
    Keys k = stillKeys();
    // Still fits a 32-bit int, so it is the limit that cuts the count and not a failed number
    // conversion.
    k["maxParticles"] = "2000000000";
    RefPtr<ParticleSystem> s = make(k);
    EXPECT_EQ(s->getTotalParticles(), ParticleSystem::kMaxParticlesLimit);
}

// Particles divided by lifespan has no finite value here; the system must treat it as no emission.
TEST_F(Particles, ZeroLifespanEmitsNothing) {
    Keys k = stillKeys();
    k["particleLifespan"] = "0";
    RefPtr<ParticleSystem> s = make(k);
    frames(s.get(), 60);
    EXPECT_EQ(s->getParticleCount(), 0u);
}

// base64 of gzip, as particle editors embed pictures.
std::string embedPng(const std::vector<uint8_t>& png) {
    z_stream zs{};
    // 15 is the largest window and the added 16 asks zlib for a gzip header and trailer in place
    // of its own.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so the single deflate call with Z_FINISH can write the whole
    // stream.
    std::vector<uint8_t> gz(deflateBound(&zs, png.size()) + 32);
    zs.next_in = const_cast<Bytef*>(png.data());
    zs.avail_in = static_cast<uInt>(png.size());
    zs.next_out = gz.data();
    zs.avail_out = static_cast<uInt>(gz.size());
    deflate(&zs, Z_FINISH);
    // Cuts the buffer to the bytes really written; the spare room would otherwise be encoded too.
    gz.resize(zs.total_out);
    deflateEnd(&zs);
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < gz.size(); i += 3) {
        // Three bytes form 24 bits, read out as four 6-bit indexes: 1F 8B 08, the start of a gzip
        // stream, gives 7, 56, 44, 8 and so "H4sI". Bytes past the end count as 0.
        const uint32_t n = (gz[i] << 16) | ((i + 1 < gz.size() ? gz[i + 1] : 0) << 8) |
                           (i + 2 < gz.size() ? gz[i + 2] : 0);
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        // A last group with one byte ends in "==", one with two bytes in "=".
        out += i + 1 < gz.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < gz.size() ? abc[n & 63] : '=';
    }
    return out;
}

TEST_F(Particles, EmbeddedPictureIsUsedWhenNoFileIsNamed) {
    RefPtr<Image> img(new Image());
    // The RefPtr holds its own reference, so the one from new is given up here and the picture is
    // freed with img.
    img->release();
    // Unequal sides, so swapped width and height would show in the checks below.
    ASSERT_TRUE(img->initWithSize(7, 5));
    std::vector<uint8_t> png;
    ASSERT_TRUE(img->encodePNG(true, png));
    Keys k = stillKeys();
    k["textureImageData"] = embedPng(png);
    RefPtr<ParticleSystem> s = make(k);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->pixelsWide(), 7);
    EXPECT_EQ(s->getTexture()->pixelsHigh(), 5);
}

// Picture data that cannot be read costs the system its texture but not its activity, unlike a
// broken plist.
TEST_F(Particles, BrokenEmbeddedPictureLeavesNoTexture) {
    Keys k = stillKeys();
    k["textureImageData"] = "bm90IGd6aXA=";
    RefPtr<ParticleSystem> s = make(k);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_TRUE(s->isActive());  // the particles still run, drawn as plain squares
}

// A picture named but not found gives a placeholder texture, where broken embedded data gives none
// at all.
TEST_F(Particles, MissingPictureGivesThePlaceholder) {
    Keys k = stillKeys();
    k["textureFileName"] = "e1b_no_such_dot.png";
    RefPtr<ParticleSystem> s = make(k);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
}

}  // namespace
