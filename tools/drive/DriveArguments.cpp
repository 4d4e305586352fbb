/*
 * Reads the driver's command line into launch options, mode flags, the script's text and a list of
 * error lines. parse goes through the words once from left to right, and an option with a value
 * also consumes the word after it. Bad values are collected instead of thrown, so one run can
 * report several mistakes, and the caller has to check ok() before using the result. The script is
 * only loaded as text here; its commands are not read yet.
 */
#include "tools/drive/DriveArguments.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace drive {

namespace {

// Larger than any screen the game was made for, small enough that a typo cannot ask for gigabytes.
constexpr int MAX_SIDE = 8192;

// The numbers go straight into the caller's width and height, so these may have changed even when
// the answer is false.
bool parseSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* mid = begin + x;
    const char* end = begin + text.size();
    // Both numbers must use up their whole part: "1024x768" gives 1024 and 768, while "1024x768px"
    // fails because the second read stops at 'p'. Negative numbers do parse, hence the tests for
    // more than 0.
    auto [p1, e1] = std::from_chars(begin, mid, width);
    auto [p2, e2] = std::from_chars(mid + 1, end, height);
    return e1 == std::errc() && p1 == mid && e2 == std::errc() && p2 == end && width > 0 && height > 0 &&
           width <= MAX_SIDE && height <= MAX_SIDE;
}

bool parseSeed(const std::string& text, std::uint64_t& seed) {
    const char* end = text.data() + text.size();
    // An unsigned read accepts no minus sign, so "-1" is refused, and so is a number too big for
    // 64 bits.
    auto [p, e] = std::from_chars(text.data(), end, seed);
    return e == std::errc() && p == end && !text.empty();
}

bool readAll(std::istream& in, std::string& out) {
    std::ostringstream buffer;
    // Copying an empty input marks buffer as failed, not in. Success is judged by in alone, so an
    // empty script file is read as an empty text.
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

}  // namespace

// A single string literal, so the pointer stays valid for the whole run. Its lists are kept by
// hand: a new option or command must be added here as well as in parse or the SYNTAX table.
const char* DriveArguments::usage() {
    return "usage: duvazuzizu-drive [options]\n"
           "  --size WxH          full-screen size in pixels (1024x768)\n"
           "  --os TEXT           OS description the device reports\n"
           "  --gpu PROFILE       GPU profile (standard, baseline, baselineConstrained, ...)\n"
           "  --date YYYY-MM-DDTHH:MM:SS[.mmm]  local start time; the clock then moves 1/60 s a frame\n"
           "  --seed N            random seed\n"
           "  --analytics URL     analytics collection server\n"
           "  --data DIR          local store folder\n"
           "  --pictures DIR      photo library folder\n"
           "  --calendar KIND     plain (the game's calendar) or variant (the second calendar)\n"
           "  --parents-url URL   address of the parents' page\n"
           "  --webview double|none  recording web views, or none (default: double; real ones with --window)\n"
           "  --window            a shown window, frames in real time\n"
           "  --script FILE       commands from a file ('-' reads standard input)\n"
           "  --steps \"cmd; ...\"  commands on the command line\n"
           "commands: wait S, frames N, tap X Y, tap NAME, press X Y, move X Y, release X Y,\n"
           "  drag X1 Y1 X2 Y2 S, key NAME, hold KEY N, focus lost|gained, shot FILE, quit, tree [NAME],\n"
           "  pixel X Y, goto ID, fault, and the game's read-outs (state, facts, today, store, ...)\n";
}

// When an option is repeated the last usable value wins: "--size 800x600 --size 1024x768" leaves
// 1024x768. Only the script may be given just once.
DriveArguments DriveArguments::parse(const std::vector<std::string>& args) {
    DriveArguments result;
    bool haveScript = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Help does not end the reading, so errors in later words are still collected.
        if (name == "--help" || name == "-h") {
            result.help = true;
            continue;
        }
        if (name == "--window") {
            result.window = true;
            continue;
        }
        // A name listed here also needs a branch below. Without one it would reach the final else
        // and its value would be opened as a script file.
        static const char* const WITH_VALUE[] = {"--size",      "--os",          "--gpu",      "--date",     "--seed",
                                                 "--analytics", "--data",        "--pictures", "--calendar", "--script",
                                                 "--steps",     "--parents-url", "--webview"};
        bool known = false;
        for (const char* option : WITH_VALUE) known = known || name == option;
        // Only the unknown word itself is skipped. The word after it is then read as an option, so
        // "--foo bar" gives two errors.
        if (!known) {
            result.errors.push_back("unknown option " + name);
            continue;
        }
        if (i + 1 >= args.size()) {
            result.errors.push_back(name + " needs a value");
            break;
        }
        // The value is taken whatever it looks like: "--os --window" sets the OS text to
        // "--window" and opens no window.
        const std::string& value = args[++i];
        LaunchOptions& o = result.options;
        if (name == "--size") {
            if (!parseSize(value, o.width, o.height))
                result.errors.push_back("--size wants WxH in pixels, got '" + value + "'");
        } else if (name == "--os") {
            o.osDescription = value;
        } else if (name == "--gpu") {
            o.gpuProfile = value;
        } else if (name == "--date") {
            // Parsed into a local first, so a refused date leaves o.date as it was. The seed below
            // is handled the same way.
            platform::LocalDateTime date;
            if (platform::parseLocalDateTime(value.c_str(), date))
                o.date = date;
            else
                result.errors.push_back("--date wants YYYY-MM-DDTHH:MM:SS[.mmm], got '" + value + "'");
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (parseSeed(value, seed))
                o.seed = seed;
            else
                result.errors.push_back("--seed wants a whole number, got '" + value + "'");
        } else if (name == "--analytics") {
            o.analyticsServer = value;
        } else if (name == "--parents-url") {
            o.parentsUrl = value;
        } else if (name == "--webview") {
            if (value == "double" || value == "none")
                result.webview = value;
            else
                result.errors.push_back("--webview wants double or none, got '" + value + "'");
        } else if (name == "--data" || name == "--pictures") {
            // An empty folder name would fall back to the player's own folders.
            if (value.empty())
                result.errors.push_back(name + " needs a folder name");
            else
                (name == "--data" ? o.dataDir : o.picturesDir) = value;
        } else if (name == "--calendar") {
            // The comparison sets the flag both ways, so a later "plain" undoes an earlier
            // "variant".
            if (value == "plain" || value == "variant")
                result.calendarVariant = value == "variant";
            else
                result.errors.push_back("--calendar wants plain or variant, got '" + value + "'");
        } else if (haveScript) {
            // haveScript is set before the text is read, so a second script is refused even when
            // the first was empty or could not be read.
            result.errors.push_back("give either --script or --steps, once");
        } else if (name == "--steps") {
            haveScript = true;
            result.script = value;
        } else {
            haveScript = true;
            bool read = false;
            if (value == "-") {
                read = readAll(std::cin, result.script);
            } else if (std::error_code ec; std::filesystem::is_directory(value, ec)) {
                // Folders are caught before opening, since some systems let a stream open one. The
                // error_code form does not throw, and a missing path just goes on to fail at the
                // open. The continue avoids a second error line for the same value.
                result.errors.push_back("--script names a folder: " + value);
                continue;
            } else {
                // Binary mode keeps the bytes as they are; a carriage return at a line's end is
                // trimmed later as white space by the command parser.
                std::ifstream file(value, std::ios::binary);
                read = file && readAll(file, result.script);
            }
            if (!read) result.errors.push_back("cannot read script " + value);
        }
    }
    return result;
}

}  // namespace drive
