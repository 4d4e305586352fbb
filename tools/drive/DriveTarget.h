#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace drive {

enum class TouchAction { Press, Move, Release };

// What the script runner drives: the headless host with the game in it, or a fake in tests.
class DriveTarget {
public:
    virtual ~DriveTarget() = default;

    // Runs n frames of the fixed step.
    virtual void advanceFrames(int n) = 0;
    // Queues a touch at a point in stage units; it takes effect in the next frame's input step.
    virtual void touch(TouchAction action, float x, float y) = 0;
    // Queues a key going down or up; false when the name is not a key.
    virtual bool key(const std::string& name, bool down) = 0;
    virtual void focus(bool gained) = 0;
    virtual bool screenshot(const std::string& path) = 0;

    // One line per display object of the stage, or of the first object of that name; nothing when there is no
    // such object on the stage.
    virtual std::optional<std::vector<std::string>> tree(const std::string& name) = 0;
    // The screen's colour at a stage point, R G B A; nothing outside the screen.
    virtual std::optional<std::array<std::uint8_t, 4>> pixel(float x, float y) = 0;
    // Centre of the stage bounds of the first object of that name on view; nothing when none is.
    virtual std::optional<platform::Point> centreOf(const std::string& name) = 0;
    // Asks the game for a switch to that screen; false when it names none.
    virtual bool gotoScreen(const std::string& id) = 0;

    // The game's registered read-outs: name=value lines, nothing when what it reads is not on view.
    virtual std::optional<std::vector<std::string>> ask(const std::string& name,
                                                        const std::vector<std::string>& args) = 0;
    // What a read-out reads, for the line that says nothing of it is on view.
    virtual std::string about(const std::string& name) = 0;

    // The next frame throws, as a fault of the game would: for tests of the way out.
    virtual void faultNextFrame() {}
    // The game was asked to end (SIGTERM, SIGINT, the window closed): frames stop and the script with them.
    virtual bool quitRequested() const { return false; }
};

}  // namespace drive
