#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

// The file operations a store makes. The game's are the disk's; a folder held in memory serves harnesses and tests
// that open many stores and need none of them durable.
class StoreFiles {
public:
    virtual ~StoreFiles() = default;

    // The disk: every replace is durable (temporary file, fsync, rename, fsync of the folder).
    static StoreFiles& disk();

    // Whether anything has this name, a dangling link or a folder included.
    virtual bool exists(const std::filesystem::path& path) const = 0;
    // The names of a folder's entries; none when it cannot be listed.
    virtual std::vector<std::string> names(const std::filesystem::path& folder) const = 0;
    // The bytes of a regular file of at most maxBytes; nothing for anything else.
    virtual std::optional<std::string> read(const std::filesystem::path& path, std::uintmax_t maxBytes) const = 0;
    // Removes what a replace of this file left when it was cut off; such a leftover is never the file.
    virtual void removeLeftovers(const std::filesystem::path& path) = 0;
    virtual std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // A second file with the same bytes at a free name.
    virtual std::error_code keepCopy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Replaces the file whole, making its folders, or leaves it untouched and traces why: false then, also when the
    // folder has fewer than minFreeBytes free.
    virtual bool replace(const std::filesystem::path& path, const std::string& bytes, std::uint64_t minFreeBytes) = 0;
};

}  // namespace platform
