/*
 * Keeps the score during a play and stages the result afterwards. The deck has to be set before
 * setUp, which builds the cards, buttons and texts from it. During a play addScore saves each
 * found item and updates three flag lists that share the deck's index: owned at all, found in this
 * play, and newly collected. showScoreBoard reads them to hand out the level's bonus, shows the
 * total, and after a delay calls showLeatherBoard, which turns the result cards, sends the won
 * cards flying and brings in the buttons. resetScore readies the same objects for a replay.
 */
#include "application/states/game/ScoreBoard.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/ScreenKit.h"
#include "application/states/calendar/AndroidCalendarState.h"
#include "application/states/caravan/CaravanState.h"
#include "application/states/game/ScoreCardSprite3D.h"
#include "application/states/game/WonItemCard.h"

namespace {
constexpr const char* FONT = "Populaire";
constexpr float FONT_SIZE = 40.0f;
constexpr float TEXT_WIDTH = 150.0f;
constexpr float TEXT_HEIGHT = 100.0f;
constexpr float SMALL_SCALE = 0.5f;
constexpr float BUTTON_GAP = 15.0f;
constexpr float PANEL_WIDTH = 650.0f;
constexpr float PANEL_HEIGHT = 400.0f;
constexpr int LEVEL_WITH_EXTRA_BONUS = 12;
constexpr int EXTRA_BONUS_CLOTHES = 243;

std::shared_ptr<platform::TextField> makeText(const std::string& text, const char* name) {
    auto field = std::make_shared<platform::TextField>(TEXT_WIDTH, TEXT_HEIGHT, text, FONT, FONT_SIZE, 0xFFFFFF);
    field->setHAlign(platform::HAlign::Center);
    field->setVAlign(platform::VAlign::Center);
    // With the pivot in the middle, positions mean the text's centre and scaling grows it evenly
    // on all sides.
    field->setPivot(TEXT_WIDTH / 2.0f, TEXT_HEIGHT / 2.0f);
    field->setTouchable(false);
    field->setName(name);
    return field;
}

bool listHolds(const std::vector<int>& list, unsigned uid) {
    return std::find(list.begin(), list.end(), static_cast<int>(uid)) != list.end();
}
}  // namespace

// Makes just the two containers; texts, cards and buttons stay empty until setUp. The containers
// are not added to the board here, so the owner has to place them.
ScoreBoard::ScoreBoard(const GameServices& services, AssetStore& assets, SoundHandler& sounds, UserData& userData,
                       const GameConstants& catalogue, float stageWidth, float stageHeight)
    : btnContainer(std::make_shared<platform::Sprite>()), wonScoreCardsContainer(std::make_shared<platform::Sprite>()),
      _services(services), _assets(assets), _sounds(sounds), _userData(userData), _catalogue(catalogue), _w(stageWidth),
      _h(stageHeight) {
    btnContainer->setName("btnContainer");
    wonScoreCardsContainer->setTouchable(false);
}

ScoreBoard::~ScoreBoard() { destroy(); }

// Must run before setUp, which sizes the grid by this deck and uses _allItemsCollected to decide
// on bonus cards. Ownership is read from the saved user data, so items from earlier visits count
// as owned from the start.
void ScoreBoard::setMemoryCardTripletDataList(const std::vector<MemoryCardTripletData>& deck) {
    _deck = deck;
    _num_of_cards = deck.size();
    _resultScoreList.assign(_num_of_cards, false);
    _latestResultScoreList.assign(_num_of_cards, false);
    _newItemCollectedList.assign(_num_of_cards, false);
    for (std::size_t k = 0; k < _num_of_cards; ++k) {
        const bool furniture = deck[k].type == MemoryCardTripletData::FURNITURE;
        _resultScoreList[k] =
            listHolds(furniture ? _userData.furnitureList() : _userData.clothesList(), deck[k].correctId());
    }
    _allItemsCollected = allOwned();
}

// True for an empty list too, so an empty deck counts as complete and earns no bonus.
bool ScoreBoard::allOwned() const {
    return std::all_of(_resultScoreList.begin(), _resultScoreList.end(), [](bool owned) { return owned; });
}

std::shared_ptr<platform::Button> ScoreBoard::makeButton(const std::string& up, const std::string& down,
                                                         const char* name) {
    // The screen's own atlas is searched first, then the shared one; a name found in neither
    // throws, so a missing picture shows up during setUp.
    auto pick = [this](const std::string& texture) {
        for (const auto* manager : {_assets.stateAssetsManager.get(), _assets.mainAssetsManager.get()})
            if (manager->hasTexture(texture)) return manager->getTexture(texture);
        throw std::invalid_argument("ScoreBoard: no texture " + texture);
    };
    auto button = screenkit::button(pick(up), pick(down), name);
    button->setAlphaWhenDisabled(1.0f);
    // The pivot is at the left edge, halfway down: x places a button by its left side, and buttons
    // of different heights line up on their middles.
    button->setPivot(0.0f, button->height() / 2.0f);
    return button;
}

