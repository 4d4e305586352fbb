#pragma once

#include <ostream>
#include <vector>

#include "tools/drive/DriveCommand.h"
#include "tools/drive/DriveTarget.h"

namespace drive {

// Runs parsed commands against a target at 60 frames a second. Query answers go to `out` as name=value
// lines; problems go to `err`, and the run goes on so one bad shot does not hide the rest of a script.
class DriveRunner final {
public:
    static constexpr int FRAMES_PER_SECOND = 60;

    DriveRunner(DriveTarget& target, std::ostream& out, std::ostream& err) : _target(target), _out(out), _err(err) {}

    // False when any command failed. Stops after "quit".
    bool run(const std::vector<Command>& commands);

    // Frames a span of seconds takes, to the nearest frame.
    static int framesFor(double seconds);

private:
    void runOne(const Command& command);
    void touchAndStep(TouchAction action, float x, float y);
    void tapAt(float x, float y);
    void dragLine(float x0, float y0, float x1, float y1, double seconds);
    void keyFor(const Command& command, int frames);
    void printLines(const std::vector<std::string>& lines);
    void fail(const Command& command, const std::string& what);

    DriveTarget& _target;
    std::ostream& _out;
    std::ostream& _err;
    bool _failed = false;
    bool _quit = false;
};

}  // namespace drive
