#pragma once

#include <map>

#include "platform/store/StoreFiles.h"

namespace platform {

// A folder tree held in memory: files are bytes by path, a folder is whatever holds them. Nothing is durable and
// every replace succeeds, so a store on it costs only its reading and writing of the record.
class MemoryStoreFiles final : public StoreFiles {
public:
    void put(const std::filesystem::path& path, std::string bytes) { _files[path] = std::move(bytes); }
    void clear() { _files.clear(); }
    const std::map<std::filesystem::path, std::string>& files() const { return _files; }

    bool exists(const std::filesystem::path& path) const override;
    std::vector<std::string> names(const std::filesystem::path& folder) const override;
    std::optional<std::string> read(const std::filesystem::path& path, std::uintmax_t maxBytes) const override;
    void removeLeftovers(const std::filesystem::path&) override {}
    std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::error_code keepCopy(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool replace(const std::filesystem::path& path, const std::string& bytes, std::uint64_t minFreeBytes) override;

private:
    std::map<std::filesystem::path, std::string> _files;
};

}  // namespace platform
