#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Turns a path template, where "{0}" stands for the asset scale factor, into a loadable path:
// "textures/main/{0}x/new_main.png" at scale 2 is "textures/main/2x/new_main.png".
class AssetPathHelper {
public:
    explicit AssetPathHelper(double scaleFactor = 1.0);
    virtual ~AssetPathHelper() = default;

    // basePath + path + asset, with every "{0}" filled in. Callers pass a whole template as asset, or a file name
    // as asset and its folder template as path.
    virtual std::filesystem::path addPath(const std::string& asset, const std::string& path = {}) const;
    std::vector<std::filesystem::path> addAssetsPath(const std::vector<std::string>& list,
                                                     const std::string& path = {}) const;

    // "1", "2"; a fractional factor keeps its fraction ("1.5").
    static std::string scaleText(double scaleFactor);
    static std::string fillTemplate(const std::string& pathTemplate, double scaleFactor);

    double scaleFactor = 1.0;
    std::string basePath;
};
