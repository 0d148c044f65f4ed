// What the level-11 suites share: reaching the pizza maker, rolling the dough the way a child
// does (the finger rests a moment at each turn, so every 0.1 s growth runs to its end), and small
// readers of the written pictures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PHASE11_HotPizza.h"
#include "PHASE11_PizzaMaker.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "tests/support/game_driver.h"
#include "tests/support/visibility.h"

namespace level11 {

using engine::Vec2;
using tbtest::GameDriver;

// Frames a finger rests after a move: a 0.1 s scale finishes on its 7th step.
constexpr int kSettle = 7;
const Vec2 kPin(512, 384);
const Vec2 kNext(950, 684);
const Vec2 kSwitch(762, 597);
const Vec2 kBowl(901, 504);
const Vec2 kBottle(940, 153);
const Vec2 kTray[9] = {{0, 0},     {220, 588}, {177, 426}, {201, 244}, {290, 144},
                       {786, 144}, {876, 251}, {881, 368}, {776, 613}};

inline PHASE11_PizzaMaker* maker(const GameDriver& d)
{
    return dynamic_cast<PHASE11_PizzaMaker*>(d.layer());
}

inline PHASE11_HotPizza* oven(const GameDriver& d)
{
    return dynamic_cast<PHASE11_HotPizza*>(d.layer());
}

// Moves finger 0 and lets the move's growth finish.
inline void moveAndRest(GameDriver& d, const Vec2& p)
{
    d.move(0, p);
    d.step(kSettle);
}

// Touches the pin and rolls up and down with the finger 128 units to its right until the pass
// ends; the dough's vertical scale as each move found it goes to `seen`. The finger stays right
// of the second pass's band, so the move that ends this pass does not start the next.
inline void rollFirstPass(GameDriver& d, std::vector<float>* seen = nullptr)
{
    PHASE11_PizzaMaker* m = maker(d);
    tbtest::expectShown(d, m->rollingPin(), "rolling: the rolling pin");
    tbtest::expectShown(d, m->dough(), "rolling: the dough");
    d.down(0, kPin);
    d.step();
    for (int i = 0; i < 40 && !m->firstPassDone(); ++i) {
        if (seen)
            seen->push_back(m->dough()->getScaleY());
        moveAndRest(d, Vec2(640, i % 2 ? 300.0f : 460.0f));
    }
    d.up(0, Vec2(640, 300));
    d.step();
}

// Rolls left and right 46 units above the pin until the pass ends.
inline void rollSecondPass(GameDriver& d, std::vector<float>* seen = nullptr)
{
    PHASE11_PizzaMaker* m = maker(d);
    tbtest::expectShown(d, m->rollingPin(), "rolling across: the rolling pin");
    d.down(0, Vec2(500, 430));
    d.step();
    for (int i = 0; i < 40 && !m->secondPassDone(); ++i) {
        if (seen)
            seen->push_back(m->dough()->getScaleX());
        moveAndRest(d, Vec2(i % 2 ? 450.0f : 570.0f, 430));
    }
    d.up(0, Vec2(570, 430));
    d.step();
}

// From the map to a rolled-out pizza, ready to decorate; a tour shot of the maker as it opens
// when `openingShot` names one.
inline bool enterAndRoll(GameDriver& d, const char* openingShot = nullptr)
{
    if (!d.enterLevel(11) || !maker(d))
        return false;
    if (openingShot != nullptr)
        d.replayShot(openingShot);
    rollFirstPass(d);
    rollSecondPass(d);
    return maker(d)->secondPassDone() && maker(d)->pizzaStep() == 0;
}

// Takes a new piece from tray item n and lets it go at `drop`.
inline void placeTopping(GameDriver& d, int n, const Vec2& drop)
{
    if (PHASE11_PizzaMaker* m = maker(d))
        tbtest::expectShown(d, m->trayItem(n), "toppings: tray item " + std::to_string(n));
    d.down(0, kTray[n]);
    d.step();
    d.move(0, drop);
    d.step();
    d.up(0, drop);
    d.step();
}

inline std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The PNG colour type of the header: 2 RGB, 6 RGBA; -1 for no PNG.
inline int pngColourType(const std::vector<uint8_t>& png)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 33 || !std::equal(kSignature, kSignature + 8, png.begin()))
        return -1;
    return png[25];
}

}  // namespace level11
