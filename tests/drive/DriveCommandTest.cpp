/*
 * Checks the parser that turns script text into commands, each with a kind, numbers, a text, extra
 * words and a line number. The fixed commands are known to the parser, while read-out names come
 * from a callback, and a second callback may refuse the words after such a name. Errors are
 * collected beside the commands, so a bad command does not take the good ones with it.
 */
#include "tools/drive/DriveCommand.h"

#include <gtest/gtest.h>

using drive::CommandKind;
using drive::parseCommands;

namespace {

// One script and the single command it must give. Fields the command does not use are expected to
// be empty, so a number that lands in the text, or the reverse, fails the row.
struct Good {
    const char* source;
    CommandKind kind;
    std::vector<double> numbers;
    std::string text;
};

TEST(DriveCommand, ReadsEveryCommand) {
    // The words after the command decide its kind: "tap 320 240" is a Tap with two numbers, while
    // "tap door 12" is a TapName whose text keeps the space and the number. For hold, the last
    // word is the frame count, so "hold Left Shift 2" gives the text "Left Shift" and the number
    // 2.
    const Good cases[] = {
        {"wait 1.5", CommandKind::Wait, {1.5}, ""},
        {"frames 12", CommandKind::Frames, {12}, ""},
        {"tap 320 240", CommandKind::Tap, {320, 240}, ""},
        {"press -4 7.25", CommandKind::Press, {-4, 7.25}, ""},
        {"move 1 2", CommandKind::Move, {1, 2}, ""},
        {"release 3 4", CommandKind::Release, {3, 4}, ""},
        {"drag 10 20 300 40 0.5", CommandKind::Drag, {10, 20, 300, 40, 0.5}, ""},
        {"drag clothes_12 300 40 0.5", CommandKind::DragName, {300, 40, 0.5}, "clothes_12"},
        {"key space", CommandKind::Key, {}, "space"},
        {"focus lost", CommandKind::Focus, {}, "lost"},
        {"focus gained", CommandKind::Focus, {}, "gained"},
        {"shot shots/my picture.png", CommandKind::Shot, {}, "shots/my picture.png"},
        {"quit", CommandKind::Quit, {}, ""},
        {"key Left Shift", CommandKind::Key, {}, "Left Shift"},
        {"hold right 30", CommandKind::Hold, {30}, "right"},
        {"hold Left Shift 2", CommandKind::Hold, {2}, "Left Shift"},
        {"tap CalendarState", CommandKind::TapName, {}, "CalendarState"},
        {"tap door 12", CommandKind::TapName, {}, "door 12"},
        {"press window_24", CommandKind::PressName, {}, "window_24"},
        {"drag stash_ROOM_254 300 200 0.5", CommandKind::DragName, {300, 200, 0.5}, "stash_ROOM_254"},
        {"tree", CommandKind::Tree, {}, ""},
        {"tree road button", CommandKind::Tree, {}, "road button"},
        {"pixel 320 240", CommandKind::Pixel, {320, 240}, ""},
        {"goto CaravanState", CommandKind::Goto, {}, "CaravanState"},
        {"state", CommandKind::Query, {}, "state"},
    };
    // This claims tree as a read-out name too, yet the table expects CommandKind::Tree for it: a
    // fixed command wins over a read-out of the same name.
    const auto isQuery = [](std::string_view name) { return name == "state" || name == "tree"; };
    for (const Good& c : cases) {
        auto result = parseCommands(c.source, isQuery);
        ASSERT_TRUE(result.ok()) << c.source << ": " << result.errors.front();
        // Must stop the row when it fails, because the checks below index the first command.
        ASSERT_EQ(result.commands.size(), 1u) << c.source;
        EXPECT_EQ(result.commands[0].kind, c.kind) << c.source;
        // Exact comparison works because the table's numbers, such as 1.5 and 7.25, have exact
        // binary forms.
        EXPECT_EQ(result.commands[0].numbers, c.numbers) << c.source;
        EXPECT_EQ(result.commands[0].text, c.text) << c.source;
    }
}

TEST(DriveCommand, QueriesTakeTheirWordsAsArguments) {
    auto result = parseCommands("door 3 open", [](std::string_view name) { return name == "door"; });
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.commands[0].kind, CommandKind::Query);
    EXPECT_EQ(result.commands[0].text, "door");
    // The words are split at spaces and stay strings, unlike the name in a tap, which is kept as
    // one text.
    EXPECT_EQ(result.commands[0].args, (std::vector<std::string>{"3", "open"}));
    // Without the game's names, a read-out is an unknown command.
    EXPECT_FALSE(parseCommands("door 3").ok());
    // The game's own check of a read-out's words rejects the script before it runs, with the line.
    const auto isDoor = [](std::string_view name) { return name == "door"; };
    // An empty string accepts the words and any other string is the reason for refusal. The size
    // is tested first so that args[0] exists when it is read.
    const auto upTo24 = [](const std::string&, const std::vector<std::string>& args) {
        return args.size() == 1 && std::stoi(args[0]) <= 24 ? std::string() : std::string("door takes 0 to 24");
    };
    EXPECT_TRUE(parseCommands("door 24", isDoor, upTo24).ok());
    const auto refused = parseCommands("wait 1\ndoor 25", isDoor, upTo24);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_NE(refused.errors[0].find("line 2"), std::string::npos) << refused.errors[0];
}

