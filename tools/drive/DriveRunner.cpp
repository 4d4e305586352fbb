/*
 * Plays parsed commands in order against a DriveTarget, feeding it input and advancing its frames.
 * run hands each command to runOne, which calls the target directly or through the touch, drag and
 * key helpers that pair input with frames. A failure goes through fail, which writes a line to
 * _err and sets _failed, and the script continues. Two things end it early: the quit command, and
 * a quit request from the target, which counts as a failure. Commands must come from an error-free
 * parse, because their numbers are indexed here without a test.
 */
#include "tools/drive/DriveRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace drive {

int DriveRunner::framesFor(double seconds) { return static_cast<int>(std::lround(seconds * FRAMES_PER_SECOND)); }

bool DriveRunner::run(const std::vector<Command>& commands) {
    // Both flags are cleared first, so a runner can be used for several scripts.
    _failed = false;
    _quit = false;
    for (const Command& command : commands) {
        runOne(command);
        // Each command's lines go out as it ends, for whoever watches a long run.
        _out.flush();
        // Tested after the last command too, so a request raised there still makes the run fail.
        if (_target.quitRequested()) {
            fail(command, "the game was asked to quit; the rest of the script did not run");
            break;
        }
        // The script's own quit leaves _failed alone, so the run can still succeed.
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

void DriveRunner::tapAt(float x, float y) {
    // A tap takes two frames, one for each half.
    touchAndStep(TouchAction::Press, x, y);
    touchAndStep(TouchAction::Release, x, y);
}

// One move per frame along the straight line, so the game sees the speed the script asked for.
void DriveRunner::dragLine(float x0, float y0, float x1, float y1, double seconds) {
    // At least one move is made, so a drag of 0 seconds still reaches its end. One of 0.5 s makes
    // 30 moves and takes 32 frames with the press and the release.
    const int steps = std::max(1, framesFor(seconds));
    touchAndStep(TouchAction::Press, x0, y0);
    for (int i = 1; i <= steps; ++i) {
        // t ends at 1, so the last move lands on the end point: from 0 to 100 in four steps gives
        // 25, 50, 75 and 100.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchAndStep(TouchAction::Move, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    }
    touchAndStep(TouchAction::Release, x1, y1);
}

// Down for that many frames, then up for one, so the game sees the release before the next command.
void DriveRunner::keyFor(const Command& c, int frames) {
    // An unknown key is found at the press, so the command fails before any frame has passed.
    if (!_target.key(c.text, true)) {
        fail(c, "unknown key '" + c.text + "'");
        return;
    }
    _target.advanceFrames(frames);
    _target.key(c.text, false);
    _target.advanceFrames(1);
}

void DriveRunner::printLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) _out << line << '\n';
}

void DriveRunner::runOne(const Command& c) {
    auto n = [&](int i) { return static_cast<float>(c.numbers[static_cast<std::size_t>(i)]); };
    switch (c.kind) {
    case CommandKind::Wait: _target.advanceFrames(framesFor(c.numbers[0])); break;
    case CommandKind::Frames: _target.advanceFrames(static_cast<int>(c.numbers[0])); break;
    case CommandKind::Press: touchAndStep(TouchAction::Press, n(0), n(1)); break;
    case CommandKind::Move: touchAndStep(TouchAction::Move, n(0), n(1)); break;
    case CommandKind::Release: touchAndStep(TouchAction::Release, n(0), n(1)); break;
    case CommandKind::Tap: tapAt(n(0), n(1)); break;
    case CommandKind::TapName:
        // The centre is looked up once, so the release goes to the same point even if the press
        // made the object move.
        if (auto centre = _target.centreOf(c.text))
            tapAt(centre->x, centre->y);
        else
            fail(c, "no object named '" + c.text + "' is on view");
        break;
    case CommandKind::Drag: dragLine(n(0), n(1), n(2), n(3), c.numbers[4]); break;
    case CommandKind::PressName:
        if (auto centre = _target.centreOf(c.text))
            touchAndStep(TouchAction::Press, centre->x, centre->y);
        else
            fail(c, "no object named '" + c.text + "' is on view");
        break;
    case CommandKind::DragName:
        // The start comes from the object, so the numbers hold only the end point and, at index 2,
        // the time.
        if (auto centre = _target.centreOf(c.text))
            dragLine(centre->x, centre->y, n(0), n(1), c.numbers[2]);
        else
            fail(c, "no object named '" + c.text + "' is on view");
        break;
    case CommandKind::Key: keyFor(c, 1); break;
    case CommandKind::Hold: keyFor(c, static_cast<int>(c.numbers[0])); break;
    case CommandKind::Focus:
        _target.focus(c.text == "gained");
        _target.advanceFrames(1);
        break;
    case CommandKind::Shot:
        if (!_target.screenshot(c.text)) fail(c, "could not write " + c.text);
        break;
    // Only sets the flag; the loop in run stops once this command has ended.
    case CommandKind::Quit: _quit = true; break;
    case CommandKind::Fault:
        // The fault is requested first, and the one frame after it is there to make it happen
        // within this command.
        _target.faultNextFrame();
        _target.advanceFrames(1);
        break;
    case CommandKind::Tree:
        if (auto lines = _target.tree(c.text))
            printLines(*lines);
        else
            fail(c, "no object named '" + c.text + "' is on the stage");
        break;
    case CommandKind::Pixel:
        // The casts make the parts print as numbers even where their type is the size of a
        // character.
        if (auto rgba = _target.pixel(n(0), n(1)))
            _out << "rgba=" << int((*rgba)[0]) << ',' << int((*rgba)[1]) << ',' << int((*rgba)[2]) << ','
                 << int((*rgba)[3]) << '\n';
        else
            fail(c, "the point lies outside the screen");
        break;
    case CommandKind::Goto:
        if (!_target.gotoScreen(c.text)) fail(c, "no screen '" + c.text + "' to go to");
        break;
    case CommandKind::Query:
        // A query without an answer is not a failure: it prints a line to _out and leaves _failed
        // as it is.
        if (auto lines = _target.ask(c.text, c.args)) {
            // A read-out that names a point asks for a tap there, as `tap X Y` does.
            float x = 0, y = 0;
            // Both numbers must be read: "tap=120 45.5" taps at 120, 45.5. The lines were gathered
            // before the tap, so they show the state from before its two frames.
            if (!lines->empty() && std::sscanf((*lines)[0].c_str(), "tap=%f %f", &x, &y) == 2) tapAt(x, y);
            printLines(*lines);
        } else
            _out << c.text << " (" << _target.about(c.text) << "): nothing on view\n";
        break;
    }
}

}  // namespace drive
