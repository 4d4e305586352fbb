/*
 * Runs the dress-up screen, where the player's avatar stands on a background and four panels
 * change its clothes, colours, hair and mood. initialize() builds the scene, the avatar, the top
 * menu and the panels; show() connects the listeners and enters the top menu. From then on
 * setMenuState() is the one switch between menu and panels: it closes the old state, opens the new
 * one and starts the matching zoom. The panels share one context with the avatar and the drag
 * helper, so these must exist before the panels do. hide() cuts the listeners before it clears the
 * view and redraws the avatar's icon, and onDestroy() draws the icon once more before the avatar
 * is destroyed.
 */
#include "application/states/character/Character2DState.h"

#include <algorithm>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/TreeSearch.h"
#include "platform/host/Host.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/sound/VOProgress.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/AbstractTracking.h"
#include "application/framework/ReadOutText.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/ScreenKit.h"
#include "application/states/ScreenOnView.h"
#include "application/states/caravan/CaravanState.h"
#include "application/states/character/Character.h"
#include "application/states/character/CharacterIconGenerator.h"
#include "application/states/character/ColorPanel.h"
#include "application/states/character/DragAndLift.h"
#include "application/states/character/DressUpLines.h"
#include "application/states/character/DressUpTopMenu.h"
#include "application/states/character/HairPanel.h"
#include "application/states/character/MoodPanel.h"

using platform::Ease;
using platform::Point;

namespace {

// The fraction goes, toward zero: -26.5 is -26.
int cut(double value) { return static_cast<int>(value); }

// The panels' places in the screen's list.
constexpr int CLOTHES_PANEL = 0;
constexpr int COLOR_PANEL = 1;
constexpr int HAIR_PANEL = 2;
constexpr int MOOD_PANEL = 3;

}  // namespace

// The intro choice is read once, here. show() later marks the intro as seen in the user data, but
// _isIntro keeps its value, so the file list, the exit button and the voice-over bar agree for the
// whole visit.
Character2DState::Character2DState(const GameServices& services)
    : AbstractState(services), _isIntro(!_userdata->hasSeenAvatarIntro()) {
    setName(STATENAME);
}

// Defined here, where the panel, menu and drag headers are included, so that members owning those
// types are destroyed with their full definitions known.
Character2DState::~Character2DState() = default;

bool Character2DState::loadAssets() {
    // The voice-over is listed only for an intro visit, so code that plays it must check _isIntro
    // or the bar first.
    return screenkit::loadScreenFiles(*_assetstore, STATENAME, [this](screenkit::ScreenFiles& files) {
        files.add("textures/character/{0}x/characterstate.png");
        files.add("textures/character/{0}x/characterstate.xml");
        files.add("images/character/{0}x/avatar_bg.jpg");
        if (_isIntro) files.add("audio/character/VO_omkladningsrummet.mp3");
        files.add("audio/caravan/loop/pyssel_loop.mp3");
        files.add("audio/sfx/clothes_off.mp3");
        files.add("audio/sfx/clothes_on.mp3");
    });
}

// --- building ----------------------------------------------------------------------------------------------

std::shared_ptr<platform::Button> Character2DState::makeButton(const std::string& up, const std::string& down) {
    return screenkit::button(*_assetstore->mainAssetsManager, up, down, {});
}

