// The key-value store: defaults, persistence, atomic writes, damaged files, threads.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/storage.h"
#include "tests/engine/binary_plist.h"

using engine::Storage;
namespace ev = engine::events;

namespace {

// Runs the key-value store against real files in a temporary folder. The fixture points FileUtils
// at a new folder before each test, then calls reload(), after which the next read goes back to
// store.plist. The tests judge the outcome in three ways: by the values read back, by the names in
// the folder and by the event history, where writes and log lines appear. Store, writable folder
// and history are reached through global accessors and outlive a test, so set-up and tear-down
// must reset them.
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

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tb_store_XXXXXX";
        // mkdtemp overwrites the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // The trailing slash matters: the tests build paths by plain concatenation, as in dir_ +
        // "store.plist".
        dir_ = std::string(tmpl) + "/";
        engine::FileUtils::get().setWritableDir(dir_);
        Storage::get().reload();
        ev::clearHistory();
    }
    void TearDown() override {
        // Turn the store away from the folder before deleting it, so that the next user of the
        // global store does not start with this test's folder or values.
        engine::FileUtils::get().setWritableDir("");
        Storage::get().reload();
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the
    // end of its statement, so the file is complete before reload() makes the store look at it
    // again.
    void putStoreFile(const std::string& bytes) {
        std::ofstream(dir_ + "store.plist", std::ios::binary) << bytes;
        Storage::get().reload();
    }
    // The kind must be checked as well as the text, because an ordinary Write event also carries
    // "store.plist" as its details.
    bool loggedDamage() {
        for (const ev::Event& e : ev::history()) {
            if (e.kind == ev::Kind::Log && e.details.find("store.plist") != std::string::npos) return true;
        }
        return false;
    }
    std::string dir_;
};

