// The screens around the levels, played as a child and a parent do: the splash, the title, its
// settings pop-up and the language overlay, the level map and its own language overlay. The
// screenshot tour records this road (tests/host/data/tour/road.replay); the same road runs with
// the visibility check of the buttons it taps.
#include <gtest/gtest.h>

#include "GARDEN_LEVEL_PHASE.h"
#include "Globals.h"
#include "HelloWorld.h"
#include "tests/shell/test_title_support.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using tbtest::GameDriver;
using tbtest::tourShot;
using namespace titletest;

namespace {

void playTheRoad(GameDriver& d)
{
    ASSERT_TRUE(d.runUntil([&] { return d.layerClass() == "SplashScreen"; }, 1.0));
    d.runFor(1.0);
    tourShot(d, "00-splash");

    ASSERT_TRUE(reachTitle(d));
    d.runFor(1.0);
    tourShot(d, "00-title-entry");
    ASSERT_TRUE(reachIdleTitle(d));
    tourShot(d, "00-title");

    // The settings pop-up, then the language overlay over it; the back key closes both in turn.
    ASSERT_TRUE(openPopUp(d));
    tourShot(d, "overlay-title-settings");
    ASSERT_TRUE(d.tapWhenSteady([&] { return node(d, "MAIN_Multi_Language.png"); }));
    d.runFor(0.5);
    ASSERT_NE(overlayOn(d.layer()), nullptr);
    EXPECT_EQ(isOpenMultiLanguage, 1);
    tourShot(d, "overlay-language");
    d.back();
    d.step();
    EXPECT_EQ(isOpenMultiLanguage, 0);
    d.back();
    d.runFor(0.5);
    ASSERT_EQ(titleLayer(d)->popUpState(), HelloWorld::kPopUpClosed);

    // The level map, and its language overlay.
    ASSERT_TRUE(d.goToLevelMap());
    d.runFor(2.5);
    tourShot(d, "00-level-map");
    auto* map = dynamic_cast<GARDEN_LEVEL_PHASE*>(d.layer());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(d.tapWhenSteady([&]() -> engine::Node* { return map->languageItem(); }, 5.0));
    d.runFor(0.5);
    EXPECT_EQ(isOpenMultiLanguage, 1);
    tourShot(d, "overlay-language-map");
    d.back();
    d.runFor(0.5);
    EXPECT_EQ(isOpenMultiLanguage, 0);
    EXPECT_EQ(d.layerClass(), "GARDEN_LEVEL_PHASE");
}

TEST(TourRoad, SplashTitleSettingsLanguageAndTheLevelMap)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "road", "the splash, the title, its settings pop-up, the language overlay "
                                          "and the level map");
    playTheRoad(d);
}

TEST(TourRoadVisibility, EveryTappedButtonShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 0);
    playTheRoad(d);
}

}  // namespace
