// The frame every level class shares: its number, its settings overlay, its banner start, its
// touches and the back key back to the level map, for all thirteen classes.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Globals.h"
#include "EATING_PHASE.h"
#include "GARBAUGE_COLLECTOR.h"
#include "Garden_PH100.h"
#include "Garden_PH2.h"
#include "Garden_PH7.h"
#include "Juice_maker.h"
#include "PHASE11_HotPizza.h"
#include "PHASE6_GardenSeed.h"
#include "TOOL_ARRENGE.h"
#include "View_4.h"
#include "Setting_Button.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "tests/support/game_driver.h"
#include "tests/support/shell_helpers.h"

using engine::events::Kind;
using tbtest::clickAfterStop;
using tbtest::GameDriver;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct FrameCase {
    // Also decides how enter() reaches the class: a positive card goes through the level map.
    int card;  // 0: the oven, entered from the pizza maker through its scene()
    const char* layerClass;
    int whichLevel;
    int overlayZ;
};

// The z-orders differ from class to class, so each is pinned here. Level 11 has two rows, the
// pizza maker and the oven, which share the level number but not the class.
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
    // The oven has no card of its own. Level 11 is entered first and its scene is then replaced
    // directly, without playing the pizza maker through; the plain replace has no fade, so one
    // second is ample for the layer to appear.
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
    // 1 is the value before the gear is tapped; a tap turns it to 0 and a second tap back to 1.
    EXPECT_EQ(setting_btn_tag, 1);
    for (engine::Node* child : level->getChildren()) {
        // Level 3's own layout puts the waste bag's front half, the scrubber and the glass at 5000;
        // level 2's success bursts (5000) and curtain (10000) lie above its overlay.
        const int z = child->getLocalZOrder();
        if (child != overlay && !(c.whichLevel == 3 && z == 5000) &&
            !(c.whichLevel == 2 && (z == 5000 || z == 10000))) {
            EXPECT_LT(child->getLocalZOrder(), c.overlayZ);
        }
    }

    // With the initial room every screen hangs from its top centre at full height.
    EXPECT_EQ(level->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(level->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(level->getScaleX(), 1.0f);
    EXPECT_EQ(level->getPosition(), engine::Vec2(0.0f, 0.0f));

    EXPECT_TRUE(level->isKeypadEnabled());
    // Of the thirteen rows, just Garden_PH2 is expected to listen to the accelerometer.
    EXPECT_EQ(level->isAccelerometerEnabled(), c.whichLevel == 2 && c.card == 2);
}

TEST_P(FrameOfEveryLevel, BackKeyStopsEffectsClicksAndFadesToTheMapInOneSecond)
{
    const FrameCase& c = GetParam();
    GameDriver d;
    ASSERT_TRUE(enter(d, c));
    d.runFor(0.5);
    // The effect loops, so it cannot run out by itself; if it is silent after the back key, the
    // key stopped it.
    const unsigned loop = engine::Audio::get().playEffect("shower.m4a", true);
    d.clearEvents();

    d.back();
    d.step();
    // The click's time, not the moment of d.back(), is the zero from which the one second fade is
    // measured.
    const double pressed = clickAfterStop(d);
    EXPECT_FALSE(engine::Audio::get().isEffectPlaying(loop));

    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    std::optional<double> shown;
    // The loop does not break at a match, so shown ends as the time of the last map scene. It
    // stays empty if there was none, which the assertion catches before the value is read.
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            shown = e.time;
    ASSERT_TRUE(shown);
    // The tolerance of 2.5 frames is about 0.042 s, room for the fade's start and end to fall on
    // frame boundaries.
    EXPECT_NEAR(*shown - pressed, 1.0, 2.5 * kFrame);
    EXPECT_EQ(Which_level, 13);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelClass, FrameOfEveryLevel, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             // The class name serves as the test name because it is unique in the
                             // table; the level number 11 occurs twice.
                             return std::string(info.param.layerClass);
                         });

TEST(LevelFrameTouches, LevelTenWaitsFourSecondsTheOthersStartAtOnce)
{
    GameDriver d;
    ASSERT_TRUE(d.enterLevel(10));
    engine::Layer* level = d.layer();
    // Its set-up ran 0.5 s ago, when the fade began.
    EXPECT_FALSE(level->isTouchEnabled());
    // Half a second has already passed, so this stops three frames short of four seconds: 0.5 +
    // 3.45 = 3.95 s. The five frames after it lead to about 4.03 s, so the switch must fall inside
    // that short window.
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
    // Entering level 11 made host calls of its own; clearing them lets the counts below stand for
    // the oven alone.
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
        // The address of the global, not its value: the level sets the pointer when it is entered,
        // so it has to be read afresh at every check.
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
        // Once the level is gone its overlay is gone too, so the global must be null again rather
        // than point at a destroyed node. Code that uses it outside the level has to test for
        // that.
        EXPECT_EQ(*k.global, nullptr);
    }
}

}  // namespace

