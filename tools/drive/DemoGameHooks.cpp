/*
 * Shows the demo scene from start until stop lets go of its reference.
 */
#include "tools/drive/DemoGameHooks.h"

#include "platform/host/Host.h"

namespace drive {

void DemoGameHooks::start(platform::Host& host, const platform::LaunchOptions&) {
    _scene = platform::DemoScene::start(host);
}

void DemoGameHooks::stop() { _scene.reset(); }

} // namespace drive
