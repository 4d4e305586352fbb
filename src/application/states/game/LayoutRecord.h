#pragma once

#include <nlohmann/json.hpp>
#include <string>

// One placement record of a level's fixed room: a flat item (window, wall, ceiling or floor item) placed by its
// bottom centre (x, y), or a standing item or the avatar placed on floor row yPos at height zPos.
struct LayoutRecord final {
    int id = 0;
    std::string type;
    double x = 0.0;
    double y = 0.0;     // flat records only
    double yPos = 0.0;  // standing records only
    double zPos = 0.0;  // standing records only
    double scale = 1.0;

    bool isStanding() const { return type == "ROOM" || type == "CHARACTER"; }

    // The record as the room stores it, fields in record order: id, type, x, y, scale for a flat record, id,
    // type, x, yPos, zPos, scale for a standing one.
    nlohmann::ordered_json toJson() const;
};
