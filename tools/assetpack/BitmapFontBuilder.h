#pragma once

#include <string>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Manifest.h"

namespace assetpack {

struct BitmapFont final {
    std::string fnt;  // text format: info, common, page, chars, char..., kernings
    Canvas page;
};

// Rasterises printable ASCII, Latin-1 (so å ä ö Å Ä Ö are there whatever the manifest asks) and the entry's
// extra characters at its pixel size, white glyphs on transparent so text can be tinted. pageFile is what the
// .fnt names as its picture.
BitmapFont buildBitmapFont(const std::string& fontPath, const FontEntry& desc, const std::string& pageFile);

}  // namespace assetpack
