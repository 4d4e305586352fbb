#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace drive {

enum class CommandKind {
    Wait,
    Frames,
    Tap,
    TapName,
    Press,
    PressName,
    Move,
    Release,
    Drag,
    DragName,
    Key,
    Hold,
    Focus,
    Shot,
    Quit,
    Tree,
    Pixel,
    Goto,
    Fault,
    Query
};

// One parsed driver command. Coordinates are stage units, durations seconds.
struct Command final {
    CommandKind kind = CommandKind::Frames;
    // wait: seconds; frames: count; touches and pixel: x y; drag: x1 y1 x2 y2 seconds (from a name: x2 y2
    // seconds); hold: frames
    std::vector<double> numbers;
    // key and hold: key name; focus: "lost" or "gained"; shot: file; tap, press and drag: object name; tree: object
    // name or empty; goto: screen id; a query: its name
    std::string text;
    std::vector<std::string> args;  // a query's words after its name
    int line = 0;                   // 1-based line of the script, for error messages
};

struct ParseResult final {
    std::vector<Command> commands;
    std::vector<std::string> errors;  // "line N: ..." for every command that could not be read
    bool ok() const { return errors.empty(); }
};

// Whether a word names a read-out of the game; the driver's own commands come first.
using IsQuery = std::function<bool(std::string_view name)>;
// What is wrong with a read-out's words, empty when nothing is.
using CheckQuery = std::function<std::string(const std::string& name, const std::vector<std::string>& args)>;

// The most frames one command may run: an hour of game time.
constexpr double MAX_FRAMES = 60.0 * 60.0 * 60.0;
// How far outside the stage a coordinate may lie.
constexpr double MAX_COORDINATE = 100000.0;

// Reads a script: commands separated by ';' or new lines, '#' starts a comment to the end of the line.
// The whole script is read before anything runs, so a typo never leaves a run half done.
ParseResult parseCommands(std::string_view script, const IsQuery& isQuery = {}, const CheckQuery& checkQuery = {});

}  // namespace drive
