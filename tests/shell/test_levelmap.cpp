// The level map: the card road into every level, the entry timing, the pulse wave, the back
// button, the back key and the language overlay it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GARDEN_LEVEL_PHASE.h"
#include "Globals.h"
#include "LanguageSelection.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/shell_helpers.h"

using engine::events::Kind;
using tbtest::clickAfterStop;
using tbtest::GameDriver;
using tbtest::timeOf;

namespace {

constexpr double kFrame = 1.0 / 60.0;

int countEnding(const std::vector<std::string>& lines, const std::string& suffix)
{
    int n = 0;
    for (const std::string& s : lines)
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++n;
    return n;
}

GARDEN_LEVEL_PHASE* map(const GameDriver& d)
{
    return dynamic_cast<GARDEN_LEVEL_PHASE*>(d.layer());
}

// On the map with its touches on (the entry is over).
void readyMap(GameDriver& d)
{
    ASSERT_TRUE(d.goToLevelMap());
    ASSERT_TRUE(d.runUntil([&] { return map(d) && map(d)->isTouchEnabled(); }, 3.0));
    d.runFor(0.2);
}

// Time the running map's set-up ran: its interstitial request.
double mapSetUpTime(const GameDriver& d)
{
    std::optional<double> t = timeOf(d, Kind::Host, "showInterstitialAd ()V");
    return t ? *t : -1.0;
}

struct CardCase {
    int card;
    const char* layerClass;
    const char* sound;
    const char* screen;  // nullptr: the level reports none
    int whichLevel;
};

const CardCase kCards[] = {
    {1, "Growing_Phase", "VIEW_DONEParticle 2.mp3", "Tindlebrook_Growing_Phase", 1},
    {2, "Garden_PH2", "VIEW_DONEParticle 2.mp3", "Tindlebrook_Garden_PH2", 2},
    {3, "EATING_PHASE", "OTHER BUTTON.mp3", "Tindlebrook_EATING_PHASE", 3},
    {4, "View_4", "VIEW_DONEParticle 2.mp3", nullptr, 4},
    {5, "FERTILISER_PHASE", "VIEW_DONEParticle 2.mp3", "Tindlebrook_FERTILISER_PHASE", 5},
    {6, "PHASE6_GardenSeed", "VIEW_DONEParticle 2.mp3", "Tindlebrook_PHASE6_GardenSeed", 6},
    {7, "Garden_PH7", "VIEW_DONEParticle 2.mp3", "Tindlebrook_Garden_PH7", 7},
    {8, "GARBAUGE_COLLECTOR", "VIEW_DONEParticle 2.mp3", "Tindlebrook_GARBAUGE_COLLECTOR", 8},
    {9, "Juice_maker", "VIEW_DONEParticle 2.mp3", "Tindlebrook_Juice_maker", 9},
    {10, "Garden_PH100", "VIEW_DONEParticle 2.mp3", "Tindlebrook_Garden_PH100", 10},
    {11, "PHASE11_PizzaMaker", "VIEW_DONEParticle 2.mp3", "Tindlebrook_PHASE11_PizzaMaker", 11},
    {12, "TOOL_ARRENGE", "VIEW_DONEParticle 2.mp3", "Tindlebrook_TOOL_ARRENGE", 12},
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << "card " << c.card << " " << c.layerClass; }

class LevelMapCard : public ::testing::TestWithParam<CardCase> {};

TEST_P(LevelMapCard, StartsItsLevelOneSecondAfterTheTapThroughAHalfSecondFade)
{
    const CardCase& c = GetParam();
    GameDriver d;
    readyMap(d);
    GARDEN_LEVEL_PHASE* m = map(d);
    ASSERT_NE(m, nullptr);
    engine::Sprite* card = m->card(c.card);
    const engine::Vec2 cardPosition = card->getPosition();

    d.clearEvents();
    d.tap(GameDriver::worldCenter(card));

    // The tap: the card's own sound, once, and the star burst at the card.
    EXPECT_EQ(d.sounds(), std::vector<std::string>{c.sound});
    std::optional<double> tapTime = timeOf(d, Kind::Sound, c.sound);
    ASSERT_TRUE(tapTime);
    EXPECT_EQ(m->starBurst()->getPosition(), cardPosition);
    EXPECT_TRUE(m->starBurst()->isActive());
    EXPECT_FALSE(m->isTouchEnabled());

    // Nothing leaves before 1.0 s.
    d.runFor(1.0 - 2 * kFrame);
    EXPECT_EQ(d.hostCallCount("hideMore"), 0);
    EXPECT_FALSE(engine::Director::get().isInTransition());

    ASSERT_TRUE(d.waitForLayer(c.layerClass, 3.0));
    std::optional<double> setUp = timeOf(d, Kind::Host, "hideMore ()Lcom/quorrin/Tindlebrook/Tindlebrook;");
    std::optional<double> shown = timeOf(d, Kind::Scene, c.layerClass);
    ASSERT_TRUE(setUp);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(*setUp - *tapTime, 1.0, 2.5 * kFrame);
    EXPECT_NEAR(*shown - *setUp, 0.5, 2.5 * kFrame);

    // The level's frame: pop-up off, "more" hidden, its analytics screen (or none), its number.
    EXPECT_EQ(d.hostCallCount("mainScreenFalse"), 1);
    if (c.layerClass == std::string("View_4")) {
        EXPECT_GE(d.hostCallCount("hideMore"), 1);  // level 4 hides it again every frame
    } else {
        EXPECT_EQ(d.hostCallCount("hideMore"), 1);
    }
    const std::vector<std::string> calls = d.hostCalls();
    if (c.screen) {
        EXPECT_EQ(countEnding(calls, std::string("sendScreen (Ljava/lang/String;)V ") + c.screen), 1);
    }
    EXPECT_EQ(d.hostCallCount("sendScreen"), c.screen ? 1 : 0);
    EXPECT_EQ(Which_level, c.whichLevel);
}

INSTANTIATE_TEST_SUITE_P(EveryCard, LevelMapCard, ::testing::ValuesIn(kCards),
                         [](const ::testing::TestParamInfo<CardCase>& info) {
                             return std::string("Card") + std::to_string(info.param.card) + "_" +
                                    info.param.layerClass;
                         });

TEST(LevelMap, SetUpAsksTheHostAndReportsItsScreen)
{
    GameDriver d;
    ASSERT_TRUE(d.goToLevelMap());
    EXPECT_EQ(Which_level, 13);
    EXPECT_EQ(d.hostCallCount("showInterstitialAd"), 1);
    EXPECT_GE(d.hostCallCount("showMore"), 1);
    EXPECT_EQ(countEnding(d.hostCalls(), "sendScreen (Ljava/lang/String;)V Tindlebrook_GARDEN_LEVEL_PHASE"), 1);

    // Every later visit asks for an interstitial again: back from a level.
    ASSERT_TRUE(d.enterLevel(5));
    d.back();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    EXPECT_EQ(d.hostCallCount("showInterstitialAd"), 2);
    EXPECT_EQ(Which_level, 13);
}

TEST(LevelMap, TapsInTheFirstTwoSecondsDoNothing)
{
    GameDriver d;
    ASSERT_TRUE(d.goToLevelMap());
    GARDEN_LEVEL_PHASE* m = map(d);
    ASSERT_NE(m, nullptr);
    const double setUp = mapSetUpTime(d);
    ASSERT_GE(setUp, 0.0);

    // The cards have landed after 1.0 s, but touches stay off until 2.0 s.
    d.runUntil([&] { return d.totalTime() >= setUp + 1.5; }, 3.0);
    EXPECT_FALSE(m->isTouchEnabled());
    d.clearEvents();
    d.tap(GameDriver::worldCenter(m->card(1)));
    ASSERT_TRUE(d.runUntil([&] { return m->isTouchEnabled(); }, 1.0));
    EXPECT_NEAR(d.totalTime() - setUp, 2.0, 2.5 * kFrame);
    d.runFor(1.2);
    EXPECT_TRUE(d.sounds().empty());
    EXPECT_EQ(d.layerClass(), "GARDEN_LEVEL_PHASE");
    EXPECT_FALSE(engine::Director::get().isInTransition());
}

TEST(LevelMap, TheFirstCardTappedIsTheOnlyOneThatStarts)
{
    GameDriver d;
    readyMap(d);
    GARDEN_LEVEL_PHASE* m = map(d);
    d.clearEvents();
    d.tap(GameDriver::worldCenter(m->card(7)));
    d.runFor(0.1);
    d.tap(GameDriver::worldCenter(m->card(2)));
    ASSERT_TRUE(d.waitForLayer("Garden_PH7", 3.0));
    d.runFor(1.0);
    EXPECT_EQ(d.layerClass(), "Garden_PH7");
    // One card sound; the level's own opening line may follow.
    const std::vector<std::string> sounds = d.sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "VIEW_DONEParticle 2.mp3"), 1);
    EXPECT_EQ(d.hostCallCount("hideMore"), 1);
}

