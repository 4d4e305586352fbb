#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

#include "application/states/AbstractState.h"

class PlayerSelectMenu;
class ReadOuts;
class ScrollBackground;
class StartVan;
namespace platform {
class Button;
class Image;
class Quad;
class Texture;
}  // namespace platform

// The first screen of every run and the app's home: a village scrolling past a parked van, the logo, the play
// button beside the current player's picture, and buttons for the players menu, the parents' page and, once the
// current player has seen it, the calendar's intro. No button acts until the black cover has faded.
class StartState final : public AbstractState {
public:
    static constexpr const char* STATENAME = "StartState";
    static constexpr const char* START_SOUND = "startskarm_startknapp";
    static constexpr const char* MUSIC = "Mix_Juldur_01";
    static constexpr double STARTUP_FADE = 0.5;
    static constexpr double COVER_FADE = 1.0;
    static constexpr double MENU_FADE_OUT = 0.3;
    static constexpr double MENU_FADE_IN = 0.5;
    static constexpr double LEAVE_FADE = 0.3;
    static constexpr double LEAVE_DELAY = 1.0;
    static constexpr double LEAVE_SOUND_FADE = 1.0;
    // Units per logic step of 1/60 s, leftwards.
    static constexpr float HILLS_SPEED = -0.12f;
    static constexpr float HOUSES_SPEED = -0.6f;
    static constexpr float FOREGROUND_SPEED = -1.2f;
    static constexpr double STEP = 1.0 / 60.0;
    static constexpr float SCENE_WIDTH = 640.0f;
    static constexpr float SCENE_HEIGHT = 480.0f;
    static constexpr float EDGE = 5.0f;

    explicit StartState(const GameServices& services);
    ~StartState() override;

    bool loadAssets() override;
    // Starts the load of the screen's files before the screen is made, as its loadAssets would; the screen made
    // later finds them loaded, or waits for that load.
    static void loadFilesAhead(AssetStore& store);
    void initialize() override;
    void show() override;
    void hide() override;
    void update(double timeDelta) override;

    // Whether the buttons act: from the end of the cover's fade until the screen leaves or hides.
    bool isReady() const { return _ready; }
    bool isMenuOpen() const { return _menuOpen; }
    bool isLeaving() const { return _leaving; }

    // "start": the screen's phase, the players menu and the strips' offsets.
    static void addReadOuts(ReadOuts& readOuts);

protected:
    void onDestroy() override;

private:
    std::shared_ptr<platform::Texture> mainTexture(const std::string& name) const;
    std::shared_ptr<platform::Texture> ownTexture(const std::string& name) const;
    std::shared_ptr<platform::Button> makeButton(const std::string& name, const std::string& picture);
    void buildScene();
    void buildUi();
    void showStartupImage();
    void takePlayerPictures();
    void drawPlayerIcons();
    void fadeCover();
    void onCoverFaded();
    void updateIntroButton();
    void openMenu();
    void closeMenu();
    void leaveForCalendar();
    void playIntro();
    void openParents();
    std::vector<std::string> describe() const;

    std::shared_ptr<platform::Sprite> _scene;
    std::shared_ptr<ScrollBackground> _hills;
    std::shared_ptr<ScrollBackground> _houses;
    std::shared_ptr<ScrollBackground> _foreground;
    std::shared_ptr<StartVan> _van;
    std::shared_ptr<platform::Sprite> _uiLayer;
    std::shared_ptr<platform::Sprite> _startGroup;
    std::shared_ptr<platform::Button> _introButton;
    std::shared_ptr<platform::Button> _parentsButton;
    std::shared_ptr<platform::Button> _playersButton;
    std::shared_ptr<platform::Button> _playButton;
    std::shared_ptr<platform::Button> _playerButton;
    std::shared_ptr<platform::Button> _closeButton;
    std::shared_ptr<PlayerSelectMenu> _menu;
    std::shared_ptr<platform::Quad> _cover;
    std::shared_ptr<platform::Image> _startupImage;
    bool _showedStartupImage = false;
    bool _ready = false;
    bool _menuOpen = false;
    bool _leaving = false;
    platform::ConnectionGroup _connections;
};
