/*
 * Handles two kinds of drag in the caravan: placed items picked up by touch, and new pictures
 * coming from the stash strip. Both move a picture into the interactive layer, let the matching
 * furniture or material layer track it, and end by handing it to that layer or cancelling. The two
 * drags share the offset fields, which turn a finger position into a picture position. Completed
 * changes end in saveToDisk, which collects the furniture layers, the floor and the walls into one
 * list. The interactive container must be set before touches or picks have an effect.
 */
#include "application/states/caravan/CaravanRoom.h"

#include <stdexcept>

#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/UserData.h"
#include "application/states/caravan/FurnitureLayer.h"
#include "application/states/caravan/FurnitureRoomLayer.h"
#include "application/states/caravan/FurnitureWindowLayer.h"
#include "application/states/caravan/MaterialFloorLayer.h"
#include "application/states/caravan/MaterialWallsLayer.h"
#include "application/states/character/Character.h"

namespace {
bool isMaterial(const std::string& type) { return type == "FLOOR_MATERIAL" || type == "WALL_MATERIAL"; }
}  // namespace

CaravanRoom::CaravanRoom(const GameServices& services) : Room(services) {
    const std::array<int, 3> walls = _userData->currentWallIdList();
    _materialFloor->setUp(static_cast<unsigned>(_userData->currentFloorId()));
    _materialWalls->setUp(
        {static_cast<unsigned>(walls[0]), static_cast<unsigned>(walls[1]), static_cast<unsigned>(walls[2])});
    _trashBand = {0.0f, static_cast<float>(_services.stage.stageHeight() - TRASH_BAND_HEIGHT),
                  static_cast<float>(_services.stage.stageWidth()), static_cast<float>(TRASH_BAND_HEIGHT)};
    // Lets the window layer ask for a save of the whole room, not just of its own items.
    windowLayer().saveSignal.add([this] { saveToDisk(); });
    // The room takes no touches until setEnabled(true).
    setTouchable(false);
}

CaravanRoom::~CaravanRoom() = default;

void CaravanRoom::setEnabled(bool on) {
    if (isDestroyed()) return;
    _enabled = on;
    setTouchable(on);
    if (on) {
        // Enabling twice must not add a second handler, or one touch would be handled twice.
        if (!_touchListening.connected())
            _touchListening = onTouch.add([this](platform::TouchEvent& e) { touchHandler(e); });
        if (character()) character()->animateMood();
        // The stage's bottom band, measured from wherever the full-scale room stands.
        const double stageHeight = _services.stage.stageHeight();
        // With the room at (-50, -30) on a stage 640 high, the band starts at x 50 and y 640 - 40
        // + 30 = 630 in the room's space. It has to be taken again if the room moves, which is why
        // each enabling recomputes it.
        _trashBand = {-x(), static_cast<float>(stageHeight - TRASH_BAND_HEIGHT - y()),
                      static_cast<float>(_services.stage.stageWidth()), static_cast<float>(TRASH_BAND_HEIGHT)};
    } else {
        _touchListening.disconnect();
        if (character()) character()->pauseMood();
        if (_lifted) putBackItem();
    }
}

void CaravanRoom::setFloorAndWalls(unsigned id) {
    _materialFloor->setFloor(id);
    _materialWalls->setAllWalls(id);
}

platform::Point CaravanRoom::fingerIn(const platform::Touch& touch, const platform::TouchEvent& event) const {
    return event.getLocation(touch, _interactive ? static_cast<const platform::DisplayObject&>(*_interactive)
                                                 : static_cast<const platform::DisplayObject&>(*this));
}

