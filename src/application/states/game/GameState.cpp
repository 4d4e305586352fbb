/*
 * Runs the memory game's screen for one level, from loading to result. loadAssets gathers the
 * level's files, build creates the parts, and show starts the voice-over and the music. From then
 * on the parts report by signals, which build turns into named phases, and gameNexus answers each
 * phase by driving the parts. A first play goes through voice-over, zoom in, count-up, cards with
 * count-down and score board; a replay joins again at the zoom. A level without a game, or one
 * whose pictures are missing, goes on to the calendar instead.
 */
#include "application/states/game/GameState.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/core/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/ParticleConfig.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/Quad.h"
#include "platform/host/Host.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/sound/VOProgress.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/ReadOutText.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/ScreenKit.h"
#include "application/states/ScreenOnView.h"
#include "application/states/calendar/AndroidCalendarState.h"
#include "application/states/character/Character.h"
#include "application/states/game/BuildTodayMemoryCardTripletDataList.h"
#include "application/states/game/CharacterWrapper.h"
#include "application/states/game/GameRoom.h"
#include "application/states/game/GameTimeCountDown.h"
#include "application/states/game/GetAnswersFromLevels.h"
#include "application/states/game/GetTodayRoomItemPositions.h"
#include "application/states/game/MemoryCardSprite3D.h"
#include "application/states/game/MemoryGame.h"
#include "application/states/game/ScoreBoard.h"

namespace {
constexpr double ZOOM_S = 0.75;
constexpr float OVERLAY_WIDTH = 775.0f;
constexpr float OVERLAY_HEIGHT = 562.5f;
constexpr const char* SCREEN_SOUNDS[] = {
    "husen_spela_svar_fel",         "husen_spela_svar_ratt",      "husen_spela_tiden_ute", "husen_spela_svar_borja",
    "husen_spela_timer_sista_5sek", "husen_spela_resultatscreen", "husen_btn_pling"};

// Read from the steady clock, so only the difference between two calls means anything, and a
// change of the system time does not disturb it.
double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

nlohmann::json sceneOf(const std::vector<LayoutRecord>& layout) {
    nlohmann::json list = nlohmann::json::array();
    // The record's JSON goes by way of text, dumped and parsed again, to become the type that the
    // room's scene takes. The order of the records is kept.
    for (const LayoutRecord& record : layout) list.push_back(nlohmann::json::parse(record.toJson().dump()));
    return list;
}
}  // namespace

GameState::GameState(const GameServices& services) : AbstractState(services) { setName(STATENAME); }

GameState::~GameState() = default;

// One name serves twice, as the file name in assetFiles and as the sound name in show, so both
// must get it from here. Several levels share a loop, and a level not listed falls back to the
// poor loop of levels 0 to 5.
std::string GameState::musicOf(int level) {
    switch (level) {
    case 0:
    case 2:
    case 5: return "game_loop_level_0_5_rich";
    case 1:
    case 3:
    case 4: return "game_loop_level_0_5_poor";
    case 6:
    case 9: return "game_loop_level_6_10_poor";
    case 7:
    case 8:
    case 10: return "game_loop_level_6_10_rich";
    case 11:
    case 12: return "game_loop_level_11-12_1850s";
    case 13:
    case 14: return "game_loop_level_13-14_10s_20s";
    case 15:
    case 16: return "game_loop_level_15-16_40s";
    case 17: return "game_loop_level_17_50s";
    case 18: return "game_loop_level_18_60s";
    case 19:
    case 20: return "game_loop_level_19_20_70s";
    case 21: return "game_loop_level_21_80s";
    case 22: return "game_loop_level_22";
    case 23: return "game_loop_level_23";
    default: return "game_loop_level_0_5_poor";
    }
}

