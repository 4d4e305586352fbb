/*
 * Gives the calendar screen its second layout; all other behaviour is inherited.
 */
#include "application/states/calendar/AlternateCalendarState.h"

AlternateCalendarState::AlternateCalendarState(const GameServices& services)
    : AndroidCalendarState(services, CalendarLayout::second()) {}

AlternateCalendarState::~AlternateCalendarState() = default;
