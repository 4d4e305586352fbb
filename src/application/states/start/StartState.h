#pragma once

#include "application/states/PlaceholderState.h"

#include <memory>

namespace platform {
class Image;
}

// Stand-in for the start screen, the first screen of every run: on to the calendar or the parents' page. On the
// run's first visit it lays the start-up picture over its scene and fades it out once shown.
class StartState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "StartState";
    static constexpr double STARTUP_FADE = 0.5;

    explicit StartState(const GameServices& services);

    void initialize() override;
    void show() override;
    void destroy() override;

private:
    std::shared_ptr<platform::Image> _startupImage;
};
