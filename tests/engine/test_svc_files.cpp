// File utilities: folders, asset names used byte for byte, whole-file reads, atomic writes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/events.h"
#include "engine/files.h"

namespace ev = engine::events;
using engine::FileUtils;

namespace {

// A folder that can't be opened gives an empty list, just like an empty folder. Names come in
// readdir order, which is unspecified, so a test that expects more than one name must sort both
// sides first.
std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The marker text keeps a failed read apart from an empty file, which gives "". The concurrent
// reader test relies on this to skip the time before the first write.
std::string readText(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::get().readFile(path, bytes)) return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/tb_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // FileUtils::get() hands every test the same object, so a folder set here would outlive
        // the test. TearDown puts the saved one back.
        savedResources_ = FileUtils::get().resourcesDir();
        ev::clearHistory();
    }
    void TearDown() override {
        FileUtils::get().setResourcesDir(savedResources_);
        // Drops the test's writable folder before the tree under root_ is deleted, so later code
        // isn't left with a path that is gone.
        FileUtils::get().setWritableDir("");
        std::string cmd = "rm -rf '" + root_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Gives the details of the Write events, oldest first. The tests expect the bare file name
    // there, without its folder.
    std::vector<std::string> writes() {
        std::vector<std::string> out;
        for (const ev::Event& e : ev::history()) {
            if (e.kind == ev::Kind::Write) out.push_back(e.details);
        }
        return out;
    }
    std::string root_;
    std::string savedResources_;
};

