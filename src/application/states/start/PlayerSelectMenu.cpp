/*
 * Runs the row of player buttons with their name labels and an add button while there is room for
 * more players. A press bubbles up to one handler, which reads the button's name and closes,
 * switches or adds through UserData. UserData's signals then lead back to onPlayersChanged, which
 * moves the row to a fresh layout. _buttons and _labels run in parallel, indexed by player, and
 * layout's places use that same index.
 */
#include "application/states/start/PlayerSelectMenu.h"

#include <algorithm>
#include <charconv>

#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/AbstractTracking.h"

// Gives the centre x of each button in a row centred on 0, with the current player's cell at full
// size and the others scaled down. No players gives no places at all, not even for the add button.
PlayerSelectMenu::Layout PlayerSelectMenu::layout(int players, int current) {
    Layout result;
    if (players <= 0) return result;
    const double others = static_cast<double>(players - 1);
    // Integer casts cut toward zero, as the layout table asks.
    int position = static_cast<int>(-(others * CELL * OTHER_SCALE + CELL + others * GAP) / 2.0);
    for (int i = 0; i < players; ++i) {
        const double half = i == current ? CURRENT_HALF_WIDTH : OTHER_HALF_WIDTH;
        // Moves half a button to its centre, records that, then moves the other half and a gap to
        // the next left edge. Each cut to an integer carries into the positions after it.
        position = static_cast<int>(position + half);
        result.buttonX.push_back(position);
        position = static_cast<int>(position + half + GAP);
    }
    // The position already includes the gap after the last button. With a full row addX stays
    // empty, which callers read as no add button.
    if (players < MAX_PLAYERS) result.addX = position + static_cast<int>(ADD_GAP);
    return result;
}

PlayerSelectMenu::PlayerSelectMenu(const GameServices& services, UserData& userdata, Pictures pictures)
    : _services(services), _userdata(userdata), _pictures(std::move(pictures)) {
    setName("playersMenu");
    const int players = _userdata.numberOfUsers();
    const int current = _userdata.currentUser();
    for (int i = 0; i < players; ++i) addPlayer(i, i == current);
    _add = std::make_shared<platform::Button>(_pictures.addUp, _pictures.addDown);
    _add->setName("add");
    // With the pivot in the middle, x means the centre that layout returns, and scaling keeps the
    // button in place.
    _add->setPivot(_add->width() / 2.0f, _add->height() / 2.0f);
    const Layout places = layout(players, current);
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        _buttons[i]->setX(static_cast<float>(places.buttonX[i]));
        _labels[i]->setX(static_cast<float>(places.buttonX[i]));
    }
    if (places.addX) {
        _add->setX(static_cast<float>(*places.addX));
        addChild(_add);
    }
    // Every press in the menu bubbles here; the button's name says which it was.
    _connections += onTriggered.add([this](platform::DisplayObject* button) {
        if (button) choose(button->name());
    });
}

PlayerSelectMenu::~PlayerSelectMenu() { destroy(); }

// The add button outlives its removal from the menu, so its parent has to be checked as well as
// the pointer.
bool PlayerSelectMenu::hasAddButton() const { return _add && _add->parent() == this; }

// Appends a button and its label at the end, so indexes must come in order without gaps. It sets
// no x: the constructor places the row directly, and onPlayersChanged tweens it.
void PlayerSelectMenu::addPlayer(int index, bool current) {
    auto button = std::make_shared<platform::Button>(pictureOf(index));
    button->setName("p" + std::to_string(index));
    button->setScaleWhenDown(OTHER_SCALE);
    button->setPivot(button->width() / 2.0f, button->height() / 2.0f);
    const float scale = current ? 1.0f : OTHER_SCALE;
    button->setScale(scale);

    auto label =
        std::make_shared<platform::TextField>(LABEL_WIDTH, LABEL_HEIGHT, nameOf(index), FONT, LABEL_SIZE, 0xFFFFFF);
    label->setName("label" + std::to_string(index));
    label->setPivot(LABEL_WIDTH / 2.0f, LABEL_HEIGHT / 2.0f);
    label->setScale(scale);
    label->setY((current ? CURRENT_HALF_WIDTH : OTHER_HALF_WIDTH) + LABEL_GAP);
    // Keeps the label from taking touches meant for the buttons.
    label->setTouchable(false);
    // Long names shrink to the box rather than wrap under it.
    label->setAutoScale(true);
    addChild(button);
    addChild(label);
    _buttons.push_back(std::move(button));
    _labels.push_back(std::move(label));
}

// Falls back to the default picture when the index is outside the icon list or its slot is empty.
std::shared_ptr<platform::Texture> PlayerSelectMenu::pictureOf(int index) const {
    if (index >= 0 && index < UserData::NUM_PLAYER_ICONS) {
        if (const auto& up = _userdata.player_icons_up[static_cast<std::size_t>(index)]) return up;
    }
    return _pictures.defaultPlayer;
}

