/*
 * Drives a time bar that fills up, then drains, and dispatches a signal at the end of each run.
 * Both directions go through startCount, which puts one tween of the progress bar on the animation
 * clock; fades and the red pulse run on the tween engine instead, so a stop has to clear both.
 * While draining, each tween update passes through checkTime, which trims the yellow bonus strip
 * and switches the red warning on or off. A count-down should begin from a full bar, left by
 * startCountUp or resetCountDown, because later widths are derived from elapsed time alone.
 */
#include "application/states/game/GameTimeCountDown.h"

#include <stdexcept>

#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/framework/assets/AssetManagerExtended.h"
#include "application/framework/sound/SoundHandler.h"

namespace {

// Turns a missing texture into an exception naming it, so construction fails at once rather than
// building a bar around a null picture.
std::shared_ptr<platform::Texture> pictureOf(const AssetManagerExtended& assets, const char* name) {
    std::shared_ptr<platform::Texture> texture = assets.getTexture(name);
    if (!texture) throw std::invalid_argument(std::string("GameTimeCountDown: no texture ") + name);
    return texture;
}

// All durations here are in seconds. One red pulse lasts 0.5 + 0.5 + 0.2 = 1.2 s.
constexpr double FADE_IN_DELAY = 0.2;
constexpr double FADE_TIME = 0.5;
constexpr double YELLOW_FADE_TIME = 2.0;
constexpr float PULSE_ALPHA = 0.25f;
constexpr double PULSE_HALF = 0.5;
constexpr double PULSE_PAUSE = 0.2;

}  // namespace

GameTimeCountDown::GameTimeCountDown(const GameServices& services, const AssetManagerExtended& assets,
                                     SoundHandler& sounds)
    : _services(services), _sounds(sounds) {
    _bar = std::make_shared<ScrollBackground>(services.tweens, pictureOf(assets, "bar_big_black_and_white"), int(WIDTH),
                                              int(HEIGHT), true, false);
    // The colour is a tint on one texture, which lets the same bar turn green or red without
    // swapping pictures.
    _bar->setColor(GREEN_COLOR);
    auto background = std::make_shared<platform::Image>(pictureOf(assets, "bar_big_bg"));
    _progressbar = std::make_shared<ProgressBar>(_bar, background);
    addChild(_progressbar);

    // Added after the progress bar and before the frame, so the strip covers the fill but stays
    // under the frame.
    _yellowBar = std::make_shared<platform::Sprite>();
    _yellowBar->addChild(std::make_shared<platform::Image>(pictureOf(assets, "bar_big_yellow")));
    _yellowBar->setAlpha(0.0f);
    _yellowBar->setVisible(false);
    addChild(_yellowBar);

    _frame = std::make_shared<platform::Image>(pictureOf(assets, "bar_big_frame"));
    _frame->setPosition(-2.0f, -2.0f);
    addChild(_frame);

    setPivot(WIDTH / 2.0f, HEIGHT / 2.0f);
    _progressbar->setProgress(0.0f);
    setVisible(false);
}

GameTimeCountDown::~GameTimeCountDown() { destroy(); }

float GameTimeCountDown::progress() const { return _progressbar ? _progressbar->progress() : 0.0f; }

// The flag alone is not enough: it stays true after the count has run out, hence the check on the
// tween.
bool GameTimeCountDown::isCountingDown() const { return _countingDown && _countTween && !_countTween->isFinished(); }

void GameTimeCountDown::fadeIn(bool) {
    if (_destroyed) return;
    // Ends a fade-out left by stopAndHide, which would otherwise pull alpha the other way.
    // Visibility is not touched here; startCountUp turns it on.
    commonStop();
    setAlpha(0.0f);
    platform::TweenOptions options;
    options.delay = FADE_IN_DELAY;
    _services.tweens.to(this, FADE_TIME, {platform::tweens::alpha(shared_from_this(), 1.0f)}, std::move(options));
}

