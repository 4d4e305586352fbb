#pragma once

#include "application/setup/LaunchOptions.h"

#include <string>
#include <vector>

namespace drive {

// The driver's command line: the launch options and the script to run.
struct DriveArguments final {
    LaunchOptions options;
    std::string script;                  // the commands, from --steps or the --script file
    bool help = false;
    bool calendarVariant = false;        // --calendar variant: the second calendar stands for "CalendarState"
    std::vector<std::string> errors;     // one line per unusable argument
    bool ok() const { return errors.empty(); }

    static DriveArguments parse(const std::vector<std::string>& args);
    static const char* usage();
};

} // namespace drive
