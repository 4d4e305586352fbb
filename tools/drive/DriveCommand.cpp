/*
 * Turns script text into a list of Commands, or into error lines that carry the script's line
 * number. parseCommands cuts the text into lines and pieces, and parseOne looks up a piece's first
 * word in the SYNTAX table, reads the other words as the row's shape says and hands the numbers to
 * checkRanges. A word that is not in the table may still be a query, which the caller's two
 * callbacks decide. Reading goes on after an error, so the mistakes of a script are reported
 * together.
 */
#include "tools/drive/DriveCommand.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace drive {

namespace {

// How the words after a command's name are read.
enum class Shape {
    None,       // nothing
    Numbers,    // exactly `numbers` numbers
    Rest,       // the rest of the command as one text, required
    OptRest,    // the rest of the command as one text, or nothing
    Word,       // one word
    // The number is taken from the end, so the text may hold spaces: "hold Left Arrow 30" gives
    // "Left Arrow" and 30.
    RestCount,  // a text of one or more words, then one number (hold KEY N)
    TapForm,    // two numbers, or the rest as a name
    PressForm,  // two numbers, or the rest as a name
    // The name is one word here, because the count of words tells whether the form is complete.
    DragForm,   // five numbers, or a name and three numbers
};

// numbers is read only for Shape::Numbers; the other shapes have their counts written out in
// parseOne.
struct Syntax {
    std::string_view name;
    CommandKind kind;
    Shape shape;
    int numbers;
};

// TapName, PressName, DragName and Query have no row, since parseOne picks them from the words it
// finds. The table is searched before the queries, so a query with one of these names could not be
// reached.
constexpr Syntax SYNTAX[] = {
    {"wait", CommandKind::Wait, Shape::Numbers, 1},   {"frames", CommandKind::Frames, Shape::Numbers, 1},
    {"tap", CommandKind::Tap, Shape::TapForm, 2},     {"press", CommandKind::Press, Shape::PressForm, 2},
    {"move", CommandKind::Move, Shape::Numbers, 2},   {"release", CommandKind::Release, Shape::Numbers, 2},
    {"drag", CommandKind::Drag, Shape::DragForm, 5},  {"key", CommandKind::Key, Shape::Rest, 0},
    {"hold", CommandKind::Hold, Shape::RestCount, 1}, {"focus", CommandKind::Focus, Shape::Word, 0},
    {"shot", CommandKind::Shot, Shape::Rest, 0},      {"quit", CommandKind::Quit, Shape::None, 0},
    {"tree", CommandKind::Tree, Shape::OptRest, 0},   {"pixel", CommandKind::Pixel, Shape::Numbers, 2},
    {"goto", CommandKind::Goto, Shape::Word, 0},      {"fault", CommandKind::Fault, Shape::None, 0},
};

// isspace is undefined for negative values, which a plain char can hold for bytes outside ASCII,
// hence the cast.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The views point into the script's text and are valid only as long as it is. What a Command keeps
// is copied into strings of its own.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<double> toNumber(std::string_view word) {
    double out = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word must be used, so "12px" is refused while "1e3" is 1000. from_chars also
    // accepts "inf" and "nan", which the last test turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(out)) return std::nullopt;
    return out;
}

// Reads as a number, finite or not ("nan", "inf"), so a bad point is not taken for a name.
bool looksNumeric(std::string_view word) {
    double out = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // A number too large to hold still counts: "tap 1e999 5" is reported as a bad number instead
    // of being looked up as an object. "3rd" is a name, because reading stops at 'r'.
    return ptr == end && (ec == std::errc() || ec == std::errc::result_out_of_range);
}

