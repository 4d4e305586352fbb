/*
 * Runs the four round-the-avatar buttons that open the panels. The constructor stacks them at the
 * menu's origin, small, transparent and untouchable. show() puts the menu in the scene, listens
 * for presses and springs the buttons out to their places, and hide() stops listening and draws
 * them back to the starting state, so the menu can be shown again. Both animate the buttons
 * themselves, while position and setScale() act on the sprite that holds them.
 */
#include "application/states/character/DressUpTopMenu.h"

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/tween/TweenEngine.h"

using platform::Ease;
using platform::Point;

DressUpTopMenu::DressUpTopMenu(platform::TweenEngine& tweens, const platform::TextureAtlas& atlas, Point at,
                               bool newClothes)
    : _tweens(tweens), _menu(std::make_shared<platform::Sprite>()) {
    _menu->setName("topMenu");
    _menu->setPosition(at.x, at.y);
    // A row's index is also the button's index in _buttons and PLACES and the number given to
    // onSelect, so the rows and PLACES must be reordered together.
    static constexpr std::array<std::array<const char*, 3>, 4> BUTTONS = {{
        {"buttons/btn_clothes_up", "buttons/btn_clothes_down", "btnClothes"},
        {"buttons/btn_bodyclr_up", "buttons/btn_bodyclr_down", "btnColor"},
        {"buttons/btn_face_up", "buttons/btn_face_down", "btnMood"},
        {"buttons/btn_hair_up", "buttons/btn_hair_down", "btnHair"},
    }};
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        auto button =
            std::make_shared<platform::Button>(atlas.getTexture(BUTTONS[i][0]), atlas.getTexture(BUTTONS[i][1]));
        button->setName(BUTTONS[i][2]);
        // With the pivot in the middle, a button grows and shrinks about its own centre.
        button->alignPivot();
        button->setAlpha(0.0f);
        button->setScale(0.3f);
        // Not pressable until it starts to come in.
        button->setTouchable(false);
        _menu->addChild(button);
        _buttons[i] = button;
    }
    if (newClothes) {
        const auto& clothes = _buttons[CLOTHES];
        _bigStar = std::make_shared<platform::Image>(atlas.getTexture("ui/star_new_big"));
        _bigStar->setName("bigStar");
        _bigStar->alignPivot();
        // Lets a press on the star reach the button under it.
        _bigStar->setTouchable(false);
        // The button's own units start at its top-left corner; the star's place is from its centre.
        _bigStar->setPosition(clothes->pivotX(), clothes->pivotY() + 5.0f);
        // As part of the button's contents, the star moves, scales and fades with it.
        clothes->contents().addChild(_bigStar);
    }
}

DressUpTopMenu::~DressUpTopMenu() = default;

// Scales the whole menu, so the offsets in PLACES scale too and the buttons' own scale tweens are
// not disturbed.
void DressUpTopMenu::setScale(float scale) { _menu->setScale(scale); }

void DressUpTopMenu::show(platform::Sprite& scene, std::function<void(int button)> onSelect) {
    scene.addChild(_menu);
    // One listener on the menu serves all four buttons and finds the pressed one by its address;
    // any other object, or null, selects nothing. The handler captures this, and hide()
    // disconnects it.
    _listening += _menu->onTriggered.add([this, onSelect = std::move(onSelect)](platform::DisplayObject* pressed) {
        for (std::size_t i = 0; i < _buttons.size(); ++i)
            if (pressed && _buttons[i].get() == pressed) onSelect(static_cast<int>(i));
    });
    // Offsets from the menu's origin, with y growing downwards: clothes upper left, colour lower
    // right, mood lower left, hair upper right.
    static constexpr std::array<Point, 4> PLACES = {
        {{-122.0f, -90.0f}, {132.0f, 80.0f}, {-132.0f, 90.0f}, {122.0f, -80.0f}}};
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        const auto& button = _buttons[i];
        std::weak_ptr<platform::Button> weak = button;
        platform::TweenOptions options;
        options.ease = Ease::ElasticOut;
        options.delay = 0.5;
        // Runs when the 0.5 second delay is over, so a button can be pressed while it is still
        // springing out.
        options.onStart = [weak] {
            if (auto b = weak.lock()) b->setTouchable(true);
        };
        _tweens.to(button.get(), 0.8,
                   {platform::tweens::x(button, PLACES[i].x), platform::tweens::y(button, PLACES[i].y),
                    platform::tweens::alpha(button, 1.0f), platform::tweens::scale(button, 1.0f)},
                   std::move(options));
    }
}

void DressUpTopMenu::hide(platform::Sprite& scene) {
    // Under the avatar, over the background.
    scene.addChildAt(_menu, 1);
    // Cut before the fade starts, so a press during the 0.3 seconds chooses nothing.
    _listening.disconnectAll();
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        const auto& button = _buttons[i];
        button->setTouchable(false);
        platform::TweenOptions options;
        options.ease = Ease::QuartOut;
        // The hair button's tween ends last of the four.
        if (i == HAIR) {
            std::weak_ptr<platform::Sprite> menu = _menu;
            // One button's tween takes the menu out of the scene for all four, once the fade is
            // done; removing it earlier would cut the animation short.
            options.onComplete = [menu] {
                if (auto m = menu.lock()) m->removeFromParent();
            };
        }
        // The end values match those set in the constructor: origin, alpha 0 and scale 0.3.
        _tweens.to(button.get(), 0.3,
                   {platform::tweens::x(button, 0.0f), platform::tweens::y(button, 0.0f),
                    platform::tweens::alpha(button, 0.0f), platform::tweens::scale(button, 0.3f)},
                   std::move(options));
    }
}
