#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/components/scrollmenu/ScrollMenuItem.h"
#include "application/framework/GameServices.h"

class ScrollBackground;

// A clipped strip of ScrollMenuItems along one axis, scrolled by the finger with inertia and rubber-band ends.
// Only the items in view are on the display list. Gestures on items come out as signals, from the touch
// handler:
//   tap (shorter than tapTreshold ms, closer than dragTreshold units)  -> onSelect
//   a draggable item pulled across the strip                           -> onPick, then onDrag at every move
//   release of that drag                                               -> onDrop, then onSelect when released
//                                                                         outside the view (onDrop says so)
// A drag that has sent onPick always ends with one onDrop: at the release, or at once when it is cut short
// (the item leaves the view, the menu is disabled, focus is lost). destroy() sends nothing: its owner is
// going away with it. Listeners may disable, refresh or destroy the menu.
//
// width()/height() here are the view, not DisplayObject's scaled size; position()/setPosition(float) is the
// scroll offset along the axis, while setPosition(x, y) still places the menu.
class ScrollMenu final : public platform::Sprite {
public:
    using ItemPtr = std::shared_ptr<ScrollMenuItem>;
    using Filter = std::map<std::string, ScrollMenuValue>;

    explicit ScrollMenu(const GameServices& services, float width = 100.0f, float height = 100.0f);
    ~ScrollMenu() override;

    // Longest tap in milliseconds; drag and tap distance in units.
    unsigned tapTreshold = 300;
    unsigned dragTreshold = 15;

    platform::Signal<ItemPtr> onSelect;
    platform::Signal<ItemPtr, platform::Point> onPick;
    // Stage point; outside is true once the finger has left the strip across its axis.
    platform::Signal<platform::Point, bool> onDrag;
    // selects: an onSelect for the item follows; a cut drag and a release inside the strip send false.
    platform::Signal<ItemPtr, platform::Point, bool> onDrop;

    bool scrollVertical() const { return _scrollVertical; }
    // Set before adding items.
    void setScrollVertical(bool vertical);
    const std::shared_ptr<ScrollBackground>& background() const { return _background; }
    void setBackground(std::shared_ptr<ScrollBackground> background);

    void addItem(ItemPtr item);
    const std::vector<ItemPtr>& items() const { return _items; }
    int numItems() const { return _numItems; }

    bool enabled() const { return _enabled; }
    void enable(bool on);

    float position() const { return _position; }
    // A jump without limits or rubber band. Callers that tween it use the menu as the tween's target, so that
    // a touch or disabling the menu stops their tween.
    void setPosition(float position) { updateView(position); }
    using platform::Sprite::setPosition;

    void centerItem(const ScrollMenuItem& item, float offset = 0.0f);
    // First item (a child item before its row) whose fields all loosely equal the filter's; none for an empty
    // filter.
    ItemPtr getItem(const Filter& filter) const;
    // Moves the list by an offset, with the limits and the rubber band.
    void scroll(float offset);
    void updateView(float position);
    // Re-caches the list so a changed look of an item shows.
    void refresh();
    // Jumps to an absolute position through scroll(), limits included.
    void scrollTo(float value);
    // Scrolls back a little and lets it glide, to hint that there is more.
    void peek();

    void setSize(float width, float height);
    float width() const { return _viewWidth; }
    float height() const { return _viewHeight; }
    void setWidth(float width) { setSize(width, _viewHeight); }
    void setHeight(float height) { setSize(_viewWidth, height); }

    int padding() const { return _padding; }
    void setPadding(int padding) { _padding = padding; }
    int maxPos() const { return _maxPos; }
    int minPos() const { return _minPos; }

    // Read-outs for owners and tests.
    float velocity() const { return _velocity; }
    bool isDragging() const { return _dragging; }
    bool isTouching() const { return _touching; }
    bool isScrollable() const { return _scrollable; }
    int firstInView() const { return _firstInView; }
    int lastInView() const { return _lastInView; }
    const ItemPtr& pressedItem() const { return _pressedItem; }
    platform::Sprite& list() { return *_list; }

    void destroy();
    bool isDestroyed() const { return _destroyed; }

private:
    platform::TweenEngine& _tweens;
    platform::Clock& _time;
    void handleTouch(platform::TouchEvent& event);
    void touchBegan(const platform::Touch& touch, platform::TouchEvent& event);
    void touchMoved(const platform::Touch& touch, platform::TouchEvent& event);
    void touchEnded(const platform::Touch& touch, platform::TouchEvent& event);
    void frameStep();

    float along(platform::Point p) const { return _scrollVertical ? p.y : p.x; }
    float across(platform::Point p) const { return _scrollVertical ? p.x : p.y; }
    float viewLength() const { return _scrollVertical ? _viewHeight : _viewWidth; }
    int listLength() const { return _scrollVertical ? _listHeight : _listWidth; }
    float place(const ScrollMenuItem& item) const { return _scrollVertical ? item.position.y : item.position.x; }
    float nearEdge(const ScrollMenuItem& item) const;
    float farEdge(const ScrollMenuItem& item) const;
    bool onList(const ScrollMenuItem& item) const;
    void putOnList(ScrollMenuItem& item);
    void takeOffList(ScrollMenuItem& item);
    void moveList();
    void scrollBackgroundBy(float delta);
    void walkIncoming(float offset);
    void scanView();
    // Ends a drag that sent onPick without its release; its onDrop goes out from sendCutDrop().
    void cutDrag();
    void sendCutDrop();
    void releasePressed();
    std::int64_t now() const;

    std::shared_ptr<platform::Sprite> _list;
    std::shared_ptr<ScrollBackground> _background;
    std::vector<ItemPtr> _items;
    int _numItems = 0;
    int _firstInView = 0;
    int _lastInView = 0;
    bool _scrollVertical = true;
    int _listWidth = 0;
    int _listHeight = 0;
    float _viewWidth = 100.0f;
    float _viewHeight = 100.0f;
    float _position = 0.0f;
    float _previousPosition = 0.0f;
    int _maxPos = 0;
    int _minPos = 0;
    int _padding = 20;
    bool _enabled = false;
    bool _scrollable = false;
    platform::Point _touchDown;
    std::int64_t _touchDownTime = 0;
    bool _touching = false;
    bool _dragging = false;
    platform::Point _dragPoint;
    platform::Point _globalDragPoint;
    float _finger = 0.0f;
    float _lastFinger = 0.0f;
    float _velocity = 0.0f;
    float _friction = 0.9f;
    ItemPtr _pressedItem;
    ItemPtr _cutDropItem;
    platform::Point _cutDropPoint;
    float _overflow = 0.0f;
    int _rubberReach = 100;
    float _rubberFactor = 0.0f;
    platform::ConnectionGroup _listening;
    bool _destroyed = false;
};
