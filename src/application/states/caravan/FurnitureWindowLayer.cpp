/*
 * Keeps a list of windows and a parallel list of mask rectangles, where the same index means the
 * same window, so additions and removals must change both together. The current mask belongs to
 * the window being handled and follows it while it is dragged. Once a window is placed, its mask
 * is tested against the others, and each conflict starts a fade whose end removes that window,
 * signals a save and looks for the next conflict. A set of fading windows keeps them out of
 * further tests while they are still listed.
 */
#include "application/states/caravan/FurnitureWindowLayer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Trace.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Quad.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/AssetSizes.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"

namespace {
constexpr unsigned DEFAULT_WINDOW = 24;
constexpr double DEFAULT_X = 427.0;
constexpr double DEFAULT_Y = 278.0;
}  // namespace

FurnitureWindowLayer::FurnitureWindowLayer(const GameServices& services, float skyX, float skyY,
                                           const std::string& skyTexture)
    : FurnitureLayer(services) {
    // The texture is checked first, so a wrong name fails with a message that names it, before any
    // child is added.
    if (!_assetStore->stateAssetsManager->hasTexture(skyTexture))
        throw std::invalid_argument("FurnitureWindowLayer: no sky texture " + skyTexture);
    _sky = std::make_shared<platform::Image>(_assetStore->stateAssetsManager->getTexture(skyTexture));
    _sky->setPosition(skyX, skyY);
    _sky->setTouchable(false);
    _sky->setName("windowSky");
    addChild(_sky);
    _maskContainer = std::make_shared<platform::Sprite>();
    _sky->setMask(_maskContainer);
}

platform::Rectangle FurnitureWindowLayer::glassOf(unsigned id) {
    const AssetSizes::Rect g = AssetSizes::windowGlass(static_cast<int>(id));
    return {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.w), static_cast<float>(g.h)};
}

// Turns a bottom-centre position into the glass's top-left corner. A window 200 by 150 at (427,
// 278) with its glass at (20, 15) gives 427 - 100 + 20 = 347 and 278 - 150 + 15 = 143.
platform::Rectangle FurnitureWindowLayer::glassPlace(unsigned id, double x, double y, double w, double h) {
    const platform::Rectangle g = glassOf(id);
    return {static_cast<float>(x - w / 2.0 + g.x), static_cast<float>(y - h + g.y), g.width, g.height};
}

