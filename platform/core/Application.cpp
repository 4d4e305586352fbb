/*
 * Finds the folder for per-user data from the environment.
 */
#include "platform/core/Application.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

std::filesystem::path userDataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the password database, then to the working directory.
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return std::filesystem::path(home ? home : ".") / ".local" / "share";
}

}  // namespace platform
