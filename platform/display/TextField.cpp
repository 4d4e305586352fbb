#include "platform/display/TextField.h"

#include "platform/core/Trace.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Painter.h"
#include "platform/display/Texture.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

struct Placed {
    const BitmapChar* glyph;
    float x;  // pen position in font units
    int line;
};

} // namespace

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize,
                     std::uint32_t color)
    : _text(std::move(text)),
      _fontName(std::move(fontName)),
      _fontSize(fontSize),
      _color(color & 0xFFFFFF),
      _boxWidth(width),
      _boxHeight(height) {}

void TextField::setText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void TextField::setFontName(std::string name) {
    if (name == _fontName) return;
    _fontName = std::move(name);
    _missingFontTraced = false;
    _dirty = true;
}

void TextField::setFontSize(float size) {
    _fontSize = size;
    _dirty = true;
}

void TextField::setHAlign(HAlign align) {
    _hAlign = align;
    _dirty = true;
}

void TextField::setVAlign(VAlign align) {
    _vAlign = align;
    _dirty = true;
}

void TextField::setAutoScale(bool on) {
    _autoScale = on;
    _dirty = true;
}

void TextField::setKerning(bool on) {
    _kerning = on;
    _dirty = true;
}

void TextField::setBoxSize(float width, float height) {
    _boxWidth = width;
    _boxHeight = height;
    _dirty = true;
}

const std::vector<TextField::Glyph>& TextField::glyphs() {
    layout();
    return _glyphs;
}

float TextField::layoutFontSize() {
    layout();
    return _layoutFontSize;
}

int TextField::numLines() {
    layout();
    return _numLines;
}

Rectangle TextField::textBounds() {
    layout();
    if (_glyphs.empty()) return {_boxWidth / 2.0f, _boxHeight / 2.0f, 0.0f, 0.0f};
    Rectangle bounds = _glyphs.front().rect;
    for (const Glyph& g : _glyphs) bounds = bounds.united(g.rect);
    return bounds;
}

void TextField::layout() {
    // A font registered (or replaced) after the field was made takes effect on the next draw.
    std::shared_ptr<BitmapFont> font = BitmapFont::find(_fontName);
    if (font != _font) {
        _font = std::move(font);
        _dirty = true;
    }
    if (!_dirty) return;
    _dirty = false;
    _glyphs.clear();
    _numLines = 0;
    _layoutFontSize = _fontSize;
    if (!_font) {
        if (!_missingFontTraced) traceValues("TextField: no bitmap font named", _fontName);
        _missingFontTraced = true;
        _dirty = true;  // try again once the font is there
        return;
    }
    if (_font->size() <= 0.0f || _font->lineHeight() <= 0.0f) return;
    float size = _fontSize > 0.0f ? _fontSize : _font->size();
    if (_autoScale) {
        while (size > 1.0f && !layoutAt(*_font, size, true)) size -= 1.0f;
        if (size <= 1.0f) layoutAt(*_font, 1.0f, false);
    } else {
        layoutAt(*_font, size, false);
    }
}

