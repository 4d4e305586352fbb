#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetpack/Canvas.h"

namespace assetpack {

// Encoders write no time stamps or other varying chunks, so the same canvas gives the same bytes.
std::vector<std::uint8_t> encodePng(const Canvas& canvas);
// Alpha is dropped: flatten the canvas first.
std::vector<std::uint8_t> encodeJpeg(const Canvas& canvas, int quality = 88);

}  // namespace assetpack
