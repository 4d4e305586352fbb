#pragma once

#include <string>

// One card of a question: the item it shows and whether it is the item that was in the room or on the avatar.
struct MemoryCardData final {
    unsigned id = 0;  // furniture or clothes uid, by the question's kind
    std::string textureName;
    bool isCorrectAnswer = false;

    // "[MemoryCardData], id:..., textureName:..., isCorrectAnswer:..." for traces.
    std::string toString() const;
};
