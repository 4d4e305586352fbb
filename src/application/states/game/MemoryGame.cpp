/*
 * Runs a deck of questions on three reused cards. startGame deals question 0, onCardTouch turns a
 * press into one call of judge, and judge starts the answer animations, reports the answer and
 * advances the index. Card 2's signals then drive the loop: onCardOffStage brings in the next
 * question or ends the play, and its ready signal lifts _touchLock. The deck must be set before
 * startGame, which does nothing with an empty one.
 */
#include "application/states/game/MemoryGame.h"

#include "platform/core/Trace.h"

#include "application/framework/sound/SoundHandler.h"
#include "application/states/game/MemoryCardSprite3D.h"

MemoryGame::MemoryGame(const GameServices& services, const AssetManagerExtended& assets, SoundHandler& sounds,
                       int level, float stageWidth, float stageHeight)
    : _services(services), _sounds(sounds) {
    for (unsigned i = 0; i < CARDS; ++i) {
        auto card = std::make_shared<MemoryCardSprite3D>(services, assets, level);
        card->setName("card" + std::to_string(i));
        // The end points lie 150 apart, at x = 160, 310 and 460, halfway down the stage; all cards
        // start from the same point below it.
        card->setUp(i, {stageWidth / 2.0f, stageHeight + CARD_SIZE},
                    {160.0f + 150.0f * static_cast<float>(i), stageHeight / 2.0f});
        // The listener takes a raw pointer, since a shared one stored in the card's own signal
        // would keep the card alive.
        _listeners +=
            card->onTouch.add([this, raw = card.get()](platform::TouchEvent& event) { onCardTouch(*raw, event); });
        addChild(card);
        _cards[i] = std::move(card);
    }
    // Only one card is listened to, so each round moves on once and not three times.
    MemoryCardSprite3D& pacer = *_cards[CARDS - 1];
    _listeners += pacer.cardOffStageSignal.add([this](bool right) { onCardOffStage(right); });
    _listeners += pacer.cardReadyOnStageSignal.add([this] { _touchLock = false; });
    setVisible(false);
}

MemoryGame::~MemoryGame() { destroy(); }

// Only stores the deck; the index and the pictures change in startGame or resetAndHide.
void MemoryGame::setMemoryCardTripletDataList(std::vector<MemoryCardTripletData> deck) { _deck = std::move(deck); }

void MemoryGame::showQuestionPictures() {
    // Past the last question, or with no deck, the cards keep the pictures they have.
    if (_currentTripletIndex >= _deck.size()) return;
    const MemoryCardTripletData& question = _deck[_currentTripletIndex];
    for (unsigned i = 0; i < CARDS; ++i) _cards[i]->setIconTexture(question.type, question.getCardData(i).textureName);
}

void MemoryGame::startGame() {
    if (_destroyed || _deck.empty()) return;
    setVisible(true);
    _touchLock = true;
    _currentTarget = nullptr;
    _currentTripletIndex = 0;
    showQuestionPictures();
    for (const auto& card : _cards) {
        card->setFocalLength();
        card->playDealAni();
    }
    // One-shot, because card 2 raises the same signal again for every later question.
    _startListener = _cards[CARDS - 1]->cardReadyOnStageSignal.addOnce([this] { gameStartedSignal.dispatch(); });
}

void MemoryGame::lockPlay() {
    _touchLock = true;
    if (_currentTarget) _currentTarget->scaleToUpState();
    _currentTarget = nullptr;
}

// Keeps the deck, so startGame can play it again.
void MemoryGame::resetAndHide() {
    setVisible(false);
    lockPlay();
    _currentTripletIndex = 0;
    showQuestionPictures();
}

// Both getters throw std::out_of_range for an index above 2.
float MemoryGame::cardPositionX(unsigned thisIndex) const { return _cards.at(thisIndex)->x(); }
float MemoryGame::cardPositionY(unsigned thisIndex) const { return _cards.at(thisIndex)->y(); }

void MemoryGame::onCardTouch(MemoryCardSprite3D& card, platform::TouchEvent& event) {
    if (_touchLock) return;
    const platform::Touch* touch = event.getTouch(this);
    if (!touch) return;
    if (touch->phase == platform::TouchPhase::Began) {
        _currentTarget = &card;
        card.scaleToDownState();
    } else if (touch->phase == platform::TouchPhase::Ended) {
        MemoryCardSprite3D* target = _currentTarget;
        _currentTarget = nullptr;
        // Happens when a finger goes down while play is locked and lifts after the unlock: its
        // start was ignored, so there is no card to judge.
        if (!target) {
            platform::trace("ERROR! _currentTarget = null");
            return;
        }
        // Locked before judging, so a question takes one answer; card 2's ready signal unlocks for
        // the next.
        _touchLock = true;
        target->scaleToUpState();
        judge(target->index());
    }
}

void MemoryGame::judge(unsigned pressed) {
    if (_currentTripletIndex >= _deck.size()) return;
    const MemoryCardTripletData& question = _deck[_currentTripletIndex];
    const int questionIndex = static_cast<int>(_currentTripletIndex);
    const std::string type = question.type;
    if (question.getCardData(pressed).isCorrectAnswer) {
        for (unsigned i = 0; i < CARDS; ++i) {
            if (i == pressed) {
                _cards[i]->playCorrectAnswerAni();
            } else {
                _cards[i]->playCorrectAnswerAniOther();
            }
        }
        answerSignal.dispatch(true, question.getCardData(pressed).id, type, questionIndex, static_cast<int>(pressed));
        _sounds.playSound(RIGHT_SOUND);
    } else {
        for (unsigned i = 0; i < CARDS; ++i) {
            if (i == pressed) {
                _cards[i]->playWrongAnswerWiggleAni();
            } else {
                _cards[i]->playWrongAnswerAni();
            }
        }
        answerSignal.dispatch(false, 0u, type, questionIndex, -1);
        _sounds.playSound(WRONG_SOUND);
    }
    // The index moves on while the cards still show the old question; their pictures change in
    // onCardOffStage. With 8 questions the last answer takes it from 7 to 8, which ends the play
    // here.
    ++_currentTripletIndex;
    if (_currentTripletIndex >= _deck.size()) {
        lockPlay();
        gameOverSignal.dispatch(false);
    }
}

// After a right answer the cards have left the stage and are dealt anew; after a wrong one they
// lie face down in place and only turn over.
void MemoryGame::onCardOffStage(bool right) {
    if (_currentTripletIndex < _deck.size()) {
        showQuestionPictures();
        for (const auto& card : _cards) {
            if (right) {
                card->playDealAni();
            } else {
                card->playTurnToNextCardAni();
            }
        }
        return;
    }
    lockPlay();
    gameOverSignal.dispatch(true);
}

// The flag makes a second call harmless, such as the destructor's after an explicit one.
void MemoryGame::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    // The cards' destroy drops the game's listeners on them.
    for (const auto& card : _cards) {
        if (!card) continue;
        card->destroy();
        card->removeFromParent(true);
    }
}
