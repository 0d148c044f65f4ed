#include "engine/plist.h"

#include <algorithm>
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

// libplist expands an object referred to n times into n copies; a binary list of a few hundred
// bytes can ask for billions. No asset of ours comes near this (the largest has some 300 nodes).
constexpr uint64_t kMaxNodes = 65536;

uint64_t bigEndian(const uint8_t* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// A binary list: objects, then an offset table and a 32-byte trailer.
struct BinaryList {
    const uint8_t* data;
    size_t size;
    size_t offsetSize, refSize;
    uint64_t count, root, table;

    uint64_t offset(uint64_t i) const { return bigEndian(data + table + i * offsetSize, offsetSize); }

    // The length of the object at `at` (its low 4 bits, or the integer object that follows them:
    // 1 to 16 bytes, of which libplist takes the low 8) and where its content starts. False when
    // libplist could not read it either.
    bool length(uint64_t at, uint64_t& n, uint64_t& content) const {
        n = data[at] & 0xF;
        content = at + 1;
        if (n != 0xF) return true;
        if (content >= size || data[content] >> 4 != 0x1 || (data[content] & 0xF) > 4) return false;
        const size_t bytes = size_t{1} << (data[content] & 0xF);
        if (bytes > size - content - 1) return false;
        const size_t low = bytes > 8 ? 8 : bytes;
        n = bigEndian(data + content + 1 + bytes - low, low);
        content += 1 + bytes;
        return true;
    }

    // False when the string object at `at` (ASCII bytes or UTF-16 units) holds a NUL.
    bool stringIsClean(uint64_t at) const {
        const unsigned kind = data[at] >> 4;
        uint64_t n = 0, p = 0;
        if ((kind != 0x5 && kind != 0x6) || !length(at, n, p)) return true;
        const uint64_t unit = kind == 0x5 ? 1 : 2;
        if (n > (size - p) / unit) return true;
        for (uint64_t k = 0; k < n; ++k) {
            const uint8_t* c = data + p + k * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0)) return false;
        }
        return true;
    }

    // The references of the container object at `at`: arrays and sets hold n, dictionaries 2n
    // (keys, then values). False for any other object, or one libplist could not read.
    bool references(uint64_t at, uint64_t& first, uint64_t& n) const {
        const unsigned kind = data[at] >> 4;
        if ((kind != 0xA && kind != 0xC && kind != 0xD) || !length(at, n, first)) return false;
        if (kind == 0xD) {
            if (n > UINT64_MAX / 2) return false;
            n *= 2;
        }
        return n <= (size - first) / refSize;
    }

    // Walks the objects from the root as libplist parses them (every reference a copy of its
    // own): false when a cycle, more than kMaxDepth containers around a value, or more than
    // kMaxNodes nodes would make libplist run out of stack or memory.
    bool isSmallTree() const {
        if (root >= count || refSize < 1 || refSize > 8) return true;  // libplist refuses it
        enum : uint8_t { kNew, kOnPath, kDone };
        std::vector<uint8_t> state(count, kNew);
        // Of each finished object: the nodes of its tree and the containers on its deepest path.
        std::vector<uint64_t> nodes(count, 1), height(count, 0);
        struct Frame {
            uint64_t object, first, refs, next, nodes, height;
        };
        std::vector<Frame> path;
        auto enter = [&](uint64_t object) {
            uint64_t first = 0, refs = 0;
            const uint64_t at = offset(object);
            if (at < size && references(at, first, refs)) {
                state[object] = kOnPath;
                path.push_back({object, first, refs, 0, 1, 0});
            } else {
                state[object] = kDone;
            }
        };
        enter(root);
        if (path.empty()) return true;
        while (!path.empty()) {
            Frame& f = path.back();
            if (f.next == f.refs) {
                const uint64_t object = f.object;
                state[object] = kDone;
                nodes[object] = f.nodes;
                height[object] = f.height;
                path.pop_back();
                if (path.empty()) break;
                Frame& parent = path.back();
                parent.nodes += nodes[object];
                parent.height = std::max(parent.height, height[object] + 1);
                if (parent.nodes > kMaxNodes) return false;
                continue;
            }
            const uint64_t child = bigEndian(data + f.first + f.next * refSize, refSize);
            ++f.next;
            if (child >= count) continue;  // libplist refuses it when it gets there
            if (state[child] == kOnPath) return false;
            if (state[child] == kNew) {
                if (path.size() > static_cast<size_t>(kMaxDepth)) return false;
                enter(child);  // may grow `path`: `f` is not used again before the next turn
                if (state[child] == kOnPath) continue;
            }
            // A finished object: its tree again, one level deeper here.
            if (path.size() + height[child] > static_cast<size_t>(kMaxDepth)) return false;
            f.nodes += nodes[child];
            f.height = std::max(f.height, height[child] + 1);
            if (f.nodes > kMaxNodes) return false;
        }
        return true;
    }
};

