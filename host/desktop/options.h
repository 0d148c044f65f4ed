// The command line of the desktop host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    std::string replay;         // file, "-" for standard input, "" for none
    std::string trace;          // "" for none
    bool hasSeed = false;
    uint32_t seed = 0;
    std::string language;       // "" = headless: no language; window: the desktop's
    std::string writableDir;    // "" = the engine's default
    std::string resourcesDir;   // "" = the engine's default
    double seconds = 0.0;       // 0 = no limit
    bool stats = false;
    bool noDraw = false;        // headless: frames are not drawn (shots still are)
    bool help = false;
};

// Parses argv (without the program name). False with `error` set on a bad or unknown option,
// a missing or malformed value, or options that do not go together.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// What a device reports as its language: 1 to 16 letters, digits, '-' or '_' ("en", "pt-BR").
bool isLanguageCode(const std::string& code);

// The usage text printed by --help.
const char* usageText();

}  // namespace desktop
