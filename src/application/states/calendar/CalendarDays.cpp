/*
 * Decides from the date and the player's record which stretch of road is light, and drives the
 * house sign by the nearest house and its distance. Both sign methods let a sign show only for a
 * house that isClearedOrNext() accepts, whatever the daylight.
 */
#include "application/states/calendar/CalendarDays.h"

#include "application/data/UserData.h"
#include "application/states/calendar/HouseInfo.h"

// The season is settled once here, while todayDate() is read anew in isDayAt(). Levels count from
// 0, so a todayDate() of 4 lights levels 0 to 4.
CalendarDays::CalendarDays(const UserData& user, const CalendarRoad::Positions& houseX)
    : _user(user), _houseX(houseX), _isDecember(user.todayDate() <= 23) {}

bool CalendarDays::isClearedOrNext(int level) const {
    if (level < 0 || level >= CalendarRoad::HOUSES) return false;
    return _user.playerlevels()[static_cast<std::size_t>(level)].cleared || level == _user.nextPlayableLevel();
}

bool CalendarDays::isDayAt(int level, int distance) const {
    // Comes before the date and the record, so it holds even when the last house is cleared.
    if (level == CalendarRoad::HOUSES - 1 && distance > FAR_END_NIGHT) return false;
    if (_isDecember) return level <= _user.todayDate();
    return isClearedOrNext(level);
}

int CalendarDays::progressOf(int level) const {
    const LevelScore& score = _user.playerlevels()[static_cast<std::size_t>(level)];
    return static_cast<int>(score.collectedFurniture.size() + score.collectedClothes.size());
}

void CalendarDays::updateSign(HouseInfo& sign, int level) const {
    sign.update(level, progressOf(level), TOTAL_ITEMS, static_cast<float>(_houseX[static_cast<std::size_t>(level)]));
}

void CalendarDays::showNearestSign(HouseInfo& sign, CalendarRoad::Nearest nearest) const {
    if (nearest.distance <= SIGN_DISTANCE && isClearedOrNext(nearest.level)) {
        updateSign(sign, nearest.level);
        sign.show();
    } else {
        sign.hide();
    }
}

void CalendarDays::followSign(HouseInfo& sign, CalendarRoad::Nearest nearest) const {
    if (!isClearedOrNext(nearest.level)) {
        sign.hide();
    } else if (sign.id != nearest.level) {
        // The content changes together with a hide; the sign can show again on a later call, once
        // its id matches the nearest level.
        updateSign(sign, nearest.level);
        sign.hide();
    } else if (nearest.distance < SIGN_DISTANCE && !sign.isShowing) {
        sign.show();
    } else if (sign.isShowing && nearest.distance >= SIGN_DISTANCE) {
        sign.hide();
    }
}
