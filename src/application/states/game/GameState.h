#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

#include "application/states/AbstractState.h"
#include "application/states/game/MemoryCardTripletData.h"

class CharacterWrapper;
class GameRoom;
class GameTimeCountDown;
class MemoryGame;
class ReadOuts;
class ScoreBoard;
class VOProgress;
namespace platform {
class Button;
class Image;
class ParticleSystem;
class Quad;
class Tween;
}  // namespace platform

// One level's memory game: the furnished room with the dressed avatar, the voice-over, then plays of twelve
// questions against the time bar, the result screen and replays. All flow goes through gameNexus.
class GameState final : public AbstractState {
public:
    static constexpr const char* STATENAME = "GameState";
    static constexpr double ZOOMED_OUT_SCALE_VALUE = 0.856;
    static constexpr float OVERLAY_ALPHA_VALUE = 0.2f;
    static constexpr const char* START_SOUND = "husen_spela_svar_borja";
    static constexpr const char* TIME_OUT_SOUND = "husen_spela_tiden_ute";

    explicit GameState(const GameServices& services);
    ~GameState() override;

    bool loadAssets() override;
    void initialize() override;
    void show() override;
    void hide() override;

    void gameNexus(const std::string& thisState = {}, unsigned thisId = 0, const std::string& thisType = {},
                   int thisIndex = -1, int thisIndexPressed = -1);

    // The music of a level; any level without one of its own gets the poor 0-5 loop.
    static std::string musicOf(int level);
    // Every file the screen loads for a level, with "{0}" for the scale factor; the weak devices' furniture as its
    // own pair. Empty for a level outside 0-23.
    static std::vector<std::string> assetFiles(int level, bool night, bool lowSpec);

    int level() const { return _level; }
    const std::string& lastPhase() const { return _lastPhase; }
    const std::vector<MemoryCardTripletData>& memoryCardTripletDataList() const { return _memoryCardTripletDataList; }
    const std::shared_ptr<GameRoom>& gameRoom() const { return _gameRoom; }
    const std::shared_ptr<MemoryGame>& memoryGame() const { return _memoryGame; }
    const std::shared_ptr<GameTimeCountDown>& timeBar() const { return _gameTimeCountDown; }
    const std::shared_ptr<ScoreBoard>& scoreBoard() const { return _scoreBoard; }
    // Wall-clock ms from the enqueue to the load's end; negative until it has ended.
    double loadMs() const { return _loadMs; }

    // level N, answer right|wrong, and the queries game and deck.
    static void addReadOuts(ReadOuts& readOuts);

protected:
    void onDestroy() override;

private:
    struct Effect {
        std::shared_ptr<platform::ParticleSystem> system;
        double emissionTime = 0.0;
        bool running = false;
    };

    void build();
    // Releases everything the screen built, in the order that leaves nothing running.
    void destroyParts();
    bool validLevel() const { return _level >= 0 && _level < 24; }
    void zoomIn(bool firstRun);
    void zoomOut();
    void followRoom();
    void startEffect(Effect& effect, float x, float screenY);
    void stopEffect(Effect& effect);
    std::shared_ptr<platform::Button> makeButton(const char* up, const char* down, const char* name);
    void onBack();
    void onClose();

    int _level = 0;
    std::string _lastPhase;
    bool _playStarted = false;
    bool _broken = false;
    double _loadMs = -1.0;
    std::vector<MemoryCardTripletData> _memoryCardTripletDataList;
    std::shared_ptr<GameRoom> _gameRoom;
    std::unique_ptr<CharacterWrapper> _characterWrapper;
    std::shared_ptr<MemoryGame> _memoryGame;
    std::shared_ptr<GameTimeCountDown> _gameTimeCountDown;
    std::shared_ptr<ScoreBoard> _scoreBoard;
    std::shared_ptr<VOProgress> _voProgress;
    std::shared_ptr<platform::Image> _frame;
    std::shared_ptr<platform::Quad> _overlay;
    std::shared_ptr<platform::Button> _backAndExitBtn;
    std::shared_ptr<platform::Button> _closeVoAndPlayBtn;
    std::shared_ptr<platform::Tween> _zoomTween;
    Effect _barStarsEffectFX;
    Effect _resultStarsEffectFX;
    Effect _scorecardStarsEffectFX;
    platform::ConnectionGroup _connections;
    platform::ConnectionGroup _buttonConnections;
    platform::ScopedConnection _voEnd;
    platform::ScopedConnection _loadEnd;
};
