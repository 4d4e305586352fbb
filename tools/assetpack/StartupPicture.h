#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetpack/Manifest.h"
#include "tools/assetpack/TextRenderer.h"

namespace assetpack {

// The picture shown while the game starts: an evening sky over a row of little houses, named.
std::vector<std::uint8_t> startupJpeg(const StartupEntry& desc, TextRenderer& text);

// C++ source that declares and defines STARTUP_IMAGE and STARTUP_IMAGE_SIZE, needing no header.
std::string startupSource(const std::vector<std::uint8_t>& jpeg);

}  // namespace assetpack
