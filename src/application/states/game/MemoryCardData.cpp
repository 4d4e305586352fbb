/*
 * Formats one card as a single line of text for trace output.
 */
#include "application/states/game/MemoryCardData.h"

std::string MemoryCardData::toString() const {
    return "[MemoryCardData], id:" + std::to_string(id) + ", textureName:" + textureName +
           ", isCorrectAnswer:" + (isCorrectAnswer ? "true" : "false");
}
