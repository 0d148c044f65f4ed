/*
 * Holds settings in a map guarded by one mutex and mirrors them to a property-list file. Each
 * getter and setter locks, then calls loadIfNeeded(), which reads the file only when the path
 * differs from the one last loaded. A setter then changes the map and save() rewrites the whole
 * file from it, so the load must come first or the other stored keys would be lost.
 */
#include "engine/storage.h"

#include <cstdlib>
#include <plist/plist.h>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/plist.h"

namespace engine {
namespace {

const char* kFileName = "store.plist";

}  // namespace

Storage& Storage::get() {
    static Storage* instance = new Storage();  // never destroyed: host threads may write late
    return *instance;
}

// No separator is added, so writablePath() has to end with one.
std::string Storage::filePath() const { return FileUtils::get().writablePath() + kFileName; }

void Storage::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty path no longer matches filePath(), which forces the next read; a value whose save
    // failed is lost here.
    loadedPath_.clear();
    values_.clear();
}

void Storage::loadIfNeeded() {
    std::string path = filePath();
    if (path == loadedPath_) return;
    // Recorded before reading, so a missing or damaged file is tried once and not on every call;
    // save() also writes to this path.
    loadedPath_ = path;
    values_.clear();
    // The first read in a folder comes before any write of this process there.
    FileUtils::get().removeStaleTemporaries({kFileName});

    std::vector<uint8_t> bytes;
    if (!FileUtils::get().readFile(path, bytes)) return;  // first run: nothing stored yet
    plist_t root = nullptr;
    if (safeForLibplist(bytes.data(), bytes.size())) {
        plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<uint32_t>(bytes.size()), &root);
    }
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        logTag(LogPriority::Warn, "engine", "Store file %s is damaged; starting empty", path.c_str());
        if (root) plist_free(root);
        return;
    }
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root, &it);
    for (;;) {
        char* key = nullptr;
        plist_t node = nullptr;
        // The key is an allocated copy to free on each pass, while node still belongs to root; a
        // null node marks the end.
        plist_dict_next_item(root, it, &key, &node);
        if (!node) {
            std::free(key);
            break;
        }
        Value v;
        bool known = true;
        if (plist_get_node_type(node) == PLIST_BOOLEAN) {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            v.isBool = true;
            v.number = b ? 1 : 0;
        } else if (plist_get_node_type(node) == PLIST_UINT) {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            v.number = static_cast<long long>(u);
        } else {
            // Other types are left out of the map, and so out of the next save.
            known = false;
        }
        if (known && key) values_[key] = v;
        std::free(key);
    }
    std::free(it);
    plist_free(root);
}

bool Storage::save() {
    plist_t root = plist_new_dict();
    for (const auto& kv : values_) {
        plist_t node = kv.second.isBool ? plist_new_bool(kv.second.number != 0)
                                        : plist_new_uint(static_cast<uint64_t>(kv.second.number));
        // The dictionary takes ownership of node, so freeing root frees the entries too.
        plist_dict_set_item(root, kv.first.c_str(), node);
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    plist_free(root);
    bool ok = xml && FileUtils::get().writeFileAtomic(loadedPath_, xml, length);
    if (xml) plist_to_xml_free(xml);
    return ok;
}

bool Storage::getBool(const std::string& key, bool fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadIfNeeded();
    // Using find() rather than [] keeps a missing key from being inserted and then written by a
    // later save.
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.number != 0;
}

int Storage::getInt(const std::string& key, int fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadIfNeeded();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : static_cast<int>(it->second.number);
}

bool Storage::setBool(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadIfNeeded();
    values_[key] = Value{true, value ? 1 : 0};
    return save();
}

bool Storage::setInt(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadIfNeeded();
    values_[key] = Value{false, value};
    return save();
}

}  // namespace engine