bool TextField::layoutAt(const BitmapFont& font, float fontSize, bool mustFit) {
    _glyphs.clear();
    _numLines = 0;
    _layoutFontSize = fontSize;
    const float scale = fontSize / font.size();
    const float boxW = _boxWidth / scale, boxH = _boxHeight / scale;
    const float lineHeight = font.lineHeight();
    const std::u32string text = decodeUtf8(_text);
    const BitmapChar* space = font.getChar(U' ');
    const float spaceAdvance = space ? space->xAdvance : font.size() / 4.0f;

    std::vector<Placed> placed;
    placed.reserve(text.size());
    int line = 0;
    float penX = 0.0f;
    float pendingSpace = 0.0f;
    bool lineHasWord = false;
    char32_t previous = 0;  // for kerning; 0 at the start of a line
    int missing = 0;
    bool overflowX = false;

    auto kern = [&](char32_t a, char32_t b) { return _kerning && a ? font.kerning(a, b) : 0.0f; };
    // Right edge of a word set at startX after `before`, in font units.
    auto measure = [&](std::size_t from, std::size_t to, float startX, char32_t before) {
        float x = startX, right = startX;
        for (std::size_t k = from; k < to; ++k) {
            const BitmapChar* g = font.getChar(text[k]);
            if (!g) continue;
            x += kern(before, text[k]);
            if (g->width > 0.0f) right = std::max(right, x + g->xOffset + g->width);
            x += g->xAdvance;
            before = text[k];
        }
        return right;
    };
    auto newLine = [&] {
        ++line;
        penX = 0.0f;
        pendingSpace = 0.0f;
        lineHasWord = false;
        previous = 0;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (isBreak(c)) {
            // "\r\n" is one break.
            i += (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ? 2 : 1;
            newLine();
            continue;
        }
        if (isSpace(c)) {
            pendingSpace += kern(previous, U' ') + spaceAdvance;
            previous = U' ';
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isSpace(text[end]) && !isBreak(text[end])) ++end;

        float startX = penX + pendingSpace;
        if (lineHasWord && measure(i, end, startX, previous) > boxW) {
            // Wrap at the space before the word; the space itself is dropped.
            newLine();
            startX = 0.0f;
        }
        // A word wider than a whole line is broken between letters.
        const bool split = measure(i, end, startX, previous) > boxW;
        float x = startX;
        for (std::size_t k = i; k < end; ++k) {
            const BitmapChar* g = font.getChar(text[k]);
            if (!g) {
                ++missing;
                continue;
            }
            x += kern(previous, text[k]);
            if (split && x > 0.0f && x + g->xOffset + g->width > boxW) {
                newLine();
                x = 0.0f;
            }
            placed.push_back({g, x, line});
            if (g->width > 0.0f && x + g->xOffset + g->width > boxW) overflowX = true;
            x += g->xAdvance;
            previous = text[k];
        }
        penX = x;
        pendingSpace = 0.0f;
        lineHasWord = true;
        i = end;
    }
    const int lines = text.empty() ? 0 : line + 1;
    const bool fits = !overflowX && static_cast<float>(lines) * lineHeight <= boxH;
    if (mustFit && !fits) return false;
    if (missing > 0) traceValues("TextField:", missing, "characters not in font", _fontName);

    // Lines below the box are cut, but the first always shows.
    int kept = lines;
    while (kept > 1 && static_cast<float>(kept) * lineHeight > boxH) --kept;
    _numLines = kept;

    std::vector<float> lineWidth(static_cast<std::size_t>(std::max(kept, 1)), 0.0f);
    for (const Placed& p : placed) {
        if (p.line < kept && p.glyph->width > 0.0f)
            lineWidth[p.line] = std::max(lineWidth[p.line], p.x + p.glyph->xOffset + p.glyph->width);
    }
    const float blockHeight = static_cast<float>(kept) * lineHeight;
    float top = 0.0f;
    if (_vAlign == VAlign::Center) top = (boxH - blockHeight) / 2.0f;
    else if (_vAlign == VAlign::Bottom) top = boxH - blockHeight;

    for (const Placed& p : placed) {
        if (p.line >= kept || !p.glyph->texture) continue;
        float left = 0.0f;
        if (_hAlign == HAlign::Center) left = (boxW - lineWidth[p.line]) / 2.0f;
        else if (_hAlign == HAlign::Right) left = boxW - lineWidth[p.line];
        const float gx = left + p.x + p.glyph->xOffset;
        const float gy = top + static_cast<float>(p.line) * lineHeight + p.glyph->yOffset;
        _glyphs.push_back({p.glyph->texture.get(),
                           {gx * scale, gy * scale, p.glyph->width * scale, p.glyph->height * scale}});
    }
    return true;
}

void TextField::render(Painter& painter) {
    layout();
    if (_glyphs.empty()) return;
    const VertexColor c = Painter::vertexColor(_color, painter.state().alpha);
    for (const Glyph& g : _glyphs) {
        SDL_Texture* sdl = g.texture->sdlTexture();
        if (!sdl) continue;
        // Every glyph is a sub-texture of the one page, so the painter keeps them in one batch.
        painter.appendRect(sdl, g.rect.left(), g.rect.top(), g.rect.right(), g.rect.bottom(), g.texture->uv(), c);
    }
}

} // namespace platform
