#pragma once
// File utilities: where assets are read from and where the game may write.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    // The one instance; lives for the whole process.
    static FileUtils& get();

    // Folder of the game's assets. Default: env TB_RESOURCES_DIR, else the build's resources folder.
    // Set it before other threads use the file utilities.
    void setResourcesDir(std::string dir);
    const std::string& resourcesDir() const;

    // Folder the game may write to. Default: env TB_WRITABLE_DIR, else $XDG_DATA_HOME/tindlebrook/,
    // else ~/.local/share/tindlebrook/. writablePath() creates it on demand and always ends with '/'.
    // Safe from any thread.
    void setWritableDir(std::string dir);
    std::string writablePath() const;

    // A bare asset name (used byte for byte, blanks and punctuation included) or a relative path ->
    // its path in the resources folder; an absolute path as is. "" when no such file exists.
    std::string fullPathFor(const std::string& nameOrPath) const;

    // Reads a whole regular file into out (replaced). False, with out empty, when it cannot be read.
    bool readFile(const std::string& path, std::vector<uint8_t>& out) const;

    // Replaces the file at path as one step: a temporary file in the same folder, fsync, rename
    // (and fsync of the folder). Records events Write with the file's base name. False on failure
    // (logged; the old file stays). Safe from any thread.
    // durable false leaves out both fsyncs, which can wait for the disk for tens of milliseconds:
    // readers still see the old file or the new one whole, but a power cut soon after may lose
    // the new one. For files written anew each time whose reader copes without them.
    bool writeFileAtomic(const std::string& path, const void* data, size_t size, bool durable = true);

    // Removes from the writable folder what writes killed midway left: the temporary files of
    // writeFileAtomic (".<name>.XXXXXX") for the file names given. A temporary file that a write
    // still holds (this process or another) stays, and so do the files themselves and anything
    // else. One log line per file removed; returns how many went. Safe from any thread.
    int removeStaleTemporaries(const std::vector<std::string>& names);

private:
    FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    std::string resourcesDir_;
    mutable std::mutex writableMutex_;
    std::string writableDir_;  // always ends with '/'
};

}  // namespace engine
