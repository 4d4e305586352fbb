#pragma once

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Paint.h"
#include "tools/assetpack/TextRenderer.h"

namespace assetpack {

// Draws one placeholder (shape, colour, name) into a rectangle of a canvas, anti-aliased, never outside it.
class ShapePainter final {
public:
    explicit ShapePainter(TextRenderer& text) : _text(text) {}

    void paint(Canvas& canvas, PixelRect area, const Paint& paint, double scale);

private:
    TextRenderer& _text;
};

}  // namespace assetpack
