#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/display/Sprite3D.h"
#include "platform/tween/Easing.h"

#include "application/framework/GameServices.h"

class AssetManagerExtended;
namespace platform {
class Image;
class Tween;
}  // namespace platform

// A card that turns over about its vertical axis: a picture face (the card background with an item picture on
// it) and the level's card back, both centred on the card's origin. The face that looks at the viewer is the
// one shown; the back is mirrored so that it reads right when seen from behind.
class CardSprite3D : public platform::Sprite3D {
public:
    static constexpr const char* FRONTSIDE_BG = "game_card_frontside_bg";
    static constexpr const char* BACKSIDE_PREFIX = "game_card_backside_";
    static constexpr float FOCAL_LENGTH = 5000.0f;

    // Pictures from the screen's asset manager; the back is that of the level. Throws std::invalid_argument when
    // the background or the back is missing.
    CardSprite3D(const GameServices& services, const AssetManagerExtended& assets, int level);
    ~CardSprite3D() override;

    // The memory card's set-up: face down and hidden, at index and between the two points.
    void setUp(unsigned thisIndex, platform::Point thisStartPoint, platform::Point thisEndPoint);
    // The result card's set-up: the item picture at once, 60 x 60 and not touchable.
    void setUpTextures(const std::string& thisIconType, const std::string& thisIconTextureName);
    // The item picture from the asset manager; a name it does not hold keeps the picture shown.
    void setIconTexture(const std::string& thisType, const std::string& thisTextureName);

    void swapSides();
    void updateVisibility();
    // The stage's focal length, which every 3D sprite shares; a card off the stage only traces.
    void setFocalLength();
    void scaleToDownState();
    void scaleToUpState();
    virtual void destroy();

    unsigned index() const { return _index; }
    void setIndex(unsigned value) { _index = value; }
    // True while the picture face looks at the viewer (outside turns).
    bool concealed() const { return _concealed; }
    void setConcealed(bool value) { _concealed = value; }
    platform::Point startPoint() const { return _startPoint; }
    platform::Point endPoint() const { return _endPoint; }
    void setStartPoint(platform::Point p) { _startPoint = p; }
    void setEndPoint(platform::Point p) { _endPoint = p; }
    const std::shared_ptr<platform::Image>& iconImage() const { return _iconImage; }
    // Whichever faces the two members hold now.
    const std::shared_ptr<platform::Sprite>& frontSide() const { return _frontSide; }
    const std::shared_ptr<platform::Sprite>& backSide() const { return _backSide; }
    // The face with the item picture.
    const std::shared_ptr<platform::Sprite>& pictureFace() const { return _pictureFace; }

protected:
    // One step of an animation sequence.
    using Steps = std::vector<platform::Tween>;
    // Runs the steps on this card, ending what still runs on it; done runs after the last.
    void play(Steps steps, std::function<void()> done = {});
    // Steps that turn the card over in seconds: the sides swap, the card jumps half a turn (the picture on
    // screen stays) and turns back, the face towards the viewer shown at every step.
    void addTurn(Steps& steps, double seconds, platform::Ease ease);
    // Made face down (or face up) at once when it is not.
    void showBack();
    void showPicture();
    // Placed at its start point, turned -30 degrees on screen and hidden; after delay it shows and glides to its
    // end point, upright, in 0.85 s.
    void addDeal(Steps& steps, double delay);
    static platform::Tween step(double seconds, std::vector<platform::TweenProperty> properties, platform::Ease ease);

    GameServices _services;
    const AssetManagerExtended* _assets;

private:
    void startTurnHandler();

    std::shared_ptr<platform::Sprite> _frontSide;
    std::shared_ptr<platform::Sprite> _backSide;
    std::shared_ptr<platform::Sprite> _pictureFace;
    std::shared_ptr<platform::Sprite> _back;
    std::shared_ptr<platform::Image> _iconImage;
    unsigned _index = 0;
    bool _concealed = false;
    platform::Point _startPoint{};
    platform::Point _endPoint{};
    bool _destroyed = false;
};
