/*
 * Writes each line to the sink or, without one, to stderr. One mutex covers both writing and
 * replacing the sink, so a sink must not call trace() itself.
 */
#include "platform/core/Trace.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex g_traceMutex;
TraceSink g_sink;
}  // namespace

void trace(std::string_view line) {
    std::lock_guard lock(g_traceMutex);
    if (g_sink) {
        g_sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

TraceSink setTraceSink(TraceSink sink) {
    std::lock_guard lock(g_traceMutex);
    TraceSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

}  // namespace platform
