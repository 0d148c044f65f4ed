// The frame every level class shares: its number, its settings overlay, its banner start, its
// touches and the back key back to the level map, for all thirteen classes.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Globals.h"
#include "PHASE11_HotPizza.h"
#include "Setting_Button.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "tests/support/game_driver.h"

using engine::events::Kind;
using tbtest::GameDriver;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct FrameCase {
    int card;  // 0: the oven, entered from the pizza maker through its scene()
    const char* layerClass;
    int whichLevel;
    int overlayZ;
};

const FrameCase kFrames[] = {
    {1, "Growing_Phase", 1, 45000},
    {2, "Garden_PH2", 2, 4500},
    {3, "EATING_PHASE", 3, 4500},
    {4, "View_4", 4, 450000},
    {5, "FERTILISER_PHASE", 5, 450000},
    {6, "PHASE6_GardenSeed", 6, 450000},
    {7, "Garden_PH7", 7, 450000},
    {8, "GARBAUGE_COLLECTOR", 8, 550000},
    {9, "Juice_maker", 9, 110000},
    {10, "Garden_PH100", 10, 450000},
    {11, "PHASE11_PizzaMaker", 11, 450000},
    {0, "PHASE11_HotPizza", 11, 450000},
    {12, "TOOL_ARRENGE", 12, 450000},
};

// Enters the case's class the way the game does.
bool enter(GameDriver& d, const FrameCase& c)
{
    if (c.card > 0)
        return d.enterLevel(c.card);
    if (!d.enterLevel(11))
        return false;
    engine::Director::get().replaceScene(PHASE11_HotPizza::scene());
    return d.waitForLayer(c.layerClass, 1.0);
}

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.layerClass; }

class FrameOfEveryLevel : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameOfEveryLevel, HasItsNumberOverlayAndBannerStart)
{
    const FrameCase& c = GetParam();
    GameDriver d;
    ASSERT_TRUE(enter(d, c));
    engine::Layer* level = d.layer();
    ASSERT_NE(level, nullptr);

    EXPECT_EQ(Which_level, c.whichLevel);

    // One settings overlay, tag 900, at the class's z-order, above everything else it holds.
    engine::Node* overlay = level->getChildByTag(900);
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(dynamic_cast<Setting_Button*>(overlay), nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), c.overlayZ);
    EXPECT_EQ(setting_btn_tag, 1);
    for (engine::Node* child : level->getChildren()) {
        if (child != overlay) {
            EXPECT_LT(child->getLocalZOrder(), c.overlayZ);
        }
    }

    // With the initial room every screen hangs from its top centre at full height.
    EXPECT_EQ(level->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(level->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(level->getScaleX(), 1.0f);
    EXPECT_EQ(level->getPosition(), engine::Vec2(0.0f, 0.0f));

    EXPECT_TRUE(level->isKeypadEnabled());
    EXPECT_EQ(level->isAccelerometerEnabled(), c.whichLevel == 2 && c.card == 2);
}

TEST_P(FrameOfEveryLevel, BackKeyStopsEffectsClicksAndFadesToTheMapInOneSecond)
{
    const FrameCase& c = GetParam();
    GameDriver d;
    ASSERT_TRUE(enter(d, c));
    d.runFor(0.5);
    const unsigned loop = engine::Audio::get().playEffect("shower.m4a", true);
    d.clearEvents();

    d.back();
    d.step();
    std::vector<engine::events::Event> audio;
    for (const engine::events::Event& e : d.events())
        if (e.kind == Kind::Stop || e.kind == Kind::Sound)
            audio.push_back(e);
    ASSERT_GE(audio.size(), 2u);
    EXPECT_EQ(audio[0].kind, Kind::Stop);
    EXPECT_EQ(audio[0].details, "all");
    EXPECT_EQ(audio[1].kind, Kind::Sound);
    EXPECT_EQ(audio[1].details, "OTHER BUTTON.mp3");
    EXPECT_FALSE(engine::Audio::get().isEffectPlaying(loop));
    const double pressed = audio[1].time;

    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    std::optional<double> shown;
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            shown = e.time;
    ASSERT_TRUE(shown);
    EXPECT_NEAR(*shown - pressed, 1.0, 2.5 * kFrame);
    EXPECT_EQ(Which_level, 13);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelClass, FrameOfEveryLevel, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return std::string(info.param.layerClass);
                         });

TEST(LevelFrameTouches, LevelTenWaitsFourSecondsTheOthersStartAtOnce)
{
    GameDriver d;
    ASSERT_TRUE(d.enterLevel(10));
    engine::Layer* level = d.layer();
    // Its set-up ran 0.5 s ago, when the fade began.
    EXPECT_FALSE(level->isTouchEnabled());
    d.runFor(3.5 - 3 * kFrame);
    EXPECT_FALSE(level->isTouchEnabled());
    d.runFor(5 * kFrame);
    EXPECT_TRUE(level->isTouchEnabled());

    d.back();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    ASSERT_TRUE(d.enterLevel(9));
    EXPECT_TRUE(d.layer()->isTouchEnabled());
}

TEST(LevelFrameTouches, TheOvenKeepsLevelElevenAndReportsItsScreen)
{
    GameDriver d;
    ASSERT_TRUE(d.enterLevel(11));
    d.clearEvents();
    engine::Director::get().replaceScene(PHASE11_HotPizza::scene());
    ASSERT_TRUE(d.waitForLayer("PHASE11_HotPizza", 1.0));
    EXPECT_EQ(Which_level, 11);
    int reported = 0;
    for (const std::string& call : d.hostCalls())
        if (call.find("sendScreen (Ljava/lang/String;)V Tindlebrook_PHASE11_HotPizza") != std::string::npos)
            ++reported;
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(d.hostCallCount("hideMore"), 1);
    EXPECT_EQ(d.hostCallCount("mainScreenFalse"), 1);
}

TEST(LevelFrameTouches, SharedOverlayPointersFollowTheirLevel)
{
    GameDriver d;
    struct Keeper {
        int card;
        Setting_Button** global;
    };
    const Keeper keepers[] = {{3, &call_setting}, {4, &call_setting1}, {9, &call_setting_juice}};
    for (const Keeper& k : keepers) {
        SCOPED_TRACE("level " + std::to_string(k.card));
        ASSERT_TRUE(d.enterLevel(k.card));
        ASSERT_NE(*k.global, nullptr);
        EXPECT_EQ(*k.global, d.layer()->getChildByTag(900));
        d.back();
        ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
        d.step(2);
        EXPECT_EQ(*k.global, nullptr);
    }
}

}  // namespace
