/*
 * Derives repeatable colours from names and does the arithmetic on 8-bit RGB that the painters
 * need. A name is hashed, separate parts of the hash choose hue, saturation and value, and fromHsv
 * turns those into bytes. Shading goes through mix, with black or white as the far end. The
 * functions share no state.
 */
#include "tools/assetpack/Colour.h"

#include <algorithm>
#include <cmath>

namespace assetpack {

std::uint64_t hashName(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    // Read as unsigned char, so bytes above 0x7F hash alike whether or not plain char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::optional<Rgb> parseColour(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    // Six digits fill 24 bits and the casts keep the low byte: 1A2B3C gives 0x1A, 0x2B and 0x3C.
    return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
}

static Rgb fromHsv(double h, double s, double v) {
    const double c = v * s;
    const double hp = std::fmod(h, 360.0) / 60.0;
    // The second-strongest channel rises and falls within each 60-degree sector. Hue 90 gives hp
    // 1.5 and x = c / 2, so case 1 yields half red and full green.
    const double x = c * (1.0 - std::fabs(std::fmod(hp, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    // Lifts the channels so that the strongest equals v, as c + m = v.
    const double m = v - c;
    auto channel = [m](double value) { return static_cast<std::uint8_t>(std::lround((value + m) * 255.0)); };
    return {channel(r), channel(g), channel(b)};
}

Rgb colourFromName(std::string_view name) {
    const std::uint64_t h = hashName(name);
    // Golden-ratio steps over the hue circle spread similar names apart.
    const double hue = std::fmod(static_cast<double>(h % 100003) * 137.50776, 360.0);
    // Saturation runs from 0.45 to just under 0.80 and value from 0.62 to just under 0.92, so no
    // name gives a grey or near-black colour.
    const double saturation = 0.45 + static_cast<double>((h >> 20) % 100) / 100.0 * 0.35;
    const double value = 0.62 + static_cast<double>((h >> 40) % 100) / 100.0 * 0.30;
    return fromHsv(hue, saturation, value);
}

// t = 0 gives a and t = 1 gives b: from 100 to 200 at 0.25 gives 125. Values of t outside that
// range extrapolate and are clamped to a byte.
Rgb mix(Rgb a, Rgb b, double t) {
    auto channel = [t](int x, int y) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(x + (y - x) * t), 0L, 255L));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

Rgb darker(Rgb c, double amount) { return mix(c, Rgb{0, 0, 0}, amount); }

Rgb lighter(Rgb c, double amount) { return mix(c, Rgb{255, 255, 255}, amount); }

double luminance(Rgb c) {
    // Undoes the sRGB curve first, since the channel weights apply to linear light.
    auto linear = [](std::uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace assetpack