// Follows one finger at a time: a touch that begins while an item is lifted is skipped, and later
// phases count only for the id that lifted it.
void CaravanRoom::touchHandler(platform::TouchEvent& event) {
    if (!_enabled || !_interactive) return;
    for (const platform::Touch& touch : event.touches) {
        if (!touch.isTouching(this)) continue;
        if (touch.phase == platform::TouchPhase::Began) {
            if (_lifted) continue;
            auto* picture = dynamic_cast<ImageExtended*>(touch.target);
            if (!picture) continue;
            const std::optional<int> index = FurnitureLayer::layerIndexOf(picture->type);
            if (!index) continue;
            const auto& items = layer(*index).itemList();
            // The touch gives a raw pointer; the search finds the shared one that owns the item
            // and leaves out pictures that are not in the layer's list.
            auto found = std::find_if(items.begin(), items.end(),
                                      [picture](const ImageExtendedPtr& item) { return item.get() == picture; });
            if (found == items.end()) continue;
            _touchId = touch.id;
            liftItem(*found, fingerIn(touch, event));
        } else if (_lifted && touch.id == _touchId) {
            if (touch.phase == platform::TouchPhase::Moved) {
                moveItem(fingerIn(touch, event));
            } else if (touch.phase == platform::TouchPhase::Ended) {
                // A touch the system cancels is no decision by the player, so the item returns
                // instead of being dropped.
                if (touch.cancelled)
                    putBackItem();
                else
                    releaseItem();
            }
            // Dropping or putting back dispatches signals, and a listener may destroy the room, so
            // the loop checks before it uses the members again.
            if (isDestroyed()) return;
        }
    }
}

// Moves a placed item from its layer to the interactive layer. The type must belong to a furniture
// layer, which touchHandler has checked; the index is dereferenced here without a test.
void CaravanRoom::liftItem(const ImageExtendedPtr& item, platform::Point finger) {
    const int index = *FurnitureLayer::layerIndexOf(item->type);
    FurnitureLayer& itemLayer = layer(index);
    // A pop or a fall still running ends at its resting place, whatever layer it is in.
    if (index == FurnitureLayer::ROOM)
        roomLayer().killTweens();
    else
        item->endTweens(_services.tweens);
    _lifted = item;
    // Must be recorded before removeFromParent, since the child index is lost once the item leaves
    // its layer.
    _liftedPlace = {index,
                    itemLayer.getChildIndex(item.get()),
                    item->placeX(),
                    item->placeY(),
                    item->placeScale(),
                    item->scaleY(),
                    item->yPos,
                    item->zPos};
    item->removeFromParent();
    _interactive->addChild(item);
    itemLayer.createMarker(*item);
    if (index == FurnitureLayer::WINDOW) windowLayer().setCurrentMask(item);
    if (index == FurnitureLayer::ROOM) roomLayer().setItemsAboveCurrentItem(*item);
    // Keeps the point where the item was grabbed. A finger at (100, 200) on an item at (90, 180)
    // gives offsets 10 and 20 + 25 = 45, so the first move without travel puts it at (90, 155), 25
    // above its old place.
    _offsetX = finger.x - item->placeX();
    _offsetY = finger.y - item->placeY() + LIFT;
    item->isOutside = true;
}

void CaravanRoom::moveItem(platform::Point finger) {
    ImageExtended& item = *_lifted;
    const double px = finger.x - _offsetX, py = finger.y - _offsetY;
    item.placeX(px);
    item.placeY(py);
    // The character can never be marked for the trash; for other items, touching the band with any
    // part of their bounds is enough. isOutside false is what marks an item as over the trash.
    if (item.type != "CHARACTER") {
        const bool overTrash = !item.getBounds(_interactive.get()).intersection(_trashBand).isEmpty();
        item.isOutside = !overTrash;
        if (overTrash)
            showTrashIconSignal.dispatch(true, px + x());
        else
            showTrashIconSignal.dispatch(false, TRASH_HIDDEN_X);
    }
    layer(_liftedPlace.layer).trackItem(px, py, item);
}

void CaravanRoom::releaseItem() {
    // The member is emptied before the layer is called, so a save triggered during dropItem does
    // not treat the item as still held.
    ImageExtendedPtr item = std::move(_lifted);
    _lifted.reset();
    _touchId = -1;
    layer(_liftedPlace.layer).dropItem(item);
    // Takes the picture off the drag layer if dropItem has left it there.
    if (item->parent() == _interactive.get()) item->removeFromParent();
    showTrashIconSignal.dispatch(false, TRASH_HIDDEN_X);
    saveToDisk();
}

