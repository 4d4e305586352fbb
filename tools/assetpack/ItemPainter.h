#pragma once

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/GlyphPainter.h"
#include "tools/assetpack/ItemPicture.h"
#include "tools/assetpack/ShapePainter.h"

namespace assetpack {

// Draws a catalogue row's picture: its glyph (recoloured, with its badge) or its drawn rug, placed in the
// rectangle as the place it is shown in asks.
class ItemPainter final {
public:
    ItemPainter(GlyphPainter& glyphs, ShapePainter& shapes) : _glyphs(glyphs), _shapes(shapes) {}

    void paint(Canvas& canvas, PixelRect area, const ItemPicture& item, double scale);

private:
    void paintRug(Canvas& canvas, PixelRect area, const ItemPicture& item, double scale);

    GlyphPainter& _glyphs;
    ShapePainter& _shapes;
};

}  // namespace assetpack
