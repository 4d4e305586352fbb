#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

class AssetManagerExtended;
class ProgressBar;
class ScrollBackground;
class SoundHandler;
namespace platform {
class Image;
class Tween;
}  // namespace platform

// The memory game's time bar: fills in 3 s while the room is memorised, then empties over 21.6 s while the child
// answers. A right answer gives 2.5 s back (a yellow flash over what is left); the last five seconds are red,
// pulse and play a warning. Its origin is the centre of the strip.
class GameTimeCountDown final : public platform::Sprite {
public:
    static constexpr float WIDTH = 235.0f;
    static constexpr float HEIGHT = 17.0f;
    static constexpr float YELLOW_CLIP_HEIGHT = 18.5f;
    static constexpr std::uint32_t GREEN_COLOR = 0x71C130;
    static constexpr std::uint32_t RED_COLOR = 0xFF0000;
    static constexpr double MAX_COUNT_DOWN_TIME = 21.6;
    static constexpr double BONUS_COUNT_DOWN_TIME = 2.5;
    static constexpr double COUNT_UP_TIME = 3.0;
    // Elapsed fraction of the count-down from which the bar is red: 16.5996 s in, 5.0004 s left.
    static constexpr double LITTLE_TIME_LEFT = 0.7685;
    static constexpr const char* WARNING_SOUND = "husen_spela_timer_sista_5sek";

    // Pictures from the "gamestate" atlas of the screen's asset manager; throws std::invalid_argument when one is
    // missing. The warning sound is played through sounds, where the screen has registered it.
    GameTimeCountDown(const GameServices& services, const AssetManagerExtended& assets, SoundHandler& sounds);
    ~GameTimeCountDown() override;

    // Stops everything, then fades in from alpha 0 after 0.2 s; a hidden bar shows as its alpha rises.
    void fadeIn(bool firstRun);
    void startCountUp();
    void startCountDown();
    void addTimeBonus();
    // Freezes the bar where it stands and silences the warning.
    void stopCountDown();
    void stopAndHide();
    // Full, green, still.
    void resetCountDown();
    void destroy();

    platform::Signal<> countUpTimeIsOutSignal;
    platform::Signal<> countDownTimeIsOutSignal;

    float progress() const;
    bool isRed() const { return _barIsTintedRed; }
    const std::shared_ptr<ProgressBar>& progressbar() const { return _progressbar; }
    const std::shared_ptr<ScrollBackground>& strip() const { return _bar; }
    const std::shared_ptr<platform::Sprite>& yellowBar() const { return _yellowBar; }

private:
    void commonStop();
    void checkTime();
    void clipYellowBar(double elapsedFraction);
    void startRedPhase();
    void stopRedPhase();
    void startCount(double duration, float to, bool countingDown);
    bool isCountingDown() const;

    GameServices _services;
    SoundHandler& _sounds;
    std::shared_ptr<ProgressBar> _progressbar;
    std::shared_ptr<ScrollBackground> _bar;
    std::shared_ptr<platform::Sprite> _yellowBar;
    std::shared_ptr<platform::Image> _frame;
    std::shared_ptr<platform::Tween> _countTween;
    bool _countingDown = false;
    double _countDownTime = MAX_COUNT_DOWN_TIME;
    bool _barIsTintedRed = false;
    bool _destroyed = false;
};
