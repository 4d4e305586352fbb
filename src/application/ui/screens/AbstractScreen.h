#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"
#include "application/framework/SingletonPointers.h"

namespace platform {
class Host;
class Texture;
class TextureAtlas;
}  // namespace platform

// Base of the overlay screens that WindowManager shows above the current screen. A subclass may animate in
// show() and hide() before calling the base, which reports onShow and onHide.
class AbstractScreen : public platform::Sprite, protected SingletonPointers {
public:
    AbstractScreen(std::string id, const GameServices& services);
    ~AbstractScreen() override;

    const std::string id;

    virtual void show();
    virtual void hide();
    // Places the screen in the middle of the stage; a size that is not positive means the screen's own.
    void centerOnStage(float width = -1.0f, float height = -1.0f);

    // Looked up in the state asset manager.
    std::shared_ptr<platform::TextureAtlas> getTextureAtlas(const std::string& name) const;
    std::shared_ptr<platform::Texture> getTexture(const std::string& name) const;
    // Calls callback once the atlas name (.png and .xml in folderTemplate) is loaded: at once when it is there,
    // else after the load this starts. Nothing is called once the screen is destroyed.
    void loadTextureAtlas(const std::string& name, const std::string& folderTemplate, std::function<void()> callback);
    // The same for one picture; fileType is its file ending, in any case.
    void loadTexture(const std::string& name, const std::string& folderTemplate, std::function<void()> callback,
                     const std::string& fileType = "jpg");

    virtual void destroy();

    bool isShowing = false;
    bool isLastScreen = false;
    bool assetsReady = false;
    platform::Signal<> onShow;
    platform::Signal<> onHide;

protected:
    const GameServices& services() const { return _services; }

    GameServices _services;
    // Dropped by destroy(), like the singletons of SingletonPointers.
    platform::Host* _host;

private:
    void loadStateFiles(std::function<void()> callback);

    platform::ConnectionGroup _loads;
};
