#pragma once

#include "application/states/PlaceholderState.h"

#include <memory>
#include <vector>

class ReadOuts;
namespace platform {
class Image;
}

// Stand-in for the start screen, the first screen of every run: on to the calendar or the parents' page. On the
// run's first visit it lays the start-up picture over its scene and fades it out once shown. Draws every player's
// icons once a run and shows each player's up and down picture.
class StartState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "StartState";
    static constexpr double STARTUP_FADE = 0.5;

    explicit StartState(const GameServices& services);

    void initialize() override;
    void show() override;
    void destroy() override;

    // "icons": each player slot's up and down icon sizes.
    static void addReadOuts(ReadOuts& readOuts);

private:
    void drawPlayerIcons();
    void showPlayerIcons();

    std::shared_ptr<platform::Image> _startupImage;
    std::vector<std::shared_ptr<platform::Image>> _icons;
};