// Lists what one level needs, with {0} left in the paths that exist at several scales. A level
// without a wrong-answer row gives an empty list.
std::vector<std::string> GameState::assetFiles(int level, bool night, bool lowSpec) {
    const std::optional<GetAnswersFromLevels::Row> wrong = GetAnswersFromLevels::wrongAnswersFor(level);
    if (!wrong) return {};
    const std::string l = std::to_string(level);
    std::vector<std::string> files = {
        "textures/game/{0}x/gamestate.png",
        "textures/game/{0}x/gamestate.xml",
        "images/game/{0}x/game_frame_" + l + ".png",
        night ? "images/room/{0}x/sky_night.jpg" : "images/room/{0}x/sky_day.jpg",
        "images/room/{0}x/shadow_multiply.jpg",
        "images/room/{0}x/wall_" + l + "_0.jpg",
        "images/room/{0}x/wall_" + l + "_1.png",
        "images/room/{0}x/wall_" + l + "_2.png",
        "images/room/{0}x/floor_" + l + ".jpg",
        lowSpec ? "textures/room/1x/furniture.png" : "textures/room/{0}x/furniture.png",
        lowSpec ? "textures/room/1x/furniture.xml" : "textures/room/{0}x/furniture.xml",
    };
    // The cards of three levels are needed: the two that supply wrong answers and the level
    // itself. The deck builder asks the same table for its wrong levels, which keeps the card
    // names it makes in line with the files loaded here.
    for (int cards : {(*wrong)[0], (*wrong)[1], level}) {
        files.push_back("textures/game/{0}x/memory_cards" + std::to_string(cards) + ".xml");
        files.push_back("textures/game/{0}x/memory_cards" + std::to_string(cards) + ".png");
    }
    files.push_back("audio/game/vo/game_vo_level_" + l + ".mp3");
    files.push_back("audio/game/loop/" + musicOf(level) + ".mp3");
    for (const char* fx : {"stars", "result", "scorecards3"}) files.push_back(std::string("fx/game/") + fx + ".pex");
    // The same names stand in SCREEN_SOUNDS, from which build registers them, so a sound added to
    // one list belongs in the other as well.
    for (const char* sound :
         {"husen_spela_svar_borja", "husen_spela_svar_fel", "husen_spela_svar_ratt", "husen_spela_tiden_ute",
          "husen_spela_timer_sista_5sek", "husen_spela_resultatscreen", "husen_btn_pling"})
        files.push_back(std::string("audio/game/sfx/") + sound + ".mp3");
    return files;
}

bool GameState::loadAssets() {
    // The level is kept for the life of the screen, but the deck builder reads the user data
    // again, so the current level must not change between loading and build.
    _level = _userdata->currentLevel();
    if (!validLevel()) {
        // The bonus level has no game: nothing to load, and show() goes on to the calendar.
        platform::traceValues("GameState: no game for level", _level);
        return false;
    }
    // Keyed by level: a switch from one level's game to another's loads the other's room and cards.
    const std::string loadName = std::string(STATENAME) + " " + std::to_string(_level);
    return screenkit::loadScreenFiles(*_assetstore, loadName, [this](screenkit::ScreenFiles& files) {
        const double started = wallMs();
        const bool lowSpec = _gameconstants->isLowSpec;
        for (const std::string& file : assetFiles(_level, _userdata->isParkedAtNight, lowSpec)) {
            // This path names the 1x sheet outright instead of using {0}, so the texture name and
            // the scale of 1 are given along with it.
            if (lowSpec && file == "textures/room/1x/furniture.png")
                files.add(file, "furniture", 1.0f);
            else
                files.add(file);
        }
        // Takes the load time when the ratio reaches 1, then cuts itself off, because the store's
        // progress signal goes on to serve later loads. The connection is a member so that
        // destroyParts can cut it if the screen goes first.
        _loadEnd = _assetstore->loadProgress.add([this, started](double ratio) {
            if (ratio < 1.0) return;
            _loadMs = wallMs() - started;
            _loadEnd.disconnect();
        });
    });
}

// A missing up picture throws, which initialize turns into a screen without a game. The down
// picture is passed on unchecked.
std::shared_ptr<platform::Button> GameState::makeButton(const char* up, const char* down, const char* name) {
    const AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    auto upTexture = main.getTexture(up);
    if (!upTexture) throw std::invalid_argument(std::string("GameState: no texture ") + up);
    return screenkit::button(std::move(upTexture), main.getTexture(down), name);
}

void GameState::initialize() {
    AbstractState::initialize();
    if (validLevel()) {
        // Only std::invalid_argument counts as missing pictures; makeButton and the card
        // constructor throw it. Any other exception passes on to the caller.
        try {
            build();
        } catch (const std::invalid_argument& e) {
            // Missing pictures: no game, and show() goes on to the calendar.
            platform::traceValues("GameState: no game,", e.what());
            destroyParts();
            _broken = true;
        }
    }
    // Reached also when the level has no game or the build failed, because show() is what deals
    // with both cases.
    onInitComplete();
}

