#include "tools/drive/DriveCommand.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace drive {

namespace {

struct Syntax {
    std::string_view name;
    CommandKind kind;
    int numbers;    // how many numbers follow the name
    bool text;      // a word (or the rest of the command, for shot) follows
};

constexpr Syntax SYNTAX[] = {
    {"wait", CommandKind::Wait, 1, false},   {"frames", CommandKind::Frames, 1, false},
    {"tap", CommandKind::Tap, 2, false},     {"press", CommandKind::Press, 2, false},
    {"move", CommandKind::Move, 2, false},   {"release", CommandKind::Release, 2, false},
    {"drag", CommandKind::Drag, 5, false},   {"key", CommandKind::Key, 0, true},
    {"focus", CommandKind::Focus, 0, true},  {"shot", CommandKind::Shot, 0, true},
    {"quit", CommandKind::Quit, 0, false},   {"state", CommandKind::State, 0, false},
    {"facts", CommandKind::Facts, 0, false}, {"today", CommandKind::Today, 0, false},
    {"store", CommandKind::Store, 0, false},
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

bool toNumber(std::string_view word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Empty string when the command is fine, else what is wrong with it.
std::string parseOne(std::string_view source, Command& command) {
    std::vector<std::string_view> parts = words(source);
    const Syntax* syntax = nullptr;
    for (const Syntax& s : SYNTAX)
        if (s.name == parts[0]) syntax = &s;
    if (!syntax) return "unknown command '" + std::string(parts[0]) + "'";
    command.kind = syntax->kind;
    std::string name(syntax->name);

    if (syntax->kind == CommandKind::Shot) {
        std::string_view file = trim(source.substr(source.find(parts[0]) + parts[0].size()));
        if (file.empty()) return "shot needs a file name";
        command.text = std::string(file);
        return {};
    }
    std::size_t expected = 1 + syntax->numbers + (syntax->text ? 1 : 0);
    if (parts.size() != expected) {
        std::ostringstream why;
        why << name << " takes " << (expected - 1) << (expected == 2 ? " argument" : " arguments") << ", got "
            << parts.size() - 1;
        return why.str();
    }
    if (syntax->text) command.text = std::string(parts[1]);
    for (int i = 0; i < syntax->numbers; ++i) {
        double value = 0;
        if (!toNumber(parts[1 + i], value)) return name + ": '" + std::string(parts[1 + i]) + "' is not a number";
        command.numbers.push_back(value);
    }

    switch (command.kind) {
    case CommandKind::Wait:
        if (command.numbers[0] < 0) return "wait needs a time of 0 seconds or more";
        break;
    case CommandKind::Frames:
        if (command.numbers[0] < 0 || command.numbers[0] != std::floor(command.numbers[0]))
            return "frames needs a whole number of 0 or more";
        break;
    case CommandKind::Drag:
        if (command.numbers[4] < 0) return "drag needs a time of 0 seconds or more";
        break;
    case CommandKind::Focus:
        if (command.text != "lost" && command.text != "gained") return "focus takes 'lost' or 'gained'";
        break;
    default:
        break;
    }
    return {};
}

} // namespace

ParseResult parseCommands(std::string_view script) {
    ParseResult result;
    int lineNumber = 0;
    std::size_t lineStart = 0;
    while (lineStart <= script.size()) {
        std::size_t lineEnd = script.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = script.size();
        std::string_view line = script.substr(lineStart, lineEnd - lineStart);
        ++lineNumber;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);

        std::size_t pieceStart = 0;
        while (pieceStart <= line.size()) {
            std::size_t pieceEnd = line.find(';', pieceStart);
            if (pieceEnd == std::string_view::npos) pieceEnd = line.size();
            std::string_view piece = trim(line.substr(pieceStart, pieceEnd - pieceStart));
            if (!piece.empty()) {
                Command command;
                command.line = lineNumber;
                std::string error = parseOne(piece, command);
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

} // namespace drive
