/*
 * Turns stored JSON into checked placement records and back. read takes the type first, since it
 * decides which ids are allowed and, through shape, which numbers must be present; the first
 * failure ends it with a reason. toJson follows the same shapes, so it writes the fields read asks
 * for. The factory functions build records directly and skip these checks.
 */
#include "application/states/caravan/PlacementRecord.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "application/data/GameConstants.h"

namespace {

using nlohmann::json;

constexpr unsigned LAST_LEVEL = 24;
constexpr unsigned EXTRA_WINDOW = 26;
constexpr unsigned LAST_MATERIAL = 26;

// A non-negative whole number, written as an integer or as a real without fraction.
std::optional<std::uint64_t> wholeNumber(const json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return std::nullopt;
    // The JSON library keeps unsigned and signed integers apart, and its integer test accepts
    // both, so the unsigned case is taken first and the next branch handles signed values.
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        return v < 0 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(v));
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // The range is tested before the cast, because converting a NaN, negative or oversized
        // real to an unsigned integer is undefined. 3.0 passes as 3; 3.5 is refused.
        if (!std::isfinite(v) || v < 0.0 || v > 1e9 || v != std::floor(v)) return std::nullopt;
        return static_cast<std::uint64_t>(v);
    }
    return std::nullopt;
}

// The room is 775 x 562.5 units and its items stand at scales near 1: numbers past these lie far outside any room
// and would overflow the integer pixel sums they reach.
constexpr double MAX_COORDINATE = 100000.0;
constexpr double MAX_SCALE = 100.0;

std::optional<double> real(const json& record, const char* key, double limit) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // The limit is inclusive and applies to the magnitude, so negative values pass down to -limit.
    return std::isfinite(v) && std::fabs(v) <= limit ? std::optional<double>(v) : std::nullopt;
}

bool furnitureOfType(const GameConstants& catalogue, std::uint64_t uid, const std::string& type) {
    // Refused before the cast to int, so a huge id cannot wrap round to the uid of a real row.
    if (uid > 100000) return false;
    const FurnitureData* row = catalogue.furnitureByUid(static_cast<int>(uid));
    return row && row->type == type;
}

// Whole values are written as integers, as the store and the layouts hold them, so a record read and written
// again prints the same.
json number(double v) {
    // The bound lies just under 2^53, where doubles still hold whole numbers exactly, and the
    // result fits in 64 bits. 12.0 is written as 12, 12.5 stays a real, and NaN or infinity fails
    // the test and is returned unchanged.
    if (v == std::floor(v) && std::fabs(v) < 9.0e15) return static_cast<std::int64_t>(v);
    return v;
}

}  // namespace

PlacementRecord::Shape PlacementRecord::shape() const {
    if (type == "ROOM" || type == "CHARACTER") return Shape::Standing;
    if (type == "FLOOR_MATERIAL") return Shape::FloorMaterial;
    if (type == "WALL_MATERIAL") return Shape::WallMaterial;
    // Any other type counts as flat, even an unknown one. read therefore rejects unknown types
    // itself before it calls this.
    return Shape::Flat;
}

