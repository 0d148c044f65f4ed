// The oven: reading the saved pizza back (and standing in for it when it cannot be read), the
// switch, the three lights of the repeating timer, the seconds display, serving and the end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/animation.h"
#include "engine/events.h"
#include "engine/texture.h"
#include "test_level11_support.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace level11;

namespace {

// Drives the oven scene, entered straight from level 11 without rolling a pizza. One group of
// tests changes the file left under "Image_Pizza.png" before the scene is built and checks which
// pizza it shows. The OvenRun tests tap the switch and follow ovenState from 0 (waiting) through 1
// (baking) to 2 (opened), with the lights, the display, the hand and the serving timed along the
// way. Times are compared within a few frames of this length, since changes are only seen at whole
// frames.
constexpr double kFrame = 1.0 / 60.0;

// Gives an empty name for a missing sprite or texture, so a comparison fails instead of crashing.
std::string textureOf(const engine::Sprite* s)
{
    return s && s->getTexture() ? s->getTexture()->name() : std::string();
}

int countSounds(const GameDriver& d, const std::string& file)
{
    std::vector<std::string> all = d.sounds();
    return static_cast<int>(std::count(all.begin(), all.end(), file));
}

// A small valid pizza picture: opaque red inside, transparent at the corners.
std::vector<uint8_t> validPizzaPng(int size)
{
    engine::Image image;
    image.initWithSize(size, size);
    // Leaves a border one pixel wide untouched and fills the rest.
    for (int y = 1; y < size - 1; ++y)
        for (int x = 1; x < size - 1; ++x) {
            // Four bytes a pixel, row by row: in a picture 40 wide, pixel (1, 1) starts at (1 * 40
            // + 1) * 4 = 164. Byte 0 is red and byte 3 alpha.
            uint8_t* p = &image.data()[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = 200;
            p[3] = 255;
        }
    std::vector<uint8_t> png;
    image.encodePNG(true, png);
    return png;
}

// From level 11 straight into the oven, as the Next button does, with whatever lies in the
// writable folder under "Image_Pizza.png".
bool enterOven(GameDriver& d)
{
    if (!d.enterLevel(11))
        return false;
    // Must come before the replace: the oven plays its door sound while it is being built, and a
    // test counts that sound.
    d.clearEvents();
    engine::Director::get().replaceScene(PHASE11_HotPizza::scene());
    return d.waitForLayer("PHASE11_HotPizza", 1.0) && oven(d) != nullptr;
}

// The states the picture's path can be in when the oven is built.
enum class PizzaFile { None, Valid, Truncated, NotAPng, Empty, Directory };

struct FileCase {
    const char* name;
    PizzaFile file;
    bool saved;
};

// gtest finds this by its name and prints the case's name in messages instead of its raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

void preparePizzaFile(const std::string& path, PizzaFile file)
{
    std::vector<uint8_t> png = validPizzaPng(40);
    switch (file) {
    case PizzaFile::None:
        break;
    case PizzaFile::Valid:
        writeBytes(path, png);
        break;
    case PizzaFile::Truncated:
        // Half the file still starts with a proper PNG signature, so it fails only when the
        // picture data is decoded, unlike the text in the next case.
        png.resize(png.size() / 2);
        writeBytes(path, png);
        break;
    case PizzaFile::NotAPng:
        writeBytes(path, std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
        break;
    case PizzaFile::Empty:
        writeBytes(path, {});
        break;
    case PizzaFile::Directory:
        ::mkdir(path.c_str(), 0755);
        break;
    }
}

class OvenReadsThePizza : public ::testing::TestWithParam<FileCase> {};

TEST_P(OvenReadsThePizza, SavedWhenItDecodesStockOtherwise)
{
    const FileCase& c = GetParam();
    GameDriver d;
    // The file has to lie there before enterOven, because the scene chooses its pizza when it is
    // set up.
    preparePizzaFile(d.writableDir() + "Image_Pizza.png", c.file);
    ASSERT_TRUE(enterOven(d));
    PHASE11_HotPizza* o = oven(d);
    EXPECT_EQ(o->showsSavedPizza(), c.saved);
    engine::Sprite* pizza = o->pizza();
    ASSERT_NE(pizza, nullptr);
    ASSERT_NE(pizza->getTexture(), nullptr);
    // Even when the saved file is unreadable a real picture must be shown, not the engine's
    // placeholder.
    EXPECT_FALSE(pizza->getTexture()->isPlaceholder());
    if (c.saved) {
        // A saved pizza's texture is named by its full path and the stock one by its bare file
        // name, which tells the two apart.
        EXPECT_EQ(textureOf(pizza), d.writableDir() + "Image_Pizza.png");
        EXPECT_EQ(pizza->getContentSize(), engine::Size(40, 40));
        // Shown narrower than it was made.
        EXPECT_FLOAT_EQ(pizza->getScaleX(), 0.7f);
        EXPECT_FLOAT_EQ(pizza->getScaleY(), 1.0f);
        EXPECT_TRUE(pizza->getTexture()->hasPremultipliedAlpha());
    } else {
        EXPECT_EQ(textureOf(pizza), "phase11_no_Pizza_6.png");
        EXPECT_FLOAT_EQ(pizza->getScaleX(), 0.9f);
        EXPECT_FLOAT_EQ(pizza->getScaleY(), 0.9f);
        // Expected for a missing file as well as for a damaged one.
        EXPECT_TRUE(d.logContains("Image_Pizza.png cannot be read"));
    }
    // Slid in on the peel: the scene runs as usual either way.
    d.runFor(1.1);
    EXPECT_EQ(pizza->getPosition(), Vec2(512, 354));
    EXPECT_EQ(o->glass()->getPosition(), Vec2(512, 354));
}

INSTANTIATE_TEST_SUITE_P(Files, OvenReadsThePizza,
                         ::testing::Values(FileCase{"None", PizzaFile::None, false},
                                           FileCase{"Valid", PizzaFile::Valid, true},
                                           FileCase{"Truncated", PizzaFile::Truncated, false},
                                           FileCase{"NotAPng", PizzaFile::NotAPng, false},
                                           FileCase{"Empty", PizzaFile::Empty, false},
                                           FileCase{"Directory", PizzaFile::Directory, false}),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             // This becomes part of the test's name, so the case names must be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// The cache must not hand out the pizza it read for an earlier oven.
TEST(Oven, ASecondOvenReadsTheFileAnew)
{
    GameDriver d;
    const std::string path = d.writableDir() + "Image_Pizza.png";
    writeBytes(path, validPizzaPng(40));
    ASSERT_TRUE(enterOven(d));
    EXPECT_EQ(oven(d)->pizza()->getContentSize(), engine::Size(40, 40));
    // Same path, different size: a texture cached under the path would still be 40 wide.
    writeBytes(path, validPizzaPng(24));
    engine::Director::get().replaceScene(PHASE11_HotPizza::scene());
    // Waiting for the layer class would not do, as the old and the new scene have the same one;
    // the width of 24 shows that the new oven is up.
    ASSERT_TRUE(d.runUntil([&] { return oven(d) && oven(d)->pizza()->getContentSize().width == 24; }, 0.5));
}

// Starts in a freshly opened oven with the switch not yet touched.
class OvenRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(enterOven(d));
        o = oven(d);
    }
    // Counts the lights by their pictures, so the tests can hold what is shown against the oven's
    // own lightsOn counter.
    int lit() const
    {
        int n = 0;
        for (int k = 1; k <= 3; ++k)
            n += textureOf(o->light(k)) == "phase11_On.png";
        return n;
    }
    // The two digits after the dot, as the display shows them.
    std::string display() const
    {
        // The prefix "phase11_no_" has 11 characters, so the digit is at index 11:
        // "phase11_no_7.png" gives "7". A shorter name, such as the empty one of a missing
        // texture, gives "?", which matches no expected display.
        auto digit = [](const engine::Sprite* s) {
            const std::string name = textureOf(s);  // "phase11_no_<d>.png"
            return name.size() > 11 ? name.substr(11, 1) : std::string("?");
        };
        return digit(o->tensDigit()) + digit(o->unitsDigit());
    }
    GameDriver d;
    PHASE11_HotPizza* o = nullptr;
};

TEST_F(OvenRun, SetUpKeepsLevelElevenPlaysTheDoorAndSpeaksAfterASecond)
{
    EXPECT_EQ(Which_level, 11);
    // The scene was built in the frame of the replace, so its sound is in the cleared history.
    EXPECT_EQ(countSounds(d, "phase11_Oven open.mp3"), 1);
    // Stops short of the second to show that the line is not early; the next run passes it by two
    // frames to allow for rounding to whole frames.
    d.runFor(0.9);
    EXPECT_EQ(countSounds(d, "put it in the oven.mp3"), 0);
    d.runFor(0.1 + 2 * kFrame);
    EXPECT_EQ(countSounds(d, "put it in the oven.mp3"), 1);
    EXPECT_EQ(o->ovenState(), 0);
    // The plate is there from the start but hidden by a zero x scale until the pizza is served.
    EXPECT_FLOAT_EQ(o->plate()->getScaleX(), 0.0f);
}

TEST_F(OvenRun, TheHandShowsAfter1_1SecondsHidesAtTheSwitchAndComesBackAtTheThirdLight)
{
    // enterOven waited for the oven's first frames (at most a few): the hand is still hidden.
    EXPECT_FALSE(o->hand()->isVisible());
    d.runFor(1.1 + 2 * kFrame);
    EXPECT_TRUE(o->hand()->isVisible());
    d.tap(kSwitch);
    EXPECT_FALSE(o->hand()->isVisible());
    // 14.8 s ends just before the third light at 15 s, and the 0.3 s after it passes that moment.
    d.runFor(14.8);
    EXPECT_FALSE(o->hand()->isVisible());
    d.runFor(0.3);
    EXPECT_TRUE(o->hand()->isVisible());
}

TEST_F(OvenRun, ThreeLightsAtFiveTenAndFifteenSecondsAndNeverAFourth)
{
    d.down(0, kSwitch);
    d.step();
    // Taken after the frame that handles the press, so the light times are measured from the
    // moment the oven went on.
    const double on = d.totalTime();
    d.up(0, kSwitch);
    EXPECT_EQ(o->ovenState(), 1);
    EXPECT_EQ(textureOf(o->ovenSwitch()), "phase11_Green.png");
    EXPECT_EQ(countSounds(d, "phase11_Oven on off.mp3"), 1);

    const double expected[3] = {5.0, 10.0, 15.0};
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(d.runUntil([&] { return o->lightsOn() == k; }, 6.0)) << "light " << k;
        // 2.5 frames are about 0.04 s, far less than the 5 s between lights.
        EXPECT_NEAR(d.totalTime() - on, expected[k - 1], 2.5 * kFrame) << "light " << k;
        EXPECT_EQ(lit(), k);
    }
    // Steam and the waiting line came with the second light, on the pizza itself.
    EXPECT_EQ(countSounds(d, "wait for some time.mp3"), 1);
    std::vector<engine::Node*> steam = d.byParticleFile("vapor_particles.plist");
    ASSERT_EQ(steam.size(), 1u);
    // As a child of the pizza the steam moves along with it.
    EXPECT_EQ(steam.front()->getParent(), o->pizza());
    EXPECT_EQ(steam.front()->getLocalZOrder(), 30);

    // Long enough for four more 5 s periods, so a timer that kept counting would show. The oven
    // also has to stay open for the player: it does not leave by itself.
    d.runFor(20.0);
    EXPECT_EQ(o->lightsOn(), 3);
    EXPECT_EQ(lit(), 3);
    EXPECT_EQ(d.layerClass(), "PHASE11_HotPizza");
}

TEST_F(OvenRun, TheDisplayCountsTheSecondsToFifteen)
{
    EXPECT_EQ(display(), "00");
    d.down(0, kSwitch);
    d.step();
    d.up(0, kSwitch);
    // The display shows the second that has begun, not those completed: "01" at once, "10" after
    // 9.1 s and "15" after 14.1 s, where it stays.
    EXPECT_EQ(display(), "01");
    d.runFor(9.1);
    EXPECT_EQ(display(), "10");
    d.runFor(5.0);
    EXPECT_EQ(display(), "15");
    d.runFor(3.0);
    EXPECT_EQ(display(), "15");
    EXPECT_EQ(o->tensDigit()->getPosition(), Vec2(368, 597));
}

TEST_F(OvenRun, TapsWhileBakingOrBesideTheSwitchDoNothing)
{
    // One tap on the pizza and one level with the switch but to its side.
    d.tap(Vec2(512, 384));
    d.tap(Vec2(700, 597));
    EXPECT_EQ(o->ovenState(), 0);
    d.tap(kSwitch);
    ASSERT_EQ(o->ovenState(), 1);
    // Drops the sound of the tap that switched the oven on, so the zero counts below concern only
    // the taps made while baking.
    d.clearEvents();
    for (int i = 0; i < 3; ++i) {
        // The taps fall at about 4, 8 and 12 s, all before the third light at 15 s.
        d.runFor(4.0);
        d.tap(kSwitch);
        EXPECT_EQ(o->ovenState(), 1) << "tap " << i;
    }
    EXPECT_EQ(countSounds(d, "phase11_Oven open.mp3"), 0);
    EXPECT_EQ(countSounds(d, "phase11_Oven on off.mp3"), 0);
    EXPECT_EQ(o->glass()->getPosition(), Vec2(512, 354));
}

TEST_F(OvenRun, OpeningAfterTheThirdLightServesThePizzaAndTheMapFadesInThreeSecondsLater)
{
    d.tap(kSwitch);
    ASSERT_TRUE(d.runUntil([&] { return o->lightsOn() == 3; }, 16.0));
    // Clears the door sound of the scene's set-up, so the one counted below comes from opening the
    // oven.
    d.clearEvents();
    d.down(0, kSwitch);
    d.step();
    const double opened = d.totalTime();
    d.up(0, kSwitch);
    EXPECT_EQ(o->ovenState(), 2);
    EXPECT_FALSE(o->hand()->isVisible());
    EXPECT_EQ(countSounds(d, "phase11_Oven open.mp3"), 1);

    // The plate growing to full width marks the moment of serving; the oven and the glass must be
    // gone by then.
    ASSERT_TRUE(d.runUntil([&] { return o->plate()->getScaleX() == 1.0f; }, 2.0));
    EXPECT_NEAR(d.totalTime() - opened, 1.0, 2.5 * kFrame);
    EXPECT_FALSE(o->ovenGroup()->isVisible());
    EXPECT_FALSE(o->glass()->isVisible());
    EXPECT_EQ(countSounds(d, "Partical_small.mp3"), 1);
    EXPECT_EQ(countSounds(d, "hey your pizza is ready now.mp3"), 1);
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
    d.runFor(0.6);
    EXPECT_EQ(o->pizza()->getPosition(), Vec2(512, 354));

    // A further tap on the spot changes nothing.
    d.tap(kSwitch);
    // State 2 is final: the tap neither closes the oven nor starts another bake.
    EXPECT_EQ(o->ovenState(), 2);

    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 5.0));
    // Stays at -1 if no such scene change was recorded, which the timing check below then reports
    // as a failure.
    double shown = -1;
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            shown = e.time;
    // 1.0 s to the plate, 3.0 s to the end member, then the 0.5 s fade.
    EXPECT_NEAR(shown - opened, 4.5, 3.5 * kFrame);
}

}  // namespace
