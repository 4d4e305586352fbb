#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Signal.h"
#include "platform/store/StoreFiles.h"

namespace platform {

// A named local store holding one JSON data record in one file, <dataFolder>/<name>.json, dataFolder being the
// application's. The name may contain "/" (sub-folders); a name that would leave the folder, or an
// empty folder, is refused.
class KeyValueStore final {
public:
    enum class FlushStatus { Written, Pending, Error };

    // Records deeper than this, or files larger than this, are unreadable; the writer refuses to write a record
    // the reader would refuse.
    static constexpr int MAX_DEPTH = 64;
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16u << 20;

    // Reads the file at once. An unreadable or non-object file, or anything that is no regular file of at most
    // MAX_FILE_BYTES, is moved aside (never deleted) and the record starts empty. The clock names set-aside
    // files; it and the files must outlive the store.
    KeyValueStore(std::string name, const Clock& clock, std::filesystem::path dataFolder,
                  StoreFiles& files = StoreFiles::disk());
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
    // Where an unreadable file was moved at start-up, or the file was kept by keepAside(); empty when none was.
    const std::filesystem::path& movedAsidePath() const { return _movedAside; }
    // Keeps a copy of the file as it was read beside it, before the caller discards or repairs what it holds; a
    // copy with the same bytes kept at an earlier launch serves again. When no copy can be made the store stops
    // writing, so that the file is never replaced. False then.
    bool keepAside();
    // Whether reading had to mend the file: values no strict reader takes (read as null or U+FFFD) or a key
    // named twice in one record (the last copy kept). The file itself is unchanged until the next write.
    bool repairedOnRead() const { return _repairedOnRead; }
    // False for a refused name, or when an unreadable file could not be moved aside: such a store never writes,
    // so the old file is never lost.
    bool canWrite() const { return !_path.empty() && !_readOnly; }

    // Dispatched when a pending write ends (writes are synchronous here, so after every flush).
    Signal<FlushStatus> onStatus;

private:
    FlushStatus write(std::uint64_t minFreeBytes);
    void read();
    std::filesystem::path asidePath() const;

    std::string _name;
    const Clock& _clock;
    StoreFiles& _files;
    std::filesystem::path _path;
    std::filesystem::path _movedAside;
    bool _readOnly = false;
    bool _readFromFile = false;
    bool _repairedOnRead = false;
    nlohmann::json _data = nlohmann::json::object();
};

}  // namespace platform
