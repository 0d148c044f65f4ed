// The title screen's layout as its set-up leaves it (before any frame runs), the timing of its
// entry and ambient animations sampled at fixed times, which taps its buttons and overlay take,
// and the way to the level map without any asset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "tests/shell/test_title_support.h"

using engine::Node;
using engine::Vec2;
using tbtest::GameDriver;
using namespace titletest;

namespace {

// The picture a node shows: a sprite's texture, or a menu item's normal picture.
std::string pictureOf(const Node* n)
{
    if (auto* item = dynamic_cast<const engine::MenuItemImage*>(n)) {
        const engine::Sprite* normal = item->getNormalImage();
        return normal && normal->getTexture() ? normal->getTexture()->name() : std::string();
    }
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(n)) {
        return sprite->getTexture() ? sprite->getTexture()->name() : std::string();
    }
    return std::string();
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every node under `root` (child order, depth first) that shows `picture`.
void collect(Node* root, const std::string& picture, std::vector<Node*>& out)
{
    for (Node* child : root->getChildren()) {
        if (endsWith(pictureOf(child), picture)) {
            out.push_back(child);
        }
        if (!dynamic_cast<engine::MenuItemImage*>(child)) {
            collect(child, picture, out);
        }
    }
}

struct Row {
    const char* picture;
    int index;        // which of the nodes showing it, in build order
    bool inMenu;      // a menu item: the position is its menu's
    Vec2 position;
    Vec2 anchor;
    int z;            // of the node itself (its menu's for a menu item)
    float scaleX;
    float scaleY;
    bool visible;
};

void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.picture << " #" << r.index;
}

const Vec2 kCentre(0.5f, 0.5f);
const Vec2 kBottom(0.5f, 0.0f);

// The layout table, in build order (at equal z later rows draw above earlier ones).
const Row kRows[] = {
    {"MAIN_SKY_BG.png", 0, false, {512, 0}, kCentre, 0, 1, 1, true},
    {"MAIN_Green_Land.png", 0, false, {512, -430}, kCentre, 0, 1, 1, true},
    {"MAIN_Farm.png", 0, false, {512, -540}, kCentre, 0, 1, 1, true},
    {"MAIN_front-bush.png", 0, false, {512, -680}, kCentre, 0, 1, 1, true},
    {"MAIN_tree-2.png", 0, false, {440, -257}, kCentre, 0, 1, 1, true},
    {"MAIN_House.png", 0, false, {308, -260}, kCentre, 0, 1, 1, true},
    {"MAIN_Back_Fence.png", 0, false, {-10, -400}, kCentre, 0, 1, 1, true},
    {"MAIN_flower-1.png", 0, false, {250, -468}, kBottom, 0, 1, 1, true},
    {"MAIN_flower-2.png", 0, false, {698, -515}, kBottom, 0, 1, 1, true},
    {"MAIN_flower-3.png", 0, false, {647, -400}, kBottom, 0, 1, 1, true},
    {"MAIN_flower-4.png", 0, false, {470, -494}, kBottom, 0, 1, 1, true},
    {"MAIN_flower-5.png", 0, false, {260, -649}, kBottom, 120, 1, 1, true},
    {"MAIN_ant-with-shadow.png", 0, false, {1237, -424}, kCentre, 0, 1, 1, true},
    {"COMMON_SUN_RAYS.png", 0, false, {674, -90}, kCentre, 0, 0, 0, true},
    {"COMMON_SUN_4.png", 0, false, {674, -90}, kCentre, 0, 0, 0, true},
    {"COMMON_SUN_1.png", 0, false, {674, -90}, kCentre, 0, 0, 0, true},
    {"MAIN_tree-1.png", 0, false, {757, -255}, kCentre, 0, 1, 1, true},
    {"MAIN_play-button.png", 0, true, {476, -1009}, kBottom, 0, 0, 0, true},
    {"MAIN_setting-button.png", 0, true, {476, -1009}, kBottom, 0, 0, 0, true},
    {"MAIN_Pop_Up.png", 0, false, {730, -452}, kBottom, 3000, 1, 0, true},
    {"MAIN_pk-radio.png", 0, true, {190, -474}, kCentre, 0, 1, 1, true},
    {"MAIN_Title_Cloud.png", 0, false, {481, 429}, kCentre, 10, 0, 0, true},
    {"MAIN_Bush_1.png", 0, false, {525, 408}, Vec2(0.5f, 1.0f), 9, 0, 0, true},
    {"MAIN_Bush_2.png", 0, false, {474, 463}, kBottom, 9, 0, 0, true},
    {"MAIN_Title_Flower_1.png", 0, false, {597, 440}, kBottom, 9, 0, 0, true},
    {"MAIN_Title_Flower_2.png", 0, false, {385, 425}, kBottom, 9, 0, 0, true},
    {"MAIN_Water_Pot.png", 0, false, {341, 400}, kBottom, 8, 0, 0, true},
    {"MAIN_Rake.png", 0, false, {648, 516}, kBottom, 10, 0, 0, true},
    {"MAIN_big-cloud.png", 0, false, {-270, 627}, kCentre, 5, 1, 1, true},
    {"MAIN_big-cloud.png", 1, false, {-270, 219}, kCentre, 5, 1, 1, true},
    {"MAIN_big-cloud.png", 2, false, {-270, -99}, kCentre, 5, 1, 1, true},
    {"MAIN_big-cloud.png", 3, false, {-270, -99}, kCentre, 5, 1, 1, true},
    {"MAIN_big-cloud.png", 4, false, {-260, 516}, kCentre, 5, 1, 1, true},
    {"MAIN_big-cloud.png", 5, false, {-260, 516}, kCentre, 5, 1, 1, true},
    {"MAIN_big-cloud.png", 6, false, {-260, 516}, kCentre, 5, 1, 1, true},
    {"MAIN_big-cloud.png", 7, false, {-260, 516}, kCentre, 5, 1, 1, true},
    {"MAIN_black-cloud.png", 0, false, {-300, -100}, kCentre, 5, 1, 1, true},
    {"FERTILISER_Tree.png", 0, false, {34, -250}, kCentre, 5, 1, 1, false},
    {"FERTILISER_Tree.png", 1, false, {130, -266}, kCentre, 5, 1, 1, false},
    {"FERTILISER_Tree.png", 2, false, {1016, -238}, kCentre, 5, 1, 1, false},
    {"FERTILISER_Tree.png", 3, false, {926, -239}, kCentre, 5, 1, 1, false},
};

