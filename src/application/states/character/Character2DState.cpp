#include "application/states/character/Character2DState.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/display/TreeSearch.h"
#include "platform/host/Host.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/components/scrollmenu/ScrollMenu.h"
#include "application/components/sound/VOProgress.h"
#include "application/data/ClothesData.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/AbstractTracking.h"
#include "application/framework/ReadOutText.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/ScreenOnView.h"
#include "application/states/caravan/CaravanState.h"
#include "application/states/character/Character.h"
#include "application/states/character/CharacterIconGenerator.h"
#include "application/states/character/ClothesGrouping.h"
#include "application/states/character/ClothesMenu.h"
#include "application/states/character/ClothesMenuItem.h"
#include "application/states/character/ColorMenu.h"
#include "application/states/character/ColorMenuItem.h"
#include "application/states/character/DragAndLift.h"
#include "application/states/character/HairMenu.h"
#include "application/states/character/HairMenuItem.h"
#include "application/states/character/MoodMenu.h"

using platform::Ease;
using platform::Point;

namespace {

constexpr int NUM_LEVELS = 25;
constexpr float CARD_COLUMN = 84.0f;
constexpr float CARD_ROW = 90.0f;
constexpr float CARD_LEFT = 57.0f;
constexpr float HEADER_WIDTH = 280.0f;
constexpr double CARD_ANGLE_MIN = -0.122;
constexpr double CARD_ANGLE_RANGE = 0.245;

// The fraction goes, toward zero: -26.5 is -26.
int cut(double value) { return static_cast<int>(value); }

bool isBottom(int slot) {
    return slot == Character::LEGS || slot == Character::BOTTOM || slot == Character::BOTTOM_OVER;
}

std::string slotName(int slot) { return std::string(Character::partNames[static_cast<std::size_t>(slot)]); }

platform::TweenProperty listPosition(const std::shared_ptr<ScrollMenu>& menu, float end) {
    std::weak_ptr<ScrollMenu> weak = menu;
    return {[weak](float v) {
                if (auto m = weak.lock()) m->setPosition(v);
            },
            [weak] {
                auto m = weak.lock();
                return m ? m->position() : 0.0f;
            },
            end};
}

}  // namespace

Character2DState::Character2DState(const GameServices& services)
    : AbstractState(services), _isIntro(!_userdata->hasSeenAvatarIntro()) {
    setName(STATENAME);
}

Character2DState::~Character2DState() = default;

bool Character2DState::loadAssets() {
    if (_assetstore->checkStateLoaded(STATENAME) && !_assetstore->isLoading()) return false;
    _assetstore->clearStateManager();
    AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    const AssetPathHelper& paths = *_assetstore->assetPathHelper;
    std::vector<std::string> files = {"textures/character/{0}x/characterstate.png",
                                      "textures/character/{0}x/characterstate.xml",
                                      "images/character/{0}x/avatar_bg.jpg"};
    if (_isIntro) files.emplace_back("audio/character/VO_omkladningsrummet.mp3");
    files.emplace_back("audio/caravan/loop/pyssel_loop.mp3");
    files.emplace_back("audio/sfx/clothes_off.mp3");
    files.emplace_back("audio/sfx/clothes_on.mp3");
    for (const std::string& file : files) assets.enqueue(paths.addPath(file));
    _assetstore->loadStateAssets(STATENAME);
    return true;
}

// --- building ----------------------------------------------------------------------------------------------

std::shared_ptr<platform::Button> Character2DState::makeButton(const std::string& up, const std::string& down,
                                                               const std::shared_ptr<platform::TextureAtlas>& atlas) {
    if (atlas) return std::make_shared<platform::Button>(atlas->getTexture(up), atlas->getTexture(down));
    AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    return std::make_shared<platform::Button>(main.getTexture(up), main.getTexture(down));
}

void Character2DState::initialize() {
    AbstractState::initialize();
    AssetManagerExtended& stateAssets = *_assetstore->stateAssetsManager;
    AssetManagerExtended& mainAssets = *_assetstore->mainAssetsManager;
    _atlas = stateAssets.getTextureAtlas(ATLAS);
    if (!_atlas) throw std::logic_error("Character2DState: the atlas characterstate is not loaded");

    _soundHandler->addSound(CLOTHES_ON, stateAssets.getSound(CLOTHES_ON), SoundHandler::FX_SOUNDGROUP);
    _soundHandler->addSound(CLOTHES_OFF, stateAssets.getSound(CLOTHES_OFF), SoundHandler::FX_SOUNDGROUP);
    _soundHandler->addSound(BUTTON_SOUND, mainAssets.getSound(BUTTON_SOUND), SoundHandler::FX_SOUNDGROUP);

    const float width = static_cast<float>(STAGEWIDTH);
    const float height = static_cast<float>(STAGEHEIGHT);

    _drag = std::make_unique<DragAndLift>(mainAssets, view());
    _container = std::make_shared<platform::Sprite>();
    _container->setName("scene");
    _uiContainer = std::make_shared<platform::Sprite>();
    _uiContainer->setName("ui");
    view().addChild(_container);
    view().addChild(_uiContainer);

    _background = std::make_shared<platform::Image>(stateAssets.getTexture(BACKGROUND));
    _background->setName(BACKGROUND);
    _container->addChild(_background);
    BGWIDTH = cut(_background->width());
    BGHEIGHT = cut(_background->height());
    _container->setPosition(static_cast<float>((width - static_cast<float>(BGWIDTH)) / 2.0f),
                            static_cast<float>((height - static_cast<float>(BGHEIGHT)) / 2.0f));

    _character = std::make_shared<Character>(services());
    _character->setName("avatar");
    _character->setPosition(static_cast<float>(BGWIDTH) / 2.0f, static_cast<float>(BGHEIGHT) / 2.0f + 5.0f);
    _characterPosX = cut(_character->x());
    _container->addChild(_character);

    if (_isIntro) {
        _caravanBtn = makeButton("btn_van_up", "btn_van_down", nullptr);
        _caravanBtn->setPosition(width - 10.0f - _caravanBtn->width(), 10.0f);
    } else {
        _caravanBtn = makeButton("btn_back_up", "btn_back_down", nullptr);
        _caravanBtn->setPosition(10.0f, 10.0f);
    }
    _caravanBtn->setName("btnExit");
    _uiContainer->addChild(_caravanBtn);
    _closeBtn = makeButton("btn_close_up", "btn_close_down", nullptr);
    _closeBtn->setName("btnClose");
    _closeBtn->alignPivot();

    if (_isIntro) buildVoiceOverBar();
    buildTopMenu();
    onInitComplete();
}