TEST_F(FilesTest, WritableDirEndsWithSlashAndIsCreatedOnDemand) {
    const std::string plain = root_ + "/a/b/c";
    // Three folder levels are missing on the first pass. On the second they exist already, so this
    // also checks that an existing folder is accepted and that the slash isn't doubled.
    for (const std::string& given : {plain, plain + "/"}) {
        FileUtils::get().setWritableDir(given);
        EXPECT_EQ(FileUtils::get().writablePath(), plain + "/");
        struct stat st;
        ASSERT_EQ(stat(plain.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
}

TEST_F(FilesTest, DefaultWritableDirFollowsTheEnvironment) {
    struct Row {
        const char* tbWritable;  // relative to the test folder; null = unset
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // TB_WRITABLE_DIR wins and is used as it is. Next comes XDG_DATA_HOME with "/tindlebrook/"
    // added, then HOME with "/.local/share/tindlebrook/". An empty variable counts as unset, as
    // the fourth row shows, and a slash at the end of HOME isn't doubled.
    const Row rows[] = {
        {"/w1", "/xdg", "/home/h", "/w1/"},
        {"/w2/", nullptr, "/home/h", "/w2/"},
        {nullptr, "/xdg", "/home/h", "/xdg/tindlebrook/"},
        {"", "", "/home/h", "/home/h/.local/share/tindlebrook/"},
        {nullptr, nullptr, "/home/h/", "/home/h/.local/share/tindlebrook/"},
    };
    // Null unsets the variable and "" sets it to empty. Other values go under the test folder, so
    // "/w1" becomes root_ + "/w1" and no folder is made in the real home.
    auto put = [&](const char* name, const char* value) {
        if (!value) unsetenv(name);
        else setenv(name, *value ? (root_ + value).c_str() : "", 1);
    };
    const char* keep[] = {"TB_WRITABLE_DIR", "XDG_DATA_HOME", "HOME"};
    // The flag keeps an unset variable apart from one set to "". The value is copied because a
    // later setenv may invalidate the pointer from getenv.
    std::vector<std::pair<bool, std::string>> saved;
    for (const char* k : keep) {
        const char* v = std::getenv(k);
        saved.emplace_back(v != nullptr, v ? v : "");
    }
    for (const Row& r : rows) {
        put("TB_WRITABLE_DIR", r.tbWritable);
        put("XDG_DATA_HOME", r.xdg);
        put("HOME", r.home);
        FileUtils::get().setWritableDir("");  // back to the default, read now
        EXPECT_EQ(FileUtils::get().writablePath(), root_ + r.expected);
    }
    // The variables must be back before TearDown, whose setWritableDir("") reads them again. The
    // loop above uses EXPECT and not ASSERT, so a failed row still gets here.
    for (size_t i = 0; i < 3; ++i) {
        if (saved[i].first) setenv(keep[i], saved[i].second.c_str(), 1);
        else unsetenv(keep[i]);
    }
}

TEST_F(FilesTest, AssetNamesAreUsedByteForByte) {
    FileUtils::get().setResourcesDir(root_);
    const char* names[] = {"for sun 1.mp3", "DUSTBIN_!.plist", "that's write.mp3",
                           "phase7_insects & bug.mp3", "Icon@2x.png", "  lead and trail  .png"};
    // Each file holds its own name as content, so reading it back proves that the path leads to
    // that very file.
    for (const char* n : names) writeText(root_ + "/" + n, n);
    for (const char* n : names) {
        std::string path = FileUtils::get().fullPathFor(n);
        EXPECT_EQ(path, root_ + "/" + n);
        EXPECT_EQ(readText(path), n);
    }
    // Near misses of the same names must not be found.
    for (const char* n : {"for sun 1 .mp3", "for_sun_1.mp3", "DUSTBIN_.plist", "That's write.mp3"}) {
        // These differ by one added space, underscores for spaces, a missing "!" and a capital
        // letter. The last one needs a file system that tells upper from lower case.
        EXPECT_EQ(FileUtils::get().fullPathFor(n), "") << n;
    }
}

TEST_F(FilesTest, FullPathCases) {
    FileUtils::get().setResourcesDir(root_ + "/");  // a trailing slash is fine too
    ASSERT_EQ(mkdir((root_ + "/sub").c_str(), 0755), 0);
    writeText(root_ + "/sub/deep.png", "x");
    writeText(root_ + "/top.png", "x");
    // substr(5) cuts "/tmp/" from root_, so the path climbs out of the test folder and back in by
    // name. The table expects it back unchanged, not normalised.
    const std::string elsewhere = root_ + "/../" + root_.substr(5) + "/top.png";  // absolute, other spelling
    struct Row {
        std::string given;
        std::string expected;
    };
    const Row rows[] = {
        {"top.png", root_ + "/top.png"},
        {"sub/deep.png", root_ + "/sub/deep.png"},
        {root_ + "/top.png", root_ + "/top.png"},
        {elsewhere, elsewhere},
        {"missing.png", ""},
        {"sub", ""},  // a folder is not a file
        {"", ""},
        {"/no/such/file.png", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(FileUtils::get().fullPathFor(r.given), r.expected) << r.given;
}

TEST_F(FilesTest, ReadFileFailsCleanly) {
    // The vector starts with data in it, so the check can tell that a failed read clears old
    // content.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_FALSE(FileUtils::get().readFile(root_ + "/none", out));
    EXPECT_TRUE(out.empty());
    out = {1};
    // On Linux a folder can be opened for reading and fails only at the read itself, so this is a
    // different failure from a missing file.
    EXPECT_FALSE(FileUtils::get().readFile(root_, out));  // a folder
    EXPECT_TRUE(out.empty());
    writeText(root_ + "/empty", "");
    // Here the vector is empty as well, so the return value alone tells an empty file from a
    // failed read.
    EXPECT_TRUE(FileUtils::get().readFile(root_ + "/empty", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    const std::string path = root_ + "/Image_Save.png";
    std::string big(300000, '\0');
    // 7 and 256 share no factor, so i * 7 runs through all 256 byte values, NUL and newline
    // included. Text handling anywhere on the way would change the content.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(FileUtils::get().writeFileAtomic(path, "first", 5));
    ASSERT_TRUE(FileUtils::get().writeFileAtomic(path, big.data(), big.size()));
    EXPECT_EQ(readText(path), big);
    // A null pointer is allowed when the size is 0. The empty result also shows that nothing of
    // the 300000 bytes before it remains.
    ASSERT_TRUE(FileUtils::get().writeFileAtomic(path, nullptr, 0));
    EXPECT_EQ(readText(path), "");
    EXPECT_EQ(listDir(root_), std::vector<std::string>{"Image_Save.png"});
    EXPECT_EQ(writes(), (std::vector<std::string>{"Image_Save.png", "Image_Save.png", "Image_Save.png"}));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must be the same whether
    // or not the write syncs.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // Without its fsyncs a write replaces the file as one step all the same.
    ASSERT_TRUE(FileUtils::get().writeFileAtomic(path, big.data(), big.size(), false));
    EXPECT_EQ(readText(path), big);
    EXPECT_EQ(listDir(root_), std::vector<std::string>{"Image_Save.png"});
    // Three writes from above plus this one: skipping the sync doesn't skip the Write event.
    EXPECT_EQ(writes().size(), 4u);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FilesTest, FailedWriteReportsFalseKeepsTheOldFileAndIsLogged) {
    ASSERT_EQ(mkdir((root_ + "/taken").c_str(), 0755), 0);
    struct Row {
        std::string path;
    };
    // The three cases are a missing parent folder, a name already taken by a folder, and a path
    // with no file name after its last slash.
    const Row rows[] = {{root_ + "/no/such/dir/f.bin"}, {root_ + "/taken"}, {root_ + "/"}};
    for (const Row& r : rows) {
        // Cleared for each row, or the Log line of an earlier row would satisfy the check for this
        // one.
        ev::clearHistory();
        EXPECT_FALSE(FileUtils::get().writeFileAtomic(r.path, "data", 4)) << r.path;
        EXPECT_TRUE(writes().empty()) << r.path;
        bool logged = false;
        for (const ev::Event& e : ev::history()) logged |= e.kind == ev::Kind::Log;
        EXPECT_TRUE(logged) << r.path;
    }
    // A temporary file left behind by one of the failed writes would show up in one of these two
    // listings.
    EXPECT_EQ(listDir(root_), std::vector<std::string>{"taken"});
    EXPECT_TRUE(listDir(root_ + "/taken").empty());
}

TEST_F(FilesTest, ConcurrentWritersNeverLeaveATornFile) {
    const std::string path = root_ + "/store.bin";
    std::vector<std::string> contents;
    // Each writer has its own letter and length, from 20000 times 'a' to 23000 times 'd', so a mix
    // of two writes equals none of the four.
    for (int t = 0; t < 4; ++t) contents.push_back(std::string(20000 + t * 1000, static_cast<char>('a' + t)));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. The shared
        // contents are captured by reference, so they are filled before the first thread starts
        // and not changed after that.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                EXPECT_TRUE(FileUtils::get().writeFileAtomic(path, contents[t].data(), contents[t].size()));
            }
        });
    }
    // A reader meanwhile only ever sees one complete version.
    for (int i = 0; i < 50; ++i) {
        std::string now = readText(path);
        if (now == "<unreadable>") continue;  // not written yet
        bool whole = false;
        for (const std::string& c : contents) whole |= now == c;
        EXPECT_TRUE(whole) << "size " << now.size();
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(listDir(root_), std::vector<std::string>{"store.bin"});
}

// A write of `name` in `dir` by a child process that the file size limit (SIGXFSZ) stops after
// 1000 bytes: killed there (`stop` false) or stopped there, its file still open (`stop` true;
// the caller kills it). The new entry of the folder, "" when the child did not get so far.
std::string interruptedWrite(const std::string& dir, const std::string& name, bool stop, pid_t* stopped = nullptr) {
    // Taken before the fork, so the child's file is whatever is new afterwards. Leftovers of
    // earlier calls are already in this list and aren't returned again.
    const std::vector<std::string> before = listDir(dir);
    const pid_t child = fork();
    if (child == 0) {
        // The limit is set in the child only, so the parent can go on writing files of any size.
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // SIGXFSZ kills by default. This handler stops the process instead, in the middle of its
        // write.
        if (stop) signal(SIGXFSZ, [](int) { raise(SIGSTOP); });
        const std::string big(100000, 'x');
        FileUtils::get().writeFileAtomic(dir + name, big.data(), big.size());
        // Reached only if the write was not interrupted. _exit ends the child without running the
        // test program's exit handlers a second time.
        _exit(0);
    }
    int status = 0;
    // Without WUNTRACED, waitpid would not return for a child that is merely stopped, and the test
    // would hang.
    waitpid(child, &status, WUNTRACED);
    const bool asked = stop ? WIFSTOPPED(status) : WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    if (stopped) *stopped = child;
    if (!asked) return "";
    for (const std::string& entry : listDir(dir)) {
        if (std::find(before.begin(), before.end(), entry) == before.end()) return entry;
    }
    return "";
}

TEST_F(FilesTest, StaleTemporariesOfTheNamedFilesGoAndNothingElse) {
    const std::string dir = root_ + "/w/";
    FileUtils::get().setWritableDir(dir);
    ASSERT_EQ(FileUtils::get().writablePath(), dir);  // made here
    const std::vector<std::string> ours = {"store.plist", "Image_Save.png", "Image_Pizza.png"};
    ASSERT_TRUE(FileUtils::get().writeFileAtomic(dir + "store.plist", "kept", 4));
    const std::string stale[] = {interruptedWrite(dir, "store.plist", false),
                                 interruptedWrite(dir, "Image_Save.png", false),
                                 interruptedWrite(dir, "Image_Pizza.png", false)};
    for (size_t i = 0; i < ours.size(); ++i) {
        const std::string prefix = "." + ours[i] + ".";
        // rfind with position 0 tests for a prefix. ".store.plist." has 13 characters and six more
        // follow, so that name is 19 long. An empty result of interruptedWrite fails here as well.
        ASSERT_EQ(stale[i].rfind(prefix, 0), 0u) << "no leftover of " << ours[i] << ": '" << stale[i] << "'";
        EXPECT_EQ(stale[i].size(), prefix.size() + 6) << stale[i];
    }
    EXPECT_EQ(readText(dir + "store.plist"), "kept");  // the killed write changed nothing

    // Look-alikes and what is not ours stay.
    const std::vector<std::string> others = {
        "Image_Pizza.png",      ".store.plist.AbC12",   ".store.plist.AbC1234", ".store.plist.AbC-12",
        "store.plist.AbC123",   ".other.txt.AbC123",    ".store.plistXAbC123",  ".Image_Save.png.",
    };
    // Image_Pizza.png is a finished file. The others each miss the pattern in one way: five or
    // seven characters at the end, a dash among them, no leading dot, a name not in the list, an X
    // for the dot, or nothing after the last dot.
    for (const std::string& o : others) writeText(dir + o, "other");
    // "Folder" and "Link12" are six characters each, so these two names fit the pattern. Only
    // their being a folder and a symbolic link keeps them.
    ASSERT_EQ(mkdir((dir + ".store.plist.Folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink((dir + "store.plist").c_str(), (dir + ".store.plist.Link12").c_str()), 0);
    // A write still under way in another process.
    pid_t writer = 0;
    const std::string busy = interruptedWrite(dir, "Image_Save.png", true, &writer);
    ASSERT_FALSE(busy.empty());

    ev::clearHistory();
    // Only the three killed writes count. The stopped writer's file has a name of the same form
    // and must stay.
    EXPECT_EQ(FileUtils::get().removeStaleTemporaries(ours), 3);
    std::vector<std::string> left = listDir(dir);
    std::vector<std::string> want = others;
    want.insert(want.end(), {"store.plist", ".store.plist.Folder", ".store.plist.Link12", busy});
    std::sort(left.begin(), left.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
    EXPECT_EQ(readText(dir + "store.plist"), "kept");
    int lines = 0;
    for (const ev::Event& e : ev::history()) {
        if (e.kind != ev::Kind::Log) continue;
        ++lines;
        // Together with the count of three below, this ties every Log line to a removed file and
        // leaves no line for one that was kept.
        EXPECT_TRUE(std::any_of(std::begin(stale), std::end(stale), [&](const std::string& s) {
            return e.details.find(s) != std::string::npos;
        })) << e.details;
    }
    EXPECT_EQ(lines, 3);
    // Once that writer dies, its file is stale as well.
    kill(writer, SIGKILL);
    // kill returns before the process is gone. Waiting makes sure that it has ended and its files
    // are closed before the next removal looks at them.
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(FileUtils::get().removeStaleTemporaries(ours), 1);
    EXPECT_EQ(listDir(dir).size(), want.size() - 1);
}

}  // namespace
