#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"

class AssetManagerExtended;
class AssetPathHelper;
class AssetStore;
class SoundHandler;
class VOProgress;
namespace platform {
class Texture;
class TweenEngine;
}  // namespace platform

// What the screens build the same way: their buttons and pictures, the button sound and their asset loads.
namespace screenkit {

// The sound every screen's buttons make, kept in the main assets.
inline constexpr const char* BUTTON_SOUND = "generic_button_bassy";
void addButtonSound(SoundHandler& sounds, const AssetManagerExtended& main);
void playButtonSound(SoundHandler& sounds);

std::shared_ptr<platform::Button> button(std::shared_ptr<platform::Texture> up, std::shared_ptr<platform::Texture> down,
                                         const std::string& name);
// A named button of the pictures up and down of assets.
std::shared_ptr<platform::Button> button(const AssetManagerExtended& assets, const std::string& up,
                                         const std::string& down, const std::string& name);
std::shared_ptr<platform::Image> picture(const AssetManagerExtended& assets, const std::string& name);

// The files of one screen's load, each named by its path pattern under the asset root.
class ScreenFiles {
public:
    ScreenFiles(AssetManagerExtended& manager, const AssetPathHelper& paths) : _manager(manager), _paths(paths) {}
    void add(const std::string& file);
    // Under an id of its own, at a texture scale that overrides the device's.
    void add(const std::string& file, std::string name, float textureScale);
    // Keeps the file's pixels readable after the upload.
    void keepBitmapData(const std::string& file);

private:
    std::filesystem::path path(const std::string& file) const;

    AssetManagerExtended& _manager;
    const AssetPathHelper& _paths;
};

// Starts the load loadName with what queue adds to the emptied screen assets, unless loadName is the last load and
// it has ended or is still running. True when the state machine must wait for the load.
bool loadScreenFiles(AssetStore& store, const std::string& loadName, const std::function<void(ScreenFiles&)>& queue);

// The voice-over bar of the main assets' sound bar pictures, tapped by its name "voBar"; the screen adds its icon
// and places it.
struct VOBarLook {
    int fillWidth = 109;
    platform::Point frameOffset{-3.0f, -2.0f};
    // Pictures that do not take touches, so taps go through the bar.
    bool touchable = true;
};
std::shared_ptr<VOProgress> voBar(platform::TweenEngine& tweens, SoundHandler& sounds, const AssetManagerExtended& main,
                                  const VOBarLook& look = {});
// The small sound icon at the bar's left, the bar after it.
std::shared_ptr<platform::Image> addSmallVOIcon(VOProgress& bar, const AssetManagerExtended& main, float iconY);

}  // namespace screenkit
