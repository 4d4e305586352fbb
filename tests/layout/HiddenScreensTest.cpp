/*
 * Searches the text of the source tree for the names of screens that must stay unreachable and
 * reports each line that names one without leave. hiddenScreens() holds the names with their
 * exemptions, and namings() applies them to any root folder and returns sorted reports. One test
 * runs it on the real sources and passes when nothing is found. The other runs it on a small
 * made-up tree to show that the search does catch a forbidden line.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

// The developer test screen is registered but reached by nothing of the game; the second calendar is not even
// registered. Both stay out of reach only while no other file of the game names them.
namespace {

namespace fs = std::filesystem;

struct Hidden {
    // Goes into a regular expression unescaped, so it has to be a plain identifier.
    const char* name;
    // Compared as a text prefix of the path, so it can be a folder or, as for the second calendar,
    // the common stem of a class's files.
    const char* ownFolder;             // its class's files, under src/
    // Compared with the whole trimmed line, trailing comment included, so rewording a registration
    // line means changing it here too. The match does not depend on which file holds the line.
    std::vector<std::string> allowed;  // lines elsewhere that may name it, e.g. its registration
};

const std::vector<Hidden>& hiddenScreens() {
    static const std::vector<Hidden> screens = {
        {"ExperimentState",
         "application/states/experiment",
         {R"(#include "application/states/experiment/ExperimentState.h")",
          "screen<ExperimentState>(),  // the developers' own: no road of the game leads here"}},
        {"AlternateCalendarState", "application/states/calendar/AlternateCalendarState", {}},
    };
    return screens;
}

std::string trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    const auto last = line.find_last_not_of(" \t\r");
    // A blank line has no first character to keep and gives an empty string. Only the end strips
    // \r, for files with Windows line ends; a lone \r gives first 0 and last npos, whose length
    // wraps to 0, so it comes out empty as well.
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// "file: line" for every line under root/src that names a hidden screen outside its own files and allowed lines.
std::vector<std::string> namings(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = entry.path().lexically_relative(root / "src").string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            for (const Hidden& screen : hiddenScreens()) {
                // The word boundaries keep longer names such as ExperimentStateless from matching.
                // Comments and string literals are searched like code, since a state can be
                // reached by its name in a string.
                if (!std::regex_search(line, std::regex(std::string("\\b") + screen.name + "\\b"))) continue;
                // rfind from position 0 can match only at the start, which makes this a "starts
                // with" test.
                if (relative.rfind(screen.ownFolder, 0) == 0) continue;
                const std::string text = trimmed(line);
                if (std::find(screen.allowed.begin(), screen.allowed.end(), text) != screen.allowed.end()) continue;
                found.push_back("src/" + relative + ": " + text);
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes the result comparable.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(HiddenScreens, NothingInTheGameNamesThemOutsideTheirClassAndRegistration) {
    for (const std::string& line : namings(fs::path(DUVA_SOURCE_DIR).lexically_normal()))
        ADD_FAILURE() << "a road to a hidden screen: " << line;
}

TEST(HiddenScreens, ARoadInAnotherFileOrASecondUseInTheRegistrationIsCaught) {
    // The process id keeps test runs going on at the same time out of each other's folder;
    // remove_all clears what an aborted run may have left.
    const fs::path root = fs::temp_directory_path() / ("hidden-screens-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const fs::path& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // namings() reads it.
        std::ofstream(root / file) << text;
    };
    write("src/application/states/experiment/ExperimentState.cpp", "ExperimentState::ExperimentState() {}\n");
    write("src/application/states/calendar/AlternateCalendarState.h", "class AlternateCalendarState {};\n");
    // The first two lines are allowed, the second once its indent is trimmed. The third is in the
    // same file and is still reported, because leave is given by line and not by file.
    write("src/application/setup/GameScreens.cpp",
          "#include \"application/states/experiment/ExperimentState.h\"\n"
          "    screen<ExperimentState>(),  // the developers' own: no road of the game leads here\n"
          "    states.setState(ExperimentState::STATENAME);\n");
    write("src/application/states/start/StartState.cpp", "_statehandler->setState(\"ExperimentState\");\n");
    write("src/application/states/calendar/Road.cpp", "auto s = std::make_shared<AlternateCalendarState>();\n"
                                                      "// an ExperimentStateless word is no name\n");

    EXPECT_EQ(namings(root), (std::vector<std::string>{
                                 "src/application/setup/GameScreens.cpp: states.setState(ExperimentState::STATENAME);",
                                 "src/application/states/calendar/Road.cpp: auto s = "
                                 "std::make_shared<AlternateCalendarState>();",
                                 "src/application/states/start/StartState.cpp: "
                                 "_statehandler->setState(\"ExperimentState\");",
                             }));
    fs::remove_all(root);
}

}  // namespace
