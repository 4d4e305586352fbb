/*
 * Carries the bonus gifts from the player's record onto the road and into the player's collection.
 * The first throwOne() calls start(), which builds the scene and one box per uid in the record;
 * each throw then moves a random box from _waiting into the scene. update() steps that scene with
 * the van's x, and its onPickItem signal leads to pick(), which credits the item, raises a card
 * and saves. A uid leaves the record when picked, not when thrown, so boxes left lying are still
 * owed to the player.
 */
#include "application/states/calendar/CalendarGifts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Random.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/assets/AssetManagerExtended.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/calendar/BonusLevelItem.h"
#include "application/states/calendar/BonusLevelScene.h"
#include "application/states/calendar/Van.h"

CalendarGifts::CalendarGifts(Services services, Scene scene) : _services(services), _scene(std::move(scene)) {}

CalendarGifts::~CalendarGifts() = default;

// Gifts count as waiting only once the last house, index 23, is cleared. The record must hold all
// 24 levels, as the index is not checked.
bool CalendarGifts::waiting(UserData& user) {
    const bool giftsWaiting = !user.santaBonusClothes().empty() || !user.santaBonusFurniture().empty();
    return giftsWaiting && user.playerlevels()[23].cleared;
}

// The button is returned without a parent, so the caller places it in the display tree. _button
// keeps a reference for buttonShowing() and for its removal after the last throw.
std::shared_ptr<platform::Button> CalendarGifts::makeButton(float x, float y) {
    const AssetManagerExtended& assets = _services.assets;
    _button =
        std::make_shared<platform::Button>(assets.getTexture("btn_gifts_up"), assets.getTexture("btn_gifts_down"));
    _button->setName("bonus");
    _button->alignPivot();
    _button->setPosition(x, y);
    return _button;
}

bool CalendarGifts::buttonShowing() const { return _button && _button->parent(); }

int CalendarGifts::inPlay() const { return _bonusScene ? _bonusScene->numItems() : 0; }

void CalendarGifts::throwOne() {
    if (!_bonusScene) start();
    const std::size_t n = _waiting.size();
    if (n > 0) {
        // With n = 5 a draw of 0.5 gives ceil(2.5) - 1 = 2, the third box. A draw of 0 gives -1,
        // which the clamp on the next line turns into 0.
        const int pick = static_cast<int>(std::ceil(_services.random.next() * static_cast<double>(n))) - 1;
        const std::size_t index = static_cast<std::size_t>(std::clamp(pick, 0, static_cast<int>(n) - 1));
        std::shared_ptr<BonusLevelItem> item = _waiting[index];
        _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(index));
        _bonusScene->addItem(std::move(item));
    }
    // Also reached when start() found no gifts at all, so the button does not outlast an empty
    // supply.
    if (_waiting.empty() && _button) _button->removeFromParent();
}

void CalendarGifts::update() {
    if (_bonusScene) _bonusScene->update(_scene.van->x());
}

// Fills _waiting with boxes that are fully set up but not yet in the scene; they stay still until
// throwOne() adds them, because the scene moves only its own items.
void CalendarGifts::start() {
    UserData& user = _services.user;
    user.setHasMetSanta(true);
    _bonusScene = std::make_shared<BonusLevelScene>();
    _bonusScene->setName("gifts");
    _bonusScene->setY(_scene.ground);
    platform::Sprite& road = _scene.road;
    // The boxes take the child index that below has at this moment; max keeps the index from going
    // negative.
    road.addChildAt(_bonusScene, std::max(0, road.getChildIndex(_scene.below.get())));
    _picks = _bonusScene->onPickItem.add([this](const std::shared_ptr<BonusLevelItem>& item) { pick(item); });

    platform::Random& random = _services.random;
    auto make = [&](int uid, const char* type) {
        auto item = std::make_shared<BonusLevelItem>(uid, type, _services.assets, random);
        item->setX(_scene.treeX);
        // For draws between 0 and 1 a box starts 50 to 150 above the ground line at the tree,
        // flies left or right at 8 to 16 per frame and begins with a vertical speed from -4
        // (upwards) to 2.
        item->setY(static_cast<float>(-50.0 - random.next() * 100.0));
        item->setRotation(static_cast<float>(random.next() * 1.4 - 0.7));
        const float d = random.next() > 0.5 ? 1.0f : -1.0f;
        item->velocityX = static_cast<float>(8.0 + random.next() * 8.0) * d;
        item->velocityY = static_cast<float>(random.next() * 6.0 - 4.0);
        _waiting.push_back(std::move(item));
    };
    for (int uid : user.santaBonusClothes()) make(uid, BonusLevelItem::CLOTHES);
    for (int uid : user.santaBonusFurniture()) make(uid, BonusLevelItem::FURNITURE);
}

