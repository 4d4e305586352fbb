#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

class UserData;
namespace platform {
class Button;
class TextField;
class Texture;
}  // namespace platform

// The start screen's players menu: one button per stored player ("p" + index) with its name under it, and the add
// button ("add") while there are fewer than four. Centred on its own origin. A choice switches or adds the
// player through the store and the menu stays open, moving its buttons to the layout of the new count.
class PlayerSelectMenu final : public platform::Sprite {
public:
    static constexpr float CELL = 115.0f;
    static constexpr float CURRENT_HALF_WIDTH = 57.5f;
    static constexpr float OTHER_HALF_WIDTH = 37.0f;
    static constexpr float OTHER_SCALE = 0.65f;
    static constexpr float GAP = 15.0f;
    static constexpr float ADD_GAP = 30.0f;
    static constexpr float LABEL_GAP = 10.0f;
    static constexpr float LABEL_WIDTH = 120.0f;
    static constexpr float LABEL_HEIGHT = 40.0f;
    static constexpr float LABEL_SIZE = 28.0f;
    static constexpr double CURRENT_MOVE = 0.6;
    static constexpr double OTHER_MOVE = 0.4;
    static constexpr int MAX_PLAYERS = 4;
    static constexpr const char* FONT = "Populaire";

    struct Layout {
        std::vector<int> buttonX;
        std::optional<int> addX;  // none with four players or more
    };
    // Button centres along x for players players with current the current one. The running position keeps only
    // its integer part after every addition, cutting toward zero.
    static Layout layout(int players, int current);

    struct Pictures {
        std::shared_ptr<platform::Texture> defaultPlayer;
        std::shared_ptr<platform::Texture> addUp;
        std::shared_ptr<platform::Texture> addDown;
    };
    PlayerSelectMenu(const GameServices& services, UserData& userdata, Pictures pictures);
    ~PlayerSelectMenu() override;

    // The current player's own button.
    platform::Signal<> onCloseRequest;
    // After every choice, once the store has switched or added the player.
    platform::Signal<> onChosen;

    int buttonCount() const { return static_cast<int>(_buttons.size()); }
    bool hasAddButton() const;

    void destroy();

private:
    void addPlayer(int index, bool current);
    void choose(const std::string& name);
    void onPlayersChanged();
    std::shared_ptr<platform::Texture> pictureOf(int index) const;
    std::string nameOf(int index) const;

    GameServices _services;
    UserData& _userdata;
    Pictures _pictures;
    std::vector<std::shared_ptr<platform::Button>> _buttons;
    std::vector<std::shared_ptr<platform::TextField>> _labels;
    std::shared_ptr<platform::Button> _add;
    platform::ConnectionGroup _connections;
    bool _destroyed = false;
};
