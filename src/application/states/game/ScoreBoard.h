#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"
#include "application/states/game/MemoryCardTripletData.h"

class AssetStore;
class GameConstants;
class ScoreCardSprite3D;
class SoundHandler;
class UserData;
class WonItemCard;
namespace platform {
class Button;
class Image;
class TextField;
}  // namespace platform

// The count of right answers during a play and the result screen after it. Saves every item a right answer wins
// and, once per visit, the level's bonus items when a play completes the level's set.
class ScoreBoard final : public platform::Sprite {
public:
    static constexpr float CARD_SIZE = 60.0f;
    static constexpr float CARD_PADDING = 10.0f;
    static constexpr const char* RESULT_SOUND = "husen_spela_resultatscreen";
    static constexpr const char* PLING_SOUND = "husen_btn_pling";

    ScoreBoard(const GameServices& services, AssetStore& assets, SoundHandler& sounds, UserData& userData,
               const GameConstants& catalogue, float stageWidth, float stageHeight);
    ~ScoreBoard() override;

    // Drawn by the screen above its overlay: the dark panel with the buttons, and the falling won-item cards.
    std::shared_ptr<platform::Sprite> btnContainer;
    std::shared_ptr<platform::Sprite> wonScoreCardsContainer;

    // Takes what the player owns of the deck now, before any play of this visit.
    void setMemoryCardTripletDataList(const std::vector<MemoryCardTripletData>& deck);
    void setUp();
    void showScoreText(double thisDelay = 0.0);
    void resetScore();
    void addScore(int thisIndex, unsigned thisId, const std::string& thisType);
    void showScoreBoard();
    void showBtnContainerStart();
    // No taps from now on.
    void detachInput();
    void destroy();

    int score() const { return _resultScoreCount; }
    std::string scoreText() const;
    const std::vector<bool>& resultScoreList() const { return _resultScoreList; }
    bool bonusHandedOut() const { return _bonusHandedOut; }
    const std::shared_ptr<platform::Button>& replayBtn() const { return _replayBtn; }

    platform::Signal<> replayGameSignal;
    platform::Signal<> showParticlesSignal;
    platform::Signal<> showWonParticlesSignal;
    platform::Signal<> showOverlaySignal;

private:
    void hideTexts();
    void killBoardTweens();
    std::shared_ptr<WonItemCard> makeWonCard(const std::string& texture);
    void showLeatherBoard();
    void sendWonCard(const std::shared_ptr<WonItemCard>& card, int& j);
    void onWonCardReachEnd();
    bool allOwned() const;
    std::shared_ptr<platform::Button> makeButton(const std::string& up, const std::string& down, const char* name);
    void press(const std::function<void()>& effect);

    GameServices _services;
    AssetStore& _assets;
    SoundHandler& _sounds;
    UserData& _userData;
    const GameConstants& _catalogue;
    const float _w;
    const float _h;
    std::vector<MemoryCardTripletData> _deck;
    std::size_t _num_of_cards = 0;
    std::vector<bool> _resultScoreList;
    std::vector<bool> _latestResultScoreList;
    std::vector<bool> _newItemCollectedList;
    int _resultScoreCount = 0;
    bool _allItemsCollected = false;
    // Saved by the last showScoreBoard, its cards still to be sent by the grid step.
    bool _bonusPending = false;
    bool _bonusHandedOut = false;
    std::vector<int> _bonusFurnitureList;
    std::vector<int> _bonusClothesList;
    std::vector<std::shared_ptr<ScoreCardSprite3D>> _scoreCardList;
    std::vector<std::shared_ptr<WonItemCard>> _wonScoreCardList;
    std::vector<std::shared_ptr<WonItemCard>> _bonusWonScoreCardList;
    std::shared_ptr<platform::TextField> _scoreTextField;
    std::shared_ptr<platform::TextField> _congratsTextField;
    std::shared_ptr<platform::Button> _replayBtn;
    std::shared_ptr<platform::Button> _caravanBtn;
    std::shared_ptr<platform::Button> _timelineBtn;
    std::shared_ptr<platform::Image> _caravanBtnOverlay;
    platform::ConnectionGroup _connections;
    bool _destroyed = false;
};
