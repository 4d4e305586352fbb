// The store file is outside input: whatever it holds, opening it never crashes, and a record that loads writes
// back and loads again as the same record, both in the store itself and through the game's player store. The
// mending of odd values leaves valid JSON as it is and needs no second pass.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/Trace.h"
#include "platform/store/JsonMend.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStoreFiles.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"

namespace {

namespace fs = std::filesystem;

// Files in memory: the disk and its syncing would cost each input far more than reading it does.
platform::MemoryStoreFiles& files() {
    static platform::MemoryStoreFiles memory;
    return memory;
}

const fs::path ROOT = "/store";
// Built once: a path costs allocations every input would pay again.
const fs::path STORE_FILE = ROOT / "duvazuzizu" / "save.json";
const fs::path PLAYER_STORE_FILE = ROOT / (std::string(UserData::STORE_NAME) + ".json");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setTraceSink([](std::string_view) {});
    return 0;
}

namespace {

// What the game makes of the file: the players it finds, written back and read again, are the same players.
void playerStoreRoundTrip(const platform::Clock& clock) {
    nlohmann::json written;
    int users = 0, current = 0;
    {
        UserData first(SingletonEnforcer{}, clock, ROOT, &files());
        first.saveProgress();
        written = first.storeData();
        users = first.numberOfUsers();
        current = first.currentUser();
    }
    UserData second(SingletonEnforcer{}, clock, ROOT, &files());
    if (second.numberOfUsers() != users || second.currentUser() != current) std::abort();
    second.saveProgress();
    if (second.storeData() != written) std::abort();
}

void mendingHolds(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::MendedJson mended = platform::mendJson(text);
    // Text left as it was needs neither check: mending it again gives the same.
    if (!mended.mended && mended.text == text) return;
    // The reader ends its input at a NUL byte, so only text without one is checked whole.
    if (text.find('\0') == std::string_view::npos && !nlohmann::json::parse(text, nullptr, false).is_discarded())
        std::abort();
    const platform::MendedJson again = platform::mendJson(mended.text);
    if (again.mended || again.text != mended.text) std::abort();
}

// A file the store cannot read, a record of another version or one without a list of players starts the same single
// new player whatever its bytes; that start is the seeds'.
bool startsANewPlayer(const nlohmann::json& record) {
    const auto version = record.find("version");
    const auto users = record.find("users");
    return version == record.end() || !version->is_number() || *version != UserData::DATA_VERSION ||
           users == record.end() || !users->is_array() || users->empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mendingHolds(data, size);
    static const platform::ManualClock clock;
    GameConstants::getInstance();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    files().put(STORE_FILE, bytes);
    // Every input starts from an empty folder, and leaves one: memory held from one input to the next reads to the
    // fuzzer as a leak, which it then runs the input again to look for.
    struct Emptied {
        ~Emptied() { files().clear(); }
    } emptied;

    platform::KeyValueStore first("duvazuzizu/save", clock, ROOT, files());
    const nlohmann::json& loaded = first.data();
    if (!loaded.is_object()) std::abort();
    if (first.flush() != platform::KeyValueStore::FlushStatus::Written) std::abort();
    platform::KeyValueStore second("duvazuzizu/save", clock, ROOT, files());
    if (!second.movedAsidePath().empty() || second.repairedOnRead() || second.data() != loaded) std::abort();
    if (!first.movedAsidePath().empty() || startsANewPlayer(loaded)) return 0;

    files().clear();
    files().put(PLAYER_STORE_FILE, std::move(bytes));
    playerStoreRoundTrip(clock);
    return 0;
}
