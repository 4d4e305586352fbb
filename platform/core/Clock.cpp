/*
 * Supplies local calendar time and a millisecond counter, either from the system or from a start
 * time advanced by hand, and parses date text into the same structure. The manual clock keeps its
 * start unchanged and adds the elapsed milliseconds on each reading.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(int y, int m) {
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : DAYS[m - 1];
}
}  // namespace

LocalDateTime SystemClock::localNow() const {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

// Taken from the steady clock, so setting the device's time does not move it, unlike localNow().
std::int64_t SystemClock::milliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LocalDateTime ManualClock::localNow() const {
    // Normalise start + elapsed through the C library without applying any time zone shift.
    std::tm tm{};
    tm.tm_year = _start.year - 1900;
    tm.tm_mon = _start.month - 1;
    tm.tm_mday = _start.day;
    tm.tm_hour = _start.hour;
    tm.tm_min = _start.minute;
    // Elapsed time goes into the seconds field, far past 59 if need be, and timegm carries it
    // over. From 23:59:59.500 with 700 ms elapsed, the total is 60200: second 60 and 200 ms, so
    // 00:00:00.200 the next day.
    std::int64_t totalMs = static_cast<std::int64_t>(_start.second) * 1000 + _start.millisecond + _elapsedMs;
    tm.tm_sec = static_cast<int>(totalMs / 1000);
    std::time_t t = timegm(&tm);
    std::tm out{};
    gmtime_r(&t, &out);
    return {out.tm_year + 1900,
            out.tm_mon + 1,
            out.tm_mday,
            out.tm_hour,
            out.tm_min,
            out.tm_sec,
            static_cast<int>(totalMs % 1000)};
}

void ManualClock::advance(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(seconds > 0.0)) return;
    _fractionMs += seconds * 1000.0;
    // The part below a millisecond is carried to the next call, so short frames do not lose time:
    // two steps of 1/60 s add 16 ms, then 17.
    auto whole = static_cast<std::int64_t>(_fractionMs);
    _elapsedMs += whole;
    _fractionMs -= static_cast<double>(whole);
}

bool parseLocalDateTime(const char* text, LocalDateTime& out) {
    if (!text) return false;
    LocalDateTime r;
    int consumed = 0;
    if (std::sscanf(text, "%4d-%2d-%2d%n", &r.year, &r.month, &r.day, &consumed) != 3) return false;
    const char* rest = text + consumed;
    if (*rest == 'T') {
        int n = 0;
        if (std::sscanf(rest, "T%2d:%2d:%2d%n", &r.hour, &r.minute, &r.second, &n) != 3) return false;
        rest += n;
        if (*rest == '.') {
            if (std::sscanf(rest, ".%3d%n", &r.millisecond, &n) != 1) return false;
            rest += n;
        }
    }
    if (*rest != '\0') return false;
    // The month is checked before daysInMonth() uses it as an array index. 2015-02-29 fails here,
    // 2016-02-29 passes.
    if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > daysInMonth(r.year, r.month)) return false;
    if (r.hour < 0 || r.hour > 23 || r.minute < 0 || r.minute > 59 || r.second < 0 || r.second > 59) return false;
    if (r.millisecond < 0 || r.millisecond > 999) return false;
    // Written only after every check, so a failed parse leaves the caller's value as it was.
    out = r;
    return true;
}

}  // namespace platform
