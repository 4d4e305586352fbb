#pragma once

#include <string>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Manifest.h"

namespace assetpack {

// A particle description in the designer's XML format, naming its texture file (written beside it).
std::string particleXml(const ParticleEntry& desc, const std::string& textureFile);

// The soft white star the descriptions name; systems tint it gold through their colours.
Canvas particleTexture(int size = 32);

}  // namespace assetpack
