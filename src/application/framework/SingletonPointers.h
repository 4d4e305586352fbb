#pragma once

class AssetStore;
class GameConstants;
class SoundHandler;
class StateHandler;
class UserData;

// The game singletons a screen or an overlay screen works with, taken when it is made and dropped by its
// destroy(), so a destroyed screen can no longer reach them.
class SingletonPointers {
protected:
    SingletonPointers();
    ~SingletonPointers() = default;
    SingletonPointers(const SingletonPointers&) = delete;
    SingletonPointers& operator=(const SingletonPointers&) = delete;

    void dropSingletons();

    GameConstants* _gameconstants;
    StateHandler* _statehandler;
    AssetStore* _assetstore;
    UserData* _userdata;
    SoundHandler* _soundHandler;
};
