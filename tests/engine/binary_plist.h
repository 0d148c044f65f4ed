// Hand-made binary property lists for the reader's and the store's tests: the objects given, in
// order, then the offset table and the trailer (one-byte offsets and references, object 0 the
// root). Lets a test put bytes libplist's own writer never writes, such as a NUL in a key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tbtest {

// A string object of fewer than 15 characters: ASCII bytes as they are, or one UTF-16 unit per
// byte of `text` (so "a\0b" holds the unit U+0000).
inline std::string asciiObject(const std::string& text) {
    return std::string(1, static_cast<char>(0x50 | text.size())) + text;
}
inline std::string utf16Object(const std::string& text) {
    std::string out(1, static_cast<char>(0x60 | text.size()));
    for (char c : text) {
        out.push_back('\0');
        out.push_back(c);
    }
    return out;
}
// A dictionary of one entry: the key is object 1, the value object 2.
inline std::string oneEntryDictObject() { return std::string("\xD1\x01\x02", 3); }

// `unused` adds offset-table entries that no object refers to, pointing where they say.
inline std::string binaryPlist(const std::vector<std::string>& objects, const std::vector<uint8_t>& unused = {}) {
    std::string out = "bplist00";
    std::string table;
    for (const std::string& o : objects) {
        table.push_back(static_cast<char>(out.size()));
        out += o;
    }
    for (uint8_t offset : unused) table.push_back(static_cast<char>(offset));
    const size_t tableAt = out.size();
    out += table;
    std::string trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    trailer[15] = static_cast<char>(objects.size() + unused.size());
    trailer[31] = static_cast<char>(tableAt);
    return out + trailer;
}

}  // namespace tbtest
