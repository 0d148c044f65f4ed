// Replay files: one input event per line, read and checked one line at a time.
#pragma once

#include <istream>
#include <set>
#include <string>

namespace desktop {

// One event of a replay. Coordinates are design units (origin bottom left, y up).
struct ReplayEvent {
    enum class Type { Down, Move, Up, Back, Tilt, Pause, Resume, Banner, Shot, Dump, Quit };
    Type type = Type::Quit;
    double time = 0.0;   // game time in seconds since the library started
    int id = 0;          // Down / Move / Up: the finger
    double x = 0.0, y = 0.0, z = 0.0;  // touch point, or the tilt in units of gravity
    std::string text;    // Banner: the text; Shot / Dump: the file ("-" = standard output for Dump)
    int line = 0;        // line number in the replay (1-based)
};

// Highest touch id a replay may use.
constexpr int kMaxReplayFinger = 99;

// Latest time a replay (or --seconds) may name: a year of game time, which no run meets (a
// headless run would take days to play it), while every frame number up to it stays exact and
// fits 32 bits (1 892 160 000 frames).
constexpr double kMaxReplaySeconds = 365.0 * 24.0 * 60.0 * 60.0;

// Checks lines in order: each line alone (syntax, numbers) and against the lines before it
// (time never goes back, a finger moves or lifts only while down, pause and resume alternate).
class ReplayParser {
public:
    enum class Result { Blank, Event, Error };

    // Parses line number `lineNumber`. Blank: empty or comment only. Event: `out` is filled.
    // Error: `error` says what is wrong (without the line number); the parser state is unchanged.
    Result parseLine(const std::string& line, int lineNumber, ReplayEvent& out, std::string& error);

private:
    double lastTime_ = 0.0;
    std::set<int> fingersDown_;
    bool paused_ = false;
};

// Reads events from a stream, one at a time, as they are needed (a pipe is read only as far as
// the run has got). `name` goes into error messages: "<name>:<line>: <what>".
class ReplayReader {
public:
    ReplayReader(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

    // The next event: true with `out` set; false at the end of the stream (error() empty) or on a
    // malformed line (error() set). After false, later calls return false.
    bool next(ReplayEvent& out);
    const std::string& error() const { return error_; }

private:
    std::istream& in_;
    std::string name_;
    ReplayParser parser_;
    int lineNumber_ = 0;
    bool done_ = false;
    std::string error_;
};

}  // namespace desktop
