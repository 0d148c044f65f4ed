// Shared helpers of the level-7 suites: the level's state through its test probe, real touches
// at 1/60 s a frame, and short cuts to each step (the last gesture of a step is always played).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Garden_PH7.h"
#include "LevelFrame.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "tests/support/game_driver.h"
#include "tests/support/level_helpers.h"
#include "tests/support/sound_helpers.h"
#include "tests/support/visibility.h"

// Reads and sets the level's private state (the class names it its friend). Indexes count
// from 0 (pot 1 is index 0).
struct Garden_PH7Probe {
    Garden_PH7* g = nullptr;

    int& dragMode() { return g->drag_mode; }
    bool waterActive() const { return g->water_active; }
    int& sown(int i) { return g->pot_sown[i]; }
    int& watered(int i) { return g->pot_watered[i]; }
    int currentPot() const { return g->current_pot; }
    engine::Sprite* pot(int i) const { return g->pots[i]; }
    engine::Sprite* seeds(int i) const { return g->seeds[i]; }
    engine::Sprite* sprout(int i) const { return g->sprouts[i]; }
    engine::Sprite* greenBunch(int i) const { return g->green_bunches[i]; }
    engine::Sprite* redBunch(int i) const { return g->red_bunches[i]; }
    engine::Sprite* packet() const { return g->seed_packet; }
    engine::Sprite* can() const { return g->water_can; }
    engine::ParticleSystem* stream() const { return g->water_stream; }
    engine::Sprite* hand(int h) const { return g->hands[h]; }
    engine::Sprite* meterBack() const { return g->meter_back; }
    engine::ProgressTimer* meterFill() const { return g->meter_fill; }
    engine::Sprite* meterDot() const { return g->meter_dot; }
    engine::Sprite* passingBee(int b) const { return g->passing_bees[b]; }

    engine::Sprite* insect(int n) const { return g->insects[n]; }
    int& killed(int n) { return g->insect_killed[n]; }
    int& killedCounter() { return g->insects_killed; }
    int insectsActive() const { return g->insects_active; }
    engine::Sprite* splat() const { return g->splat; }

    int stage() const { return g->stage; }
    int selectedPot() const { return g->selected_pot; }
    int& turned(int k) { return g->pot_turned[k]; }
    float moveCounter(int k) const { return g->move_counter[k]; }
    int& turnedPots() { return g->turned_pots; }
    int dragSound() const { return g->drag_sound; }
    unsigned dragSoundId() const { return g->drag_sound_id; }
    int picked(int i) const { return g->bunch_picked[i]; }
    int pickedCounter() const { return g->picked_counter; }
    int busy() const { return g->busy; }
    engine::Layer* topView() const { return g->top_view; }
    engine::Sprite* topPot(int k) const { return g->top_pots[k]; }
    engine::Sprite* topLeaves(int k) const { return g->top_leaves[k]; }
    engine::Sprite* topHalfRipe(int k) const { return g->top_half_ripe[k]; }
    engine::Sprite* topRipe(int k) const { return g->top_ripe[k]; }
    engine::Sprite* circlingHint() const { return g->circling_hint; }
    engine::Layer* basket() const { return g->basket_layer; }
    engine::Sprite* basketBunch(int i) const { return g->basket_bunches[i]; }
};

