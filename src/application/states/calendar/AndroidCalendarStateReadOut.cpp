/*
 * Snapshots the running calendar screen as text for scripts. addReadOuts() registers a handler
 * once, without needing a screen; when asked, whileOnView hands that handler the screen and it
 * returns what readOut() gathers. The values are taken from the screen's components and from the
 * player's record at the moment of the call, so lines of one answer belong together. Flags are
 * written as true or false, and the order of the lines is the order of the add calls.
 */
#include <sstream>

#include "platform/display/Image.h"

#include "application/components/progress/ScrollBackground.h"
#include "application/data/UserData.h"
#include "application/framework/ReadOutText.h"
#include "application/framework/ReadOuts.h"
#include "application/states/ScreenOnView.h"
#include "application/states/calendar/AndroidCalendarState.h"
#include "application/states/calendar/CalendarGifts.h"
#include "application/states/calendar/CalendarHouses.h"
#include "application/states/calendar/CalendarIntro.h"
#include "application/states/calendar/CalendarVanLights.h"
#include "application/states/calendar/HouseInfo.h"
#include "application/states/calendar/SteerArrows.h"
#include "application/states/calendar/Van.h"

// The calendar's read-out: scripts outside the game parse these lines, so their text stays as it is.

using readout::number;

// Gives an empty list as long as there is no van. Past that check the scenery, arrows, sign,
// night, lights, houses and road container are used without a test of their own, so they have to
// exist whenever _van does. _gifts and _intro may be null and then read as false or 0.
std::vector<std::string> AndroidCalendarState::readOut() const {
    std::vector<std::string> lines;
    auto add = [&](const std::string& name, const std::string& value) { lines.push_back(name + "=" + value); };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    if (!_van) return lines;
    Van& van = *_van;
    add("van_x", number(van.x()));
    add("van_y", number(van.y()));
    add("van_speed", number(van.speed));
    add("van_facing", number(van.scaleX()));
    add("van_rotation", number(van.body().rotation()));
    add("van_started", flag(van.isStarted));
    add("nearest", std::to_string(_nearestLevel));
    add("distance", std::to_string(_distanceToNearestLevel));
    add("day", flag(isDay()));
    add("night_time", flag(isNightTime()));
    add("intro", flag(_isPlayingIntro));
    add("zoom", number(_scenery->zoom()));
    add("zoom_target", number(_scenery->zoomTarget()));
    add("arrows_showing", flag(_arrows->showing()));
    // On stage means here that the sprite has a parent; it is read apart from the showing flag and
    // the alpha, so the three can disagree, for example during a fade.
    add("arrows_on_stage", flag(_arrows->sprite()->parent() != nullptr));
    add("arrows_alpha", number(_arrows->sprite()->alpha()));
    add("sign_showing", flag(_houseInfo->isShowing));
    add("sign_id", std::to_string(_houseInfo->id));
    add("sign_day", _houseInfo->dayText());
    add("sign_count", _houseInfo->countText());
    add("sign_stars", std::to_string(_houseInfo->filledStars()));
    add("sign_x", number(_houseInfo->x()));
    const CalendarNight& night = *_night;
    add("overlay_on_stage", flag(night.overlay().parent() != nullptr));
    add("overlay_alpha", number(night.overlay().alpha()));
    add("overlay_x", number(night.overlay().x()));
    add("moon_on_stage", flag(night.moon().parent() != nullptr));
    add("moon_alpha", number(night.moon().alpha()));
    add("moon_rotation", number(night.moon().rotation()));
    add("disc_rotation", number(night.disc().rotation()));
    add("night_sky_alpha", number(night.nightSky().alpha()));
    add("lights_alpha", number(_vanLights->image().alpha()));
    add("lights_flicker", flag(_vanLights->isFlickering()));
    // std::hex writes neither a 0x prefix nor leading zeros, so a colour of 0x00ff80 comes out as
    // ff80.
    std::ostringstream tint;
    tint << std::hex << _scenery->foreground()->color();
    add("tint", tint.str());
    add("road_x", number(_roadContainer->x()));
    add("house_buttons", std::to_string(_houses->count()));
    add("house_buttons_enabled", std::to_string(_houses->enabledCount()));
    add("gifts_button", flag(_gifts && _gifts->buttonShowing()));
    add("gifts_waiting", std::to_string(_gifts ? _gifts->waitingCount() : 0));
    add("gifts_in_play", std::to_string(_gifts ? _gifts->inPlay() : 0));
    // Counted from the record, not from the boxes: CalendarGifts::pick() takes a uid out when its
    // box is picked, so a box still lying on the road is included.
    add("gifts_left", std::to_string(_userdata->santaBonusClothes().size() + _userdata->santaBonusFurniture().size()));
    add("first_run_button", flag(_intro && _intro->firstRunShowing()));
    add("busPosition", std::to_string(_userdata->busPosition));
    add("busDirection", std::to_string(_userdata->busDirection));
    add("isParkedAtNight", flag(_userdata->isParkedAtNight));
    add("hasBeenToTheNight", flag(_userdata->hasBeenToTheNight));
    add("currentLevel", std::to_string(_userdata->currentLevel()));
    return lines;
}

void AndroidCalendarState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("calendar", "the calendar road",
                 whileOnView<AndroidCalendarState>([](AndroidCalendarState& screen, const auto&) -> ReadOuts::Answer {
                     // An uninitialized screen answers with nullopt, which stays distinct from an
                     // empty list of lines.
                     if (!screen.isInitialized) return std::nullopt;
                     return screen.readOut();
                 }));
}