// The way all three buttons act: click sound first, then the effect, and neither once the board is
// destroyed.
void ScoreBoard::press(const std::function<void()>& effect) {
    if (_destroyed) return;
    screenkit::playButtonSound(_sounds);
    effect();
}

// The card waits just above the stage and has its centre as goal. It goes into
// wonScoreCardsContainer, not into the board, so it can be layered apart from the result cards.
std::shared_ptr<WonItemCard> ScoreBoard::makeWonCard(const std::string& texture) {
    auto won = std::make_shared<WonItemCard>(_services);
    won->startPoint = {_w / 2.0f, -30.0f};
    won->endPoint = {_w / 2.0f, _h / 2.0f};
    won->setUpTextures(*_assets.stateAssetsManager, texture);
    wonScoreCardsContainer->addChild(won);
    return won;
}

void ScoreBoard::setUp() {
    const AssetManagerExtended& state = *_assets.stateAssetsManager;
    const int level = _userData.currentLevel();
    for (std::size_t k = 0; k < _num_of_cards; ++k) {
        const MemoryCardTripletData& question = _deck[k];
        // Four cards to a row: k = 5 gives column 1, row 1.
        const float column = static_cast<float>(k % 4), row = std::floor(static_cast<float>(k) / 4.0f);
        auto card = std::make_shared<ScoreCardSprite3D>(_services, state, level);
        card->setName("resultCard" + std::to_string(k));
        card->setIndex(static_cast<unsigned>(k));
        card->setStartPoint({_w / 2.0f, _h + CARD_SIZE});
        // The columns lie evenly about the stage's middle, at -1.5, -0.5, 0.5 and 1.5 steps of
        // CARD_SIZE + CARD_PADDING, and row 1 lies on the vertical centre. So k = 5 ends half a
        // step left of the centre, at _h / 2.
        card->setEndPoint({_w / 2.0f - 1.5f * CARD_SIZE - 1.5f * CARD_PADDING + column * (CARD_SIZE + CARD_PADDING),
                           _h / 2.0f - CARD_SIZE - CARD_PADDING + (CARD_SIZE + CARD_PADDING) * row});
        card->setUpTextures(question.type, question.correctTextureName());
        addChild(card);
        card->setFocalLength();
        _scoreCardList.push_back(card);

        // One won card per question, at the same index as its result card, so showLeatherBoard can
        // use k for both lists.
        _wonScoreCardList.push_back(makeWonCard(question.correctTextureName()));
    }

    // With everything owned beforehand no bonus can fall due, so the bonus lists and their cards
    // stay empty.
    if (!_allItemsCollected) {
        _bonusFurnitureList = _catalogue.getBonusFurnitureForLevel(level);
        _bonusClothesList = _catalogue.getBonusClothesForLevel(level);
        // Joins the list before the cards are made, so this item gets its own won card and is
        // saved with the others.
        if (level == LEVEL_WITH_EXTRA_BONUS) _bonusClothesList.push_back(EXTRA_BONUS_CLOTHES);
        for (int uid : _bonusFurnitureList)
            _bonusWonScoreCardList.push_back(makeWonCard(_catalogue.getFurnitureCardTextureName(uid)));
        for (int uid : _bonusClothesList)
            _bonusWonScoreCardList.push_back(makeWonCard(_catalogue.getClothesCardTextureName(uid)));
    }

    _replayBtn = makeButton("btn_replay_up", "btn_replay_down", "btnReplay");
    _caravanBtn = makeButton("btn_van_big_up", "btn_van_big_down", "btnCaravan");
    _timelineBtn = makeButton("btn_timeline_up", "btn_timeline_down", "btnTimeline");
    _connections += _replayBtn->onTriggered.add(
        [this](platform::DisplayObject*) { press([this] { replayGameSignal.dispatch(); }); });
    _connections += _caravanBtn->onTriggered.add([this](platform::DisplayObject*) {
        press([] { StateHandler::getInstance().setState(CaravanState::STATENAME); });
    });
    _connections += _timelineBtn->onTriggered.add([this](platform::DisplayObject*) {
        press([] { StateHandler::getInstance().setState(AndroidCalendarState::STATENAME); });
    });
    auto row = std::make_shared<platform::Sprite>();
    _replayBtn->setPosition(0.0f, 0.0f);
    // Each button starts 15 after the previous one's right edge. Widths of 100, 120 and 100, for
    // example, give x = 0, 115 and 250 and a row 350 wide.
    _caravanBtn->setPosition(_replayBtn->width() + BUTTON_GAP, 0.0f);
    _timelineBtn->setPosition(_caravanBtn->x() + _caravanBtn->width() + BUTTON_GAP, 0.0f);
    row->addChild(_replayBtn);
    row->addChild(_caravanBtn);
    row->addChild(_timelineBtn);
    // The light is optional: without its texture the overlay stays null, and onWonCardReachEnd
    // skips the flash.
    if (auto light = state.getTexture("btn_van_big_up_overlay")) {
        _caravanBtnOverlay = std::make_shared<platform::Image>(light);
        // Same pivot and position as the button, so the light covers it exactly; being
        // untouchable, it lets presses through to the button.
        _caravanBtnOverlay->setPivot(_caravanBtn->pivotX(), _caravanBtn->pivotY());
        _caravanBtnOverlay->setPosition(_caravanBtn->x(), _caravanBtn->y());
        _caravanBtnOverlay->setTouchable(false);
        _caravanBtnOverlay->setAlpha(0.0f);
        _caravanBtnOverlay->setVisible(false);
        row->addChild(_caravanBtnOverlay);
    }
    const float rowWidth = _timelineBtn->x() + _timelineBtn->width();
    row->setPosition((_w - rowWidth) / 2.0f, _h / 2.0f);

    auto panel = std::make_shared<platform::Quad>(PANEL_WIDTH, PANEL_HEIGHT, 0x000000);
    panel->setAlpha(0.2f);
    panel->setTouchable(false);
    // Centred on the stage, then moved 50 right and 48.5 up.
    panel->setPosition(50.0f + (_w - PANEL_WIDTH) / 2.0f, -48.5f + (_h - PANEL_HEIGHT) / 2.0f);
    // Added before the row, so the panel is drawn behind the buttons.
    btnContainer->addChild(panel);
    btnContainer->addChild(row);

    _congratsTextField = makeText("Du klarade", "congratsText");
    _congratsTextField->setPosition(_w / 2.0f, _h / 2.0f - 40.0f);
    addChild(_congratsTextField);
    _scoreTextField = makeText("0 / " + std::to_string(_num_of_cards), "scoreText");
    _scoreTextField->setScale(SMALL_SCALE);
    _scoreTextField->setPosition(_w / 2.0f, _h / 2.0f - 104.0f);
    addChild(_scoreTextField);

    hideTexts();
    // Also hides the cards just made, so the board starts out empty.
    resetScore();
}

