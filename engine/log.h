#pragma once
// Log lines: stderr (and the host's log), plus one events::Kind::Log record per line.

namespace engine {

enum class LogPriority { Debug, Info, Warn, Error };

// A debug line under the tag "engine". Safe from any thread.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A line under the given tag and priority (a null tag counts as "engine"). Safe from any thread.
void logTag(LogPriority p, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// When !ok: logs "Assert failed: <msg>", then an Error line with file:line, and returns (the game
// goes on). A null msg or file is printed as "".
void assertLog(bool ok, const char* msg, const char* file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg) ::engine::assertLog(!!(cond), (msg), __FILE__, __LINE__)