void Character2DState::initialize() {
    AbstractState::initialize();
    AssetManagerExtended& stateAssets = *_assetstore->stateAssetsManager;
    AssetManagerExtended& mainAssets = *_assetstore->mainAssetsManager;
    _atlas = stateAssets.getTextureAtlas(ATLAS);
    // The top menu and the panel context below both take this atlas, so building stops here when
    // it is absent.
    if (!_atlas) throw std::logic_error("Character2DState: the atlas characterstate is not loaded");

    _soundHandler->addSound(CLOTHES_ON, stateAssets.getSound(CLOTHES_ON), SoundHandler::FX_SOUNDGROUP);
    _soundHandler->addSound(CLOTHES_OFF, stateAssets.getSound(CLOTHES_OFF), SoundHandler::FX_SOUNDGROUP);
    screenkit::addButtonSound(*_soundHandler, mainAssets);

    const float width = static_cast<float>(STAGEWIDTH);
    const float height = static_cast<float>(STAGEHEIGHT);

    // Comes before the panels because their context refers to this object.
    _drag = std::make_unique<DragAndLift>(mainAssets, view());
    _container = std::make_shared<platform::Sprite>();
    _container->setName("scene");
    _uiContainer = std::make_shared<platform::Sprite>();
    _uiContainer->setName("ui");
    // Child order is drawing order: the scene goes in first, so the buttons and the voice-over bar
    // in the ui layer lie over it.
    view().addChild(_container);
    view().addChild(_uiContainer);

    _background = std::make_shared<platform::Image>(stateAssets.getTexture(BACKGROUND));
    _background->setName(BACKGROUND);
    _container->addChild(_background);
    // The size is kept in whole pixels, and all the later centring and zoom sums start from these
    // two numbers.
    BGWIDTH = cut(_background->width());
    BGHEIGHT = cut(_background->height());
    // Centres the background on the stage. A 1200 wide picture on a 1024 wide stage gives x =
    // (1024 - 1200) / 2 = -88, so the same amount hangs over on both sides.
    _container->setPosition(static_cast<float>((width - static_cast<float>(BGWIDTH)) / 2.0f),
                            static_cast<float>((height - static_cast<float>(BGHEIGHT)) / 2.0f));

    _character = std::make_shared<Character>(services());
    _character->setName("avatar");
    _character->setPosition(static_cast<float>(BGWIDTH) / 2.0f, static_cast<float>(BGHEIGHT) / 2.0f + 5.0f);
    // The avatar's resting x inside the scene. Panels may replace it in setMenuState(), and the
    // zoom methods then slide the avatar to it.
    _characterPosX = cut(_character->x());
    _container->addChild(_character);

    // An intro visit gets the van button at the top right, placed by its own width with a margin
    // of 10; other visits get the back button at the top left. Both lead to the caravan, as show()
    // connects them the same way.
    if (_isIntro) {
        _caravanBtn = makeButton("btn_van_up", "btn_van_down");
        _caravanBtn->setPosition(width - 10.0f - _caravanBtn->width(), 10.0f);
    } else {
        _caravanBtn = makeButton("btn_back_up", "btn_back_down");
        _caravanBtn->setPosition(10.0f, 10.0f);
    }
    _caravanBtn->setName("btnExit");
    _uiContainer->addChild(_caravanBtn);
    // Gets no parent here: hideTopMenu() puts it on the view when a panel opens, and showTopMenu()
    // takes it off again.
    _closeBtn = makeButton("btn_close_up", "btn_close_down");
    _closeBtn->setName("btnClose");
    _closeBtn->alignPivot();

    // On other visits _voProgress stays null, which is why its later uses test it.
    if (_isIntro) buildVoiceOverBar();
    // The menu is given the avatar's place in the scene, since it is shown inside the same
    // container. The last argument is true when the user has new clothes waiting.
    _topMenu = std::make_unique<DressUpTopMenu>(services().tweens, *_atlas, Point{_character->x(), _character->y()},
                                                !_userdata->newClothes().empty());

    const DressUpContext context{.services = services(),
                                 .atlas = _atlas,
                                 .avatar = *_character,
                                 .drag = *_drag,
                                 .layer = view(),
                                 .user = *_userdata,
                                 .sounds = *_soundHandler,
                                 .catalogue = *_gameconstants,
                                 .stageWidth = width,
                                 .stageHeight = height,
                                 .backgroundWidth = BGWIDTH};
    auto clothes = std::make_unique<ClothesPanel>(context);
    // The plain pointer is taken before the move, which leaves the local one empty. _panels owns
    // the panel; _clothes only reaches the star and item read-outs in describe().
    _clothes = clothes.get();
    _panels[CLOTHES_PANEL] = std::move(clothes);
    _panels[COLOR_PANEL] = std::make_unique<ColorPanel>(context);
    _panels[HAIR_PANEL] = std::make_unique<HairPanel>(context);
    _panels[MOOD_PANEL] = std::make_unique<MoodPanel>(context);
    onInitComplete();
}

