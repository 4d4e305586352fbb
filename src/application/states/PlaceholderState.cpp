/*
 * Builds a one-colour screen with its id as title and a row of buttons, and switches the state
 * machine when one is tapped. Button i and road i share an index: initialize() makes the buttons
 * in the order of _roads, and a tap hands that index to takeRoad(). The width worked out in
 * initialize() is kept in _buttonWidth, which the textures, the labels and roadButtonCentre() all
 * read. The tap connections live in _connections until destroy() drops them.
 */
#include "application/states/PlaceholderState.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"

#include "application/data/GameConstants.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"

namespace {
constexpr const char* FONT = "Populaire";
constexpr float BUTTON_GAP = 16.0f;
constexpr float BOTTOM_MARGIN = 24.0f;
}  // namespace

PlaceholderState::PlaceholderState(const GameServices& services, std::string id, std::uint32_t color,
                                   std::vector<Road> roads, bool loads, bool drivesLoop)
    : AbstractState(services), _id(std::move(id)), _color(color), _roads(std::move(roads)), _loads(loads),
      _drivesLoop(drivesLoop) {}

// Returns false without touching the store only when this id is loaded and nothing is loading.
// Otherwise a load starts even when _loads is false; the switch then just does not wait for it.
bool PlaceholderState::loadAssets() {
    if (_assetstore->checkStateLoaded(_id) && !_assetstore->isLoading()) return false;
    _assetstore->clearStateManager();
    // The real screen enqueues its files here; the stand-in has none, but its switch still waits for the load.
    _assetstore->loadStateAssets(_id);
    return _loads;
}

void PlaceholderState::initialize() {
    AbstractState::initialize();
    const float width = static_cast<float>(STAGEWIDTH);
    const float height = static_cast<float>(STAGEHEIGHT);
    view().addChild(std::make_shared<platform::Quad>(width, height, _color));

    auto title = std::make_shared<platform::TextField>(width, 80.0f, _id, FONT, 40.0f, 0xFFFFFF);
    title->setY(std::floor(height / 2.0f) - 80.0f);
    view().addChild(title);
    initializeContents();

    // One row across the stage: narrower buttons when many roads leave the screen.
    const float count = static_cast<float>(_roads.size());
    // count + 1 gaps are taken off first, one at each side and one between neighbours. On a stage
    // 640 wide, four roads give (640 - 80) / 4 = 140 each, while three would give 192 and are held
    // to BUTTON_WIDTH, 180. No roads skips the division by zero.
    _buttonWidth =
        count > 0.0f ? std::min(BUTTON_WIDTH, std::floor((width - BUTTON_GAP * (count + 1.0f)) / count)) : BUTTON_WIDTH;
    // buttonTexture() reads _buttonWidth, so the width has to be settled before this.
    std::shared_ptr<platform::Texture> up = buttonTexture(0xF2EBD9FF);
    std::shared_ptr<platform::Texture> down = buttonTexture(0xC9BFA6FF);
    const float rowWidth = count * (_buttonWidth + BUTTON_GAP) - BUTTON_GAP;
    for (std::size_t i = 0; i < _roads.size(); ++i) {
        auto button = std::make_shared<platform::Button>(up, down);
        button->setName(_roads[i].target);
        button->setPosition(std::floor((width - rowWidth) / 2.0f) + static_cast<float>(i) * (_buttonWidth + BUTTON_GAP),
                            height - BOTTOM_MARGIN - BUTTON_HEIGHT);
        auto label =
            std::make_shared<platform::TextField>(_buttonWidth, BUTTON_HEIGHT, _roads[i].target, FONT, 15.0f, 0x202020);
        label->setAutoScale(true);
        // The label lies over the button and must not catch its touches.
        label->setTouchable(false);
        button->contents().addChild(label);
        _connections += button->onTriggered.add([this, i](platform::DisplayObject*) { takeRoad(i); });
        view().addChild(button);
        _buttons.push_back(std::move(button));
    }

    _soundHandler->addSound(BUTTON_SOUND, _assetstore->mainAssetsManager->getSound(BUTTON_SOUND),
                            SoundHandler::FX_SOUNDGROUP);
    onInitComplete();
}

void PlaceholderState::show() {
    if (_drivesLoop) services().host.setPlaying(true);
    AbstractState::show();
}

void PlaceholderState::hide() {
    if (_drivesLoop) services().host.setPlaying(false);
    // Once the screen is leaving, no second road can be tapped.
    for (const auto& button : _buttons) button->setTouchable(false);
    AbstractState::hide();
}

void PlaceholderState::destroy() {
    // A repeated call goes straight to the base class; the first one lets go of taps and buttons
    // before it.
    if (isDestroyed) {
        AbstractState::destroy();
        return;
    }
    _connections.disconnectAll();
    _buttons.clear();
    AbstractState::destroy();
}

platform::Point PlaceholderState::roadButtonCentre(std::size_t index) const {
    if (index >= _buttons.size()) return {};
    const auto& button = _buttons[index];
    return {button->x() + _buttonWidth / 2.0f, button->y() + BUTTON_HEIGHT / 2.0f};
}

std::shared_ptr<platform::Texture> PlaceholderState::buttonTexture(std::uint32_t rgba) const {
    const double scale = _gameconstants->scaleFactor;
    // The bitmap is in device pixels: 180 by 44 at scale 2 becomes 360 by 88, and passing the
    // scale on brings the texture back to stage units.
    platform::Bitmap bitmap(static_cast<int>(_buttonWidth * scale), static_cast<int>(BUTTON_HEIGHT * scale), rgba);
    return platform::Texture::fromBitmap(bitmap, static_cast<float>(scale));
}

void PlaceholderState::takeRoad(std::size_t index) {
    if (isDestroyed || index >= _roads.size()) return;
    _soundHandler->playSound(BUTTON_SOUND);
    // Runs ahead of setState() so that what it sets is in place when the next screen is asked for.
    if (_roads[index].before) _roads[index].before();
    _statehandler->setState(_roads[index].target);
}