struct ParticleRow {
    const char* file;
    int index;
    Vec2 position;
    int z;
    bool grouped;
};

const ParticleRow kParticleRows[] = {
    {"colorfullNotes.plist", 0, {190, -474}, 2000, true},
    {"Ph7_water_particle.plist", 0, {100000, 100000}, 100, true},
    {"Leaf_Particles.plist", 0, {10000, 10000}, 2000, false},
    {"Dry_Leaf_Particles.plist", 0, {757, -255}, 2000, false},
    {"Dry_Leaf_Particles.plist", 1, {440, -257}, 2000, false},
    {"kitty_big_shower.plist", 0, {-300, -200}, 0, true},
};

// A title layer made by its own create(), before any frame has stepped its actions.
class TitleLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.booted());
        title = HelloWorld::create();
        ASSERT_NE(title, nullptr);
        title->retain();
        ASSERT_FALSE(title->getChildren().empty());
        world = title->getChildren().front();
    }
    void TearDown() override
    {
        if (title) {
            // Never entered a scene: stop its actions (their callbacks hold the layer) first.
            title->cleanup();
            title->release();
        }
    }

    Node* find(const char* picture, int index)
    {
        std::vector<Node*> found;
        collect(world, picture, found);
        return index < static_cast<int>(found.size()) ? found[static_cast<size_t>(index)] : nullptr;
    }

    GameDriver game;
    HelloWorld* title = nullptr;
    Node* world = nullptr;
};

