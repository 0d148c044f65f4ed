// The banner squeeze: the screen on view animates to the host's new room about the right edge,
// a screen entered later starts there at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>

#include "Globals.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/transition.h"
#include "tests/support/game_driver.h"

using tbtest::GameDriver;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct BannerCase {
    const char* name;
    const char* before;  // a room reported and applied first, or nullptr
    const char* text;
    float scalePixels;
    bool bottomAnchor;  // banner at the top: the screen keeps its bottom edge
    float startScaleY;
    float endScaleY;
};

const BannerCase kRooms[] = {
    {"Room91", nullptr, "91", 92.0f, false, 1.0f, 0.92f},
    {"RoomMinus93", nullptr, "-93", -92.0f, true, 1.0f, 0.92f},
    {"Room99AfterRoom91", "91", "99", 100.0f, false, 0.92f, 1.0f},
};

enum class Screen { Title, LevelMap, Level };

// The layer of the scene a running fade is bringing in (it was just set up).
engine::Layer* incomingLayer()
{
    auto* t = dynamic_cast<engine::TransitionScene*>(engine::Director::get().getRunningScene());
    return t && t->getInScene() ? t->getInScene()->firstLayer() : nullptr;
}

void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }
const char* const kScreenNames[] = {"_OnTheTitle", "_OnTheLevelMap", "_InALevel"};
void PrintTo(Screen s, std::ostream* os) { *os << kScreenNames[static_cast<int>(s)] + 1; }

class BannerSqueeze : public ::testing::TestWithParam<std::tuple<BannerCase, Screen>> {};

TEST_P(BannerSqueeze, ScreenOnViewAnimatesAndTheNextStartsThere)
{
    const BannerCase& c = std::get<0>(GetParam());
    const Screen screen = std::get<1>(GetParam());
    GameDriver d;
    switch (screen) {
    case Screen::Title: ASSERT_TRUE(d.waitForLayer("HelloWorld", 5.0)); break;
    case Screen::LevelMap: ASSERT_TRUE(d.goToLevelMap()); break;
    case Screen::Level: ASSERT_TRUE(d.enterLevel(8)); break;
    }
    if (c.before) {
        d.scaleMyView(c.before);
        d.runFor(1.0);
    }
    engine::Layer* layer = d.layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NEAR(layer->getScaleY(), c.startScaleY, 1e-5);

    d.scaleMyView(c.text);
    d.step();
    EXPECT_FLOAT_EQ(ScalePixels, c.scalePixels);
    EXPECT_FALSE(IsScaleWithAnimation);
    EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0.5f, c.bottomAnchor ? 0.0f : 1.0f));

    // Half way through the 0.5 s the scale lies between the two rooms.
    d.runFor(0.25);
    const float mid = layer->getScaleY();
    EXPECT_GT(mid, std::min(c.startScaleY, c.endScaleY) + 1e-3f);
    EXPECT_LT(mid, std::max(c.startScaleY, c.endScaleY) - 1e-3f);

    d.runFor(0.25 + 2 * kFrame);
    EXPECT_NEAR(layer->getScaleY(), c.endScaleY, 1e-5);
    EXPECT_FLOAT_EQ(layer->getScaleX(), 1.0f);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(0.0f, 0.0f));
    // The pivot edge stays where it was; the other edge moves in.
    const engine::Vec2 bottom = layer->convertToWorldSpace(engine::Vec2(512.0f, 0.0f));
    const engine::Vec2 top = layer->convertToWorldSpace(engine::Vec2(512.0f, 768.0f));
    if (c.bottomAnchor) {
        EXPECT_NEAR(bottom.y, 0.0f, 1e-3);
        EXPECT_NEAR(top.y, 768.0f * c.endScaleY, 1e-2);
    } else {
        EXPECT_NEAR(top.y, 768.0f, 1e-3);
        EXPECT_NEAR(bottom.y, 768.0f * (1.0f - c.endScaleY), 1e-2);
    }

    // The next screen: from the title the map, from the map a level, from a level the map. It
    // starts squeezed, at once.
    if (screen == Screen::Title) {
        ASSERT_TRUE(d.tapWhenSteady(
            [&]() -> engine::Node* { return d.menuItemByTexture("MAIN_play-button.png"); }));
    } else if (screen == Screen::LevelMap) {
        ASSERT_TRUE(d.runUntil([&] { return layer->isTouchEnabled(); }, 3.0));
        engine::Node* card = d.byTexture("GARDEN_6view.png").front();
        d.tap(GameDriver::worldCenter(card));
    } else {
        d.back();
    }
    ASSERT_TRUE(d.runUntil([] { return incomingLayer() != nullptr; }, 2.5));
    engine::Layer* next = incomingLayer();
    EXPECT_NEAR(next->getScaleY(), c.endScaleY, 1e-5);
    EXPECT_EQ(next->getAnchorPoint(), engine::Vec2(0.5f, c.bottomAnchor ? 0.0f : 1.0f));
    EXPECT_EQ(next->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, BannerSqueeze,
    ::testing::Combine(::testing::ValuesIn(kRooms),
                       ::testing::Values(Screen::Title, Screen::LevelMap, Screen::Level)),
    [](const ::testing::TestParamInfo<std::tuple<BannerCase, Screen>>& info) {
        return std::string(std::get<0>(info.param).name) +
               kScreenNames[static_cast<int>(std::get<1>(info.param))];
    });

}  // namespace

namespace {

// A room the host reports while a fade runs: both scenes run their per-frame check, and the one
// on view after the fade must show it.
struct FadeRoomCase {
    const char* name;
    bool fromLevel;  // level -> map by the back key, else map -> level by a card
    const char* before;
    const char* during;
    float endScaleY;
};

const FadeRoomCase kFadeRooms[] = {
    {"MapToLevel", false, nullptr, "91", 0.92f},
    {"LevelToMap", true, "91", "80", 0.81f},
};

void PrintTo(const FadeRoomCase& c, std::ostream* os) { *os << c.name; }

class BannerDuringFade : public ::testing::TestWithParam<FadeRoomCase> {};

TEST_P(BannerDuringFade, SceneOnViewAfterTheFadeShowsTheNewestRoom)
{
    const FadeRoomCase& c = GetParam();
    GameDriver d;
    if (c.fromLevel)
        ASSERT_TRUE(d.enterLevel(8));
    else
        ASSERT_TRUE(d.goToLevelMap());
    if (c.before) {
        d.scaleMyView(c.before);
        d.runFor(1.0);
    }
    if (c.fromLevel) {
        d.back();
    } else {
        engine::Layer* map = d.layer();
        ASSERT_TRUE(d.runUntil([&] { return map->isTouchEnabled(); }, 3.0));
        d.tap(GameDriver::worldCenter(d.byTexture("GARDEN_6view.png").front()));
    }
    ASSERT_TRUE(d.runUntil([] { return incomingLayer() != nullptr; }, 2.5));
    d.step(3);
    d.scaleMyView(c.during);
    const std::string target = c.fromLevel ? "GARDEN_LEVEL_PHASE" : GameDriver::levelClass(6);
    ASSERT_TRUE(d.waitForLayer(target, 5.0));
    d.runFor(0.5 + 2 * kFrame);
    EXPECT_NEAR(d.layer()->getScaleY(), c.endScaleY, 1e-5);
    EXPECT_FALSE(IsScaleWithAnimation);
}

INSTANTIATE_TEST_SUITE_P(Fades, BannerDuringFade, ::testing::ValuesIn(kFadeRooms),
                         [](const ::testing::TestParamInfo<FadeRoomCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