// The order of the addChild calls decides what covers what: room, cards, time bar and score board
// at the bottom, then the frame and the dimming overlay, and above them the result buttons, the
// won cards, the corner buttons and the voice-over bar.
void GameState::build() {
    const float w = static_cast<float>(STAGEWIDTH), h = static_cast<float>(STAGEHEIGHT);
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    screenkit::addButtonSound(*_soundHandler, *_assetstore->mainAssetsManager);
    for (const char* sound : SCREEN_SOUNDS)
        _soundHandler->addSound(sound, assets.getSound(sound), SoundHandler::FX_SOUNDGROUP);

    const std::vector<LayoutRecord> layout =
        GetTodayRoomItemPositions::roomItemPositions(static_cast<unsigned>(_level));
    {
        BuildTodayMemoryCardTripletDataList builder(*_gameconstants, *_userdata, services().random);
        // Room, avatar, card play and score board are all handed this one copy, so a question's
        // index means the same in each of them.
        _memoryCardTripletDataList = builder.todayCardInGameList(layout);
    }

    _gameRoom = std::make_shared<GameRoom>(services(), static_cast<unsigned>(_level));
    _gameRoom->setName("gameRoom");
    _gameRoom->setMemoryCardTripletDataList(_memoryCardTripletDataList);
    _gameRoom->reCreateScene(sceneOf(layout));
    _gameRoom->setScale(static_cast<float>(ZOOMED_OUT_SCALE_VALUE));
    // Centres the room alone, as there is no frame yet. The second call further down brings the
    // frame into line.
    followRoom();
    view().addChild(_gameRoom);

    _characterWrapper = std::make_unique<CharacterWrapper>();
    _characterWrapper->setCharacter(_gameRoom->character());
    _characterWrapper->setMemoryCardTripletDataList(_memoryCardTripletDataList);
    // The avatar wears the clothes to remember from the start; they fade only after the first
    // zoom.
    _characterWrapper->dressCharacter();

    _memoryGame = std::make_shared<MemoryGame>(services(), assets, *_soundHandler, _level, w, h);
    _memoryGame->setMemoryCardTripletDataList(_memoryCardTripletDataList);
    _connections +=
        _memoryGame->answerSignal.add([this](bool right, unsigned id, const std::string& type, int index, int pressed) {
            // Only a right answer carries its details on, since they say which item comes back,
            // which score entry it fills and where the stars appear.
            if (right)
                gameNexus("CORRECT_ANSWER", id, type, index, pressed);
            else
                gameNexus("WRONG_ANSWER");
        });
    // One signal marks two moments. With false the count-down merely stops; with true the cards
    // have left the stage and the score board can come.
    _connections += _memoryGame->gameOverSignal.add([this](bool cardsOffStage) {
        gameNexus(cardsOffStage ? "GAME_OVER_PART_2_SHOW_SCOREBOARD" : "GAME_OVER_PART_1_JUST_STOP_COUNT_DOWN");
    });
    _connections += _memoryGame->gameStartedSignal.add([this] { gameNexus("GAME_STARTED"); });
    view().addChild(_memoryGame);

    _gameTimeCountDown = std::make_shared<GameTimeCountDown>(services(), assets, *_soundHandler);
    _gameTimeCountDown->setName("timeBar");
    _gameTimeCountDown->setPosition(w / 2.0f, h / 2.0f - 135.0f);
    _connections += _gameTimeCountDown->countUpTimeIsOutSignal.add([this] { gameNexus("COUNT_UP_TIME_IS_OUT"); });
    _connections += _gameTimeCountDown->countDownTimeIsOutSignal.add([this] { gameNexus("COUNT_DOWN_TIME_IS_OUT"); });
    view().addChild(_gameTimeCountDown);

    _scoreBoard =
        std::make_shared<ScoreBoard>(services(), *_assetstore, *_soundHandler, *_userdata, *_gameconstants, w, h);
    _connections += _scoreBoard->replayGameSignal.add([this] { gameNexus("REPLAY_GAME"); });
    _connections += _scoreBoard->showParticlesSignal.add([this] { gameNexus("SHOW_SCOREBOARD_PARTICLES"); });
    _connections += _scoreBoard->showWonParticlesSignal.add([this] { gameNexus("SHOW_WON_ITEMS_PARTICLES"); });
    _connections += _scoreBoard->showOverlaySignal.add([this] { gameNexus("SHOW_OVERLAY"); });
    _scoreBoard->setMemoryCardTripletDataList(_memoryCardTripletDataList);
    view().addChild(_scoreBoard);
    _scoreBoard->setUp();

    // The frame is optional: without its picture the game still runs, and followRoom skips it.
    if (auto frame = assets.getTexture("game_frame_" + std::to_string(_level))) {
        _frame = std::make_shared<platform::Image>(frame);
        _frame->setName("frame");
        _frame->setTouchable(false);
        view().addChild(_frame);
    }
    _overlay = std::make_shared<platform::Quad>(OVERLAY_WIDTH, OVERLAY_HEIGHT, 0x000000);
    _overlay->setName("overlay");
    _overlay->setTouchable(false);
    // The quad is made at full room size, so it starts at the same reduced scale as the room;
    // zoomIn then keeps the two in step.
    _overlay->setScale(static_cast<float>(ZOOMED_OUT_SCALE_VALUE));
    _overlay->setAlpha(OVERLAY_ALPHA_VALUE);
    view().addChild(_overlay);
    followRoom();

    // These containers belong to the score board but hang on the view, above frame and overlay, so
    // that the dim does not cover the buttons and the won cards.
    view().addChild(_scoreBoard->btnContainer);
    view().addChild(_scoreBoard->wonScoreCardsContainer);

    _backAndExitBtn = makeButton("btn_back_up", "btn_back_down", "btnBack");
    _backAndExitBtn->setPosition(15.0f, 15.0f);
    _backAndExitBtn->setAlphaWhenDisabled(1.0f);
    view().addChild(_backAndExitBtn);
    _closeVoAndPlayBtn = makeButton("btn_close_up", "btn_close_down", "btnClose");
    _closeVoAndPlayBtn->setPosition(w - 15.0f - _closeVoAndPlayBtn->width(), 15.0f);
    view().addChild(_closeVoAndPlayBtn);

    const AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    _voProgress = screenkit::voBar(services().tweens, *_soundHandler, main, {111, {-2.0f, -3.0f}});
    view().addChild(_voProgress);
    _voProgress->alignPivot();
    _voProgress->setPosition((w - _voProgress->width()) / 2.0f - 63.0f, (h - _voProgress->height()) / 2.0f);
    auto icon = screenkit::picture(main, "sound_icon");
    icon->setPosition(icon->width() / 2.0f - 6.0f, -icon->height() - 16.0f);
    _voProgress->addChild(icon);

    auto star = assets.getTexture("star");
    // Makes one particle effect. If its description is absent or cannot be read, the system stays
    // empty, and startEffect and stopEffect pass over it, so the game plays on without those
    // particles.
    auto effect = [&](const char* name, double seconds) {
        Effect made;
        made.emissionTime = seconds;
        std::shared_ptr<const pugi::xml_document> xml = assets.getXml(name);
        std::optional<platform::ParticleConfig> config =
            xml ? platform::ParticleConfig::fromXml(xml->document_element()) : std::nullopt;
        if (!config) {
            platform::traceValues("GameState: no particles", name);
            return made;
        }
        made.system = std::make_shared<platform::ParticleSystem>(std::move(*config), star, services().random);
        made.system->setName(name);
        made.system->setScaleY(-1.0f);
        return made;
    };
    _barStarsEffectFX = effect("stars", 0.1);
    _resultStarsEffectFX = effect("result", 2.0);
    _scorecardStarsEffectFX = effect("scorecards3", 0.12);
    // The handler copies the loop's pointer, which leads to a member of the screen and not into
    // the temporary list, so it stays good after the loop. Reaching onComplete takes the effect
    // off the view and the clock, ready to be started again.
    for (Effect* fx : {&_barStarsEffectFX, &_resultStarsEffectFX, &_scorecardStarsEffectFX})
        if (fx->system) _connections += fx->system->onComplete.add([this, fx] { stopEffect(*fx); });
}

