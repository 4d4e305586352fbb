/*
 * Declares a screen state that moves its room between two placements, one zoomed out and one at
 * full scale. Each placement is a position plus a scale, and the same tween helper takes either as
 * its target. The strip moves through a helper of its own, and both helpers take start and end
 * callbacks so that steps can be chained. The screen's objects are held by shared pointer, so
 * forward declarations are enough here; code that creates them or calls into them needs their full
 * headers.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "application/states/AbstractState.h"

class CameraSaveFailMessage;
class CaravanRoom;
class CaravanStateOverlay;
class CleanAllBtn;
class ReadOuts;
class StashMenu;
class VOProgress;
namespace platform {
class Button;
class Image;
class MovieClip;
class Quad;
class Texture;
}  // namespace platform
namespace screenkit {
class ScreenFiles;
}

// The caravan: the player's room in its frame, zoomed in to be furnished, the stash strip along the bottom,
// the roads to the calendar and the dress-up screen, the postcard camera and the hold-to-clear button.
class CaravanState final : public AbstractState {
public:
    static constexpr const char* STATENAME = "CaravanState";
    // A scale factor, not a percentage: a length of 1000 units in the room covers 856 on screen
    // when zoomed out.
    static constexpr double ZOOM_OUT_VALUE = 0.856;
    static constexpr double ROOM_OFFSET_Y = 41.0;

    explicit CaravanState(const GameServices& services);

    bool loadAssets() override;
    void initialize() override;
    void show() override;
    void hide() override;

    // Hands out a reference to the member itself, which is null until a room is assigned. Copy the
    // pointer to keep the room alive beyond this state.
    const std::shared_ptr<CaravanRoom>& room() const { return _room; }
    const std::shared_ptr<StashMenu>& stash() const { return _stash; }

    // "room", "caravan" and "stash": the room's records, the screen's state and the strip's entries.
    static void addReadOuts(ReadOuts& readOuts);

private:
    // Keep the field order: zoomedOut() fills the struct by position, so swapping fields would
    // silently mix up scale and coordinates.
    struct Place {
        double x, y, scale;
    };
    // Built afresh on each call from the stored offsets; while these still hold their initial
    // zeros, the result is {0, 0, 0.856}.
    Place zoomedOut() const { return {_zoomOutX, _zoomOutY, ZOOM_OUT_VALUE}; }
    Place fullScale() const;
    void queueFiles(screenkit::ScreenFiles& queue) const;
    void buildButtons();
    std::shared_ptr<platform::Button> makeButton(const std::string& name, std::shared_ptr<platform::Texture> up,
                                                 std::shared_ptr<platform::Texture> down);
    void buildVOProgress();
    void onUpdateZoom();
    // Tweens the room and the strip; the room's tween starts `onStart` and ends with `onComplete`.
    void zoomRoom(const Place& to, double delay, double seconds, std::function<void()> onStart,
                  std::function<void()> onComplete);
    // Both callbacks default to empty, and calling an empty std::function throws
    // std::bad_function_call, so test them before use.
    void moveStrip(bool intoView, double delay, double seconds, std::function<void()> onStart = {},
                   std::function<void()> onComplete = {});
    void enabledEverything(bool on, bool cameraOn);
    void zoomInOnShowHandler();
    void leaveTo(const std::string& state);
    void notifyShowTrash(bool visible, double x);
    void notifyClickedCleanAllBtn(const std::string& state, double progress);
    void zoomOutToClean();
    void cameraClicked();
    void takePicture();
    void zoomInAfterPicture();
    void removeTakenPicture();
    void dropPostcard();
    void showSaveFailMessage();
    std::vector<std::string> readOut() const;
    std::vector<std::string> stashReadOut() const;
    void onDestroy() override;

    bool _hasVO = false;
    bool _leaving = false;
    bool _night = false;
    std::shared_ptr<platform::Image> _sky;
    std::shared_ptr<CaravanRoom> _room;
    std::shared_ptr<platform::Image> _frame;
    std::shared_ptr<StashMenu> _stash;
    std::shared_ptr<platform::Sprite> _interactive;
    std::shared_ptr<platform::MovieClip> _trash;
    std::shared_ptr<platform::Button> _btnTimeline, _btnAvatar, _btnCamera;
    std::shared_ptr<CleanAllBtn> _cleanAll;
    std::shared_ptr<CaravanStateOverlay> _overlay;
    std::shared_ptr<VOProgress> _voProgress;
    std::shared_ptr<platform::Image> _postcard;
    std::shared_ptr<CameraSaveFailMessage> _saveFailMessage;
    double _fullWidth = 0.0, _fullHeight = 0.0;
    double _zoomOutX = 0.0, _zoomOutY = 0.0;
    double _loadMs = 0.0;
    // Starts as "out", so a new state counts as zoomed out before any tween has run.
    std::string _zoomState = "out";
    // The connections come last because members are destroyed in reverse order: they go before the
    // pointers to the room, strip and buttons declared above.
    platform::ConnectionGroup _connections;
    platform::ScopedConnection _saveFail;
    platform::ScopedConnection _voEnd;
};