void CalendarGifts::pick(const std::shared_ptr<BonusLevelItem>& picked) {
    // A reference of its own: removeItem() drops the scene's, and the box is needed until the end
    // of this method.
    std::shared_ptr<BonusLevelItem> item = picked;
    UserData& user = _services.user;
    const GameConstants& constants = _services.constants;
    _bonusScene->removeItem(item);
    _services.sound.playSound(PICK_SOUND);

    const bool furniture = item->type == BonusLevelItem::FURNITURE;
    // The uid is an index into the library of its type. A level still at -1 after the lookup means
    // the uid lies outside it: no card and no collected item follow, but the uid is still taken
    // out of the record and the box disposed of.
    int level = -1;
    int id = -1;
    if (furniture && item->uid >= 0 && item->uid < static_cast<int>(constants.FURNITURE_LIBRARY.size())) {
        level = constants.FURNITURE_LIBRARY[static_cast<std::size_t>(item->uid)].level;
        id = constants.FURNITURE_LIBRARY[static_cast<std::size_t>(item->uid)].id;
    } else if (!furniture && item->uid >= 0 && item->uid < static_cast<int>(constants.CLOTHES_LIBRARY.size())) {
        level = constants.CLOTHES_LIBRARY[static_cast<std::size_t>(item->uid)].level;
        id = constants.CLOTHES_LIBRARY[static_cast<std::size_t>(item->uid)].id;
    }
    if (level >= 0) {
        const AssetManagerExtended& assets = _services.assets;
        const Van& van = *_scene.van;
        auto card = std::make_shared<platform::Sprite>();
        card->setName("giftCard");
        card->addChild(std::make_shared<platform::Image>(assets.getTexture("gift_card_bg")));
        // Type clothes with level 3 and id 7 asks for the texture gift_clothes_card_3_7.
        card->addChild(std::make_shared<platform::Image>(
            assets.getTexture("gift_" + item->type + "_card_" + std::to_string(level) + "_" + std::to_string(id))));
        card->alignPivot();
        card->setPosition(van.x(), van.y());
        // A risen card is gone, not an invisible thing that still takes touches.
        card->setTouchable(false);
        _scene.road.addChild(card);
        _cards.push_back(card);
        // The tween's callback holds the card weakly, so it does not keep the card alive itself
        // and does nothing if the card is already gone.
        std::weak_ptr<platform::Sprite> weak = card;
        _services.tweens.to(card.get(), 1.6,
                            {platform::tweens::alpha(card, 0.0f), platform::tweens::y(card, van.y() - 200.0f)},
                            {.ease = platform::Ease::QuintOut, .onComplete = [this, weak] {
                                 auto c = weak.lock();
                                 if (!c) return;
                                 c->removeFromParent(true);
                                 std::erase(_cards, c);
                             }});
        if (furniture)
            user.saveCollectedFurniture({item->uid});
        else
            user.saveCollectedClothes({item->uid});
    }
    std::vector<int>& gifts = furniture ? user.santaBonusFurniture() : user.santaBonusClothes();
    // Erases one entry, not every equal one: start() makes a box per entry, so a uid listed twice
    // keeps its second entry for the second box.
    auto it = std::find(gifts.begin(), gifts.end(), item->uid);
    if (it != gifts.end()) gifts.erase(it);
    // Written at once: a pick must survive the app ending before the record's next write.
    user.saveProgress();
    item->dispose();
}
