// tindlebrook: the game on the desktop, in a window or headless for tests and tools.
#include <cstdio>
#include <string>
#include <vector>

#include "host/desktop/options.h"
#include "host/desktop/runs.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(args, options, error)) {
        std::fprintf(stderr, "tindlebrook: %s\n%s", error.c_str(), desktop::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(desktop::usageText(), stdout);
        return 0;
    }
    return options.headless ? desktop::runHeadless(options) : desktop::runWindow(options);
}
