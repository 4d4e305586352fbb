#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

#include "application/states/AbstractState.h"
#include "application/states/calendar/CalendarRoad.h"

class BonusLevelItem;
class BonusLevelScene;
class CalendarVanLights;
class HouseInfo;
class ReadOuts;
class ScrollBackground;
class TouchSteering;
class Van;
class VOProgress;
namespace platform {
class Button;
class DisplayObject;
class Image;
class Quad;
}  // namespace platform

// The calendar road: 24 houses spaced by their years, a van to drive between them, house signs, day and night,
// the intro of a first visit and the gifts of the bonus level. A variant of the screen overrides the protected
// steps below.
class AndroidCalendarState : public AbstractState {
public:
    static constexpr const char* STATENAME = "CalendarState";
    static constexpr double LEFTSTOP = -400.0;
    static constexpr double RIGHTSTOP = 12000.0;
    static constexpr float GROUND = 328.0f;
    static constexpr float ZOOM_MAX = 1.1f;
    static constexpr float ZOOM_MIN = 0.8f;
    static constexpr float ZOOM_SPEED = 0.008f;
    static constexpr int ZOOM_MARGIN = 124;  // trunc(640 * 0.3 * 0.65)
    static constexpr float ZOOM_WIDTH = 640.0f + 2.0f * ZOOM_MARGIN;
    static constexpr int SIGN_DISTANCE = 320;
    static constexpr int FAR_END_NIGHT = 300;
    static constexpr float INTRO_START_X = 10500.0f;
    static constexpr double DRIVE_SECONDS = 1.5;
    static constexpr std::uint32_t NIGHT_TINT = 0x1A1A1A;
    static constexpr const char* MUSIC = "Timline_ master_2";
    static constexpr const char* INTRO_VO = "intro_vinjett_2";
    static constexpr const char* NIGHT_VO = "VO_tidslinjen";
    static constexpr const char* BUTTON_SOUND = "generic_button_bassy";
    static constexpr const char* PICK_SOUND = "husen_btn_pling";

    explicit AndroidCalendarState(const GameServices& services);
    ~AndroidCalendarState() override;

    bool loadAssets() override;
    void initialize() override;
    void show() override;
    void hide() override;
    void update(double timeDelta) override;

    float zoom() const { return _zoom; }
    // Sets the target, within ZOOM_MIN..ZOOM_MAX; the zoom step follows it.
    void setZoom(float value);

    // "calendar": the road's state as name=value lines.
    static void addReadOuts(ReadOuts& readOuts);
    std::vector<std::string> readOut() const;

    const CalendarRoad::Positions& houseX() const { return _houseX; }
    float signLine() const { return _signLine; }
    Van& van() { return *_van; }
    HouseInfo& houseInfo() { return *_houseInfo; }
    bool isDay() const { return _isDay; }
    bool isNightTime() const { return _isNightTime; }
    bool isPlayingIntro() const { return _isPlayingIntro; }
    int nearestLevel() const { return _nearestLevel; }
    float treeX() const;

    // Night turns: dusk over 5 s, instant night, dawn over 5 s.
    virtual void goodNight();
    virtual void setNight();
    virtual void goodMorning();

protected:
    void onDestroy() override;
    // Steps a variant replaces.
    virtual void createNightOverlay();
    virtual void insertNightOverlay(float alpha);
    // The tree's pictures: their y, and whether they stand above the van lights instead of under the van.
    virtual float treeY() const { return 0.0f; }
    virtual bool treeAboveVanLights() const { return false; }
    virtual float giftsButtonY() const { return _signLine - 50.0f; }
    virtual void insertGiftsScene();
    // Per-frame hooks.
    virtual void followNight();
    virtual void introFrame();
    virtual void beforeGiftsUpdate() {}
    // s: the van's whole speed this frame.
    virtual void steerArrowRule(int s);

    void hideSteerArrows(bool removeOnComplete);
    void showSteerArrows();
    void startTimeline();
    void startIntro();
    void onIntroComplete(bool closePressed);
    void playMusic();
    void showNearestHouseInfo(double p);
    void setCameraPosition(float p);
    void updateZoom();
    bool isDayAt(int level, int distance) const;
    bool isOpen(int level) const;
    bool isClearedOrNext(int level) const;
    int progressOf(int level) const;