void Character2DState::buildVoiceOverBar() {
    AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    auto stripes =
        std::make_shared<ScrollBackground>(services().tweens, main.getTexture("sound_bar_blue"), 109, 13, true, false);
    auto frame = std::make_shared<platform::Image>(main.getTexture("sound_bar_frame"));
    frame->setPosition(-3.0f, -2.0f);
    auto bar = std::make_shared<ProgressBar>(stripes,
                                             std::make_shared<platform::Image>(main.getTexture("sound_bar_bg")), frame);
    bar->setProgress(0.0f);
    _voProgress = std::make_shared<VOProgress>(services().tweens, *_soundHandler, bar);
    _voProgress->setName("voBar");
    _voProgress->setPosition(20.0f, static_cast<float>(STAGEHEIGHT) - 30.0f);
    auto icon = std::make_shared<platform::Image>(main.getTexture("sound_icon_small"));
    icon->setPosition(0.0f, -2.0f);
    _voProgress->addChild(icon);
    bar->setX(icon->width() + 6.0f);
    _uiContainer->addChild(_voProgress);
}

void Character2DState::buildTopMenu() {
    _topMenu = std::make_shared<platform::Sprite>();
    _topMenu->setName("topMenu");
    _topMenu->setPosition(_character->x(), _character->y());
    static constexpr std::array<std::array<const char*, 3>, 4> BUTTONS = {{
        {"buttons/btn_clothes_up", "buttons/btn_clothes_down", "btnClothes"},
        {"buttons/btn_bodyclr_up", "buttons/btn_bodyclr_down", "btnColor"},
        {"buttons/btn_face_up", "buttons/btn_face_down", "btnMood"},
        {"buttons/btn_hair_up", "buttons/btn_hair_down", "btnHair"},
    }};
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        auto button = makeButton(BUTTONS[i][0], BUTTONS[i][1], _atlas);
        button->setName(BUTTONS[i][2]);
        button->alignPivot();
        button->setAlpha(0.0f);
        button->setScale(0.3f);
        // Not pressable until it starts to come in.
        button->setTouchable(false);
        _topMenu->addChild(button);
        _topButtons[i] = button;
    }
    if (!_userdata->newClothes().empty()) {
        _bigStar = std::make_shared<platform::Image>(_atlas->getTexture("ui/star_new_big"));
        _bigStar->setName("bigStar");
        _bigStar->alignPivot();
        _bigStar->setTouchable(false);
        // The button's own units start at its top-left corner; the star's place is from its centre.
        _bigStar->setPosition(_topButtons[0]->pivotX(), _topButtons[0]->pivotY() + 5.0f);
        _topButtons[0]->contents().addChild(_bigStar);
    }
}

// --- showing and the menu states ---------------------------------------------------------------------------

void Character2DState::show() {
    AbstractState::show();
    if (_host) _host->setPlaying(true);
    _buttonListening += _caravanBtn->onTriggered.add([this](platform::DisplayObject*) {
        playButtonSound();
        _statehandler->setState(CaravanState::STATENAME);
    });
    setMenuState(STATE_TOPMENU);
    _characterListening += _character->onTouch.add([this](platform::TouchEvent& event) { onTouchCharacter(event); });
    _character->animateMood();
    if (_isIntro && _voProgress) {
        _voListening += _soundHandler->onVOEnd.add([this](const std::string& id) {
            if (id != VOICE_OVER || !_voProgress) return;
            // The bar is done for this visit: it never shows or clicks again, once its own fade-out is over.
            _voDone = true;
            _voProgress->setTouchable(false);
            services().tweens.delayedCall(
                VO_BAR_FADE,
                [this] {
                    if (_voProgress) _voProgress->setVisible(false);
                },
                platform::TweenTarget(&_voDone, lifetime()));
        });
        _voProgress->playVO(VOICE_OVER);
        _voProgress->progressbar()->startAnimation(0.4f);
        _voListening += _voProgress->onTouch.add([this](platform::TouchEvent& event) {
            if (_voDone || !event.getTouch(_voProgress.get(), platform::TouchPhase::Began)) return;
            playButtonSound();
            _voProgress->stopVO();
        });
        _userdata->setHasSeenAvatarIntro(true);
    }
    _buttonListening += _closeBtn->onTriggered.add([this](platform::DisplayObject*) {
        playButtonSound();
        setMenuState(STATE_TOPMENU);
    });
    _soundHandler->playBackgroundMusic(MUSIC);
}

void Character2DState::playButtonSound() {
    if (_soundHandler) _soundHandler->playSound(BUTTON_SOUND);
}

