// Level 10 played from the level map's card 10: the opening hint, a spider chosen and dragged
// round the web until fifteen threads are laid, the caterpillar eating the whole leaf, the
// cocoon rubbed until the butterfly is out, the butterfly tapped, and back to the level map.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/draw_node.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "engine/render_texture.h"
#include "test_level10_support.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace level10;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::optional<double> timeOf(const GameDriver& d, Kind kind, const std::string& details)
{
    for (const engine::events::Event& e : d.events(kind))
        if (e.details.find(details) != std::string::npos)
            return e.time;
    return std::nullopt;
}

// The playthrough itself, run plain and with the visibility check.
void playFromCardTen(GameDriver& d)
{
    ASSERT_TRUE(d.goToLevelMap());
    d.clearEvents();
    ASSERT_TRUE(d.enterLevel(10));
    Garden_PH100* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Which_level, 10);
    const std::optional<double> start = timeOf(d, Kind::Host, "Tindlebrook_Garden_PH100");
    ASSERT_TRUE(start);
    EXPECT_FALSE(level->isTouchEnabled());

    // 4.0 s: the opening voice, the hand at the right spider, and the touches.
    d.runFor(4.1);
    const std::optional<double> intro =
        timeOf(d, Kind::Sound, "lets learn how the spider makes its web.mp3");
    ASSERT_TRUE(intro);
    EXPECT_NEAR(*intro - *start, 4.0, 2.5 * kFrame);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_LT(level->hand()->getPosition().distance(Vec2(901, 391)), 30.0f);
    EXPECT_EQ(level->choiceSpider(1)->getPosition(), Vec2(180, 768));
    EXPECT_EQ(level->choiceSpider(2)->getPosition(), Vec2(870, 768));

    // The second spider: the choices leave, the web shows, the spider walks to the web.
    tourShot(d, "10-opening");
    expectShown(d, level->choiceSpider(2), "choosing: spider 2");
    chooseSpider(d, level, 2);
    EXPECT_EQ(level->chosenSpider(), 2);
    EXPECT_EQ(count(d.sounds(), "ph10_Cartoon Swooshes.mp3"), 1);
    for (int k = 0; k < Garden_PH100::kStrands; ++k)
        EXPECT_TRUE(level->strandPicture(k)->isVisible());
    EXPECT_EQ(level->spiderSprite()->getTexture()->name(), "Spider_Red_2.png");
    d.runFor(2.1);
    EXPECT_EQ(level->spiderSprite()->getPosition(), kSpiderHome);
    EXPECT_LT(level->hand()->getPosition().distance(Vec2(610, 251)), 60.0f) << "web hint";

    // Take it and go round the web: fifteen threads.
    d.clearEvents();
    expectShown(d, level->spiderSprite(), "spinning: the spider");
    for (int k = 0; k < Garden_PH100::kStrands; ++k)
        expectShown(d, level->strandPicture(k), "spinning: strand " + std::to_string(k + 1));
    d.down(0, kSpiderHome);
    d.step();
    ASSERT_EQ(level->dragMode(), 1);
    ASSERT_NE(level->spiderJoint(), nullptr);
    EXPECT_EQ(d.details(Kind::Loop).size(), 1u);
    Vec2 at = kSpiderHome;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE("thread " + std::to_string(i + 1));
        ASSERT_EQ(layOn(d, level, at, kRound[i], i % 2 ? 150.0f : 180.0f), 1);
        EXPECT_LT(level->webAnchor().distance(at), 0.01f) << "the thread ends at the finger";
        EXPECT_FALSE(d.firstByTag(900)->isVisible());
        // The marker sits on the spider body.
        const b2Vec2 body = level->spiderBody()->GetPosition();
        EXPECT_LT(Vec2(body.x * 32.0f, body.y * 32.0f).distance(at), 1.5f);
    }
    EXPECT_EQ(level->threadLines()->segmentCount(), 15u);
    const int tenth = count(d.sounds(), "ph10_look what happend.mp3") +
                      count(d.sounds(), "ph10_they are making there web.mp3");
    EXPECT_EQ(tenth, 1);
    EXPECT_EQ(level->webVoiceState(), 2);

    // The next move event completes the web.
    glide(d, 0, at, at + Vec2(2, 0));
    EXPECT_EQ(level->dragMode(), 0);
    EXPECT_NE(level->spiderJoint(), nullptr) << "the joint stays in place";
    EXPECT_EQ(count(d.sounds(), "ph10_thats a spider web.mp3"), 1);
    EXPECT_TRUE(level->bigParticles()->isActive());
    d.up(0, at + Vec2(2, 0));
    d.step();

    // 4.0 s later the caterpillar view; it crawls onto the branch.
    d.runFor(4.1);
    ASSERT_TRUE(level->isCaterpillarViewOn());
    EXPECT_EQ(count(d.sounds(), "ph10_Aa ha thats a caterpillar.mp3"), 1);
    EXPECT_TRUE(d.firstByTag(900)->isVisible());
    d.runFor(3.1);
    EXPECT_EQ(level->caterpillar()->getPosition(), Vec2(602, 513));

    // Eat the leaf.
    d.clearEvents();
    tourShot(d, "10-caterpillar");
    expectShown(d, level->caterpillar(), "eating: the caterpillar");
    expectShown(d, level->leafTexture(), "eating: the leaf");
    Vec2 p = caterpillarPoint(level);
    d.down(0, p);
    d.step();
    ASSERT_EQ(level->dragMode(), 2);
    p = eatLeaf(d, level, p);
    ASSERT_TRUE(level->isLeafDone());
    EXPECT_EQ(d.details(Kind::Loop).size(), 1u) << "the eating loop once";
    EXPECT_EQ(count(d.sounds(), "ph10_it so wonderfull.mp3") +
                  count(d.sounds(), "ph10_it so beautifull.mp3"),
              1);
    EXPECT_EQ(level->smallParticles()->getPosition(), Vec2(473, 366));
    EXPECT_TRUE(level->smallParticles()->isActive());
    EXPECT_FALSE(level->leafTexture()->isVisible());
    EXPECT_TRUE(level->isRubPhase());

    // Rub the cocoon 41 times, lift, and tap the butterfly.
    expectShown(d, level->caterpillar(), "rubbing: the curled caterpillar");
    rubOnB(d, 41);
    EXPECT_EQ(level->rubCount(), 41);
    EXPECT_TRUE(level->isButterflyReady());
    EXPECT_FALSE(level->isRubPhase());
    EXPECT_EQ(count(d.sounds(), "ph10_drag 1.mp3"), 41);
    d.up(0, Vec2(612, 400));
    d.step();
    d.runFor(1.1);
    EXPECT_EQ(level->nest()->getOpacity(), 255);

    d.clearEvents();
    expectShown(d, level->nest(), "hatching: the cocoon");
    // The butterfly's box takes the tap while the butterfly is still hidden: the ripe cocoon's
    // picture must reach over it, or the child has nothing to tap.
    const engine::Rect fly = level->butterfly()->getBoundingBox();
    const engine::Rect nest = level->nest()->getBoundingBox();
    const float overlapW = std::min(fly.getMaxX(), nest.getMaxX()) - std::max(fly.getMinX(), nest.getMinX());
    const float overlapH = std::min(fly.getMaxY(), nest.getMaxY()) - std::max(fly.getMinY(), nest.getMinY());
    EXPECT_GT(std::max(0.0f, overlapW) * std::max(0.0f, overlapH), 0.8f * fly.size.width * fly.size.height)
        << "the cocoon does not show where the butterfly is tapped";
    d.tap(Vec2(576, 221));
    tourShot(d, "10-end", 1.2);
    EXPECT_EQ(count(d.sounds(), "ph10_crack.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "ph10_hey a butterfly.mp3"), 1);
    EXPECT_TRUE(level->butterfly()->isVisible());
    const std::optional<double> tapped = timeOf(d, Kind::Sound, "ph10_crack.mp3");
    ASSERT_TRUE(tapped);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 5.0));
    // 3.0 s to the end member, then the 0.5 s fade.
    const std::optional<double> map = timeOf(d, Kind::Scene, "GARDEN_LEVEL_PHASE");
    ASSERT_TRUE(map);
    EXPECT_NEAR(*map - *tapped, 3.5, 3.0 * kFrame);
    EXPECT_EQ(count(d.sounds(), "Partical_small.mp3"), 1) << "the big burst 2.0 s after the tap";
}

TEST(Level10Playthrough, FromCardTenThroughWebLeafAndCocoonBackToTheMap)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "level10", "level 10 from its card on the level map to its end");
    playFromCardTen(d);
}

TEST(Level10Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 10);
    playFromCardTen(d);
}

}  // namespace
