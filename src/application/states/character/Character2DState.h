#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenTarget.h"

#include "application/states/AbstractState.h"

class Character;
class DragAndLift;
class ClothesMenu;
class ClothesMenuItem;
class ColorMenu;
class HairMenu;
class MoodMenu;
class ReadOuts;
class ScrollMenu;
class ScrollMenuItem;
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
    static constexpr const char* BUTTON_SOUND = "generic_button_bassy";
    static constexpr const char* CLOTHES_ON = "clothes_on";
    static constexpr const char* CLOTHES_OFF = "clothes_off";

    // Units a lifted item must travel to come off.
    static constexpr double TAKE_OFF_DISTANCE = 100.0;
    // Height the side panels' slides use.
    static constexpr float SIDE_PANEL_HEIGHT = 332.0f;
    static constexpr float SIDE_PANEL_HIDDEN_Y = -340.0f;
    static constexpr float SIDE_PANEL_MARGIN = 15.0f;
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
    void populateClothesMenu(ClothesMenu& panel);
    const std::shared_ptr<ClothesMenu>& clothesMenu() const { return _clothesMenu; }

protected:
    void onDestroy() override;

private:
    struct MenuState;

    static std::span<const MenuState> menuStates();
    static const MenuState* findMenuState(const std::string& id);
    platform::Point clothesCloseAt() const;
    platform::Point hairCloseAt() const;
    // The colour and mood strips'.
    platform::Point stripCloseAt() const;

    void buildTopMenu();
    void buildVoiceOverBar();
    void setMenuState(const std::string& id);
    void zoomIn();
    void zoomOut();
    void showTopMenu();
    void hideTopMenu();
    void onTopMenuSelect(platform::DisplayObject* button);

    void showClothesMenu();
    void hideClothesMenu();
    void showColorMenu();
    void hideColorMenu();
    void showHairMenu();
    void hideHairMenu();
    void showMoodMenu();
    void hideMoodMenu();
    // Puts a panel on top and starts its slide in.
    void slidePanelIn(platform::Sprite& panel, float y, double duration, platform::Ease ease);
    void slidePanelOut(platform::Sprite& panel, float y, double duration, platform::Ease ease);
    void glide(const std::shared_ptr<ScrollMenu>& menu, float distance, double duration);
    // The colour and mood strips' glide and slide in from the bottom.
    void showStrip(platform::Sprite& strip, const std::shared_ptr<ScrollMenu>& menu);
    void connectList(ScrollMenu& menu, platform::ConnectionGroup& group,
                     void (Character2DState::*select)(const std::shared_ptr<ScrollMenuItem>&),
                     void (Character2DState::*pick)(const std::shared_ptr<ScrollMenuItem>&, platform::Point));

    // Choices.
    void onSelectItem(const std::shared_ptr<ScrollMenuItem>& item);
    void removeClothesItem(const std::shared_ptr<ClothesMenuItem>& card);
    void onSelectBodyColor(const std::shared_ptr<ScrollMenuItem>& item);
    void onSelectHairColor(const std::shared_ptr<ScrollMenuItem>& item);
    void onSelectHairStyle(const std::shared_ptr<ScrollMenuItem>& item);
    void onSelectMood(const std::shared_ptr<ScrollMenuItem>& item);
    // Unmarks and drops the worn cards of these slots, last worn first.
    void dropWornCards(const std::vector<int>& slots, const ClothesMenuItem* keep);

    // Drag pictures.
    void onPickClothesItem(const std::shared_ptr<ScrollMenuItem>& item, platform::Point point);
    void onPickColor(const std::shared_ptr<ScrollMenuItem>& item, platform::Point point);
    void onPickHair(const std::shared_ptr<ScrollMenuItem>& item, platform::Point point);
    void onPickMood(const std::shared_ptr<ScrollMenuItem>& item, platform::Point point);
    void onTouchCharacter(platform::TouchEvent& event);
    void takeLiftedOff(int slot);

    void redrawIcon();
    void playButtonSound();
    std::shared_ptr<platform::Button> makeButton(const std::string& up, const std::string& down,
                                                 const std::shared_ptr<platform::TextureAtlas>& atlas);
    // A tween of the screen's own: the target's earlier tweens go.
    void tweenTo(platform::TweenTarget target, double duration, std::vector<platform::TweenProperty> properties,
                 platform::Ease ease, double delay = 0.0, std::function<void()> onComplete = {},
                 std::function<void()> onStart = {});
    float stripHeight() const;

    bool _isIntro = false;
    bool _voDone = false;
    std::string _currentState;
    std::shared_ptr<platform::TextureAtlas> _atlas;
    std::shared_ptr<Character> _character;
    std::shared_ptr<platform::Sprite> _container;
    std::shared_ptr<platform::Sprite> _uiContainer;
    std::shared_ptr<platform::Image> _background;
    std::shared_ptr<platform::Sprite> _topMenu;
    // clothes, colour, mood, hair: drawing order.
    std::array<std::shared_ptr<platform::Button>, 4> _topButtons;
    std::shared_ptr<platform::Image> _bigStar;
    std::shared_ptr<platform::Button> _caravanBtn;
    std::shared_ptr<platform::Button> _closeBtn;
    std::shared_ptr<ClothesMenu> _clothesMenu;
    std::shared_ptr<ColorMenu> _colorMenu;
    std::shared_ptr<HairMenu> _hairMenu;
    std::shared_ptr<MoodMenu> _moodMenu;
    std::optional<std::vector<std::shared_ptr<ClothesMenuItem>>> _selectedClothes;
    // The grid that holds the newest clothes item's card.
    std::shared_ptr<ScrollMenuItem> _newestGrid;
    bool _clothesMenuOpened = false;
    int _characterPosX = 0;
    int BGWIDTH = 0;
    int BGHEIGHT = 0;

    std::unique_ptr<DragAndLift> _drag;

    std::shared_ptr<VOProgress> _voProgress;

    platform::ConnectionGroup _topMenuListening;
    platform::ConnectionGroup _characterListening;
    platform::ConnectionGroup _buttonListening;
    platform::ConnectionGroup _clothesListening;
    platform::ConnectionGroup _colorListening;
    platform::ConnectionGroup _hairListening;
    platform::ConnectionGroup _moodListening;
    platform::ConnectionGroup _voListening;
};