std::string PlayerSelectMenu::nameOf(int index) const {
    const std::optional<UserCharacterSettings> look = _userdata.getUserCharacterSettings(index);
    if (look && look->characterSettings && !look->characterSettings->name.empty()) return look->characterSettings->name;
    // Index 0 without a saved name reads "Spelare 1".
    return "Spelare " + std::to_string(index + 1);
}

void PlayerSelectMenu::choose(const std::string& name) {
    if (_destroyed) return;
    int index = -1;
    if (name == "add") {
        // The new player gets the next free index, the same as the present count.
        index = _userdata.numberOfUsers();
    } else if (name.size() > 1 && name[0] == 'p') {
        const char* first = name.data() + 1;
        const char* last = name.data() + name.size();
        auto [end, error] = std::from_chars(first, last, index);
        // The whole rest of the name must be a number: "p2" gives 2, while "p2x" is ignored.
        if (error != std::errc() || end != last) return;
    } else {
        return;
    }
    if (index < 0 || (name != "add" && index >= _userdata.numberOfUsers())) return;

    if (index == _userdata.currentUser()) {
        // Pressing the current player asks to close, and onChosen follows below unless a listener
        // destroyed the menu.
        onCloseRequest.dispatch();
    } else if (name == "add") {
        if (index >= MAX_PLAYERS) return;
        if (index < UserData::NUM_PLAYER_ICONS) {
            // The slot is filled before the user is added, so the new button finds the default
            // picture instead of an icon left there earlier.
            _userdata.player_icons_up[static_cast<std::size_t>(index)] = _pictures.defaultPlayer;
            _userdata.player_icons_down[static_cast<std::size_t>(index)].reset();
        }
        // Connected before addUser, so a signal sent during that call is not missed.
        _connections += _userdata.onAddUser.addOnce([this](int) { onPlayersChanged(); });
        _userdata.addUser();
        // Counts one more than the players there now.
        if (std::shared_ptr<AbstractTracking> tracking = GameConstants::getInstance().tracking)
            tracking->trackPage(AbstractTracking::P_START,
                                {{AbstractTracking::PLAYERS, _userdata.numberOfUsers() + 1}});
    } else {
        _connections += _userdata.onSwitchUser.addOnce([this](int) { onPlayersChanged(); });
        _userdata.switchUser(index);
    }
    // The handlers above may have destroyed the menu, so the flag is checked again.
    if (!_destroyed) onChosen.dispatch();
}

void PlayerSelectMenu::onPlayersChanged() {
    if (_destroyed) return;
    const int players = _userdata.numberOfUsers();
    const int current = _userdata.currentUser();
    // Adds at most one button per call, for the highest index. It starts at full size, and the
    // tweens below bring it to the scale its role needs.
    if (players > buttonCount()) addPlayer(players - 1, true);

    platform::TweenEngine& tweens = _services.tweens;
    platform::TweenOptions elastic;
    elastic.ease = platform::Ease::ElasticOut;
    const Layout places = layout(buttonCount(), current);
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        const bool isCurrent = static_cast<int>(i) == current;
        const float scale = isCurrent ? 1.0f : OTHER_SCALE;
        const float x = static_cast<float>(places.buttonX[i]);
        const float labelY = (isCurrent ? CURRENT_HALF_WIDTH : OTHER_HALF_WIDTH) + LABEL_GAP;
        const double time = isCurrent ? CURRENT_MOVE : OTHER_MOVE;
        tweens.to(_buttons[i].get(), time,
                  {platform::tweens::x(_buttons[i], x), platform::tweens::scale(_buttons[i], scale)}, elastic);
        tweens.to(_labels[i].get(), time,
                  {platform::tweens::x(_labels[i], x), platform::tweens::y(_labels[i], labelY),
                   platform::tweens::scale(_labels[i], scale)},
                  elastic);
    }
    if (!places.addX) {
        // Only taken off the menu, not disposed: _add still holds it, and destroy disposes it
        // separately.
        _add->removeFromParent();
    } else {
        tweens.to(_add.get(), OTHER_MOVE, {platform::tweens::x(_add, static_cast<float>(*places.addX))}, elastic);
    }
}

// Runs once, whether the owner or the destructor calls first. The connections go before the
// display objects, so UserData's signals cannot reach a menu that is being taken apart.
void PlayerSelectMenu::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    _connections.disconnectAll();
    onCloseRequest.removeAll();
    onChosen.removeAll();
    // Ends the row's tweens with the buttons, the add button too when it is off the menu.
    if (_add && !_add->parent()) _add->dispose();
    dispose();
}
