/*
 * Stacks the head and then the hair picture on the card, keeps hold of the hair for later tinting,
 * and centres the group once both are in.
 */
#include "application/states/character/HairMenuItem.h"

#include "platform/display/Image.h"

HairMenuItem::HairMenuItem(int style, std::shared_ptr<platform::Texture> shadow,
                           std::shared_ptr<platform::Texture> glow, std::shared_ptr<platform::Texture> head,
                           std::shared_ptr<platform::Texture> hairPicture)
    : DressUpMenuItem(style, std::move(shadow), std::move(glow), {0.0f, 0.0f}) {
    addPicture(std::move(head));
    _hair = addPicture(std::move(hairPicture), false);
    centreGroup();
}