void GameState::show() {
    if (!validLevel() || _broken) {
        AbstractState::show();
        _statehandler->setState(AndroidCalendarState::STATENAME);
        return;
    }
    services().host.setPlaying(true);
    // The buttons have their own connection group so that hide() can cut them while the signals of
    // the parts stay connected until destroyParts.
    _buttonConnections += _backAndExitBtn->onTriggered.add([this](platform::DisplayObject*) { onBack(); });
    _buttonConnections += _closeVoAndPlayBtn->onTriggered.add([this](platform::DisplayObject*) { onClose(); });
    _voProgress->playVO("game_vo_level_" + std::to_string(_level));
    // The end of the voice-over and the close button both lead to PLAY_GAME. Whichever comes first
    // starts the game, and gameNexus ignores the other.
    _voEnd = _soundHandler->onVOEnd.addOnce([this](const std::string&) { gameNexus("PLAY_GAME"); });
    _voProgress->progressbar()->startAnimation(0.4f);
    _soundHandler->playBackgroundMusic(musicOf(_level));
    _characterWrapper->startAnimateMood();
    AbstractState::show();
}

void GameState::hide() {
    // Nothing answers or presses through the fade-out.
    _buttonConnections.disconnectAll();
    // The parts are null when the level has no game, since build never ran, yet such a screen is
    // hidden like any other.
    if (_memoryGame) {
        _memoryGame->lockPlay();
        _memoryGame->setTouchable(false);
    }
    if (_scoreBoard) _scoreBoard->detachInput();
    view().setTouchable(false);
    AbstractState::hide();
}

