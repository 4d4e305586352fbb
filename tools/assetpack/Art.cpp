/*
 * Turns an art string into a drawing: it is split at whitespace, the first word looks up a
 * function in a table built once, and the rest become that function's arguments. knownArt() makes
 * the same lookup without drawing, so a caller can test a name that paintArt() would reject with
 * an exception.
 */
#include "tools/assetpack/Art.h"

#include <sstream>
#include <stdexcept>

#include "tools/assetpack/ArtKit.h"

namespace assetpack {

namespace {

const ArtTable& table() {
    static const ArtTable TABLE = [] {
        ArtTable t;
        addSceneryArt(t);
        addInterfaceArt(t);
        addMaterialArt(t);
        addAvatarArt(t);
        return t;
    }();
    return TABLE;
}

std::vector<std::string> words(const std::string& art) {
    std::istringstream in(art);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

}  // namespace

const std::string& ArtCall::word(std::size_t i) const {
    static const std::string NONE;
    return i < args.size() ? args[i] : NONE;
}

// A missing argument gives the fallback; one that is not a number makes std::stoi throw.
int ArtCall::number(std::size_t i, int fallback) const { return i < args.size() ? std::stoi(args[i]) : fallback; }

Rgb rgb(unsigned hex) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex)};
}

bool knownArt(const std::string& art) {
    const auto parts = words(art);
    return !parts.empty() && table().count(parts[0]);
}

void paintArt(Canvas& canvas, PixelRect area, const Paint& paint, double scale) {
    auto parts = words(paint.art);
    if (parts.empty() || !table().count(parts[0])) throw std::runtime_error("unknown art \"" + paint.art + "\"");
    Pen pen(canvas, area, scale);
    const ArtFunction draw = table().at(parts[0]);
    // Drops the name, so argument 0 is the word after it: "house 5" gives number(0) as 5.
    parts.erase(parts.begin());
    ArtCall call{pen, std::move(parts), paint};
    draw(call);
}

}  // namespace assetpack
