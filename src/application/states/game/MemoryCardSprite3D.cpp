/*
 * Builds the card play's animations as lists of steps and hands each list to play() with a
 * callback that raises one of two signals. Animations that end with a face-up card finish with
 * ready(), the others with offStage(), which passes on whether the answer was right.
 */
#include "application/states/game/MemoryCardSprite3D.h"

#include <numbers>

#include "platform/display/DisplayTweens.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float DEGREE = std::numbers::pi_v<float> / 180.0f;
constexpr double TURN_FACE_UP = 0.5;
constexpr double TURN_FACE_DOWN = 0.6;

}  // namespace

// The callback holds a plain this, so it must not run once the card is gone.
std::function<void()> MemoryCardSprite3D::ready() {
    return [this] { cardReadyOnStageSignal.dispatch(); };
}

std::function<void()> MemoryCardSprite3D::offStage(bool right) {
    return [this, right] { cardOffStageSignal.dispatch(right); };
}

void MemoryCardSprite3D::playDealAni() {
    showBack();
    Steps steps;
    // Cards 0, 1 and 2 pass 0.1, 0.2 and 0.3, so the deal is staggered by slot.
    addDeal(steps, 0.1 + 0.1 * index());
    addTurn(steps, TURN_FACE_UP, platform::Ease::CubicInOut);
    play(std::move(steps), ready());
}

void MemoryCardSprite3D::playCorrectAnswerAni() {
    auto self = shared_from_this();
    Steps steps;
    // y grows downwards: +40 is the dip, and the next step's -height() lies above the stage.
    steps.push_back(step(0.3, {platform::tweens::y(self, endPoint().y + 40.0f)}, platform::Ease::CubicOut));
    steps.push_back(step(0.7, {platform::tweens::y(self, -height())}, platform::Ease::CubicInOut));
    play(std::move(steps), offStage(true));
}

void MemoryCardSprite3D::playCorrectAnswerAniOther() {
    auto self = shared_from_this();
    Steps steps;
    steps.push_back(platform::Tween::wait(0.05));
    addTurn(steps, TURN_FACE_DOWN, platform::Ease::CubicInOut);
    steps.push_back(step(0.7, {platform::tweens::y(self, startPoint().y + height())}, platform::Ease::CubicInOut));
    play(std::move(steps), offStage(true));
}

void MemoryCardSprite3D::playWrongAnswerWiggleAni() {
    auto self = shared_from_this();
    Steps steps;
    // The swings take 0.05 + 3 x 0.1 + 0.05 = 0.4 s and end at 0 degrees, so the card turns over
    // upright.
    for (const auto& [degrees, seconds] :
         {std::pair{-10.0f, 0.05}, {10.0f, 0.1}, {-10.0f, 0.1}, {10.0f, 0.1}, {0.0f, 0.05}})
        steps.push_back(step(seconds, {platform::tweens::rotation(self, degrees * DEGREE)}, platform::Ease::CubicOut));
    steps.push_back(platform::Tween::wait(0.1));
    addTurn(steps, TURN_FACE_DOWN, platform::Ease::CubicInOut);
    play(std::move(steps), offStage(false));
}

void MemoryCardSprite3D::playWrongAnswerAni() {
    Steps steps;
    steps.push_back(platform::Tween::wait(0.42));
    addTurn(steps, TURN_FACE_DOWN, platform::Ease::CubicInOut);
    play(std::move(steps), offStage(false));
}

void MemoryCardSprite3D::playTurnToNextCardAni() {
    Steps steps;
    steps.push_back(platform::Tween::wait(0.5));
    addTurn(steps, TURN_FACE_UP, platform::Ease::CubicInOut);
    play(std::move(steps), ready());
}

// Listeners are dropped before the base class tears down, so none of them hears from a card being
// destroyed.
void MemoryCardSprite3D::destroy() {
    cardReadyOnStageSignal.removeAll();
    cardOffStageSignal.removeAll();
    CardSprite3D::destroy();
}
