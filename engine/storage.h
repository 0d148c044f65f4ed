#pragma once
// The key-value store: small settings that survive the process (language choice, host flags).

#include <map>
#include <mutex>
#include <string>

namespace engine {

class Storage {
public:
    // The one instance; lives for the whole process.
    static Storage& get();

    // Missing keys read as false / 0. A stored int read as a bool is true when non-zero.
    // Every call is safe from any thread.
    bool getBool(const std::string& key, bool fallback = false);
    int getInt(const std::string& key, int fallback = 0);

    // Each write goes to disk at once, as one atomic file replacement; false when the file could
    // not be written (logged; the value is still kept for this process).
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);

    // Writes are already on disk; kept for callers that flush after writing.
    void flush() {}

    // The store file: "<writable dir>store.plist". The store follows a change of the writable
    // folder (tests) by reading the file there on its next use; that first read also removes
    // the temporary files a killed write of the store left there.
    std::string filePath() const;

    // Forgets what was read, so the next call reads the file again (tests that edit the file).
    void reload();

private:
    Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    struct Value {
        bool isBool = false;
        long long number = 0;
    };

    void loadIfNeeded();  // mutex held
    bool save();          // mutex held

    std::mutex mutex_;
    std::string loadedPath_;  // "" = nothing read yet
    std::map<std::string, Value> values_;
};

}  // namespace engine