void CaravanRoom::placeAt(ImageExtended& item, const LiftedPlace& place) {
    item.placeX(place.x);
    item.placeY(place.y);
    item.placeScale(place.scale);
    item.setScaleY(place.scaleY);
    item.yPos = place.yPos;
    item.zPos = place.zPos;
}

// Restores the recorded place and stacking index. It does not save, because saves made during the
// lift already wrote the item at that place.
void CaravanRoom::putBackItem() {
    ImageExtendedPtr item = std::move(_lifted);
    _lifted.reset();
    _touchId = -1;
    placeAt(*item, _liftedPlace);
    item->isOutside = true;
    layer(_liftedPlace.layer).cancelItem(item, _liftedPlace.index);
    showTrashIconSignal.dispatch(false, TRASH_HIDDEN_X);
}

// Gives an empty string for a null item or for a type that is not held as a string.
std::string CaravanRoom::stashType(const ScrollMenu::ItemPtr& item) const {
    const auto* type = item ? std::get_if<std::string>(&item->type) : nullptr;
    return type ? *type : std::string();
}

void CaravanRoom::notifyPickFromStash(const ScrollMenu::ItemPtr& item, platform::Point point) {
    if (isDestroyed() || !_interactive || !item) return;
    // A picture left from an earlier drag never stays pending for this one.
    if (_stashImage) cancelStashImage();
    const std::string type = stashType(item);
    const unsigned id = static_cast<unsigned>(item->id);
    const std::optional<int> index = FurnitureLayer::layerIndexOf(type);
    try {
        if (type == "FLOOR_MATERIAL")
            _stashImage = _materialFloor->createCurrentImage(id, type);
        else if (type == "WALL_MATERIAL")
            _stashImage = _materialWalls->createCurrentImage(id, type);
        else if (index)
            _stashImage = layer(*index).createCurrentImage(id, type);
        else
            return;
    } catch (const std::invalid_argument& e) {
        // Creation may fail after a marker was set up, so the marker is removed and no drag
        // begins.
        platform::traceValues("CaravanRoom: no picture for", type, id, e.what());
        if (index) layer(*index).removeMarker();
        return;
    }
    if (type == "WINDOW") windowLayer().createMask(id);
    _stashType = type;
    _pending = false;
    _interactive->addChild(_stashImage);
    // A stash drag gets its points in stage units, so the offset is the room's position plus the
    // lift. A point at (300, 200) with the room at (-50, -30) puts the picture at (350, 205),
    // which is 25 above the finger's room position of 230.
    _offsetX = x();
    _offsetY = y() + LIFT;
    dragStashImage(point, false);
}

void CaravanRoom::notifyDragFromStash(platform::Point point, bool outside) {
    if (_stashImage && !_pending) dragStashImage(point, outside);
}

void CaravanRoom::dragStashImage(platform::Point stagePoint, bool outside) {
    ImageExtended& image = *_stashImage;
    const double px = stagePoint.x - _offsetX, py = stagePoint.y - _offsetY;
    image.placeX(px);
    image.placeY(py);
    image.isOutside = outside;
    if (_stashType == "FLOOR_MATERIAL")
        _materialFloor->trackItem(px, py);
    else if (_stashType == "WALL_MATERIAL")
        _materialWalls->trackItem(px, py);
    else
        layer(*FurnitureLayer::layerIndexOf(_stashType)).trackItem(px, py, image);
}

// Takes the picture off the screen but keeps it pending if it was dropped outside the strip and a
// select follows; notifySelectItemFromStash then places that same picture. Otherwise the drag is
// cancelled here.
void CaravanRoom::notifyDropItemFromStash(const ScrollMenu::ItemPtr&, platform::Point, bool selectFollows) {
    if (!_stashImage || _pending) return;
    _stashImage->removeFromParent();
    if (!_stashImage->isOutside || !selectFollows)
        cancelStashImage();
    else
        _pending = true;
}

