#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"
#include "application/states/game/MemoryCardTripletData.h"

class AssetManagerExtended;
class MemoryCardSprite3D;
class SoundHandler;

// The card play: deals the three cards of each question of the deck, takes one answer per question (a press
// counts when its finger lifts, for the card it began on) and reports answers and the end of a play. Card 2,
// the last one dealt, paces the play.
class MemoryGame final : public platform::Sprite {
public:
    static constexpr float CARD_SIZE = 115.0f;  // how far below the stage the cards start
    static constexpr unsigned CARDS = 3;
    static constexpr const char* RIGHT_SOUND = "husen_spela_svar_ratt";
    static constexpr const char* WRONG_SOUND = "husen_spela_svar_fel";

    // stageWidth, stageHeight: the logical stage, W and H. The cards' pictures come from assets.
    MemoryGame(const GameServices& services, const AssetManagerExtended& assets, SoundHandler& sounds, int level,
               float stageWidth, float stageHeight);
    ~MemoryGame() override;

    void setMemoryCardTripletDataList(std::vector<MemoryCardTripletData> deck);
    const std::vector<MemoryCardTripletData>& memoryCardTripletDataList() const { return _deck; }

    // Shows the card play and deals question 0.
    void startGame();
    // Takes no answer from now on and forgets a press in progress: at time-out, and at the end of a play.
    void lockPlay();
    void resetAndHide();
    void destroy();

    float cardPositionX(unsigned thisIndex) const;
    float cardPositionY(unsigned thisIndex) const;
    const std::shared_ptr<MemoryCardSprite3D>& card(unsigned index) const { return _cards.at(index); }
    unsigned currentTripletIndex() const { return _currentTripletIndex; }
    bool touchLocked() const { return _touchLock; }

    // right, the pressed card's uid (0 when wrong), the question's type, the question's index, the pressed
    // card (-1 when wrong).
    platform::Signal<bool, unsigned, const std::string&, int, int> answerSignal;
    // false right after the last answer, true once its animation has ended.
    platform::Signal<bool> gameOverSignal;
    // The first question is dealt and can be answered.
    platform::Signal<> gameStartedSignal;

private:
    void onCardTouch(MemoryCardSprite3D& card, platform::TouchEvent& event);
    void judge(unsigned pressed);
    void showQuestionPictures();
    void onCardOffStage(bool right);

    GameServices _services;
    SoundHandler& _sounds;
    std::array<std::shared_ptr<MemoryCardSprite3D>, CARDS> _cards;
    std::vector<MemoryCardTripletData> _deck;
    unsigned _currentTripletIndex = 0;
    bool _touchLock = true;
    MemoryCardSprite3D* _currentTarget = nullptr;
    platform::ConnectionGroup _listeners;
    platform::ScopedConnection _startListener;
    bool _destroyed = false;
};
