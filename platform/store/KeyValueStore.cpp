#include "platform/store/KeyValueStore.h"

#include "platform/core/Trace.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

const char* const TEMP_MARK = ".tmp-";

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

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

} // namespace

KeyValueStore::KeyValueStore(std::string name, fs::path dataFolder) : _name(std::move(name)) {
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

    if (!fs::exists(_path, ec)) return;
    std::ifstream in(_path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in) {
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object()) {
            _data = std::move(parsed);
            return;
        }
    }
    fs::path aside = _path;
    aside += ".unreadable-" + timestamp();
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = _path;
        aside += ".unreadable-" + timestamp() + "-" + std::to_string(n);
    }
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

} // namespace platform
