#pragma once

#include <memory>

struct GameServices;

class MarkToggle;
class ScrollMenu;
namespace platform {
class Sprite;
class TextureAtlas;
}  // namespace platform

// What the body-colour and mood strips share: the backdrop whose top shows above a horizontal list as wide as
// the stage, and the enabling of a list with its own marks.
class LowerStrip final {
public:
    static constexpr float LIST_Y = 14.0f;

    static std::shared_ptr<ScrollMenu> build(const GameServices& services, platform::Sprite& panel,
                                             const std::shared_ptr<platform::TextureAtlas>& atlas, float width,
                                             float height);
    // On: the marks follow the list's choices and the list centres on the marked item; then the list is enabled
    // or disabled.
    static void enable(ScrollMenu& menu, MarkToggle& marks, bool on);
    static void destroy(platform::Sprite& panel, std::shared_ptr<ScrollMenu>& menu);
};
