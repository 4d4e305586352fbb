/*
 * Reads the facts of a Linux desktop from uname and /proc. The OS text and the install folder are
 * worked out once, in the constructor, while the debugger check reads /proc again on each call.
 */
#include "platform/device/DeviceFacts.h"

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <sys/utsname.h>

namespace platform {

namespace fs = std::filesystem;

DesktopDeviceFacts::DesktopDeviceFacts(int width, int height, const std::string& applicationName)
    : _os(unameDescription()), _width(width), _height(height),
      _installDirectory(defaultInstallDirectory(applicationName)) {}

void DesktopDeviceFacts::setFullScreenSize(int width, int height) {
    _width = width;
    _height = height;
}

bool DesktopDeviceFacts::debuggerPresent() const {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel writes the tracer's process id after this ten-character label, 0 when there
        // is none; strtol skips the blank between them.
        if (line.rfind("TracerPid:", 0) == 0) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
    return false;
}

fs::path DesktopDeviceFacts::executableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path DesktopDeviceFacts::defaultInstallDirectory(const std::string& applicationName) {
    fs::path exeDir = executableDirectory();
    if (exeDir.empty()) return {};
    // The ".." is folded as text, without touching the disk: /usr/bin with the name game gives
    // /usr/share/game.
    return (exeDir / ".." / "share" / applicationName).lexically_normal();
}

std::string DesktopDeviceFacts::unameDescription() {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    std::string text = std::string(info.sysname) + " " + info.release + " " + info.machine;
    // The game reads Apple model names out of this text; a desktop must never look like one.
    for (std::string_view apple : {"iPad", "iPhone", "iPod"})
        if (text.find(apple) != std::string::npos) return info.sysname[0] ? info.sysname : "Linux";
    return text;
}

ProfileDeviceFacts::ProfileDeviceFacts(DeviceProfile profile) : _profile(std::move(profile)) {}

}  // namespace platform