void ScoreBoard::hideTexts() {
    // Hidden means invisible and untouchable: the panel lies over the cards all through a play.
    for (const auto& object : {std::static_pointer_cast<platform::DisplayObject>(_scoreTextField),
                               std::static_pointer_cast<platform::DisplayObject>(_congratsTextField),
                               std::static_pointer_cast<platform::DisplayObject>(btnContainer)}) {
        // The texts are null until setUp has made them.
        if (!object) continue;
        // A fade-in still running would show them again.
        _services.tweens.killTweensOf(object.get());
        object->setAlpha(0.0f);
        object->setVisible(false);
    }
    btnContainer->setTouchable(false);
}

std::string ScoreBoard::scoreText() const {
    return std::to_string(_resultScoreCount) + " / " + std::to_string(_num_of_cards);
}

// Puts the text back to its small size and upper place, which an earlier showScoreBoard may have
// changed, then fades it in. It relies on the alpha tween to make the hidden text visible again.
void ScoreBoard::showScoreText(double thisDelay) {
    if (_destroyed || !_scoreTextField) return;
    hideTexts();
    _scoreTextField->setText(scoreText());
    _scoreTextField->setScale(SMALL_SCALE);
    _scoreTextField->setY(_h / 2.0f - 104.0f);
    platform::TweenOptions options;
    options.delay = thisDelay;
    _services.tweens.to(_scoreTextField, 0.5, {platform::tweens::alpha(_scoreTextField, 1.0f)}, std::move(options));
}

// Clears what belongs to one play and leaves _resultScoreList alone: an item found in the first
// play stays owned, so finding it again in a replay does not count as new.
void ScoreBoard::resetScore() {
    if (_destroyed) return;
    hideTexts();
    std::fill(_latestResultScoreList.begin(), _latestResultScoreList.end(), false);
    std::fill(_newItemCollectedList.begin(), _newItemCollectedList.end(), false);
    _resultScoreCount = 0;
    for (const auto& card : _scoreCardList) {
        // A replay hides the cards at once, turns and falls included.
        _services.tweens.killTweensOf(card.get());
        card->setVisible(false);
    }
    for (const auto& card : _wonScoreCardList) card->killTweensAndHide();
}

