/*
 * Resolves asset templates to paths under one fixed directory.
 */
#include "application/MobileAssetPathHelper.h"

#include <utility>

MobileAssetPathHelper::MobileAssetPathHelper(double scaleFactor, std::filesystem::path installDirectory)
    : AssetPathHelper(scaleFactor), appdir(std::move(installDirectory)) {}

std::filesystem::path MobileAssetPathHelper::addPath(const std::string& asset, const std::string& path) const {
    // The filled-in text should be relative: operator/ drops appdir before an absolute path.
    return appdir / fillTemplate(path + asset, scaleFactor);
}