// Replaces any earlier count, so two tweens never drive the progress together. The tween starts
// from the bar's current progress, and its callbacks hold a raw this, so it must not outlive the
// object.
void GameTimeCountDown::startCount(double duration, float to, bool countingDown) {
    if (_countTween) _services.clock.remove(_countTween.get());
    _countingDown = countingDown;
    platform::TweenProperty progress;
    progress.get = [this] { return _progressbar->progress(); };
    progress.set = [this](float value) { _progressbar->setProgress(value); };
    progress.end = to;
    platform::TweenOptions options;
    options.onStart = [this] { _progressbar->startAnimation(); };
    if (countingDown) {
        options.onUpdate = [this] { checkTime(); };
        // Running out only dispatches the signal. The scrolling and the warning sound go on until
        // stopCountDown ends them.
        options.onComplete = [this] { countDownTimeIsOutSignal.dispatch(); };
    } else {
        options.onComplete = [this] {
            _progressbar->stopAnimation();
            countUpTimeIsOutSignal.dispatch();
        };
    }
    _countTween = _services.clock.tween(_progressbar.get(), duration, {std::move(progress)}, std::move(options));
}

void GameTimeCountDown::startCountUp() {
    if (_destroyed) return;
    setAlpha(1.0f);
    setVisible(true);
    stopRedPhase();
    _bar->setColor(GREEN_COLOR);
    _bar->setAlpha(1.0f);
    startCount(COUNT_UP_TIME, 1.0f, false);
}

void GameTimeCountDown::startCountDown() {
    if (_destroyed) return;
    stopRedPhase();
    _bar->setColor(GREEN_COLOR);
    startCount(_countDownTime, 0.0f, true);
}

void GameTimeCountDown::addTimeBonus() {
    if (_destroyed) return;
    _yellowBar->setAlpha(1.0f);
    _yellowBar->setVisible(true);
    _services.tweens.to(_yellowBar.get(), YELLOW_FADE_TIME, {platform::tweens::alpha(_yellowBar, 0.0f)}, {});
    // With no count to rewind, the strip just takes the width of the fill: progress 0.3 gives an
    // elapsed fraction of 0.7 and a clip of 0.3 * WIDTH.
    if (!isCountingDown()) {
        clipYellowBar(1.0 - progress());
        return;
    }
    const double elapsed = _countTween->currentTime();
    // Never beyond full: within the first 2.5 s the count-down starts over.
    const double rewind =
        _countDownTime - elapsed + BONUS_COUNT_DOWN_TIME >= _countDownTime ? elapsed : BONUS_COUNT_DOWN_TIME;
    // Clipped before the rewind, so the strip starts at the width the bar had when the bonus came.
    // With a 2.5 s bonus, 10 s elapsed goes back to 7.5 s, while 1 s elapsed goes back to 0.
    clipYellowBar(_countTween->progress());
    _countTween->advanceTime(-rewind);
}

// Takes the share of time used, not the share left: 0.25 keeps the left three quarters of the
// strip. A hidden strip is skipped.
void GameTimeCountDown::clipYellowBar(double elapsedFraction) {
    if (!_yellowBar->visible()) return;
    _yellowBar->setClipRect(
        platform::Rectangle{0.0f, 0.0f, float((1.0 - elapsedFraction) * WIDTH), YELLOW_CLIP_HEIGHT});
}

void GameTimeCountDown::checkTime() {
    const double elapsed = _countTween->progress();
    clipYellowBar(elapsed);
    // The threshold is a fraction of the time elapsed, despite its name. A bonus can bring the
    // count back below it, and the bar then returns to green.
    if (elapsed >= LITTLE_TIME_LEFT) {
        startRedPhase();
    } else {
        stopRedPhase();
    }
}

