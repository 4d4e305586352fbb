#pragma once

#include <functional>
#include <span>
#include <vector>

struct ClothesData;

// One card of the clothes panel.
struct ClothesCardEntry {
    int uid = 0;
    const ClothesData* row = nullptr;
    bool worn = false;
    bool isNew = false;
    // The item the player got last: the panel opens on its level.
    bool newest = false;
};

// The cards of one level, in the order the player got them.
struct ClothesLevelGroup {
    int level = 0;
    std::vector<ClothesCardEntry> cards;
};

struct ClothesSource {
    // In the order the player got them, the newest last.
    std::span<const int> owned;
    // Not seen on the panel yet: they wear a star.
    std::span<const int> fresh;
    // The uid worn in each avatar slot, -1 for none.
    std::span<const int> wornBySlot;
    std::function<const ClothesData*(int uid)> lookup;
    // An item without a picture gets no card.
    std::function<bool(const ClothesData&)> drawable;
    int numLevels = 0;
    // The slots clothes can be worn in: [firstSlot, endSlot).
    int firstSlot = 0;
    int endSlot = 0;
};

struct ClothesGrouping {
    // The non-empty levels, lowest first.
    std::vector<ClothesLevelGroup> levels;
    // The worn cards' uids in the order the player got them: the worn list keeps that order.
    std::vector<int> worn;
};

// Unknown items and repeats are traced and left out.
ClothesGrouping groupClothes(const ClothesSource& source);
