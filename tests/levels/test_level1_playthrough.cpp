// Level 1 played through from the level map's card with real touches at 1/60 s a frame:
// fertilise, sow, rain, sun, harvest, bag the vegetable, turn the carousel, sow again, and
// leave through the settings overlay's menu button.
#include <gtest/gtest.h>

#include "Globals.h"
#include "Phase1_Hints.h"
#include "Setting_Button.h"
#include "engine/events.h"
#include "engine/menu.h"
#include "test_level1_support.h"
#include "tests/support/tour.h"
#include "tests/support/visibility.h"

using engine::Vec2;
using engine::events::Kind;
using namespace level1;
using tbtest::expectShown;
using tbtest::tourShot;

namespace {

Phase1_Hints* hintsOf(engine::Node* level)
{
    for (engine::Node* child : level->getChildren())
        if (auto* hints = dynamic_cast<Phase1_Hints*>(child))
            return hints;
    return nullptr;
}

Setting_Button* overlayOf(engine::Node* level)
{
    return dynamic_cast<Setting_Button*>(level->getChildByTag(900));
}

// The playthrough itself, run plain and with the visibility check.
void playFromTheMapCard(GameDriver& d)
{
    ASSERT_TRUE(d.goToLevelMap());
    ASSERT_TRUE(d.enterLevel(1));
    Growing_Phase* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Which_level, 1);
    const float B = level->plantBaseScale();
    EXPECT_NEAR(B, 25.0f / 24.0f, 1e-6);

    // The hints come first (the title was just visited) and keep the garden untouchable.
    Phase1_Hints* hints = hintsOf(level);
    ASSERT_NE(hints, nullptr);
    tourShot(d, "overlay-planting-hints", 2.0);
    ASSERT_TRUE(d.runUntil([&] { return hints->getPositionX() == Phase1_Hints::kParkedX; }, 11.0));
    d.step();

