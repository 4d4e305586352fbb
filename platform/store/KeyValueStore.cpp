#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/store/JsonMend.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

const char* const TEMP_MARK = ".tmp-";
const char* const ASIDE_MARK = ".unreadable-";

// Only plain relative names: every "/"-separated part must be a real folder or file name.
bool isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool fsyncPath(const fs::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string timestamp(const Clock& clock) {
    const LocalDateTime now = clock.localNow();
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    return text;
}

// The bytes of a regular file of at most maxBytes; nothing for anything else. Opened without blocking, so that a
// FIFO never stalls start-up, and read with a cap, so that a file that grows (or a link to a device) cannot
// exhaust memory.
std::optional<std::string> readRegularFile(const fs::path& path, std::uintmax_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            if (text.size() > maxBytes) break;
            text.resize(std::min<std::uintmax_t>(text.size() * 2, maxBytes + 1));
        }
        ssize_t n = ::read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) used = maxBytes + 1;
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (used > maxBytes) return std::nullopt;
    text.resize(used);
    return text;
}

// Whether the JSON text nests at most `limit` lists and records deep. Counted on the text, so that a hostile file
// never becomes a record whose writer or comparison would recurse that deep.
bool nestsWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// A parse callback that sets `found` when a record names one key twice (the reader keeps the last copy).
nlohmann::json::parser_callback_t duplicateKeyWatch(bool& found) {
    auto open = std::make_shared<std::vector<std::set<std::string>>>();
    return [open, &found](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start)
            open->emplace_back();
        else if (event == Event::object_end && !open->empty())
            open->pop_back();
        else if (event == Event::key && !open->empty() && !open->back().insert(parsed.get<std::string>()).second)
            found = true;
        return true;
    };
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    const std::optional<std::string> first = readRegularFile(a, KeyValueStore::MAX_FILE_BYTES);
    const std::optional<std::string> second = readRegularFile(b, KeyValueStore::MAX_FILE_BYTES);
    return first && second && *first == *second;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string name, const Clock& clock, fs::path dataFolder)
    : _name(std::move(name)), _clock(clock) {
    if (!isSafeName(_name)) {
        traceValues("Store: refused name", _name);
        return;
    }
    if (dataFolder.empty()) {
        traceValues("Store: no folder for", _name);
        return;
    }
    _path = dataFolder / (_name + ".json");

    std::error_code ec;
    // Temporary files left by a write that was cut off are never the record.
    fs::path folder = _path.parent_path();
    std::string tempPrefix = "." + _path.filename().string() + TEMP_MARK;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(tempPrefix, 0) == 0) fs::remove(it->path(), ec);
    read();
}

void KeyValueStore::read() {
    std::error_code ec;
    // A dangling link or a folder in the file's place is there, and unreadable.
    if (fs::symlink_status(_path, ec).type() == fs::file_type::not_found) return;
    if (std::optional<std::string> text = readRegularFile(_path, MAX_FILE_BYTES)) {
        MendedJson mended = mendJson(*text);
        if (nestsWithin(mended.text, MAX_DEPTH)) {
            bool duplicateKey = false;
            nlohmann::json parsed = nlohmann::json::parse(mended.text, duplicateKeyWatch(duplicateKey), false);
            if (!parsed.is_discarded() && parsed.is_object()) {
                _data = std::move(parsed);
                _readFromFile = true;
                if (mended.mended) traceValues("Store: unreadable values of", _path.string(), "read as null or U+FFFD");
                if (duplicateKey) traceValues("Store: a record of", _path.string(), "repeats a key; the last one kept");
                _repairedOnRead = mended.mended || duplicateKey;
                return;
            }
        }
    }
    fs::path aside = asidePath();
    fs::rename(_path, aside, ec);
    if (ec) {
        // Writing now would destroy the only copy: keep this store from ever writing.
        traceValues("Store: unreadable file could not be moved aside:", _path.string(), ec.message());
        _readOnly = true;
        return;
    }
    _movedAside = aside;
    traceValues("Store: unreadable file moved to", aside.string());
}

fs::path KeyValueStore::asidePath() const {
    const std::string stamp = ASIDE_MARK + timestamp(_clock);
    fs::path aside = _path;
    aside += stamp;
    std::error_code ec;
    for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n) {
        aside = _path;
        aside += stamp + "-" + std::to_string(n);
    }
    return aside;
}

bool KeyValueStore::keepAside() {
    if (!_readFromFile || !_movedAside.empty()) return !_readOnly;
    // A file kept at an earlier launch and read the same again is kept once.
    std::error_code ec;
    const std::string asidePrefix = _path.filename().string() + ASIDE_MARK;
    for (fs::directory_iterator it(_path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(asidePrefix, 0) != 0 || !sameBytes(it->path(), _path)) continue;
        _movedAside = it->path();
        traceValues("Store: file already kept as", _movedAside.string());
        return true;
    }
    fs::path aside = asidePath();
    // A second name for the same file costs no room, and the record stays in place until the next write.
    fs::create_hard_link(_path, aside, ec);
    if (ec) fs::copy_file(_path, aside, ec);
    if (ec) {
        traceValues("Store: file could not be kept aside:", _path.string(), ec.message());
        _readOnly = true;
        return false;
    }
    _movedAside = aside;
    traceValues("Store: file kept as", aside.string());
    return true;
}

void KeyValueStore::clear() { _data = nlohmann::json::object(); }

KeyValueStore::FlushStatus KeyValueStore::flush(std::uint64_t minFreeBytes) {
    FlushStatus status = write(minFreeBytes);
    onStatus.dispatch(status);
    return status;
}

KeyValueStore::FlushStatus KeyValueStore::write(std::uint64_t minFreeBytes) {
    if (_path.empty() || _readOnly) return FlushStatus::Error;
    fs::path folder = _path.parent_path();
    std::error_code ec;
    // New folders are made durable too, else a crash could lose the file with its folder.
    std::vector<fs::path> made;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        made.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        traceValues("Store: cannot make", folder.string(), ec.message());
        return FlushStatus::Error;
    }
    for (const fs::path& p : made) fsyncPath(p.parent_path(), O_RDONLY | O_DIRECTORY);

    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) {
        traceValues("Store: cannot read free space of", folder.string(), std::strerror(errno));
        return FlushStatus::Error;
    }
    std::uint64_t freeBytes = std::uint64_t(disk.f_bavail) * std::uint64_t(disk.f_frsize);
    if (freeBytes < minFreeBytes) {
        traceValues("Store: only", freeBytes, "bytes free, wanted", minFreeBytes);
        return FlushStatus::Error;
    }

    // Text that is not valid UTF-8 is replaced rather than failing the whole write.
    std::string text = _data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > MAX_FILE_BYTES || !nestsWithin(text, MAX_DEPTH)) {
        traceValues("Store: record too large or too deep to be read again, not written:", text.size(), "bytes");
        return FlushStatus::Error;
    }
    std::string tempName = (folder / ("." + _path.filename().string() + TEMP_MARK + "XXXXXX")).string();
    std::vector<char> temp(tempName.begin(), tempName.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        traceValues("Store: cannot create a temporary file in", folder.string(), std::strerror(errno));
        return FlushStatus::Error;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.data(), _path.c_str()) == 0;
    if (!ok) {
        traceValues("Store: write failed for", _path.string(), std::strerror(errno));
        ::unlink(temp.data());
        return FlushStatus::Error;
    }
    if (!fsyncPath(folder, O_RDONLY | O_DIRECTORY)) traceValues("Store: folder not synced", folder.string());
    return FlushStatus::Written;
}

}  // namespace platform