TEST_F(TitleLayout, WorldLayerHoldsEverySpriteAtItsPlaceAnchorZAndScale)
{
    EXPECT_EQ(world->getLocalZOrder(), 1);
    EXPECT_EQ(world->getPosition(), Vec2(0, 0));
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::PrintToString(r));
        Node* n = find(r.picture, r.index);
        ASSERT_NE(n, nullptr);
        Node* placed = r.inMenu ? n->getParent() : n;
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->getParent(), world);
        EXPECT_EQ(placed->getPosition(), r.position);
        EXPECT_EQ(placed->getLocalZOrder(), r.z);
        EXPECT_EQ(n->getAnchorPoint(), r.anchor);
        EXPECT_FLOAT_EQ(n->getScaleX(), r.scaleX);
        EXPECT_FLOAT_EQ(n->getScaleY(), r.scaleY);
        EXPECT_EQ(n->isVisible(), r.visible);
        if (r.inMenu) {
            EXPECT_NE(dynamic_cast<engine::Menu*>(placed), nullptr);
            EXPECT_EQ(placed->getChildrenCount(), 1u);  // alone in its menu
        }
    }
}

TEST_F(TitleLayout, SpritesOfEqualZAreBuiltInTableOrder)
{
    // Draw order at equal z follows the build order: the table's row order.
    const std::vector<Node*>& children = world->getChildren();
    auto indexOf = [&](Node* n) {
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i] == n) return static_cast<int>(i);
        }
        return -1;
    };
    std::map<int, int> lastAtZ;
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::PrintToString(r));
        Node* n = find(r.picture, r.index);
        ASSERT_NE(n, nullptr);
        Node* placed = r.inMenu ? n->getParent() : n;
        const int at = indexOf(placed);
        auto last = lastAtZ.find(placed->getLocalZOrder());
        if (last != lastAtZ.end()) {
            EXPECT_GT(at, last->second);
        }
        lastAtZ[placed->getLocalZOrder()] = at;
    }
}

TEST_F(TitleLayout, ParticleSystemsStandWhereTheyWait)
{
    for (const ParticleRow& r : kParticleRows) {
        SCOPED_TRACE(std::string(r.file) + " #" + std::to_string(r.index));
        std::vector<engine::ParticleSystem*> systems;
        for (Node* child : world->getChildren()) {
            auto* s = dynamic_cast<engine::ParticleSystem*>(child);
            if (s && endsWith(s->getFileName(), r.file)) {
                systems.push_back(s);
            }
        }
        ASSERT_GT(systems.size(), static_cast<size_t>(r.index));
        engine::ParticleSystem* s = systems[static_cast<size_t>(r.index)];
        EXPECT_EQ(s->getPosition(), r.position);
        EXPECT_EQ(s->getLocalZOrder(), r.z);
        EXPECT_EQ(s->getPositionType() == engine::ParticleSystem::PositionType::Grouped, r.grouped);
    }
}

TEST_F(TitleLayout, LanguageButtonSitsInThePopUp)
{
    Node* popUp = find("MAIN_Pop_Up.png", 0);
    ASSERT_NE(popUp, nullptr);
    std::vector<Node*> found;
    collect(popUp, "MAIN_Multi_Language.png", found);
    ASSERT_EQ(found.size(), 1u);
    Node* item = found.front();
    Node* menu = item->getParent();
    ASSERT_NE(dynamic_cast<engine::Menu*>(menu), nullptr);
    EXPECT_EQ(menu->getParent(), popUp);
    const engine::Size size = popUp->getContentSize();
    EXPECT_EQ(menu->getPosition(), Vec2(size.width / 2, size.height / 2 + 65));
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 0.7f);
    EXPECT_EQ(title->popUpState(), HelloWorld::kPopUpClosed);
}

// ---- timing, sampled from the moment the title is first on (t0) ----

struct Sample {
    const char* what;
    const char* picture;
    int index;
    double t;          // seconds after t0
    enum Field { ScaleX, ScaleY, X, Y, Rotation } field;
    float expected;
    float tolerance;
};

void PrintTo(const Sample& s, std::ostream* os)
{
    *os << s.what << " at " << s.t;
}

float read(const Node* n, Sample::Field f)
{
    switch (f) {
    case Sample::ScaleX: return n->getScaleX();
    case Sample::ScaleY: return n->getScaleY();
    case Sample::X: return n->getPositionX();
    case Sample::Y: return n->getPositionY();
    case Sample::Rotation: return std::fmod(n->getRotation(), 360.0f);
    }
    return 0.0f;
}

