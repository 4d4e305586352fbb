#pragma once

#include "application/states/character/DressUpMenuItem.h"

// A mood card: id is the avatar's mood, 0-14.
class MoodMenuItem final : public DressUpMenuItem {
public:
    MoodMenuItem(int mood, std::shared_ptr<platform::Texture> shadow, std::shared_ptr<platform::Texture> glow,
                 std::shared_ptr<platform::Texture> head, std::shared_ptr<platform::Texture> face);
};
