#pragma once

#include <array>
#include <string_view>

// The clothes uid worn in each avatar slot, -1 for nothing. Slots 0 (underwear) and 1 (hair) hold no clothes.
class ClothesSettings final {
public:
    static constexpr int NUM_SLOTS = 15;
    static constexpr int NOTHING = -1;
    // Indexed by slot number; each name is that slot's key in the saved record.
    static constexpr std::array<std::string_view, NUM_SLOTS> SLOT_NAMES = {
        "underwear", "hair", "legs", "bottom", "gloves",     "top",      "bottom_over", "waist",
        "neck",      "face", "eyes", "hat",    "decoration", "lefthand", "righthand"};

    // -1 for a name that is no slot.
    static int slotOf(std::string_view name) {
        for (int slot = 0; slot < NUM_SLOTS; ++slot)
            if (SLOT_NAMES[static_cast<std::size_t>(slot)] == name) return slot;
        return -1;
    }

    int uidInSlot(int slot) const {
        return slot >= 0 && slot < NUM_SLOTS ? _uids[static_cast<std::size_t>(slot)] : NOTHING;
    }
    int uidInSlot(std::string_view name) const { return uidInSlot(slotOf(name)); }
    // Unchecked against the catalogue: the player store checks uids before they get here.
    void setUid(int slot, int uid) {
        if (slot >= 0 && slot < NUM_SLOTS) _uids[static_cast<std::size_t>(slot)] = uid;
    }

    bool operator==(const ClothesSettings&) const = default;

private:
    std::array<int, NUM_SLOTS> _uids = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
