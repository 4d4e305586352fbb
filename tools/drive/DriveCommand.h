#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drive {

enum class CommandKind { Wait, Frames, Tap, Press, Move, Release, Drag, Key, Focus, Shot, Quit, State, Facts, Today, Store };

// One parsed driver command. Coordinates are stage units, durations seconds.
struct Command final {
    CommandKind kind = CommandKind::Frames;
    std::vector<double> numbers;   // wait: seconds; frames: count; touches: x y; drag: x1 y1 x2 y2 seconds
    std::string text;              // key: name; focus: "lost" or "gained"; shot: file
    int line = 0;                  // 1-based line of the script, for error messages
};

struct ParseResult final {
    std::vector<Command> commands;
    std::vector<std::string> errors;   // "line N: ..." for every command that could not be read
    bool ok() const { return errors.empty(); }
};

// Reads a script: commands separated by ';' or new lines, '#' starts a comment to the end of the line.
// The whole script is read before anything runs, so a typo never leaves a run half done.
ParseResult parseCommands(std::string_view script);

} // namespace drive