bool FurnitureWindowLayer::overlaps(const platform::Rectangle& a, const platform::Rectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void FurnitureWindowLayer::moveMaskTo(platform::Quad& mask, ImageExtended& window) const {
    const platform::Rectangle place =
        glassPlace(window.id, window.placeX(), window.placeY(), window.width(), window.height());
    mask.setPosition(place.x, place.y);
}

// The mask joins the container but not _skyMaskList; the caller adds it there once its window is
// in the room. Until then the two lists still match, and the parked position keeps it away from
// the wall area.
void FurnitureWindowLayer::createMask(unsigned id) {
    const platform::Rectangle g = glassOf(id);
    auto mask = std::make_shared<platform::Quad>(g.width, g.height, 0x000000);
    mask->setTouchable(false);
    mask->setPosition(PARKED, PARKED);
    _maskContainer->addChild(mask);
    _currentMask = std::move(mask);
}

// Restores a window at its recorded place without testing for overlaps or signalling a save, so
// loading several records removes none of them.
void FurnitureWindowLayer::reCreateItem(const PlacementRecord& record) {
    ImageExtendedPtr window = makeItem(record.id, record.type);
    window->placeX(record.x);
    window->placeY(record.y);
    addItemToRoom(window);
    createMask(record.id);
    moveMaskTo(*_currentMask, *window);
    // The mask goes to the end of its list, so addItemToRoom() must have put the window at the end
    // of _itemList for the indexes to agree.
    _skyMaskList.push_back(_currentMask);
}

void FurnitureWindowLayer::randomPosition(ImageExtended& item) {
    const double w = item.width(), h = item.height();
    item.placeX(randomRange(LEFT + w / 2.0, RIGHT - w / 2.0));
    // A window 120 high gets a bottom y from 230 to 329.
    item.placeY(randomRange(TOP + h, TAPPED_BOTTOM));
}

std::shared_ptr<platform::Texture> FurnitureWindowLayer::getTexture(unsigned id, const std::string&) {
    return atlasTexture("window_" + std::to_string(id));
}

void FurnitureWindowLayer::trackItem(double x, double y, ImageExtended& held) {
    clampMarker(x, y, LEFT, RIGHT, TOP, BOTTOM);
    // The mask follows the held picture itself, while the conflict test below uses the marker,
    // which is clamped to the wall area.
    if (_currentMask) moveMaskTo(*_currentMask, held);
    // Tints are cleared and worked out again on every move, so a window turns back as soon as the
    // marker leaves it.
    untintAll();
    if (!_marker) return;
    // Warn where the window will land, which is where the removal will test.
    const platform::Rectangle landing =
        glassPlace(held.id, _marker->placeX(), _marker->placeY(), _marker->width(), _marker->height());
    for (std::size_t i = 0; i < _itemList.size(); ++i) {
        const auto& mask = _skyMaskList[i];
        // A window lifted from the room is still listed with its mask, and without this test it
        // would conflict with its own old place.
        if (mask == _currentMask || isBeingRemoved(_itemList[i].get())) continue;
        if (overlaps(mask->getBounds(_maskContainer.get()), landing)) _itemList[i]->setColor(CONFLICT_COLOR);
    }
}

void FurnitureWindowLayer::dropItem(const ImageExtendedPtr& held) {
    // The call must come first: when a window is thrown away, removeItemFromRoomList() clears
    // _currentMask, so there is no mask left to move and removeOverlaps() below returns at once on
    // null.
    if (putBackOrRemove(held) && _currentMask) moveMaskTo(*_currentMask, *held);
    removeMarker();
    untintAll();
    removeOverlaps(_currentMask);
}

void FurnitureWindowLayer::addCurrentItem(const ImageExtendedPtr& held) {
    placeAtMarker(*held);
    removeMarker();
    addItemToRoom(held);
    // A mask already made for the held picture is reused; making a second one would leave the
    // first in the container without a window.
    if (!_currentMask) createMask(held->id);
    moveMaskTo(*_currentMask, *held);
    _skyMaskList.push_back(_currentMask);
    untintAll();
    removeOverlaps(_currentMask);
}

void FurnitureWindowLayer::addNewItem(unsigned id, const std::string& type) {
    ImageExtendedPtr window = makeItem(id, type);
    randomPosition(*window);
    addItemToRoom(window);
    createMask(id);
    moveMaskTo(*_currentMask, *window);
    _skyMaskList.push_back(_currentMask);
    // The random spot may cover older windows; the new one stays and they go.
    removeOverlaps(_currentMask);
}

void FurnitureWindowLayer::removeOverlaps(const std::shared_ptr<platform::Quad>& mask) {
    if (!mask || mask->parent() != _maskContainer.get()) return;
    // A window that is itself being removed takes no other with it.
    const auto owner = std::find(_skyMaskList.begin(), _skyMaskList.end(), mask);
    if (owner != _skyMaskList.end() &&
        isBeingRemoved(_itemList[static_cast<std::size_t>(owner - _skyMaskList.begin())].get()))
        return;
    const platform::Rectangle bounds = mask->getBounds(_maskContainer.get());
    for (std::size_t i = 0; i < _itemList.size(); ++i) {
        const ImageExtendedPtr& window = _itemList[i];
        const auto& other = _skyMaskList[i];
        if (other == mask || isBeingRemoved(window.get())) continue;
        if (!overlaps(other->getBounds(_maskContainer.get()), bounds)) continue;
        // Out of play from now on: no touch, no second removal, no warning.
        _removing.insert(window.get());
        window->setTouchable(false);
        other->setVisible(false);
        std::weak_ptr<ImageExtended> weakWindow = window;
        // The mask may be dropped during the fade; the lock then yields null, and the chain stops
        // after this removal.
        std::weak_ptr<platform::Quad> weakMask = mask;
        platform::TweenOptions options;
        // The tween is the window's: it ends with the window, and removeAll() kills it.
        options.onComplete = [this, weakWindow, weakMask] {
            auto w = weakWindow.lock();
            if (w) finishRemoval(w, weakMask.lock());
        };
        _services.tweens.to(window.get(), REMOVE_FADE_S, {platform::tweens::alpha(window, 0.0f)}, std::move(options));
        return;
    }
}

void FurnitureWindowLayer::finishRemoval(const std::shared_ptr<ImageExtended>& window,
                                         const std::shared_ptr<platform::Quad>& mask) {
    _removing.erase(window.get());
    // The index is looked up again because the lists may have changed during the fade.
    const int index = indexOf(window.get());
    if (index < 0) return;
    window->removeFromParent();
    _skyMaskList[static_cast<std::size_t>(index)]->removeFromParent();
    _itemList.erase(_itemList.begin() + index);
    _skyMaskList.erase(_skyMaskList.begin() + index);
    // Both lists are back in step before the signal, so a listener that reads them finds the
    // removed window gone. The next overlap is looked for only afterwards.
    saveSignal.dispatch();
    removeOverlaps(mask);
}

void FurnitureWindowLayer::removeItemFromRoomList(const ImageExtendedPtr& item) {
    const int index = indexOf(item.get());
    if (index < 0) return;
    // Thrown away now, a window's fade must not finish its removal a second time.
    _services.tweens.killTweensOf(item.get());
    _removing.erase(item.get());
    _skyMaskList[static_cast<std::size_t>(index)]->removeFromParent();
    _itemList.erase(_itemList.begin() + index);
    _skyMaskList.erase(_skyMaskList.begin() + index);
    // The thrown window's mask must not stay current, or a later addCurrentItem() would reuse it
    // for another window.
    removeCurrentMask();
    _soundHandler->playSound(REMOVE_SOUND);
}

// Makes a listed window's own mask the current one, for when that window is lifted. An unknown
// window leaves the current mask as it was.
void FurnitureWindowLayer::setCurrentMask(const ImageExtendedPtr& window) {
    const int index = indexOf(window.get());
    if (index < 0) {
        platform::trace("ERROR! Can't find index");
        return;
    }
    _currentMask = _skyMaskList[static_cast<std::size_t>(index)];
}

void FurnitureWindowLayer::removeCurrentMask() {
    if (_currentMask) _currentMask->removeFromParent();
    _currentMask.reset();
    untintAll();
}

void FurnitureWindowLayer::removeAll() {
    if (_itemList.size() != _skyMaskList.size()) platform::trace("VARNING! RoomWindow item vs mash length");
    for (const ImageExtendedPtr& window : _itemList) {
        // A fading window would finish its removal in the emptied layer.
        _services.tweens.killTweensOf(window.get());
        window->removeFromParent();
    }
    // Empties the whole container rather than going through the list, because the mask of a
    // picture not yet placed is a child here without being listed. The sky and the container stay,
    // so the layer can be filled again.
    _maskContainer->removeChildren();
    _itemList.clear();
    _skyMaskList.clear();
    _currentMask.reset();
    _removing.clear();
}

void FurnitureWindowLayer::cancelItem(const ImageExtendedPtr& held, int index) {
    if (held && indexOf(held.get()) >= 0) {
        FurnitureLayer::cancelItem(held, index);
        // The mask is moved after the base class has handled the held window, so it takes the
        // position the window has then.
        if (_currentMask) moveMaskTo(*_currentMask, *held);
        // Only the reference is dropped: the mask still belongs to the listed window and must stay
        // in the container.
        _currentMask.reset();
        untintAll();
    } else {
        removeMarker();
        removeCurrentMask();
    }
}

void FurnitureWindowLayer::addAndSaveDefaultWindow() {
    // A window that is fading out is still listed, so it also prevents the default one from being
    // added.
    if (!_itemList.empty()) return;
    reCreateItem(PlacementRecord::flat(DEFAULT_WINDOW, "WINDOW", DEFAULT_X, DEFAULT_Y, 1.0));
    saveSignal.dispatch();
}

void FurnitureWindowLayer::untintAll() {
    for (const ImageExtendedPtr& window : _itemList) window->setColor(NO_COLOR);
}

// The result is valid for both lists, but only until the next insertion or removal; -1 means the
// window is not in the room.
int FurnitureWindowLayer::indexOf(const ImageExtended* window) const {
    for (std::size_t i = 0; i < _itemList.size(); ++i)
        if (_itemList[i].get() == window) return static_cast<int>(i);
    return -1;
}
