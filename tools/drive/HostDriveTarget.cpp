/*
 * Carries out a script's requests on a running host. Time passes in advanceFrames, which moves the
 * manual clock and then the host by the same step. Touches and keys are only queued, so a script
 * must advance a frame before the game can react to them. The queries look at the stage or a
 * capture of it and advance no frame themselves.
 */
#include "tools/drive/HostDriveTarget.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform/display/Stage.h"
#include "platform/image/Bitmap.h"

#include "tools/drive/DisplayTree.h"

namespace drive {

void HostDriveTarget::advanceFrames(int n) {
    // Deadlines count from the start of the call, so a late frame shortens the next wait: after a
    // 20 ms frame, the second has about 13 ms left.
    auto due = std::chrono::steady_clock::now();
    const auto step =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(STEP));
    // Checked before each frame, so a quit can end the call with fewer than n frames run.
    for (int i = 0; i < n && !_host.quitRequested(); ++i) {
        // The clock goes first, so whatever reads it during the frame sees the new time.
        _clock.advance(STEP);
        _host.advanceFrame(STEP);
        if (_realTime) {
            due += step;
            std::this_thread::sleep_until(due);
        }
    }
}

void HostDriveTarget::faultNextFrame() {
    // Nothing is thrown here; the member keeps the hook's connection until a later frame runs it.
    _fault = _host.addFrameHook([](double) { throw std::runtime_error("a fault the script asked for"); });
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
    // A bare file name has no parent to create. A failure here is not reported; the result is the
    // host's alone.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    return _host.screenshot(file);
}

std::optional<std::vector<std::string>> HostDriveTarget::tree(const std::string& name) {
    platform::DisplayObject& stage = _host.stage();
    // An empty name means the whole stage. The false lets the search find objects that are not on
    // view, unlike centreOf.
    platform::DisplayObject* root = name.empty() ? &stage : findByName(stage, name, false);
    if (!root) return std::nullopt;
    return describeTree(*root);
}

std::optional<std::array<std::uint8_t, 4>> HostDriveTarget::pixel(float x, float y) {
    const platform::Stage& stage = _host.stage();
    if (stage.stageWidth() <= 0.0f || stage.stageHeight() <= 0.0f) return std::nullopt;
    std::shared_ptr<platform::Bitmap> screen = _host.capture();
    if (!screen) return std::nullopt;
    // The capture may differ in size from the stage: at 1600 pixels for 800 units, x 10.5 gives
    // pixel 21. Floor turns -0.3 into -1, which is rejected below, where a plain cast would give
    // 0.
    const float px = std::floor(x * static_cast<float>(screen->width()) / stage.stageWidth());
    const float py = std::floor(y * static_cast<float>(screen->height()) / stage.stageHeight());
    if (px < 0.0f || py < 0.0f || px >= static_cast<float>(screen->width()) ||
        py >= static_cast<float>(screen->height()))
        return std::nullopt;
    // Red is in the top byte: 0x11223344 gives 0x11, 0x22, 0x33, 0x44.
    const std::uint32_t rgba = screen->getPixel(static_cast<int>(px), static_cast<int>(py));
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                                       static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
}

std::optional<platform::Point> HostDriveTarget::centreOf(const std::string& name) {
    platform::DisplayObject* object = findByName(_host.stage(), name, true);
    if (!object) return std::nullopt;
    const platform::Rectangle bounds = object->getBounds(nullptr);
    return platform::Point{bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f};
}

}  // namespace drive
