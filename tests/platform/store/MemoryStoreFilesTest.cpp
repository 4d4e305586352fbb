#include "platform/store/MemoryStoreFiles.h"

#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::MemoryStoreFiles;

namespace {

// A folder that is nowhere on disk: whatever the store does must go through the files it is given.
const fs::path ROOT = "/no-such-folder/store-test";

}  // namespace

TEST(MemoryStoreFilesTest, AStoreLivesWholeInTheFilesItIsGiven) {
    platform::ManualClock clock{{2015, 12, 3, 9, 30, 5, 0}};
    MemoryStoreFiles files;
    const fs::path file = ROOT / "brumlo" / "save.json";
    files.put(file, "{not json");
    {
        KeyValueStore store("brumlo/save", clock, ROOT, files);
        ASSERT_FALSE(store.movedAsidePath().empty());
        EXPECT_EQ(files.files().at(store.movedAsidePath()), "{not json");
        EXPECT_TRUE(store.data().empty());
        store.data() = {{"version", 57}, {"name", "Ada"}};
        ASSERT_EQ(store.flush(), KeyValueStore::FlushStatus::Written);
    }
    EXPECT_EQ(KeyValueStore("brumlo/save", clock, ROOT, files).data(),
              (nlohmann::json{{"version", 57}, {"name", "Ada"}}));

    // A repaired file is kept once over launches, and a changed one again beside it.
    for (const std::string bytes : {R"({"a":1,"a":2})", R"({"a":1,"a":2})", R"({"a":1,"a":3})"}) {
        files.put(file, bytes);
        KeyValueStore store("brumlo/save", clock, ROOT, files);
        ASSERT_TRUE(store.repairedOnRead());
        ASSERT_TRUE(store.keepAside());
        EXPECT_EQ(files.files().at(store.movedAsidePath()), bytes);
    }
    // The record, the unreadable file and the two kept copies.
    EXPECT_EQ(files.names(file.parent_path()).size(), 4u);
    EXPECT_FALSE(fs::exists(ROOT.parent_path()));
}
