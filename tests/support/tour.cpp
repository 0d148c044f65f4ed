#include "tests/support/tour.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/events.h"

namespace tbtest {

struct TourRecording::Impl {
    GameDriver* driver = nullptr;
    std::string name;
    std::string about;
    std::string dir;
    int sink = -1;
    std::mutex mutex;
    std::vector<std::string> expected;

    void keep(const engine::events::Event& e)
    {
        if (e.kind != engine::events::Kind::Scene && e.kind != engine::events::Kind::Sound)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        expected.push_back(std::string(kExpectPrefix) + std::to_string(e.frame) + " " +
                           engine::events::kindName(e.kind) + " " + e.details);
    }
};

TourRecording::TourRecording(GameDriver& driver, std::string name, std::string about) : impl_(new Impl)
{
    const char* dir = getenv("TB_TOUR_DIR");
    if (dir == nullptr || dir[0] == '\0')
        return;
    impl_->driver = &driver;
    impl_->name = std::move(name);
    impl_->about = std::move(about);
    impl_->dir = dir;
    // What ran before (the launch at least) is in the history: it must be there from the start.
    const std::vector<engine::events::Event> before = engine::events::history();
    const bool fromLaunch = std::any_of(before.begin(), before.end(), [](const engine::events::Event& e) {
        return e.kind == engine::events::Kind::Scene && e.frame == 0 && e.details == "SplashScreen";
    });
    EXPECT_TRUE(fromLaunch) << "TourRecording needs the events from the launch on: make it before anything "
                               "clears them";
    for (const engine::events::Event& e : before)
        impl_->keep(e);
    Impl* impl = impl_;
    impl_->sink = engine::events::addSink([impl](const engine::events::Event& e) { impl->keep(e); });
}

TourRecording::~TourRecording()
{
    if (impl_->sink >= 0)
        engine::events::removeSink(impl_->sink);
    GameDriver* d = impl_->driver;
    if (d != nullptr) {
        const std::string path = impl_->dir + "/" + impl_->name + ".replay";
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "the test failed: " << path << " is not written";
        } else if (!d->replayComplete()) {
            ADD_FAILURE() << "the run used an input a replay cannot carry: " << path << " is not written";
        } else {
            // Quit where the driver stopped, so the host runs as many frames.
            d->replayQuit();
            const uint64_t frames = d->hostFrames();
            const std::vector<std::string>& lines = d->replayLines();
            std::ofstream out(path, std::ios::trunc);
            out << "# " << impl_->name << ": " << impl_->about << "\n"
                << "# Recorded by scripts/record-tour from the playthrough; do not edit by hand.\n"
                << "# Played by scripts/screens: tindlebrook --headless --seed 12345 --language en\n"
                << "#   --writable <empty folder> --replay " << impl_->name << ".replay\n"
                << "# The '# expect' lines at the end are the scenes and sounds of the recorded run, by\n"
                << "# frame: the host's trace must show the same (tests/host/test_tour.cpp).\n";
            for (const std::string& line : lines)
                out << line << "\n";
            for (const std::string& line : impl_->expected)
                out << line << "\n";
            out << "# " << frames << " frames\n";
            if (!out)
                ADD_FAILURE() << "cannot write " << path;
        }
    }
    delete impl_;
}

}  // namespace tbtest
