/*
 * Works out the current day's level index and how far a player may go.
 */
#include "application/data/SeasonCalendar.h"

#include <algorithm>

int SeasonCalendar::todayIndex(const platform::LocalDateTime& now) {
    if (now.year != 2015) return OUT_OF_SEASON;
    // 1 December gives 0, 24 December 23, and 31 December also 23.
    if (now.month == 12) return std::min(now.day, DAYS) - 1;
    // The season opens strictly after midnight starting 29 November.
    const bool afterOpening =
        now.day > 29 || (now.day == 29 && (now.hour || now.minute || now.second || now.millisecond));
    if (now.month == 11 && afterOpening) return 0;
    return OUT_OF_SEASON;
}

int SeasonCalendar::nextPlayableLevel(const std::array<bool, DAYS>& cleared, int todayIndex) {
    int count = 0;
    while (count < DAYS && cleared[static_cast<std::size_t>(count)]) ++count;
    // Levels 0-4 cleared gives 5, but 2 if today is 2; all 24 cleared gives 23.
    return std::min(count, todayIndex < OUT_OF_SEASON ? std::max(todayIndex, 0) : DAYS - 1);
}
