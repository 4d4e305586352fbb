/*
 * Keeps whole files as byte strings in one map keyed by path. Folders have no entries of their
 * own, so whether a folder exists and what it lists are worked out from the paths of the files.
 * Rename and copy report a missing source as an error code, as the disk would.
 */
#include "platform/store/MemoryStoreFiles.h"

#include <algorithm>

namespace platform {

namespace fs = std::filesystem;

bool MemoryStoreFiles::exists(const fs::path& path) const {
    // A folder exists while it holds a file.
    return std::any_of(_files.begin(), _files.end(), [&path](const auto& file) {
        // Compares whole path parts, so a/b is found through a/b itself or a/b/c.json, but not
        // through a/bc.json.
        return std::mismatch(path.begin(), path.end(), file.first.begin(), file.first.end()).first == path.end();
    });
}

std::vector<std::string> MemoryStoreFiles::names(const fs::path& folder) const {
    std::vector<std::string> found;
    for (const auto& [path, _] : _files)
        if (path.parent_path() == folder) found.push_back(path.filename().string());
    return found;
}

std::optional<std::string> MemoryStoreFiles::read(const fs::path& path, std::uintmax_t maxBytes) const {
    auto it = _files.find(path);
    if (it == _files.end() || it->second.size() > maxBytes) return std::nullopt;
    return it->second;
}

std::error_code MemoryStoreFiles::rename(const fs::path& from, const fs::path& to) {
    auto it = _files.find(from);
    if (it == _files.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
    // The bytes leave the entry before erase destroys it, and the target is written last, so
    // renaming a file to itself keeps it.
    std::string bytes = std::move(it->second);
    _files.erase(it);
    _files[to] = std::move(bytes);
    return {};
}

std::error_code MemoryStoreFiles::keepCopy(const fs::path& from, const fs::path& to) {
    auto it = _files.find(from);
    if (it == _files.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
    if (_files.count(to)) return std::make_error_code(std::errc::file_exists);
    _files[to] = it->second;
    return {};
}

bool MemoryStoreFiles::replace(const fs::path& path, const std::string& bytes, std::uint64_t) {
    _files[path] = bytes;
    return true;
}

}  // namespace platform