void Character2DState::buildVoiceOverBar() {
    const AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    _voProgress = screenkit::voBar(services().tweens, *_soundHandler, main);
    _voProgress->setPosition(20.0f, static_cast<float>(STAGEHEIGHT) - 30.0f);
    screenkit::addSmallVOIcon(*_voProgress, main, -2.0f);
    _uiContainer->addChild(_voProgress);
}

// --- showing and the menu states ---------------------------------------------------------------------------

void Character2DState::show() {
    AbstractState::show();
    if (_host) _host->setPlaying(true);
    _buttonListening += _caravanBtn->onTriggered.add([this](platform::DisplayObject*) {
        playButtonSound();
        _statehandler->setState(CaravanState::STATENAME);
    });
    // Entered through the same switch as later changes, so the menu, the buttons and the zoom are
    // set up by one path.
    setMenuState(STATE_TOPMENU);
    _characterListening += _character->onTouch.add([this](platform::TouchEvent& event) { onTouchCharacter(event); });
    _character->animateMood();
    if (_isIntro && _voProgress) {
        // Connected before playVO() below, so the end of the recording cannot be missed. Other
        // sounds' ids are passed over.
        _voListening += _soundHandler->onVOEnd.add([this](const std::string& id) {
            if (id != VOICE_OVER || !_voProgress) return;
            // The bar is done for this visit: it never shows or clicks again, once its own fade-out is over.
            _voDone = true;
            // Touch goes off at once while the picture stays for VO_BAR_FADE seconds; only then is
            // the bar made invisible. The pointer is tested again because the call runs later.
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
            // Reacts to the start of a touch only, so moving or lifting the finger does not stop
            // the voice-over a second time.
            if (_voDone || !event.getTouch(_voProgress.get(), platform::TouchPhase::Began)) return;
            playButtonSound();
            _voProgress->stopVO();
        });
        // Stored as soon as the intro starts, so leaving before the recording ends still counts as
        // having seen it.
        _userdata->setHasSeenAvatarIntro(true);
    }
    _buttonListening += _closeBtn->onTriggered.add([this](platform::DisplayObject*) {
        playButtonSound();
        setMenuState(STATE_TOPMENU);
    });
    _soundHandler->playBackgroundMusic(MUSIC);
}

void Character2DState::playButtonSound() {
    if (_soundHandler) screenkit::playButtonSound(*_soundHandler);
}

// Starts a tween with the easing shared by the scene and avatar moves. The target is the key the
// tween is filed under and the properties say what moves; the two can differ, as when the avatar's
// x is filed under _characterPosX.
void Character2DState::tweenTo(platform::TweenTarget target, double duration,
                               std::vector<platform::TweenProperty> properties, double delay) {
    platform::TweenOptions options;
    options.ease = Ease::QuartOut;
    options.delay = delay;
    services().tweens.to(std::move(target), duration, std::move(properties), std::move(options));
}

// A menu state: its panel and the top button that opens it, its tracking page and where the scene goes.
struct Character2DState::MenuState {
    const char* id;
    // -1 for the top menu, which has neither.
    int panel;
    int button;
    // None for the top menu, which tracks nothing.
    const char* page;
    // Read only for states with a panel; setMenuState() sends the top menu straight to zoomOut().
    Zoom zoom;
};

// The single table behind the menu: each row ties an id to its panel, top button, tracking page
// and zoom. It has static storage, so the spans and row pointers handed out stay valid. A new
// panel needs a row here, a place in _panels and a name in describe().
std::span<const Character2DState::MenuState> Character2DState::menuStates() {
    static constexpr std::array<MenuState, 5> STATES = {{
        {STATE_TOPMENU, -1, -1, nullptr, Zoom::Out},
        {STATE_CLOTHES, CLOTHES_PANEL, DressUpTopMenu::CLOTHES, AbstractTracking::VAL_CLOTHESMENU, Zoom::Left},
        {STATE_COLOR, COLOR_PANEL, DressUpTopMenu::COLOR, AbstractTracking::VAL_COLORMENU, Zoom::Centre},
        {STATE_HAIR, HAIR_PANEL, DressUpTopMenu::HAIR, AbstractTracking::VAL_HAIRMENU, Zoom::Right},
        {STATE_MOOD, MOOD_PANEL, DressUpTopMenu::MOOD, AbstractTracking::VAL_MOODMENU, Zoom::Centre},
    }};
    return STATES;
}

