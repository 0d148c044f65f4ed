// The visibility check of the playthroughs: before a step's first touch, the object the touch is
// meant for must show at least half of its own pixels on the real renderer. A playthrough body
// calls expectShown() at each step; the call measures only while a VisibilityCheck is alive on
// that driver (a second TEST running the same body on an offscreen GL view), and does nothing in
// the plain playthrough.
#pragma once

#include <string>
#include <vector>

#include "tests/support/game_driver.h"

namespace engine {
class Node;
}

namespace tbtest {

// An offscreen GL view whose frames are not drawn: pictures are rendered only where a check
// asks, so the run costs little more than the plain playthrough.
GameDriver::Options visibilityOptions();

// One measured check.
struct ShownResult {
    int level = 0;
    int index = 0;          // 1, 2, ... in the order the level asked
    std::string what;       // the step and the object, as the playthrough names them
    std::string picture;    // the node's picture ("" when it draws none)
    long footprint = 0;     // the node's own pixels in its box, drawn alone
    long visible = 0;       // of those, the pixels the screen changes when the node is hidden
    double ratio = 0.0;     // visible / footprint (0 when the node draws nothing)
    std::vector<std::string> coveredBy;  // pictures drawn above it over its hidden pixels, most first
    std::string images;     // failures: the three pictures written for a person to look at
};

// While alive, expectShown() on `driver` measures and judges. One at a time; the driver must
// outlive it and have a GL view (the constructor fails the test otherwise). `level` is what the
// messages and the table of known hidden objects call the level.
class VisibilityCheck {
public:
    VisibilityCheck(GameDriver& driver, int level);
    ~VisibilityCheck();
    VisibilityCheck(const VisibilityCheck&) = delete;
    VisibilityCheck& operator=(const VisibilityCheck&) = delete;

    // The check in progress on this driver, or null.
    static VisibilityCheck* active(const GameDriver& driver);
    // Measures `node` now (no frame runs, nothing of the game changes) and judges it.
    ShownResult measure(engine::Node* node, const std::string& what);
    // The same for one object drawn by several nodes (judged together: hidden together, drawn
    // alone together); the first names it.
    ShownResult measure(const std::vector<engine::Node*>& group, const std::string& what);
    const std::vector<ShownResult>& results() const { return results_; }
    // Counts the screen pixels no picture draws on now and expects none (no frame runs).
    long bareScreen(const std::string& what);

private:
    struct Impl;
    Impl* impl_;
    std::vector<ShownResult> results_;
};

// At least half of the node's own pixels show on screen. `what` names the step and the object
// ("watering: the waiting can"); with the level it is the key of the known hidden objects.
// A no-op unless a VisibilityCheck runs on `d`.
void expectShown(GameDriver& d, engine::Node* node, const std::string& what);
void expectShown(GameDriver& d, const std::vector<engine::Node*>& group, const std::string& what);

// Every screen pixel is drawn by some picture: the scenery leaves no black hole at an edge or
// between its pieces. `what` names the moment. A no-op unless a VisibilityCheck runs on `d`.
void expectScreenCovered(GameDriver& d, const std::string& what);

// The figures of one object (drawn by one or more nodes) on the screen now, judged by nobody:
// the measure the check uses, for tests of the check itself. Needs a GL view; no frame runs.
ShownResult measureShown(const std::vector<engine::Node*>& group);

// Objects today's pictures still hide (tests/support/known_hidden.cpp): their checks are reported
// and expected to fail. The art that uncovers one removes its row; a row whose object shows fails
// its check, and a row no check matches fails the level's run, so the table cannot go stale.
struct KnownHidden {
    int level;
    const char* what;
};
const std::vector<KnownHidden>& knownHidden();

// While it lives, the check reads `table` in place of knownHidden() (the check's own tests).
class KnownHiddenOverride {
public:
    explicit KnownHiddenOverride(const std::vector<KnownHidden>& table);
    ~KnownHiddenOverride();
    KnownHiddenOverride(const KnownHiddenOverride&) = delete;
    KnownHiddenOverride& operator=(const KnownHiddenOverride&) = delete;
};

}  // namespace tbtest
