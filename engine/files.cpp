/*
 * Finds, reads and replaces files, and decides which folder is for assets and which for writing.
 * Both folders come from the environment when the single instance is built, and the setters can
 * change them later. The writable folder is created when its path is asked for, and a mutex guards
 * its string. A write goes to a locked temporary file that is then renamed over the target, so the
 * cleanup pass can tell a dead write from a live one by trying the same lock. The temporary name's
 * shape is shared by the writer and the cleanup and must stay the same in both.
 */
#include "engine/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/events.h"
#include "engine/log.h"

#ifndef TB_DEFAULT_RESOURCES_DIR
#define TB_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace engine {
namespace {

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

// A variable that is set but empty counts as unset, so callers fall through to their next choice.
std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

// TB_WRITABLE_DIR is used as given, while the other bases get a subfolder: XDG_DATA_HOME=/data
// gives /data/tindlebrook/.
std::string defaultWritableDir() {
    std::string dir = envOr("TB_WRITABLE_DIR");
    if (!dir.empty()) return withSlash(dir);
    dir = envOr("XDG_DATA_HOME");
    if (!dir.empty()) return withSlash(dir) + "tindlebrook/";
    std::string home = envOr("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir ? pw->pw_dir : "";
    }
    if (home.empty()) home = "/tmp";
    return withSlash(home) + ".local/share/tindlebrook/";
}

// mkdir -p; true when the folder exists afterwards.
bool makeDirs(const std::string& dir) {
    // For "/a/b/" this makes "/a", then "/a/b", then tries the whole string, which already exists.
    // Searching from pos + 1 steps over the leading slash.
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so only this check proves
    // there is a folder.
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path ending in '/' gives an empty name, which writeFileAtomic refuses.
std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dirName(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take only part of the data, so the pointer and the remaining size advance by what was
// accepted; an interrupted call is repeated.
bool writeAll(int fd, const uint8_t* p, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The temporary name writeFileAtomic gives a write of `name`: "." name "." and mkstemp's six
// letters or digits.
constexpr size_t kTemporarySuffix = 6;

bool isTemporaryOf(const std::string& entry, const std::string& name) {
    // For the name "save" an entry must have 4 + 2 + 6 = 12 characters, as ".save.Ab12Cd" has.
    if (name.empty() || entry.size() != name.size() + 2 + kTemporarySuffix) return false;
    if (entry[0] != '.' || entry.compare(1, name.size(), name) != 0 || entry[name.size() + 1] != '.') {
        return false;
    }
    for (size_t i = name.size() + 2; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::get() {
    static FileUtils* instance = new FileUtils();  // never destroyed: used from exit-time code too
    return *instance;
}

FileUtils::FileUtils() {
    resourcesDir_ = envOr("TB_RESOURCES_DIR");
    if (resourcesDir_.empty()) resourcesDir_ = TB_DEFAULT_RESOURCES_DIR;
    writableDir_ = defaultWritableDir();
}

void FileUtils::setResourcesDir(std::string dir) { resourcesDir_ = std::move(dir); }

const std::string& FileUtils::resourcesDir() const { return resourcesDir_; }

void FileUtils::setWritableDir(std::string dir) {
    std::lock_guard<std::mutex> lock(writableMutex_);
    // An empty dir goes back to the default, reading the environment again.
    writableDir_ = dir.empty() ? defaultWritableDir() : withSlash(std::move(dir));
}

std::string FileUtils::writablePath() const {
    std::lock_guard<std::mutex> lock(writableMutex_);
    // Runs on every call, so a folder deleted meanwhile comes back. The path is returned even when
    // this fails.
    if (!makeDirs(writableDir_)) {
        logTag(LogPriority::Error, "engine", "Cannot create the writable folder %s: %s",
               writableDir_.c_str(), std::strerror(errno));
    }
    return writableDir_;
}

std::string FileUtils::fullPathFor(const std::string& nameOrPath) const {
    if (nameOrPath.empty()) return std::string();
    std::string path = nameOrPath[0] == '/' ? nameOrPath : withSlash(resourcesDir_) + nameOrPath;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::string();
    return path;
}

bool FileUtils::readFile(const std::string& path, std::vector<uint8_t>& out) const {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Checks the open descriptor rather than the path, so the file tested is the one read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size only saves reallocations; the loop reads to end of file, so a file that grows or
    // shrinks meanwhile does no harm.
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

bool FileUtils::writeFileAtomic(const std::string& path, const void* data, size_t size, bool durable) {
    const std::string base = baseName(path);
    const std::string dir = dirName(path);
    if (base.empty()) {
        logTag(LogPriority::Error, "engine", "Cannot write \"%s\": no file name", path.c_str());
        return false;
    }
    std::string tmp = dir + "/." + base + ".XXXXXX";
    // Overwrites the X's in place, so tmp then holds the real name for rename and unlink. The file
    // starts out private to its owner, hence the fchmod below.
    int fd = mkostemp(&tmp[0], O_CLOEXEC);
    if (fd < 0) {
        logTag(LogPriority::Error, "engine", "Cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Held until the file is closed (or the process dies), so removeStaleTemporaries in another
    // process leaves this write alone.
    bool ok = flock(fd, LOCK_EX) == 0 && fchmod(fd, 0644) == 0 &&
              writeAll(fd, static_cast<const uint8_t*>(data), data ? size : 0) && (!durable || fsync(fd) == 0);
    // Saved now because close and unlink may change errno before it is logged.
    int err = errno;
    // close can report a late write error; an earlier failure keeps its own code.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        logTag(LogPriority::Error, "engine", "Cannot write %s: %s", path.c_str(), std::strerror(err));
        return false;
    }
    // Make the rename itself survive a power cut.
    int dfd = durable ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
    events::record(events::Kind::Write, base);
    return true;
}

int FileUtils::removeStaleTemporaries(const std::vector<std::string>& names) {
    const std::string dir = writablePath();
    DIR* folder = opendir(dir.c_str());
    if (!folder) return 0;
    int removed = 0;
    while (const dirent* e = readdir(folder)) {
        const std::string entry = e->d_name;
        bool ours = false;
        for (const std::string& name : names) ours = ours || isTemporaryOf(entry, name);
        if (!ours) continue;
        const std::string path = dir + entry;
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a FIFO with a matching name
        // from stalling the open. This separate open has its own flock, so it also conflicts with
        // a write in this same process.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // A write in progress holds the lock; a killed one holds none.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
            logTag(LogPriority::Info, "engine", "Removed %s, left by a write that never finished",
                   path.c_str());
        }
        ::close(fd);
    }
    closedir(folder);
    return removed;
}

}  // namespace engine
