// The store file is outside input: whatever it holds, opening it never crashes, and a record that loads writes
// back and loads again as the same record, both in the store itself and through the game's player store. The
// mending of odd values leaves valid JSON as it is and needs no second pass.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/core/Trace.h"
#include "platform/store/JsonMend.h"
#include "platform/store/KeyValueStore.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"

namespace {

namespace fs = std::filesystem;

const fs::path& root() {
    static const fs::path path = [] {
        // Memory-backed where there is one: every input is written and synced twice.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path p = base / ("store-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(p);
        fs::create_directories(p / "duvazuzizu");
        std::atexit([] { fs::remove_all(root()); });
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setTraceSink([](std::string_view) {});
    return 0;
}

namespace {

// Every input starts from an empty root: files kept aside by earlier inputs would pile up in the store's folder,
// and each open scans that folder.
void writeFresh(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    for (const fs::directory_entry& entry : fs::directory_iterator(root())) fs::remove_all(entry.path());
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// What the game makes of the file: the players it finds, written back and read again, are the same players.
void playerStoreRoundTrip(const platform::Clock& clock) {
    nlohmann::json written;
    int users = 0, current = 0;
    {
        UserData first(SingletonEnforcer{}, clock, root());
        first.saveProgress();
        written = first.storeData();
        users = first.numberOfUsers();
        current = first.currentUser();
    }
    UserData second(SingletonEnforcer{}, clock, root());
    if (second.numberOfUsers() != users || second.currentUser() != current) std::abort();
    second.saveProgress();
    if (second.storeData() != written) std::abort();
}

void mendingHolds(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::MendedJson mended = platform::mendJson(text);
    // The reader ends its input at a NUL byte, so only text without one is checked whole.
    if (text.find('\0') == std::string_view::npos && !nlohmann::json::parse(text, nullptr, false).is_discarded() &&
        (mended.mended || mended.text != text))
        std::abort();
    const platform::MendedJson again = platform::mendJson(mended.text);
    if (again.mended || again.text != mended.text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mendingHolds(data, size);
    static const platform::ManualClock clock;
    GameConstants::getInstance();
    const fs::path folder = root() / "duvazuzizu";
    writeFresh(folder / "save.json", data, size);

    platform::KeyValueStore first("save", clock, root());
    const nlohmann::json loaded = first.data();
    if (!loaded.is_object()) std::abort();
    if (first.flush() != platform::KeyValueStore::FlushStatus::Written) std::abort();
    platform::KeyValueStore second("save", clock, root());
    if (!second.movedAsidePath().empty() || second.repairedOnRead() || second.data() != loaded) std::abort();
    // A file the store cannot read starts the same single new player whatever its bytes; that start is the seeds'.
    if (!first.movedAsidePath().empty()) return 0;

    writeFresh(platform::KeyValueStore(UserData::STORE_NAME, clock, root()).filePath(), data, size);
    playerStoreRoundTrip(clock);
    return 0;
}
