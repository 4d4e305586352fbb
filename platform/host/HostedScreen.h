#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

// The one screen the host runs at a time. The host adds its display to the stage, calls initialize() once
// when it is handed over, and update() every frame while the host is playing.
class HostedScreen {
public:
    virtual ~HostedScreen() = default;

    virtual DisplayObjectPtr displayObject() = 0;
    virtual void initialize() = 0;
    // timeDelta in seconds.
    virtual void update(double timeDelta) = 0;
};

}  // namespace platform
