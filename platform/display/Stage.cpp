/*
 * Turns raw pointer input into touch events and hands out the frame tick for the tree below the
 * stage. processTouch hit-tests, records the target with its parents as a chain of links, and
 * passes that chain to dispatch, which calls the listeners from the target upwards. Links hold
 * weak pointers, so objects may die between events. Listeners can change the tree or the touch
 * list, which is why state is stored or copied before they are called.
 */
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The pixel size starts out as the stage size rounded, one pixel per unit, until setPixelSize is
// called.
Stage::Stage(float stageWidth, float stageHeight)
    : _stageWidth(stageWidth), _stageHeight(stageHeight), _pixelWidth(static_cast<int>(std::lround(stageWidth))),
      _pixelHeight(static_cast<int>(std::lround(stageHeight))) {
    _isStage = true;
}

Stage::~Stage() = default;

// The pixel size stays, so contentScaleX and contentScaleY change. The focal length follows the
// width: 1000 units at a field of view of 1.0 give about 915.
void Stage::setStageSize(float width, float height) {
    _stageWidth = width;
    _stageHeight = height;
}

void Stage::setPixelSize(int width, int height) {
    _pixelWidth = width;
    _pixelHeight = height;
}

DisplayObject* Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    // The right and bottom edges are outside: on a stage 320 wide, x = 319.9 can hit and 320
    // cannot.
    if (local.x < 0.0f || local.y < 0.0f || local.x >= _stageWidth || local.y >= _stageHeight) return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(local);
    return hit ? hit : this;
}

// Target first, root last; empty for a null target. The raw pointer serves to compare identity,
// the weak one to tell whether the object still lives.
std::vector<Stage::Link> Stage::chainOf(DisplayObject* target) {
    std::vector<Link> chain;
    for (DisplayObject* o = target; o; o = o->parent()) chain.push_back({o, o->weak_from_this()});
    return chain;
}

void Stage::dispatch(Touch touch, const std::vector<Link>& listeners, const std::vector<Link>& members) {
    // Everything still alive on the chain is held for the whole dispatch, so a listener may remove or drop any
    // of it.
    std::vector<DisplayObjectPtr> held;
    std::vector<DisplayObject*> order;
    auto alive = [&](const Link& link) -> DisplayObject* {
        // The stage is taken by address, without a lock, so it need not be owned by a shared
        // pointer.
        if (link.object == this) return this;
        DisplayObjectPtr o = link.weak.lock();
        if (!o) return nullptr;
        held.push_back(o);
        return o.get();
    };
    for (const Link& link : listeners) {
        if (DisplayObject* o = alive(link)) order.push_back(o);
    }
    touch.chain.clear();
    for (const Link& link : members) {
        if (DisplayObject* o = alive(link)) touch.chain.push_back(o);
    }
    if (order.empty()) return;
    // The two lists are compared by address: callers pass the same vector twice to say that the
    // touch belongs to its listeners, and a copy would switch this off. The target then falls back
    // to the nearest live object. The chain cannot be empty here, as it holds the same objects as
    // order.
    if (&listeners == &members && !touch.isTouching(touch.target)) touch.target = touch.chain.front();

    TouchEvent event;
    event.touches.push_back(std::move(touch));
    // Read from the event, because touch has just been moved from.
    event.target = event.touches.front().target;
    for (DisplayObject* o : order) {
        event.currentTarget = o;
        o->onTouch.dispatch(event);
        if (event.stopped) break;
    }
}