    // The scene.
    std::shared_ptr<platform::Image> _skyDay;
    std::shared_ptr<platform::Image> _skyNight;
    std::shared_ptr<platform::Image> _sunMoon;
    std::shared_ptr<platform::Image> _moon;
    std::shared_ptr<platform::Sprite> _sceneContainer;
    std::shared_ptr<platform::Sprite> _backgroundView;
    std::shared_ptr<platform::Sprite> _groundView;
    std::shared_ptr<platform::Sprite> _roadView;
    std::shared_ptr<platform::Sprite> _foregroundView;
    std::shared_ptr<ScrollBackground> _mountains;
    std::shared_ptr<ScrollBackground> _groundStrip;
    std::shared_ptr<ScrollBackground> _foreground;
    std::shared_ptr<platform::Sprite> _roadContainer;
    std::shared_ptr<platform::Sprite> _houseLayer;
    std::vector<std::shared_ptr<platform::Image>> _tree;  // bottom to top
    std::shared_ptr<Van> _van;
    std::shared_ptr<platform::Sprite> _steerArrows;
    std::shared_ptr<HouseInfo> _houseInfo;
    std::shared_ptr<CalendarVanLights> _vanLights;
    std::shared_ptr<platform::Sprite> _buttonLayer;
    std::vector<std::shared_ptr<platform::Button>> _houseButtons;
    std::shared_ptr<platform::Button> _giftsButton;
    std::shared_ptr<platform::DisplayObject> _nightOverlay;
    std::shared_ptr<VOProgress> _voBar;
    std::shared_ptr<platform::Quad> _introCover;
    std::shared_ptr<platform::Image> _introLogo;
    std::shared_ptr<platform::Button> _closeButton;
    std::shared_ptr<platform::Button> _firstRunButton;
    std::shared_ptr<platform::Button> _caravanButton;
    std::shared_ptr<platform::Button> _homeButton;
    std::unique_ptr<TouchSteering> _touchSteering;
    std::shared_ptr<BonusLevelScene> _bonusScene;
    std::vector<std::shared_ptr<BonusLevelItem>> _waitingGifts;
    std::vector<std::shared_ptr<platform::DisplayObject>> _giftCards;

    CalendarRoad::Positions _houseX{};
    float _signLine = 0.0f;
    bool _isDecember = false;
    bool _isPlayingIntro = false;
    bool _isDay = true;
    bool _isNightTime = false;
    bool _isLowSpec = false;
    bool _steerArrowsShowing = true;
    bool _introEnded = false;
    int _nearestLevel = 0;
    int _distanceToNearestLevel = 0;
    double _prevBusPosX = 0.0;
    double _speed = 0.0;
    float _zoom = 1.0f;
    float _zoomDest = 1.0f;

private:
    void buildScene();
    void buildRoad();
    void buildTree();
    void buildButtons();
    void buildVOBar();
    void roadStep();
    void onHouseTriggered(platform::DisplayObject* button);
    void onHouseInfoTriggered();
    void chooseHouse(int level);
    void onSelectLevel(int level);
    void addNavigationButtons();
    void removeNavigationButtons();
    void addHouseInteractions();
    void removeHouseInteractions();
    void spawnBonusItem();
    void startBonusLevel();
    void onPickBonusItem(const std::shared_ptr<BonusLevelItem>& item);
    void lightsOn();
    void cancelNightTweens();
    void listenVOBarSkip(bool endsIntro);
    std::shared_ptr<platform::Button> makeButton(const std::string& up, const std::string& down,
                                                 const std::string& name);

    // Keys of the screen's own, so a night turn that cancels the zoom tween leaves the intro's timers.
    char _zoomKey = 0;
    char _introKey = 0;
    platform::ConnectionGroup _houseConnections;
    platform::ConnectionGroup _navConnections;
    platform::ConnectionGroup _introConnections;
    platform::ConnectionGroup _connections;
};
