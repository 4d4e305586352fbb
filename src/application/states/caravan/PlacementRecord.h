#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class GameConstants;

// One room item as saved in the caravan list or a level layout, checked as it is read: the stored list is
// outside input. Four shapes share the struct: flat (x, y, scale), standing (x, yPos, zPos, scale), the floor
// material (id) and a wall material (side, id).
struct PlacementRecord final {
    enum class Shape { Flat, Standing, FloorMaterial, WallMaterial };

    std::string type;
    unsigned id = 0;
    int side = 0;
    double x = 0.0;
    double y = 0.0;
    double yPos = 0.0;
    double zPos = 0.0;
    double scale = 1.0;

    Shape shape() const;

    // The record, or nothing with the reason in whyNot: an unknown type, an id that is no catalogue row of its
    // type, a sticker outside 0-24, a window outside 0-24 and 26, a material outside 0-26, a side outside 0-2,
    // or a missing or non-finite number, or one far outside any room (a coordinate beyond ±100000, a scale beyond
    // ±100).
    static std::optional<PlacementRecord> read(const nlohmann::json& record, const GameConstants& catalogue,
                                               std::string& whyNot);

    static PlacementRecord flat(unsigned id, std::string type, double x, double y, double scale = 1.0);
    static PlacementRecord standing(unsigned id, std::string type, double x, double yPos, double zPos, double scale);
    static PlacementRecord floorMaterial(unsigned id);
    static PlacementRecord wallMaterial(int side, unsigned id);

    nlohmann::json toJson() const;
};
