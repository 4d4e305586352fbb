#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/host/HostedScreen.h"

#include <memory>
#include <vector>

namespace platform {

class AssetManager;
class Host;
class Quad;

// A small scene of the platform alone (coloured quads, a generated picture, tweens, a draggable block, one moved
// by the input actions, and a line of text once the pack's font has loaded), shown by the driver and the desktop
// build until the game's screens exist.
class DemoScene final : public HostedScreen {
public:
    // Sizes the stage to 640 units wide, hands the scene to the host and starts it playing.
    static std::shared_ptr<DemoScene> start(Host& host);

    explicit DemoScene(Host& host);
    ~DemoScene() override;
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    DisplayObjectPtr displayObject() override { return _root; }
    void initialize() override;
    void update(double timeDelta) override;

private:
    void onBlockTouch(TouchEvent& event);
    void loadFont();
    void showText();

    Host& _host;
    std::shared_ptr<Sprite> _root;
    std::vector<DisplayObjectPtr> _tweened;
    std::shared_ptr<Quad> _block;    // follows a drag
    std::shared_ptr<Quad> _mover;    // moved by "left", "right", "jump"
    float _moverBaseY = 0.0f;
    float _jumpTime = 0.0f;          // seconds into a jump, 0 when on the ground
    std::unique_ptr<AssetManager> _assets;
    ScopedConnection _assetWork;
    ConnectionGroup _connections;
};

} // namespace platform
