#include "tools/drive/HostDriveTarget.h"

#include <filesystem>

namespace drive {

void HostDriveTarget::advanceFrames(int n) {
    for (int i = 0; i < n; ++i) {
        _clock.advance(STEP);
        _host.advanceFrame(STEP);
    }
}

void HostDriveTarget::touch(TouchAction action, float x, float y) {
    using Kind = platform::Host::TouchKind;
    Kind kind = action == TouchAction::Press ? Kind::Press : action == TouchAction::Move ? Kind::Move : Kind::Release;
    _host.queueTouch(kind, x, y);
}

bool HostDriveTarget::key(const std::string& name, bool down) { return _host.queueKey(name, down); }

bool HostDriveTarget::screenshot(const std::string& path) {
    std::filesystem::path file(path);
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    return _host.screenshot(file);
}

} // namespace drive