std::optional<PlacementRecord> PlacementRecord::read(const json& record, const GameConstants& catalogue,
                                                     std::string& whyNot) {
    if (!record.is_object()) {
        whyNot = "not a record";
        return std::nullopt;
    }
    auto typeIt = record.find("type");
    if (typeIt == record.end() || !typeIt->is_string()) {
        whyNot = "no type";
        return std::nullopt;
    }
    PlacementRecord out;
    out.type = typeIt->get<std::string>();
    const auto id = wholeNumber(record, "id");
    if (!id) {
        whyNot = "no id";
        return std::nullopt;
    }
    const std::string& type = out.type;
    // Stays false unless the type's own rule accepts the id. A WINDOW id of 25 falls in the gap
    // between 24 and 26 and is refused, though the same id is valid for a material.
    bool idValid = false;
    if (type == "FLOOR" || type == "WALL" || type == "CEILING" || type == "ROOM")
        idValid = furnitureOfType(catalogue, *id, type);
    else if (type == "STICKER")
        idValid = *id <= LAST_LEVEL;
    else if (type == "WINDOW")
        idValid = *id <= LAST_LEVEL || *id == EXTRA_WINDOW;
    else if (type == "FLOOR_MATERIAL" || type == "WALL_MATERIAL")
        idValid = *id <= LAST_MATERIAL;
    else if (type == "CHARACTER")
        idValid = true;
    else {
        whyNot = "unknown type";
        return std::nullopt;
    }
    if (!idValid) {
        whyNot = "bad id for its type";
        return std::nullopt;
    }
    out.id = static_cast<unsigned>(*id);

    // Reads one required number into its field, or names the missing key in whyNot. The callers
    // below chain it with ||, so the first bad key stops the chain and is the one reported.
    auto need = [&](const char* key, double& field) {
        const bool isScale = std::string_view(key) == "scale";
        const auto v = real(record, key, isScale ? MAX_SCALE : MAX_COORDINATE);
        if (!v)
            whyNot = std::string("missing, out of the room or non-finite ") + key;
        else
            field = *v;
        return v.has_value();
    };
    // A field that the shape does not use is not read even if the record has it, and keeps its
    // default in the result.
    switch (out.shape()) {
    case Shape::Flat:
        if (!need("x", out.x) || !need("y", out.y) || !need("scale", out.scale)) return std::nullopt;
        break;
    case Shape::Standing:
        if (!need("x", out.x) || !need("yPos", out.yPos) || !need("zPos", out.zPos) || !need("scale", out.scale))
            return std::nullopt;
        break;
    case Shape::FloorMaterial: break;
    case Shape::WallMaterial: {
        const auto side = wholeNumber(record, "side");
        if (!side || *side > 2) {
            whyNot = "side outside 0-2";
            return std::nullopt;
        }
        out.side = static_cast<int>(*side);
        break;
    }
    }
    return out;
}

// Leaves yPos and zPos at zero: toJson writes y for this shape, so a type that shape() calls
// standing belongs in standing() instead.
PlacementRecord PlacementRecord::flat(unsigned id, std::string type, double x, double y, double scale) {
    PlacementRecord r;
    r.id = id;
    r.type = std::move(type);
    r.x = x;
    r.y = y;
    r.scale = scale;
    return r;
}

PlacementRecord PlacementRecord::standing(unsigned id, std::string type, double x, double yPos, double zPos,
                                          double scale) {
    PlacementRecord r;
    r.id = id;
    r.type = std::move(type);
    r.x = x;
    r.yPos = yPos;
    r.zPos = zPos;
    r.scale = scale;
    return r;
}

PlacementRecord PlacementRecord::floorMaterial(unsigned id) {
    PlacementRecord r;
    r.id = id;
    r.type = "FLOOR_MATERIAL";
    return r;
}

PlacementRecord PlacementRecord::wallMaterial(int side, unsigned id) {
    PlacementRecord r;
    r.id = id;
    r.side = side;
    r.type = "WALL_MATERIAL";
    return r;
}

json PlacementRecord::toJson() const {
    switch (shape()) {
    case Shape::Flat: return {{"id", id}, {"type", type}, {"x", number(x)}, {"y", number(y)}, {"scale", number(scale)}};
    case Shape::Standing:
        return {{"id", id},
                {"type", type},
                {"x", number(x)},
                {"yPos", number(yPos)},
                {"zPos", number(zPos)},
                {"scale", number(scale)}};
    case Shape::FloorMaterial: return {{"id", id}, {"type", type}};
    case Shape::WallMaterial: return {{"side", side}, {"id", id}, {"type", type}};
    }
    // The cases above return for every Shape; this gives the function a value on the remaining
    // path.
    return json::object();
}
