/*
 * Runs the shared opening and closing of a bottom strip around the steps its subclasses fill in.
 */
#include "application/states/character/StripPanel.h"

#include "platform/display/DisplayObjectContainer.h"

using platform::Ease;
using platform::Point;

// Asks panel() first, because list() may not be called before make().
std::vector<ScrollMenu*> StripPanel::lists() const { return {panel() ? list().get() : nullptr}; }

void StripPanel::open() {
    if (!panel()) make();
    listen(
        *list(), [this](const ScrollMenu::ItemPtr& item) { onSelect(item); },
        [this](const ScrollMenu::ItemPtr& item, Point at) { onPick(item, at); });
    enable(true);
    glide(list(), 150.0f, 2.0);
    // With a stage 640 high and a panel of 100 it stops at 542, its last 2 units below the edge.
    slideIn(_context.stageHeight - panel()->height() + 2.0f, 0.5, Ease::QuartOut);
}

void StripPanel::close() {
    enable(false);
    stopListening();
    slideOut(_context.stageHeight, 0.5, Ease::QuartOut);
}

Point StripPanel::closeButtonAt() const {
    return {_context.stageWidth - 40.0f, _context.stageHeight - panel()->height() - 40.0f};
}
