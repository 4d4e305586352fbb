/*
 * Runs the built driver as a child process and judges it by its exit code, its standard output and
 * the files it leaves. Each run starts in a temporary folder, so relative paths in the scripts,
 * such as data and out.png, land there. Exit code 0 goes with a script that ran through, 1 with a
 * command that failed on the way, and 2 with arguments or a script refused before anything ran.
 */
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/image/Bitmap.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    // Stays -1 when the driver could not be launched, which matches none of the codes the tests
    // expect.
    int exitCode = -1;
    std::string out;
};

// Runs the real driver in its own folder; standard error is left to the test's output.
Result runDriver(const fs::path& folder, const std::string& arguments) {
    // The single quotes keep spaces in either path together. The arguments go in bare, so callers
    // can quote their script and add a redirection. If cd fails, the driver is not started.
    std::string command = "cd '" + folder.string() + "' && '" DRIVE_EXECUTABLE "' " + arguments;
    Result result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
    // The output is at its end here; pclose then waits for the shell and gives its status.
    int status = ::pclose(pipe);
    // The exit status has a meaning only after a normal exit. It is the shell's, which passes on
    // the code of the last command it ran.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class DriveEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("drive-e2e-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    // Tests in one process reuse the same folder name, so a leftover out.png would upset a later
    // test that expects none.
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(DriveEndToEnd, ShotOfTheRunningSceneIsAFullScreenPicture) {
    // Past the start screen's fades: at 1 s it is between the start-up picture's fade-out and the cover's, black.
    Result run = runDriver(folder, "--data data --steps 'wait 2; shot out.png'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto shot = platform::Bitmap::loadFile(folder / "out.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1024);
    EXPECT_EQ(shot->height(), 768);
    std::set<std::uint32_t> colours;
    // Samples every 16th pixel both ways, 64 by 48 points on a 1024 by 768 picture, which is
    // enough to tell a drawn scene from a flat one.
    for (int y = 0; y < shot->height(); y += 16)
        for (int x = 0; x < shot->width(); x += 16) colours.insert(shot->getPixel(x, y));
    EXPECT_GE(colours.size(), 4u) << "the screen is (nearly) one flat colour";
    // Two seconds at the fixed step, and the timing line last.
    EXPECT_NE(run.out.find("frames 120 update_ms p50 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" render_ms p50 "), std::string::npos) << run.out;
}

TEST_F(DriveEndToEnd, ReadsTheTreeAndAPixelAndTapsAButtonByName) {
    Result run = runDriver(folder, "--data data --steps 'wait 3; tree; pixel 320 240; tap play; wait 4; "
                                   "state; tree CalendarState; goto StartState; wait 2; state; tap CaravanState'");
    // The start screen has no road to the caravan: that tap fails the run after everything else ran.
    EXPECT_EQ(run.exitCode, 1) << run.out;
    // The leading number is 0 for the object the tree starts from: the stage here, and
    // CalendarState itself when the tree is asked for by that name.
    EXPECT_NE(run.out.find("0 name=\"\" kind=Stage x=0 y=0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("4 name=\"play\" kind=Button"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nrgba="), std::string::npos) << run.out;
    // The later searches begin at this position, so they can match only what was printed once the
    // calendar was up.
    const std::size_t calendar = run.out.find("state=CalendarState\n");
    ASSERT_NE(calendar, std::string::npos) << run.out;
    // The calendar's tree, then the way back through the state machine.
    EXPECT_NE(run.out.find("0 name=\"CalendarState\" kind=Sprite", calendar), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("state=StartState\n", calendar), std::string::npos) << run.out;
}

TEST_F(DriveEndToEnd, UnusableScriptsAndOptionsRunNothing) {
    // Where a row has a shot, it stands before the bad command or beside a bad option. A driver
    // that ran until it met the fault would therefore leave out.png behind.
    for (const char* arguments : {
             "--data data --steps 'wait 1; shot out.png; fly 3'",
             "--data data --steps 'shot out.png; wait 1e9'",
             "--data data --steps 'shot out.png; frames 2147483648'",
             "--data data --script .",
             "--data '' --steps 'shot out.png'",
         }) {
        // The complaints are expected here, so they are kept out of the test's output.
        Result run = runDriver(folder, std::string(arguments) + " 2>/dev/null");
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_TRUE(run.out.empty()) << arguments << ": " << run.out;
        EXPECT_FALSE(fs::exists(folder / "out.png")) << arguments;
    }
}

TEST_F(DriveEndToEnd, AShotThatCannotBeWrittenFailsTheRun) {
    // On Linux /dev/full can be opened but each write to it fails as if the disk were full, so
    // this reaches the failure of the write itself. The second shot succeeds and must not turn the
    // exit code back to 0.
    Result run = runDriver(folder, "--data data --steps 'shot /dev/full; shot out.png' 2>/dev/null");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(fs::exists(folder / "out.png")) << "the rest of the script still runs";
}

}  // namespace

namespace {

// The second calendar is reached only through the driver's option, and then under the calendar's own id.
TEST(DriveEndToEndCalendar, TheVariantOptionPutsTheSecondCalendarInTheCalendarsPlace) {
    const fs::path folder = fs::temp_directory_path() / ("drive-e2e-cal-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string steps = "--steps 'wait 3; goto CalendarState; wait 2; state; tree julgran_top'";
    for (const char* kind : {"variant", "plain"}) {
        SCOPED_TRACE(kind);
        // Each kind has its own data folder, so the second run does not start from what the first
        // one stored.
        Result run = runDriver(folder, std::string("--data data-") + kind + " --calendar " + kind + " " + steps);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find("state=CalendarState"), std::string::npos) << run.out;
        // Both calendars report the same id, so the position of one named picture tells them
        // apart. The space after 55 keeps a longer number such as 550 from matching.
        const bool lower = run.out.find("name=\"julgran_top\" kind=Image x=11298 y=55 ") != std::string::npos;
        // Comparing the two truths checks both ways: the position must appear for variant and must
        // be absent for plain.
        EXPECT_EQ(lower, std::string(kind) == "variant") << run.out;
    }
    fs::remove_all(folder);
}

}  // namespace

TEST_F(DriveEndToEnd, ParentsPageHandsOtherSitesToTheDesktopAndKeepsItsOwn) {
    const std::string folderOfPage = "file://" DUVA_SHARE_DIR "/pages/parents/";
    // The first link is sent before the parents' screen opens and must find no page. The
    // store.json address begins with the page's folder but climbs out of it through "..", so it is
    // refused, while help.html stays inside and is kept.
    Result run = runDriver(folder, "--data data --steps 'link https://www.other.example/; wait 3; tap parents; wait 3; "
                                   "link https://www.other.example/; link https://www.other.example/ window; "
                                   "link javascript:alert(1); link " +
                                       folderOfPage + "../../store.json; webview; link " + folderOfPage +
                                       "help.html window; webview'");
    // A refused link is an answer and not a failed command, so the run still ends with 0.
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::size_t at = run.out.find("link=none\n");
    ASSERT_NE(at, std::string::npos) << "no page before the parents' screen\n" << run.out;
    // Another site goes to the desktop's browser, from a link or a new window, and the view stays on the page.
    const std::vector<std::string> expected{
        "link=handed https://www.other.example/\n", "link=handed https://www.other.example/\n",
        "link=refused javascript:alert(1)\n",       "link=refused " + folderOfPage + "../../store.json\n",
        "url=" + folderOfPage + "index.html\n",     "link=kept " + folderOfPage + "help.html\n",
        "url=" + folderOfPage + "help.html\n"};
    for (const std::string& line : expected) {
        at = run.out.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << run.out;
        // Moves past the match, so the two equal "handed" lines need two separate occurrences in
        // the output.
        at += line.size();
    }
}
