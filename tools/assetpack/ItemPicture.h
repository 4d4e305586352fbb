#pragma once

#include <optional>
#include <string>

#include "tools/assetpack/Colour.h"

namespace assetpack {

// Where an item's picture is drawn, which decides how it sits in its rectangle.
enum class ItemPlacement {
    Room,  // in the room: standing on its foot, hung on a wall, hanging from the ceiling or lying on the floor
    Worn,  // on the avatar's canvas, inside its slot's rectangle
    Card,  // a card or stash entry: whole and centred
    Face,  // whole and centred, filling its region: a region already inset in its card's frame
};

// One catalogue row's picture, from the manifest's item picture table.
struct ItemPicture final {
    std::string source;  // "furniture" or "clothes"
    int uid = 0;
    ItemPlacement placement = ItemPlacement::Card;
    std::string roomType;  // furniture: "ROOM", "WALL", "CEILING" or "FLOOR"
    double surface = 0;    // furniture: units from the picture's top edge down to where stacked items rest
    // Filled from the table: a glyph of the picture font, or a drawn rug.
    char32_t glyph = 0;
    std::string rug;  // "oval", "rect" or "round"
    Rgb colour;       // the rug's colour
    std::optional<Rgb> tint;
    std::string badge;  // a shape of the shape painter, drawn small at the picture's lower right
    Rgb badgeColour;
    bool resolved = false;
};

}  // namespace assetpack
