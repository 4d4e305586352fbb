/*
 * Supplies what the dress-up panels share: wiring a list to the panel's handlers and the drag
 * picture, sliding the panel in and out, and describing its state as text. The derived class
 * supplies panel() and lists(). listen() collects its connections in one group, which
 * stopListening() cuts together, so each opening needs a matching stop or the handlers would run
 * twice. Slides move the whole panel, while glide() moves the scroll position of a list inside it.
 */
#include "application/states/character/DressUpPanel.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DisplayTweens.h"
#include "platform/tween/TweenEngine.h"

#include "application/states/character/DragAndLift.h"
#include "application/states/character/DressUpLines.h"

using platform::Ease;
using platform::Point;

namespace {

// Holds the list weakly, so the tween's functions neither keep it alive nor touch it once it is
// gone; reading then gives 0.
platform::TweenProperty listPosition(const std::shared_ptr<ScrollMenu>& menu, float end) {
    std::weak_ptr<ScrollMenu> weak = menu;
    return {[weak](float v) {
                if (auto m = weak.lock()) m->setPosition(v);
            },
            [weak] {
                auto m = weak.lock();
                return m ? m->position() : 0.0f;
            },
            end};
}

}  // namespace

std::string DressUpPanel::describe() const {
    const platform::Sprite* shown = panel();
    if (!shown) return "none";
    using dressup::flag;
    using dressup::number;
    std::string line =
        "shown=" + flag(shown->stage() != nullptr) + " x=" + number(shown->x()) + " y=" + number(shown->y());
    // Starts true and falls to false at the first list that is null or disabled, so a panel
    // without lists reads as enabled.
    bool enabled = true;
    std::string positions;
    for (ScrollMenu* list : lists()) {
        enabled = enabled && list && list->enabled();
        positions += (positions.empty() ? "" : ",") + number(list ? list->position() : 0.0);
    }
    return line + " enabled=" + flag(enabled) + " list=" + positions;
}

void DressUpPanel::removeFromView() {
    if (platform::Sprite* shown = panel()) shown->removeFromParent();
}

void DressUpPanel::listen(ScrollMenu& menu, Select select, Pick pick) {
    _listening += menu.onSelect.add([select = std::move(select)](ScrollMenu::ItemPtr item) { select(item); });
    _listening += menu.onPick.add([pick = std::move(pick)](ScrollMenu::ItemPtr item, Point at) { pick(item, at); });
    // The drag handlers capture the shared drag object rather than the panel.
    DragAndLift& drag = _context.drag;
    _listening += menu.onDrag.add([&drag](Point at, bool) { drag.drag(at); });
    // The drag picture goes at every drop; only a select that follows chooses.
    _listening += menu.onDrop.add([&drag](ScrollMenu::ItemPtr, Point, bool) { drag.drop(); });
}

void DressUpPanel::slideIn(float y, double duration, Ease ease) {
    // The panel must be built by now, as the pointer is used unchecked.
    platform::Sprite& shown = *panel();
    _context.layer.addChild(shown.shared_from_this());
    auto self = std::static_pointer_cast<platform::DisplayObject>(shown.shared_from_this());
    platform::TweenOptions options;
    options.ease = ease;
    // The slide waits 0.2 seconds, the same delay as glide(), so the two start together when
    // called together.
    options.delay = 0.2;
    _context.services.tweens.to(&shown, duration, {platform::tweens::y(self, y)}, std::move(options));
}

void DressUpPanel::slideOut(float y, double duration, Ease ease) {
    platform::Sprite& shown = *panel();
    auto self = std::static_pointer_cast<platform::DisplayObject>(shown.shared_from_this());
    std::weak_ptr<platform::DisplayObject> weak = self;
    platform::TweenOptions options;
    options.ease = ease;
    // The panel leaves the display list after the slide has finished, so it stays in view on its
    // way out. If it is gone by then, nothing is done.
    options.onComplete = [weak] {
        if (auto p = weak.lock()) p->removeFromParent();
    };
    _context.services.tweens.to(&shown, duration, {platform::tweens::y(self, y)}, std::move(options));
}

void DressUpPanel::glide(const std::shared_ptr<ScrollMenu>& menu, float distance, double duration) {
    // The present position is where the glide ends: from 0 with a distance of 300, the list jumps
    // to -300 and glides back to 0.
    const float home = menu->position();
    // Set at once rather than by the tween, so the list already stands at its starting offset
    // during the delay.
    menu->setPosition(home - distance);
    platform::TweenOptions options;
    options.ease = Ease::QuintOut;
    options.delay = 0.2;
    // The list is the target, so a touch on it stops the glide.
    _context.services.tweens.to(menu.get(), duration, {listPosition(menu, home)}, std::move(options));
}
