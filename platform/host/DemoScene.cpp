/*
 * Builds a small animated scene and keeps it moving. Starting it sizes the stage and hands the
 * scene to the host; initialize then fills the root sprite, and has to run before update, which
 * uses the mover unchecked. From there the tween engine drives the tiles and the wheel, touches
 * drag the block, and update moves the mover from the input actions. The font loads on the side
 * through a frame hook, and the text joins the root once the queue is done. The host is held by
 * reference and must outlive the scene.
 */
#include "platform/host/DemoScene.h"

#include "platform/assets/AssetManager.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace platform {

namespace {

constexpr float STAGE_WIDTH = 640.0f;
constexpr float MOVER_SPEED = 200.0f;   // units per second
constexpr float JUMP_TIME = 0.5f;       // seconds
constexpr float JUMP_HEIGHT = 60.0f;    // units
const char* const FONT_FILE = "fonts/1.5x/populaire.fnt";
const char* const FONT_PAGE = "fonts/1.5x/populaire.png";
const char* const FONT_NAME = "DemoFont";

// A picture made in code: a colour wheel in a ring, so rotation and scaling show in a screenshot.
Bitmap makeWheel(int size) {
    Bitmap bitmap(size, size, 0);
    float centre = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's middle: at size 128 the first column lies at -63.5, the
            // last at 63.5.
            float dx = static_cast<float>(x) + 0.5f - centre, dy = static_cast<float>(y) + 0.5f - centre;
            float r = std::sqrt(dx * dx + dy * dy) / centre;
            if (r > 1.0f || r < 0.35f) continue;
            // Maps the angle to 0..1 of a turn. The jump from 1 to 0 on the left does not show,
            // since the cosine below repeats every whole turn.
            float angle = std::atan2(dy, dx) / (2.0f * PI) + 0.5f;
            // The cosine stays within 0..255, so each channel fits its byte. At angle 0 the first
            // channel is 255 and the other two are 63.
            auto channel = [&](float phase) {
                return static_cast<std::uint32_t>(127.5f + 127.5f * std::cos(2.0f * PI * (angle - phase)));
            };
            bitmap.setPixel(x, y, channel(0.0f) << 24 | channel(1.0f / 3.0f) << 16 | channel(2.0f / 3.0f) << 8 | 0xFF);
        }
    }
    return bitmap;
}

// The closures hold a plain pointer, so the object must live as long as the tween. Callers also
// hand it over as the alive option and keep it in _tweened.
TweenProperty property(const std::shared_ptr<DisplayObject>& object, float (DisplayObject::*get)() const,
                       void (DisplayObject::*set)(float), float end) {
    DisplayObject* o = object.get();
    return TweenProperty{[o, set](float v) { (o->*set)(v); }, [o, get] { return (o->*get)(); }, end};
}

} // namespace

std::shared_ptr<DemoScene> DemoScene::start(Host& host) {
    // Keeps the screen's proportions: 1080 x 1920 pixels give 640 * 1920 / 1080, rounded down to
    // 1137 units. This is set before the handover because initialize places everything by the
    // stage size.
    float height = std::floor(STAGE_WIDTH * static_cast<float>(host.screenHeight()) /
                              static_cast<float>(host.screenWidth()));
    host.setStageSize(STAGE_WIDTH, height);
    auto scene = std::make_shared<DemoScene>(host);
    host.setActiveScreen(scene);
    host.setPlaying(true);
    return scene;
}

DemoScene::DemoScene(Host& host) : _host(host), _root(std::make_shared<Sprite>()) {}

DemoScene::~DemoScene() {
    // Runs before the members are destroyed, so _tweened still keeps these objects alive while
    // their tweens are stopped.
    for (const auto& object : _tweened) _host.tweenEngine().killTweensOf(object.get());
    BitmapFont::unregisterFont(FONT_NAME);
}

// The font comes from the installed pack when there is one; without it the scene simply has no text.
void DemoScene::loadFont() {
    std::filesystem::path root = _host.deviceFacts().installDirectory();
    std::error_code ignored;
    // With the error code overload a failed lookup does not throw; it counts as no font.
    if (!std::filesystem::exists(root / FONT_FILE, ignored)) return;
    _assets = std::make_unique<AssetManager>(1.0f);
    _assets->setRoot(root);
    _assets->enqueue(FONT_FILE);
    _assets->enqueue(FONT_PAGE);
    AssetManager* assets = _assets.get();
    // The hook holds a plain pointer to the manager. _assetWork is declared after _assets and so
    // is destroyed before it; keep that order.
    _assetWork = _host.addFrameHook([assets](double) { assets->update(); });
    _assets->loadQueue([this](double ratio) {
        if (ratio >= 1.0) showText();
    });
}

void DemoScene::showText() {
    auto data = _assets->getFontData("populaire");
    if (!data) return;
    auto font = BitmapFont::parse(data->text, data->texture);
    if (!font) return;
    BitmapFont::registerFont(FONT_NAME, font);
    auto text = std::make_shared<TextField>(_host.stage().stageWidth(), 60.0f, "God jul! 1 2 3", FONT_NAME, 40.0f,
                                            0xFFFFFF);
    text->setHAlign(HAlign::Center);
    // Lies on the ground strip, which starts at 0.75: on a stage 960 high the box runs from 787.2
    // to 847.2, the ground from 720.
    text->setY(_host.stage().stageHeight() * 0.82f);
    _root->addChild(text);
}

