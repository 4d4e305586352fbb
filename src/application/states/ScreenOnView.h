#pragma once

#include "application/framework/StateHandler.h"
#include "application/states/AbstractState.h"

// The screen on view when it is a Screen, else nullptr: before the game starts, after it stops and on any other
// screen. Read-outs ask it, so it never throws and never makes the state machine.
template <class Screen = AbstractState>
Screen* screenOnView() {
    if (!StateHandler::hasInstance()) return nullptr;
    AbstractState* state = StateHandler::getInstance().currentState();
    if (!state || state->isDestroyed) return nullptr;
    return dynamic_cast<Screen*>(state);
}
