// Particle emitter files: any bytes give a configuration or none, never a crash.
#include <cstdint>
#include <string_view>

#include "platform/core/Trace.h"
#include "platform/display/ParticleConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setTraceSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ParticleConfig::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
