#pragma once

#include <string>

// One furniture row of the catalogue.
struct FurnitureData final {
    int libraryUID = 0;          // position in the furniture catalogue
    int level = 0;               // level index 0-24
    int id = 0;                  // index within the level
    double zHeightOffset = 0.0;  // picture units from the picture's top edge to the surface items stack on
    double depth = 0.0;          // least distance in front of the back wall for the item's foot
    std::string type;            // "ROOM", "WALL", "CEILING" or "FLOOR"
    bool inGame = false;
};
