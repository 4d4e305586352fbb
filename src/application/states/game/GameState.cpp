#include "application/states/game/GameState.h"

#include "application/framework/ReadOuts.h"
#include "application/states/game/GetTodayRoomItemPositions.h"

#include <charconv>

GameState::GameState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x8C3D3D, {{"CalendarState"}, {"CaravanState"}}) {}

void GameState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("layout", "level layouts", [](const std::vector<std::string>& args) -> ReadOuts::Answer {
        unsigned level = 0;
        const std::string text = args.empty() ? std::string() : args.front();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
        if (args.size() != 1 || text.empty() || error != std::errc() || end != text.data() + text.size())
            return std::vector<std::string>{"error=layout takes one level number"};
        const std::vector<LayoutRecord> records = GetTodayRoomItemPositions::roomItemPositions(level);
        std::vector<std::string> lines;
        lines.reserve(records.size() + 1);
        lines.push_back("records=" + std::to_string(records.size()));
        for (const LayoutRecord& record : records) lines.push_back(record.toJson().dump());
        return lines;
    });
}
