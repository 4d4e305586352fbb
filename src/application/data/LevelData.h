#pragma once

#include <string>
#include <utility>

// One level of the calendar with the catalogue ranges of its items (first and last uid both inclusive).
struct LevelData final {
    LevelData(int number, std::string title, int year) : level(number), title(std::move(title)), year(year) {}

    int level;  // level index + 1
    std::string title;
    int year;
    int clothesLibFirstPos = 0;
    int clothesLibLastPos = 0;
    int clothesLibItems = 0;
    int furnitureLibFirstPos = 0;
    int furnitureLibLastPos = 0;
    int furnitureLibItems = 0;
};
