#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetpack/Colour.h"
#include "tools/assetpack/ItemPicture.h"

namespace assetpack {

enum class Shape { Rect, Round, Circle, Block, Frame, Strip, Sky, Arrow, Star, Polygon, Ring, Window, Art };

// Throws on an unknown name, so a typo in the manifest fails the build instead of drawing a rectangle.
Shape parseShape(const std::string& name);

// How one placeholder looks. Lengths are in units; the painter multiplies them by the scale.
struct Paint final {
    Shape shape = Shape::Rect;
    Rgb colour;  // given, or derived from the name
    bool label = true;
    std::string text;                               // the name drawn on it
    double alpha = 1.0;                             // opacity of the whole placeholder
    std::optional<double> border;                   // frame and ring thickness
    std::optional<double> surface;                  // block: distance from the top edge to where items stand on it
    std::string direction = "right";                // arrows
    std::vector<std::pair<double, double>> points;  // polygon corners inside w x h
    std::optional<std::array<double, 4>> opening;   // window: x, y, w, h of the clear glass
    std::optional<std::array<double, 4>> labelBox;  // where the name goes, instead of the shape's own place
    std::string art;                                // shape art: the drawing and its arguments
    std::optional<ItemPicture> item;                // a catalogue row's picture instead of the shape
    bool outlined = true;                           // false: no darker edge, for shapes drawn as parts of a picture
};

}  // namespace assetpack
