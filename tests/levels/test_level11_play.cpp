// Level 11 played through on the headless engine with GL: from card 11, roll, sauce, toppings
// and salt, Next, then bake and serve; the two pictures are checked pixel by pixel and the oven
// must bake the pizza that was made.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/files.h"
#include "engine/menu.h"
#include "engine/texture.h"
#include "test_level11_support.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using engine::Color4B;
using engine::Vec2;
using tbtest::GameDriver;
using namespace level11;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

GameDriver::Options withGL()
{
    GameDriver::Options options;
    options.gl = true;
    return options;
}

// Photographed screen pixel (column, row from the top) under pizza pixel (c, r): the mask stands
// at (512, 384) and the photograph 30 units lower, so pizza row r shows screen row r + 174.
constexpr int kColumnShift = 512 - 180;
constexpr int kRowShift = (768 - 384 - 180) - 30;

void decorate(GameDriver& d)
{
    PHASE11_PizzaMaker* m = maker(d);
    expectShown(d, m->sauceBowl(), "sauce: the bowl");
    d.down(0, kBowl);
    d.step();
    for (int i = 0; i < 41; ++i) {
        d.move(0, Vec2(i % 2 ? 470.0f : 550.0f, i % 3 ? 330.0f : 440.0f));
        d.step();
    }
    d.up(0, Vec2(500, 400));
    d.step();
    ASSERT_EQ(m->sauceLayer()->getOpacity(), 255);

    placeTopping(d, 4, Vec2(450, 450));
    placeTopping(d, 3, Vec2(580, 320));
    placeTopping(d, 6, Vec2(520, 520));
    placeTopping(d, 2, Vec2(420, 300));
    ASSERT_NE(d.layer()->getChildByTag(4000), nullptr);
    ASSERT_NE(d.layer()->getChildByTag(3000), nullptr);
    ASSERT_NE(d.layer()->getChildByTag(6000), nullptr);
    ASSERT_NE(d.layer()->getChildByTag(2000), nullptr);

    expectShown(d, m->saltBottle(), "salt: the bottle");
    d.down(0, kBottle);
    d.step();
    for (int i = 0; i < 6; ++i) {
        d.move(0, Vec2(600.0f + 10 * i, 450));
        d.step();
    }
    d.up(0, Vec2(650, 450));
    d.step();
    ASSERT_EQ(m->saltBottle()->getPosition(), kBottle);
}

struct Picture {
    std::vector<uint8_t> bytes;
    engine::Image image;
};

void readPicture(const std::string& path, Picture& out)
{
    out.bytes = readBytes(path);
    ASSERT_FALSE(out.bytes.empty()) << path;
    ASSERT_TRUE(out.image.initWithPNGData(out.bytes.data(), out.bytes.size())) << path;
}

int near(int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; }

