#pragma once

#include <optional>
#include <string>
#include <vector>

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

    // What the game reports; nullopt while the game code behind it does not exist.
    virtual std::optional<std::string> stateId() = 0;
    virtual std::optional<std::vector<std::string>> factsLines() = 0;
    virtual std::optional<std::vector<std::string>> todayLines() = 0;
    virtual std::optional<std::string> storeJson() = 0;
};

} // namespace drive
