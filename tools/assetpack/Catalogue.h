#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetpack {

struct UnitSize final {
    double w = 0, h = 0;
};

// One thing an "each" expands over: a catalogue row, a level, or a number. Fields are text because they fill
// placeholders and are compared with filters written in the manifest.
struct CatalogueItem final {
    std::map<std::string, std::string> fields;  // n, and for rows level, id, uid, type, inGame
    std::optional<UnitSize> furnitureSize;
    std::optional<double> zHeightOffset;
};

// The game's catalogue and shared size table as the generator sees them, so the pack holds a picture of the
// right size for every item the game can ask for.
class Catalogue final {
public:
    static const Catalogue& instance();

    // "furniture", "clothes" or "levels"; empty when the game's data header is not there.
    const std::vector<CatalogueItem>& rows(const std::string& source) const;
    std::optional<UnitSize> namedSize(const std::string& name) const;
    std::optional<UnitSize> windowSize(int id) const;
    // x, y, w, h of a window picture's glass, in units from its top-left corner.
    std::optional<std::array<double, 4>> windowGlass(int id) const;

private:
    Catalogue();

    std::vector<CatalogueItem> _furniture;
    std::vector<CatalogueItem> _clothes;
    std::vector<CatalogueItem> _levels;
};

}  // namespace assetpack
