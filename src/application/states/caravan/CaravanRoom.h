#pragma once

#include <memory>
#include <optional>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"

#include "application/components/scrollmenu/ScrollMenu.h"
#include "application/states/caravan/ImageExtended.h"
#include "application/states/caravan/Room.h"

// The caravan's editable room. Placed items are dragged with a finger, stacked, and thrown away over the
// stage's bottom band; the stash strip's pick, drag, drop and select add new ones. Every change is saved at
// once as the player's caravan list. Dragged pictures are drawn in the interactive layer, which the screen owns
// and keeps at the room's place, unscaled; the room is at full scale whenever it is enabled.
class CaravanRoom final : public Room {
public:
    // The anchor of a dragged picture floats this far above the finger.
    static constexpr double LIFT = 25.0;
    static constexpr double TRASH_BAND_HEIGHT = 40.0;
    static constexpr double TRASH_HIDDEN_X = -1000.0;

    // Also sets up the player's floor and walls; throws std::invalid_argument when a picture is missing.
    explicit CaravanRoom(const GameServices& services);
    ~CaravanRoom() override;

    bool enabled() const { return _enabled; }
    // Off while a placed item is lifted puts it back where it was lifted from.
    void setEnabled(bool on);
    const std::shared_ptr<platform::Sprite>& interactiveContainer() const { return _interactive; }
    void setInteractiveContainer(std::shared_ptr<platform::Sprite> container) { _interactive = std::move(container); }
    void setFloorAndWalls(unsigned id);

    void notifyPickFromStash(const ScrollMenu::ItemPtr& item, platform::Point point);
    void notifyDragFromStash(platform::Point point, bool outside = false);
    // A drop that no select follows cancels the drag.
    void notifyDropItemFromStash(const ScrollMenu::ItemPtr& item, platform::Point point, bool selectFollows);
    void notifySelectItemFromStash(const ScrollMenu::ItemPtr& item);

    void saveToDisk();
    void addAndSaveDefaultWindow();
    void removeAll();

    // (visible, stage x) of the trash marker.
    platform::Signal<bool, double> showTrashIconSignal;
    int editormode = -1;

    // In the interactive layer's space, taken when the room is enabled.
    const platform::Rectangle& trashBand() const { return _trashBand; }
    // The placed item a touch holds, or the stash picture between pick and select.
    const ImageExtendedPtr& liftedImage() const { return _lifted; }
    const ImageExtendedPtr& stashImage() const { return _stashImage; }
    bool isPending() const { return _stashImage && _pending; }
    int saves() const { return _saves; }

protected:
    void touchHandler(platform::TouchEvent& event);

private:
    // Where a lifted item was when the touch began.
    struct LiftedPlace {
        int layer = 0;
        int index = -1;
        double x = 0.0, y = 0.0, scale = 1.0;
        float scaleY = 1.0f;
        double yPos = 0.0, zPos = 0.0;
    };
    void liftItem(const ImageExtendedPtr& item, platform::Point finger);
    void moveItem(platform::Point finger);
    void releaseItem();
    void putBackItem();
    void placeAt(ImageExtended& item, const LiftedPlace& place);
    void dragStashImage(platform::Point stagePoint, bool outside);
    void cancelStashImage();
    void forgetStashImage();
    std::string stashType(const ScrollMenu::ItemPtr& item) const;
    platform::Point fingerIn(const platform::Touch& touch, const platform::TouchEvent& event) const;

    std::shared_ptr<platform::Sprite> _interactive;
    bool _enabled = false;
    platform::ScopedConnection _touchListening;
    int _touchId = -1;
    ImageExtendedPtr _lifted;
    LiftedPlace _liftedPlace;
    ImageExtendedPtr _stashImage;
    std::string _stashType;
    bool _pending = false;
    double _offsetX = 0.0, _offsetY = 0.0;
    platform::Rectangle _trashBand;
    int _saves = 0;
};
