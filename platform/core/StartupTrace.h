#pragma once

#include <string_view>

namespace platform {

// The cold start's timeline: with DUVA_STARTUP_TRACE set in the environment, each mark traces one line
// "startup MS WHAT", MS being milliseconds since the process began (exec, so dynamic linking is counted).
// Without it a mark costs one test of a flag.
void startupMark(std::string_view what);
bool startupTraceOn();

}  // namespace platform
