#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

#include "application/states/AbstractState.h"
#include "application/states/calendar/CalendarLayout.h"
#include "application/states/calendar/CalendarRoad.h"
#include "application/states/calendar/CalendarScenery.h"

class CalendarDays;
class CalendarExits;
class CalendarGifts;
class CalendarHouses;
class CalendarIntro;
class CalendarVanLights;
class CalendarVoiceOver;
class HouseInfo;
class SteerArrows;
class ReadOuts;
class TouchSteering;
class Van;
namespace platform {
class DisplayObject;
}  // namespace platform

// The calendar road: 24 houses spaced by their years, a van to drive between them and house signs. It drives the
// van and the camera and ties its components together: day and night, the intro of a first visit, the gifts, the
// scenery, the houses, the day rules and the sign, the voice-over bar and the ways off the road. The layout given
// at construction sets out the night and the tree.
class AndroidCalendarState : public AbstractState {
public:
    static constexpr const char* STATENAME = "CalendarState";
    static constexpr double LEFTSTOP = -400.0;
    static constexpr double RIGHTSTOP = 12000.0;
    static constexpr float GROUND = 328.0f;
    static constexpr float ZOOM_MAX = CalendarScenery::ZOOM_MAX;
    static constexpr float ZOOM_MIN = CalendarScenery::ZOOM_MIN;
    static constexpr float ZOOM_WIDTH = CalendarScenery::ZOOM_WIDTH;
    static constexpr float INTRO_START_X = 10500.0f;
    static constexpr double DRIVE_SECONDS = 1.5;
    static constexpr const char* MUSIC = "Timline_ master_2";
    static constexpr const char* INTRO_VO = "intro_vinjett_2";
    static constexpr const char* NIGHT_VO = "VO_tidslinjen";

    explicit AndroidCalendarState(const GameServices& services, CalendarLayout layout = {});
    ~AndroidCalendarState() override;

    bool loadAssets() override;
    void initialize() override;
    void show() override;
    void hide() override;
    void update(double timeDelta) override;

    float zoom() const;
    // Sets the target, within ZOOM_MIN..ZOOM_MAX; the zoom step follows it.
    void setZoom(float value);

    // "calendar": the road's state as name=value lines.
    static void addReadOuts(ReadOuts& readOuts);
    std::vector<std::string> readOut() const;

    const CalendarRoad::Positions& houseX() const { return _houseX; }
    float signLine() const { return _signLine; }
    Van& van() { return *_van; }
    HouseInfo& houseInfo() { return *_houseInfo; }
    bool isDay() const;
    bool isNightTime() const;
    bool isPlayingIntro() const { return _isPlayingIntro; }
    int nearestLevel() const { return _nearestLevel; }
    float treeX() const;

    // Night turns: dusk over 5 s, instant night, dawn over 5 s.
    void goodNight();
    void setNight();
    void goodMorning();

protected:
    void onDestroy() override;
    CalendarNight& night() const { return *_night; }

private:
    void buildRoad();
    void roadStep();
    // Leaves out of the frame what the strips hide of the skies and the night.
    void clipHidden();
    void startTimeline();
    void startIntro();
    void onIntroComplete(bool closePressed);
    void playMusic();
    void showNearestHouseInfo(double p);
    void setCameraPosition(float p);
    void leave(const char* screen);
    void onHouseTriggered(platform::DisplayObject* button);
    void onHouseInfoTriggered();
    void chooseHouse(int level);
    void addHouseInteractions();
    void removeHouseInteractions();

    const CalendarLayout _layout;
    std::unique_ptr<CalendarDays> _days;
    std::unique_ptr<CalendarScenery> _scenery;
    std::unique_ptr<CalendarNight> _night;
    std::unique_ptr<CalendarIntro> _intro;
    std::unique_ptr<CalendarGifts> _gifts;
    std::unique_ptr<CalendarHouses> _houses;
    std::unique_ptr<SteerArrows> _arrows;
    std::shared_ptr<platform::Sprite> _roadContainer;
    std::shared_ptr<Van> _van;
    std::shared_ptr<HouseInfo> _houseInfo;
    std::shared_ptr<CalendarVanLights> _vanLights;
    std::shared_ptr<platform::Sprite> _buttonLayer;
    std::unique_ptr<CalendarVoiceOver> _voice;
    std::unique_ptr<CalendarExits> _exits;
    std::unique_ptr<TouchSteering> _touchSteering;

    CalendarRoad::Positions _houseX{};
    float _signLine = 0.0f;
    bool _isPlayingIntro = false;
    bool _isLowSpec = false;
    int _nearestLevel = 0;
    int _distanceToNearestLevel = 0;
    double _prevBusPosX = 0.0;
    double _speed = 0.0;

    // The night's zoom-out tween: a key of the screen's own, so that dawn can stop it alone.
    char _zoomKey = 0;
    platform::ConnectionGroup _houseConnections;
    platform::ConnectionGroup _introConnections;
    platform::ConnectionGroup _connections;
};
