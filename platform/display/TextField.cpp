/*
 * Lays out text as glyph rectangles inside a box, using a bitmap font, and draws them. Setters
 * only mark the layout dirty; render and the queries call layout(), which looks up the font and
 * redoes the work when needed. layoutAt then tries one font size: LineBreaker sets the text in
 * font units, and the result is aligned and scaled to the field's units.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/Trace.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Painter.h"
#include "platform/display/Texture.h"

namespace platform {

namespace {

// Other Unicode spaces, such as the no-break space, count as letters and so hold a word together.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// A glyph before alignment: x leaves out the glyph's xOffset and the shift for centred or
// right-aligned lines, both added in layoutAt.
struct Placed {
    const BitmapChar* glyph;
    float x;  // pen position in font units
    int line;
};

// Sets text into lines no wider than the box, in font units: words wrap at spaces (the space is dropped), and a
// word wider than a whole line breaks between letters.
class LineBreaker {
public:
    // Font and text are kept as references and must outlive the breaker.
    LineBreaker(const BitmapFont& font, const std::u32string& text, float boxW, bool kerning)
        : _font(font), _text(text), _boxW(boxW), _kerning(kerning) {
        const BitmapChar* space = font.getChar(U' ');
        // A font of size 32 without a space glyph gets a space of 8.
        _spaceAdvance = space ? space->xAdvance : font.size() / 4.0f;
        placed.reserve(text.size());
    }

    void run() {
        std::size_t i = 0;
        while (i < _text.size()) {
            const char32_t c = _text[i];
            if (isBreak(c)) {
                // "\r\n" is one break.
                i += (c == U'\r' && i + 1 < _text.size() && _text[i + 1] == U'\n') ? 2 : 1;
                newLine();
                continue;
            }
            if (isSpace(c)) {
                // Spaces are only saved up here and spent when a word follows on the same line, so
                // trailing ones add no width. A tab counts as one space.
                _pendingSpace += kern(_previous, U' ') + _spaceAdvance;
                _previous = U' ';
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < _text.size() && !isSpace(_text[end]) && !isBreak(_text[end])) ++end;
            setWord(i, end);
            i = end;
        }
        // A trailing break counts as a line: "a\n" gives 2.
        lines = _text.empty() ? 0 : _line + 1;
    }

    std::vector<Placed> placed;
    int lines = 0;
    bool overflowX = false;
    int missing = 0;

private:
    float kern(char32_t a, char32_t b) const { return _kerning && a ? _font.kerning(a, b) : 0.0f; }

    // Right edge of a word set at startX after `before`, in font units.
    float measure(std::size_t from, std::size_t to, float startX, char32_t before) const {
        // Walks the pen as setWord does but changes nothing. It returns the edge of the visible
        // pixels, not of the last advance, so blank space after the final letter cannot force a
        // wrap.
        float x = startX, right = startX;
        for (std::size_t k = from; k < to; ++k) {
            const BitmapChar* g = _font.getChar(_text[k]);
            if (!g) continue;
            x += kern(before, _text[k]);
            if (g->width > 0.0f) right = std::max(right, x + g->xOffset + g->width);
            x += g->xAdvance;
            before = _text[k];
        }
        return right;
    }

    // Clearing the saved spaces is what drops them at a wrap, and clearing _previous stops kerning
    // across lines.
    void newLine() {
        ++_line;
        _penX = 0.0f;
        _pendingSpace = 0.0f;
        _lineHasWord = false;
        _previous = 0;
    }

    void setWord(std::size_t from, std::size_t to) {
        float startX = _penX + _pendingSpace;
        // With a box of 100, the pen at 70, a space of 5 and a word of 40, the edge would be 115,
        // so the word moves down. A line without a word does not wrap, or an overlong word would
        // leave an empty line above it.
        if (_lineHasWord && measure(from, to, startX, _previous) > _boxW) {
            newLine();
            startX = 0.0f;
        }
        // Measured again, as startX may have changed. True only for a word that does not fit even
        // on a line without other words.
        const bool split = measure(from, to, startX, _previous) > _boxW;
        float x = startX;
        for (std::size_t k = from; k < to; ++k) {
            const BitmapChar* g = _font.getChar(_text[k]);
            if (!g) {
                // Skipped without moving the pen; the next letter is kerned against the last one
                // found.
                ++missing;
                continue;
            }
            x += kern(_previous, _text[k]);
            // The test for x > 0 keeps at least one letter on each line. A letter wider than the
            // box is placed anyway and sets overflowX below.
            if (split && x > 0.0f && x + g->xOffset + g->width > _boxW) {
                newLine();
                x = 0.0f;
            }
            placed.push_back({g, x, _line});
            if (g->width > 0.0f && x + g->xOffset + g->width > _boxW) overflowX = true;
            x += g->xAdvance;
            _previous = _text[k];
        }
        _penX = x;
        _pendingSpace = 0.0f;
        _lineHasWord = true;
    }

    const BitmapFont& _font;
    const std::u32string& _text;
    const float _boxW;
    const bool _kerning;
    float _spaceAdvance = 0.0f;
    int _line = 0;
    float _penX = 0.0f;
    float _pendingSpace = 0.0f;
    bool _lineHasWord = false;
    char32_t _previous = 0;  // for kerning; 0 at the start of a line
};

}  // namespace

// Nothing is laid out yet, so the font may be registered later.
TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize,
                     std::uint32_t color)
    : _text(std::move(text)), _fontName(std::move(fontName)), _fontSize(fontSize), _color(color & 0xFFFFFF),
      _boxWidth(width), _boxHeight(height) {}

void TextField::setText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void TextField::setFontName(std::string name) {
    if (name == _fontName) return;
    _fontName = std::move(name);
    // Lets a missing font be traced once for each new name.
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

// The reference is to the field's own list, which the next layout rewrites.
const std::vector<TextField::Glyph>& TextField::glyphs() {
    layout();
    return _glyphs;
}

float TextField::layoutFontSize() {
    layout();
    return _layoutFontSize;
}

// Lines shown, not lines in the text: those cut off below the box are left out.
int TextField::numLines() {
    layout();
    return _numLines;
}

Rectangle TextField::textBounds() {
    layout();
    // Without glyphs there is nothing to unite, so an empty rectangle at the middle of the box
    // stands in.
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
    // Emptied before the early returns below, so a missing or unusable font leaves no old glyphs
    // behind.
    _glyphs.clear();
    _numLines = 0;
    _layoutFontSize = _fontSize;
    if (!_font) {
        if (!_missingFontTraced) traceValues("TextField: no bitmap font named", _fontName);
        _missingFontTraced = true;
        _dirty = true;  // try again once the font is there
        return;
    }
    // layoutAt divides by the font's size, so a size of 0 must not get that far.
    if (_font->size() <= 0.0f || _font->lineHeight() <= 0.0f) return;
    float size = _fontSize > 0.0f ? _fontSize : _font->size();
    // Goes down in steps of 1 until the text fits: 24, 23 and so on to 2. If none fits, it is set
    // at 1 and cut where needed. The successful try has already stored its glyphs.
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
    // A size of 16 with a font made at 32 gives 0.5, so a box 200 wide is 400 font units.
    const float scale = fontSize / font.size();
    const float boxW = _boxWidth / scale, boxH = _boxHeight / scale;
    const float lineHeight = font.lineHeight();
    const std::u32string text = decodeUtf8(_text);
    LineBreaker breaker(font, text, boxW, _kerning);
    breaker.run();
    // With a line height of 40 and a box height of 100, two lines take 80 and fit, while three
    // take 120 and do not.
    const bool fits = !breaker.overflowX && static_cast<float>(breaker.lines) * lineHeight <= boxH;
    if (mustFit && !fits) return false;
    // Traced after the fit test, so sizes rejected while auto-scaling do not repeat the message.
    if (breaker.missing > 0) traceValues("TextField:", breaker.missing, "characters not in font", _fontName);

    // Lines below the box are cut, but the first always shows.
    int kept = breaker.lines;
    while (kept > 1 && static_cast<float>(kept) * lineHeight > boxH) --kept;
    _numLines = kept;

    // Widths reach to the last visible pixel, so trailing advance does not push centred text
    // aside. The list has at least one entry even for empty text.
    std::vector<float> lineWidth(static_cast<std::size_t>(std::max(kept, 1)), 0.0f);
    for (const Placed& p : breaker.placed) {
        if (p.line < kept && p.glyph->width > 0.0f)
            lineWidth[p.line] = std::max(lineWidth[p.line], p.x + p.glyph->xOffset + p.glyph->width);
    }
    const float blockHeight = static_cast<float>(kept) * lineHeight;
    float top = 0.0f;
    // If the one line that must show is taller than the box, top goes negative and it sticks out
    // above.
    if (_vAlign == VAlign::Center)
        top = (boxH - blockHeight) / 2.0f;
    else if (_vAlign == VAlign::Bottom)
        top = boxH - blockHeight;

    for (const Placed& p : breaker.placed) {
        if (p.line >= kept || !p.glyph->texture) continue;
        float left = 0.0f;
        if (_hAlign == HAlign::Center)
            left = (boxW - lineWidth[p.line]) / 2.0f;
        else if (_hAlign == HAlign::Right)
            left = boxW - lineWidth[p.line];
        const float gx = left + p.x + p.glyph->xOffset;
        const float gy = top + static_cast<float>(p.line) * lineHeight + p.glyph->yOffset;
        // Only here do font units become the field's units.
        _glyphs.push_back(
            {p.glyph->texture.get(), {gx * scale, gy * scale, p.glyph->width * scale, p.glyph->height * scale}});
    }
    return true;
}

void TextField::render(Painter& painter) {
    layout();
    if (_glyphs.empty()) return;
    // Colour and alpha are applied at drawing time and are not part of the stored glyphs, so a
    // fade needs no new layout.
    const VertexColor c = Painter::vertexColor(_color, painter.state().alpha);
    for (const Glyph& g : _glyphs) {
        SDL_Texture* sdl = g.texture->sdlTexture();
        if (!sdl) continue;
        // Every glyph is a sub-texture of the one page, so the painter keeps them in one batch.
        painter.appendRect(sdl, g.rect.left(), g.rect.top(), g.rect.right(), g.rect.bottom(), g.texture->uv(), c);
    }
}

}  // namespace platform
