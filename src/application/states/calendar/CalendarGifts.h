#pragma once

#include <memory>
#include <vector>

#include "platform/core/Signal.h"

class AssetManagerExtended;
class BonusLevelItem;
class BonusLevelScene;
class GameConstants;
class SoundHandler;
class UserData;
class Van;
namespace platform {
class Button;
class DisplayObject;
class Random;
class Sprite;
class TweenEngine;
}  // namespace platform

// The gifts under the tree once day 24 is cleared: a button by the tree throws one waiting gift a press, at
// random, and the van picks a landed gift by driving up to it, which adds it to the player's collection and
// shows its card rising from the van.
class CalendarGifts final {
public:
    static constexpr const char* PICK_SOUND = "husen_btn_pling";

    struct Services {
        platform::TweenEngine& tweens;
        platform::Random& random;
        SoundHandler& sound;
        UserData& user;
        const GameConstants& constants;
        const AssetManagerExtended& assets;
    };
    // What the gifts work on: the road they land on, right under `below`, and the van that picks them.
    struct Scene {
        platform::Sprite& road;
        std::shared_ptr<platform::DisplayObject> below;
        std::shared_ptr<Van> van;
        float treeX = 0.0f;
        float ground = 0.0f;
    };

    CalendarGifts(Services services, Scene scene);
    ~CalendarGifts();
    CalendarGifts(const CalendarGifts&) = delete;
    CalendarGifts& operator=(const CalendarGifts&) = delete;

    // Whether the gifts button belongs on the road: gifts wait and day 24 is cleared.
    static bool waiting(UserData& user);
    // The gifts button, named "bonus"; the road's button layer takes it and reports its presses.
    std::shared_ptr<platform::Button> makeButton(float x, float y);
    // Throws one waiting gift; the first throw fills the road's gifts from the player's record.
    void throwOne();
    // Per frame: landed gifts near the van are picked.
    void update();

    bool buttonShowing() const;
    int waitingCount() const { return static_cast<int>(_waiting.size()); }
    int inPlay() const;
    std::size_t cards() const { return _cards.size(); }

private:
    void start();
    void pick(const std::shared_ptr<BonusLevelItem>& item);

    Services _services;
    Scene _scene;
    std::shared_ptr<platform::Button> _button;
    std::shared_ptr<BonusLevelScene> _bonusScene;
    std::vector<std::shared_ptr<BonusLevelItem>> _waiting;
    std::vector<std::shared_ptr<platform::DisplayObject>> _cards;
    platform::ScopedConnection _picks;
};
