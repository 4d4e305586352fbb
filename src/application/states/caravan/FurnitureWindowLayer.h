#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

#include "application/states/caravan/FurnitureLayer.h"

namespace platform {
class Image;
class Quad;
}  // namespace platform

// Layer 1: the windows on the back wall. Behind each window's glass the layer shows its own copy of the room's
// sky through one mask rectangle per window. Two windows never overlap: placing one fades out and removes every
// older window whose glass it covers, earliest first, and asks the owner to save after each.
class FurnitureWindowLayer final : public FurnitureLayer {
public:
    static constexpr double LEFT = 97.0;
    static constexpr double RIGHT = 653.0;
    static constexpr double TOP = 110.0;
    static constexpr double BOTTOM = 349.0;
    // A tapped window's bottom lies no lower than this; a dragged one may go down to BOTTOM.
    static constexpr double TAPPED_BOTTOM = 329.0;
    static constexpr std::uint32_t CONFLICT_COLOR = 0xFF0000;
    static constexpr double REMOVE_FADE_S = 0.2;
    static constexpr float PARKED = -1000.0f;

    // The sky copy's place and texture name, as the room's own sky.
    FurnitureWindowLayer(const GameServices& services, float skyX, float skyY, const std::string& skyTexture);

    void reCreateItem(const PlacementRecord& record) override;
    void trackItem(double x, double y, ImageExtended& held) override;
    void dropItem(const ImageExtendedPtr& held) override;
    void addCurrentItem(const ImageExtendedPtr& held) override;
    void addNewItem(unsigned id, const std::string& type) override;
    void removeAll() override;
    // A lifted window takes its own mask back; a stash picture's mask goes.
    void cancelItem(const ImageExtendedPtr& held, int index) override;

    // A new mask of the window's glass size, parked, in the mask container; it becomes the current mask.
    void createMask(unsigned id);
    void setCurrentMask(const ImageExtendedPtr& window);
    // Also clears every conflict tint: a cancelled drag leaves no window red.
    void removeCurrentMask();
    // The window 24 at (427, 278) when the layer has no window; then saveSignal.
    void addAndSaveDefaultWindow();

    platform::Signal<> saveSignal;

    const std::vector<std::shared_ptr<platform::Quad>>& skyMaskList() const { return _skyMaskList; }
    const std::shared_ptr<platform::Quad>& currentMask() const { return _currentMask; }
    const std::shared_ptr<platform::Sprite>& maskContainer() const { return _maskContainer; }
    const std::shared_ptr<platform::Image>& sky() const { return _sky; }
    // Whether the window is fading out for an overlap.
    bool isBeingRemoved(const ImageExtended* window) const { return _removing.count(window) != 0; }

    // Glass rectangle of a window id in room units (x, y inside the picture).
    static platform::Rectangle glassOf(unsigned id);
    // The mask rectangle of a window of that id, size and bottom centre.
    static platform::Rectangle glassPlace(unsigned id, double x, double y, double w, double h);
    // Positive-area overlap: edges that only touch do not overlap.
    static bool overlaps(const platform::Rectangle& a, const platform::Rectangle& b);

protected:
    void randomPosition(ImageExtended& item) override;
    std::shared_ptr<platform::Texture> getTexture(unsigned id, const std::string& type) override;
    void removeItemFromRoomList(const ImageExtendedPtr& item) override;

private:
    void moveMaskTo(platform::Quad& mask, ImageExtended& window) const;
    void untintAll();
    int indexOf(const ImageExtended* window) const;
    // Removes, one at a time, each window in play whose glass overlaps this mask.
    void removeOverlaps(const std::shared_ptr<platform::Quad>& mask);
    void finishRemoval(const std::shared_ptr<ImageExtended>& window, const std::shared_ptr<platform::Quad>& mask);

    std::shared_ptr<platform::Image> _sky;
    std::shared_ptr<platform::Sprite> _maskContainer;
    std::vector<std::shared_ptr<platform::Quad>> _skyMaskList;
    std::shared_ptr<platform::Quad> _currentMask;
    std::set<const ImageExtended*> _removing;
};
