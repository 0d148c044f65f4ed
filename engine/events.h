#pragma once
// The observable record: what the engine and the game did, in order, for tests and the host's trace.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::events {

enum class Kind { Scene, Sound, Loop, Stop, Music, Host, Write, Missing, Log };

// Lower-case name of a kind ("scene", "sound", ...); never null.
const char* kindName(Kind kind);

struct Event {
    uint64_t frame = 0;   // director frame number when recorded
    double time = 0.0;    // director clock (seconds) when recorded
    Kind kind = Kind::Log;
    std::string details;
};

// Appends an event stamped with the current clock and hands it to every sink.
// Safe from any thread; sinks run on the recording thread, one at a time. An event recorded from
// inside a sink is kept in the history but not handed to the sinks again.
void record(Kind kind, std::string details);

// The director sets the clock at the start of each frame; events recorded later carry it.
void setClock(uint64_t frame, double time);

// Registers a sink called for every later event; returns its id for removeSink.
int addSink(std::function<void(const Event&)> sink);
// Removes a sink; an unknown id is ignored. Blocks until no call into that sink is running.
void removeSink(int id);

// A copy of everything recorded since the last clearHistory() (the newest 500000 at most).
std::vector<Event> history();
void clearHistory();

}  // namespace engine::events
