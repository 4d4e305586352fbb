/*
 * Holds the small builders that screens call rather than repeat: buttons, pictures, the button
 * sound, the voice-over bar and the start of an asset load. Nothing is kept between calls; the
 * caller passes in the store, sounds and tweens. For a load, loadScreenFiles() empties the screen
 * assets, wraps the manager in a ScreenFiles for the caller to fill, and then starts it.
 * playButtonSound() relies on addButtonSound() having registered the sound under the same name.
 */
#include "application/states/ScreenKit.h"

#include <utility>

#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/components/sound/VOProgress.h"
#include "application/framework/assets/AssetManagerExtended.h"
#include "application/framework/assets/AssetPathHelper.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"

namespace screenkit {

void addButtonSound(SoundHandler& sounds, const AssetManagerExtended& main) {
    sounds.addSound(BUTTON_SOUND, main.getSound(BUTTON_SOUND), SoundHandler::FX_SOUNDGROUP);
}

void playButtonSound(SoundHandler& sounds) { sounds.playSound(BUTTON_SOUND); }

std::shared_ptr<platform::Button> button(std::shared_ptr<platform::Texture> up, std::shared_ptr<platform::Texture> down,
                                         const std::string& name) {
    auto made = std::make_shared<platform::Button>(std::move(up), std::move(down));
    made->setName(name);
    return made;
}

std::shared_ptr<platform::Button> button(const AssetManagerExtended& assets, const std::string& up,
                                         const std::string& down, const std::string& name) {
    return button(assets.getTexture(up), assets.getTexture(down), name);
}

std::shared_ptr<platform::Image> picture(const AssetManagerExtended& assets, const std::string& name) {
    return std::make_shared<platform::Image>(assets.getTexture(name));
}

std::filesystem::path ScreenFiles::path(const std::string& file) const { return _paths.addPath(file); }

void ScreenFiles::add(const std::string& file) { _manager.enqueue(path(file)); }

void ScreenFiles::add(const std::string& file, std::string name, float textureScale) {
    _manager.enqueueWithName(path(file), std::move(name), textureScale);
}

void ScreenFiles::keepBitmapData(const std::string& file) { _manager.keepBitmapData(path(file)); }

bool loadScreenFiles(AssetStore& store, const std::string& loadName, const std::function<void(ScreenFiles&)>& queue) {
    if (store.checkStateLoaded(loadName)) {
        // Loaded and idle means there is nothing to wait for. If the store is busy but the last
        // state load is not the one running, the code falls through and starts afresh.
        if (!store.isLoading()) return false;
        // Started ahead of the screen and still running: the screen waits for it rather than starting it again.
        if (const auto running = store.lastStateLoadId(); running && store.isLoadRunning(*running)) return true;
    }
    // The order matters: emptying after queue would throw away the files just added, and the load
    // has to start once they are all enqueued.
    store.clearStateManager();
    ScreenFiles files(*store.stateAssetsManager, *store.assetPathHelper);
    if (queue) queue(files);
    store.loadStateAssets(loadName);
    return true;
}

std::shared_ptr<VOProgress> voBar(platform::TweenEngine& tweens, SoundHandler& sounds, const AssetManagerExtended& main,
                                  const VOBarLook& look) {
    // Used for the frame and the background, so both follow look.touchable; the fill is made
    // separately and does not.
    auto image = [&](const char* name) {
        auto made = picture(main, name);
        if (!look.touchable) made->setTouchable(false);
        return made;
    };
    auto fill =
        std::make_shared<ScrollBackground>(tweens, main.getTexture("sound_bar_blue"), look.fillWidth, 13, true, false);
    auto frame = image("sound_bar_frame");
    frame->setPosition(look.frameOffset.x, look.frameOffset.y);
    auto progress = std::make_shared<ProgressBar>(fill, image("sound_bar_bg"), frame);
    progress->setProgress(0.0f);
    auto bar = std::make_shared<VOProgress>(tweens, sounds, progress);
    // The name is how a tap handler tells the bar from other objects.
    bar->setName("voBar");
    return bar;
}

std::shared_ptr<platform::Image> addSmallVOIcon(VOProgress& bar, const AssetManagerExtended& main, float iconY) {
    auto icon = picture(main, "sound_icon_small");
    icon->setY(iconY);
    bar.addChild(icon);
    // Moves only the progress bar, not the whole VOProgress, so the icon stays at the left: an
    // icon 20 wide puts the bar at 26.
    bar.progressbar()->setX(icon->width() + 6.0f);
    return icon;
}

}  // namespace screenkit
