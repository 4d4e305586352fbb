#pragma once

#include "application/states/calendar/CalendarRoad.h"

class HouseInfo;
class UserData;

// Which houses open and where the road lies in daylight, from the player's record and the date; and the house
// sign that follows the van. In December the days up to today are light; out of season the cleared houses and
// the next one are. Past the last house the road is always dark.
class CalendarDays final {
public:
    static constexpr int SIGN_DISTANCE = 320;
    static constexpr int FAR_END_NIGHT = 300;
    static constexpr int TOTAL_ITEMS = 12;

    CalendarDays(const UserData& user, const CalendarRoad::Positions& houseX);

    bool isDecember() const { return _isDecember; }
    bool isClearedOrNext(int level) const;
    bool isDayAt(int level, int distance) const;
    // Items of the level the player owns.
    int progressOf(int level) const;

    // Puts the level's content on the sign, for its next swing-in.
    void updateSign(HouseInfo& sign, int level) const;
    // Shows the sign of the nearest house when it is near and open, hides it otherwise.
    void showNearestSign(HouseInfo& sign, CalendarRoad::Nearest nearest) const;
    // By day while driving: a sign for another house swings out first, the sign shows within reach.
    void followSign(HouseInfo& sign, CalendarRoad::Nearest nearest) const;

private:
    const UserData& _user;
    const CalendarRoad::Positions& _houseX;
    bool _isDecember;
};
