#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Image;
class Texture;

// A pressable picture. It looks pressed (down texture, scaled about its centre) while a touch that began on it
// is over it, and raises "triggered" (onTriggered, bubbling to its parents) when that touch ends over it.
// Disabled, it shows the disabled texture and raises nothing.
class Button : public DisplayObjectContainer {
public:
    enum class State { Up, Down, Disabled };

    // Missing down or disabled textures fall back to the up texture.
    explicit Button(std::shared_ptr<Texture> upTexture, std::shared_ptr<Texture> downTexture = nullptr,
                    std::shared_ptr<Texture> disabledTexture = nullptr);

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    State state() const { return _state; }

    // Scale of the pressed look: 1 when there is a down texture, 0.9 without.
    float scaleWhenDown() const { return _scaleWhenDown; }
    void setScaleWhenDown(float scale);
    // Alpha of the disabled look: 1 when there is a disabled texture, 0.5 without.
    float alphaWhenDisabled() const { return _alphaWhenDisabled; }
    void setAlphaWhenDisabled(float alpha);
    // How far outside the button (in its own units) a touch still counts as over it.
    float touchMargin() const { return _touchMargin; }
    void setTouchMargin(float units) { _touchMargin = units; }

    void setUpTexture(std::shared_ptr<Texture> texture);
    void setDownTexture(std::shared_ptr<Texture> texture);
    void setDisabledTexture(std::shared_ptr<Texture> texture);

    // The pressed look scales this container; a caption belongs in it.
    DisplayObjectContainer& contents() { return *_contents; }

    // Raises triggered as a release over the button would.
    void trigger();

private:
    void handleTouch(TouchEvent& event);
    bool isOver(const Touch& touch) const;
    void setState(State state);
    void refresh();

    std::shared_ptr<Texture> _upTexture;
    std::shared_ptr<Texture> _downTexture;
    std::shared_ptr<Texture> _disabledTexture;
    std::shared_ptr<Sprite> _contents;
    std::shared_ptr<Image> _body;
    State _state = State::Up;
    bool _enabled = true;
    bool _pressed = false;
    float _scaleWhenDown;
    float _alphaWhenDisabled;
    float _touchMargin = 0.0f;
};

}  // namespace platform
