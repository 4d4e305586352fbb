/*
 * Picks percentiles out of the recorded frame times and formats them, with the frame count, as one
 * line.
 */
#include "platform/host/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

double FrameStats::percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0.0;
    auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(samples.size())));
    // For p 99 and 150 samples, 148.5 rounds up to rank 149, index 148.
    std::size_t index = std::clamp<std::size_t>(rank, 1, samples.size()) - 1;
    // Reorders only the by-value copy, so the recorded order stays.
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

std::string FrameStats::summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "frames %d update_ms p50 %.3f p99 %.3f render_ms p50 %.3f p99 %.3f", frames(),
                  updatePercentile(50), updatePercentile(99), renderPercentile(50), renderPercentile(99));
    return line;
}

}  // namespace platform
