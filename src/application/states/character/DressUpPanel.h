#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "platform/tween/Easing.h"

#include "application/components/scrollmenu/ScrollMenu.h"
#include "application/framework/GameServices.h"

class Character;
class DragAndLift;
class GameConstants;
class SoundHandler;
class UserData;
namespace platform {
class Sprite;
class TextureAtlas;
}  // namespace platform

// What every panel of the dress-up screen works with; the screen outlives its panels.
struct DressUpContext {
    const GameServices& services;
    std::shared_ptr<platform::TextureAtlas> atlas;
    Character& avatar;
    DragAndLift& drag;
    // The panels slide in on top of it.
    platform::Sprite& layer;
    UserData& user;
    SoundHandler& sounds;
    const GameConstants& catalogue;
    float stageWidth = 0.0f;
    float stageHeight = 0.0f;
    int backgroundWidth = 0;
};

// One of the four panels the top menu opens (clothes, body colour, hair, mood). It is built at its first
// opening; its choices change the avatar and are saved at once, and its pictures can be dragged onto the avatar.
class DressUpPanel {
public:
    explicit DressUpPanel(const DressUpContext& context) : _context(context) {}
    virtual ~DressUpPanel() = default;
    DressUpPanel(const DressUpPanel&) = delete;
    DressUpPanel& operator=(const DressUpPanel&) = delete;

    // Listens to its lists, enables them and slides in.
    virtual void open() = 0;
    virtual void close() = 0;
    // Where the screen's close button sits while the panel is open.
    virtual platform::Point closeButtonAt() const = 0;
    // Where the avatar stands while the panel is open; none: where it stood.
    virtual std::optional<int> avatarX() const { return std::nullopt; }
    // A worn item lifted off the avatar from this slot came off: saved and unmarked.
    virtual void takenOff(int /*slot*/) {}
    // The panel's "marks." read-out lines.
    virtual void describeMarks(std::vector<std::string>& lines) const = 0;

    // Shown and where, with the lists' scroll positions; "none" before the first opening.
    std::string describe() const;
    void removeFromView();

protected:
    // Null before the first opening.
    virtual platform::Sprite* panel() const = 0;
    virtual std::vector<ScrollMenu*> lists() const = 0;

    using Select = std::function<void(const ScrollMenu::ItemPtr&)>;
    using Pick = std::function<void(const ScrollMenu::ItemPtr&, platform::Point)>;
    void listen(ScrollMenu& menu, Select select, Pick pick);
    void stopListening() { _listening.disconnectAll(); }
    // Puts the panel on top and starts its slide in.
    void slideIn(float y, double duration, platform::Ease ease);
    void slideOut(float y, double duration, platform::Ease ease);
    void glide(const std::shared_ptr<ScrollMenu>& menu, float distance, double duration);

    const DressUpContext _context;

private:
    platform::ConnectionGroup _listening;
};
