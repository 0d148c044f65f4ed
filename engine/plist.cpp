/*
 * Turns property lists into a tree of PlistValue nodes that keep scalars as text, and gives typed
 * access to that tree. readPlistFile() loads the bytes, parsePlist() has libplist parse them, and
 * convert() copies the result recursively so that the library's own tree can be freed at once. A
 * lookup that misses returns a shared null value, which lets calls be chained without checks and
 * read as 0 or empty at the end. Numbers are parsed from the text again on each access.
 */
#include "engine/plist.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <plist/plist.h>
#include <strings.h>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {
namespace {

// Allocated once and never freed, so references to it stay valid even while other static objects
// are destroyed at exit.
const PlistValue& nullValue() {
    static const PlistValue* v = new PlistValue();
    return *v;
}

// Shortest %g text that reads back to exactly the same double.
std::string realText(double v) {
    char buf[40];
    // Tries 1 digit, then 2, and so on; 17 significant digits are enough to restore any finite
    // double.
    int precision = 1;
    for (; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    // "250", not "2.5e+02": whole parts up to 17 digits stay in plain notation.
    if (const char* e = std::strchr(buf, 'e')) {
        // 250 first reads back exactly as "2.5e+02"; its exponent 2 leads to a second print with 3
        // digits, "250". Negative exponents such as "1e-05" and those of 17 or more keep their
        // form.
        int exponent = std::atoi(e + 1);
        if (exponent >= 0 && exponent < 17) std::snprintf(buf, sizeof buf, "%.*g", exponent + 1, v);
    }
    return buf;
}

// Three bytes become four digits, with '=' filling a short last group: the single byte 'M' gives
// "TQ==". The casts to uint8_t stop a signed char from spreading its sign bit into the other
// bytes.
std::string base64(const char* data, uint64_t size) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve(static_cast<size_t>((size + 2) / 3 * 4));
    for (uint64_t i = 0; i < size; i += 3) {
        uint32_t n = static_cast<uint8_t>(data[i]) << 16;
        if (i + 1 < size) n |= static_cast<uint8_t>(data[i + 1]) << 8;
        if (i + 2 < size) n |= static_cast<uint8_t>(data[i + 2]);
        out.push_back(kDigits[(n >> 18) & 63]);
        out.push_back(kDigits[(n >> 12) & 63]);
        out.push_back(i + 1 < size ? kDigits[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < size ? kDigits[n & 63] : '=');
    }
    return out;
}

// Deeper nesting than this is no asset of ours; stop rather than run out of stack.
constexpr int kMaxDepth = 200;

// A null or too deeply nested node becomes a null value while the rest of the tree is still
// converted. The root has depth 0.
PlistValue convert(plist_t node, int depth) {
    if (!node || depth > kMaxDepth) return PlistValue();
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            PlistValue dict = PlistValue::makeDict();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) return dict;
            for (;;) {
                char* key = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, it, &key, &child);
                // A null child marks the end of the dictionary. The key is a copy owned by the
                // caller, so it is freed on this path and after each entry.
                if (!child) {
                    std::free(key);
                    break;
                }
                // set() replaces an existing entry, so the last of any duplicate keys wins.
                dict.set(key ? key : "", convert(child, depth + 1));
                std::free(key);
            }
            std::free(it);
            return dict;
        }
        case PLIST_ARRAY: {
            PlistValue array = PlistValue::makeArray();
            uint32_t n = plist_array_get_size(node);
            // Items still belong to the array, so they are not freed here.
            for (uint32_t i = 0; i < n; ++i) array.append(convert(plist_array_get_item(node, i), depth + 1));
            return array;
        }
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            // Digits instead of words, so that asInt() and asFloat() work on booleans as well as
            // asBool().
            return PlistValue::makeText(b ? "1" : "0");
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Negative integers come back as their two's complement.
            return PlistValue::makeText(std::to_string(static_cast<int64_t>(u)));
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            return PlistValue::makeText(std::to_string(u));
        }
        case PLIST_REAL: {
            double d = 0.0;
            plist_get_real_val(node, &d);
            return PlistValue::makeText(realText(d));
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            char* s = nullptr;
            if (plist_get_node_type(node) == PLIST_STRING) {
                plist_get_string_val(node, &s);
            } else {
                plist_get_key_val(node, &s);
            }
            PlistValue v = PlistValue::makeText(s ? s : "");
            std::free(s);
            return v;
        }
        case PLIST_DATA: {
            char* data = nullptr;
            uint64_t size = 0;
            plist_get_data_val(node, &data, &size);
            // Binary data is kept as base64 text, so a reader such as the particle loader sees the
            // same kind of value whether the list held data or a base64 string.
            PlistValue v = PlistValue::makeText(data ? base64(data, size) : "");
            std::free(data);
            return v;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // Joins both parts into one number of seconds: 10 and 500000 give "10.5".
            return PlistValue::makeText(realText(sec + usec / 1e6));
        }
        default:
            return PlistValue();
    }
}

