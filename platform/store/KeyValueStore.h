#pragma once

#include "platform/core/Signal.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// A named local store holding one JSON data record in one file, <dataFolder>/<name>.json, dataFolder being the
// application's. The name may contain "/" (sub-folders); a name that would leave the folder, or an
// empty folder, is refused.
class KeyValueStore final {
public:
    enum class FlushStatus { Written, Pending, Error };

    // Reads the file at once. An unreadable or non-object file is moved aside (never deleted) and the record
    // starts empty.
    KeyValueStore(std::string name, std::filesystem::path dataFolder);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    nlohmann::json& data() { return _data; }
    const nlohmann::json& data() const { return _data; }
    // Empties the record in memory; the file changes at the next flush.
    void clear();
    // Writes atomically (temporary file, fsync, rename, fsync of the folder). Error when the disk has fewer
    // than minFreeBytes free or anything fails; the old file is then untouched.
    FlushStatus flush(std::uint64_t minFreeBytes = 0);

    const std::filesystem::path& filePath() const { return _path; }
    // Where an unreadable file was moved at start-up, empty when none was.
    const std::filesystem::path& movedAsidePath() const { return _movedAside; }
    // False for a refused name, or when an unreadable file could not be moved aside: such a store never writes,
    // so the old file is never lost.
    bool canWrite() const { return !_path.empty() && !_readOnly; }

    // Dispatched when a pending write ends (writes are synchronous here, so after every flush).
    Signal<FlushStatus> onStatus;

private:
    FlushStatus write(std::uint64_t minFreeBytes);

    std::string _name;
    std::filesystem::path _path;
    std::filesystem::path _movedAside;
    bool _readOnly = false;
    nlohmann::json _data = nlohmann::json::object();
};

} // namespace platform
