#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetpack/Canvas.h"

namespace assetpack {

// Encoders write no time stamps or other varying chunks, so the same canvas gives the same bytes.
// Pictures of 1 MiB or more decoded are written in bands (encodeBandedPng), which read the same anywhere.
std::vector<std::uint8_t> encodePng(const Canvas& canvas);
// A standard PNG whose deflate stream starts afresh every bandRows rows, with the chunk that says where.
std::vector<std::uint8_t> encodeBandedPng(const Canvas& canvas, int bandRows);
// Alpha is dropped: flatten the canvas first.
std::vector<std::uint8_t> encodeJpeg(const Canvas& canvas, int quality = 88);

}  // namespace assetpack