void Character2DState::tweenTo(platform::TweenTarget target, double duration,
                               std::vector<platform::TweenProperty> properties, Ease ease, double delay,
                               std::function<void()> onComplete, std::function<void()> onStart) {
    platform::TweenOptions options;
    options.ease = ease;
    options.delay = delay;
    options.onComplete = std::move(onComplete);
    options.onStart = std::move(onStart);
    services().tweens.to(std::move(target), duration, std::move(properties), std::move(options));
}

// A panel's row: how it comes and goes, where its close button sits, its tracking page and its top button.
struct Character2DState::MenuState {
    const char* id;
    void (Character2DState::*show)();
    void (Character2DState::*hide)();
    Point (Character2DState::*closeAt)() const;
    // None for the top menu, which zooms out and tracks nothing.
    const char* page;
    // Drawing order of the top buttons; -1 for the top menu.
    int button;
};

std::span<const Character2DState::MenuState> Character2DState::menuStates() {
    using S = Character2DState;
    static constexpr std::array<MenuState, 5> STATES = {{
        {STATE_TOPMENU, &S::showTopMenu, &S::hideTopMenu, nullptr, nullptr, -1},
        {STATE_CLOTHES, &S::showClothesMenu, &S::hideClothesMenu, &S::clothesCloseAt, AbstractTracking::VAL_CLOTHESMENU,
         0},
        {STATE_COLOR, &S::showColorMenu, &S::hideColorMenu, &S::stripCloseAt, AbstractTracking::VAL_COLORMENU, 1},
        {STATE_HAIR, &S::showHairMenu, &S::hideHairMenu, &S::hairCloseAt, AbstractTracking::VAL_HAIRMENU, 3},
        {STATE_MOOD, &S::showMoodMenu, &S::hideMoodMenu, &S::stripCloseAt, AbstractTracking::VAL_MOODMENU, 2},
    }};
    return STATES;
}

const Character2DState::MenuState* Character2DState::findMenuState(const std::string& id) {
    for (const MenuState& state : menuStates())
        if (id == state.id) return &state;
    return nullptr;
}

void Character2DState::setMenuState(const std::string& id) {
    if (id == _currentState) return;
    if (const MenuState* current = findMenuState(_currentState)) (this->*current->hide)();
    _currentState = id;
    const MenuState* next = findMenuState(id);
    if (!next) {
        platform::traceValues("Character2DState: no menu state", id);
        return;
    }
    (this->*next->show)();
    if (!next->page) {
        zoomOut();
        return;
    }
    const Point close = (this->*next->closeAt)();
    _closeBtn->setPosition(close.x, close.y);
    zoomIn();
    if (_gameconstants && _gameconstants->tracking)
        _gameconstants->tracking->trackPage(AbstractTracking::P_CHARACTER,
                                            {{AbstractTracking::GARDEROBEN, next->page}});
}

Point Character2DState::clothesCloseAt() const { return {_clothesMenu->x() + _clothesMenu->width() + 30.0f, 50.0f}; }

Point Character2DState::hairCloseAt() const { return {_hairMenu->x() - 30.0f, 50.0f}; }

Point Character2DState::stripCloseAt() const {
    return {static_cast<float>(STAGEWIDTH) - 40.0f, static_cast<float>(STAGEHEIGHT) - stripHeight() - 40.0f};
}

float Character2DState::stripHeight() const {
    if (_colorMenu && _currentState == STATE_COLOR) return _colorMenu->height();
    if (_moodMenu && _currentState == STATE_MOOD) return _moodMenu->height();
    return _atlas->getTexture("ui/frame_lower_top")->height();
}

void Character2DState::onTopMenuSelect(platform::DisplayObject* button) {
    if (!button) return;
    for (const MenuState& state : menuStates()) {
        if (state.button < 0 || _topButtons[static_cast<std::size_t>(state.button)].get() != button) continue;
        playButtonSound();
        setMenuState(state.id);
        return;
    }
}

void Character2DState::zoomOut() {
    const double width = STAGEWIDTH, height = STAGEHEIGHT;
    const double s = std::max(height / BGHEIGHT, width / BGWIDTH);
    const int x = cut((width - BGWIDTH * s) / 2.0);
    const int y = cut((height - BGHEIGHT * s) / 2.0);
    _topMenu->setScale(static_cast<float>(1.0 / s));
    _characterPosX = cut(BGWIDTH / 2.0);
    tweenTo(_container.get(), 0.3,
            {platform::tweens::x(_container, float(x)), platform::tweens::y(_container, float(y)),
             platform::tweens::scale(_container, float(s))},
            Ease::QuartOut);
    // The avatar's x has a key of its own: its colour and part tweens go on.
    tweenTo({&_characterPosX, lifetime()}, 0.3, {platform::tweens::x(_character, float(_characterPosX))},
            Ease::QuartOut);
}

void Character2DState::zoomIn() {
    services().tweens.killTweensOf(_container.get());
    const float y = float(cut((STAGEHEIGHT - BGHEIGHT) / 2.0));
    if (_currentState == STATE_CLOTHES || _currentState == STATE_HAIR) {
        const float x = _currentState == STATE_CLOTHES ? 0.0f : float(STAGEWIDTH - BGWIDTH);
        tweenTo(_container.get(), 0.5,
                {platform::tweens::x(_container, x), platform::tweens::y(_container, y),
                 platform::tweens::scale(_container, 1.0f)},
                Ease::QuartOut, 0.2);
        tweenTo({&_characterPosX, lifetime()}, 0.5, {platform::tweens::x(_character, float(_characterPosX))},
                Ease::QuartOut, 0.2);
        return;
    }
    tweenTo(_container.get(), 0.5,
            {platform::tweens::x(_container, float((STAGEWIDTH - BGWIDTH) / 2.0)), platform::tweens::y(_container, y),
             platform::tweens::scale(_container, 1.0f)},
            Ease::QuartOut, 0.1);
}

