/*
 * Turns dress-up state into short text for the read-outs: flags, colours, marked items and
 * buttons.
 */
#include "application/states/character/DressUpLines.h"

#include <cstdio>

#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace dressup {

std::string flag(bool on) { return on ? "1" : "0"; }

std::string hex(std::uint32_t color) {
    char text[16];
    // Drops bits above the 24 of the colour and pads to six lower-case digits, so 0xFF reads
    // "0000ff".
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(color & 0xFFFFFF));
    return text;
}

std::string markOf(const ScrollMenu::ItemPtr& item) { return item ? std::to_string(item->id) : "none"; }

std::string buttonLine(platform::Button& b) {
    const platform::Rectangle r = b.getBounds(nullptr);
    std::string texture;
    // Looks for the image as the first child of the button's first child; if any step fails, the
    // texture part is left out of the line.
    if (b.numChildren() > 0)
        if (auto* contents = b.getChildAt(0)->asContainer(); contents && contents->numChildren() > 0)
            if (auto* image = dynamic_cast<platform::Image*>(contents->getChildAt(0).get()); image && image->texture())
                texture = image->texture()->name();
    // "shown" needs the button to be on the stage and visible itself; a hidden parent is not
    // looked at.
    return b.name() + "=bounds " + number(r.x) + " " + number(r.y) + " " + number(r.width) + " " + number(r.height) +
           " centre " + number(r.x + r.width / 2.0f) + " " + number(r.y + r.height / 2.0f) + " alpha " +
           number(b.alpha()) + " touchable " + flag(b.touchable()) + " shown " +
           flag(b.stage() != nullptr && b.visible()) + (texture.empty() ? "" : " texture " + texture);
}

}  // namespace dressup
