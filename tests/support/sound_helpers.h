// Helpers the level suites share for reading what was played: how often a name stands in a list
// and when an effect was played.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/events.h"
#include "tests/support/game_driver.h"

namespace tbtest {

// How many entries of `all` are exactly `what`.
inline int count(const std::vector<std::string>& all, const std::string& what)
{
    return static_cast<int>(std::count(all.begin(), all.end(), what));
}

// Times of the effects named `file` played since the events were last cleared.
inline std::vector<double> soundTimes(const GameDriver& d, const std::string& file)
{
    std::vector<double> times;
    for (const engine::events::Event& e : d.events(engine::events::Kind::Sound))
        if (e.details == file)
            times.push_back(e.time);
    return times;
}

}  // namespace tbtest