TEST(DriveCommand, RefusesBadCommandsWithTheirLine) {
    // Each entry holds one bad command. "tap 1 x" shows that a text starting with a number is not
    // taken as a name, although "tap door 12" is. "drag card 1 2 3 4" shows that a dragged
    // object's name is not stretched to "card 1" to make the numbers fit.
    const char* bad[] = {
        "jump 1 2",         // unknown
        "wait",             // missing time
        "wait -1",          // negative time
        "wait 1s",          // not a number
        "frames 1.5",       // not whole
        "tap 1",            // one coordinate
        "tap 1 2 3",        // too many
        "tap nan 2",        // not finite
        "drag 1 2 3 4",     // no duration
        "drag 1 2 3 4 -2",  // negative duration
        "drag card 1 2",    // from an object, no duration
        "drag card 1 2 3 4",
        "drag card 1 2 -1",
        "drag box 1e300 2 1",
        "press",  // neither point nor name
        "press 1 2 3",
        "key",         // no name
        "focus away",  // neither lost nor gained
        "shot",        // no file
        "wait 1e9",    // far beyond an hour of frames
        "frames 2147483648",
        "drag 1 2 3 4 1e12",
        "hold space 1e10",
        "hold space",      // no frame count
        "hold space 1.5",  // not whole
        "tap 1 x",         // half a point
        "tap",             // neither point nor name
        "press 1e300 0",   // far outside the stage
        "pixel 1",
        "goto",
        "goto A B",
        "quit now",
    };
    for (const char* source : bad) {
        auto result = parseCommands(std::string("wait 1\n") + source);
        ASSERT_EQ(result.errors.size(), 1u) << source;
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(result.errors[0].rfind("line 2: ", 0), 0u) << result.errors[0];
        // Only the leading wait is left: a refused command adds no half-filled entry.
        EXPECT_EQ(result.commands.size(), 1u) << source;
    }
}

TEST(DriveCommand, SplitsOnSemicolonsAndLinesAndSkipsComments) {
    // The doubled semicolon and the blank line hold empty commands, which are skipped without an
    // error.
    auto result = parseCommands("  wait 1 ;tap 5 6;;\n# a whole comment line\nframes 2 # trailing\n\nshot a.png; quit");
    ASSERT_TRUE(result.ok());
    std::vector<CommandKind> kinds;
    std::vector<int> lines;
    for (const auto& c : result.commands) {
        kinds.push_back(c.kind);
        lines.push_back(c.line);
    }
    EXPECT_EQ(kinds, (std::vector{CommandKind::Wait, CommandKind::Tap, CommandKind::Frames, CommandKind::Shot,
                                  CommandKind::Quit}));
    EXPECT_EQ(lines, (std::vector{1, 1, 3, 5, 5}));
    EXPECT_EQ(result.commands[3].text, "a.png");
}

TEST(DriveCommand, EmptyScriptIsNoCommands) {
    auto result = parseCommands(" ; \n # nothing\n");
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.commands.empty());
}

}  // namespace
