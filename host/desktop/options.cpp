/*
 * Turns the program's arguments into one checked Options value. parseOptions walks the words once,
 * left to right, filling a local Options through small text checkers that either accept a whole
 * word or refuse it. When the words are done it checks which options go together, and only then
 * copies the result to the caller. The first problem found ends the parse with a message, which
 * main prints above the usage text.
 */
#include "host/desktop/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "host/desktop/replay.h"

namespace desktop {

namespace {

// Accepts a finite number above 0 that fills the whole word: "1e3" gives 1000, while "5s" is
// refused because strtod stops at the "s". On false, `out` keeps its old value.
bool parseSeconds(const std::string& text, double& out)
{
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // make a good number look bad.
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value <= 0.0) {
        return false;
    }
    out = value;
    return true;
}

bool parseSeed(const std::string& text, uint32_t& out)
{
    // Ten digits is the length of 4294967295, the largest seed. The cap also keeps the sum below
    // within 64 bits. Leading zeros count towards it.
    if (text.empty() || text.size() > 10) {
        return false;
    }
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    // A ten-digit word can still be too large: 4294967296 passes the loop and stops here instead
    // of wrapping to 0 in the cast.
    if (value > 0xffffffffull) {
        return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

bool isLanguageCode(const std::string& code)
{
    if (code.empty() || code.size() > 16) {
        return false;
    }
    // Plain ASCII ranges, so the process locale has no say in what counts as a letter.
    for (char c : code) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error)
{
    // Filled in place of `out`, so a failed parse leaves the caller's options as they were.
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word as the value and moves `i` past it, whatever the word looks like:
        // "--trace --stats" names a trace file "--stats" and does not turn the figures on. `arg`
        // still refers to the option's own name afterwards.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--no-draw") {
            options.noDraw = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--replay") {
            if (!value(options.replay)) return false;
            // An empty string means "no replay" in Options, so an empty argument would otherwise
            // be dropped silently.
            if (options.replay.empty()) {
                error = "--replay needs a file name or -";
                return false;
            }
        } else if (arg == "--trace") {
            if (!value(options.trace)) return false;
            if (options.trace.empty()) {
                error = "--trace needs a file name";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(text)) return false;
            if (!parseSeed(text, options.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, got '" + text + "'";
                return false;
            }
            // Kept apart from the value because 0 is a valid seed and also the default.
            options.hasSeed = true;
        } else if (arg == "--language") {
            if (!value(options.language)) return false;
            if (!isLanguageCode(options.language)) {
                error = "--language needs a code such as en or fr, got '" + options.language + "'";
                return false;
            }
        } else if (arg == "--writable") {
            if (!value(options.writableDir)) return false;
            if (options.writableDir.empty()) {
                error = "--writable needs a folder";
                return false;
            }
        } else if (arg == "--resources") {
            if (!value(options.resourcesDir)) return false;
            if (options.resourcesDir.empty()) {
                error = "--resources needs a folder";
                return false;
            }
        } else if (arg == "--seconds") {
            if (!value(text)) return false;
            if (!parseSeconds(text, options.seconds)) {
                error = "--seconds needs a number of seconds above 0, got '" + text + "'";
                return false;
            }
            // The limit itself, 31536000, is accepted. The cast to long prints it without the six
            // decimals std::to_string gives a double.
            if (options.seconds > kMaxReplaySeconds) {
                error = "--seconds must be at most " + std::to_string(static_cast<long>(kMaxReplaySeconds)) +
                        " (a year), got '" + text + "'";
                return false;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Comes before the combination checks, so "--help --replay x" shows the help without
    // --headless. A bad word anywhere on the line still fails, since the loop above has read them
    // all.
    if (options.help) {
        out = options;
        return true;
    }
    if (!options.replay.empty() && !options.headless) {
        error = "--replay needs --headless";
        return false;
    }
    // parseSeconds refuses 0, so a value of 0 here means that --seconds was not given.
    if (options.headless && options.replay.empty() && options.seconds <= 0.0) {
        error = "--headless needs --replay or --seconds (it would never end)";
        return false;
    }
    if (options.noDraw && !options.headless) {
        error = "--no-draw needs --headless";
        return false;
    }
    if (options.headless && options.fullscreen) {
        error = "--fullscreen needs a window (not --headless)";
        return false;
    }
    out = options;
    return true;
}

// One string literal with static lifetime, so the caller has nothing to free. An option added to
// parseOptions needs its line here too.
const char* usageText()
{
    return "usage: tindlebrook [options]\n"
           "  --fullscreen        start in full screen (F11 or Alt+Enter toggles it)\n"
           "  --headless          no window, no sound device, exactly 1/60 s a frame, as fast as possible\n"
           "  --replay FILE|-     play the input events of FILE (or standard input); needs --headless\n"
           "  --trace FILE        write one line per event: FRAME TIME KIND DETAILS\n"
           "  --seed N            seed the engine's random numbers\n"
           "  --language CODE     the device language the host reports (en, fr, ...; default: in a window\n"
           "                      the desktop's, headless none)\n"
           "  --writable DIR      the writable folder (stored settings, saved pictures)\n"
           "  --resources DIR     the folder the assets are read from\n"
           "  --seconds S         end the run after S seconds of game time\n"
           "  --stats             print frame, draw and memory figures at the end\n"
           "  --no-draw           headless: draw no frame, only the shots (a long replay checked quickly)\n";
}

}  // namespace desktop
