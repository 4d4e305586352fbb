#pragma once

#include <string>
#include <vector>

#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"

// Every screen of the game, the one list that start-up registers and the read-outs are gathered from.
struct GameScreen {
    std::string id;
    StateHandler::StateFactory make;
    // Nothing for a screen without read-outs of its own.
    void (*addReadOuts)(ReadOuts&) = nullptr;
    // Nothing for a screen that sends no page view.
    StateHandler::PageView pageView;
};

// The first is the start screen.
const std::vector<GameScreen>& gameScreens();