// Compares the text of the ids, not their addresses. An id with no row gives nullptr, which
// callers must test.
const Character2DState::MenuState* Character2DState::findMenuState(const std::string& id) {
    for (const MenuState& state : menuStates())
        if (id == state.id) return &state;
    return nullptr;
}

// A null result stands for the top menu. The sign is tested before the cast, since -1 as an
// unsigned index would lie far outside the list. The list keeps ownership of the panel.
DressUpPanel* Character2DState::panelOf(const MenuState& state) const {
    return state.panel < 0 ? nullptr : _panels[static_cast<std::size_t>(state.panel)].get();
}

void Character2DState::setMenuState(const std::string& id) {
    // Asking for the state already shown does nothing, so a panel is not closed and opened again.
    if (id == _currentState) return;
    if (const MenuState* current = findMenuState(_currentState)) {
        if (DressUpPanel* panel = panelOf(*current))
            panel->close();
        else
            hideTopMenu();
    }
    // Set after the old state has closed and before the new id is looked up. An unknown id is
    // therefore traced with the old state already closed and nothing opened in its place.
    _currentState = id;
    const MenuState* next = findMenuState(id);
    if (!next) {
        platform::traceValues("Character2DState: no menu state", id);
        return;
    }
    DressUpPanel* panel = panelOf(*next);
    if (!panel) {
        showTopMenu();
        zoomOut();
        return;
    }
    panel->open();
    // Must come before zoomIn(), which reads _characterPosX as the avatar's goal. A panel that
    // gives no x leaves the last value standing.
    if (const std::optional<int> x = panel->avatarX()) _characterPosX = *x;
    const Point close = panel->closeButtonAt();
    _closeBtn->setPosition(close.x, close.y);
    zoomIn(next->zoom);
    if (_gameconstants && _gameconstants->tracking)
        _gameconstants->tracking->trackPage(AbstractTracking::P_CHARACTER,
                                            {{AbstractTracking::GARDEROBEN, next->page}});
}

void Character2DState::zoomOut() {
    const double width = STAGEWIDTH, height = STAGEHEIGHT;
    // Takes the larger ratio, so the background covers the stage both ways. For a 1024 by 768
    // stage and a 1200 by 800 background the ratios are 0.853 and 0.96; 0.96 gives 1152 by 768, x
    // = -64 and y = 0. The smaller ratio would leave a bare strip above and below.
    const double s = std::max(height / BGHEIGHT, width / BGWIDTH);
    const int x = cut((width - BGWIDTH * s) / 2.0);
    const int y = cut((height - BGHEIGHT * s) / 2.0);
    // The menu is a guest of the scaled scene, so the inverse scale brings it back to its own
    // size: at s = 0.96 it gets about 1.042. It is set at once, while the scene takes 0.3 s to
    // reach s.
    _topMenu->setScale(static_cast<float>(1.0 / s));
    // Back to the middle of the background, in whole pixels: a width of 1201 gives 600.
    _characterPosX = cut(BGWIDTH / 2.0);
    tweenTo(_container.get(), 0.3,
            {platform::tweens::x(_container, float(x)), platform::tweens::y(_container, float(y)),
             platform::tweens::scale(_container, float(s))});
    // The avatar's x has a key of its own: its colour and part tweens go on.
    tweenTo({&_characterPosX, lifetime()}, 0.3, {platform::tweens::x(_character, float(_characterPosX))});
}

