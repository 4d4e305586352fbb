/*
 * Turns the text of a .fnt file into a BitmapFont, keeps fonts under names, and decodes UTF-8 into
 * code points of the type getChar takes. Parsing runs in two steps: FntRecords splits the text
 * into lines and reads them through FntLine as whole font pixels, then BitmapFont::parse
 * multiplies these by one unit factor and cuts the glyph textures out of the page. The factor
 * depends on the common line, so scaling waits until the whole text has been read. Registering,
 * unregistering and finding fonts share one map.
 */
#include "platform/display/BitmapFont.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/display/Texture.h"

namespace platform {

namespace {

// key=value pairs of one .fnt line; values may be quoted and then hold spaces.
class FntLine {
public:
    // The tag and the pairs are views into the given line, so an FntLine must not outlive that
    // text.
    explicit FntLine(std::string_view line) {
        std::size_t i = 0;
        auto skipSpace = [&] {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        };
        skipSpace();
        const std::size_t tagStart = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        _tag = line.substr(tagStart, i - tagStart);
        while (i < line.size()) {
            skipSpace();
            const std::size_t keyStart = i;
            while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
            std::string_view key = line.substr(keyStart, i - keyStart);
            // A word without an equals sign is dropped. The scan has already stopped behind it, so
            // the loop still moves forward.
            if (i >= line.size() || line[i] != '=') continue;
            ++i;
            std::string_view value;
            if (i < line.size() && line[i] == '"') {
                const std::size_t end = line.find('"', i + 1);
                // A quote that is never closed takes the rest of the line as its value.
                const std::size_t stop = end == std::string_view::npos ? line.size() : end;
                value = line.substr(i + 1, stop - i - 1);
                i = stop == line.size() ? stop : stop + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
            if (!key.empty()) _pairs.emplace_back(key, value);
        }
    }

    std::string_view tag() const { return _tag; }

    // When a key occurs twice on a line, the first pair wins.
    std::optional<std::string_view> text(std::string_view key) const {
        for (const auto& [k, v] : _pairs)
            if (k == key) return v;
        return std::nullopt;
    }

    // nullopt when absent or not a whole number.
    std::optional<long> number(std::string_view key) const {
        auto value = text(key);
        if (!value || value->empty()) return std::nullopt;
        long out = 0;
        const char* first = value->data();
        const char* last = first + value->size();
        // from_chars accepts a minus sign but no plus, so a leading plus is stepped over first.
        if (*first == '+') ++first;
        auto [end, error] = std::from_chars(first, last, out);
        // Comparing end with last rejects values with a tail: 12px or 1.5 would otherwise pass as
        // 12 or 1.
        if (error != std::errc() || end != last) return std::nullopt;
        return out;
    }

private:
    std::string_view _tag;
    std::vector<std::pair<std::string_view, std::string_view>> _pairs;
};

std::uint64_t pairKey(char32_t first, char32_t second) {
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. Order
    // counts: 65 then 86 gives a different key from 86 then 65, so each direction of a pair has
    // its own amount.
    return (static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second);
}

std::map<std::string, std::shared_ptr<BitmapFont>>& registry() {
    // Built on first use, so a font can be registered even while other static objects are still
    // being initialised.
    static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    return fonts;
}

// The lines of a .fnt file as read, in font pixels, before they are scaled to the page.
struct FntRecords {
    struct Char {
        long id, x, y, width, height, xOffset, yOffset, xAdvance;
    };
    struct Kerning {
        long first, second, amount;
    };
    std::string face;
    // Zero in size or scaleW stands for "not given": parse then takes lineHeight for the size and
    // the page's own scale for the unit.
    long size = 0, lineHeight = 0, base = 0, scaleW = 0;
    bool hasCommon = false;
    int skipped = 0;
    std::vector<Char> chars;
    std::vector<Kerning> kernings;

    explicit FntRecords(std::string_view fnt) {
        std::size_t start = 0;
        // Text that ends in a newline yields one more, empty line. Its empty tag is accepted by
        // read, so it does not count as skipped.
        while (start <= fnt.size()) {
            std::size_t end = fnt.find('\n', start);
            if (end == std::string_view::npos) end = fnt.size();
            std::string_view text = fnt.substr(start, end - start);
            if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
            start = end + 1;
            if (!read(FntLine(text))) ++skipped;
        }
    }

