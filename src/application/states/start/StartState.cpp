#include "application/states/start/StartState.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/ReadOuts.h"
#include "application/states/character/CharacterIconGenerator.h"

#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr float ICON_GAP = 20.0f;
constexpr float ICON_TOP = 24.0f;
// The down pictures stand under the title.
constexpr float DOWN_ICONS_TOP = 280.0f;
} // namespace

StartState::StartState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x1F3A5F, {{"CalendarState"}, {"ParentsState"}}) {}

void StartState::initialize() {
    PlaceholderState::initialize();
    std::shared_ptr<platform::Texture> picture = _gameconstants->startupImageTexture;
    if (!picture || picture->width() <= 0.0f || picture->height() <= 0.0f) return;
    // The same cover-and-centre rule as on the native layer, in stage units, so it lands on the native picture.
    const float width = static_cast<float>(STAGEWIDTH), height = static_cast<float>(STAGEHEIGHT);
    float scale = 1.0f;
    if (picture->width() < width || picture->height() < height)
        scale = std::max(height / picture->height(), width / picture->width());
    _startupImage = std::make_shared<platform::Image>(picture);
    _startupImage->setScale(scale);
    _startupImage->setPosition((width - picture->width() * scale) / 2.0f, (height - picture->height() * scale) / 2.0f);
    _startupImage->setTouchable(false);
    view().addChild(_startupImage);
}

void StartState::show() {
    drawPlayerIcons();
    showPlayerIcons();
    PlaceholderState::show();
    if (!_startupImage) return;
    platform::TweenOptions options;
    std::weak_ptr<platform::Image> image = _startupImage;
    options.onComplete = [image] {
        if (auto shown = image.lock()) shown->removeFromParent();
    };
    services().tweens.to(_startupImage.get(), STARTUP_FADE, {platform::tweens::alpha(_startupImage, 0.0f)},
                         std::move(options));
}

void StartState::drawPlayerIcons() {
    if (!_userdata || _userdata->player_icons_up[0]) return;
    // Once a run: the pictures stay in UserData until a later drawing replaces them.
    CharacterIconGenerator generator(services());
    for (int player = 0; player < _userdata->numberOfUsers(); ++player)
        generator.addCharacter(player, generator.createCharacter(player));
    generator.drawIcons();
    generator.destroy();
}

void StartState::showPlayerIcons() {
    if (!_userdata) return;
    const int players = std::min(_userdata->numberOfUsers(), UserData::NUM_PLAYER_ICONS);
    const float cell = CharacterIconGenerator::CELL;
    const float row = static_cast<float>(players) * (cell + ICON_GAP) - ICON_GAP;
    const float left = std::floor((static_cast<float>(STAGEWIDTH) - row) / 2.0f);
    for (int player = 0; player < players; ++player) {
        const auto at = static_cast<std::size_t>(player);
        const float x = left + static_cast<float>(player) * (cell + ICON_GAP);
        const struct {
            std::shared_ptr<platform::Texture> picture;
            const char* name;
            float y;
        } pictures[] = {{_userdata->player_icons_up[at], "icon_up_", ICON_TOP},
                        {_userdata->player_icons_down[at], "icon_down_", DOWN_ICONS_TOP}};
        for (const auto& p : pictures) {
            if (!p.picture) continue;
            auto image = std::make_shared<platform::Image>(p.picture);
            image->setName(p.name + std::to_string(player));
            image->setPosition(x, p.y);
            image->setTouchable(false);
            // Under the start-up picture, which fades out over the scene.
            const int index = _startupImage ? view().getChildIndex(_startupImage.get()) : view().numChildren();
            view().addChildAt(image, std::max(0, index));
            _icons.push_back(std::move(image));
        }
    }
}

void StartState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("icons", "the player icons", [](const std::vector<std::string>&) -> ReadOuts::Answer {
        const UserData& user = UserData::getInstance();
        auto size = [](const std::shared_ptr<platform::Texture>& picture) {
            char text[48];
            std::snprintf(text, sizeof text, "%gx%g", static_cast<double>(picture->width()),
                          static_cast<double>(picture->height()));
            return std::string(text);
        };
        std::vector<std::string> lines;
        for (std::size_t u = 0; u < user.player_icons_up.size(); ++u) {
            const auto& up = user.player_icons_up[u];
            const auto& down = user.player_icons_down[u];
            std::string value = "none";
            if (up || down) value = (up ? size(up) : "none") + " " + (down ? size(down) : "none");
            lines.push_back("icon" + std::to_string(u) + "=" + value);
        }
        for (std::string& line : CharacterIconGenerator::drawingLines()) lines.push_back(std::move(line));
        return lines;
    });
}

void StartState::destroy() {
    if (isDestroyed) {
        PlaceholderState::destroy();
        return;
    }
    _icons.clear();
    if (_startupImage) services().tweens.killTweensOf(_startupImage.get());
    _startupImage.reset();
    // The picture is shown once per run.
    if (_gameconstants) _gameconstants->startupImageTexture.reset();
    PlaceholderState::destroy();
}
