#pragma once

#include <memory>

#include "application/states/calendar/AndroidCalendarState.h"

class CalendarVanLights;
class NightLights;
namespace platform {
class Image;
}

// The calendar with a night that lets light through: the overlay is black except where the van's headlight and
// the Christmas tree are drawn into it. The tree stands lower and over the van lights, the gifts button on the
// sign line. Never registered by the game itself.
class AlternateCalendarState final : public AndroidCalendarState {
public:
    static constexpr const char* STATENAME = "CalendarState";

    explicit AlternateCalendarState(const GameServices& services);
    ~AlternateCalendarState() override;

    const std::shared_ptr<NightLights>& nightLights() const { return night().lights(); }
    const std::shared_ptr<CalendarVanLights>& headlight() const { return night().headlight(); }
    const std::shared_ptr<platform::Image>& cover() const { return night().cover(); }
};