void Character2DState::showTopMenu() {
    _container->addChild(_topMenu);
    _topMenuListening +=
        _topMenu->onTriggered.add([this](platform::DisplayObject* button) { onTopMenuSelect(button); });
    services().tweens.killTweensOf(_closeBtn.get());
    _closeBtn->removeFromParent();
    _caravanBtn->setVisible(true);
    static constexpr std::array<Point, 4> PLACES = {
        {{-122.0f, -90.0f}, {132.0f, 80.0f}, {-132.0f, 90.0f}, {122.0f, -80.0f}}};
    for (std::size_t i = 0; i < _topButtons.size(); ++i) {
        const auto& button = _topButtons[i];
        std::weak_ptr<platform::Button> weak = button;
        tweenTo(button.get(), 0.8,
                {platform::tweens::x(button, PLACES[i].x), platform::tweens::y(button, PLACES[i].y),
                 platform::tweens::alpha(button, 1.0f), platform::tweens::scale(button, 1.0f)},
                Ease::ElasticOut, 0.5, {}, [weak] {
                    if (auto b = weak.lock()) b->setTouchable(true);
                });
    }
    if (_voProgress) _voProgress->setVisible(!_voDone);
}

void Character2DState::hideTopMenu() {
    _container->addChildAt(_topMenu, 1);
    _topMenuListening.disconnectAll();
    for (std::size_t i = 0; i < _topButtons.size(); ++i) {
        const auto& button = _topButtons[i];
        button->setTouchable(false);
        std::function<void()> done;
        // The hair button's tween ends last of the four.
        if (i == 3) {
            std::weak_ptr<platform::Sprite> menu = _topMenu;
            done = [menu] {
                if (auto m = menu.lock()) m->removeFromParent();
            };
        }
        tweenTo(button.get(), 0.3,
                {platform::tweens::x(button, 0.0f), platform::tweens::y(button, 0.0f),
                 platform::tweens::alpha(button, 0.0f), platform::tweens::scale(button, 0.3f)},
                Ease::QuartOut, 0.0, std::move(done));
    }
    _caravanBtn->setVisible(false);
    _closeBtn->setAlpha(0.0f);
    _closeBtn->setTouchable(false);
    view().addChild(_closeBtn);
    std::weak_ptr<platform::Button> close = _closeBtn;
    tweenTo(_closeBtn.get(), 0.5, {platform::tweens::alpha(_closeBtn, 1.0f)}, Ease::QuadOut, 0.5, {}, [close] {
        if (auto c = close.lock()) c->setTouchable(true);
    });
    if (_voProgress) _voProgress->setVisible(false);
}

// --- panels ------------------------------------------------------------------------------------------------

void Character2DState::slidePanelIn(platform::Sprite& panel, float y, double duration, Ease ease) {
    view().addChild(panel.shared_from_this());
    auto self = std::static_pointer_cast<platform::DisplayObject>(panel.shared_from_this());
    tweenTo(&panel, duration, {platform::tweens::y(self, y)}, ease, 0.2);
}

void Character2DState::slidePanelOut(platform::Sprite& panel, float y, double duration, Ease ease) {
    auto self = std::static_pointer_cast<platform::DisplayObject>(panel.shared_from_this());
    std::weak_ptr<platform::DisplayObject> weak = self;
    tweenTo(&panel, duration, {platform::tweens::y(self, y)}, ease, 0.0, [weak] {
        if (auto p = weak.lock()) p->removeFromParent();
    });
}

void Character2DState::glide(const std::shared_ptr<ScrollMenu>& menu, float distance, double duration) {
    const float home = menu->position();
    menu->setPosition(home - distance);
    // The list is the target, so a touch on it stops the glide.
    tweenTo(menu.get(), duration, {listPosition(menu, home)}, Ease::QuintOut, 0.2);
}

void Character2DState::connectList(ScrollMenu& menu, platform::ConnectionGroup& group,
                                   void (Character2DState::*select)(const std::shared_ptr<ScrollMenuItem>&),
                                   void (Character2DState::*pick)(const std::shared_ptr<ScrollMenuItem>&, Point)) {
    group += menu.onSelect.add([this, select](ScrollMenu::ItemPtr item) { (this->*select)(item); });
    group += menu.onPick.add([this, pick](ScrollMenu::ItemPtr item, Point at) { (this->*pick)(item, at); });
    group += menu.onDrag.add([this](Point at, bool) { _drag->drag(at); });
    // The drag picture goes at every drop; only a select that follows chooses.
    group += menu.onDrop.add([this](ScrollMenu::ItemPtr, Point, bool) { _drag->drop(); });
}

void Character2DState::showClothesMenu() {
    const bool created = !_clothesMenu;
    if (created) {
        _clothesMenu = std::make_shared<ClothesMenu>(services(), _atlas);
        _clothesMenu->setPosition(SIDE_PANEL_MARGIN, SIDE_PANEL_HIDDEN_Y);
        populateClothesMenu(*_clothesMenu);
    }
    const int p = cut(_clothesMenu->x() + _clothesMenu->width());
    _characterPosX = cut(p + (STAGEWIDTH - p) / 2.0);
    if (!_clothesMenuOpened) {
        if (_newestGrid) _clothesMenu->menu->centerItem(*_newestGrid);
        _clothesMenuOpened = true;
    }
    connectList(*_clothesMenu->menu, _clothesListening, &Character2DState::onSelectItem,
                &Character2DState::onPickClothesItem);
    _clothesMenu->enable(true);
    glide(_clothesMenu->menu, 250.0f, 3.0);
    slidePanelIn(*_clothesMenu, float((STAGEHEIGHT - SIDE_PANEL_HEIGHT) / 2.0), 0.8, Ease::QuartOut);
}