    // False for a malformed line of a known tag.
    bool read(const FntLine& line) {
        if (line.tag() == "info") {
            // Copied, since the view points into text that belongs to the caller of parse.
            if (auto text = line.text("face")) face = std::string(*text);
            // Some generators write a negative size to mean "cell height"; the magnitude is what counts.
            const long value = line.number("size").value_or(0);
            // The magnitude of LONG_MIN does not fit in a long, so that value counts as no size.
            size = value == LONG_MIN ? 0 : std::labs(value);
        } else if (line.tag() == "common") {
            auto lh = line.number("lineHeight");
            // hasCommon stays unset here, so a font whose only common line lacks a lineHeight is
            // refused by parse.
            if (!lh) return false;
            hasCommon = true;
            lineHeight = *lh;
            base = line.number("base").value_or(*lh);
            scaleW = line.number("scaleW").value_or(0);
        } else if (line.tag() == "char") {
            auto id = line.number("id"), x = line.number("x"), y = line.number("y"), w = line.number("width"),
                 h = line.number("height"), advance = line.number("xadvance");
            // Only the one page given is known; glyphs of other pages would draw the wrong pixels.
            if (!id || *id < 0 || !x || !y || !w || !h || *w < 0 || *h < 0 || !advance ||
                line.number("page").value_or(0) != 0)
                return false;
            chars.push_back({*id, *x, *y, *w, *h, line.number("xoffset").value_or(0),
                             line.number("yoffset").value_or(0), *advance});
        } else if (line.tag() == "kerning") {
            auto first = line.number("first"), second = line.number("second"), amount = line.number("amount");
            if (!first || !second || !amount) return false;
            kernings.push_back({*first, *second, *amount});
        }
        // Tags not handled above, such as page and chars, also end here and are passed over
        // without counting as malformed.
        return true;
    }
};

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::parse(std::string_view fnt, std::shared_ptr<Texture> page) {
    const FntRecords records(fnt);
    if (!records.hasCommon || records.chars.empty()) {
        traceValues("BitmapFont: not a font file:", records.hasCommon ? "no glyphs" : "no common line");
        return nullptr;
    }
    // Malformed lines cost only their own glyph or pair; the font is still built from the rest.
    if (records.skipped > 0) traceValues("BitmapFont:", records.face, "skipped", records.skipped, "malformed lines");

    auto font = std::make_shared<BitmapFont>(Token{});
    font->_page = std::move(page);
    font->_face = records.face;
    // Units per font pixel: the page may be loaded at any texture scale.
    float unit = 1.0f;
    if (font->_page) {
        // With a nativeWidth() of 256 and a scaleW of 512 the unit is 0.5, so a lineHeight of 40
        // font pixels becomes 20. Without scaleW, a page scale of 2 gives the same 0.5.
        unit = records.scaleW > 0 ? font->_page->nativeWidth() / static_cast<float>(records.scaleW)
                                  : 1.0f / font->_page->scale();
    }
    font->_size = static_cast<float>(records.size > 0 ? records.size : records.lineHeight) * unit;
    font->_lineHeight = static_cast<float>(records.lineHeight) * unit;
    font->_baseline = static_cast<float>(records.base) * unit;

    for (const FntRecords::Char& c : records.chars) {
        BitmapChar glyph;
        glyph.id = static_cast<char32_t>(c.id);
        glyph.xOffset = static_cast<float>(c.xOffset) * unit;
        glyph.yOffset = static_cast<float>(c.yOffset) * unit;
        glyph.xAdvance = static_cast<float>(c.xAdvance) * unit;
        glyph.width = static_cast<float>(c.width) * unit;
        glyph.height = static_cast<float>(c.height) * unit;
        // A glyph without area, as a space often is, keeps a null texture even when there is a
        // page, but its xAdvance still counts.
        if (font->_page && c.width > 0 && c.height > 0) {
            glyph.texture =
                Texture::subTexture(font->_page, {static_cast<float>(c.x) * unit, static_cast<float>(c.y) * unit,
                                                  glyph.width, glyph.height});
        }
        // When an id occurs twice the later line wins, and numChars counts it once.
        font->_chars[glyph.id] = std::move(glyph);
    }
    for (const FntRecords::Kerning& k : records.kernings) {
        font->_kernings[pairKey(static_cast<char32_t>(k.first), static_cast<char32_t>(k.second))] =
            static_cast<float>(k.amount) * unit;
    }
    return font;
}

// The pointer leads into the font's own map, so it must not be used after the font is gone.
const BitmapChar* BitmapFont::getChar(char32_t id) const {
    auto it = _chars.find(id);
    return it == _chars.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    if (_kernings.empty()) return 0.0f;
    auto it = _kernings.find(pairKey(first, second));
    return it == _kernings.end() ? 0.0f : it->second;
}

void BitmapFont::registerFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    // A null font removes the name instead of being stored, so a null from find means that the
    // name is not registered.
    if (!font) {
        unregisterFont(name);
        return;
    }
    registry()[name] = std::move(font);
}

void BitmapFont::unregisterFont(const std::string& name) { registry().erase(name); }

// The caller gets a share in the font, which therefore stays usable after its name is unregistered
// or given to another font.
std::shared_ptr<BitmapFont> BitmapFont::find(const std::string& name) {
    auto& fonts = registry();
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second;
}

std::u32string decodeUtf8(std::string_view text) {
    constexpr char32_t BAD = 0xFFFD;
    std::u32string out;
    // Every code point written uses up at least one byte, so the byte count is enough room and the
    // string never grows again.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            // Reached by a continuation byte with no lead before it, and by lead values from 0xF8
            // up.
            out.push_back(BAD);
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(BAD);  // cut off at the end
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 << 6 | 0x29 gives
            // 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr char32_t MIN[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < MIN[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(BAD);
            // Only the lead byte is given up, so a good character inside the broken sequence
            // survives: E2 82 41 gives two replacement characters and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace platform