TEST(LevelMap, BackButtonLeavesForTheTitleOneSecondAfterTheTap)
{
    GameDriver d;
    readyMap(d);
    GARDEN_LEVEL_PHASE* m = map(d);
    d.runFor(1.0);  // the button's entry is over
    d.clearEvents();
    d.tap(GameDriver::worldCenter(m->backButton()));
    EXPECT_EQ(d.sounds(), std::vector<std::string>{"OTHER BUTTON.mp3"});
    std::optional<double> tapTime = timeOf(d, Kind::Sound, "OTHER BUTTON.mp3");
    ASSERT_TRUE(tapTime);
    EXPECT_FALSE(m->isTouchEnabled());

    ASSERT_TRUE(d.waitForLayer("HelloWorld", 3.0));
    std::optional<double> shown = timeOf(d, Kind::Scene, "HelloWorld");
    ASSERT_TRUE(shown);
    EXPECT_NEAR(*shown - *tapTime, 1.5, 2.5 * kFrame);
}

TEST(LevelMap, BackKeyLeavesForTheTitleAtOnceThroughAOneSecondFade)
{
    GameDriver d;
    ASSERT_TRUE(d.goToLevelMap());
    // It needs no touches: right after the map came in.
    d.clearEvents();
    d.back();
    d.step();
    // Effects stop first, then the click is played (so it is heard).
    const double pressed = clickAfterStop(d);

    ASSERT_TRUE(d.waitForLayer("HelloWorld", 3.0));
    std::optional<double> shown = timeOf(d, Kind::Scene, "HelloWorld");
    ASSERT_TRUE(shown);
    EXPECT_NEAR(*shown - pressed, 1.0, 2.5 * kFrame);
}

