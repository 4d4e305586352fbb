#pragma once

#include "application/states/calendar/CalendarNight.h"

// How one calendar screen sets out its road: the kind of its night, where the tree stands and what goes over it.
struct CalendarLayout final {
    CalendarNight::Kind night = CalendarNight::Kind::Shade;
    // The tree pictures' y.
    float treeY = 0.0f;
    // The tree stands over the van lights, and the gifts land under all of its pictures, instead of the tree
    // standing under the van and the gifts under its top picture.
    bool treeOverVanLights = false;
    // The gifts button's height above the sign line.
    float giftsButtonRise = 50.0f;
    // The steering arrows come back whenever the van is slow, not only at the next visit.
    bool arrowsReturnWhenSlow = false;

    // The second calendar: its night lets the van's headlight and the tree through.
    static constexpr CalendarLayout second() {
        return {.night = CalendarNight::Kind::Lights,
                .treeY = 55.0f,
                .treeOverVanLights = true,
                .giftsButtonRise = 0.0f,
                .arrowsReturnWhenSlow = true};
    }
};