// Called for a right answer. The item is saved at once, so leaving in the middle of a play loses
// nothing. An index outside the deck is still saved and counted but sets no flags.
void ScoreBoard::addScore(int thisIndex, unsigned thisId, const std::string& thisType) {
    if (_destroyed) return;
    const std::vector<int> uid = {static_cast<int>(thisId)};
    if (thisType == MemoryCardTripletData::FURNITURE)
        _userData.saveCollectedFurniture(uid);
    else
        _userData.saveCollectedClothes(uid);
    _userData.saveProgress();
    if (thisIndex >= 0 && static_cast<std::size_t>(thisIndex) < _num_of_cards) {
        const auto k = static_cast<std::size_t>(thisIndex);
        // Has to come before the next line, which marks the item owned; the other way round
        // nothing would ever be new.
        if (!_resultScoreList[k]) _newItemCollectedList[k] = true;
        _resultScoreList[k] = true;
        _latestResultScoreList[k] = true;
    }
    ++_resultScoreCount;
    if (!_scoreTextField) return;
    _scoreTextField->setText(scoreText());
    // The text pulses from 0.5 up to 1.0 and back, 0.3 s each way.
    platform::Tween grow(nullptr, 0.3, {platform::tweens::scale(_scoreTextField, 1.0f)},
                         platform::TweenOptions{.ease = platform::Ease::CubicIn});
    platform::Tween shrink(nullptr, 0.3, {platform::tweens::scale(_scoreTextField, SMALL_SCALE)},
                           platform::TweenOptions{.ease = platform::Ease::CubicOut});
    // Side by side with its fade-in, which a first answer may still be running.
    platform::SequenceOptions options;
    options.overwrite = false;
    _services.tweens.sequence(_scoreTextField, {std::move(grow), std::move(shrink)}, std::move(options));
}

// The board starts over: no earlier fade may finish over the new one.
void ScoreBoard::killBoardTweens() {
    for (const auto& object : {std::static_pointer_cast<platform::DisplayObject>(_scoreTextField),
                               std::static_pointer_cast<platform::DisplayObject>(_congratsTextField),
                               std::static_pointer_cast<platform::DisplayObject>(btnContainer),
                               std::static_pointer_cast<platform::DisplayObject>(_caravanBtnOverlay)})
        if (object) _services.tweens.killTweensOf(object.get());
}

void ScoreBoard::showScoreBoard() {
    if (_destroyed || !_scoreTextField) return;
    // The bonus falls due when the last missing item is found: with 7 of 8 owned before, a right
    // answer to the eighth makes allOwned() true while _allItemsCollected is still false.
    if (!_allItemsCollected && allOwned()) {
        if (!_bonusFurnitureList.empty()) _userData.saveCollectedFurniture(_bonusFurnitureList);
        if (!_bonusClothesList.empty()) _userData.saveCollectedClothes(_bonusClothesList);
        _userData.saveProgress();
        platform::trace("ADDING BONUS!!!!!");
        // Marked at once: a visit that leaves before the grid step must not hand it out again.
        _allItemsCollected = true;
        // Tells the coming showLeatherBoard to send the bonus cards; the items themselves are
        // already saved.
        _bonusPending = true;
        _bonusHandedOut = true;
    }
    // The leather board of an earlier showing must not come on its delay.
    _services.tweens.killTweensOf(this);
    killBoardTweens();
    for (const auto& object : {std::static_pointer_cast<platform::DisplayObject>(_congratsTextField),
                               std::static_pointer_cast<platform::DisplayObject>(btnContainer)}) {
        object->setAlpha(0.0f);
        object->setVisible(false);
    }
    btnContainer->setTouchable(false);

    // Shown at full alpha at once, because killBoardTweens may have stopped its fade-in halfway.
    _scoreTextField->setVisible(true);
    _scoreTextField->setAlpha(1.0f);
    platform::TweenOptions grow;
    // The particles and the result sound wait until the score has reached full size in the middle.
    grow.onComplete = [this] {
        showParticlesSignal.dispatch();
        _sounds.playSound(RESULT_SOUND);
    };
    _services.tweens.to(
        _scoreTextField, 0.75,
        {platform::tweens::scale(_scoreTextField, 1.0f), platform::tweens::y(_scoreTextField, _h / 2.0f)},
        std::move(grow));
    platform::TweenOptions congrats;
    // Starts shortly before the score's 0.75 s move ends and is done at 1.6 s, which leaves 1.5 s
    // to read both texts before the leather board comes at 3.1 s.
    congrats.delay = 0.6;
    _services.tweens.to(_congratsTextField, 1.0, {platform::tweens::alpha(_congratsTextField, 1.0f)},
                        std::move(congrats));
    // Registered on this, so that killTweensOf(this) can cancel it when the board is shown again.
    _services.tweens.delayedCall(
        3.1, [this] { showLeatherBoard(); }, this);
}

