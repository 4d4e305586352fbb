/*
 * Moves a single mark between the items of a list, driven by its onSelect while listening.
 */
#include "application/states/character/MarkToggle.h"

void MarkToggle::mark(const ScrollMenu::ItemPtr& item) {
    if (!item) return;
    item->setSelectedState(true);
    _marked = item;
}

void MarkToggle::forget() {
    if (_marked) _marked->setSelectedState(false);
    _marked.reset();
}

void MarkToggle::clear() {
    _select.disconnect();
    _marked.reset();
}

void MarkToggle::toggle(const ScrollMenu::ItemPtr& chosen) {
    if (!chosen) return;
    // Compared before forget(), which empties _marked.
    const bool same = chosen == _marked;
    forget();
    if (!same) mark(chosen);
}

void MarkToggle::listen(ScrollMenu& menu, bool on) {
    if (!on) {
        _select.disconnect();
        return;
    }
    // Enabling twice keeps the first connection and with it its place among the list's handlers.
    if (_select.connected()) return;
    _select = menu.onSelect.add([this](ScrollMenu::ItemPtr item) { toggle(item); });
}
