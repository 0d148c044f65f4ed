// Small helpers shared by the title and language suites: reaching the title, finding its parts,
// opening its pop-up and the language overlay through real taps.
#pragma once

#include <string>
#include <vector>

#include "HelloWorld.h"
#include "LanguageSelection.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "tests/support/game_driver.h"

namespace titletest {

constexpr double kFrame = 1.0 / 60.0;
// A timer may land one frame either side of its due time; actions it starts step a frame later.
constexpr double kSlack = 2.0 * kFrame;

inline double now()
{
    return engine::Director::get().getTotalTime();
}

inline HelloWorld* titleLayer(tbtest::GameDriver& game)
{
    return dynamic_cast<HelloWorld*>(game.layer());
}

// The first node showing `picture` (a menu item's picture gives its item), or null.
inline engine::Node* node(tbtest::GameDriver& game, const std::string& picture)
{
    if (engine::MenuItem* item = game.menuItemByTexture(picture)) {
        return item;
    }
    std::vector<engine::Node*> found = game.byTexture(picture);
    return found.empty() ? nullptr : found.front();
}

inline engine::ParticleSystem* particles(tbtest::GameDriver& game, const std::string& file, size_t k = 0)
{
    std::vector<engine::Node*> found = game.byParticleFile(file);
    return k < found.size() ? dynamic_cast<engine::ParticleSystem*>(found[k]) : nullptr;
}

// The title is on (after the splash); returns the time it came.
inline bool reachTitle(tbtest::GameDriver& game, double* since = nullptr)
{
    const bool ok = game.waitForLayer("HelloWorld", 4.0);
    if (since) {
        *since = now();
    }
    return ok;
}

// The whole timed entry has played: the pan is over and the buttons have come in.
inline bool reachIdleTitle(tbtest::GameDriver& game)
{
    if (!reachTitle(game)) {
        return false;
    }
    game.runFor(12.0);
    return titleLayer(game) != nullptr;
}

inline void tapNode(tbtest::GameDriver& game, const engine::Node* target)
{
    game.tap(tbtest::GameDriver::worldCenter(target));
}

inline bool openPopUp(tbtest::GameDriver& game)
{
    if (!game.tapWhenSteady([&] { return node(game, "MAIN_setting-button.png"); })) {
        return false;
    }
    game.runFor(0.4);
    HelloWorld* title = titleLayer(game);
    return title && title->popUpState() == HelloWorld::kPopUpOpen;
}

// The newest language overlay that is a child of `screen`, or null.
inline LanguageSelection* overlayOn(engine::Node* screen)
{
    LanguageSelection* found = nullptr;
    if (screen) {
        for (engine::Node* child : screen->getChildren()) {
            if (auto* overlay = dynamic_cast<LanguageSelection*>(child)) {
                found = overlay;
            }
        }
    }
    return found;
}

// The menu item with `tag` inside the overlay, or null.
inline engine::MenuItem* overlayItem(LanguageSelection* overlay, int tag)
{
    if (!overlay) {
        return nullptr;
    }
    for (engine::Node* menu : overlay->getChildren()) {
        for (engine::Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(child);
            if (item && item->getTag() == tag) {
                return item;
            }
        }
    }
    return nullptr;
}

// Opens the pop-up and taps its language button; the overlay over the title, or null.
inline LanguageSelection* openTitleOverlay(tbtest::GameDriver& game)
{
    if (!openPopUp(game)) {
        return nullptr;
    }
    if (!game.tapWhenSteady([&] { return node(game, "MAIN_Multi_Language.png"); })) {
        return nullptr;
    }
    game.step();
    return overlayOn(game.layer());
}

}  // namespace titletest