std::string plural(int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// Empty when every number is in range, else what is wrong.
std::string checkRanges(const std::string& name, Command& command) {
    // The limit is in frames, so seconds are converted first: 3600 s is 216000 frames and just
    // allowed, 3601 s is 216060 and refused.
    auto frames = [](double seconds) { return seconds * 60.0; };
    // The indexes below are not tested. They rely on parseOne having filled in the right count of
    // numbers for the kind.
    const std::vector<double>& n = command.numbers;
    switch (command.kind) {
    case CommandKind::Wait:
        if (n[0] < 0) return "wait needs a time of 0 seconds or more";
        if (frames(n[0]) > MAX_FRAMES) return "wait is longer than an hour";
        break;
    case CommandKind::Frames:
    case CommandKind::Hold:
        // The runner casts this count to int; the checks here make sure that no fraction is lost
        // and that the value fits.
        if (n[0] < 0 || n[0] != std::floor(n[0])) return name + " needs a whole number of frames, 0 or more";
        if (n[0] > MAX_FRAMES) return name + " runs more than an hour of frames";
        break;
    case CommandKind::Drag:
    case CommandKind::DragName: {
        // The time is the last number in both forms: index 4 between two points, index 2 from a
        // name.
        const double seconds = n.back();
        if (seconds < 0) return "drag needs a time of 0 seconds or more";
        if (frames(seconds) > MAX_FRAMES) return "drag is longer than an hour";
        break;
    }
    default: break;
    }
    if (command.kind == CommandKind::Tap || command.kind == CommandKind::Press || command.kind == CommandKind::Move ||
        command.kind == CommandKind::Release || command.kind == CommandKind::Drag ||
        command.kind == CommandKind::DragName || command.kind == CommandKind::Pixel) {
        // A drag between points has four coordinates, the others two. The time that follows them
        // is not measured against the stage.
        const std::size_t points = command.kind == CommandKind::Drag ? 4 : 2;
        for (std::size_t i = 0; i < points; ++i)
            if (std::fabs(n[i]) > MAX_COORDINATE) return name + ": a coordinate lies far outside the stage";
    }
    return {};
}

// Empty string when the command is fine, else what is wrong with it.
std::string parseOne(std::string_view source, Command& command, const IsQuery& isQuery, const CheckQuery& checkQuery) {
    // source must hold at least one word, or parts[0] would not exist. parseCommands skips empty
    // pieces before calling.
    std::vector<std::string_view> parts = words(source);
    // Cut from the source instead of joined from the words, so the spacing inside a name is kept
    // as written.
    const std::string_view rest = trim(source.substr(source.find(parts[0]) + parts[0].size()));
    const Syntax* syntax = nullptr;
    for (const Syntax& s : SYNTAX)
        if (s.name == parts[0]) syntax = &s;
    if (!syntax) {
        // Both callbacks may be empty, and calling an empty std::function throws, so they are
        // tested first. Without isQuery every word outside the table is unknown.
        if (!isQuery || !isQuery(parts[0])) return "unknown command '" + std::string(parts[0]) + "'";
        command.kind = CommandKind::Query;
        command.text = std::string(parts[0]);
        for (std::size_t i = 1; i < parts.size(); ++i) command.args.emplace_back(parts[i]);
        return checkQuery ? checkQuery(command.text, command.args) : std::string();
    }
    command.kind = syntax->kind;
    const std::string name(syntax->name);
    const int given = static_cast<int>(parts.size()) - 1;

    // Reads count words from parts[first] on, without checking that they exist, so the number of
    // words must be checked before. It stops at the first bad word.
    auto readNumbers = [&](std::size_t first, int count) -> std::string {
        for (int i = 0; i < count; ++i) {
            std::string_view word = parts[first + static_cast<std::size_t>(i)];
            std::optional<double> value = toNumber(word);
            if (!value) return name + ": '" + std::string(word) + "' is not a number";
            command.numbers.push_back(*value);
        }
        return {};
    };

    std::string error;
    switch (syntax->shape) {
    case Shape::None:
        if (given != 0) return name + " takes no arguments";
        break;
    case Shape::Numbers:
        if (given != syntax->numbers)
            return name + " takes " + plural(syntax->numbers, "argument") + ", got " + std::to_string(given);
        error = readNumbers(1, syntax->numbers);
        break;
    case Shape::Rest:
        // Only shot and key have this shape, so the two wordings cover it.
        if (rest.empty()) return name + " needs " + (command.kind == CommandKind::Shot ? "a file name" : "a key name");
        command.text = std::string(rest);
        break;
    case Shape::OptRest: command.text = std::string(rest); break;
    case Shape::Word:
        if (given != 1) return name + " takes 1 argument, got " + std::to_string(given);
        command.text = std::string(parts[1]);
        break;
    case Shape::RestCount: {
        if (given < 2) return name + " takes a key name and a number of frames";
        const std::string_view count = parts.back();
        // rest ends with the count, so cutting its length leaves the key name: "Left Arrow 30"
        // loses two characters, then the space.
        command.text = std::string(trim(rest.substr(0, rest.size() - count.size())));
        std::optional<double> frames = toNumber(count);
        if (!frames) return name + ": '" + std::string(count) + "' is not a number";
        command.numbers.push_back(*frames);
        break;
    }
    case Shape::TapForm:
        // A first word that is a number starts a point; anything else is the name of an object.
        if (given == 0) return "tap takes X Y or the name of an object";
        // The first word alone decides. A name that starts with a number, such as "3 lives", is
        // read as a point and refused, as "lives" is no number.
        if (looksNumeric(parts[1])) {
            if (given != 2) return "tap takes X Y, got " + plural(given, "argument");
            error = readNumbers(1, 2);
        } else {
            command.kind = CommandKind::TapName;
            command.text = std::string(rest);
        }
        break;
    case Shape::PressForm:
        if (given == 0) return "press takes X Y or the name of an object";
        if (looksNumeric(parts[1])) {
            if (given != 2) return "press takes X Y, got " + plural(given, "argument");
            error = readNumbers(1, 2);
        } else {
            command.kind = CommandKind::PressName;
            command.text = std::string(rest);
        }
        break;
    case Shape::DragForm:
        if (given == 0) return "drag takes X1 Y1 X2 Y2 SECONDS or NAME X Y SECONDS";
        if (looksNumeric(parts[1])) {
            if (given != 5) return "drag takes X1 Y1 X2 Y2 SECONDS, got " + plural(given, "argument");
            error = readNumbers(1, 5);
        } else {
            // "drag Card 400 300 0.5" gives the text "Card" and the numbers 400, 300 and 0.5, read
            // from the second word after the command on.
            if (given != 4) return "drag takes NAME X Y SECONDS, got " + plural(given, "argument");
            command.kind = CommandKind::DragName;
            command.text = std::string(parts[1]);
            error = readNumbers(2, 3);
        }
        break;
    }
    // This must come before checkRanges, which would index numbers that a failed read never added.
    if (!error.empty()) return error;
    if (command.kind == CommandKind::Focus && command.text != "lost" && command.text != "gained")
        return "focus takes 'lost' or 'gained'";
    return checkRanges(name, command);
}

}  // namespace

