/*
 * Gives room tests a running headless host with the room's art and sound loaded, scripted random
 * values and a recorded trace. SetUp starts the host, loads the files, registers the removal sound
 * and builds the services; a test then calls makeRoom to get a room built from those services.
 * Loading needs the host's frames, so nothing can be loaded before it starts. TearDown takes
 * things apart in the opposite direction, from the room to the host.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"

#include "CoreFixture.h"
#include "application/framework/GameServices.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/caravan/FurnitureCeilingLayer.h"
#include "application/states/caravan/FurnitureFloorLayer.h"
#include "application/states/caravan/FurnitureLayer.h"
#include "application/states/caravan/FurnitureRoomLayer.h"
#include "application/states/caravan/FurnitureWallLayer.h"
#include "application/states/caravan/FurnitureWindowLayer.h"
#include "application/states/caravan/MaterialFloorLayer.h"
#include "application/states/caravan/MaterialWallsLayer.h"
#include "application/states/caravan/Room.h"
#include "application/states/character/Character.h"

namespace roomtest {

// A random source that gives the values it is told, then 0.
class ScriptedRandom final : public platform::Random {
public:
    double next() override {
        if (values.empty()) return 0.0;
        const double v = values.front();
        values.erase(values.begin());
        return v;
    }
    std::vector<double> values;
};

// The main set and the room's files loaded on a 1024 x 768 headless host, with a fresh player store.
class RoomTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The 2x art, whose sizes are the room units exactly (the 1x sky rounds 562.5 up).
        startHost(1024, 768, 2.0);
        loadMainAssets();
        loadStateFiles({"textures/room/{0}x/furniture.png", "textures/room/{0}x/furniture.xml",
                        "textures/caravan/{0}x/caravanstate.png", "textures/caravan/{0}x/caravanstate.xml",
                        "images/room/{0}x/sky_day.jpg", "images/room/{0}x/shadow_multiply.jpg",
                        "images/room/{0}x/floor_24.jpg", "images/room/{0}x/wall_24_0.jpg",
                        "images/room/{0}x/wall_24_1.png", "images/room/{0}x/wall_24_2.png",
                        "audio/caravan/sfx/husbilen_ta_bort_object.mp3"});
        AssetStore& store = AssetStore::getInstance();
        // Must follow loadStateFiles, because the sound is taken from the assets loaded there.
        // Without this registration removeSoundPlays would have nothing to find.
        SoundHandler::getInstance().addSound(FurnitureLayer::REMOVE_SOUND,
                                             store.stateAssetsManager->getSound(FurnitureLayer::REMOVE_SOUND));
        const GameServices live = GameServices::of(*host);
        // Everything comes from the live host except the random source, which is replaced by the
        // scripted one. The values are matched by position, so their order must follow the members
        // of GameServices.
        services.emplace(
            GameServices{live.tweens, live.clock, live.sound, live.stage, live.renderer, random, live.time, live.host});
        // Set last, so that lines traced while loading do not end up in traces.
        previousSink = platform::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    }
    void TearDown() override {
        platform::setTraceSink(previousSink);
        // The room was built from the services and stands on the host's stage, so it is destroyed
        // while both still exist.
        if (room) room->destroy();
        room.reset();
        services.reset();
        CoreTest::TearDown();
    }

    void loadStateFiles(const std::vector<std::string>& files) {
        AssetStore& store = AssetStore::getInstance();
        for (const std::string& file : files) store.stateAssetsManager->enqueue(store.assetPathHelper->addPath(file));
        bool done = false;
        store.whenLoaded(store.loadStateAssets("RoomTest"), [&done] { done = true; });
        // Frames drive the loading, and the loop ends as soon as the callback sets done. After 120
        // frames without it the assertion fails.
        for (int i = 0; i < 120 && !done; ++i) frames();
        ASSERT_TRUE(done) << "the room's files did not load";
    }

    // A room on the stage with the default materials, at scale 1.
    Room& makeRoom() {
        // The fixture keeps the room so that TearDown can destroy it. It holds one room at a time,
        // so a test should call this once.
        room = std::make_shared<Room>(*services);
        room->materialFloor().setUp(24);
        room->materialWalls().setUp({24, 24, 24});
        host->stage().addChild(room);
        return *room;
    }

    bool removeSoundPlays() const { return host->soundManager().isPlaying(FurnitureLayer::REMOVE_SOUND); }
    bool traced(const std::string& part) const {
        for (const std::string& line : traces)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Tests queue values here in the order the room will draw them: 0.2 and 0.7 give 0.2, then
    // 0.7, then 0 for each later draw.
    ScriptedRandom random;
    std::optional<GameServices> services;
    std::shared_ptr<Room> room;
    std::vector<std::string> traces;
    platform::TraceSink previousSink;
};

}  // namespace roomtest