TEST_F(StorageTest, MissingKeysReadAsFalseAndZero) {
    EXPECT_FALSE(Storage::get().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(Storage::get().getInt("MyMultiLanguageID"), 0);
    EXPECT_TRUE(Storage::get().getBool("IsLocalAppLanguage", true));  // an explicit fallback wins
    EXPECT_EQ(Storage::get().getInt("MyMultiLanguageID", -1), -1);
    EXPECT_TRUE(listDir(dir_).empty());  // reading writes nothing
    EXPECT_FALSE(loggedDamage());        // and no file yet is not damage
}

TEST_F(StorageTest, ValuesSurviveARestart) {
    struct Row {
        const char* key;
        int value;
    };
    // The smallest int is written as a subtraction because 2147483648 by itself does not fit an
    // int.
    const Row ints[] = {{"MyMultiLanguageID", 9}, {"zero", 0}, {"negative", -2147483647 - 1}, {"max", 2147483647}};
    for (const Row& r : ints) ASSERT_TRUE(Storage::get().setInt(r.key, r.value));
    ASSERT_TRUE(Storage::get().setBool("IsLocalAppLanguage", true));
    ASSERT_TRUE(Storage::get().setBool("isAdColonyAdAvailable", false));
    // In an XML plist, & and < have to be escaped inside a key, so this key returns intact only if
    // writing and reading agree on that.
    ASSERT_TRUE(Storage::get().setBool("key with blanks & <xml> chars", true));

    Storage::get().reload();  // as if the process started again
    for (const Row& r : ints) EXPECT_EQ(Storage::get().getInt(r.key), r.value) << r.key;
    EXPECT_TRUE(Storage::get().getBool("IsLocalAppLanguage"));
    EXPECT_FALSE(Storage::get().getBool("isAdColonyAdAvailable", true));  // stored false, not missing
    EXPECT_TRUE(Storage::get().getBool("key with blanks & <xml> chars"));
    EXPECT_TRUE(Storage::get().getBool("MyMultiLanguageID"));  // non-zero int as bool
    // A stored 0 reads as false although the fallback is true: the fallback is for missing keys
    // only.
    EXPECT_FALSE(Storage::get().getBool("zero", true));
}

TEST_F(StorageTest, EveryWriteIsOnDiskAtOnceWithoutTemporaryFiles) {
    ASSERT_TRUE(Storage::get().setBool("isAdColonyAdAvailable", true));
    // The file is opened directly, without reload() or shutdown, so the key can only be found if
    // setBool had already written it.
    std::ifstream in(dir_ + "store.plist");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("isAdColonyAdAvailable"), std::string::npos);
    ASSERT_TRUE(Storage::get().setInt("MyMultiLanguageID", 3));
    // Comparing the whole listing also catches a leftover temporary file under whatever name.
    EXPECT_EQ(listDir(dir_), std::vector<std::string>{"store.plist"});
    int writes = 0;
    for (const ev::Event& e : ev::history()) {
        if (e.kind == ev::Kind::Write) {
            ++writes;
            EXPECT_EQ(e.details, "store.plist");
        }
    }
    // One Write event per set call: setBool and setInt above make 2.
    EXPECT_EQ(writes, 2);
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(StorageTest, DamagedFileReadsAsEmptyAndIsLogged) {
    const std::string good =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>IsLocalAppLanguage</key>\n\t<true/>\n\t<key>MyMultiLanguageID</key>\n"
        "\t<integer>4</integer>\n</dict>\n</plist>\n";
    struct Row {
        const char* what;
        // A std::string with its own length, since some rows contain NUL bytes that would cut a C
        // string short.
        std::string bytes;
    };
    // The torn row keeps 88 of the 177 bytes, which ends inside the first key's name, after
    // "IsLocalAppLang".
    const Row rows[] = {
        {"torn", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x00\xff\x13garbage\x00", 11)},
        {"empty", ""},
        {"not a dict", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
        // libplist would run out of stack freeing this.
        {"nested deep", "<plist version=\"1.0\"><dict><key>a</key>" + repeat("<array>", 300000) +
                            repeat("</array>", 300000) + "</dict></plist>"},
        // libplist would abort reading this key.
        {"a NUL in a key", tbtest::binaryPlist({tbtest::oneEntryDictObject(),
                                                tbtest::utf16Object(std::string("Is\0Local", 8)), "\x09"})},
    };
    for (const Row& r : rows) {
        // Cleared for each row, or the damage logged for an earlier row would satisfy the check
        // for this one.
        ev::clearHistory();
        putStoreFile(r.bytes);
        EXPECT_FALSE(Storage::get().getBool("IsLocalAppLanguage")) << r.what;
        EXPECT_EQ(Storage::get().getInt("MyMultiLanguageID"), 0) << r.what;
        // Asked after the two reads on purpose: the store loads its file on the first read, not in
        // reload().
        EXPECT_TRUE(loggedDamage()) << r.what;
        // The next write replaces the damage with a good file.
        ASSERT_TRUE(Storage::get().setInt("MyMultiLanguageID", 6)) << r.what;
        // Without this reload the 6 could come from memory and would prove nothing about the file.
        Storage::get().reload();
        EXPECT_EQ(Storage::get().getInt("MyMultiLanguageID"), 6) << r.what;
    }
    // The good file itself reads fine.
    ev::clearHistory();
    putStoreFile(good);
    EXPECT_TRUE(Storage::get().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(Storage::get().getInt("MyMultiLanguageID"), 4);
    EXPECT_FALSE(loggedDamage());
}

TEST_F(StorageTest, TheFirstReadRemovesWhatAKilledWriteOfTheStoreLeft) {
    ASSERT_TRUE(Storage::get().setInt("MyMultiLanguageID", 8));
    // Two names end in a six-character random-looking suffix and must go. The .bak name shares the
    // prefix but not that form, and must stay.
    for (const char* name : {".store.plist.AbC123", ".store.plist.zz9ZZ9", ".store.plist.bak"}) {
        std::ofstream(dir_ + name) << "<?xml version=\"1.0\"?><plist ver";
    }
    Storage::get().reload();  // as if the process started again
    // Clearing after reload() still leaves the removals to be counted below, because the cleaning
    // happens in the read that follows.
    ev::clearHistory();
    EXPECT_EQ(Storage::get().getInt("MyMultiLanguageID"), 8);
    std::vector<std::string> left = listDir(dir_);
    // readdir gives no fixed order. Sorted, the dot file comes first, as '.' is below 's'.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".store.plist.bak", "store.plist"}));
    int removed = 0, damaged = 0;
    for (const ev::Event& e : ev::history()) {
        // Each comparison adds 0 or 1, so the sums count matching log lines.
        removed += e.kind == ev::Kind::Log && e.details.find("Removed") != std::string::npos;
        damaged += e.kind == ev::Kind::Log && e.details.find("damaged") != std::string::npos;
    }
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(damaged, 0);
}

// There is no reload() here: the store has to notice the new folder by itself. Values belong to
// their folder, so the key reads 0 in the new one, and returning gives 5 again, not the 7 written
// elsewhere.
TEST_F(StorageTest, FollowsAChangeOfTheWritableFolder) {
    ASSERT_TRUE(Storage::get().setInt("MyMultiLanguageID", 5));
    const std::string other = dir_ + "other/";
    engine::FileUtils::get().setWritableDir(other);
    EXPECT_EQ(Storage::get().getInt("MyMultiLanguageID"), 0);
    ASSERT_TRUE(Storage::get().setInt("MyMultiLanguageID", 7));
    EXPECT_EQ(Storage::get().filePath(), other + "store.plist");
    engine::FileUtils::get().setWritableDir(dir_);
    EXPECT_EQ(Storage::get().getInt("MyMultiLanguageID"), 5);
}

// The two threads write different keys of the same file, so a write based on an outdated copy
// could drop the other thread's key.
TEST_F(StorageTest, WritesFromAnotherThreadAreSafeAndKept) {
    // The host's callbacks write from their own thread while the game reads and writes.
    std::thread host([] {
        for (int i = 0; i < 100; ++i) Storage::get().setBool("isAdColonyAdAvailable", i % 2 == 0);
    });
    for (int i = 0; i < 100; ++i) {
        Storage::get().setInt("MyMultiLanguageID", i);
        Storage::get().getBool("isAdColonyAdAvailable");
    }
    // Join first: only then is the last write of both threads certain to be done before the file
    // is read again.
    host.join();
    Storage::get().reload();
    EXPECT_FALSE(Storage::get().getBool("isAdColonyAdAvailable", true));  // i = 99 wrote false last
    EXPECT_EQ(Storage::get().getInt("MyMultiLanguageID"), 99);
    EXPECT_EQ(listDir(dir_), std::vector<std::string>{"store.plist"});
}

// A plain file stands where the folder should be, which stops the write even for root, whom
// permission bits would not stop. The value is then read without reload(), since it exists in
// memory only.
TEST_F(StorageTest, UnwritableFolderReportsFalseButKeepsTheValue) {
    const std::string blocked = dir_ + "blocked";
    std::ofstream(blocked) << "a file where the folder should be";
    engine::FileUtils::get().setWritableDir(blocked);
    EXPECT_FALSE(Storage::get().setBool("IsLocalAppLanguage", true));
    EXPECT_TRUE(Storage::get().getBool("IsLocalAppLanguage"));
}

}  // namespace
