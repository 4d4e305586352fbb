// The store file is outside input: whatever it holds, opening it never crashes, and a record that loads writes
// back and loads again as the same record.
#include "platform/core/Clock.h"
#include "platform/core/Trace.h"
#include "platform/store/KeyValueStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setTraceSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::ManualClock clock;
    const fs::path folder = root() / "duvazuzizu";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "save.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));

    platform::KeyValueStore first("save", clock, root());
    const nlohmann::json loaded = first.data();
    if (!loaded.is_object()) std::abort();
    if (first.flush() != platform::KeyValueStore::FlushStatus::Written) std::abort();
    platform::KeyValueStore second("save", clock, root());
    if (!second.movedAsidePath().empty()) std::abort();
    // Texts that are not UTF-8 are written replaced, so those records compare after one more trip.
    if (second.data() != loaded) {
        if (second.flush() != platform::KeyValueStore::FlushStatus::Written) std::abort();
        platform::KeyValueStore third("save", clock, root());
        if (third.data() != second.data()) std::abort();
    }
    return 0;
}