// Tolerances cover up to three frames between a timer's due time, t0's frame and the first
// step of the actions the timer starts.
const Sample kSamples[] = {
    // Bush 1 waits 1.5 s, then grows in 1.5 s; bush 2 waits 2.0 s, grows in 1.5 s.
    {"bush 1 waiting", "MAIN_Bush_1.png", 0, 1.4, Sample::ScaleX, 0.0f, 0.001f},
    {"bush 1 half", "MAIN_Bush_1.png", 0, 2.25, Sample::ScaleY, 0.5f, 0.03f},
    {"bush 2 waiting", "MAIN_Bush_2.png", 0, 1.9, Sample::ScaleX, 0.0f, 0.001f},
    {"bush 2 half", "MAIN_Bush_2.png", 0, 2.75, Sample::ScaleX, 0.5f, 0.03f},
    {"bush 2 grown", "MAIN_Bush_2.png", 0, 3.6, Sample::ScaleX, 1.0f, 0.001f},
    // Title flower 1: 2.5 s then 1.0 s; title flower 2, the pot and the rake: 3.0 s then 1.0 s.
    {"title flower 1 waiting", "MAIN_Title_Flower_1.png", 0, 2.4, Sample::ScaleX, 0.0f, 0.001f},
    {"title flower 1 half", "MAIN_Title_Flower_1.png", 0, 3.0, Sample::ScaleX, 0.5f, 0.04f},
    {"title flower 2 waiting", "MAIN_Title_Flower_2.png", 0, 2.9, Sample::ScaleX, 0.0f, 0.001f},
    {"title flower 2 half", "MAIN_Title_Flower_2.png", 0, 3.5, Sample::ScaleY, 0.5f, 0.04f},
    {"water pot half", "MAIN_Water_Pot.png", 0, 3.5, Sample::ScaleX, 0.5f, 0.04f},
    {"rake half", "MAIN_Rake.png", 0, 3.5, Sample::ScaleX, 0.5f, 0.04f},
    {"rake grown", "MAIN_Rake.png", 0, 4.05, Sample::ScaleX, 1.0f, 0.001f},
    // The pot waits 3.5 s, then moves to (281, 486) (English) in 0.7 s.
    {"water pot still", "MAIN_Water_Pot.png", 0, 3.4, Sample::X, 341.0f, 0.001f},
    {"water pot moving", "MAIN_Water_Pot.png", 0, 3.85, Sample::X, 311.0f, 3.0f},
    {"water pot there", "MAIN_Water_Pot.png", 0, 4.3, Sample::Y, 486.0f, 0.001f},
    // From 3.5 s the rake swings to (607, 493) and back, 0.5 s each way.
    {"rake out", "MAIN_Rake.png", 0, 4.0, Sample::X, 607.0f, 4.2f},
    {"rake back", "MAIN_Rake.png", 0, 4.5, Sample::X, 648.0f, 4.2f},
    {"rake out again", "MAIN_Rake.png", 0, 5.0, Sample::Y, 493.0f, 2.4f},
    // The ant walks to (837, -427) in 3.0 s, rests 2.0 s, walks back in 3.0 s.
    {"ant halfway", "MAIN_ant-with-shadow.png", 0, 5.0, Sample::X, 1037.0f, 6.0f},
    {"ant arrived", "MAIN_ant-with-shadow.png", 0, 6.6, Sample::X, 837.0f, 0.001f},
    {"ant resting", "MAIN_ant-with-shadow.png", 0, 8.4, Sample::X, 837.0f, 0.001f},
    {"ant going back", "MAIN_ant-with-shadow.png", 0, 10.0, Sample::X, 1037.0f, 6.0f},
    {"ant on its line", "MAIN_ant-with-shadow.png", 0, 6.6, Sample::Y, -427.0f, 0.001f},
    // The rays turn 360 degrees in 7.0 s and sun face A in 5.0 s, from 3.5 s.
    {"rays turning", "COMMON_SUN_RAYS.png", 0, 5.25, Sample::Rotation, 90.0f, 2.6f},
    {"sun face A turning", "COMMON_SUN_4.png", 0, 4.75, Sample::Rotation, 90.0f, 3.7f},
    {"sun face B still", "COMMON_SUN_1.png", 0, 5.0, Sample::Rotation, 0.0f, 0.001f},
    // Clouds: each repetition begins with its wait.
    {"cloud 2 halfway", "MAIN_big-cloud.png", 1, 5.0, Sample::X, 515.0f, 5.0f},
    {"cloud 2 waits again", "MAIN_big-cloud.png", 1, 9.6, Sample::X, -270.0f, 0.001f},
    {"cloud 3 waiting", "MAIN_big-cloud.png", 2, 2.4, Sample::X, -270.0f, 0.001f},
    {"cloud 3 halfway", "MAIN_big-cloud.png", 2, 6.0, Sample::X, 515.0f, 5.0f},
    {"cloud 4 halfway", "MAIN_big-cloud.png", 3, 8.5, Sample::X, 515.0f, 5.0f},
    {"black cloud halfway", "MAIN_black-cloud.png", 0, 11.0, Sample::X, 500.0f, 5.0f},
};