// The scene makes room for a side panel and the avatar steps aside; under a strip it only comes back to size.
void Character2DState::zoomIn(Zoom zoom) {
    const float y = float(cut((STAGEHEIGHT - BGHEIGHT) / 2.0));
    if (zoom == Zoom::Left || zoom == Zoom::Right) {
        // Left lines up the left edges of scene and stage, Right the right edges. With a 1200 wide
        // background on a 1024 wide stage, x is 0 or -176.
        const float x = zoom == Zoom::Left ? 0.0f : float(STAGEWIDTH - BGWIDTH);
        tweenTo(_container.get(), 0.5,
                {platform::tweens::x(_container, x), platform::tweens::y(_container, y),
                 platform::tweens::scale(_container, 1.0f)},
                0.2);
        // Has the same length and delay as the scene's move, so both start and end together.
        tweenTo({&_characterPosX, lifetime()}, 0.5, {platform::tweens::x(_character, float(_characterPosX))}, 0.2);
        return;
    }
    // The avatar's x gets no tween here, so it stays where the last move put it.
    tweenTo(_container.get(), 0.5,
            {platform::tweens::x(_container, float((STAGEWIDTH - BGWIDTH) / 2.0)), platform::tweens::y(_container, y),
             platform::tweens::scale(_container, 1.0f)},
            0.1);
}

void Character2DState::showTopMenu() {
    // Turns a pressed button into its table row and enters that state. The top menu's own row has
    // button -1. setMenuState() then calls hideTopMenu(), so the menu is told to hide while its
    // own press is still being handled; the menu must bear that.
    _topMenu->show(*_container, [this](int button) {
        for (const MenuState& state : menuStates()) {
            if (state.button != button) continue;
            playButtonSound();
            setMenuState(state.id);
            return;
        }
    });
    // A fade-in still waiting would make the button pressable off the stage.
    services().tweens.killTweensOf(_closeBtn.get());
    _closeBtn->removeFromParent();
    _caravanBtn->setVisible(true);
    // A recording that ended while a panel was open has set _voDone, so the bar does not come back
    // with the menu.
    if (_voProgress) _voProgress->setVisible(!_voDone);
}

void Character2DState::hideTopMenu() {
    _topMenu->hide(*_container);
    _caravanBtn->setVisible(false);
    // The button joins the view unseen and deaf to touch. Half a second later its fade begins, and
    // onStart makes it pressable at that moment, not at the end of the fade.
    _closeBtn->setAlpha(0.0f);
    _closeBtn->setTouchable(false);
    view().addChild(_closeBtn);
    // The callback is stored with the tween and may outlast the button, which hide() lets go. A
    // weak pointer neither keeps the button alive nor leaves a dangling one.
    std::weak_ptr<platform::Button> close = _closeBtn;
    platform::TweenOptions options;
    options.ease = Ease::QuadOut;
    options.delay = 0.5;
    options.onStart = [close] {
        if (auto c = close.lock()) c->setTouchable(true);
    };
    services().tweens.to(_closeBtn.get(), 0.5, {platform::tweens::alpha(_closeBtn, 1.0f)}, std::move(options));
    if (_voProgress) _voProgress->setVisible(false);
}

// --- touches on the avatar ---------------------------------------------------------------------------------

void Character2DState::onTouchCharacter(platform::TouchEvent& event) {
    const platform::Touch* touch = event.getTouch(_character.get());
    if (!touch) return;
    _drag->touchAvatar(*_character, *touch, [this](int slot) {
        // Whichever panel is open, all of them hear which slot was emptied, so each can bring its
        // own state up to date.
        for (const auto& panel : _panels) panel->takenOff(slot);
    });
}

// --- leaving -----------------------------------------------------------------------------------------------

void Character2DState::redrawIcon() {
    // Called from both hide() and onDestroy(), so it must cope with a screen that was never built
    // and with an avatar whose pictures are already released.
    if (!_character || _character->isDestroyed() || !_userdata) return;
    CharacterIconGenerator generator(services());
    generator.addCharacter(_userdata->currentUser(), _character);
    generator.drawIcons();
    generator.destroy();
}