void Stage::processTouch(int id, TouchPhase phase, float x, float y, double time) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [id](const ActiveTouch& t) { return t.touch.id == id; });

    if (phase == TouchPhase::Hover) {
        if (it != _touches.end()) return;  // a pressed pointer is captured by its touch
        Touch touch;
        touch.id = id;
        touch.phase = TouchPhase::Hover;
        touch.globalX = touch.previousGlobalX = x;
        touch.globalY = touch.previousGlobalY = y;
        touch.timestamp = time;
        touch.target = hitTest(globalToLocal({x, y}));
        std::vector<Link> chain = chainOf(touch.target);
        // The object left behind hears of it through an event whose touch is no longer its own.
        if (_hoverId == id && !_hoverChain.empty() && _hoverChain.front().object != touch.target) {
            // Moved out first, so the old chain is gone from the stage before its listeners run.
            std::vector<Link> left = std::move(_hoverChain);
            dispatch(touch, left, chain);
        }
        _hoverId = id;
        _hoverChain = chain;
        if (touch.target) dispatch(touch, chain, chain);
        return;
    }

    if (phase == TouchPhase::Began) {
        // A began without the end of the previous press ends that one first.
        if (it != _touches.end()) {
            processTouch(id, TouchPhase::Ended, it->touch.globalX, it->touch.globalY, time);
        }
        // Pressing ends the hover without a leave event.
        _hoverChain.clear();
        DisplayObject* target = hitTest(globalToLocal({x, y}));
        // Nothing is stored for a press that hits nothing, so its later Moved and Ended are
        // ignored.
        if (!target) return;
        ActiveTouch active;
        active.touch.id = id;
        active.touch.phase = TouchPhase::Began;
        active.touch.globalX = active.touch.previousGlobalX = x;
        active.touch.globalY = active.touch.previousGlobalY = y;
        active.touch.timestamp = time;
        active.touch.target = target;
        active.chain = chainOf(target);
        // Stored before the dispatch, which works on copies: a listener that cancels or adds
        // touches would otherwise pull the chain away under it.
        _touches.push_back(active);
        Touch touch = active.touch;
        std::vector<Link> chain = active.chain;
        dispatch(touch, chain, chain);
        return;
    }

    if (it == _touches.end()) return;
    Touch touch = it->touch;
    // From x = 10 to x = 14, previousGlobalX becomes 10 and globalX 14.
    touch.previousGlobalX = touch.globalX;
    touch.previousGlobalY = touch.globalY;
    touch.globalX = x;
    touch.globalY = y;
    touch.timestamp = time;
    touch.phase = phase;
    std::vector<Link> chain = it->chain;
    // Ended removes the touch before listeners hear of it, so numActiveTouches() no longer counts
    // it.
    if (phase == TouchPhase::Ended)
        _touches.erase(it);
    else
        it->touch = touch;
    dispatch(touch, chain, chain);
}

void Stage::cancelTouches() {
    // Taking the whole list first lets a listener start new touches without disturbing this loop.
    // Previous and current positions are made equal, so no movement is reported.
    std::vector<ActiveTouch> touches = std::move(_touches);
    _touches.clear();
    for (ActiveTouch& active : touches) {
        Touch touch = active.touch;
        touch.previousGlobalX = touch.globalX;
        touch.previousGlobalY = touch.globalY;
        touch.phase = TouchPhase::Ended;
        touch.cancelled = true;
        dispatch(touch, active.chain, active.chain);
    }
    _hoverChain.clear();
}

void Stage::collectFrameListeners(DisplayObject& object) {
    // The stage is left out because advanceFrame calls its listeners itself, ahead of all others.
    // Parents are collected before their children.
    if (object.onEnterFrame.numListeners() > 0 && &object != this) {
        if (DisplayObjectPtr held = object.weak_from_this().lock()) _frameListeners.push_back(std::move(held));
    }
    if (DisplayObjectContainer* container = object.asContainer()) {
        for (const auto& child : container->children()) collectFrameListeners(*child);
    }
}

void Stage::advanceFrame(double dt) {
    // Listeners are gathered first: one may add or remove objects, and only those on the stage at the start
    // of the frame and still on it hear the frame.
    _frameListeners.clear();
    collectFrameListeners(*this);
    onEnterFrame.dispatch(dt);
    for (const DisplayObjectPtr& object : _frameListeners) {
        // The shared pointer keeps a removed object alive, so being alive is not enough: it must
        // still be on this stage.
        if (object->stage() == this) object->onEnterFrame.dispatch(dt);
    }
    _frameListeners.clear();
}

}  // namespace platform
