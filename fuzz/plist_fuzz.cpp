// libFuzzer target for the property-list reader: any bytes give a tree or a refusal, never a
// crash, and a refusal is always exactly one log line (the reader's promise).
#include <cstddef>
#include <cstdint>

#include "engine/events.h"
#include "engine/plist.h"

namespace {

int logLines() {
    int n = 0;
    for (const engine::events::Event& e : engine::events::history()) n += e.kind == engine::events::Kind::Log;
    return n;
}

// Touches every leaf the way the game reads them.
void walk(const engine::PlistValue& v) {
    (void)v.asInt();
    (void)v.asDouble();
    (void)v.asBool();
    (void)v.asPoint();
    for (const engine::PlistValue& item : v.items()) walk(item);
    for (const engine::PlistValue::Entry& e : v.entries()) {
        if (v[e.first].isNull() && !e.second.isNull()) __builtin_trap();
        walk(e.second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::events::clearHistory();
    const engine::PlistValue v = engine::parsePlist(data, size, "fuzz input");
    if (logLines() != (v.isNull() ? 1 : 0)) __builtin_trap();
    walk(v);
    return 0;
}
