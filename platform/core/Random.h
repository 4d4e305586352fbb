#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The game's one uniform source in [0, 1). Injected so tests and the driver can seed or script it.
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed = std::random_device{}()) : _engine(seed) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(_engine); }
    void seed(std::uint64_t seed) { _engine.seed(seed); }

private:
    std::mt19937_64 _engine;
};

}  // namespace platform
