#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/tween/TweenTarget.h"

#include "application/states/AbstractState.h"
#include "application/states/character/ClothesPanel.h"

class Character;
class ClothesMenu;
class DragAndLift;
class DressUpPanel;
class DressUpTopMenu;
class ReadOuts;
class VOProgress;
namespace platform {
class Button;
class Image;
class TextureAtlas;
struct TweenProperty;
}  // namespace platform

// The dress-up screen: the current player's avatar on a large background, four buttons around it that open
// the clothes, body-colour, hair and mood panels, and touches on the avatar that lift a worn item off. Every
// look change is saved at once. Leaving (always to the caravan) redraws the player's icon from the avatar.
class Character2DState final : public AbstractState {
public:
    static constexpr const char* STATENAME = "Character2DState";

    static constexpr const char* STATE_TOPMENU = "state_topmenu";
    static constexpr const char* STATE_CLOTHES = "state_clothes";
    static constexpr const char* STATE_COLOR = "state_color";
    static constexpr const char* STATE_HAIR = "state_hair";
    static constexpr const char* STATE_MOOD = "state_mood";

    static constexpr const char* ATLAS = "characterstate";
    static constexpr const char* BACKGROUND = "avatar_bg";
    static constexpr const char* VOICE_OVER = "VO_omkladningsrummet";
    static constexpr const char* MUSIC = "pyssel_loop";
    static constexpr const char* CLOTHES_ON = ClothesPanel::CLOTHES_ON;
    static constexpr const char* CLOTHES_OFF = ClothesPanel::CLOTHES_OFF;

    // Units a lifted item must travel to come off.
    static constexpr double TAKE_OFF_DISTANCE = 100.0;
    // A little longer than the voice-over bar's own fade-out at the end of the voice-over.
    static constexpr double VO_BAR_FADE = 0.4;

    explicit Character2DState(const GameServices& services);
    ~Character2DState() override;

    bool loadAssets() override;
    void initialize() override;
    void show() override;
    void hide() override;

    const std::string& currentMenuState() const { return _currentState; }
    const std::shared_ptr<Character>& character() const { return _character; }
    // The dressup read-out's lines.
    std::vector<std::string> describe() const;

    // "avatar": the look of the avatar on view (this screen's or any other screen's); "dressup": this screen.
    static void addReadOuts(ReadOuts& readOuts);

    // Fills a new clothes panel with the player's clothes and makes it the worn list's; public so it can be timed.
    void populateClothesMenu(ClothesMenu& panel) { _clothes->populate(panel); }
    const std::shared_ptr<ClothesMenu>& clothesMenu() const { return _clothes->menu(); }

protected:
    void onDestroy() override;

private:
    struct MenuState;
    enum class Zoom { Out, Left, Right, Centre };

    static std::span<const MenuState> menuStates();
    static const MenuState* findMenuState(const std::string& id);
    DressUpPanel* panelOf(const MenuState& state) const;

    void buildVoiceOverBar();
    void setMenuState(const std::string& id);
    void zoomIn(Zoom zoom);
    void zoomOut();
    void showTopMenu();
    void hideTopMenu();
    void onTouchCharacter(platform::TouchEvent& event);

    void redrawIcon();
    void playButtonSound();
    std::shared_ptr<platform::Button> makeButton(const std::string& up, const std::string& down);
    // A tween of the screen's own: the target's earlier tweens go.
    void tweenTo(platform::TweenTarget target, double duration, std::vector<platform::TweenProperty> properties,
                 double delay = 0.0);

    bool _isIntro = false;
    bool _voDone = false;
    std::string _currentState;
    std::shared_ptr<platform::TextureAtlas> _atlas;
    std::shared_ptr<Character> _character;
    std::shared_ptr<platform::Sprite> _container;
    std::shared_ptr<platform::Sprite> _uiContainer;
    std::shared_ptr<platform::Image> _background;
    std::unique_ptr<DressUpTopMenu> _topMenu;
    std::shared_ptr<platform::Button> _caravanBtn;
    std::shared_ptr<platform::Button> _closeBtn;
    int _characterPosX = 0;
    int BGWIDTH = 0;
    int BGHEIGHT = 0;

    std::unique_ptr<DragAndLift> _drag;
    // clothes, colour, hair, mood: the read-out's order.
    std::array<std::unique_ptr<DressUpPanel>, 4> _panels;
    ClothesPanel* _clothes = nullptr;

    std::shared_ptr<VOProgress> _voProgress;

    platform::ConnectionGroup _characterListening;
    platform::ConnectionGroup _buttonListening;
    platform::ConnectionGroup _voListening;
};