void CaravanRoom::cancelStashImage() {
    if (_stashType == "FLOOR_MATERIAL")
        _materialFloor->cancelDrag();
    else if (_stashType == "WALL_MATERIAL")
        _materialWalls->cancelDrag();
    else
        layer(*FurnitureLayer::layerIndexOf(_stashType)).cancelItem(_stashImage, -1);
    forgetStashImage();
}

void CaravanRoom::forgetStashImage() {
    if (_stashImage) _stashImage->removeFromParent();
    _stashImage.reset();
    _stashType.clear();
    _pending = false;
}

void CaravanRoom::notifySelectItemFromStash(const ScrollMenu::ItemPtr& item) {
    if (isDestroyed() || !item) return;
    const std::string type = stashType(item);
    const unsigned id = static_cast<unsigned>(item->id);
    const std::optional<int> index = FurnitureLayer::layerIndexOf(type);
    if (!index && !isMaterial(type)) return;
    // A select that matches the pending picture by type and id finishes the drag where it was
    // dropped. Any other select, such as one without a drag, adds a new item through the layer.
    if (isPending() && _stashType == type && _stashImage->id == id) {
        if (type == "FLOOR_MATERIAL")
            _materialFloor->dropItem(_stashImage);
        else if (type == "WALL_MATERIAL")
            _materialWalls->dropItem(_stashImage);
        else
            layer(*index).addCurrentItem(_stashImage);
        // The layer owns the picture now. Emptying the pointer first keeps forgetStashImage from
        // removing it from its new parent.
        _stashImage.reset();
        forgetStashImage();
    } else {
        if (_stashImage) cancelStashImage();
        try {
            if (type == "FLOOR_MATERIAL")
                _materialFloor->setFloor(id);
            else if (type == "WALL_MATERIAL")
                _materialWalls->setAllWalls(id);
            else
                layer(*index).addNewItem(id, type);
        } catch (const std::invalid_argument& e) {
            platform::traceValues("CaravanRoom: cannot add", type, id, e.what());
            return;
        }
    }
    saveToDisk();
}

void CaravanRoom::saveToDisk() {
    if (isDestroyed()) return;
    // A lifted item is saved where it was lifted from, not where the finger holds it.
    std::optional<LiftedPlace> held;
    if (_lifted) {
        // Remembers the place under the finger so that it can be restored after the list is built;
        // the index is not used by placeAt.
        held = LiftedPlace{_liftedPlace.layer,    -1,
                           _lifted->placeX(),     _lifted->placeY(),
                           _lifted->placeScale(), _lifted->scaleY(),
                           _lifted->yPos,         _lifted->zPos};
        placeAt(*_lifted, _liftedPlace);
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& furnitureLayer : _furnitureLayerList) furnitureLayer->aggregateItemArray(list);
    // Without this the item would jump away from the finger whenever something saves during a
    // drag.
    if (_lifted && held) placeAt(*_lifted, *held);
    if (editormode > -1) platform::traceValues("CaravanRoom: layout", list.dump());
    _materialFloor->aggregateItemArray(list);
    _materialWalls->aggregateItemArray(list);
    _userData->saveCaravan(list, true);
    ++_saves;
}

void CaravanRoom::addAndSaveDefaultWindow() { windowLayer().addAndSaveDefaultWindow(); }

void CaravanRoom::removeAll() {
    if (isDestroyed()) return;
    // A lifted item hangs in the interactive layer, so it goes back to its own layer first and is
    // then removed with the rest.
    if (_lifted) putBackItem();
    if (_stashImage) cancelStashImage();
    for (const auto& furnitureLayer : _furnitureLayerList) furnitureLayer->removeAll();
    _materialFloor->removeAll();
    _materialWalls->removeAll();
    saveToDisk();
}
