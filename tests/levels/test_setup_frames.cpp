// With GL the pictures a set-up asks for are decoded on workers and go to the GPU over the first
// half of the fade that brings the scene in; without GL they load at once. The game must do the
// same thing in the same frame either way: the scenes, sounds, music, host calls and files of a
// road into levels and back come in the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/events.h"
#include "engine/texture.h"
#include "tests/support/game_driver.h"

using engine::events::Kind;
using tbtest::GameDriver;

namespace {

struct Seen {
    uint64_t frame;
    Kind kind;
    std::string details;
    bool operator==(const Seen& o) const { return frame == o.frame && kind == o.kind && details == o.details; }
};

void PrintTo(const Seen& s, std::ostream* os)
{
    *os << s.frame << " " << engine::events::kindName(s.kind) << " " << s.details;
}

// Map -> level 1 (a fade, 59 pictures) -> back -> level 4 (1,100 sprites) -> back -> level 2.
// mostWaiting: the most GPU bytes of pictures still to upload at the end of a frame.
std::vector<Seen> road(bool gl, size_t& mostWaiting)
{
    GameDriver::Options options;
    options.gl = gl;
    GameDriver d(options);
    std::vector<Seen> seen;
    if (!d.goToLevelMap())
        return seen;
    mostWaiting = 0;
    d.setFrameHook([&](double, double) {
        mostWaiting = std::max(mostWaiting, engine::TextureCache::get().loadingBytes());
    });
    d.clearEvents();
    for (int level : {1, 4, 2}) {
        if (!d.enterLevel(level))
            return {};
        d.runFor(1.5);
        d.back();
        if (!d.waitForLayer("GARDEN_LEVEL_PHASE"))
            return {};
        d.runFor(0.5);
    }
    d.setFrameHook(nullptr);
    for (const engine::events::Event& e : d.events()) {
        if (e.kind == Kind::Log)
            continue;
        std::string details = e.details;
        // Effect ids count on over the whole process, so the second road has others.
        const size_t space = details.rfind(' ');
        if ((e.kind == Kind::Loop || e.kind == Kind::Stop) && space != std::string::npos &&
            details.find_first_not_of("0123456789", space + 1) == std::string::npos)
            details.erase(space);
        seen.push_back({e.frame, e.kind, details});
    }
    return seen;
}

TEST(SetUpFrames, TheGameDoesTheSameInTheSameFramesWithAndWithoutGL)
{
    size_t waitingWithGL = 0, waitingWithout = 0;
    const std::vector<Seen> withGL = road(true, waitingWithGL);
    const std::vector<Seen> without = road(false, waitingWithout);
    ASSERT_FALSE(withGL.empty());
    // With GL (and a core for the workers) pictures were left for later frames of the fades.
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(waitingWithGL, 0u);
    }
    EXPECT_EQ(waitingWithout, 0u);
    size_t scenes = 0;
    for (const Seen& s : without)
        scenes += s.kind == Kind::Scene;
    EXPECT_GE(scenes, 6u);
    EXPECT_EQ(withGL, without);
}

}  // namespace
