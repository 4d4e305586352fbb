#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetpack/GlyphPainter.h"
#include "tools/assetpack/Manifest.h"
#include "tools/assetpack/TextRenderer.h"

namespace assetpack {

inline constexpr int MAX_ATLAS_SIDE = 2048;
inline constexpr int ATLAS_PADDING = 2;

struct PackOptions final {
    std::filesystem::path outDir;
    int threads = 8;
    std::string fontPath = LABEL_FONT;
    std::string pictureFontPath = PICTURE_FONT;
    // Writes every placeholder's asset name on it, for finding a picture on screen while debugging.
    bool names = ASSETPACK_NAMES != 0;
};

struct PackResult final {
    std::vector<std::string> files;  // relative to outDir, sorted
    std::uintmax_t bytes = 0;
};

// Writes every file of the manifest under outDir, one file (or atlas pair) per task on up to options.threads
// threads. Files a previous run wrote that the manifest no longer names are removed; nothing else is touched.
// Throws std::runtime_error on a manifest fault or an atlas that does not fit MAX_ATLAS_SIDE squared.
PackResult generatePack(const Manifest& manifest, const PackOptions& options);

}  // namespace assetpack
