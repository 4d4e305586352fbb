#pragma once

#include "application/states/PlaceholderState.h"

class ReadOuts;

// Stand-in for the memory game: back to the calendar, or on to the caravan as from the score board.
class GameState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "GameState";

    explicit GameState(const GameServices& services);

    // layout N: a level's room, records=COUNT then one JSON line per record in list order.
    static void addReadOuts(ReadOuts& readOuts);
};
