/*
 * Runs the store against a real folder that is made afresh for each test. A record goes from
 * data() through flush() to disk, and is checked either as raw bytes or by opening a second store
 * on the same name. There is no separate load step, so tests that need an existing file put it in
 * place before they construct the store. Files that can't be used are moved aside, repairable ones
 * are read as they lie, and a failed flush must leave the previous file alone. The last test kills
 * a forked writer again and again to show that a reader never meets half a version.
 */
#include "platform/store/KeyValueStore.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::KeyValueStore;
using Status = KeyValueStore::FlushStatus;

namespace {

class StoreTest : public ::testing::Test {
protected:
    // The process id and test name keep test programs that run side by side out of each other's
    // folders. Removing the folder first clears what a crashed run with the same id may have left.
    void SetUp() override {
        _root = fs::temp_directory_path() / ("store-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeFile(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path _root;
    // Nothing here advances this clock, so the time stamp in a moved file's name can be predicted,
    // and two files moved in one test carry the same second.
    platform::ManualClock _clock{{2015, 12, 3, 9, 30, 5, 0}};
};

// The record a writer makes for version n: big enough that a write takes a while, and self-checking.
nlohmann::json versionRecord(int n) {
    nlohmann::json j;
    j["version"] = n;
    // Length and letter both follow from n, so a mix of two neighbouring versions can't match
    // either. Version 57 has 57 % 7 = 1 and 57 % 26 = 5, which gives 25000 times the letter f.
    j["payload"] = std::string(20000 + (n % 7) * 5000, static_cast<char>('a' + n % 26));
    j["users"] = nlohmann::json::array();
    for (int i = 0; i < n % 5; ++i) j["users"].push_back({{"level", i}, {"score", n * 0.1}});
    return j;
}

}  // namespace

TEST_F(StoreTest, RoundTripsNestedRecordUnderSubFolders) {
    fs::path file;
    {
        KeyValueStore store("brumlo/duvazuzizu2015", _clock, _root);
        EXPECT_TRUE(store.data().empty());
        store.data()["version"] = 57;
        // In doubles this sum is not the same number as 0.3, so it reads back equal only if it is
        // written with full precision.
        store.data()["ratio"] = 0.1 + 0.2;
        // The library makes an object of a brace list only when each element is a pair that starts
        // with a string, so this becomes an array of two objects.
        store.data()["users"] = {{{"name", "Spelare 1"}, {"furnitureList", {254, 255, 256}}}, {{"name", "åäö"}}};
        std::vector<Status> seen;
        store.onStatus.add([&](Status s) { seen.push_back(s); });
        EXPECT_EQ(store.flush(8000), Status::Written);
        EXPECT_EQ(seen, (std::vector<Status>{Status::Written}));
        file = store.filePath();
    }
    EXPECT_EQ(file, _root / "brumlo" / "duvazuzizu2015.json");
    KeyValueStore again("brumlo/duvazuzizu2015", _clock, _root);
    EXPECT_EQ(again.data()["version"], 57);
    EXPECT_EQ(again.data()["ratio"].get<double>(), 0.1 + 0.2);
    EXPECT_EQ(again.data()["users"][0]["furnitureList"][2], 256);
    EXPECT_EQ(again.data()["users"][1]["name"], "åäö");
    EXPECT_TRUE(again.movedAsidePath().empty());

    // Clearing changes just the record in memory; the flush after it is what lets the next store
    // open empty.
    again.clear();
    EXPECT_EQ(again.flush(), Status::Written);
    EXPECT_TRUE(KeyValueStore("brumlo/duvazuzizu2015", _clock, _root).data().empty());
}

TEST_F(StoreTest, NamesThatLeaveTheFolderAreRefused) {
    // Covers climbing out by .. in several places, an absolute path, an empty name, an empty
    // segment and a dot segment. A refused name doesn't stop construction: the store has an empty
    // path, and flush reports Error.
    for (const char* name : {"../escape", "a/../../escape", "/etc/passwd", "", "a//b", "./x", "a/.."}) {
        KeyValueStore store(name, _clock, _root);
        EXPECT_TRUE(store.filePath().empty()) << name;
        EXPECT_FALSE(store.canWrite()) << name;
        EXPECT_EQ(store.flush(), Status::Error) << name;
    }
    // Without a folder there is nowhere of the game's own to write.
    KeyValueStore nowhere("save", _clock, {});
    EXPECT_FALSE(nowhere.canWrite());
    EXPECT_EQ(nowhere.flush(), Status::Error);
    // Nothing was written anywhere near the root.
    EXPECT_TRUE(fs::is_empty(_root));
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndKept) {
    fs::path file = _root / "save.json";
    // The second text is valid JSON, but its top level is an array. A record has to be an object,
    // so it is treated like the torn one.
    for (const std::string bad : {"{\"version\": 57, \"users\": [", "[1, 2, 3]"}) {
        writeFile(file, bad);
        KeyValueStore store("save", _clock, _root);
        EXPECT_TRUE(store.data().empty()) << bad;
        ASSERT_FALSE(store.movedAsidePath().empty()) << bad;
        EXPECT_EQ(store.movedAsidePath().parent_path(), file.parent_path());
        // Named by the store's clock, not the machine's.
        EXPECT_EQ(store.movedAsidePath().filename().string().rfind("save.json.unreadable-20151203-093005", 0), 0u);
        EXPECT_EQ(readFile(store.movedAsidePath()), bad);
        EXPECT_FALSE(fs::exists(file));
        store.data()["fresh"] = true;
        EXPECT_EQ(store.flush(), Status::Written);
        // Removed so the next case's file is found unreadable again.
        fs::remove(file);
    }
    // Both bad files survive, under distinct names even within one second.
    int kept = 0;
    // A search with rfind from position 0 can match only at the start, which makes it a prefix
    // test.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind("save.json.unreadable-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 2);
}

TEST_F(StoreTest, AnythingButASensibleRegularFileIsSetAsideUnread) {
    const fs::path file = _root / "save.json";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Several of these must be recognised before any read: opening a FIFO for reading normally
    // blocks until a writer comes, and /dev/zero has no end. The folder has content, so it can't
    // be dealt with by removing an empty directory.
    const Case cases[] = {
        {"nested 50,000 deep",
         [&] { writeFile(file, "{\"a\":" + std::string(50000, '[') + std::string(50000, ']') + "}"); }},
        {"a folder", [&] { fs::create_directories(file / "inside"); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); }},
        {"larger than the limit",
         [&] {
             // The text starts as a valid record and is then stretched to one byte over the limit,
             // without building a string of that size in memory.
             writeFile(file, "{}");
             fs::resize_file(file, KeyValueStore::MAX_FILE_BYTES + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left a moved folder, FIFO or link here, so each case starts
        // from an empty root.
        fs::remove_all(_root);
        fs::create_directories(file.parent_path());
        c.make();
        // Taken before the store opens, because opening moves the entry away. symlink_status
        // doesn't follow links, so the link case compares as a link and not as the device behind
        // it.
        const auto kind = fs::symlink_status(file).type();
        KeyValueStore store("save", _clock, _root);
        EXPECT_TRUE(store.data().empty());
        ASSERT_FALSE(store.movedAsidePath().empty());
        EXPECT_EQ(fs::symlink_status(store.movedAsidePath()).type(), kind);
        EXPECT_EQ(store.flush(), Status::Written);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        // Flushing a store that was never filled writes an empty object, not null, and that reads
        // back without trouble.
        EXPECT_EQ(KeyValueStore("save", _clock, _root).data(), nlohmann::json::object());
    }
    // Just within the depth limit still reads.
    const int depth = KeyValueStore::MAX_DEPTH;
    // The outer object is one level and the arrays add depth - 1, so the text is nested exactly
    // MAX_DEPTH deep.
    writeFile(file, "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}");
    KeyValueStore store("save", _clock, _root);
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_TRUE(store.data().contains("a"));
}

TEST_F(StoreTest, KeptAsideCopySurvivesTheNextWrite) {
    const fs::path file = _root / "save.json";
    writeFile(file, "{\"version\": 56}");
    KeyValueStore store("save", _clock, _root);
    // Unlike the handling of an unreadable file, this leaves the record where it is and makes a
    // second copy, whose path movedAsidePath() then gives.
    ASSERT_TRUE(store.keepAside());
    ASSERT_FALSE(store.movedAsidePath().empty());
    // Until the next write the record is still in its place.
    EXPECT_EQ(readFile(file), "{\"version\": 56}");
    store.data() = {{"version", 57}};
    ASSERT_EQ(store.flush(), Status::Written);
    EXPECT_EQ(readFile(store.movedAsidePath()), "{\"version\": 56}");
    EXPECT_EQ(KeyValueStore("save", _clock, _root).data(), (nlohmann::json{{"version", 57}}));
}

TEST_F(StoreTest, OneOddValueOrARepeatedKeyIsReadAsARepair) {
    const fs::path file = _root / "save.json";
    // The expected value doubles as the verdict: null marks text that must count as needing no
    // repair. Repeats are judged within one object, at whatever depth, and the last value wins, so
    // "b" given first as [1,2] and then as [] ends up empty.
    const std::pair<std::string, nlohmann::json> cases[] = {
        {R"({"a":"\ud800","b":[1,2]})", {{"a", "\xEF\xBF\xBD"}, {"b", {1, 2}}}},
        {R"({"a":1e400,"b":[1,2]})", {{"a", nullptr}, {"b", {1, 2}}}},
        {R"({"b":[1,2],"b":[]})", {{"b", nlohmann::json::array()}}},
        {R"({"a":{"k":1,"k":2}})", {{"a", {{"k", 2}}}}},
        {R"({"l":[{"k":1},{"k":1,"k":2}]})", {{"l", {{{"k", 1}}, {{"k", 2}}}}}},
        {R"({"a":{"k":1},"b":{"k":2}})", nullptr},  // the same key in two records is no repeat
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        writeFile(file, bytes);
        KeyValueStore store("save", _clock, _root);
        EXPECT_TRUE(store.movedAsidePath().empty());
        EXPECT_EQ(store.repairedOnRead(), !expected.is_null());
        if (!expected.is_null()) {
            EXPECT_EQ(store.data(), expected);
        }
        // A repair happens in memory only; the bytes on disk stay until something is flushed.
        EXPECT_EQ(readFile(file), bytes);
    }
}

TEST_F(StoreTest, AFileKeptAsideBeforeIsKeptOnce) {
    const fs::path file = _root / "save.json";
    writeFile(file, R"({"version":56})");
    // The second pass opens the same unchanged bytes, as a second launch of the program would, and
    // must still be able to name a copy holding them.
    for (int launch = 0; launch < 2; ++launch) {
        KeyValueStore store("save", _clock, _root);
        ASSERT_TRUE(store.keepAside());
        EXPECT_EQ(readFile(store.movedAsidePath()), R"({"version":56})");
    }
    // Written as the store writes, into a new file.
    fs::remove(file);
    writeFile(file, R"({"version":55})");
    KeyValueStore changed("save", _clock, _root);
    ASSERT_TRUE(changed.keepAside());
    // Three entries are the record itself, a single copy of version 56 in spite of two launches,
    // and a copy of version 55.
    EXPECT_EQ(std::distance(fs::directory_iterator(_root), fs::directory_iterator()), 3);
}

TEST_F(StoreTest, RecordTheReaderWouldRefuseIsNotWritten) {
    KeyValueStore store("save", _clock, _root);
    store.data()["ok"] = true;
    ASSERT_EQ(store.flush(), Status::Written);
    const std::string before = readFile(store.filePath());
    nlohmann::json deep = nlohmann::json::array();
    // The innermost array is one level already and each turn wraps it once more, so the value is
    // MAX_DEPTH + 1 deep before the record around it adds another level.
    for (int i = 0; i < KeyValueStore::MAX_DEPTH; ++i) deep = nlohmann::json::array({deep});
    store.data()["deep"] = deep;
    EXPECT_EQ(store.flush(), Status::Error);
    // Taken out again so that the next Error can come only from the size.
    store.data().erase("deep");
    // The string alone fills the limit; its quotes, its key and the other members push the text
    // over it.
    store.data()["big"] = std::string(KeyValueStore::MAX_FILE_BYTES, 'x');
    EXPECT_EQ(store.flush(), Status::Error);
    EXPECT_EQ(readFile(store.filePath()), before);
}

TEST_F(StoreTest, FailedFlushLeavesTheOldFileUntouched) {
    KeyValueStore store("save", _clock, _root);
    store.data()["version"] = 1;
    ASSERT_EQ(store.flush(), Status::Written);
    std::string before = readFile(store.filePath());

    store.data()["version"] = 2;
    std::vector<Status> seen;
    // Added after the first flush, so the list holds only what the failing one reports.
    store.onStatus.add([&](Status s) { seen.push_back(s); });
    // The round trip test succeeds with 8000 as this argument; the largest uint64 makes the flush
    // fail, and listeners must hear of it too.
    EXPECT_EQ(store.flush(UINT64_MAX), Status::Error);
    EXPECT_EQ(seen, (std::vector<Status>{Status::Error}));
    EXPECT_EQ(readFile(store.filePath()), before);

    // The store's folder cannot be made when a file stands in its way.
    writeFile(_root / "blocked", "not a folder");
    KeyValueStore blocked("save", _clock, _root / "blocked");
    EXPECT_EQ(blocked.flush(), Status::Error);
}

TEST_F(StoreTest, KilledWriterAlwaysLeavesOneWholeVersion) {
    // A fixed seed repeats the same delays on every run, though where in a write the kill lands
    // still depends on the machine.
    std::mt19937 rng(1234);
    int lastSeen = -1;
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child has its own copy of the test's memory and shares just the files with the
            // parent. It leaves by _exit so that it runs none of the inherited cleanup, such as
            // TearDown, which would delete the folder under test.
            KeyValueStore store("brumlo/atomic", _clock, _root);
            // Continue from the version on disk, so every round writes new versions.
            int n = store.data().value("version", 0);
            for (;;) {
                store.data() = versionRecord(++n);
                if (store.flush() != Status::Written) ::_exit(3);
            }
        }
        fs::path file = _root / "brumlo" / "atomic.json";
        // A slow start (a sanitizer build, a busy disk) must not use up the rounds before the first version exists:
        // the kill is meant to land among writes.
        for (int waited = 0; waited < 10000 && !fs::exists(file); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The wait is 2000 to 9999 microseconds; a draw of 20500, for example, leaves 4500 after
        // the remainder and waits 6500.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 8000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Waiting for the child first makes sure that no write is still going on when the file is
        // read. A child that ended by itself had a flush fail and left with status 3, which the
        // message shows.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer failed with exit status " << WEXITSTATUS(status);

        if (!fs::exists(file)) continue;  // killed before its first write
        std::string text = readFile(file);
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "round " << round << ": torn file of " << text.size() << " bytes";
        int n = j["version"].get<int>();
        // The version number read from the file is enough to rebuild the full record, so any byte
        // from another version shows up as a difference.
        EXPECT_EQ(j, versionRecord(n)) << "round " << round;
        // Equal is allowed, since a round may be killed before its first new version is in place;
        // going back would mean that a finished write was lost.
        EXPECT_GE(n, lastSeen);
        lastSeen = n;
    }
    // Without this the test would pass even if every round had been skipped for want of a file.
    EXPECT_GT(lastSeen, 0);
    // Opening the store clears the temporary files that killed writes left behind.
    KeyValueStore store("brumlo/atomic", _clock, _root);
    for (const auto& entry : fs::directory_iterator(_root / "brumlo"))
        EXPECT_EQ(entry.path().filename(), "atomic.json");
}