// The playthrough itself, run with frames drawn and with the visibility check.
void makeBakeAndServe(GameDriver& d)
{
    ASSERT_TRUE(d.hasGL());
    ASSERT_TRUE(enterAndRoll(d, "11-opening"));
    d.runFor(0.6);
    tourShot(d, "11-rolled");
    decorate(d);
    d.runFor(1.0);  // the salt settles
    d.clearEvents();

    tourShot(d, "11-end");
    expectShown(d, maker(d)->nextButton(), "done: the next button");
    const engine::TextureCache::LoadTimes before = engine::TextureCache::get().loadTimes();
    d.tap(kNext);
    ASSERT_EQ(d.layerClass(), "PHASE11_HotPizza");  // at once, no fade
    // The maker held the oven's pictures, so the frame of the tap read none of them anew: a
    // picture missing from the oven's list, or one it no longer asks for, shows here.
    const std::vector<std::string> ovenPictures = PHASE11_HotPizza::setUpPictures();
    EXPECT_EQ(engine::TextureCache::get().loadTimes().pictures, before.pictures);
    EXPECT_EQ(engine::TextureCache::get().loadTimes().prepared - before.prepared, ovenPictures.size());
    for (const std::string& name : ovenPictures) {
        engine::Image file;
        ASSERT_TRUE(file.initWithFile(engine::FileUtils::get().fullPathFor(name))) << name;
        const std::vector<engine::Node*> shown = d.byTexture(name);
        ASSERT_FALSE(shown.empty()) << name;
        const engine::Sprite* sprite = dynamic_cast<const engine::Sprite*>(shown.front());
        if (const auto* item = dynamic_cast<const engine::MenuItemImage*>(shown.front()))
            sprite = item->getNormalImage();
        ASSERT_TRUE(sprite && sprite->getTexture()) << name;
        const engine::Texture2D* t = sprite->getTexture();
        EXPECT_FALSE(t->isPlaceholder()) << name;
        EXPECT_EQ(t->pixelsWide(), file.width()) << name;
        EXPECT_EQ(t->pixelsHigh(), file.height()) << name;
    }
    EXPECT_EQ(Which_level, 11);
    std::vector<std::string> written = d.filesWritten();
    EXPECT_EQ(written, (std::vector<std::string>{"Image_Save.png", "Image_Pizza.png"}));

    Picture shot;
    readPicture(d.writableDir() + "Image_Save.png", shot);
    EXPECT_EQ(pngColourType(shot.bytes), 2);  // RGB, no alpha
    ASSERT_EQ(shot.image.width(), 1024);
    ASSERT_EQ(shot.image.height(), 768);

    // Upright and one pixel per design unit: a spot of bare background shows the background.
    engine::Image background;
    ASSERT_TRUE(background.initWithFile(engine::FileUtils::get().fullPathFor("phase11_I-pad.png")));
    const Color4B bg = background.pixelAt(640, 47);
    const Color4B seen = shot.image.pixelAt(640, 47);
    EXPECT_TRUE(near(bg.r, seen.r, 2) && near(bg.g, seen.g, 2) && near(bg.b, seen.b, 2));

    Picture pizza;
    readPicture(d.writableDir() + "Image_Pizza.png", pizza);
    EXPECT_EQ(pngColourType(pizza.bytes), 6);  // RGBA
    engine::Image mask;
    ASSERT_TRUE(mask.initWithFile(engine::FileUtils::get().fullPathFor("phase11_no_Pizza_6.png")));
    ASSERT_EQ(pizza.image.width(), mask.width());
    ASSERT_EQ(pizza.image.height(), mask.height());

    int transparent = 0, opaque = 0, partial = 0, wrong = 0;
    for (int r = 0; r < mask.height(); ++r) {
        for (int c = 0; c < mask.width(); ++c) {
            const int a = mask.pixelAt(c, r).a;
            const Color4B p = pizza.image.pixelAt(c, r);
            const Color4B s = shot.image.pixelAt(c + kColumnShift, r + kRowShift);
            bool ok = near(p.a, a, 1);
            // The colour is the photograph's, darkened by the mask's alpha.
            ok = ok && near(p.r, s.r * a / 255, 3) && near(p.g, s.g * a / 255, 3) && near(p.b, s.b * a / 255, 3);
            if (!ok && ++wrong <= 5)
                ADD_FAILURE() << "pizza pixel " << c << "," << r << " = " << int(p.r) << " " << int(p.g) << " "
                              << int(p.b) << " " << int(p.a) << "; mask alpha " << a << ", screen " << int(s.r)
                              << " " << int(s.g) << " " << int(s.b);
            transparent += a == 0;
            opaque += a == 255;
            partial += a > 0 && a < 255;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The mask has an outside, an inside and a soft rim: all three were checked.
    EXPECT_GT(transparent, 1000);
    EXPECT_GT(opaque, 10000);
    EXPECT_GT(partial, 0);

    // The oven bakes this pizza, not the stock one.
    PHASE11_HotPizza* o = oven(d);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->showsSavedPizza());
    EXPECT_EQ(o->pizza()->getTexture()->name(), d.writableDir() + "Image_Pizza.png");
    EXPECT_EQ(o->pizza()->getContentSize(), engine::Size(360, 360));
    EXPECT_FLOAT_EQ(o->pizza()->getScaleX(), 0.7f);

    // Bake: the switch, three lights, the switch again, and the level map.
    d.runFor(1.2);
    tourShot(d, "oven-opening");
    expectShown(d, o->ovenSwitch(), "baking: the oven switch");
    d.tap(kSwitch);
    ASSERT_TRUE(d.runUntil([&] { return o->lightsOn() == 3; }, 16.0));
    expectShown(d, o->ovenSwitch(), "serving: the oven switch");
    d.tap(kSwitch);
    EXPECT_EQ(o->ovenState(), 2);
    ASSERT_TRUE(d.runUntil([&] { return o->plate()->getScaleX() == 1.0f; }, 2.0));
    tourShot(d, "oven-end", 1.0);
    EXPECT_EQ(Which_level, 11);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 5.0));
    EXPECT_EQ(Which_level, 13);

    // A second play writes both pictures anew and the oven shows the new pizza.
    ASSERT_TRUE(enterAndRoll(d));
    d.runFor(0.6);
    d.clearEvents();
    d.tap(kNext);
    ASSERT_EQ(d.layerClass(), "PHASE11_HotPizza");
    EXPECT_EQ(d.filesWritten(), (std::vector<std::string>{"Image_Save.png", "Image_Pizza.png"}));
    Picture second;
    readPicture(d.writableDir() + "Image_Pizza.png", second);
    EXPECT_NE(second.bytes, pizza.bytes) << "no toppings and no sauce this time";
    ASSERT_NE(oven(d), nullptr);
    EXPECT_TRUE(oven(d)->showsSavedPizza());
}

TEST(Level11Play, MakeBakeAndServeAPizzaWhosePicturesMatchTheScreen)
{
    GameDriver d(withGL());
    tbtest::TourRecording tour(d, "level11", "level 11 from its card on the level map: the pizza, the oven, and a second pizza");
    makeBakeAndServe(d);
}

TEST(Level11Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 11);
    makeBakeAndServe(d);
}

// A pizza that cannot be written (a folder stands in its place) leaves the oven on the stock
// picture; the screenshot still becomes the picture the cut-out is made from.
TEST(Level11Play, AFailedPizzaSaveBakesTheStockPizza)
{
    GameDriver d(withGL());
    ASSERT_TRUE(d.hasGL());
    const std::string blocked = d.writableDir() + "Image_Pizza.png";
    ASSERT_EQ(::mkdir(blocked.c_str(), 0755), 0);
    writeBytes(blocked + "/keep", {1});
    ASSERT_TRUE(enterAndRoll(d));
    d.runFor(0.6);
    d.clearEvents();
    d.tap(kNext);
    ASSERT_EQ(d.layerClass(), "PHASE11_HotPizza");
    EXPECT_EQ(d.filesWritten(), std::vector<std::string>{"Image_Save.png"});
    EXPECT_TRUE(d.logContains("the pizza picture could not be saved"));
    ASSERT_NE(oven(d), nullptr);
    EXPECT_FALSE(oven(d)->showsSavedPizza());
    EXPECT_EQ(oven(d)->pizza()->getTexture()->name(), "phase11_no_Pizza_6.png");
    d.runFor(1.0);
    EXPECT_EQ(d.layerClass(), "PHASE11_HotPizza");
}

}  // namespace
