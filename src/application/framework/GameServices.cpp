#include "application/framework/GameServices.h"

#include "platform/host/Host.h"

GameServices GameServices::of(platform::Host& host) {
    return GameServices{host.tweenEngine(), host.animationClock(), host.soundManager(), host.stage(),
                        host.renderer(),    host.random(),         host.clock(),        host};
}
