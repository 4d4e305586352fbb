#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "application/framework/ReadOuts.h"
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

// A read-out of a Screen: query(screen, args) runs only while one is on view, and otherwise the answer is absent,
// "nothing on view" unless the read-out has a line of its own for that.
template <class Screen = AbstractState, class Query>
ReadOuts::Query whileOnView(Query query, ReadOuts::Answer absent = std::nullopt) {
    return [query = std::move(query),
            absent = std::move(absent)](const std::vector<std::string>& args) -> ReadOuts::Answer {
        Screen* screen = screenOnView<Screen>();
        if (!screen) return absent;
        return query(*screen, args);
    };
}
