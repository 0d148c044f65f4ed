// The splash: two seconds of picture, then the music starts once and the title replaces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/transition.h"
#include "tests/support/game_driver.h"

using engine::events::Event;
using engine::events::Kind;
using tbtest::GameDriver;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A timer may land one frame either side of its due time.
constexpr double kSlack = 2.0 * kFrame;

// Time (director clock) at which `layer` became the running layer; -1 when it never did.
double sceneTime(const GameDriver& game, const std::string& layer)
{
    for (const Event& e : game.events(Kind::Scene)) {
        if (e.details == layer) {
            return e.time;
        }
    }
    return -1.0;
}

// Host frames until the title is on, counting every renderFrame (paused ones too).
int framesUntilTitle(GameDriver& game, int limit)
{
    for (int n = 0; n < limit; ++n) {
        if (game.layerClass() == "HelloWorld") {
            return n;
        }
        game.step();
    }
    return -1;
}

int countEqual(const std::vector<std::string>& all, const std::string& value)
{
    return static_cast<int>(std::count(all.begin(), all.end(), value));
}

}  // namespace

TEST(Splash, ShowsItsPictureThenTheTitleAfterTwoSeconds)
{
    GameDriver game;
    ASSERT_EQ(game.layerClass(), "SplashScreen");
    EXPECT_FALSE(game.byTexture("Splash_ipad_landscape@Normal.png").empty());

    // One second in: still the splash, no music yet.
    game.runFor(1.0);
    EXPECT_EQ(game.layerClass(), "SplashScreen");
    EXPECT_TRUE(game.details(Kind::Music).empty());

    ASSERT_TRUE(game.waitForLayer("HelloWorld", 3.0));
    const double splash = sceneTime(game, "SplashScreen");
    const double title = sceneTime(game, "HelloWorld");
    ASSERT_GE(splash, 0.0);
    EXPECT_NEAR(title - splash, 2.0, kSlack);
}

TEST(Splash, EndShowsMoreStartsTheMusicOnceAndReplacesWithoutTransition)
{
    GameDriver game;
    // Step until the splash's end has asked the host for the "more" button.
    ASSERT_TRUE(game.runUntil([&] { return game.hostCallCount("showMore") > 0; }, 3.0));
    // A plain replace: the title runs in that very frame, with no transition scene.
    EXPECT_EQ(game.layerClass(), "HelloWorld");
    EXPECT_FALSE(engine::Director::get().isInTransition());
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(engine::Director::get().getRunningScene()),
              nullptr);

    // "more", then the music, then the title, in that order.
    const std::vector<Event> all = game.events();
    auto at = [&](Kind kind, const std::string& text) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].kind == kind && all[i].details.find(text) != std::string::npos) {
                return static_cast<long>(i);
            }
        }
        return -1L;
    };
    const long more = at(Kind::Host, " showMore ");
    const long musicStart = at(Kind::Music, "LEVEL SCREEN.mp3");
    const long titleScene = at(Kind::Scene, "HelloWorld");
    ASSERT_GE(more, 0);
    EXPECT_LT(more, musicStart);
    EXPECT_LT(musicStart, titleScene);

    auto& audio = engine::Audio::get();
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);

    // The title and the rest of its entry never start the music again.
    game.runFor(12.0);
    EXPECT_EQ(game.details(Kind::Music), std::vector<std::string>{"LEVEL SCREEN.mp3"});
    EXPECT_EQ(game.hostCallCount("showMore"), 1);
}

TEST(Splash, StartsTheMusicEvenWithMusicOffAndTheTitlePausesIt)
{
    GameDriver::Options options;
    options.boot = false;
    GameDriver game(options);
    music = false;
    game.boot();
    ASSERT_TRUE(game.waitForLayer("HelloWorld", 3.0));
    EXPECT_EQ(countEqual(game.details(Kind::Music), "LEVEL SCREEN.mp3"), 1);
    EXPECT_TRUE(engine::Audio::get().isBackgroundMusicPaused());
}

TEST(Splash, TapsAndTheBackKeyDoNotShortenIt)
{
    GameDriver game;
    const engine::Vec2 taps[] = {{512, 384}, {10, 10}, {1000, 700}, {512, 20}};
    for (int round = 0; round < 6; ++round) {
        for (const engine::Vec2& p : taps) {
            game.tap(p);  // two frames each
        }
        game.back();
        game.step();
    }
    EXPECT_EQ(game.layerClass(), "SplashScreen");
    ASSERT_TRUE(game.waitForLayer("HelloWorld", 3.0));
    EXPECT_NEAR(sceneTime(game, "HelloWorld") - sceneTime(game, "SplashScreen"), 2.0, kSlack);
    // The back key on the splash asks the host for nothing.
    EXPECT_EQ(game.hostCallCount("getInstance"), 0);
}

TEST(Splash, PauseHoldsTheTimer)
{
    GameDriver game;
    game.step(60);  // one second of splash
    game.pause();
    // Three seconds of host frames while paused: no time passes, the splash stays.
    game.step(180);
    EXPECT_EQ(game.layerClass(), "SplashScreen");
    EXPECT_TRUE(game.details(Kind::Music).empty());
    game.resume();
    // The second half of the splash takes one more second of running loop.
    const int frames = framesUntilTitle(game, 300);
    ASSERT_GE(frames, 0);
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_NEAR(sceneTime(game, "HelloWorld") - sceneTime(game, "SplashScreen"), 2.0, kSlack);
}
