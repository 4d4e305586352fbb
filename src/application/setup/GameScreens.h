#pragma once

#include <string>
#include <vector>

#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"

class AssetStore;

// Every screen of the game, the one list that start-up registers and the read-outs are gathered from.
struct GameScreen {
    std::string id;
    StateHandler::StateFactory make;
    // Nothing for a screen without read-outs of its own.
    void (*addReadOuts)(ReadOuts&) = nullptr;
    // Nothing for a screen that sends no page view.
    StateHandler::PageView pageView;
    // Starts the load of the screen's files before the screen is made; nothing for a screen that cannot.
    void (*loadFilesAhead)(AssetStore&) = nullptr;
};

// The first is the start screen.
const std::vector<GameScreen>& gameScreens();
