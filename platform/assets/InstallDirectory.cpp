#include "platform/assets/InstallDirectory.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace {
// Component-wise, so "/game2" is not taken to be inside "/game".
bool isInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // trailing separator of the root
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}
}  // namespace

InstallDirectory::InstallDirectory(std::filesystem::path root) : _root(std::move(root)) {}

InstallDirectory::Resolved InstallDirectory::resolve(const std::filesystem::path& path) const {
    if (path.empty()) return {{}, "empty path"};
    std::error_code ec;
    std::filesystem::path root = std::filesystem::canonical(_root, ec);
    if (ec) return {{}, "install directory missing: " + _root.string()};

    std::filesystem::path joined;
    if (path.is_absolute()) {
        // An absolute path may name the root as given or as it really is (the root may be a symlink).
        std::filesystem::path given = std::filesystem::absolute(_root, ec).lexically_normal();
        std::filesystem::path normal = path.lexically_normal();
        if (!ec && isInside(normal, given))
            joined = (root / normal.lexically_relative(given)).lexically_normal();
        else
            joined = normal;
    } else {
        joined = (root / path).lexically_normal();
    }
    if (!isInside(joined, root)) return {{}, "outside the install directory"};

    std::filesystem::path real = std::filesystem::canonical(joined, ec);
    if (ec) return {{}, "cannot find file"};
    // A symlink inside the folder may still point out of it.
    if (!isInside(real, root)) return {{}, "outside the install directory"};
    if (!std::filesystem::is_regular_file(real, ec)) return {{}, "not a file"};
    return {real, {}};
}

}  // namespace platform
