#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

class AssetStore;
class GameConstants;
class StateHandler;
class UserData;
namespace platform {
class Texture;
}

// The base of the floor and wall material layers: pictures of the state asset manager, loaded on demand.
class MaterialLayer : public platform::Sprite {
public:
    static constexpr const char* TEXTURE_PATH = "images/room/{0}x/";
    static constexpr std::uint32_t TINT_COLOR = 0xA0DAFF;
    static constexpr std::uint32_t NO_COLOR = 0xFFFFFF;
    static constexpr unsigned DEFAULT_ID = 24;
    static constexpr unsigned LAST_ID = 26;

    explicit MaterialLayer(const GameServices& services);
    ~MaterialLayer() override;

    // Null when it is not loaded.
    std::shared_ptr<platform::Texture> getStaticTexture(const std::string& name) const;
    // Calls back at once when the picture is loaded; otherwise loads it into the current screen's set and calls
    // back when that load (and no other) completes, also when the file failed.
    void loadStaticTexture(const std::string& name, std::function<void()> callback,
                           const std::string& fileType = "jpg");
    void dispose() override;

protected:
    GameServices _services;
    AssetStore* _assetStore;
    GameConstants* _gameConstants;
    StateHandler* _stateHandler;
    UserData* _userData;

private:
    platform::ConnectionGroup _loads;
    // Pictures being loaded on demand, by name, with their load.
    std::map<std::string, std::uint64_t> _pending;
};
