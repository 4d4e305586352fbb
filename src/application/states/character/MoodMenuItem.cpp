/*
 * Puts the mood's face over the shared head picture and centres the group only after both have
 * been added.
 */
#include "application/states/character/MoodMenuItem.h"

#include "platform/display/Image.h"

MoodMenuItem::MoodMenuItem(int mood, std::shared_ptr<platform::Texture> shadow, std::shared_ptr<platform::Texture> glow,
                           std::shared_ptr<platform::Texture> head, std::shared_ptr<platform::Texture> face)
    : DressUpMenuItem(mood, std::move(shadow), std::move(glow), {0.0f, 0.0f}) {
    addPicture(std::move(head));
    addPicture(std::move(face), false);
    centreGroup();
}
