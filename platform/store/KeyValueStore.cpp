#include "platform/store/KeyValueStore.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/store/JsonMend.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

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

std::string timestamp(const Clock& clock) {
    const LocalDateTime now = clock.localNow();
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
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

// The keys named in each record still open during a parse. A record that ends with fewer members than it named keys
// named one twice (the reader keeps the last copy); counting costs the parse no copy of any key.
struct KeyCounts {
    std::vector<std::size_t> open;
    bool repeated = false;
};

nlohmann::json::parser_callback_t duplicateKeyWatch(KeyCounts& counts) {
    return [&counts](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            counts.open.push_back(0);
        } else if (event == Event::key && !counts.open.empty()) {
            ++counts.open.back();
        } else if (event == Event::object_end && !counts.open.empty()) {
            if (parsed.size() < counts.open.back()) counts.repeated = true;
            counts.open.pop_back();
        }
        return true;
    };
}

}  // namespace

KeyValueStore::KeyValueStore(std::string name, const Clock& clock, fs::path dataFolder, StoreFiles& files)
    : _name(std::move(name)), _clock(clock), _files(files) {
    if (!isSafeName(_name)) {
        traceValues("Store: refused name", _name);
        return;
    }
    if (dataFolder.empty()) {
        traceValues("Store: no folder for", _name);
        return;
    }
    _path = dataFolder / (_name + ".json");
    _files.removeLeftovers(_path);
    read();
}

void KeyValueStore::read() {
    // A dangling link or a folder in the file's place is there, and unreadable.
    if (!_files.exists(_path)) return;
    if (std::optional<std::string> text = _files.read(_path, MAX_FILE_BYTES)) {
        MendedJson mended = mendJson(*text);
        if (nestsWithin(mended.text, MAX_DEPTH)) {
            KeyCounts keys;
            nlohmann::json parsed = nlohmann::json::parse(mended.text, duplicateKeyWatch(keys), false);
            const bool duplicateKey = keys.repeated;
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
    if (std::error_code ec = _files.rename(_path, aside)) {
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
    for (int n = 2; _files.exists(aside); ++n) {
        aside = _path;
        aside += stamp + "-" + std::to_string(n);
    }
    return aside;
}

bool KeyValueStore::keepAside() {
    if (!_readFromFile || !_movedAside.empty()) return !_readOnly;
    // A file kept at an earlier launch and read the same again is kept once.
    const std::optional<std::string> bytes = _files.read(_path, MAX_FILE_BYTES);
    const std::string asidePrefix = _path.filename().string() + ASIDE_MARK;
    for (const std::string& name : _files.names(_path.parent_path())) {
        if (name.rfind(asidePrefix, 0) != 0) continue;
        const fs::path kept = _path.parent_path() / name;
        // Capped at the file's own size, so a larger copy is never read.
        if (!bytes || _files.read(kept, bytes->size()) != bytes) continue;
        _movedAside = kept;
        traceValues("Store: file already kept as", _movedAside.string());
        return true;
    }
    fs::path aside = asidePath();
    // The record stays in place until the next write.
    if (std::error_code ec = _files.keepCopy(_path, aside)) {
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
    // Text that is not valid UTF-8 is replaced rather than failing the whole write.
    std::string text = _data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > MAX_FILE_BYTES || !nestsWithin(text, MAX_DEPTH)) {
        traceValues("Store: record too large or too deep to be read again, not written:", text.size(), "bytes");
        return FlushStatus::Error;
    }
    return _files.replace(_path, text, minFreeBytes) ? FlushStatus::Written : FlushStatus::Error;
}

}  // namespace platform
