#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

class BitmapFont;
class Texture;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Text in a registered bitmap font (BitmapFont::find), laid out inside a box: words wrap at spaces, "\n" breaks
// a line, each line is aligned on its own and the block as a whole. The glyphs are white and tinted by the
// colour. Bounds and touches are the box's, whatever the text covers.
class TextField : public DisplayObject {
public:
    // fontSize in units; 0 or less means the font's own size. colour 0xRRGGBB.
    TextField(float width, float height, std::string text, std::string fontName, float fontSize = 12.0f,
              std::uint32_t color = 0x000000);

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string name);
    float fontSize() const { return _fontSize; }
    void setFontSize(float size);
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb) { _color = rgb & 0xFFFFFF; }
    HAlign hAlign() const { return _hAlign; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return _vAlign; }
    void setVAlign(VAlign align);
    // Shrinks the font size, one unit at a time, until the text fits the box.
    bool autoScale() const { return _autoScale; }
    void setAutoScale(bool on);
    bool kerning() const { return _kerning; }
    void setKerning(bool on);

    // The box, in own units; setWidth/setHeight scale the field instead.
    float boxWidth() const { return _boxWidth; }
    float boxHeight() const { return _boxHeight; }
    void setBoxSize(float width, float height);

    // Where the glyphs lie in own units (empty at the box's centre when there are none).
    Rectangle textBounds();
    // The size the text is laid out at: fontSize, or less when autoScale had to shrink it.
    float layoutFontSize();
    int numLines();

    // One glyph as laid out, in own units.
    struct Glyph {
        const Texture* texture;
        Rectangle rect;
    };
    const std::vector<Glyph>& glyphs();

    Rectangle localBounds() override { return {0.0f, 0.0f, _boxWidth, _boxHeight}; }
    void render(Painter& painter) override;

private:
    void layout();
    bool layoutAt(const BitmapFont& font, float fontSize, bool mustFit);

    std::string _text;
    std::string _fontName;
    float _fontSize;
    std::uint32_t _color;
    float _boxWidth;
    float _boxHeight;
    HAlign _hAlign = HAlign::Center;
    VAlign _vAlign = VAlign::Center;
    bool _autoScale = false;
    bool _kerning = true;

    bool _dirty = true;
    bool _missingFontTraced = false;
    std::shared_ptr<BitmapFont> _font;  // the one laid out with, kept while its glyphs are in use
    std::vector<Glyph> _glyphs;
    float _layoutFontSize = 0.0f;
    int _numLines = 0;
};

}  // namespace platform
