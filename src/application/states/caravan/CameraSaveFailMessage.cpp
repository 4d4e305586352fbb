/*
 * Builds a full-screen message from a cover, a centred text and a close button, and takes itself
 * down when the button is triggered. It only removes itself from its parent, so whoever shows it
 * can tell from a null parent that it has been closed.
 */
#include "application/states/caravan/CameraSaveFailMessage.h"

#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include "application/framework/assets/AssetStore.h"

namespace {
constexpr float COVER_ALPHA = 0.8f;
constexpr float TEXT_WIDTH = 360.0f;
constexpr float TEXT_HEIGHT = 400.0f;
constexpr const char* FONT = "Populaire";
constexpr float FONT_SIZE = 25.0f;
constexpr float CLOSE_MARGIN = 5.0f;
}  // namespace

CameraSaveFailMessage::CameraSaveFailMessage(const GameServices& services) {
    const float width = services.stage.stageWidth(), height = services.stage.stageHeight();
    auto cover = std::make_shared<platform::Quad>(width, height, 0x000000);
    cover->setAlpha(COVER_ALPHA);
    cover->setName("saveFailCover");
    addChild(cover);

    auto text = std::make_shared<platform::TextField>(TEXT_WIDTH, TEXT_HEIGHT, TEXT, FONT, FONT_SIZE, 0xFFFFFF);
    text->setHAlign(platform::HAlign::Center);
    text->setVAlign(platform::VAlign::Center);
    text->setPosition((width - TEXT_WIDTH) / 2.0f, (height - TEXT_HEIGHT) / 2.0f);
    // Touches pass through the text to the cover, which takes them in place of the screen below.
    text->setTouchable(false);
    text->setName("saveFailText");
    addChild(text);

    auto atlas = AssetStore::getInstance().mainAssetsManager->getTextureAtlas("new_main");
    auto up = atlas ? atlas->getTexture("btn_close_up") : nullptr;
    auto down = atlas ? atlas->getTexture("btn_close_down") : nullptr;
    // A message that could not be closed would block the screen for good, so construction fails
    // and the caller must catch this.
    if (!up || !down) throw std::invalid_argument("CameraSaveFailMessage: no close button");
    _closeBtn = std::make_shared<platform::Button>(up, down);
    _closeBtn->setName("saveFailClose");
    _closeBtn->setPosition(width - CLOSE_MARGIN - _closeBtn->width(), CLOSE_MARGIN);
    addChild(_closeBtn);
    _closing = _closeBtn->onTriggered.add([this](platform::DisplayObject*) { close(); });
    setName("saveFailMessage");
}

// Lets go of the connection and the button first, then disposes the children and finally leaves
// the parent.
void CameraSaveFailMessage::close() {
    _closing.disconnect();
    _closeBtn.reset();
    removeChildren(true);
    removeFromParent(true);
}
