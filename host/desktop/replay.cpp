/*
 * Turns replay text into checked events, one line at a time. ReplayReader::next pulls lines from
 * its stream until one yields an event, and ReplayParser::parseLine splits each into tokens: time,
 * kind, then arguments. The parser carries the last time, the fingers that are down and the pause
 * state from line to line, so lines must reach the same parser in file order. A second pass over a
 * file needs a new reader, which brings a parser with fresh state.
 */
#include "host/desktop/replay.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace desktop {

namespace {

// A word of the line and its offset there; the offset lets restOfLine go back to the original
// text.
struct Token {
    std::string text;
    size_t begin;
};

// The carriage return counts as blank because std::getline leaves it at the end of a line with
// CRLF endings.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits on blanks; a token starting with '#' starts a comment. `end` is where the content stops.
std::vector<Token> tokenize(const std::string& line, size_t& end)
{
    std::vector<Token> tokens;
    size_t i = 0;
    end = line.size();
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        // Tested at the start of a token only, so "a#1.png" is one word, while in "a #1.png" the
        // content ends before the "#".
        if (line[i] == '#') {
            end = i;
            break;
        }
        size_t start = i;
        while (i < line.size() && !isBlank(line[i])) {
            ++i;
        }
        tokens.push_back({line.substr(start, i - start), start});
    }
    return tokens;
}

// The text from token `first` to the end of the content, blanks trimmed at the end.
std::string restOfLine(const std::string& line, const std::vector<Token>& tokens, size_t first,
                       size_t end)
{
    if (first >= tokens.size()) {
        return std::string();
    }
    // Cut from the line itself rather than joined from tokens, so spacing inside the text
    // survives: "1 banner a  b # note" gives "a  b", still with two blanks. File names may contain
    // blanks for the same reason.
    std::string rest = line.substr(tokens[first].begin, end - tokens[first].begin);
    while (!rest.empty() && isBlank(rest.back())) {
        rest.pop_back();
    }
    return rest;
}

// Unlike the time, which parseLine restricts further, a number here may be zero or negative. The
// whole token must be used up, so "12px" is refused, as are infinities and NaN.
bool parseNumber(const std::string& text, double& out)
{
    if (text.empty()) {
        return false;
    }
    char* stop = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str() || *stop != '\0' || errno == ERANGE || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

bool parseFinger(const std::string& text, int& out)
{
    // Three digits keep the sum small; "007" is finger 7, and "100" gets through the loop but
    // fails the limit below.
    if (text.empty() || text.size() > 3) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value > kMaxReplayFinger) {
        return false;
    }
    out = value;
    return true;
}

// The text must be longer than the suffix, so a bare ".png" does not count as a file name. The
// comparison is case-sensitive.
bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// For messages: %g prints 12.5 as "12.5", where std::to_string would give "12.500000".
std::string formatNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

