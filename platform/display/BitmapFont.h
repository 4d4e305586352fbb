#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class Texture;

// One glyph of a bitmap font. Metrics in units of the page texture (font pixels / texture scale).
struct BitmapChar final {
    char32_t id = 0;
    std::shared_ptr<Texture> texture;  // the glyph's rectangle of the page; null without a page texture
    float xOffset = 0.0f;              // from the pen position to the glyph's left edge
    float yOffset = 0.0f;              // from the line's top to the glyph's top edge
    float xAdvance = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A bitmap font in the text form of .fnt files (info, common, page, chars, char, kerning lines) with its one
// page texture. Text fields find fonts by name in the registry.
class BitmapFont final {
public:
    // Parses fnt; page may be null (metrics only, nothing drawn). Returns null, with a trace, for text that
    // holds no "common" line or no glyph.
    static std::shared_ptr<BitmapFont> parse(std::string_view fnt, std::shared_ptr<Texture> page);

    // The face the file declares ("info face=...").
    const std::string& face() const { return _face; }
    // Native size, line height and baseline in units.
    float size() const { return _size; }
    float lineHeight() const { return _lineHeight; }
    float baseline() const { return _baseline; }
    const std::shared_ptr<Texture>& page() const { return _page; }
    int numChars() const { return static_cast<int>(_chars.size()); }

    // nullptr when the font has no such glyph.
    const BitmapChar* getChar(char32_t id) const;
    // Extra advance between two glyphs, in units (usually negative); 0 when the pair has none.
    float kerning(char32_t first, char32_t second) const;

    // The registry text fields look fonts up in. Registering under a taken name replaces that font.
    static void registerFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    static void unregisterFont(const std::string& name);
    // nullptr when no font has that name.
    static std::shared_ptr<BitmapFont> find(const std::string& name);

private:
    struct Token {
        explicit Token() = default;
    };

public:
    explicit BitmapFont(Token) {}

private:
    std::string _face;
    float _size = 0.0f;
    float _lineHeight = 0.0f;
    float _baseline = 0.0f;
    std::shared_ptr<Texture> _page;
    std::unordered_map<char32_t, BitmapChar> _chars;
    std::unordered_map<std::uint64_t, float> _kernings;  // key: first << 32 | second
};

// Code points of UTF-8 text; a malformed byte becomes U+FFFD, so bad text shows up instead of vanishing.
std::u32string decodeUtf8(std::string_view text);

}  // namespace platform
