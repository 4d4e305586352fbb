#pragma once

#include <memory>

#include "platform/core/Signal.h"

#include "application/components/scrollmenu/ScrollMenu.h"

// The own marks of a dress-up list: one remembered item at most. Choosing another item moves the mark to it;
// choosing the marked one leaves nothing marked. Listens to the list's onSelect only while enabled, after the
// screen's own handler, which was connected first.
class MarkToggle final {
public:
    const ScrollMenu::ItemPtr& marked() const { return _marked; }
    // Marks an item while the list is filled.
    void mark(const ScrollMenu::ItemPtr& item);
    void forget();
    // Lets go of the item and the list without touching the item's look.
    void clear();
    void toggle(const ScrollMenu::ItemPtr& chosen);
    void listen(ScrollMenu& menu, bool on);

private:
    ScrollMenu::ItemPtr _marked;
    platform::ScopedConnection _select;
};
