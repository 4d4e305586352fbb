#include "tools/drive/DriveRunner.h"

#include <algorithm>
#include <cmath>

namespace drive {

int DriveRunner::framesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * FRAMES_PER_SECOND));
}

bool DriveRunner::run(const std::vector<Command>& commands) {
    _failed = false;
    _quit = false;
    for (const Command& command : commands) {
        runOne(command);
        if (_quit) break;
    }
    _out.flush();
    return !_failed;
}

void DriveRunner::fail(const Command& command, const std::string& what) {
    _err << "line " << command.line << ": " << what << '\n';
    _failed = true;
}

// Every touch gets a frame of its own so that press and release never land in the same input step.
void DriveRunner::touchAndStep(TouchAction action, float x, float y) {
    _target.touch(action, x, y);
    _target.advanceFrames(1);
}

void DriveRunner::runOne(const Command& c) {
    auto n = [&](int i) { return static_cast<float>(c.numbers[static_cast<std::size_t>(i)]); };
    switch (c.kind) {
    case CommandKind::Wait:
        _target.advanceFrames(framesFor(c.numbers[0]));
        break;
    case CommandKind::Frames:
        _target.advanceFrames(static_cast<int>(c.numbers[0]));
        break;
    case CommandKind::Press:
        touchAndStep(TouchAction::Press, n(0), n(1));
        break;
    case CommandKind::Move:
        touchAndStep(TouchAction::Move, n(0), n(1));
        break;
    case CommandKind::Release:
        touchAndStep(TouchAction::Release, n(0), n(1));
        break;
    case CommandKind::Tap:
        touchAndStep(TouchAction::Press, n(0), n(1));
        touchAndStep(TouchAction::Release, n(0), n(1));
        break;
    case CommandKind::Drag: {
        // One move per frame along the straight line, so the game sees the speed the script asked for.
        int steps = std::max(1, framesFor(c.numbers[4]));
        touchAndStep(TouchAction::Press, n(0), n(1));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            touchAndStep(TouchAction::Move, n(0) + (n(2) - n(0)) * t, n(1) + (n(3) - n(1)) * t);
        }
        touchAndStep(TouchAction::Release, n(2), n(3));
        break;
    }
    case CommandKind::Key:
        if (!_target.key(c.text, true)) {
            fail(c, "unknown key '" + c.text + "'");
            break;
        }
        _target.advanceFrames(1);
        _target.key(c.text, false);
        _target.advanceFrames(1);
        break;
    case CommandKind::Focus:
        _target.focus(c.text == "gained");
        _target.advanceFrames(1);
        break;
    case CommandKind::Shot:
        if (!_target.screenshot(c.text)) fail(c, "could not write " + c.text);
        break;
    case CommandKind::Quit:
        _quit = true;
        break;
    case CommandKind::State:
        if (auto id = _target.stateId())
            _out << "state=" << *id << '\n';
        else
            _out << "state: the game's screens are not built yet\n";
        break;
    case CommandKind::Facts:
        if (auto lines = _target.factsLines())
            for (const auto& line : *lines) _out << line << '\n';
        else
            _out << "facts: the game's device record is not built yet\n";
        break;
    case CommandKind::Today:
        if (auto lines = _target.todayLines())
            for (const auto& line : *lines) _out << line << '\n';
        else
            _out << "today: the game's player store is not built yet\n";
        break;
    case CommandKind::Store:
        if (auto json = _target.storeJson())
            _out << "store=" << *json << '\n';
        else
            _out << "store: the game's player store is not built yet\n";
        break;
    }
}

} // namespace drive
