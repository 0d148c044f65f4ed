#include "engine/events.h"

#include <deque>
#include <mutex>
#include <utility>

namespace engine::events {
namespace {

// A long desktop session records a host call every frame; keep memory bounded.
constexpr size_t kMaxHistory = 500000;

struct Sink {
    int id;
    std::function<void(const Event&)> fn;
};

struct Record {
    std::mutex mutex;        // guards everything below but the sinks' calls
    // Serialises sink calls so removeSink can wait for them; recursive so a sink may remove itself.
    std::recursive_mutex sinkCallMutex;
    uint64_t frame = 0;
    double time = 0.0;
    std::deque<Event> events;
    std::vector<Sink> sinks;
    int nextSinkId = 1;
};

Record& rec() {
    // Never destroyed: threads and static destructors may still log during exit.
    static Record* r = new Record();
    return *r;
}

}  // namespace

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Scene: return "scene";
        case Kind::Sound: return "sound";
        case Kind::Loop: return "loop";
        case Kind::Stop: return "stop";
        case Kind::Music: return "music";
        case Kind::Host: return "host";
        case Kind::Write: return "write";
        case Kind::Missing: return "missing";
        case Kind::Log: return "log";
    }
    return "unknown";
}

// Set while this thread runs the sinks: an event a sink causes (a log line) is kept but not fanned out again.
thread_local bool tInSink = false;

void record(Kind kind, std::string details) {
    Record& r = rec();
    std::unique_lock<std::recursive_mutex> calls(r.sinkCallMutex, std::defer_lock);
    if (!tInSink) calls.lock();
    Event e;
    std::vector<Sink> sinks;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        e.frame = r.frame;
        e.time = r.time;
        e.kind = kind;
        e.details = std::move(details);
        r.events.push_back(e);
        if (r.events.size() > kMaxHistory) r.events.pop_front();
        sinks = r.sinks;
    }
    if (tInSink) return;
    tInSink = true;
    for (const Sink& s : sinks) s.fn(e);
    tInSink = false;
}

void setClock(uint64_t frame, double time) {
    Record& r = rec();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.frame = frame;
    r.time = time;
}

int addSink(std::function<void(const Event&)> sink) {
    Record& r = rec();
    std::lock_guard<std::mutex> lock(r.mutex);
    int id = r.nextSinkId++;
    r.sinks.push_back({id, std::move(sink)});
    return id;
}

void removeSink(int id) {
    Record& r = rec();
    std::lock_guard<std::recursive_mutex> calls(r.sinkCallMutex);
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto it = r.sinks.begin(); it != r.sinks.end(); ++it) {
        if (it->id == id) {
            r.sinks.erase(it);
            return;
        }
    }
}

std::vector<Event> history() {
    Record& r = rec();
    std::lock_guard<std::mutex> lock(r.mutex);
    return std::vector<Event>(r.events.begin(), r.events.end());
}

void clearHistory() {
    Record& r = rec();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.events.clear();
}

}  // namespace engine::events