void GameState::onBack() {
    if (isDestroyed) return;
    screenkit::playButtonSound(*_soundHandler);
    _statehandler->setState(AndroidCalendarState::STATENAME);
}

void GameState::onClose() {
    if (isDestroyed) return;
    screenkit::playButtonSound(*_soundHandler);
    gameNexus("PLAY_GAME");
}

// Centres the room by its size at the current scale, so it has to run after each change of that
// scale. The frame takes over the room's scale and corner, which makes the two move as one.
void GameState::followRoom() {
    const float w = static_cast<float>(STAGEWIDTH), h = static_cast<float>(STAGEHEIGHT);
    _gameRoom->setPosition(static_cast<float>((w - _gameRoom->width()) / 2.0),
                           static_cast<float>((h - _gameRoom->height()) / 2.0));
    if (_frame) {
        _frame->setScale(_gameRoom->scaleX());
        _frame->setPosition(_gameRoom->x(), _gameRoom->y());
    }
}

void GameState::zoomIn(bool firstRun) {
    // A zoom still running is taken off first, or two tweens would pull at the room's scale
    // together.
    services().clock.removeTweens(_gameRoom.get());
    platform::TweenOptions options;
    options.ease = platform::transition("easeOut");
    options.onUpdate = [this] {
        followRoom();
        // The tween is stored only once the call below returns. Before there has been any zoom the
        // pointer is null, and an update would then count as a finished one, with both dims clear.
        // At progress 0.5 the room's dim stands at 0.5 * 0.25 = 0.125.
        const float p = _zoomTween ? _zoomTween->progress() : 1.0f;
        _overlay->setScale(_gameRoom->scaleX());
        _overlay->setAlpha((1.0f - p) * OVERLAY_ALPHA_VALUE);
        _gameRoom->setRoomOverlayAlpha((1.0f - p) * GameRoom::ROOM_OVERLAY_ALPHA_VALUE);
    };
    options.onComplete = [this, firstRun] {
        _overlay->setVisible(false);
        // The first zoom goes on to the fading of the items and the count-up, a replay's straight
        // to the cards.
        gameNexus(firstRun ? "FIRST_RUN_ZOOM_IN_COMPLETE" : "ZOOM_IN_COMPLETE");
    };
    _zoomTween =
        services().clock.tween(_gameRoom, ZOOM_S, {platform::tweens::scale(_gameRoom, 1.0f)}, std::move(options));
}

// Shrinks only the room and its frame. Nothing waits for its end: the phases that call it show the
// score board right away.
void GameState::zoomOut() {
    services().clock.removeTweens(_gameRoom.get());
    platform::TweenOptions options;
    options.ease = platform::transition("easeOut");
    options.onUpdate = [this] { followRoom(); };
    _zoomTween = services().clock.tween(
        _gameRoom, ZOOM_S, {platform::tweens::scale(_gameRoom, static_cast<float>(ZOOMED_OUT_SCALE_VALUE))},
        std::move(options));
}

void GameState::startEffect(Effect& effect, float x, float screenY) {
    // An effect that is still running is left alone, so a second right answer within the burst
    // neither moves nor restarts the stars.
    if (!effect.system || effect.running) return;
    effect.running = true;
    // Drawn upside down, so the emitter's y is given negated.
    effect.system->setEmitterX(x);
    effect.system->setEmitterY(-screenY);
    view().addChild(effect.system);
    // The clock moves the particles only while the system is registered with it. stopEffect undoes
    // this along with the flag and the place on the view.
    services().clock.add(effect.system);
    effect.system->start(effect.emissionTime);
}

void GameState::stopEffect(Effect& effect) {
    if (!effect.system || !effect.running) return;
    // Cleared before stop(), so that if stopping raises onComplete, the handler's call back into
    // this method returns at once.
    effect.running = false;
    effect.system->stop(true);
    effect.system->removeFromParent();
    services().clock.remove(effect.system.get());
}

