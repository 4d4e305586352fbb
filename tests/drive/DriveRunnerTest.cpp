/*
 * Checks how parsed commands are played out on a target. A fake target takes the game's place: it
 * logs input, screenshots and screen changes, and answers questions with fixed data. ScriptRun
 * joins parser, runner and fake, so a test supplies script text and compares the log, the printed
 * text and the success flag. Time shows up in the log as frame counts, and the order of the
 * entries is part of what is compared.
 */
#include "tools/drive/DriveRunner.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace drive;

namespace {

// Records what the runner asks for, one word per call; frames are merged into "frames:N".
class FakeTarget final : public DriveTarget {
public:
    std::vector<std::string> log;
    // Decides whether ask has answers or reports that there is nothing to show.
    bool haveGame = false;
    bool shotsWork = true;

    void advanceFrames(int n) override {
        // No entry for zero frames, so "wait 0" gives an empty log whether or not the runner makes
        // the call.
        if (n == 0) return;
        // Adds to the previous entry, so the log does not depend on how the runner splits its
        // calls: "frames 3; wait 0.05" is 3 + 3 and reads "frames:6". The 7 skips the length of
        // "frames:".
        if (!log.empty() && log.back().rfind("frames:", 0) == 0)
            log.back() = "frames:" + std::to_string(std::stoi(log.back().substr(7)) + n);
        else
            log.push_back("frames:" + std::to_string(n));
    }
    void touch(TouchAction action, float x, float y) override {
        // Indexed by the value of the action, so this order must match the order of TouchAction.
        const char* names[] = {"press", "move", "release"};
        // A stream writes 10 where std::to_string would write 10.000000, which keeps the expected
        // entries short.
        std::ostringstream s;
        s << names[static_cast<int>(action)] << ':' << x << ',' << y;
        log.push_back(s.str());
    }
    bool key(const std::string& name, bool down) override {
        // Other names are refused before anything is logged, so a bad key leaves no entry.
        if (name != "space" && name != "left") return false;
        log.push_back(std::string(down ? "down:" : "up:") + name);
        return true;
    }
    void focus(bool gained) override { log.push_back(gained ? "focus:gained" : "focus:lost"); }
    bool screenshot(const std::string& path) override {
        // Logged before the result is given, so a failed shot is visible as an attempt.
        log.push_back("shot:" + path);
        return shotsWork;
    }
    std::optional<std::vector<std::string>> tree(const std::string& name) override {
        // An empty name asks for the whole tree. An unknown name gives no value, which differs
        // from an empty list of lines.
        if (!name.empty() && name != "button") return std::nullopt;
        return std::vector<std::string>{"0 name=\"\"", "  1 name=\"button\""};
    }
    std::optional<std::array<std::uint8_t, 4>> pixel(float x, float) override {
        // Only a point left of the stage counts as outside here; y plays no part.
        if (x < 0) return std::nullopt;
        return std::array<std::uint8_t, 4>{1, 2, 3, 255};
    }
    std::optional<platform::Point> centreOf(const std::string& name) override {
        if (name != "button") return std::nullopt;
        return platform::Point{50, 60};
    }
    bool gotoScreen(const std::string& id) override {
        log.push_back("goto:" + id);
        return id == "CalendarState";
    }
    std::optional<std::vector<std::string>> ask(const std::string& name,
                                                const std::vector<std::string>& args) override {
        if (!haveGame) return std::nullopt;
        // An answer of the form "tap=X Y" makes the runner tap at that point, as the door knock
        // test expects.
        if (name == "door" && args == std::vector<std::string>{"knock"}) return std::vector<std::string>{"tap=12 34"};
        // Echoes the words back, one line each, so a test can see that they reached the target.
        std::vector<std::string> lines{name + "=on view"};
        for (const auto& arg : args) lines.push_back("arg=" + arg);
        return lines;
    }
    std::string about(const std::string& name) override { return "what " + name + " reads"; }
};

// Parses and runs a whole script in its constructor. The target and both streams are members, so
// they can be examined afterwards.
struct ScriptRun {
    FakeTarget target;
    std::ostringstream out, err;
    bool ok = false;
    explicit ScriptRun(const std::string& script, bool haveGame = false) {
        // Must be set before the run below, which is when the target is asked.
        target.haveGame = haveGame;
        auto parsed = parseCommands(script, [](std::string_view name) { return name == "state" || name == "door"; });
        // Not an ASSERT, because those return from the function in a way a constructor does not
        // allow.
        EXPECT_TRUE(parsed.ok());
        DriveRunner runner(target, out, err);
        ok = runner.run(parsed.commands);
    }
};

using Log = std::vector<std::string>;

TEST(DriveRunner, TimeAndTouchesBecomeFramesAndInput) {
    struct Case {
        const char* script;
        Log expected;
    };
    // At 60 frames a second, 0.1 s is 6 frames and 0.05 s is 3, so the first drag makes 3 moves of
    // 10,20 each. The 0.03 s drag is 1.8 frames and is rounded to 2 moves. Each touch, key or
    // focus change is followed by a frame, which keeps two inputs from falling into the same one.
    // Nothing after quit is played, and the run still counts as good.
    const Case cases[] = {
        {"wait 1", {"frames:60"}},
        {"wait 0.1", {"frames:6"}},
        {"wait 0", {}},
        {"frames 3; wait 0.05", {"frames:6"}},
        {"press 1 2; move 3 4; release 5 6",
         {"press:1,2", "frames:1", "move:3,4", "frames:1", "release:5,6", "frames:1"}},
        {"tap 10 20", {"press:10,20", "frames:1", "release:10,20", "frames:1"}},
        // A drag moves once a frame along the line and ends on its last point.
        {"drag 0 0 30 60 0.05",
         {"press:0,0", "frames:1", "move:10,20", "frames:1", "move:20,40", "frames:1", "move:30,60", "frames:1",
          "release:30,60", "frames:1"}},
        // From a named object's centre.
        {"drag button 50 90 0.05",
         {"press:50,60", "frames:1", "move:50,70", "frames:1", "move:50,80", "frames:1", "move:50,90", "frames:1",
          "release:50,90", "frames:1"}},
        // A drag of no time still moves to its end before letting go.
        {"drag 0 0 8 8 0", {"press:0,0", "frames:1", "move:8,8", "frames:1", "release:8,8", "frames:1"}},
        // By name: from the object's centre.
        {"press button", {"press:50,60", "frames:1"}},
        {"drag button 70 100 0.03",
         {"press:50,60", "frames:1", "move:60,80", "frames:1", "move:70,100", "frames:1", "release:70,100",
          "frames:1"}},
        {"key space", {"down:space", "frames:1", "up:space", "frames:1"}},
        {"focus lost; focus gained", {"focus:lost", "frames:1", "focus:gained", "frames:1"}},
        {"shot a.png; wait 1; quit; wait 5; shot b.png", {"shot:a.png", "frames:60"}},
    };
    for (const Case& c : cases) {
        ScriptRun run(c.script);
        EXPECT_TRUE(run.ok) << c.script;
        EXPECT_EQ(run.target.log, c.expected) << c.script;
    }
}

TEST(DriveRunner, ReadOutsPrintTheirLinesOrOneLineSayingNothingIsOnView) {
    ScriptRun shown("state; door 3", true);
    EXPECT_TRUE(shown.ok);
    EXPECT_EQ(shown.out.str(), "state=on view\ndoor=on view\narg=3\n");

    ScriptRun hidden("state; door 3");
    // Having nothing on view is a valid answer, so it does not fail the run.
    EXPECT_TRUE(hidden.ok);
    EXPECT_EQ(hidden.out.str(), "state (what state reads): nothing on view\ndoor (what door reads): nothing on view\n");
}

TEST(DriveRunner, AReadOutThatNamesAPointIsTappedThere) {
    ScriptRun run("door knock", true);
    EXPECT_TRUE(run.ok) << run.err.str();
    EXPECT_EQ(run.out.str(), "tap=12 34\n");
    // The line is both printed and acted on, with the same press and release as a written tap.
    EXPECT_EQ(run.target.log, (Log{"press:12,34", "frames:1", "release:12,34", "frames:1"}));
}

TEST(DriveRunner, GeneralReadOutsAndNamedTaps) {
    ScriptRun run("tree; tree button; pixel 3 4; tap button; hold space 3; goto CalendarState");
    EXPECT_TRUE(run.ok) << run.err.str();
    EXPECT_EQ(run.out.str(), "0 name=\"\"\n  1 name=\"button\"\n0 name=\"\"\n  1 name=\"button\"\nrgba=1,2,3,255\n");
    // A hold keeps the key down for its 3 frames, then spends one more after letting go.
    EXPECT_EQ(run.target.log, (Log{"press:50,60", "frames:1", "release:50,60", "frames:1", "down:space", "frames:3",
                                   "up:space", "frames:1", "goto:CalendarState"}));
}

TEST(DriveRunner, MissingObjectsScreensAndPointsFailTheRun) {
    // Each script fails for one missing thing: an object to tap, drag or list, a point, a screen
    // or a key.
    for (const char* script :
         {"tap nothing", "drag nothing 1 2 0", "tree nothing", "pixel -5 0", "goto Nowhere", "hold banana 2"}) {
        ScriptRun run(std::string(script) + "; frames 2");
        EXPECT_FALSE(run.ok) << script;
        EXPECT_NE(run.err.str().find("line 1: "), std::string::npos) << script;
        // Calling back() on an empty log is undefined, so the test must stop here if nothing was
        // recorded.
        ASSERT_FALSE(run.target.log.empty()) << script;
        // Since the fake merges frames, this also shows that the failed command spent none just
        // before: a refused hold that still waited its 2 frames would leave "frames:4".
        EXPECT_EQ(run.target.log.back(), "frames:2") << script << ": the rest still runs";
        EXPECT_TRUE(run.out.str().empty()) << script;
    }
}

TEST(DriveRunner, FailuresAreReportedAndTheRestStillRuns) {
    ScriptRun run("key banana\nwait 0.5");
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.err.str().find("line 1"), std::string::npos);
    // Exactly the 30 frames of the wait, so the refused key took no time.
    EXPECT_EQ(run.target.log, (Log{"frames:30"}));

    FakeTarget target;
    // Set up by hand because ScriptRun runs its script during construction, too early to change
    // this flag.
    target.shotsWork = false;
    std::ostringstream out, err;
    DriveRunner runner(target, out, err);
    EXPECT_FALSE(runner.run(parseCommands("shot x.png; frames 1").commands));
    EXPECT_EQ(target.log, (Log{"shot:x.png", "frames:1"}));
}

}  // namespace
