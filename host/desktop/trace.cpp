/*
 * Writes engine events to a text file as they happen: open registers a sink, each event passes
 * through write and traceLine, and close removes the sink before it closes the file. A failed
 * write does not stop the trace; failed_ keeps it for close to report.
 */
#include "host/desktop/trace.h"

#include <cerrno>
#include <cstring>

namespace desktop {

std::string traceLine(const engine::events::Event& event)
{
    char head[64];
    std::snprintf(head, sizeof head, "%llu %.3f %s", static_cast<unsigned long long>(event.frame),
                  event.time, engine::events::kindName(event.kind));
    std::string line = head;
    if (event.details.empty()) {
        return line;
    }
    line += ' ';
    for (char c : event.details) {
        switch (c) {
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        case '\t': line += "\\t"; break;
        case '\\': line += "\\\\"; break;
        default: line += c; break;
        }
    }
    return line;
}

TraceWriter::~TraceWriter()
{
    close();
}

bool TraceWriter::open(const std::string& path, std::string& error)
{
    // Ends an earlier trace first, so one writer holds at most one sink and one file.
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        error = "cannot write the trace '" + path + "': " + std::strerror(errno);
        return false;
    }
    failed_ = false;
    sink_ = engine::events::addSink([this](const engine::events::Event& event) { write(event); });
    return true;
}

bool TraceWriter::close()
{
    // The sink goes before fclose because write uses file_ without a null check.
    if (sink_ >= 0) {
        engine::events::removeSink(sink_);
        sink_ = -1;
    }
    if (file_ == nullptr) {
        // A repeated close, such as the destructor's, just returns the earlier result.
        return !failed_;
    }
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    return !failed_;
}

void TraceWriter::write(const engine::events::Event& event)
{
    // Sinks run one at a time, so the file needs no lock of its own.
    std::string line = traceLine(event);
    line += '\n';
    // Flushed line by line: a watcher (or a crash) sees every event up to now.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        failed_ = true;
    }
}

}  // namespace desktop