struct FirstMove {
    const char* name;
    bool card;  // a card, else the back button
};

void PrintTo(const FirstMove& m, std::ostream* os) { *os << m.name; }

class LevelMapBackKeyWins : public ::testing::TestWithParam<FirstMove> {};

// A tap leaves 1.0 s later; a back key in between leaves at once, and the tap's screen is never
// built (its set-up would talk to the host and write the globals under the title).
TEST_P(LevelMapBackKeyWins, OverAPendingTap)
{
    GameDriver d;
    readyMap(d);
    GARDEN_LEVEL_PHASE* m = map(d);
    d.runFor(1.0);
    d.clearEvents();
    d.tap(GameDriver::worldCenter(GetParam().card ? m->card(6) : m->backButton()));
    d.runFor(0.5);
    d.back();
    ASSERT_TRUE(d.waitForLayer("HelloWorld", 3.0));
    d.runFor(1.5);
    EXPECT_EQ(d.layerClass(), "HelloWorld");
    EXPECT_EQ(d.events(Kind::Scene).size(), 1u);
    EXPECT_EQ(d.hostCallCount("mainScreenTrue"), 1);
    EXPECT_EQ(d.hostCallCount("hideMore"), 0);
    EXPECT_EQ(Which_level, 0);
}

INSTANTIATE_TEST_SUITE_P(Taps, LevelMapBackKeyWins,
                         ::testing::Values(FirstMove{"Card", true}, FirstMove{"BackButton", false}),
                         [](const ::testing::TestParamInfo<FirstMove>& info) { return info.param.name; });

