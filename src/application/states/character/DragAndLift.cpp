/*
 * Keeps a single picture under the finger for two kinds of gesture, told apart by _fromAvatar. A
 * panel choice runs through pick(), drag() and drop(). A worn item runs through touchAvatar(),
 * which hides the part, moves its picture and at the end either calls takeOff or restores the part
 * with putBack(). Both share _picture and _textureName, and clearLift() resets the state of a
 * lift.
 */
#include "application/states/character/DragAndLift.h"

#include <cmath>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

#include "application/framework/assets/AssetManagerExtended.h"
#include "application/states/character/Character.h"
#include "application/states/character/Character2DState.h"

using platform::Point;

DragAndLift::DragAndLift(AssetManagerExtended& assets, platform::Sprite& layer) : _assets(assets), _layer(layer) {}

// Releases the former picture first, so at most one is on the layer. If the atlas or texture is
// missing, it leaves a trace and no picture, and the other methods cope with that.
void DragAndLift::makePicture(const std::string& textureName, int slot, Point pivot, Point at, std::uint32_t tint) {
    releasePicture();
    auto atlas = _assets.getTextureAtlas(Character::getAtlasByType(slot));
    auto texture = atlas ? atlas->getTexture(textureName) : nullptr;
    if (!texture) {
        platform::traceValues("Character2DState: no picture", textureName);
        return;
    }
    _picture = std::make_shared<platform::Image>(std::move(texture));
    _picture->setName("dragPicture");
    // Keeps the picture from catching the touches meant for what lies under the finger.
    _picture->setTouchable(false);
    _picture->setPivot(pivot.x, pivot.y);
    _picture->setPosition(at.x, at.y);
    _picture->setAlpha(0.9f);
    _picture->setScale(1.0f);
    _picture->setColor(tint);
    _layer.addChild(_picture);
}

void DragAndLift::releasePicture() {
    if (_picture) _picture->removeFromParent(true);
    _picture.reset();
}

void DragAndLift::pick(const std::string& textureName, Point at, int slot, std::uint32_t tint) {
    _textureName = textureName;
    auto atlas = _assets.getTextureAtlas(Character::getAtlasByType(slot));
    auto texture = atlas ? atlas->getTexture(textureName) : nullptr;
    Point pivot;
    if (texture) {
        const platform::Rectangle& region = texture->region();
        const auto& frame = texture->frame();
        // The pivot is the middle of the visible region, counted from the frame's corner: a frame
        // x of -4 and a region 60 wide give 4 + 30 = 34.
        pivot = {(frame ? -frame->x : 0.0f) + region.width / 2.0f, (frame ? -frame->y : 0.0f) + region.height / 2.0f};
    }
    makePicture(textureName, slot, pivot, at, tint);
}

void DragAndLift::drag(Point at) {
    // A lifted item is moved by touchAvatar() instead, so a panel's drag leaves it alone.
    if (_picture && !_fromAvatar) _picture->setPosition(at.x, at.y);
}

void DragAndLift::drop() {
    if (_fromAvatar) return;
    releasePicture();
    _textureName.clear();
}

void DragAndLift::touchAvatar(Character& avatar, const platform::Touch& touch,
                              const std::function<void(int slot)>& takeOff) {
    const Point at{touch.globalX, touch.globalY};
    switch (touch.phase) {
    case platform::TouchPhase::Began: {
        // Just one slot can be remembered, so an unfinished lift goes back before a new one
        // starts.
        if (_liftedSlot >= 0) putBack(avatar);
        _touchStart = at;
        const int slot = avatar.detectHit(at);
        if (slot < 0) return;
        // Read before the part is hidden; putBack() later uses this name to restore it.
        const std::string name = avatar.getPartTextureName(slot).value_or("");
        const platform::Rectangle bounds = avatar.getPartBounds(slot).value_or(platform::Rectangle{});
        avatar.hidePart(slot);
        makePicture(name, slot, {bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f}, at,
                    slot == Character::HAIR ? avatar.haircolor() : 0xFFFFFF);
        _textureName = name;
        _fromAvatar = true;
        _liftedSlot = slot;
        return;
    }
    case platform::TouchPhase::Moved:
        if (_liftedSlot >= 0 && _picture) _picture->setPosition(at.x, at.y);
        return;
    case platform::TouchPhase::Ended: {
        if (_liftedSlot < 0) return;
        releasePicture();
        // Straight distance from start to end, not the path travelled: 30 across and 40 down count
        // as 50. A distance equal to the limit takes the item off.
        const double d = std::hypot(double(at.x) - double(_touchStart.x), double(at.y) - double(_touchStart.y));
        // A touch cut by focus loss is no release: the item goes back.
        if (touch.cancelled || d < Character2DState::TAKE_OFF_DISTANCE) {
            putBack(avatar);
            return;
        }
        // The lift is cleared after the callback, so liftedSlot() and textureName() still describe
        // the item while takeOff runs.
        takeOff(_liftedSlot);
        clearLift();
        return;
    }
    default: return;
    }
}

void DragAndLift::putBack(Character& avatar) {
    releasePicture();
    // With no lift there is no part to restore, but the picture and the name are still cleared.
    if (_liftedSlot >= 0) avatar.setPart(_liftedSlot, _textureName);
    clearLift();
}

void DragAndLift::clearLift() {
    _textureName.clear();
    _fromAvatar = false;
    _liftedSlot = -1;
}