    // Fertilise hole (row 2, column 2), and only that one.
    const Vec2 hole22(512, 296);
    d.clearEvents();
    tourShot(d, "01-opening");
    expectShown(d, level->fertiliserBag(), "fertilising: the fertiliser bag");
    carry(d, level->fertiliserBag()->getPosition(), hole22);
    EXPECT_TRUE(level->isHoleFertilised(2, 2));
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 3; ++c) {
            if (r != 2 || c != 2) {
                EXPECT_FALSE(level->isHoleFertilised(r, c)) << r << "," << c;
            }
        }
    }
    EXPECT_FLOAT_EQ(level->fertiliserMark(2, 2)->getScale(), B);
    EXPECT_EQ(countOf(d.sounds(), "VIEW_9_put.mp3"), 1);
    d.runFor(0.5);
    EXPECT_EQ(level->fertiliserBag()->getPosition(), Vec2(674, 120));

    // Sow the onion (selected at the start) there: it grows to B x 0.675 and the mark goes.
    EXPECT_EQ(level->selectedKind(), 2);
    expectShown(d, level->bigSeed(), "sowing: the onion seed");
    expectShown(d, level->fertiliserMark(2, 2), "sowing: the fertilised hole 2.2");
    carry(d, level->bigSeed()->getPosition(), hole22, 0.1);
    EXPECT_FALSE(level->isHoleFree(2, 2));
    EXPECT_FLOAT_EQ(level->fertiliserMark(2, 2)->getScale(), 0.0f);
    EXPECT_EQ(level->bigSeed()->getPosition(), Vec2(300, 180));
    d.runFor(0.9);
    engine::Sprite* onion = level->plant(2, 2, 2);
    EXPECT_NEAR(onion->getScale(), 0.703125f, 1e-5);

    // Rain on it: a cloud from the sky, held so that its rain falls on the onion.
    engine::Sprite* cloud = nullptr;
    ASSERT_TRUE(d.runUntil([&] { return (cloud = cloudOnScreen(level)) != nullptr; }, 30.0));
    const Vec2 grab = boxCentre(cloud);
    expectShown(d, cloud, "rain: the cloud");
    expectShown(d, onion, "rain: the onion");
    press(d, 1, grab);
    ASSERT_GE(cloud->getVertexZ(), 0.0f) << "the cloud belongs to the touch";
    const Vec2 onionMiddle = onion->getPosition() + Vec2(0, 50);
    const Vec2 hold = cloudHoldFor(level, cloud, onionMiddle);
    moveTo(d, 1, grab, hold, 15);
    d.runFor(1.4);
    release(d, 1, hold);
    EXPECT_NEAR(onion->getScale(), 0.703125f + 0.175f, 1e-5);
    EXPECT_GE(countOf(d.sounds(), "PARTICLE.mp3"), 2);

    // Then the sun: ray 1 pulled down onto the onion; its tip lies under the finger.
    engine::Sprite* ray1 = level->ray(1);
    expectShown(d, ray1, "sun: ray 1");
    const Vec2 rayGrab = ray1->getPosition() - Vec2(0, 110);
    press(d, 0, rayGrab);
    moveTo(d, 0, rayGrab, onionMiddle, 15);
    d.runFor(1.4);
    release(d, 0, onionMiddle);
    EXPECT_FLOAT_EQ(ray1->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(ray1->getRotation(), 0.0f);
    EXPECT_NEAR(onion->getScale(), 1.053125f, 1e-5);
    EXPECT_GT(onion->getScale(), 1.0f) << "fully grown after fertiliser, rain and sun";

    // Harvest: the onion leaves the hole and drops as a body.
    d.clearEvents();
    expectShown(d, onion, "harvest: the grown onion");
    d.tap(onionMiddle);
    EXPECT_FLOAT_EQ(onion->getScale(), 0.0f);
    EXPECT_TRUE(level->isHoleFree(2, 2));
    EXPECT_FALSE(level->isHoleFertilised(2, 2));
    EXPECT_FLOAT_EQ(level->holeMarker(2, 2)->getScale(), B);
    EXPECT_EQ(level->harvestCounter(), 1);
    EXPECT_EQ(countOf(d.sounds(), "VIEW_12_Swish 1.mp3"), 1);
    std::vector<engine::Sprite*> veg = vegetables(level);
    ASSERT_EQ(veg.size(), 1u);
    engine::Sprite* vegetable = veg.front();
    EXPECT_EQ(vegetable->getOpacity(), 255 - 2);
    d.runFor(2.0);
    EXPECT_NEAR(vegetable->getPositionY(), 80.0f + vegetable->getContentSize().height / 2, 12.0f)
        << "it lies on the floor";

    // Drag it into the carry bag.
    const Vec2 vegAt = vegetable->getPosition();
    expectShown(d, vegetable, "bagging: the onion on the floor");
    expectShown(d, level->carryBagFront(), "bagging: the carry bag");
    press(d, 0, vegAt);
    ASSERT_NE(level->mouseJoint(), nullptr);
    moveTo(d, 0, vegAt, Vec2(900, 150), 40);
    ASSERT_TRUE(d.runUntil([&] { return vegetable->getVertexZ() == -1.0f; }, 3.0));
    EXPECT_EQ(level->mouseJoint(), nullptr) << "the bag takes it out of the finger";
    EXPECT_EQ(countOf(d.sounds(), "Weeeee.mp3"), 1);
    EXPECT_TRUE(vegetables(level).empty());
    release(d, 0, Vec2(900, 150));
    d.runFor(0.6);
    EXPECT_FLOAT_EQ(vegetable->getScale(), 0.0f);
    EXPECT_EQ(level->vegetableIcon(2)->getPosition(), Vec2(900, 140));

    // Turn the carousel forward: the potato comes to the middle; sow it in hole (1, 1).
    expectShown(d, level->seedBag(3), "carousel: the bag on the right");
    d.tap(Vec2(400, 100));
    EXPECT_EQ(level->selectedKind(), 3);
    d.runFor(0.5);
    EXPECT_EQ(level->seedBag(3)->getPosition(), Vec2(300, 100));
    EXPECT_TRUE(level->isTouchEnabled());
    expectShown(d, level->bigSeed(), "sowing again: the potato seed");
    carry(d, level->bigSeed()->getPosition(), Vec2(145, 205), 0.1);
    d.runFor(0.9);
    EXPECT_NEAR(level->plant(1, 1, 3)->getScale(), 0.5208333f, 1e-5);
    EXPECT_FALSE(level->isHoleFree(1, 1));
    EXPECT_TRUE(level->isHoleFree(1, 2));

    // Leave through the settings overlay: gear, then its menu button.
    Setting_Button* overlay = overlayOf(level);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    tourShot(d, "01-end");
    ASSERT_TRUE(d.tapWhenSteady([&]() -> engine::Node* { return overlay->gearItem(); }));
    tourShot(d, "overlay-settings", 0.2);
    ASSERT_TRUE(d.tapWhenSteady([&]() -> engine::Node* { return overlay->menuItem(); }));
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    EXPECT_EQ(Which_level, 13);
}

}  // namespace

TEST(Level1Playthrough, FromTheMapCardToHarvestAndBackThroughTheMenuButton)
{
    GameDriver d;
    tbtest::TourRecording tour(d, "level01", "level 1 from its card on the level map, out through the settings overlay");
    playFromTheMapCard(d);
}

TEST(Level1Visibility, EveryTouchedObjectShows)
{
    GameDriver d(tbtest::visibilityOptions());
    tbtest::VisibilityCheck check(d, 1);
    playFromTheMapCard(d);
}
