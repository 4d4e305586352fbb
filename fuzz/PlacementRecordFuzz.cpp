// Placement records as the store and the layouts hold them: any bytes give a checked record, a reason for skipping
// it, or a JSON parse error, nothing else; a record read is written back with the fields it was read with.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "application/data/GameConstants.h"
#include "application/states/caravan/PlacementRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GameConstants& catalogue = GameConstants::getInstance();
    const nlohmann::json list = nlohmann::json::parse(data, data + size, nullptr, false);
    if (list.is_discarded()) return 0;
    const nlohmann::json& records = list.is_array() ? list : nlohmann::json::array({list});
    for (const nlohmann::json& entry : records) {
        std::string whyNot;
        const auto record = PlacementRecord::read(entry, catalogue, whyNot);
        if (!record) {
            if (whyNot.empty()) std::abort();
            continue;
        }
        std::string again;
        const auto reread = PlacementRecord::read(record->toJson(), catalogue, again);
        if (!reread || reread->toJson() != record->toJson()) std::abort();
    }
    return 0;
}
