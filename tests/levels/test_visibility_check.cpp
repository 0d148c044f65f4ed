// The visibility check the playthroughs run, on small scenes of plain squares: what counts as an
// object's own pixels, what hides them, and that looking changes nothing of the game.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "tests/support/game_driver.h"
#include "tests/support/visibility.h"

using engine::Color4B;
using engine::Vec2;
using tbtest::GameDriver;
using tbtest::ShownResult;

namespace {

GameDriver::Options unbooted()
{
    GameDriver::Options options = tbtest::visibilityOptions();
    options.boot = false;
    return options;
}

// A scene of our own on the offscreen view (the game is not launched), with a blue ground.
class VisibilityCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(d.hasGL());
        scene = engine::Scene::create();
        engine::Director::get().runWithScene(scene);
        square(1024, 768, {40, 60, 200, 255}, Vec2(512, 384), -10);
    }

    // A w x h sprite of one colour at `at` (anchor in the middle); the left half transparent when
    // `leftHalfClear`.
    engine::Sprite* square(int w, int h, Color4B colour, Vec2 at, int z = 0, bool leftHalfClear = false)
    {
        std::vector<uint8_t> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool clear = leftHalfClear && x < w / 2;
                px.insert(px.end(), {colour.r, colour.g, colour.b, clear ? uint8_t(0) : colour.a});
            }
        engine::Image image;
        EXPECT_TRUE(image.initWithRGBA(w, h, px.data()));
        image.premultiplyAlpha();
        engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D());
        texture->release();  // the RefPtr holds it
        EXPECT_TRUE(texture->initWithImage(image, "square"));
        engine::Sprite* s = engine::Sprite::createWithTexture(texture.get());
        s->setPosition(at);
        scene->addChild(s, z);
        return s;
    }

    ShownResult look(engine::Node* node) { return tbtest::measureShown({node}); }

    GameDriver d{unbooted()};
    engine::Scene* scene = nullptr;
};

TEST_F(VisibilityCheckTest, AnObjectWithNothingOverItShowsAllItsPixels)
{
    engine::Sprite* red = square(40, 40, {220, 30, 30, 255}, Vec2(300, 300));
    const ShownResult r = look(red);
    EXPECT_EQ(r.footprint, 1600);
    EXPECT_EQ(r.visible, 1600);
    EXPECT_DOUBLE_EQ(r.ratio, 1.0);
    EXPECT_TRUE(r.coveredBy.empty());
}

TEST_F(VisibilityCheckTest, WhatIsDrawnOverItTakesItsPixelsAndIsNamed)
{
    engine::Sprite* red = square(40, 40, {220, 30, 30, 255}, Vec2(300, 300));
    square(40, 40, {30, 200, 30, 255}, Vec2(300, 300), 5);
    ShownResult r = look(red);
    EXPECT_EQ(r.visible, 0);
    EXPECT_DOUBLE_EQ(r.ratio, 0.0);
    ASSERT_EQ(r.coveredBy.size(), 1u);
    EXPECT_EQ(r.coveredBy[0], "\"square\" z 5 (1600 px)");

    // A cover shifted by half the width takes half.
    engine::Sprite* blue = square(40, 40, {220, 30, 30, 255}, Vec2(600, 300));
    square(40, 40, {30, 200, 30, 255}, Vec2(620, 300), 5);
    r = look(blue);
    EXPECT_EQ(r.footprint, 1600);
    EXPECT_EQ(r.visible, 800);
    EXPECT_DOUBLE_EQ(r.ratio, 0.5);
}

TEST_F(VisibilityCheckTest, TheClearPartOfItsBoxIsNotItsOwn)
{
    // Like a carrot in its box: covering the empty half hides nothing of it.
    engine::Sprite* half = square(40, 40, {220, 30, 30, 255}, Vec2(300, 300), 0, true);
    square(20, 40, {30, 200, 30, 255}, Vec2(290, 300), 5);
    const ShownResult r = look(half);
    EXPECT_EQ(r.footprint, 800);
    EXPECT_EQ(r.visible, 800);
}

TEST_F(VisibilityCheckTest, AColourCloseToTheGroundStillShowsAndHazeHidesNothing)
{
    engine::Sprite* blueOnBlue = square(40, 40, {41, 60, 200, 255}, Vec2(300, 300));
    EXPECT_DOUBLE_EQ(look(blueOnBlue).ratio, 1.0);

    engine::Sprite* red = square(40, 40, {220, 30, 30, 255}, Vec2(600, 300));
    square(40, 40, {255, 255, 255, 128}, Vec2(600, 300), 5);
    EXPECT_DOUBLE_EQ(look(red).ratio, 1.0);
}

