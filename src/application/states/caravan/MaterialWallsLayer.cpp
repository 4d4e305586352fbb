/*
 * Shows the back, left and right walls and changes one or all of them from a wallpaper card or a
 * saved record. A dragged card's position goes through hitTest, whose side decides which walls are
 * tinted and, on drop, which are papered. Changes pass through setWall, which stores the id,
 * requests the texture and lets setWallTexture swap it in. setUp must run first for a picture to
 * appear.
 */
#include "application/states/caravan/MaterialWallsLayer.h"

#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/Image.h"

#include "application/data/UserData.h"
#include "application/framework/assets/AssetStore.h"

namespace {
constexpr const char* CARAVAN_ATLAS = "caravanstate";
constexpr float BACK_X = 93.0f;
constexpr float BACK_Y = 110.0f;
constexpr double LEFT_BACK_EDGE = 97.0;
constexpr double RIGHT_BACK_EDGE = 652.0;
constexpr double BACK_LINE = 350.0;
}  // namespace

MaterialWallsLayer::MaterialWallsLayer(const GameServices& services) : MaterialLayer(services) { setTouchable(false); }

void MaterialWallsLayer::setUp(const std::array<unsigned, 3>& ids) {
    // Collected for the three sides before anything is changed, so one missing texture throws and
    // leaves the present walls and ids as they were.
    std::array<std::shared_ptr<platform::Texture>, 3> textures;
    for (int side = 0; side < 3; ++side) {
        textures[side] = getStaticTexture(textureName(ids[side], side));
        if (!textures[side])
            throw std::invalid_argument("MaterialWallsLayer: " + textureName(ids[side], side) + " is not loaded");
    }
    _wallIdList = ids;
    for (int side = 0; side < 3; ++side) {
        auto& wall = _wallList[side];
        if (wall) wall->removeFromParent(true);
        wall = std::make_shared<platform::Image>(textures[side]);
        // The back picture alone gets an offset; the side pictures stay at the layer's origin.
        if (side == 0) wall->setPosition(BACK_X, BACK_Y);
        wall->setTouchable(false);
        wall->setName("wall_" + std::to_string(side));
        addChild(wall);
    }
}

nlohmann::json& MaterialWallsLayer::aggregateItemArray(nlohmann::json& list) const {
    for (int side = 0; side < 3; ++side)
        list.push_back(PlacementRecord::wallMaterial(side, _wallIdList[side]).toJson());
    return list;
}

void MaterialWallsLayer::reCreateItem(const PlacementRecord& record) { setWall(record.id, record.side); }

void MaterialWallsLayer::removeAll() { setAllWalls(DEFAULT_ID); }

void MaterialWallsLayer::setAllWalls(unsigned id) {
    for (int side = 0; side < 3; ++side) setWall(id, side);
    untintAll();
}

void MaterialWallsLayer::setWall(unsigned id, int side) {
    if (id > LAST_ID || side < 0 || side > 2) {
        platform::traceValues("MaterialWallsLayer: no wallpaper", id, "on side", side);
        return;
    }
    // Stored before the request, because the callback may run at once and looks the id up again by
    // side. That also makes a late callback use the newest id instead of the one it was requested
    // for.
    _wallIdList[side] = id;
    if (side == 0) _userData->setBackWall(static_cast<int>(id));
    loadStaticTexture(
        textureName(id, side), [this, side] { setWallTexture(side); }, side == 0 ? "jpg" : "png");
}

void MaterialWallsLayer::setWallTexture(int side) {
    // A failed load, or one that an older id finished, keeps the picture shown.
    auto texture = getStaticTexture(textureName(_wallIdList[side], side));
    auto& wall = _wallList[side];
    if (!texture || !wall) return;
    wall->setTexture(std::move(texture));
    wall->readjustSize();
}

ImageExtendedPtr MaterialWallsLayer::createCurrentImage(unsigned id, const std::string& type) const {
    auto atlas = _assetStore->stateAssetsManager->getTextureAtlas(CARAVAN_ATLAS);
    auto image = std::make_shared<ImageExtended>(
        atlas ? atlas->getTexture("wallpaper_menus/wallpaper_menu_" + std::to_string(id)) : nullptr);
    image->id = id;
    image->type = type;
    image->alignPivot();
    return image;
}

int MaterialWallsLayer::hitTest(double x, double y) {
    // The side walls end at slanted lines. At y 400 the left line is at (400 - 450) / -2.914 + 62,
    // about 79, so x 70 gives 1 while x 90 gives -1.
    if (x <= LEFT_BACK_EDGE && x <= (y - M) / K1 + 62.0) return 1;
    if (x > LEFT_BACK_EDGE && x < RIGHT_BACK_EDGE && y < BACK_LINE) return 0;
    // Mirror of the left line: at y 400 it lies at about -17 + 687 = 670, so x 680 gives 2 and x
    // 660 gives -1.
    if (x >= RIGHT_BACK_EDGE && x >= (y - M) / K2 + 687.0) return 2;
    return -1;
}

void MaterialWallsLayer::trackItem(double x, double y) {
    untintAll();
    if (y >= DROP_LIMIT_Y) return;
    const int side = hitTest(x, y);
    // A point on no side tints all three walls, as a drop there papers all three. For example x
    // 300, y 400 is below the back wall's line at 350 but still above the drop limit of 450.
    for (int s = 0; s < 3; ++s)
        if (_wallList[s] && (side < 0 || side == s)) _wallList[s]->setColor(TINT_COLOR);
}

void MaterialWallsLayer::dropItem(const ImageExtendedPtr& dragImage) {
    if (dragImage && dragImage->placeY() < DROP_LIMIT_Y) {
        const int side = hitTest(dragImage->placeX(), dragImage->placeY());
        // The y limit was checked above, so -1 here means a valid drop between the sides, not a
        // miss.
        if (side >= 0)
            setWall(dragImage->id, side);
        else
            setAllWalls(dragImage->id);
    }
    untintAll();
}

void MaterialWallsLayer::untintAll() {
    for (const auto& wall : _wallList)
        if (wall) wall->setColor(NO_COLOR);
}