// Builds the event in a local and changes the parser's state only after the last check that can
// fail for that kind of line. A refused line therefore leaves both `out` and the state alone.
ReplayParser::Result ReplayParser::parseLine(const std::string& line, int lineNumber,
                                             ReplayEvent& out, std::string& error)
{
    size_t end = 0;
    std::vector<Token> tokens = tokenize(line, end);
    if (tokens.empty()) {
        return Result::Blank;
    }
    auto fail = [&error](std::string what) {
        error = std::move(what);
        return Result::Error;
    };

    ReplayEvent event;
    event.line = lineNumber;
    if (!parseNumber(tokens[0].text, event.time) || event.time < 0.0) {
        return fail("the time must be a number of seconds (0 or more), got '" + tokens[0].text + "'");
    }
    if (event.time > kMaxReplaySeconds) {
        return fail("the time must be at most " + std::to_string(static_cast<long>(kMaxReplaySeconds)) +
                    " seconds (a year), got '" + tokens[0].text + "'");
    }
    // Equal times pass, so several events can share one moment; they keep their order in the file.
    if (event.time < lastTime_) {
        return fail("time " + tokens[0].text + " is before the previous event's " +
                    formatNumber(lastTime_));
    }
    if (tokens.size() < 2) {
        return fail("an event is missing after the time");
    }
    const std::string& kind = tokens[1].text;
    // Cannot wrap below zero, because lines with fewer than two tokens have been turned away
    // above.
    const size_t args = tokens.size() - 2;

    // The count must match exactly, so surplus words are refused too. It sets `error` itself, and
    // the caller just returns Result::Error.
    auto needArgs = [&](size_t n, const char* usage) -> bool {
        if (args != n) {
            error = std::string(kind) + " takes " + usage;
            return false;
        }
        return true;
    };

    if (kind == "down" || kind == "move" || kind == "up") {
        if (!needArgs(3, "ID X Y")) {
            return Result::Error;
        }
        event.type = kind == "down" ? ReplayEvent::Type::Down
                     : kind == "move" ? ReplayEvent::Type::Move
                                      : ReplayEvent::Type::Up;
        if (!parseFinger(tokens[2].text, event.id)) {
            return fail("the touch id must be a whole number from 0 to " +
                        std::to_string(kMaxReplayFinger) + ", got '" + tokens[2].text + "'");
        }
        if (!parseNumber(tokens[3].text, event.x)) {
            return fail("X must be a number, got '" + tokens[3].text + "'");
        }
        if (!parseNumber(tokens[4].text, event.y)) {
            return fail("Y must be a number, got '" + tokens[4].text + "'");
        }
        // Looked up before the set changes: a second "down" for finger 3 fails, and so does a
        // "move" or "up" before its first "down".
        const bool down = fingersDown_.count(event.id) != 0;
        if (event.type == ReplayEvent::Type::Down && down) {
            return fail("finger " + tokens[2].text + " is already down");
        }
        if (event.type != ReplayEvent::Type::Down && !down) {
            return fail("finger " + tokens[2].text + " is not down");
        }
        // Nothing below can fail for a touch line, so the set may change now. A move leaves it as
        // it is.
        if (event.type == ReplayEvent::Type::Down) {
            fingersDown_.insert(event.id);
        } else if (event.type == ReplayEvent::Type::Up) {
            fingersDown_.erase(event.id);
        }
    } else if (kind == "tilt") {
        if (!needArgs(3, "X Y Z")) {
            return Result::Error;
        }
        event.type = ReplayEvent::Type::Tilt;
        // Pairs each field with its name, so one loop can parse all three and name the axis that
        // is wrong.
        double* axes[3] = {&event.x, &event.y, &event.z};
        const char* names[3] = {"X", "Y", "Z"};
        for (int i = 0; i < 3; ++i) {
            if (!parseNumber(tokens[2 + i].text, *axes[i])) {
                return fail(std::string(names[i]) + " must be a number, got '" + tokens[2 + i].text + "'");
            }
        }
    } else if (kind == "back" || kind == "pause" || kind == "resume" || kind == "quit") {
        if (!needArgs(0, "nothing")) {
            return Result::Error;
        }
        event.type = kind == "back"    ? ReplayEvent::Type::Back
                     : kind == "pause" ? ReplayEvent::Type::Pause
                     : kind == "resume" ? ReplayEvent::Type::Resume
                                        : ReplayEvent::Type::Quit;
        // Back and quit share this branch but neither test nor change the pause state.
        if (event.type == ReplayEvent::Type::Pause && paused_) {
            return fail("the game is paused already");
        }
        if (event.type == ReplayEvent::Type::Resume && !paused_) {
            return fail("the game is not paused");
        }
        if (event.type == ReplayEvent::Type::Pause || event.type == ReplayEvent::Type::Resume) {
            paused_ = event.type == ReplayEvent::Type::Pause;
        }
    } else if (kind == "banner") {
        event.type = ReplayEvent::Type::Banner;
        // Tokens 0 and 1 are the time and the kind, so the free text starts at token 2.
        event.text = restOfLine(line, tokens, 2, end);
        if (event.text.empty()) {
            return fail("banner takes TEXT");
        }
    } else if (kind == "shot") {
        event.type = ReplayEvent::Type::Shot;
        event.text = restOfLine(line, tokens, 2, end);
        // Also catches a missing name, since an empty text is shorter than the suffix.
        if (!endsWith(event.text, ".png")) {
            return fail("shot takes a file name ending in .png");
        }
    } else if (kind == "dump") {
        event.type = ReplayEvent::Type::Dump;
        event.text = restOfLine(line, tokens, 2, end);
        if (event.text != "-" && !endsWith(event.text, ".json")) {
            return fail("dump takes a file name ending in .json, or -");
        }
    } else {
        return fail("unknown event '" + kind + "'");
    }

    // The clock moves on only for an accepted line, whatever its kind.
    lastTime_ = event.time;
    out = std::move(event);
    return Result::Event;
}

bool ReplayReader::next(ReplayEvent& out)
{
    // Stays set after a bad line even if the stream holds more, so reading does not resume beyond
    // an error.
    if (done_) {
        return false;
    }
    std::string line;
    while (std::getline(in_, line)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++lineNumber_;
        std::string what;
        switch (parser_.parseLine(line, lineNumber_, out, what)) {
        case ReplayParser::Result::Blank:
            // Continues the while loop, not the switch, so blank lines are passed over without
            // returning to the caller.
            continue;
        case ReplayParser::Result::Event:
            return true;
        case ReplayParser::Result::Error:
            error_ = name_ + ":" + std::to_string(lineNumber_) + ": " + what;
            done_ = true;
            return false;
        }
    }
    done_ = true;
    return false;
}

}  // namespace desktop
