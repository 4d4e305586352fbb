#include "application/states/character/Character2DState.h"

#include "application/data/UserData.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"
#include "application/states/character/Character.h"
#include "application/states/character/CharacterIconGenerator.h"

#include "platform/display/DisplayObjectContainer.h"

#include <cmath>

Character2DState::Character2DState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x6B3D8C, {{"CaravanState"}}) {}

void Character2DState::initialize() {
    _character = std::make_shared<Character>(services());
    _character->setName("avatar");
    _character->setScale(AVATAR_SCALE);
    _character->setPosition(std::floor(static_cast<float>(HALF_STAGEWIDTH)),
                            std::floor(static_cast<float>(HALF_STAGEHEIGHT)) - 20.0f);
    PlaceholderState::initialize();
    // Over the backdrop and title, under the road buttons.
    view().addChildAt(_character, 2);
}

void Character2DState::show() {
    if (_character) _character->animateMood();
    PlaceholderState::show();
}

void Character2DState::hide() {
    redrawIcon();
    if (_character) _character->hide();
    PlaceholderState::hide();
}

void Character2DState::redrawIcon() {
    if (!_character || !_userdata) return;
    // The generator borrows the avatar and moves it; put it back where it stood.
    const float x = _character->x(), y = _character->y(), scale = _character->scaleX();
    const float pivotX = _character->pivotX(), pivotY = _character->pivotY();
    const int index = view().getChildIndex(_character.get());
    CharacterIconGenerator generator(services());
    generator.addCharacter(_userdata->currentUser(), _character);
    generator.drawIcons();
    generator.destroy();
    _character->setPosition(x, y);
    _character->setScale(scale);
    _character->setPivot(pivotX, pivotY);
    if (index >= 0) view().addChildAt(_character, std::min(index, view().numChildren()));
}

void Character2DState::destroy() {
    if (!isDestroyed && _character) {
        _character->destroy();
        _character.reset();
    }
    PlaceholderState::destroy();
}

namespace {

// The first avatar in a subtree, depth first.
const Character* findAvatar(platform::DisplayObject& object) {
    if (const auto* avatar = dynamic_cast<const Character*>(&object)) return avatar;
    if (platform::DisplayObjectContainer* container = object.asContainer())
        for (const auto& child : container->children())
            if (const Character* found = findAvatar(*child)) return found;
    return nullptr;
}

} // namespace

void Character2DState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("avatar", "an avatar", [](const std::vector<std::string>&) -> ReadOuts::Answer {
        AbstractState* state = StateHandler::getInstance().currentState();
        if (!state || state->isDestroyed) return std::nullopt;
        const Character* avatar = findAvatar(*state->displayObject());
        if (!avatar) return std::nullopt;
        return avatar->describe();
    });
}
