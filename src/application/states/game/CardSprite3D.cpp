/*
 * Implements a two-faced card that turns by exchanging its faces and then rotating back. The
 * constructor builds both faces, a set-up method adds them, and updateVisibility shows one of them
 * according to where the camera stands. _frontSide and _backSide are roles that swapSides
 * exchanges, while _pictureFace and _back stay with their own sprites. Subclasses collect steps
 * through addTurn, addDeal and step, then hand them to play, which runs them as one sequence on
 * the card until they end or destroy is called.
 */
#include "application/states/game/CardSprite3D.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/core/Trace.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/assets/AssetManagerExtended.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// About -0.524, as rotations here are in radians.
constexpr float DEAL_ROTATION = -30.0f * PI / 180.0f;
constexpr double DEAL_TIME = 0.85;
constexpr float RESULT_CARD_SIZE = 60.0f;

// For the pictures a card cannot do without: it throws, where setIconTexture only traces and
// carries on.
std::shared_ptr<platform::Texture> needed(const AssetManagerExtended& assets, const std::string& name) {
    std::shared_ptr<platform::Texture> texture = assets.getTexture(name);
    if (!texture) throw std::invalid_argument("CardSprite3D: no texture " + name);
    return texture;
}

}  // namespace

CardSprite3D::CardSprite3D(const GameServices& services, const AssetManagerExtended& assets, int level)
    : _services(services), _assets(&assets) {
    std::shared_ptr<platform::Texture> background = needed(assets, FRONTSIDE_BG);
    _pictureFace = std::make_shared<platform::Sprite>();
    _pictureFace->addChild(std::make_shared<platform::Image>(background));
    // The background serves as the item picture until setIconTexture puts in the real one, so the
    // image has a texture from the start.
    _iconImage = std::make_shared<platform::Image>(background);
    _pictureFace->addChild(_iconImage);
    _pictureFace->alignPivot();

    _back = std::make_shared<platform::Sprite>();
    _back->addChild(std::make_shared<platform::Image>(needed(assets, BACKSIDE_PREFIX + std::to_string(level))));
    _back->alignPivot();
    // The face in the back role carries a scaleX of -1 and the one in front 1. swapSides relies on
    // this pairing when it negates both.
    _back->setScaleX(-1.0f);
    _frontSide = _pictureFace;
    _backSide = _back;
}

CardSprite3D::~CardSprite3D() = default;

void CardSprite3D::setUp(unsigned thisIndex, platform::Point thisStartPoint, platform::Point thisEndPoint) {
    _index = thisIndex;
    _startPoint = thisStartPoint;
    _endPoint = thisEndPoint;
    addChild(_pictureFace);
    addChild(_back);
    _concealed = false;
    // The constructor leaves the picture in the front role, so a single swap puts the back there,
    // in line with _concealed being false. This counts on a card fresh from the constructor.
    swapSides();
    updateVisibility();
    setVisible(false);
}

void CardSprite3D::setUpTextures(const std::string& thisIconType, const std::string& thisIconTextureName) {
    setIconTexture(thisIconType, thisIconTextureName);
    addChild(_pictureFace);
    addChild(_back);
    _concealed = false;
    swapSides();
    updateVisibility();
    setWidth(RESULT_CARD_SIZE);
    setHeight(RESULT_CARD_SIZE);
    setTouchable(false);
}

void CardSprite3D::setIconTexture(const std::string&, const std::string& thisTextureName) {
    if (!_iconImage) return;
    std::shared_ptr<platform::Texture> texture = _assets->getTexture(thisTextureName);
    if (!texture) {
        platform::traceValues("CardSprite3D: no card picture", thisTextureName);
        return;
    }
    _iconImage->setTexture(std::move(texture));
    _iconImage->readjustSize();
}

void CardSprite3D::swapSides() {
    std::swap(_frontSide, _backSide);
    // A face changes its mirroring along with its role: the one coming to the front goes from -1
    // to 1, the other from 1 to -1. A second call restores both.
    _frontSide->setScaleX(-_frontSide->scaleX());
    _backSide->setScaleX(-_backSide->scaleX());
}

