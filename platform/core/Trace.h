#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

// The game's debug trace: one line per call, no levels, no file. Goes to stderr unless a sink is set.
using TraceSink = std::function<void(std::string_view line)>;

void trace(std::string_view line);
// Replaces the sink (tests capture lines); an empty function restores stderr. Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);

// trace("Asset missing:", name, 3) joins its arguments with spaces.
template <typename... Args>
void traceValues(const Args&... args) {
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : " ") << args, first = false), ...);
    trace(out.str());
}

}  // namespace platform
