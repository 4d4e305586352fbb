#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

namespace platform {
class Button;
}

// Over the whole screen when a postcard could not be saved: a dark cover that blocks the screen below, how to
// let the game save pictures, and a close button that takes the message away.
class CameraSaveFailMessage final : public platform::Sprite {
public:
    static constexpr const char* TEXT =
        "Ojdå, det verkar som att din bild inte sparades!\n\nPröva att navigera till Inställningar> "
        "Integritetsskydd > Bilder och tillåt Davaduvazo att spara dina vykort!";

    explicit CameraSaveFailMessage(const GameServices& services);

private:
    void close();

    std::shared_ptr<platform::Button> _closeBtn;
    platform::ScopedConnection _closing;
};
