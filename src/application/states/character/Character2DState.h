#pragma once

#include "application/states/PlaceholderState.h"

#include <memory>

class Character;
class ReadOuts;

// Stand-in for the dress-up screen, which always leads back to the caravan: the current player's avatar, large,
// its mood playing. Leaving redraws the player's icon from this avatar.
class Character2DState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "Character2DState";
    static constexpr float AVATAR_SCALE = 1.0f;

    explicit Character2DState(const GameServices& services);

    void initialize() override;
    void show() override;
    void hide() override;
    void destroy() override;

    const std::shared_ptr<Character>& character() const { return _character; }

    // "avatar": the look of the avatar on view (this screen's or any other screen's).
    static void addReadOuts(ReadOuts& readOuts);

private:
    void redrawIcon();

    std::shared_ptr<Character> _character;
};
