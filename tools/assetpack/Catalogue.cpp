/*
 * Turns the game's compiled-in tables into text-keyed items and size lookups. The singleton builds
 * three lists in its constructor, and rows() then hands them out by source name. The two
 * __has_include checks decide what gets compiled in: without the row tables, furniture and clothes
 * stay empty, and without the size tables, each size lookup returns nothing. The size lookups read
 * their table at call time and keep no state here.
 */
#include "tools/assetpack/Catalogue.h"

#if __has_include("src/application/data/CatalogueRows.h")
#include "src/application/data/CatalogueRows.h"
#define ASSETPACK_HAS_ROWS 1
#endif
#if __has_include("src/application/data/AssetSizes.h")
#include "src/application/data/AssetSizes.h"
#define ASSETPACK_HAS_SIZES 1
#endif

#include <sstream>
#include <string>

namespace assetpack {

namespace {

std::string text(bool value) { return value ? "true" : "false"; }

// Stream formatting drops trailing zeros, so 0.5 becomes "0.5" and 2.0 becomes "2", where
// std::to_string would give "0.500000". Manifest filters compare against this text.
std::string text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

const Catalogue& Catalogue::instance() {
    // Built on the first call and kept until the program ends, so references from rows() stay
    // valid between calls.
    static const Catalogue catalogue;
    return catalogue;
}

Catalogue::Catalogue() {
    // Levels 0 to 24 are listed even without the row tables; those tables add just the year field.
    for (int level = 0; level < 25; ++level)
        _levels.push_back(
            {{{"n", std::to_string(level)}, {"level", std::to_string(level)}}, std::nullopt, std::nullopt});
#ifdef ASSETPACK_HAS_ROWS
    for (std::size_t level = 0; level < _levels.size(); ++level)
        _levels[level].fields["year"] = std::to_string(CatalogueRows::LEVELS[level].year);
    // A row's {n} is its uid, as in the game's catalogue.
    for (const auto& row : CatalogueRows::FURNITURE) {
        CatalogueItem item;
        item.fields = {{"from", "furniture"},
                       {"n", std::to_string(row.uid)},
                       {"uid", std::to_string(row.uid)},
                       {"level", std::to_string(row.level)},
                       {"id", std::to_string(row.id)},
                       {"type", row.type},
                       {"inGame", text(row.inGame)},
                       {"zHeightOffset", text(row.zHeightOffset)}};
        item.zHeightOffset = row.zHeightOffset;
#ifdef ASSETPACK_HAS_SIZES
        const auto& size = AssetSizes::FURNITURE.at(static_cast<std::size_t>(row.uid));
        // The size entry is found by uid, but it is taken only if its level and id agree with the
        // row. On a mismatch furnitureSize stays empty, so a picture does not get another item's
        // size.
        if (size.level == row.level && size.id == row.id) item.furnitureSize = UnitSize{size.w, size.h};
#endif
        _furniture.push_back(std::move(item));
    }
    for (const auto& row : CatalogueRows::CLOTHES)
        _clothes.push_back({{{"from", "clothes"},
                             {"n", std::to_string(row.uid)},
                             {"uid", std::to_string(row.uid)},
                             {"level", std::to_string(row.level)},
                             {"id", std::to_string(row.id)},
                             {"type", std::to_string(row.type)},
                             {"inGame", text(row.inGame)}},
                            std::nullopt,
                            std::nullopt});
#endif
}

const std::vector<CatalogueItem>& Catalogue::rows(const std::string& source) const {
    // Static because a reference to it is returned for an unknown source name.
    static const std::vector<CatalogueItem> NONE;
    if (source == "furniture") return _furniture;
    if (source == "clothes") return _clothes;
    if (source == "levels") return _levels;
    return NONE;
}

std::optional<UnitSize> Catalogue::namedSize([[maybe_unused]] const std::string& name) const {
#ifdef ASSETPACK_HAS_SIZES
    if (const auto size = AssetSizes::namedSize(name)) return UnitSize{size->w, size->h};
#endif
    return std::nullopt;
}

std::optional<UnitSize> Catalogue::windowSize([[maybe_unused]] int id) const {
#ifdef ASSETPACK_HAS_SIZES
    const auto size = AssetSizes::window(id);
    // A width or height of zero or less counts as no size, so callers test the optional and not
    // the numbers.
    if (size.w > 0 && size.h > 0) return UnitSize{size.w, size.h};
#endif
    return std::nullopt;
}

std::optional<std::array<double, 4>> Catalogue::windowGlass([[maybe_unused]] int id) const {
#ifdef ASSETPACK_HAS_SIZES
    const auto glass = AssetSizes::windowGlass(id);
    if (glass.w > 0 && glass.h > 0) return std::array<double, 4>{glass.x, glass.y, glass.w, glass.h};
#endif
    return std::nullopt;
}

}  // namespace assetpack
