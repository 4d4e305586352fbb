#pragma once

#include "platform/core/Signal.h"

#include "application/states/game/CardSprite3D.h"

// A card of the card play: dealt from below the stage, turned to show its item and animated after an answer.
class MemoryCardSprite3D final : public CardSprite3D {
public:
    using CardSprite3D::CardSprite3D;

    // Face down from the start point to the end point, then face up; then cardReadyOnStageSignal.
    void playDealAni();
    // The pressed card after a right answer: dips, then flies off above the stage.
    void playCorrectAnswerAni();
    // The other two after a right answer: turn face down, then drop below the stage.
    void playCorrectAnswerAniOther();
    // The pressed card after a wrong answer: wiggles, then turns face down.
    void playWrongAnswerWiggleAni();
    // The other two after a wrong answer: turn face down.
    void playWrongAnswerAni();
    // After a wrong answer: face up again, with the next question's picture.
    void playTurnToNextCardAni();

    platform::Signal<> cardReadyOnStageSignal;
    // Whether the answer that ended was right.
    platform::Signal<bool> cardOffStageSignal;

    void destroy() override;

private:
    std::function<void()> ready();
    std::function<void()> offStage(bool right);
};