class TitleTiming : public ::testing::TestWithParam<Sample> {};

TEST_P(TitleTiming, SpriteIsWhereItsAnimationPutsIt)
{
    const Sample& s = GetParam();
    GameDriver game;
    double t0 = 0;
    ASSERT_TRUE(reachTitle(game, &t0));
    std::vector<Node*> found = game.byTexture(s.picture);
    ASSERT_GT(found.size(), static_cast<size_t>(s.index));
    Node* n = found[static_cast<size_t>(s.index)];
    game.runUntil([&] { return now() - t0 >= s.t - 1e-6; }, s.t + 1.0);
    float value = read(n, s.field);
    if (s.field == Sample::Rotation && value < 0.0f) {
        value += 360.0f;
    }
    EXPECT_NEAR(value, s.expected, s.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, TitleTiming, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p) {
                                 name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             }
                             return name;
                         });

// The language button belongs to the pop-up: while the pop-up is closed (scale 0 in height),
// a tap where the button would stand opens nothing.
TEST(TitlePopUp, ClosedPopUpHidesTheLanguageButtonFromTaps)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    Node* popUp = node(game, "MAIN_Pop_Up.png");
    ASSERT_NE(popUp, nullptr);
    const engine::Size size = popUp->getContentSize();
    // Where the button's centre stands once the pop-up is open.
    const Vec2 where = popUp->getParent()->convertToWorldSpace(
        popUp->getPosition() + Vec2(0, size.height / 2 + 65));
    game.clearEvents();
    game.tap(where);
    game.step();
    EXPECT_EQ(overlayOn(game.layer()), nullptr);
    EXPECT_EQ(isOpenMultiLanguage, 0);
    EXPECT_EQ(game.hostCallCount("hideMore"), 0);

    // Open, the same tap reaches the button.
    ASSERT_TRUE(openPopUp(game));
    game.tap(where);
    game.step();
    EXPECT_NE(overlayOn(game.layer()), nullptr);
    EXPECT_EQ(isOpenMultiLanguage, 1);
}

}  // namespace

namespace {

// While the language overlay is open its screen-wide background takes every tap that misses
// its own buttons: the title's radio and settings button underneath stay untouched.
TEST(TitleOverlayBlocks, TitleButtonsUnderTheOpenOverlayTakeNoTap)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    Node* radio = node(game, "MAIN_pk-radio.png");
    Node* settings = node(game, "MAIN_setting-button.png");
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(settings, nullptr);
    LanguageSelection* overlay = openTitleOverlay(game);
    ASSERT_NE(overlay, nullptr);
    game.runFor(0.3);
    HelloWorld* title = titleLayer(game);
    const Vec2 radioAt = GameDriver::worldCenter(radio);
    const Vec2 settingsAt = GameDriver::worldCenter(settings);
    game.clearEvents();

    game.tap(radioAt);
    game.tap(settingsAt);
    game.runFor(0.3);
    EXPECT_TRUE(music);
    EXPECT_EQ(title->popUpState(), HelloWorld::kPopUpOpen);
    EXPECT_TRUE(game.sounds().empty());
    EXPECT_EQ(isOpenMultiLanguage, 1);
    EXPECT_EQ(game.layerClass(), "HelloWorld");
}

}  // namespace