void Character2DState::hideClothesMenu() {
    _userdata->resetNewClothes();
    _clothesMenu->enable(false);
    _clothesListening.disconnectAll();
    slidePanelOut(*_clothesMenu, SIDE_PANEL_HIDDEN_Y, 0.3, Ease::QuintIn);
}

void Character2DState::showColorMenu() {
    if (!_colorMenu) {
        _colorMenu = std::make_shared<ColorMenu>(services(), _atlas, float(STAGEWIDTH),
                                                 _userdata->characterSettings().bodycolor);
        _colorMenu->setPosition(0.0f, float(STAGEHEIGHT));
    }
    connectList(*_colorMenu->menu, _colorListening, &Character2DState::onSelectBodyColor,
                &Character2DState::onPickColor);
    _colorMenu->enable(true);
    showStrip(*_colorMenu, _colorMenu->menu);
}

void Character2DState::hideColorMenu() {
    _colorMenu->enable(false);
    _colorListening.disconnectAll();
    slidePanelOut(*_colorMenu, float(STAGEHEIGHT), 0.5, Ease::QuartOut);
}

void Character2DState::showStrip(platform::Sprite& strip, const std::shared_ptr<ScrollMenu>& menu) {
    glide(menu, 150.0f, 2.0);
    slidePanelIn(strip, float(STAGEHEIGHT) - strip.height() + 2.0f, 0.5, Ease::QuartOut);
}

void Character2DState::showHairMenu() {
    if (!_hairMenu) {
        const CharacterSettings& look = _userdata->characterSettings();
        _hairMenu = std::make_shared<HairMenu>(services(), _atlas, look.hairstyle, look.haircolor);
        _hairMenu->setPosition(float(STAGEWIDTH) - _hairMenu->width() - SIDE_PANEL_MARGIN, SIDE_PANEL_HIDDEN_Y);
        if (look.haircolor >= 0) _hairMenu->setColor(static_cast<std::uint32_t>(look.haircolor));
    }
    _characterPosX = cut(_hairMenu->x() / 2.0 - (STAGEWIDTH - BGWIDTH));
    connectList(*_hairMenu->styleMenu, _hairListening, &Character2DState::onSelectHairStyle,
                &Character2DState::onPickHair);
    connectList(*_hairMenu->colorMenu, _hairListening, &Character2DState::onSelectHairColor,
                &Character2DState::onPickColor);
    _hairMenu->enable(true);
    glide(_hairMenu->styleMenu, 250.0f, 1.2);
    glide(_hairMenu->colorMenu, 250.0f, 3.0);
    slidePanelIn(*_hairMenu, float((STAGEHEIGHT - SIDE_PANEL_HEIGHT) / 2.0), 0.8, Ease::QuartOut);
}

void Character2DState::hideHairMenu() {
    _hairMenu->enable(false);
    _hairListening.disconnectAll();
    slidePanelOut(*_hairMenu, SIDE_PANEL_HIDDEN_Y, 0.3, Ease::QuintIn);
}

void Character2DState::showMoodMenu() {
    if (!_moodMenu) {
        _moodMenu =
            std::make_shared<MoodMenu>(services(), _atlas, float(STAGEWIDTH), _userdata->characterSettings().mood);
        _moodMenu->setPosition(0.0f, float(STAGEHEIGHT));
    }
    connectList(*_moodMenu->menu, _moodListening, &Character2DState::onSelectMood, &Character2DState::onPickMood);
    _moodMenu->enable(true);
    showStrip(*_moodMenu, _moodMenu->menu);
}

void Character2DState::hideMoodMenu() {
    _moodMenu->enable(false);
    _moodListening.disconnectAll();
    slidePanelOut(*_moodMenu, float(STAGEHEIGHT), 0.5, Ease::QuartOut);
}

