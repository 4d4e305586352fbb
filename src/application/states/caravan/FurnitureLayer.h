#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/GameServices.h"
#include "application/states/caravan/ImageExtended.h"
#include "application/states/caravan/PlacementRecord.h"

class AssetStore;
class GameConstants;
class SoundHandler;
struct FurnitureData;
namespace platform {
class Texture;
}

// The base of the room's five placement layers: the items of one kind, in the order they were added, a marker
// where a dragged item will land, records, and the game's fade-away, hide, show and entry animation. The item
// list decides the records and look-ups; the children decide what is drawn.
class FurnitureLayer : public platform::Sprite {
public:
    // Layer index of each placement type name.
    static constexpr int FLOOR = 0;
    static constexpr int WINDOW = 1;
    static constexpr int WALL = 2;
    static constexpr int STICKER = 2;
    static constexpr int ROOM = 3;
    static constexpr int CHARACTER = 3;
    static constexpr int CEILING = 4;
    static constexpr int NUM_LAYERS = 5;
    static std::optional<int> layerIndexOf(std::string_view type);

    static constexpr std::uint32_t TINT_COLOR = 0xA0DAFF;
    static constexpr std::uint32_t NO_COLOR = 0xFFFFFF;
    static constexpr float MARKER_ALPHA = 0.2f;
    static constexpr const char* REMOVE_SOUND = "husbilen_ta_bort_object";
    static constexpr const char* FURNITURE_ATLAS = "furniture";
    // Every entry animation starts this long after its delay.
    static constexpr double ENTRY_DELAY_S = 0.01;

    explicit FurnitureLayer(const GameServices& services);
    ~FurnitureLayer() override;

    // (x, y): the held image's bottom centre in room units.
    virtual void trackItem(double x, double y, ImageExtended& held);
    virtual nlohmann::json& aggregateItemArray(nlohmann::json& list);
    // The record has been checked (PlacementRecord::read). Throws std::invalid_argument when its picture is
    // missing; nothing is added then.
    virtual void reCreateItem(const PlacementRecord& record);

    // Game operations on the item a catalogue row names (the last one with its uid); nothing when there is none.
    void fadeAway(const FurnitureData& row, double delay);
    void hideNow(const FurnitureData& row);
    void showNow(const FurnitureData& row);
    void gameAnimateIn(const FurnitureData& row, double delay);

    ImageExtendedPtr findItemById(unsigned id) const;
    // The drag picture of a stash card, with this layer's marker; neither a child nor in the list.
    ImageExtendedPtr createCurrentImage(unsigned id, const std::string& type);
    virtual void dropItem(const ImageExtendedPtr& held);
    virtual void addCurrentItem(const ImageExtendedPtr& held);
    virtual void addNewItem(unsigned id, const std::string& type);

    void createMarker(const ImageExtended& item);
    void removeMarker();
    // Ends a drag with neither a drop nor a placing: no marker and no tint stay. A placed item (still in the
    // list, its place already put back by the caller) returns among the children at `index`.
    virtual void cancelItem(const ImageExtendedPtr& held, int index);
    virtual void removeAll();

    const std::vector<ImageExtendedPtr>& itemList() const { return _itemList; }
    const ImageExtendedPtr& marker() const { return _marker; }

protected:
    virtual void randomPosition(ImageExtended& item);
    virtual void gameAnimateInTween(const ImageExtendedPtr& item, double delay);
    static void gameAnimateInTweenStart(ImageExtended& item);
    // Options of an entry animation's sequence: bound to the item, which is back at its resting place at the end.
    static platform::SequenceOptions restingSequence(const ImageExtendedPtr& item);
    // The step that starts an entry animation once its delay is over.
    static platform::Tween startStep(const ImageExtendedPtr& item);
    // The end of a drag of a placed item: back on top at the marker (true), or out of the list when it was let go
    // outside the room.
    bool putBackOrRemove(const ImageExtendedPtr& held);
    // x, y, both scales from the marker, when there is one.
    void placeAtMarker(ImageExtended& item) const;
    // min + floor(r * (max - min + 1)), held to max: a span that is not whole, or empty (an item taller than its
    // span), never puts the item past its lower or right bound.
    double randomRange(double min, double max);
    // Throws std::invalid_argument "Texture cannot be null" when the picture is missing.
    virtual std::shared_ptr<platform::Texture> getTexture(unsigned id, const std::string& type = {});
    std::shared_ptr<platform::Texture> atlasTexture(const std::string& name) const;
    ImageExtendedPtr makeItem(unsigned id, const std::string& type);
    void addItemToRoom(const ImageExtendedPtr& item);
    virtual void removeItemFromRoomList(const ImageExtendedPtr& item);
    bool inList(const ImageExtended* item) const;
    // The marker held to this layer's bounds: x within [left, right], then y within [top + h, bottom].
    void clampMarker(double x, double y, double left, double right, double top, double bottom);
    const FurnitureData* row(unsigned uid) const;

    GameServices _services;
    AssetStore* _assetStore;
    GameConstants* _gameConstants;
    SoundHandler* _soundHandler;
    ImageExtendedPtr _marker;
    std::vector<ImageExtendedPtr> _itemList;
};