TEST_F(VisibilityCheckTest, APartOffTheScreenIsAPartNotShown)
{
    engine::Sprite* edge = square(40, 40, {220, 30, 30, 255}, Vec2(0, 300));
    const ShownResult r = look(edge);
    EXPECT_EQ(r.footprint, 1600);
    EXPECT_EQ(r.visible, 800);
}

TEST_F(VisibilityCheckTest, AFaintObjectIsJudgedByWhatCoversItAndAHiddenOneShowsNothing)
{
    engine::Sprite* dust = square(40, 40, {220, 30, 30, 255}, Vec2(300, 300));
    dust->setOpacity(30);
    EXPECT_EQ(look(dust).footprint, 1600);
    EXPECT_DOUBLE_EQ(look(dust).ratio, 1.0);

    engine::Sprite* gone = square(40, 40, {220, 30, 30, 255}, Vec2(600, 300));
    gone->setVisible(false);
    const ShownResult r = look(gone);
    EXPECT_EQ(r.footprint, 1600);
    EXPECT_EQ(r.visible, 0);
    EXPECT_FALSE(gone->isVisible()) << "looked at, still hidden";
}

TEST_F(VisibilityCheckTest, TwoSpritesOfOneObjectAreJudgedTogether)
{
    engine::Sprite* under = square(40, 40, {220, 30, 30, 255}, Vec2(300, 300), 1);
    engine::Sprite* over = square(40, 40, {220, 30, 30, 255}, Vec2(300, 300), 1);
    // Either alone seems covered by its twin; the two together show.
    EXPECT_EQ(look(under).visible, 0);
    EXPECT_EQ(look(over).visible, 0);
    const ShownResult both = tbtest::measureShown({under, over});
    EXPECT_EQ(both.footprint, 1600);
    EXPECT_EQ(both.visible, 1600);
}

TEST_F(VisibilityCheckTest, LookingRunsNoFrameAndLeavesTheTreeAsItWas)
{
    engine::Sprite* red = square(40, 40, {220, 30, 30, 255}, Vec2(300, 300));
    const uint64_t frames = d.frameCount();
    const double time = d.totalTime();
    look(red);
    EXPECT_EQ(d.frameCount(), frames);
    EXPECT_EQ(d.totalTime(), time);
    EXPECT_TRUE(red->isVisible());
    EXPECT_EQ(red->getPosition(), Vec2(300, 300));
}

// The judging: a check fails for a hidden object, and a row of the known table fails when its
// object shows or when no check of its level matches it.
int failuresOf(const std::function<void()>& run, const std::string& containing)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    int n = 0;
    for (int i = 0; i < results.size(); ++i)
        n += std::string(results.GetTestPartResult(i).message()).find(containing) != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(VisibilityCheckTest, AHiddenObjectFailsTheCheckAndAShownOneDoesNot)
{
    engine::Sprite* red = square(40, 40, {220, 30, 30, 255}, Vec2(300, 300));
    engine::Sprite* hiddenRed = square(40, 40, {220, 30, 30, 255}, Vec2(600, 300));
    square(40, 40, {30, 200, 30, 255}, Vec2(600, 300), 5);
    EXPECT_EQ(failuresOf(
                  [&] {
                      tbtest::VisibilityCheck check(d, 99);
                      tbtest::expectShown(d, red, "a shown square");
                      tbtest::expectShown(d, hiddenRed, "a hidden square");
                  },
                  "less than half"),
              1);
    // Without a check running, the call does nothing.
    EXPECT_EQ(failuresOf([&] { tbtest::expectShown(d, hiddenRed, "a hidden square"); }, ""), 0);
}

TEST_F(VisibilityCheckTest, AKnownHiddenRowFailsWhenItsObjectShowsOrIsNeverChecked)
{
    // A fixture table: the real one is empty once every object shows.
    const std::vector<tbtest::KnownHidden> table = {{7, "a square thought hidden"}, {7, "a row no step reaches"}};
    tbtest::KnownHiddenOverride useTable(table);
    engine::Sprite* red = square(40, 40, {220, 30, 30, 255}, Vec2(300, 300));
    // The square shows: its row is stale, and the other row is never checked.
    EXPECT_EQ(failuresOf(
                  [&] {
                      tbtest::VisibilityCheck check(d, 7);
                      tbtest::expectShown(d, red, "a square thought hidden");
                  },
                  "it shows now"),
              1);
    EXPECT_EQ(failuresOf([&] { tbtest::VisibilityCheck check(d, 7); }, "is never checked"), 2);
    // Hidden under a covering square, a known row's check does not fail: the one failure left
    // is the row no step reaches.
    square(60, 60, {30, 30, 220, 255}, Vec2(300, 300));
    EXPECT_EQ(failuresOf(
                  [&] {
                      tbtest::VisibilityCheck check(d, 7);
                      tbtest::expectShown(d, red, "a square thought hidden");
                  },
                  ""),
              1);
}

}  // namespace
