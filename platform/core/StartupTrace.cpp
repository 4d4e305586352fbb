#include "platform/core/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>

#include "platform/core/Trace.h"

namespace platform {

namespace {

double bootMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The process's start in milliseconds since boot, from field 22 of /proc/self/stat (clock ticks); the command
// name in field 2 may hold blanks, so the fields are counted from its closing parenthesis.
double processStartMilliseconds() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return bootMilliseconds();
    std::istringstream fields(stat.substr(close + 2));
    std::string skipped;
    int field = 3;
    while (field < 22 && fields >> skipped) ++field;
    unsigned long long ticks = 0;
    if (field != 22 || !(fields >> ticks)) return bootMilliseconds();
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Timeline {
    bool on = std::getenv("DUVA_STARTUP_TRACE") != nullptr;
    double origin = on ? processStartMilliseconds() : 0.0;
};

const Timeline& timeline() {
    static const Timeline line;
    return line;
}

}  // namespace

bool startupTraceOn() { return timeline().on; }

void startupMark(std::string_view what) {
    const Timeline& line = timeline();
    if (!line.on) return;
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", bootMilliseconds() - line.origin);
    traceValues("startup", ms, what);
}

}  // namespace platform