// Each step of the game comes through here, straight from the signal or button that reports it.
// The id, type, index and pressed card are read only for CORRECT_ANSWER. A repeated PLAY_GAME or
// an unknown name returns before _lastPhase is set, so the read-out keeps the last phase that was
// acted on.
void GameState::gameNexus(const std::string& thisState, unsigned thisId, const std::string& thisType, int thisIndex,
                          int thisIndexPressed) {
    platform::trace("gameNexus = " + thisState);
    if (isDestroyed || !validLevel() || _broken) return;
    const float w = static_cast<float>(STAGEWIDTH), h = static_cast<float>(STAGEHEIGHT);
    const std::string& phase = thisState;
    if (phase == "PLAY_GAME") {
        if (_playStarted) return;
        _playStarted = true;
        // Cut before stopVO, so that stopping the voice-over cannot report itself as its end and
        // send PLAY_GAME once more.
        _voEnd.disconnect();
        _voProgress->stopVO();
        _voProgress->removeFromParent();
        _closeVoAndPlayBtn->setVisible(false);
        zoomIn(true);
        _gameTimeCountDown->fadeIn(true);
        // The level counts as cleared, and is saved so, as soon as play begins; no answer is
        // needed for it.
        _userdata->levelScore().cleared = true;
        _userdata->saveProgress();
    } else if (phase == "FIRST_RUN_ZOOM_IN_COMPLETE") {
        // The items fade while the count-up runs, and the cards come only when that time is out.
        _gameRoom->fadeAwayItemsToRemember();
        _characterWrapper->fadeAwayItemsToRemember();
        _gameTimeCountDown->startCountUp();
    } else if (phase == "COUNT_UP_TIME_IS_OUT") {
        _memoryGame->setTouchable(true);
        _memoryGame->startGame();
        _gameRoom->showRoomOverlay();
        _scoreBoard->showScoreText();
    } else if (phase == "GAME_STARTED") {
        // Both the first play and a replay arrive here through startGame, and the count-down
        // begins only when the card play reports its start.
        _gameTimeCountDown->startCountDown();
        _soundHandler->playSound(START_SOUND);
    } else if (phase == "CORRECT_ANSWER") {
        // The 0.85 s let the room brighten first: its dim is gone after 0.05 + 0.5 = 0.55 s and
        // returns from 1.45 s, so the furniture comes in while the room is clear. Clothes are put
        // on at once.
        if (thisType == MemoryCardTripletData::FURNITURE)
            _gameRoom->showFurniture(thisId, 0.85);
        else
            _characterWrapper->dressPart(static_cast<int>(thisId));
        _gameRoom->hideAndShowRoomOverlay();
        _characterWrapper->beHappy();
        _scoreBoard->addScore(thisIndex, thisId, thisType);
        _gameTimeCountDown->addTimeBonus();
        // An index outside the cards only leaves out the stars; the item, the score and the time
        // bonus have already been given.
        if (thisIndexPressed >= 0 && thisIndexPressed < static_cast<int>(MemoryGame::CARDS)) {
            const unsigned pressed = static_cast<unsigned>(thisIndexPressed);
            startEffect(_barStarsEffectFX, _memoryGame->cardPositionX(pressed),
                        h - _memoryGame->cardPositionY(pressed));
        }
    } else if (phase == "WRONG_ANSWER") {
        _characterWrapper->beSad();
    } else if (phase == "GAME_OVER_PART_1_JUST_STOP_COUNT_DOWN") {
        _gameRoom->showRoomOverlay();
        // Only stopped here, so the bar stays in sight while the last cards leave; part 2 hides
        // it.
        _gameTimeCountDown->stopCountDown();
    } else if (phase == "GAME_OVER_PART_2_SHOW_SCOREBOARD") {
        _gameRoom->showRoomOverlay();
        _gameTimeCountDown->stopAndHide();
        _memoryGame->resetAndHide();
        zoomOut();
        _scoreBoard->showScoreBoard();
        startEffect(_resultStarsEffectFX, w / 2.0f, h / 2.0f - 50.0f);
        // The back button gives way to the buttons of the score board, and REPLAY_GAME brings it
        // back.
        _backAndExitBtn->setVisible(false);
    } else if (phase == "COUNT_DOWN_TIME_IS_OUT") {
        // The same ending as for a finished deck, but in one step instead of two, with the
        // time-out sound and without starting the result stars.
        _gameRoom->showRoomOverlay();
        _gameTimeCountDown->stopAndHide();
        // A finger still down on a card must not answer on the hidden cards.
        _memoryGame->resetAndHide();
        zoomOut();
        _backAndExitBtn->setVisible(false);
        _scoreBoard->showScoreBoard();
        _soundHandler->playSound(TIME_OUT_SOUND);
    } else if (phase == "REPLAY_GAME") {
        // build does not run again for a replay, so the same deck is played with the same parts,
        // and whatever the last play changed has to be put back here.
        _backAndExitBtn->setVisible(true);
        _scoreBoard->resetScore();
        _scoreBoard->showScoreText(1.0);
        _gameTimeCountDown->resetCountDown();
        _gameTimeCountDown->fadeIn(false);
        // Clothes and furniture that right answers brought back are removed at once, since a
        // replay has neither the fading nor the count-up of the first play.
        _characterWrapper->unDressCharacter();
        _gameRoom->hideAllFurniture();
        zoomIn(false);
    } else if (phase == "ZOOM_IN_COMPLETE") {
        _gameRoom->showRoomOverlay();
        // Starts the cards directly, as a replay gives no new time to memorise the room.
        _memoryGame->startGame();
    } else if (phase == "SHOW_OVERLAY") {
        platform::TweenOptions options;
        options.ease = platform::Ease::Linear;
        _services.tweens.to(_overlay, 0.5, {platform::tweens::alpha(_overlay, OVERLAY_ALPHA_VALUE)},
                            std::move(options));
    } else if (phase == "SHOW_SCOREBOARD_PARTICLES") {
        // Has no effect while the stars started at game over are still running, because both use
        // the same effect.
        startEffect(_resultStarsEffectFX, w / 2.0f, h / 2.0f - 50.0f);
    } else if (phase == "SHOW_WON_ITEMS_PARTICLES") {
        startEffect(_scorecardStarsEffectFX, w / 2.0f, h / 2.0f - 50.0f);
    } else {
        return;
    }
    // Set after the work, so if a part reports a further phase from within that work, the name of
    // the outer phase is the one that stays.
    _lastPhase = phase;
}