void Character2DState::hide() {
    // Listening ends first, so no press or voice-over end can reach the handlers while the buttons
    // and panels are being taken away.
    if (_topMenu) _topMenu->stopListening();
    _characterListening.disconnectAll();
    _buttonListening.disconnectAll();
    _voListening.disconnectAll();
    if (_closeBtn) _closeBtn->removeFromParent(true);
    if (_caravanBtn) _caravanBtn->removeFromParent(true);
    _closeBtn.reset();
    _caravanBtn.reset();
    if (_drag) {
        // A part still in the player's hand goes back on the avatar before redrawIcon() runs
        // below, so the icon is drawn from the full outfit.
        if (_drag->liftedSlot() >= 0) _drag->putBack(*_character);
        _drag->releasePicture();
    }
    if (_uiContainer) _uiContainer->setVisible(false);
    if (_container) _container->setVisible(false);
    // The slots are empty until initialize() has filled them, hence the test.
    for (const auto& panel : _panels)
        if (panel) panel->removeFromView();
    redrawIcon();
    // Comes after the drawing above, so that icon may catch the mood in mid-play; onDestroy()
    // draws it again from the first frame.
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
    // Undoes the two addSound() calls of initialize(), so the names do not stay behind in the
    // sound handler, which is used beyond this screen's own members.
    if (_soundHandler) {
        _soundHandler->removeSound(CLOTHES_ON);
        _soundHandler->removeSound(CLOTHES_OFF);
        _soundHandler->fadeOutAndRemoveAllSounds();
    }
}

// --- read-outs ---------------------------------------------------------------------------------------------

std::vector<std::string> Character2DState::describe() const {
    using dressup::flag;
    using dressup::number;
    std::vector<std::string> lines;
    // Gives no lines before the scene is built or after the screen is destroyed, as the members
    // read below may not exist then.
    if (isDestroyed || !_container) return lines;
    lines.push_back("menu=" + (_currentState.empty() ? std::string("none") : _currentState));
    lines.push_back("intro=" + flag(_isIntro));
    lines.push_back("scene=" + number(_container->x()) + " " + number(_container->y()) + " " +
                    number(_container->scaleX()));
    lines.push_back("avatarX=" + number(_character ? _character->x() : 0.0));
    lines.push_back("characterPosX=" + std::to_string(_characterPosX));
    for (const auto& b : _topMenu->buttons()) lines.push_back(dressup::buttonLine(*b));
    // Both go when the screen hides.
    for (const auto& b : {_caravanBtn, _closeBtn})
        if (b) lines.push_back(dressup::buttonLine(*b));
    // Must keep the order of the panel constants, since names and panels are paired by index.
    static constexpr std::array<const char*, 4> PANEL_NAMES = {"clothes", "color", "hair", "mood"};
    for (std::size_t i = 0; i < _panels.size(); ++i)
        lines.push_back(std::string(PANEL_NAMES[i]) + "=" + _panels[i]->describe());
    // A second pass, so the marks of all panels follow the four panel lines and are not mixed in
    // with them.
    for (const auto& panel : _panels) panel->describeMarks(lines);
    lines.push_back("stars=" + _clothes->describeStars());
    lines.push_back("bigStar=" + flag(_topMenu->hasBigStar()));
    lines.push_back("items=" + _clothes->describeItems());
    if (const platform::Image* picture = _drag->picture())
        lines.push_back("drag=" + _drag->textureName() + " " + number(picture->x()) + " " + number(picture->y()) + " " +
                        dressup::hex(picture->color()));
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
    // Answers on whatever screen is on view, using the avatar found in its display tree; without
    // one the answer is empty. The next read-out is tied to this screen's type.
    readOuts.add("avatar", "an avatar", whileOnView([](AbstractState& screen, const auto&) -> ReadOuts::Answer {
                     const Character* avatar = platform::findOfType<const Character>(*screen.displayObject());
                     if (!avatar) return std::nullopt;
                     return avatar->describe();
                 }));
    readOuts.add("dressup", "the dress-up screen",
                 whileOnView<Character2DState>(
                     [](Character2DState& screen, const auto&) -> ReadOuts::Answer { return screen.describe(); }));
}
