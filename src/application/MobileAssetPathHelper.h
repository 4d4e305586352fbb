#pragma once

#include <filesystem>

#include "application/framework/assets/AssetPathHelper.h"

// Resolves filled-in templates under the app's install directory, where the asset managers read from.
class MobileAssetPathHelper final : public AssetPathHelper {
public:
    MobileAssetPathHelper(double scaleFactor, std::filesystem::path installDirectory);

    // The install directory joined with path + asset after the "{0}" replacement; basePath is not used.
    std::filesystem::path addPath(const std::string& asset, const std::string& path = {}) const override;

    const std::filesystem::path appdir;
};
