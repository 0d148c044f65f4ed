#pragma once
// Property lists (XML or binary) as a small tree of dictionaries, arrays and text leaves.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine {

// One node of a property list. Every leaf holds text: strings as they are, booleans "1" / "0",
// integers in decimal, reals in the shortest text that reads back to the same double, dates as
// seconds, data as base64. A Null value stands for "nothing there" (missing key, failed read).
class PlistValue {
public:
    enum class Type { Null, Text, Array, Dict };
    using Entry = std::pair<std::string, PlistValue>;

    PlistValue() = default;
    static PlistValue makeText(std::string text);
    static PlistValue makeArray();
    static PlistValue makeDict();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isText() const { return type_ == Type::Text; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }

    // The leaf's text; "" for anything that is not a leaf.
    const std::string& text() const { return text_; }
    // The text read the C way: atoi / atof (0 when not a number); a bool is true when the text
    // is a non-zero number or "true" / "yes" (any case).
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    // The text as a point "{x,y}" (blanks allowed anywhere); (0,0) when it is not one.
    Vec2 asPoint() const;

    // Number of items (array) or entries (dict); 0 otherwise.
    size_t size() const;
    // Array item; a Null value when out of range or not an array.
    const PlistValue& operator[](size_t index) const;
    const PlistValue& operator[](int index) const;  // a negative index gives Null
    // Dict entry by key; a Null value when missing or not a dict.
    const PlistValue& operator[](const std::string& key) const;
    const PlistValue& operator[](const char* key) const { return (*this)[std::string(key)]; }
    bool has(const std::string& key) const;
    // Items of an array, entries of a dict in file order (empty for others).
    const std::vector<PlistValue>& items() const { return items_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // Building (the readers and tests): append to an array, add or replace a dict entry.
    void append(PlistValue v);
    void set(const std::string& key, PlistValue v);

private:
    Type type_ = Type::Null;
    std::string text_;
    std::vector<PlistValue> items_;
    std::vector<Entry> entries_;
};

// Reads an XML or binary property list from an asset name or a path (FileUtils::fullPathFor).
// A missing, empty or malformed file gives a Null value and one log line naming the file.
PlistValue readPlistFile(const std::string& nameOrPath);

// The same from bytes in memory; `what` names the source in the log line.
PlistValue parsePlist(const uint8_t* data, size_t size, const std::string& what);

// True when the bytes can be handed to libplist 2.2 without it aborting or running out of stack
// or memory: no string or key holds a NUL (libplist aborts on some and cuts others short), no
// value lies inside more than 200 arrays and dictionaries, a binary list's offset table lies
// within the bytes, and its objects expand (every reference a copy) to at most 65536 nodes.
// Anything else wrong is left to libplist. False for empty input. The readers above refuse such
// bytes as malformed; the key-value store checks its file with it.
bool safeForLibplist(const uint8_t* data, size_t size);

// Parses a point text "{x,y}" (blanks tolerated around every part). False, leaving out as is,
// when the text is not a point.
bool parsePointText(const std::string& text, Vec2& out);

}  // namespace engine