void GameState::onDestroy() { destroyParts(); }

// Also ends a build that failed half way. What the view's dispose and the screen's lifetime end needs nothing here.
void GameState::destroyParts() {
    // The asset store and the voice-over signal outlive the screen.
    _loadEnd.disconnect();
    _voEnd.disconnect();
    // The clock holds a running particle system until it is stopped.
    for (Effect* fx : {&_barStarsEffectFX, &_resultStarsEffectFX, &_scorecardStarsEffectFX}) stopEffect(*fx);
    // The parts tear down below; none of their signals may reach the screen meanwhile.
    _connections.disconnectAll();
    // Each part is checked because a failed build can stop at any point. After such a build this
    // method runs again from onDestroy, so whatever is added here must bear being repeated.
    if (_gameRoom) _gameRoom->destroy();
    if (_scoreBoard) _scoreBoard->destroy();
    if (_memoryGame) _memoryGame->destroy();
    if (_characterWrapper) _characterWrapper->destroy();
    if (_gameTimeCountDown) _gameTimeCountDown->destroy();
    if (_voProgress) _voProgress->destroy();
    // A half-built screen shows nothing.
    view().removeChildren(true);
}

namespace {
// Accepts exactly one argument that is a whole int from its first character to its last: 7 and -3
// pass, while 7a, +7, a leading space or a number too large for int give nothing.
std::optional<int> wholeNumber(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) return std::nullopt;
    int value = 0;
    const std::string& text = args[0];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

using readout::fixed;

// The game's read-outs answer this when no game is on view.
const ReadOuts::Answer NO_GAME = std::vector<std::string>{"game=none"};
}  // namespace

