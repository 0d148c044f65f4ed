// The trace file: one line per engine event, "FRAME TIME KIND DETAILS".
#pragma once

#include <cstdio>
#include <string>

#include "engine/events.h"

namespace desktop {

// The trace line of an event, without the newline: frame number, time in seconds with three
// decimals, the kind's name, the details (newlines and tabs inside them written as \n, \t; a
// backslash as \\), so one event is always one line.
std::string traceLine(const engine::events::Event& event);

// Writes every event recorded while it is open to a file. Not copyable; closes on destruction.
class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Creates (truncates) the file and starts listening to the engine's events. False and
    // `error` set when the file cannot be opened.
    bool open(const std::string& path, std::string& error);
    // Stops listening, flushes and closes. False when a write failed on the way.
    bool close();

private:
    void write(const engine::events::Event& event);

    std::FILE* file_ = nullptr;
    int sink_ = -1;
    bool failed_ = false;
};

}  // namespace desktop