ParseResult parseCommands(std::string_view script, const IsQuery& isQuery, const CheckQuery& checkQuery) {
    ParseResult result;
    int lineNumber = 0;
    std::size_t lineStart = 0;
    // The <= lets an empty last line through, which yields no command. The loop ends because
    // lineStart then moves one past the size; the inner loop works the same way.
    while (lineStart <= script.size()) {
        std::size_t lineEnd = script.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = script.size();
        std::string_view line = script.substr(lineStart, lineEnd - lineStart);
        ++lineNumber;
        // Comments go before the split at ';', so a ';' inside one starts no command. A '#' within
        // a name cuts the line as well.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);

        std::size_t pieceStart = 0;
        while (pieceStart <= line.size()) {
            std::size_t pieceEnd = line.find(';', pieceStart);
            if (pieceEnd == std::string_view::npos) pieceEnd = line.size();
            std::string_view piece = trim(line.substr(pieceStart, pieceEnd - pieceStart));
            // Doubled or trailing ';' and blank lines leave empty pieces, which are no error.
            if (!piece.empty()) {
                Command command;
                command.line = lineNumber;
                std::string error = parseOne(piece, command, isQuery, checkQuery);
                // Good commands are kept even when others fail, so both lists can be filled and
                // the caller has to look at ok() before running anything.
                if (error.empty())
                    result.commands.push_back(std::move(command));
                else
                    result.errors.push_back("line " + std::to_string(lineNumber) + ": " + error);
            }
            pieceStart = pieceEnd + 1;
        }
        lineStart = lineEnd + 1;
    }
    return result;
}

}  // namespace drive
