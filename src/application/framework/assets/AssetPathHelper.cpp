/*
 * Joins path parts as plain text and replaces each "{0}" with the scale factor, with addAssetsPath
 * going through the virtual addPath so that an override applies to lists as well.
 */
#include "application/framework/assets/AssetPathHelper.h"

#include <cmath>
#include <sstream>

AssetPathHelper::AssetPathHelper(double scaleFactor) : scaleFactor(scaleFactor) {}

std::filesystem::path AssetPathHelper::addPath(const std::string& asset, const std::string& path) const {
    // No separator is inserted, so basePath and path have to end in their own slash. The mark may
    // stand in any of the three parts.
    return fillTemplate(basePath + path + asset, scaleFactor);
}

std::vector<std::filesystem::path> AssetPathHelper::addAssetsPath(const std::vector<std::string>& list,
                                                                  const std::string& path) const {
    std::vector<std::filesystem::path> paths;
    paths.reserve(list.size());
    for (const std::string& asset : list) paths.push_back(addPath(asset, path));
    return paths;
}

std::string AssetPathHelper::scaleText(double scaleFactor) {
    // 2.0 gives "2", while 1.5 goes through the stream. Infinity and NaN must not reach the cast,
    // which is undefined for them.
    if (std::isfinite(scaleFactor) && scaleFactor == std::floor(scaleFactor))
        return std::to_string(static_cast<long long>(scaleFactor));
    std::ostringstream out;
    out << scaleFactor;
    return out.str();
}

std::string AssetPathHelper::fillTemplate(const std::string& pathTemplate, double scaleFactor) {
    static const std::string MARK = "{0}";
    const std::string scale = scaleText(scaleFactor);
    std::string out;
    out.reserve(pathTemplate.size());
    std::size_t from = 0;
    for (std::size_t at = pathTemplate.find(MARK); at != std::string::npos; at = pathTemplate.find(MARK, from)) {
        out.append(pathTemplate, from, at - from);
        out += scale;
        // The search resumes behind the mark, so inserted text is not scanned again.
        from = at + MARK.size();
    }
    out.append(pathTemplate, from, std::string::npos);
    return out;
}
