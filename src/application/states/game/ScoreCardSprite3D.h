#pragma once

#include "application/states/game/CardSprite3D.h"

// A small card of the score board's result grid, dealt in by the board; it sends no signals.
class ScoreCardSprite3D final : public CardSprite3D {
public:
    // How the card arrives.
    static constexpr int FULL_TURN = 0;        // face down, turned face up after the move
    static constexpr int TURNED_ON_START = 1;  // face up all the way
    static constexpr int HALF_TURN = 2;        // face down, half turned and back
    static constexpr float CARD_SIZE = 60.0f;

    // Hidden and not touchable from the start.
    ScoreCardSprite3D(const GameServices& services, const AssetManagerExtended& assets, int level);

    void animateIn(int thisCardAniType);
};
