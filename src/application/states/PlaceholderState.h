#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "application/states/AbstractState.h"

namespace platform {
class Button;
class Texture;
}  // namespace platform

// A plain screen: a coloured stage with the screen id written on it and one button for each road out of the
// screen, so every switch of the game can be taken end to end.
class PlaceholderState : public AbstractState {
public:
    struct Road {
        std::string target;                 // screen id
        std::function<void()> before = {};  // what the screen sets before it leaves this way
    };

    static constexpr const char* BUTTON_SOUND = "generic_button_bassy";
    static constexpr float BUTTON_WIDTH = 180.0f;
    static constexpr float BUTTON_HEIGHT = 44.0f;

    // loads: whether the switch waits for a (here empty) load of the screen's own files; drivesLoop: whether
    // show() sets the host playing and hide() clears it.
    PlaceholderState(const GameServices& services, std::string id, std::uint32_t color, std::vector<Road> roads,
                     bool loads = true, bool drivesLoop = true);

    bool loadAssets() override;
    void initialize() override;
    void show() override;
    void hide() override;
    void destroy() override;

    // One per road, in order; for tests and the driver.
    const std::vector<std::shared_ptr<platform::Button>>& roadButtons() const { return _buttons; }
    const std::vector<Road>& roads() const { return _roads; }
    // Centre of a road's button in stage units.
    platform::Point roadButtonCentre(std::size_t index) const;

protected:
    // What a screen shows under its road buttons, added by initialize() before the buttons.
    virtual void initializeContents() {}

    const std::string _id;

private:
    std::shared_ptr<platform::Texture> buttonTexture(std::uint32_t rgba) const;
    void takeRoad(std::size_t index);

    const std::uint32_t _color;
    const std::vector<Road> _roads;
    const bool _loads;
    const bool _drivesLoop;
    float _buttonWidth = BUTTON_WIDTH;
    std::vector<std::shared_ptr<platform::Button>> _buttons;
    platform::ConnectionGroup _connections;
};