void GameTimeCountDown::startRedPhase() {
    // checkTime calls this on every update past the threshold; the flag keeps the sound and the
    // pulse from restarting each time.
    if (_barIsTintedRed) return;
    _sounds.stopSound(WARNING_SOUND);
    _sounds.playSound(WARNING_SOUND, true);
    _barIsTintedRed = true;
    _bar->setColor(RED_COLOR);
    std::vector<platform::Tween> pulse;
    platform::TweenOptions fade;
    fade.ease = platform::Ease::CubicOut;
    pulse.emplace_back(nullptr, PULSE_HALF, std::vector{platform::tweens::alpha(_bar, PULSE_ALPHA)}, fade);
    platform::TweenOptions back;
    back.ease = platform::Ease::CubicIn;
    pulse.emplace_back(nullptr, PULSE_HALF, std::vector{platform::tweens::alpha(_bar, 1.0f)}, back);
    pulse.push_back(platform::Tween::wait(PULSE_PAUSE));
    // The steps have no target of their own; the sequence is registered on the bar, which is how
    // killTweensOf finds it. It repeats until killed.
    _services.tweens.sequence(_bar.get(), std::move(pulse), {.repeat = -1});
}

void GameTimeCountDown::stopRedPhase() {
    if (!_barIsTintedRed) return;
    _sounds.stopSound(WARNING_SOUND);
    _barIsTintedRed = false;
    _bar->setColor(GREEN_COLOR);
    _bar->setAlpha(1.0f);
    // The red pulse ends now: the bar is green and whole again.
    _services.tweens.killTweensOf(_bar.get());
}

void GameTimeCountDown::stopCountDown() {
    if (_destroyed) return;
    if (isCountingDown()) {
        const double elapsed = _countTween->progress();
        // Sets the fill from the tween's own time: 0.4 elapsed leaves 0.6. This holds only for a
        // count that began at full.
        _progressbar->setProgress(float(1.0 - elapsed));
        clipYellowBar(elapsed);
    }
    _progressbar->stopAnimation();
    _sounds.stopSound(WARNING_SOUND);
    // The red flag and tint are left as they are, so a bar stopped in its last moments stays red
    // until the next start or reset.
    commonStop();
}

void GameTimeCountDown::stopAndHide() {
    if (_destroyed) return;
    stopCountDown();
    // Must follow stopCountDown, whose commonStop kills the tweens of this object and would end
    // the new fade too.
    _services.tweens.to(this, FADE_TIME, {platform::tweens::alpha(shared_from_this(), 0.0f)}, {});
}

void GameTimeCountDown::resetCountDown() {
    if (_destroyed) return;
    commonStop();
    stopRedPhase();
    // Repeated here because stopRedPhase returns early when the bar was not red, and alpha must be
    // full in either case.
    _bar->setColor(GREEN_COLOR);
    _bar->setAlpha(1.0f);
    // A yellow fade still running would show over the full bar.
    _services.tweens.killTweensOf(_yellowBar.get());
    _yellowBar->setAlpha(0.0f);
    _yellowBar->setVisible(false);
    _progressbar->setProgress(1.0f);
    _progressbar->stopAnimation();
}

// The count lives on the clock and the fades on the tween engine, so each is cleared separately.
// The yellow strip's fade is not among them and runs on.
void GameTimeCountDown::commonStop() {
    if (_countTween) _services.clock.remove(_countTween.get());
    _services.clock.removeTweens(_progressbar.get());
    // A stop freezes the bar: its fade and its pulse end where they stand.
    _services.tweens.killTweensOf(this);
    _services.tweens.killTweensOf(_bar.get());
}

void GameTimeCountDown::destroy() {
    if (_destroyed) return;
    // Set first, so a second call, such as the destructor's after an explicit destroy, does
    // nothing and the guarded methods no longer touch the parts.
    _destroyed = true;
    _progressbar->destroy();
    removeChildren(true);
    // Ends the fades and the count with the bar's own life.
    dispose();
}
