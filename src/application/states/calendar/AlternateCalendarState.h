#pragma once

#include <memory>

#include "application/states/calendar/AndroidCalendarState.h"

class CalendarVanLights;
class NightLights;
namespace platform {
class Image;
}

// The calendar with a night that lets light through: the overlay is black except where the van's headlight and
// the Christmas tree are drawn into it. The tree stands lower and over the van lights, the gifts button on the
// sign line. Never registered by the game itself.
class AlternateCalendarState final : public AndroidCalendarState {
public:
    static constexpr const char* STATENAME = "CalendarState";
    static constexpr float TREE_Y = 55.0f;
    static constexpr float COVER_SCALE = 2.0f;
    static constexpr const char* HEADLIGHT = "headlight";
    static constexpr const char* COVER = "cover";

    explicit AlternateCalendarState(const GameServices& services);
    ~AlternateCalendarState() override;

    void goodNight() override;
    void setNight() override;
    void goodMorning() override;

    const std::shared_ptr<NightLights>& nightLights() const { return _lights; }
    const std::shared_ptr<CalendarVanLights>& headlight() const { return _headlight; }
    const std::shared_ptr<platform::Image>& cover() const { return _cover; }

protected:
    void onDestroy() override;
    void createNightOverlay() override;
    void insertNightOverlay(float alpha) override;
    float treeY() const override { return TREE_Y; }
    bool treeAboveVanLights() const override { return true; }
    float giftsButtonY() const override { return _signLine; }
    void insertGiftsScene() override;
    void followNight() override;
    void introFrame() override;
    void beforeGiftsUpdate() override;
    void steerArrowRule(int s) override;

private:
    std::shared_ptr<NightLights> _lights;
    std::shared_ptr<CalendarVanLights> _headlight;
    std::shared_ptr<platform::Image> _cover;
};
