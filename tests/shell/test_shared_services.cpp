// The touch-down menu and the jelly effect on the headless engine (exact 1/60 s frames).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuTouchDown.h"
#include "MyEffect.h"
#include "ZULImage.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

namespace {

using engine::Vec2;

// A layer that takes standard touches and counts what reaches it.
class CountingLayer : public engine::Layer {
public:
    static CountingLayer* create() { return engine::createNode<CountingLayer>(); }
    bool init() override
    {
        // Base init comes first, and a failure is passed on before touches are switched on.
        // Without setTouchEnabled both counters would be expected to stay at 0.
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Adds the number of touches in the set, not the number of calls, so two fingers landing
    // together count as 2.
    void touchesBegan(const engine::TouchSet& t) override { began += static_cast<int>(t.size()); }
    void touchesEnded(const engine::TouchSet& t) override { ended += static_cast<int>(t.size()); }
    int began = 0;
    int ended = 0;
};

// Counts the assertion lines logged since the history was last cleared. Searching with rfind from
// position 0 can match only at the very start, which makes it a prefix test; the given text may
// then stand anywhere in the line.
int assertLines(const std::string& containing)
{
    int n = 0;
    for (const auto& e : engine::events::history()) {
        if (e.kind == engine::events::Kind::Log && e.details.rfind("Assert failed: ", 0) == 0 &&
            e.details.find(containing) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

// Each test gets a running scene with one menu item inside a menu, and that menu inside a counting
// layer. The item's callback and the layer's counters together show who received a touch: the
// menu, the layer or both.
class TouchDownMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Scene* scene = engine::Scene::create();
        layer = CountingLayer::create();
        scene->addChild(layer);
        item = engine::MenuItemImage::create("COMMON_touch_down_item.png", "COMMON_touch_down_item.png",
                                             [this](engine::Node*) {
                                                 ++fired;
                                                 // Copies the finger state at the moment of the
                                                 // callback. It tells press from lift only because
                                                 // press() and lift() change stillDown before they
                                                 // send their event.
                                                 firedWhileDown = stillDown;
                                             });
        menu = MenuTouchDown::create(item, nullptr);
        // A fatal failure here leaves SetUp, and the test body is then not run, so no test uses a
        // null menu.
        ASSERT_NE(menu, nullptr);
        layer->addChild(menu, 10);
        headless.run(scene);
        headless.step();
        // Half the content size is the middle in the item's own space; touches are sent in world
        // coordinates, hence the conversion.
        centre = item->convertToWorldSpace(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
        // Comes last, so that assertion counts cover the test body and not the set-up.
        engine::events::clearHistory();
    }

    void press(const Vec2& p)
    {
        stillDown = true;
        headless.down(0, p);
        headless.step();
    }
    void lift(const Vec2& p)
    {
        stillDown = false;
        headless.up(0, p);
        headless.step();
    }

    engine::testing::Headless headless;
    CountingLayer* layer = nullptr;
    engine::MenuItemImage* item = nullptr;
    MenuTouchDown* menu = nullptr;
    Vec2 centre;
    int fired = 0;
    bool stillDown = false;
    bool firedWhileDown = false;
};

TEST_F(TouchDownMenuTest, ItemFiresOnTouchDownAndTheLayerStillGetsTheTouch)
{
    press(centre);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(firedWhileDown);
    EXPECT_EQ(layer->began, 1);
    EXPECT_TRUE(item->isSelected());
    lift(centre);
    EXPECT_EQ(fired, 1);  // lifting activates nothing
    EXPECT_EQ(layer->ended, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
    EXPECT_EQ(assertLines(""), 0);
}

TEST_F(TouchDownMenuTest, TouchOffTheItemsIsLeftToTheLayer)
{
    press(Vec2(5.0f, 5.0f));
    lift(Vec2(5.0f, 5.0f));
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 1);
}

TEST_F(TouchDownMenuTest, DisabledOrHiddenMenuRefusesTheTouch)
{
    menu->setEnabled(false);
    press(centre);
    lift(centre);
    menu->setEnabled(true);
    layer->setVisible(false);  // an ancestor hidden hides the menu too
    press(centre);
    lift(centre);
    EXPECT_EQ(fired, 0);
    // One touch from each round: the layer still receives its touch while hidden, and only the
    // menu drops out.
    EXPECT_EQ(layer->began, 2);
}

TEST_F(TouchDownMenuTest, MovingOffEveryItemOnlyUnselects)
{
    press(centre);
    headless.move(0, Vec2(5.0f, 5.0f));
    headless.step();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    headless.move(0, centre);
    headless.step();
    EXPECT_TRUE(item->isSelected());
    lift(centre);
    // The single activation is the one from the press. Sliding back onto the item selects it again
    // without firing, and so does not add to the count.
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(TouchDownMenuTest, StrayEventsOutsideTrackingWriteAnAssertionLineAndGoOn)
{
    // These calls go straight to the menu with no touch begun, so it is still Waiting. Each
    // handler must log one line holding its own name and leave that state alone.
    engine::Touch* stray = new engine::Touch(3, Vec2(1.0f, 1.0f));
    menu->touchMoved(stray);
    menu->touchEnded(stray);
    menu->touchCancelled(stray);
    stray->release();
    EXPECT_EQ(assertLines("touchMoved"), 1);
    EXPECT_EQ(assertLines("touchEnded"), 1);
    EXPECT_EQ(assertLines("touchCancelled"), 1);
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
    // The menu still works afterwards.
    press(centre);
    EXPECT_EQ(fired, 1);
    lift(centre);
}

TEST(TouchDownMenuCreate, ListsAndArraysGiveTheirItems)
{
    engine::testing::Headless headless;
    EXPECT_EQ(MenuTouchDown::create()->getChildrenCount(), 0u);
    EXPECT_EQ(MenuTouchDown::create(nullptr)->getChildrenCount(), 0u);
    auto* a = engine::MenuItemImage::create("a.png", "a.png");
    auto* b = engine::MenuItemImage::create("b.png", "b.png");
    // The closing nullptr ends the argument list and is not counted as an item, so two items give
    // 2 children. The array form below needs no such end mark.
    EXPECT_EQ(MenuTouchDown::create(a, b, nullptr)->getChildrenCount(), 2u);
    auto* c = engine::MenuItemImage::create("c.png", "c.png");
    EXPECT_EQ(MenuTouchDown::createWithArray({c})->getChildrenCount(), 1u);
}

// The jelly: five steps of d seconds to fixed scales, ending at 1.0 whatever the start.
TEST(ShakingJelly, RunsFiveStepsToTheirScalesAndEndsAtOne)
{
    struct Case { float d; float e; float startScale; };
    // The third argument varies from 0 to 99 while the expected scales stay the same, so it must
    // not affect them. Start scales of 0.5, 1 and 2 show that the steps go to absolute scales and
    // do not multiply the current one.
    const Case cases[] = {{0.1f, 0.0f, 0.5f}, {0.1f, 99.0f, 1.0f}, {0.05f, 1.0f, 2.0f}};
    const float targets[5][2] = {{1.2f, 1.2f}, {1.0f, 1.2f}, {1.2f, 1.0f}, {1.0f, 1.2f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        engine::testing::Headless headless;
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* sprite = ZULImage::imageAdd(scene, "COMMON_jelly_probe.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), scene);
        sprite->setScale(c.startScale);
        headless.run(scene);
        MyEffect::ShakingJelly(sprite, c.d, c.e);
        headless.step();  // the frame the actions start in: their clock starts at its end
        // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
        // number does not lose one: 0.1 s gives 6 frames and 0.05 s gives 3.
        const int framesPerStep = static_cast<int>(c.d * 60.0f + 0.5f);
        for (int k = 0; k < 5; ++k) {
            headless.step(framesPerStep);
            EXPECT_NEAR(sprite->getScaleX(), targets[k][0], 1e-3f) << "d " << c.d << " step " << k;
            EXPECT_NEAR(sprite->getScaleY(), targets[k][1], 1e-3f) << "d " << c.d << " step " << k;
        }
        // One frame beyond the fifth step, so that the finished action is gone before the running
        // ones are counted.
        headless.step();
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u) << "d " << c.d;
    }
    MyEffect::ShakingJelly(nullptr, 0.1f, 0.0f);  // nothing to shake: nothing happens
}

}  // namespace