namespace {

struct EndCase {
    int card;  // 0: the oven
    const char* layerClass;
    // A plain function pointer, so that members of unrelated classes fit in one table.
    void (*end)(engine::Layer* level);  // calls the class's end member
    float fade;                         // 0: plain replace
};

// Taking the member as a template argument yields a separate plain function for each class and
// member, all with the same signature. The static_cast is unchecked: L must be the class that the
// row's card really opens, otherwise the call is undefined behaviour.
template <class L, void (L::*member)()>
void callEnd(engine::Layer* level)
{
    (static_cast<L*>(level)->*member)();
}

// Cards 1, 5 and 11 have no row here. The oven stands for level 11 through card 0.
const EndCase kEnds[] = {
    {2, "Garden_PH2", &callEnd<Garden_PH2, &Garden_PH2::ReplaceScene>, 0.0f},
    {3, "EATING_PHASE", &callEnd<EATING_PHASE, &EATING_PHASE::Redirect_Scene>, 0.5f},
    {4, "View_4", &callEnd<View_4, &View_4::Redirect_scene>, 0.5f},
    {6, "PHASE6_GardenSeed", &callEnd<PHASE6_GardenSeed, &PHASE6_GardenSeed::Redirect_Scene>, 0.5f},
    {7, "Garden_PH7", &callEnd<Garden_PH7, &Garden_PH7::GameComplete>, 0.5f},
    {8, "GARBAUGE_COLLECTOR", &callEnd<GARBAUGE_COLLECTOR, &GARBAUGE_COLLECTOR::go_to_next_phase>, 0.5f},
    {9, "Juice_maker", &callEnd<Juice_maker, &Juice_maker::go_to_next_phase>, 0.5f},
    {10, "Garden_PH100", &callEnd<Garden_PH100, &Garden_PH100::Redirect_Scene>, 0.5f},
    {0, "PHASE11_HotPizza", &callEnd<PHASE11_HotPizza, &PHASE11_HotPizza::Redirect_Scene>, 0.5f},
    {12, "TOOL_ARRENGE", &callEnd<TOOL_ARRENGE, &TOOL_ARRENGE::go_to_next_phase>, 0.5f},
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.layerClass; }

// Gives the time of the latest map scene since the events were last cleared, or nothing if the map
// was not shown.
std::optional<double> lastMapShown(const GameDriver& d)
{
    std::optional<double> shown;
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            shown = e.time;
    return shown;
}

class LevelEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelEnd, EndMemberReturnsToTheMapWithItsTransition)
{
    const EndCase& c = GetParam();
    GameDriver d;
    // enter() reads just the card and the class name, so the level number and z-order can be left
    // at 0.
    ASSERT_TRUE(enter(d, FrameCase{c.card, c.layerClass, 0, 0}));
    d.clearEvents();
    // Taken straight before the call, since the end member makes no click from which the time
    // could be measured.
    const double called = d.totalTime();
    c.end(d.layer());
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
    std::optional<double> shown = lastMapShown(d);
    ASSERT_TRUE(shown);
    // A plain replace shows the map on the next frame.
    EXPECT_NEAR(*shown - called, c.fade > 0.0f ? c.fade : kFrame, 2.5 * kFrame);
    // The events were cleared inside the level, so the ad shown on the first way through the map
    // is not counted; this one belongs to the return.
    EXPECT_EQ(d.hostCallCount("showInterstitialAd"), 1);
}

// The back key came first: its fade wins, and the map is built once.
TEST_P(LevelEnd, EndMemberDuringTheBackKeyFadeChangesNothing)
{
    const EndCase& c = GetParam();
    GameDriver d;
    ASSERT_TRUE(enter(d, FrameCase{c.card, c.layerClass, 0, 0}));
    d.clearEvents();
    d.back();
    d.step();
    const double pressed = clickAfterStop(d);
    // 0.3 s is well inside the one second fade. Were the end member's own 0.5 s fade to win, the
    // map would come at about 0.8 s, and with a plain replace at about 0.3 s; both miss the 1.0 s
    // expected below by far more than the tolerance.
    d.runFor(0.3);
    ASSERT_TRUE(engine::Director::get().isInTransition());
    c.end(d.layer());
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
    // One second more, so that a late second scene change would still be recorded and break the
    // count of one scene event below.
    d.runFor(1.0);
    std::optional<double> shown = lastMapShown(d);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(*shown - pressed, 1.0, 2.5 * kFrame);
    EXPECT_EQ(d.hostCallCount("showInterstitialAd"), 1);
    EXPECT_EQ(d.events(Kind::Scene).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelWithAnEnd, LevelEnd, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.layerClass);
                         });

}  // namespace