// j is the running place in the queue, shared by new items and bonus cards: with 3 new items and 2
// bonus cards they get 0, 1, 2 and then 3, 4. The listener is one-shot because a replay adds it
// again each time a card is sent.
void ScoreBoard::sendWonCard(const std::shared_ptr<WonItemCard>& card, int& j) {
    _connections += card->reachEndSignal.addOnce([this] { onWonCardReachEnd(); });
    card->animateIn(j++);
}

void ScoreBoard::showLeatherBoard() {
    if (_destroyed) return;
    for (const auto& text : {_scoreTextField, _congratsTextField})
        _services.tweens.to(text, 0.5, {platform::tweens::alpha(text, 0.0f)});
    int j = 0;
    for (std::size_t k = 0; k < _num_of_cards; ++k) {
        // The order of the tests matters, since addScore sets both lists. Found in this play gives
        // FULL_TURN, owned only from before gives TURNED_ON_START, and still missing gives
        // HALF_TURN.
        const int kind = _latestResultScoreList[k] ? ScoreCardSprite3D::FULL_TURN
                         : _resultScoreList[k]     ? ScoreCardSprite3D::TURNED_ON_START
                                                   : ScoreCardSprite3D::HALF_TURN;
        _scoreCardList[k]->animateIn(kind);
        if (_newItemCollectedList[k]) sendWonCard(_wonScoreCardList[k], j);
    }
    if (_bonusPending) {
        // Cleared at once, so a replay in the same visit does not send the bonus cards again.
        _bonusPending = false;
        for (const auto& card : _bonusWonScoreCardList) sendWonCard(card, j);
    }
    btnContainer->setAlpha(0.0f);
    btnContainer->setVisible(false);
    btnContainer->setTouchable(false);
    platform::TweenOptions options;
    // Gives the cards time to play out. Counted from showScoreBoard, the buttons start to appear
    // at 3.1 + 3.75 = 6.85 s and are fully shown at 7.6 s.
    options.delay = 3.75;
    // Touch is enabled when the fade starts, not earlier, so the unseen buttons cannot be pressed
    // during the wait.
    options.onStart = [this] {
        btnContainer->setVisible(true);
        btnContainer->setTouchable(true);
        showBtnContainerStart();
    };
    _services.tweens.to(btnContainer, 0.75, {platform::tweens::alpha(btnContainer, 1.0f)}, std::move(options));
}

void ScoreBoard::showBtnContainerStart() { showOverlaySignal.dispatch(); }

// Runs once for each won card that lands. Every landing sets the van button's light back to full
// and lets it fade over 0.3 s, so cards landing in a row make it blink.
void ScoreBoard::onWonCardReachEnd() {
    if (_destroyed) return;
    showWonParticlesSignal.dispatch();
    _sounds.playSound(PLING_SOUND);
    if (!_caravanBtnOverlay) return;
    _caravanBtnOverlay->setVisible(true);
    _caravanBtnOverlay->setAlpha(1.0f);
    _services.tweens.to(_caravanBtnOverlay, 0.3, {platform::tweens::alpha(_caravanBtnOverlay, 0.0f)},
                        platform::TweenOptions{.ease = platform::Ease::Linear});
}

// Stops the buttons from reacting without hiding them: their alpha stays where it was.
void ScoreBoard::detachInput() {
    btnContainer->setTouchable(false);
    // A fade-in still waiting would make the buttons touchable again when it starts.
    _services.tweens.killTweensOf(btnContainer.get());
}

// Works before setUp as well, when the card lists are empty. The won cards are removed by hand
// because they hang in wonScoreCardsContainer, which this code does not add to the board.
void ScoreBoard::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    for (const auto& card : _scoreCardList) {
        card->destroy();
        card->removeFromParent(true);
    }
    for (auto* list : {&_wonScoreCardList, &_bonusWonScoreCardList})
        for (const auto& card : *list) {
            card->destroy();
            card->removeFromParent(true);
        }
    // Ends the board's fades and its delayed leather board with its own life.
    dispose();
}