void Character2DState::populateClothesMenu(ClothesMenu& panel) {
    _newestGrid.reset();
    const ClothesSettings& clothes = _userdata->clothesSettings();
    std::array<int, Character::NUM_SLOTS> worn{};
    for (int slot = 0; slot < Character::NUM_SLOTS; ++slot)
        worn[static_cast<std::size_t>(slot)] = slot >= Character::LEGS ? clothes.uidInSlot(slot) : -1;
    const GameConstants& catalogue = *_gameconstants;
    auto pictureOf = [this](const ClothesData& row) {
        return _atlas->getTexture("clothes_cards_small/clothes_card_" + std::to_string(row.level) + "_" +
                                  std::to_string(row.id));
    };
    const ClothesGrouping grouping =
        groupClothes({.owned = _userdata->clothesList(),
                      .fresh = _userdata->newClothes(),
                      .wornBySlot = worn,
                      .lookup = [&catalogue](int uid) { return catalogue.clothesByUid(uid); },
                      .drawable = [&pictureOf](const ClothesData& row) { return pictureOf(row) != nullptr; },
                      .numLevels = NUM_LEVELS,
                      .firstSlot = Character::LEGS,
                      .endSlot = Character::NUM_SLOTS});
    auto shadow = _atlas->getTexture("clothes_cards_small/furniture_card_shadows");
    auto glow = _atlas->getTexture("clothes_cards_small/furniture_card_active");
    auto background = _atlas->getTexture("clothes_cards_small/furniture_card_bg");
    auto star = _atlas->getTexture("ui/star_new");
    std::vector<std::shared_ptr<ClothesMenuItem>> wornCards(grouping.worn.size());
    ScrollMenu& menu = *panel.menu;
    for (const ClothesLevelGroup& group : grouping.levels) {
        const int level = group.level;
        auto header = std::make_shared<ScrollMenuItem>();
        header->setName("header_" + std::to_string(level));
        header->setInteractive(false);
        if (&group != &grouping.levels.front()) {
            auto divider = std::make_shared<platform::Image>(_atlas->getTexture("ui/frame_clothes_divider"));
            divider->setTouchable(false);
            header->addChild(divider);
        }
        auto title = std::make_shared<platform::Image>(_atlas->getTexture("titles/title_" + std::to_string(level)));
        title->setPosition((HEADER_WIDTH - title->width()) / 2.0f, level == 0 ? 25.0f : 40.0f);
        title->setTouchable(false);
        header->addChild(title);
        header->updateCachedBounds();
        menu.addItem(header);

        auto grid = std::make_shared<ScrollMenuItem>();
        grid->setName("grid_" + std::to_string(level));
        for (std::size_t k = 0; k < group.cards.size(); ++k) {
            const ClothesCardEntry& entry = group.cards[k];
            auto item = std::make_shared<ClothesMenuItem>(entry.uid, shadow, glow, background, pictureOf(*entry.row),
                                                          entry.row->type);
            item->setName("clothes_" + std::to_string(entry.uid));
            if (entry.worn) {
                item->setSelectedState(true);
                const auto at = std::ranges::find(grouping.worn, entry.uid) - grouping.worn.begin();
                wornCards[static_cast<std::size_t>(at)] = item;
            }
            if (entry.isNew) item->setAsNew(star);
            item->setPosition(CARD_LEFT + CARD_COLUMN * float(k % 3), CARD_ROW * float(k / 3));
            item->setRotation(float(CARD_ANGLE_MIN + CARD_ANGLE_RANGE * services().random.next()));
            grid->addChild(item);
            if (entry.newest) _newestGrid = grid;
        }
        grid->updateCachedBounds();
        menu.addItem(grid);
    }
    _selectedClothes = std::move(wornCards);
}

// --- choices -----------------------------------------------------------------------------------------------