// Checks the table, then every string object it names (dictionary keys included), then the tree
// libplist would build. False when the table lies outside the bytes, a string holds a NUL or the
// tree is too deep or too big; an object libplist cannot read at all is left to it.
bool binaryIsSafe(const uint8_t* data, size_t size) {
    constexpr size_t kHeader = 8, kTrailer = 32;
    if (size < kHeader + kTrailer) return false;
    const uint8_t* trailer = data + size - kTrailer;
    BinaryList list{data, size, trailer[6], trailer[7], bigEndian(trailer + 8, 8), bigEndian(trailer + 16, 8),
                    bigEndian(trailer + 24, 8)};
    const uint64_t tableRoom = size - kTrailer;
    if (list.offsetSize < 1 || list.offsetSize > 8 || list.table < kHeader || list.table > tableRoom ||
        list.count > (tableRoom - list.table) / list.offsetSize) {
        return false;
    }
    for (uint64_t i = 0; i < list.count; ++i) {
        const uint64_t at = list.offset(i);
        if (at < size && !list.stringIsClean(at)) return false;
    }
    return list.isSmallTree();
}

bool startsWith(const char* p, const char* end, const char* word) {
    const size_t n = std::strlen(word);
    return static_cast<size_t>(end - p) >= n && std::memcmp(p, word, n) == 0;
}

// True when the tag name at p is `name` (and not just its start).
bool isTag(const char* p, const char* end, const char* name) {
    if (!startsWith(p, end, name)) return false;
    p += std::strlen(name);
    return p == end || *p == '>' || *p == '/' || std::isspace(static_cast<unsigned char>(*p));
}

// XML allows no NUL (NULs after the document, a C terminator written along, are harmless), and
// libplist frees its tree recursively: more than kMaxDepth containers around a value is refused.
bool xmlIsSafe(const uint8_t* data, size_t size) {
    while (size > 0 && data[size - 1] == 0) --size;
    if (std::memchr(data, 0, size)) return false;
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    int open = 0;
    while ((p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p))))) {
        if (++p == end) break;
        const char* close = nullptr;
        if (startsWith(p, end, "!--")) close = "-->";
        if (startsWith(p, end, "![CDATA[")) close = "]]>";
        if (close) {
            const char* found = std::search(p, end, close, close + 3);
            p = found == end ? end : found + 3;
            continue;
        }
        if (*p == '/') {
            if ((isTag(p + 1, end, "array") || isTag(p + 1, end, "dict")) && open > 0) --open;
            continue;
        }
        if (*p == '?' || *p == '!' || isTag(p, end, "plist")) continue;
        if (open > kMaxDepth) return false;
        if (isTag(p, end, "array") || isTag(p, end, "dict")) {
            const char* tagEnd = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(end - p)));
            if (tagEnd && tagEnd[-1] != '/') ++open;
        }
    }
    return true;
}

// Every string keeps its length: a NUL inside one makes the file malformed (`clean` false).
PlistValue convert(plist_t node, int depth, bool& clean) {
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
                if (!child) {
                    std::free(key);
                    break;
                }
                dict.set(key ? key : "", convert(child, depth + 1, clean));
                std::free(key);
            }
            std::free(it);
            return dict;
        }
        case PLIST_ARRAY: {
            PlistValue array = PlistValue::makeArray();
            uint32_t n = plist_array_get_size(node);
            for (uint32_t i = 0; i < n; ++i) array.append(convert(plist_array_get_item(node, i), depth + 1, clean));
            return array;
        }
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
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
        case PLIST_STRING: {
            // plist_get_string_val asserts when the length and strlen differ.
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            if (!s) return PlistValue::makeText("");
            if (std::memchr(s, 0, static_cast<size_t>(length))) clean = false;
            return PlistValue::makeText(std::string(s, static_cast<size_t>(length)));
        }
        case PLIST_KEY: {  // a key outside a dictionary; the byte checks already ruled out a NUL
            char* s = nullptr;
            plist_get_key_val(node, &s);
            PlistValue v = PlistValue::makeText(s ? s : "");
            std::free(s);
            return v;
        }
        case PLIST_DATA: {
            char* data = nullptr;
            uint64_t size = 0;
            plist_get_data_val(node, &data, &size);
            PlistValue v = PlistValue::makeText(data ? base64(data, size) : "");
            std::free(data);
            return v;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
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
    if (size > UINT32_MAX) {
        logTag(LogPriority::Warn, "engine", "Property list %s is too large", what.c_str());
        return PlistValue();
    }
    plist_t root = nullptr;
    // libplist aborts on a key that holds a NUL, or runs out of stack on deep nesting: such bytes
    // never reach it.
    if (safeForLibplist(data, size)) {
        plist_from_memory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &root);
    }
    bool clean = true;
    PlistValue v = root ? convert(root, 0, clean) : PlistValue();
    if (root) plist_free(root);
    if (!root || !clean) {
        logTag(LogPriority::Warn, "engine", "Property list %s is malformed", what.c_str());
        return PlistValue();
    }
    return v;
}

bool safeForLibplist(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > UINT32_MAX) return false;
    if (plist_is_binary(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size))) {
        return binaryIsSafe(data, size);
    }
    return xmlIsSafe(data, size);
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