// Registers the read-outs for levels and the running game. Those wrapped in whileOnView work on
// the GameState on view and otherwise answer game=none; layout needs no screen, and level brings
// one up.
void GameState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("layout", "level layouts", [](const std::vector<std::string>& args) -> ReadOuts::Answer {
        const std::optional<int> level = wholeNumber(args);
        if (!level || *level < 0) return std::vector<std::string>{"error=layout takes one level number"};
        const std::vector<LayoutRecord> records =
            GetTodayRoomItemPositions::roomItemPositions(static_cast<unsigned>(*level));
        std::vector<std::string> lines;
        lines.reserve(records.size() + 1);
        lines.push_back("records=" + std::to_string(records.size()));
        for (const LayoutRecord& record : records) lines.push_back(record.toJson().dump());
        return lines;
    });

    readOuts.add(
        "level", "a level's game",
        [](const std::vector<std::string>& args) -> ReadOuts::Answer {
            const std::optional<int> level = wholeNumber(args);
            // 24 is let through although it has no game: it takes the screen along the bonus
            // level's way to the calendar.
            if (!level || *level < 0 || *level > 24) return std::vector<std::string>{"error=level takes 0 to 24"};
            // Before start-up and after the game stops there is no state machine to switch.
            if (!StateHandler::hasInstance()) return std::nullopt;
            // As a house does: the game is played by day.
            UserData& userData = UserData::getInstance();
            userData.isParkedAtNight = false;
            // Has to come before the switch of state, because loadAssets takes the level from the
            // user data.
            userData.setCurrentLevel(*level);
            StateHandler::getInstance().setState(STATENAME);
            return std::vector<std::string>{"level=" + std::to_string(*level)};
        },
        [](const std::vector<std::string>& args) -> std::string {
            // Checks the argument ahead of the answer: an empty string means accepted, anything
            // else is the message.
            const std::optional<int> level = wholeNumber(args);
            return level && *level >= 0 && *level <= 24 ? std::string() : "level takes one level number, 0 to 24";
        });

    readOuts.add("answer", "the game's cards",
                 whileOnView<GameState>(
                     [](GameState& screen, const std::vector<std::string>& args) -> ReadOuts::Answer {
                         // A GameState can be on view without a card play, for a moment, when its
                         // level has no game and it goes on to the calendar.
                         if (!screen.memoryGame()) return NO_GAME;
                         const MemoryGame& play = *screen.memoryGame();
                         const auto& deck = screen.memoryCardTripletDataList();
                         // A tap where the cards were would land on whatever is there now, such as the result buttons.
                         if (!play.visible()) return std::vector<std::string>{"error=no cards on view"};
                         // The index may stand past the end of the deck, where there is no
                         // question to read.
                         if (play.currentTripletIndex() >= deck.size())
                             return std::vector<std::string>{"error=no question"};
                         const MemoryCardTripletData& question = deck[play.currentTripletIndex()];
                         // For wrong, the loop takes the first slot that is not the right one:
                         // slot 1 when the right card lies in 0, otherwise slot 0. Reading args[0]
                         // relies on the check registered below, which admits exactly one
                         // argument.
                         unsigned slot = question.correctSlot();
                         if (args[0] == "wrong")
                             for (unsigned i = 0; i < MemoryGame::CARDS; ++i)
                                 if (i != slot) {
                                     slot = i;
                                     break;
                                 }
                         if (slot >= MemoryGame::CARDS) return std::vector<std::string>{"error=no such card"};
                         // The card play lies at the stage origin; a card's origin is its centre.
                         return std::vector<std::string>{"tap=" + fixed(play.cardPositionX(slot), 1) + " " +
                                                         fixed(play.cardPositionY(slot), 1)};
                     },
                     NO_GAME),
                 [](const std::vector<std::string>& args) -> std::string {
                     return args.size() == 1 && (args[0] == "right" || args[0] == "wrong")
                                ? std::string()
                                : "answer takes right or wrong";
                 });

    readOuts.add("deck", "today's deck",
                 whileOnView<GameState>(
                     [](GameState& screen, const auto&) -> ReadOuts::Answer {
                         return BuildTodayMemoryCardTripletDataList::describe(screen.memoryCardTripletDataList());
                     },
                     NO_GAME));

    readOuts.add("game", "the memory game",
                 whileOnView<GameState>(
                     [](GameState& screen, const auto&) -> ReadOuts::Answer {
                         if (!screen.memoryGame()) return NO_GAME;
                         const ScoreBoard& board = *screen.scoreBoard();
                         std::string owned;
                         // One digit for each entry of the result list, in its order: true, false,
                         // true becomes 101.
                         for (bool own : board.resultScoreList()) owned += own ? '1' : '0';
                         return std::vector<std::string>{
                             "level=" + std::to_string(screen.level()),
                             "phase=" + (screen.lastPhase().empty() ? std::string("none") : screen.lastPhase()),
                             "question=" + std::to_string(screen.memoryGame()->currentTripletIndex()),
                             "locked=" + std::to_string(screen.memoryGame()->touchLocked() ? 1 : 0),
                             "score=" + std::to_string(board.score()),
                             "score_text=" + board.scoreText(),
                             "owned=" + owned,
                             "bonus=" + std::to_string(board.bonusHandedOut() ? 1 : 0),
                             "bar=" + fixed(screen.timeBar()->progress(), 3),
                             "bar_red=" + std::to_string(screen.timeBar()->isRed() ? 1 : 0),
                             "room_scale=" + fixed(screen.gameRoom()->scaleX(), 4),
                             "load_ms=" + fixed(screen.loadMs(), 1),
                         };
                     },
                     NO_GAME));
}