void Character2DState::dropWornCards(const std::vector<int>& slots, const ClothesMenuItem* keep) {
    if (!_selectedClothes) return;
    auto& worn = *_selectedClothes;
    for (std::size_t i = worn.size(); i-- > 0;) {
        const auto& card = worn[i];
        if (card.get() == keep || std::find(slots.begin(), slots.end(), card->slot()) == slots.end()) continue;
        card->setSelectedState(false);
        worn.erase(worn.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Character2DState::onSelectItem(const std::shared_ptr<ScrollMenuItem>& item) {
    auto card = std::dynamic_pointer_cast<ClothesMenuItem>(item);
    if (!card || !_selectedClothes) return;
    if (card->selectedState()) {
        removeClothesItem(card);
        return;
    }
    const ClothesData* row = _gameconstants->clothesByUid(card->id);
    if (!row) return;
    card->setSelectedState(true);
    const int slot = card->slot();
    const std::vector<int> group = isBottom(slot)
                                       ? std::vector<int>{Character::BOTTOM, Character::BOTTOM_OVER, Character::LEGS}
                                       : std::vector<int>{slot};
    dropWornCards(group, card.get());
    _selectedClothes->push_back(card);
    _character->setPart(slot, Character::getTextureNameFromClothesData(*row));
    if (isBottom(slot))
        for (const int bottom : group) _userdata->saveClothesSettingsParam(slotName(bottom), -1, false);
    _userdata->saveClothesSettingsParam(slotName(slot), card->id, true);
    _clothesMenu->menu->refresh();
    _soundHandler->playSound(CLOTHES_ON);
}

void Character2DState::removeClothesItem(const std::shared_ptr<ClothesMenuItem>& card) {
    card->setSelectedState(false);
    _character->hidePart(card->slot());
    if (_selectedClothes) std::erase(*_selectedClothes, card);
    _userdata->saveClothesSettingsParam(slotName(card->slot()), -1, true);
    _clothesMenu->menu->refresh();
    _soundHandler->playSound(CLOTHES_OFF);
}

void Character2DState::onSelectBodyColor(const std::shared_ptr<ScrollMenuItem>& item) {
    auto swatch = std::dynamic_pointer_cast<ColorMenuItem>(item);
    if (!swatch) return;
    const std::uint32_t color = swatch->color() == _character->bodycolor() ? 0xFFFFFF : swatch->color();
    _character->bodycolor(color);
    _userdata->saveCharacterSettingsParam("bodycolor", static_cast<int>(_character->bodycolor()), true);
}

void Character2DState::onSelectHairColor(const std::shared_ptr<ScrollMenuItem>& item) {
    auto swatch = std::dynamic_pointer_cast<ColorMenuItem>(item);
    if (!swatch) return;
    const std::uint32_t color = swatch->color() == _character->haircolor() ? 0xFFFFFF : swatch->color();
    _character->haircolor(color);
    _hairMenu->setColor(_character->haircolor());
    _userdata->saveCharacterSettingsParam("haircolor", static_cast<int>(_character->haircolor()), true);
}

void Character2DState::onSelectHairStyle(const std::shared_ptr<ScrollMenuItem>& item) {
    auto card = std::dynamic_pointer_cast<HairMenuItem>(item);
    if (!card) return;
    if (card->id == _userdata->characterSettings().hairstyle) {
        _character->hideHair();
        _userdata->saveCharacterSettingsParam("hairstyle", CharacterSettings::NO_HAIR, true);
        return;
    }
    _character->setHair(Character::HAIR_PREFIX + std::to_string(card->id));
    _userdata->saveCharacterSettingsParam("hairstyle", card->id, true);
}

void Character2DState::onSelectMood(const std::shared_ptr<ScrollMenuItem>& item) {
    if (!item || item->id < 0 || item->id >= Character::NUM_MOODS) return;
    _character->setMood(item->id);
    _character->animateMood();
    // Flushed like every other look change, so a mood survives the app being killed.
    _userdata->saveCharacterSettingsParam("mood", item->id, true);
}

// --- drag pictures -----------------------------------------------------------------------------------------

void Character2DState::onPickClothesItem(const std::shared_ptr<ScrollMenuItem>& item, Point point) {
    auto card = std::dynamic_pointer_cast<ClothesMenuItem>(item);
    const ClothesData* row = card ? _gameconstants->clothesByUid(card->id) : nullptr;
    if (!row) return;
    _drag->pick(Character::getTextureNameFromClothesData(*row), point, card->slot());
}

void Character2DState::onPickColor(const std::shared_ptr<ScrollMenuItem>& item, Point point) {
    auto swatch = std::dynamic_pointer_cast<ColorMenuItem>(item);
    if (!swatch) return;
    _drag->pick("ui/clr", point, Character::UNDERWEAR, swatch->color());
}

void Character2DState::onPickHair(const std::shared_ptr<ScrollMenuItem>& item, Point point) {
    if (!std::dynamic_pointer_cast<HairMenuItem>(item)) return;
    const int saved = _userdata->characterSettings().haircolor;
    _drag->pick(Character::HAIR_PREFIX + std::to_string(item->id), point, Character::HAIR,
                saved >= 0 ? static_cast<std::uint32_t>(saved) : 0xFFFFFF);
}

void Character2DState::onPickMood(const std::shared_ptr<ScrollMenuItem>& item, Point point) {
    if (!item || item->id < 0 || item->id >= Character::NUM_MOODS) return;
    const std::string name(Character::moodNames[static_cast<std::size_t>(item->id)]);
    _drag->pick("moods/" + name + "/mood_" + name + "001", point, Character::UNDERWEAR);
}

// --- touches on the avatar ---------------------------------------------------------------------------------

void Character2DState::onTouchCharacter(platform::TouchEvent& event) {
    const platform::Touch* touch = event.getTouch(_character.get());
    if (!touch) return;
    _drag->touchAvatar(*_character, *touch, [this](int slot) { takeLiftedOff(slot); });
}

void Character2DState::takeLiftedOff(int slot) {
    if (slot == Character::HAIR) {
        _userdata->saveCharacterSettingsParam("hairstyle", CharacterSettings::NO_HAIR, true);
        if (_hairMenu) _hairMenu->resetSelected();
    } else if (slot >= Character::LEGS) {
        _userdata->saveClothesSettingsParam(slotName(slot), -1, true);
        // Before the clothes panel is filled there are no cards to unmark.
        if (_selectedClothes && _clothesMenu) {
            dropWornCards({slot}, nullptr);
            _clothesMenu->menu->refresh();
        }
        _soundHandler->playSound(CLOTHES_OFF);
    }
}

// --- leaving -----------------------------------------------------------------------------------------------

void Character2DState::redrawIcon() {
    if (!_character || _character->isDestroyed() || !_userdata) return;
    CharacterIconGenerator generator(services());
    generator.addCharacter(_userdata->currentUser(), _character);
    generator.drawIcons();
    generator.destroy();
}

void Character2DState::hide() {
    _topMenuListening.disconnectAll();
    _characterListening.disconnectAll();
    _buttonListening.disconnectAll();
    _voListening.disconnectAll();
    if (_closeBtn) {
        services().tweens.killTweensOf(_closeBtn.get());
        _closeBtn->removeFromParent(true);
    }
    if (_caravanBtn) _caravanBtn->removeFromParent(true);
    _closeBtn.reset();
    _caravanBtn.reset();
    if (_drag) {
        if (_drag->liftedSlot() >= 0) _drag->putBack(*_character);
        _drag->releasePicture();
    }
    if (_uiContainer) _uiContainer->setVisible(false);
    if (_container) _container->setVisible(false);
    for (platform::Sprite* panel :
         {static_cast<platform::Sprite*>(_clothesMenu.get()), static_cast<platform::Sprite*>(_colorMenu.get()),
          static_cast<platform::Sprite*>(_hairMenu.get()), static_cast<platform::Sprite*>(_moodMenu.get())})
        if (panel) panel->removeFromParent();
    redrawIcon();
    if (_character) _character->hide();
    if (_voProgress) _voProgress->setVisible(false);
    _soundHandler->fadeOutAndRemoveAllSounds();
    if (_host) _host->setPlaying(false);
    AbstractState::hide();
}

// The rest ends with the screen's lifetime, its view's dispose() and its members.
void Character2DState::onDestroy() {
    // Drawn again with the mood stopped on its first frame; this drawing is the one that stays.
    redrawIcon();
    // Takes the avatar's mood clip and rests off the shared clocks.
    if (_character) _character->destroy();
    if (_soundHandler) {
        _soundHandler->removeSound(CLOTHES_ON);
        _soundHandler->removeSound(CLOTHES_OFF);
        _soundHandler->fadeOutAndRemoveAllSounds();
    }
}

// --- read-outs ---------------------------------------------------------------------------------------------

namespace {

using readout::number;

std::string flag(bool on) { return on ? "1" : "0"; }

std::string hex(std::uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(color & 0xFFFFFF));
    return text;
}

std::string markOf(const ScrollMenu::ItemPtr& item) { return item ? std::to_string(item->id) : "none"; }

// Shown and where, with the lists' scroll positions.
std::string panelLine(const std::shared_ptr<platform::Sprite>& panel, std::initializer_list<ScrollMenu*> lists) {
    if (!panel) return "none";
    std::string line =
        "shown=" + flag(panel->stage() != nullptr) + " x=" + number(panel->x()) + " y=" + number(panel->y());
    bool enabled = true;
    std::string positions;
    for (ScrollMenu* list : lists) {
        enabled = enabled && list && list->enabled();
        positions += (positions.empty() ? "" : ",") + number(list ? list->position() : 0.0);
    }
    return line + " enabled=" + flag(enabled) + " list=" + positions;
}

}  // namespace

std::vector<std::string> Character2DState::describe() const {
    std::vector<std::string> lines;
    if (isDestroyed || !_container) return lines;
    lines.push_back("menu=" + (_currentState.empty() ? std::string("none") : _currentState));
    lines.push_back("intro=" + flag(_isIntro));
    lines.push_back("scene=" + number(_container->x()) + " " + number(_container->y()) + " " +
                    number(_container->scaleX()));
    lines.push_back("avatarX=" + number(_character ? _character->x() : 0.0));
    lines.push_back("characterPosX=" + std::to_string(_characterPosX));
    auto button = [&](const std::shared_ptr<platform::Button>& b) {
        if (!b) return;
        const platform::Rectangle r = b->getBounds(nullptr);
        std::string texture;
        if (b->numChildren() > 0)
            if (auto* contents = b->getChildAt(0)->asContainer(); contents && contents->numChildren() > 0)
                if (auto* image = dynamic_cast<platform::Image*>(contents->getChildAt(0).get());
                    image && image->texture())
                    texture = image->texture()->name();
        lines.push_back(b->name() + "=bounds " + number(r.x) + " " + number(r.y) + " " + number(r.width) + " " +
                        number(r.height) + " centre " + number(r.x + r.width / 2.0f) + " " +
                        number(r.y + r.height / 2.0f) + " alpha " + number(b->alpha()) + " touchable " +
                        flag(b->touchable()) + " shown " + flag(b->stage() != nullptr && b->visible()) +
                        (texture.empty() ? "" : " texture " + texture));
    };
    for (const auto& b : _topButtons) button(b);
    button(_caravanBtn);
    button(_closeBtn);
    lines.push_back("clothes=" + panelLine(_clothesMenu, {_clothesMenu ? _clothesMenu->menu.get() : nullptr}));
    lines.push_back("color=" + panelLine(_colorMenu, {_colorMenu ? _colorMenu->menu.get() : nullptr}));
    lines.push_back("hair=" + panelLine(_hairMenu, {_hairMenu ? _hairMenu->styleMenu.get() : nullptr,
                                                    _hairMenu ? _hairMenu->colorMenu.get() : nullptr}));
    lines.push_back("mood=" + panelLine(_moodMenu, {_moodMenu ? _moodMenu->menu.get() : nullptr}));
    std::string worn, stars, items;
    if (_selectedClothes)
        for (const auto& card : *_selectedClothes) worn += (worn.empty() ? "" : " ") + std::to_string(card->id);
    if (_clothesMenu && _clothesMenu->menu) {
        for (const auto& entry : _clothesMenu->menu->items()) {
            if (entry->name().rfind("header_", 0) == 0) {
                items += (items.empty() ? "" : " ") + entry->name().substr(7) + ":";
                continue;
            }
            bool firstCard = true;
            for (const auto& child : entry->children()) {
                const auto* card = dynamic_cast<const ClothesMenuItem*>(child.get());
                if (!card) continue;
                items += (firstCard ? "" : ",") + std::to_string(card->id);
                firstCard = false;
                if (card->isNew()) stars += (stars.empty() ? "" : " ") + std::to_string(card->id);
            }
        }
    }
    lines.push_back("marks.clothes=" + (_selectedClothes ? (worn.empty() ? "none" : worn) : "unfilled"));
    lines.push_back("marks.body=" + (_colorMenu ? markOf(_colorMenu->selectedItem()) : "unfilled"));
    lines.push_back("marks.hairStyle=" + (_hairMenu ? markOf(_hairMenu->selectedStyle()) : "unfilled"));
    lines.push_back("marks.hairColor=" + (_hairMenu ? markOf(_hairMenu->selectedColor()) : "unfilled"));
    lines.push_back("marks.mood=" + (_moodMenu ? markOf(_moodMenu->selectedMood()) : "unfilled"));
    lines.push_back("stars=" + (stars.empty() ? std::string("none") : stars));
    lines.push_back("bigStar=" + flag(_bigStar != nullptr));
    lines.push_back("items=" + (items.empty() ? std::string("none") : items));
    if (const platform::Image* picture = _drag->picture())
        lines.push_back("drag=" + _drag->textureName() + " " + number(picture->x()) + " " + number(picture->y()) + " " +
                        hex(picture->color()));
    else
        lines.push_back("drag=none");
    lines.push_back("lifted=" + std::to_string(_drag->liftedSlot()));
    if (_voProgress)
        lines.push_back("voBar=visible " + flag(_voProgress->visible()) + " alpha " + number(_voProgress->alpha()) +
                        " touchable " + flag(_voProgress->touchable()));
    else
        lines.push_back("voBar=none");
    return lines;
}

void Character2DState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("avatar", "an avatar", whileOnView([](AbstractState& screen, const auto&) -> ReadOuts::Answer {
                     const Character* avatar = platform::findOfType<const Character>(*screen.displayObject());
                     if (!avatar) return std::nullopt;
                     return avatar->describe();
                 }));
    readOuts.add("dressup", "the dress-up screen",
                 whileOnView<Character2DState>(
                     [](Character2DState& screen, const auto&) -> ReadOuts::Answer { return screen.describe(); }));
}
