/*
 * Lays items out along one axis and scrolls them as a strip with a rubber band at both ends.
 * _position is the list's offset, resting between _minPos and _maxPos; touches set a velocity, and
 * frameStep turns it into scroll calls once a frame. Items outside the view are taken off the
 * list, and _firstInView and _lastInView mark the range that is on it. A pressed draggable item
 * can also be pulled across the strip, which is reported through onPick, onDrag and onDrop.
 * Listeners may change or destroy the menu, so events go out when the state is settled and
 * _destroyed is tested afterwards.
 */
#include "application/components/scrollmenu/ScrollMenu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/core/Clock.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ScrollBackground.h"

using platform::Point;
using platform::Touch;
using platform::TouchEvent;
using platform::TouchPhase;

namespace {

// Reads a value as a number: true is 1, " 12 " is 12, and "12px" or an empty variant gives
// nothing.
std::optional<double> number(const ScrollMenuValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (const auto* i = std::get_if<int>(&value)) return double(*i);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* s = std::get_if<std::string>(&value)) {
        std::size_t start = s->find_first_not_of(" \t\n\r");
        if (start == std::string::npos) return 0.0;  // blank text compares as 0
        const char* begin = s->c_str() + start;
        char* end = nullptr;
        double parsed = std::strtod(begin, &end);
        while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
        // No characters read, or something other than white space left over, means the text is not
        // a number.
        if (end == begin || (end && *end)) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

// Equality across kinds, as the filter's values come from callers that mix numbers and their texts.
bool looseEquals(const ScrollMenuValue& a, const ScrollMenuValue& b) {
    const bool aNone = std::holds_alternative<std::monostate>(a), bNone = std::holds_alternative<std::monostate>(b);
    if (aNone || bNone) return aNone && bNone;
    // Two texts compare letter by letter, so "1" and "1.0" differ, while the number 1 equals both.
    if (std::holds_alternative<std::string>(a) && std::holds_alternative<std::string>(b))
        return std::get<std::string>(a) == std::get<std::string>(b);
    auto x = number(a), y = number(b);
    return x && y && *x == *y;
}

// Every entry of the filter must fit. An empty filter therefore fits any item, which is why
// getItem turns it away first.
bool matches(const ScrollMenuItem& item, const ScrollMenu::Filter& filter) {
    for (const auto& [name, value] : filter)
        if (!looseEquals(item.field(name), value)) return false;
    return true;
}

}  // namespace

ScrollMenu::ScrollMenu(const GameServices& services, float width, float height)
    : _tweens(services.tweens), _time(services.time), _list(std::make_shared<platform::Sprite>()) {
    addChild(_list);
    setSize(width, height);
}

ScrollMenu::~ScrollMenu() = default;

// Items get their place in addItem along the axis set at that time, and none are moved here, so
// choose the axis before adding items.
void ScrollMenu::setScrollVertical(bool vertical) {
    _scrollVertical = vertical;
    if (_background) {
        _background->setScrollHorizontal(!vertical);
        _background->setScrollVertical(vertical);
    }
}

void ScrollMenu::setBackground(std::shared_ptr<ScrollBackground> background) {
    if (_background) _background->removeFromParent();
    _background = std::move(background);
    if (!_background) return;
    _background->setSize(int(_viewWidth), int(_viewHeight));
    _background->setScrollHorizontal(!_scrollVertical);
    _background->setScrollVertical(_scrollVertical);
    // Index 0 puts the background beneath the list.
    addChildAt(_background, 0);
}

void ScrollMenu::setSize(float width, float height) {
    _viewWidth = width;
    _viewHeight = height;
    _minPos = -int(float(listLength()) - viewLength());
    setClipRect(platform::Rectangle{0.0f, 0.0f, width, height});
    if (_background) _background->setSize(int(width), int(height));
}

// Where the item's bounds begin in the view, with 0 at the view's start: a place of 300 and a lead
// of 0 at position -250 give 50.
float ScrollMenu::nearEdge(const ScrollMenuItem& item) const {
    const float lead = _scrollVertical ? item.cachedBounds.y : item.cachedBounds.x;
    return place(item) + lead + _position;
}

float ScrollMenu::farEdge(const ScrollMenuItem& item) const {
    const float extent = _scrollVertical ? item.cachedBounds.height : item.cachedBounds.width;
    return nearEdge(item) + extent;
}

bool ScrollMenu::onList(const ScrollMenuItem& item) const { return item.parent() == _list.get(); }

void ScrollMenu::putOnList(ScrollMenuItem& item) {
    if (onList(item)) return;
    // The list is opened before its children change; scroll and updateView flatten it again when
    // all changes are made.
    _list->unflatten();
    _list->addChild(item.shared_from_this());
    item.show();
}

void ScrollMenu::takeOffList(ScrollMenuItem& item) {
    // A dragged card may sit inside a row that scrolls away, so the test covers everything within
    // the item. The drag is cut while the card is still on the list; the drop event waits for
    // sendCutDrop.
    if (_dragging && _pressedItem && item.contains(_pressedItem.get())) cutDrag();
    if (!onList(item)) return;
    item.hide();
    _list->unflatten();
    _list->removeChild(&item);
}

void ScrollMenu::addItem(ItemPtr item) {
    if (!item || _destroyed) return;
    _items.push_back(item);
    _numItems = int(_items.size());
    const float lead = _scrollVertical ? item->cachedBounds.y : item->cachedBounds.x;
    const float extent = _scrollVertical ? item->cachedBounds.height : item->cachedBounds.width;
    int& length = _scrollVertical ? _listHeight : _listWidth;
    // Subtracting the lead puts the visible edge, not the item's origin, behind the margin. With
    // length 100, margin 10, lead -5 and extent 50, the item goes to 115, its bounds start at 110,
    // and the length grows to 160.
    const float at = float(length + item->margin) - lead;
    if (_scrollVertical) {
        item->setY(at);
        item->position.y = at;
    } else {
        item->setX(at);
        item->position.x = at;
    }
    length = int(float(length) + extent + float(item->margin));
    // A length of 1000 in a view of 400 with a padding of 20 gives -620 here and 20 as the upper
    // limit below.
    _minPos = -int(float(length) - viewLength()) - _padding;

    if (float(length) + _position > 0.0f && at + lead + _position < viewLength()) {
        putOnList(*item);
        _lastInView = _numItems - 1;
    } else {
        takeOffList(*item);
        // takeOffList returns early for an item that was not on the list, so a new one has to be
        // hidden here.
        item->hide();
    }

    // Both limits meet when the list fits: a length of 200 in a view of 400 rests at 100.
    _scrollable = float(length) > viewLength();
    if (!_scrollable) {
        // A short list rests centred.
        _maxPos = _minPos = int((viewLength() - float(length)) * 0.5f);
        updateView(float(_maxPos));
    } else {
        _maxPos = _padding;
    }
    // Sent last, as a listener may call back into the menu.
    sendCutDrop();
}

void ScrollMenu::enable(bool on) {
    if (on == _enabled || _destroyed) return;
    _enabled = on;
    if (on) {
        _listening += onTouch.add([this](TouchEvent& event) { handleTouch(event); });
        _listening += onEnterFrame.add([this](double) { frameStep(); });
        // Inside the limits a scroll by zero moves nothing, but it still updates which items are
        // on the list and flattens it.
        scroll(0.0f);
        return;
    }
    // A disabled menu stops where it stands.
    _tweens.killTweensOf(this);
    _listening.disconnectAll();
    _velocity = 0.0f;
    // The release will not reach a disabled menu, so the touch ends here.
    cutDrag();
    releasePressed();
    _touching = false;
    sendCutDrop();
}

void ScrollMenu::moveList() {
    if (_scrollVertical)
        _list->setY(_position);
    else
        _list->setX(_position);
}

// The background takes the same step as the list, so both move as one surface.
void ScrollMenu::scrollBackgroundBy(float delta) {
    if (!_background) return;
    if (_scrollVertical)
        _background->scrollY(delta);
    else
        _background->scrollX(delta);
}

void ScrollMenu::scroll(float offset) {
    if (_destroyed) return;
    _previousPosition = _position;
    // How far past a limit a finger's pull fades to nothing.
    const float reach = float(_rubberReach);
    const float range = float(_maxPos - _minPos);
    if (_position + offset > float(_maxPos)) {
        // First crossing without a finger. If the whole range is shorter than the reach, the list
        // stops on the limit; otherwise it turns round and glides back.
        if (!_touching && _overflow <= 0.0f) {
            if (range < reach) {
                _position = float(_maxPos);
                _velocity = _overflow = offset = 0.0f;
            } else {
                _overflow = _position - float(_maxPos);
                _velocity = -1.0f - _overflow / reach * 10.0f;
                _position += _velocity;
            }
        } else if (_touching) {
            _overflow = _position - float(_maxPos);
            // The further out, the weaker the pull: 40 past the limit with a reach of 100, an
            // offset of 10 moves the list by 6.
            _rubberFactor = 1.0f - _overflow / reach;
            _position += offset * _rubberFactor;
        } else {
            _overflow = _position - float(_maxPos);
            // The way back ignores the offset and sets its own speed: 40 past the limit with a
            // reach of 100 gives -5, then 35 gives -4.5, so the list slows as it nears the limit.
            _velocity = -1.0f - _overflow / reach * 10.0f;
            _position += _velocity;
        }
    } else if (_position + offset < float(_minPos)) {
        // The lower limit mirrors the upper one: _overflow is negative here and the returning
        // velocity positive.
        if (!_touching && _overflow >= 0.0f) {
            if (range < reach) {
                _position = float(_minPos);
                _velocity = _overflow = offset = 0.0f;
            } else {
                _overflow = _position - float(_minPos);
                _velocity = 1.0f + _overflow / -reach * 10.0f;
                _position += _velocity;
            }
        } else if (_touching) {
            _overflow = _position - float(_minPos);
            _rubberFactor = 1.0f - _overflow / -reach;
            _position += offset * _rubberFactor;
        } else {
            _overflow = _position - float(_minPos);
            _velocity = 1.0f + _overflow / -reach * 10.0f;
            _position += _velocity;
        }
    } else {
        _overflow = 0.0f;
        _position += offset;
    }
    if (_numItems == 0) return;

    const float delta = _position - _previousPosition;
    scrollBackgroundBy(delta);
    moveList();
    // The walk follows where the list really went: near a limit it can move against the offset.
    if (std::abs(delta) >= viewLength())
        scanView();
    else
        walkIncoming(delta);
    // Flattened after the walk, since putOnList and takeOffList open the list.
    _list->flatten();
    sendCutDrop();
}

// Updates the visible range by stepping outwards from its old ends, so a small scroll touches few
// items. It relies on the old range still being close to the view; scroll uses scanView for steps
// of a view length or more.
void ScrollMenu::walkIncoming(float delta) {
    const int n = _numItems;
    if (_firstInView < 0 || _lastInView >= n || _firstInView > _lastInView) {
        scanView();
        return;
    }
    if (delta > 0.0f) {
        // The list moved towards its end, so earlier items come in. The walk starts at the first
        // visible item itself, not before it, so that one is put on the list too if needed.
        int i = _firstInView;
        while (i >= 0 && farEdge(*_items[i]) > 0.0f) {
            putOnList(*_items[i]);
            _firstInView = i;
            --i;
        }
        int j = _lastInView;
        // Stops at _firstInView, so the range keeps at least one item and stays usable for the
        // next walk.
        while (j > _firstInView && nearEdge(*_items[j]) >= viewLength()) {
            takeOffList(*_items[j]);
            --j;
        }
        _lastInView = j;
    } else {
        int i = _firstInView;
        // The other direction, also taken for a step of zero: items leave at the front and enter
        // at the back.
        while (i < _lastInView && farEdge(*_items[i]) <= 0.0f) {
            takeOffList(*_items[i]);
            ++i;
        }
        _firstInView = i;
        int j = _lastInView;
        while (j < n && nearEdge(*_items[j]) < viewLength()) {
            putOnList(*_items[j]);
            _lastInView = j;
            ++j;
        }
    }
}

// Tests every item and rebuilds the range from scratch, for jumps and for a range that cannot be
// walked. If no item is in view, the old indices stay.
void ScrollMenu::scanView() {
    bool found = false;
    for (int i = 0; i < _numItems; ++i) {
        ScrollMenuItem& item = *_items[i];
        const bool out = farEdge(item) < 0.0f || nearEdge(item) >= viewLength();
        if (out) {
            takeOffList(item);
            continue;
        }
        putOnList(item);
        if (!found) _firstInView = i;
        found = true;
        _lastInView = i;
    }
}

// Jumps straight to a position without testing the limits or touching the velocity; centerItem
// does both before calling it.
void ScrollMenu::updateView(float position) {
    if (_destroyed) return;
    _previousPosition = _position;
    _position = position;
    if (_numItems == 0) return;
    scrollBackgroundBy(_position - _previousPosition);
    moveList();
    scanView();
    _list->flatten();
    sendCutDrop();
}

void ScrollMenu::centerItem(const ScrollMenuItem& item, float offset) {
    _velocity = 0.0f;
    _overflow = 0.0f;
    // With _maxPos 0, _minPos -600 and a view of 400, an item placed at 500 gives -300 and lands
    // at 200, the middle. One placed at 50 would give 150 and is held at 0. It is the item's place
    // that is centred, and offset shifts it from there.
    float target = float(_maxPos) - place(item) + viewLength() * 0.5f + offset;
    target = std::max(float(_minPos), std::min(float(_maxPos), target));
    updateView(target);
}

ScrollMenu::ItemPtr ScrollMenu::getItem(const Filter& filter) const {
    if (filter.empty()) return nullptr;
    for (const ItemPtr& item : _items) {
        // Direct children are tried before the item that holds them, so a card wins over its row
        // when both fit.
        for (const auto& child : item->children()) {
            auto inner = std::dynamic_pointer_cast<ScrollMenuItem>(child);
            if (inner && matches(*inner, filter)) return inner;
        }
        if (matches(*item, filter)) return item;
    }
    return nullptr;
}

void ScrollMenu::refresh() {
    // An open list is left open; a flattened one is flattened anew to pick up changes in its
    // items.
    if (!_list->isFlattened()) return;
    _list->unflatten();
    _list->flatten();
}

// value counts forward from the list's start: at position -100, scrollTo(300) scrolls by -200 to
// -300. The limits act as in scroll.
void ScrollMenu::scrollTo(float value) { scroll(-value - _position); }

void ScrollMenu::peek() {
    // Measures what still lies beyond the far end, held between 10 and 200: a length of 1000 in a
    // view of 400 at position 0 leaves 600, so the list jumps 200 ahead.
    const float distance = std::min(200.0f, std::max(10.0f, float(listLength()) - viewLength() + _position));
    scroll(-distance);
    // Set after scroll, which may write a velocity of its own at a limit. Being positive, it lets
    // frameStep carry the list back: 200 gives 22.
    _velocity = 0.11f * distance;
}

std::int64_t ScrollMenu::now() const { return _time.milliseconds(); }

void ScrollMenu::handleTouch(TouchEvent& event) {
    if (!_enabled || _destroyed) return;
    const Touch* found = event.getTouch(this);
    if (!found) return;
    const Touch touch = *found;
    // A listener may drop the owner's last reference to the menu; it stays alive until the handler is done.
    auto keep = shared_from_this();
    switch (touch.phase) {
    case TouchPhase::Began: touchBegan(touch, event); break;
    case TouchPhase::Moved: touchMoved(touch, event); break;
    case TouchPhase::Ended: touchEnded(touch, event); break;
    default: break;
    }
}

void ScrollMenu::touchBegan(const Touch& touch, TouchEvent& event) {
    // A finger stops the list's glide.
    _tweens.killTweensOf(this);
    releasePressed();
    _touching = true;
    _touchDownTime = now();
    _touchDown = event.getLocation(touch, *this);
    // Both start equal, so the first move measures its speed from the touch-down point.
    _finger = _lastFinger = along({touch.globalX, touch.globalY});

    // The nearest item above the touched object, so a card inside a row wins over the row.
    for (platform::DisplayObject* object = touch.target; object && object != this; object = object->parent()) {
        auto* item = dynamic_cast<ScrollMenuItem*>(object);
        if (!item) continue;
        if (item->interactive() && contains(item)) {
            _pressedItem = std::static_pointer_cast<ScrollMenuItem>(item->shared_from_this());
            _list->unflatten();
            _pressedItem->setActiveState(true);
        }
        // The search ends at the nearest item even if it takes no press, so the row around it is
        // not pressed in its place.
        break;
    }
}

void ScrollMenu::touchMoved(const Touch& touch, TouchEvent& event) {
    _globalDragPoint = {touch.globalX, touch.globalY};
    _finger = along(_globalDragPoint);
    // The finger's travel since the last frame, as frameStep resets _lastFinger. The list itself
    // moves in frameStep; during a drag it stands still.
    _velocity = _dragging ? 0.0f : _finger - _lastFinger;

    if (_pressedItem && _pressedItem->draggable()) {
        _dragPoint = event.getLocation(touch, *this);
        const int alongMove = int(std::abs(along(_dragPoint) - along(_touchDown)));
        const int acrossMove = int(std::abs(across(_dragPoint) - across(_touchDown)));
        // Far along the strip the finger only scrolls, even if it also leaves the strip.
        if (!_dragging && alongMove > 2 * int(dragTreshold)) return;
        // With a dragTreshold of 10, a move of 15 along and 12 across picks the item up, while 25
        // along leaves it a scroll. Once a drag runs, the direction no longer matters.
        if (_dragging || acrossMove > int(dragTreshold)) {
            // A local reference, since a listener may make the menu release the pressed item
            // during the dispatch.
            ItemPtr item = _pressedItem;
            if (!_dragging) {
                _dragging = true;
                onPick.dispatch(item, _globalDragPoint);
            } else {
                // Tells listeners whether the finger has left the strip sideways.
                const float cross = across(_dragPoint);
                const float crossLength = _scrollVertical ? _viewWidth : _viewHeight;
                onDrag.dispatch(_globalDragPoint, cross < 0.0f || cross > crossLength);
            }
            if (_destroyed) return;
        } else {
            _dragging = false;
        }
    }
    _list->flatten();
}

void ScrollMenu::touchEnded(const Touch& touch, TouchEvent& event) {
    ItemPtr item = _pressedItem;
    if (item) {
        const Point release = event.getLocation(touch, *this);
        if (_dragging) {
            // Cleared before the drop goes out, so a listener that disables the menu does not drop it twice.
            _dragging = false;
            const bool outside =
                release.x < 0.0f || release.x > _viewWidth || release.y < 0.0f || release.y > _viewHeight;
            // An item dropped outside the view counts as chosen, so onSelect follows onDrop; a
            // cancelled touch or a drop inside sends onDrop alone.
            const bool selects = outside && !touch.cancelled;
            onDrop.dispatch(item, Point{touch.globalX, touch.globalY}, selects);
            if (_destroyed) return;
            if (selects) {
                onSelect.dispatch(item);
                if (_destroyed) return;
            }
        } else if (!touch.cancelled && now() - _touchDownTime < std::int64_t(tapTreshold) &&
                   std::hypot(release.x - _touchDown.x, release.y - _touchDown.y) < float(dragTreshold)) {
            // A tap: no drag, released before tapTreshold has passed and within dragTreshold of
            // where it began.
            onSelect.dispatch(item);
            if (_destroyed) return;
        }
        _list->unflatten();
        item->setActiveState(false);
        // A listener may have changed the pressed item meanwhile, so it is cleared only if it is
        // still this one.
        if (_pressedItem == item) _pressedItem.reset();
    }
    _dragging = false;
    _touching = false;
    // The rubber band lets go: the list glides back inside its limits.
    const float reach = float(_rubberReach);
    // 40 past the upper limit with a reach of 100 gives -6. Inside the limits the velocity stays
    // as it is, so the finger's last speed becomes the glide.
    if (_overflow > 0.0f)
        _velocity = -2.0f - _overflow / reach * 10.0f;
    else if (_overflow < 0.0f)
        _velocity = 2.0f + _overflow / -reach * 10.0f;
    _list->flatten();
}

void ScrollMenu::frameStep() {
    // Runs before the early return, so a resting finger does not leave an old distance for the
    // next move.
    _lastFinger = _finger;
    if (_velocity == 0.0f) return;
    _velocity *= _friction;
    // Friction alone would never quite reach zero, so the glide ends below 0.2 a frame.
    if (_velocity > -0.2f && _velocity < 0.2f)
        _velocity = 0.0f;
    else
        scroll(_velocity);
}

// Ends a drag without a release from the finger. It just stores the drop, because it can run in
// the middle of a walk over the items, where a listener that changes the menu would upset the
// indices.
void ScrollMenu::cutDrag() {
    if (!_dragging || !_pressedItem) return;
    _dragging = false;
    _cutDropItem = _pressedItem;
    _cutDropPoint = _globalDragPoint;
    releasePressed();
}

void ScrollMenu::sendCutDrop() {
    if (!_cutDropItem) return;
    // Emptied before the dispatch, so a listener that scrolls the menu does not get the same drop
    // twice. The false means that a cut drop does not select.
    ItemPtr item = std::move(_cutDropItem);
    _cutDropItem.reset();
    onDrop.dispatch(item, _cutDropPoint, false);
}

void ScrollMenu::releasePressed() {
    if (!_pressedItem) return;
    // The local reference keeps the item alive while its state changes, after the member has been
    // cleared.
    ItemPtr item = std::move(_pressedItem);
    _pressedItem.reset();
    if (item->activeState()) item->setActiveState(false);
}

void ScrollMenu::destroy() {
    if (_destroyed) return;
    // Set first, so calls that come back while the items are being destroyed return early.
    _destroyed = true;
    _enabled = false;
    onSelect.removeAll();
    onPick.removeAll();
    onDrag.removeAll();
    onDrop.removeAll();
    // Moved out so the loop runs over a vector that no callback can change. It also reaches items
    // outside the view, which are not children of the list.
    std::vector<ItemPtr> items = std::move(_items);
    _items.clear();
    _numItems = 0;
    for (ItemPtr& item : items) item->destroy();
    removeChildren(true);
    // Ends its glide and its touch and frame listeners.
    dispose();
}