namespace level7 {

using tbtest::count;
using tbtest::moveTo;
using tbtest::near;
using tbtest::press;
using tbtest::release;
using tbtest::timeOf;

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;

constexpr double kFrame = 1.0 / 60.0;
// One-shot timers and event stamps may land a frame either side of the exact time.
constexpr double kSlack = 2.5 * kFrame;

const Vec2 kPotPlaces[6] = {{212, 170}, {512, 170}, {812, 170}, {212, 310}, {512, 310}, {812, 310}};
const Vec2 kPacketHome(896, 600);
const Vec2 kCanHome(896, 610);
const Vec2 kSpiderSquareCentre(513, 594);

const char* const kOpeningLine = "phase7_Lets grow some strawberry.mp3";
const char* const kKillLine = "phase7_Kill all the insects.mp3";

// The middle of room pot i's picture (anchor at its bottom centre).
inline Vec2 potMiddle(int i)
{
    return kPotPlaces[i] + Vec2(0, 70);
}

inline Garden_PH7* levelOf(const GameDriver& d)
{
    return dynamic_cast<Garden_PH7*>(d.layer());
}

// Straight to level 7 without the road.
inline Garden_PH7* openLevel(GameDriver& d)
{
    engine::Director::get().replaceScene(Garden_PH7::scene());
    if (!d.waitForLayer("Garden_PH7", 2.0))
        return nullptr;
    return levelOf(d);
}

inline bool overlayVisible(const Garden_PH7* level)
{
    return level->getChildByTag(LevelFrame::kOverlayTag)->isVisible();
}

// Waits until the level takes touches again (deadline in seconds).
inline bool waitForTouches(GameDriver& d, Garden_PH7* level, double deadline = 4.0)
{
    return d.runUntil([level] { return level->isTouchEnabled(); }, deadline);
}

// Waits until no system of that particle file is left in the tree (finished bursts go).
inline bool waitForBurstsToEnd(GameDriver& d, const std::string& file, double deadline = 4.0)
{
    return d.runUntil([&d, &file] { return d.byParticleFile(file).empty(); }, deadline);
}

// Takes the tool lying at `from` and puts it straight on room pot i.
inline void carryTo(GameDriver& d, const Vec2& from, int i)
{
    press(d, from);
    moveTo(d, potMiddle(i));
    release(d, potMiddle(i));
}

// Sows pot i with the packet from where it lies, once touches are on again.
inline bool sow(GameDriver& d, Garden_PH7Probe& probe, int i)
{
    if (!waitForTouches(d, probe.g))
        return false;
    tbtest::expectShown(d, probe.packet(), "sowing: the seed packet for pot " + std::to_string(i + 1));
    tbtest::expectShown(d, probe.pot(i), "sowing: pot " + std::to_string(i + 1));
    carryTo(d, probe.packet()->getPosition(), i);
    return probe.sown(i) == 1;
}

inline bool water(GameDriver& d, Garden_PH7Probe& probe, int i)
{
    if (!waitForTouches(d, probe.g))
        return false;
    tbtest::expectShown(d, probe.can(), "watering: the can for pot " + std::to_string(i + 1));
    tbtest::expectShown(d, probe.pot(i), "watering: pot " + std::to_string(i + 1));
    carryTo(d, probe.can()->getPosition(), i);
    return probe.watered(i) == 1;
}

// Circles a finger `moves` times round the middle of top-view pot k, one move a frame, inside
// its box; the finger stays down.
inline void circle(GameDriver& d, const Vec2& centre, int moves, int finger = 0, double start = 0.0)
{
    for (int j = 1; j <= moves; ++j) {
        const double a = start + 0.3 * j;
        moveTo(d, centre + Vec2(static_cast<float>(60 * std::cos(a)), static_cast<float>(60 * std::sin(a))),
               finger);
    }
}

// Turns top-view pot k until it ripens and lifts the finger.
inline void turn(GameDriver& d, Garden_PH7Probe& probe, int k)
{
    const Vec2 centre = probe.topPot(k)->getPosition();
    press(d, centre + Vec2(60, 0));
    circle(d, centre, Garden_PH7::kTurnMoves + 2);
    release(d, centre + Vec2(60, 0));
}

// Where insect n can be tapped now: the spider's square, or the middle of the insect's box.
inline Vec2 insectTapPoint(Garden_PH7Probe& probe, int n)
{
    if (n == 12)
        return kSpiderSquareCentre;
    const engine::Rect box = probe.insect(n)->getBoundingBox();
    return Vec2(box.getMidX(), box.getMidY());
}

inline bool onScreen(const Vec2& p)
{
    return p.x > 0 && p.x < 1024 && p.y > 0 && p.y < 768;
}

// Taps every insect still alive (a bee once it flies on screen). False at the deadline.
inline bool killAll(GameDriver& d, Garden_PH7Probe& probe, double deadline = 30.0)
{
    const double end = d.totalTime() + deadline;
    for (int n = 0; n < Garden_PH7::kInsects; ++n) {
        bool looked = false;
        while (!probe.killed(n)) {
            if (d.totalTime() > end)
                return false;
            const Vec2 p = insectTapPoint(probe, n);
            if (onScreen(p)) {
                if (!looked)
                    tbtest::expectShown(d, probe.insect(n), "insects: insect " + std::to_string(n + 1));
                looked = true;
                d.tap(p);
            } else {
                d.step();
            }
        }
    }
    return true;
}

// Short cuts: all pots but the last are marked done, and the last is done with a real
// gesture, so the step's own ending runs.
inline bool jumpToWatering(GameDriver& d, Garden_PH7Probe& probe)
{
    for (int i = 0; i < 5; ++i)
        probe.sown(i) = 1;
    if (!d.runUntil([&probe] { return probe.packet()->getNumberOfRunningActions() == 0; }, 4.0))
        return false;
    if (!sow(d, probe, 5))
        return false;
    // The can has come in once it stands still at its place.
    return d.runUntil([&probe] { return near(probe.can()->getPosition(), kCanHome) && probe.g->isTouchEnabled(); },
                      5.0);
}

inline bool jumpToInsects(GameDriver& d, Garden_PH7Probe& probe)
{
    if (!jumpToWatering(d, probe))
        return false;
    for (int i = 0; i < 5; ++i)
        probe.watered(i) = 1;
    if (!water(d, probe, 5))
        return false;
    return d.runUntil([&probe] { return probe.insectsActive() == 1; }, 3.0) && waitForTouches(d, probe.g);
}

// Kills all but the spider through the probe, then taps the spider's square.
inline bool jumpToTurning(GameDriver& d, Garden_PH7Probe& probe)
{
    if (!jumpToInsects(d, probe))
        return false;
    for (int n = 0; n < Garden_PH7::kInsects; ++n)
        if (n != 12)
            probe.killed(n) = 1;
    probe.killedCounter() = 15;
    d.tap(kSpiderSquareCentre);
    return d.runUntil([&probe] { return probe.stage() == 1; }, 2.0);
}

inline bool jumpToHarvest(GameDriver& d, Garden_PH7Probe& probe)
{
    if (!jumpToTurning(d, probe))
        return false;
    for (int k = 0; k < 6; ++k)
        turn(d, probe, k);
    return d.runUntil([&probe] { return probe.stage() == 2; }, 2.0);
}

}  // namespace level7