void CardSprite3D::updateVisibility() {
    if (!_frontSide) return;
    // A camera on the negative z side sees the front. A negative scale on just one axis mirrors
    // the card and reverses that, while negative scales on both axes cancel out. Exactly one face
    // ends up visible.
    const bool facing = cameraPosition().z < 0.0f;
    const bool mirrored = (scaleX() < 0.0f) != (scaleY() < 0.0f);
    _frontSide->setVisible(facing != mirrored);
    _backSide->setVisible(facing == mirrored);
}

void CardSprite3D::setFocalLength() {
    platform::Stage* onStage = stage();
    if (!onStage) {
        platform::trace("ERROR: Not added to stage");
        return;
    }
    onStage->setFocalLength(FOCAL_LENGTH);
}

void CardSprite3D::scaleToDownState() { setScale(0.8f); }
void CardSprite3D::scaleToUpState() { setScale(1.0f); }

void CardSprite3D::destroy() {
    if (_destroyed) return;
    // Set before the teardown, so play refuses any sequence asked for from here on.
    _destroyed = true;
    removeChildren(true);
    // Ends the card's flips and moves with its own life.
    dispose();
}

// The tween has no target of its own: the properties name the objects they change, and play runs
// the sequence under the card.
platform::Tween CardSprite3D::step(double seconds, std::vector<platform::TweenProperty> properties,
                                   platform::Ease ease) {
    platform::TweenOptions options;
    options.ease = ease;
    return platform::Tween(nullptr, seconds, std::move(properties), std::move(options));
}

void CardSprite3D::play(Steps steps, std::function<void()> done) {
    if (_destroyed) return;
    // done is a step like the others, so it is reached only after those before it have finished.
    if (done) steps.push_back(platform::Tween::call(std::move(done)));
    platform::SequenceOptions options;
    _services.tweens.sequence(this, std::move(steps), std::move(options));
}

void CardSprite3D::startTurnHandler() {
    swapSides();
    // Sets the angle rather than adding to it, so a turn is meant to start from a card at rest at
    // 0. _concealed changes here, at the start of the turn, not at its end.
    setRotationY(PI);
    _concealed = !_concealed;
}

void CardSprite3D::addTurn(Steps& steps, double seconds, platform::Ease ease) {
    // The swap is queued as a step instead of being done now, so that turns and waits can be
    // collected in advance and the faces change only when the turn's time comes.
    steps.push_back(platform::Tween::call([this] { startTurnHandler(); }));
    auto self = std::static_pointer_cast<CardSprite3D>(shared_from_this());
    platform::TweenOptions options;
    options.ease = ease;
    // The visible face changes on the way, around the quarter turn, so it has to be worked out at
    // each update.
    options.onUpdate = [this] { updateVisibility(); };
    steps.emplace_back(nullptr, seconds, std::vector{platform::tweens::rotationY(self, 0.0f)}, std::move(options));
}

void CardSprite3D::showBack() {
    if (!_concealed) return;
    swapSides();
    _concealed = false;
    updateVisibility();
}

void CardSprite3D::showPicture() {
    if (_concealed) return;
    swapSides();
    _concealed = true;
    updateVisibility();
}

// The placing takes effect at once, while the steps are still being collected; only the showing
// and the glide wait. The end point is read here too, so a later setEndPoint does not alter a deal
// already built.
void CardSprite3D::addDeal(Steps& steps, double delay) {
    setPosition(_startPoint.x, _startPoint.y);
    setRotation(DEAL_ROTATION);
    setVisible(false);
    auto self = shared_from_this();
    steps.push_back(platform::Tween::wait(delay));
    steps.push_back(platform::Tween::call([this] { setVisible(true); }));
    steps.push_back(step(DEAL_TIME,
                         {platform::tweens::x(self, _endPoint.x), platform::tweens::y(self, _endPoint.y),
                          platform::tweens::rotation(self, 0.0f)},
                         platform::Ease::CubicOut));
}
