// The asset manifest: any bytes give a manifest or a std::runtime_error naming the fault, nothing else.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tools/assetpack/Manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        assetpack::Manifest::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const std::runtime_error&) {}
    return 0;
}
