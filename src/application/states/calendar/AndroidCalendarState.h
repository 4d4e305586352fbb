#pragma once

#include "application/states/PlaceholderState.h"

// Stand-in for the calendar road, registered under "CalendarState": a house opens the next playable level, and
// the van, home and dress-up roads lead out.
class AndroidCalendarState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "CalendarState";

    explicit AndroidCalendarState(const GameServices& services);
};
