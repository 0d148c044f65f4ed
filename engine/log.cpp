/*
 * Turns printf-style calls into finished strings, writes each as one line to stderr and hands the
 * bare text, without priority or tag, to the event record. The public functions only unpack their
 * variable arguments; formatting and output happen in two private helpers. A failed assertion is
 * just two Error lines, and the program goes on.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/events.h"

namespace engine {
namespace {

const char* priorityName(LogPriority p) {
    switch (p) {
        case LogPriority::Debug: return "D";
        case LogPriority::Info: return "I";
        case LogPriority::Warn: return "W";
        case LogPriority::Error: return "E";
    }
    return "?";
}

// Tries a 512-byte stack buffer first and allocates only when the text is longer. A result of 512
// characters leaves no room for the terminator, so it takes the second pass with 513 bytes.
std::string format(const char* fmt, va_list args) {
    if (!fmt) return std::string();
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string(fmt);
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&big[0], big.size(), fmt, args);
    // Cuts off the terminator that vsnprintf wrote.
    big.resize(static_cast<size_t>(n));
    return big;
}

void emit(LogPriority p, const char* tag, std::string text) {
    {
        // One lock so lines from the host's thread never interleave with the game's.
        static std::mutex* stderrMutex = new std::mutex();
        std::lock_guard<std::mutex> lock(*stderrMutex);
        std::fprintf(stderr, "%s/%s: %s\n", priorityName(p), tag ? tag : "engine", text.c_str());
    }
    // Outside the block above, so the stderr lock is already released while the event is recorded.
    events::record(events::Kind::Log, std::move(text));
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    emit(LogPriority::Debug, "engine", std::move(text));
}

void logTag(LogPriority p, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    emit(p, tag, std::move(text));
}

void assertLog(bool ok, const char* msg, const char* file, int line) {
    if (ok) return;
    logTag(LogPriority::Error, "engine", "Assert failed: %s", msg ? msg : "");
    logTag(LogPriority::Error, "engine", "%s:%d", file ? file : "", line);
}

}  // namespace engine
