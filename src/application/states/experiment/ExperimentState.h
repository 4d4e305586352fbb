#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "application/states/AbstractState.h"

class Character;
class ProgressBar;
namespace platform {
class Bitmap;
class DisplayObject;
class Sprite;
}  // namespace platform

// A developer's bench: two avatars captured into player-button pictures, a progress bar with moving stripes,
// and the dress-up and caravan page views. Registered but reached by no road of the game.
class ExperimentState final : public AbstractState {
public:
    static constexpr const char* STATENAME = "ExperimentState";

    static constexpr std::uint32_t BACKGROUND_COLOR = 0xFF0000;
    static constexpr float AVATAR_SCALE = 0.65f;
    static constexpr float STRIP_WIDTH = 230.0f;
    static constexpr float STRIP_HEIGHT = 115.0f;
    static constexpr float STRIP_Y = 250.0f;
    static constexpr float ICON_CELL = 115.0f;
    // An avatar whose hat or hair top lies above this line (canvas units) is lowered to it.
    static constexpr double TOP_LINE = 55.0;
    static constexpr float BAR_X = 200.0f;
    static constexpr float BAR_Y = 200.0f;
    static constexpr float STRIPE_SPEED = 0.4f;
    static constexpr double PROGRESS_TIME = 8.0;  // seconds each way

    static constexpr std::array<const char*, 4> ASSETS = {
        "textures/character/{0}x/characterstate2d.png",
        "textures/character/{0}x/characterstate2d.xml",
        "textures/calendar/{0}x/calendarstate.png",
        "textures/calendar/{0}x/calendarstate.xml",
    };

    explicit ExperimentState(const GameServices& services);
    ~ExperimentState() override;

    bool loadAssets() override;
    void initialize() override;
    void show() override;
    void hide() override;

    // How far an avatar is lowered in the strip for its hat bounds' y and hair bounds' y.
    static float lowering(double hatTop, double hairTop);

private:
    // The second avatar also wears a hat, in other colours.
    std::shared_ptr<Character> makeAvatar(float x, float y, bool second);
    void showProgressBar();
    void showIconStrip();
    void sendPages();
    void show(const std::shared_ptr<platform::DisplayObject>& object);
    void onDestroy() override;

    std::vector<std::shared_ptr<Character>> _avatars;
    std::shared_ptr<ProgressBar> _bar;
    std::shared_ptr<platform::Sprite> _strip;
};