namespace {

// The host reports each finger that goes down on its own, so a second finger landing in the
// same frame on other scenery is a tap of its own: both react.
TEST(TitleSceneryTouches, EachFingerThatLandsIsATapOfItsOwn)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    Node* house = node(game, "MAIN_House.png");
    Node* tree = node(game, "MAIN_tree-1.png");
    ASSERT_NE(house, nullptr);
    ASSERT_NE(tree, nullptr);
    const Vec2 houseAt = GameDriver::worldCenter(house);
    const Vec2 treeAt = GameDriver::worldCenter(tree);
    ASSERT_FALSE(house->getBoundingBox().containsPoint(house->getParent()->convertToNodeSpace(treeAt)));

    game.down(0, houseAt);
    game.down(1, treeAt);
    game.step();
    game.up(0, houseAt);
    game.up(1, treeAt);
    game.step();
    EXPECT_GT(house->getNumberOfRunningActions(), 0u);
    EXPECT_GT(tree->getNumberOfRunningActions(), 0u);
}

}  // namespace

namespace {

// Without any asset the screens still come and go: every picture is a placeholder, every
// particle system empty; each miss is reported and nothing crashes.
TEST(ShellWithoutAssets, SplashTitleAndTheWayToTheMapStillWork)
{
    GameDriver::Options options;
    options.boot = false;
    GameDriver game(options);
    const std::string saved = engine::FileUtils::get().resourcesDir();
    const std::string empty = game.writableDir() + "no-assets/";
    std::filesystem::create_directories(empty);
    engine::FileUtils::get().setResourcesDir(empty);
    struct Restore {
        std::string dir;
        ~Restore()
        {
            engine::FileUtils::get().setResourcesDir(dir);
            engine::TextureCache::get().removeAllTextures();
        }
    } restore{saved};
    engine::TextureCache::get().removeAllTextures();

    game.boot();
    ASSERT_TRUE(game.waitForLayer("HelloWorld", 4.0));
    game.runFor(12.0);
    const std::vector<std::string> missing = game.details(engine::events::Kind::Missing);
    auto reported = [&](const std::string& name) {
        return std::find(missing.begin(), missing.end(), name) != missing.end();
    };
    EXPECT_TRUE(reported("MAIN_SKY_BG.png"));
    EXPECT_TRUE(reported("colorfullNotes.plist"));
    ASSERT_NE(openTitleOverlay(game), nullptr);
    game.back();
    game.step();
    EXPECT_EQ(isOpenMultiLanguage, 0);
    ASSERT_TRUE(game.tapWhenSteady([&] { return node(game, "MAIN_play-button.png"); }));
    EXPECT_TRUE(game.waitForLayer("GARDEN_LEVEL_PHASE", 4.0));
}

}  // namespace

namespace {

// A button takes the taps that hit it: the scenery under it (a flower under the radio, the
// front bush under the play button) does not react to the same tap.
TEST(TitleButtonsSwallow, ScenerySharingTheTapWithAButtonStaysStill)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    Node* flower = node(game, "MAIN_flower-1.png");
    Node* radio = node(game, "MAIN_pk-radio.png");
    ASSERT_NE(flower, nullptr);
    ASSERT_NE(radio, nullptr);
    const Vec2 both(225, 310);
    ASSERT_TRUE(flower->getBoundingBox().containsPoint(flower->getParent()->convertToNodeSpace(both)));
    game.clearEvents();
    game.tap(both);
    EXPECT_FALSE(music);  // the radio took it
    for (const std::string& s : game.sounds()) EXPECT_NE(s, "VIEW_8_Drag 2.mp3");

    engine::ParticleSystem* leaves = particles(game, "Leaf_Particles.plist");
    ASSERT_NE(leaves, nullptr);
    const Vec2 leavesBefore = leaves->getPosition();
    Node* bush = node(game, "MAIN_front-bush.png");
    const Vec2 onPlay(476, 170);
    ASSERT_TRUE(bush->getBoundingBox().containsPoint(bush->getParent()->convertToNodeSpace(onPlay)));
    game.tap(onPlay);
    EXPECT_EQ(leaves->getPosition(), leavesBefore);
    EXPECT_TRUE(game.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
}

}  // namespace
