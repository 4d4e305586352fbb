#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

namespace packfiles {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The start of a file: enough for a picture's size.
inline std::vector<std::uint8_t> readHead(const fs::path& path, std::size_t bytes = 65536) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> head(bytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(bytes));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// The manifest the build generated the pack from: tools/assetpack/manifest, or the test one when that folder holds
// no JSON file.
inline std::vector<fs::path> buildManifest() {
    std::vector<fs::path> files;
    for (const char* folder : {"tools/assetpack/manifest", "tests/assetpack/fixture"}) {
        const fs::path dir = fs::path(DUVA_SOURCE_DIR) / folder;
        if (fs::is_directory(dir))
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().extension() == ".json") files.push_back(entry.path());
        if (!files.empty()) break;
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline fs::path fixture(const std::string& name) {
    return fs::path(DUVA_SOURCE_DIR) / "tests/assetpack/fixture" / name;
}

// Width and height from a PNG's header or a JPEG's frame marker; nothing for anything else.
inline std::optional<std::pair<int, int>> imageSize(const std::vector<std::uint8_t>& b) {
    auto be16 = [&](std::size_t i) { return b[i] << 8 | b[i + 1]; };
    auto be32 = [&](std::size_t i) { return static_cast<int>(b[i] << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3]); };
    if (b.size() > 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return std::pair{be32(16), be32(20)};
    if (b.size() > 4 && b[0] == 0xFF && b[1] == 0xD8) {
        for (std::size_t i = 2; i + 9 < b.size();) {
            if (b[i] != 0xFF) return std::nullopt;
            const int marker = b[i + 1];
            if (marker >= 0xC0 && marker <= 0xC2) return std::pair{be16(i + 7), be16(i + 5)};
            i += 2 + be16(i + 2);
        }
    }
    return std::nullopt;
}

using TempDir = testsupport::TempFolder;

}  // namespace packfiles
