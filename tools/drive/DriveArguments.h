#pragma once

#include <optional>
#include <string>
#include <vector>

#include "application/setup/LaunchOptions.h"

namespace drive {

// The driver's command line: the launch options and the script to run.
struct DriveArguments final {
    LaunchOptions options;
    std::string script;  // the commands, from --steps or the --script file
    bool help = false;
    bool calendarVariant = false;  // --calendar variant: the second calendar stands for "CalendarState"
    // A shown window whose frames run in real time, instead of the headless stepped host.
    bool window = false;
    // "double" or "none"; unset: the double headless, the desktop's real web views in a window.
    std::optional<std::string> webview;
    std::vector<std::string> errors;  // one line per unusable argument
    bool ok() const { return errors.empty(); }

    static DriveArguments parse(const std::vector<std::string>& args);
    static const char* usage();
};

}  // namespace drive
