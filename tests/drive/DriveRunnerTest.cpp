#include "tools/drive/DriveRunner.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace drive;

namespace {

// Records what the runner asks for, one word per call; frames are merged into "frames:N".
class FakeTarget final : public DriveTarget {
public:
    std::vector<std::string> log;
    bool haveGame = false;
    bool shotsWork = true;

    void advanceFrames(int n) override {
        if (n == 0) return;
        if (!log.empty() && log.back().rfind("frames:", 0) == 0)
            log.back() = "frames:" + std::to_string(std::stoi(log.back().substr(7)) + n);
        else
            log.push_back("frames:" + std::to_string(n));
    }
    void touch(TouchAction action, float x, float y) override {
        const char* names[] = {"press", "move", "release"};
        std::ostringstream s;
        s << names[static_cast<int>(action)] << ':' << x << ',' << y;
        log.push_back(s.str());
    }
    bool key(const std::string& name, bool down) override {
        if (name != "space" && name != "left") return false;
        log.push_back(std::string(down ? "down:" : "up:") + name);
        return true;
    }
    void focus(bool gained) override { log.push_back(gained ? "focus:gained" : "focus:lost"); }
    bool screenshot(const std::string& path) override {
        log.push_back("shot:" + path);
        return shotsWork;
    }
    std::optional<std::string> stateId() override {
        return haveGame ? std::optional<std::string>("StartState") : std::nullopt;
    }
    std::optional<std::vector<std::string>> factsLines() override {
        if (!haveGame) return std::nullopt;
        return std::vector<std::string>{"stageWidth=640", "isiPad=false"};
    }
    std::optional<std::vector<std::string>> todayLines() override {
        if (!haveGame) return std::nullopt;
        return std::vector<std::string>{"todayDate=3", "nextPlayableLevel=0"};
    }
    std::optional<std::string> storeJson() override {
        return haveGame ? std::optional<std::string>(R"({"version":57})") : std::nullopt;
    }
};

struct ScriptRun {
    FakeTarget target;
    std::ostringstream out, err;
    bool ok = false;
    explicit ScriptRun(const std::string& script, bool haveGame = false) {
        target.haveGame = haveGame;
        auto parsed = parseCommands(script);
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
        // A drag of no time still moves to its end before letting go.
        {"drag 0 0 8 8 0", {"press:0,0", "frames:1", "move:8,8", "frames:1", "release:8,8", "frames:1"}},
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

TEST(DriveRunner, QueriesPrintNameValueLines) {
    ScriptRun run("state; facts; today; store", true);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.out.str(),
              "state=StartState\nstageWidth=640\nisiPad=false\ntodayDate=3\nnextPlayableLevel=0\n"
              "store={\"version\":57}\n");
}

TEST(DriveRunner, QueriesWithoutTheGameSayOneLineEach) {
    ScriptRun run("state; facts; today; store");
    EXPECT_TRUE(run.ok);
    std::istringstream lines(run.out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(line.find('='), std::string::npos) << "must not look like a value: " << line;
    }
    EXPECT_EQ(count, 4);
}

TEST(DriveRunner, FailuresAreReportedAndTheRestStillRuns) {
    ScriptRun run("key banana\nwait 0.5");
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.err.str().find("line 1"), std::string::npos);
    EXPECT_EQ(run.target.log, (Log{"frames:30"}));

    FakeTarget target;
    target.shotsWork = false;
    std::ostringstream out, err;
    DriveRunner runner(target, out, err);
    EXPECT_FALSE(runner.run(parseCommands("shot x.png; frames 1").commands));
    EXPECT_EQ(target.log, (Log{"shot:x.png", "frames:1"}));
}

} // namespace