void DemoScene::initialize() {
    float width = _host.stage().stageWidth();
    float height = _host.stage().stageHeight();
    _root->addChild(std::make_shared<Quad>(width, height, 0x1B2A4A));
    auto floor = std::make_shared<Quad>(width, height * 0.25f, 0x3C6E47);
    floor->setY(height * 0.75f);
    _root->addChild(floor);

    // Spinning, pulsing tiles.
    const std::uint32_t colours[] = {0xE84A3C, 0xF39C12, 0xF7DC3A, 0x2ECC71, 0x3498DB};
    for (int i = 0; i < 5; ++i) {
        auto tile = std::make_shared<Quad>(60.0f, 60.0f, colours[i]);
        tile->alignPivot();
        // Centres at 80, 200, 320, 440 and 560, which leaves the same 80 units at both ends of a
        // 640 wide stage.
        tile->setPosition(80.0f + static_cast<float>(i) * 120.0f, height * 0.2f);
        tile->setRotation(static_cast<float>(i) * 0.3f);
        _root->addChild(tile);
        TweenOptions spin;
        spin.repeat = -1;
        spin.yoyo = true;
        spin.ease = Ease::QuadInOut;
        spin.delay = 0.1 * i;
        spin.alive = tile;
        _host.tweenEngine().to(tile.get(), 1.2,
                               {property(tile, &DisplayObject::rotation, &DisplayObject::setRotation, PI * 0.9f),
                                property(tile, &DisplayObject::scaleX, &DisplayObject::setScaleX, 0.6f),
                                property(tile, &DisplayObject::scaleY, &DisplayObject::setScaleY, 0.6f)},
                               spin);
        _tweened.push_back(tile);
    }

    // A generated picture that bounces from side to side.
    if (auto texture = Texture::fromBitmap(makeWheel(128), 1.0f)) {
        auto wheel = std::make_shared<Image>(texture);
        wheel->alignPivot();
        wheel->setPosition(120.0f, height * 0.5f);
        _root->addChild(wheel);
        TweenOptions roll;
        roll.repeat = -1;
        roll.yoyo = true;
        roll.ease = Ease::BounceOut;
        roll.alive = wheel;
        // Travels between 120 units from either side; with a radius of 64 the wheel keeps 56 units
        // clear of the edge.
        _host.tweenEngine().to(wheel.get(), 2.0,
                               {property(wheel, &DisplayObject::x, &DisplayObject::setX, width - 120.0f),
                                property(wheel, &DisplayObject::rotation, &DisplayObject::setRotation, PI * 0.99f)},
                               roll);
        _tweened.push_back(wheel);
    }

    _block = std::make_shared<Quad>(70.0f, 70.0f, 0xFFFFFF);
    _block->alignPivot();
    _block->setPosition(width * 0.5f, height * 0.5f);
    _block->setAlpha(0.85f);
    _root->addChild(_block);
    _connections += _block->onTouch.add([this](TouchEvent& event) { onBlockTouch(event); });

    loadFont();

    _mover = std::make_shared<Quad>(90.0f, 40.0f, 0xC0392B);
    _mover->alignPivot(0.5f, 1.0f);
    // The ground's top edge, so this factor must match the one used for floor. The jump is
    // measured from here.
    _moverBaseY = height * 0.75f;
    _mover->setPosition(width * 0.5f, _moverBaseY);
    _root->addChild(_mover);
}

void DemoScene::onBlockTouch(TouchEvent& event) {
    const Touch* touch = event.getTouch(_block.get(), TouchPhase::Moved);
    if (!touch || !_block->parent()) return;
    // Positions are in the parent's space, so the touch is converted first. The pivot goes
    // straight to the touch point, wherever the block was grabbed.
    Point p = _block->parent()->globalToLocal({touch->globalX, touch->globalY});
    _block->setPosition(p.x, p.y);
}

void DemoScene::update(double timeDelta) {
    auto dt = static_cast<float>(timeDelta);
    // Both directions held cancel out to 0.
    float direction = (_host.isActionActive("right") ? 1.0f : 0.0f) - (_host.isActionActive("left") ? 1.0f : 0.0f);
    float width = _host.stage().stageWidth();
    // 45 is half the mover's width, which keeps it wholly on stage. The clamp needs a stage at
    // least 90 wide.
    _mover->setX(std::clamp(_mover->x() + direction * MOVER_SPEED * dt, 45.0f, width - 45.0f));
    // Zero means on the ground, so a tiny value marks the jump as begun. Pressing again in the air
    // does nothing.
    if (_jumpTime == 0.0f && _host.isActionActive("jump")) _jumpTime = 1e-4f;
    if (_jumpTime > 0.0f) {
        _jumpTime += dt;
        float t = std::min(_jumpTime / JUMP_TIME, 1.0f);
        // A parabola, subtracted because y grows downwards: t 0.25 lifts by 45, 0.5 by the full
        // 60, and 1 by 0. Capping t at 1 makes the landing exact even after a long frame.
        _mover->setY(_moverBaseY - JUMP_HEIGHT * 4.0f * t * (1.0f - t));
        if (t >= 1.0f) _jumpTime = 0.0f;
    }
}

} // namespace platform
