#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace assetpack {

struct Rgb final {
    std::uint8_t r = 0, g = 0, b = 0;

    bool operator==(const Rgb&) const = default;
};

// FNV-1a: stable across runs and machines, unlike std::hash.
std::uint64_t hashName(std::string_view text);

// "#RRGGBB" or "RRGGBB"; nothing for anything else.
std::optional<Rgb> parseColour(std::string_view text);

// A saturated, mid-bright colour picked from the name, so neighbours in a screenshot differ.
Rgb colourFromName(std::string_view name);

Rgb mix(Rgb a, Rgb b, double t);
Rgb darker(Rgb c, double amount);
Rgb lighter(Rgb c, double amount);
// Relative luminance 0..1, to choose dark or light text.
double luminance(Rgb c);

}  // namespace assetpack
