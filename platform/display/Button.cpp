/*
 * Turns the touches on a picture into a pressed look and a triggered signal. handleTouch follows
 * one press through its phases, with _pressed recording that it began here, and setState passes
 * each change to refresh, which derives texture, scale and alpha from the state alone. The picture
 * sits in an inner container that takes the scaling, so the button's own coordinates stay fixed
 * for hit tests.
 */
#include "platform/display/Button.h"

#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace platform {

Button::Button(std::shared_ptr<Texture> upTexture, std::shared_ptr<Texture> downTexture,
               std::shared_ptr<Texture> disabledTexture)
    : _upTexture(std::move(upTexture)), _downTexture(std::move(downTexture)),
      _disabledTexture(std::move(disabledTexture)), _contents(std::make_shared<Sprite>()),
      _body(std::make_shared<Image>(_upTexture)), _scaleWhenDown(_downTexture ? 1.0f : 0.9f),
      _alphaWhenDisabled(_disabledTexture ? 1.0f : 0.5f) {
    _contents->addChild(_body);
    addChild(_contents);
    // The signal is a member, so the listener cannot outlive the button.
    onTouch.add([this](TouchEvent& event) { handleTouch(event); });
}

void Button::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Forgetting the press keeps a touch still held down from triggering the button if it is
    // enabled again before the release.
    _pressed = false;
    setState(enabled ? State::Up : State::Disabled);
}

void Button::setScaleWhenDown(float scale) {
    _scaleWhenDown = scale;
    refresh();
}

void Button::setAlphaWhenDisabled(float alpha) {
    _alphaWhenDisabled = alpha;
    refresh();
}

void Button::setUpTexture(std::shared_ptr<Texture> texture) {
    _upTexture = std::move(texture);
    refresh();
}

// Leaves scaleWhenDown as it is: the default of 1 or 0.9 is chosen once, in the constructor.
void Button::setDownTexture(std::shared_ptr<Texture> texture) {
    _downTexture = std::move(texture);
    refresh();
}

void Button::setDisabledTexture(std::shared_ptr<Texture> texture) {
    _disabledTexture = std::move(texture);
    refresh();
}

bool Button::isOver(const Touch& touch) const {
    // Measured against the unpressed body, so the pressed look's smaller size does not count.
    const Point local = globalToLocal({touch.globalX, touch.globalY});
    const Rectangle body = _body->localBounds();
    // Left and top edges count as inside, right and bottom do not: a body 100 wide at 0 with a
    // margin of 10 accepts x from -10 up to, but not including, 110.
    return local.x >= body.x - _touchMargin && local.y >= body.y - _touchMargin &&
           local.x < body.right() + _touchMargin && local.y < body.bottom() + _touchMargin;
}

void Button::handleTouch(TouchEvent& event) {
    if (!_enabled) return;
    const Touch* touch = event.getTouch(this);
    if (!touch) return;
    switch (touch->phase) {
    case TouchPhase::Began:
        _pressed = true;
        setState(State::Down);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // Sliding off only changes the look. The press stays alive, so sliding back shows it down
        // again, while a touch that began elsewhere has no effect.
        if (_pressed) setState(isOver(*touch) ? State::Down : State::Up);
        break;
    case TouchPhase::Ended: {
        const bool triggered = _pressed && !touch->cancelled && isOver(*touch);
        _pressed = false;
        setState(State::Up);
        // Comes last, with the state already back to Up, because a listener may disable or release
        // the button.
        if (triggered) trigger();
        break;
    }
    case TouchPhase::Hover: break;
    }
}

void Button::trigger() {
    if (!_enabled) return;
    // The whole chain is held first: a listener may take the button, or its screen, off the display.
    std::vector<DisplayObjectPtr> chain;
    for (DisplayObject* o = this; o; o = o->parent()) {
        if (DisplayObjectPtr held = o->weak_from_this().lock()) chain.push_back(std::move(held));
    }
    // Runs from the button up to the topmost parent, in the order collected, even if a listener
    // changes the parents on the way.
    for (const DisplayObjectPtr& o : chain) o->onTriggered.dispatch(this);
}

void Button::setState(State state) {
    _state = state;
    refresh();
}

void Button::refresh() {
    std::shared_ptr<Texture> texture = _upTexture;
    float scale = 1.0f, alpha = 1.0f;
    if (_state == State::Down) {
        if (_downTexture) texture = _downTexture;
        scale = _scaleWhenDown;
    } else if (_state == State::Disabled) {
        if (_disabledTexture) texture = _disabledTexture;
        alpha = _alphaWhenDisabled;
    }
    if (_body->texture() != texture) {
        _body->setTexture(texture);
        // Has to happen before the bounds are read below, or the centring would use the old
        // texture's size.
        _body->readjustSize();
    }
    // Scaled about the centre of the body, so the pressed look shrinks in place.
    const Rectangle body = _body->localBounds();
    _contents->setScale(scale);
    // At scale 0.9 a body 100 wide moves right by 5, leaving 5 free on either side.
    _contents->setPosition((1.0f - scale) / 2.0f * body.width, (1.0f - scale) / 2.0f * body.height);
    _contents->setAlpha(alpha);
}

}  // namespace platform