// Stops at the terminator, so the result always points into the same string. The cast is needed
// because isspace() is undefined for negative char values.
const char* skipBlanks(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

PlistValue PlistValue::makeText(std::string text) {
    PlistValue v;
    v.type_ = Type::Text;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::makeArray() {
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}

PlistValue PlistValue::makeDict() {
    PlistValue v;
    v.type_ = Type::Dict;
    return v;
}

// Reads as far as the text is a number: "12abc" gives 12, "3.7" gives 3, and "abc" or a value
// without text gives 0.
int PlistValue::asInt() const { return std::atoi(text_.c_str()); }
float PlistValue::asFloat() const { return static_cast<float>(std::atof(text_.c_str())); }
double PlistValue::asDouble() const { return std::atof(text_.c_str()); }

// Words are compared without regard to case; anything else is true when it reads as a non-zero
// number, so "0.5" is true and "no" is false.
bool PlistValue::asBool() const {
    const char* s = skipBlanks(text_.c_str());
    if (strcasecmp(s, "true") == 0 || strcasecmp(s, "yes") == 0) return true;
    return std::atof(s) != 0.0;
}

// Text that does not parse leaves the default point.
Vec2 PlistValue::asPoint() const {
    Vec2 p;
    parsePointText(text_, p);
    return p;
}

size_t PlistValue::size() const {
    if (type_ == Type::Array) return items_.size();
    if (type_ == Type::Dict) return entries_.size();
    return 0;
}

const PlistValue& PlistValue::operator[](size_t index) const {
    if (type_ != Type::Array || index >= items_.size()) return nullValue();
    return items_[index];
}

const PlistValue& PlistValue::operator[](int index) const {
    // The cast below would turn -1 into a huge index.
    if (index < 0) return nullValue();
    return (*this)[static_cast<size_t>(index)];
}

// A linear search, so the cost grows with the number of entries. The reference points into this
// value and lasts only until the dictionary is changed or destroyed.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    if (type_ == Type::Dict) {
        for (const Entry& e : entries_) {
            if (e.first == key) return e.second;
        }
    }
    return nullValue();
}

// A key that holds a null value counts as absent.
bool PlistValue::has(const std::string& key) const { return !(*this)[key].isNull(); }

// Does nothing on a value that is not an array, just as set() ignores one that is not a
// dictionary.
void PlistValue::append(PlistValue v) {
    if (type_ == Type::Array) items_.push_back(std::move(v));
}

void PlistValue::set(const std::string& key, PlistValue v) {
    if (type_ != Type::Dict) return;
    for (Entry& e : entries_) {
        if (e.first == key) {
            // A replaced entry keeps its place in the order.
            e.second = std::move(v);
            return;
        }
    }
    entries_.emplace_back(key, std::move(v));
}

PlistValue parsePlist(const uint8_t* data, size_t size, const std::string& what) {
    if (!data || size == 0) {
        logTag(LogPriority::Warn, "engine", "Property list %s is empty", what.c_str());
        return PlistValue();
    }
    // libplist takes a 32-bit length, so a larger size would be cut short by the cast below.
    if (size > UINT32_MAX) {
        logTag(LogPriority::Warn, "engine", "Property list %s is too large", what.c_str());
        return PlistValue();
    }
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &root);
    if (!root) {
        logTag(LogPriority::Warn, "engine", "Property list %s is malformed", what.c_str());
        return PlistValue();
    }
    // convert() copies everything it needs, so the library's tree can be freed right after. The
    // root may be of any type; callers that need a dictionary have to check.
    PlistValue v = convert(root, 0);
    plist_free(root);
    return v;
}

// Every failure gives a null value and a warning, so callers test the result and not an error
// code.
PlistValue readPlistFile(const std::string& nameOrPath) {
    std::string path = FileUtils::get().fullPathFor(nameOrPath);
    std::vector<uint8_t> bytes;
    if (path.empty() || !FileUtils::get().readFile(path, bytes)) {
        logTag(LogPriority::Warn, "engine", "Property list %s not found", nameOrPath.c_str());
        return PlistValue();
    }
    return parsePlist(bytes.data(), bytes.size(), nameOrPath);
}

// Accepts "{x, y}" with blanks around any part: " { 10 , -2.5 } " gives (10, -2.5), while "{1,2}x"
// is refused. out is written only after the whole text has matched, so on failure it keeps its
// earlier value.
bool parsePointText(const std::string& text, Vec2& out) {
    const char* p = skipBlanks(text.c_str());
    if (*p != '{') return false;
    char* end = nullptr;
    p = skipBlanks(p + 1);
    float x = std::strtof(p, &end);
    // strtof() leaves end at p when it finds no number, as in "{,2}".
    if (end == p) return false;
    p = skipBlanks(end);
    if (*p != ',') return false;
    p = skipBlanks(p + 1);
    float y = std::strtof(p, &end);
    if (end == p) return false;
    p = skipBlanks(end);
    if (*p != '}') return false;
    if (*skipBlanks(p + 1) != '\0') return false;
    out = Vec2(x, y);
    return true;
}

}  // namespace engine
