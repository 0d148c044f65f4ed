// The game driver's road through the real screens: splash, title, play, level map, a card, and
// back to the map with the back key.
#include <gtest/gtest.h>

#include <string>

#include "Globals.h"
#include "tests/support/game_driver.h"

namespace {

using tbtest::GameDriver;

TEST(GameRoad, PlayButtonLeadsToTheLevelMap)
{
    GameDriver game;
    ASSERT_TRUE(game.goToLevelMap()) << game.layerClass();
    EXPECT_EQ(game.layerClass(), "GARDEN_LEVEL_PHASE");
    EXPECT_EQ(Which_level, 13);
    EXPECT_EQ(game.hostCallCount("showInterstitialAd"), 1);
}

class CardToLevel : public ::testing::TestWithParam<int> {};

TEST_P(CardToLevel, CardTapEntersItsLevelAndTheBackKeyReturnsToTheMap)
{
    GameDriver game;
    ASSERT_TRUE(game.enterLevel(GetParam())) << game.layerClass();
    EXPECT_EQ(game.layerClass(), GameDriver::levelClass(GetParam()));
    EXPECT_EQ(Which_level, GetParam());
    game.back();
    EXPECT_TRUE(game.waitForLayer("GARDEN_LEVEL_PHASE", 3.0)) << game.layerClass();
}

INSTANTIATE_TEST_SUITE_P(Cards, CardToLevel, ::testing::Values(1, 6, 12),
                         [](const ::testing::TestParamInfo<int>& info) { return "card" + std::to_string(info.param); });

}  // namespace
