#pragma once

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Paint.h"
#include "tools/assetpack/TextRenderer.h"

namespace assetpack {

// Draws one placeholder (shape, colour, name) into a rectangle of a canvas, anti-aliased, never outside it.
class ShapePainter final {
public:
    // names false: no name or text is ever drawn, whatever the look asks.
    explicit ShapePainter(TextRenderer& text, bool names = true) : _text(text), _names(names) {}

    void paint(Canvas& canvas, PixelRect area, const Paint& paint, double scale);

private:
    TextRenderer& _text;
    bool _names;
};

}  // namespace assetpack
