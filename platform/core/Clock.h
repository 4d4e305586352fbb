#pragma once

#include <cstdint>

namespace platform {

// Local calendar time, as the device shows it.
struct LocalDateTime final {
    int year = 2015;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The only way the game reads the wall clock, so tests and the driver can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime localNow() const = 0;
    // Milliseconds since an arbitrary start, never decreasing.
    virtual std::int64_t milliseconds() const = 0;
};

// The real clock.
class SystemClock final : public Clock {
public:
    LocalDateTime localNow() const override;
    std::int64_t milliseconds() const override;
};

// A clock that starts at a given local time and moves only when advanced (the driver steps it per frame).
class ManualClock final : public Clock {
public:
    explicit ManualClock(LocalDateTime start = {}) : _start(start) {}
    LocalDateTime localNow() const override;
    std::int64_t milliseconds() const override { return _elapsedMs; }
    void advance(double seconds);
    void set(LocalDateTime start) {
        _start = start;
        _elapsedMs = 0;
        _fractionMs = 0.0;
    }

private:
    LocalDateTime _start;
    std::int64_t _elapsedMs = 0;
    double _fractionMs = 0.0;
};

// Parses "YYYY-MM-DD[THH:MM:SS[.mmm]]"; returns false on anything else or an impossible date.
bool parseLocalDateTime(const char* text, LocalDateTime& out);

}  // namespace platform
