/*
 * Declares the dress-up card that hands out its hair picture, which HairMenu collects from each
 * card so that it can tint them together.
 */
#pragma once

#include "application/states/character/DressUpMenuItem.h"

// A hair-style card: id is the style, 0-11.
class HairMenuItem final : public DressUpMenuItem {
public:
    HairMenuItem(int style, std::shared_ptr<platform::Texture> shadow, std::shared_ptr<platform::Texture> glow,
                 std::shared_ptr<platform::Texture> head, std::shared_ptr<platform::Texture> hairPicture);

    const std::shared_ptr<platform::Image>& hair() const { return _hair; }

private:
    std::shared_ptr<platform::Image> _hair;
};
