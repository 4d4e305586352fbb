/*
 * Sets up a room that takes no touches and lies under a black dim, and moves the asked-about
 * furniture in and out. The deck's furniture rows are kept in deck order; the fade, show and hide
 * methods look them up there and hand each to the layer of its type. The dim is driven either by
 * tweens started here or by a caller through setRoomOverlayAlpha, which ends those tweens first.
 * The rows are pointers into the game constants, which must therefore outlive the room.
 */
#include "application/states/game/GameRoom.h"

#include <algorithm>

#include "platform/core/Trace.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/FurnitureData.h"
#include "application/data/GameConstants.h"
#include "application/states/caravan/FurnitureLayer.h"
#include "application/states/caravan/MaterialFloorLayer.h"
#include "application/states/caravan/MaterialWallsLayer.h"

namespace {
constexpr double OVERLAY_FADE_S = 0.5;
constexpr double FADE_AWAY_STEP_S = 0.25;
constexpr double LIFT_DELAY_S = 0.05;
constexpr double LIFT_HOLD_S = 0.9;
}  // namespace

GameRoom::GameRoom(const GameServices& services, unsigned level) : Room(services) {
    _materialFloor->setUp(level);
    // The same material id goes in three times, once for each wall.
    _materialWalls->setUp({level, level, level});
    for (const auto& layer : _furnitureLayerList) layer->setTouchable(false);
    setTouchable(false);
    _roomOverlay = std::make_shared<platform::Quad>(OVERLAY_WIDTH, OVERLAY_HEIGHT, 0x000000);
    _roomOverlay->setName("roomOverlay");
    _roomOverlay->setTouchable(false);
    _roomOverlay->setAlpha(ROOM_OVERLAY_ALPHA_VALUE);
    // Added after the layers that Room has already made, so that it lies over them.
    addChild(_roomOverlay);
    // The dim fades with every zoom and answer: the room is kept without it, the dim drawn over.
    drawOverCache(*_roomOverlay);
}

void GameRoom::setMemoryCardTripletDataList(const std::vector<MemoryCardTripletData>& deck) {
    for (const MemoryCardTripletData& question : deck) {
        if (question.type != MemoryCardTripletData::FURNITURE) continue;
        // A uid without a catalogue row is left out, so the list can be shorter than the number of
        // furniture questions.
        if (const FurnitureData* row = _gameConstants->furnitureByUid(static_cast<int>(question.correctId())))
            _itemsToRemember.push_back(row);
    }
}

namespace {
// The layer a row's type names; nullptr for a type no layer takes.
FurnitureLayer* layerOf(const Room& room, const FurnitureData& row) {
    // Callers must check the result: a row without a layer is passed over and the other rows carry
    // on.
    const std::optional<int> index = FurnitureLayer::layerIndexOf(row.type);
    return index ? &room.layer(*index) : nullptr;
}
}  // namespace

void GameRoom::fadeAwayItemsToRemember() {
    // Last question first, so the stacked items of the second group go before the items they stand on.
    const std::size_t count = _itemsToRemember.size();
    // Delays grow by 0.25 s an item: with eight items the last question's fades after 0.25 s and
    // the first question's after 2 s.
    for (std::size_t k = 0; k < count; ++k) {
        const FurnitureData& row = *_itemsToRemember[count - 1 - k];
        if (FurnitureLayer* layer = layerOf(*this, row))
            layer->fadeAway(row, static_cast<double>(k + 1) * FADE_AWAY_STEP_S);
    }
}

// Looks only among the deck's items, so the room's other furniture cannot be brought in through
// here. An unknown uid is traced and changes nothing.
void GameRoom::showFurniture(unsigned uid, double delay) {
    const auto found =
        std::find_if(_itemsToRemember.rbegin(), _itemsToRemember.rend(),
                     [uid](const FurnitureData* row) { return row->libraryUID == static_cast<int>(uid); });
    if (found == _itemsToRemember.rend()) {
        platform::traceValues("GameRoom: no item to remember with uid", uid);
        return;
    }
    if (FurnitureLayer* layer = layerOf(*this, **found)) layer->gameAnimateIn(**found, delay);
}

// Works at once, without a fade, because a replay calls it just before the room zooms in again.
void GameRoom::hideAllFurniture() {
    for (const FurnitureData* row : _itemsToRemember)
        if (FurnitureLayer* layer = layerOf(*this, *row)) layer->hideNow(*row);
}

void GameRoom::showAllFurnitures() {
    for (const FurnitureData* row : _itemsToRemember)
        if (FurnitureLayer* layer = layerOf(*this, *row)) layer->showNow(*row);
}

void GameRoom::overlayTo(float alpha, double delay) {
    platform::TweenOptions options;
    options.delay = delay;
    options.ease = platform::Ease::Linear;
    _services.tweens.to(_roomOverlay, OVERLAY_FADE_S, {platform::tweens::alpha(_roomOverlay, alpha)},
                        std::move(options));
}

void GameRoom::showRoomOverlay() { overlayTo(ROOM_OVERLAY_ALPHA_VALUE, 0.0); }
void GameRoom::hideRoomOverlay() { overlayTo(0.0f, 0.0); }

// Clears the dim for a moment and ends at its resting strength, 0.05 + 0.5 + 0.9 + 0.5 = 1.95 s in
// all.
void GameRoom::hideAndShowRoomOverlay() {
    const float from = 0.0f;
    std::vector<platform::Tween> steps;
    steps.push_back(platform::Tween::wait(LIFT_DELAY_S));
    steps.emplace_back(nullptr, OVERLAY_FADE_S,
                       std::vector<platform::TweenProperty>{platform::tweens::alpha(_roomOverlay, from)},
                       platform::TweenOptions{.ease = platform::Ease::Linear});
    steps.push_back(platform::Tween::wait(LIFT_HOLD_S));
    steps.emplace_back(
        nullptr, OVERLAY_FADE_S,
        std::vector<platform::TweenProperty>{platform::tweens::alpha(_roomOverlay, ROOM_OVERLAY_ALPHA_VALUE)},
        platform::TweenOptions{.ease = platform::Ease::Linear});
    _services.tweens.sequence(_roomOverlay, std::move(steps));
}

void GameRoom::setRoomOverlayAlpha(float alpha) {
    // The zoom drives the overlay now: its own fade must not fight it.
    _services.tweens.killTweensOf(_roomOverlay.get());
    _roomOverlay->setAlpha(alpha);
    // The comparison is exact, so the caller has to arrive at 0 itself, as the zoom's (1 - 1) *
    // 0.25 does. A nearly clear dim is still drawn.
    _roomOverlay->setVisible(alpha != 0.0f);
}

void GameRoom::destroy() {
    // Needed before the overlay is touched: once the room counts as destroyed, a further call must
    // not dispose the overlay again.
    if (isDestroyed()) return;
    // Ends the overlay's fades with its own life.
    _roomOverlay->dispose();
    Room::destroy();
}