TEST(LevelMap, LanguageButtonOpensAnOverlayThatTheBackKeyCloses)
{
    GameDriver d;
    readyMap(d);
    GARDEN_LEVEL_PHASE* m = map(d);
    d.clearEvents();
    ASSERT_TRUE(d.tapWhenSteady([&]() -> engine::Node* { return m->languageItem(); }, 5.0));
    d.step();

    EXPECT_EQ(d.sounds().empty() ? std::string() : d.sounds().front(), "OTHER BUTTON.mp3");
    EXPECT_EQ(isOpenMultiLanguage, 1);
    ASSERT_NE(multi2, nullptr);
    EXPECT_EQ(multi2->getParent(), m);
    EXPECT_EQ(multi2->getLocalZOrder(), 100000);
    EXPECT_GE(d.hostCallCount("hideMore"), 1);

    d.clearEvents();
    d.back();
    d.step();
    EXPECT_EQ(isOpenMultiLanguage, 0);
    EXPECT_EQ(multi2->getPosition(), engine::Vec2(1000000.0f, 100000.0f));
    EXPECT_EQ(d.hostCallCount("mainScreenFalse"), 1);
    EXPECT_EQ(d.hostCallCount("showMore"), 1);
    EXPECT_TRUE(d.sounds().empty());
    d.runFor(1.5);
    EXPECT_EQ(d.layerClass(), "GARDEN_LEVEL_PHASE");

    // The next back key leaves.
    d.back();
    EXPECT_TRUE(d.waitForLayer("HelloWorld", 3.0));
}

TEST(LevelMap, AnOverlayOpenedJustBeforeALevelStartsDoesNotFollowBackToTheMap)
{
    GameDriver d;
    readyMap(d);
    GARDEN_LEVEL_PHASE* m = map(d);
    d.tap(GameDriver::worldCenter(m->card(6)));
    // Touches are off now, but the language button is a menu and still works.
    d.tap(GameDriver::worldCenter(m->languageItem()));
    EXPECT_EQ(isOpenMultiLanguage, 1);
    ASSERT_TRUE(d.waitForLayer("PHASE6_GardenSeed", 3.0));

    d.back();
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    EXPECT_EQ(isOpenMultiLanguage, 0);
    EXPECT_EQ(multi2, nullptr);
    // So the map's back key leaves for the title instead of moving a dead overlay.
    d.back();
    EXPECT_TRUE(d.waitForLayer("HelloWorld", 3.0));
}

// The pulse wave: card k peaks (d + 0.2) s after each Level_Effects call, d = 0.1 s per row and
// column from the top left card; card 1 swells to 1.1, the others to 0.9 wide.
TEST(LevelMap, PulseWaveRunsDiagonallyEveryTwoSeconds)
{
    GameDriver d;
    ASSERT_TRUE(d.goToLevelMap());
    GARDEN_LEVEL_PHASE* m = map(d);
    const double setUp = mapSetUpTime(d);
    ASSERT_TRUE(d.runUntil([&] { return d.totalTime() >= setUp + 1.9; }, 3.0));

    double peakTime[12] = {};
    float peak[12] = {};
    while (d.totalTime() < setUp + 3.0) {
        d.step();
        for (int k = 1; k <= 12; ++k) {
            const float sx = m->card(k)->getScaleX();
            if (sx > peak[k - 1] + 1e-6f) {
                peak[k - 1] = sx;
                peakTime[k - 1] = d.totalTime();
            }
        }
    }
    for (int k = 1; k <= 12; ++k) {
        const int row = (k - 1) / 4;
        const int column = (k - 1) % 4;
        const double wait = k == 1 ? 0.0 : 0.1 * (row + column);
        SCOPED_TRACE("card " + std::to_string(k));
        EXPECT_NEAR(peak[k - 1], k == 1 ? 1.1f : 0.9f, 1e-4);
        EXPECT_NEAR(peakTime[k - 1] - setUp, 2.0 + wait + 0.2, 3.5 * kFrame);
    }
}

}  // namespace
