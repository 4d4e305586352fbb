/*
 * Fetches the game's shared singletons once and holds plain pointers to them until
 * dropSingletons() clears them.
 */
#include "application/framework/SingletonPointers.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"

SingletonPointers::SingletonPointers()
    : _gameconstants(&GameConstants::getInstance()), _statehandler(&StateHandler::getInstance()),
      _assetstore(&AssetStore::getInstance()), _userdata(&UserData::getInstance()),
      _soundHandler(&SoundHandler::getInstance()) {}

// Clears only the pointers held here; the singletons themselves are not destroyed. Nothing may be
// read through these pointers afterwards.
void SingletonPointers::dropSingletons() {
    _gameconstants = nullptr;
    _statehandler = nullptr;
    _assetstore = nullptr;
    _userdata = nullptr;
    _soundHandler = nullptr;
}
