#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The repository file an include names, looked up the way the build's include paths do (the including file's
// folder, the root, src/); empty for a header from outside the repository.
fs::path resolve(const fs::path& root, const fs::path& file, const std::string& target) {
    for (const fs::path& base : {file.parent_path(), root, root / "src"}) {
        std::error_code ec;
        fs::path candidate = (base / target).lexically_normal();
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

bool isUnder(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// "file: #include line" for every include of a file under `folder` that names a repository file outside
// `allowed` (when given) or inside one of `forbidden`.
std::vector<std::string> badIncludes(const fs::path& root, const fs::path& folder, const std::vector<fs::path>& allowed,
                                     const std::vector<fs::path>& forbidden) {
    static const std::regex INCLUDE(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> bad;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) continue;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, INCLUDE)) continue;
            const fs::path target = resolve(root, file, match[1].str());
            if (target.empty()) continue;
            bool ok = allowed.empty();
            for (const fs::path& a : allowed) ok = ok || isUnder(target, root / a);
            for (const fs::path& f : forbidden) ok = ok && !isUnder(target, root / f);
            if (!ok) bad.push_back(file.lexically_relative(root).string() + ": " + line);
        }
    }
    return bad;
}

std::vector<std::string> platformBreaks(const fs::path& root) {
    return badIncludes(root, "platform", {"platform"}, {});
}
std::vector<std::string> gameBreaks(const fs::path& root) { return badIncludes(root, "src", {}, {"tools", "tests"}); }

// The game's folders, each built on the ones before it: a folder includes its own and earlier ones only.
// Folders outside this list (ui, utils) are not ranked.
const std::vector<std::string> LAYERS = {"data", "framework", "components", "states", "setup"};

// Includes that run up the order for a reason, as orderBreaks reports them.
const std::vector<std::string>& orderExceptions() {
    static const std::vector<std::string> exceptions = {
        // The device record holds the page tracker, whose interface is the framework's.
        R"(src/application/data/GameConstants.cpp: #include "application/framework/AbstractTracking.h")",
        // The store checks caravan records with the room's own reader, so what the room would skip counts as a
        // repair and the file is kept aside before it is written.
        R"(src/application/data/PlayerRecordCodec.cpp: #include "application/states/caravan/PlacementRecord.h")",
        // The state machine drives screens through their base class, which lives with the screens.
        R"(src/application/framework/StateHandler.cpp: #include "application/states/AbstractState.h")",
    };
    return exceptions;
}

// "file: #include line" for every include under src/application that runs up the order, less the exceptions.
std::vector<std::string> orderBreaks(const fs::path& root) {
    const fs::path game = fs::path("src") / "application";
    const std::vector<std::string>& allowed = orderExceptions();
    std::vector<std::string> bad;
    for (std::size_t layer = 0; layer < LAYERS.size(); ++layer) {
        if (!fs::is_directory(root / game / LAYERS[layer])) continue;
        std::vector<fs::path> later;
        for (std::size_t next = layer + 1; next < LAYERS.size(); ++next) later.push_back(game / LAYERS[next]);
        for (const std::string& line : badIncludes(root, game / LAYERS[layer], {}, later))
            if (std::find(allowed.begin(), allowed.end(), line) == allowed.end()) bad.push_back(line);
    }
    std::sort(bad.begin(), bad.end());
    return bad;
}

TEST(IncludeRules, ThePlatformIncludesOnlyItselfAndTheGameNeitherToolsNorTests) {
    const fs::path root = fs::path(DUVA_SOURCE_DIR).lexically_normal();
    for (const std::string& line : platformBreaks(root)) ADD_FAILURE() << "platform reaches outside itself: " << line;
    for (const std::string& line : gameBreaks(root)) ADD_FAILURE() << "the game includes a tool or a test: " << line;
}

TEST(IncludeRules, TheGamesFoldersIncludeOnlyThemselvesAndEarlierOnes) {
    const fs::path root = fs::path(DUVA_SOURCE_DIR).lexically_normal();
    for (const std::string& line : orderBreaks(root)) ADD_FAILURE() << "a folder reaches a later one: " << line;
}

// The rules catch what they are for, on a small tree of their own.
TEST(IncludeRules, CatchAWrongInclude) {
    const fs::path root = fs::temp_directory_path() / ("include-rules-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const fs::path& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("platform/core/Clock.h", "#pragma once\n#include <cstdint>\n");
    write("platform/core/Clock.cpp", "#include \"platform/core/Clock.h\"\n#include \"Clock.h\"\n#include <SDL.h>\n");
    write("platform/host/Host.cpp", "#include \"platform/core/Clock.h\"\n  #  include \"application/setup/Game.h\"\n");
    write("src/application/setup/Game.h", "#pragma once\n#include \"platform/core/Clock.h\"\n");
    write("src/application/setup/Game.cpp", "#include \"application/setup/Game.h\"\n#include <tools/pack/Pack.h>\n");
    write("tools/pack/Pack.h", "#pragma once\n");
    write("tests/support/Fake.h", "#pragma once\n");
    write("src/application/Other.cpp", "#include \"tests/support/Fake.h\"\n");
    // The inner order: states may include components, not setup; an exception stays allowed.
    write("src/application/components/Bar.h", "#pragma once\n");
    write("src/application/setup/AppSetup.h", "#pragma once\n#include \"application/components/Bar.h\"\n");
    write("src/application/states/Screen.cpp",
          "#include \"application/components/Bar.h\"\n#include \"application/setup/AppSetup.h\"\n");
    write("src/application/states/AbstractState.h", "#pragma once\n");
    write("src/application/framework/StateHandler.cpp", "#include \"application/states/AbstractState.h\"\n");
    write("src/application/framework/Other.cpp", "#include \"application/components/Bar.h\"\n");

    EXPECT_EQ(platformBreaks(root),
              std::vector<std::string>{"platform/host/Host.cpp:   #  include \"application/setup/Game.h\""});
    std::vector<std::string> game = gameBreaks(root);
    std::sort(game.begin(), game.end());
    EXPECT_EQ(game, (std::vector<std::string>{"src/application/Other.cpp: #include \"tests/support/Fake.h\"",
                                              "src/application/setup/Game.cpp: #include <tools/pack/Pack.h>"}));
    EXPECT_EQ(orderBreaks(root), (std::vector<std::string>{
                                     "src/application/framework/Other.cpp: #include \"application/components/Bar.h\"",
                                     "src/application/states/Screen.cpp: #include \"application/setup/AppSetup.h\""}));
    fs::remove_all(root);
}

}  // namespace
