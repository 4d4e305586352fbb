#pragma once

#include <string>
#include <vector>

namespace platform {

// Milliseconds spent per frame in logic (everything before drawing) and in drawing, for the p50/p99 line.
class FrameStats final {
public:
    void record(double updateMs, double renderMs) {
        _update.push_back(updateMs);
        _render.push_back(renderMs);
    }
    int frames() const { return static_cast<int>(_update.size()); }
    // Nearest-rank percentile (0 < p <= 100); 0 with no frames.
    static double percentile(std::vector<double> samples, double p);
    double updatePercentile(double p) const { return percentile(_update, p); }
    double renderPercentile(double p) const { return percentile(_render, p); }
    // "frames N update_ms p50 P p99 Q render_ms p50 P p99 Q"
    std::string summary() const;
    void clear() {
        _update.clear();
        _render.clear();
    }

private:
    std::vector<double> _update;
    std::vector<double> _render;
};

}  // namespace platform
