#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The folder the game's files are installed in. Asset paths are resolved under it and may never leave it, so a
// bad path in game data cannot read other files of the machine.
class InstallDirectory final {
public:
    struct Resolved final {
        std::filesystem::path path;  // canonical, when error is empty
        std::string error;
        explicit operator bool() const { return error.empty(); }
    };

    explicit InstallDirectory(std::filesystem::path root = std::filesystem::current_path());

    const std::filesystem::path& root() const { return _root; }
    // Relative paths are taken from the root; absolute ones must lie inside it. Symlinks are followed, and their
    // target must lie inside it too. Reads the file system; safe to call from any thread.
    Resolved resolve(const std::filesystem::path& path) const;

private:
    std::filesystem::path _root;
};

}  // namespace platform
