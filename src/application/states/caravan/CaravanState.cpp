#include "application/states/caravan/CaravanState.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/states/caravan/FurnitureWindowLayer.h"
#include "application/states/caravan/MaterialFloorLayer.h"
#include "application/states/caravan/MaterialWallsLayer.h"
#include "application/states/caravan/Room.h"
#include "application/states/character/Character.h"

#include "platform/core/Trace.h"
#include "platform/display/Image.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

CaravanState::CaravanState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x7A5C2E, {{"CalendarState"}, {"Character2DState"}}) {}

bool CaravanState::loadAssets() {
    if (_assetstore->checkStateLoaded(STATENAME) && !_assetstore->isLoading()) return false;
    _assetstore->clearStateManager();
    AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    const AssetPathHelper& paths = *_assetstore->assetPathHelper;
    const bool night = _userdata->isParkedAtNight;
    const std::string dayOrNight = night ? "night" : "day";
    std::vector<std::string> files = {
        "textures/caravan/{0}x/caravanstate.png",
        "textures/caravan/{0}x/caravanstate.xml",
        "images/caravan/{0}x/caravan_frame_" + dayOrNight + ".png",
        "images/room/{0}x/sky_" + dayOrNight + ".jpg",
        "images/room/{0}x/shadow_multiply.jpg",
        "audio/caravan/sfx/husbilen_kamera_blixt.mp3",
        "audio/caravan/sfx/husbilen_ta_bort_object.mp3",
        "audio/caravan/sfx/husbilen_ta_bort_allt.mp3",
        "audio/caravan/loop/pyssel_loop.mp3",
    };
    const std::array<int, 3> walls = _userdata->currentWallIdList();
    files.push_back("images/room/{0}x/wall_" + std::to_string(walls[0]) + "_0.jpg");
    files.push_back("images/room/{0}x/wall_" + std::to_string(walls[1]) + "_1.png");
    files.push_back("images/room/{0}x/wall_" + std::to_string(walls[2]) + "_2.png");
    files.push_back("images/room/{0}x/floor_" + std::to_string(_userdata->currentFloorId()) + ".jpg");
    for (const std::string& file : files) assets.enqueue(paths.addPath(file));
    // Low-spec devices take the 1x furniture whatever the scale factor.
    if (_gameconstants->isLowSpec) {
        assets.enqueueWithName(paths.addPath("textures/room/1x/furniture.png"), "furniture", 1.0f);
        assets.enqueue(paths.addPath("textures/room/1x/furniture.xml"));
    } else {
        assets.enqueue(paths.addPath("textures/room/{0}x/furniture.png"));
        assets.enqueue(paths.addPath("textures/room/{0}x/furniture.xml"));
    }
    _assetstore->loadStateAssets(STATENAME);
    return true;
}

void CaravanState::initializeContents() {
    const std::array<int, 3> walls = _userdata->currentWallIdList();
    try {
        _room = std::make_shared<Room>(services());
        _room->materialFloor().setUp(static_cast<unsigned>(_userdata->currentFloorId()));
        _room->materialWalls().setUp(
            {static_cast<unsigned>(walls[0]), static_cast<unsigned>(walls[1]), static_cast<unsigned>(walls[2])});
    } catch (const std::invalid_argument& e) {
        platform::traceValues("CaravanState: no room,", e.what());
        if (_room) _room->destroy();
        _room.reset();
        return;
    }
    _room->setName("room");
    _room->setTouchable(false);
    const double fullWidth = _room->width(), fullHeight = _room->height();
    _room->setScale(static_cast<float>(ZOOM_OUT_VALUE));
    _room->setPosition(static_cast<float>((STAGEWIDTH - fullWidth * ZOOM_OUT_VALUE) / 2.0),
                       static_cast<float>((STAGEHEIGHT - fullHeight * ZOOM_OUT_VALUE) / 2.0));
    view().addChild(_room);

    const std::string frameName = _userdata->isParkedAtNight ? "caravan_frame_night" : "caravan_frame_day";
    if (_assetstore->stateAssetsManager->hasTexture(frameName)) {
        _frame = std::make_shared<platform::Image>(_assetstore->stateAssetsManager->getTexture(frameName));
        _frame->setTouchable(false);
        _frame->setName("frame");
        _frame->setScale(_room->scaleX());
        _frame->setPosition(_room->x(), _room->y());
        view().addChild(_frame);
    }

    _roomConnections += _room->windowLayer().saveSignal.add([this] { saveRoom(); });
    _room->reCreateScene(_userdata->caravanList());
    if (!_userdata->hasSeenCaravanIntro()) _room->windowLayer().addAndSaveDefaultWindow();
}

void CaravanState::saveRoom() {
    if (_room && !isDestroyed) _userdata->saveCaravan(_room->records(), true);
}

void CaravanState::show() {
    PlaceholderState::show();
    if (_room && _room->character()) _room->character()->animateMood();
}

void CaravanState::hide() {
    if (_room && _room->character()) _room->character()->pauseMood();
    PlaceholderState::hide();
}

void CaravanState::destroy() {
    if (!isDestroyed) {
        _roomConnections.disconnectAll();
        if (_room) _room->destroy();
        _room.reset();
        _frame.reset();
    }
    PlaceholderState::destroy();
}

void CaravanState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("room", "the room on view", [](const std::vector<std::string>&) -> ReadOuts::Answer {
        // The caravan's room, or the room another screen (the game) shows among its own children.
        AbstractState* state = StateHandler::getInstance().currentState();
        if (!state) return std::nullopt;
        Room* room = nullptr;
        if (auto* view = state->displayObject()->asContainer())
            for (const auto& child : view->children())
                if ((room = dynamic_cast<Room*>(child.get()))) break;
        if (!room) return std::nullopt;
        std::ostringstream size;
        size << "size=" << room->width() << " " << room->height();
        return std::vector<std::string>{"records=" + room->records().dump(), size.str()};
    });
}
